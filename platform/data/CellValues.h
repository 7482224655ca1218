#pragma once

#include "data/DataError.h"
#include "data/Field.h"
#include "data/FieldDef.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cmath>
#include <cstdint>

// What a cell holds as a column of each type reads it, and what a text or a number
// becomes in such a column: shared by the fields of the current row and the stored rows.

// A cell as a number: money as its decimal value, a text parsed leniently, NULL as 0.
double CellNumber(const Cell& cell, FieldType type);
// A cell as its text: numbers as their shortest text, NULL as '' or "0".
QString CellText(const Cell& cell, FieldType type);

// A value the column cannot hold: NumberRangeError naming the column and the value.
[[noreturn]] void ThrowOutOfRange(const QString& column, const QString& value);

// A number as a whole, rounded half away from zero (not a number: 0). One that no 64-bit
// integer holds, infinity included, is refused, never turned into some other value; the
// column's name is asked for only then.
template <typename ColumnName> std::int64_t RoundToInt(double value, const ColumnName& column)
{
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double: casting anything at or beyond it is undefined.
    constexpr double Limit = 9223372036854775808.0;
    const double rounded = std::round(value);
    if (!(rounded >= -Limit && rounded < Limit)) {
        ThrowOutOfRange(column(), QString::number(value, 'g', 17));
    }
    return std::int64_t(rounded);
}

// What a text or a number set on a field of the type becomes; one the column cannot hold
// throws NumberRangeError.
Cell CellFromText(const QString& text, FieldType type, const QString& column);
Cell CellFromNumber(double value, FieldType type, const QString& column);

// The value a column gets on insert when nothing set it: '' or 0, never NULL.
QVariant StoredValue(const Cell& cell, FieldType type);
// What an unset cell holds once written: '' or 0.
Cell NormalizedDefault(FieldType type);
// Whether a cell equals a value: texts as texts, money to the ten-thousandth, other
// numbers as numbers.
bool CellEquals(const Cell& cell, FieldType type, const QVariant& value);
