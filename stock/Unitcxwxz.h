#pragma once

#include "purchase/DocumentQuery.h"

// The price adjustment query form: its result becomes the adjustment list's rows.
class TFcxwxz final : public TDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxwxz(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;
    CheckBox* CheckBox2 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    ComboBox* ComboBox1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询全部
    BitBtn* BitBtn2 = nullptr; // 定位查询
    BitBtn* BitBtn3 = nullptr; // 取消

    void BitBtn1Click() { AllClick(); }
    void BitBtn2Click() { LocateClick(); }
    void BitBtn3Click() { CancelClick(); }
};

extern TFcxwxz* Fcxwxz;
