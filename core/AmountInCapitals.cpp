#include "core/AmountInCapitals.h"

#include <cmath>

namespace
{

// Digit words 0-9, a filler, the fraction units (分 角) and the integer units from
// 圆 (position 1) up to the 万 of the 亿 (position 13).
const QString& Words()
{
    static const QString words =
        QStringLiteral("零壹贰叁肆伍陆柒捌玖◇分角圆拾佰仟万拾佰仟亿拾佰仟万");
    return words;
}

QString digitWord(int digit)
{
    return Words().at(digit);
}

QString integerUnit(int position)
{
    return position >= 1 && position <= 13 ? QString(Words().at(12 + position)) : QString();
}

QString fractionUnit(int k)
{
    return Words().at(11 + k);
}

QString rangeText()
{
    return QStringLiteral("金额超出大写金额的范围（不足十万亿元），无法写出大写金额！");
}

// The capitals of a rounded, checked amount; isZero tells an amount that is exactly 0
// from one that only rounds to 0.00.
QString capitalsOf(Money cents, bool isZero)
{
    if (isZero) {
        return QStringLiteral("零");
    }
    const QString s = cents.toFixed2();
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const QString integerDigits = s.left(point);
    const bool belowOne = cents < Money::fromInt(1);

    QString integerText;
    bool lowerZero = belowOne;
    int position = 1;
    for (qsizetype i = integerDigits.size() - 1; i >= 0; --i, ++position) {
        const int d = integerDigits.at(i).digitValue();
        const bool groupPosition = position == 1 || position == 5 || position == 9;
        const QString word =
            IfThenStr(d == 0 && (lowerZero || groupPosition), QString(), digitWord(d));
        QString unit;
        if (d != 0 || position == 5 || position == 9) {
            unit = integerUnit(position);
        } else if (position == 1) {
            unit = IfThenStr(belowOne, QString(), integerUnit(1));
        }
        integerText = word + unit + integerText;
        lowerZero = d == 0;
    }
    integerText.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    const int t = s.at(point + 1).digitValue();
    const int h = s.at(point + 2).digitValue();
    QString fraction = IfThenStr(h != 0, digitWord(h) + fractionUnit(0), QStringLiteral("整"));
    if (t != 0) {
        fraction = digitWord(t) + fractionUnit(1) + fraction;
    } else if (h != 0 && !belowOne) {
        fraction = QStringLiteral("零") + fraction;
    }
    return integerText + fraction;
}

Money checkedCents(Money magnitude)
{
    const Money cents = magnitude.roundedToCents();
    if (cents >= Money::fromInt(AmountInCapitalsLimit)) {
        throw AmountInCapitalsError(rangeText());
    }
    return cents;
}

// Money holds about 9.2 * 10^14 yuan; anything the limit refuses is refused before
// the conversion could overflow.
Money moneyOf(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= double(AmountInCapitalsLimit)) {
        throw AmountInCapitalsError(rangeText());
    }
    return Money::fromDouble(amount);
}

} // namespace

QString IfThenStr(bool condition, const QString& whenTrue, const QString& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

QString AmountInCapitals(Money amount)
{
    if (amount < Money()) {
        throw AmountInCapitalsError(QStringLiteral("负数金额不能直接写成大写金额！"));
    }
    return capitalsOf(checkedCents(amount), amount.isZero());
}

QString AmountInCapitals(double amount)
{
    const Money money = moneyOf(amount);
    if (amount < 0) {
        throw AmountInCapitalsError(QStringLiteral("负数金额不能直接写成大写金额！"));
    }
    return capitalsOf(checkedCents(money), amount == 0.0);
}

QString SignedAmountInCapitals(Money amount)
{
    const Money cents = checkedCents(amount < Money() ? -amount : amount);
    // A negative amount that rounds to 0.00 prints no sign, as its figure shows none.
    if (amount < Money() && !cents.isZero()) {
        return QStringLiteral("负") + capitalsOf(cents, false);
    }
    return capitalsOf(cents, amount.isZero());
}

QString SignedAmountInCapitals(double amount)
{
    const Money money = moneyOf(amount);
    const Money cents = checkedCents(amount < 0 ? -money : money);
    if (amount < 0 && !cents.isZero()) {
        return QStringLiteral("负") + capitalsOf(cents, false);
    }
    return capitalsOf(cents, amount == 0.0);
}
