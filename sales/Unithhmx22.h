#pragma once

#include "documents/GoodsPicker.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class TFxtmx1;

// The stock picker of a sales return line's exchange item: the stock rows
// (DM1.AQkcfx1) of the editor's warehouse; a double-click hands the row to the line
// form and closes.
class TFhhmx22 final : public TGoodsPicker
{
    Q_OBJECT
public:
    explicit TFhhmx22(QWidget* parent = nullptr);

    int OpenFor(TFxtmx1* lineForm);

    Edit* Edit1 = nullptr;         // 按串号/条码/编码搜索
    Edit* Edit2 = nullptr;         // 按型号搜索
    CheckBox* CheckBox1 = nullptr; // 按类别搜索
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    BitBtn* BitBtn4 = nullptr; // 搜索
    BitBtn* BitBtn1 = nullptr; // 关闭
    DBNavigator* DBNavigator1 = nullptr;
    DBGrid* DBGrid1 = nullptr;

    void BitBtn1Click();
    void BitBtn4Click();
    void DBGrid1DblClick();

private:
    TFxtmx1* m_lineForm = nullptr;
};

extern TFhhmx22* Fhhmx22;
