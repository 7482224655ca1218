/*
 * Drives a form for picking stock rows from kcfx. The roles given to bindRoles name the form's
 * controls, and each handler reloads or reads the kcfx dataset AQkcfx1 of DM1, always within the
 * scope's column and value. Typing a code or double-clicking the grid sets the picked row and
 * passes it to fillFields, while a search loads the rows matching the chosen filters. rowNamed
 * reads a row from the database again, and listedRows copies every listed row from the dataset.
 */
#include "stock/StockRowPicker.h"

#include "purchase/AnalysisKit.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>

namespace
{

// Brand, then model, then id, for every reload of the list.
const QString StockOrder = QStringLiteral("order by pp,gg,id");

} // namespace

DocumentRow DatasetRow(const Dataset& dataset, int row)
{
    DocumentRow r;
    // A row out of range gives an empty DocumentRow with no values.
    if (row < 0 || row >= dataset.recordCount()) {
        return r;
    }
    r.id = dataset.rowId(row);
    const FieldDefs& fields = dataset.fields();
    for (int c = 0; c < int(fields.size()); ++c) {
        const FieldDef& f = fields[std::size_t(c)];
        // The id goes to r.id through rowId, not into the values.
        if (f.name == QLatin1String("id")) {
            continue;
        }
        switch (f.type) {
        // Money is handed on in its integer units, like an integer column; only Real fields go as
        // numbers, and every other type as text.
        case FieldType::Money:
        case FieldType::Integer:
            r.values.emplace_back(f.name, QVariant(qlonglong(dataset.integer(row, c))));
            break;
        case FieldType::Real:
            r.values.emplace_back(f.name, dataset.number(row, c));
            break;
        default:
            r.values.emplace_back(f.name, dataset.text(row, c));
            break;
        }
    }
    return r;
}

TStockRowPicker::TStockRowPicker(StockPickerScope scope, QWidget* parent)
    : Form(parent), m_scope(std::move(scope))
{
}

Dataset& TStockRowPicker::stock() const
{
    return *DM1->AQkcfx1;
}

bool TStockRowPicker::batchMode() const
{
    // Index 1 of the mode group is batch entry; any other index is single entry.
    return m_roles.mode->itemIndex() == 1;
}

// Must run before any handler, as each one reads m_roles; the grid gets the kcfx source only when
// DM1 is set.
void TStockRowPicker::bindRoles(StockPickerRoles roles)
{
    m_roles = std::move(roles);
    const StockPickerRoles& r = m_roles;
    r.category->clear();
    r.category->addItems(GoodsCategories());
    LinkDatePair(r.from, r.to);
    if (DM1) {
        r.grid->setDataSource(DM1->DSkcfx1);
    }
    connect(r.code, &Edit::changed, this, &TStockRowPicker::CodeChange);
    connect(r.grid, &DBGrid::dblClick, this, &TStockRowPicker::GridDblClick);
    connect(r.mode, &RadioGroup::changed, this, &TStockRowPicker::ModeClick);
    connect(r.category, &ComboBox::changed, this, &TStockRowPicker::CategoryChange);
    connect(r.byBrand, &CheckBox::changed, this, &TStockRowPicker::ByBrandClick);
}

void TStockRowPicker::resetPicker()
{
    const StockPickerRoles& r = m_roles;
    r.mode->setItemIndex(0);
    // Called directly so the panels match index 0 whether or not setting the index emits changed.
    ModeClick();
    r.searchModel->clear();
    r.searchCode->clear();
    r.category->setText(QStringLiteral("手机"));
    for (CheckBox* box : {r.byCategory, r.byBrand, r.byOther, r.byDate}) {
        box->setChecked(false);
    }
    r.from->setDate(QDate::currentDate());
    r.to->setDate(QDate::currentDate());
}

void TStockRowPicker::ModeClick()
{
    m_roles.single->setVisible(!batchMode());
    m_roles.batch->setVisible(batchMode());
}

