/*
 * Keeps fetched rows as fixed-size records in chunks cut from memory-mapped blocks, with texts in
 * a pool of length-prefixed entries addressed by 32-bit places (chunk index in the upper 16 bits,
 * offset in the lower 16). The constructor fixes where each field sits. readRows runs readRow over
 * a whole result with a TextIndex, so a repeated text gets one entry per fetch; readInto, store
 * and append give each text a fresh entry. Every chunk comes from takeStorage, a bump allocator
 * over StorageBlocks, and clear unmaps them all at once.
 */
#include "data/RowStorage.h"

#include "data/CellValues.h"
#include "data/DataError.h"
#include "data/SqlStatement.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace
{

// 2 MiB: large-page blocks start on this boundary and later blocks are rounded up to a multiple of
// it.
constexpr std::size_t LargePageBytes = std::size_t(2) << 20;
// 256 KiB: the first block, unless a single request is larger.
constexpr std::size_t FirstBlockBytes = std::size_t(256) << 10;
// 4 MiB: the least size of each block after the first.
constexpr std::size_t LargeBlockBytes = 2 * LargePageBytes;

} // namespace

RowStorage::RowStorage(const FieldDefs& fields, const QString& owner)
    : m_fields(fields), m_owner(owner)
{
    // Numbers first, so that each stays on an eight-byte boundary of its record.
    m_places.assign(m_fields.size(), 0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type != FieldType::Text) {
            m_places[i] = std::uint32_t(m_recordBytes);
            m_recordBytes += sizeof(std::int64_t);
        }
    }
    // Texts take four bytes each after all eight-byte numbers, so the numbers stay aligned however
    // many texts there are.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type == FieldType::Text) {
            m_places[i] = std::uint32_t(m_recordBytes);
            m_recordBytes += sizeof(std::uint32_t);
        }
    }
    // Each record is rounded up to eight bytes. Example: Text, Integer, Real, Text gives Integer
    // at 0, Real at 8, the texts at 16 and 20, and 24 bytes; a single Text field gives 4, rounded
    // to 8.
    m_recordBytes = (m_recordBytes + 7) / 8 * 8;
}

RowStorage::~RowStorage() = default;

// The texts of one fetch by their bytes: an open-addressed table of pool places with
// their hashes, so that a text read again is kept once. Dropped when the fetch ends;
// a text written later takes a place of its own. The tables' memory is kept for the
// next fetch: fresh pages cost more than the lookups.
class RowStorage::TextIndex
{
public:
    // A nested fetch on the same thread finds the thread's scratch busy and uses m_own, which is
    // freed with this index. m_own is declared before m_tables, so it already exists when m_tables
    // points at it.
    explicit TextIndex(RowStorage& storage)
        : m_storage(storage), m_tables(scratch().busy ? &m_own : &scratch()),
          m_slots(m_tables->current), m_spare(m_tables->spare)
    {
        m_tables->busy = true;
        // 1024 slots, a power of two, because every lookup masks the hash with size - 1. Refilling
        // with Empty drops the last fetch's entries but keeps their memory.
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
        // The bytes belong to the engine only until the statement steps again, so readRow calls
        // storePending at the end of each row.
        m_pending.push_back({cell, bytes, length, hash});
    }

