/*
 * Edits one purchase return-and-exchange document on top of TDocumentEditor. The constructor lays
 * out the form with BuildEditorLook; each line of DM1's DScgtc carries the goods sent back, the
 * goods received in exchange and their price difference thcj. It then binds the controls to the
 * base as roles and texts and connects the buttons. OpenForNew or OpenForModify prepares the mode
 * and shows the form modally, and in modify mode loadStored copies the stored header into the
 * read-only controls. Commit and save hand a ReturnSteps to the base; adding a line opens Fcgtmx
 * over this editor.
 */
#include "purchase/Unittjcgtk1.h"

#include "purchase/ReturnSteps.h"
#include "purchase/Ucgtmx.h"
#include "purchase/Unitdycgt1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

TFtjcgtk1* Ftjcgtk1 = nullptr;

namespace
{

} // namespace

// Controls share cells on purpose: Edit1 (new-mode number) sits with Edit11 (stored number), and
// each lookup sits with a read-only copy of its stored value and a "..." button. The notes under
// the grid fix the sign rule. Returning goods worth 500.00 against 300.00 received back leaves a
// difference of 200.00 that the supplier owes, entered as a positive refund. Receiving 700.00 back
// leaves −200.00, entered as a negative refund, which is why Edit6 accepts a leading minus.
TFtjcgtk1::TFtjcgtk1(QWidget* parent) : TDocumentEditor(Kind(DocKind::PurchaseReturn), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjcgtk1",
         .caption = u"新增采购退换单",
         .width = 800,
         .height = 580,
         .title = &StaticText1,
         .titleStyle = "color: maroon",
         .controls =
             {
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 1}, .traits = T::LongDate},
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 3}},
                 {.member = &Edit11, .name = "Edit11", .place = {A::Header, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"供应商",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DSghs1, .listField = u"jc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增供应商资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"退货仓库",
                  .place = {A::Header, 1, 3}, .list = &TDM1::DScksz1, .listField = u"mc"},
                 {.member = &Edit4, .name = "Edit4", .place = {A::Header, 1, 3},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn8, .name = "BitBtn8", .text = u"...",
                  .place = {A::Header, 1, 3}, .tip = u"新增仓库资料"},
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"退款日期",
                  .place = {A::Header, 0, 5}},
                 {.member = &ComboBox1, .name = "ComboBox1", .label = u"退款标志",
                  .place = {A::Header, 1, 5},
                  .items = {QStringLiteral("退讫"), QStringLiteral("欠款")}},
                 {.member = &Edit12, .name = "Edit12", .text = u"100", .label = u"整单折扣",
                  .place = {A::Header, 2, 1}, .traits = T::Numeric},
                 EditorText(u"%  请输入(1-100)之间的数 ", {A::Header, 2, 2}),
                 {.member = &Edit5, .name = "Edit5", .text = u"0.00",
                  .label = u"应退款=合计金额*整单折扣", .place = {A::Header, 2, 4},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit6, .name = "Edit6", .text = u"0.00",
                  .label = u"本次退款（预退款）", .place = {A::Header, 3, 1},
                  .traits = T::MinusLeading | T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .text = u"0.00", .label = u"已退款",
                  .place = {A::Header, 3, 3}, .traits = T::GreyReadOnly},
                 {.member = &Edit2, .name = "Edit2", .text = u"0.00",
                  .label = u"欠款=应退款--已退款", .place = {A::Header, 3, 5},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00",
                  .label = u"合计金额=退换差价合计", .place = {A::Under, 0, 2},
                  .traits = T::GreyReadOnly},
                 {.member = &StaticText2, .name = "StaticText2", .text = u"采购退换明细",
                  .place = {A::LinesHead, 0, 0}},
                 EditorText(u"金额单位为：元", {A::LinesHead, 0, 1}),
                 EditorRowStretch(A::LinesHead, 2),
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::LinesHead, 0, 3},
                  .traits = T::NavigatorTips},
                 EditorText(u"说明：1、退换差价=退出金额-换回金额", {A::Under, 0, 0}, T::Stacked),
                 EditorText(u"2、退换差价=0 表示双方互不欠款", {A::Under, 0, 0}, T::Stacked),
                 EditorText(u"3、差价>0(正数) 表示供应商欠本司款(退款时输入正数结算)",
                            {A::Under, 0, 0}, T::Stacked),
                 EditorText(u"4、退换差价<0(负数) 表示本司欠供应商款(退款时输入负数结算)",
                            {A::Under, 0, 0}, T::Stacked),
                 EditorRowStretch(A::Under, 1),
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &DBLookupComboBox3, .name = "DBLookupComboBox3", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 1},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 1}, .tip = u"新增员工资料"},
                 {.member = &Edit13, .name = "Edit13", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 EditorRowStretch(A::Buttons, 2),
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印单据",
                  .place = {A::Buttons, 0, 3}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 4}},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 5}},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 6}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DScgtc,
         .lineColumns = {{QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                         {QStringLiteral("ch"), QStringLiteral("(退出)串号/条码/编码"), 120},
                         {QStringLiteral("gg"), QStringLiteral("(退出)型号"), 80},
                         {QStringLiteral("dw"), QStringLiteral("(退出)单位"), 50},
                         {QStringLiteral("sl"), QStringLiteral("(退出)数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("(退出)单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("(退出)折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("(退出)金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("(退出)颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("(退出)配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("(退出)品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("(退出)类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("(退出)摘要"), 70},
                         {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                         {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换回>"), 120},
                         {QStringLiteral("gg2"), QStringLiteral("型号<换回>"), 80},
                         {QStringLiteral("dw2"), QStringLiteral("单位<换回>"), 50},
                         {QStringLiteral("sl2"), QStringLiteral("数量<换回>"), 50},
                         {QStringLiteral("dj2"), QStringLiteral("单价<换回>"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("折扣<换回>"), 50},
                         {QStringLiteral("je2"), QStringLiteral("金额<换回>"), 70},
                         {QStringLiteral("ys2"), QStringLiteral("颜色<换回>"), 50},
                         {QStringLiteral("pz2"), QStringLiteral("配置(换回)"), 50},
                         {QStringLiteral("pp2"), QStringLiteral("品牌<换回>"), 60},
                         {QStringLiteral("lb2"), QStringLiteral("类别<换回>"), 60},
                         {QStringLiteral("bz2"), QStringLiteral("摘要<换回>"), 70},
                         {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70}}});
    // clang-format on

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // The order matters: SupplierInForce reads entry 0 and WarehouseInForce reads entry 1, so
    // moving an entry changes what those methods report. The columns ghs, ck and sh are the same
    // header columns that loadStored copies into Edit10, Edit4 and Edit9.
    r.lookups = {{DBLookupComboBox1, Edit10, QStringLiteral("ghs"),
                  QStringLiteral("供应商不可为空，请选择！")},
                 {DBLookupComboBox2, Edit4, QStringLiteral("ck"),
                  QStringLiteral("退货仓库不可为空，请选择！")},
                 {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit13;
    // By the field labels, due = total × discount % and owed = due − refunded. A total of 200.00
    // at discount 90 reads 180.00 due, and with 50.00 already refunded, 130.00 is owed.
    r.money = {.total = Edit7,
               .discount = Edit12,
               .due = Edit5,
               .flag = ComboBox1,
               .paidNow = Edit6,
               .paid = Edit3,
               .owed = Edit2};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    // The total is the sum of the lines' price differences, not of their amounts.
    t.amountColumn = QStringLiteral("thcj");
    t.deleteEmpty = QStringLiteral("没有采购退货明细可删除！");
    // Refund wording for the paid-now amount, where the receipt editor passes 本次付款.
    t.paidNowLabel = QStringLiteral("本次退款");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn8Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjcgtk1::SpeedButton1Click);
}

int TFtjcgtk1::OpenForNew(std::function<void()> writtenHook)
{
    // The hook goes to PrepareNew; the caller gets ShowModal's result.
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjcgtk1::OpenForModify(std::function<void()> writtenHook)
{
    // When PrepareModify refuses, its message says there is no document to modify and a query is
    // needed first. The form is then not shown, and mrNone tells the caller no dialog ran.
    if (!PrepareModify(std::move(writtenHook), QStringLiteral("没有单据可修改,请进行查询操作!"))) {
        return mrNone;
    }
    return ShowModal(*this);
}

QString TFtjcgtk1::SupplierInForce() const
{
    // Relies on the constructor's lookup order, where entry 0 is the supplier.
    return valueInForce(roles().lookups[0]);
}

QString TFtjcgtk1::WarehouseInForce() const
{
    // Relies on the constructor's lookup order, where entry 1 is the warehouse.
    return valueInForce(roles().lookups[1]);
}

void TFtjcgtk1::loadStored(Dataset& header)
{
    // Every column is read as text, so an empty or null stored value reaches the control as
    // whatever asString yields.
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    // tkrq is the refund date. Further down, yjtk, ygtk and ybtk are the refunded, due and
    // paid-now amounts, qk the amount owed, hjje the total, zd the operator and sh the handler.
    DateTimePicker2->setDateText(text("tkrq"));
    Edit10->setText(text("ghs"));
    Edit4->setText(text("ck"));
    // The flag and the discount before the money, so the stored amounts stand last.
    ComboBox1->setText(text("tkfs"));
    Edit12->setText(text("zk"));
    Edit3->setText(text("yjtk"));
    Edit5->setText(text("ygtk"));
    Edit6->setText(text("ybtk"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

void TFtjcgtk1::BitBtn1Click()
{
    close();
}

void TFtjcgtk1::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    // Commit needs a complete number first, then checks the three lookups in order with its own
    // messages, which say 供货商 where the roles say 供应商.
    if (!numberComplete(caption)) {
        return;
    }
    const std::vector<std::pair<DBLookupComboBox*, const char16_t*>> lookups = {
        {DBLookupComboBox1, u"供货商不可为空，请选择！"},
        {DBLookupComboBox2, u"退货仓库不可为空，请选择！"},
        {DBLookupComboBox3, u"经手人不可为空，请选择！"}};
    // Stops at the first empty lookup, so only one message shows per attempt.
    for (const auto& [lookup, text] : lookups) {
        if (lookup->text().isEmpty()) {
            Refuse(lookup, QString::fromUtf16(text), caption, MsgIcon::Information);
            return;
        }
    }
    ReturnSteps steps;
    // Whenever the base calls back, it runs BitBtn5Click with its number and lookup checks, rather
    // than opening Fcgtmx directly.
    commitEdited(steps, caption, QStringLiteral("采购退换明细不可为空，请输入！"),
                 [this] { BitBtn5Click(); });
}

void TFtjcgtk1::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    // Save checks the lookups through lookupsChosen but skips numberComplete, which commit and add
    // both require.
    if (!lookupsChosen(caption)) {
        return;
    }
    // The save's own word: 退货, where the commit says 退换.
    ReturnSteps steps;
    saveEdited(steps, caption, QStringLiteral("采购退货明细不可为空，请输入！"),
               [this] { BitBtn5Click(); });
}

void TFtjcgtk1::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    // Short-circuits: a missing number is reported before any lookup. The line form opens only
    // once the supplier and warehouse that SupplierInForce and WarehouseInForce report are chosen.
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    // Fcgtmx is given this editor, so the line it builds belongs to this document's lines.
    Fcgtmx->OpenForAdd(this);
}

void TFtjcgtk1::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjcgtk1::BitBtn7Click()
{
    // This and the next two handlers open the supplier, warehouse and employee forms modally; each
    // global form must exist before the click.
    ShowModal(*Fghsxx1);
}

void TFtjcgtk1::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjcgtk1::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjcgtk1::BitBtn3Click()
{
    // An empty line dataset is refused with a message. Otherwise Fdycgt1 is filled from the
    // current form values and the lines.
    if (RefuseEmptyReport(lineDataset(), QStringLiteral("退换明细不可为空，请输入！"))) {
        return;
    }
    FillReturnReport(*Fdycgt1, PrintValues(), lineDataset());
}
