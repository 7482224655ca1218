/*
 * Checks, lays out, computes and fills the line entry of the document forms: the product line form
 * (TDocumentLines) and the free functions its return and exchange forms share. A line's amount
 * comes from quantity × price × discount / 100, and it is shown as the edits change. Each line is
 * checked, its amount or return difference range-checked, and it is passed to the editor's
 * LineAmountFits before it is written. The colour and configuration attributes each pair a
 * read-only stored edit with a lookup, the same way the editor does. LoadLine and ShowMode decide
 * which of the two is visible, and ValueInForce and attributesChosen read whichever one is shown.
 */
#include "documents/DocumentLines.h"

#include "documents/AnalysisKit.h"
#include "documents/DocumentEditor.h"
#include "documents/DocumentMoney.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace
{

// Stored in the colour (ys) or configuration (pz) column when the attribute is not wanted;
// LoadLine reads this same text back as an unticked box.
const QString LinesNoneText = QStringLiteral("无");

} // namespace

TDocumentLines::TDocumentLines(QWidget* parent) : Form(parent) {}

// An unticked attribute gives LinesNoneText whatever its edits hold; a hidden lookup means the
// stored value was never swapped out, so that value stands.
QString TDocumentLines::ValueInForce(const LineAttribute& attribute)
{
    if (!attribute.wanted->isChecked()) {
        return LinesNoneText;
    }
    return attribute.lookup->isHidden() ? attribute.stored->text() : attribute.lookup->text();
}

// Binding must come before the form is used: every handler reads m_roles, and the connections
// below capture this form.
void TDocumentLines::bindRoles(DocumentLinesRoles roles)
{
    m_roles = std::move(roles);
    DocumentLinesRoles& r = m_roles;
    setOpeningFocus(r.code);
    r.code->setTakesScans();
    connect(r.category, &Edit::changed, this, &TDocumentLines::CategoryChange);
    for (Edit* e : {r.quantity, r.price, r.discount}) {
        connect(e, &Edit::changed, this, &TDocumentLines::AmountChange);
    }
    connect(r.products, &DBGrid::dblClick, this, &TDocumentLines::PickProduct);
    r.products->setEnterRule({EnterKey::RunAction, [this] { PickProduct(); }});
    connect(r.searchCategory, &ComboBox::changed, this, &TDocumentLines::SearchCategoryChange);
    connect(r.byBrand, &CheckBox::changed, this, &TDocumentLines::ByBrandClick);
    for (const LineAttribute* a : {&r.colour, &r.config}) {
        // A copy is taken so each lambda holds that attribute's own pointers rather than the loop
        // variable.
        const LineAttribute attribute = *a;
        connect(attribute.stored, &Edit::clicked, this,
                [this, attribute] { swapInLookup(attribute); });
        // Enter moves on. Only where a refusal for an unchosen colour or configuration has
        // just left the focus (the code kept in its field) does the choice and Enter enter
        // the line, never walking on into the money fields where a scanner's next code
        // would land unseen.
        attribute.lookup->setEnterRule({EnterKey::MoveNext, {}, [this] { SubmitEntry(); }});
    }
}

// The add button takes Enter while it is shown (adding), otherwise save does; a disabled or
// missing button means Enter does nothing.
void TDocumentLines::SubmitEntry()
{
    BitBtn* button = m_roles.add && !m_roles.add->isHidden() ? m_roles.add : m_roles.save;
    if (button && button->isEnabled()) {
        button->click();
    }
}

// Used when the stored edit of a line attribute is clicked: from then on the lookup is the value
// in force for ValueInForce and attributesChosen.
void TDocumentLines::swapInLookup(const LineAttribute& attribute)
{
    attribute.stored->hide();
    attribute.lookup->show();
    attribute.lookup->setFocus(Qt::MouseFocusReason);
}

