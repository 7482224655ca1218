#pragma once

#include "documents/DocumentDelete.h"

// The sales return delete form: deletes returns of the return list with their customer
// refunds, refund journal and return history (stock, serial rows and the exchanges'
// sales history rows stay).
class TFscxst final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFscxst(QWidget* parent = nullptr);

    CheckBox* CheckBox1 = nullptr;     // 同时删除“欠款帐单”
    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFscxst* Fscxst;
