#include "AdminTestSupport.h"

#include "core/FreshDatabase.h"
#include "core/Passwords.h"
#include "core/RightsCatalogue.h"
#include "core/Unitdm1.h"
#include "core/Unityhsz.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QGroupBox>

namespace
{

class UsersTest : public AdminTest
{
protected:
    // Rows of a name in every rights table, yhsz first.
    std::vector<int> rowsOf(const QString& name)
    {
        std::vector<int> counts;
        for (const QString& table : RightsTables()) {
            counts.push_back(count(table, QStringLiteral("yhm = ?"), {name}));
        }
        return counts;
    }

    // Flags of the name that are not "2", over the six tables.
    int grantedFlags(const QString& name)
    {
        int granted = 0;
        for (const QString& table : RightsTables()) {
            for (const QString& column : FlagColumns(table)) {
                granted +=
                    count(table, QStringLiteral("yhm = ? AND %1 <> '2'").arg(column), {name});
            }
        }
        return granted;
    }

    void selectUser(const QString& name)
    {
        ASSERT_TRUE(DM1->ATtjyh1->locate(QStringLiteral("yhm"), name)) << name.toStdString();
    }

    // One showing of the user form in which `drive` acts as the operator.
    void inUserForm(const std::function<void()>& drive)
    {
        dialogs().queueModal([&](Form&) {
            drive();
            return int(mrCancel);
        });
        ShowModal(*Fyhsz);
    }

    // Makes a write to the table fail from now on, as a full disk or a damaged file would.
    void failWrites(const QString& table, const char* what)
    {
        db().execute(
            QStringLiteral(
                "CREATE TRIGGER fail_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, '写入失败'); END")
                .arg(table, QLatin1String(what)));
    }

    std::vector<int> six(int n) { return std::vector<int>(6, n); }
};

} // namespace

// A new user gets one row in each of the six tables, named as typed, every flag denied.
TEST_F(UsersTest, AddUserWritesSixDeniedRows)
{
    const QString name = QStringLiteral(" 张三 ");
    AddUser(*DM1, name, QStringLiteral("zs 1"));

    EXPECT_EQ(rowsOf(name), six(1));
    EXPECT_EQ(grantedFlags(name), 0);
    const QString stored =
        scalar(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = ?"), {name}).toString();
    EXPECT_TRUE(PasswordIsHashed(stored));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("zs 1"), stored, PlainPasswordRule::Exact));
    EXPECT_EQ(DM1->ATtjyh1->field(QStringLiteral("yhm")).asString(), name);
    for (Dataset* table : RightsDatasets(*DM1)) {
        EXPECT_EQ(table->recordCount(), 2) << table->name().toStdString();
    }
}

// A failure at the fifth table leaves none of the six rows, in the file or the datasets.
TEST_F(UsersTest, AddUserIsOneTransaction)
{
    failWrites(QStringLiteral("yhsz5"), "INSERT");
    EXPECT_THROW(AddUser(*DM1, QStringLiteral("李四"), QStringLiteral("x")), DataError);
    EXPECT_EQ(rowsOf(QStringLiteral("李四")), six(0));
    for (Dataset* table : RightsDatasets(*DM1)) {
        EXPECT_EQ(table->recordCount(), 1) << table->name().toStdString();
        EXPECT_EQ(table->state(), DatasetState::Browse);
    }
}

// Deleting removes exactly the selected name from all six tables; the next row is selected.
TEST_F(UsersTest, DeleteUserAcrossSixTables)
{
    addRightsRows(QStringLiteral("张三"), QStringLiteral("1"));
    addRightsRows(QStringLiteral("张三 "), QStringLiteral("1"));
    addRightsRows(QStringLiteral("王五"), QStringLiteral("1"));
    // A stray second row of the name elsewhere goes too.
    db().execute(QStringLiteral("INSERT INTO yhsz4 (yhm) VALUES (?)"), {QStringLiteral("张三")});
    reopenAll();
    selectUser(QStringLiteral("张三"));

    EXPECT_EQ(DeleteSelectedUser(*DM1), DeleteUserResult::Deleted);
    EXPECT_EQ(rowsOf(QStringLiteral("张三")), six(0));
    EXPECT_EQ(rowsOf(QStringLiteral("张三 ")), six(1));
    EXPECT_EQ(rowsOf(QStringLiteral("王五")), six(1));
    EXPECT_EQ(rowsOf(administrator()), six(1));
    EXPECT_EQ(DM1->ATtjyh1->field(QStringLiteral("yhm")).asString(), QStringLiteral("张三 "));
    EXPECT_EQ(DM1->ATtjyh4->recordCount(), 3);
}