// The checks run in a fixed order and the first failure stops them: goods info, then code, then
// the number texts of price, discount and quantity, then discount ≥ 0, then quantity ≠ 0. On
// missing goods info the code edit is given a prompt text instead of focus.
bool ReturnedGoodsAcceptable(const ReturnedGoodsEdits& goods, const QString& word,
                             const QString& caption)
{
    if (goods.product->text().trimmed().isEmpty() || goods.category->text().trimmed().isEmpty() ||
        goods.brand->text().trimmed().isEmpty()) {
        Inform(QStringLiteral("请录入%1货品信息！").arg(word), caption);
        goods.code->setText(QStringLiteral("点击此处,录入%1货品").arg(word));
        return false;
    }
    if (goods.code->text().trimmed().isEmpty()) {
        Refuse(goods.code, QStringLiteral("%1串号/条码/编码不可为空，请选择！").arg(word), caption,
               MsgIcon::Information);
        return false;
    }
    if (!NumberTextOk(goods.price, goods.price->text(), QStringLiteral("单价"), caption,
                      FieldType::Money) ||
        !NumberTextOk(goods.discount, goods.discount->text(), QStringLiteral("折扣(%)"), caption,
                      FieldType::Money) ||
        !NumberTextOk(goods.quantity, goods.quantity->text(), QStringLiteral("数量"), caption,
                      FieldType::Money) ||
        !DiscountNotNegative(goods.discount, QStringLiteral("折扣(%)"), caption)) {
        return false;
    }
    return QuantityNotZero(goods.quantity, QStringLiteral("%1数量不可为0，请输入！").arg(word),
                           caption);
}

// Like ReturnedGoodsAcceptable, but discount ≥ 0 is tested before the quantity text. The quantity
// must also be whole, and a ticked colour or configuration needs a choice. A null wanted box skips
// that attribute.
bool ExchangeGoodsAcceptable(const ExchangeGoodsEdits& goods, const QString& caption)
{
    const QString& word = goods.word;
    for (const Edit* e : goods.picked) {
        if (e->text().trimmed().isEmpty()) {
            Inform(QStringLiteral("请录入%1货品信息！").arg(word), caption);
            goods.pickPrompt->setText(QStringLiteral("点击此处,录入%1货品").arg(word));
            return false;
        }
    }
    if (goods.code->text().trimmed().isEmpty()) {
        Refuse(goods.code, QStringLiteral("%1商品“串号/条码/编码”不可为空，请输入！").arg(word),
               caption, MsgIcon::Information);
        return false;
    }
    const QString discountLabel = word + QStringLiteral("商品折扣(%)");
    if (!NumberTextOk(goods.price, goods.price->text(), word + QStringLiteral("商品单价"), caption,
                      FieldType::Money) ||
        !NumberTextOk(goods.discount, goods.discount->text(), discountLabel, caption,
                      FieldType::Money) ||
        !DiscountNotNegative(goods.discount, discountLabel, caption) ||
        !NumberTextOk(goods.quantity, goods.quantity->text(), word + QStringLiteral("商品数量"),
                      caption, FieldType::Money)) {
        return false;
    }
    if (!QuantityNotZero(goods.quantity, QStringLiteral("%1商品“数量”不可为0，请输入！").arg(word),
                         caption)) {
        return false;
    }
    if (!WholeExchangeQuantity(NumberFromText(goods.quantity->text()))) {
        Refuse(goods.quantity, FractionalExchangeText(word), caption, MsgIcon::Information);
        return false;
    }
    // The pairs and names run in the same order, so index i joins each box and lookup to its label
    // in the refusal.
    const std::pair<CheckBox*, DBLookupComboBox*> attributes[] = {
        {goods.colourWanted, goods.colour}, {goods.configWanted, goods.config}};
    const char16_t* names[] = {u"颜色", u"配置"};
    for (int i = 0; i < 2; ++i) {
        const auto [wanted, lookup] = attributes[i];
        if (wanted && wanted->isChecked() && lookup->text().isEmpty()) {
            Refuse(lookup,
                   QStringLiteral("%1商品“%2”不可为空，请输入！")
                       .arg(word, QString::fromUtf16(names[i])),
                   caption, MsgIcon::Information);
            return false;
        }
    }
    return true;
}

