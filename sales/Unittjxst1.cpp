/*
 * Builds and drives the editor for a sales return document, where each line pairs goods taken back
 * with goods given out and carries their price difference in thcj. The constructor lays out the
 * controls through BuildEditorLook, then hands them to the TDocumentEditor base by role through
 * bindRoles; later code reaches the money fields through money() and the lookups through roles().
 * The overrides prepareNewValues and loadStored set the invoice and tax fields for a new or a
 * stored document, with m_loading raised so the checkbox and rate handlers stay silent. Commit,
 * save, add-line, delete-line and both prints each check first, then delegate to shared helpers.
 */
#include "sales/Unittjxst1.h"

#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxtxp1.h"
#include "sales/Unitxtmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitkhxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGroupBox>

TFtjxst* Ftjxst = nullptr;

namespace
{

// Used by the invoice tick and by the document print when there are no lines; the commit and the
// ticket print spell their own message.
const QString SalesReturnNoLines = QStringLiteral("退换明细不可为空，请输入！");
const QString SalesReturnYes = QStringLiteral("是");
const QString SalesReturnNo = QStringLiteral("否");

} // namespace

// Places read {area, row, column}, and controls with the same place share one cell. Each lookup
// combo shares its cell with a read-only edit and, for the customer, warehouse and handler, a
// "..." button. Edit1 and Edit11 share the number cell the same way.
TFtjxst::TFtjxst(QWidget* parent) : TDocumentEditor(Kind(DocKind::SalesReturn), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjxst",
         .caption = u"新增销售退换单",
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
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"退款日期",
                  .place = {A::Header, 0, 5}, .traits = T::LongDate},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"客户",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DSkh1, .listField = u"jc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增客户资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"退货仓库",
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
                 {.member = &ComboBox1, .name = "ComboBox1", .label = u"退款标志",
                  .place = {A::Header, 1, 5},
                  .items = {QStringLiteral("退讫"), QStringLiteral("欠款")}},
                 {.member = &Edit4, .name = "Edit4", .text = u"100", .label = u"整单折扣",
                  .place = {A::Header, 2, 1}, .traits = T::Numeric},
                 EditorText(u"%  请输入(1-100)之间的数 ", {A::Header, 2, 2}),
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00",
                  .label = u"合计金额=退换差价合计", .place = {A::Under, 0, 4},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit5, .name = "Edit5", .text = u"0.00",
                  .label = u"应退款=合计金额*整单折扣", .place = {A::Header, 2, 4},
                  .traits = T::GreyReadOnly},
                 // No key filter: any text, read strictly when the document is written.
                 {.member = &Edit6, .name = "Edit6", .text = u"0.00",
                  .label = u"本次退款（预退款）", .place = {A::Header, 3, 1},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .text = u"0.00", .label = u"已退款",
                  .place = {A::Header, 3, 3}, .traits = T::GreyReadOnly},
                 {.member = &Edit2, .name = "Edit2", .text = u"0.00",
                  .label = u"欠款=应退款--已退款", .place = {A::Header, 3, 5},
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
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0},
                  .traits = T::NavigatorTips},
                 EditorText(u"金额单位为：元", {A::Under, 0, 1}),
                 EditorText(u"说明：1、退换差价=退回金额-换出金额", {A::Under, 0, 2}, T::Stacked),
                 EditorText(u"2、退换差价=0 表示双方互不欠款", {A::Under, 0, 2}, T::Stacked),
                 EditorText(u"3、差价>0(正数) 表示本司欠顾客款(退款时输入正数结算)",
                            {A::Under, 0, 2}, T::Stacked),
                 EditorText(u"4、退换差价<0(负数) 表示顾客欠本司款(退款时输入负数结算)",
                            {A::Under, 0, 2}, T::Stacked),
                 EditorRowStretch(A::Under, 3),
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit16, .name = "Edit16", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 EditorRowStretch(A::Buttons, 2),
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印单据",
                  .place = {A::Buttons, 0, 3}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn10, .name = "BitBtn10", .text = u"打印小票",
                  .place = {A::Buttons, 0, 4}},
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 5}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 6}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 7}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DSxstc,
         .lineColumns = {{QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                         {QStringLiteral("ch"), QStringLiteral("(退回)串号/条码/编码"), 120},
                         {QStringLiteral("gg"), QStringLiteral("(退回)型号"), 80},
                         {QStringLiteral("dw"), QStringLiteral("(退回)单位"), 50},
                         {QStringLiteral("sl"), QStringLiteral("(退回)数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("(退回)单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("(退回)折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("(退回)金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("(退回)颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("(退回)配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("(退回)品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("(退回)类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("(退回)摘要"), 70},
                         {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                         {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换出>"), 120},
                         {QStringLiteral("gg2"), QStringLiteral("型号<换出>"), 80},
                         {QStringLiteral("dw2"), QStringLiteral("单位<换出>"), 50},
                         {QStringLiteral("sl2"), QStringLiteral("数量<换出>"), 50},
                         {QStringLiteral("dj2"), QStringLiteral("单价<换出>"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("折扣<换出>"), 50},
                         {QStringLiteral("je2"), QStringLiteral("金额<换出>"), 70},
                         {QStringLiteral("ys2"), QStringLiteral("颜色<换出>"), 50},
                         {QStringLiteral("pz2"), QStringLiteral("配置<换出>"), 50},
                         {QStringLiteral("pp2"), QStringLiteral("品牌<换出>"), 60},
                         {QStringLiteral("lb2"), QStringLiteral("类别<换出>"), 60},
                         {QStringLiteral("bz2"), QStringLiteral("摘要<换出>"), 70},
                         {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70}},
         .linesTitle = u"销售退换明细"});
    // clang-format on

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // The order matters: CustomerInForce reads entry 0, WarehouseInForce entry 1, and the ticket
    // print reads entry 2 for the handler. Each entry pairs a combo with its read-only edit, its
    // header column and the message shown for an empty choice.
    r.lookups = {
        {DBLookupComboBox1, Edit10, QStringLiteral("kh"), QStringLiteral("客户不可为空，请选择！")},
        {DBLookupComboBox2, Edit15, QStringLiteral("ck"),
         QStringLiteral("退货仓库不可为空，请选择！")},
        {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
         QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit16;
    // Edit4 starts at 100 and Edit12 at 5 from the layout above; prepareNewValues and loadStored
    // also set the tax base Edit13 and the tax Edit14 directly.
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
    // The total is the sum of the lines' price differences, not of their amounts.
    t.amountColumn = QStringLiteral("thcj");
    t.deleteEmpty = QStringLiteral("没有销售退换明细可删除！");
    t.paidNowLabel = QStringLiteral("本次退款");
    t.quietLoad = true;
    bindRoles(std::move(r), std::move(t));
    // Hidden at first because the invoice box starts unticked; setInvoice and CheckBox1Click show
    // or hide it together with the box from then on.
    GroupBox2->hide();

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjxst::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjxst::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjxst::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjxst::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjxst::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjxst::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjxst::BitBtn7Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjxst::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjxst::SpeedButton1Click);
    // Both handlers return at once while m_loading is set, so only changes made by the user start
    // a recalculation.
    connect(CheckBox1, &CheckBox::changed, this, &TFtjxst::CheckBox1Click);
    connect(Edit12, &Edit::changed, this, &TFtjxst::Edit12Change);
}

int TFtjxst::OpenForNew(std::function<void()> writtenHook)
{
    // The hook is passed on to the base unchanged, and the result is ShowModal's.
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjxst::OpenForModify(std::function<void()> writtenHook)
{
    // When PrepareModify returns false, the kind's modifyEmptyListText is its message, the form is
    // not shown, and the caller gets mrNone.
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

QString TFtjxst::CustomerInForce() const
{
    // Entry 0 of the lookups is the customer, as set in the constructor.
    return valueInForce(roles().lookups[0]);
}

QString TFtjxst::WarehouseInForce() const
{
    // Entry 1 of the lookups is the return warehouse.
    return valueInForce(roles().lookups[1]);
}

void TFtjxst::setInvoice(bool ticked)
{
    // Saves and restores m_loading rather than clearing it. The checkbox's changed signal then
    // finds the flag set and CheckBox1Click returns early, and a caller that had already raised
    // the flag, such as loadStored, still has it raised afterwards.
    const bool loading = m_loading;
    m_loading = true;
    CheckBox1->setChecked(ticked);
    GroupBox2->setVisible(ticked);
    m_loading = loading;
}

void TFtjxst::prepareNewValues()
{
    // A new document starts with no invoice and with a zero tax base and tax. The rate Edit12 is
    // left alone, so it carries over from the previous document.
    m_loading = true;
    setInvoice(false);
    Edit13->setText(QStringLiteral("0.00"));
    Edit14->setText(QStringLiteral("0.00"));
    m_loading = false;
}

void TFtjxst::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    // Raised before the header loads, so the Edit12 and CheckBox1 handlers stay silent while the
    // stored values go in.
    m_loading = true;
    loadStoredHeader(header);
    // The tax fields as stored; the rate otherwise keeps its last value.
    const bool invoice = text("sfkp") == SalesReturnYes;
    setInvoice(invoice);
    // The tax base and the tax come from the stored hjje and shje only when sfkp reads 是;
    // otherwise both show 0.00, whatever hjje holds.
    Edit13->setText(invoice ? text("hjje") : QStringLiteral("0.00"));
    if (invoice) {
        Edit12->setText(text("shuil"));
    }
    Edit14->setText(invoice ? text("shje") : QStringLiteral("0.00"));
    m_loading = false;
}

void TFtjxst::CheckBox1Click()
{
    // Programmatic changes made through setInvoice, prepareNewValues and loadStored end here.
    if (m_loading) {
        return;
    }
    // A tick with no lines is refused: the message shows, and setInvoice(false) unticks the box
    // without re-entering this handler. Otherwise the tax group follows the box, and
    // invoiceChanged is handed to WithinRange with the rate edit, for a tick and an untick alike.
    if (CheckBox1->isChecked() && lineDataset().isEmpty()) {
        Inform(SalesReturnNoLines, QStringLiteral("提示"));
        setInvoice(false);
        return;
    }
    GroupBox2->setVisible(CheckBox1->isChecked());
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().invoiceChanged(); });
}

void TFtjxst::Edit12Change()
{
    if (m_loading) {
        return;
    }
    // The same check as for the checkbox, but taxRateChanged is handed on instead of
    // invoiceChanged.
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().taxRateChanged(); });
}

void TFtjxst::BitBtn1Click()
{
    close();
}

void TFtjxst::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    // Both checks use the same caption, and || stops at the first failure, so the lookups are not
    // checked when the number fails.
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    SalesReturnSteps steps;
    // SalesReturnSteps and the empty-lines message go to the base's commit; the lambda lets it
    // open the add-line picker through BitBtn5Click.
    commitEdited(steps, caption, QStringLiteral("销售退换明细不可为空，请输入！"),
                 [this] { BitBtn5Click(); });
}

void TFtjxst::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    // Unlike the commit, saving checks only the lookups, not the number.
    if (!lookupsChosen(caption)) {
        return;
    }
    // The save's own word: 退货, where the commit says 销售退换.
    SalesReturnSteps steps;
    saveEdited(steps, caption, QStringLiteral("退货明细不可为空，请输入！"),
               [this] { BitBtn5Click(); });
}

void TFtjxst::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    // Lines can be added only once the number and all three lookups pass; the picker receives this
    // editor.
    Fxtmx1->OpenForAdd(this);
}

