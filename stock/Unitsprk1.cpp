/*
 * Runs the direct stock-in entry form on TDocumentLines, which both adds stock rows and corrects
 * one existing kcfx row. OpenForNew and OpenForModify set the mode, fill the edits and show the
 * form modally. The mode is kept only as GroupBox3's title, which modifying() reads back. In new
 * mode 提交 checks the entry and writes it with CommitDirectEntry; in modify mode 保存 checks it and
 * writes over m_rowId with SaveDirectEntry. Both build the data from the edits through
 * entryInForce, call the opener's callback after a successful write, and move the shared AQkcfx1
 * to the written row.
 */
#include "stock/Unitsprk1.h"

#include "stock/DirectStockIn.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unitygsz1.h"
#include "basic/Unityssz1.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFsprk1* Fsprk1 = nullptr;

namespace
{

const QString NewCaption = QStringLiteral("新增库存商品");
const QString ModifyCaption = QStringLiteral("修改库存商品");
// A line gets this value for colour or configuration when the box is unticked. OpenForModify reads
// it back as an unticked box with an empty edit.
const QString None = QStringLiteral("无");

// A list with the read-only edit that stands in its place in modify mode; a click on the
// edit swaps the list back in.
struct Choice {
    DBLookupComboBox* lookup;
    Edit* stored;
};

// Reads whichever of the pair is visible. In modify mode an untouched field gives the stored text,
// and a swapped-in list gives the new choice. Surrounding spaces are dropped in either case.
QString valueOf(const Choice& c)
{
    return (c.lookup->isHidden() ? c.stored->text() : c.lookup->text()).trimmed();
}

} // namespace