// Builds the shared frame of a return line form: a row with the kind and reason, the returned and
// exchange groups side by side, and a button row. The groups are expected to carry QGridLayouts
// with labels in columns 0 and 2 and fields in columns 1 and 3.
void LayOutReturnLine(Form* form, const QString& title, ComboBox* kind, Edit* reason,
                      QGroupBox* returned, QGroupBox* exchange, bool even,
                      std::initializer_list<QWidget*> leading,
                      std::initializer_list<BitBtn*> buttons)
{
    // The returned goods are picked, never typed: every line starts at its kind.
    form->setOpeningFocus(kind);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("退换类型"), form));
    kindRow->addWidget(kind);
    kindRow->addWidget(new QLabel(QStringLiteral("退换原因"), form));
    kindRow->addWidget(reason, 1);
    // The fields of a group's two columns share its width alike; its labels keep theirs.
    // The two groups' rows line up: each row as high as the higher of the pair, and the
    // height a group has over its rows stays under them.
    auto* returnedCells = qobject_cast<QGridLayout*>(returned->layout());
    auto* exchangeCells = qobject_cast<QGridLayout*>(exchange->layout());
    // The height a grid row needs: the largest size hint among its items, skipping hidden widgets.
    // A missing grid or a row past its end gives 0.
    const auto rowHeight = [](const QGridLayout* cells, int row) {
        int height = 0;
        for (int column = 0; cells && row < cells->rowCount() && column < cells->columnCount();
             ++column) {
            const QLayoutItem* item = cells->itemAtPosition(row, column);
            if (item && !(item->widget() && item->widget()->isHidden())) {
                height = std::max(height, item->sizeHint().height());
            }
        }
        return height;
    };
    const int rows = std::max(returnedCells ? returnedCells->rowCount() : 0,
                              exchangeCells ? exchangeCells->rowCount() : 0);
    for (QGridLayout* cells : {returnedCells, exchangeCells}) {
        if (!cells) {
            continue;
        }
        cells->setColumnStretch(1, 1);
        cells->setColumnStretch(3, 1);
        for (int row = 0; row < rows; ++row) {
            const int height =
                std::max(rowHeight(returnedCells, row), rowHeight(exchangeCells, row));
            // Only rows that hold a visible item in this grid get the shared height, so an empty
            // row adds no gap.
            if (row < cells->rowCount() && rowHeight(cells, row) > 0) {
                cells->setRowMinimumHeight(row, height);
            }
        }
        // The stretch goes on the row just past the last one, which takes all spare height and
        // keeps the rows at the top.
        cells->setRowStretch(cells->rowCount(), 1);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(returned, even ? 1 : 0);
    groups->addWidget(exchange, even ? 1 : 0);
    if (even) {
        // Equal halves, neither narrower than what either one's fields need.
        const int least =
            std::max(returned->minimumSizeHint().width(), exchange->minimumSizeHint().width());
        for (QGroupBox* group : {returned, exchange}) {
            // Ignored drops each group's own width hint, so the equal stretch factors alone share
            // the width; the minimum keeps both at least as wide as the wider one needs.
            group->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            group->setMinimumWidth(least);
        }
    }
    auto* buttonRow = new QHBoxLayout;
    for (QWidget* w : leading) {
        buttonRow->addWidget(w);
    }
    buttonRow->addWidget(new QLabel(QStringLiteral("金额单位：元"), form));
    buttonRow->addStretch();
    for (BitBtn* b : buttons) {
        buttonRow->addWidget(b);
    }
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(TitleLabel(title, form));
    layout->addLayout(kindRow);
    layout->addLayout(groups, 1);
    layout->addLayout(buttonRow);
}

