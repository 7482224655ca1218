#include "data/Dataset.h"

#include "data/Connection.h"
#include "data/SqlStatement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace
{

constexpr std::size_t LargePageBytes = std::size_t(2) << 20;
constexpr std::size_t FirstBlockBytes = std::size_t(256) << 10;
constexpr std::size_t LargeBlockBytes = 2 * LargePageBytes;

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

// A number as a whole, rounded half away from zero (not a number: 0). One that no 64-bit
// integer holds, infinity included, is refused, never turned into some other value; the
// column's name is asked for only then.
template <typename ColumnName> std::int64_t roundToInt(double value, const ColumnName& column)
{
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double: casting anything at or beyond it is undefined.
    constexpr double Limit = 9223372036854775808.0;
    const double rounded = std::round(value);
    if (!(rounded >= -Limit && rounded < Limit)) {
        throwOutOfRange(column(), QString::number(value, 'g', 17));
    }
    return std::int64_t(rounded);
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
    return roundToInt(value, [&] { return column; });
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
        return roundToInt(NumberFromText(text), [&] { return column; });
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
        return roundToInt(value, [&] { return column; });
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
    return roundToInt(cellNumber(cell, type()), [this] { return name(); });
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

namespace
{

// Every dataset that exists, in the order made; datasets are made and destroyed on the
// user-interface thread only. Never destroyed itself: a dataset may go after the
// program's statics.
std::vector<Dataset*>& LiveDatasets()
{
    static auto* datasets = new std::vector<Dataset*>;
    return *datasets;
}

} // namespace

int Dataset::CancelEveryEdit()
{
    int cancelled = 0;
    // A copy: a data source told of the cancel may make or destroy a dataset.
    const std::vector<Dataset*> datasets = LiveDatasets();
    for (Dataset* dataset : datasets) {
        const auto& live = LiveDatasets();
        if (std::find(live.begin(), live.end(), dataset) == live.end() ||
            (dataset->m_state != DatasetState::Edit && dataset->m_state != DatasetState::Insert)) {
            continue;
        }
        dataset->cancel();
        ++cancelled;
    }
    return cancelled;
}

Dataset::Dataset(Connection& connection, QString name, DatasetKind kind, QString tableName,
                 FieldDefs fields, QObject* parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)), m_kind(kind),
      m_tableName(std::move(tableName)), m_fields(std::move(fields))
{
    setObjectName(m_name);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_index.insert(m_fields[i].name.toLower(), int(i));
    }
    // Numbers first, so that each stays on an eight-byte boundary of its record.
    m_places.assign(m_fields.size(), 0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type != FieldType::Text) {
            m_places[i] = std::uint32_t(m_recordBytes);
            m_recordBytes += sizeof(std::int64_t);
        }
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type == FieldType::Text) {
            m_places[i] = std::uint32_t(m_recordBytes);
            m_recordBytes += sizeof(std::uint32_t);
        }
    }
    m_recordBytes = (m_recordBytes + 7) / 8 * 8;
    if (m_kind == DatasetKind::Query) {
        m_defaultSql = QStringLiteral("select*from ") + m_tableName;
        m_sql = m_defaultSql;
    }
    LiveDatasets().push_back(this);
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
    std::erase(LiveDatasets(), this);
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

// Where each declared field is read from the result and kept in the record; every
// declared field must be there.
std::vector<Dataset::ReadStep> Dataset::readSteps(sqlite3_stmt* stmt) const
{
    const int columnCount = sqlite3_column_count(stmt);
    std::vector<int> source(m_fields.size(), -1);
    for (int c = 0; c < columnCount; ++c) {
        const int f = fieldIndex(QString::fromUtf8(sqlite3_column_name(stmt, c)));
        if (f >= 0 && source[std::size_t(f)] < 0) {
            source[std::size_t(f)] = c;
        }
    }
    std::vector<ReadStep> steps;
    steps.reserve(m_fields.size());
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (source[f] < 0) {
            throw DataError(
                QStringLiteral("表“%1”缺少字段“%2”").arg(m_tableName, m_fields[f].name));
        }
        steps.push_back({source[f], m_places[f], m_fields[f].type});
    }
    return steps;
}