TFsprk1::TFsprk1(QWidget* parent) : TDocumentLines(parent)
{
    setObjectName(QStringLiteral("Fsprk1"));
    setWindowTitle(NewCaption);
    setClientSize(760, 600);

    // Starting with NewCaption makes a newly built form count as new mode for modifying().
    GroupBox3 = Named(new QGroupBox(NewCaption, this), "GroupBox3");
    QGroupBox* entry = GroupBox3;
    Edit1 = Named(new Edit(entry), "Edit1");
    Edit7 = Named(new Edit(entry), "Edit7");
    Edit8 = Named(new Edit(entry), "Edit8");
    Edit9 = Named(new Edit(entry), "Edit9");
    Edit2 = Named(new Edit(entry), "Edit2");
    // Category, brand, model and unit come from the chosen product, so they are shown grey and are
    // not typed.
    for (Edit* e : {Edit7, Edit8, Edit9, Edit2}) {
        e->setGreyReadOnly(true);
    }
    Edit3 = Named(new Edit(QStringLiteral("0"), entry), "Edit3");
    Edit3->setNumeric(QStringLiteral("0"));
    Edit4 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit4");
    // The price edit is the only one of the three given MinusSign::Leading.
    Edit4->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit6 = Named(new Edit(QStringLiteral("100"), entry), "Edit6");
    Edit6->setNumeric(QStringLiteral("100"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit5");
    // The amount is not typed in; it is only ever filled by code.
    Edit5->setGreyReadOnly(true);
    Edit10 = Named(new Edit(entry), "Edit10");

    CheckBox2 = Named(new CheckBox(QStringLiteral("颜色"), entry), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(entry), "DBLookupComboBox1");
    Edit14 = Named(new Edit(entry), "Edit14");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增颜色资料"));
    CheckBox5 = Named(new CheckBox(QStringLiteral("配置"), entry), "CheckBox5");
    DBLookupComboBox6 = Named(new DBLookupComboBox(entry), "DBLookupComboBox6");
    Edit16 = Named(new Edit(entry), "Edit16");
    SpeedButton2 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("新增配置资料"));
    DBLookupComboBox5 = Named(new DBLookupComboBox(entry), "DBLookupComboBox5");
    Edit12 = Named(new Edit(entry), "Edit12");
    SpeedButton3 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton3");
    SpeedButton3->setToolTip(QStringLiteral("新增供应商资料"));
    DBLookupComboBox3 = Named(new DBLookupComboBox(entry), "DBLookupComboBox3");
    Edit15 = Named(new Edit(entry), "Edit15");
    SpeedButton4 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton4");
    SpeedButton4->setToolTip(QStringLiteral("新增仓库资料"));
    DBLookupComboBox4 = Named(new DBLookupComboBox(entry), "DBLookupComboBox4");
    Edit13 = Named(new Edit(entry), "Edit13");
    SpeedButton5 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton5");
    // The stored-value edits start hidden. setMode shows them in place of their lists in modify
    // mode.
    for (Edit* e : {Edit12, Edit13, Edit14, Edit15, Edit16}) {
        e->setReadOnly(true);
        e->hide();
    }
    DateTimePicker1 = Named(new DateTimePicker(entry), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), entry), "CheckBox1");

    auto* search = new QGroupBox(QStringLiteral("搜索商品"), this);
    ComboBox2 = Named(new ComboBox(search), "ComboBox2");
    ComboBox2->addItems(GoodsCategories());
    CheckBox3 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox3");
    CheckBox4 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox4");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    Edit11 = Named(new Edit(search), "Edit11");
    BitBtn4 = Named(new BitBtn(QStringLiteral("搜索"), search), "BitBtn4");

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("xh"), QStringLiteral("型号"), 140},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 80},
                         {QStringLiteral("jj"), QStringLiteral("进价"), 70},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 70},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 50}});
    DBGrid1->setToolTip(QStringLiteral("双击表中数据，可录入基本信息！"));

    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), this), "BitBtn1");
    BitBtn5 = Named(new BitBtn(QStringLiteral("保存"), this), "BitBtn5");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    BitBtn6 = Named(new BitBtn(QStringLiteral("新增商品资料"), this), "BitBtn6");
    // BitBtn2 is registered as the form's cancel button.
    setCancelButton(BitBtn2);

    // Without a data module the lists and the product grid are left unbound.
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSyssz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox6->setListSource(DM1->DSpzsz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox5->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        DBLookupComboBox3->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox4->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBGrid1->setDataSource(DM1->DSspsz1);
    }

    auto label = [entry](const char16_t* text) {
        return new QLabel(QString::fromUtf16(text), entry);
    };
    // The list and the stored edit share one cell with equal stretch. Only one of them is visible
    // at a time, so the visible one fills the cell.
    auto choiceRow = [](QWidget* lookup, QWidget* stored, QWidget* more) {
        auto* row = new QHBoxLayout;
        row->addWidget(lookup, 1);
        row->addWidget(stored, 1);
        if (more) {
            row->addWidget(more);
        }
        return row;
    };
    auto* fields = new QGridLayout(entry);
    fields->addWidget(label(u"串号/条码/编码"), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(label(u"类别"), 1, 0);
    fields->addWidget(Edit7, 1, 1);
    fields->addWidget(label(u"品牌"), 1, 2);
    fields->addWidget(Edit8, 1, 3);
    fields->addWidget(label(u"型号"), 2, 0);
    fields->addWidget(Edit9, 2, 1);
    fields->addWidget(label(u"单位"), 2, 2);
    fields->addWidget(Edit2, 2, 3);
    fields->addWidget(label(u"数量"), 3, 0);
    fields->addWidget(Edit3, 3, 1);
    fields->addWidget(label(u"单价"), 3, 2);
    fields->addWidget(Edit4, 3, 3);
    fields->addWidget(label(u"折扣（%）"), 4, 0);
    fields->addWidget(Edit6, 4, 1);
    fields->addWidget(label(u"合计金额"), 4, 2);
    auto* amount = new QHBoxLayout;
    amount->addWidget(Edit5, 1);
    amount->addWidget(label(u"金额单位：元"));
    fields->addLayout(amount, 4, 3);
    fields->addWidget(CheckBox2, 5, 0);
    fields->addLayout(choiceRow(DBLookupComboBox1, Edit14, SpeedButton1), 5, 1);
    fields->addWidget(CheckBox5, 5, 2);
    fields->addLayout(choiceRow(DBLookupComboBox6, Edit16, SpeedButton2), 5, 3);
    fields->addWidget(label(u"供应商"), 6, 0);
    fields->addLayout(choiceRow(DBLookupComboBox5, Edit12, SpeedButton3), 6, 1);
    fields->addWidget(label(u"存货仓库"), 6, 2);
    fields->addLayout(choiceRow(DBLookupComboBox3, Edit15, SpeedButton4), 6, 3);
    fields->addWidget(label(u"本方式入库不计入供应商帐单"), 7, 1);
    fields->addWidget(label(u"经手人"), 8, 0);
    fields->addLayout(choiceRow(DBLookupComboBox4, Edit13, SpeedButton5), 8, 1);
    fields->addWidget(label(u"入库日期"), 8, 2);
    fields->addWidget(DateTimePicker1, 8, 3);
    fields->addWidget(label(u"摘要"), 9, 0);
    fields->addWidget(Edit10, 9, 1, 1, 3);
    fields->addWidget(CheckBox1, 10, 0, 1, 2);

    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->addWidget(CheckBox3);
    searchLayout->addWidget(ComboBox2);
    searchLayout->addWidget(CheckBox4);
    searchLayout->addWidget(DBLookupComboBox2);
    searchLayout->addWidget(new QLabel(QStringLiteral("按型号搜索"), search));
    searchLayout->addWidget(Edit11);
    searchLayout->addWidget(BitBtn4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(QStringLiteral("注：1、本入库方式适用于仓库中的现存商品或不清楚具体采"
                                  "购情况的商品  2、双点表中数据，可录入基本信息"),
                   this),
        1);
    // This is the on-screen order of the buttons, after the note that takes the stretch.
    for (BitBtn* b : {BitBtn6, BitBtn1, BitBtn5, BitBtn2}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // The base works through these roles. Colour and configuration carry their own refusal texts
    // inside their roles.
    DocumentLinesRoles r;
    r.code = Edit1;
    r.category = Edit7;
    r.brand = Edit8;
    r.model = Edit9;
    r.unit = Edit2;
    r.quantity = Edit3;
    r.price = Edit4;
    r.discount = Edit6;
    r.amount = Edit5;
    r.colour = {CheckBox2, DBLookupComboBox1, Edit14, QStringLiteral("颜色不可为空，请补充！")};
    r.config = {CheckBox5, DBLookupComboBox6, Edit16, QStringLiteral("配置不可为空，请补充！")};
    r.note = Edit10;
    r.copy = CheckBox1;
    r.products = DBGrid1;
    r.searchCategory = ComboBox2;
    r.byCategory = CheckBox3;
    r.byBrand = CheckBox4;
    r.searchBrand = DBLookupComboBox2;
    r.searchModel = Edit11;
    r.add = BitBtn1;
    r.save = BitBtn5;
    bindRoles(std::move(r));

    // The colour and configuration edits swap in their lists through the base; these
    // three do the same here.
    for (const Choice c : {Choice{DBLookupComboBox5, Edit12}, Choice{DBLookupComboBox3, Edit15},
                           Choice{DBLookupComboBox4, Edit13}}) {
        // c is captured by value, so the pair outlives the temporary list the loop walks.
        connect(c.stored, &Edit::clicked, this, [c] {
            c.stored->hide();
            c.lookup->show();
            c.lookup->setFocus(Qt::MouseFocusReason);
        });
        // As with the colour: Enter moves on, but right after a refusal for an unchosen one
        // left the focus here, Enter once it is chosen enters the code that stayed.
        c.lookup->setEnterRule({EnterKey::MoveNext, {}, [this] { EnterInCode(); }});
    }
    // Enter in the code or the note writes the entry in whichever mode is current.
    Edit1->setEnterAction([this] { EnterInCode(); });
    Edit10->setEnterAction([this] { EnterInCode(); });
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFsprk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFsprk1::BitBtn2Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFsprk1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFsprk1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFsprk1::BitBtn6Click);
    // Each button opens a basic-data form modally, so the matching record can be added without
    // leaving the entry.
    connect(SpeedButton1, &QAbstractButton::clicked, this, [] { ShowModal(*Fyssz1); });
    connect(SpeedButton2, &QAbstractButton::clicked, this, [] { ShowModal(*Fsjpzsz1); });
    connect(SpeedButton3, &QAbstractButton::clicked, this, [] { ShowModal(*Fghsxx1); });
    connect(SpeedButton4, &QAbstractButton::clicked, this, [] { ShowModal(*Fcksz); });
    connect(SpeedButton5, &QAbstractButton::clicked, this, [] { ShowModal(*Fygsz1); });
}

