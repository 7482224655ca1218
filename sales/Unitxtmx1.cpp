/*
 * Enters one line of a sales return. Goods sold to the document's customer from its warehouse come
 * back, and under 退换货 a stock item of that warehouse is given out in exchange. Clicking a code
 * opens a picker form handed this form; TakeSaleRow and TakeStockRow take the picked row into the
 * visible fields, the hidden origin edits and a remembered row id. 提交 tests the line and refuses a
 * code entered twice. It then builds a ReturnLineEntry from the fields and from the editor's
 * customer, warehouse and number, and appends it through AddEnteredLine. After a successful add
 * the form is blanked for the next line.
 */
#include "sales/Unitxtmx1.h"

#include "sales/SalesPrices.h"
#include "sales/SalesReturnSteps.h"
#include "sales/Unithhmx22.h"
#include "sales/Unitthmx2.h"
#include "sales/Unittjxst1.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentProtocol.h"
#include "documents/EditorLayout.h"
#include "documents/LineRows.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGroupBox>

TFxtmx1* Fxtmx1 = nullptr;

namespace
{

// The two kinds of ComboBox1. exchanging() compares the box's text with the second one, so the
// items and these constants must match.
const QString SalesReturnOnly = QStringLiteral("仅退货");
const QString SalesReturnExchange = QStringLiteral("退换货");

} // namespace

