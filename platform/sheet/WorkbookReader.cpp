/*
 * Reads a workbook file back into rows of cells: the whole file is loaded, ZipArchive indexes its
 * zip directory, and single parts are unpacked on request. ReadWorkbook takes the shared strings
 * when that part exists, then walks the first worksheet's XML, turning each stored cell into text
 * or a number at its row and column. CountWorkbook instead unpacks every part and parses every XML
 * part to its end, counting only the rows and cells of the first worksheet. Any damage found stops
 * the read with a SheetError naming the file and the cause.
 */
#include "sheet/WorkbookReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace
{

// Zip archive records (little-endian), as far as a workbook needs them.
constexpr std::uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr qsizetype EndOfDirectorySize = 22;
constexpr qsizetype DirectoryEntrySize = 46;
constexpr qsizetype LocalHeaderSize = 30;
// Upper bound on a part's stated unpacked size (512 MiB), checked before any buffer of that size
// is made.
constexpr std::uint32_t LargestPart = 512u * 1024u * 1024u;

// Every failure of this reader goes through here, so each message carries the file path in native
// separators, followed by the cause.
[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw SheetError(
        QStringLiteral("不能读取工作簿 %1：%2").arg(QDir::toNativeSeparators(path), what));
}

// Construction indexes the directory and throws on a damaged one, so a built archive always has
// its entry table; the file bytes are kept for later part() calls.
class ZipArchive final
{
public:
    ZipArchive(const QString& path, QByteArray bytes) : m_path(path), m_bytes(std::move(bytes))
    {
        readDirectory();
    }

    bool contains(const QString& name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }

    // Each call reads the entry's local header again, since where the data starts depends on that
    // header's own name and extra lengths, which need not match the directory's.
    QByteArray part(const QString& name) const
    {
        const auto found = m_entries.constFind(name);
        if (found == m_entries.cend()) {
            fail(m_path, QStringLiteral("缺少 %1").arg(name));
        }
        const Entry& entry = *found;
        const qsizetype local = entry.localOffset;
        if (!fits(local, LocalHeaderSize) || u32(local) != LocalHeaderSignature) {
            fail(m_path, QStringLiteral("%1 的文件头已损坏").arg(name));
        }
        // Data starts after the local header's 30 bytes, its name (length at offset 26) and its
        // extra field (length at offset 28); the header itself was range-checked just above.
        const qsizetype data = local + LocalHeaderSize + u16(local + 26) + u16(local + 28);
        if (!fits(data, entry.compressedSize)) {
            fail(m_path, QStringLiteral("%1 的数据不完整").arg(name));
        }
        // Checked before inflateRaw makes an output buffer of the stated size.
        if (entry.uncompressedSize > LargestPart) {
            fail(m_path, QStringLiteral("%1 过大").arg(name));
        }
        const char* start = m_bytes.constData() + data;
        // Method 0 is stored data, copied as it stands; 8 is deflate; any other method is refused.
        if (entry.method == 0) {
            return QByteArray(start, entry.compressedSize);
        }
        if (entry.method != 8) {
            fail(m_path, QStringLiteral("%1 的压缩方式不认识").arg(name));
        }
        return inflateRaw(name, start, entry.compressedSize, entry.uncompressedSize);
    }

private:
    struct Entry {
        std::uint16_t method = 0;
        qsizetype compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        qsizetype localOffset = 0;
    };

    // Written as a subtraction so offset plus length cannot overflow; an offset equal to the size
    // with length zero still fits.
    bool fits(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() &&
               length <= m_bytes.size() - offset;
    }
    // Little-endian reads; the caller first makes sure the bytes lie inside the file, through
    // fits() or a bounded loop.
    std::uint16_t u16(qsizetype offset) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + offset);
        return std::uint16_t(p[0] | (p[1] << 8));
    }
    std::uint32_t u32(qsizetype offset) const
    {
        return std::uint32_t(u16(offset)) | (std::uint32_t(u16(offset + 2)) << 16);
    }

    void readDirectory()
    {
        // The end record sits at the very end, behind an optional comment of up to 64 KB.
        qsizetype end = -1;
        const qsizetype lowest =
            std::max<qsizetype>(0, m_bytes.size() - EndOfDirectorySize - 0xFFFF);
        // Scans from the last place the end record could start, so the match nearest the end wins;
        // a 1000-byte file is searched from offset 978 down to 0.
        for (qsizetype at = m_bytes.size() - EndOfDirectorySize; at >= lowest; --at) {
            if (u32(at) == EndOfDirectorySignature) {
                end = at;
                break;
            }
        }
        if (end < 0) {
            fail(m_path, QStringLiteral("不是工作簿文件"));
        }
        // The entry count sits at offset 10 and the directory's start at offset 16 of the end
        // record; each entry's length then comes from its own name, extra and comment lengths.
        const std::uint16_t count = u16(end + 10);
        qsizetype at = u32(end + 16);
        for (std::uint16_t i = 0; i < count; ++i) {
            if (!fits(at, DirectoryEntrySize) || u32(at) != DirectoryEntrySignature) {
                fail(m_path, QStringLiteral("目录已损坏"));
            }
            const std::uint16_t nameLength = u16(at + 28);
            const qsizetype next =
                at + DirectoryEntrySize + nameLength + u16(at + 30) + u16(at + 32);
            // Both the name and the whole entry must lie inside the file before the name is read
            // or the walk moves on.
            if (!fits(at + DirectoryEntrySize, nameLength) || !fits(at, next - at)) {
                fail(m_path, QStringLiteral("目录已损坏"));
            }
            Entry entry;
            entry.method = u16(at + 10);
            entry.compressedSize = u32(at + 20);
            entry.uncompressedSize = u32(at + 24);
            entry.localOffset = u32(at + 42);
            const QString name =
                QString::fromUtf8(m_bytes.constData() + at + DirectoryEntrySize, nameLength);
            // A name listed twice keeps the later entry.
            m_entries.insert(name, entry);
            at = next;
        }
    }

    // One-shot inflate of raw deflate data (negative window bits, so no zlib header) into a buffer
    // of exactly the stated size.
    QByteArray inflateRaw(const QString& name, const char* data, qsizetype size,
                          std::uint32_t expected) const
    {
        QByteArray out(qsizetype(expected), Qt::Uninitialized);
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
            fail(m_path, QStringLiteral("不能解压 %1").arg(name));
        }
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = uInt(size);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        const int status = inflate(&stream, Z_FINISH);
        const uLong produced = stream.total_out;
        // Called before the check, so the zlib state is freed even when fail() throws.
        inflateEnd(&stream);
        // Data that would unpack to more than stated fills the output before the stream ends, and
        // data that unpacks to less fails the size test; both count as damaged.
        if (status != Z_STREAM_END || produced != expected) {
            fail(m_path, QStringLiteral("%1 的数据已损坏").arg(name));
        }
        return out;
    }

    QString m_path;
    QByteArray m_bytes;
    QHash<QString, Entry> m_entries;
};

