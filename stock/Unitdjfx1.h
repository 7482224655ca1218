#pragma once

#include "documents/AnalysisForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;

// The price adjustment analysis over DM1.AQdjfx1: the history of committed adjustment
// lines, with the quantity and the difference totalled. Opens on today and later.
class TFdjfx1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFdjfx1(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // serial
    Edit* Edit2 = nullptr;         // model
    CheckBox* CheckBox6 = nullptr; // 按类别分析
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌分析
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按供应商分析
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按存货仓库分析
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按经手人分析
    DBLookupComboBox* DBLookupComboBox4 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按调价日期分析
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn9 = nullptr; // 导出
    BitBtn* BitBtn4 = nullptr; // 分析
    BitBtn* BitBtn1 = nullptr; // 打印
    BitBtn* BitBtn2 = nullptr; // 关闭
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit3 = nullptr; // 数量
    Edit* Edit4 = nullptr; // 差额

protected:
    void PrintReport() override;
};

extern TFdjfx1* Fdjfx1;
