#pragma once

#include "accounts/PayrollRules.h"

#include "forms/Form.h"

#include <optional>

class BitBtn;
class CheckBox;
class DBEdit;
class DBNavigator;
class DateTimePicker;
class Edit;
class QGroupBox;
class RadioGroup;

// The commission form: sales commission of the payroll lines from the commission-flagged
// sales of each staff member over a date range, by units sold, sales amount and profit.
class TFygjk1 final : public Form
{
    Q_OBJECT
public:
    explicit TFygjk1(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr;   // 提成录入方式
    QGroupBox* GroupBox1 = nullptr;      // 单个录入提成
    QGroupBox* GroupBox2 = nullptr;      // 批量录入提成
    DBNavigator* DBNavigator1 = nullptr; // the line of the single mode
    DBEdit* DBEdit1 = nullptr;           // 姓名
    CheckBox* CheckBox1 = nullptr;       // 按销售量提成
    Edit* Edit1 = nullptr;               // 提成额（具体金额）
    CheckBox* CheckBox2 = nullptr;       // 按销售额提成
    Edit* Edit2 = nullptr;               // 提成率（100%）
    CheckBox* CheckBox3 = nullptr;       // 按利润额提成
    Edit* Edit3 = nullptr;               // 提成率（100%）
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 确定 (single)
    BitBtn* BitBtn2 = nullptr; // 取消
    BitBtn* BitBtn3 = nullptr; // 确定 (batch)
    BitBtn* BitBtn4 = nullptr; // 取消

    void RadioGroup1Click();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void FormShow() override;

private:
    // The checks of 确定 and the rates of the ticked boxes; nullopt after the refusal.
    std::optional<CommissionRates> ratesOrRefuse();
};

extern TFygjk1* Fygjk1;
