/*
 * Records company payouts against payroll lines. The form shows one of two boxes. The single box
 * pays an entered amount on the current line. The batch box either settles every shown line in
 * full or pays one entered amount on each shown line whose company debt is not zero. Each change
 * goes through ChangeShownLines with a per-line lambda, and Ftjygz->ShowPaidTotal runs only when
 * that call succeeds.
 */
#include "accounts/Unitgsfk1.h"

#include "accounts/PayrollLineForms.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "documents/DocumentMoney.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFgsfk1* Fgsfk1 = nullptr;

namespace
{

const QString GsfkCaption = QStringLiteral("发款提示");
const QString GsfkZeroText = QStringLiteral("0.00");
// This word is both a combo item and the value compared in ComboBox1Change and BitBtn3Click, so
// all three uses must match exactly.
const QString SettledWord = QStringLiteral("发讫");

// Adds the amount to the settled pay and recomputes the company debt as due minus settled. For
// example, with due 3000 and settled 1000, paying 500 gives settled 1500 and debt 1500. Overpaying
// makes the debt negative, which the form's notes allow. The function always returns true, so
// every line it is applied to counts as changed.
bool pay(PayrollLine& line, Money amount)
{
    line.sjje += amount;
    line.gsqk = line.yjje - line.sjje;
    return true;
}

} // namespace

TFgsfk1::TFgsfk1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fgsfk1"));
    setWindowTitle(QStringLiteral("公司发款"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(500, 400);

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("发款方式"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("单个发款"), QStringLiteral("批量发款")});

    GroupBox1 = Named(new QGroupBox(QStringLiteral("单个发款"), this), "GroupBox1");
    // The panel supplies the line navigator and the bound fields, and the first field is kept as
    // DBEdit1.
    PayrollLinePanel panel = BuildPayrollLinePanel(GroupBox1);
    DBNavigator1 = panel.navigator;
    DBEdit1 = panel.fields[0];
    Edit1 = Named(new Edit(GsfkZeroText, GroupBox1), "Edit1");
    Edit1->setRefill(GsfkZeroText);
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn2");
    auto* single = new QVBoxLayout(GroupBox1);
    single->addLayout(panel.layout);
    auto* singleRow = new QHBoxLayout;
    singleRow->addWidget(new QLabel(QStringLiteral("本次发款"), GroupBox1));
    singleRow->addWidget(Edit1);
    singleRow->addStretch();
    singleRow->addWidget(BitBtn1);
    singleRow->addWidget(BitBtn2);
    single->addLayout(singleRow);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("批量发款"), this), "GroupBox2");
    ComboBox1 = Named(new ComboBox(GroupBox2), "ComboBox1");
    // 发讫 is the first item, and switching to batch mode selects it again.
    ComboBox1->addItems({SettledWord, QStringLiteral("欠款")});
    Edit2 = Named(new Edit(GsfkZeroText, GroupBox2), "Edit2");
    Edit2->setRefill(GsfkZeroText);
    BitBtn3 = Named(new BitBtn(QStringLiteral("确定"), GroupBox2), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("取消"), GroupBox2), "BitBtn4");
    auto* batch = new QVBoxLayout(GroupBox2);
    auto* batchRow = new QHBoxLayout;
    batchRow->addWidget(ComboBox1);
    batchRow->addWidget(new QLabel(QStringLiteral("本次发款"), GroupBox2));
    batchRow->addWidget(Edit2);
    batchRow->addStretch();
    batchRow->addWidget(BitBtn3);
    batchRow->addWidget(BitBtn4);
    batch->addLayout(batchRow);
    batch->addWidget(
        new QLabel(QStringLiteral("说明:发讫表示冲抵公司的欠款，不欠款！"), GroupBox2));
    batch->addWidget(new QLabel(QStringLiteral("欠款表示公司发一部分款，有欠款！"), GroupBox2));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    for (const char16_t* note :
         {u"说明：1、单个发款只对所选员工进行操作", u"2、批量发款是对当前员工进行操作",
          u"3、不限制负欠款，即公司的欠款可为负数", u"欠款为负数，说明员工欠公司的款",
          u"金额单位：元"}) {
        layout->addWidget(new QLabel(QString::fromUtf16(note), this));
    }

    connect(RadioGroup1, &RadioGroup::changed, this, &TFgsfk1::RadioGroup1Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFgsfk1::ComboBox1Change);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFgsfk1::BitBtn1Click);
    // Both cancel buttons only close the form; nothing is written.
    connect(BitBtn2, &QAbstractButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFgsfk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &QWidget::close);
}

