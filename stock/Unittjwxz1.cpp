/*
 * Builds the price adjustment editor on the shared document editor base. The constructor lays out
 * the header, rebate and line grid controls, then hands them to bindRoles so that the base handles
 * numbering, lookups, totals, commit and save. The list opens the editor through OpenForNew or
 * OpenForModify, and in modify mode loadStored fills the stored edits from the header record.
 * Adding a line checks the number, supplier and handler, then loads that supplier's stock rows
 * into the picker query and opens Fwxmx1. Commit and save run AdjustmentSteps through the base,
 * and print copies the header values into the adjustment report.
 */
#include "stock/Unittjwxz1.h"

#include "stock/AdjustmentSteps.h"
#include "stock/Unitdywxz1.h"
#include "stock/Unitwxmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/Unitdm1.h"
#include "documents/DocumentLines.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtCore/QLocale>

TFtjwxz* Ftjwxz = nullptr;

namespace
{

// Commit and save both show this refusal when the document has no lines. Printing uses its own
// shorter text for that case.
const QString NoLinesText = QStringLiteral("存货调价明细不可为空，请输入！");

// Formats a date in the default locale's short form. Both the document date and the rebate date go
// to the report as this text.
QString shortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// Some controls share a header cell. Edit1 and Edit11 share one, and each lookup shares its cell
// with its stored edit and its "..." button. The new-mode controls and the stored modify-mode ones
// take turns in the same place, which is why the InForce getters pick whichever is shown.
TFtjwxz::TFtjwxz(QWidget* parent) : TDocumentEditor(Kind(DocKind::PriceAdjustment), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjwxz",
         .caption = u"新增存货调价单",
         .width = 800,
         .height = 560,
         .title = &StaticText1,
         .controls =
             {
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 1}},
                 {.member = &Edit11, .name = "Edit11", .place = {A::Header, 0, 1},
                  .traits = T::GreyReadOnly},
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 3}, .traits = T::LongDate},
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"返利日期",
                  .place = {A::Header, 0, 5}},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"供应商",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DSghs1, .listField = u"jc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增客户资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 1},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 1}, .tip = u"新增员工资料"},
                 {.member = &ComboBox1, .name = "ComboBox1", .label = u"返利标志",
                  .place = {A::Header, 1, 3},
                  .items = {QStringLiteral("返讫"), QStringLiteral("欠款")}},
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00", .label = u"合计差价额",
                  .place = {A::Header, 1, 5}, .traits = T::GreyReadOnly},
                 {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"应返利=合计差价额",
                  .place = {A::Header, 2, 1}, .traits = T::GreyReadOnly},
                 {.member = &Edit6, .name = "Edit6", .text = u"0.00",
                  .label = u"本次返利（预返利）", .place = {A::Header, 2, 3},
                  .traits = T::MinusLeading | T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .text = u"0.00", .label = u"已返利",
                  .place = {A::Header, 2, 5}, .traits = T::GreyReadOnly},
                 {.member = &Edit2, .name = "Edit2", .text = u"0.00",
                  .label = u"欠款=应返利--已返利", .place = {A::Header, 3, 1},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit4, .name = "Edit4", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0}},
                 EditorText(u"金额单位为：元", {A::Under, 0, 1}),
                 EditorRowStretch(A::Under, 2),
                 EditorText(u"说明：1、差价=调前金额-调后金额", {A::Notes, 0, 0}),
                 EditorText(u"2、差价=0 表示双方互不欠款", {A::Notes, 0, 1}),
                 EditorText(u"3、差价>0(正数) 表示供应商欠本司款(返利时输入正数结算)",
                            {A::Notes, 0, 2}),
                 EditorText(u"4、差价<0(负数) 表示本司欠供应商款(返利时输入负数结算)",
                            {A::Notes, 0, 3}),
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
         .lineSource = &TDM1::DSwxzc,
         .lineColumns = {{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("调前单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("调前折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("调前金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("调前摘要"), 80},
                         {QStringLiteral("dj2"), QStringLiteral("调后单价"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("调后折扣"), 50},
                         {QStringLiteral("je2"), QStringLiteral("调后金额"), 70},
                         {QStringLiteral("bz2"), QStringLiteral("调后摘要"), 80},
                         {QStringLiteral("cje"), QStringLiteral("差价额"), 70},
                         {QStringLiteral("ck"), QStringLiteral("仓库"), 60}},
         .linesTitle = u"存货调价明细"});
    // clang-format on

    DocumentEditorRoles r;
    // The roles copy the control pointers, so this must come after BuildEditorLook has created
    // them. Assigning earlier would store null pointers.
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // SupplierInForce and HandlerInForce read this list by index, so the supplier entry must stay
    // first and the handler second. Each entry pairs a lookup with its stored edit, its header
    // column and its refusal text.
    r.lookups = {{DBLookupComboBox1, Edit10, QStringLiteral("ghs"),
                  QStringLiteral("供应商不可为空，请选择！")},
                 {DBLookupComboBox2, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit4;
    // Maps the rebate edits to the base's money roles. The on-screen labels state that 应返利 equals
    // the total difference and that 欠款 equals 应返利 minus 已返利.
    r.money = {.total = Edit7,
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
    // The total is summed from the cje column, the per-line price difference shown as 差价额 in the
    // grid.
    t.amountColumn = QStringLiteral("cje");
    t.deleteEmpty = QStringLiteral("没有存货调价明细可删除！");
    t.paidNowLabel = QStringLiteral("本次返利");
    // After this, the base and the InForce getters reach the controls only through roles().
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn7Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjwxz::SpeedButton1Click);
}

int TFtjwxz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    // The ShowModal result goes back to the list as the dialog result.
    return ShowModal(*this);
}

int TFtjwxz::OpenForModify(std::function<void()> writtenHook)
{
    // If PrepareModify refuses, the form is never shown. That happens when the list is empty, and
    // the refusal uses the kind's own message. mrNone tells the caller no dialog ran.
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

// Copies the stored header record into the modify-mode edits as text. Dates go through
// setDateText, and the number, supplier and handler land in the stored edits rather than the
// lookups.
void TFtjwxz::loadStored(Dataset& header)
{
    // Reads one column of the header record as a string.
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("flrq"));
    Edit10->setText(text("ghs"));
    ComboBox1->setText(text("flfs"));
    Edit3->setText(text("yjfl"));
    Edit5->setText(text("ygfl"));
    // Settled so far follows: the stored advance plus the rebates booked since.
    Edit6->setText(text("ybfl"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

// Index 0 is the supplier entry. The value comes from DBLookupComboBox1 while it is shown,
// otherwise from Edit10.
QString TFtjwxz::SupplierInForce() const
{
    return valueInForce(roles().lookups[0]);
}

// Index 1 is the handler entry, so the value comes from DBLookupComboBox2 or Edit9.
QString TFtjwxz::HandlerInForce() const
{
    return valueInForce(roles().lookups[1]);
}

// Only lookups that are visible are checked. In modify mode the lookups are hidden and the stored
// edits stand, so an empty hidden combo does not refuse. The supplier message is passed in because
// adding says 请选择 while commit and save say 请输入; the handler message is fixed. The supplier is
// checked before the handler, so only the first gap is reported.
bool TFtjwxz::headerChosen(const QString& supplierEmpty, const QString& caption)
{
    if (!DBLookupComboBox1->isHidden() && DBLookupComboBox1->text().isEmpty()) {
        Refuse(DBLookupComboBox1, supplierEmpty, caption, MsgIcon::Information);
        return false;
    }
    if (!DBLookupComboBox2->isHidden() && DBLookupComboBox2->text().isEmpty()) {
        Refuse(DBLookupComboBox2, QStringLiteral("经手人不可为空，请选择！"), caption,
               MsgIcon::Information);
        return false;
    }
    return true;
}

void TFtjwxz::BitBtn1Click()
{
    close();
}

// Commit requires a complete number as well as the supplier and handler. commitEdited then runs
// the adjustment steps under the same caption, refuses with NoLinesText when there are no lines,
// and is given BitBtn5Click as a callback.
void TFtjwxz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) ||
        !headerChosen(QStringLiteral("供应商不可为空，请输入！"), caption)) {
        return;
    }
    AdjustmentSteps steps(caption);
    commitEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

// Save checks only the supplier and handler before running the same AdjustmentSteps through
// saveEdited.
void TFtjwxz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!headerChosen(QStringLiteral("供应商不可为空，请输入！"), caption)) {
        return;
    }
    AdjustmentSteps steps(caption);
    saveEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

// Adding needs the number and the header first. The picker query is filtered by the supplier in
// force, and each new line is written with the editor's number in force.
void TFtjwxz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) ||
        !headerChosen(QStringLiteral("供应商不可为空，请选择！"), caption)) {
        return;
    }
    // Opens AQkcfx1 on the kcfx rows of that supplier, ordered by pp, gg and id. If no rows come
    // back, it refuses with the given text and the picker is not opened.
    if (!SelectForPicker(
            *DM1->AQkcfx1, QStringLiteral("SELECT * FROM kcfx WHERE ghs = ? order by pp,gg,id"),
            {SupplierInForce()}, QStringLiteral("该供应商没有商品可调价，请重新选择！"), caption)) {
        return;
    }
    // Passes this editor so that Fwxmx1 can read the supplier, number and amount limits from it
    // and append lines to it.
    Fwxmx1->OpenForAdd(this);
}

