#pragma once

#include "documents/DocumentQuery.h"

// The payroll query form: by number, document date and payment date; its result
// becomes the payroll list's rows.
class TFcxygz final : public TDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxygz(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // 按单号查询
    CheckBox* CheckBox1 = nullptr; // 按开单日期查询
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按支付日期查询
    DateTimePicker* DateTimePicker3 = nullptr;
    DateTimePicker* DateTimePicker4 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询全部
    BitBtn* BitBtn2 = nullptr; // 定位查询
    BitBtn* BitBtn3 = nullptr; // 取消

    void BitBtn1Click() { AllClick(); }
    void BitBtn2Click() { LocateClick(); }
    void BitBtn3Click() { CancelClick(); }
};

extern TFcxygz* Fcxygz;
