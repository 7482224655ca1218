#include "core/AmountInCapitals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

struct Case {
    double amount;
    const char16_t* capitals;
};

} // namespace

// The worked examples: zeros inside and between the groups, 圆 below one, 亿万 shortened.
TEST(AmountInCapitalsTest, WorkedExamples)
{
    const Case cases[] = {
        {0, u"零"},
        {0.05, u"伍分"},
        {0.50, u"伍角整"},
        {0.55, u"伍角伍分"},
        {1.00, u"壹圆整"},
        {1.05, u"壹圆零伍分"},
        {1.50, u"壹圆伍角整"},
        {10.00, u"壹拾圆整"},
        {105.00, u"壹佰零伍圆整"},
        {1001.00, u"壹仟零壹圆整"},
        {1010.00, u"壹仟零壹拾圆整"},
        {1234.56, u"壹仟贰佰叁拾肆圆伍角陆分"},
        {10000.00, u"壹万圆整"},
        {10005.00, u"壹万零伍圆整"},
        {10100.00, u"壹万零壹佰圆整"},
        {20000.50, u"贰万圆伍角整"},
        {100500.00, u"壹拾万零伍佰圆整"},
        {105000.00, u"壹拾万伍仟圆整"},
        {1005000.00, u"壹佰万伍仟圆整"},
        {100000000.00, u"壹亿圆整"},
        {100010000.00, u"壹亿零壹万圆整"},
        {123456789.12, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖圆壹角贰分"},
        {1000000000000.00, u"壹万亿圆整"},
        {9999999999999.99, u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf16(c.capitals);
        EXPECT_EQ(AmountInCapitals(c.amount), expected) << c.amount;
        EXPECT_EQ(AmountInCapitals(Money::fromDouble(c.amount)), expected) << c.amount;
        EXPECT_EQ(SignedAmountInCapitals(c.amount), expected) << c.amount;
    }
}

// Rounding happens once, half away from zero at the cent, on the decimal value typed.
TEST(AmountInCapitalsTest, RoundsAtTheCent)
{
    const Case cases[] = {
        {1.005, u"壹圆零壹分"}, // 1.005 in binary is just below; the ledger's value is not
        {0.125, u"壹角叁分"},   {2.994, u"贰圆玖角玖分"},
        {9.995, u"壹拾圆整"},   {0.004, u"整"}, // not 0, but nothing left at the cent
        {0.0049, u"整"},        {0.0051, u"壹分"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AmountInCapitals(c.amount), QString::fromUtf16(c.capitals)) << c.amount;
    }
    EXPECT_EQ(AmountInCapitals(Money::fromUnits(10050)), QStringLiteral("壹圆零壹分"));
    EXPECT_EQ(AmountInCapitals(Money::fromUnits(1)), QStringLiteral("整"));
}

// A negative total prints 负 and the capitals of its magnitude; one that rounds to 0.00 no sign.
TEST(AmountInCapitalsTest, SignedWrapper)
{
    EXPECT_EQ(SignedAmountInCapitals(-1234.0), QStringLiteral("负壹仟贰佰叁拾肆圆整"));
    EXPECT_EQ(SignedAmountInCapitals(Money::fromInt(-1234)),
              QStringLiteral("负壹仟贰佰叁拾肆圆整"));
    EXPECT_EQ(SignedAmountInCapitals(-0.05), QStringLiteral("负伍分"));
    EXPECT_EQ(SignedAmountInCapitals(-10005.5), QStringLiteral("负壹万零伍圆伍角整"));
    EXPECT_EQ(SignedAmountInCapitals(-0.001), QStringLiteral("整"));
    EXPECT_EQ(SignedAmountInCapitals(-0.0), QStringLiteral("零"));
    EXPECT_EQ(SignedAmountInCapitals(Money()), QStringLiteral("零"));
}

// Amounts the capitals cannot be written for are refused with a message, never mis-written.
TEST(AmountInCapitalsTest, RefusesBeyondTheRange)
{
    for (double amount : {1e13, 1e15, -1e13, 1e300, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(SignedAmountInCapitals(amount), AmountInCapitalsError) << amount;
    }
    EXPECT_THROW(AmountInCapitals(Money::fromInt(AmountInCapitalsLimit)), AmountInCapitalsError);
    // Rounds up to the limit at the cent.
    EXPECT_THROW(AmountInCapitals(Money::fromUnits(AmountInCapitalsLimit * Money::Scale - 50)),
                 AmountInCapitalsError);
    EXPECT_NO_THROW(AmountInCapitals(Money::fromUnits(AmountInCapitalsLimit * Money::Scale - 51)));
    EXPECT_THROW(SignedAmountInCapitals(Money::fromInt(-AmountInCapitalsLimit)),
                 AmountInCapitalsError);
    // The unsigned routine takes no sign: the print handlers go through the wrapper.
    EXPECT_THROW(AmountInCapitals(-1.0), AmountInCapitalsError);
    EXPECT_THROW(AmountInCapitals(Money::fromInt(-1)), AmountInCapitalsError);
    try {
        AmountInCapitals(2e13);
        FAIL();
    } catch (const AmountInCapitalsError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}