bool TFsprk1::modifying() const
{
    // Only the exact ModifyCaption text counts as modify mode; any other title means new mode.
    return GroupBox3->title() == ModifyCaption;
}

void TFsprk1::setMode(bool modify)
{
    const QString caption = modify ? ModifyCaption : NewCaption;
    GroupBox3->setTitle(caption);
    setWindowTitle(caption);
    // All five choice pairs switch together: modify mode shows the stored text and new mode shows
    // the list. Clicks on Edit12, Edit15 and Edit13 swap the list back in (constructor).
    for (const Choice c : {Choice{DBLookupComboBox1, Edit14}, Choice{DBLookupComboBox6, Edit16},
                           Choice{DBLookupComboBox5, Edit12}, Choice{DBLookupComboBox3, Edit15},
                           Choice{DBLookupComboBox4, Edit13}}) {
        c.stored->setVisible(modify);
        c.lookup->setVisible(!modify);
    }
    // The copy box and 提交 appear only in new mode and 保存 only in modify mode, which matches the
    // button EnterInCode picks.
    CheckBox1->setVisible(!modify);
    BitBtn1->setVisible(!modify);
    BitBtn5->setVisible(modify);
}

int TFsprk1::OpenForNew(std::function<void()> afterWrite)
{
    m_afterWrite = std::move(afterWrite);
    // A row id of 0 means no existing row is being edited.
    m_rowId = 0;
    setMode(false);
    Dataset& products = *DM1->AQspsz1;
    products.reopenWith(QStringLiteral("SELECT * FROM spsz order by lb,pp"));
    Edit1->clear();
    // With an empty product table the product edits keep whatever text they held before.
    if (!products.isEmpty()) {
        products.first();
        FillEdits(products,
                  {{Edit7, "lb"}, {Edit8, "pp"}, {Edit9, "xh"}, {Edit2, "dw"}, {Edit4, "jj"}});
    }
    // CategoryChange runs after the category edit has been filled, so anything the base derives
    // from the category sees the new value.
    CategoryChange();
    Edit6->setText(QStringLiteral("100"));
    // The amount starts with the same text as the price.
    Edit5->setText(Edit4->text());
    Edit10->clear();
    CheckBox1->setChecked(false);
    DateTimePicker1->setDate(QDate::currentDate());
    return ShowModal(*this);
}

