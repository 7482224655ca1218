/*
 * The form for adding one purchase return line. The goods sent back are picked from a stock row of
 * the editor's supplier and warehouse, and on an exchange line the goods received back are picked
 * from product data. OpenForAdd must set m_editor before the form shows, because the supplier,
 * warehouse, document number and line table are all read through it. Submitting runs the field
 * checks, then the duplicate-code check, then the stock test, and only then writes the line with
 * AddEnteredLine. After that the form is reset for the next line.
 */
#include "purchase/Ucgtmx.h"

#include "documents/EditorLayout.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"
#include "purchase/Unithhmx1.h"
#include "purchase/Unitthmx1.h"
#include "purchase/Unittjcgtk1.h"

#include "basic/BasicUi.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unityssz1.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

TFcgtmx* Fcgtmx = nullptr;

namespace
{

// These texts are both the choices of the kind combo and the value stored as the line's thbz.
// exchanging() compares the combo text with Exchange, so renaming one text changes how the whole
// form behaves.
const QString ReturnOnly = QStringLiteral("仅退货");
const QString Exchange = QStringLiteral("退换货");

} // namespace

// The returned-goods group sits in the Entry area and the goods-back group in the Batch area. The
// hidden edits hold the picked stock row's stock-in number, date and handler, and its original
// price and discount, for entryInForce. Each group's quantity, price and discount are tied to its
// amount edit by FollowLineAmount.
TFcgtmx::TFcgtmx(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fcgtmx"));
    setWindowTitle(QStringLiteral("增加采购退换明细"));
    setClientSize(820, 520);

    using A = EditorArea;
    using T = EditorTrait;
    const EditorTrait grey = T::GreyReadOnly;
    const EditorTrait refilled = T::Refill | T::GreyReadOnly;
    const EditorPlace form{A::Buttons};
    QGroupBox* out = nullptr;
    QGroupBox* in = nullptr;
    // clang-format off
    BuildLineFormGroups(*this, EditorTable({
        {
            {.member = &ComboBox1, .name = "ComboBox1", .place = form, .items = {ReturnOnly, Exchange}},
            {.member = &Edit7, .name = "Edit7", .place = form},
            {.member = &out, .text = u"退出货品", .place = {A::Entry, 0}},
            {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {A::Entry, 0, 1}, .traits = grey,
             .placeholder = u"点击录入"},
            {.member = &Edit2, .name = "Edit2", .label = u"类别", .place = {A::Entry, 0, 3}, .traits = grey},
            {.member = &Edit8, .name = "Edit8", .label = u"单位", .place = {A::Entry, 1, 1}, .traits = grey},
            {.member = &Edit9, .name = "Edit9", .label = u"颜色", .place = {A::Entry, 1, 3}, .traits = grey},
            {.member = &Edit10, .name = "Edit10", .label = u"品牌", .place = {A::Entry, 2, 1}, .traits = grey},
            {.member = &Edit11, .name = "Edit11", .label = u"型号", .place = {A::Entry, 2, 3}, .traits = grey},
            {.member = &Edit26, .name = "Edit26", .label = u"配置", .place = {A::Entry, 3, 1}, .traits = grey},
            {.member = &Edit12, .name = "Edit12", .label = u"摘要", .place = {A::Entry, 3, 3}, .traits = grey},
            {.member = &Edit4, .name = "Edit4", .text = u"0.00", .label = u"单价",
             .place = {A::Entry, 4, 1}, .traits = T::MinusLeading},
            {.member = &Edit6, .name = "Edit6", .text = u"100", .label = u"折扣(%)",
             .place = {A::Entry, 4, 3}, .traits = T::Numeric},
            {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"数量",
             .place = {A::Entry, 5, 1}, .traits = T::Numeric},
            {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"合计金额",
             .place = {A::Entry, 5, 3}, .traits = refilled},
        },
        HiddenEdits({A::Entry, 6, 1}, {{&Edit20, "Edit20"}, {&Edit24, "Edit24"}, {&Edit25, "Edit25"},
                                       {&ydj, "ydj"}, {&yzk, "yzk"}}),
        {
            {.member = &in, .text = u"换回货品", .place = {A::Batch, 1}},
            {.member = &Edit13, .name = "Edit13", .label = u"串号/条码/编码", .place = {A::Batch, 0, 1}},
            {.member = &Edit14, .name = "Edit14", .label = u"类别", .place = {A::Batch, 0, 3}, .traits = grey,
             .placeholder = u"点击录入"},
            {.member = &Edit15, .name = "Edit15", .label = u"单位", .place = {A::Batch, 1, 1}, .traits = grey},
            {.member = &Edit21, .name = "Edit21", .label = u"品牌", .place = {A::Batch, 1, 3}, .traits = grey},
            {.member = &Edit18, .name = "Edit18", .label = u"型号", .place = {A::Batch, 2, 1}, .traits = grey},
            {.member = &Edit22, .name = "Edit22", .label = u"摘要", .place = {A::Batch, 4, 3}, .traits = grey},
            {.member = &Edit23, .name = "Edit23", .text = u"0.00", .label = u"单价",
             .place = {A::Batch, 2, 3}, .traits = T::MinusLeading},
            {.member = &Edit16, .name = "Edit16", .text = u"100", .label = u"折扣(%)",
             .place = {A::Batch, 3, 1}, .traits = T::Numeric},
            {.member = &Edit17, .name = "Edit17", .text = u"0", .label = u"数量",
             .place = {A::Batch, 3, 3}, .traits = T::Numeric},
            {.member = &Edit19, .name = "Edit19", .text = u"0.00", .label = u"合计金额",
             .place = {A::Batch, 4, 1}, .traits = refilled},
            {.member = &CheckBox2, .name = "CheckBox2", .text = u"颜色", .place = {A::Batch, 5, 0, 2},
             .traits = T::KeepsWidth},
            {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .place = {A::Batch, 5, 0, 2},
             .traits = T::GivesWay, .list = &TDM1::DSyssz1, .listField = u"mc"},
            {.member = &SpeedButton2, .name = "SpeedButton2", .text = u"...", .place = {A::Batch, 5, 0, 2},
             .tip = u"新增颜色资料"},
            {.member = &CheckBox3, .name = "CheckBox3", .text = u"配置", .place = {A::Batch, 5, 2, 2},
             .traits = T::KeepsWidth},
            {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .place = {A::Batch, 5, 2, 2},
             .traits = T::GivesWay, .list = &TDM1::DSpzsz1, .listField = u"mc"},
            {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...", .place = {A::Batch, 5, 2, 2},
             .tip = u"新增配置资料"},
            {.member = &CheckBox1, .name = "CheckBox1", .text = u"复制本条信息", .place = form},
            {.member = &BitBtn3, .name = "BitBtn3", .text = u"新增商品资料", .place = form},
            {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = form},
            {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = form, .traits = T::Cancel},
        }}));
    // clang-format on

    LayOutReturnLine(this, QStringLiteral("增加采购退换明细"), ComboBox1, Edit7, out, in, true,
                     {CheckBox1}, {BitBtn3, BitBtn1, BitBtn2});

    connect(ComboBox1, &ComboBox::changed, this, &TFcgtmx::ComboBox1Change);
    connect(Edit1, &Edit::clicked, this, &TFcgtmx::Edit1Click);
    connect(Edit14, &Edit::clicked, this, &TFcgtmx::Edit14Click);
    connect(Edit2, &Edit::changed, this, &TFcgtmx::Edit2Change);
    connect(Edit14, &Edit::changed, this, &TFcgtmx::Edit14Change);
    FollowLineAmount(this, Edit3, Edit4, Edit6, Edit5);
    FollowLineAmount(this, Edit17, Edit23, Edit16, Edit19);
    // The exchange state is passed as a callback, so the Enter rule reads the combo when the key
    // is pressed rather than when the form is built.
    ReturnLineEnterKeys(
        Edit3, Edit13, Edit22, [this] { return exchanging(); }, [this] { BitBtn1Click(); });
    // The goods back's colour and configuration move on, as every field does; right after a
    // refusal for an unchosen one left the focus there, the choice and Enter submit the line.
    for (DBLookupComboBox* lookup : {DBLookupComboBox1, DBLookupComboBox2}) {
        lookup->setEnterRule({EnterKey::MoveNext, {}, [this] { BitBtn1Click(); }});
    }
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn3Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFcgtmx::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TFcgtmx::SpeedButton2Click);
}

