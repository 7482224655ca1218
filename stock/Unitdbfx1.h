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

// The transfer analysis over DM1.AQdbfx1: the transfer history rows filtered by goods,
// warehouses, supplier, handler and date, with their totals. Opens on today and later.
class TFdbfx1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFdbfx1(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // 按串号/条码/编码分析
    Edit* Edit2 = nullptr;         // 按型号分析
    CheckBox* CheckBox7 = nullptr; // 按类别分析
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌分析
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按供应商分析
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox6 = nullptr; // 按调出仓库分析
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按调入仓库分析
    DBLookupComboBox* DBLookupComboBox4 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按经手人分析
    DBLookupComboBox* DBLookupComboBox5 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按调库日期分析
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn4 = nullptr; // 分析
    BitBtn* BitBtn1 = nullptr; // 打印
    BitBtn* BitBtn3 = nullptr; // 导出
    BitBtn* BitBtn2 = nullptr; // 关闭
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit3 = nullptr; // 数量
    Edit* Edit4 = nullptr; // 金额

protected:
    void PrintReport() override;
};

extern TFdbfx1* Fdbfx1;
