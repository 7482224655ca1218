#include "report/ReportOutput.h"

#include "report/ReportPages.h"
#include "report/ReportPdfFaces.h"
#include "report/ReportText.h"
#include "report/ReportTextLayout.h"

#include "shell/SafeSave.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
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

// Glyphs of one face at one size, with the text they stand for.
struct GlyphRun {
    cairo_font_face_t* face = nullptr;
    double size = 0.0; // points
    QByteArray utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
};

class RunBuilder
{
public:
    RunBuilder(PdfDocumentFaces& faces, double scale, const QPointF& at)
        : pointsPerPixel(scale), origin(at), m_faces(faces)
    {
    }

    std::vector<GlyphRun> runs;
    const double pointsPerPixel;
    const QPointF origin; // points: where the layout's origin lies on the page
    QString lost;         // characters whose glyphs found no face to be drawn in

    // Appends the glyphs of a Qt run where they stand on the page, numbered for the face the
    // file shows them in, and gives that face; null when the run's font has none to embed.
    cairo_font_face_t* place(const QGlyphRun& run, std::vector<cairo_glyph_t>& glyphs)
    {
        const QRawFont font = run.rawFont();
        const PdfFontFace* source = PdfFaceOf(font);
        if (!source) {
            return nullptr;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const std::size_t first = glyphs.size();
        glyphs.reserve(first + std::size_t(indexes.size()));
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            glyphs.push_back(cairo_glyph_t{indexes[i], origin.x() + positions[i].x() * pointsPerPixel,
                                           origin.y() + positions[i].y() * pointsPerPixel});
        }
        return m_faces.faceFor(*source, glyphs.data() + first, glyphs.size() - first);
    }

    // Adds the glyphs of a Qt run; text is what they stand for, as one cluster, and shown
    // the characters they draw.
    void add(const QGlyphRun& run, const QString& text, const QString& shown)
    {
        if (run.glyphIndexes().isEmpty()) {
            return;
        }
        m_placed.clear();
        cairo_font_face_t* face = place(run, m_placed);
        if (!face) {
            lost += shown;
            return;
        }
        const double size = run.rawFont().pixelSize() * pointsPerPixel;
        if (runs.empty() || runs.back().face != face || runs.back().size != size) {
            runs.push_back(GlyphRun{face, size, {}, {}, {}});
        }
        GlyphRun& target = runs.back();
        target.glyphs.insert(target.glyphs.end(), m_placed.begin(), m_placed.end());
        const QByteArray bytes = text.toUtf8();
        target.utf8 += bytes;
        target.clusters.push_back(cairo_text_cluster_t{int(bytes.size()), int(m_placed.size())});
    }

private:
    PdfDocumentFaces& m_faces;
    std::vector<cairo_glyph_t> m_placed; // kept for its room
};

// A page's glyphs in the order they were laid, gathered to be shown with one call for each
// run of one face and size: a call of its own for every line of text costs the PDF surface
// as much again as the glyphs it shows. The glyphs keep their places, the texts they stand
// for and their order, so a reader reads the page as before.
class PageGlyphs
{
public:
    void add(GlyphRun&& run)
    {
        if (m_runs.empty() || m_runs.back().face != run.face || m_runs.back().size != run.size) {
            m_runs.push_back(std::move(run));
            return;
        }
        GlyphRun& last = m_runs.back();
        last.utf8 += run.utf8;
        last.glyphs.insert(last.glyphs.end(), run.glyphs.begin(), run.glyphs.end());
        last.clusters.insert(last.clusters.end(), run.clusters.begin(), run.clusters.end());
    }

    // Shows every glyph gathered and forgets them.
    void show(cairo_t* cr)
    {
        for (const GlyphRun& run : m_runs) {
            // cairo looks a font up each time it is set: set only when it changes.
            if (run.face != m_face || run.size != m_size) {
                cairo_set_font_face(cr, run.face);
                cairo_set_font_size(cr, run.size);
                m_face = run.face;
                m_size = run.size;
            }
            cairo_show_text_glyphs(cr, run.utf8.constData(), int(run.utf8.size()),
                                   run.glyphs.data(), int(run.glyphs.size()), run.clusters.data(),
                                   int(run.clusters.size()), cairo_text_cluster_flags_t(0));
        }
        m_runs.clear();
    }

private:
    std::vector<GlyphRun> m_runs;
    cairo_font_face_t* m_face = nullptr; // the font last set on the context
    double m_size = 0.0;
};

// A page's rules, gathered to be stroked as one path for each pen: a stroke of its own for
// every rule of a framed list (some 1,500 a page) costs the PDF surface a region of its own
// each, where one path draws the same picture. Rules that lie on one line and touch or
// overlap are drawn as one: with flat ends they cover exactly what they covered apart.
class PageRules
{
public:
    void addLine(double widthPt, const QPointF& from, const QPointF& to)
    {
        Pen& pen = penOf(widthPt);
        if (from.y() == to.y()) {
            pen.across.push_back({from.y(), std::min(from.x(), to.x()), std::max(from.x(), to.x())});
        } else if (from.x() == to.x()) {
            pen.down.push_back({from.x(), std::min(from.y(), to.y()), std::max(from.y(), to.y())});
        } else {
            pen.slanted.emplace_back(from, to);
        }
    }

