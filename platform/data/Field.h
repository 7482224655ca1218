#pragma once

#include "data/FieldDef.h"
#include "data/Money.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <string>
#include <variant>

class Dataset;

// One value of a row being edited. Text is kept as UTF-8 until a form reads it.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

// A field of the current row, read and set by the column's type. NULL reads as '' or 0.
class Field final
{
public:
    Field(Dataset* dataset, int index) : m_dataset(dataset), m_index(index) {}

    const QString& name() const;
    FieldType type() const;
    int index() const { return m_index; }

    bool isNull() const;
    QString asString() const; // numbers as their shortest text (1250, 12.5, 0)
    double asFloat() const;   // money as its decimal value; text parsed leniently
    std::int64_t asInteger() const;
    Money asMoney() const;  // a text holding a number beyond the money range: NumberRangeError
    QVariant value() const; // text: QString, money: Money as double, numbers as such

    // Only in the edit or insert state; throws DataError otherwise. A number that a money
    // or integer column cannot hold throws NumberRangeError and leaves the field as it was.
    void setAsString(const QString& text); // numeric columns parse the text leniently
    void setAsFloat(double value);
    void setAsInteger(std::int64_t value);
    void setAsMoney(Money value);
    void setValue(const QVariant& value);
    void clear();

private:
    Dataset* m_dataset;
    int m_index;
};
