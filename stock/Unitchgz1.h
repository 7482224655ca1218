#pragma once

#include "documents/AnalysisForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DateTimePicker;
class Edit;

// Serial tracking: the last known state of every handset code, by filters. Writes nothing.
class TFchgz1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFchgz1(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // 按串号/条码/编码跟踪
    Edit* Edit2 = nullptr;         // 按型号跟踪
    CheckBox* CheckBox1 = nullptr; // 按类别跟踪
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按品牌跟踪
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按供应商跟踪
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按经手人跟踪
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按发生日期跟踪
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 跟踪
    BitBtn* BitBtn3 = nullptr; // 打印
    BitBtn* BitBtn2 = nullptr; // 导出
    BitBtn* BitBtn4 = nullptr; // 关闭

protected:
    void PrintReport() override;
};

extern TFchgz1* Fchgz1;
