#include "data/Money.h"

#include <QtCore/QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

struct ParsedUnits {
    NumberTextKind kind = NumberTextKind::NotNumber;
    std::int64_t units = 0;
};

// The decimal digits of a text, parsed exactly into ten-thousandths. The whole text is
// read before a value is judged too large, so "1e99"-like junk stays "not a number".
ParsedUnits parseUnits(QStringView text)
{
    // The strict rule of every number the operator gives: an optional leading minus,
    // ASCII digits and one point; no spaces, plus sign, exponent or group separators.
    const QStringView t = text;
    if (t.isEmpty()) {
        return {};
    }
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-') {
        negative = true;
        ++i;
    }
    // Magnitudes are gathered unsigned: the negative end of the range is one unit longer.
    constexpr std::uint64_t WholeLimit =
        std::uint64_t(std::numeric_limits<std::int64_t>::max()) / std::uint64_t(Money::Scale) + 1;
    std::uint64_t whole = 0;
    bool tooLarge = false;
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool point = false;
    int roundDigit = -1;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.') {
            if (point) {
                return {};
            }
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') {
            return {};
        }
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!point) {
            if (!tooLarge) {
                whole = whole * 10 + std::uint64_t(d);
                tooLarge = whole > WholeLimit;
            }
        } else if (fractionDigits < 4) {
            fraction = fraction * 10 + std::uint64_t(d);
            ++fractionDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!anyDigit) {
        return {};
    }
    if (tooLarge) {
        return {NumberTextKind::OutOfRange, 0};
    }
    while (fractionDigits < 4) {
        fraction *= 10;
        ++fractionDigits;
    }
    std::uint64_t magnitude = whole * std::uint64_t(Money::Scale) + fraction;
    if (roundDigit >= 5) {
        ++magnitude;
    }
    const std::uint64_t limit =
        std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit) {
        return {NumberTextKind::OutOfRange, 0};
    }
    if (negative) {
        // -(2^63) has no positive twin: negate through the unsigned value.
        return {NumberTextKind::Number, std::int64_t(0 - magnitude)};
    }
    return {NumberTextKind::Number, std::int64_t(magnitude)};
}

} // namespace

Money Money::fromDouble(double value)
{
    // Infinity and not-a-number are no amount: never some other value, such as 0.
    if (!std::isfinite(value)) {
        outOfRange();
    }
    // Through the shortest text first, so 0.1 + 0.2 style noise does not round away.
    const QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'e')) {
        const ParsedUnits parsed = parseUnits(text);
        if (parsed.kind == NumberTextKind::Number) {
            return Money(parsed.units);
        }
    }
    return fromRounded(static_cast<long double>(value) * Scale);
}

Money Money::fromInt(std::int64_t whole)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole, Scale, &units)) {
        outOfRange();
    }
    return Money(units);
}

void Money::outOfRange()
{
    throw NumberRangeError(QStringLiteral("金额超出可保存的范围"));
}

Money Money::fromRounded(long double units)
{
    const long double rounded = units < 0 ? std::ceil(units - 0.5L) : std::floor(units + 0.5L);
    // 2^63 is exact in long double; casting anything at or beyond it is undefined.
    constexpr long double Limit = 9223372036854775808.0L;
    if (!(rounded >= -Limit && rounded < Limit)) {
        outOfRange();
    }
    return Money(static_cast<std::int64_t>(rounded));
}

std::optional<Money> Money::parse(QStringView text)
{
    const ParsedUnits parsed = parseUnits(text);
    if (parsed.kind == NumberTextKind::Number) {
        return Money(parsed.units);
    }
    return std::nullopt;
}

NumberTextKind Money::classify(QStringView text)
{
    return parseUnits(text).kind;
}

Money Money::fromText(QStringView text)
{
    const ParsedUnits parsed = parseUnits(text);
    if (parsed.kind == NumberTextKind::OutOfRange) {
        throw NumberRangeError(QStringLiteral("金额超出可保存的范围：") + text.trimmed());
    }
    return Money(parsed.units);
}

