/*
 * Edits a sales-out document. The constructor lays out the whole form from one declarative table,
 * then hands the widgets to the TDocumentEditor base by role through bindRoles; after that,
 * roles(), money() and the base's commit, save, delete and number checks work on them. OpenForNew
 * and OpenForModify prepare the base and show the form modally. prepareNewValues, loadStored and
 * putOwnHeaderValues cover only this form's own tax and commission fields, and they set m_loading
 * so the change handlers stay quiet while fields are filled. Lines are added and changed through
 * the Fxsmx1 line form, which gets this editor and reads its warehouse and number back; the full
 * document prints through Fdyxsz1 and a ticket through Fdykc4.
 */
#include "sales/Unittjxsz1.h"

#include "sales/SalesSteps.h"
#include "sales/Unitdykc4.h"
#include "sales/Unitdyxsz1.h"
#include "sales/Unitxsmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitkhxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "documents/DocumentLines.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGroupBox>

#include <cmath>

TFtjxsz* Ftjxsz = nullptr;

namespace
{

// Handed to both commitEdited and saveEdited as the text for a document without lines.
const QString NoLinesText = QStringLiteral("销售出库明细不可为空，请输入！");
// Shared by both print buttons: RefuseEmptyReport stops a print with this text when the line
// dataset is empty.
const QString NoLinesToPrint = QStringLiteral("销售明细不可为空，请输入！");
// The stored flag values. loadStored ticks a box only on an exact 是, so 否, an empty field or any
// other text leaves it unticked; putOwnHeaderValues always writes one of these two.
const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");

} // namespace