// Each edit gets its own connection that passes itself as `changed`, so a range refusal undoes and
// names the edit the user actually touched.
void FollowLineAmount(QObject* owner, Edit* quantity, Edit* price, Edit* discount, Edit* amount,
                      RangeRefusal refusal)
{
    for (Edit* e : {quantity, price, discount}) {
        QObject::connect(e, &Edit::changed, owner,
                         [=] { LineAmountChange(e, quantity, price, discount, amount, refusal); });
    }
}

// Enter on the returned quantity either moves on to the exchange code, when `exchanging` says an
// exchange is being entered, or submits; the exchange note is the last field and always submits.
void ReturnLineEnterKeys(Edit* returnedQuantity, Edit* exchangeCode, Edit* exchangeNote,
                         const std::function<bool()>& exchanging,
                         const std::function<void()>& submit)
{
    returnedQuantity->setEnterAction([=] {
        if (exchanging()) {
            exchangeCode->setFocus(Qt::OtherFocusReason);
        } else {
            submit();
        }
    });
    exchangeNote->setEnterAction(submit);
}

// A database error is shown and an empty result informs with `emptyText`; both return false so the
// caller opens no picker.
bool SelectForPicker(Dataset& rows, const QString& sql, const QVariantList& params,
                     const QString& emptyText, const QString& caption)
{
    try {
        rows.reopenWith(sql, params);
    } catch (const DataError& error) {
        ShowDataError(error);
        return false;
    }
    if (rows.isEmpty()) {
        Inform(emptyText, caption);
        return false;
    }
    return true;
}

void FillEdits(Dataset& rows, std::initializer_list<std::pair<Edit*, const char*>> edits)
{
    FillEdits(rows, EditColumns(edits));
}

// Writes each edit's text into the current row's column, through the field's own string
// conversion.
void PutEditTexts(Dataset& row, std::initializer_list<std::pair<const char*, const Edit*>> edits)
{
    for (const auto& [column, edit] : edits) {
        row.field(QLatin1String(column)).setAsString(edit->text());
    }
}

void FillEdits(Dataset& rows, const EditColumns& edits)
{
    for (const auto& [edit, column] : edits) {
        edit->setText(rows.field(QLatin1String(column)).asString());
    }
}

// Columns this function does not know are ignored. For example {code edit,"ch"},{qty edit,"sl"}
// gives a StockLine with only ch (trimmed) and sl set. Numbers are parsed with NumberFromText and
// money with Money::fromText.
StockLine GoodsOfEdits(const EditColumns& edits)
{
    StockLine goods;
    const std::pair<const char*, QString StockLine::*> texts[] = {
        {"ch", &StockLine::ch}, {"ys", &StockLine::ys}, {"lb", &StockLine::lb},
        {"pp", &StockLine::pp}, {"gg", &StockLine::gg}, {"pz", &StockLine::pz},
        {"dw", &StockLine::dw}, {"bz", &StockLine::bz}};
    for (const auto& [edit, column] : edits) {
        const std::string_view name = column;
        const QString text = edit->text();
        for (const auto& [textColumn, member] : texts) {
            if (name == textColumn) {
                goods.*member = text;
            }
        }
        if (name == "sl") {
            goods.sl = NumberFromText(text);
        } else if (name == "dj") {
            goods.dj = Money::fromText(text);
        } else if (name == "zk") {
            goods.zk = NumberFromText(text);
        } else if (name == "je") {
            goods.je = Money::fromText(text);
        }
    }
    goods.ch = goods.ch.trimmed();
    return goods;
}

// Each edit is set back to the text its refill() gives.
void ResetEdits(std::initializer_list<Edit*> edits)
{
    for (Edit* e : edits) {
        e->setText(e->refill());
    }
}

