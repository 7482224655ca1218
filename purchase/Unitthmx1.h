#pragma once

#include "documents/GoodsPicker.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class TFcgtmx;

// The stock-row picker of a purchase return line: the stock rows (DM1.AQkcfx1) of the
// editor's supplier in the editor's warehouse; a double-click hands the row to the line
// form and closes.
class TFthmx1 final : public TGoodsPicker
{
    Q_OBJECT
public:
    explicit TFthmx1(QWidget* parent = nullptr);

    // Shows the picker modally over the rows the line form selected.
    int OpenFor(TFcgtmx* lineForm);

    Edit* Edit1 = nullptr;         // 按串号/条码/编码搜索
    Edit* Edit2 = nullptr;         // 按型号搜索
    CheckBox* CheckBox1 = nullptr; // 按类别搜索
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox5 = nullptr; // 按采购日期搜索
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn4 = nullptr; // 搜索
    BitBtn* BitBtn1 = nullptr; // 关闭
    DBNavigator* DBNavigator1 = nullptr;
    DBGrid* DBGrid1 = nullptr;

    void BitBtn1Click();
    void BitBtn4Click();
    void DBGrid1DblClick();

private:
    TFcgtmx* m_lineForm = nullptr;
};

extern TFthmx1* Fthmx1;