    void addBox(double widthPt, const QRectF& box) { penOf(widthPt).boxes.push_back(box); }

    // Strokes every rule gathered, one path a pen, and forgets them.
    void stroke(cairo_t* cr)
    {
        for (Pen& pen : m_pens) {
            cairo_set_line_width(cr, pen.width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            for (const Span& span : joined(pen.across)) {
                cairo_move_to(cr, span.from, span.at);
                cairo_line_to(cr, span.to, span.at);
            }
            for (const Span& span : joined(pen.down)) {
                cairo_move_to(cr, span.at, span.from);
                cairo_line_to(cr, span.at, span.to);
            }
            for (const auto& [from, to] : pen.slanted) {
                cairo_move_to(cr, from.x(), from.y());
                cairo_line_to(cr, to.x(), to.y());
            }
            for (const QRectF& box : pen.boxes) {
                cairo_rectangle(cr, box.left(), box.top(), box.width(), box.height());
            }
            cairo_stroke(cr);
        }
        m_pens.clear();
    }

private:
    // A rule along one line: at its height (or place across), from one end to the other.
    struct Span {
        double at;
        double from;
        double to;
    };
    struct Pen {
        double width; // points
        std::vector<Span> across;
        std::vector<Span> down;
        std::vector<std::pair<QPointF, QPointF>> slanted;
        std::vector<QRectF> boxes;
    };

    Pen& penOf(double widthPt)
    {
        for (Pen& pen : m_pens) {
            if (pen.width == widthPt) {
                return pen;
            }
        }
        m_pens.push_back(Pen{widthPt, {}, {}, {}, {}});
        return m_pens.back();
    }

    // The spans with those on one line that touch or overlap made one.
    static std::vector<Span> joined(std::vector<Span>& spans)
    {
        // Ends computed by other sums of the same widths may differ in their last bits.
        constexpr double Touching = 1e-6; // points
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
            return a.at != b.at ? a.at < b.at : a.from < b.from;
        });
        std::vector<Span> result;
        for (const Span& span : spans) {
            // Lines a hair apart sort by their place, not by their ends: the two spans are
            // made one only where they touch, and then the one covers both.
            if (!result.empty() && std::abs(result.back().at - span.at) <= Touching &&
                span.from <= result.back().to + Touching &&
                span.to >= result.back().from - Touching) {
                result.back().from = std::min(result.back().from, span.from);
                result.back().to = std::max(result.back().to, span.to);
            } else {
                result.push_back(span);
            }
        }
        return result;
    }

    std::vector<Pen> m_pens;
};

class CairoPagePainter
{
public:
    CairoPagePainter(cairo_t* cr, PdfDocumentFaces& faces) : m_cr(cr), m_faces(faces) {}

    // The characters of the first line drawn so far that found no face, empty when every
    // glyph found one: a page without them is not the page the report printed.
    const QString& lost() const { return m_lost; }

    // The texts where they stand, then the rules over them: all are drawn in one black,
    // so the order does not change the page.
    void paint(const ReportPage& page)
    {
        for (const ReportItem& item : page.items) {
            switch (item.kind) {
            case ItemKind::Text:
                text(item);
                break;
            case ItemKind::Line:
                m_rules.addLine(penPoints(item.penWidth), pt(item.rect.topLeft()),
                                pt(item.rect.bottomRight()));
                break;
            case ItemKind::Box:
                m_rules.addBox(penPoints(item.penWidth),
                               QRectF(pt(item.rect.topLeft()), pt(item.rect.bottomRight())));
                break;
            }
        }
        m_glyphs.show(m_cr);
        m_rules.stroke(m_cr);
    }

private:
    static double pt(double mm) { return mm * PointsPerMillimetre; }
    static QPointF pt(const QPointF& mm) { return mm * PointsPerMillimetre; }
    static double penPoints(double widthMm) { return std::max(ThinnestPenPoints, pt(widthMm)); }

    // Drawn at the places the text layout gives, in its font.
    void text(const ReportItem& item)
    {
        const LaidText laid = m_layout.lay(item);
        for (const LaidTextLine& line : laid.lines) {
            paintLine(line, laid.font);
        }
    }