// The line checks run first. The money test comes last: the line's amount, or its return
// difference, is offered to LineAmountFits as a new line (nothing replaced), so the document total
// it joins must stay in range.
bool ReturnLineAcceptable(TDocumentEditor& editor, const ReturnedGoodsEdits& returned,
                          const QString& word, const ExchangeGoodsEdits* exchange,
                          const QString& caption)
{
    if (!ReturnedGoodsAcceptable(returned, word, caption) ||
        (exchange && !ExchangeGoodsAcceptable(*exchange, caption))) {
        return false;
    }
    // The line's price difference and the document's total it joins must fit first.
    std::optional<ReturnedGoodsEdits> in;
    if (exchange) {
        in = ReturnedGoodsEdits{exchange->code,      exchange->picked[0], exchange->picked[1],
                                exchange->picked[2], exchange->price,     exchange->discount,
                                exchange->quantity};
    }
    const std::optional<Money> difference =
        ReturnDifferenceOrRefuse(returned, in ? &*in : nullptr, caption);
    return difference && editor.LineAmountFits(Money(), *difference, returned.price, caption);
}

// Scans every line. The returned code must not match any line's ch, and the exchange code must not
// match any non-empty ch2. When there is no exchange edit the code is empty, and since empty ch2
// values are skipped, no match is possible.
bool ReturnCodesNotTwice(const Dataset& lines, Edit* code, const QString& word, Edit* exchangeCode,
                         const QString& exchangeWord)
{
    const QString caption = QStringLiteral("提交警告");
    const QString returned = code->text().trimmed();
    const QString exchange = exchangeCode ? exchangeCode->text().trimmed() : QString();
    const int ch = lines.fieldIndex(QStringLiteral("ch"));
    const int ch2 = lines.fieldIndex(QStringLiteral("ch2"));
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (lines.text(row, ch).trimmed() == returned) {
            Refuse(code, QStringLiteral("%1商品的“串号/条码/编码”已存在，请重新输入！").arg(word),
                   caption, MsgIcon::Warning);
            return false;
        }
        const QString other = lines.text(row, ch2).trimmed();
        if (!other.isEmpty() && other == exchange) {
            Refuse(exchangeCode,
                   QStringLiteral("%1商品的“串号/条码/编码”已存在，请重新输入！").arg(exchangeWord),
                   caption, MsgIcon::Warning);
            return false;
        }
    }
    return true;
}

// A serial category fixes the quantity at 1 and locks it. A counted category starts at 0 and stays
// editable. Any other category leaves the quantity as it is.
void QuantityByCategory(Edit* quantity, const QString& category)
{
    if (IsSerialCategory(category)) {
        quantity->setText(QStringLiteral("1"));
        quantity->setGreyReadOnly(true);
    } else if (IsCountedCategory(category)) {
        quantity->setText(QStringLiteral("0"));
        quantity->setGreyReadOnly(false);
    }
}

// A changed edit that reads 0 sets the amount to 0.00 with no range check. Otherwise amount =
// price × quantity × discount / 100: quantity 2, discount 90, price 100.00 gives factor 1.8 and
// amount 180.00.
void LineAmountChange(Edit* changed, const Edit* quantity, Edit* price, const Edit* discount,
                      Edit* amount, RangeRefusal refusal)
{
    if (changed && NumberFromText(changed->text()) == 0) {
        amount->setText(QStringLiteral("0.00"));
        return;
    }
    const double factor =
        NumberFromText(quantity->text()) * NumberFromText(discount->text()) / 100.0;
    // When the price text is itself out of range, the refusal names the price (单价); otherwise it
    // is the product that overflowed and the refusal names the amount (金额).
    const QString label = Money::classify(price->text()) == NumberTextKind::OutOfRange
                              ? QStringLiteral("单价")
                              : QStringLiteral("金额");
    // Filled from a picked row (no edit changed), nothing is undone.
    ShowLineAmount(
        changed ? changed : price, label, amount,
        [&] { return Money::fromText(price->text()).times(factor); },
        changed ? refusal : RangeRefusal::Kept);
}

