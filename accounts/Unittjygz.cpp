/*
 * Edits one payroll document, with a line per staff member, in both new and modify modes. The
 * constructor lays the form out from a control table. bindRoles then hands the number, date,
 * lookup, total, grid and button roles to TDocumentEditor, which calls back into loadStored,
 * prepareNewValues and linesChanged. Commit and modify-save both build the header with
 * headerFromEdits and run PayrollSteps through the base, once the handler is chosen and lines
 * exist. The line, commission, payment and deduction buttons open other modal forms, and the two
 * print buttons fill report labels before calling ShopReportHeader.
 */
#include "accounts/Unittjygz.h"

#include "accounts/PayrollRules.h"
#include "accounts/Unitdyygz1.h"
#include "accounts/Unitdyygz3.h"
#include "accounts/Unitgsfk1.h"
#include "accounts/Unitygjk1.h"
#include "accounts/Unityghk1.h"
#include "accounts/Unitygmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtCore/QLocale>

TFtjygz* Ftjygz = nullptr;

namespace
{

// Shown as the total on a new document and again after each successful commit.
const QString TjygzZeroText = QStringLiteral("0.00");

// Formats in the default QLocale's short form, so printed dates follow the locale settings rather
// than the stored date text.
QString shortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// Edit1 and Edit2 get the same header place. The roles below bind Edit1 as the number being typed
// and Edit2 as the stored number, which loadStored fills. The grid shows DSygzc of TDM1 with the
// listed columns.
TFtjygz::TFtjygz(QWidget* parent) : TDocumentEditor(Kind(DocKind::Payroll), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjygz",
         .caption = u"新增职员工资支付单",
         .width = 800,
         .height = 540,
         .title = &StaticText1,
         .controls =
             {
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 1}, .traits = T::LongDate},
                 {.member = &DateTimePicker2, .name = "DateTimePicker2", .label = u"支付日期",
                  .place = {A::Header, 0, 5}, .traits = T::LongDate},
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 3}},
                 {.member = &Edit2, .name = "Edit2", .place = {A::Header, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &Edit10, .name = "Edit10", .label = u"支付说明",
                  .place = {A::Header, 1, 1, 5}},
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit3, .name = "Edit3", .place = {A::People, 0, 4},
                  .traits = T::Hidden},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 2},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 3}, .tip = u"新增员工资料"},
                 EditorRowStretch(A::People, 5),
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00",
                  .label = u"支付金额=合计实结金额", .place = {A::Under, 0, 3},
                  .traits = T::GreyReadOnly},
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0}},
                 EditorText(u"金额单位为：元", {A::Under, 0, 1}),
                 EditorRowStretch(A::Under, 2),
                 EditorText(u"操作一：增加明细", {A::Steps, 0, 0}),
                 EditorText(u"操作二：业绩提成", {A::Steps, 0, 1}),
                 EditorText(u"操作三：公司发款或扣款", {A::Steps, 0, 2}),
                 EditorText(u"操作四：提交单据", {A::Steps, 0, 3}),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"业绩提成",
                  .place = {A::Buttons, 0, 2}},
                 {.member = &BitBtn8, .name = "BitBtn8", .text = u"公司发款",
                  .place = {A::Buttons, 0, 3}},
                 {.member = &BitBtn9, .name = "BitBtn9", .text = u"公司扣款",
                  .place = {A::Buttons, 0, 4}},
                 EditorRowStretch(A::Buttons, 5),
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 6}},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 7}},
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印支付单",
                  .place = {A::Buttons, 0, 8}},
                 {.member = &BitBtn10, .name = "BitBtn10", .text = u"打印工资单",
                  .place = {A::Buttons, 0, 9}},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 10}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DSygzc,
         .lineColumns = {{QStringLiteral("ygxm"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("ygxb"), QStringLiteral("性别"), 40},
                         {QStringLiteral("jbgz"), QStringLiteral("基本工资"), 65},
                         {QStringLiteral("fjgz"), QStringLiteral("附加工资"), 65},
                         {QStringLiteral("gdbt"), QStringLiteral("固定补贴"), 65},
                         {QStringLiteral("ywtc"), QStringLiteral("业绩提成"), 65},
                         {QStringLiteral("kjje"), QStringLiteral("扣减款项"), 65},
                         {QStringLiteral("kjbz"), QStringLiteral("扣减说明"), 80},
                         {QStringLiteral("yjje"), QStringLiteral("应结薪资"), 65},
                         {QStringLiteral("sjje"), QStringLiteral("实结薪资"), 65},
                         {QStringLiteral("gsqk"), QStringLiteral("公司欠款"), 65},
                         {QStringLiteral("ygqz"), QStringLiteral("员工签字"), 60}},
         .linesTitle = u"工资支付明细",
         .stepsTitle = u"步骤说明"});
    // clang-format on

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit2;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    // The single lookup: the handler combo, Edit9 for its stored value and the sh header column,
    // with the message lookupsChosen shows when nothing is chosen. BitBtn3Click reads this entry
    // through roles().lookups.front().
    r.lookups = {{DBLookupComboBox1, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit3;
    r.money = {.total = Edit7};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    // sjje, the paid wage of a line, is the column used as the line amount; it is the same column
    // the Edit7 total adds up.
    t.amountColumn = QStringLiteral("sjje");
    t.deleteEmpty = QStringLiteral("没有工资支付明细可删除！");
    t.deleteTestsLookups = 0;
    t.headerMoney = false;
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjygz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjygz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjygz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjygz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjygz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjygz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjygz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjygz::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFtjygz::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjygz::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjygz::SpeedButton1Click);
}

