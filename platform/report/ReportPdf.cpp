#include "report/ReportOutput.h"

#include "report/ReportPages.h"
#include "report/ReportText.h"

#include <QtCore/QSaveFile>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// PDF files are drawn by cairo, whose PDF surface writes for every glyph the text it
// stands for, so a reader copies out exactly what the page shows. The glyphs and their
// places come from the Qt text layout the fitter measured with: what was fitted into a
// box is what is painted into it.

namespace
{

constexpr double PointsPerMillimetre = 72.0 / 25.4;
// The thinnest rule, as the printer path draws it: one dot at 1200 dpi.
constexpr double ThinnestPenPoints = 72.0 / 1200.0;

// The cairo face of a font file's face, made once for the life of the program.
cairo_font_face_t* faceOfFile(const QByteArray& file, int index)
{
    // Kept to the end of the process, as cairo keeps its own font caches.
    static auto& faces = *new std::map<std::pair<QByteArray, int>, cairo_font_face_t*>;
    const auto key = std::make_pair(file, index);
    const auto found = faces.find(key);
    if (found != faces.end()) {
        return found->second;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    }
    faces.emplace(key, face);
    return face;
}

// The cairo face of the font Qt laid a run out in: the file fontconfig gives for its
// family and style, which is the file Qt itself loaded. Null when none is found.
cairo_font_face_t* faceOf(const QRawFont& font)
{
    static auto& byName = *new std::map<std::pair<QString, QString>, cairo_font_face_t*>;
    const auto key = std::make_pair(font.familyName(), font.styleName());
    const auto found = byName.find(key);
    if (found != byName.end()) {
        return found->second;
    }
    cairo_font_face_t* face = nullptr;
    const QByteArray family = key.first.toUtf8();
    const QByteArray style = key.second.toUtf8();
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    if (!style.isEmpty()) {
        FcPatternAddString(wanted, FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData()));
    }
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (match) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // fontconfig answers with some font whatever the family: only the same family counts.
        bool sameFamily = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch;
             ++i) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily)) == key.first) {
                sameFamily = true;
                break;
            }
        }
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            face = faceOfFile(QByteArray(reinterpret_cast<const char*>(file)), index);
        }
        FcPatternDestroy(match);
    }
    byName.emplace(key, face);
    return face;
}

// Glyphs of one face at one size, with the text they stand for.
struct GlyphRun {
    cairo_font_face_t* face = nullptr;
    double size = 0.0; // points
    QByteArray utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

struct RunBuilder {
    std::vector<GlyphRun> runs;
    double pointsPerPixel = 0.0;
    QPointF origin; // points: where the layout's origin lies on the page

    // Adds the glyphs of a Qt run; text is what they stand for, as one cluster.
    void add(const QGlyphRun& run, const QString& text)
    {
        const QRawFont font = run.rawFont();
        cairo_font_face_t* face = faceOf(font);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (!face || indexes.isEmpty()) {
            return;
        }
        const double size = font.pixelSize() * pointsPerPixel;
        if (runs.empty() || runs.back().face != face || runs.back().size != size) {
            runs.push_back(GlyphRun{face, size, {}, {}, {}});
        }
        GlyphRun& target = runs.back();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            target.glyphs.push_back(cairo_glyph_t{indexes[i],
                                                  origin.x() + positions[i].x() * pointsPerPixel,
                                                  origin.y() + positions[i].y() * pointsPerPixel});
        }
        const QByteArray bytes = text.toUtf8();
        target.utf8 += bytes;
        target.clusters.push_back(cairo_text_cluster_t{int(bytes.size()), int(indexes.size())});
    }
};

class CairoPagePainter
{
public:
    explicit CairoPagePainter(cairo_t* cr) : m_cr(cr) {}

    void paint(const ReportPage& page)
    {
        for (const ReportItem& item : page.items) {
            switch (item.kind) {
            case ItemKind::Text:
                text(item);
                break;
            case ItemKind::Line:
                setPen(item.penWidth);
                cairo_move_to(m_cr, pt(item.rect.left()), pt(item.rect.top()));
                cairo_line_to(m_cr, pt(item.rect.right()), pt(item.rect.bottom()));
                cairo_stroke(m_cr);
                break;
            case ItemKind::Box:
                setPen(item.penWidth);
                cairo_rectangle(m_cr, pt(item.rect.left()), pt(item.rect.top()),
                                pt(item.rect.width()), pt(item.rect.height()));
                cairo_stroke(m_cr);
                break;
            }
        }
    }

private:
    static double pt(double mm) { return mm * PointsPerMillimetre; }

    void setPen(double widthMm)
    {
        cairo_set_line_width(m_cr, std::max(ThinnestPenPoints, pt(widthMm)));
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    }

