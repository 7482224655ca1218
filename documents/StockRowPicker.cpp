/*
 * Lets a document form choose stock rows of one scope, meaning rows whose scope column equals the
 * scope's value, from the kcfx list: one at a time by a typed or scanned code or a double-click,
 * or as a whole listed batch. buildPicker makes and lays out the widgets and hands them to
 * bindPicker, which wires the code edit, mode switch, search, brand box and grid to the slots.
 * Every slot filters or reads the one dataset that stock() returns. CodeChange and GridDblClick
 * keep m_picked, which fillFields shows and rowNamed prefers when several rows hold a code.
 * enteredRow rereads its row from the table, while appendListed takes the rows as listed.
 */
#include "documents/StockRowPicker.h"

#include "documents/AnalysisKit.h"
#include "documents/DocumentEditor.h"
#include "documents/DocumentLines.h"
#include "documents/GoodsPicker.h"
#include "documents/DocumentMoney.h"
#include "documents/LineRows.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace
{

// Both the code search and the full search sort by brand, then model, then id, so rows of one
// model stay together in a stable order.
const QString StockOrder = QStringLiteral("order by pp,gg,id");
// Enough of the list to see which rows a batch entry takes.
constexpr int PickerListRows = 5;

} // namespace

// Builds grid columns in the order the fields are named. A name not in the known table is dropped,
// and a name given twice gives two columns. Widths then override the defaults only for columns
// already chosen, so a width for an unchosen field is ignored. For example, fields {"ck","ch"}
// with widths {{"ch",150}} gives 仓库 at 60, then 串号/条码/编码 at 150.
std::vector<GridColumn>
StockPickerColumns(std::initializer_list<const char*> fields,
                   std::initializer_list<std::pair<const char*, int>> widths)
{
    static const GridColumn known[] = {
        {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
        {QStringLiteral("gg"), QStringLiteral("型号"), 80},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("单价"), 60},
        {QStringLiteral("zk"), QStringLiteral("折扣(%)"), 50},
        {QStringLiteral("je"), QStringLiteral("金额"), 70},
        {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("pz"), QStringLiteral("配置"), 50},
        {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
        {QStringLiteral("ghs"), QStringLiteral("供应商"), 70},
        {QStringLiteral("kdrq"), QStringLiteral("入库日期"), 80},
        {QStringLiteral("ck"), QStringLiteral("仓库"), 60},
    };
    std::vector<GridColumn> columns;
    for (const char* field : fields) {
        for (const GridColumn& c : known) {
            if (c.field == QLatin1String(field)) {
                columns.push_back(c);
            }
        }
    }
    for (const auto& [field, width] : widths) {
        for (GridColumn& c : columns) {
            if (c.field == QLatin1String(field)) {
                c.width = width;
            }
        }
    }
    return columns;
}

DocumentRow DatasetRow(const Dataset& dataset, int row)
{
    DocumentRow r;
    // An out-of-range row, such as -1 from an empty list, yields the default-constructed row with
    // no values.
    if (row < 0 || row >= dataset.recordCount()) {
        return r;
    }
    r.id = dataset.rowId(row);
    const FieldDefs& fields = dataset.fields();
    for (int c = 0; c < int(fields.size()); ++c) {
        const FieldDef& f = fields[std::size_t(c)];
        // The id goes into r.id, not into the values, so the values hold only data fields.
        if (f.name == QLatin1String("id")) {
            continue;
        }
        switch (f.type) {
        case FieldType::Money:
        case FieldType::Integer:
            // Money and integers both come back as qlonglong, so readers of the row see one
            // integer type for either.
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
    // All listing, searching, locating and reading in the picker goes through this one dataset, so
    // a search replaces whatever list a earlier search left.
    return *DM1->AQkcfx1;
}

bool TStockRowPicker::batchMode() const
{
    // Index 1 is the second choice, 批量录入; any other index counts as single entry.
    return m_roles.mode->itemIndex() == 1;
}

void TStockRowPicker::buildPicker(QGroupBox* single, QGroupBox* batch, Edit* code)
{
    StockPickerRoles& r = m_roles;
    r.single = single;
    r.batch = batch;
    r.code = code;
    r.mode = Named(new RadioGroup(QStringLiteral("明细录入方式"), this), "RadioGroup1");
    r.mode->setItems({QStringLiteral("单个录入"), QStringLiteral("批量录入")});

    r.grid = Named(new DBGrid(this), "DBGrid1");
    r.grid->setToolTip(QStringLiteral("双击表中数据，可录入基本信息！"));
    r.grid->setColumns(m_scope.gridColumns);

    QGroupBox* box = r.searchBox = Named(new QGroupBox(this), "GroupBox3");
    r.searchModel = Named(new Edit(box), "Edit11");
    r.searchCode = Named(new Edit(box), "Edit13");
    r.searchCode->setHoldsCode();
    r.byCategory = Named(new CheckBox(QStringLiteral("按类别查询"), box), "CheckBox1");
    r.category = Named(new ComboBox(box), "ComboBox2");
    r.byBrand = Named(new CheckBox(QStringLiteral("按品牌查询"), box), "CheckBox2");
    r.brand = Named(new DBLookupComboBox(box), "DBLookupComboBox1");
    r.byOther = Named(new CheckBox(m_scope.otherCaption, box), "CheckBox4");
    r.other = Named(new DBLookupComboBox(box), "DBLookupComboBox2");
    r.byDate = Named(new CheckBox(QStringLiteral("按入库时间查询"), box), "CheckBox3");
    r.from = Named(new DateTimePicker(box), "DateTimePicker1");
    r.to = Named(new DateTimePicker(box), "DateTimePicker2");
    r.search = Named(new BitBtn(QStringLiteral("查询"), box), "BitBtn4");
    if (DM1) {
        r.brand->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        // otherList is a pointer to member choosing which data source lists the scope's extra
        // search choice, and its one field serves as both list and key field.
        r.other->setListSource(DM1->*m_scope.otherList, m_scope.otherListField,
                               m_scope.otherListField);
    }
    auto* search = new QGridLayout(box);
    search->addWidget(new QLabel(QStringLiteral("按型号查询"), box), 0, 0);
    search->addWidget(r.searchModel, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("按串号/条码/编码查询"), box), 0, 2);
    search->addWidget(r.searchCode, 0, 3);
    search->addWidget(r.byCategory, 1, 0);
    search->addWidget(r.category, 1, 1);
    search->addWidget(r.byBrand, 1, 2);
    search->addWidget(r.brand, 1, 3);
    search->addWidget(r.byOther, 2, 0);
    search->addWidget(r.other, 2, 1);
    search->addWidget(r.byDate, 2, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(r.from);
    dates->addWidget(new QLabel(QStringLiteral("至"), box));
    dates->addWidget(r.to);
    search->addLayout(dates, 2, 3);
    search->addWidget(r.search, 3, 3);

    auto* top = new QHBoxLayout;
    top->addWidget(r.mode);
    top->addWidget(box, 1);
    // The two ways of entry share one place of the height of the taller, so the list
    // keeps its share in both.
    auto* entry = new QGridLayout;
    for (QGroupBox* way : {single, batch}) {
        QSizePolicy policy = way->sizePolicy();
        // Both entry boxes sit in the same grid cell. Keeping their size when hidden lets the cell
        // stay as tall as the taller box, so switching mode does not resize the list below.
        policy.setRetainSizeWhenHidden(true);
        way->setSizePolicy(policy);
        entry->addWidget(way, 0, 0);
    }
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(m_scope.gridNote, this));
    note->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(entry);
    layout->addWidget(r.grid, 1);
    layout->addLayout(note);

    r.category->addItems(GoodsCategories());
    LinkDatePair(r.from, r.to);
    if (DM1) {
        r.grid->setDataSource(DM1->DSkcfx1);
    }
    // r refers to m_roles itself, so the roles are complete before the signals are connected; the
    // named members below point at the same widgets.
    bindPicker(r);
    RadioGroup1 = r.mode;
    DBGrid1 = r.grid;
    GroupBox3 = r.searchBox;
    Edit11 = r.searchModel;
    Edit13 = r.searchCode;
    CheckBox1 = r.byCategory;
    ComboBox2 = r.category;
    CheckBox2 = r.byBrand;
    DBLookupComboBox1 = r.brand;
    CheckBox4 = r.byOther;
    DBLookupComboBox2 = r.other;
    CheckBox3 = r.byDate;
    DateTimePicker1 = r.from;
    DateTimePicker2 = r.to;
    BitBtn4 = r.search;
}

void TStockRowPicker::bindPicker(const StockPickerRoles& roles)
{
    m_roles = roles;
    setOpeningFocus(roles.code);
    roles.code->setTakesScans();
    roles.grid->setMinimumRows(PickerListRows);
    connect(roles.code, &Edit::changed, this, &TStockRowPicker::CodeChange);
    connect(roles.mode, &RadioGroup::changed, this, &TStockRowPicker::ModeClick);
    connect(roles.category, &ComboBox::changed, this, &TStockRowPicker::CategoryChange);
    connect(roles.byBrand, &CheckBox::changed, this, &TStockRowPicker::ByBrandClick);
    connect(roles.grid, &DBGrid::dblClick, this, &TStockRowPicker::GridDblClick);
    connect(roles.search, &QAbstractButton::clicked, this, &TStockRowPicker::SearchClick);
}

void TStockRowPicker::resetPicker()
{
    const StockPickerRoles& r = m_roles;
    r.mode->setItemIndex(0);
    // Called directly so the box visibility matches index 0 whether or not setting the index emits
    // a change.
    ModeClick();
    for (Edit* e : {r.searchModel, r.searchCode}) {
        if (e) {
            e->clear();
        }
    }
    r.category->setText(QStringLiteral("手机"));
    for (CheckBox* box : {r.byCategory, r.byBrand, r.byOther, r.byDate}) {
        if (box) {
            box->setChecked(false);
        }
    }
    // The date pickers are reset only where the date search box exists.
    if (r.byDate) {
        r.from->setDate(QDate::currentDate());
        r.to->setDate(QDate::currentDate());
    }
}

void TStockRowPicker::ModeClick()
{
    m_roles.single->setVisible(!batchMode());
    m_roles.batch->setVisible(batchMode());
}

void TStockRowPicker::CodeChange()
{
    if (!codeSearches()) {
        return;
    }
    const QString code = m_roles.code->text();
    // Cleared before each search so that GridDblClick, which sets the code text and then reads
    // this flag, sees only the result of this search.
    m_codeSearchRefused = false;
    try {
        // A scope's own code search, when given, replaces the default filter of rows whose code
        // contains the text and whose scope column equals the scope's value.
        if (m_scope.byCode) {
            m_scope.byCode(stock(), m_scope.value(), code);
        } else {
            AnalysisFilter(QStringLiteral("kcfx"))
                .contains(QStringLiteral("ch"), code)
                .equals(m_scope.column, m_scope.value())
                .orderBy(StockOrder)
                .applyTo(stock());
        }
    } catch (const DataError& error) {
        // The goods of an earlier code must not stand for this one.
        m_codeSearchRefused = true;
        ShowDataError(error);
        // The picked row is emptied and the fields cleared, so goods found for an earlier code are
        // not entered under this one.
        m_picked = {};
        fillFields(m_picked);
        return;
    }
    m_picked = {};
    // A blank code, or a search that finds nothing, leaves nothing picked. For example, typing
    // "123" with rows "0123" and "123" listed picks "123" by exact match; with only "0123" listed,
    // the first row is picked.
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
        m_scope.batchPickPlain ? ShowMessage(m_scope.batchPick)
                               : Inform(m_scope.batchPick, QStringLiteral("提示"));
        return;
    }
    if (!stock().active() || stock().isEmpty()) {
        Inform(m_scope.noRows, QStringLiteral("提示"));
        return;
    }
    // The row that was picked, whatever other rows share or contain its code.
    const DocumentRow row = DatasetRow(stock(), stock().recNo());
    m_codeSearchRefused = false;
    m_roles.code->setText(row.text(QStringLiteral("ch")));
    if (m_codeSearchRefused) {
        return; // told; nothing is picked
    }
    // After the new filter the cursor is put back on the double-clicked row by id, and that row,
    // not the one the code search chose, becomes the pick.
    stock().locate(QStringLiteral("id"), row.id);
    m_picked = row;
    fillFields(m_picked);
}

void TStockRowPicker::SearchClick()
{
    const StockPickerRoles& r = m_roles;
    const QString caption = QStringLiteral("提示");
    if (!SearchChoicesGiven(r.byCategory, r.category, r.byBrand, r.brand)) {
        return;
    }
    // The extra scope search needs a chosen value when its box is checked; category and brand are
    // checked by SearchChoicesGiven.
    if (r.byOther && r.byOther->isChecked() && r.other->text().isEmpty()) {
        Refuse(r.other, m_scope.otherEmpty, caption, MsgIcon::Information);
        return;
    }
    AnalysisFilter filter = GoodsSearchFilter(QStringLiteral("kcfx"), QStringLiteral("gg"),
                                              {.code = r.searchCode,
                                               .model = r.searchModel,
                                               .byCategory = r.byCategory,
                                               .category = r.category,
                                               .byBrand = r.byBrand,
                                               .brand = r.brand,
                                               .byDate = r.byDate,
                                               .from = r.from,
                                               .to = r.to});
    if (r.byOther && r.byOther->isChecked()) {
        filter.equals(m_scope.otherColumn, r.other->text());
    }
    // The scope condition is always added last, so no search lists rows outside the picker's
    // scope.
    filter.equals(m_scope.column, m_scope.value());
    try {
        filter.orderBy(StockOrder).applyTo(stock());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    Inform(QStringLiteral("搜索完毕！"), caption);
}

void TStockRowPicker::CategoryChange()
{
    ListBrandsOf(m_roles.category->text());
}

void TStockRowPicker::ByBrandClick()
{
    ByBrandToggled(m_roles.byBrand, m_roles.byCategory, m_roles.category->text());
}

DocumentRow TStockRowPicker::rowNamed(const QString& code) const
{
    const QString wanted = code.trimmed();
    const QString scope = m_scope.value();
    const QString select = QStringLiteral("SELECT * FROM kcfx WHERE ch = ? AND ") + m_scope.column +
                           QStringLiteral(" = ?");
    Connection& db = DM1->ADOC1;
    // SELECT * is read by position against the table's column list, so each value is paired with
    // its column name by index.
    const QStringList columns = db.tableColumns(QStringLiteral("kcfx"));
    const auto read = [&](const std::vector<QVariantList>& rows) {
        DocumentRow r;
        if (rows.empty()) {
            return r;
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i] == QLatin1String("id")) {
                r.id = rows.front()[i].toLongLong();
            } else {
                r.values.emplace_back(columns[i], rows.front()[i]);
            }
        }
        return r;
    };
    // When the code is that of the row already picked, that exact row is read first, so a code
    // held by several rows enters the one the operator chose. If the row is gone, the lowest-id
    // row with the code is used.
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
    // An inactive list gives no rows, not an error.
    if (!list.active()) {
        return rows;
    }
    rows.reserve(std::size_t(list.recordCount()));
    for (int row = 0; row < list.recordCount(); ++row) {
        rows.push_back(DatasetRow(list, row));
    }
    return rows;
}