void TStockRowPicker::CodeChange()
{
    const QString code = m_roles.code->text();
    // The list is reloaded on every change of the code; a failed reload shows the error and
    // returns, leaving the picked row and fields as they were.
    try {
        AnalysisFilter(QStringLiteral("kcfx"))
            .contains(QStringLiteral("ch"), code)
            .equals(m_scope.column, m_scope.value())
            .orderBy(StockOrder)
            .applyTo(stock());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // An empty code, or one no row contains, leaves the picked row empty and so clears the fields.
    // For example, code 123 with rows 0123 and 123 takes the exact 123; with only 01234, it takes
    // the first row in brand, model, id order.
    m_picked = {};
    if (!code.trimmed().isEmpty() && !stock().isEmpty()) {
        // The row whose code is the typed one, else the first that contains it.
        if (!stock().locate(QStringLiteral("ch"), code.trimmed())) {
            stock().first();
        }
        m_picked = DatasetRow(stock(), stock().recNo());
    }
    fillFields(m_picked);
}

void TStockRowPicker::GridDblClick()
{
    if (batchMode()) {
        Inform(QStringLiteral("批量录入请直接点击“提交”按钮！"), QStringLiteral("提示"));
        return;
    }
    if (!stock().active() || stock().isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新查询！"), QStringLiteral("提示"));
        return;
    }
    // The row that was picked, whatever other rows share or contain its code.
    const DocumentRow row = DatasetRow(stock(), stock().recNo());
    m_roles.code->setText(row.text(QStringLiteral("ch")));
    // Moves the cursor back by id in case setting the code ran CodeChange and moved it; m_picked
    // is assigned after it for the same reason.
    stock().locate(QStringLiteral("id"), row.id);
    m_picked = row;
    fillFields(m_picked);
}

void TStockRowPicker::SearchClick()
{
    const StockPickerRoles& r = m_roles;
    const QString caption = QStringLiteral("提示");
    // Each chosen filter needs a value; Refuse is given the empty control and nothing is reloaded.
    if (r.byCategory->isChecked() && r.category->text().isEmpty()) {
        Refuse(r.category, QStringLiteral("类别不可为空，请选择！"), caption, MsgIcon::Information);
        return;
    }
    if (r.byBrand->isChecked() && r.brand->text().isEmpty()) {
        Refuse(r.brand, QStringLiteral("品牌不可为空，请选择！"), caption, MsgIcon::Information);
        return;
    }
    if (r.byOther->isChecked() && r.other->text().isEmpty()) {
        Refuse(r.other, r.otherEmpty, caption, MsgIcon::Information);
        return;
    }
    AnalysisFilter filter(QStringLiteral("kcfx"));
    filter.contains(QStringLiteral("gg"), r.searchModel->text())
        .contains(QStringLiteral("ch"), r.searchCode->text());
    if (r.byCategory->isChecked()) {
        filter.equals(QStringLiteral("lb"), r.category->text());
    }
    if (r.byBrand->isChecked()) {
        filter.equals(QStringLiteral("pp"), r.brand->text());
    }
    if (r.byOther->isChecked()) {
        filter.equals(r.otherColumn, r.other->text());
    }
    // The scope is applied whatever filters are chosen; an empty model or code field matches every
    // row.
    filter.equals(m_scope.column, m_scope.value());
    if (r.byDate->isChecked()) {
        filter.dateRange(QStringLiteral("kdrq"), r.from->date(), r.to->date());
    }
    try {
        filter.orderBy(StockOrder).applyTo(stock());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // Shown only after the reload succeeded.
    Inform(QStringLiteral("搜索完毕！"), caption);
}

void TStockRowPicker::CategoryChange()
{
    BrandByCategory(*DM1->ATppsz1, m_roles.category->text());
}

void TStockRowPicker::ByBrandClick()
{
    if (m_roles.byBrand->isChecked()) {
        // Brands are listed by category, so choosing the brand filter also switches on the
        // category filter; unchecking it lists every brand but leaves the category filter on.
        m_roles.byCategory->setChecked(true);
        CategoryChange();
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

DocumentRow TStockRowPicker::rowNamed(const QString& code) const
{
    const QString wanted = code.trimmed();
    const QString scope = m_scope.value();
    const QString select = QStringLiteral("SELECT * FROM kcfx WHERE ch = ? AND ") + m_scope.column +
                           QStringLiteral(" = ?");
    Connection& db = DM1->ADOC1;
    const QStringList columns = db.tableColumns(QStringLiteral("kcfx"));
    const auto read = [&](const std::vector<QVariantList>& rows) {
        DocumentRow r;
        if (rows.empty()) {
            return r;
        }
        // Values are paired with tableColumns by position, so this relies on SELECT * returning
        // the columns in that same order.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i] == QLatin1String("id")) {
                r.id = rows.front()[i].toLongLong();
            } else {
                r.values.emplace_back(columns[i], rows.front()[i]);
            }
        }
        return r;
    };
    // The picked row is preferred while its code is the one wanted and it still stands in scope.
    // With rows 4 and 9 of one code and row 9 picked, row 9 is returned; once row 9 is gone, row
    // 4, the lowest id.
    if (m_picked.id != 0 && m_picked.text(QStringLiteral("ch")) == wanted) {
        DocumentRow r =
            read(db.rows(select + QStringLiteral(" AND id = ?"), {wanted, scope, m_picked.id}));
        if (r.id != 0) {
            return r;
        }
    }
    return read(db.rows(select + QStringLiteral(" ORDER BY id LIMIT 1"), {wanted, scope}));
}

std::vector<DocumentRow> TStockRowPicker::listedRows() const
{
    std::vector<DocumentRow> rows;
    const Dataset& list = stock();
    // An inactive list gives no rows; otherwise every row is copied in the list's order.
    if (!list.active()) {
        return rows;
    }
    rows.reserve(std::size_t(list.recordCount()));
    for (int row = 0; row < list.recordCount(); ++row) {
        rows.push_back(DatasetRow(list, row));
    }
    return rows;
}
