/*
 * Manages the system's users across six rights tables: a user list plus groups for adding a user
 * and changing a password, and a delete button. Free functions do the data work over the data
 * module's six rights datasets from RightsDatasets. The form's button handlers check the
 * operator's input, call those functions, and turn DataError or std::runtime_error into messages.
 * Adding and deleting each run inside one Transaction on dm.ADOC1, and any failure cancels pending
 * edits in all six datasets before it is rethrown. Showing the form makes every rights row
 * visible, applies the operator's rights, then enters add mode.
 */
#include "core/Unityhsz.h"

#include "core/FreshDatabase.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "core/RightsCatalogue.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/FormHelpers.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

// The form instance other code refers to; it starts null and nothing in this file sets it.
TFyhsz* Fyhsz = nullptr;

namespace
{

// Column name used by the lookups, appends and deletes below; the function-local static is built
// once, on first use.
const QString& YhszYhm()
{
    static const QString column = QStringLiteral("yhm");
    return column;
}

// Converted from UTF-8 on each call; both delete paths compare the current yhsz name with it
// exactly to refuse deleting that user.
QString administrator()
{
    return QString::fromUtf8(AdministratorName);
}

// Quiet grids and lookups while a rule walks a dataset; they are told once at the end.
class ControlsOff final
{
public:
    // Disables controls on construction and re-enables them in the destructor, so they come back
    // on even when a delete throws out of the walk.
    explicit ControlsOff(Dataset& dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~ControlsOff() { m_dataset.enableControls(); }
    // Copying is deleted so that each disableControls is matched by exactly one enableControls.
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    Dataset& m_dataset;
};

// A rights table may still be narrowed to one name (or closed): show it whole before a
// rule walks it, without moving a cursor that already sees every row.
void revealAllRows(Dataset& table)
{
    // Reopens only when the dataset is closed, or when a filter on a named column is in force. An
    // active dataset that is unfiltered, or already filtered with an empty column as ShowAllRows
    // leaves it, sees every row and is left alone, keeping its current row.
    if (!table.active() || (table.filtered() && !table.filterColumn().isEmpty())) {
        ShowAllRows(table);
    }
}

// A failed write leaves no dataset half in edit or insert mode.
void cancelEdits(const std::array<Dataset*, 6>& tables)
{
    // All six are cancelled, not just the one that threw, because the throw can come from any of
    // them.
    for (Dataset* table : tables) {
        table->cancel();
    }
}

// Appends, fills and posts one row. passwordHash is null for every table but yhsz, so only the
// yhsz row gets mm written. Every flag column FlagColumns lists for that table is set to
// RightDenied, so a new user starts with no rights.
void appendUserRow(Dataset& table, const QString& name, const QString* passwordHash)
{
    table.append();
    table.field(YhszYhm()).setAsString(name);
    if (passwordHash) {
        table.field(QStringLiteral("mm")).setAsString(*passwordHash);
    }
    for (const QString& column : FlagColumns(table.tableName())) {
        table.field(column).setAsString(QString::fromLatin1(RightDenied));
    }
    table.post();
}

// Masked edit used for all four password fields; the style sheet sets the mask character by its
// code point.
Edit* passwordEdit(QWidget* parent)
{
    auto* edit = new Edit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}

} // namespace

// The order matters: index 0 is yhsz, the table with names and password hashes, and AddUser and
// DeleteSelectedUser treat index 0 differently from the rest.
std::array<Dataset*, 6> RightsDatasets(TDM1& dm)
{
    return {dm.ATtjyh1, dm.ATtjyh2, dm.ATtjyh3, dm.ATtjyh4, dm.ATtjyh5, dm.ATtjyh6};
}

// Filtering is switched on with an empty filter rather than off; revealAllRows takes a filter with
// an empty column as already showing every row.
void ShowAllRows(Dataset& table)
{
    table.setFilter(QString(), QVariant());
    table.setFiltered(true);
    table.open();
}

void ShowAllRightsRows(TDM1& dm)
{
    for (Dataset* table : RightsDatasets(dm)) {
        ShowAllRows(*table);
    }
}

// Reads cells by row index, so the dataset's cursor never moves. Returns -1 when the dataset is
// closed or has no yhm column. Both sides are trimmed: a stored "bob " matches a typed " bob", so
// names that differ only in outer spaces count as the same user.
int FindUserTrimmed(const Dataset& yhsz, const QString& name)
{
    const int column = yhsz.fieldIndex(YhszYhm());
    if (!yhsz.active() || column < 0) {
        return -1;
    }
    const QString wanted = name.trimmed();
    for (int row = 0; row < yhsz.recordCount(); ++row) {
        if (yhsz.text(row, column).trimmed() == wanted) {
            return row;
        }
    }
    return -1;
}

void AddUser(TDM1& dm, const QString& name, const QString& password)
{
    // The hash is made before any table is touched, so a failing PasswordHash throws with nothing
    // appended.
    const QString hash = PasswordHash(password);
    const auto tables = RightsDatasets(dm);
    for (Dataset* table : tables) {
        revealAllRows(*table);
    }
    try {
        Transaction transaction(dm.ADOC1);
        // Only yhsz gets the hash; the other five rows carry the name alone. The name is stored
        // exactly as typed, untrimmed.
        appendUserRow(*tables[0], name, &hash);
        for (std::size_t i = 1; i < tables.size(); ++i) {
            appendUserRow(*tables[i], name, nullptr);
        }
        // Reached only when all six rows have posted; any throw skips it.
        transaction.commit();
    } catch (...) {
        // Catches any exception, cancels pending edits in all six datasets, and rethrows it
        // unchanged to the caller.
        cancelEdits(tables);
        throw;
    }
}

DeleteUserResult DeleteSelectedUser(TDM1& dm)
{
    const auto tables = RightsDatasets(dm);
    Dataset& users = *tables[0];
    // The current yhsz row chooses the user. A closed or empty yhsz returns NoUsers before
    // anything is touched.
    if (!users.active() || users.isEmpty()) {
        return DeleteUserResult::NoUsers;
    }
    const QString name = users.field(YhszYhm()).asString();
    if (name == administrator()) {
        return DeleteUserResult::Administrator;
    }
    // Recorded before the other five tables are worked on; yhsz itself is not passed to
    // revealAllRows, so this index still names the row the operator picked.
    const int selected = users.recNo();
    for (std::size_t i = 1; i < tables.size(); ++i) {
        revealAllRows(*tables[i]);
    }
    try {
        Transaction transaction(dm.ADOC1);
        for (std::size_t i = 1; i < tables.size(); ++i) {
            Dataset& table = *tables[i];
            const ControlsOff quiet(table);
            const int column = table.fieldIndex(YhszYhm());
            // Walks from the last row down so a deletion never shifts rows still to be checked; a
            // forward walk would skip the row after each deleted one. Example: with matches at
            // rows 2 and 3, deleting row 3 first leaves row 2 where it was.
            for (int row = table.recordCount() - 1; row >= 0; --row) {
                // Exact comparison, not trimmed as in FindUserTrimmed, so only rows carrying this
                // exact name are deleted.
                if (table.text(row, column) == name) {
                    table.setRecNo(row);
                    table.deleteRecord();
                }
            }
        }
        // yhsz is deleted last, after its rows in the other tables, by the index recorded at the
        // start.
        users.setRecNo(selected);
        users.deleteRecord();
        transaction.commit();
    } catch (...) {
        cancelEdits(tables);
        throw;
    }
    return DeleteUserResult::Deleted;
}

// Builds both groups up front; the mode buttons swap which one is visible. Data sources are bound
// only when DM1 exists, so the widgets can be built without a data module.
TFyhsz::TFyhsz(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fyhsz"));
    setWindowTitle(QStringLiteral("系统用户设置"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(471, 285);

    StaticText4 = new QLabel(QStringLiteral("系统用户信息>>>>>"), this);
    StaticText4->setObjectName(QStringLiteral("StaticText4"));
    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    if (DM1) {
        DBGrid1->setDataSource(DM1->DStjyh1);
    }
    DBGrid1->setColumns({GridColumn{QStringLiteral("yhm"), QStringLiteral("用户名称"), 150, true}});

    GroupBox1 = new QGroupBox(QStringLiteral("添加用户"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StaticText1 = new QLabel(QStringLiteral("用户名称"), GroupBox1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    Edit1 = new Edit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = passwordEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = passwordEdit(GroupBox1);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn1 = new BitBtn(QStringLiteral("提交"), GroupBox1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new BitBtn(QStringLiteral("重填"), GroupBox1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    GroupBox2 = new QGroupBox(QStringLiteral("修改用户密码"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    DBEdit1 = new DBEdit(GroupBox2);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    if (DM1) {
        DBEdit1->setDataSource(DM1->DStjyh1, QStringLiteral("yhm"));
    }
    Edit4 = passwordEdit(GroupBox2);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit5 = passwordEdit(GroupBox2);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit6 = passwordEdit(GroupBox2);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    BitBtn7 = new BitBtn(QStringLiteral("保存"), GroupBox2);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn8 = new BitBtn(QStringLiteral("取消"), GroupBox2);
    BitBtn8->setObjectName(QStringLiteral("BitBtn8"));
    // Hidden until BitBtn5 switches to change mode.
    GroupBox2->hide();

    BitBtn4 = new BitBtn(QStringLiteral("添加"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new BitBtn(QStringLiteral("修改"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn3 = new BitBtn(QStringLiteral("删除"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn6 = new BitBtn(QStringLiteral("关闭"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));

    auto* addGrid = new QGridLayout(GroupBox1);
    addGrid->addWidget(StaticText1, 0, 0);
    addGrid->addWidget(Edit1, 0, 1);
    addGrid->addWidget(new QLabel(QStringLiteral("用户密码"), GroupBox1), 1, 0);
    addGrid->addWidget(Edit2, 1, 1);
    addGrid->addWidget(new QLabel(QStringLiteral("密码确认"), GroupBox1), 2, 0);
    addGrid->addWidget(Edit3, 2, 1);
    auto* addButtons = new QHBoxLayout;
    addButtons->addStretch();
    addButtons->addWidget(BitBtn1);
    addButtons->addWidget(BitBtn2);
    addGrid->addLayout(addButtons, 3, 0, 1, 2);
    addGrid->setRowStretch(4, 1);

    auto* changeGrid = new QGridLayout(GroupBox2);
    changeGrid->addWidget(new QLabel(QStringLiteral("用户名称"), GroupBox2), 0, 0);
    changeGrid->addWidget(DBEdit1, 0, 1);
    changeGrid->addWidget(new QLabel(QStringLiteral("原密码"), GroupBox2), 1, 0);
    changeGrid->addWidget(Edit4, 1, 1);
    changeGrid->addWidget(new QLabel(QStringLiteral("新密码"), GroupBox2), 2, 0);
    changeGrid->addWidget(Edit5, 2, 1);
    changeGrid->addWidget(new QLabel(QStringLiteral("新密码确认"), GroupBox2), 3, 0);
    changeGrid->addWidget(Edit6, 3, 1);
    auto* changeButtons = new QHBoxLayout;
    changeButtons->addStretch();
    changeButtons->addWidget(BitBtn7);
    changeButtons->addWidget(BitBtn8);
    changeGrid->addLayout(changeButtons, 4, 0, 1, 2);
    changeGrid->setRowStretch(5, 1);

    auto* list = new QVBoxLayout;
    list->addWidget(StaticText4);
    list->addWidget(DBGrid1, 1);
    // Both groups sit in the same place; only one is shown at a time.
    auto* groups = new QVBoxLayout;
    groups->addWidget(GroupBox1, 1);
    groups->addWidget(GroupBox2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(list, 2);
    top->addLayout(groups, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (BitBtn* button : {BitBtn4, BitBtn5, BitBtn3, BitBtn6}) {
        bottom->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFyhsz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFyhsz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFyhsz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFyhsz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFyhsz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFyhsz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFyhsz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFyhsz::BitBtn8Click);
}

void TFyhsz::FormShow()
{
    // Whatever filter the rights editor left, every user is listed and every rights
    // row is found before the buttons are enabled from the operator's row.
    ShowAllRightsRows(*DM1);
    ApplyOperationRights(*this, QStringLiteral("TFyhsz"));
    BitBtn4Click();
}

// Add mode: shows the add group and clears its fields. BitBtn4 is disabled and BitBtn5 enabled, so
// the button of the mode already showing cannot be pressed.
void TFyhsz::BitBtn4Click()
{
    GroupBox2->hide();
    GroupBox1->show();
    BitBtn2Click();
    BitBtn5->setEnabled(true);
    BitBtn4->setEnabled(false);
}

// Refuses to enter change mode with no users, since the change group works on the current yhsz row
// shown through DBEdit1.
void TFyhsz::BitBtn5Click()
{
    if (DM1->ATtjyh1->isEmpty()) {
        MessageBox(QStringLiteral("没有记录可修改！"), QStringLiteral("修改警告"),
                   MsgIcon::Warning);
        return;
    }
    GroupBox1->hide();
    GroupBox2->show();
    Edit4->clear();
    Edit5->clear();
    Edit6->clear();
    Edit4->setFocus();
    BitBtn4->setEnabled(true);
    BitBtn5->setEnabled(false);
}

void TFyhsz::BitBtn2Click()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TFyhsz::BitBtn1Click()
{
    // The name is kept as typed; only the empty check and the duplicate search use the trimmed
    // form.
    const QString name = Edit1->text();
    if (name.trimmed().isEmpty()) {
        MessageBox(QStringLiteral("用户名不可为空，请补充！"), QStringLiteral("提交提示"),
                   MsgIcon::Information);
        Edit1->setFocus();
        return;
    }
    Dataset& users = *DM1->ATtjyh1;
    const int existing = FindUserTrimmed(users, name);
    // Moves the cursor to the clashing user so the grid shows it alongside the warning.
    if (existing >= 0) {
        users.setRecNo(existing);
        MessageBox(QStringLiteral("该用户已存在，请重新输入！"), QStringLiteral("提交警告"),
                   MsgIcon::Warning);
        Edit1->setFocus();
        return;
    }
    // Two empty password fields are equal and pass this check.
    if (Edit2->text() != Edit3->text()) {
        MessageBox(QStringLiteral("密码前后不一致，不可提交！请重新输入！"),
                   QStringLiteral("提交提示"), MsgIcon::Information);
        Edit1->setFocus();
        return;
    }
    try {
        AddUser(*DM1, name, Edit2->text());
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    } catch (const std::runtime_error& error) {
        ShowWriteRefused(QString::fromUtf8(error.what()));
        return;
    }
    MessageBox(QStringLiteral("恭喜你,密码设置成功!"), QStringLiteral("提交认证"), MsgIcon::None);
    // Clears the fields for the next user; the new row stays current in the grid.
    BitBtn2Click();
}

void TFyhsz::BitBtn3Click()
{
    Dataset& users = *DM1->ATtjyh1;
    if (users.isEmpty()) {
        MessageBox(QStringLiteral("没有记录可删除！"), QStringLiteral("删除警告"),
                   MsgIcon::Warning);
        return;
    }
    // Repeats the two refusals of DeleteSelectedUser so the operator is not asked to confirm a
    // delete that would be refused anyway.
    if (users.field(QStringLiteral("yhm")).asString() == administrator()) {
        MessageBox(QStringLiteral("不可删除系统管理员"), QStringLiteral("删除警告"),
                   MsgIcon::Warning);
        return;
    }
    if (MessageBox(QStringLiteral("确实要删除该用户吗？"), QStringLiteral("确认"),
                   MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    try {
        // NoUsers or Administrator can still come back if yhsz changed since the checks above;
        // those results end without a message.
        if (DeleteSelectedUser(*DM1) != DeleteUserResult::Deleted) {
            return;
        }
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("该用户删除成功!"));
}

void TFyhsz::BitBtn7Click()
{
    Dataset& users = *DM1->ATtjyh1;
    if (users.isEmpty()) {
        MessageBox(QStringLiteral("没有记录可修改！"), QStringLiteral("修改警告"),
                   MsgIcon::Warning);
        return;
    }
    // The old password is checked against the stored mm of the current yhsz row, the user shown in
    // DBEdit1.
    if (!PasswordCheck(Edit4->text(), users.field(QStringLiteral("mm")).asString(),
                       PlainPasswordRule::Exact)) {
        MessageBox(QStringLiteral("原口令错误，不可修改！请重新输入！"), QStringLiteral("修改警告"),
                   MsgIcon::Warning);
        Edit4->setFocus();
        return;
    }
    if (Edit5->text() != Edit6->text()) {
        MessageBox(QStringLiteral("新口令前后不一致，不可提交！请重新设置!"),
                   QStringLiteral("修改提示"), MsgIcon::Information);
        Edit5->setFocus();
        return;
    }
    try {
        // Edit6 is hashed; it equals Edit5 after the check above. The hash is made inside the try,
        // so a failure to make it lands in the runtime_error branch.
        const QString hash = PasswordHash(Edit6->text());
        users.edit();
        users.field(QStringLiteral("mm")).setAsString(hash);
        users.post();
    } catch (const DataError& error) {
        // The dataset leaves edit mode without the new hash.
        users.cancel();
        ShowWriteFailure(error);
        return;
    } catch (const std::runtime_error& error) {
        users.cancel();
        ShowWriteRefused(QString::fromUtf8(error.what()));
        return;
    }
    MessageBox(QStringLiteral("恭喜你,口令修改成功!"), QStringLiteral("修改认证"), MsgIcon::None);
    // Success returns to add mode, which hides the change group and clears the add fields.
    BitBtn4Click();
}

void TFyhsz::BitBtn8Click()
{
    // Cancelling a change is just a return to add mode; BitBtn5 clears the password fields when it
    // opens the group again.
    BitBtn4Click();
}

void TFyhsz::BitBtn6Click()
{
    close();
}
