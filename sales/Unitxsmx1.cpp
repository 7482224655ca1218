/*
 * The line-entry dialog for the sales-out editor. It picks goods from stock rows of the editor's
 * warehouse through the TStockRowPicker base and writes lines into DM1->AQxszc, either one at a
 * time or as a batch. OpenForAdd and OpenForEdit record the calling editor in m_editor and set the
 * window title, which editing() later reads to tell adding from editing. A picked stock row
 * reaches fillFields, which copies the goods and stock-origin fields and sets the first sale
 * price; loadLine copies a stored line back with m_loading raised. Before any write,
 * lineAcceptable checks the picked code, duplicates, numbers, stock and amount limits; the submit,
 * save and batch buttons then hand lines to the editor's add and save helpers.
 */
#include "sales/Unitxsmx1.h"

#include "sales/SalesPrices.h"
#include "sales/SalesSteps.h"
#include "sales/Unittjxsz1.h"

#include "documents/DocumentLines.h"
#include "documents/EditorLayout.h"
#include "documents/LineRows.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QSet>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

TFxsmx1* Fxsmx1 = nullptr;

namespace
{

const QString AddTitle = QStringLiteral("新增销售出库明细");
const QString EditTitle = QStringLiteral("修改销售出库明细");
const QString NoCodeText = QStringLiteral("串号/条码/编码不可为空，请选择或输入！");
const QString NotListedText = QStringLiteral("库存中没有该串号/条码/编码，请重新选择或输入！");

// Every check, load and write in this form uses this dataset of the sale's lines.
Dataset& lines()
{
    return *DM1->AQxszc;
}

// The line columns and the edits that show them, in the order a line is loaded: the
// category before the quantity (its change sets the quantity by category), the amount
// after its factors.
struct LineField {
    const char* column;
    // A pointer to a TFxsmx1 member, so one table serves any instance; each use reaches the edit
    // as (this->*edit).
    Edit* TFxsmx1::*edit;
};
// textsOfFields writes these columns in this order after dh, then overwrites ch with the trimmed
// code; loadLine reads them back the same way.
constexpr LineField LineFields[] = {
    {"ch", &TFxsmx1::Edit1},   {"dw", &TFxsmx1::Edit2},   {"lb", &TFxsmx1::Edit8},
    {"sl", &TFxsmx1::Edit3},   {"dj", &TFxsmx1::Edit4},   {"zk", &TFxsmx1::Edit7},
    {"je", &TFxsmx1::Edit5},   {"gg", &TFxsmx1::Edit10},  {"pp", &TFxsmx1::Edit9},
    {"bz", &TFxsmx1::Edit6},   {"ys", &TFxsmx1::Edit12},  {"pz", &TFxsmx1::Edit23},
    {"ybz", &TFxsmx1::Edit22}, {"ghs", &TFxsmx1::Edit18}, {"ykdrq", &TFxsmx1::Edit16},
    {"ydh", &TFxsmx1::Edit14}, {"ydj", &TFxsmx1::Edit13}, {"yzk", &TFxsmx1::Edit15},
    {"ysh", &TFxsmx1::Edit17},
};
// The goods and their stock origin a picked stock row fills, by the row's columns.
constexpr LineField PickedFields[] = {
    {"dw", &TFxsmx1::Edit2},    {"lb", &TFxsmx1::Edit8},   {"pp", &TFxsmx1::Edit9},
    {"gg", &TFxsmx1::Edit10},   {"ys", &TFxsmx1::Edit12},  {"pz", &TFxsmx1::Edit23},
    {"kdrq", &TFxsmx1::Edit16}, {"dh", &TFxsmx1::Edit14},  {"dj", &TFxsmx1::Edit13},
    {"zk", &TFxsmx1::Edit15},   {"jsr", &TFxsmx1::Edit17}, {"ghs", &TFxsmx1::Edit18},
    {"bz", &TFxsmx1::Edit22},
};
} // namespace

