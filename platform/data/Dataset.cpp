#include "data/Dataset.h"

#include "data/Connection.h"
#include "data/SqlStatement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

std::int64_t roundToInt(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return std::int64_t(std::llround(value));
}

double cellNumber(const Cell& cell, FieldType type)
{
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        return type == FieldType::Money ? double(*i) / double(Money::Scale) : double(*i);
    }
    if (const auto* d = std::get_if<double>(&cell)) {
        return *d;
    }
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return NumberFromText(QString::fromUtf8(s->data(), qsizetype(s->size())));
    }
    return 0.0;
}

QString cellText(const Cell& cell, FieldType type)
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
    return type == FieldType::Text ? QString() : QStringLiteral("0");
}

[[noreturn]] void throwOutOfRange(const QString& column, const QString& value)
{
    throw NumberRangeError(QStringLiteral("数值超出字段“%1”可保存的范围：%2").arg(column, value));
}

// An integer column holds 32 bits: a larger number is refused, never wrapped or clamped.
std::int64_t integerCell(double value, const QString& column)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    if (!FitsIntegerColumn(value)) {
        throwOutOfRange(column, NumberText(value));
    }
    return roundToInt(value);
}

Cell cellFromText(const QString& text, FieldType type, const QString& column)
{
    switch (type) {
    case FieldType::Text:
        return text.toStdString();
    case FieldType::Money:
        if (Money::classify(text) == NumberTextKind::OutOfRange) {
            throwOutOfRange(column, text.trimmed());
        }
        return Money::fromText(text).units();
    case FieldType::Real:
        return NumberFromText(text);
    case FieldType::Integer:
        return integerCell(NumberFromText(text), column);
    case FieldType::AutoNumber:
        return roundToInt(NumberFromText(text));
    }
    return std::monostate{};
}

Cell cellFromNumber(double value, FieldType type, const QString& column)
{
    switch (type) {
    case FieldType::Text:
        return NumberText(value).toStdString();
    case FieldType::Money:
        // Beyond the range the conversion to ten-thousandths would wrap.
        if (std::isfinite(value) &&
            std::fabs(value) >=
                double(std::numeric_limits<std::int64_t>::max()) / double(Money::Scale)) {
            throwOutOfRange(column, NumberText(value));
        }
        return Money::fromDouble(value).units();
    case FieldType::Real:
        return value;
    case FieldType::Integer:
        return integerCell(value, column);
    case FieldType::AutoNumber:
        return roundToInt(value);
    }
    return std::monostate{};
}

// The value a column gets on insert when nothing set it: '' or 0, never NULL.
QVariant storedValue(const Cell& cell, FieldType type)
{
    if (std::holds_alternative<std::monostate>(cell)) {
        return type == FieldType::Text ? QVariant(QString()) : QVariant(qlonglong(0));
    }
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return QString::fromUtf8(s->data(), qsizetype(s->size()));
    }
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        return QVariant(qlonglong(*i));
    }
    return std::get<double>(cell);
}

Cell normalizedDefault(FieldType type)
{
    if (type == FieldType::Text) {
        return std::string();
    }
    if (type == FieldType::Real) {
        return 0.0;
    }
    return std::int64_t(0);
}

bool cellEquals(const Cell& cell, FieldType type, const QVariant& value)
{
    if (type == FieldType::Text) {
        const std::string wanted = value.toString().toStdString();
        if (const auto* s = std::get_if<std::string>(&cell)) {
            return *s == wanted;
        }
        return std::holds_alternative<std::monostate>(cell) && wanted.empty();
    }
    if (type == FieldType::Money && value.metaType() == QMetaType::fromType<Money>()) {
        const auto* i = std::get_if<std::int64_t>(&cell);
        return (i ? *i : 0) == value.value<Money>().units();
    }
    return cellNumber(cell, type) == value.toDouble();
}

} // namespace

// ---------------------------------------------------------------- Field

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
    return cellText(m_dataset->currentCell(m_index), type());
}

double Field::asFloat() const
{
    return cellNumber(m_dataset->currentCell(m_index), type());
}

std::int64_t Field::asInteger() const
{
    const Cell& cell = m_dataset->currentCell(m_index);
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        return type() == FieldType::Money ? *i / Money::Scale : *i;
    }
    return roundToInt(cellNumber(cell, type()));
}

