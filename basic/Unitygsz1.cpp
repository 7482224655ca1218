/*
 * Maintains the staff table through DM1's staff table, with a grid and navigator, an entry box and
 * a button row. setMode keeps the two modes in button states, and modifyMode reads them back. In
 * new mode 提交 requires a name not already present and valid wage amounts, then appends and posts.
 * In modify mode 保存 repeats the checks except the name test and edits the current row in place.
 * Selection changes reload the entry only in modify mode. Both showing and closing clear the
 * table's filter and reopen it.
 */
#include "basic/Unitygsz1.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitsjdc1.h"
#include "core/Unitdm1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFygsz1* Fygsz1 = nullptr;

TFygsz1::TFygsz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fygsz1"));
    setWindowTitle(QStringLiteral("职员资料"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(760, 560);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("xm"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("xb"), QStringLiteral("性别"), 40},
                         {QStringLiteral("bm"), QStringLiteral("所属部门"), 80},
                         {QStringLiteral("zw"), QStringLiteral("职务"), 70},
                         {QStringLiteral("dh"), QStringLiteral("电话"), 90},
                         {QStringLiteral("sj"), QStringLiteral("手机"), 90},
                         {QStringLiteral("zd"), QStringLiteral("住址"), 120},
                         {QStringLiteral("rzrq"), QStringLiteral("入职日期"), 80},
                         {QStringLiteral("jbgz"), QStringLiteral("基本工资"), 70},
                         {QStringLiteral("fjgz"), QStringLiteral("附加工资"), 70},
                         {QStringLiteral("gdbt"), QStringLiteral("固定补贴"), 70}});
    DBGrid1->setToolTip(QStringLiteral("双击数据表，可录入修改信息"));
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // The grid and navigator are bound only if the data module exists when the form is built.
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSygsz1);
        DBNavigator1->setDataSource(DM1->DSygsz1);
    }

    GroupBox1 = Named(new QGroupBox(QStringLiteral("新增职员资料"), this), "GroupBox1");
    Edit1 = Named(new Edit(GroupBox1), "Edit1");
    ComboBox1 = Named(new ComboBox(GroupBox1), "ComboBox1");
    // Two choices, and BitBtn2Click selects the first.
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    Edit2 = Named(new Edit(GroupBox1), "Edit2");
    Edit3 = Named(new Edit(GroupBox1), "Edit3");
    Edit4 = Named(new Edit(GroupBox1), "Edit4");
    Edit5 = Named(new Edit(GroupBox1), "Edit5");
    Edit6 = Named(new Edit(GroupBox1), "Edit6");
    DateTimePicker1 = Named(new DateTimePicker(GroupBox1), "DateTimePicker1");
    Edit7 = Named(new Edit(GroupBox1), "Edit7");
    Edit8 = Named(new Edit(GroupBox1), "Edit8");
    Edit9 = Named(new Edit(GroupBox1), "Edit9");
    // Wage fields get the two-decimal format, and BitBtn2Click resets them to 0.00.
    for (Edit* wage : {Edit7, Edit8, Edit9}) {
        wage->setNumeric(QStringLiteral("0.00"));
    }
    CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), GroupBox1), "CheckBox1");
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("重填"), GroupBox1), "BitBtn2");
    BitBtn7 = Named(new BitBtn(QStringLiteral("保存"), GroupBox1), "BitBtn7");
    BitBtn8 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn8");

    auto* fields = new QGridLayout;
    // Each logical column takes two grid columns, label at 2c and control at 2c+1. For example,
    // column 2 puts its label in grid column 4 and its control in 5.
    const auto place = [&](const char16_t* label, QWidget* control, int row, int column) {
        fields->addWidget(new QLabel(QString::fromUtf16(label), GroupBox1), row, column * 2);
        fields->addWidget(control, row, column * 2 + 1);
    };
    place(u"姓名*", Edit1, 0, 0);
    place(u"性别", ComboBox1, 0, 1);
    place(u"所属部门", Edit2, 0, 2);
    place(u"职务", Edit3, 1, 0);
    place(u"电话", Edit4, 1, 1);
    place(u"手机", Edit5, 1, 2);
    place(u"住址", Edit6, 2, 0);
    place(u"入职日期", DateTimePicker1, 2, 1);
    place(u"基本工资", Edit7, 3, 0);
    place(u"附加工资", Edit8, 3, 1);
    place(u"固定补贴", Edit9, 3, 2);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(CheckBox1);
    entryButtons->addWidget(new QLabel(QStringLiteral("带“*”为必填项"), GroupBox1));
    entryButtons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn7, BitBtn8}) {
        entryButtons->addWidget(b);
    }
    auto* box = new QVBoxLayout(GroupBox1);
    box->addLayout(fields);
    box->addLayout(entryButtons);

    BitBtn6 = Named(new BitBtn(QStringLiteral("新增"), this), "BitBtn6");
    BitBtn5 = Named(new BitBtn(QStringLiteral("修改"), this), "BitBtn5");
    BitBtn4 = Named(new BitBtn(QStringLiteral("删除"), this), "BitBtn4");
    BitBtn9 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn9");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("职员资料设置"), this));
    layout->addWidget(DBGrid1, 1);
    auto* gridNote = new QHBoxLayout;
    gridNote->addWidget(DBNavigator1);
    gridNote->addStretch();
    gridNote->addWidget(new QLabel(QStringLiteral("双击数据表，可录入修改信息"), this));
    layout->addLayout(gridNote);
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn6, BitBtn5, BitBtn4, BitBtn9, BitBtn3}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(DBGrid1, &DBGrid::dblClick, this, &TFygsz1::DBGrid1DblClick);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFygsz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFygsz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFygsz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFygsz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFygsz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFygsz1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFygsz1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFygsz1::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFygsz1::BitBtn9Click);
    if (DM1) {
        // In modify mode the entry always shows the selected row, however it was selected.
        connect(DM1->DSygsz1, &DataSource::currentChanged, this, &TFygsz1::followCurrentRow);
        connect(DM1->DSygsz1, &DataSource::rowsChanged, this, &TFygsz1::followCurrentRow);
    }
    // Starts in new mode: 提交, 重填 and the copy box shown, 新增 disabled, 修改 enabled.
    setMode(true);
}