// The texts of one fetch by their bytes: an open-addressed table of pool places with
// their hashes, so that a text read again is kept once. Dropped when the fetch ends;
// a text written later takes a place of its own. The tables' memory is kept for the
// next fetch: fresh pages cost more than the lookups.
class Dataset::TextIndex
{
public:
    explicit TextIndex(Dataset& dataset)
        : m_dataset(dataset), m_tables(scratch().busy ? &m_own : &scratch()),
          m_slots(m_tables->current), m_spare(m_tables->spare)
    {
        m_tables->busy = true;
        m_slots.assign(1024, Empty);
    }
    ~TextIndex() { m_tables->busy = false; }
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    // The texts of one row are looked up together: their slots and entries are asked of
    // the memory first, so that the waits for them overlap.
    void add(char* cell, const char* bytes, std::size_t length)
    {
        const std::uint32_t hash = hashBytes(bytes, length);
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
        m_pending.push_back({cell, bytes, length, hash});
    }

    void storePending()
    {
        const std::size_t mask = m_slots.size() - 1;
        for (const Pending& p : m_pending) {
            const std::uint64_t slot = m_slots[p.hash & mask];
            if (slot != Empty) {
                __builtin_prefetch(m_dataset.textEntry(std::uint32_t(slot)));
            }
        }
        for (const Pending& p : m_pending) {
            const std::uint32_t stored = place(p.bytes, p.length, p.hash);
            std::memcpy(p.cell, &stored, sizeof stored);
        }
        m_pending.clear();
    }

private:
    static constexpr std::uint64_t Empty = ~std::uint64_t(0);

    struct Pending {
        char* cell;
        const char* bytes;
        std::size_t length;
        std::uint32_t hash;
    };
    // The slots in memory of their own: a large table is asked for in large pages.
    class SlotTable
    {
    public:
        void assign(std::size_t count, std::uint64_t value)
        {
            if (count > m_capacity) {
                const std::size_t bytes = count * sizeof(std::uint64_t);
                m_block = StorageBlock(bytes, bytes >= LargePageBytes);
                m_capacity = count;
            }
            m_size = count;
            std::fill_n(data(), count, value);
        }
        std::size_t size() const { return m_size; }
        std::uint64_t& operator[](std::size_t i) { return data()[i]; }
        const std::uint64_t* begin() const { return data(); }
        const std::uint64_t* end() const { return data() + m_size; }
        void swap(SlotTable& other) noexcept
        {
            std::swap(m_block, other.m_block);
            std::swap(m_capacity, other.m_capacity);
            std::swap(m_size, other.m_size);
        }

    private:
        std::uint64_t* data() const { return reinterpret_cast<std::uint64_t*>(m_block.data()); }
        StorageBlock m_block;
        std::size_t m_capacity = 0;
        std::size_t m_size = 0;
    };
    struct Scratch {
        SlotTable current;
        SlotTable spare;
        bool busy = false;
    };
    static Scratch& scratch()
    {
        static thread_local Scratch tables;
        return tables;
    }

    static std::uint64_t word(const char* bytes)
    {
        std::uint64_t w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }

    static bool sameBytes(const char* a, const char* b, std::size_t length)
    {
        // Most texts are 8 to 16 bytes: two words, overlapping, compare them whole.
        if (length >= 8 && length <= 16) {
            return word(a) == word(b) && word(a + length - 8) == word(b + length - 8);
        }
        return std::memcmp(a, b, length) == 0;
    }

    static std::uint32_t hashBytes(const char* bytes, std::size_t length)
    {
        constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
        std::uint64_t h = std::uint64_t(length) * k;
        if (length >= 8 && length <= 16) {
            h ^= word(bytes) * 0xC2B2AE3D27D4EB4Full;
            h ^= (word(bytes + length - 8) ^ (h >> 31)) * k;
        } else {
            for (; length >= 8; bytes += 8, length -= 8) {
                h = (h ^ word(bytes)) * k;
                h ^= h >> 29;
            }
            std::uint64_t tail = 0;
            std::memcpy(&tail, bytes, length);
            h = (h ^ tail) * k;
        }
        h ^= h >> 32;
        h *= 0xFF51AFD7ED558CCDull;
        return std::uint32_t(h >> 32);
    }