int TFsprk1::OpenForModify(std::function<void()> afterWrite)
{
    m_afterWrite = std::move(afterWrite);
    Dataset& stock = *DM1->AQkcfx1;
    // The row to correct is the current record of AQkcfx1, so the caller must position that
    // dataset first.
    m_rowId = stock.rowId(stock.recNo());
    setMode(true);
    auto text = [&stock](const char* column) {
        return stock.field(QLatin1String(column)).asString();
    };
    // Code and category are filled and CategoryChange is run before the other edits are filled.
    // Anything it resets is then overwritten with the stored values.
    FillEdits(stock, {{Edit1, "ch"}, {Edit7, "lb"}});
    CategoryChange();
    FillEdits(stock, {{Edit8, "pp"}, {Edit9, "gg"}, {Edit2, "dw"}, {Edit3, "sl"}});
    FillEdits(stock, {{Edit4, "dj"}, {Edit6, "zk"}, {Edit5, "je"}});
    const std::pair<CheckBox*, std::pair<Edit*, const char*>> attributes[] = {
        {CheckBox2, {Edit14, "ys"}}, {CheckBox5, {Edit16, "pz"}}};
    for (const auto& [box, stored] : attributes) {
        const QString value = text(stored.second);
        // A stored value of 无 unticks the box and empties the edit. Any other value ticks the box
        // and shows the value.
        box->setChecked(value != None);
        stored.first->setText(value != None ? value : QString());
    }
    FillEdits(stock, {{Edit12, "ghs"}, {Edit15, "ck"}, {Edit13, "jsr"}, {Edit10, "bz"}});
    DateTimePicker1->setDateText(text("kdrq"));
    return ShowModal(*this);
}

void TFsprk1::FormShow()
{
    // The search controls are reset each time the form is shown, with the category set to 手机 and
    // both search boxes unticked.
    Edit11->clear();
    ComboBox2->setText(QStringLiteral("手机"));
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
}

void TFsprk1::EnterInCode()
{
    if (modifying()) {
        BitBtn5Click();
    } else {
        BitBtn1Click();
    }
}