// The administrator is never deleted, and a failed delete leaves every row in place.
TEST_F(UsersTest, DeleteRefusesAdministratorAndRollsBack)
{
    selectUser(administrator());
    EXPECT_EQ(DeleteSelectedUser(*DM1), DeleteUserResult::Administrator);
    EXPECT_EQ(rowsOf(administrator()), six(1));

    addRightsRows(QStringLiteral("张三"), QStringLiteral("2"));
    failWrites(QStringLiteral("yhsz"), "DELETE");
    selectUser(QStringLiteral("张三"));
    EXPECT_THROW(DeleteSelectedUser(*DM1), DataError);
    EXPECT_EQ(rowsOf(QStringLiteral("张三")), six(1));
    EXPECT_EQ(DM1->ATtjyh6->recordCount(), 2);
}

// The form adds a user as typed and reports it; the add group is ready for the next one.
TEST_F(UsersTest, FormAddsUser)
{
    inUserForm([&] {
        ASSERT_TRUE(Operator::type(Fyhsz->Edit1, QStringLiteral("收银员 ")));
        ASSERT_TRUE(Operator::type(Fyhsz->Edit2, QStringLiteral("mm")));
        ASSERT_TRUE(Operator::type(Fyhsz->Edit3, QStringLiteral("mm")));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn1));
        EXPECT_TRUE(Fyhsz->Edit1->text().isEmpty());
        EXPECT_TRUE(Fyhsz->Edit2->text().isEmpty());
        EXPECT_TRUE(Fyhsz->Edit1->hasFocus());
    });
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("恭喜你,密码设置成功!"));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交认证"));
    EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::None);
    EXPECT_EQ(rowsOf(QStringLiteral("收银员 ")), six(1));
}

// Refusals of the add: empty name, a name that matches trimmed, passwords that differ.
TEST_F(UsersTest, FormAddRefusals)
{
    addRightsRows(QStringLiteral("张三"), QStringLiteral("2"));
    struct Case {
        QString name, password, confirmation, text, caption;
        MsgIcon icon;
    };
    const Case cases[] = {
        {QStringLiteral("   "),
         {},
         {},
         QStringLiteral("用户名不可为空，请补充！"),
         QStringLiteral("提交提示"),
         MsgIcon::Information},
        {QStringLiteral(" 张三"),
         {},
         {},
         QStringLiteral("该用户已存在，请重新输入！"),
         QStringLiteral("提交警告"),
         MsgIcon::Warning},
        {QStringLiteral("李四"), QStringLiteral("a"), QStringLiteral("A"),
         QStringLiteral("密码前后不一致，不可提交！请重新输入！"), QStringLiteral("提交提示"),
         MsgIcon::Information},
    };
    inUserForm([&] {
        for (const Case& c : cases) {
            selectUser(administrator());
            Fyhsz->Edit1->setText(c.name);
            Fyhsz->Edit2->setText(c.password);
            Fyhsz->Edit3->setText(c.confirmation);
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fyhsz->BitBtn1));
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(dialogs().lastMessage().text, c.text);
            EXPECT_EQ(dialogs().lastMessage().caption, c.caption);
            EXPECT_EQ(dialogs().lastMessage().icon, c.icon);
            EXPECT_TRUE(Fyhsz->Edit1->hasFocus());
        }
    });
    EXPECT_EQ(count(QStringLiteral("yhsz")), 2);
    EXPECT_EQ(count(QStringLiteral("yhsz6")), 2);
    // The duplicate was left selected in the grid.
    EXPECT_EQ(rowsOf(QStringLiteral("李四")), six(0));
}

// Delete: the administrator is refused before any question; No keeps the user, Yes deletes.
TEST_F(UsersTest, FormDeletes)
{
    addRightsRows(QStringLiteral("张三"), QStringLiteral("2"));
    inUserForm([&] {
        selectUser(administrator());
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn3));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("不可删除系统管理员"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("删除警告"));

        ASSERT_TRUE(Operator::pickRow(Fyhsz->DBGrid1, 1));
        dialogs().answer(MsgResult::No, QStringLiteral("确实要删除该用户吗？"));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn3));
        EXPECT_EQ(rowsOf(QStringLiteral("张三")), six(1));

        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该用户吗？"));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn3));
    });
    EXPECT_EQ(rowsOf(QStringLiteral("张三")), six(0));
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("该用户删除成功!"));
    EXPECT_EQ(dialogs().messages().size(), 4u);
}

