#pragma once

#include "data/Money.h"

#include <QtCore/QString>

#include <stdexcept>

// The total of a printed document in Chinese capital numerals (大写金额), as financial
// documents state it beside the figures: 1234.56 gives 壹仟贰佰叁拾肆圆伍角陆分.

// An amount the capitals cannot be written for: negative (for the unsigned routine),
// not a number, or 10,000,000,000,000 and above after rounding to the cent.
// message() is the operator's text.
class AmountInCapitalsError : public std::range_error
{
public:
    explicit AmountInCapitalsError(const QString& message)
        : std::range_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The first amount the routine refuses: the highest unit word is the 万 of the 亿.
inline constexpr std::int64_t AmountInCapitalsLimit = 10000000000000; // 10^13 yuan

// The first text when the condition holds, else the second.
QString IfThenStr(bool condition, const QString& whenTrue, const QString& whenFalse);

// The capitals of an amount of 0 or more, rounded half away from zero to the cent:
// "零" for 0, "整" when there are no 分, "整" alone for an amount below half a cent.
// Throws AmountInCapitalsError for a negative amount or one beyond the range.
QString AmountInCapitals(Money amount);
QString AmountInCapitals(double amount);

// What every print handler writes into its capitals label: the capitals of the
// amount, with "负" in front of those of its magnitude when it is negative (a
// negative amount that rounds to 0.00 gets no sign).
// Throws AmountInCapitalsError beyond the range (either sign).
QString SignedAmountInCapitals(Money amount);
QString SignedAmountInCapitals(double amount);