// Every control is one table entry: the member to fill, its object name, label, grid place and
// traits. The table is built into the 退回 and 换出 groups, then the form is laid out and its events
// are wired.
TFxtmx1::TFxtmx1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fxtmx1"));
    setWindowTitle(QStringLiteral("增加销售退换明细"));
    setClientSize(820, 520);

    using A = EditorArea;
    using T = EditorTrait;
    // The goods fields are grey and read-only, so they change only through a pick. The amounts are
    // also marked Refill and are the targets of FollowLineAmount below.
    const EditorTrait grey = T::GreyReadOnly;
    const EditorTrait refilled = T::Refill | T::GreyReadOnly;
    const EditorPlace form{A::Buttons};
    // The two group boxes are needed only by LayOutReturnLine, so they are locals rather than
    // members.
    QGroupBox* back = nullptr;
    QGroupBox* out = nullptr;
    // clang-format off
    BuildLineFormGroups(*this, EditorTable({
        {
            {.member = &ComboBox1, .name = "ComboBox1", .place = form, .items = {SalesReturnOnly, SalesReturnExchange}},
            {.member = &Edit7, .name = "Edit7", .place = form},
            {.member = &back, .text = u"退回货品", .place = {A::Entry, 0}},
            {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {A::Entry, 0, 1}, .traits = grey},
            {.member = &Edit2, .name = "Edit2", .label = u"类别", .place = {A::Entry, 0, 3}, .traits = grey},
            {.member = &Edit10, .name = "Edit10", .label = u"品牌", .place = {A::Entry, 1, 1}, .traits = grey},
            {.member = &Edit11, .name = "Edit11", .label = u"型号", .place = {A::Entry, 1, 3}, .traits = grey},
            {.member = &Edit9, .name = "Edit9", .label = u"颜色", .place = {A::Entry, 2, 1}, .traits = grey},
            {.member = &Edit27, .name = "Edit27", .label = u"配置", .place = {A::Entry, 2, 3}, .traits = grey},
            {.member = &Edit8, .name = "Edit8", .label = u"单位", .place = {A::Entry, 3, 1}, .traits = grey},
            {.member = &Edit12, .name = "Edit12", .label = u"摘要", .place = {A::Entry, 5, 3}, .traits = grey},
            {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"数量", .place = {A::Entry, 3, 3}, .traits = T::Numeric},
            {.member = &Edit4, .name = "Edit4", .text = u"0.00", .label = u"单价", .place = {A::Entry, 4, 1}, .traits = T::MinusLeading},
            {.member = &Edit6, .name = "Edit6", .text = u"100", .label = u"折扣(%)", .place = {A::Entry, 4, 3}, .traits = T::Numeric},
            {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"合计金额", .place = {A::Entry, 5, 1}, .traits = refilled},
        },
        HiddenEdits({A::Entry, 6, 1}, {{&yxsdh, "yxsdh"}, {&yxsrq, "yxsrq"}, {&yxssh, "yxssh"}, {&yxsdj, "yxsdj"},
                                       {&yxszk, "yxszk"}, {&yxsbz, "yxsbz"}, {&tcdh, "tcdh"}, {&tcrq, "tcrq"},
                                       {&tcsh, "tcsh"}, {&tcdj, "tcdj"}, {&tczk, "tczk"}, {&tcbz, "tcbz"},
                                       {&tcghs, "tcghs"}}),
        {
            {.member = &out, .text = u"换出货品", .place = {A::Batch, 1}},
            {.member = &Edit13, .name = "Edit13", .label = u"串号/条码/编码", .place = {A::Batch, 0, 1}, .traits = grey},
            {.member = &Edit14, .name = "Edit14", .label = u"类别", .place = {A::Batch, 0, 3}, .traits = grey},
            {.member = &Edit21, .name = "Edit21", .label = u"品牌", .place = {A::Batch, 1, 1}, .traits = grey},
            {.member = &Edit18, .name = "Edit18", .label = u"型号", .place = {A::Batch, 1, 3}, .traits = grey},
            {.member = &Edit20, .name = "Edit20", .label = u"颜色", .place = {A::Batch, 2, 1}, .traits = grey},
            {.member = &Edit28, .name = "Edit28", .label = u"配置", .place = {A::Batch, 2, 3}, .traits = grey},
            {.member = &Edit15, .name = "Edit15", .label = u"单位", .place = {A::Batch, 3, 1}, .traits = grey},
            {.member = &Edit17, .name = "Edit17", .text = u"0", .label = u"数量", .place = {A::Batch, 3, 3}, .traits = T::Numeric},
            {.member = &ComboBox2, .name = "ComboBox2", .label = u"价格", .place = {A::Batch, 4, 1}, .items = SalesPriceKinds()},
            {.member = &Edit23, .name = "Edit23", .text = u"0.00", .label = u"单价", .place = {A::Batch, 4, 3}, .traits = T::MinusLeading},
            {.member = &Edit16, .name = "Edit16", .text = u"100", .label = u"折扣(%)", .place = {A::Batch, 5, 1}, .traits = T::Numeric},
            {.member = &Edit19, .name = "Edit19", .text = u"0.00", .label = u"合计金额", .place = {A::Batch, 5, 3}, .traits = refilled},
            {.member = &Edit22, .name = "Edit22", .label = u"摘要", .place = {A::Batch, 6, 1}},
        },
        HiddenEdits({A::Batch, 7, 1}, {{&ykcdh, "ykcdh"}, {&ykcrq, "ykcrq"}, {&ykcsh, "ykcsh"}, {&ykcdj, "ykcdj"},
                                       {&ykczk, "ykczk"}, {&ykcbz, "ykcbz"}, {&ykcghs, "ykcghs"}}),
        {
            {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = form},
            {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = form, .traits = T::Cancel},
        }}));
    // clang-format on

    LayOutReturnLine(this, QStringLiteral("增加销售退换明细"), ComboBox1, Edit7, back, out, false,
                     {}, {BitBtn1, BitBtn2});

    // A change of return kind resets the exchange side.
    connect(ComboBox1, &ComboBox::changed, this, &TFxtmx1::ComboBox1Change);
    connect(ComboBox2, &ComboBox::changed, this, &TFxtmx1::ComboBox2Change);
    connect(Edit1, &Edit::clicked, this, &TFxtmx1::Edit1Click);
    connect(Edit13, &Edit::clicked, this, &TFxtmx1::Edit13Click);
    // Each category edit drives the quantity rule of its own side only.
    connect(Edit2, &Edit::changed, this, &TFxtmx1::Edit2Change);
    connect(Edit14, &Edit::changed, this, &TFxtmx1::Edit14Change);
    // A value whose amount leaves the range is told once, and the edit keeps the last it took.
    FollowLineAmount(this, Edit3, Edit4, Edit6, Edit5, RangeRefusal::Undone);
    FollowLineAmount(this, Edit17, Edit23, Edit16, Edit19, RangeRefusal::Undone);
    // The Enter handling gets a test of whether the exchange side is in use and the same submit
    // action as the 提交 button.
    ReturnLineEnterKeys(
        Edit3, Edit13, Edit22, [this] { return exchanging(); }, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxtmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxtmx1::BitBtn2Click);
}

