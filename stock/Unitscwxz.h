#pragma once

#include "documents/DocumentDelete.h"

// The price adjustment delete form: deletes adjustments of the list with their lines,
// rebate bookings, rebate journal and history; the stock keeps the adjusted prices.
class TFscwxz final : public TDocumentDeleteForm
{
    Q_OBJECT
public:
    explicit TFscwxz(QWidget* parent = nullptr);

    CheckBox* CheckBox1 = nullptr;     // 同时删除“欠款帐单”
    RadioGroup* RadioGroup1 = nullptr; // 删除选项
    BitBtn* BitBtn1 = nullptr;         // 确定
    BitBtn* BitBtn2 = nullptr;         // 取消

    void BitBtn1Click() { OkClick(); }
    void BitBtn2Click() { CancelClick(); }
};

extern TFscwxz* Fscwxz;