// Any NumberRangeError from `amountOf` leaves the amount at 0.00 instead of a partial value.
void ShowLineAmount(Edit* changed, const QString& label, Edit* amount,
                    const std::function<Money()>& amountOf, RangeRefusal refusal)
{
    Money value;
    try {
        value = amountOf();
    } catch (const NumberRangeError&) {
        // Undone: told once for the value, and the edit goes back to the text it accepted
        // last, whose amount its own change then shows.
        if (refusal == RangeRefusal::Kept || changed->refuseChange()) {
            RefuseOutOfRange(changed, label, QStringLiteral("提示"));
        }
        amount->setText(QStringLiteral("0.00"));
        return;
    }
    amount->setText(value.toText());
}

// The same product as LineAmountChange, but it is used at submit time: overflow is refused with
// the focus on the price, and nullopt is returned.
std::optional<Money> LineAmountOrRefuse(const Edit* quantity, Edit* price, const Edit* discount,
                                        const QString& caption, const QString& label)
{
    Money value;
    const double factor =
        NumberFromText(quantity->text()) * NumberFromText(discount->text()) / 100.0;
    if (!WithinRange(price, label, caption,
                     [&] { value = Money::fromText(price->text()).times(factor); })) {
        return std::nullopt;
    }
    return value;
}

// Returns the returned amount minus the exchange amount; with no exchange it returns the returned
// amount. For example, 1 × 500.00 returned against 1 × 300.00 exchanged, both at 100, gives
// 200.00. An overflow on either side or in the subtraction refuses and yields nullopt.
std::optional<Money> ReturnDifferenceOrRefuse(const ReturnedGoodsEdits& returned,
                                              const ReturnedGoodsEdits* exchange,
                                              const QString& caption)
{
    const std::optional<Money> out =
        LineAmountOrRefuse(returned.quantity, returned.price, returned.discount, caption);
    if (!out) {
        return std::nullopt;
    }
    if (!exchange) {
        return out;
    }
    const std::optional<Money> in =
        LineAmountOrRefuse(exchange->quantity, exchange->price, exchange->discount, caption);
    Money difference;
    if (!in || !WithinRange(returned.price, QStringLiteral("金额"), caption,
                            [&] { difference = *out - *in; })) {
        return std::nullopt;
    }
    return difference;
}

bool DiscountNotNegative(Edit* discount, const QString& label, const QString& caption)
{
    if (NumberFromText(discount->text()) < 0) {
        Refuse(discount, QStringLiteral("“%1”不可小于0，请重新输入！").arg(label), caption,
               MsgIcon::Information);
        return false;
    }
    return true;
}

// Colour is wanted for every category except SIM卡; configuration only for categories
// IsTrackedCategory accepts.
void CategoryWants(const QString& category, Edit* quantity, CheckBox* colourWanted,
                   CheckBox* configWanted)
{
    QuantityByCategory(quantity, category);
    colourWanted->setChecked(category != u"SIM卡");
    configWanted->setChecked(IsTrackedCategory(category));
}

void TDocumentLines::CategoryChange()
{
    CategoryWants(m_roles.category->text(), m_roles.quantity, m_roles.colour.wanted,
                  m_roles.config.wanted);
}

// sender() is the quantity, price or discount edit that changed; a sender that is not an Edit
// casts to null and takes the picked-row path of LineAmountChange.
void TDocumentLines::AmountChange()
{
    LineAmountChange(qobject_cast<Edit*>(sender()), m_roles.quantity, m_roles.price,
                     m_roles.discount, m_roles.amount);
}

// Copies the current row of the product search result into the entry edits. The price is taken
// from the row's jj column. An inactive or empty result only informs.
void TDocumentLines::PickProduct()
{
    Dataset& products = *DM1->AQspsz1;
    if (!products.active() || products.isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新查询！"), QStringLiteral("提示"));
        return;
    }
    m_roles.category->setText(products.field(QStringLiteral("lb")).asString());
    m_roles.brand->setText(products.field(QStringLiteral("pp")).asString());
    m_roles.model->setText(products.field(QStringLiteral("xh")).asString());
    m_roles.unit->setText(products.field(QStringLiteral("dw")).asString());
    m_roles.price->setText(products.field(QStringLiteral("jj")).asString());
    FocusSelected(m_roles.code);
}

