#pragma once

#include "documents/GoodsPicker.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class TFcgtmx;

// The product picker of a purchase return line's goods received back: the product
// list (DM1.AQspsz1); a double-click hands the product to the line form and closes.
class TFhhmx1 final : public TGoodsPicker
{
    Q_OBJECT
public:
    explicit TFhhmx1(QWidget* parent = nullptr);

    int OpenFor(TFcgtmx* lineForm);

    CheckBox* CheckBox2 = nullptr; // 按类别搜索
    ComboBox* ComboBox2 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    Edit* Edit11 = nullptr;    // 按型号搜索
    BitBtn* BitBtn4 = nullptr; // 搜索
    BitBtn* BitBtn5 = nullptr; // 关闭
    DBNavigator* DBNavigator1 = nullptr;
    DBGrid* DBGrid1 = nullptr;

    void BitBtn4Click();
    void BitBtn5Click();
    void DBGrid1DblClick();

private:
    TFcgtmx* m_lineForm = nullptr;
};

extern TFhhmx1* Fhhmx1;
