#include "report/ReportPdfFaces.h"

#include "report/ReportPages.h"

#include <QtCore/QHash>
#include <QtGui/QRawFont>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <utility>

namespace
{

// Every face is made once and kept to the end of the process, as cairo keeps its own
// font caches.
const PdfFontFace* faceOfFile(const QByteArray& file, int index)
{
    static auto& faces = *new std::map<std::pair<QByteArray, int>, std::unique_ptr<PdfFontFace>>;
    const auto key = std::make_pair(file, index);
    const auto found = faces.find(key);
    if (found != faces.end()) {
        return found->second.get();
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    std::unique_ptr<PdfFontFace> face;
    if (cairo_font_face_status(cairoFace) == CAIRO_STATUS_SUCCESS) {
        face = std::make_unique<PdfFontFace>(PdfFontFace{cairoFace, file, index});
    } else {
        cairo_font_face_destroy(cairoFace);
    }
    return faces.emplace(key, std::move(face)).first->second.get();
}

QString& facelessFamily()
{
    static QString family;
    return family;
}

char32_t& leftOut()
{
    static char32_t character = 0;
    return character;
}

FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The font file's face as the cutter reads it: the file mapped, not read, and its tables
// parsed once, at the first cut, for the life of the program.
hb_face_t* cutterFaceOf(const PdfFontFace& face)
{
    static auto& faces = *new std::map<const PdfFontFace*, hb_face_t*>;
    const auto found = faces.find(&face);
    if (found != faces.end()) {
        return found->second;
    }
    hb_face_t* read = nullptr;
    if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.file.constData())) {
        read = hb_face_create(blob, unsigned(face.index));
        hb_blob_destroy(blob);
        if (hb_face_get_glyph_count(read) == 0) {
            hb_face_destroy(read);
            read = nullptr;
        }
    }
    faces.emplace(&face, read);
    return read;
}

// What a cut face's cairo face holds on to until cairo lets it go.
struct CutFile {
    FT_Face freeTypeFace = nullptr;
    hb_blob_t* bytes = nullptr;
};

void releaseCutFile(void* data)
{
    auto* file = static_cast<CutFile*>(data);
    FT_Done_Face(file->freeTypeFace);
    hb_blob_destroy(file->bytes);
    delete file;
}

const cairo_user_data_key_t cutFileKey{};

// The cairo face of a cut font file's bytes; null when FreeType cannot read them.
cairo_font_face_t* cairoFaceOfBytes(hb_blob_t* bytes)
{
    unsigned int length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    FT_Face freeTypeFace = nullptr;
    if (!freeType() || length == 0 ||
        FT_New_Memory_Face(freeType(), reinterpret_cast<const FT_Byte*>(data), FT_Long(length), 0,
                           &freeTypeFace) != 0) {
        hb_blob_destroy(bytes);
        return nullptr;
    }
    // Hinting is for pixels: the file takes the outlines as they are.
    cairo_font_face_t* face =
        cairo_ft_font_face_create_for_ft_face(freeTypeFace, FT_LOAD_NO_HINTING);
    auto* file = new CutFile{freeTypeFace, bytes};
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &cutFileKey, file, releaseCutFile) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        releaseCutFile(file);
        return nullptr;
    }
    return face;
}

// The files fontconfig holds for a family and style, the one it would choose first.
std::vector<std::pair<QByteArray, int>> filesOfFamily(const QString& family, const QString& style)
{
    std::vector<std::pair<QByteArray, int>> files;
    const auto add = [&files](FcPattern* font) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
            return;
        }
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        auto entry = std::make_pair(QByteArray(reinterpret_cast<const char*>(file)), index);
        if (std::find(files.begin(), files.end(), entry) == files.end()) {
            files.push_back(std::move(entry));
        }
    };
    // fontconfig answers with some font whatever the family: only the same family counts.
    const auto sameFamily = [&family](FcPattern* font) {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(name)) == family) {
                return true;
            }
        }
        return false;
    };
    const QByteArray familyName = family.toUtf8();
    const QByteArray styleName = style.toUtf8();
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName.constData()));
    if (!styleName.isEmpty()) {
        FcPatternAddString(wanted, FC_STYLE,
                           reinterpret_cast<const FcChar8*>(styleName.constData()));
    }
    // Every file of the family and style, for a family in more than one file.
    FcObjectSet* wantedObjects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* listed = FcFontList(nullptr, wanted, wantedObjects);
    FcObjectSetDestroy(wantedObjects);
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
        if (sameFamily(match)) {
            add(match);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    if (listed) {
        for (int i = 0; i < listed->nfont; ++i) {
            add(listed->fonts[i]);
        }
        FcFontSetDestroy(listed);
    }
    return files;
}

quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return bytes.size() < at + 2 ? 0 : quint16(quint8(bytes[at]) << 8 | quint8(bytes[at + 1]));
}

// The face Qt laid a run out in, as Qt reads it: what proves a font file to be it, and
// the face of Qt's own tables where no file is.
class QtFace final
{
public:
    explicit QtFace(const QRawFont& font)
        : m_font(font), m_head(font.fontTable("head")),
          m_glyphs(bigEndian16(font.fontTable("maxp"), 4))
    {
    }

    // Whether the file's face is the one Qt shaped with, so that Qt's glyph numbers are the
    // file's: the same header table (the font's revision, dates and checksum of its whole
    // file) and the same count of glyphs; for a font of no such tables, the same glyph for
    // each character of a sample.
    bool isIn(const PdfFontFace& face) const
    {
        if (!m_head.isEmpty()) {
            hb_face_t* file = cutterFaceOf(face);
            if (!file || hb_face_get_glyph_count(file) != m_glyphs) {
                return false;
            }
            hb_blob_t* head = hb_face_reference_table(file, HB_TAG('h', 'e', 'a', 'd'));
            unsigned int length = 0;
            const char* bytes = hb_blob_get_data(head, &length);
            const bool same = QByteArrayView(bytes, qsizetype(length)) == m_head;
            hb_blob_destroy(head);
            return same;
        }
        return sameGlyphsForSample(face);
    }

    // A face of the tables Qt reads the font from, drawn whole, as no file of the font's
    // is known to be Qt's; null for a font of no such tables.
    const PdfFontFace* ownFace() const
    {
        if (m_head.isEmpty()) {
            return nullptr;
        }
        static auto& faces = *new std::map<QByteArray, std::unique_ptr<PdfFontFace>>;
        const QByteArray key =
            m_font.familyName().toUtf8() + '\0' + m_font.styleName().toUtf8() + '\0' + m_head;
        const auto found = faces.find(key);
        if (found != faces.end()) {
            return found->second.get();
        }
        std::unique_ptr<PdfFontFace> face;
        hb_face_t* builder = hb_face_builder_create();
        // What draws and embeds the glyphs; the layout tables are done with.
        for (const char* tag : {"head", "hhea", "hmtx", "maxp", "cmap", "name", "OS/2", "post",
                                "CFF ", "CFF2", "glyf", "loca", "cvt ", "fpgm", "prep", "gasp",
                                "vhea", "vmtx", "VORG", "fvar", "avar", "gvar", "HVAR"}) {
            const QByteArray table = m_font.fontTable(tag);
            if (table.isEmpty()) {
                continue;
            }
            hb_blob_t* blob = hb_blob_create(table.constData(), unsigned(table.size()),
                                             HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
            hb_face_builder_add_table(builder, hb_tag_from_string(tag, 4), blob);
            hb_blob_destroy(blob);
        }
        if (cairo_font_face_t* cairoFace = cairoFaceOfBytes(hb_face_reference_blob(builder))) {
            face = std::make_unique<PdfFontFace>(PdfFontFace{cairoFace, QByteArray(), 0});
        }
        hb_face_destroy(builder);
        return faces.emplace(key, std::move(face)).first->second.get();
    }

private:
    bool sameGlyphsForSample(const PdfFontFace& face) const
    {
        FT_Face file = nullptr;
        if (!freeType() ||
            FT_New_Face(freeType(), face.file.constData(), FT_Long(face.index), &file) != 0) {
            return false;
        }
        std::vector<QChar> sample;
        for (char16_t c = 0x21; c < 0x7f; ++c) {
            sample.push_back(QChar(c));
        }
        for (char16_t c = 0xa1; c <= 0xff; ++c) {
            sample.push_back(QChar(c));
        }
        std::vector<quint32> qt(sample.size());
        int count = int(qt.size());
        bool same =
            m_font.glyphIndexesForChars(sample.data(), int(sample.size()), qt.data(), &count) &&
            count == int(sample.size());
        for (std::size_t i = 0; same && i < sample.size(); ++i) {
            same = FT_Get_Char_Index(file, sample[i].unicode()) == qt[i];
        }
        FT_Done_Face(file);
        return same;
    }

    QRawFont m_font;
    QByteArray m_head;
    unsigned int m_glyphs;
};

// Each character of the pages' texts once, in order.
std::vector<char32_t> charactersOf(const std::vector<ReportPage>& pages)
{
    constexpr char32_t Codes = 0x110000;
    std::vector<quint64> seen(Codes / 64);
    const auto note = [&seen](char32_t code) { seen[code / 64] |= quint64(1) << (code % 64); };
    for (const ReportPage& page : pages) {
        for (const ReportItem& item : page.items) {
            const QString& text = item.text;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    note(QChar::surrogateToUcs4(c, text[i + 1]));
                    ++i;
                } else {
                    note(c.unicode());
                }
            }
        }
    }
    std::vector<char32_t> characters;
    for (std::size_t word = 0; word < seen.size(); ++word) {
        for (quint64 bits = seen[word]; bits != 0; bits &= bits - 1) {
            characters.push_back(char32_t(word * 64 + std::size_t(__builtin_ctzll(bits))));
        }
    }
    return characters;
}

} // namespace