// Checks the entry in a fixed order and stops at the first failure. Refuse shows the text under
// caption and moves focus to the offending widget. saving is true for a correction and false for a
// new entry.
bool TFsprk1::entryAcceptable(const QString& caption, bool saving)
{
    const auto refuse = [&caption](QWidget* focus, const QString& text) {
        Refuse(focus, text, caption, MsgIcon::Information);
        return false;
    };
    if (Edit1->text().trimmed().isEmpty()) {
        return refuse(Edit1, QStringLiteral("串号/条码/编码不可为空，请输入！"));
    }
    // A cleared form names no product; such an entry would write a lone history row.
    if (!EntryNamesProduct(entryInForce().line)) {
        return refuse(DBGrid1, QStringLiteral("没有满足条件的商品，请重新查询！"));
    }
    // The || chain stops at the first failing check, so only that check's refusal is shown.
    if (!NumberTextOk(Edit3, Edit3->text(), QStringLiteral("数量"), caption, FieldType::Real) ||
        !NumberTextOk(Edit4, Edit4->text(), QStringLiteral("单价"), caption, FieldType::Money) ||
        !NumberTextOk(Edit6, Edit6->text(), QStringLiteral("折扣"), caption, FieldType::Real) ||
        !DiscountNotNegative(Edit6, QStringLiteral("折扣"), caption) ||
        !LineAmountOrRefuse(Edit3, Edit4, Edit6, caption) ||
        !QuantityNotZero(Edit3,
                         saving ? QStringLiteral("采购数量不可为0，请重填写！")
                                : QStringLiteral("数量不可为0，请重填写！"),
                         caption)) {
        return false;
    }
    const std::pair<CheckBox*, Choice> attributes[] = {{CheckBox2, {DBLookupComboBox1, Edit14}},
                                                       {CheckBox5, {DBLookupComboBox6, Edit16}}};
    for (const auto& [box, choice] : attributes) {
        // A ticked colour or configuration box needs a non-empty value. Focus goes to whichever of
        // the list or the stored edit is visible.
        if (box->isChecked() && valueOf(choice).isEmpty()) {
            return refuse(choice.lookup->isHidden() ? static_cast<QWidget*>(choice.stored)
                                                    : choice.lookup,
                          box == CheckBox2 ? QStringLiteral("颜色不可为空，请补充！")
                                           : QStringLiteral("配置不可为空，请补充！"));
        }
    }
    const Choice supplier{DBLookupComboBox5, Edit12};
    const Choice warehouse{DBLookupComboBox3, Edit15};
    const Choice handler{DBLookupComboBox4, Edit13};
    const auto focusOf = [](const Choice& c) -> QWidget* {
        return c.lookup->isHidden() ? static_cast<QWidget*>(c.stored) : c.lookup;
    };
    if (valueOf(supplier).isEmpty()) {
        return refuse(focusOf(supplier), QStringLiteral("供应商不可为空，请补充！"));
    }
    // The save asks for the warehouse before the handler, the commit after it.
    const std::pair<Choice, QString> last[] = {
        {warehouse, QStringLiteral("存货仓库不可为空，请补充！")},
        {handler, QStringLiteral("经手人不可为空，请补充！")}};
    for (int i = 0; i < 2; ++i) {
        // For a save, i = 0 then 1 checks the warehouse first and then the handler. For a commit,
        // 1 - i reverses that, so the handler is checked first.
        const auto& [choice, text] = last[saving ? i : 1 - i];
        if (valueOf(choice).isEmpty()) {
            return refuse(focusOf(choice), text);
        }
    }
    // A code of the one-code-per-row goods is held by one stock row only.
    const QString code = Edit1->text().trimmed();
    // (A correction asks the same rule knowing the row's own story.)
    if (!saving && CodeTaken(DM1->ADOC1, code, Edit7->text())) {
        // The refusal text depends on whether the category is one of the serial categories.
        return refuse(Edit1, IsSerialCategory(Edit7->text())
                                 ? QStringLiteral("该串号/条码/编码已存在，请重输入！")
                                 : SerialCodeInStockText(code));
    }
    if (saving) {
        // A correction passes its own row id, so the check can account for the row being edited.
        if (const auto refused = HeldCodeRefusal(DM1->ADOC1, m_rowId, entryInForce().line)) {
            return refuse(Edit1, *refused);
        }
    }
    return true;
}