// The editor is recorded before ShowModal because FormShow and every handler that follows read
// through it. The return value is ShowModal's result.
int TFcgtmx::OpenForAdd(TFtjcgtk1* editor)
{
    m_editor = editor;
    return ShowModal(*this);
}

// Returns an empty string when no editor is set. Edit1Click binds this value into the stock query.
QString TFcgtmx::SupplierInForce() const
{
    return m_editor ? m_editor->SupplierInForce() : QString();
}

QString TFcgtmx::WarehouseInForce() const
{
    return m_editor ? m_editor->WarehouseInForce() : QString();
}

bool TFcgtmx::exchanging() const
{
    return ComboBox1->text() == Exchange;
}

// Only the code and category edits are toggled, since the other goods-back edits are already grey
// read-only. The code edit's colour also shows whether it is enabled.
void TFcgtmx::exchangeEnabled(bool on)
{
    Edit13->setEnabled(on);
    Edit13->setColor(on ? EditColor::Window : EditColor::Light3D);
    Edit14->setEnabled(on);
}

// Edit14 and the two lookups are left alone here. ComboBox1Change sets Edit14 itself, BitBtn1Click
// clears it separately, and FormShow clears the lookups.
void TFcgtmx::clearExchange()
{
    ResetEdits({Edit13, Edit15, Edit21, Edit18, Edit22, Edit23, Edit16, Edit17, Edit19});
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
}