// Stock rows are filtered on column ck against the editor's warehouse. Before OpenForAdd or
// OpenForEdit there is no editor, and the value is empty.
TFxsmx1::TFxsmx1(QWidget* parent)
    : TStockRowPicker(
          {.column = QStringLiteral("ck"),
           .value = [this] { return m_editor ? m_editor->WarehouseInForce() : QString(); },
           .byCode = SelectStockByCode,
           .batchPick = QStringLiteral("批量录入时不需要双点记录，直接按批量操作步骤进行即可！"),
           .batchPickPlain = true,
           .noRows = QStringLiteral("没有满足条件的商品，请重新搜索！")},
          parent)
{
    using T = EditorTrait;
    // The areas: the entry and batch groups, the search row, the buttons row on top.
    const EditorArea E = EditorArea::Entry, B = EditorArea::Batch, S = EditorArea::Search,
                     R = EditorArea::Buttons;
    const EditorTrait grey = T::GreyReadOnly;
    QGroupBox* search = nullptr;
    // Four label-and-field pairs a row in the entry group, in the reading order of the
    // fields, so that the stock grid below keeps the form's free height.
    // clang-format off
    const std::vector<EditorControl> entry = {
        {.member = &GroupBox1, .name = "GroupBox1", .text = u"录入销售明细", .place = {E, 0},
         .spacing = 4},
        {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {E, 0, 1, 3}},
        {.member = &Edit2, .name = "Edit2", .label = u"单位", .place = {E, 1, 3}, .traits = grey},
        {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"销售数量", .place = {E, 2, 1},
         .traits = T::Numeric},
        {.member = &ComboBox1, .name = "ComboBox1", .place = {E, 2, 2}, .items = SalesPriceKinds()},
        {.member = &Edit4, .name = "Edit4", .text = u"0.00", .place = {E, 2, 3},
         .traits = T::MinusLeading},
        {.member = &Edit7, .name = "Edit7", .text = u"100", .label = u"折扣(%)", .place = {E, 2, 5},
         .traits = T::Numeric},
        {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"合计金额",
         .place = {E, 2, 7}, .traits = grey},
        {.member = &Edit6, .name = "Edit6", .label = u"销售摘要", .place = {E, 3, 1, 7}},
        {.member = &Edit8, .name = "Edit8", .label = u"类别", .place = {E, 0, 5}, .traits = grey},
        {.member = &Edit9, .name = "Edit9", .label = u"品牌", .place = {E, 0, 7}, .traits = grey},
        {.member = &Edit10, .name = "Edit10", .label = u"型号", .place = {E, 1, 1}, .traits = grey},
        {.member = &Edit12, .name = "Edit12", .label = u"颜色", .place = {E, 1, 5}, .traits = grey},
        {.member = &Edit23, .name = "Edit23", .label = u"配置", .place = {E, 1, 7}, .traits = grey},
    };
    const std::vector<EditorControl> rest = {
        {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = {R, 0, 4}},
        {.member = &BitBtn5, .name = "BitBtn5", .text = u"保存", .place = {R, 0, 5}},
        {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = {R, 0, 6},
         .traits = T::Cancel},
        {.member = &DBN2, .name = "DBN2", .place = {R, 0, 2}, .list = &TDM1::DSxszc},
        {.member = &ST1, .name = "ST1", .text = u"销售明细导航", .place = {R, 0, 1}},
        EditorRowStretch(R, 3),
        {.member = &search, .text = u"搜索商品", .place = {S, 2}},
        {.member = &Edit11, .name = "Edit11", .label = u"按型号搜索", .place = {S, 0, 0}},
        {.member = &CheckBox1, .name = "CheckBox1", .text = u"按类别搜索", .place = {S, 0, 1}},
        {.member = &ComboBox2, .name = "ComboBox2", .place = {S, 0, 2}, .items = GoodsCategories()},
        {.member = &CheckBox2, .name = "CheckBox2", .text = u"按品牌搜索", .place = {S, 0, 3}},
        {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .place = {S, 0, 4},
         .list = &TDM1::DSppsz1, .listField = u"pp"},
        {.member = &BitBtn3, .name = "BitBtn3", .text = u"搜索", .place = {S, 0, 5}},
        {.member = &RadioGroup1, .name = "RadioGroup1", .text = u"明细录入方式", .place = {R, 0, 0},
         .items = {QStringLiteral("单个录入"), QStringLiteral("批量录入")}},
        // The batch fields in one row; the steps and the notes side by side below.
        {.member = &GroupBox3, .name = "GroupBox3", .text = u"批量录入销售明细", .place = {B, 1},
         .traits = T::Hidden, .spacing = 2},
        {.member = &Edit19, .name = "Edit19", .text = u"0.00", .label = u"销售单价",
         .place = {B, 0, 1}, .traits = T::MinusLeading},
        {.member = &Edit20, .name = "Edit20", .text = u"100", .label = u"折扣（%）",
         .place = {B, 0, 3}, .traits = T::Numeric},
        {.member = &Edit21, .name = "Edit21", .label = u"销售摘要", .place = {B, 0, 5}},
        {.member = &BitBtn6, .name = "BitBtn6", .text = u"提交", .place = {B, 0, 6}},
        {.member = &BitBtn7, .name = "BitBtn7", .text = u"取消", .place = {B, 0, 7}},
        {.member = &DBGrid1, .name = "DBGrid1", .tip = u"双击表中数据，可录入基本信息！",
         .list = &TDM1::DSkcfx1},
        EditorText(u"双击表中数据，可录入基本信息！", {EditorArea::Under, 0, 0}),
    };
    // Edit13 and Edit15 start at 0.00 and 100 because lineOfFields reads them as the numbers ydj
    // and yzk.
    const std::vector<EditorControl> controls = EditorTable({
        entry,
        // The stock origin of the goods, carried with the line.
        HiddenEdits({E, 4, 0, 8}, {{&Edit18, "Edit18"}, {&Edit14, "Edit14"}, {&Edit16, "Edit16"},
                                   {&Edit13, "Edit13", u"0.00"}, {&Edit15, "Edit15", u"100"},
                                   {&Edit17, "Edit17"}, {&Edit22, "Edit22"}}),
        rest,
        EditorTexts({B, 1, 0, 4}, {u"操作步骤：", u"1、搜索满足条件的商品",
                                   u"2、输入商品的单价、折扣、摘要", u"3、点击“提交”，即可批量录入"}),
        EditorTexts({B, 1, 4, 4}, {u"操作说明：", u"1、本方式适用于录入一批同类的商品信息",
                                   u"2、本方式的销售数量不可修改，建议使用于非配件",
                                   u"商品信息的录入", u"3、已存在（重复）的明细会自动不录入"}),
    });
    // The stock grid shows the listed kcfx columns, with pp and gg given fixed widths.
    BuildLineFormLook(*this, {.name = "Fxsmx1", .spacing = 4, .controls = controls,
        .gridColumns = StockPickerColumns({"ch", "pp", "gg", "lb", "sl", "dw", "ys", "pz", "ck", "ghs",
                                           "kdrq"}, {{"pp", 70}, {"gg", 90}})});
    // Before the picker's own, so that a refused batch entry never shows its group.
    connect(RadioGroup1, &RadioGroup::changed, this, &TFxsmx1::RadioGroup1Click);
    // The picker takes the widgets as built, so this call must follow BuildLineFormLook.
    bindPicker({.mode = RadioGroup1, .single = GroupBox1, .batch = GroupBox3, .grid = DBGrid1,
                .code = Edit1, .searchModel = Edit11, .byCategory = CheckBox1, .category = ComboBox2,
                .byBrand = CheckBox2, .brand = DBLookupComboBox2, .search = BitBtn3});
    // clang-format on
    setWindowTitle(AddTitle);
    // The price kind starts on the first sale price; OpenForAdd sets it again on each opening.
    ComboBox1->setText(SalesPrice1Text());

    // Enter in the code field runs the single-entry submit straight away.
    Edit1->setEnterAction([this] { BitBtn1Click(); });
    // Enter in the quantity moves to the price kind and opens its list.
    Edit3->setEnterAction([this] {
        ComboBox1->setFocus(Qt::OtherFocusReason);
        ComboBox1->showPopup();
    });
    Edit6->setEnterRule({EnterKey::MoveNext, {}});
    // A category change sets the quantity for that category through QuantityByCategory.
    connect(Edit8, &Edit::changed, this, &TFxsmx1::Edit8Change);
    // Changes to quantity, price or discount keep the amount in Edit5 in step with them.
    FollowLineAmount(this, Edit3, Edit4, Edit7, Edit5);
    connect(ComboBox1, &ComboBox::changed, this, &TFxsmx1::ComboBox1Change);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn2Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn6Click);
    // The batch 取消 closes the form just like the single-entry one.
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn2Click);
    // Moving through the lines with the navigator loads each line into the fields.
    connect(DBN2, &DBNavigator::clicked, this, &TFxsmx1::DBN2Click);
}

