/*
 * Converts cells, which hold NULL, a 64-bit integer, a double or a UTF-8 string, to and from what
 * a column of each field type reads, accepts and stores. Money is kept as integer units and turned
 * into a decimal by dividing by Money::Scale. Texts and numbers set on a column go through
 * CellFromText or CellFromNumber. These refuse, through ThrowOutOfRange, any value the column
 * cannot hold, rather than wrapping or clamping it.
 */
#include "data/CellValues.h"

#include "data/Money.h"

#include <cmath>
#include <limits>

double CellNumber(const Cell& cell, FieldType type)
{
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        // An integer in a money column is a count of units, so it is divided by Money::Scale; in
        // any other column it is read as it is.
        return type == FieldType::Money ? double(*i) / double(Money::Scale) : double(*i);
    }
    if (const auto* d = std::get_if<double>(&cell)) {
        return *d;
    }
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return NumberFromText(QString::fromUtf8(s->data(), qsizetype(s->size())));
    }
    // Only NULL is left here, and it reads as 0.
    return 0.0;
}

QString CellText(const Cell& cell, FieldType type)
{
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return QString::fromUtf8(s->data(), qsizetype(s->size()));
    }
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        return type == FieldType::Money ? Money::fromUnits(*i).toText() : QString::number(*i);
    }
    if (const auto* d = std::get_if<double>(&cell)) {
        return NumberText(*d);
    }
    // A NULL cell reads as an empty text in a text column and as "0" in every other column.
    return type == FieldType::Text ? QString() : QStringLiteral("0");
}

void ThrowOutOfRange(const QString& column, const QString& value)
{
    throw NumberRangeError(QStringLiteral("数值超出字段“%1”可保存的范围：%2").arg(column, value));
}

namespace
{

// An integer column holds 32 bits: a larger number is refused, never wrapped or clamped.
std::int64_t integerCell(double value, const QString& column)
{
    // NaN and the infinities become 0 before the range check, so they are never refused.
    if (!std::isfinite(value)) {
        return 0;
    }
    if (!FitsIntegerColumn(value)) {
        ThrowOutOfRange(column, NumberText(value));
    }
    // The lambda gives RoundToInt the column name, which it asks for only when it throws.
    return RoundToInt(value, [&] { return column; });
}

} // namespace

Cell CellFromText(const QString& text, FieldType type, const QString& column)
{
    switch (type) {
    case FieldType::Text:
        return text.toStdString();
    case FieldType::Money:
        // The trimmed text is what the error shows to the operator.
        if (Money::classify(text) == NumberTextKind::OutOfRange) {
            ThrowOutOfRange(column, text.trimmed());
        }
        return Money::fromText(text).units();
    case FieldType::Real:
        return NumberFromText(text);
    case FieldType::Integer:
        return integerCell(NumberFromText(text), column);
    case FieldType::AutoNumber:
        // An AutoNumber column has no 32-bit bound: only a value that no 64-bit integer holds is
        // refused.
        return RoundToInt(NumberFromText(text), [&] { return column; });
    }
    // Reached only for a FieldType outside the cases above, which leaves the cell NULL.
    return std::monostate{};
}

Cell CellFromNumber(double value, FieldType type, const QString& column)
{
    switch (type) {
    case FieldType::Text:
        return NumberText(value).toStdString();
    case FieldType::Money:
        // Beyond the range the conversion to ten-thousandths would wrap.
        if (std::isfinite(value) &&
            std::fabs(value) >=
                double(std::numeric_limits<std::int64_t>::max()) / double(Money::Scale)) {
            ThrowOutOfRange(column, NumberText(value));
        }
        return Money::fromDouble(value).units();
    case FieldType::Real:
        return value;
    case FieldType::Integer:
        return integerCell(value, column);
    case FieldType::AutoNumber:
        return RoundToInt(value, [&] { return column; });
    }
    return std::monostate{};
}

QVariant StoredValue(const Cell& cell, FieldType type)
{
    if (std::holds_alternative<std::monostate>(cell)) {
        // A NULL cell is stored as '' in a text column and as the integer 0 elsewhere, so the
        // stored row never holds NULL.
        return type == FieldType::Text ? QVariant(QString()) : QVariant(qlonglong(0));
    }
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return QString::fromUtf8(s->data(), qsizetype(s->size()));
    }
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        return QVariant(qlonglong(*i));
    }
    // By now the cell can only hold a double.
    return std::get<double>(cell);
}

Cell NormalizedDefault(FieldType type)
{
    if (type == FieldType::Text) {
        return std::string();
    }
    if (type == FieldType::Real) {
        return 0.0;
    }
    // Money, Integer and AutoNumber columns all take an integer 0.
    return std::int64_t(0);
}

bool CellEquals(const Cell& cell, FieldType type, const QVariant& value)
{
    if (type == FieldType::Text) {
        const std::string wanted = value.toString().toStdString();
        if (const auto* s = std::get_if<std::string>(&cell)) {
            return *s == wanted;
        }
        // A NULL cell equals only the empty text.
        return std::holds_alternative<std::monostate>(cell) && wanted.empty();
    }
    // A Money value is compared as exact units, with no rounding through a double; a cell that
    // holds no integer counts as 0 units.
    if (type == FieldType::Money && value.metaType() == QMetaType::fromType<Money>()) {
        const auto* i = std::get_if<std::int64_t>(&cell);
        return (i ? *i : 0) == value.value<Money>().units();
    }
    // Every other case is compared as a double: NULL counts as 0 and a text is parsed.
    return CellNumber(cell, type) == value.toDouble();
}