QString Money::toText() const
{
    const bool negative = m_units < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(-(m_units + 1)) + 1 : std::uint64_t(m_units);
    const std::uint64_t whole = magnitude / Scale;
    std::uint64_t fraction = magnitude % Scale;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0')) {
            digits.chop(1);
        }
        text += u'.' + digits;
    }
    return text;
}

QString Money::toFixed2() const
{
    const Money cents = roundedToCents();
    const bool negative = cents.m_units < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(-cents.m_units) : std::uint64_t(cents.m_units);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / Scale) +
           u'.' + QString::number((magnitude % Scale) / 100).rightJustified(2, u'0');
}

Money Money::times(double factor) const
{
    // Long double keeps the product exact enough for 19-digit amounts times a quantity.
    const long double product =
        static_cast<long double>(m_units) * static_cast<long double>(factor);
    if (!std::isfinite(product)) {
        outOfRange();
    }
    // Snap products like 3 * 0.1 back to the intended value before rounding.
    return fromRounded(std::round(product * 1e6L) / 1e6L);
}

Money Money::dividedBy(double divisor) const
{
    if (divisor == 0.0 || !std::isfinite(divisor)) {
        return Money();
    }
    return fromRounded(static_cast<long double>(m_units) / static_cast<long double>(divisor));
}

Money Money::roundedToCents() const
{
    const std::int64_t r = m_units % 100;
    Money base(m_units - r);
    if (r >= 50) {
        base += Money(100);
    } else if (r <= -50) {
        base -= Money(100);
    }
    return base;
}

QString NumberText(double value)
{
    if (!std::isfinite(value)) {
        return QStringLiteral("0");
    }
    if (value == 0.0) {
        return QStringLiteral("0"); // no "-0"
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const QString general = QString::fromLatin1(buffer);
    const qsizetype e = general.indexOf(u'e');
    if (e < 0) {
        return general;
    }
    // Written back into numeric edits, the text must read under their own rule: the
    // same significant digits, written out without an exponent.
    const bool negative = general.startsWith(u'-');
    const QString mantissa = general.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = general.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(u'.');
    const QString digits = QString(mantissa).remove(u'.');
    const qsizetype shifted = (point < 0 ? mantissa.size() : point) + exponent;
    QString text;
    if (shifted >= digits.size()) {
        text = digits + QString(shifted - digits.size(), u'0');
    } else if (shifted <= 0) {
        text = QStringLiteral("0.") + QString(-shifted, u'0') + digits;
    } else {
        text = digits.left(shifted) + QLatin1Char('.') + digits.mid(shifted);
    }
    if (negative) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

bool NumberTextStrict(QStringView text)
{
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            continue;
        }
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c == u'-' && i == 0) {
            continue;
        }
        return false;
    }
    return true;
}

std::optional<double> ParseNumber(QStringView text)
{
    if (!NumberTextStrict(text)) {
        return std::nullopt;
    }
    const QByteArray digits = text.toLatin1();
    if (!std::any_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt; // "", "-", "." and "-." are not numbers yet
    }
    // Read as digits, whatever locale the program runs under.
    double value = 0.0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] =
        std::from_chars(digits.constData(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool FitsIntegerColumn(double value)
{
    // Rounded half away from zero, as the integer columns take a number.
    return std::isfinite(value) && value > double(IntegerColumnMin) - 0.5 &&
           value < double(IntegerColumnMax) + 0.5;
}

NumberTextKind ClassifyIntegerText(QStringView text)
{
    const auto value = ParseNumber(text);
    if (!value) {
        return NumberTextKind::NotNumber;
    }
    return FitsIntegerColumn(*value) ? NumberTextKind::Number : NumberTextKind::OutOfRange;
}

double NumberFromText(QStringView text)
{
    return ParseNumber(text).value_or(0.0);
}

double DivideOrZero(double a, double b)
{
    if (b == 0.0) {
        return 0.0;
    }
    const double q = a / b;
    return std::isfinite(q) ? q : 0.0;
}