Money Field::asMoney() const
{
    const Cell& cell = m_dataset->currentCell(m_index);
    if (type() == FieldType::Money) {
        const auto* i = std::get_if<std::int64_t>(&cell);
        return Money::fromUnits(i ? *i : 0);
    }
    if (const auto* s = std::get_if<std::string>(&cell)) {
        return Money::fromText(QString::fromUtf8(s->data(), qsizetype(s->size())));
    }
    return Money::fromDouble(cellNumber(cell, type()));
}

QVariant Field::value() const
{
    switch (type()) {
    case FieldType::Text:
        return asString();
    case FieldType::Real:
    case FieldType::Money:
        return asFloat();
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return QVariant(qlonglong(asInteger()));
    }
    return {};
}

void Field::setAsString(const QString& text)
{
    m_dataset->editCell(m_index) = cellFromText(text, type(), name());
}

void Field::setAsFloat(double value)
{
    m_dataset->editCell(m_index) = cellFromNumber(value, type(), name());
}

void Field::setAsInteger(std::int64_t value)
{
    if (type() == FieldType::Money) {
        if (value < Money::min().units() / Money::Scale ||
            value > Money::max().units() / Money::Scale) {
            throwOutOfRange(name(), QString::number(value));
        }
        m_dataset->editCell(m_index) = Money::fromInt(value).units();
    } else if (type() == FieldType::Integer) {
        if (value < IntegerColumnMin || value > IntegerColumnMax) {
            throwOutOfRange(name(), QString::number(value));
        }
        m_dataset->editCell(m_index) = value;
    } else if (type() == FieldType::AutoNumber) {
        m_dataset->editCell(m_index) = value;
    } else {
        m_dataset->editCell(m_index) = cellFromNumber(double(value), type(), name());
    }
}

void Field::setAsMoney(Money value)
{
    if (type() == FieldType::Money) {
        m_dataset->editCell(m_index) = value.units();
    } else if (type() == FieldType::Text) {
        m_dataset->editCell(m_index) = value.toText().toStdString();
    } else {
        m_dataset->editCell(m_index) = cellFromNumber(value.toDouble(), type(), name());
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
        setAsInteger(value.toLongLong());
    }
}

void Field::clear()
{
    m_dataset->editCell(m_index) = std::monostate{};
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(Connection& connection, QString name, DatasetKind kind, QString tableName,
                 FieldDefs fields, QObject* parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)), m_kind(kind),
      m_tableName(std::move(tableName)), m_fields(std::move(fields))
{
    setObjectName(m_name);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_index.insert(m_fields[i].name.toLower(), int(i));
    }
    if (m_kind == DatasetKind::Query) {
        m_defaultSql = QStringLiteral("select*from ") + m_tableName;
        m_sql = m_defaultSql;
    }
}

void Dataset::restoreDefaults()
{
    close();
    m_filtered = false;
    m_filterColumn.clear();
    m_filterValue = QVariant();
    if (m_kind == DatasetKind::Query) {
        setSql(m_defaultSql);
    }
}

Dataset::~Dataset()
{
    m_connection.forgetDataset(this);
}

void Dataset::setSql(const QString& sql, const QVariantList& params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void Dataset::reopenWith(const QString& sql, const QVariantList& params)
{
    setSql(sql, params);
    open();
}

QString Dataset::selectText() const
{
    const QString base = m_kind == DatasetKind::Table || m_sql.isEmpty()
                             ? QStringLiteral("SELECT * FROM ") + m_tableName
                             : m_sql;
    if (!m_filtered || m_filterColumn.isEmpty()) {
        return base;
    }
    if (fieldIndex(m_filterColumn) < 0) {
        throw DataError(QStringLiteral("过滤字段不存在：") + m_filterColumn);
    }
    return QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") WHERE \"") +
           m_fields[std::size_t(fieldIndex(m_filterColumn))].name + QStringLiteral("\" = ?");
}

// Result columns by declared field; every declared field must be there.
std::vector<int> Dataset::resultColumns(sqlite3_stmt* stmt) const
{
    const int columnCount = sqlite3_column_count(stmt);
    std::vector<int> source(m_fields.size(), -1);
    for (int c = 0; c < columnCount; ++c) {
        const int f = fieldIndex(QString::fromUtf8(sqlite3_column_name(stmt, c)));
        if (f >= 0 && source[std::size_t(f)] < 0) {
            source[std::size_t(f)] = c;
        }
    }
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (source[f] < 0) {
            throw DataError(
                QStringLiteral("表“%1”缺少字段“%2”").arg(m_tableName, m_fields[f].name));
        }
    }
    return source;
}

