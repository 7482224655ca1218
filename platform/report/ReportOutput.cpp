#include "report/ReportOutput.h"

#include "report/PdfText.h"
#include "report/ReportPages.h"
#include "report/ReportText.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArrayView>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QRawFont>

#include <vector>

namespace
{

constexpr double OutputMillimetresPerInch = 25.4;

Qt::Alignment horizontal(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The lines a text item is painted in, one drawing each.
QStringList paintedLines(const ReportItem& item)
{
    if (item.text.isEmpty()) {
        return {};
    }
    return item.text.split(u'\n');
}

class PagePainter
{
public:
    PagePainter(QPainter& painter, const QPaintDevice& device)
        : m_painter(painter), m_sx(device.logicalDpiX() / OutputMillimetresPerInch),
          m_sy(device.logicalDpiY() / OutputMillimetresPerInch)
    {
    }

    void paint(const ReportPage& page)
    {
        for (const ReportItem& item : page.items) {
            switch (item.kind) {
            case ItemKind::Text:
                text(item);
                break;
            case ItemKind::Line:
                setPen(item.penWidth);
                m_painter.drawLine(point(item.rect.topLeft()), point(item.rect.bottomRight()));
                break;
            case ItemKind::Box:
                setPen(item.penWidth);
                m_painter.setBrush(Qt::NoBrush);
                m_painter.drawRect(box(item.rect));
                break;
            }
        }
    }

private:
    QPointF point(const QPointF& mm) const { return QPointF(mm.x() * m_sx, mm.y() * m_sy); }
    QRectF box(const QRectF& mm) const
    {
        return QRectF(point(mm.topLeft()), point(mm.bottomRight()));
    }

    void setPen(double widthMm)
    {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, widthMm * m_sx));
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
    }

    void text(const ReportItem& item)
    {
        if (item.text.isEmpty()) {
            return;
        }
        m_painter.setFont(font(item.style));
        m_painter.setPen(Qt::black);
        const QRectF where = box(item.rect);
        m_painter.save();
        m_painter.setClipRect(where);
        const Qt::Alignment align = horizontal(item.style.align);
        const QStringList lines = paintedLines(item);
        if (lines.size() == 1) {
            m_painter.drawText(where, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                               item.text);
        } else {
            // Lines from the top when the style breaks them; a text broken to print whole
            // stands in the middle of its box like a one-line text.
            const double step = m_painter.fontMetrics().lineSpacing();
            const double block = step * double(lines.size());
            double y = item.style.wordWrap
                           ? where.top()
                           : where.top() + std::max(0.0, (where.height() - block) / 2);
            for (const QString& line : lines) {
                m_painter.drawText(QRectF(where.left(), y, where.width(), step),
                                   int(align | Qt::AlignTop | Qt::TextSingleLine), line);
                y += step;
            }
        }
        m_painter.restore();
    }

    const QFont& font(const TextStyle& style)
    {
        for (const auto& [key, f] : m_fonts) {
            if (key.pointSize == style.pointSize && key.bold == style.bold) {
                return f;
            }
        }
        m_fonts.emplace_back(style, reportFont(style));
        return m_fonts.back().second;
    }

    QPainter& m_painter;
    double m_sx;
    double m_sy;
    std::vector<std::pair<TextStyle, QFont>> m_fonts;
};

// Radical code -> the ideograph that shares its glyph in the report font.
const QHash<char16_t, char16_t>& radicalIdeographs()
{
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> result;
        const QRawFont raw = QRawFont::fromFont(reportFont(TextStyle{}));
        if (!raw.isValid()) {
            return result;
        }
        // The main block first, so that its characters win over extension A.
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) {
            ideographs.append(QChar(c));
        }
        for (char16_t c = 0x3400; c <= 0x4DBF; ++c) {
            ideographs.append(QChar(c));
        }
        const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
        QHash<quint32, char16_t> byGlyph;
        for (qsizetype i = 0; i < glyphs.size() && i < ideographs.size(); ++i) {
            if (glyphs[i] != 0 && !byGlyph.contains(glyphs[i])) {
                byGlyph.insert(glyphs[i], ideographs[i].unicode());
            }
        }
        QString radicals;
        for (char16_t c = 0x2E80; c <= 0x2FDF; ++c) {
            radicals.append(QChar(c));
        }
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        for (qsizetype i = 0; i < radicalGlyphs.size() && i < radicals.size(); ++i) {
            const auto found = byGlyph.constFind(radicalGlyphs[i]);
            if (radicalGlyphs[i] != 0 && found != byGlyph.cend()) {
                result.insert(radicals[i].unicode(), *found);
            }
        }
        return result;
    }();
    return map;
}