// The model text is always a contains-match, with backslash as the LIKE escape; category and brand
// are added only when ticked, and every value goes in as a bound parameter.
void TDocumentLines::SearchProducts()
{
    const DocumentLinesRoles& r = m_roles;
    if (!SearchChoicesGiven(r.byCategory, r.searchCategory, r.byBrand, r.searchBrand)) {
        return;
    }
    QString sql = QStringLiteral("SELECT * FROM spsz WHERE xh LIKE ? ESCAPE '\\'");
    QVariantList params{ContainsPattern(r.searchModel->text())};
    if (r.byCategory->isChecked()) {
        sql += QStringLiteral(" AND lb = ?");
        params << r.searchCategory->text();
    }
    if (r.byBrand->isChecked()) {
        sql += QStringLiteral(" AND pp = ?");
        params << r.searchBrand->text();
    }
    sql += QStringLiteral(" order by lb,pp");
    DM1->AQspsz1->reopenWith(sql, params);
    Inform(QStringLiteral("搜索完毕！"), QStringLiteral("提示"));
}

void TDocumentLines::SearchCategoryChange()
{
    ListBrandsOf(m_roles.searchCategory->text());
}

void TDocumentLines::ByBrandClick()
{
    ByBrandToggled(m_roles.byBrand, m_roles.byCategory, m_roles.searchCategory->text());
}

// A ticked filter needs a choice; the category is tested first, and the first empty one is refused
// with the focus on it.
bool SearchChoicesGiven(const CheckBox* byCategory, ComboBox* category, const CheckBox* byBrand,
                        DBLookupComboBox* brand)
{
    if (byCategory->isChecked() && category->text().isEmpty()) {
        Refuse(category, QStringLiteral("类别不可为空，请选择！"), QStringLiteral("提示"),
               MsgIcon::Information);
        return false;
    }
    if (byBrand->isChecked() && brand->text().isEmpty()) {
        Refuse(brand, QStringLiteral("品牌不可为空，请选择！"), QStringLiteral("提示"),
               MsgIcon::Information);
        return false;
    }
    return true;
}

void ListBrandsOf(const QString& category)
{
    BrandByCategory(*DM1->ATppsz1, category);
}