    std::uint32_t place(const char* bytes, std::size_t length, std::uint32_t hash)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = m_slots[i];
            if (slot == Empty) {
                const std::uint32_t stored = m_dataset.storeText(bytes, length);
                m_slots[i] = (std::uint64_t(hash) << 32) | stored;
                if (++m_used * 2 > m_slots.size()) {
                    grow();
                }
                return stored;
            }
            if (std::uint32_t(slot >> 32) == hash) {
                const std::uint32_t stored = std::uint32_t(slot);
                const char* entry = m_dataset.textEntry(stored);
                if (textLength(entry) == length && sameBytes(textData(entry), bytes, length)) {
                    return stored;
                }
            }
        }
    }

    void grow()
    {
        m_spare.assign(m_slots.size() * 2, Empty);
        const std::size_t mask = m_spare.size() - 1;
        for (const std::uint64_t slot : m_slots) {
            if (slot == Empty) {
                continue;
            }
            std::size_t i = std::uint32_t(slot >> 32) & mask;
            while (m_spare[i] != Empty) {
                i = (i + 1) & mask;
            }
            m_spare[i] = slot;
        }
        m_slots.swap(m_spare);
    }

    Dataset& m_dataset;
    Scratch m_own;
    Scratch* m_tables;
    SlotTable& m_slots;
    SlotTable& m_spare;
    std::size_t m_used = 0;
    std::vector<Pending> m_pending;
};

void Dataset::readRow(sqlite3_stmt* stmt, const std::vector<ReadStep>& steps, char* record,
                      TextIndex* texts)
{
    for (const ReadStep& step : steps) {
        char* cell = record + step.place;
        switch (step.type) {
        case FieldType::Text: {
            std::uint32_t place = NullText;
            // A NULL has no text at all; the engine answers a null pointer.
            if (const auto* bytes =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, step.column))) {
                const std::size_t length = std::size_t(sqlite3_column_bytes(stmt, step.column));
                if (texts) {
                    // Each text stays where the engine has it until the next step.
                    texts->add(cell, bytes, length);
                    break;
                }
                place = storeText(bytes, length);
            }
            std::memcpy(cell, &place, sizeof place);
            break;
        }
        case FieldType::Real: {
            const double real = sqlite3_column_double(stmt, step.column);
            std::memcpy(cell, &real, sizeof real);
            break;
        }
        case FieldType::Money:
        case FieldType::Integer:
        case FieldType::AutoNumber: {
            const std::int64_t integer =
                sqlite3_column_type(stmt, step.column) == SQLITE_FLOAT
                    ? roundToInt(
                          sqlite3_column_double(stmt, step.column),
                          [&] { return QString::fromUtf8(sqlite3_column_name(stmt, step.column)); })
                    : std::int64_t(sqlite3_column_int64(stmt, step.column));
            std::memcpy(cell, &integer, sizeof integer);
            break;
        }
        }
    }
    if (texts) {
        texts->storePending();
    }
}

QVariantList Dataset::fetchParams() const
{
    QVariantList params = m_kind == DatasetKind::Table ? QVariantList() : m_params;
    if (m_filtered && !m_filterColumn.isEmpty()) {
        params.append(m_filterValue);
    }
    return params;
}

void Dataset::fetch()
{
    SqlStatement statement(m_connection, selectText(), fetchParams());
    readResult(statement);
}

void Dataset::fetchRows(sqlite3* db)
{
    Q_ASSERT(!m_active);
    try {
        SqlStatement statement(db, selectText(), fetchParams());
        readResult(statement);
    } catch (...) {
        clearStorage();
        throw;
    }
}

void Dataset::finishOpen()
{
    orderAll();
    m_active = true;
    m_current = 0;
    m_bof = true;
    m_eof = m_order.empty();
    setState(DatasetState::Browse);
    notifyRows();
}

void Dataset::readResult(SqlStatement& statement)
{
    // The first step comes before the columns are read: a statement kept from before a
    // change of the table is prepared again there.
    bool more = statement.step();
    const std::vector<ReadStep> steps = readSteps(statement.handle());
    clearStorage();
    TextIndex texts(*this);
    for (; more; more = statement.step()) {
        readRow(statement.handle(), steps, newRow(), &texts);
    }
}

void Dataset::orderAll()
{
    m_order.resize(m_storageRows);
    for (std::size_t r = 0; r < m_storageRows; ++r) {
        m_order[r] = std::uint32_t(r);
    }
}