// The window title is the mode. OpenForEdit sets EditTitle, while OpenForAdd and the constructor
// set AddTitle; any other title would read as adding.
bool TFxsmx1::editing() const
{
    return windowTitle() == EditTitle;
}

// The navigator and its label are hidden when adding, since they only reload stored lines for
// editing.
int TFxsmx1::OpenForAdd(TFtjxsz* editor)
{
    m_editor = editor;
    setWindowTitle(AddTitle);
    showEntryButtons();
    DBN2->hide();
    ST1->hide();
    // The entry is cleared before the price kind is set, because resetEntry puts the kind at item
    // 0.
    resetEntry();
    // The form opens on 销价1; after an entry the kind is reset to the empty item.
    ComboBox1->setText(SalesPrice1Text());
    return ShowModal(*this);
}

int TFxsmx1::OpenForEdit(TFtjxsz* editor)
{
    m_editor = editor;
    setWindowTitle(EditTitle);
    showEntryButtons();
    DBN2->show();
    ST1->show();
    // loadLine leaves the fields unchanged when the line dataset is closed or empty.
    loadLine();
    return ShowModal(*this);
}

void TFxsmx1::FormShow()
{
    // The picker is reset first, because showEntryButtons then reads batchMode().
    resetPicker();
    showEntryButtons();
}

