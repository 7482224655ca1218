#pragma once

#include "data/Field.h"
#include "data/FieldDef.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SqlStatement;
struct sqlite3_stmt;

// The rows a dataset fetched, in the order they were stored: one fixed-size record per
// row, numbers unboxed in eight bytes and a text as the four-byte place of its bytes in
// one pool, where the texts read by one fetch are kept once however often they repeat.
// Values are copied out, never referenced, so a record may be rewritten in place.
class RowStorage final
{
public:
    // Where a field is read from a statement's result and kept in the record.
    struct ReadStep {
        int column;          // of the statement
        std::uint32_t place; // in the record
        FieldType type;
    };

    // The fields and the owner's name (for the refusal of a pool past its bound) stay the
    // owner's and outlive the storage.
    RowStorage(const FieldDefs& fields, const QString& owner);
    ~RowStorage();
    RowStorage(const RowStorage&) = delete;
    RowStorage& operator=(const RowStorage&) = delete;

    std::size_t rows() const { return m_rows; }
    // Where a field sits in every record.
    std::uint32_t place(int field) const { return m_places[std::size_t(field)]; }

    // Drops every row and gives their memory back.
    void clear();
    // Reads the rows of a statement that stands on its first row, to its end, after the
    // rows held. Throws DataError: the rows read so far stay.
    void readRows(SqlStatement& statement, const std::vector<ReadStep>& steps);
    // Reads the statement's current row into a stored row again.
    void readInto(std::size_t row, sqlite3_stmt* statement, const std::vector<ReadStep>& steps);
    // A new row of the cells after the others; returns its index.
    std::size_t append(const std::vector<Cell>& cells);
    // Rewrites a stored row with the cells.
    void store(std::size_t row, const std::vector<Cell>& cells);

    std::int64_t integer(std::size_t row, int field) const
    {
        return load<std::int64_t>(row, field);
    }
    double real(std::size_t row, int field) const { return load<double>(row, field); }
    // Only NULL texts are NULL: a number reads 0 from the engine.
    bool isNull(std::size_t row, int field) const
    {
        return m_fields[std::size_t(field)].type == FieldType::Text &&
               load<std::uint32_t>(row, field) == NullText;
    }
    // A text field's text; NULL reads ''.
    QString text(std::size_t row, int field) const
    {
        const std::uint32_t place = load<std::uint32_t>(row, field);
        if (place == NullText) {
            return QString();
        }
        const char* entry = textEntry(place);
        return QString::fromUtf8(textData(entry), qsizetype(textLength(entry)));
    }
    // A text field's bytes against a text; NULL equals ''.
    bool textEquals(std::size_t row, int field, const std::string& wanted) const;
    // Any field as the cell a row being edited holds.
    Cell cell(std::size_t row, int field) const;

private:
    static constexpr std::uint32_t NullText = 0xFFFFFFFFu;
    // Records and texts live in fixed chunks, so a large result never moves once read.
    static constexpr int RowChunkBits = 8;
    static constexpr std::uint32_t TextChunkBits = 16;
    static constexpr std::uint32_t TextChunkSize = 1u << TextChunkBits;
    class TextIndex;

    char* record(std::size_t row) const
    {
        return m_rowChunks[row >> RowChunkBits] +
               (row & ((std::size_t(1) << RowChunkBits) - 1)) * m_recordBytes;
    }
    template <typename T> T load(std::size_t row, int field) const
    {
        T value;
        std::memcpy(&value, record(row) + m_places[std::size_t(field)], sizeof value);
        return value;
    }
    char* newRow();
    void readRow(sqlite3_stmt* statement, const std::vector<ReadStep>& steps, char* record,
                 TextIndex* texts);
    void storeCell(char* record, int field, const Cell& cell);
    // A text entry is its length (one byte, or 0xFF and four bytes) and then its bytes.
    std::uint32_t storeText(const char* bytes, std::size_t length);
    const char* textEntry(std::uint32_t place) const
    {
        return m_textChunks[place >> TextChunkBits] + (place & (TextChunkSize - 1));
    }
    static std::size_t textLength(const char* entry)
    {
        if (std::uint8_t(entry[0]) != 0xFF) {
            return std::uint8_t(entry[0]);
        }
        std::uint32_t wide;
        std::memcpy(&wide, entry + 1, sizeof wide);
        return wide;
    }
    static const char* textData(const char* entry)
    {
        return entry + (std::uint8_t(entry[0]) != 0xFF ? 1 : 5);
    }

    // Chunks are cut from large blocks of memory mapped for the storage; once it outgrows
    // its first block, the next ones are asked for in large pages: a large result is
    // written once, front to back, and a fault per small page costs more than the writing.
    class StorageBlock
    {
    public:
        StorageBlock() = default;
        StorageBlock(std::size_t bytes, bool largePages);
        ~StorageBlock();
        StorageBlock(StorageBlock&& other) noexcept;
        StorageBlock& operator=(StorageBlock&& other) noexcept;
        char* data() const { return m_data; }

    private:
        char* m_mapped = nullptr;
        std::size_t m_mappedBytes = 0;
        char* m_data = nullptr;
    };
    char* takeStorage(std::size_t bytes);

    const FieldDefs& m_fields;
    const QString& m_owner;
    std::vector<std::uint32_t> m_places; // of each field in a record
    std::size_t m_recordBytes = 0;
    std::vector<StorageBlock> m_blocks;
    char* m_blockNext = nullptr;
    std::size_t m_blockLeft = 0;
    std::vector<char*> m_rowChunks;
    std::vector<char*> m_textChunks;
    std::uint32_t m_textUsed = TextChunkSize; // bytes used in the last text chunk
    std::size_t m_rows = 0;
};