// Widgets given the same place share one cell: the number edit with its grey stored copy, and each
// lookup with its read-only edit and its "..." button. The line grid shows DSxszc with the twelve
// listed columns.
TFtjxsz::TFtjxsz(QWidget* parent) : TDocumentEditor(Kind(DocKind::Sales), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjxsz",
         .caption = u"新增销售出库单",
         .width = 800,
         .height = 600,
         .title = &StaticText1,
         .controls =
             {
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 1}, .traits = T::LongDate},
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 3}},
                 {.member = &Edit11, .name = "Edit11", .place = {A::Header, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"收款日期",
                  .place = {A::Header, 0, 5}, .traits = T::LongDate},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"客户",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DSkh1, .listField = u"jc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增客户资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"发货仓库",
                  .place = {A::Header, 1, 3}, .list = &TDM1::DScksz1, .listField = u"mc"},
                 {.member = &Edit15, .name = "Edit15", .place = {A::Header, 1, 3},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn8, .name = "BitBtn8", .text = u"...",
                  .place = {A::Header, 1, 3}, .tip = u"新增仓库资料"},
                 {.member = &DBLookupComboBox3, .name = "DBLookupComboBox3", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 1},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 1}, .tip = u"新增员工资料"},
                 {.member = &ComboBox1, .name = "ComboBox1", .label = u"收款标志",
                  .place = {A::Header, 1, 5},
                  .items = {QStringLiteral("收讫"), QStringLiteral("欠款")}},
                 {.member = &Edit4, .name = "Edit4", .text = u"100", .label = u"整单折扣",
                  .place = {A::Header, 2, 1}, .traits = T::Numeric},
                 EditorText(u"%  请输入(1-100)之间的数 ", {A::Header, 2, 2}),
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00", .label = u"合计金额",
                  .place = {A::Under, 0, 3}, .traits = T::GreyReadOnly},
                 {.member = &Edit5, .name = "Edit5", .text = u"0.00",
                  .label = u"应收款=合计金额*整单折扣", .place = {A::Header, 2, 4},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit6, .name = "Edit6", .text = u"0.00",
                  .label = u"本次收款（预收款）", .place = {A::Header, 3, 1},
                  .traits = T::MinusLeading | T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .text = u"0.00", .label = u"已收款",
                  .place = {A::Header, 3, 3}, .traits = T::GreyReadOnly},
                 {.member = &Edit2, .name = "Edit2", .text = u"0.00",
                  .label = u"欠款=应收款--已收款", .place = {A::Header, 3, 5},
                  .traits = T::GreyReadOnly},
                 {.member = &CheckBox1, .name = "CheckBox1", .text = u"开正式发票",
                  .place = {A::Invoice, 0, 0}},
                 {.member = &GroupBox2, .name = "GroupBox2", .place = {A::Invoice, 0, 1},
                  .stretch = 1},
                 EditorText(u"税额=合计金额X税率", {A::Tax, 0, 0}),
                 {.member = &Edit12, .name = "Edit12", .text = u"5", .place = {A::Tax, 0, 5},
                  .traits = T::Numeric},
                 {.member = &Edit13, .name = "Edit13", .text = u"0.00", .place = {A::Tax, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit14, .name = "Edit14", .text = u"0.00", .place = {A::Tax, 0, 1},
                  .traits = T::GreyReadOnly},
                 EditorText(u"=", {A::Tax, 0, 2}),
                 EditorText(u"X", {A::Tax, 0, 4}),
                 EditorText(u"%", {A::Tax, 0, 6}),
                 {.member = &CheckBox2, .name = "CheckBox2", .text = u"营业员提成",
                  .place = {A::Invoice, 0, 2}},
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0}},
                 EditorText(u"金额单位为：元", {A::Under, 0, 1}),
                 EditorRowStretch(A::Under, 2),
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit16, .name = "Edit16", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 {.member = &BitBtn9, .name = "BitBtn9", .text = u"修改明细",
                  .place = {A::Buttons, 0, 2}},
                 EditorRowStretch(A::Buttons, 3),
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印单据",
                  .place = {A::Buttons, 0, 4}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn10, .name = "BitBtn10", .text = u"打印小票",
                  .place = {A::Buttons, 0, 5}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 6}},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 7}},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 8}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DSxszc,
         .lineColumns = {{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 90}},
         .linesTitle = u"销售出库明细"});
    // clang-format on

    DocumentEditorRoles r;
    // The roles copy the widget pointers, so they must be read after BuildEditorLook has filled
    // the members; set before it, every role would hold nullptr.
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // The order is relied on: index 0 is the customer (the ticket), 1 the warehouse
    // (WarehouseInForce) and 2 the handler (the ticket). Each entry pairs the lookup with its
    // read-only edit, its header column and the text shown when it is empty.
    r.lookups = {
        {DBLookupComboBox1, Edit10, QStringLiteral("kh"), QStringLiteral("客户不可为空，请选择！")},
        {DBLookupComboBox2, Edit15, QStringLiteral("ck"),
         QStringLiteral("发货仓库不可为空，请选择！")},
        {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
         QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit16;
    // The base's money() recalculates across these fields, and invoiceChanged and taxRateChanged
    // below are this form's ways into it. Edit13 is the tax base, which loadStored fills with the
    // stored total only for an invoiced document.
    r.money = {.total = Edit7,
               .discount = Edit4,
               .due = Edit5,
               .flag = ComboBox1,
               .paidNow = Edit6,
               .paid = Edit3,
               .owed = Edit2,
               .invoice = CheckBox1,
               .taxRate = Edit12,
               .tax = Edit14,
               .taxBase = Edit13};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    t.deleteEmpty = QStringLiteral("没有销售出库明细可删除！");
    t.paidNowLabel = QStringLiteral("本次收款");
    // From here on, roles() and money() serve the handed roles; the moved-from locals are not used
    // again.
    bindRoles(std::move(r), std::move(t));
    // The tax group starts hidden; setInvoice and CheckBox1Click show it to match the invoice box.
    GroupBox2->hide();

    // Each button is wired to its handler once. BitBtn7, BitBtn8 and SpeedButton1 open the
    // base-data forms beside the three lookups.
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjxsz::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjxsz::SpeedButton1Click);
    // setInvoice raises m_loading around its setChecked. If this signal fires from that call, the
    // handler returns at once instead of checking the lines again.
    connect(CheckBox1, &CheckBox::changed, this, &TFtjxsz::CheckBox1Click);
    // Text set by prepareNewValues and loadStored reaches Edit12Change while m_loading is set and
    // is ignored there.
    connect(Edit12, &Edit::changed, this, &TFtjxsz::Edit12Change);
}

// The written hook goes to PrepareNew, and the return is the modal result of showing this form.
int TFtjxsz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

// When PrepareModify refuses (with the kind's modifyEmptyListText as its message), the form is
// never shown and mrNone is returned.
int TFtjxsz::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