struct HexToken {
    qsizetype digits; // offset of the first hex digit
    qsizetype length; // number of hex digits
};

// Rewrites the destinations of one bfrange or bfchar line.
void fixMapLine(QByteArray& pdf, qsizetype from, qsizetype to, bool range,
                const QHash<char16_t, char16_t>& map)
{
    std::vector<HexToken> tokens;
    bool array = false;
    for (qsizetype i = from; i < to; ++i) {
        if (pdf[i] == '[') {
            array = true;
        } else if (pdf[i] == '<') {
            const qsizetype close = pdf.indexOf('>', i);
            if (close < 0 || close > to) {
                return;
            }
            tokens.push_back(HexToken{i + 1, close - i - 1});
            i = close;
        }
    }
    const std::size_t sources = range ? 2 : 1;
    if (tokens.size() <= sources) {
        return;
    }
    // "<lo> <hi> <start>" counts up from start; only a one-code range can be rewritten.
    if (range && !array) {
        const HexToken& lo = tokens[0];
        const HexToken& hi = tokens[1];
        if (QByteArrayView(pdf.constData() + lo.digits, lo.length) !=
            QByteArrayView(pdf.constData() + hi.digits, hi.length)) {
            return;
        }
    }
    for (std::size_t t = sources; t < tokens.size(); ++t) {
        const HexToken& token = tokens[t];
        if (token.length != 4) {
            continue;
        }
        int value = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const int digit = pdftext::hexDigit(pdf[token.digits + k]);
            if (digit < 0) {
                value = -1;
                break;
            }
            value = value * 16 + digit;
        }
        const auto found = value < 0 ? map.cend() : map.constFind(char16_t(value));
        if (found == map.cend()) {
            continue;
        }
        const QByteArray replacement =
            QByteArray::number(int(*found), 16).toUpper().rightJustified(4, '0');
        for (qsizetype k = 0; k < 4; ++k) {
            pdf[token.digits + k] = replacement[k];
        }
    }
}

} // namespace

void paintReportPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report)
{
    PagePainter pages(painter, device);
    bool first = true;
    for (const ReportPage& page : report.pages) {
        if (!first) {
            device.newPage();
        }
        first = false;
        pages.paint(page);
    }
}

void fixPdfTextMaps(QByteArray& pdf)
{
    const QHash<char16_t, char16_t>& map = radicalIdeographs();
    if (map.isEmpty()) {
        return;
    }
    qsizetype pos = 0;
    while ((pos = pdf.indexOf("begincmap", pos)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", pos);
        if (end < 0) {
            return;
        }
        enum class Section { None, Range, Char } section = Section::None;
        qsizetype lineStart = pos;
        while (lineStart < end) {
            qsizetype lineEnd = pdf.indexOf('\n', lineStart);
            if (lineEnd < 0 || lineEnd > end) {
                lineEnd = end;
            }
            const QByteArrayView line =
                QByteArrayView(pdf.constData() + lineStart, lineEnd - lineStart).trimmed();
            if (line.endsWith("beginbfrange")) {
                section = Section::Range;
            } else if (line.endsWith("beginbfchar")) {
                section = Section::Char;
            } else if (line.startsWith("endbf")) {
                section = Section::None;
            } else if (section != Section::None) {
                fixMapLine(pdf, lineStart, lineEnd, section == Section::Range, map);
            }
            lineStart = lineEnd + 1;
        }
        pos = end;
    }
}

namespace
{

// The file takes the new bytes whole or keeps what it held.
bool saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool writeReportPdf(const RenderedReport& report, const QString& path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(report.pageLayout);
        writer.setTitle(report.documentName);
        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        paintReportPages(painter, writer, report);
        painter.end();
    }
    fixPdfText(bytes, report);

    return saveWhole(path, bytes);
}

void fixPdfText(QByteArray& pdf, const RenderedReport& report)
{
    fixPdfTextMaps(pdf);
    std::vector<QStringList> drawn;
    for (const ReportPage& page : report.pages) {
        QStringList lines;
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text) {
                for (const QString& line : paintedLines(item)) {
                    if (!line.isEmpty()) {
                        lines.append(line);
                    }
                }
            }
        }
        drawn.push_back(lines);
    }
    completePdfTextMaps(pdf, drawn);
}

bool fixPdfFileText(const QString& path, const RenderedReport& report)
{
    QByteArray bytes;
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            return false;
        }
        bytes = in.readAll();
    }
    const QByteArray before = bytes;
    fixPdfText(bytes, report);
    if (bytes == before) {
        return true;
    }
    return saveWhole(path, bytes);
}