// The password change acts on the selected user, checks the old one exactly and hashes the new.
TEST_F(UsersTest, FormChangesPassword)
{
    addRightsRows(QStringLiteral("张三"), QStringLiteral("2"), QStringLiteral("old "));
    inUserForm([&] {
        ASSERT_TRUE(Operator::pickRow(Fyhsz->DBGrid1, 1));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn5));
        EXPECT_TRUE(Fyhsz->GroupBox2->isVisible());
        EXPECT_FALSE(Fyhsz->GroupBox1->isVisible());
        EXPECT_EQ(Fyhsz->DBEdit1->text(), QStringLiteral("张三"));

        // Plain values compare unchanged here: the blank must be typed.
        Fyhsz->Edit4->setText(QStringLiteral("old"));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn7));
        EXPECT_EQ(dialogs().lastMessage().text,
                  QStringLiteral("原口令错误，不可修改！请重新输入！"));
        EXPECT_TRUE(Fyhsz->Edit4->hasFocus());

        Fyhsz->Edit4->setText(QStringLiteral("old "));
        Fyhsz->Edit5->setText(QStringLiteral("new"));
        Fyhsz->Edit6->setText(QStringLiteral("neW"));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn7));
        EXPECT_EQ(dialogs().lastMessage().text,
                  QStringLiteral("新口令前后不一致，不可提交！请重新设置!"));
        EXPECT_TRUE(PasswordCheck(
            QStringLiteral("old "),
            scalar(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = '张三'")).toString(),
            PlainPasswordRule::Exact));

        Fyhsz->Edit6->setText(QStringLiteral("new"));
        ASSERT_TRUE(Operator::click(Fyhsz->BitBtn7));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("恭喜你,口令修改成功!"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("修改认证"));
        EXPECT_TRUE(Fyhsz->GroupBox1->isVisible());
        EXPECT_FALSE(Fyhsz->BitBtn4->isEnabled());
    });
    const QString stored =
        scalar(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = '张三'")).toString();
    EXPECT_TRUE(PasswordIsHashed(stored));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("new"), stored, PlainPasswordRule::Exact));
    EXPECT_FALSE(PasswordCheck(QStringLiteral("old "), stored, PlainPasswordRule::Exact));
    const QString admin =
        scalar(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = ?"), {administrator()}).toString();
    EXPECT_TRUE(PasswordCheck(QString::fromLatin1(AdminPassword), admin));
}

// On show every user is listed, whatever filter was left, and the write buttons follow yhsz6.
TEST_F(UsersTest, FormShowListsAllAndAppliesRights)
{
    addRightsRows(QStringLiteral("店员"), QStringLiteral("1"));
    setFlag(QStringLiteral("yhsz6"), QStringLiteral("店员"), QStringLiteral("yhszt"),
            QStringLiteral("2"));
    setFlag(QStringLiteral("yhsz6"), QStringLiteral("店员"), QStringLiteral("yhszs"),
            QStringLiteral("1 "));
    DM1->ATtjyh1->setFilter(QStringLiteral("yhm"), QStringLiteral("店员"));
    DM1->ATtjyh1->setFiltered(true);
    DM1->ATtjyh6->setFilter(QStringLiteral("yhm"), administrator());
    DM1->ATtjyh6->setFiltered(true);
    setOperator(QStringLiteral("店员"));
    inUserForm([&] {
        EXPECT_EQ(Fyhsz->DBGrid1->rowCount(), 2);
        EXPECT_FALSE(Fyhsz->BitBtn1->isEnabled());
        EXPECT_TRUE(Fyhsz->BitBtn7->isEnabled());
        EXPECT_FALSE(Fyhsz->BitBtn3->isEnabled());
        EXPECT_TRUE(Fyhsz->GroupBox1->isVisible());
        EXPECT_FALSE(Fyhsz->BitBtn4->isEnabled());
        EXPECT_TRUE(Fyhsz->BitBtn5->isEnabled());
    });
    for (Dataset* table : RightsDatasets(*DM1)) {
        EXPECT_EQ(table->recordCount(), 2) << table->name().toStdString();
    }
}