// The second lookup role is the warehouse. The line form's stock picker and stock check, and the
// add button's stock query, all read it here.
QString TFtjxsz::WarehouseInForce() const
{
    return valueInForce(roles().lookups[1]);
}

// m_loading is saved and restored rather than cleared. prepareNewValues and loadStored call this
// with the flag already set, and clearing it here would let the tax-rate text they set next reach
// Edit12Change.
void TFtjxsz::setInvoice(bool ticked)
{
    const bool loading = m_loading;
    m_loading = true;
    CheckBox1->setChecked(ticked);
    GroupBox2->setVisible(ticked);
    m_loading = loading;
}

// The same starting values as the layout: no invoice, rate 5, zero tax and base, and commission
// ticked.
void TFtjxsz::prepareNewValues()
{
    m_loading = true;
    setInvoice(false);
    Edit12->setText(QStringLiteral("5"));
    Edit13->setText(QStringLiteral("0.00"));
    Edit14->setText(QStringLiteral("0.00"));
    CheckBox2->setChecked(true);
    m_loading = false;
}

void TFtjxsz::loadStored(Dataset& header)
{
    // Every header value is read as a string, by column name.
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    m_loading = true;
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("skrq"));
    Edit10->setText(text("kh"));
    Edit15->setText(text("ck"));
    Edit9->setText(text("sh"));
    Edit8->setText(text("zd"));
    CheckBox2->setChecked(text("tcbj") == Yes);
    // The tax fields before the amounts: the due amount counts the stored tax.
    const bool invoice = text("sfkp") == Yes;
    setInvoice(invoice);
    // Without an invoice the stored tax columns are ignored: a header with sfkp 否 and shuil 13
    // still shows rate 5 and zero tax and base.
    Edit13->setText(invoice ? text("hjje") : QStringLiteral("0.00"));
    Edit12->setText(invoice ? text("shuil") : QStringLiteral("5"));
    Edit14->setText(invoice ? text("shje") : QStringLiteral("0.00"));
    // The stored texts go in unchanged; ComboBox1 takes skfs as text rather than as an index.
    Edit7->setText(text("hjje"));
    Edit5->setText(text("ygsk"));
    ComboBox1->setText(text("skfs"));
    Edit6->setText(text("ybsk"));
    Edit3->setText(text("yjsk"));
    Edit2->setText(text("qk"));
    Edit4->setText(text("zk"));
    m_loading = false;
}

// Only the commission flag is written here, as 是 or 否; loadStored reads it back through the same
// constants.
void TFtjxsz::putOwnHeaderValues(DocumentHeader& header) const
{
    header.set(QStringLiteral("tcbj"), CheckBox2->isChecked() ? Yes : No);
}

// Only a tick on a document with no lines is refused. setInvoice then unticks the box with
// m_loading raised, so this handler does not run again; unticking needs no lines. Otherwise the
// tax group follows the box and money().invoiceChanged runs inside WithinRange on Edit12.
void TFtjxsz::CheckBox1Click()
{
    if (m_loading) {
        return;
    }
    if (CheckBox1->isChecked() && lineDataset().isEmpty()) {
        Inform(QStringLiteral("销售明细不可为空，请输入！"), QStringLiteral("提示"));
        setInvoice(false);
        return;
    }
    GroupBox2->setVisible(CheckBox1->isChecked());
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().invoiceChanged(); });
}

// Ignored while fields are being filled. A typed rate reaches money().taxRateChanged the same way
// as the invoice tick does.
void TFtjxsz::Edit12Change()
{
    if (m_loading) {
        return;
    }
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().taxRateChanged(); });
}

void TFtjxsz::BitBtn1Click()
{
    close();
}

// Commit checks the number and the three lookups first, the same checks the add-line button makes.
// commitEdited then gets SalesSteps, the empty-lines text and the add-line action.
void TFtjxsz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    SalesSteps steps;
    commitEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

