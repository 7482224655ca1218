#include "Fixture.h"

#include <QtWidgets/QAbstractButton>

#include "core/Passwords.h"
#include "core/ProgramEnd.h"
#include "core/Unitdl1.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

namespace
{

class LoginTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        Fdl1->LoginAttemptCount = 0;
        Fdl1->DBLookupComboBox1->clearValue();
        Fdl1->setModalResult(mrNone);
    }

    // One showing of the login in which `drive` acts as the operator.
    int login(const std::function<void()>& drive)
    {
        dialogs().queueModal([&](Form&) {
            drive();
            return Fdl1->modalResult();
        });
        return ShowModal(*Fdl1);
    }

    void attempt(const QString& user, const QString& password)
    {
        if (!user.isEmpty()) {
            ASSERT_TRUE(Fdl1->DBLookupComboBox1->chooseTextAsOperator(user));
        }
        Fdl1->Edit1->setText(password);
        Fdl1->SpeedButton1->click();
    }
};

// The right password closes the login with OK and leaves the user's row current.
TEST_F(LoginTest, RightPasswordLogsIn)
{
    addRightsRows(QStringLiteral("张三"), QStringLiteral("2"), PasswordHash(QStringLiteral("zs")));
    const int result = login([&] { attempt(QStringLiteral("张三"), QStringLiteral("zs")); });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(DM1->ATtjyh1->field(QStringLiteral("yhm")).asString(), QStringLiteral("张三"));
    EXPECT_FALSE(ProgramEnding());
    EXPECT_TRUE(dialogs().messages().empty());
}

// Three wrong passwords, then the right one at the fourth press: accepted.
TEST_F(LoginTest, RightPasswordAtTheFourthPress)
{
    for (int i = 0; i < 3; ++i) {
        attempt(administrator(), QStringLiteral("wrong"));
        EXPECT_EQ(Fdl1->modalResult(), mrNone);
    }
    attempt(QString(), QString::fromLatin1(AdminPassword));
    EXPECT_EQ(Fdl1->modalResult(), mrOk);
    ASSERT_EQ(dialogs().messages().size(), 3u);
    EXPECT_EQ(dialogs().messages()[0].text, QStringLiteral("登录口令有误，请输入正确的口令!"));
    EXPECT_EQ(dialogs().messages()[0].caption, QStringLiteral("口令验证"));
    EXPECT_EQ(dialogs().messages()[0].icon, MsgIcon::Warning);
}

// Presses without a chosen user count; the fourth wrong press ends the program.
TEST_F(LoginTest, FourthFailureEndsTheProgram)
{
    for (int i = 0; i < 3; ++i) {
        attempt(QString(), QStringLiteral("x"));
    }
    EXPECT_FALSE(ProgramEnding());
    attempt(administrator(), QStringLiteral("wrong"));
    EXPECT_EQ(Fdl1->modalResult(), mrCancel);
    EXPECT_TRUE(ProgramEnding());
    const QStringList texts = dialogs().messageTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("请选择用户名称!"));
    EXPECT_EQ(dialogs().messages()[0].caption, QStringLiteral("登录提示"));
    EXPECT_EQ(texts[3], QStringLiteral("口令错误达三次，您是非法用户，无权登录本系统！"));
    EXPECT_EQ(dialogs().messages()[3].caption, QStringLiteral("登录错误"));
    EXPECT_EQ(dialogs().messages()[3].icon, MsgIcon::Error);
}

// Cancel ends the program at once, without a question.
TEST_F(LoginTest, CancelEndsAtOnce)
{
    const int result = login([&] { Fdl1->SpeedButton2->click(); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(ProgramEnding());
    EXPECT_TRUE(dialogs().messages().empty());
}

// A plain stored password is compared trimmed, accepted once and stored hashed.
TEST_F(LoginTest, PlainPasswordIsMigratedToAHash)
{
    addRightsRows(QStringLiteral("李四"), QStringLiteral("2"), QStringLiteral("ls1 "));
    attempt(QStringLiteral("李四"), QStringLiteral("ls1 "));
    EXPECT_EQ(Fdl1->modalResult(), mrNone); // typed with the blank: wrong
    EXPECT_EQ(dialogs().messages().size(), 1u);
    attempt(QStringLiteral("李四"), QStringLiteral("ls1"));
    EXPECT_EQ(Fdl1->modalResult(), mrOk);
    const QString stored =
        scalar(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = ?"), {QStringLiteral("李四")})
            .toString();
    EXPECT_TRUE(PasswordIsHashed(stored));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("ls1"), stored));
    EXPECT_FALSE(PasswordCheck(stored, stored)); // the stored hash itself is no password
}

} // namespace