    void storePending()
    {
        const std::size_t mask = m_slots.size() - 1;
        for (const Pending& p : m_pending) {
            const std::uint64_t slot = m_slots[p.hash & mask];
            if (slot != Empty) {
                // Only the home slot's entry is prefetched; a longer probe reads later entries as
                // it reaches them.
                __builtin_prefetch(m_storage.textEntry(std::uint32_t(slot)));
            }
        }
        for (const Pending& p : m_pending) {
            const std::uint32_t stored = place(p.bytes, p.length, p.hash);
            std::memcpy(p.cell, &stored, sizeof stored);
        }
        m_pending.clear();
    }

private:
    // No occupied slot can equal this. storeText stops before chunk index 0xFFFF, so a place never
    // has all 32 low bits set.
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
        // Memory only grows: a count past the capacity maps a new block and drops the old contents
        // without copying them. Large pages start at 2 MiB, which is 262144 slots.
        void assign(std::size_t count, std::uint64_t value)
        {
            if (count > m_capacity) {
                const std::size_t bytes = count * sizeof(std::uint64_t);
                // The move-assignment swaps, so the old block ends in the temporary and is
                // unmapped with it.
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
        // After grow, the old table becomes the spare and keeps its memory for the next fetch.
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
        // Each thread has its own pair, kept for the life of the thread.
        static thread_local Scratch tables;
        return tables;
    }

    // memcpy allows an unaligned load; the caller must have eight readable bytes at the pointer.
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
            // Example: for length 12, the words at 0 and 4 cover bytes 0 to 11, with bytes 4 to 7
            // compared twice.
            return word(a) == word(b) && word(a + length - 8) == word(b + length - 8);
        }
        return std::memcmp(a, b, length) == 0;
    }

    // Mixes the same one or two overlapping words as sameBytes for 8 to 16 bytes, otherwise
    // eight-byte steps and a tail. A matching hash is only a filter: place still compares lengths
    // and bytes.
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
            // The tail of 0 to 7 bytes is zero-padded, so nothing is read past the text.
            std::memcpy(&tail, bytes, length);
            h = (h ^ tail) * k;
        }
        h ^= h >> 32;
        h *= 0xFF51AFD7ED558CCDull;
        return std::uint32_t(h >> 32);
    }

    // Linear probing. grow keeps the table at most half full, so the probe always reaches an Empty
    // slot. Example: with 1024 slots, the 513th text doubles the table to 2048.
    std::uint32_t place(const char* bytes, std::size_t length, std::uint32_t hash)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = m_slots[i];
            if (slot == Empty) {
                const std::uint32_t stored = m_storage.storeText(bytes, length);
                m_slots[i] = (std::uint64_t(hash) << 32) | stored;
                // Growing after the store keeps the returned place valid, because pool places
                // never move.
                if (++m_used * 2 > m_slots.size()) {
                    grow();
                }
                return stored;
            }
            if (std::uint32_t(slot >> 32) == hash) {
                const std::uint32_t stored = std::uint32_t(slot);
                const char* entry = m_storage.textEntry(stored);
                if (textLength(entry) == length && sameBytes(textData(entry), bytes, length)) {
                    return stored;
                }
            }
        }
    }

    // Rehashes with the hash saved in each slot's upper half, so no text is read again.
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
        // m_slots and m_spare stay bound to the same tables; only their contents are exchanged.
        m_slots.swap(m_spare);
    }

    RowStorage& m_storage;
    Scratch m_own;
    Scratch* m_tables;
    SlotTable& m_slots;
    SlotTable& m_spare;
    // Starts at 0 because the constructor emptied the slots.
    std::size_t m_used = 0;
    std::vector<Pending> m_pending;
};