Dataset::StorageBlock::StorageBlock(std::size_t bytes, bool largePages)
{
    // Large pages need blocks on their own boundary: map one large page more.
    m_mappedBytes = bytes + (largePages ? LargePageBytes : 0);
    void* mapped =
        mmap(nullptr, m_mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_mapped = static_cast<char*>(mapped);
    m_data = m_mapped;
    if (largePages) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(m_mapped);
        m_data += (LargePageBytes - start % LargePageBytes) % LargePageBytes;
        // Only a hint: where the system has no large pages the block works as it is.
        madvise(m_data, bytes, MADV_HUGEPAGE);
    }
}

Dataset::StorageBlock::~StorageBlock()
{
    if (m_mapped) {
        munmap(m_mapped, m_mappedBytes);
    }
}

Dataset::StorageBlock::StorageBlock(StorageBlock&& other) noexcept
    : m_mapped(std::exchange(other.m_mapped, nullptr)),
      m_mappedBytes(std::exchange(other.m_mappedBytes, 0)),
      m_data(std::exchange(other.m_data, nullptr))
{
}

Dataset::StorageBlock& Dataset::StorageBlock::operator=(StorageBlock&& other) noexcept
{
    std::swap(m_mapped, other.m_mapped);
    std::swap(m_mappedBytes, other.m_mappedBytes);
    std::swap(m_data, other.m_data);
    return *this;
}

char* Dataset::takeStorage(std::size_t bytes)
{
    if (bytes > m_blockLeft) {
        // The first block takes a small result whole, in small pages.
        const bool large = !m_blocks.empty();
        const std::size_t size =
            large ? std::max(LargeBlockBytes, (bytes + LargePageBytes - 1) & ~(LargePageBytes - 1))
                  : std::max(FirstBlockBytes, bytes);
        m_blocks.emplace_back(size, large);
        m_blockNext = m_blocks.back().data();
        m_blockLeft = size;
    }
    char* taken = m_blockNext;
    m_blockNext += bytes;
    m_blockLeft -= bytes;
    return taken;
}

void Dataset::clearStorage()
{
    m_rowChunks.clear();
    m_textChunks.clear();
    m_blocks.clear();
    m_blockNext = nullptr;
    m_blockLeft = 0;
    m_textUsed = TextChunkSize;
    m_order.clear();
    m_order.shrink_to_fit();
    m_storageRows = 0;
}

char* Dataset::newRow()
{
    const std::size_t perChunk = std::size_t(1) << RowChunkBits;
    if ((m_storageRows & (perChunk - 1)) == 0) {
        m_rowChunks.push_back(takeStorage(perChunk * std::max<std::size_t>(8, m_recordBytes)));
    }
    return storageRecord(m_storageRows++);
}

std::uint32_t Dataset::storeText(const char* bytes, std::size_t length)
{
    const std::size_t head = length < 0xFF ? 1 : 5;
    if (m_textChunks.empty() || m_textUsed + head + length > TextChunkSize) {
        // A place holds the chunk in its upper bits; the top value stays free for NULL.
        if (m_textChunks.size() >= (std::size_t(1) << (32 - TextChunkBits)) - 1) {
            throw DataError(QStringLiteral("数据集“%1”的文字超出可保存的大小").arg(m_name));
        }
        // A text longer than a chunk (a query may make one) gets a chunk of its own size.
        m_textChunks.push_back(takeStorage(std::max<std::size_t>(TextChunkSize, head + length)));
        m_textUsed = 0;
    }
    const std::uint32_t place =
        (std::uint32_t(m_textChunks.size() - 1) << TextChunkBits) | m_textUsed;
    char* entry = m_textChunks.back() + m_textUsed;
    if (head == 1) {
        entry[0] = char(std::uint8_t(length));
    } else {
        entry[0] = char(0xFF);
        const std::uint32_t wide = std::uint32_t(length);
        std::memcpy(entry + 1, &wide, sizeof wide);
    }
    std::memcpy(entry + head, bytes, length);
    m_textUsed += std::uint32_t(head + length);
    return place;
}

std::size_t Dataset::textLength(const char* entry)
{
    if (std::uint8_t(entry[0]) != 0xFF) {
        return std::uint8_t(entry[0]);
    }
    std::uint32_t wide;
    std::memcpy(&wide, entry + 1, sizeof wide);
    return wide;
}

const char* Dataset::textData(const char* entry)
{
    return entry + (std::uint8_t(entry[0]) != 0xFF ? 1 : 5);
}

std::int64_t Dataset::integerAt(int row, int column) const
{
    std::int64_t value;
    std::memcpy(&value, recordAt(row) + m_places[std::size_t(column)], sizeof value);
    return value;
}

