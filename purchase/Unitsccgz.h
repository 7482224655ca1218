#pragma once

#include "documents/DocumentDelete.h"

// The receipt delete form: deletes receipts of the receipt list with their supplier
// payables, payments and purchase history.
class TFsccgz final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFsccgz(QWidget* parent = nullptr);

    CheckBox* CheckBox1 = nullptr;     // 同时删除“欠款帐单”
    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFsccgz* Fsccgz;