// Save checks the lookups itself instead of calling lookupsChosen. A hidden lookup is skipped, the
// first visible empty one is refused in customer, warehouse, handler order, and the number is not
// checked here.
void TFtjxsz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    const std::pair<DBLookupComboBox*, const char16_t*> lookups[] = {
        {DBLookupComboBox1, u"客户不可为空，请输入！"},
        {DBLookupComboBox2, u"发货仓库不可为空，请选择！"},
        {DBLookupComboBox3, u"经手人不可为空，请选择！"}};
    for (const auto& [lookup, text] : lookups) {
        if (!lookup->isHidden() && lookup->text().isEmpty()) {
            Refuse(lookup, QString::fromUtf16(text), caption, MsgIcon::Information);
            return;
        }
    }
    SalesSteps steps;
    saveEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

// A line can only be added once the number and lookups are set and the warehouse in force has at
// least one kcfx row. SelectForPicker loads those rows, ordered by pp then gg, into DM1->AQkcfx1,
// and stops with its message when there are none.
void TFtjxsz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    if (!SelectForPicker(
            *DM1->AQkcfx1, QStringLiteral("SELECT * FROM kcfx WHERE ck = ? order by pp,gg"),
            {WarehouseInForce()}, QStringLiteral("该仓库没有货品，请重新选择仓库！"), caption)) {
        return;
    }
    // The line form keeps this editor, so it can read the warehouse and number and add lines
    // through it.
    Fxsmx1->OpenForAdd(this);
}

void TFtjxsz::BitBtn6Click()
{
    // A committed line returns have taken goods back from stays: they would find no row
    // to go back to.
    if (const auto held =
            ReturnHoldingCurrentLine(DM1->ADOC1, lineDataset(), QStringLiteral("ch"))) {
        // The message is built from what ReturnHoldingCurrentLine found, and nothing is deleted.
        Inform(SalesLineReturnedText(*held), QStringLiteral("删除提示"));
        return;
    }
    // With no return holding the line, DeleteLine handles the current line.
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjxsz::BitBtn9Click()
{
    // Editing needs a current line, so an empty dataset stops here before the line form opens.
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("没有明细可修改！"), QStringLiteral("修改提示"));
        return;
    }
    // The line form loads the current grid row into its fields.
    Fxsmx1->OpenForEdit(this);
}

void TFtjxsz::BitBtn7Click()
{
    // The customer-data form opens modally; its result is not used.
    ShowModal(*Fkhxx1);
}

void TFtjxsz::BitBtn8Click()
{
    // The warehouse-data form opens the same way; its result is not used either.
    ShowModal(*Fcksz);
}

void TFtjxsz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

// The full print: it is refused with no lines, then FillSalesReport fills Fdyxsz1 from the print
// values, the tax line and the lines.
void TFtjxsz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, NoLinesToPrint)) {
        return;
    }
    FillSalesReport(*Fdyxsz1, PrintValues(), PrintTaxLine(), lines);
}

// The ticket needs lines and the total in capitals. If PrintCapitals returns nothing, the ticket
// stops before any of its fields is set.
void TFtjxsz::BitBtn10Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, NoLinesToPrint)) {
        return;
    }
    const std::optional<QString> capitals = PrintCapitals(money().total());
    if (!capitals) {
        return;
    }
    // Index 0 is the customer and index 2 the handler, as the roles were ordered in the
    // constructor.
    const EditorLookup* lookups = roles().lookups.data();
    const QString customer = valueInForce(lookups[0]);
    TFdykc4& r = *Fdykc4;
    r.rq->setText(DateTimePicker1->date().toString(QStringLiteral("yyyy年 MM月 dd日  ")));
    // numberInForce, the same number the line form stamps on each line as dh.
    r.dh->setText(numberInForce());
    r.kh->setText(customer);
    // The last customer row of the name; none: blank, never a previous ticket's values.
    const auto contact = DM1->ADOC1.rows(
        QStringLiteral("SELECT dh, dz FROM kh WHERE jc = ? ORDER BY id DESC LIMIT 1"), {customer});
    r.khdh->setText(contact.empty() ? QString() : contact.front().at(0).toString());
    r.khdz->setText(contact.empty() ? QString() : contact.front().at(1).toString());
    r.sh->setText(valueInForce(lookups[2]));
    // The operator and the total are printed exactly as their edits show them.
    r.zd->setText(Edit8->text());
    r.hjje->setText(Edit7->text());
    r.dje->setText(*capitals);
    // The shop header and the ticket footer are added last, after every field above has been set.
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi = r.xi, .xi4 = r.xi4},
                     QStringLiteral("销售单"), FooterKind::Ticket);
}
