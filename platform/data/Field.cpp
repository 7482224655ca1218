/*
 * Gives typed read and write access to one column of a dataset's current row. A Field holds only
 * the dataset pointer and the column index, so each read goes through Dataset::currentCell when it
 * is called and reflects whichever row is current then. Reads convert the stored Cell by the
 * column's type through the CellText and CellNumber helpers. Writes build a Cell and store it
 * through Dataset::editCell.
 */
#include "data/Field.h"

#include "data/CellValues.h"
#include "data/Dataset.h"

const QString& Field::name() const
{
    return m_dataset->m_fields[std::size_t(m_index)].name;
}

FieldType Field::type() const
{
    return m_dataset->m_fields[std::size_t(m_index)].type;
}

bool Field::isNull() const
{
    return std::holds_alternative<std::monostate>(m_dataset->currentCell(m_index));
}

QString Field::asString() const
{
    return CellText(m_dataset->currentCell(m_index), type());
}

double Field::asFloat() const
{
    return CellNumber(m_dataset->currentCell(m_index), type());
}

std::int64_t Field::asInteger() const
{
    const Cell& cell = m_dataset->currentCell(m_index);
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        // Money cells hold ten-thousandths, and integer division drops the fraction toward zero,
        // so 125000 units (12.5) read as 12.
        return type() == FieldType::Money ? *i / Money::Scale : *i;
    }
    return RoundToInt(CellNumber(cell, type()), [this] { return name(); });
}

Money Field::asMoney() const
{
    const Cell& cell = m_dataset->currentCell(m_index);
    if (type() == FieldType::Money) {
        const auto* i = std::get_if<std::int64_t>(&cell);
        // A NULL money cell reads as zero.
        return Money::fromUnits(i ? *i : 0);
    }
    // Text is parsed exactly by Money::fromText rather than through a double, and a number beyond
    // the money range throws NumberRangeError.
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return Money::fromText(QString::fromUtf8(s->data(), qsizetype(s->size())));
    }
    return Money::fromDouble(CellNumber(cell, type()));
}

QVariant Field::value() const
{
    switch (type()) {
    case FieldType::Text:
        return asString();
    case FieldType::Real:
    case FieldType::Money:
        // Money comes back as its decimal double, not as a Money value.
        return asFloat();
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return QVariant(qlonglong(asInteger()));
    }
    return {};
}

void Field::setAsString(const QString& text)
{
    m_dataset->editCell(m_index) = CellFromText(text, type(), name());
}

void Field::setAsFloat(double value)
{
    m_dataset->editCell(m_index) = CellFromNumber(value, type(), name());
}

void Field::setAsInteger(std::int64_t value)
{
    if (type() == FieldType::Money) {
        // The bounds are the money range in whole units, so an overflow is reported with the
        // field's name before Money::fromInt multiplies by the scale.
        if (value < Money::min().units() / Money::Scale ||
            value > Money::max().units() / Money::Scale) {
            ThrowOutOfRange(name(), QString::number(value));
        }
        m_dataset->editCell(m_index) = Money::fromInt(value).units();
    } else if (type() == FieldType::Integer) {
        if (value < IntegerColumnMin || value > IntegerColumnMax) {
            ThrowOutOfRange(name(), QString::number(value));
        }
        m_dataset->editCell(m_index) = value;
    } else if (type() == FieldType::AutoNumber) {
        // Ids are stored without a range check.
        m_dataset->editCell(m_index) = value;
    } else {
        m_dataset->editCell(m_index) = CellFromNumber(double(value), type(), name());
    }
}

void Field::setAsMoney(Money value)
{
    if (type() == FieldType::Money) {
        m_dataset->editCell(m_index) = value.units();
    } else if (type() == FieldType::Text) {
        m_dataset->editCell(m_index) = value.toText().toStdString();
    } else {
        m_dataset->editCell(m_index) = CellFromNumber(value.toDouble(), type(), name());
    }
}

void Field::setValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        clear();
    } else if (value.metaType() == QMetaType::fromType<Money>()) {
        setAsMoney(value.value<Money>());
    } else if (value.typeId() == QMetaType::QString) {
        setAsString(value.toString());
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        setAsFloat(value.toDouble());
    } else {
        // Integers, booleans and any other type go through toLongLong, which gives 0 for a value
        // it cannot convert.
        setAsInteger(value.toLongLong());
    }
}

void Field::clear()
{
    m_dataset->editCell(m_index) = std::monostate{};
}
