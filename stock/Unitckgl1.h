#pragma once

#include "documents/AnalysisForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DateTimePicker;
class Edit;

// The stock analysis: the stock rows by filters with their totals, and the hub of
// direct stock-in, its correction, the delete of a stock row and the code replacement.
class TFckgl1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFckgl1(QWidget* parent = nullptr);

    // The totals over the rows of the stock query, into Edit3 and Edit4.
    void RecomputeTotals();

    Edit* Edit1 = nullptr;         // 按串号/条码/编码分析
    Edit* Edit2 = nullptr;         // 按型号分析
    CheckBox* CheckBox6 = nullptr; // 按类别分析
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌分析
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按存货仓库分析
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按供应商分析
    DBLookupComboBox* DBLookupComboBox3 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按经手人分析
    DBLookupComboBox* DBLookupComboBox4 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按入库日期分析
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit3 = nullptr;     // 总计  数量
    Edit* Edit4 = nullptr;     // 金额
    BitBtn* BitBtn1 = nullptr; // 直接入库
    BitBtn* BitBtn7 = nullptr; // 修改存货
    BitBtn* BitBtn3 = nullptr; // 删除存货
    BitBtn* BitBtn6 = nullptr; // 分析
    BitBtn* BitBtn5 = nullptr; // 打印
    BitBtn* BitBtn8 = nullptr; // 修改串号
    BitBtn* BitBtn4 = nullptr; // 导出
    BitBtn* BitBtn9 = nullptr; // 新增商品资料
    BitBtn* BitBtn2 = nullptr; // 关闭

protected:
    void PrintReport() override;

private:
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
};

extern TFckgl1* Fckgl1;
