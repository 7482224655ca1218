/*
 * Checks the fixed-point Money type and the strict number-text helpers. Text is parsed into a
 * whole count of units with four decimal places, so "1250" becomes 12500000. It is printed back in
 * its shortest form, and arithmetic either stays exact or throws NumberRangeError instead of
 * wrapping. Each test is table-driven: a local array of inputs and expected outcomes, looped under
 * SCOPED_TRACE or a streamed label so a failure names its row. parse, classify and fromText run on
 * the same texts so their verdicts can be seen to agree.
 */
#include "data/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace
{

// valid says whether parse yields a value; units and shortest are what fromText gives, and an
// invalid text is expected to come out as 0 units printed "0".
struct TextCase {
    const char* input;
    bool valid;
    std::int64_t units;
    const char* shortest;
};

// Money texts parse exactly and print in their shortest form.
TEST(Money, ParsesAndPrintsDecimalTexts)
{
    // Worked rows: "12.5" times 10000 is 125000 units. "3.14159" keeps four decimals, and its
    // fifth digit 9 rounds 3.1415 up to 31416 units, printed "3.1416".
    const TextCase cases[] = {
        {"1250", true, 12500000, "1250"},
        {"12.5", true, 125000, "12.5"},
        {"0", true, 0, "0"},
        {"0.00", true, 0, "0"},
        {"-0.75", true, -7500, "-0.75"},
        {"3.14159", true, 31416, "3.1416"}, // the fifth decimal rounds
        {" 7 ", false, 0, "0"},             // no spaces: the strict rule of every number
        {"", false, 0, "0"},
        {"-", false, 0, "0"},
        {".", false, 0, "0"},
        {"1.2.3", false, 0, "0"},
        {"12a", false, 0, "0"},
    };
    // parse reports validity, while fromText on the same invalid text is expected to fall back to
    // zero rather than throw.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto parsed = Money::parse(QString::fromLatin1(c.input));
        EXPECT_EQ(parsed.has_value(), c.valid);
        const Money m = Money::fromText(QString::fromLatin1(c.input));
        EXPECT_EQ(m.units(), c.units);
        EXPECT_EQ(m.toText(), QString::fromLatin1(c.shortest));
    }
}

