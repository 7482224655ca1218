#pragma once

#include "documents/DocumentDelete.h"

// The purchase return delete form: deletes returns of the return list with their supplier
// refunds due, refunds and return history (their exchange-in purchase history stays).
class TFsccgt final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFsccgt(QWidget* parent = nullptr);

    CheckBox* CheckBox1 = nullptr;     // 同时删除“欠款帐单”
    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFsccgt* Fsccgt;