    // Placed as the printer path places it: one line centred in its box; broken lines
    // from the top when the style wraps, else their block centred.
    void text(const ReportItem& item)
    {
        if (item.text.isEmpty()) {
            return;
        }
        const QFont font = measuringFont(item.style);
        const QFontMetricsF metrics(font);
        const double scale = 1.0 / MeasuringPixelsPerPoint;
        const QRectF box(pt(item.rect.left()), pt(item.rect.top()), pt(item.rect.width()),
                         pt(item.rect.height()));
        cairo_save(m_cr);
        cairo_rectangle(m_cr, box.x(), box.y(), box.width(), box.height());
        cairo_clip(m_cr);
        const QStringList lines = item.text.split(u'\n');
        const double ascent = metrics.ascent() * scale;
        double top = 0.0;
        double step = metrics.lineSpacing() * scale;
        if (lines.size() == 1) {
            top = box.top() + (box.height() - metrics.height() * scale) / 2;
        } else {
            const double block = step * double(lines.size());
            top = item.style.wordWrap ? box.top()
                                      : box.top() + std::max(0.0, (box.height() - block) / 2);
        }
        for (const QString& line : lines) {
            paintLine(line, font, item.style.align, box, top + ascent);
            top += step;
        }
        cairo_restore(m_cr);
    }

    void paintLine(const QString& line, const QFont& font, TextAlign align, const QRectF& box,
                   double baseline)
    {
        if (line.isEmpty()) {
            return;
        }
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine laid = layout.createLine();
        if (!laid.isValid()) {
            layout.endLayout();
            return;
        }
        laid.setPosition(QPointF(0, 0));
        layout.endLayout();
        const double scale = 1.0 / MeasuringPixelsPerPoint;
        const double width = laid.naturalTextWidth() * scale;
        double left = box.left();
        if (align == TextAlign::Right) {
            left = box.right() - width;
        } else if (align == TextAlign::Center) {
            left = box.left() + (box.width() - width) / 2;
        }
        RunBuilder builder{{}, scale, QPointF(left, baseline - laid.ascent() * scale)};
        const QList<QGlyphRun> whole = layout.glyphRuns();
        const QList<uint> codes = line.toUcs4();
        if (whole.size() == 1 && whole.front().glyphIndexes().size() == codes.size()) {
            // One face, a glyph for each character: each glyph stands for its character.
            addOneToOne(builder, whole.front(), codes);
        } else {
            // Faces change, or glyphs and characters do not pair off: the glyphs of each
            // character (with its marks) stand for it.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
            qsizetype from = 0;
            for (qsizetype to = graphemes.toNextBoundary(); to > 0;
                 to = graphemes.toNextBoundary()) {
                const QString text = line.mid(from, to - from);
                bool first = true;
                for (const QGlyphRun& run : layout.glyphRuns(int(from), int(to - from))) {
                    builder.add(run, first ? text : QString());
                    first = false;
                }
                from = to;
            }
        }
        for (const GlyphRun& run : builder.runs) {
            cairo_set_font_face(m_cr, run.face);
            cairo_set_font_size(m_cr, run.size);
            cairo_show_text_glyphs(m_cr, run.utf8.constData(), int(run.utf8.size()),
                                   run.glyphs.data(), int(run.glyphs.size()), run.clusters.data(),
                                   int(run.clusters.size()), cairo_text_cluster_flags_t(0));
        }
    }

    static void addOneToOne(RunBuilder& builder, const QGlyphRun& run, const QList<uint>& codes)
    {
        const QRawFont font = run.rawFont();
        cairo_font_face_t* face = faceOf(font);
        if (!face) {
            return;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        GlyphRun target{face, font.pixelSize() * builder.pointsPerPixel, {}, {}, {}};
        target.glyphs.reserve(std::size_t(indexes.size()));
        target.clusters.reserve(std::size_t(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            target.glyphs.push_back(cairo_glyph_t{
                indexes[i], builder.origin.x() + positions[i].x() * builder.pointsPerPixel,
                builder.origin.y() + positions[i].y() * builder.pointsPerPixel});
            const char32_t code = codes[i];
            const QByteArray bytes = QString::fromUcs4(&code, 1).toUtf8();
            target.utf8 += bytes;
            target.clusters.push_back(cairo_text_cluster_t{int(bytes.size()), 1});
        }
        builder.runs.push_back(std::move(target));
    }

    cairo_t* m_cr;
};

cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length)
{
    auto* file = static_cast<QSaveFile*>(closure);
    return file->write(reinterpret_cast<const char*>(data), qint64(length)) == qint64(length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

} // namespace

bool writeReportPdf(const RenderedReport& report, const QString& path)
{
    // The file takes the new pages whole or keeps what it held.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QRectF paper = report.pageLayout.fullRect(QPageLayout::Point);
    const QRectF body = report.pageLayout.paintRect(QPageLayout::Point);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(writeTo, &file, paper.width(), paper.height()));
    if (!report.documentName.isEmpty()) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       report.documentName.toUtf8().constData());
    }
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    CairoPagePainter painter(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // Coordinates of the page model start inside the margins.
    cairo_translate(cr.get(), body.left(), body.top());
    for (const ReportPage& page : report.pages) {
        painter.paint(page);
        cairo_show_page(cr.get());
    }
    if (report.pages.empty()) {
        cairo_show_page(cr.get()); // a file holds at least one page
    }
    const bool drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    cr.reset();
    cairo_surface_finish(surface.get());
    if (!drawn || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