void Dataset::readRow(sqlite3_stmt* stmt, const std::vector<int>& source, Slot* slot)
{
    const std::size_t width = m_fields.size();
    for (std::size_t f = 0; f < width; ++f, ++slot) {
        const int c = source[f];
        switch (m_fields[f].type) {
        case FieldType::Text:
            // A NULL has no text at all; the engine answers a null pointer.
            if (const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))) {
                const std::size_t length = std::size_t(sqlite3_column_bytes(stmt, c));
                slot->text = {storeText(bytes, length),
                              std::uint32_t(std::min<std::size_t>(length, TextChunkSize))};
            } else {
                slot->text = {0, NullText};
            }
            break;
        case FieldType::Real:
            slot->real = sqlite3_column_double(stmt, c);
            break;
        case FieldType::Money:
        case FieldType::Integer:
        case FieldType::AutoNumber:
            slot->integer = sqlite3_column_type(stmt, c) == SQLITE_FLOAT
                                ? roundToInt(sqlite3_column_double(stmt, c))
                                : std::int64_t(sqlite3_column_int64(stmt, c));
            break;
        }
    }
}

void Dataset::fetch()
{
    QVariantList params = m_kind == DatasetKind::Table ? QVariantList() : m_params;
    if (m_filtered && !m_filterColumn.isEmpty()) {
        params.append(m_filterValue);
    }
    SqlStatement statement(m_connection, selectText(), params);
    // The first step comes before the columns are read: a statement kept from before a
    // change of the table is prepared again there.
    bool more = statement.step();
    const std::vector<int> source = resultColumns(statement.handle());
    clearStorage();
    for (; more; more = statement.step()) {
        readRow(statement.handle(), source, newRow());
    }
    m_order.resize(m_storageRows);
    for (std::size_t r = 0; r < m_storageRows; ++r) {
        m_order[r] = std::uint32_t(r);
    }
}

void Dataset::clearStorage()
{
    m_rowChunks.clear();
    m_textChunks.clear();
    m_textUsed = TextChunkSize;
    m_order.clear();
    m_order.shrink_to_fit();
    m_storageRows = 0;
}

Dataset::Slot* Dataset::newRow()
{
    const std::size_t perChunk = std::size_t(1) << RowChunkBits;
    if ((m_storageRows & (perChunk - 1)) == 0) {
        m_rowChunks.push_back(std::make_unique_for_overwrite<Slot[]>(
            perChunk * std::max<std::size_t>(1, m_fields.size())));
    }
    return storageSlots(m_storageRows++);
}

std::uint32_t Dataset::storeText(const char* bytes, std::size_t length)
{
    // A text column holds 50 characters; nothing near a chunk ever comes from the file.
    length = std::min<std::size_t>(length, TextChunkSize);
    if (m_textChunks.empty() || m_textUsed + length > TextChunkSize) {
        m_textChunks.push_back(std::make_unique_for_overwrite<char[]>(TextChunkSize));
        m_textUsed = 0;
    }
    const std::uint32_t offset =
        (std::uint32_t(m_textChunks.size() - 1) << TextChunkBits) | m_textUsed;
    std::memcpy(m_textChunks.back().get() + m_textUsed, bytes, length);
    m_textUsed += std::uint32_t(length);
    return offset;
}

Cell Dataset::storedCell(int row, int column) const
{
    const Slot& slot = slotAt(row, column);
    switch (m_fields[std::size_t(column)].type) {
    case FieldType::Text:
        if (slot.text.length == NullText) {
            return std::monostate{};
        }
        return std::string(textBytes(slot.text.offset), slot.text.length);
    case FieldType::Real:
        return slot.real;
    default:
        return slot.integer;
    }
}

bool Dataset::textEquals(int row, int column, const std::string& wanted) const
{
    const Slot& slot = slotAt(row, column);
    if (slot.text.length == NullText) {
        return wanted.empty();
    }
    return slot.text.length == wanted.size() &&
           std::char_traits<char>::compare(textBytes(slot.text.offset), wanted.data(),
                                           wanted.size()) == 0;
}