void TFgsfk1::FormShow()
{
    // Each showing returns the form to single mode with a zero amount, whatever mode was last
    // used.
    RadioGroup1->setItemIndex(0);
    GroupBox1->show();
    GroupBox2->hide();
    Edit1->setText(GsfkZeroText);
}

void TFgsfk1::RadioGroup1Click()
{
    // Any item index other than 1 counts as single mode.
    const bool single = RadioGroup1->itemIndex() != 1;
    GroupBox1->setVisible(single);
    GroupBox2->setVisible(!single);
    if (single) {
        Edit1->setText(GsfkZeroText);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // ComboBox1Change is called directly so that Edit2 is zeroed and locked whether or not setText
    // emits changed.
    ComboBox1->setText(SettledWord);
    ComboBox1Change();
}

void TFgsfk1::ComboBox1Change()
{
    Edit2->setText(GsfkZeroText);
    // In 发讫 mode BitBtn3Click never reads Edit2, so the field is greyed and read-only. Choosing 欠款
    // makes it editable again.
    Edit2->setGreyReadOnly(ComboBox1->text() == SettledWord);
}

void TFgsfk1::BitBtn1Click()
{
    const PayrollLine line = CurrentPayrollLine();
    // A line whose id is 0 is skipped without any message.
    if (line.id == 0) {
        return;
    }
    // Only a debt of exactly zero is refused; a negative debt still allows paying.
    if (line.gsqk.isZero()) {
        Inform(QStringLiteral("公司未欠款，不可发款！请重新选择支付明细！"), GsfkCaption);
        return;
    }
    // An empty result ends the click with no further action.
    const std::optional<Money> amount =
        AmountOrRefuse(Edit1, QStringLiteral("本次发款"), GsfkCaption);
    if (!amount) {
        return;
    }
    // Only zero is rejected; the sign of the amount is not checked.
    if (amount->isZero()) {
        Refuse(Edit1, QStringLiteral("本次发款不可为0！请重新输入！"), GsfkCaption,
               MsgIcon::Information);
        return;
    }
    const Money paid = *amount;
    // LineScope::Current limits the change to the selected line. If the call reports no change,
    // the total, the message and the reset are all skipped.
    if (!ChangeShownLines(LineScope::Current, QStringLiteral("本次发款"),
                          [paid](PayrollLine& l) { return pay(l, paid); })) {
        return;
    }
    Ftjygz->ShowPaidTotal();
    ShowMessage(QStringLiteral("单个发款成功!"));
    Edit1->setText(GsfkZeroText);
    // The form stays open with a zeroed amount, ready for the next line.
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFgsfk1::BitBtn3Click()
{
    bool changed = false;
    // 发讫 sets the settled pay equal to the wage due and clears the debt on each shown line,
    // whatever was paid before. For example, due 3000 with settled 1000 becomes settled 3000 and
    // debt 0.
    if (ComboBox1->text() == SettledWord) {
        changed =
            ChangeShownLines(LineScope::Shown, QStringLiteral("本次发款"), [](PayrollLine& l) {
                l.sjje = l.yjje;
                l.gsqk = Money();
                return true;
            });
    } else {
        const std::optional<Money> amount =
            AmountOrRefuse(Edit2, QStringLiteral("本次发款"), GsfkCaption);
        if (!amount) {
            return;
        }
        if (amount->isZero()) {
            Refuse(Edit2, QStringLiteral("本次发款不可为0！请重新输入！"), GsfkCaption,
                   MsgIcon::Information);
            return;
        }
        const Money paid = *amount;
        // Because && stops early, lines with zero debt return false before pay runs. For example,
        // paying 500 on lines with debts of 1000, 0 and −200 changes the first to 500 and the
        // third to −700, and leaves the second as it was.
        changed =
            ChangeShownLines(LineScope::Shown, QStringLiteral("本次发款"),
                             [paid](PayrollLine& l) { return !l.gsqk.isZero() && pay(l, paid); });
    }
    // If nothing changed, the form stays open with no refresh and no message.
    if (!changed) {
        return;
    }
    Ftjygz->ShowPaidTotal();
    ShowMessage(QStringLiteral("批量发款成功!"));
    // Unlike single mode, batch mode closes the form after a successful payout.
    close();
}
