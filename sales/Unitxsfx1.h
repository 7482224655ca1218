#pragma once

#include "documents/AnalysisForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class Edit;
class QLabel;

// The sales analysis over DM1.AQxsfx1: sold lines and items given out in customer
// exchanges, opening on today's and later rows. The profit column and total stay
// hidden until the administrator asks for them.
class TFxsfx1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFxsfx1(QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // serial
    Edit* Edit2 = nullptr;         // model
    CheckBox* CheckBox6 = nullptr; // 按类别分析
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌分析
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按客户分析
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按发货仓库分析
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按经手人分析
    DBLookupComboBox* DBLookupComboBox4 = nullptr;
    CheckBox* CheckBox7 = nullptr; // 按供应商分析
    DBLookupComboBox* DBLookupComboBox5 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按销售日期分析
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn9 = nullptr; // 导出
    BitBtn* BitBtn3 = nullptr; // 查看利润
    BitBtn* BitBtn4 = nullptr; // 分析
    BitBtn* BitBtn1 = nullptr; // 打印
    BitBtn* BitBtn2 = nullptr; // 关闭
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit3 = nullptr;    // 数量
    Edit* Edit4 = nullptr;    // 销售额
    QLabel* Label5 = nullptr; // 毛利润
    Edit* Edit5 = nullptr;    // 毛利润

    void BitBtn3Click();

protected:
    void FormShow() override;
    void PrintReport() override;

private:
    void showProfit(bool shown);
};

extern TFxsfx1* Fxsfx1;
