/*
 * A deduction dialog that subtracts an entered amount from payroll lines, either from the current
 * line or from every line shown. A radio group switches between two group boxes, and each box has
 * its own amount edit, note edit, confirm button and cancel button. Both confirm buttons go
 * through deduct. It refuses an unreadable or zero amount, changes each line in scope through
 * ChangeShownLines, and then asks Ftjygz to refresh its paid total. Single mode clears its edits
 * and stays open for the next entry, while batch mode closes after one run.
 */
#include "accounts/Unityghk1.h"

#include "accounts/PayrollLineForms.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "documents/DocumentMoney.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFyghk1* Fyghk1 = nullptr;

namespace
{

// The same zero text is the starting value of both amount edits and the refill passed to them
// below.
const QString YghkCaption = QStringLiteral("扣款提示");
const QString YghkZeroText = QStringLiteral("0.00");

// Builds the two label-and-edit rows shared by both modes. The labels are parented to the given
// box, and the caller must place the returned grid in a layout.
QGridLayout* entryRows(QWidget* parent, Edit* amount, Edit* note)
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("本次扣款"), parent), 0, 0);
    grid->addWidget(amount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("扣款说明"), parent), 1, 0);
    grid->addWidget(note, 1, 1);
    return grid;
}

} // namespace

TFyghk1::TFyghk1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fyghk1"));
    setWindowTitle(QStringLiteral("公司扣款"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(500, 400);

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("扣款方式"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("单个扣款"), QStringLiteral("批量扣款")});

    GroupBox1 = Named(new QGroupBox(QStringLiteral("单个扣款"), this), "GroupBox1");
    // Only the first field of the panel is kept as DBEdit1; the rest of the panel is reached
    // through panel.layout.
    PayrollLinePanel panel = BuildPayrollLinePanel(GroupBox1);
    DBNavigator1 = panel.navigator;
    DBEdit1 = panel.fields[0];
    Edit1 = Named(new Edit(YghkZeroText, GroupBox1), "Edit1");
    Edit2 = Named(new Edit(GroupBox1), "Edit2");
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn2");
    auto* single = new QVBoxLayout(GroupBox1);
    single->addLayout(panel.layout);
    single->addLayout(entryRows(GroupBox1, Edit1, Edit2));
    auto* singleButtons = new QHBoxLayout;
    singleButtons->addStretch();
    singleButtons->addWidget(BitBtn1);
    singleButtons->addWidget(BitBtn2);
    single->addLayout(singleButtons);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("批量扣款"), this), "GroupBox2");
    Edit3 = Named(new Edit(YghkZeroText, GroupBox2), "Edit3");
    Edit4 = Named(new Edit(GroupBox2), "Edit4");
    BitBtn3 = Named(new BitBtn(QStringLiteral("确定"), GroupBox2), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("取消"), GroupBox2), "BitBtn4");
    auto* batch = new QVBoxLayout(GroupBox2);
    batch->addLayout(entryRows(GroupBox2, Edit3, Edit4));
    auto* batchButtons = new QHBoxLayout;
    batchButtons->addStretch();
    batchButtons->addWidget(BitBtn3);
    batchButtons->addWidget(BitBtn4);
    batch->addLayout(batchButtons);
    // Only the two amount edits get the zero text as refill; the note edits get none.
    for (Edit* amount : {Edit1, Edit3}) {
        amount->setRefill(YghkZeroText);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    for (const char16_t* note : {u"说明：1、单个扣款只对所选员工进行操作",
                                 u"2、批量扣款是对当前员工进行操作", u"金额单位：元"}) {
        layout->addWidget(new QLabel(QString::fromUtf16(note), this));
    }

    // Both cancel buttons close the form directly, with no reset of the edits.
    connect(RadioGroup1, &RadioGroup::changed, this, &TFyghk1::RadioGroup1Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFyghk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFyghk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &QWidget::close);
}

// Each showing starts in single mode and resets only the single edits. The batch edits are reset
// when RadioGroup1Click switches to batch.
void TFyghk1::FormShow()
{
    RadioGroup1->setItemIndex(0);
    GroupBox1->show();
    GroupBox2->hide();
    Edit1->setText(YghkZeroText);
    Edit2->clear();
}

void TFyghk1::RadioGroup1Click()
{
    // Any index other than 1 counts as single, including an index with nothing selected.
    const bool single = RadioGroup1->itemIndex() != 1;
    GroupBox1->setVisible(single);
    GroupBox2->setVisible(!single);
    Edit* amount = single ? Edit1 : Edit3;
    // Switching mode resets the amount and note of the box now shown, then puts the cursor in its
    // amount.
    amount->setText(YghkZeroText);
    (single ? Edit2 : Edit4)->clear();
    amount->setFocus(Qt::OtherFocusReason);
}

bool TFyghk1::deduct(LineScope scope, Edit* amountEdit, Edit* noteEdit)
{
    // A nullopt means AmountOrRefuse has already refused the entry, so the only task here is to
    // stop.
    const std::optional<Money> amount =
        AmountOrRefuse(amountEdit, QStringLiteral("本次扣款"), YghkCaption);
    if (!amount) {
        return false;
    }
    // A readable zero such as "0.00" is refused separately, so a deduction of nothing is never
    // written.
    if (amount->isZero()) {
        Refuse(amountEdit, QStringLiteral("本次扣款不可为0！请重新输入！"), YghkCaption,
               MsgIcon::Information);
        return false;
    }
    // The amount and note are copied into the lambda by value, so later edits to the fields cannot
    // change a run already in progress.
    const Money d = *amount;
    const QString note = noteEdit->text();
    // Example: a line with kjje 0, yjje 3000 and sjje 2000, given a deduction of 200, ends with
    // kjje 200, yjje 2800 and gsqk 800.
    if (!ChangeShownLines(scope, QStringLiteral("本次扣款"), [d, note](PayrollLine& l) {
            l.kjje += d;
            l.yjje -= d;
            l.gsqk = l.yjje - l.sjje;
            l.kjbz = note;
            return true;
        })) {
        return false;
    }
    // The paid total is refreshed only after a successful change; a refusal or a failed write
    // returns before this point.
    Ftjygz->ShowPaidTotal();
    return true;
}

void TFyghk1::BitBtn1Click()
{
    // Single mode changes only the current line. On success the fields are reset and focused so
    // the next deduction can be entered without reopening the form.
    if (!deduct(LineScope::Current, Edit1, Edit2)) {
        return;
    }
    ShowMessage(QStringLiteral("单个扣款成功!"));
    Edit1->setText(YghkZeroText);
    Edit2->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFyghk1::BitBtn3Click()
{
    // Batch mode applies the same amount and note to every shown line, then closes the form.
    if (!deduct(LineScope::Shown, Edit3, Edit4)) {
        return;
    }
    ShowMessage(QStringLiteral("批量扣款成功!"));
    close();
}
