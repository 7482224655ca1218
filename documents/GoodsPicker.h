#pragma once

#include "forms/Form.h"

#include <QtCore/QString>

class AnalysisFilter;
class BitBtn;
class CheckBox;
class DBGrid;
class DBNavigator;
class QGroupBox;
class ComboBox;
class DBLookupComboBox;
class Dataset;
class DateTimePicker;
class Edit;

// The search controls of a modal goods picker, by role; the code edit and the date
// pair are left out by a picker that has none.
struct GoodsPickerRoles {
    Edit* code = nullptr;  // 按串号/条码/编码搜索
    Edit* model = nullptr; // 按型号搜索
    CheckBox* byCategory = nullptr;
    ComboBox* category = nullptr;
    CheckBox* byBrand = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* byDate = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
};

// The goods search's filter over `table` (its model column named: gg of stock and
// history rows, xh of products): the model and, where searched, the code contained; the
// category, the brand and the dates where ticked.
AnalysisFilter GoodsSearchFilter(const QString& table, const QString& modelColumn,
                                 const GoodsPickerRoles& roles);

// The usual arrangement: the search group (code and model, category and brand, the
// dates when there are any, the search button at the right), the list's label with the
// navigator, the grid, the close button.
void LayOutGoodsPicker(Form& picker, QGroupBox* search, const GoodsPickerRoles& roles,
                       BitBtn* searchButton, const QString& listLabel, DBNavigator* navigator,
                       DBGrid* grid, BitBtn* closeButton);

// The base of the pickers a line form opens over a list it filled (stock rows, sales
// history, products): the search group's reset on every show, the brand list following
// the category, the search filter, and the refusal of a double-click on an empty list.
class TGoodsPicker : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    void bindRoles(GoodsPickerRoles roles);
    // Texts emptied, category "手机", every box unticked, the dates today.
    void FormShow() override;
    // The category chosen: the brand list narrows to it.
    void CategoryChange();
    // 按品牌搜索 ticked ticks 按类别搜索 and narrows the brands; unticked lifts it.
    void ByBrandClick();
    // The filter of the ticked search controls over `table`, its model column named
    // (gg of stock and history rows, xh of products).
    AnalysisFilter searchFilter(const QString& table, const QString& modelColumn) const;
    // Runs the filter into the list; "搜索完毕！" after it, the error shown on failure.
    void runSearch(const AnalysisFilter& filter, Dataset& list);
    // False, after "没有满足条件的商品，请重新查询！", when the list has no row.
    bool listHasRows(const Dataset& list);

private:
    GoodsPickerRoles m_roles;
};