// Single add shows 提交 and 取消, single edit shows 保存 and 取消, and batch shows none of the three, with
// BitBtn7 taking the cancel role.
void TFxsmx1::showEntryButtons()
{
    // Each way of entry shows its own pair: the batch group holds its 提交 and 取消, the
    // row on top those of a single entry (保存 in a line edit).
    const bool batch = batchMode();
    BitBtn1->setVisible(!batch && !editing());
    BitBtn5->setVisible(!batch && editing());
    BitBtn2->setVisible(!batch);
    setCancelButton(batch ? BitBtn7 : BitBtn2);
}

// Code searches run only with an editor attached, and never while fields are being filled.
bool TFxsmx1::codeSearches() const
{
    return !m_loading && m_editor;
}

// The code is kept when withCode is false. m_filledCode is cleared either way, so the goods must
// be picked again before lineAcceptable passes.
void TFxsmx1::clearGoods(bool withCode)
{
    // Emptied without a code search.
    m_loading = true;
    for (const LineField& f : PickedFields) {
        (this->*f.edit)->clear();
    }
    if (withCode) {
        Edit1->clear();
    }
    Edit6->clear();
    m_filledCode.clear();
    m_loading = false;
}

// The quantity is made editable again, since loadLine may have greyed it for a serial category,
// and the price kind goes back to item 0.
void TFxsmx1::resetEntry()
{
    clearGoods(true);
    ResetEdits({Edit13, Edit15, Edit3});
    Edit3->setGreyReadOnly(false);
    ComboBox1->setItemIndex(0);
    ResetEdits({Edit4, Edit7, Edit5});
}

void TFxsmx1::Edit8Change()
{
    QuantityByCategory(Edit3, Edit8->text());
}

// A row id of 0 means no stock row. With a code typed, only the goods are cleared and the code is
// kept; with no code, the whole entry is reset.
void TFxsmx1::fillFields(const DocumentRow& row)
{
    if (row.id == 0) {
        Edit1->text().trimmed().isEmpty() ? resetEntry() : clearGoods(false);
        return;
    }
    // The price and amount follow the goods.
    for (const LineField& f : PickedFields) {
        (this->*f.edit)->setText(row.text(QLatin1String(f.column)));
    }
    // The stock-in price and discount as numbers (the row holds them as stored).
    Edit13->setText(row.money(QStringLiteral("dj")).toText());
    Edit15->setText(NumberText(row.number(QStringLiteral("zk"))));
    // The order matters: the discount goes back to 100, then the quantity is set by category, then
    // the first sale price, and last the amount, which reads all three.
    Edit7->setText(QStringLiteral("100"));
    Edit6->clear();
    Edit8Change();
    SalesPrice1Picked(priceEdits());
    LineAmountChange(nullptr, Edit3, Edit4, Edit7, Edit5);
    // The picked row's code, not the typed text, is what lineAcceptable compares the code field
    // against.
    m_filledCode = row.text(QStringLiteral("ch"));
}

void TFxsmx1::ComboBox1Change()
{
    // The editor's hidden Edit16 text goes with the price-kind change; it is empty when no editor
    // is attached.
    SalesPriceKindChange(Edit1, NoCodeText, priceEdits(),
                         m_editor ? m_editor->Edit16->text() : QString());
}