void TFtjxst::BitBtn6Click()
{
    // A committed line whose exchange goods a later return took back stays: that return
    // would find no row to go back to.
    if (const auto held =
            ReturnHoldingCurrentLine(DM1->ADOC1, lineDataset(), QStringLiteral("ch2"))) {
        // held is the later return; SalesLineReturnedText makes it into the message, and the line
        // is kept.
        Inform(SalesLineReturnedText(*held), QStringLiteral("删除提示"));
        return;
    }
    // No later return holds this line's exchanged goods, so the base deletes the current line.
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjxst::BitBtn7Click()
{
    // Opens the customer form modally; its result is ignored.
    ShowModal(*Fkhxx1);
}

void TFtjxst::SpeedButton1Click()
{
    // Opens the employee form modally; its result is ignored.
    ShowModal(*Fygsz1);
}

void TFtjxst::BitBtn3Click()
{
    // Both prints refuse an empty line list first, each with its own message.
    if (RefuseEmptyReport(lineDataset(), SalesReturnNoLines)) {
        return;
    }
    FillSalesReturnReport(*Fdyxst1, PrintValues(), PrintTaxLine(), lineDataset());
}

void TFtjxst::BitBtn10Click()
{
    if (RefuseEmptyReport(lineDataset(), QStringLiteral("销售退换明细不可为空，请输入！"))) {
        return;
    }
    const std::optional<QString> capitals = PrintCapitals(money().total());
    // PrintCapitals works on money().total(); when it returns no value, the ticket is left
    // unfilled and nothing more runs.
    if (!capitals) {
        return;
    }
    const QString customer = CustomerInForce();
    TFdyxtxp1& r = *Fdyxtxp1;
    // The date gets year, month and day markers, with trailing spaces.
    r.rq->setText(DateTimePicker1->date().toString(QStringLiteral("yyyy年 MM月 dd日  ")));
    r.dh->setText(numberInForce());
    r.kh->setText(customer);
    // The last customer row of the name; none: blank, never a previous ticket's values.
    const auto contact = DM1->ADOC1.rows(
        QStringLiteral("SELECT dh, dz FROM kh WHERE jc = ? ORDER BY id DESC LIMIT 1"), {customer});
    // at(0) is dh and at(1) is dz, in the SELECT's order.
    r.khdh->setText(contact.empty() ? QString() : contact.front().at(0).toString());
    r.khdz->setText(contact.empty() ? QString() : contact.front().at(1).toString());
    // Entry 2 of the lookups is the handler.
    r.sh->setText(valueInForce(roles().lookups[2]));
    r.zd->setText(Edit8->text());
    // The total edit's text goes out as displayed, while the capitals came from money().total().
    r.xje->setText(Edit7->text());
    r.dje->setText(*capitals);
    // Finishes the ticket with the shop header, the title 销售退换单 and the return-ticket footer.
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi = r.xi, .xi4 = r.xi4},
                     QStringLiteral("销售退换单"), FooterKind::ReturnTicket);
}
