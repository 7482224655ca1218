/*
 * Fills in the text maps of a PDF so that the codes its fonts show read as the characters the
 * report drew. It parses just enough PDF for this: a byte lexer, classic xref tables and trailers
 * (PdfFile), dictionaries kept as source slices, and Flate streams. completePdfTextMaps walks the
 * page tree. For each page it gathers the codes shown in Identity-H fonts that have a ToUnicode
 * map, and aligns them against the characters the report painted on a page. From that alignment it
 * learns texts the maps lack or name differently. The learnt entries are appended as new ToUnicode
 * streams in an incremental update, with its own xref section and a trailer whose /Prev points at
 * the old one.
 */
#include "report/PdfText.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

// Named, so that its helpers meet no others where units are built together.
namespace pdftext
{

// PDF white-space bytes, NUL included.
bool isWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    // The bytes that end a regular token; '%' also opens a comment in skipWhite.
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

bool isRegular(char c)
{
    return !isWhite(c) && !isDelimiter(c);
}

// -1 marks a byte that is not a hex digit. hexBytes skips those bytes, so white space inside <...>
// is ignored.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The bytes of a hex string's digits, odd counts padded with 0 as a reader does.
QByteArray hexBytes(QByteArrayView digits)
{
    QByteArray result;
    int high = -1;
    // Example: the digits "4 1 4" give 0x41 and then, for the odd last digit, 0x40.
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            continue;
        }
        if (high < 0) {
            high = d;
        } else {
            result.append(char(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) {
        result.append(char(high * 16));
    }
    return result;
}

// One token of PDF syntax: enough of it for file structure, text maps and the text
// operators of a page.
struct Token {
    // End is also the default kind, and next() returns it once the data runs out.
    enum class Kind { End, Word, Name, Hex, Literal, ArrayOpen, ArrayClose, DictOpen, DictClose };
    Kind kind = Kind::End;
    // A view into the lexer's data. Literal tokens carry no text, because their content is only
    // skipped.
    QByteArrayView text; // Word and Name: the token (a name without its '/'); Hex: the digits
};

// Walks a byte view one token at a time. It holds only a view and a position, so the bytes must
// outlive it. A copy serves as look-ahead, which skipValue uses.
class Lexer
{
public:
    Lexer(QByteArrayView data, qsizetype pos = 0) : m_data(data), m_pos(pos) {}

    qsizetype pos() const { return m_pos; }

    Token next()
    {
        skipWhite();
        if (m_pos >= m_data.size()) {
            return {};
        }
        const char c = m_data[m_pos];
        if (c == '<') {
            if (m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '<') {
                m_pos += 2;
                return {Token::Kind::DictOpen, {}};
            }
            // A hex string runs to the next '>'. With none, it runs to the end of the data, and
            // pos lands one past the end, so the next call gives End.
            const qsizetype close = m_data.indexOf('>', m_pos);
            const qsizetype end = close < 0 ? m_data.size() : close;
            Token t{Token::Kind::Hex, m_data.sliced(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
            return t;
        }
        if (c == '>') {
            // A lone '>' is consumed as a DictClose as well.
            m_pos += (m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '>') ? 2 : 1;
            return {Token::Kind::DictClose, {}};
        }
        if (c == '[' || c == ']') {
            ++m_pos;
            return {c == '[' ? Token::Kind::ArrayOpen : Token::Kind::ArrayClose, {}};
        }
        if (c == '(') {
            skipLiteral();
            return {Token::Kind::Literal, {}};
        }
        if (c == '/') {
            // The name's text leaves out the '/'. A '/' followed directly by a delimiter gives an
            // empty name.
            const qsizetype start = ++m_pos;
            while (m_pos < m_data.size() && isRegular(m_data[m_pos])) {
                ++m_pos;
            }
            return {Token::Kind::Name, m_data.sliced(start, m_pos - start)};
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isRegular(m_data[m_pos])) {
            ++m_pos;
        }
        // Guarantees progress: a stray delimiter becomes a one-byte Word, so no loop over next()
        // can stall.
        if (m_pos == start) {
            ++m_pos; // a stray delimiter: '{', '}' or ')'
        }
        return {Token::Kind::Word, m_data.sliced(start, m_pos - start)};
    }

private:
    void skipWhite()
    {
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (c == '%') {
                // A comment runs to the end of its line and counts as white space.
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r') {
                    ++m_pos;
                }
            } else if (isWhite(c)) {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    void skipLiteral()
    {
        // Tracks nesting depth: the opening '(' makes it 1, nested parentheses raise it, and a
        // backslash skips the escaped byte, so an escaped ')' does not close. An unclosed string
        // runs to the end of the data.
        int depth = 0;
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos++];
            if (c == '\\') {
                ++m_pos;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
    }

    QByteArrayView m_data;
    qsizetype m_pos;
};

// Parses the whole token as an integer: words such as "obj" or "1.5" give nullopt.
std::optional<long long> toNumber(QByteArrayView word)
{
    bool ok = false;
    const long long value = QByteArray(word.data(), word.size()).toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

// A dictionary's top-level entries, each value kept as its source text.
using Dictionary = std::map<QByteArray, QByteArrayView>;

// Skips one value: a dictionary or array whole, a reference "7 0 R" whole.
bool skipValue(Lexer& lexer)
{
    // Returns false on a closing bracket or at the end, which tells readDictionary that the value
    // is missing.
    const Token t = lexer.next();
    switch (t.kind) {
    case Token::Kind::End:
    case Token::Kind::DictClose:
    case Token::Kind::ArrayClose:
        return false;
    case Token::Kind::DictOpen:
    case Token::Kind::ArrayOpen: {
        // Counts dictionary and array brackets together, so a mixed nesting such as << /K [1 2] >>
        // is skipped whole.
        int depth = 1;
        while (depth > 0) {
            const Token inner = lexer.next();
            if (inner.kind == Token::Kind::End) {
                return false;
            }
            if (inner.kind == Token::Kind::DictOpen || inner.kind == Token::Kind::ArrayOpen) {
                ++depth;
            } else if (inner.kind == Token::Kind::DictClose ||
                       inner.kind == Token::Kind::ArrayClose) {
                --depth;
            }
        }
        return true;
    }
    case Token::Kind::Word:
        if (toNumber(t.text)) {
            // Looks ahead on a copy. Only when the next two tokens form a number and "R" does the
            // lexer move past them. So "7 0 R" is one value, while "7 /Next" leaves "/Next" to be
            // read as the next key.
            Lexer ahead = lexer;
            const Token generation = ahead.next();
            const Token r = ahead.next();
            if (generation.kind == Token::Kind::Word && toNumber(generation.text) &&
                r.text == "R") {
                lexer = ahead;
            }
        }
        return true;
    default:
        return true;
    }
}

// Reads the dictionary that starts at pos ("<<", after white space); end receives the
// position after its ">>".
std::optional<Dictionary> readDictionary(QByteArrayView data, qsizetype pos, qsizetype* end)
{
    // Anything but a name where a key belongs fails the whole dictionary. A key given twice keeps
    // its last value, and each value is a trimmed slice of data.
    Lexer lexer(data, pos);
    if (lexer.next().kind != Token::Kind::DictOpen) {
        return std::nullopt;
    }
    Dictionary result;
    for (;;) {
        const Token key = lexer.next();
        if (key.kind == Token::Kind::DictClose) {
            break;
        }
        if (key.kind != Token::Kind::Name) {
            return std::nullopt;
        }
        const qsizetype valueStart = lexer.pos();
        if (!skipValue(lexer)) {
            return std::nullopt;
        }
        result[key.text.toByteArray()] =
            data.sliced(valueStart, lexer.pos() - valueStart).trimmed();
    }
    if (end) {
        *end = lexer.pos();
    }
    return result;
}

// The object numbers of a value that is one reference ("7 0 R") or an array of them.
std::vector<int> references(QByteArrayView value)
{
    // Example: "[3 0 R 5 0 R]" gives 3 and 5. The number just before R is the generation and is
    // dropped. Numbers without an R give nothing, so "12" gives an empty list.
    std::vector<int> result;
    std::vector<long long> numbers;
    Lexer lexer(value);
    for (Token t = lexer.next(); t.kind != Token::Kind::End; t = lexer.next()) {
        if (t.kind != Token::Kind::Word) {
            continue;
        }
        if (t.text == "R" && numbers.size() >= 2) {
            result.push_back(int(numbers[numbers.size() - 2]));
            numbers.clear();
        } else if (const auto n = toNumber(t.text)) {
            numbers.push_back(*n);
        }
    }
    return result;
}

std::optional<int> reference(const Dictionary& dict, const char* key)
{
    const auto found = dict.find(key);
    if (found == dict.end()) {
        return std::nullopt;
    }
    const std::vector<int> refs = references(found->second);
    // A value naming no object or several objects gives nullopt, so an array does not pass for one
    // reference.
    return refs.size() == 1 ? std::optional<int>(refs.front()) : std::nullopt;
}

bool hasName(const Dictionary& dict, const char* key, QByteArrayView name)
{
    const auto found = dict.find(key);
    if (found == dict.end()) {
        return false;
    }
    // Compares the whole trimmed value with "/" plus the name, so "/Identity-H" matches but an
    // array holding it does not.
    const QByteArray expected = QByteArray("/") + name.toByteArray();
    return found->second.trimmed() == QByteArrayView(expected);
}

// The objects of a file as its cross-reference sections name them.
class PdfFile
{
public:
    // Keeps only a view of the bytes: the buffer must outlive the PdfFile and must not change
    // while the PdfFile is in use.
    explicit PdfFile(QByteArrayView bytes) : m_bytes(bytes)
    {
        // The last "startxref" in the file belongs to the newest section.
        const qsizetype at = m_bytes.lastIndexOf(QByteArrayView("startxref"));
        if (at < 0) {
            return;
        }
        // 9 is the length of "startxref"; the number after it is the offset of the newest xref
        // section.
        Lexer lexer(m_bytes, at + 9);
        const auto start = toNumber(lexer.next().text);
        if (!start) {
            return;
        }
        m_startXref = *start;
        std::optional<long long> section = start;
        // Follows each section's /Prev back to older sections, at most 64 of them, so a /Prev loop
        // still ends.
        for (int guard = 0; section && guard < 64; ++guard) {
            section = readSection(*section, guard == 0);
        }
    }

    // Needs both a trailer and at least one object in use.
    bool valid() const { return m_trailer.has_value() && !m_offsets.empty(); }
    // Only to be called when valid(), which guarantees the trailer exists.
    const Dictionary& trailer() const { return *m_trailer; }
    QByteArrayView trailerText() const { return m_trailerText; }
    long long startXref() const { return m_startXref; }

    std::optional<Dictionary> dictionary(int number) const
    {
        const std::optional<qsizetype> body = bodyOf(number);
        if (!body) {
            return std::nullopt;
        }
        return readDictionary(m_bytes, *body, nullptr);
    }

    // The decoded data of a stream object; nullopt for a filter it cannot undo.
    std::optional<QByteArray> stream(int number) const
    {
        const std::optional<qsizetype> body = bodyOf(number);
        if (!body) {
            return std::nullopt;
        }
        qsizetype end = 0;
        const std::optional<Dictionary> dict = readDictionary(m_bytes, *body, &end);
        if (!dict) {
            return std::nullopt;
        }
        while (end < m_bytes.size() && isWhite(m_bytes[end])) {
            ++end;
        }
        // After the dictionary and any white space, the keyword "stream" must follow.
        if (!m_bytes.sliced(end).startsWith("stream")) {
            return std::nullopt;
        }
        // The data starts after "stream" and its end of line; CR LF, LF or a lone CR is skipped.
        qsizetype data = end + 6;
        if (data < m_bytes.size() && m_bytes[data] == '\r') {
            ++data;
        }
        if (data < m_bytes.size() && m_bytes[data] == '\n') {
            ++data;
        }
        const auto lengthValue = dict->find("Length");
        if (lengthValue == dict->end()) {
            return std::nullopt;
        }
        std::optional<long long> length;
        // /Length is either a direct number or a reference to an object whose first token is the
        // number.
        const std::vector<int> indirect = references(lengthValue->second);
        if (indirect.size() == 1) {
            if (const std::optional<qsizetype> lengthBody = bodyOf(indirect.front())) {
                length = toNumber(Lexer(m_bytes, *lengthBody).next().text);
            }
        } else {
            length = toNumber(lengthValue->second.trimmed());
        }
        // A length running past the end of the file gives nullopt instead of a slice beyond it.
        if (!length || *length < 0 || data + *length > m_bytes.size()) {
            return std::nullopt;
        }
        const QByteArrayView raw = m_bytes.sliced(data, qsizetype(*length));
        const auto filter = dict->find("Filter");
        if (filter == dict->end()) {
            return raw.toByteArray();
        }
        // Only a single /FlateDecode filter is undone; an array of filters or any other filter
        // gives nullopt.
        if (filter->second.trimmed() != "/FlateDecode") {
            return std::nullopt;
        }
        // qUncompress wants the expected size first; it grows its buffer when that is short.
        QByteArray sized(4, '\0');
        // A big-endian size prefix, as qUncompress reads it. Example: 1000 compressed bytes give
        // 1000 * 4 + 64 = 4064, and the guess is capped at 16 MiB.
        const quint32 guess = quint32(std::min<qsizetype>(raw.size() * 4 + 64, 1 << 24));
        sized[0] = char(guess >> 24);
        sized[1] = char(guess >> 16);
        sized[2] = char(guess >> 8);
        sized[3] = char(guess);
        sized.append(raw.data(), raw.size());
        QByteArray decoded = qUncompress(sized);
        // An empty result from non-empty input means the data did not inflate.
        if (decoded.isEmpty() && !raw.isEmpty()) {
            return std::nullopt;
        }
        return decoded;
    }

private:
    // The position of an object's value, after "N G obj".
    std::optional<qsizetype> bodyOf(int number) const
    {
        // Checks that the offset really starts "N G obj" for this number. A wrong offset gives
        // nullopt instead of another object's data.
        const auto found = m_offsets.find(number);
        if (found == m_offsets.end()) {
            return std::nullopt;
        }
        Lexer lexer(m_bytes, found->second);
        const Token n = lexer.next();
        lexer.next();
        const Token obj = lexer.next();
        if (toNumber(n.text) != number || obj.text != "obj") {
            return std::nullopt;
        }
        return lexer.pos();
    }

    std::optional<long long> readSection(long long at, bool newest)
    {
        if (at < 0 || at >= m_bytes.size()) {
            return std::nullopt;
        }
        Lexer lexer(m_bytes, qsizetype(at));
        if (lexer.next().text != "xref") {
            return std::nullopt; // a cross-reference stream: not written here
        }
        for (;;) {
            const qsizetype before = lexer.pos();
            // Each subsection is "start count" followed by count entries, each an offset, a
            // generation and "n" or "f".
            const Token first = lexer.next();
            if (first.text == "trailer") {
                break;
            }
            const auto start = toNumber(first.text);
            const auto count = toNumber(lexer.next().text);
            if (!start || !count || *count < 0) {
                return std::nullopt;
            }
            for (long long k = 0; k < *count; ++k) {
                const auto offset = toNumber(lexer.next().text);
                lexer.next();
                const Token type = lexer.next();
                if (!offset) {
                    return std::nullopt;
                }
                // Newer sections are read first and win.
                if (type.text == "n" && !m_offsets.contains(int(*start + k))) {
                    m_offsets[int(*start + k)] = qsizetype(*offset);
                }
            }
            // A pass that leaves the lexer where it began ends the read, so the loop cannot spin.
            if (lexer.pos() == before) {
                return std::nullopt;
            }
        }
        qsizetype dictStart = lexer.pos();
        while (dictStart < m_bytes.size() && isWhite(m_bytes[dictStart])) {
            ++dictStart;
        }
        qsizetype dictEnd = 0;
        const std::optional<Dictionary> dict = readDictionary(m_bytes, dictStart, &dictEnd);
        if (!dict) {
            return std::nullopt;
        }
        // Only the newest section's trailer is kept, both parsed and as its source text for the
        // update.
        if (newest) {
            m_trailer = dict;
            m_trailerText = m_bytes.sliced(dictStart, dictEnd - dictStart);
        }
        const auto prev = dict->find("Prev");
        // A /Prev that is not a number ends the chain just as a missing /Prev does.
        return prev == dict->end() ? std::nullopt : toNumber(prev->second.trimmed());
    }

    QByteArrayView m_bytes;
    std::map<int, qsizetype> m_offsets;
    std::optional<Dictionary> m_trailer;
    QByteArrayView m_trailerText;
    long long m_startXref = 0;
};

// code -> the text a reader gives for it.
using TextMap = std::map<quint32, QString>;

// Reads big-endian pairs of bytes, and a trailing odd byte is dropped. Example: bytes 00 41 give
// U+0041.
QString utf16(QByteArrayView bytes)
{
    QString result;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        result.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
    }
    return result;
}

// Builds a big-endian value; with more than four bytes, the earlier ones are shifted out of the 32
// bits.
quint32 codeOf(QByteArrayView bytes)
{
    quint32 code = 0;
    for (char b : bytes) {
        code = (code << 8) | uchar(b);
    }
    return code;
}

// Reads the bfchar and bfrange sections of a ToUnicode map. A word starting with "end" leaves the
// section, so codespace ranges and the rest are ignored.
TextMap parseTextMap(QByteArrayView cmap)
{
    TextMap map;
    enum class Section { None, Char, Range } section = Section::None;
    std::vector<Token> pending;
    Lexer lexer(cmap);
    for (Token t = lexer.next(); t.kind != Token::Kind::End; t = lexer.next()) {
        if (t.kind == Token::Kind::Word) {
            if (t.text == "beginbfchar") {
                section = Section::Char;
            } else if (t.text == "beginbfrange") {
                section = Section::Range;
            } else if (t.text.startsWith("end")) {
                section = Section::None;
            }
            // Every word, counts included, drops the hex strings gathered so far, so no pair spans
            // a section boundary.
            pending.clear();
            continue;
        }
        if (section == Section::None) {
            continue;
        }
        if (section == Section::Char && t.kind == Token::Kind::Hex) {
            pending.push_back(t);
            if (pending.size() == 2) {
                // A bfchar entry is a pair: the source code, then its text in UTF-16BE.
                map[codeOf(hexBytes(pending[0].text))] = utf16(hexBytes(pending[1].text));
                pending.clear();
            }
        } else if (section == Section::Range) {
            // A bfrange entry is two codes, then either one hex start text or an array of texts.
            if (t.kind == Token::Kind::Hex && pending.size() < 2) {
                pending.push_back(t);
                continue;
            }
            if (pending.size() != 2) {
                pending.clear();
                continue;
            }
            const quint32 lo = codeOf(hexBytes(pending[0].text));
            const quint32 hi = codeOf(hexBytes(pending[1].text));
            // Ranges that run backwards or span more than 65536 codes are skipped, which bounds
            // the loops below.
            if (hi < lo || hi - lo > 0xFFFF) {
                pending.clear();
                continue;
            }
            if (t.kind == Token::Kind::Hex) {
                // Consecutive codes get consecutive texts by raising the last UTF-16 unit.
                // Example: codes 0x10 to 0x12 with start <0041> map to U+0041, U+0042 and U+0043.
                QString start = utf16(hexBytes(t.text));
                for (quint32 code = lo; code <= hi && !start.isEmpty(); ++code) {
                    map[code] = start;
                    start.back() = QChar(char16_t(start.back().unicode() + 1));
                }
            } else if (t.kind == Token::Kind::ArrayOpen) {
                quint32 code = lo;
                // Array entries go to lo, lo + 1 and so on. A literal string takes its code's
                // place without being stored, and entries past hi are skipped. The loop consumes
                // the closing bracket.
                for (Token d = lexer.next();
                     d.kind == Token::Kind::Hex || d.kind == Token::Kind::Literal;
                     d = lexer.next()) {
                    if (d.kind == Token::Kind::Hex && code <= hi) {
                        map[code] = utf16(hexBytes(d.text));
                    }
                    ++code;
                }
            }
            pending.clear();
        }
    }
    return map;
}

// Writes each UTF-16 unit as four upper-case hex digits, so U+00E9 gives "00E9".
QByteArray hexOf(const QString& text)
{
    QByteArray result;
    for (QChar c : text) {
        result += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    }
    return result;
}

// Writes the whole map as bfchar entries under one two-byte codespace range, whatever ranges the
// source used.
QByteArray writeTextMap(const TextMap& map)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    // At most 100 entries to a section.
    auto it = map.begin();
    // Example: 250 entries give sections of 100, 100 and 50, each headed by its count.
    while (it != map.end()) {
        QByteArray section;
        int count = 0;
        for (; it != map.end() && count < 100; ++it, ++count) {
            section += '<' + QByteArray::number(it->first, 16).toUpper().rightJustified(4, '0') +
                       "> <" + hexOf(it->second) + ">\n";
        }
        out += QByteArray::number(count) + " beginbfchar\n" + section + "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// A glyph shown on a page: the font object it is shown in (0 when the page names no
// such font) and its code.
struct ShownGlyph {
    int font = 0;
    quint32 code = 0;
};

// The glyphs a page's content shows, in the order it shows them.
std::vector<ShownGlyph> shownGlyphs(QByteArrayView content, const std::map<QByteArray, int>& fonts)
{
    // Tracks the current font through each Tf, whose font is the name just before it, and gathers
    // hex string operands. A show operator turns the gathered strings into codes.
    std::vector<ShownGlyph> result;
    int font = 0;
    QByteArrayView lastName;
    std::vector<QByteArrayView> strings;
    Lexer lexer(content);
    for (Token t = lexer.next(); t.kind != Token::Kind::End; t = lexer.next()) {
        switch (t.kind) {
        case Token::Kind::Name:
            lastName = t.text;
            break;
        // Only hex strings are gathered; literal strings produce no glyphs.
        case Token::Kind::Hex:
            strings.push_back(t.text);
            break;
        case Token::Kind::Word:
            if (t.text == "Tf") {
                const auto found = fonts.find(lastName.toByteArray());
                font = found == fonts.end() ? 0 : found->second;
            } else if (t.text == "Tj" || t.text == "TJ" || t.text == "'" || t.text == "\"") {
                for (QByteArrayView s : strings) {
                    const QByteArray bytes = hexBytes(s);
                    // Two bytes to a code: <00410042> gives codes 0x0041 and 0x0042, and an odd
                    // last byte is dropped.
                    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
                        result.push_back({font, codeOf(QByteArrayView(bytes).sliced(i, 2))});
                    }
                }
            }
            // Numbers and array brackets, which sit among the strings of a TJ array, keep the
            // gathered strings. Any other word clears them once it has been handled.
            if (!toNumber(t.text)) {
                strings.clear();
            }
            break;
        case Token::Kind::ArrayOpen:
        case Token::Kind::ArrayClose:
            break;
        default:
            // Literal strings and dictionary brackets drop the gathered strings as well.
            strings.clear();
            break;
        }
    }
    return result;
}

// Whether a mapped text may stand for a drawn character through a glyph they share,
// the writer naming the lowest code of the glyph: a radical for its ideograph (or the
// ideograph, once named, for a drawn radical), a tab for a space.
bool sharesGlyph(const QString& mapped, const QString& drawn)
{
    if (mapped == drawn) {
        return true;
    }
    if (mapped.size() != 1 || drawn.size() != 1) {
        return false;
    }
    const char16_t m = mapped[0].unicode();
    const char16_t d = drawn[0].unicode();
    // The lambda's range on one side pairs with any unit from 0x3400 up on the other, in either
    // direction. Any two white-space characters also pair.
    const auto radical = [](char16_t c) { return c >= 0x2E80 && c <= 0x2FDF; };
    return (radical(m) && d >= 0x3400) || (radical(d) && m >= 0x3400) ||
           (mapped[0].isSpace() && drawn[0].isSpace());
}

// A character that draws no glyph (a soft hyphen, a zero-width joiner, ...).
bool drawsNoGlyph(const QString& drawn)
{
    // Format and control characters (Cf and Cc) count as drawing nothing.
    const QChar::Category category = QChar::category(drawn.toUcs4().value(0));
    return category == QChar::Other_Format || category == QChar::Other_Control;
}

// The characters of a text, each as its own string (a pair of surrogates is one).
std::vector<QString> characters(const QString& text)
{
    std::vector<QString> result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one stays together; a lone surrogate is a character
        // of its own.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        result.push_back(text.mid(i, length));
        i += length - 1;
    }
    return result;
}

struct PdfPage {
    std::vector<ShownGlyph> glyphs;
};

// Walks the page tree depth first, so pages come out in document order. A /Type /Pages node
// recurses into its /Kids, and any other node is taken as a page. Beyond depth 32 the walk stops,
// so a cyclic tree ends.
void collectPages(const PdfFile& file, int node, std::vector<PdfPage>& pages,
                  std::map<int, TextMap>& maps, std::map<int, int>& mapObjects, int depth)
{
    const std::optional<Dictionary> dict = file.dictionary(node);
    if (!dict || depth > 32) {
        return;
    }
    if (hasName(*dict, "Type", "Pages")) {
        const auto kids = dict->find("Kids");
        if (kids != dict->end()) {
            for (int kid : references(kids->second)) {
                collectPages(file, kid, pages, maps, mapObjects, depth + 1);
            }
        }
        return;
    }
    // The page's font names, and the text map of each Type0 font.
    std::map<QByteArray, int> fonts;
    std::optional<Dictionary> resources;
    if (const auto r = dict->find("Resources"); r != dict->end()) {
        const std::vector<int> refs = references(r->second);
        // A value that is one reference ending in R is fetched; otherwise it is read as an inline
        // dictionary.
        if (refs.size() == 1 && r->second.trimmed().endsWith("R")) {
            resources = file.dictionary(refs.front());
        } else {
            resources = readDictionary(r->second, 0, nullptr);
        }
    }
    if (resources) {
        std::optional<Dictionary> fontDict;
        if (const auto f = resources->find("Font"); f != resources->end()) {
            // /Font may be an inline dictionary or a reference to one.
            if (f->second.trimmed().startsWith("<<")) {
                fontDict = readDictionary(f->second.trimmed(), 0, nullptr);
            } else if (const std::vector<int> refs = references(f->second); refs.size() == 1) {
                fontDict = file.dictionary(refs.front());
            }
        }
        if (fontDict) {
            for (const auto& [name, value] : *fontDict) {
                const std::vector<int> refs = references(value);
                if (refs.size() != 1) {
                    continue;
                }
                const int fontObject = refs.front();
                const std::optional<Dictionary> font = file.dictionary(fontObject);
                // Only fonts with /Encoding /Identity-H and a ToUnicode reference enter fonts.
                // Glyphs shown in any other font get font 0, which align skips.
                if (!font || !hasName(*font, "Encoding", "Identity-H")) {
                    continue;
                }
                const std::optional<int> toUnicode = reference(*font, "ToUnicode");
                if (!toUnicode) {
                    continue;
                }
                // Each font object's map is parsed once, however many pages use it. mapObjects
                // keeps which stream object holds that map, for the rewrite.
                if (!maps.contains(fontObject)) {
                    const std::optional<QByteArray> cmap = file.stream(*toUnicode);
                    if (!cmap) {
                        continue;
                    }
                    maps[fontObject] = parseTextMap(*cmap);
                    mapObjects[fontObject] = *toUnicode;
                }
                fonts[name] = fontObject;
            }
        }
    }
    PdfPage page;
    if (const auto c = dict->find("Contents"); c != dict->end()) {
        QByteArray content;
        for (int stream : references(c->second)) {
            const std::optional<QByteArray> part = file.stream(stream);
            if (!part) {
                pages.push_back({}); // keeps the page count; shows nothing that can be read
                return;
            }
            // The parts of a content array are joined with a newline, so tokens at their edges do
            // not run together.
            content += *part + '\n';
        }
        page.glyphs = shownGlyphs(content, fonts);
    }
    pages.push_back(std::move(page));
}

// What the drawn lines of one report page say about the codes of one file page. The
// glyphs are shown character by character in the order the lines were painted; a code
// the text maps name anchors the two, an unnamed one learns the character it stands
// for. Where the two part (a character that drew no glyph), the walk finds its way
// again a few characters on instead of giving up, and counts the miss.
struct Alignment {
    // Per font: codes the walk paired with a drawn character, either unnamed in the map or named
    // by a shared-glyph variant.
    std::map<int, TextMap> learnt;
    // Glyphs whose mapped text fit the drawn character.
    int matched = 0;
    // Disagreements, conflicting lessons, and the glyphs and characters left over at either end.
    int missed = 0;
};

// How far past the current drawn character the walk looks for one that fits before it gives up on
// a glyph.
constexpr int ResyncWindow = 8;

// Steps through glyphs (i) and drawn characters (j) together. A code the map names must fit its
// character; an unnamed code learns its character.
Alignment align(const PdfPage& page, const QStringList& lines, const std::map<int, TextMap>& maps)
{
    std::vector<QString> drawn;
    for (const QString& line : lines) {
        for (QString& c : characters(line)) {
            drawn.push_back(std::move(c));
        }
    }
    Alignment result;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < page.glyphs.size() && j < drawn.size()) {
        const ShownGlyph& glyph = page.glyphs[i];
        const auto map = maps.find(glyph.font);
        if (map == maps.end()) {
            ++i; // a font without a text map: nothing to learn or to check
            ++j;
            continue;
        }
        const auto known = map->second.find(glyph.code);
        if (known == map->second.end()) {
            // An unnamed code is never paired with a character that draws nothing; that character
            // is skipped and the glyph waits.
            if (drawsNoGlyph(drawn[j])) {
                ++j;
                continue;
            }
            TextMap& learnt = result.learnt[glyph.font];
            // The first lesson for a code stands, and a different later one on the same page
            // counts as a miss.
            const auto [before, inserted] = learnt.emplace(glyph.code, drawn[j]);
            if (!inserted && before->second != drawn[j]) {
                ++result.missed;
            }
            ++i;
            ++j;
            continue;
        }
        // Example: a map naming a radical for a code drawn as its ideograph matches, and the
        // ideograph is learnt for that code.
        if (sharesGlyph(known->second, drawn[j])) {
            if (known->second != drawn[j]) {
                result.learnt[glyph.font].emplace(glyph.code, drawn[j]);
            }
            ++result.matched;
            ++i;
            ++j;
            continue;
        }
        ++result.missed;
        // Looks up to ResyncWindow characters ahead. With ResyncWindow 8, a glyph that fails at j
        // = 10 tries 11 through 18.
        std::size_t ahead = j + 1;
        while (ahead < drawn.size() && ahead <= j + ResyncWindow &&
               !sharesGlyph(known->second, drawn[ahead])) {
            ++ahead;
        }
        if (ahead < drawn.size() && ahead <= j + ResyncWindow) {
            j = ahead; // the characters between drew no glyph
        } else {
            ++i; // a glyph no drawn character accounts for
        }
    }
    // Every unpaired glyph and every unpaired drawn character counts as one miss.
    result.missed += int(page.glyphs.size() - i) + int(drawn.size() - j);
    return result;
}

} // namespace pdftext

// Changes pdf only by appending. Apart from a final newline, it leaves the file as it was when the
// file cannot be read or nothing new is learnt.
void completePdfTextMaps(QByteArray& pdf, const std::vector<QStringList>& drawnPages)
{
    using namespace pdftext;
    // Ensures the update appended below starts on a line of its own.
    if (!pdf.endsWith('\n')) {
        pdf += '\n';
    }
    const PdfFile file(pdf);
    if (!file.valid()) {
        return;
    }
    // From the trailer's /Root to the catalog, then its /Pages to the root of the page tree; a
    // missing step ends the work.
    const std::optional<int> root = reference(file.trailer(), "Root");
    const std::optional<Dictionary> catalog = root ? file.dictionary(*root) : std::nullopt;
    const std::optional<int> pagesRoot = catalog ? reference(*catalog, "Pages") : std::nullopt;
    if (!pagesRoot) {
        return;
    }
    std::vector<PdfPage> pages;
    std::map<int, TextMap> maps;
    std::map<int, int> mapObjects;
    collectPages(file, *pagesRoot, pages, maps, mapObjects, 0);

    // A file page is, as a rule, the report page of its number; a print of some pages or
    // of several copies holds others, so the page whose texts agree best stands for it.
    std::map<int, TextMap> learnt;
    std::map<int, std::set<quint32>> doubtful;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::optional<Alignment> best;
        if (p < drawnPages.size()) {
            best = align(pages[p], drawnPages[p], maps);
        }
        // Page p first tries report page p. Only when that misses anything are all other report
        // pages tried, and one replaces the best only with a strictly higher matched minus missed.
        if (!best || best->missed > 0) {
            for (std::size_t r = 0; r < drawnPages.size(); ++r) {
                if (r == p) {
                    continue;
                }
                Alignment trial = align(pages[p], drawnPages[r], maps);
                if (!best || trial.matched - trial.missed > best->matched - best->missed) {
                    best = std::move(trial);
                }
            }
        }
        // A page that agrees with no report page's texts teaches nothing.
        if (!best || best->missed * 10 > best->matched) {
            continue;
        }
        // Reached only when misses are at most a tenth of matches: 50 matches allow 5 misses,
        // while 6 (60 > 50) drop the page.
        for (const auto& [font, codes] : best->learnt) {
            for (const auto& [code, text] : codes) {
                const auto [it, inserted] = learnt[font].emplace(code, text);
                // Two pages that teach different texts for one code make it doubtful, and it is
                // then not written at all.
                if (!inserted && it->second != text) {
                    doubtful[font].insert(code);
                }
            }
        }
    }
    QByteArray update;
    std::vector<std::pair<int, qsizetype>> written;
    for (auto& [font, codes] : learnt) {
        // Starts from the parsed map, so existing entries stay unless a lesson replaces them.
        TextMap map = maps[font];
        bool changed = false;
        for (const auto& [code, text] : codes) {
            if (!doubtful[font].contains(code)) {
                map[code] = text;
                changed = true;
            }
        }
        if (!changed) {
            continue;
        }
        const int object = mapObjects[font];
        const QByteArray cmap = writeTextMap(map);
        // The new object's offset in the final file is the original length plus what the update
        // holds so far.
        written.emplace_back(object, pdf.size() + update.size());
        // Reuses the ToUnicode stream's object number, so the newer xref section sends the font's
        // reference to the new stream.
        update += QByteArray::number(object) + " 0 obj\n<< /Length " +
                  QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "endstream\nendobj\n";
    }
    if (written.empty()) {
        return;
    }
    const qsizetype xref = pdf.size() + update.size();
    update += "xref\n";
    // Sorted by object number; each object gets a one-entry subsection "N 1".
    std::sort(written.begin(), written.end());
    for (const auto& [object, offset] : written) {
        // Each xref entry is 20 bytes: a ten-digit offset, a five-digit generation, "n", a space
        // and a newline.
        update += QByteArray::number(object) + " 1\n" +
                  QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // Copies the old trailer's entries except /Prev, then points /Prev at the old startxref, so
    // readers follow the chain back.
    QByteArray trailer = "<<";
    for (const auto& [key, value] : file.trailer()) {
        if (key != "Prev") {
            trailer += '/' + key + ' ' + value.toByteArray().trimmed() + '\n';
        }
    }
    trailer += "/Prev " + QByteArray::number(file.startXref()) + "\n>>";
    // startxref gives the new section's offset, and %%EOF closes the update.
    update += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    pdf += update;
}