// Builds the data to write from what is currently on screen. Unticked colour and configuration
// become None, and the supplier, warehouse and handler come from whichever control of each pair is
// visible.
DirectEntry TFsprk1::entryInForce() const
{
    DirectEntry e;
    StockLine& l = e.line;
    l.ch = Edit1->text().trimmed();
    l.lb = Edit7->text();
    l.pp = Edit8->text();
    l.gg = Edit9->text();
    l.dw = Edit2->text();
    l.bz = Edit10->text();
    l.sl = NumberFromText(Edit3->text());
    l.dj = Money::fromText(Edit4->text());
    l.zk = NumberFromText(Edit6->text());
    l.je = Money::fromText(Edit5->text());
    // Every line written by this form gets DirectInNumber as its document number.
    l.dh = DirectInNumber.toString();
    e.colourWanted = CheckBox2->isChecked();
    e.configWanted = CheckBox5->isChecked();
    l.ys = e.colourWanted ? valueOf({DBLookupComboBox1, Edit14}) : None;
    l.pz = e.configWanted ? valueOf({DBLookupComboBox6, Edit16}) : None;
    e.header.ghs = valueOf({DBLookupComboBox5, Edit12});
    e.header.ck = valueOf({DBLookupComboBox3, Edit15});
    e.header.jsr = valueOf({DBLookupComboBox4, Edit13});
    e.header.kdrq = DateTimePicker1->dateText();
    return e;
}

void TFsprk1::afterWrite()
{
    // The opener's callback is optional; without one, nothing happens here.
    if (m_afterWrite) {
        m_afterWrite();
    }
}

void TFsprk1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!entryAcceptable(caption, false)) {
        return;
    }
    Dataset& stock = *DM1->AQkcfx1;
    try {
        // CommitDirectEntry returns the id of the kcfx row the entry went to.
        const qlonglong rowId = CommitDirectEntry(DM1->ADOC1, entryInForce());
        // The analysis shows the row this entry went to.
        stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE id = ?"), {rowId});
    } catch (const NumberRangeError&) {
        // The stock row's value with this entry would leave the range; nothing was written.
        RefuseOutOfRange(Edit4, QStringLiteral("金额"), caption);
        return;
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    }
    // The callback runs only after a successful write.
    afterWrite();
    ShowNotice(QStringLiteral("存货直接入库成功！"));
    // With the copy box ticked, the entry stays for the next item. Otherwise the entry is cleared,
    // the date is reset to today and both attribute boxes are unticked.
    if (!CheckBox1->isChecked()) {
        ClearEntry();
        DateTimePicker1->setDate(QDate::currentDate());
        CheckBox2->setChecked(false);
        CheckBox5->setChecked(false);
    }
    // Focus returns to the code so the next item can be entered at once.
    FocusSelected(Edit1);
}

void TFsprk1::BitBtn5Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!entryAcceptable(caption, true)) {
        return;
    }
    Dataset& stock = *DM1->AQkcfx1;
    try {
        // False means the row to correct no longer exists. Nothing is reopened and the callback is
        // not called.
        if (!SaveDirectEntry(DM1->ADOC1, m_rowId, entryInForce())) {
            Refuse(nullptr, QStringLiteral("该存货已不存在，请重新查询！"), caption,
                   MsgIcon::Warning);
            return;
        }
        // The whole dataset is reopened and then positioned back on the corrected row by its id.
        stock.reopen();
        stock.locate(QStringLiteral("id"), m_rowId);
    } catch (const NumberRangeError&) {
        RefuseOutOfRange(Edit4, QStringLiteral("金额"), caption);
        return;
    } catch (const DocumentRefusal& refused) {
        Refuse(nullptr, refused.text(), caption, MsgIcon::Warning);
        return;
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    }
    afterWrite();
    ShowMessage(QStringLiteral("存货修改成功！"));
    // mrOk ends the modal showing, so OpenForModify returns OK only after a successful save.
    setModalResult(mrOk);
}

void TFsprk1::BitBtn2Click()
{
    // Closing here writes nothing and does not call the callback.
    close();
}

void TFsprk1::BitBtn4Click()
{
    SearchProducts();
}

void TFsprk1::BitBtn6Click()
{
    // Opens the product data form modally, so a missing product can be added.
    ShowModal(*Fspsz1);
}
