/*
 * Edits one purchase receipt on top of TDocumentEditor: goods received from a supplier into a
 * warehouse, and the payment made against them. The constructor lays out the controls over DM1's
 * DScgzc lines, binds them to the base as roles and texts and connects eleven buttons. OpenForNew
 * and OpenForModify prepare the mode and show the form modally, and loadStored fills the
 * stored-value controls in modify mode. Commit and save pass a ReceiptSteps to the base. Adding
 * and editing lines go through Fcgmx1, and adding first checks that goods master data exists.
 */
#include "purchase/Unittjcgz1.h"

#include "purchase/ReceiptSteps.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unitdycgz1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <cmath>

TFtjcgz* Ftjcgz = nullptr;

namespace
{

// One text for both commit and save, so both refuse an empty line list with the same words.
const QString NoLinesText = QStringLiteral("采购入库明细不可为空，请输入！");

} // namespace

// As in the return editor, Edit1 and Edit11 share the number cell, and each lookup shares its cell
// with a read-only stored copy and a "..." button. The grid title comes from linesTitle rather
// than a label member, and the flag offers 付讫 or 欠款.
TFtjcgz::TFtjcgz(QWidget* parent) : TDocumentEditor(Kind(DocKind::PurchaseReceipt), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjcgz",
         .caption = u"新增采购入库单",
         .width = 790,
         .height = 560,
         .title = &StaticText1,
         .controls =
             {
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 1}, .traits = T::LongDate},
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 3}},
                 {.member = &Edit11, .name = "Edit11", .place = {A::Header, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"付款日期",
                  .place = {A::Header, 0, 5}},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"供应商",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DSghs1, .listField = u"jc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增供应商资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"收货仓库",
                  .place = {A::Header, 1, 3}, .list = &TDM1::DScksz1, .listField = u"mc"},
                 {.member = &Edit4, .name = "Edit4", .place = {A::Header, 1, 3},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn8, .name = "BitBtn8", .text = u"...",
                  .place = {A::Header, 1, 3}, .tip = u"新增仓库资料"},
                 {.member = &DBLookupComboBox3, .name = "DBLookupComboBox3", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 1},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 1}, .tip = u"新增员工资料"},
                 {.member = &ComboBox1, .name = "ComboBox1", .label = u"付款标志",
                  .place = {A::Header, 1, 5},
                  .items = {QStringLiteral("付讫"), QStringLiteral("欠款")}},
                 {.member = &Edit12, .name = "Edit12", .text = u"100", .label = u"整单折扣",
                  .place = {A::Header, 2, 1}, .traits = T::Numeric},
                 EditorText(u"%  请输入(1-100)之间的数 ", {A::Header, 2, 2}),
                 {.member = &Edit5, .name = "Edit5", .text = u"0.00",
                  .label = u"应付款=合计金额*整单折扣", .place = {A::Header, 2, 4},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit6, .name = "Edit6", .text = u"0.00",
                  .label = u"本次付款（预付款）", .place = {A::Header, 3, 1},
                  .traits = T::MinusLeading | T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .text = u"0.00", .label = u"已付款",
                  .place = {A::Header, 3, 3}, .traits = T::GreyReadOnly},
                 {.member = &Edit2, .name = "Edit2", .text = u"0.00",
                  .label = u"欠款=应付款--已付款", .place = {A::Header, 3, 5},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00", .label = u"合计金额",
                  .place = {A::Under, 0, 3}, .traits = T::GreyReadOnly},
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0}},
                 EditorText(u"金额单位为：元", {A::Under, 0, 1}),
                 EditorRowStretch(A::Under, 2),
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit13, .name = "Edit13", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 {.member = &BitBtn9, .name = "BitBtn9", .text = u"修改明细",
                  .place = {A::Buttons, 0, 2}},
                 {.member = &BitBtn10, .name = "BitBtn10", .text = u"新增商品资料",
                  .place = {A::Buttons, 0, 3}},
                 EditorRowStretch(A::Buttons, 4),
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印单据",
                  .place = {A::Buttons, 0, 5}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 6}},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 7}},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 8}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DScgzc,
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
         .linesTitle = u"采购入库明细"});
    // clang-format on

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // Order is supplier, warehouse, handler. The columns ghs, ck and sh are the header columns
    // that loadStored copies into Edit10, Edit4 and Edit9.
    r.lookups = {{DBLookupComboBox1, Edit10, QStringLiteral("ghs"),
                  QStringLiteral("供应商不可为空，请选择！")},
                 {DBLookupComboBox2, Edit4, QStringLiteral("ck"),
                  QStringLiteral("收货仓库不可为空，请选择！")},
                 {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit13;
    // By the field labels, due = total × discount % and owed = due − paid. A total of 1000.00 at
    // discount 95 reads 950.00 due, and with 600.00 paid, 350.00 is owed.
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
    // No amountColumn is set here, whereas the return editor points its total at thcj.
    DocumentEditorTexts t;
    t.deleteEmpty = QStringLiteral("没有采购明细可删除！");
    // Payment wording for the paid-now amount, where the return editor passes 本次退款.
    t.paidNowLabel = QStringLiteral("本次付款");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjcgz::SpeedButton1Click);
}