// Modify mode as setMode(false) leaves it: 修改 disabled and 新增 enabled.
bool TFygsz1::modifyMode() const
{
    return !BitBtn5->isEnabled() && BitBtn6->isEnabled();
}

// The enabled states of 新增 and 修改 double as the mode flag that modifyMode reads. For example,
// adding=true hides 保存 and 取消, shows 提交, 重填 and the copy box, disables 新增 and enables 修改.
void TFygsz1::setMode(bool adding)
{
    GroupBox1->setTitle(adding ? QStringLiteral("新增职员资料") : QStringLiteral("修改职员资料"));
    CheckBox1->setVisible(adding);
    BitBtn1->setVisible(adding);
    BitBtn2->setVisible(adding);
    BitBtn7->setVisible(!adding);
    BitBtn8->setVisible(!adding);
    BitBtn6->setEnabled(!adding);
    BitBtn5->setEnabled(adding);
}

// Needs DM1. Rights are applied first, then the table is reopened with its filter cleared, then
// BitBtn6Click sets new mode with a blank entry.
void TFygsz1::FormShow()
{
    ApplyOperationRights(*this, QStringLiteral("TFygsz1"));
    ClearFilterAndOpen(*DM1->ATygsz1);
    BitBtn6Click();
}

// Leaves the staff table open and unfiltered after the form closes.
void TFygsz1::FormClose()
{
    ClearFilterAndOpen(*DM1->ATygsz1);
}

// Copies the current staff row into the entry, and an inactive or empty table leaves the entry
// untouched.
void TFygsz1::loadCurrentRow()
{
    Dataset& staff = *DM1->ATygsz1;
    if (!staff.active() || staff.isEmpty()) {
        return;
    }
    Edit1->setText(staff.field(QStringLiteral("xm")).asString());
    // The stored gender text goes into the combo as it is.
    ComboBox1->setText(staff.field(QStringLiteral("xb")).asString());
    Edit2->setText(staff.field(QStringLiteral("bm")).asString());
    Edit3->setText(staff.field(QStringLiteral("zw")).asString());
    Edit4->setText(staff.field(QStringLiteral("dh")).asString());
    Edit5->setText(staff.field(QStringLiteral("sj")).asString());
    Edit6->setText(staff.field(QStringLiteral("zd")).asString());
    // A hire date that is no date shows today.
    const QDate hired = DateFromText(staff.field(QStringLiteral("rzrq")).asString());
    DateTimePicker1->setDate(hired.isValid() ? hired : QDate::currentDate());
    Edit7->setText(staff.field(QStringLiteral("jbgz")).asString());
    Edit8->setText(staff.field(QStringLiteral("fjgz")).asString());
    Edit9->setText(staff.field(QStringLiteral("gdbt")).asString());
}

// Reloads only while the form is showing, in modify mode, and while the table is browsing, so rows
// with unposted values during append, edit or post are left alone.
void TFygsz1::followCurrentRow()
{
    if (showing() && modifyMode() && DM1->ATygsz1->state() == DatasetState::Browse) {
        loadCurrentRow();
    }
}

// Unlike the product form, this checks that 保存 is enabled rather than visible, together with 修改
// disabled. Otherwise the user is only informed.
void TFygsz1::DBGrid1DblClick()
{
    if (BitBtn7->isEnabled() && !BitBtn5->isEnabled()) {
        loadCurrentRow();
        return;
    }
    Inform(QStringLiteral("只有修改状态下，才可双击数据表，录入修改信息！"),
           QStringLiteral("提交提示"));
}

// Short-circuits at the first bad amount, so at most one message shows. All three amounts are
// checked as money.
bool TFygsz1::wagesOk(const QString& caption)
{
    return NumberTextOk(Edit7, Edit7->text(), QStringLiteral("基本工资"), caption,
                        FieldType::Money) &&
           NumberTextOk(Edit8, Edit8->text(), QStringLiteral("附加工资"), caption,
                        FieldType::Money) &&
           NumberTextOk(Edit9, Edit9->text(), QStringLiteral("固定补贴"), caption,
                        FieldType::Money);
}