// Keeps the editor that supplies the customer, warehouse, number and mode used by every later
// step, then returns the modal result.
int TFxtmx1::OpenForAdd(TFtjxst* editor)
{
    m_editor = editor;
    return ShowModal(*this);
}

// With no editor set, the customer is empty, and so is the warehouse below.
QString TFxtmx1::CustomerInForce() const
{
    return m_editor ? m_editor->CustomerInForce() : QString();
}

QString TFxtmx1::WarehouseInForce() const
{
    return m_editor ? m_editor->WarehouseInForce() : QString();
}

bool TFxtmx1::exchanging() const
{
    return ComboBox1->text() == SalesReturnExchange;
}

// Only the exchange code edit is switched. Edit13Click checks isEnabled, so a disabled edit opens
// no picker.
void TFxtmx1::exchangeEnabled(bool on)
{
    Edit13->setEnabled(on);
    Edit13->setColor(on ? EditColor::Window : EditColor::Light3D);
}

// Also clears the hidden origin edits and sets the sold row id back to 0.
void TFxtmx1::clearReturned()
{
    ResetEdits({Edit1, Edit2, Edit10, Edit11, Edit9, Edit27, Edit8, Edit12, yxsdh,
                yxsrq, yxssh, yxsdj,  yxszk,  yxsbz, tcdh,   tcrq,  tcsh,   tcdj,
                tczk,  tcbz,  tcghs,  Edit3,  Edit4, Edit6,  Edit5});
    m_saleRow = 0;
}

// The price kind returns to its first entry before price, discount and amount are reset, so those
// three end at their reset values whatever the kind change did.
void TFxtmx1::clearExchange()
{
    ResetEdits({Edit13, Edit14, Edit21, Edit18, Edit20, Edit28, Edit15, Edit22, ykcdh, ykcrq, ykcsh,
                ykcdj, ykczk, ykcbz, ykcghs, Edit17});
    ComboBox2->setItemIndex(0);
    ResetEdits({Edit23, Edit16, Edit19});
    m_stockRow = 0;
}

// Each show starts a blank 仅退货 line: the reason is cleared, both sides are emptied and the
// exchange code is disabled.
void TFxtmx1::FormShow()
{
    Edit7->clear();
    ComboBox1->setText(SalesReturnOnly);
    clearReturned();
    clearExchange();
    exchangeEnabled(false);
}

// Any change of kind empties the exchange side. Under 退换货 the code edit is enabled and shows the
// prompt to click it.
void TFxtmx1::ComboBox1Change()
{
    clearExchange();
    exchangeEnabled(exchanging());
    if (exchanging()) {
        Edit13->setText(QStringLiteral("点击录入货品"));
    }
}

// Applies the category's quantity rule to the 退回 quantity. TakeSaleRow fills the category before
// the quantity for this reason.
void TFxtmx1::Edit2Change()
{
    QuantityByCategory(Edit3, Edit2->text());
}

void TFxtmx1::Edit14Change()
{
    QuantityByCategory(Edit17, Edit14->text());
}

