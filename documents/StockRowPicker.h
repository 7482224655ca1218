#pragma once

#include "documents/DocumentProtocol.h"

#include "forms/DataControls.h"
#include "forms/Form.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DataSource;
class Dataset;
class DateTimePicker;
class Edit;
class QGroupBox;
class RadioGroup;
class TDM1;
class TDocumentEditor;

// The stock-row picker of the line forms that take their lines from stock rows: the
// transfer's (scope: the source warehouse), the price adjustment's (scope: the
// document's supplier) and the sale's (scope: the warehouse in force). Every list it
// shows is the stock rows of its scope; the operator picks a row by double-click or by
// typing its code, or searches.

// The stock column every list is restricted to and its value in force (read from the
// editor each time), and how the picker shows it: the search box beside brand narrows
// by another stock column (the transfer's supplier, the price adjustment's warehouse)
// with its caption, its lookup list and the refusal of an empty lookup; the grid's
// columns and the note under it.
struct StockPickerScope {
    QString column{}; // "ck" or "ghs"
    std::function<QString()> value{};
    // None (empty): the form's search has no such box.
    QString otherColumn{};  // "ghs"
    QString otherCaption{}; // "按供应商查询"
    DataSource* TDM1::*otherList = nullptr;
    QString otherListField{}; // "jc"
    QString otherEmpty{};     // "供应商不可为空，请选择！"
    std::vector<GridColumn> gridColumns{};
    QString gridNote{};
    // The code search over the scope's value (nullptr: the scope's rows whose code
    // contains the text, in the search's order).
    std::function<void(Dataset& stock, const QString& value, const QString& code)> byCode{};
    // The answers of a double-click in batch entry (plain: a message without caption or
    // icon) and of one over an empty list.
    QString batchPick = QStringLiteral("批量录入请直接点击“提交”按钮！");
    bool batchPickPlain = false;
    QString noRows = QStringLiteral("没有满足条件的商品，请重新查询！");
};

// The controls of a picker, by role; buildPicker makes all but the form's own entry
// groups and code edit. A form laying out its own gives them to bindPicker; a search
// role it lacks (nullptr) takes no part.
struct StockPickerRoles {
    RadioGroup* mode = nullptr; // 明细录入方式: 0 单个录入, 1 批量录入
    QGroupBox* single = nullptr;
    QGroupBox* batch = nullptr;
    DBGrid* grid = nullptr;
    Edit* code = nullptr; // the single entry's code
    QGroupBox* searchBox = nullptr;
    Edit* searchModel = nullptr;
    Edit* searchCode = nullptr;
    CheckBox* byCategory = nullptr;
    ComboBox* category = nullptr;
    CheckBox* byBrand = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* byOther = nullptr;
    DBLookupComboBox* other = nullptr;
    CheckBox* byDate = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
    BitBtn* search = nullptr; // 查询
};

// The checks of a single entry before its kind's own, with the kind's texts: the goods
// picked (category, brand and model shown), the code given, not yet among the lines, and
// naming a stock row of the scope.
struct SingleEntryTexts {
    std::array<const Edit*, 3> picked; // category, brand, model
    QString notPicked;                 // "调价明细不可为空,请补充！"
    QString noCode;                    // "串号/条码/编码不可为空，请输入！"
    QString noRow; // "…串号/条码/编码为“%1”的商品…" (%1: the code)
};

// The grid columns of the given stock fields, in that order, each with the title and
// width every picker gives it but the widths given.
std::vector<GridColumn>
StockPickerColumns(std::initializer_list<const char*> fields,
                   std::initializer_list<std::pair<const char*, int>> widths = {});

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

    // The stock row the single entry's code names, after the checks (SingleEntryTexts) of
    // the code against `lines`; id 0 after the refusal.
    DocumentRow enteredRow(const Dataset& lines, const SingleEntryTexts& texts) const;
    // A batch entry's 提交: `append` writes a line for each listed row whose code is not
    // among the editor's lines, adds the codes and returns how many it wrote (throwing
    // DataError, nothing written). None: "没有满足条件的商品，请重新搜索！". Then the editor
    // selects its lines and recomputes its money and "明细批量录入成功！" shows. With
    // `rangeEdit`, amounts beyond the range are refused on it: an appended one naming
    // `rangeLabel`, the total naming the editor's total. False after a refusal.
    using BatchAppend =
        std::function<int(const std::vector<DocumentRow>& rows, QSet<QString>& codes)>;
    bool appendListed(TDocumentEditor& editor, const BatchAppend& append,
                      QWidget* rangeEdit = nullptr, const QString& rangeLabel = {}) const;

    // The controls both pickers share, made by buildPicker under these names (a form that
    // binds its own declares its own).
    RadioGroup* RadioGroup1 = nullptr; // 明细录入方式
    DBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBox3 = nullptr; // search
    Edit* Edit11 = nullptr;         // 按型号查询
    Edit* Edit13 = nullptr;         // 按串号/条码/编码查询
    CheckBox* CheckBox1 = nullptr;  // 按类别查询
    ComboBox* ComboBox2 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按品牌查询
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox4 = nullptr; // the scope's other column
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按入库时间查询
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    BitBtn* BitBtn4 = nullptr; // 查询

protected:
    // Makes what both pickers show alike, under the names they share (RadioGroup1, the
    // search box GroupBox3 with Edit11, Edit13, CheckBox1 and ComboBox2, CheckBox2 and
    // DBLookupComboBox1, CheckBox4 and DBLookupComboBox2, CheckBox3 with DateTimePicker1
    // and DateTimePicker2, BitBtn4, and DBGrid1), from the scope; lays the form out
    // around its own entry groups and binds every role.
    void buildPicker(QGroupBox* single, QGroupBox* batch, Edit* code);
    // Binds the roles of a form that made its controls (the category listing the goods
    // categories, the grid the stock list): the code, the mode, the category and brand
    // boxes, the grid's double-click and the search button.
    void bindPicker(const StockPickerRoles& roles);
    // Whether a change of the code searches now (not while a form loads a line).
    virtual bool codeSearches() const { return true; }
    // The fields of single entry from a stock row; id 0: the empty values.
    virtual void fillFields(const DocumentRow& row) = 0;

    // On show: single entry, search texts empty, category "手机", boxes unticked,
    // dates today.
    void resetPicker();
    // The code field changed: the list is the scope's rows whose code contains the
    // text; the fields come from the row with exactly that code, else the first one.
    // A refused read is told, and leaves no goods picked (the fields emptied).
    void CodeChange();
    // Double-click on the grid: the row under the pointer fills the fields, unless the
    // code search its code starts is refused.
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
    bool m_codeSearchRefused = false;
};
