#include "core/Passwords.h"

#include "data/FieldDef.h"

#include <gtest/gtest.h>

// A stored hash has the prefix, fits the text column, and gets a fresh salt every time.
TEST(PasswordsTest, HashFormat)
{
    const QString first = PasswordHash(QStringLiteral("店长密码"));
    const QString second = PasswordHash(QStringLiteral("店长密码"));
    for (const QString& hash : {first, second}) {
        EXPECT_TRUE(hash.startsWith(QLatin1String(PasswordHashPrefix)));
        EXPECT_TRUE(PasswordIsHashed(hash));
        EXPECT_LE(hash.size(), MaxTextLength);
        EXPECT_EQ(hash.size(), 47);
        EXPECT_FALSE(hash.contains(QLatin1Char('=')));
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordCheck(QStringLiteral("店长密码"), first));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("店长密码"), second));
}

// A hash accepts only the text exactly as typed; the hash itself and damaged hashes match nothing.
TEST(PasswordsTest, CheckAgainstHash)
{
    const QString stored = PasswordHash(QStringLiteral("abc 1"));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("abc 1"), stored));
    EXPECT_TRUE(PasswordCheck(QStringLiteral("abc 1"), stored, PlainPasswordRule::Exact));
    for (const QString& wrong : {QStringLiteral("abc1"), QStringLiteral("abc 1 "),
                                 QStringLiteral("ABC 1"), QString(), stored}) {
        EXPECT_FALSE(PasswordCheck(wrong, stored)) << wrong.toStdString();
    }
    QString flipped = stored;
    flipped[flipped.size() - 1] =
        flipped.at(flipped.size() - 1) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(PasswordCheck(QStringLiteral("abc 1"), flipped));
    EXPECT_FALSE(PasswordCheck(QStringLiteral("abc 1"), stored.left(stored.size() - 2)));
    EXPECT_FALSE(PasswordCheck(QStringLiteral("abc 1"), stored + QLatin1String("AA")));
    EXPECT_FALSE(PasswordCheck(QString(), QLatin1String(PasswordHashPrefix)));

    // The empty password hashes like any other (a user with no password logs in once, then gets its
    // hash).
    const QString empty = PasswordHash(QString());
    EXPECT_TRUE(PasswordCheck(QString(), empty));
    EXPECT_FALSE(PasswordCheck(QStringLiteral(" "), empty));
}

// An older plain value: the login trims the stored value only, the password change compares it
// unchanged.
TEST(PasswordsTest, CheckAgainstPlainValue)
{
    struct Case {
        const char* typed;
        const char* stored;
        PlainPasswordRule rule;
        bool right;
    };
    const Case cases[] = {
        {"pw", "pw", PlainPasswordRule::Trimmed, true},
        {"pw", "pw ", PlainPasswordRule::Trimmed, true},
        {"pw ", "pw ", PlainPasswordRule::Trimmed, false},     // the typed text is never trimmed
        {"pw", "\t pw\r\n", PlainPasswordRule::Trimmed, true}, // blanks and control characters
        {"Pw", "pw", PlainPasswordRule::Trimmed, false},
        {"p w", "p w", PlainPasswordRule::Trimmed, true},
        {"", "", PlainPasswordRule::Trimmed, true},
        {"", "   ", PlainPasswordRule::Trimmed, true},
        {"x", "", PlainPasswordRule::Trimmed, false},
        {"pw ", "pw ", PlainPasswordRule::Exact, true},
        {"pw", "pw ", PlainPasswordRule::Exact, false},
        {"口令", "口令", PlainPasswordRule::Exact, true},
        {"口令", "\u3000口令", PlainPasswordRule::Trimmed,
         false}, // an ideographic space is not a blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "' stored '" + c.stored + "'");
        EXPECT_FALSE(PasswordIsHashed(QString::fromUtf8(c.stored)));
        EXPECT_EQ(PasswordCheck(QString::fromUtf8(c.typed), QString::fromUtf8(c.stored), c.rule),
                  c.right);
    }
}