// The hidden stock-in edits and ydj/yzk are cleared along with the visible ones, so a new pick
// never carries the previous row's origin.
void TFcgtmx::clearReturned()
{
    ResetEdits({Edit1, Edit2, Edit8, Edit9, Edit10, Edit11, Edit26, Edit12, Edit20, Edit24, Edit25,
                ydj, yzk, Edit4, Edit6, Edit3, Edit5});
}

void TFcgtmx::FormShow()
{
    Edit7->clear();
    ComboBox1->setText(ReturnOnly);
    // The category is cleared before the group, so its tick boxes end clear.
    Edit14->clear();
    ComboBox1Change();
    clearReturned();
    // A showing starts with no colour or configuration of the goods back chosen.
    DBLookupComboBox1->clearValue();
    DBLookupComboBox2->clearValue();
}

// On an exchange, "copy this line" is enabled and ticked, so by default the goods-back group
// survives a submission. On a plain return it is disabled and unticked, so BitBtn1Click clears the
// group. Setting Edit14 to the prompt text fires Edit14Change, which runs CategoryWants on that
// text.
void TFcgtmx::ComboBox1Change()
{
    clearExchange();
    const bool on = exchanging();
    exchangeEnabled(on);
    Edit14->setText(on ? QStringLiteral("点击录入货品") : QString());
    CheckBox1->setEnabled(on);
    CheckBox1->setChecked(on);
}

// A counted category resets the quantity to "0" and leaves it editable. Any other category fixes
// the quantity at "1" and greys it. returnedGoods lists the category before sl, so when a row is
// picked this handler runs first and the row's own quantity then replaces the text, while the lock
// set here stays.
void TFcgtmx::Edit2Change()
{
    const bool counted = IsCountedCategory(Edit2->text());
    Edit3->setText(counted ? QStringLiteral("0") : QStringLiteral("1"));
    Edit3->setGreyReadOnly(!counted);
}