double Dataset::realAt(int row, int column) const
{
    double value;
    std::memcpy(&value, recordAt(row) + m_places[std::size_t(column)], sizeof value);
    return value;
}

std::uint32_t Dataset::textAt(int row, int column) const
{
    std::uint32_t value;
    std::memcpy(&value, recordAt(row) + m_places[std::size_t(column)], sizeof value);
    return value;
}

Cell Dataset::storedCell(int row, int column) const
{
    switch (m_fields[std::size_t(column)].type) {
    case FieldType::Text: {
        const std::uint32_t place = textAt(row, column);
        if (place == NullText) {
            return std::monostate{};
        }
        const char* entry = textEntry(place);
        return std::string(textData(entry), textLength(entry));
    }
    case FieldType::Real:
        return realAt(row, column);
    default:
        return integerAt(row, column);
    }
}

bool Dataset::textEquals(int row, int column, const std::string& wanted) const
{
    const std::uint32_t place = textAt(row, column);
    if (place == NullText) {
        return wanted.empty();
    }
    const char* entry = textEntry(place);
    return textLength(entry) == wanted.size() &&
           std::char_traits<char>::compare(textData(entry), wanted.data(), wanted.size()) == 0;
}

void Dataset::storeCell(char* record, int column, const Cell& cell)
{
    const FieldType type = m_fields[std::size_t(column)].type;
    char* place = record + m_places[std::size_t(column)];
    switch (type) {
    case FieldType::Text: {
        const auto* text = std::get_if<std::string>(&cell);
        const std::uint32_t stored = text ? storeText(text->data(), text->size()) : NullText;
        std::memcpy(place, &stored, sizeof stored);
        break;
    }
    case FieldType::Real: {
        const double real = cellNumber(cell, FieldType::Real);
        std::memcpy(place, &real, sizeof real);
        break;
    }
    default: {
        const auto* i = std::get_if<std::int64_t>(&cell);
        const std::int64_t integer = i ? *i : roundToInt(cellNumber(cell, type), [&] {
            return m_fields[std::size_t(column)].name;
        });
        std::memcpy(place, &integer, sizeof integer);
        break;
    }
    }
}

void Dataset::storeRow(std::size_t storageRow, const std::vector<Cell>& cells)
{
    char* record = storageRecord(storageRow);
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        storeCell(record, int(f), cells[f]);
    }
}

void Dataset::open()
{
    if (m_active) {
        return;
    }
    fetch();
    finishOpen();
}

void Dataset::close()
{
    if (!m_active && m_state == DatasetState::Inactive) {
        // Rows fetched but never finished open go too.
        clearStorage();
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
            if (integerAt(middle, idColumn) < id) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low < recordCount() && integerAt(low, idColumn) == id) {
            rows.push_back(low);
        }
    }
    for (int r = 0; rows.empty() && r < recordCount(); ++r) {
        if (integerAt(r, idColumn) == id) {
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
    const std::vector<ReadStep> steps = readSteps(statement.handle());
    if (found) {
        for (const int r : rows) {
            readRow(statement.handle(), steps, storageRecord(m_order[std::size_t(r)]), nullptr);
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
        const std::uint32_t place = textAt(row, column);
        if (place == NullText) {
            return QString();
        }
        const char* entry = textEntry(place);
        return QString::fromUtf8(textData(entry), qsizetype(textLength(entry)));
    }
    return cellText(storedCell(row, column), m_fields[std::size_t(column)].type);
}

double Dataset::number(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    switch (type) {
    case FieldType::Real:
        return realAt(row, column);
    case FieldType::Money:
        return double(integerAt(row, column)) / double(Money::Scale);
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return double(integerAt(row, column));
    case FieldType::Text:
        break;
    }
    return cellNumber(storedCell(row, column), type);
}

std::int64_t Dataset::integer(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    if (type == FieldType::Text || type == FieldType::Real) {
        return roundToInt(number(row, column), [&] { return m_fields[std::size_t(column)].name; });
    }
    return integerAt(row, column);
}

bool Dataset::isNull(int row, int column) const
{
    return m_fields[std::size_t(column)].type == FieldType::Text && textAt(row, column) == NullText;
}

std::int64_t Dataset::rowId(int row) const
{
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        return 0;
    }
    return integerAt(row, idColumn);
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