// The table must already be in append or edit state, opened by the caller, who posts afterward.
void TFygsz1::writeEntry()
{
    Dataset& staff = *DM1->ATygsz1;
    staff.field(QStringLiteral("xm")).setAsString(Edit1->text());
    staff.field(QStringLiteral("xb")).setAsString(ComboBox1->text());
    staff.field(QStringLiteral("bm")).setAsString(Edit2->text());
    staff.field(QStringLiteral("zw")).setAsString(Edit3->text());
    staff.field(QStringLiteral("dh")).setAsString(Edit4->text());
    staff.field(QStringLiteral("sj")).setAsString(Edit5->text());
    staff.field(QStringLiteral("zd")).setAsString(Edit6->text());
    // The hire date is stored as the picker's date text, and loadCurrentRow parses it back with
    // DateFromText.
    staff.field(QStringLiteral("rzrq")).setAsString(DateTimePicker1->dateText());
    // Amounts are parsed by Money::fromText rather than written as text.
    staff.field(QStringLiteral("jbgz")).setAsMoney(Money::fromText(Edit7->text()));
    staff.field(QStringLiteral("fjgz")).setAsMoney(Money::fromText(Edit8->text()));
    staff.field(QStringLiteral("gdbt")).setAsMoney(Money::fromText(Edit9->text()));
}

// Three checks in order: name present, name not already in the table, wage amounts valid. Each
// stops at the first failure.
void TFygsz1::BitBtn1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Refuse(Edit1, QStringLiteral("姓名不可为空，请补充！"), QStringLiteral("提交提示"),
               MsgIcon::Information);
        return;
    }
    // Duplicates are judged by name alone, through the helper's trimmed match on xm.
    if (LocateTrimmed(*DM1->ATygsz1, {{QStringLiteral("xm"), Edit1->text()}})) {
        Refuse(Edit1, QStringLiteral("该职员已存在,请重新输入！"), QStringLiteral("提交警告"),
               MsgIcon::Warning);
        return;
    }
    if (!wagesOk(QStringLiteral("提交提示"))) {
        return;
    }
    Dataset& staff = *DM1->ATygsz1;
    try {
        staff.append();
        writeEntry();
        staff.post();
    } catch (const DataError& error) {
        // Cancel discards the partly written row. The table was not requeried for the duplicate
        // test, so nothing needs reloading.
        staff.cancel();
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("该职员提交成功！"));
    // With 复制本条信息 ticked, the entry keeps its values for the next staff member; otherwise it is
    // reset.
    if (!CheckBox1->isChecked()) {
        BitBtn2Click();
    }
}

// Resets the entry. Text fields are cleared with focus on the name, wages go to 0.00, the hire
// date to today and gender to the first item.
void TFygsz1::BitBtn2Click()
{
    for (Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) {
        e->clear();
    }
    Edit1->setFocus();
    for (Edit* wage : {Edit7, Edit8, Edit9}) {
        wage->setText(QStringLiteral("0.00"));
    }
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setItemIndex(0);
}

void TFygsz1::BitBtn3Click()
{
    close();
}

// Deletes the current staff row. The helper gets the empty-table message and the confirmation
// question.
void TFygsz1::BitBtn4Click()
{
    DeleteCurrentRow(*DM1->ATygsz1, QStringLiteral("没有职员可删除！"),
                     QStringLiteral("确实要删除该职员吗？"));
}

// Refuses on an empty table. Otherwise it loads the selected row, then switches to modify mode.
void TFygsz1::BitBtn5Click()
{
    if (DM1->ATygsz1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有职员可修改！"), QStringLiteral("修改警告"),
               MsgIcon::Warning);
        return;
    }
    // setMode(false) below sets the same title and hides the same box.
    GroupBox1->setTitle(QStringLiteral("修改职员资料"));
    CheckBox1->hide();
    loadCurrentRow();
    setMode(false);
}

// New mode with a blank entry. Show and 取消 also come through here.
void TFygsz1::BitBtn6Click()
{
    setMode(true);
    BitBtn2Click();
}

// Same name and amount checks as 提交, but no duplicate-name test. The current row is edited in
// place.
void TFygsz1::BitBtn7Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Refuse(Edit1, QStringLiteral("姓名不可为空，请补充！"), QStringLiteral("保存提示"),
               MsgIcon::Information);
        return;
    }
    if (!wagesOk(QStringLiteral("保存提示"))) {
        return;
    }
    Dataset& staff = *DM1->ATygsz1;
    try {
        staff.edit();
        writeEntry();
        staff.post();
    } catch (const DataError& error) {
        // Cancel returns the row to its stored values before the error shows.
        staff.cancel();
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("该职员修改成功！"));
}

// In modify mode, 取消 drops the entry and returns to new mode.
void TFygsz1::BitBtn8Click()
{
    BitBtn6Click();
}

// Refuses an empty table, otherwise exports what the grid shows.
void TFygsz1::BitBtn9Click()
{
    if (DM1->ATygsz1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出！"), QStringLiteral("导出警告"),
               MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}
