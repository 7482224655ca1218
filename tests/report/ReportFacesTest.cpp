#include "report/ReportPdfFaces.h"
#include "report/ReportText.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontDatabase>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <hb-subset.h>

#include <vector>

namespace
{

void put16(QByteArray& bytes, quint16 value)
{
    bytes += char(value >> 8);
    bytes += char(value & 0xff);
}

// A name table that calls the font `family`, of the regular style.
QByteArray nameTable(const QString& family)
{
    QString postScript = family;
    postScript.remove(u' ');
    const std::pair<quint16, QString> records[] = {
        {1, family},
        {2, QStringLiteral("Regular")},
        {4, family + QStringLiteral(" Regular")},
        {6, postScript + QStringLiteral("-Regular")},
    };
    QByteArray table;
    QByteArray strings;
    put16(table, 0);
    put16(table, quint16(std::size(records)));
    put16(table, quint16(6 + 12 * std::size(records)));
    for (const auto& [id, text] : records) {
        QByteArray utf16;
        for (const QChar unit : text) {
            put16(utf16, unit.unicode());
        }
        for (const quint16 field : {quint16(3), quint16(1), quint16(0x409), id,
                                    quint16(utf16.size()), quint16(strings.size())}) {
            put16(table, field);
        }
        strings += utf16;
    }
    return table + strings;
}

// A font file of the report font's outlines cut to `characters`, named `family`, of
// `revision`: two files of one family cut to different characters number the same
// character's glyph differently.
QByteArray madeFont(const QString& family, const QString& characters, int revision)
{
    const QByteArray wantedFamily = reportFontFamily().toUtf8();
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(wantedFamily.constData()));
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        return {};
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    hb_blob_t* source = hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file));
    FcPatternDestroy(match);
    hb_face_t* whole = hb_face_create(source, unsigned(index));
    hb_blob_destroy(source);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    for (const char32_t c : characters.toUcs4()) {
        hb_set_add(hb_subset_input_unicode_set(input), c);
    }
    hb_face_t* cutFace = hb_subset_or_fail(whole, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(whole);
    if (!cutFace) {
        return {};
    }
    hb_blob_t* cutBytes = hb_face_reference_blob(cutFace);
    hb_face_destroy(cutFace);
    hb_face_t* cut = hb_face_create(cutBytes, 0);
    hb_blob_destroy(cutBytes);

    hb_face_t* builder = hb_face_builder_create();
    hb_tag_t tags[64];
    unsigned int count = 64;
    hb_face_get_table_tags(cut, 0, &count, tags);
    for (unsigned int i = 0; i < count; ++i) {
        hb_blob_t* blob = hb_face_reference_table(cut, tags[i]);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        QByteArray table(data, qsizetype(length));
        hb_blob_destroy(blob);
        if (tags[i] == HB_TAG('n', 'a', 'm', 'e')) {
            table = nameTable(family);
        } else if (tags[i] == HB_TAG('h', 'e', 'a', 'd') && table.size() >= 8) {
            table[4] = char(revision >> 8);
            table[5] = char(revision & 0xff);
        }
        hb_blob_t* made = hb_blob_create(table.constData(), unsigned(table.size()),
                                         HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
        hb_face_builder_add_table(builder, tags[i], made);
        hb_blob_destroy(made);
    }
    hb_face_destroy(cut);
    hb_blob_t* bytes = hb_face_reference_blob(builder);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    const QByteArray font(data, qsizetype(length));
    hb_blob_destroy(bytes);
    hb_face_destroy(builder);
    return font;
}

bool writeFontFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The glyphs Qt lays `text` out with in `family`, and the font it took them from.
QGlyphRun qtRunOf(const QString& family, const QString& text)
{
    QFont font(family);
    font.setPixelSize(40);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QGlyphRun() : runs.first();
}

// The glyph of each character of `text` in the face a PDF draws in.
std::vector<quint32> glyphsIn(const PdfFontFace& face, const QString& text)
{
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_create(face.cairo, &identity, &identity, options);
    cairo_font_options_destroy(options);
    std::vector<quint32> glyphs;
    if (FT_Face file = cairo_ft_scaled_font_lock_face(scaled)) {
        for (const char32_t c : text.toUcs4()) {
            glyphs.push_back(FT_Get_Char_Index(file, c));
        }
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    cairo_scaled_font_destroy(scaled);
    return glyphs;
}

cairo_status_t toBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data),
                                              qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// Whether a PDF page shows the glyphs in the face and embeds it.
bool drawsInPdf(const PdfFontFace& face, std::vector<cairo_glyph_t> glyphs)
{
    QByteArray pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(toBytes, &pdf, 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face.cairo);
    cairo_set_font_size(cr, 20);
    double x = 10;
    for (cairo_glyph_t& glyph : glyphs) {
        glyph.x = x;
        glyph.y = 50;
        x += 25;
    }
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && finished && pdf.contains("/FontFile");
}

std::vector<quint32> glyphsOf(const QGlyphRun& run)
{
    const QList<quint32> indexes = run.glyphIndexes();
    return {indexes.begin(), indexes.end()};
}

const QString Text = QStringLiteral("价目表合计");
// Characters of glyph numbers below those of the text's, so that a file cut to them as well
// numbers the text's glyphs otherwise.
const QString More = QStringLiteral("一二三四五六七八九十0123456789ABC");

} // namespace

