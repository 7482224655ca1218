#pragma once

#include "documents/DocumentDelete.h"

// The payroll delete form: deletes payroll documents of the payroll list with all their
// lines, whatever the lines still owe (no money, no history).
class TFscygz final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFscygz(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFscygz* Fscygz;