// The text of the element the reader stands on: every <t> inside it, phonetic runs
// left out.
QString collectText(QXmlStreamReader& xml)
{
    QString text;
    // Depth counts open elements from the one the reader stands on (1); the loop stops once that
    // element's end tag is read, leaving the reader on it.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("t")) {
                // readElementText consumes through the closing tag, so depth is unchanged; a <t>
                // inside a run element is still found, because other elements only raise depth.
                text += xml.readElementText();
            } else if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

// Each <si> gives one entry in document order, so a cell's index into the list is its index in the
// part; an <si> without any <t> gives an empty text.
QStringList readSharedStrings(const QString& path, const QByteArray& bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            strings.append(collectText(xml));
        }
    }
    if (xml.hasError()) {
        fail(path, QStringLiteral("共享字符串已损坏：%1").arg(xml.errorString()));
    }
    return strings;
}

// "B3" -> row 3, column 2. False when the reference is not a cell's.
bool parseReference(QStringView reference, int& row, int& column)
{
    qsizetype i = 0;
    int c = 0;
    // Only ASCII capitals count as column letters, read in base 26 with A = 1: "AA10" gives column
    // 1 × 26 + 1 = 27 and row 10. Lowercase letters or a "$" make the reference fail.
    while (i < reference.size() && reference[i].isUpper() && reference[i].unicode() < 128) {
        c = c * 26 + (reference[i].unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    // A reference without letters, without digits ("B") or with row 0 is refused.
    if (i == 0 || !ok || r <= 0 || c <= 0) {
        return false;
    }
    row = r;
    column = c;
    return true;
}

// Expects the reader on a <c> start tag; reads its children up to the cell's end, keeping <v> and
// <is> and skipping any other child whole.
SheetCell readCell(QXmlStreamReader& xml, const QString& path, const QStringList& shared)
{
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    QString value;
    bool hasValue = false;
    QString inlineText;
    bool hasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            value = xml.readElementText();
            hasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = collectText(xml);
            hasInline = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // An inline string cell uses only <is>; without it the cell is empty.
    if (type == QLatin1String("inlineStr")) {
        return hasInline ? SheetCell::ofText(inlineText) : SheetCell{};
    }
    // Every other kind without <v> is an empty cell.
    if (!hasValue) {
        return {};
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // The index must name an existing entry; "3" with three shared strings fails.
        if (!ok || index < 0 || index >= shared.size()) {
            fail(path, QStringLiteral("共享字符串序号 %1 不存在").arg(value));
        }
        return SheetCell::ofText(shared.at(index));
    }
    // Formula text results and error values keep their stored text.
    if (type == QLatin1String("str") || type == QLatin1String("e")) {
        return SheetCell::ofText(value);
    }
    // The remaining kinds (numbers, booleans, untyped cells) must parse as a double, so a true
    // boolean comes back as the number 1.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        fail(path, QStringLiteral("数值“%1”不认识").arg(value));
    }
    return SheetCell::ofNumber(number);
}

std::vector<SheetRow> readSheet(const QString& path, const QByteArray& bytes,
                                const QStringList& shared)
{
    std::vector<SheetRow> rows;
    QXmlStreamReader xml(bytes);
    int rowNumber = 0;
    int nextColumn = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int given = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable r attribute follows the previous one; the column count starts
            // again at A.
            rowNumber = ok && given > 0 ? given : rowNumber + 1;
            nextColumn = 1;
        } else if (xml.name() == QLatin1String("c")) {
            int row = rowNumber;
            // A cell without r takes the column after the previous cell of the same row.
            int column = nextColumn;
            const QStringView reference = xml.attributes().value(QLatin1String("r"));
            if (!reference.isEmpty() && !parseReference(reference, row, column)) {
                fail(path, QStringLiteral("单元格“%1”不认识").arg(reference.toString()));
            }
            // A cell met before any <row> has row 0 and is refused.
            if (row <= 0) {
                fail(path, QStringLiteral("单元格不在任何行里"));
            }
            nextColumn = column + 1;
            SheetCell cell = readCell(xml, path, shared);
            if (cell.kind == CellKind::Empty) {
                // Empty cells are dropped before any resize, so trailing empty rows and cells are
                // never stored.
                continue;
            }
            // A value at "C5" in an empty sheet makes five rows and gives row 5 three cells, with
            // A5 and B5 empty.
            if (rows.size() < std::size_t(row)) {
                rows.resize(std::size_t(row));
            }
            SheetRow& cells = rows[std::size_t(row - 1)];
            if (cells.size() < std::size_t(column)) {
                cells.resize(std::size_t(column));
            }
            cells[std::size_t(column - 1)] = std::move(cell);
        }
    }
    if (xml.hasError()) {
        fail(path, QStringLiteral("工作表已损坏：%1").arg(xml.errorString()));
    }
    return rows;
}

} // namespace