void Dataset::storeCell(Slot& slot, FieldType type, const Cell& cell)
{
    switch (type) {
    case FieldType::Text:
        if (const auto* text = std::get_if<std::string>(&cell)) {
            slot.text = {storeText(text->data(), text->size()), std::uint32_t(text->size())};
        } else {
            slot.text = {0, NullText};
        }
        break;
    case FieldType::Real:
        slot.real = cellNumber(cell, FieldType::Real);
        break;
    default: {
        const auto* i = std::get_if<std::int64_t>(&cell);
        slot.integer = i ? *i : roundToInt(cellNumber(cell, type));
        break;
    }
    }
}

void Dataset::storeRow(std::size_t storageRow, const std::vector<Cell>& cells)
{
    Slot* slot = storageSlots(storageRow);
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        storeCell(slot[f], m_fields[f].type, cells[f]);
    }
}

void Dataset::open()
{
    if (m_active) {
        return;
    }
    fetch();
    m_active = true;
    m_current = 0;
    m_bof = true;
    m_eof = m_order.empty();
    setState(DatasetState::Browse);
    notifyRows();
}

void Dataset::close()
{
    if (!m_active && m_state == DatasetState::Inactive) {
        return;
    }
    m_active = false;
    clearStorage();
    m_buffer.clear();
    m_editRow = -1;
    m_current = 0;
    m_bof = m_eof = true;
    setState(DatasetState::Inactive);
    notifyRows();
}

void Dataset::reopen()
{
    m_active = false;
    m_buffer.clear();
    m_editRow = -1;
    m_state = DatasetState::Inactive;
    open();
}

void Dataset::requireActive() const
{
    if (!m_active) {
        throw DataError(QStringLiteral("数据集“%1”未打开").arg(m_name));
    }
}

void Dataset::requireEditing() const
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        throw DataError(QStringLiteral("数据集“%1”不在编辑状态").arg(m_name));
    }
}

void Dataset::requireBrowsing() const
{
    requireActive();
    if (m_state != DatasetState::Browse) {
        throw DataError(QStringLiteral("数据集“%1”正在编辑").arg(m_name));
    }
}

bool Dataset::refreshRow(std::int64_t id)
{
    requireBrowsing();
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        throw DataError(QStringLiteral("数据集“%1”没有id字段").arg(m_name));
    }
    std::vector<int> rows;
    // A whole table comes in id order (rows appended later have higher ids): its row is
    // found by halves. Any other result, or a miss, is walked row by row.
    const bool wholeTable = !m_filtered && (m_kind == DatasetKind::Table ||
                                            (m_sql == m_defaultSql && m_params.isEmpty()));
    if (wholeTable) {
        int low = 0;
        int high = recordCount();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (slotAt(middle, idColumn).integer < id) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low < recordCount() && slotAt(low, idColumn).integer == id) {
            rows.push_back(low);
        }
    }
    for (int r = 0; rows.empty() && r < recordCount(); ++r) {
        if (slotAt(r, idColumn).integer == id) {
            rows.push_back(r);
        }
    }
    if (rows.empty()) {
        return false;
    }
    SqlStatement statement(m_connection,
                           QStringLiteral("SELECT * FROM ") + m_tableName +
                               QStringLiteral(" WHERE id = ?"),
                           {QVariant(qlonglong(id))});
    const bool found = statement.step();
    const std::vector<int> source = resultColumns(statement.handle());
    if (found) {
        for (const int r : rows) {
            readRow(statement.handle(), source, storageSlots(m_order[std::size_t(r)]));
        }
    } else {
        // Gone from the table: the row leaves the result as a delete would take it.
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
            m_order.erase(m_order.begin() + *r);
            if (*r < m_current) {
                --m_current;
            }
        }
        m_current = std::clamp(m_current, 0, std::max(0, recordCount() - 1));
        if (m_order.empty()) {
            m_bof = m_eof = true;
        }
    }
    m_connection.noteWrite(this);
    notifyRows();
    return true;
}

void Dataset::setState(DatasetState state)
{
    if (m_state != state) {
        m_state = state;
        notifyState();
    }
}

void Dataset::notifyRows()
{
    if (m_disabled > 0) {
        m_pendingRows = true;
        return;
    }
    Q_EMIT rowsChanged();
    Q_EMIT currentChanged();
}

void Dataset::notifyCurrent()
{
    if (m_disabled > 0) {
        m_pendingCurrent = true;
        return;
    }
    Q_EMIT currentChanged();
}

void Dataset::notifyState()
{
    if (m_disabled == 0) {
        Q_EMIT stateChanged();
    }
}