    void paintLine(const LaidTextLine& line, const QFont& font)
    {
        QTextLayout layout(line.text, font);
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
        const QPointF start(pt(line.baselineStart.x()), pt(line.baselineStart.y()));
        RunBuilder builder(m_faces, scale, QPointF(start.x(), start.y() - laid.ascent() * scale));
        const QString& chars = line.text;
        const QList<QGlyphRun> whole = layout.glyphRuns();
        const QList<uint> codes = chars.toUcs4();
        if (whole.size() == 1 && whole.front().glyphIndexes().size() == codes.size()) {
            // One face, a glyph for each character: each glyph stands for its character.
            addOneToOne(builder, whole.front(), codes);
        } else {
            // Faces change, or glyphs and characters do not pair off: the glyphs of each
            // character (with its marks) stand for it.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, chars);
            qsizetype from = 0;
            for (qsizetype to = graphemes.toNextBoundary(); to > 0;
                 to = graphemes.toNextBoundary()) {
                const QString grapheme = chars.mid(from, to - from);
                bool first = true;
                for (const QGlyphRun& run : layout.glyphRuns(int(from), int(to - from))) {
                    builder.add(run, first ? grapheme : QString(), grapheme);
                    first = false;
                }
                from = to;
            }
        }
        if (m_lost.isEmpty()) {
            m_lost = builder.lost;
        }
        for (GlyphRun& run : builder.runs) {
            m_glyphs.add(std::move(run));
        }
    }

    static void addOneToOne(RunBuilder& builder, const QGlyphRun& run, const QList<uint>& codes)
    {
        GlyphRun target{nullptr, run.rawFont().pixelSize() * builder.pointsPerPixel, {}, {}, {}};
        target.face = builder.place(run, target.glyphs);
        if (!target.face) {
            builder.lost +=
                QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.data()), codes.size());
            return;
        }
        target.clusters.reserve(target.glyphs.size());
        for (const uint code : codes) {
            const qsizetype before = target.utf8.size();
            appendUtf8(target.utf8, code);
            target.clusters.push_back(cairo_text_cluster_t{int(target.utf8.size() - before), 1});
        }
        builder.runs.push_back(std::move(target));
    }

    // A character's UTF-8 bytes, without a string made for each.
    static void appendUtf8(QByteArray& to, char32_t code)
    {
        if (code < 0x80) {
            to += char(code);
        } else if (code < 0x800) {
            to += char(0xC0 | (code >> 6));
            to += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            to += char(0xE0 | (code >> 12));
            to += char(0x80 | ((code >> 6) & 0x3F));
            to += char(0x80 | (code & 0x3F));
        } else {
            to += char(0xF0 | (code >> 18));
            to += char(0x80 | ((code >> 12) & 0x3F));
            to += char(0x80 | ((code >> 6) & 0x3F));
            to += char(0x80 | (code & 0x3F));
        }
    }

    cairo_t* m_cr;
    PdfDocumentFaces& m_faces;
    ReportTextLayout m_layout;
    PageGlyphs m_glyphs;
    PageRules m_rules;
    QString m_lost;
};

cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length)
{
    auto* save = static_cast<SafeSave*>(closure);
    return save->write(reinterpret_cast<const char*>(data), qint64(length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// A text as a message quotes it: its start, where it is long.
QString shortened(const QString& text)
{
    constexpr qsizetype Quoted = 20;
    if (text.size() <= Quoted) {
        return text;
    }
    return text.left(text[Quoted - 1].isHighSurrogate() ? Quoted - 1 : Quoted) + u'…';
}

QString failureWords(const SafeSave& save, const QString& why)
{
    return save.failureMessage(QStringLiteral("PDF文件"), why);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

} // namespace

PdfWrite writeReportPdf(const RenderedReport& report, const QString& path)
{
    // The file takes the new pages whole or keeps what it held; what the disk cannot take
    // at all is known before a page is drawn.
    SafeSave save(path);
    if (!save.open()) {
        return PdfWrite{failureWords(save, save.failure())};
    }
    const QRectF paper = report.pageLayout.fullRect(QPageLayout::Point);
    const QRectF body = report.pageLayout.paintRect(QPageLayout::Point);
    // Outlives the surface, which embeds the fonts as it finishes.
    PdfDocumentFaces faces(report.pages);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(writeTo, &save, paper.width(), paper.height()));
    if (!report.documentName.isEmpty()) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       report.documentName.toUtf8().constData());
    }
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    CairoPagePainter painter(cr.get(), faces);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // Coordinates of the page model start inside the margins.
    cairo_translate(cr.get(), body.left(), body.top());
    for (const ReportPage& page : report.pages) {
        painter.paint(page);
        cairo_show_page(cr.get());
        if (!painter.lost().isEmpty()) {
            break;
        }
    }
    if (report.pages.empty()) {
        cairo_show_page(cr.get()); // a file holds at least one page
    }
    const bool drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    cr.reset();
    cairo_surface_finish(surface.get());
    if (!painter.lost().isEmpty()) {
        save.cancel();
        return PdfWrite{failureWords(
            save,
            QStringLiteral("文字“%1”找不到可以嵌入文件的字体").arg(shortened(painter.lost())))};
    }
    if (!drawn || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        save.cancel();
        return PdfWrite{failureWords(
            save, save.failure().isEmpty() ? QStringLiteral("生成PDF文件时出错") : save.failure())};
    }
    if (!save.commit()) {
        return PdfWrite{failureWords(save, save.failure())};
    }
    return {};
}

void setPdfFacelessFamily(const QString& family)
{
    SetPdfFacelessFamily(family);
}