SheetCell WorkbookSheet::cell(int row, int column) const
{
    // Anything outside the stored rows, or past the row's last stored cell, is an empty cell
    // rather than an error.
    if (row < 1 || column < 1 || std::size_t(row) > rows.size()) {
        return {};
    }
    const SheetRow& cells = rows[std::size_t(row - 1)];
    return std::size_t(column) > cells.size() ? SheetCell{} : cells[std::size_t(column - 1)];
}

QStringList WorkbookSheet::rowTexts(int row) const
{
    QStringList texts;
    if (row < 1 || std::size_t(row) > rows.size()) {
        return texts;
    }
    for (const SheetCell& cell : rows[std::size_t(row - 1)]) {
        switch (cell.kind) {
        case CellKind::Empty:
            texts.append(QString());
            break;
        case CellKind::Number:
            // Fifteen significant digits in 'g' form drop trailing zeros: 1250 gives "1250", 12.5
            // gives "12.5".
            texts.append(QString::number(cell.number, 'g', 15));
            break;
        case CellKind::Text:
            texts.append(cell.text);
            break;
        }
    }
    return texts;
}

WorkbookSheet ReadWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
    const ZipArchive archive(path, file.readAll());
    QStringList shared;
    const QString sharedName = QStringLiteral("xl/sharedStrings.xml");
    // The shared strings part is optional; the sheet part below is required, and part() throws
    // when it is missing.
    if (archive.contains(sharedName)) {
        shared = readSharedStrings(path, archive.part(sharedName));
    }
    WorkbookSheet sheet;
    // Shared strings are read first because readSheet resolves their indexes as it reads each
    // cell.
    sheet.rows = readSheet(path, archive.part(QStringLiteral("xl/worksheets/sheet1.xml")), shared);
    return sheet;
}

WorkbookCount CountWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
    const ZipArchive archive(path, file.readAll());
    const QString sheetName = QStringLiteral("xl/worksheets/sheet1.xml");
    // Presence of these three parts is checked first, so a missing one is reported by name before
    // anything is unpacked.
    for (const QString& name :
         {QStringLiteral("[Content_Types].xml"), QStringLiteral("xl/workbook.xml"), sheetName}) {
        if (!archive.contains(name)) {
            fail(path, QStringLiteral("缺少 %1").arg(name));
        }
    }
    WorkbookCount count;
    for (const QString& name : archive.names()) {
        // Unpacked before the name filter, so every part, XML or not, must unpack to its stated
        // size.
        const QByteArray bytes = archive.part(name);
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels"))) {
            continue;
        }
        const bool sheet = name == sheetName;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            // Every XML part is parsed to its end to prove it whole; only the first worksheet's
            // row and c start tags are counted.
            if (xml.readNext() == QXmlStreamReader::StartElement && sheet) {
                if (xml.name() == QLatin1String("row")) {
                    ++count.rows;
                } else if (xml.name() == QLatin1String("c")) {
                    ++count.cells;
                }
            }
        }
        if (xml.hasError()) {
            fail(path, QStringLiteral("%1 不完整：%2").arg(name, xml.errorString()));
        }
    }
    return count;
}