SalesPriceEdits TFxsmx1::priceEdits() const
{
    // The price kind, price, category, model and brand edits, in the order SalesPriceEdits takes
    // them.
    return {ComboBox1, Edit4, Edit8, Edit10, Edit9};
}

qint64 TFxsmx1::editedLine() const
{
    // The current line's row id when editing a non-empty dataset, otherwise 0. The duplicate,
    // stock and total checks below take it as the line being replaced.
    return editing() && !lines().isEmpty() ? lines().rowId(lines().recNo()) : 0;
}

// The checks run in order and stop at the first refusal: goods given, code still the picked one,
// no duplicate code, valid numbers, a non-negative discount, a non-zero quantity, enough stock,
// then amounts within limits.
bool TFxsmx1::lineAcceptable(const QString& caption, const QString& codeCaption)
{
    if (!PickedGoodsGiven(Edit1, {Edit8, Edit10, Edit9},
                          QStringLiteral("销售明细不可为空,请补充！"), NoCodeText, caption,
                          codeCaption)) {
        return false;
    }
    // Only goods that a stock row (or the line being changed) holds.
    if (Edit1->text().trimmed() != m_filledCode.trimmed()) {
        // Both sides are trimmed. Pick code A, then type B, and the line is refused here even if B
        // is in stock.
        Refuse(Edit1, NotListedText, caption, MsgIcon::Information);
        return false;
    }
    if (!CodeNotInLines(lines(), Edit1, editedLine(),
                        QStringLiteral("本单明细已存在该串号/条码/编码，请重新选择或输入！"),
                        caption, MsgIcon::Information) ||
        !NumberTextOk(Edit3, Edit3->text(), QStringLiteral("销售数量"), caption, FieldType::Real) ||
        !NumberTextOk(Edit4, Edit4->text(), QStringLiteral("单价"), caption, FieldType::Money) ||
        !NumberTextOk(Edit7, Edit7->text(), QStringLiteral("折扣"), caption, FieldType::Real) ||
        !DiscountNotNegative(Edit7, QStringLiteral("折扣"), caption) ||
        !QuantityNotZero(Edit3, QStringLiteral("销售数量不可为0，请补充！"), caption)) {
        return false;
    }
    const double quantity = NumberFromText(Edit3->text());
    const bool modify = m_editor->mode() == EditorMode::Modify;
    // The stock check gets the document number, the warehouse and the line's texts; in modify mode
    // it also gets the editor's Edit15 text.
    if (SalesLineShort(DM1->ADOC1, m_editor->numberInForce(), m_editor->WarehouseInForce(),
                       modify ? std::optional(m_editor->Edit15->text()) : std::nullopt,
                       textsOfFields(m_editor->numberInForce()), quantity, editedLine())) {
        Refuse(Edit3, SalesShortStockText(), QStringLiteral("提交警告"), MsgIcon::Warning);
        return false;
    }
    // The line's amount and profit, and the sale's total it joins, must fit first.
    const Money replaced =
        editedLine() != 0 ? lines().field(QStringLiteral("je")).asMoney() : Money();
    const std::optional<Money> amount = LineAmountOrRefuse(Edit3, Edit4, Edit7, caption);
    // lineOfFields runs inside WithinRange and its result is dropped; only WithinRange's answer
    // counts before the total check.
    return amount &&
           WithinRange(Edit4, QStringLiteral("金额"), caption,
                       [this] { (void)lineOfFields(QString()); }) &&
           m_editor->LineAmountFits(replaced, *amount, Edit4, caption);
}

// Texts only, with no money computed, so the stock check can use the line before the amounts have
// been validated.
DocumentLine TFxsmx1::textsOfFields(const QString& number) const
{
    DocumentLine line;
    line.set(QStringLiteral("dh"), number);
    for (const LineField& f : LineFields) {
        line.set(QLatin1String(f.column), (this->*f.edit)->text());
    }
    line.set(QStringLiteral("ch"), Edit1->text().trimmed());
    return line;
}

DocumentLine TFxsmx1::lineOfFields(const QString& number) const
{
    DocumentLine line = textsOfFields(number);
    // The money comes from the sale quantity, price and discount and from the stock-in price and
    // discount, each parsed from its edit as it stands.
    SetSalesLineMoney(line, {.sl = NumberFromText(Edit3->text()),
                             .dj = Money::fromText(Edit4->text()),
                             .zk = NumberFromText(Edit7->text()),
                             .ydj = Money::fromText(Edit13->text()),
                             .yzk = NumberFromText(Edit15->text())});
    return line;
}