void TFcgtmx::Edit14Change()
{
    CategoryWants(Edit14->text(), Edit17, CheckBox2, CheckBox3);
}

// Lists only the kcfx rows of the supplier and warehouse in force, ordered by pp, gg. The picker
// opens only when SelectForPicker returns true. NoStockText is the message handed over for the
// case where no row is found.
void TFcgtmx::Edit1Click()
{
    if (SelectForPicker(
            *DM1->AQkcfx1,
            QStringLiteral("SELECT * FROM kcfx WHERE ghs = ? AND ck = ? order by pp,gg"),
            {SupplierInForce(), WarehouseInForce()}, ReturnSteps::NoStockText())) {
        Fthmx1->OpenFor(this);
    }
}

// Lists all product data ordered by lb, pp. The picker opens only when SelectForPicker returns
// true.
void TFcgtmx::Edit14Click()
{
    if (SelectForPicker(*DM1->AQspsz1, QStringLiteral("SELECT * FROM spsz order by lb,pp"), {},
                        QStringLiteral("没有商品资料，请先新增商品资料！"))) {
        Fhhmx1->OpenFor(this);
    }
}

// The picked stock row's goods by edit, the category before the quantity, the amount last.
EditColumns TFcgtmx::returnedGoods() const
{
    return {{Edit1, "ch"},  {Edit2, "lb"},  {Edit8, "dw"},  {Edit4, "dj"},
            {Edit6, "zk"},  {Edit3, "sl"},  {Edit5, "je"},  {Edit9, "ys"},
            {Edit10, "pp"}, {Edit11, "gg"}, {Edit26, "pz"}, {Edit12, "bz"}};
}

// The row's dj and zk go both to the editable price and discount and to ydj/yzk. The typed price
// can then change while ydj/yzk keep the row's values for PurchaseReturnEntry. Focus moves to the
// quantity, the field usually typed next.
void TFcgtmx::TakeStockRow(Dataset& stock)
{
    FillEdits(stock, returnedGoods());
    FillEdits(stock, {{Edit20, "dh"}, {Edit24, "kdrq"}, {Edit25, "jsr"}, {ydj, "dj"}, {yzk, "zk"}});
    Edit3->setFocus(Qt::OtherFocusReason);
}

// The product's jj becomes the goods-back price. Focus moves to the code, which on the goods-back
// side is typed rather than picked.
void TFcgtmx::TakeProduct(Dataset& products)
{
    FillEdits(products,
              {{Edit14, "lb"}, {Edit15, "dw"}, {Edit23, "jj"}, {Edit21, "pp"}, {Edit18, "xh"}});
    Edit13->setFocus(Qt::OtherFocusReason);
}

// The goods-back edits are passed only on an exchange, so a plain return skips every goods-back
// check. The words "退出" and "换回" name each side in the messages.
bool TFcgtmx::lineAcceptable(const QString& caption)
{
    const ExchangeGoodsEdits exchange{.word = QStringLiteral("换回"),
                                      .picked = {Edit18, Edit15, Edit21},
                                      .pickPrompt = Edit14,
                                      .code = Edit13,
                                      .price = Edit23,
                                      .discount = Edit16,
                                      .quantity = Edit17,
                                      .colourWanted = CheckBox2,
                                      .colour = DBLookupComboBox1,
                                      .configWanted = CheckBox3,
                                      .config = DBLookupComboBox2};
    return ReturnLineAcceptable(*m_editor, {Edit1, Edit2, Edit10, Edit11, Edit4, Edit6, Edit3},
                                QStringLiteral("退出"), exchanging() ? &exchange : nullptr,
                                caption);
}