void RowStorage::readRow(sqlite3_stmt* stmt, const std::vector<ReadStep>& steps, char* record,
                         TextIndex* texts)
{
    for (const ReadStep& step : steps) {
        char* cell = record + step.place;
        switch (step.type) {
        case FieldType::Text: {
            // Stays NullText when the column is NULL.
            std::uint32_t place = NullText;
            // A NULL has no text at all; the engine answers a null pointer.
            if (const auto* bytes =
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, step.column))) {
                const std::size_t length = std::size_t(sqlite3_column_bytes(stmt, step.column));
                if (texts) {
                    // Each text stays where the engine has it until the next step.
                    texts->add(cell, bytes, length);
                    // The cell stays unwritten until storePending puts the place in it.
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
            // A float in an integer column is rounded by RoundToInt, which is given the column
            // name for its error. Otherwise the engine's int64 is taken, and NULL reads 0.
            const std::int64_t integer =
                sqlite3_column_type(stmt, step.column) == SQLITE_FLOAT
                    ? RoundToInt(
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

void RowStorage::readRows(SqlStatement& statement, const std::vector<ReadStep>& steps)
{
    // The index ends with this call, even when a row throws, so the thread's scratch is freed.
    TextIndex texts(*this);
    // A do-while, because the statement already stands on its first row.
    do {
        readRow(statement.handle(), steps, newRow(), &texts);
    } while (statement.step());
}

void RowStorage::readInto(std::size_t row, sqlite3_stmt* statement,
                          const std::vector<ReadStep>& steps)
{
    // Without an index each text gets a new entry; the row's former entries stay in the pool until
    // clear.
    readRow(statement, steps, record(row), nullptr);
}

RowStorage::StorageBlock::StorageBlock(std::size_t bytes, bool largePages)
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
        // Example: a mapping at offset 4096 within a 2 MiB page moves up by 2 MiB - 4096; an
        // aligned one moves by 0.
        m_data += (LargePageBytes - start % LargePageBytes) % LargePageBytes;
        // Only a hint: where the system has no large pages the block works as it is.
        madvise(m_data, bytes, MADV_HUGEPAGE);
    }
}

RowStorage::StorageBlock::~StorageBlock()
{
    // A default-constructed or moved-from block has no mapping.
    if (m_mapped) {
        munmap(m_mapped, m_mappedBytes);
    }
}

RowStorage::StorageBlock::StorageBlock(StorageBlock&& other) noexcept
    : m_mapped(std::exchange(other.m_mapped, nullptr)),
      m_mappedBytes(std::exchange(other.m_mappedBytes, 0)),
      m_data(std::exchange(other.m_data, nullptr))
{
}

RowStorage::StorageBlock& RowStorage::StorageBlock::operator=(StorageBlock&& other) noexcept
{
    // Swapping hands the old mapping to other, which unmaps it when it goes.
    std::swap(m_mapped, other.m_mapped);
    std::swap(m_mappedBytes, other.m_mappedBytes);
    std::swap(m_data, other.m_data);
    return *this;
}

// When the request does not fit, whatever is left of the current block is abandoned. Later blocks
// are rounded up to 2 MiB and are at least 4 MiB: a 5 MiB + 1 byte request takes 6 MiB.
char* RowStorage::takeStorage(std::size_t bytes)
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

void RowStorage::clear()
{
    m_rowChunks.clear();
    m_textChunks.clear();
    m_blocks.clear();
    m_blockNext = nullptr;
    m_blockLeft = 0;
    // TextChunkSize makes the next storeText open a new chunk.
    m_textUsed = TextChunkSize;
    m_rows = 0;
}

char* RowStorage::newRow()
{
    const std::size_t perChunk = std::size_t(1) << RowChunkBits;
    if ((m_rows & (perChunk - 1)) == 0) {
        // 256 records per chunk, opened when m_rows is a multiple of 256. The least of 8 bytes
        // covers records with no fields. Example: row 300 sits in chunk 1 at record 44.
        m_rowChunks.push_back(takeStorage(perChunk * std::max<std::size_t>(8, m_recordBytes)));
    }
    return record(m_rows++);
}

std::uint32_t RowStorage::storeText(const char* bytes, std::size_t length)
{
    // Lengths up to 254 take one byte; 255 and more take 0xFF and four bytes, since 0xFF marks the
    // wide form.
    const std::size_t head = length < 0xFF ? 1 : 5;
    if (m_textChunks.empty() || m_textUsed + head + length > TextChunkSize) {
        // A place holds the chunk in its upper bits; the top value stays free for NULL.
        if (m_textChunks.size() >= (std::size_t(1) << (32 - TextChunkBits)) - 1) {
            throw DataError(QStringLiteral("数据集“%1”的文字超出可保存的大小").arg(m_owner));
        }
        // A text longer than a chunk (a query may make one) gets a chunk of its own size.
        m_textChunks.push_back(takeStorage(std::max<std::size_t>(TextChunkSize, head + length)));
        // An oversized chunk leaves m_textUsed beyond TextChunkSize, so the next text opens a new
        // chunk.
        m_textUsed = 0;
    }
    // Example: chunk 2 at offset 100 gives place 0x20064.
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

Cell RowStorage::cell(std::size_t row, int field) const
{
    switch (m_fields[std::size_t(field)].type) {
    case FieldType::Text: {
        const std::uint32_t place = load<std::uint32_t>(row, field);
        if (place == NullText) {
            // A NULL text becomes the empty cell.
            return std::monostate{};
        }
        const char* entry = textEntry(place);
        return std::string(textData(entry), textLength(entry));
    }
    case FieldType::Real:
        return real(row, field);
    default:
        return integer(row, field);
    }
}

bool RowStorage::textEquals(std::size_t row, int field, const std::string& wanted) const
{
    const std::uint32_t place = load<std::uint32_t>(row, field);
    if (place == NullText) {
        // A NULL text equals only ''.
        return wanted.empty();
    }
    const char* entry = textEntry(place);
    return textLength(entry) == wanted.size() &&
           std::char_traits<char>::compare(textData(entry), wanted.data(), wanted.size()) == 0;
}

void RowStorage::storeCell(char* record, int field, const Cell& cell)
{
    const FieldType type = m_fields[std::size_t(field)].type;
    char* place = record + m_places[std::size_t(field)];
    switch (type) {
    case FieldType::Text: {
        const auto* text = std::get_if<std::string>(&cell);
        // Any cell that is not a string, including the empty one, is stored as NULL.
        const std::uint32_t stored = text ? storeText(text->data(), text->size()) : NullText;
        std::memcpy(place, &stored, sizeof stored);
        break;
    }
    case FieldType::Real: {
        const double real = CellNumber(cell, FieldType::Real);
        std::memcpy(place, &real, sizeof real);
        break;
    }
    default: {
        const auto* i = std::get_if<std::int64_t>(&cell);
        // An int64 cell is kept as it is; any other cell goes through CellNumber and is rounded,
        // with the field name for the error.
        const std::int64_t integer = i ? *i : RoundToInt(CellNumber(cell, type), [&] {
            return m_fields[std::size_t(field)].name;
        });
        std::memcpy(place, &integer, sizeof integer);
        break;
    }
    }
}

void RowStorage::store(std::size_t row, const std::vector<Cell>& cells)
{
    char* stored = record(row);
    // cells must hold one cell per field, in field order.
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        storeCell(stored, int(f), cells[f]);
    }
}

std::size_t RowStorage::append(const std::vector<Cell>& cells)
{
    // newRow counts the row first, so m_rows - 1 is its index.
    newRow();
    store(m_rows - 1, cells);
    return m_rows - 1;
}
