#pragma once

#include "forms/Form.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBNavigator;
class Edit;
class QGroupBox;

// The staff list: names, contact data, hire date and the three wage parts. Two modes
// told apart by "新增" and "修改": "提交" appends, "保存" writes the entry into the
// row selected in the grid.
class TFygsz1 final : public Form
{
    Q_OBJECT
public:
    explicit TFygsz1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    Edit* Edit1 = nullptr;                     // 姓名*
    ComboBox* ComboBox1 = nullptr;             // 性别
    Edit* Edit2 = nullptr;                     // 所属部门
    Edit* Edit3 = nullptr;                     // 职务
    Edit* Edit4 = nullptr;                     // 电话
    Edit* Edit5 = nullptr;                     // 手机
    Edit* Edit6 = nullptr;                     // 住址
    DateTimePicker* DateTimePicker1 = nullptr; // 入职日期
    Edit* Edit7 = nullptr;                     // 基本工资
    Edit* Edit8 = nullptr;                     // 附加工资
    Edit* Edit9 = nullptr;                     // 固定补贴
    CheckBox* CheckBox1 = nullptr;             // 复制本条信息
    BitBtn* BitBtn1 = nullptr;                 // 提交
    BitBtn* BitBtn2 = nullptr;                 // 重填
    BitBtn* BitBtn7 = nullptr;                 // 保存
    BitBtn* BitBtn8 = nullptr;                 // 取消
    BitBtn* BitBtn6 = nullptr;                 // 新增
    BitBtn* BitBtn5 = nullptr;                 // 修改
    BitBtn* BitBtn4 = nullptr;                 // 删除
    BitBtn* BitBtn9 = nullptr;                 // 导出
    BitBtn* BitBtn3 = nullptr;                 // 关闭

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void DBGrid1DblClick();

    bool modifyMode() const;
    void setMode(bool adding);
    void loadCurrentRow();
    void followCurrentRow();
    bool wagesOk(const QString& caption);
    void writeEntry();
};

extern TFygsz1* Fygsz1;