// The ends of the fixed-point range parse exactly; a number beyond them is never turned
// into another value: parse gives nullopt, classify says so and fromText throws.
TEST(Money, NumbersBeyondTheRangeAreReported)
{
    // The ends are the 64-bit integer bounds read at four decimals: 922337203685477.5807 is
    // 9223372036854775807 units. "…58074" rounds down onto the maximum and stays in range, while
    // "…58075" rounds one unit past it. Leading zeros do not count toward the range, so the
    // 21-digit "…0001" is a number.
    const std::pair<const char*, NumberTextKind> cases[] = {
        {"922337203685477.5807", NumberTextKind::Number},
        {"-922337203685477.5808", NumberTextKind::Number},
        {"922337203685477.58074", NumberTextKind::Number},
        {"000000000000000000001", NumberTextKind::Number},
        {"922337203685477.5808", NumberTextKind::OutOfRange},
        {"922337203685477.58075", NumberTextKind::OutOfRange}, // out only once rounded
        {"-922337203685477.5809", NumberTextKind::OutOfRange},
        {"922337203685478", NumberTextKind::OutOfRange},
        {"99999999999999999999", NumberTextKind::OutOfRange},
        {"99999999999999999999999999999999999999.5", NumberTextKind::OutOfRange},
        {"99999999999999999999x", NumberTextKind::NotNumber},
        {"", NumberTextKind::NotNumber},
        {".", NumberTextKind::NotNumber},
    };
    // Only Number parses and only OutOfRange throws; a NotNumber text passes through fromText
    // without an exception.
    for (const auto& [input, kind] : cases) {
        SCOPED_TRACE(input);
        const QString text = QString::fromLatin1(input);
        EXPECT_EQ(Money::classify(text), kind);
        EXPECT_EQ(Money::parse(text).has_value(), kind == NumberTextKind::Number);
        if (kind == NumberTextKind::OutOfRange) {
            EXPECT_THROW(Money::fromText(text), NumberRangeError);
        } else {
            EXPECT_NO_THROW(Money::fromText(text));
        }
    }
    // Both ends round-trip through text with nothing lost to printing.
    EXPECT_EQ(Money::fromText(u"922337203685477.5807"), Money::max());
    EXPECT_EQ(Money::fromText(u"-922337203685477.5808"), Money::min());
    EXPECT_EQ(Money::max().toText(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(Money::min().toText(), QStringLiteral("-922337203685477.5808"));
}

// An integer column takes a number rounded half away from zero within 32 bits.
TEST(NumberText, IntegerColumnRange)
{
    // Rounding comes before the range check: 2147483647.4 rounds to the 32-bit maximum and passes,
    // while 2147483647.5 rounds away from zero to 2147483648 and is out.
    const std::pair<const char*, NumberTextKind> cases[] = {
        {"2147483647", NumberTextKind::Number},
        {"2147483647.4", NumberTextKind::Number},
        {"-2147483648", NumberTextKind::Number},
        {"2147483647.5", NumberTextKind::OutOfRange},
        {"2147483648", NumberTextKind::OutOfRange},
        {"-2147483649", NumberTextKind::OutOfRange},
        {"99999999999999999999", NumberTextKind::OutOfRange},
        {"-", NumberTextKind::NotNumber},
    };
    for (const auto& [input, kind] : cases) {
        EXPECT_EQ(ClassifyIntegerText(QString::fromLatin1(input)), kind) << input;
    }
}

// Sums of amounts are exact, so an owed amount reaches exactly 0.
TEST(Money, SumsAreExact)
{
    // A default Money is zero. Ten additions of 0.1 (1000 units each) give exactly 10000 units,
    // where doubles would drift.
    Money total;
    for (int i = 0; i < 10; ++i) {
        total += Money::fromText(u"0.1");
    }
    EXPECT_EQ(total, Money::fromInt(1));
    const Money due = Money::fromText(u"1999.99");
    const Money owed = due - Money::fromText(u"999.99") - Money::fromText(u"1000");
    EXPECT_TRUE(owed.isZero());
    // fromDouble rounds 0.30000000000000004 to 3000 units, so the floating-point error does not
    // survive.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).toText(), QStringLiteral("0.3"));
}

// Products and quotients round half away from zero; a divisor of 0 gives 0.
TEST(Money, MultiplyAndDivide)
{
    // times takes a double factor: 2 * 95 / 100.0 is 1.9, and 1200 times 1.9 still comes out as
    // exactly 2280.
    EXPECT_EQ(Money::fromText(u"0.1").times(3).toText(), QStringLiteral("0.3"));
    EXPECT_EQ(Money::fromText(u"1200").times(2 * 95 / 100.0).toText(), QStringLiteral("2280"));
    // 10 / 3 keeps 33333 units, and 20 / 3 rounds 6.66666… up to 66667. The negative quotient
    // mirrors the positive one at -3.3333, as rounding half away from zero requires.
    EXPECT_EQ(Money::fromText(u"10").dividedBy(3).toText(), QStringLiteral("3.3333"));
    EXPECT_EQ(Money::fromText(u"-10").dividedBy(3).toText(), QStringLiteral("-3.3333"));
    EXPECT_EQ(Money::fromText(u"20").dividedBy(3).toText(), QStringLiteral("6.6667"));
    EXPECT_TRUE(Money::fromText(u"10").dividedBy(0).isZero());
    // toFixed2 rounds the four-decimal value to two places: 2.005 (20050 units) becomes 2.01 and
    // -2.005 becomes -2.01. A whole amount is padded to "3.00".
    EXPECT_EQ(Money::fromText(u"2.005").toFixed2(), QStringLiteral("2.01"));
    EXPECT_EQ(Money::fromText(u"-2.005").toFixed2(), QStringLiteral("-2.01"));
    EXPECT_EQ(Money::fromText(u"3").toFixed2(), QStringLiteral("3.00"));
}

// Every operation whose result leaves the range reports it (NumberRangeError) instead of
// wrapping into some other amount; results at the very ends of the range still hold.
TEST(Money, OperationsBeyondTheRangeAreReported)
{
    // big is more than half of the maximum (about 9.22e14), so big alone fits but big + big and
    // -big - big do not.
    const Money big = Money::fromText(u"500000000000000");
    const Money price = Money::fromText(u"1000000");
    // Each entry pairs a label with a deferred operation, so the throw happens inside EXPECT_THROW
    // and the label shows on failure. Infinite and NaN factors count as beyond range too, even
    // when multiplied into zero.
    const std::pair<const char*, std::function<Money()>> beyond[] = {
        {"9999999999999 x 1000000", [&] { return price.times(9999999999999.0); }},
        {"900000000000000 x 1000%", [] { return Money::fromText(u"900000000000000").times(10); }},
        {"7e12 x 200", [] { return Money::fromText(u"7000000000000").times(200); }},
        {"negative product", [&] { return price.times(-1e10); }},
        {"infinite factor", [&] { return price.times(std::numeric_limits<double>::infinity()); }},
        {"factor not a number", [&] { return price.times(std::nan("")); }},
        {"zero times infinity",
         [] { return Money().times(std::numeric_limits<double>::infinity()); }},
        {"quotient", [&] { return price.dividedBy(1e-10); }},
        {"fromDouble 1e15", [] { return Money::fromDouble(1e15); }},
        {"fromDouble -1e20", [] { return Money::fromDouble(-1e20); }},
        {"fromDouble infinity",
         [] { return Money::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"fromDouble -infinity",
         [] { return Money::fromDouble(-std::numeric_limits<double>::infinity()); }},
        {"fromDouble not a number", [] { return Money::fromDouble(std::nan("")); }},
        {"fromInt", [] { return Money::fromInt(std::int64_t(1) << 60); }},
        {"sum", [&] { return big + big; }},
        {"difference", [&] { return -big - big; }},
        {"+=",
         [&] {
             Money m = big;
             m += big;
             return m;
         }},
        {"-=",
         [&] {
             Money m = -big;
             m -= big;
             return m;
         }},
        {"negated minimum", [] { return -Money::min(); }},
    };
    for (const auto& [what, operation] : beyond) {
        EXPECT_THROW(operation(), NumberRangeError) << what;
    }
    // After the loop, results that land exactly on or inside the ends must not throw. min + max is
    // one unit below zero because the negative end lies one unit further from zero, which is also
    // why negating min overflows.
    EXPECT_EQ(Money::max() - Money::max(), Money());
    EXPECT_EQ(Money::min() + Money::max(), Money::fromUnits(-1));
    EXPECT_EQ(Money::fromText(u"922337203685477").times(1).toText(),
              QStringLiteral("922337203685477"));
    // fromDouble just inside the range at the whole-number level still converts exactly.
    EXPECT_EQ(Money::fromDouble(-922337203685477.0).toText(), QStringLiteral("-922337203685477"));
}

// Numbers become the shortest general text of up to 15 significant digits.
TEST(NumberText, ShortestGeneralFormat)
{
    // NumberText prints doubles with at most 15 significant digits: 1/3 shows fifteen threes, and
    // -0.0 prints with no sign.
    const std::pair<double, const char*> cases[] = {
        {1250, "1250"},   {12.5, "12.5"},     {0, "0"},     {-0.0, "0"},
        {-3.25, "-3.25"}, {0.1 + 0.2, "0.3"}, {100, "100"}, {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberText(value), QString::fromLatin1(text)) << value;
    }
    // NumberFromText maps "", "-" and "." to 0.0, while ParseNumber gives no value for "-".
    // DivideOrZero returns 0 for a zero divisor instead of infinity.
    EXPECT_EQ(NumberFromText(u"-"), 0.0);
    EXPECT_EQ(NumberFromText(u"."), 0.0);
    EXPECT_EQ(NumberFromText(u""), 0.0);
    EXPECT_EQ(NumberFromText(u"2.5"), 2.5);
    EXPECT_FALSE(ParseNumber(u"-").has_value());
    EXPECT_EQ(DivideOrZero(5, 0), 0.0);
}

// Every number the operator gives follows one strict rule: an optional leading "-",
// ASCII digits, one "."; "", "-" and "." count as 0; any other text is no number, for
// money and for plain numbers alike, however a looser reader would take it.
TEST(NumberText, OnlyStrictTextsAreNumbers)
{
    // Each refused text is one a looser reader might accept: exponents, hex, inf/nan, surrounding
    // spaces, a thousands separator, a non-ASCII digit, a leading plus, a doubled or trailing
    // minus, a percent sign. Every helper must refuse each of them the same way.
    const char16_t* refused[] = {u"1e5",   u"1E2",    u"0x10", u"inf", u"nan",   u" 5", u"5 ",
                                 u"1,000", u"\uFF15", u"+5",   u"--1", u"1.2.3", u"1-", u"5%"};
    for (const char16_t* text : refused) {
        const QString t = QString::fromUtf16(text);
        SCOPED_TRACE(t.toStdString());
        EXPECT_FALSE(NumberTextStrict(t));
        EXPECT_FALSE(ParseNumber(t).has_value());
        EXPECT_EQ(NumberFromText(t), 0.0);
        EXPECT_FALSE(Money::parse(t).has_value());
        EXPECT_EQ(Money::classify(t), NumberTextKind::NotNumber);
        EXPECT_EQ(ClassifyIntegerText(t), NumberTextKind::NotNumber);
    }
    // These texts pass the strict check yet carry no digits, so they read as 0 both as a double
    // and as Money units.
    for (const char16_t* text : {u"", u"-", u".", u"-."}) {
        const QString t = QString::fromUtf16(text);
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(NumberTextStrict(t));
        EXPECT_EQ(NumberFromText(t), 0.0);
        EXPECT_EQ(Money::fromText(t).units(), 0);
    }
    // Digits may stand on one side of the point only ("5." and ".5"), and leading zeros are
    // accepted.
    const std::pair<const char16_t*, double> numbers[] = {
        {u"5", 5}, {u"-5", -5}, {u"5.", 5}, {u".5", 0.5}, {u"-0.25", -0.25}, {u"007", 7}};
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(ParseNumber(QString::fromUtf16(text)), value);
    }
}

// A number written back into an edit reads again under that rule: no exponent.
TEST(NumberText, NeverWritesAnExponent)
{
    // 1e20 is written out in full. A value past 15 significant digits is rounded to 15 and
    // zero-filled, so 123456789012345678 becomes 123456789012346000. Each result must parse again
    // under the strict rule.
    const std::pair<double, const char*> cases[] = {
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {0.00001, "0.00001"},
        {-0.000012345, "-0.000012345"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberText(value), QString::fromLatin1(text)) << value;
        EXPECT_TRUE(ParseNumber(NumberText(value)).has_value()) << value;
    }
}

} // namespace
