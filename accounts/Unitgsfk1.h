#pragma once

#include "forms/Form.h"

class BitBtn;
class ComboBox;
class DBEdit;
class DBNavigator;
class Edit;
class QGroupBox;
class RadioGroup;

// The company payment form: what the company pays out on the payroll lines, to one
// line or to every line shown ("发讫" pays the wage due in full, "欠款" pays an amount
// on each line still owed).
class TFgsfk1 final : public Form
{
    Q_OBJECT
public:
    explicit TFgsfk1(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr; // 发款方式
    QGroupBox* GroupBox1 = nullptr;    // 单个发款
    QGroupBox* GroupBox2 = nullptr;    // 批量发款
    DBNavigator* DBNavigator1 = nullptr;
    DBEdit* DBEdit1 = nullptr;     // 姓名
    Edit* Edit1 = nullptr;         // 本次发款
    ComboBox* ComboBox1 = nullptr; // 发讫 / 欠款
    Edit* Edit2 = nullptr;         // batch amount
    BitBtn* BitBtn1 = nullptr;     // 确定 (single)
    BitBtn* BitBtn2 = nullptr;     // 取消
    BitBtn* BitBtn3 = nullptr;     // 确定 (batch)
    BitBtn* BitBtn4 = nullptr;     // 取消

    void RadioGroup1Click();
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
};

extern TFgsfk1* Fgsfk1;