void TFtjwxz::BitBtn6Click()
{
    // The base deletes the current grid line. Its empty-case text was bound as t.deleteEmpty.
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjwxz::BitBtn7Click()
{
    ShowModal(*Fghsxx1);
}

void TFtjwxz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

// Printing stops if there are no lines or if PrintCapitals returns nothing. Otherwise the report
// takes the number, supplier and handler in force, the two dates in short form, and the rebate
// edits as they are shown.
void TFtjwxz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, QStringLiteral("调价明细不可为空，请输入！"))) {
        return;
    }
    // The capitals text is derived from the money total, the summed cje column, rather than read
    // from Edit7's text.
    const std::optional<QString> capitals = PrintCapitals(money().total());
    if (!capitals) {
        return;
    }
    FillAdjustmentReport(*Fdywxz1,
                         {.number = numberInForce(),
                          .date = shortDate(DateTimePicker1->date()),
                          .supplier = SupplierInForce(),
                          .rebateDate = shortDate(DateTimePicker2->date()),
                          .flag = ComboBox1->text(),
                          .due = Edit5->text(),
                          .paidNow = Edit6->text(),
                          .paid = Edit3->text(),
                          .owed = Edit2->text(),
                          .total = Edit7->text(),
                          .capitals = *capitals,
                          .operatorName = Edit8->text(),
                          .handler = HandlerInForce()},
                         FooterKind::Standard);
}