// A PDF draws a run in the face Qt laid it out in, whatever files hold a family of that
// name: a file proven to be Qt's (here the family's other file, the one fontconfig would
// choose, is not), or else Qt's own face, drawn whole (here Qt's file was replaced on the
// disk after Qt read it). Either way each glyph number the run holds is the face's own for
// its character.
TEST(ReportPdfFaces, ARunIsDrawnInTheFaceQtLaidItOutIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFontDatabase::families(); // the fonts Qt knows are read before the test adds its own

    struct Case {
        const char* name;
        QString family;
        bool replacedOnDisk; // Qt's file is replaced after Qt read it
    };
    const Case cases[] = {
        {"a family in two files", QStringLiteral("Twin Face One"), false},
        {"a file replaced after Qt read it", QStringLiteral("Twin Face Two"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray qtFont = madeFont(c.family, Text, 1);
        const QByteArray otherFont = madeFont(c.family, Text + More, 2);
        ASSERT_FALSE(qtFont.isEmpty() || otherFont.isEmpty());
        const QString qtFile = dir.filePath(c.family + QStringLiteral(".otf"));
        const QString otherFile = dir.filePath(c.family + QStringLiteral(" 2.otf"));
        ASSERT_TRUE(writeFontFile(qtFile, qtFont) && writeFontFile(otherFile, otherFont));

        ASSERT_GE(QFontDatabase::addApplicationFont(qtFile), 0);
        const QGlyphRun run = qtRunOf(c.family, Text);
        ASSERT_EQ(run.rawFont().familyName(), c.family);
        ASSERT_EQ(run.glyphIndexes().size(), Text.size());
        if (c.replacedOnDisk) {
            const QString replacement = qtFile + QStringLiteral(".new");
            ASSERT_TRUE(writeFontFile(replacement, otherFont));
            ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                               QFile::encodeName(qtFile).constData()),
                      0);
        } else {
            // fontconfig alone learns of the other file, and would choose it, of the later
            // revision.
            ASSERT_TRUE(FcConfigAppFontAddFile(
                nullptr,
                reinterpret_cast<const FcChar8*>(QFile::encodeName(otherFile).constData())));
        }

        const PdfFontFace* face = PdfFaceOf(run.rawFont());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(glyphsIn(*face, Text), glyphsOf(run));
        if (c.replacedOnDisk) {
            // No file is Qt's: the face is drawn whole, its glyphs as Qt numbered them.
            std::vector<cairo_glyph_t> glyphs;
            for (const quint32 glyph : run.glyphIndexes()) {
                glyphs.push_back(cairo_glyph_t{glyph, 0, 0});
            }
            PdfDocumentFaces faces({});
            EXPECT_EQ(faces.faceFor(*face, glyphs.data(), glyphs.size()), face->cairo);
            EXPECT_EQ(glyphs[0].index, run.glyphIndexes()[0]);
            EXPECT_TRUE(drawsInPdf(*face, glyphs));
        }
        // The other file numbers the text's glyphs otherwise: drawn in it, the run would
        // show other glyphs.
        const QGlyphRun other = [&] {
            QRawFont font(otherFont, 40);
            QGlyphRun made;
            made.setRawFont(font);
            made.setGlyphIndexes(font.glyphIndexesForString(Text));
            return made;
        }();
        EXPECT_NE(glyphsOf(other), glyphsOf(run));
    }
}