// After a successful add, only the code is cleared and focused; the other fields stay until the
// next pick overwrites them.
void TFxsmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!lineAcceptable(caption, caption) ||
        !AddEnteredLine(
            *m_editor,
            [this](Dataset& l) { PutLineValues(l, lineOfFields(m_editor->numberInForce())); },
            QStringLiteral("明细单个录入成功！"))) {
        return;
    }
    // m_filledCode still holds the added code, so retyping it passes the listed-code check but is
    // then refused as a duplicate.
    Edit1->clear();
    FocusSelected(Edit1);
}

void TFxsmx1::BitBtn5Click()
{
    // Save refusals use 提交提示, and only the code check names 保存提示; with no lines nothing happens.
    const QString caption = QStringLiteral("提交提示");
    Dataset& l = lines();
    if (l.isEmpty() || !lineAcceptable(caption, QStringLiteral("保存提示"))) {
        return;
    }
    // The line keeps the stored dh of the current row.
    const DocumentLine line = lineOfFields(l.field(QStringLiteral("dh")).asString());
    // If the line already has returns, any change to its goods, quantity, price or discount is
    // refused before anything is saved.
    if (SalesLineChangeTakesReturned(DM1->ADOC1, l, line)) {
        Refuse(Edit3, QStringLiteral("本明细已有退货，不可修改其商品、数量、单价或折扣！"), caption,
               MsgIcon::Information);
        return;
    }
    if (SaveEditedLine(
            *m_editor, [&line](Dataset& row) { PutLineValues(row, line); },
            QStringLiteral("本明细修改成功！"))) {
        // After a save, the fields reload from the stored row.
        loadLine();
    }
}

void TFxsmx1::BitBtn6Click()
{
    const QString caption = QStringLiteral("提示");
    // Batch entry checks only the batch price and discount; quantities are not entered here.
    if (!NumberTextOk(Edit19, Edit19->text(), QStringLiteral("单价"), caption, FieldType::Money) ||
        !DiscountNotNegative(Edit20, QStringLiteral("折扣"), caption)) {
        return;
    }
    const BatchPrice batch{Money::fromText(Edit19->text()), NumberFromText(Edit20->text()),
                           Edit21->text()};
    // The codes already in the lines go to AppendBatchLines along with the stock rows and the
    // batch price.
    QSet<QString> present = LineCodes(lines());
    const auto append = [&] {
        return AppendBatchLines(DM1->ADOC1, stock(), m_editor->numberInForce(), batch, present);
    };
    if (AddBatchLines(*m_editor, append, Edit19, QStringLiteral("金额"), caption)) {
        // On success the batch fields go back to their starting texts.
        Edit19->setText(QStringLiteral("0.000"));
        Edit20->setText(QStringLiteral("100"));
        Edit21->clear();
    }
}

// The quantity is greyed for a serial category, and m_filledCode takes the stored code untrimmed.
// Because lineAcceptable trims both sides, a loaded line passes that check until its code is
// changed.
void TFxsmx1::loadLine()
{
    Dataset& l = lines();
    if (!l.active() || l.isEmpty()) {
        return;
    }
    // Loaded as stored: no code search, and the stored quantity stays.
    m_loading = true;
    for (const LineField& f : LineFields) {
        (this->*f.edit)->setText(l.field(QLatin1String(f.column)).asString());
    }
    Edit3->setGreyReadOnly(IsSerialCategory(Edit8->text()));
    ComboBox1->setText(SalesPrice1Text());
    m_filledCode = Edit1->text();
    m_loading = false;
}

void TFxsmx1::DBN2Click()
{
    loadLine();
}

// Batch mode is refused while editing, and the mode goes back to single entry; switching to batch
// while adding clears the batch fields.
void TFxsmx1::RadioGroup1Click()
{
    if (batchMode() && editing()) {
        Inform(QStringLiteral("修改状态下，不可批量录入明细！"), QStringLiteral("提示"));
        RadioGroup1->setItemIndex(0);
    } else if (batchMode()) {
        ResetEdits({Edit21, Edit19, Edit20});
    }
    showEntryButtons();
}

void TFxsmx1::BitBtn2Click()
{
    close();
}
