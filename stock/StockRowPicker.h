#pragma once

#include "purchase/DocumentProtocol.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <functional>
#include <vector>

class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class Dataset;
class DateTimePicker;
class Edit;
class QGroupBox;
class RadioGroup;

// The stock-row picker of the line forms that take their lines from stock rows: the
// transfer's (scope: the source warehouse) and the price adjustment's (scope: the
// document's supplier). Every list it shows is the stock rows of its scope; the
// operator picks a row by double-click or by typing its code, or searches.

// The stock column every list is restricted to, and its value in force (read from the
// editor each time).
struct StockPickerScope {
    QString column; // "ck" or "ghs"
    std::function<QString()> value;
};

// The controls of a picker, by role. The search box beside brand narrows by another
// lookup column (the transfer's supplier, the price adjustment's warehouse).
struct StockPickerRoles {
    RadioGroup* mode = nullptr; // 明细录入方式: 0 单个录入, 1 批量录入
    QGroupBox* single = nullptr;
    QGroupBox* batch = nullptr;
    DBGrid* grid = nullptr;
    Edit* code = nullptr; // the single entry's code
    Edit* searchModel = nullptr;
    Edit* searchCode = nullptr;
    CheckBox* byCategory = nullptr;
    ComboBox* category = nullptr;
    CheckBox* byBrand = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* byOther = nullptr;
    DBLookupComboBox* other = nullptr;
    QString otherColumn;
    QString otherEmpty; // "供应商不可为空，请选择！"
    CheckBox* byDate = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
};

// One row of a dataset as stored (money as its count of ten-thousandths).
DocumentRow DatasetRow(const Dataset& dataset, int row);

class TStockRowPicker : public Form
{
    Q_OBJECT
public:
    TStockRowPicker(StockPickerScope scope, QWidget* parent = nullptr);

    // The stock row the fields show (picked in the grid or found by the code), as it
    // was read; id 0 when none.
    const DocumentRow& picked() const { return m_picked; }
    // The scope's stock row whose code is exactly the given one, read now: the picked
    // row when it has that code, else the first (lowest id); id 0 when there is none.
    DocumentRow rowNamed(const QString& code) const;
    // The stock query (the grid's rows).
    Dataset& stock() const;
    // The rows the grid lists, in its order, as stored.
    std::vector<DocumentRow> listedRows() const;
    bool batchMode() const;

protected:
    void bindRoles(StockPickerRoles roles);
    // The fields of single entry from a stock row; id 0: the empty values.
    virtual void fillFields(const DocumentRow& row) = 0;

    // On show: single entry, search texts empty, category "手机", boxes unticked,
    // dates today.
    void resetPicker();
    // The code field changed: the list is the scope's rows whose code contains the
    // text; the fields come from the row with exactly that code, else the first one.
    void CodeChange();
    // Double-click on the grid: the row under the pointer fills the fields.
    void GridDblClick();
    // 查询: the list by the search boxes, always within the scope.
    void SearchClick();
    void ModeClick();

private:
    void CategoryChange();
    void ByBrandClick();

    StockPickerScope m_scope;
    StockPickerRoles m_roles;
    DocumentRow m_picked;
};