int TFtjcgz::OpenForNew(std::function<void()> writtenHook)
{
    // The hook goes to PrepareNew; the caller gets ShowModal's result.
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjcgz::OpenForModify(std::function<void()> writtenHook)
{
    // When PrepareModify refuses, the form is not shown and mrNone is returned.
    if (!PrepareModify(std::move(writtenHook), QStringLiteral("没有单据可修改,请进行查询操作!"))) {
        return mrNone;
    }
    return ShowModal(*this);
}

void TFtjcgz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    // fkrq is the payment date. Further down, yjfk, ygfk and ybfk are the paid, due and paid-now
    // amounts. Here the flag fkfs and the discount zk are set after the amounts.
    DateTimePicker2->setDateText(text("fkrq"));
    Edit10->setText(text("ghs"));
    Edit4->setText(text("ck"));
    Edit3->setText(text("yjfk"));
    Edit5->setText(text("ygfk"));
    Edit6->setText(text("ybfk"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
    ComboBox1->setText(text("fkfs"));
    Edit12->setText(text("zk"));
}

void TFtjcgz::BitBtn1Click()
{
    close();
}

void TFtjcgz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    // Commit needs a complete number first, then checks the three lookups in order with its own
    // messages.
    if (!numberComplete(caption)) {
        return;
    }
    const std::vector<std::pair<DBLookupComboBox*, const char16_t*>> lookups = {
        {DBLookupComboBox1, u"供货商不可为空，请选择！"},
        {DBLookupComboBox2, u"收货仓库不可为空，请选择！"},
        {DBLookupComboBox3, u"经手人不可为空，请选择！"}};
    // Stops at the first empty lookup, so only one message shows per attempt.
    for (const auto& [lookup, text] : lookups) {
        if (lookup->text().isEmpty()) {
            Refuse(lookup, QString::fromUtf16(text), caption, MsgIcon::Information);
            return;
        }
    }
    ReceiptSteps steps;
    // Whenever the base calls back, it runs BitBtn5Click with all its checks, including the goods
    // check.
    commitEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjcgz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    // Save checks the lookups but skips numberComplete, which commit and add both require.
    if (!lookupsChosen(caption)) {
        return;
    }
    ReceiptSteps steps;
    saveEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjcgz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    // Short-circuits: a missing number is reported before any lookup.
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    // Reopened on every add, so goods just created through 新增商品资料 are included; the list is
    // ordered by category, then brand.
    DM1->AQspsz1->reopenWith(QStringLiteral("SELECT * FROM spsz order by lb,pp"));
    // With no goods at all there is nothing to receive, so the line form is not opened.
    if (DM1->AQspsz1->isEmpty()) {
        Inform(QStringLiteral("没有商品资料，请先新增商品资料！"), caption);
        return;
    }
    Fcgmx1->OpenForAdd(this);
}

void TFtjcgz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjcgz::BitBtn9Click()
{
    // Editing needs an existing line; on an empty list only a message shows.
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("没有明细可修改！"), QStringLiteral("修改提示"));
        return;
    }
    Fcgmx1->OpenForEdit(this);
}

void TFtjcgz::BitBtn7Click()
{
    // This and the following handlers open the supplier, warehouse, employee and goods forms
    // modally; each global form must exist before the click.
    ShowModal(*Fghsxx1);
}

void TFtjcgz::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjcgz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjcgz::BitBtn10Click()
{
    // Goods added here show up at the next add, because BitBtn5Click reopens AQspsz1.
    ShowModal(*Fspsz1);
}

void TFtjcgz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    // An empty line list is refused with a message. Otherwise Fdycgz1 is filled from the current
    // form values and the lines.
    if (RefuseEmptyReport(lines, QStringLiteral("采购明细不可为空，请输入！"))) {
        return;
    }
    FillReceiptReport(*Fdycgz1, PrintValues(), lines);
}
