/*
 * A commission dialog that adds sales commission to payroll lines. The user ticks one or more
 * bases (units sold with a set amount, sales rate, profit rate), enters their values, picks a
 * sale-date range, and chooses single or batch mode. ratesOrRefuse checks the ticked entries and
 * builds a CommissionRates in which only the ticked members are set. Single mode reads the sales
 * of the current line's staff member through SalesOf, computes Commission under WithinRange, and
 * adds it to that line. Batch mode reads the sales of all handlers once through SalesByHandler and
 * matches them to each shown line by ygxm. Both modes write through addCommission, and a data
 * error stops either mode before any line changes.
 */
#include "accounts/Unitygjk1.h"

#include "accounts/PayrollLineForms.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "documents/DocumentMoney.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <tuple>

TFygjk1* Fygjk1 = nullptr;

namespace
{

// Used for the window caption of every prompt this form shows.
const QString YgjkCaption = QStringLiteral("结算提示");
// The zero text is the start value and refill of the three edits, and ratesOrRefuse treats it as
// "not entered".
const QString YgjkZeroText = QStringLiteral("0.00");

// Adds the commission to a line: ywtc and yjje rise by it, gsqk follows.
bool addCommission(PayrollLine& line, Money commission)
{
    line.ywtc += commission;
    line.yjje += commission;
    // Example: with yjje 3000 and sjje 2500, a commission of 150 raises ywtc by 150 and yjje to
    // 3150, so gsqk becomes 650.
    line.gsqk = line.yjje - line.sjje;
    // It always returns true, so in single mode the current line is always changed.
    return true;
}

} // namespace

TFygjk1::TFygjk1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fygjk1"));
    setWindowTitle(QStringLiteral("业绩提成"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(520, 460);

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("提成录入方式"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("单个录入"), QStringLiteral("批量录入")});

    auto* ways = new QGroupBox(QStringLiteral("提成结算方式"), this);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按销售量提成"), ways), "CheckBox1");
    CheckBox2 = Named(new CheckBox(QStringLiteral("按销售额提成"), ways), "CheckBox2");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按利润额提成"), ways), "CheckBox3");
    Edit1 = Named(new Edit(YgjkZeroText, ways), "Edit1");
    Edit2 = Named(new Edit(YgjkZeroText, ways), "Edit2");
    Edit3 = Named(new Edit(YgjkZeroText, ways), "Edit3");
    auto* waysLayout = new QGridLayout(ways);
    // Each row ties a checkbox to its caption and its edit, so one loop lays out rows 0 to 2. The
    // note about adding the bases together then spans all three columns of row 3.
    const std::tuple<CheckBox*, const char16_t*, Edit*> rows[] = {
        {CheckBox1, u"提成额（具体金额）", Edit1},
        {CheckBox2, u"提成率（100%）", Edit2},
        {CheckBox3, u"提成率（100%）", Edit3}};
    int row = 0;
    for (const auto& [box, text, edit] : rows) {
        edit->setRefill(YgjkZeroText);
        waysLayout->addWidget(box, row, 0);
        waysLayout->addWidget(new QLabel(QString::fromUtf16(text), ways), row, 1);
        waysLayout->addWidget(edit, row, 2);
        ++row;
    }
    waysLayout->addWidget(new QLabel(QStringLiteral("如多选，则提成额会各项相加"), ways), row, 0, 1,
                          3);

    auto* range = new QGroupBox(QStringLiteral("提成结算范围"), this);
    DateTimePicker1 = Named(new DateTimePicker(range), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(range), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->addWidget(new QLabel(QStringLiteral("选择销售日期范围"), range));
    rangeLayout->addWidget(DateTimePicker1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("至"), range));
    rangeLayout->addWidget(DateTimePicker2);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("单个录入提成"), this), "GroupBox1");
    PayrollLinePanel panel = BuildPayrollLinePanel(GroupBox1);
    DBNavigator1 = panel.navigator;
    DBEdit1 = panel.fields[0];
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn2");
    auto* single = new QVBoxLayout(GroupBox1);
    single->addLayout(panel.layout);
    single->addWidget(
        new QLabel(QStringLiteral("“单个录入提成”表示对选中员工进行录入操作"), GroupBox1));
    auto* singleButtons = new QHBoxLayout;
    singleButtons->addStretch();
    singleButtons->addWidget(BitBtn1);
    singleButtons->addWidget(BitBtn2);
    single->addLayout(singleButtons);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("批量录入提成"), this), "GroupBox2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("确定"), GroupBox2), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("取消"), GroupBox2), "BitBtn4");
    auto* batch = new QVBoxLayout(GroupBox2);
    batch->addWidget(
        new QLabel(QStringLiteral("“批量录入提成”表示对当前员工进行录入操作"), GroupBox2));
    // This note matches the batch lambda, which passes over staff with no sales rows.
    batch->addWidget(new QLabel(QStringLiteral("对没有提成的员工，自动不录入"), GroupBox2));
    auto* batchButtons = new QHBoxLayout;
    batchButtons->addStretch();
    batchButtons->addWidget(BitBtn3);
    batchButtons->addWidget(BitBtn4);
    batch->addLayout(batchButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(ways);
    layout->addWidget(range);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(new QLabel(QStringLiteral("金额单位：元"), this));

    connect(RadioGroup1, &RadioGroup::changed, this, &TFygjk1::RadioGroup1Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFygjk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFygjk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &QWidget::close);
}

