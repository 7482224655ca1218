#pragma once

#include "data/DataError.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

// What the text of a numeric edit holds for its column.
enum class NumberTextKind {
    Number,     // a number the column can hold
    NotNumber,  // "", "-", "." or anything else that is not (yet) a number
    OutOfRange, // a number the column cannot hold
};

// The fixed-point currency of the ledger: a 64-bit count of ten-thousandths
// (19 digits, 4 decimals). Sums are exact, so an owed amount reaches exactly 0.
class Money final
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // Rounded half away from zero to the nearest ten-thousandth; a value beyond the range,
    // infinite or not a number, throws NumberRangeError.
    static Money fromDouble(double value);
    static Money fromInt(std::int64_t whole);
    // The range: -922337203685477.5808 to 922337203685477.5807.
    static constexpr Money min() { return Money(std::numeric_limits<std::int64_t>::min()); }
    static constexpr Money max() { return Money(std::numeric_limits<std::int64_t>::max()); }

    // Strict parse of a decimal text ("12.5", "-3", "0.0001"); more than four decimals
    // are rounded. Text that is not a number, or a number beyond the range: nullopt.
    static std::optional<Money> parse(QStringView text);
    // Whether a text is a money number, not (yet) a number, or a number beyond the range;
    // what a form asks before it writes, to refuse the text with its own message.
    static NumberTextKind classify(QStringView text);
    // Lenient: text that is not (yet) a number counts as 0, as recomputes need. A number
    // beyond the range is never turned into some other value: it throws NumberRangeError.
    static Money fromText(QStringView text);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // Shortest decimal text: 1250, 12.5, 0, -0.75.
    QString toText() const;
    // Always two decimals: "12.50" (print layouts).
    QString toFixed2() const;

    constexpr bool isZero() const { return m_units == 0; }
    // Every operation that would leave the range throws NumberRangeError instead of
    // wrapping: the form that computes the amount refuses it before anything is written.
    Money operator-() const
    {
        if (m_units == std::numeric_limits<std::int64_t>::min()) {
            outOfRange();
        }
        return Money(-m_units);
    }
    Money operator+(Money o) const
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(m_units, o.m_units, &sum)) {
            outOfRange();
        }
        return Money(sum);
    }
    Money operator-(Money o) const
    {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(m_units, o.m_units, &difference)) {
            outOfRange();
        }
        return Money(difference);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

    // Multiplies by a real factor (a quantity, a discount / 100), rounded to 4 decimals;
    // a product beyond the range, or one that is not a number, throws NumberRangeError.
    Money times(double factor) const;
    // Divides by a real divisor; a divisor of 0 gives 0 (unit price = amount / quantity).
    // A quotient beyond the range throws NumberRangeError.
    Money dividedBy(double divisor) const;
    // Rounded to whole cents (2 decimals), half away from zero.
    Money roundedToCents() const;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    [[noreturn]] static void outOfRange();
    // A rounded value as units, or NumberRangeError when it does not fit.
    static Money fromRounded(long double units);
    std::int64_t m_units = 0;
};

// The shortest general text of a number with up to 15 significant digits:
// 1250, 12.5, 0, -3.25. What every handler writes into an edit.
QString NumberText(double value);

// Whether a text follows the rule of every number the operator gives: an optional
// leading "-", ASCII digits, at most one "." (so "", "-" and "." do). No spaces, plus
// sign, exponent, group separator or other digits.
bool NumberTextStrict(QStringView text);
// Lenient number of an edit's text: "", "-", "." and other non-numbers count as 0.
double NumberFromText(QStringView text);
// Strict: nullopt when the text is not a number by NumberTextStrict, or has no digit.
std::optional<double> ParseNumber(QStringView text);

// The integer columns hold signed 32-bit values.
inline constexpr std::int64_t IntegerColumnMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t IntegerColumnMax = std::numeric_limits<std::int32_t>::max();
// Whether an integer column can hold a number once rounded half away from zero.
bool FitsIntegerColumn(double value);
// Whether a text is a number an integer column can hold (after rounding to whole),
// not (yet) a number, or a number beyond the 32-bit range.
NumberTextKind ClassifyIntegerText(QStringView text);

// a / b, or 0 when b is 0.
double DivideOrZero(double a, double b);