// Loads the sales rows of the customer and warehouse in force into AQxsfx1, ordered by brand and
// model. Only if SelectForPicker returns true is the sold-goods picker opened for this form.
void TFxtmx1::Edit1Click()
{
    if (SelectForPicker(
            *DM1->AQxsfx1,
            QStringLiteral("SELECT * FROM xsfx WHERE ghs = ? AND ck = ? order by pp,gg"),
            {CustomerInForce(), WarehouseInForce()},
            QStringLiteral("该仓库没有该客户的销售商品，请重新选择客户或仓库！"))) {
        Fthmx2->OpenFor(this);
    }
}

// Does nothing unless the exchange code is enabled, which happens only under 退换货. Otherwise it
// loads the warehouse's stock rows into AQkcfx1 and opens the exchange picker.
void TFxtmx1::Edit13Click()
{
    if (Edit13->isEnabled() &&
        SelectForPicker(*DM1->AQkcfx1,
                        QStringLiteral("SELECT * FROM kcfx WHERE ck = ? order by pp,gg"),
                        {WarehouseInForce()}, QStringLiteral("该仓库没有货品，请重新选择仓库！"))) {
        Fhhmx22->OpenFor(this);
    }
}

void TFxtmx1::TakeSaleRow(Dataset& sales)
{
    // The id of the dataset's current record, which entryInForce passes on as saleRow.
    m_saleRow = sales.rowId(sales.recNo());
    // The category first: its quantity rule runs, then the sold quantity stands.
    FillEdits(sales,
              {{Edit1, "ch"},   {Edit2, "lb"},   {Edit8, "dw"},   {Edit4, "dj"},  {Edit6, "zk"},
               {Edit3, "sl"},   {Edit5, "je"},   {Edit9, "ys"},   {Edit27, "pz"}, {Edit10, "pp"},
               {Edit11, "gg"},  {Edit12, "bz"},  {tcghs, "yghs"}, {tcdj, "ydj"},  {tczk, "yzk"},
               {tcdh, "ydh"},   {tcrq, "ykdrq"}, {tcbz, "ybz"},   {tcsh, "ysh"},  {yxsdh, "dh"},
               {yxsrq, "kdrq"}, {yxssh, "jsr"},  {yxsdj, "dj"},   {yxszk, "zk"},  {yxsbz, "bz"}});
    Edit3->setFocus(Qt::OtherFocusReason);
}

void TFxtmx1::TakeStockRow(Dataset& stock)
{
    // The id of the current stock row, which entryInForce passes on only when exchanging.
    m_stockRow = stock.rowId(stock.recNo());
    FillEdits(stock, {{Edit13, "ch"},
                      {Edit14, "lb"},
                      {Edit15, "dw"},
                      {Edit21, "pp"},
                      {Edit18, "gg"},
                      {Edit20, "ys"},
                      {Edit28, "pz"}});
    // The price for the chosen kind comes from the picked category, model and brand. The amount is
    // then recomputed from quantity, price and discount, and only after that is the stock origin
    // copied into the hidden ykc edits.
    SalesPrice1Picked({ComboBox2, Edit23, Edit14, Edit18, Edit21});
    LineAmountChange(nullptr, Edit17, Edit23, Edit16, Edit19);
    FillEdits(stock, {{ykcrq, "kdrq"},
                      {ykcdh, "dh"},
                      {ykcdj, "dj"},
                      {ykczk, "zk"},
                      {ykcsh, "jsr"},
                      {ykcghs, "ghs"},
                      {ykcbz, "bz"}});
    Edit17->setFocus(Qt::OtherFocusReason);
}

// Re-prices the exchange item for the new kind, with the message for an empty code. The editor's
// Edit16 text is passed along and is empty without an editor.
void TFxtmx1::ComboBox2Change()
{
    SalesPriceKindChange(Edit13, QStringLiteral("串号/条码/编码不可为空，请录入！"),
                         {ComboBox2, Edit23, Edit14, Edit18, Edit21},
                         m_editor ? m_editor->Edit16->text() : QString());
}