// Resets the editor for a new document with the given hook, then shows it modally and returns the
// modal result.
int TFtjygz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjygz::OpenForModify(std::function<void()> writtenHook)
{
    // When PrepareModify refuses (it is given the kind's empty-list text), the form is never shown
    // and mrNone is returned.
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

// Base hook for a new document: an empty payment note and a zero total until linesChanged
// recomputes it.
void TFtjygz::prepareNewValues()
{
    Edit10->clear();
    Edit7->setText(TjygzZeroText);
}

// Base hook for modify mode: copies the stored header columns into the edits. The stored number dh
// goes to Edit2, not Edit1, and both dates are set from their text.
void TFtjygz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit2->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("zcrq"));
    Edit10->setText(text("bz"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

// Base hook on any line change; it keeps Edit7 equal to the lines' paid total.
void TFtjygz::linesChanged()
{
    ShowPaidTotal();
}

void TFtjygz::ShowPaidTotal()
{
    // Sums the current line dataset through PaidTotal and shows the result as text. For example,
    // lines paying 1200 and 850.5 give 2050.5.
    Edit7->setText(PaidTotal(lineDataset()).toText());
}

// Reselects the lines in force first, then locates the staff member by the ygxm name column. An
// empty name leaves the current line wherever the reselect put it.
void TFtjygz::ReselectLines(const QString& currentName)
{
    selectLinesInForce();
    if (!currentName.isEmpty()) {
        lineDataset().locate(QStringLiteral("ygxm"), currentName);
    }
}

// dh and kdrq are written only in New mode, so a modify-save never changes the number or the
// billing date. The payment date, note, total, operator and handler lookup are written in both
// modes.
DocumentHeader TFtjygz::headerFromEdits() const
{
    DocumentHeader h;
    if (mode() == EditorMode::New) {
        h.set(QStringLiteral("dh"), Edit1->text());
        h.set(QStringLiteral("kdrq"), DateTimePicker1->dateText());
    }
    h.set(QStringLiteral("zcrq"), DateTimePicker2->dateText());
    h.set(QStringLiteral("bz"), Edit10->text());
    // The total is what the kept lines paid, as exact money (the steps write it again
    // inside the transaction from the rows themselves).
    h.set(QStringLiteral("hjje"), MoneyValue(PaidTotal(lineDataset())));
    h.set(QStringLiteral("zd"), Edit8->text());
    // Adds the lookup roles to the header; the only one bound is the handler, under sh.
    putLookups(h);
    return h;
}

void TFtjygz::BitBtn1Click()
{
    close();
}

// Commit needs a complete number and a chosen handler. With no lines, the user is told so and sent
// to the add-line form. After runCommit succeeds, the form is reset for the next document: note
// cleared, both dates set to today, a new number prefilled for today, lines reselected and the
// total zeroed.
void TFtjygz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("工资支付明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    PayrollSteps steps;
    if (!runCommit(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().commitSuccessText.toString());
    const QDate today = QDate::currentDate();
    Edit10->clear();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    Edit1->setText(DocumentNumber::Prefill(kind().prefixText(), today));
    selectLinesInForce();
    // After the number, so that the fixed start text shows.
    Edit7->setText(TjygzZeroText);
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Modify-save checks only the handler, unlike commit, since headerFromEdits writes no number in
// modify mode. With no lines it informs the user and opens the add-line form, which still checks
// the number itself. On success it closes the editor.
void TFtjygz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("支付明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    PayrollSteps steps;
    if (!runModifySave(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().modifySuccessText.toString());
    close();
}

// Refuses while the number is incomplete, then shows the line form Fygmx1 modally.
void TFtjygz::BitBtn5Click()
{
    if (!numberComplete(QStringLiteral("增加提示"))) {
        return;
    }
    ShowModal(*Fygmx1);
}

void TFtjygz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

// Shared by the commission, payment and deduction buttons. With no line in the dataset it warns
// under the caller's caption and does not open the form.
void TFtjygz::openLineMoneyForm(Form& form, const QString& caption)
{
    if (lineDataset().isEmpty()) {
        MessageBox(QStringLiteral("支付明细不可为空，请输入！"), caption, MsgIcon::Warning);
        return;
    }
    ShowModal(form);
}

void TFtjygz::BitBtn7Click()
{
    openLineMoneyForm(*Fygjk1, QStringLiteral("提成警告"));
}

void TFtjygz::BitBtn8Click()
{
    openLineMoneyForm(*Fgsfk1, QStringLiteral("发款警告"));
}

void TFtjygz::BitBtn9Click()
{
    openLineMoneyForm(*Fyghk1, QStringLiteral("扣款警告"));
}

// Opens the staff setup form Fygsz1 modally, from the "..." button beside the handler.
void TFtjygz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

// Returns true when the line dataset is empty and the print was refused; both print buttons stop
// in that case.
bool TFtjygz::refuseNoLinesToPrint()
{
    return RefuseEmptyReport(lineDataset(), QStringLiteral("支付明细不可为空，请输入！"));
}

// Payment slip: fills the report's labels from the number in force, both dates in short locale
// form, the note, operator, the handler's value in force and the total. It then builds the header
// with the standard footer. A DataError from that step is shown as a print warning instead of
// propagating.
void TFtjygz::BitBtn3Click()
{
    if (refuseNoLinesToPrint()) {
        return;
    }
    TFdyygz1& r = *Fdyygz1;
    r.dh->setText(numberInForce());
    r.kdrq->setText(shortDate(DateTimePicker1->date()));
    r.zcrq->setText(shortDate(DateTimePicker2->date()));
    r.bz->setText(Edit10->text());
    r.zd->setText(Edit8->text());
    r.sh->setText(valueInForce(roles().lookups.front()));
    r.je->setText(Edit7->text());
    try {
        ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                         QStringLiteral("职员工资支付单"), FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

// Wage slip: only the total and the title label are filled, and the header gets no footer. A
// DataError is reported the same way as for the payment slip.
void TFtjygz::BitBtn10Click()
{
    if (refuseNoLinesToPrint()) {
        return;
    }
    TFdyygz3& r = *Fdyygz3;
    r.je->setText(Edit7->text());
    try {
        ShopReportHeader(r, {.QRLabel1 = r.QRLabel1}, QStringLiteral("职员工资单"),
                         FooterKind::None);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}
