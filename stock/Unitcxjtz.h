#pragma once

#include "documents/DocumentQuery.h"

// The transfer query form: its result becomes the transfer list's rows.
class TFcxjtz final : public TDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxjtz(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;                         // 按单号查询
    CheckBox* CheckBox2 = nullptr;                 // 按调入仓库查询
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // receiving warehouse
    CheckBox* CheckBox3 = nullptr;                 // 按调出仓库查询
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // source warehouse
    CheckBox* CheckBox1 = nullptr;                 // 按开单日期查询
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询全部
    BitBtn* BitBtn2 = nullptr; // 定位查询
    BitBtn* BitBtn3 = nullptr; // 取消

    void BitBtn1Click() { AllClick(); }
    void BitBtn2Click() { LocateClick(); }
    void BitBtn3Click() { CancelClick(); }
};

extern TFcxjtz* Fcxjtz;