void Dataset::disableControls()
{
    ++m_disabled;
}

void Dataset::enableControls()
{
    if (m_disabled == 0 || --m_disabled > 0) {
        return;
    }
    const bool rows = m_pendingRows;
    const bool current = m_pendingCurrent;
    m_pendingRows = m_pendingCurrent = false;
    if (rows) {
        Q_EMIT rowsChanged();
    }
    if (rows || current) {
        Q_EMIT currentChanged();
    }
    Q_EMIT stateChanged();
}

void Dataset::checkBrowseMode()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        post();
    }
}

void Dataset::moveTo(int index)
{
    if (index != m_current) {
        m_current = index;
        notifyCurrent();
    }
}

void Dataset::setRecNo(int index)
{
    requireActive();
    checkBrowseMode();
    if (m_order.empty()) {
        return;
    }
    m_bof = m_eof = false;
    moveTo(std::clamp(index, 0, recordCount() - 1));
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_order.empty();
    moveTo(0);
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_order.empty();
    moveTo(m_order.empty() ? 0 : recordCount() - 1);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

int Dataset::moveBy(int count)
{
    requireActive();
    checkBrowseMode();
    if (m_order.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    if (count == 0) {
        return 0;
    }
    const int target = m_current + count;
    int moved = 0;
    if (count > 0) {
        m_bof = false;
        if (target > recordCount() - 1) {
            m_eof = true;
            moved = recordCount() - 1 - m_current;
            moveTo(recordCount() - 1);
            return moved;
        }
        m_eof = false;
    } else {
        m_eof = false;
        if (target < 0) {
            m_bof = true;
            moved = -m_current;
            moveTo(0);
            return moved;
        }
        m_bof = false;
    }
    moveTo(target);
    return count;
}

bool Dataset::locate(const QStringList& names, const QVariantList& values)
{
    requireActive();
    checkBrowseMode();
    std::vector<int> columns;
    for (const QString& n : names) {
        const int i = fieldIndex(n);
        if (i < 0) {
            throw DataError(QStringLiteral("字段不存在：") + n);
        }
        columns.push_back(i);
    }
    std::vector<std::string> wanted;
    for (qsizetype k = 0; k < qsizetype(columns.size()); ++k) {
        wanted.push_back(values.value(k).toString().toStdString());
    }
    for (int r = 0; r < recordCount(); ++r) {
        bool all = true;
        for (std::size_t k = 0; k < columns.size() && all; ++k) {
            const int c = columns[k];
            all = m_fields[std::size_t(c)].type == FieldType::Text
                      ? textEquals(r, c, wanted[k])
                      : cellEquals(storedCell(r, c), m_fields[std::size_t(c)].type,
                                   values.value(qsizetype(k)));
        }
        if (all) {
            m_bof = m_eof = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

Field Dataset::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw DataError(QStringLiteral("数据集“%1”没有字段“%2”").arg(m_name, name));
    }
    return Field(this, i);
}

QString Dataset::text(int row, int column) const
{
    if (m_fields[std::size_t(column)].type == FieldType::Text) {
        const Slot& slot = slotAt(row, column);
        if (slot.text.length == NullText) {
            return QString();
        }
        return QString::fromUtf8(textBytes(slot.text.offset), qsizetype(slot.text.length));
    }
    return cellText(storedCell(row, column), m_fields[std::size_t(column)].type);
}

double Dataset::number(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    const Slot& slot = slotAt(row, column);
    switch (type) {
    case FieldType::Real:
        return slot.real;
    case FieldType::Money:
        return double(slot.integer) / double(Money::Scale);
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return double(slot.integer);
    case FieldType::Text:
        break;
    }
    return cellNumber(storedCell(row, column), type);
}

std::int64_t Dataset::integer(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    if (type == FieldType::Text || type == FieldType::Real) {
        return roundToInt(number(row, column));
    }
    return slotAt(row, column).integer;
}

bool Dataset::isNull(int row, int column) const
{
    return m_fields[std::size_t(column)].type == FieldType::Text &&
           slotAt(row, column).text.length == NullText;
}

std::int64_t Dataset::rowId(int row) const
{
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        return 0;
    }
    return slotAt(row, idColumn).integer;
}

Cell Dataset::currentCell(int index) const
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        return m_buffer[std::size_t(index)];
    }
    if (!m_active || m_order.empty()) {
        return std::monostate{};
    }
    return storedCell(m_current, index);
}