// The exchange goods are tested only when exchanging. 退回 and 换出 name the two sides in the
// refusals.
bool TFxtmx1::lineAcceptable(const QString& caption)
{
    const ExchangeGoodsEdits exchange{.word = QStringLiteral("换出"),
                                      .picked = {Edit14, Edit18, Edit21},
                                      .pickPrompt = Edit13,
                                      .code = Edit13,
                                      .price = Edit23,
                                      .discount = Edit16,
                                      .quantity = Edit17};
    return ReturnLineAcceptable(*m_editor, {Edit1, Edit2, Edit10, Edit11, Edit4, Edit6, Edit3},
                                QStringLiteral("退回"), exchanging() ? &exchange : nullptr,
                                caption);
}

// Needs m_editor set. Under 仅退货 the exchange fields keep their defaults.
ReturnLineEntry TFxtmx1::entryInForce() const
{
    ReturnLineEntry entry;
    entry.number = m_editor->numberInForce();
    entry.thbz = ComboBox1->text();
    entry.thyy = Edit7->text();
    entry.customer = CustomerInForce();
    entry.warehouse = WarehouseInForce();
    // Only when the editor is modifying a document is the warehouse stored in it taken, from the
    // editor's second lookup, alongside the one in force.
    if (m_editor->mode() == EditorMode::Modify) {
        entry.storedWarehouse = m_editor->roles().lookups[1].stored->text();
    }
    entry.saleRow = m_saleRow;
    entry.sl = NumberFromText(Edit3->text());
    entry.dj = Money::fromText(Edit4->text());
    entry.zk = NumberFromText(Edit6->text());
    // Codes are passed trimmed, so surrounding spaces do not count.
    entry.ch = Edit1->text().trimmed();
    if (exchanging()) {
        entry.stockRow = m_stockRow;
        entry.sl2 = NumberFromText(Edit17->text());
        entry.dj2 = Money::fromText(Edit23->text());
        entry.zk2 = NumberFromText(Edit16->text());
        entry.bz2 = Edit22->text();
        entry.ch2 = Edit13->text().trimmed();
    }
    return entry;
}

void TFxtmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    // With no editor, or when a test fails or a code is already used, nothing is written and the
    // fields stay as entered.
    if (!m_editor || !lineAcceptable(caption) ||
        !ReturnCodesNotTwice(*DM1->AQxstc, Edit1, QStringLiteral("退回"),
                             exchanging() ? Edit13 : nullptr, QStringLiteral("换出"))) {
        return;
    }
    try {
        // A false result also leaves the fields as they are.
        if (!AddEnteredLine(
                *m_editor, [this] { AppendReturnLine(DM1->ADOC1, entryInForce()); },
                QStringLiteral("本次明细增加成功！"))) {
            return;
        }
    } catch (const DocumentRefusal& refusal) {
        // The exchange item's refusals speak of what is given out (换出) or of the stock
        // it is picked from; the others concern the goods back.
        const bool aboutExchange =
            exchanging() && (refusal.text().contains(QStringLiteral("换出")) ||
                             refusal.text() == QStringLiteral("该仓库没有货品，请重新选择仓库！"));
        // The refusal is shown at the quantity of the side it concerns. It uses its own caption if
        // it has one, otherwise 提交提示, and the warning icon only for 提交警告.
        Refuse(aboutExchange ? Edit17 : Edit3, refusal.text(),
               refusal.caption().isEmpty() ? caption : refusal.caption(),
               refusal.caption() == u"提交警告" ? MsgIcon::Warning : MsgIcon::Information);
        return;
    }
    // After a successful add, the form is blanked as on show and focus goes back to the code for
    // the next line.
    FormShow();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFxtmx1::BitBtn2Click()
{
    close();
}
