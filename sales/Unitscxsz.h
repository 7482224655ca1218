#pragma once

#include "documents/DocumentDelete.h"

// The sales delete form: deletes sales of the sales list with their customer
// receivables, receipts and sales history (stock and serial rows stay).
class TFscxsz final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFscxsz(QWidget* parent = nullptr);

    CheckBox* CheckBox1 = nullptr;     // 同时删除“欠款帐单”
    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFscxsz* Fscxsz;
