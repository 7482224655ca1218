#pragma once

#include "forms/Form.h"

enum class LineScope;
class BitBtn;
class DBEdit;
class DBNavigator;
class Edit;
class QGroupBox;
class RadioGroup;

// The deduction form: what the company withholds from the payroll lines, from one line
// or from every line shown, with a note.
class TFyghk1 final : public Form
{
    Q_OBJECT
public:
    explicit TFyghk1(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr; // 扣款方式
    QGroupBox* GroupBox1 = nullptr;    // 单个扣款
    QGroupBox* GroupBox2 = nullptr;    // 批量扣款
    DBNavigator* DBNavigator1 = nullptr;
    DBEdit* DBEdit1 = nullptr; // 姓名
    Edit* Edit1 = nullptr;     // single amount
    Edit* Edit2 = nullptr;     // single note (扣款说明)
    Edit* Edit3 = nullptr;     // batch amount
    Edit* Edit4 = nullptr;     // batch note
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
    // Deducts the amount of `amountEdit` with the note from the line or lines; false
    // after a refusal or a failed write.
    bool deduct(LineScope scope, Edit* amountEdit, Edit* noteEdit);
};

extern TFyghk1* Fyghk1;