// entry.in is set only on an exchange. Its colour and configuration come from ValueInForce of the
// tick box and lookup pair rather than from the edit columns. In a modify, lookups[0] and
// lookups[1] give the stored supplier and warehouse, which ReturnLineStockTest compares with those
// in force.
PurchaseReturnEntry TFcgtmx::entryInForce() const
{
    PurchaseReturnEntry entry{.number = m_editor->numberInForce(),
                              .thbz = ComboBox1->text(),
                              .thyy = Edit7->text(),
                              .supplier = SupplierInForce(),
                              .warehouse = WarehouseInForce(),
                              .out = GoodsOfEdits(returnedGoods()),
                              .dhy = Edit20->text(),
                              .kdrqy = Edit24->text(),
                              .shy = Edit25->text(),
                              .ydj = Money::fromText(ydj->text()),
                              .yzk = Money::fromText(yzk->text())};
    if (exchanging()) {
        const EditColumns in = {{Edit13, "ch"}, {Edit14, "lb"}, {Edit21, "pp"}, {Edit18, "gg"},
                                {Edit15, "dw"}, {Edit22, "bz"}, {Edit17, "sl"}, {Edit23, "dj"},
                                {Edit16, "zk"}, {Edit19, "je"}};
        entry.in = GoodsOfEdits(in);
        entry.in->ys = TDocumentLines::ValueInForce({CheckBox2, DBLookupComboBox1, nullptr, {}});
        entry.in->pz = TDocumentLines::ValueInForce({CheckBox3, DBLookupComboBox2, nullptr, {}});
    }
    if (m_editor->mode() == EditorMode::Modify) {
        entry.storedSupplier = m_editor->roles().lookups[0].stored->text();
        entry.storedWarehouse = m_editor->roles().lookups[1].stored->text();
    }
    return entry;
}

// The checks run from cheapest to costliest: the fields, then both codes against AQcgtc, then the
// stock query. Any refusal returns before anything is written.
void TFcgtmx::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!m_editor || !lineAcceptable(caption) ||
        !ReturnCodesNotTwice(*DM1->AQcgtc, Edit1, QStringLiteral("退出"), Edit13,
                             QStringLiteral("换回"))) {
        return;
    }
    const PurchaseReturnEntry entry = entryInForce();
    // A refusal about the exchange code puts the focus on Edit13. Any other refusal, such as short
    // stock, puts it on the returned quantity Edit3.
    if (const auto refusal = ReturnLineStockTest(DM1->ADOC1, entry)) {
        Refuse(refusal->aboutExchange ? Edit13 : Edit3, refusal->text, QStringLiteral("提交警告"),
               MsgIcon::Warning);
        return;
    }
    // The line is built from the same entry the stock test saw, so what was tested is what is
    // written.
    if (!AddEnteredLine(
            *m_editor, [&](Dataset& lines) { PutLineValues(lines, PurchaseReturnLineOf(entry)); },
            QStringLiteral("本次明细增加成功！"))) {
        return;
    }
    // Edit14 is cleared before clearExchange, so CategoryWants sees an empty category and the
    // goods-back tick boxes end clear, as in FormShow.
    if (!CheckBox1->isChecked()) {
        Edit14->clear();
        clearExchange();
        exchangeEnabled(false);
    }
    Edit7->clear();
    // Back to a return only, without the kind's own step: a kept exchange group stays.
    ComboBox1->setText(ReturnOnly);
    // The returned side is always cleared, because each line picks its own stock row.
    clearReturned();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFcgtmx::BitBtn2Click()
{
    close();
}

void TFcgtmx::BitBtn3Click()
{
    // SpeedButton1 sits beside the configuration lookup and opens the configuration setup form.
    ShowModal(*Fspsz1);
}

void TFcgtmx::SpeedButton1Click()
{
    ShowModal(*Fsjpzsz1);
}

void TFcgtmx::SpeedButton2Click()
{
    // SpeedButton2 sits beside the colour lookup and opens the colour setup form.
    ShowModal(*Fyssz1);
}
