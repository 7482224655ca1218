#pragma once

#include "documents/SummaryForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class Edit;

// The stock summary: the stock rows (kcfx) folded into the work table kchz by model and the ticked
// dimensions, ranked by quantity, counted by category (TFkcfltj1).
class TFkchz1 final : public TSummaryForm
{
    Q_OBJECT
public:
    explicit TFkchz1(QWidget* parent = nullptr);

    Edit* Edit2 = nullptr;         // model
    CheckBox* CheckBox4 = nullptr; // 按经手人汇总
    DBLookupComboBox* DBLookupComboBox4 = nullptr;
    CheckBox* CheckBox6 = nullptr; // 按类别汇总
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌汇总
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按存货仓库汇总
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按供应商汇总
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按入库日期汇总
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn4 = nullptr; // 汇总
    BitBtn* BitBtn3 = nullptr; // 排行 / 撤消排行
    BitBtn* BitBtn6 = nullptr; // 分类统计
    BitBtn* BitBtn1 = nullptr; // 打印
    BitBtn* BitBtn5 = nullptr; // 导出
    BitBtn* BitBtn2 = nullptr; // 关闭
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit3 = nullptr; // 数量
    Edit* Edit4 = nullptr; // 金额

protected:
    void PrintReport() override;
};

extern TFkchz1* Fkchz1;