// Filtering by brand also turns on filtering by category and limits the brand list to that
// category; turning it off lists all brands again.
void ByBrandToggled(const CheckBox* byBrand, CheckBox* byCategory, const QString& category)
{
    if (byBrand->isChecked()) {
        byCategory->setChecked(true);
        ListBrandsOf(category);
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

// Money columns take the value as a whole count of Money units through Money::fromUnits; every
// other column takes the value unchanged.
void PutLineValues(Dataset& row, const DocumentLine& line)
{
    for (const auto& [column, value] : line.values) {
        Field field = row.field(column);
        if (field.type() == FieldType::Money) {
            field.setAsMoney(Money::fromUnits(value.toLongLong()));
        } else {
            field.setValue(value);
        }
    }
}

// The attributes go back to showing their stored edits first, even when there is no row, so a
// later swap always starts from the stored value.
void TDocumentLines::LoadLine(Dataset& lines)
{
    const DocumentLinesRoles& r = m_roles;
    for (const LineAttribute* a : {&r.colour, &r.config}) {
        a->stored->show();
        a->lookup->hide();
    }
    if (!lines.active() || lines.isEmpty()) {
        return;
    }
    auto text = [&lines](const char* column) {
        return lines.field(QLatin1String(column)).asString();
    };
    r.code->setText(text("ch"));
    r.category->setText(text("lb"));
    r.brand->setText(text("pp"));
    r.model->setText(text("gg"));
    r.unit->setText(text("dw"));
    r.quantity->setText(text("sl"));
    r.price->setText(text("dj"));
    r.discount->setText(text("zk"));
    r.amount->setText(text("je"));
    const std::pair<const LineAttribute*, const char*> attributes[] = {{&r.colour, "ys"},
                                                                       {&r.config, "pz"}};
    // A stored LinesNoneText unticks the attribute and leaves its stored edit blank; any other
    // text ticks it and is shown.
    for (const auto& [attribute, column] : attributes) {
        const QString value = text(column);
        const bool wanted = value != LinesNoneText;
        attribute->wanted->setChecked(wanted);
        attribute->stored->setText(wanted ? value : QString());
    }
    r.note->setText(text("bz"));
}

// Defaults of an empty entry: quantity 0, price and amount 0.00, and discount 100, meaning full
// price, so the factor is simply the quantity.
void TDocumentLines::ClearEntry()
{
    const DocumentLinesRoles& r = m_roles;
    for (Edit* e : {r.code, r.category, r.brand, r.model, r.unit, r.note}) {
        e->clear();
    }
    r.quantity->setText(QStringLiteral("0"));
    r.price->setText(QStringLiteral("0.00"));
    r.amount->setText(QStringLiteral("0.00"));
    r.discount->setText(QStringLiteral("100"));
    // With no category the colour is wanted and the configuration is not.
    r.colour.wanted->setChecked(true);
    r.config.wanted->setChecked(false);
}

// Adding shows the add and copy buttons and the attribute lookups; viewing shows the navigator,
// save and the stored attribute edits.
void TDocumentLines::ShowMode(bool adding)
{
    const DocumentLinesRoles& r = m_roles;
    r.navigator->setVisible(!adding);
    r.navigatorLabel->setVisible(!adding);
    r.add->setVisible(adding);
    r.save->setVisible(!adding);
    r.copy->setVisible(adding);
    for (const LineAttribute* a : {&r.colour, &r.config}) {
        a->stored->setVisible(!adding);
        a->lookup->setVisible(adding);
        // Every add showing starts with nothing chosen, so the same entry meets the same
        // checks each time; only lines added within one showing keep the choices.
        if (adding) {
            a->lookup->clearValue();
        }
    }
}

// Only a ticked attribute whose lookup is shown must have a choice; a hidden lookup means the
// stored value is in force.
bool TDocumentLines::attributesChosen(const QString& caption)
{
    for (const LineAttribute* a : {&m_roles.colour, &m_roles.config}) {
        if (a->wanted->isChecked() && !a->lookup->isHidden() && a->lookup->text().isEmpty()) {
            Refuse(a->lookup, a->emptyText, caption, MsgIcon::Information);
            return false;
        }
    }
    return true;
}

bool QuantityNotZero(Edit* quantity, const QString& text, const QString& caption)
{
    if (NumberFromText(quantity->text()) != 0) {
        return true;
    }
    Refuse(quantity, text, caption, MsgIcon::Information);
    return false;
}

// Whichever check fails, the focus goes to the code edit. Missing goods use `caption` and an empty
// code uses `codeCaption`.
bool PickedGoodsGiven(Edit* code, std::array<const Edit*, 3> goods, const QString& emptyGoods,
                      const QString& emptyCode, const QString& caption, const QString& codeCaption)
{
    for (const Edit* e : goods) {
        if (e->text().trimmed().isEmpty()) {
            Refuse(code, emptyGoods, caption, MsgIcon::Information);
            return false;
        }
    }
    if (code->text().trimmed().isEmpty()) {
        Refuse(code, emptyCode, codeCaption, MsgIcon::Information);
        return false;
    }
    return true;
}

// The line with id `exceptRowId` is left out of LineCodes, so saving an edited line does not clash
// with its own code; the comparison uses the trimmed code.
bool CodeNotInLines(const Dataset& lines, Edit* code, qint64 exceptRowId, const QString& twice,
                    const QString& caption, MsgIcon icon)
{
    if (!LineCodes(lines, exceptRowId).contains(code->text().trimmed())) {
        return true;
    }
    Refuse(code, twice, caption, icon);
    return false;
}