DocumentRow TStockRowPicker::enteredRow(const Dataset& lines, const SingleEntryTexts& texts) const
{
    const QString caption = QStringLiteral("提交提示");
    // Both checks must pass: goods picked with a code, and no line already holding that code.
    // Otherwise an empty row comes back.
    if (!PickedGoodsGiven(m_roles.code, texts.picked, texts.notPicked, texts.noCode, caption,
                          caption) ||
        !CodeNotInLines(lines, m_roles.code, 0,
                        QStringLiteral("本次明细中已存在该“串号/条码/编码”，请重新选择或输入！"),
                        QStringLiteral("提交警告"), MsgIcon::Warning)) {
        return {};
    }
    const QString code = m_roles.code->text().trimmed();
    // Only a code that names a stock row of the scope becomes a line.
    DocumentRow row = rowNamed(code);
    // The refusal is shown and the row with id 0 is still returned, so callers detect failure by
    // its id.
    if (row.id == 0) {
        Refuse(m_roles.code, texts.noRow.arg(code), caption, MsgIcon::Information);
    }
    return row;
}

bool TStockRowPicker::appendListed(TDocumentEditor& editor, const BatchAppend& append,
                                   QWidget* rangeEdit, const QString& rangeLabel) const
{
    // The codes already in the document's lines are collected once and handed to append, so the
    // listed rows can be checked against them. When no range label is given, the range is labelled
    // 金额.
    QSet<QString> codes = LineCodes(editor.lineDataset());
    return AddBatchLines(
        editor, [&] { return append(listedRows(), codes); }, rangeEdit,
        rangeLabel.isEmpty() ? QStringLiteral("金额") : rangeLabel, QStringLiteral("提交提示"));
}