const PdfFontFace* PdfFaceOf(const QRawFont& font)
{
    if (!facelessFamily().isEmpty() && font.familyName() == facelessFamily()) {
        return nullptr;
    }
    // Each of Qt's faces is proven once; a raw font holds its face, so the key stays its own.
    static auto& known = *new QHash<QRawFont, const PdfFontFace*>;
    const auto found = known.constFind(font);
    if (found != known.constEnd()) {
        return found.value();
    }
    const QtFace qt(font);
    const PdfFontFace* face = nullptr;
    for (const auto& [file, index] : filesOfFamily(font.familyName(), font.styleName())) {
        const PdfFontFace* candidate = faceOfFile(file, index);
        if (candidate && qt.isIn(*candidate)) {
            face = candidate;
            break;
        }
    }
    if (!face) {
        face = qt.ownFace();
    }
    known.insert(font, face);
    return face;
}

void SetPdfFacelessFamily(const QString& family)
{
    facelessFamily() = family;
}

void SetPdfCutLeavesOut(char32_t character)
{
    leftOut() = character;
}

// A face cut to the document's characters, and the whole face's glyph numbers in it.
struct PdfDocumentFaces::Cut {
    cairo_font_face_t* face = nullptr;
    hb_subset_plan_t* plan = nullptr;
    const hb_map_t* numbers = nullptr; // whole face's glyph to the cut face's

    ~Cut()
    {
        cairo_font_face_destroy(face);
        hb_subset_plan_destroy(plan);
    }
};

PdfDocumentFaces::PdfDocumentFaces(const std::vector<ReportPage>& pages)
    : m_characters(charactersOf(pages))
{
}

PdfDocumentFaces::~PdfDocumentFaces() = default;

const PdfDocumentFaces::Cut* PdfDocumentFaces::cutOf(const PdfFontFace& face)
{
    const auto found = m_cuts.find(&face);
    if (found != m_cuts.end()) {
        return found->second.get();
    }
    auto cut = std::make_unique<Cut>();
    if (hb_face_t* whole = cutterFaceOf(face)) {
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (input) {
            hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_DESUBROUTINIZE);
            hb_set_t* characters = hb_subset_input_unicode_set(input);
            for (const char32_t character : m_characters) {
                if (character != leftOut()) {
                    hb_set_add(characters, character);
                }
            }
            // The glyphs are shaped already: the layout tables would only cost the cut, and
            // cairo embeds none of them.
            hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
            for (const char* table :
                 {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "VORG", "vhea", "vmtx"}) {
                hb_set_add(dropped, hb_tag_from_string(table, 4));
            }
            cut->plan = hb_subset_plan_create_or_fail(whole, input);
            hb_subset_input_destroy(input);
        }
        if (cut->plan) {
            if (hb_face_t* made = hb_subset_plan_execute_or_fail(cut->plan)) {
                cut->face = cairoFaceOfBytes(hb_face_reference_blob(made));
                hb_face_destroy(made);
            }
            cut->numbers = hb_subset_plan_old_to_new_glyph_mapping(cut->plan);
        }
    }
    return m_cuts.emplace(&face, std::move(cut)).first->second.get();
}

cairo_font_face_t* PdfDocumentFaces::faceFor(const PdfFontFace& face, cairo_glyph_t* glyphs,
                                             std::size_t count)
{
    const Cut* cut = cutOf(face);
    const auto inCut = [cut](const cairo_glyph_t& glyph) {
        return hb_map_has(cut->numbers, hb_codepoint_t(glyph.index));
    };
    if (!cut->face || !std::all_of(glyphs, glyphs + count, inCut)) {
        return face.cairo;
    }
    for (std::size_t i = 0; i < count; ++i) {
        glyphs[i].index = hb_map_get(cut->numbers, hb_codepoint_t(glyphs[i].index));
    }
    return cut->face;
}