Cell& Dataset::editCell(int index)
{
    requireEditing();
    return m_buffer[std::size_t(index)];
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    m_buffer.assign(m_fields.size(), std::monostate{});
    m_editRow = -1;
    setState(DatasetState::Insert);
}

void Dataset::edit()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        return;
    }
    if (m_order.empty()) {
        throw DataError(QStringLiteral("数据集“%1”没有可修改的记录").arg(m_name));
    }
    m_buffer.clear();
    for (int f = 0; f < int(m_fields.size()); ++f) {
        m_buffer.push_back(storedCell(m_current, f));
    }
    m_editRow = m_current;
    setState(DatasetState::Edit);
}

void Dataset::cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        return;
    }
    m_buffer.clear();
    m_editRow = -1;
    setState(DatasetState::Browse);
    notifyCurrent();
}

void Dataset::post()
{
    requireEditing();
    // Refuse before anything is written: a text column holds at most 50 characters.
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (const auto* s = std::get_if<std::string>(&m_buffer[f])) {
            if (QString::fromUtf8(s->data(), qsizetype(s->size())).size() > MaxTextLength) {
                throw DataError(
                    QStringLiteral("输入的内容超过%1个字符，请缩短后再保存！").arg(MaxTextLength));
            }
        }
    }
    const int idColumn = fieldIndex(QStringLiteral("id"));
    QStringList columns;
    QVariantList values;
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (int(f) == idColumn) {
            continue;
        }
        columns.append(QLatin1Char('"') + m_fields[f].name + QLatin1Char('"'));
        values.append(storedValue(m_buffer[f], m_fields[f].type));
        if (std::holds_alternative<std::monostate>(m_buffer[f])) {
            m_buffer[f] = normalizedDefault(m_fields[f].type);
        }
    }
    if (m_state == DatasetState::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            marks.append(QStringLiteral("?"));
        }
        m_connection.execute(QStringLiteral("INSERT INTO ") + m_tableName + QStringLiteral(" (") +
                                 columns.join(u',') + QStringLiteral(") VALUES (") +
                                 marks.join(u',') + u')',
                             values);
        if (idColumn >= 0) {
            m_buffer[std::size_t(idColumn)] =
                std::int64_t(sqlite3_last_insert_rowid(m_connection.handle()));
        }
        m_connection.noteWrite(this);
        newRow();
        storeRow(m_storageRows - 1, m_buffer);
        m_order.push_back(std::uint32_t(m_storageRows - 1));
        m_buffer.clear();
        m_current = recordCount() - 1;
        m_bof = false;
        m_eof = false;
    } else {
        if (idColumn < 0) {
            throw DataError(QStringLiteral("数据集“%1”没有id字段").arg(m_name));
        }
        QStringList sets;
        for (const QString& c : columns) {
            sets.append(c + QStringLiteral("=?"));
        }
        values.append(storedValue(m_buffer[std::size_t(idColumn)], FieldType::Integer));
        m_connection.execute(QStringLiteral("UPDATE ") + m_tableName + QStringLiteral(" SET ") +
                                 sets.join(u',') + QStringLiteral(" WHERE id=?"),
                             values);
        m_connection.noteWrite(this);
        storeRow(m_order[std::size_t(m_editRow)], m_buffer);
        m_buffer.clear();
    }
    m_editRow = -1;
    setState(DatasetState::Browse);
    notifyRows();
}

void Dataset::deleteRecord()
{
    requireActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit) {
        cancel();
    }
    if (m_order.empty()) {
        throw DataError(QStringLiteral("数据集“%1”没有可删除的记录").arg(m_name));
    }
    m_connection.execute(QStringLiteral("DELETE FROM ") + m_tableName +
                             QStringLiteral(" WHERE id=?"),
                         {QVariant(qlonglong(rowId(m_current)))});
    m_connection.noteWrite(this);
    m_order.erase(m_order.begin() + m_current);
    if (m_current >= recordCount()) {
        m_current = std::max(0, recordCount() - 1);
    }
    m_bof = m_order.empty();
    m_eof = m_order.empty();
    notifyRows();
}

void Dataset::setFilter(const QString& column, const QVariant& value)
{
    m_filterColumn = column;
    m_filterValue = value;
    if (m_active && m_filtered) {
        reopen();
    }
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on) {
        return;
    }
    m_filtered = on;
    if (m_active) {
        reopen();
    }
}