// Each showing resets both dates to today, unticks every base, and zeroes every edit. It then
// calls RadioGroup1Click itself, so the visible box matches index 0.
void TFygjk1::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    for (CheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
        box->setChecked(false);
    }
    for (Edit* edit : {Edit1, Edit2, Edit3}) {
        edit->setText(YgjkZeroText);
    }
    RadioGroup1->setItemIndex(0);
    RadioGroup1Click();
}

void TFygjk1::RadioGroup1Click()
{
    // Any index other than 1 counts as single mode.
    const bool single = RadioGroup1->itemIndex() != 1;
    GroupBox1->setVisible(single);
    GroupBox2->setVisible(!single);
}

std::optional<CommissionRates> TFygjk1::ratesOrRefuse()
{
    // Nothing is computed unless at least one base is ticked.
    if (!CheckBox1->isChecked() && !CheckBox2->isChecked() && !CheckBox3->isChecked()) {
        Inform(QStringLiteral("请选择提成结算方式！"), YgjkCaption);
        return std::nullopt;
    }
    struct Entry {
        CheckBox* box;
        Edit* edit;
        const char16_t* emptyText;
        const char16_t* label;
        // This pointer to a member lets one loop fill whichever of the three optional rates
        // belongs to the entry.
        std::optional<Money> CommissionRates::*rate;
    };
    const Entry entries[] = {
        {CheckBox1, Edit1, u"请输入提成额！", u"提成额", &CommissionRates::perUnit},
        {CheckBox2, Edit2, u"请输入提成率！", u"提成率", &CommissionRates::salesRate},
        {CheckBox3, Edit3, u"请输入提成率！", u"提成率", &CommissionRates::profitRate}};
    // Only the exact text "0.00" counts as not entered; "0" passes and adds nothing.
    for (const Entry& e : entries) {
        // This pass covers every ticked box before any parsing, so a "0.00" in one ticked edit is
        // reported before a bad number in another.
        if (e.box->isChecked() && e.edit->text() == YgjkZeroText) {
            Refuse(e.edit, QString::fromUtf16(e.emptyText), YgjkCaption, MsgIcon::Information);
            return std::nullopt;
        }
    }
    CommissionRates rates;
    // Unticked bases leave their member as nullopt. For example, ticking only the two rate boxes
    // leaves perUnit empty.
    for (const Entry& e : entries) {
        if (!e.box->isChecked()) {
            continue;
        }
        const std::optional<Money> value =
            AmountOrRefuse(e.edit, QString::fromUtf16(e.label), YgjkCaption);
        if (!value) {
            return std::nullopt;
        }
        // A sign with nothing to count ("-0") is no rate either.
        if (value->isZero() && e.edit->text().startsWith(u'-')) {
            Refuse(
                e.edit,
                QStringLiteral("“%1”不是有效的金额，请重新输入！").arg(QString::fromUtf16(e.label)),
                YgjkCaption, MsgIcon::Information);
            return std::nullopt;
        }
        // The value is stored only after it has parsed and passed the "-0" check.
        rates.*e.rate = *value;
    }
    return rates;
}

void TFygjk1::BitBtn1Click()
{
    const std::optional<CommissionRates> rates = ratesOrRefuse();
    if (!rates) {
        return;
    }
    // An id of 0 is taken to mean there is no current line, and the click ends silently.
    const PayrollLine line = CurrentPayrollLine();
    if (line.id == 0) {
        return;
    }
    SalesSums sums;
    try {
        // Sales are looked up by the line's ygxm over the picked range. A DataError is shown, and
        // nothing is written.
        sums = SalesOf(DM1->ADOC1, line.ygxm, DateTimePicker1->date(), DateTimePicker2->date());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // A staff member with no sales rows in the range is refused, rather than being given a zero
    // commission.
    if (sums.rows == 0) {
        Inform(QStringLiteral("该员工没提成可结算，请重新选择员工或结算范围！"), YgjkCaption);
        return;
    }
    Money commission;
    // If WithinRange returns false, the click ends with no line changed; its refusal is attached
    // to Edit1 and 提成额 whichever base was used.
    if (!WithinRange(Edit1, QStringLiteral("提成额"), YgjkCaption,
                     [&] { commission = Commission(sums, *rates); })) {
        return;
    }
    // Only the current line receives the commission.
    if (!ChangeShownLines(LineScope::Current, QStringLiteral("提成额"),
                          [commission](PayrollLine& l) { return addCommission(l, commission); })) {
        return;
    }
    ShowMessage(QStringLiteral("单个录入提成成功！"));
}

void TFygjk1::BitBtn3Click()
{
    const std::optional<CommissionRates> rates = ratesOrRefuse();
    if (!rates) {
        return;
    }
    // One pass over the sales of the range, folded per handler.
    QHash<QString, SalesSums> sales;
    try {
        // The result is keyed by handler name and matched against each shown line's ygxm in the
        // lambda below.
        sales = SalesByHandler(DM1->ADOC1, DateTimePicker1->date(), DateTimePicker2->date());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // The rates are copied into the lambda, while the sales map is captured by reference; the map
    // outlives the ChangeShownLines call.
    const CommissionRates r = *rates;
    if (!ChangeShownLines(LineScope::Shown, QStringLiteral("提成额"), [&sales, r](PayrollLine& l) {
            const auto found = sales.constFind(l.ygxm);
            // A line whose name has no entry, or whose entry has no rows, makes the lambda return
            // false without changing the line.
            if (found == sales.constEnd() || found->rows == 0) {
                return false;
            }
            return addCommission(l, Commission(*found, r));
        })) {
        return;
    }
    // Batch mode closes after success, while single mode stays open for further entries.
    ShowMessage(QStringLiteral("批量录入提成成功！"));
    close();
}
