#include "report/ReportText.h"

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QTextLayout>

#include <cmath>

namespace
{

const char* const FontFamily = "Noto Sans CJK SC";
const char* const FontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

// Measuring happens at 720 dots per inch: 1 pt is 10 pixels.
constexpr double ReferenceDpi = 720.0;
constexpr double PixelsPerPoint = ReferenceDpi / 72.0;
constexpr double TextMillimetresPerInch = 25.4;

double toPixels(double millimetres)
{
    return millimetres * ReferenceDpi / TextMillimetresPerInch;
}

QString singleLine(QString text)
{
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

QString reportFontFamily()
{
    static const QString family = [] {
        const QString name = QString::fromLatin1(FontFamily);
        if (!QFontDatabase::hasFamily(name)) {
            for (const char* file : FontFiles) {
                if (QFile::exists(QString::fromLatin1(file))) {
                    QFontDatabase::addApplicationFont(QString::fromLatin1(file));
                }
            }
        }
        return name;
    }();
    return family;
}

QFont reportFont(const TextStyle& style)
{
    QFont font(reportFontFamily());
    font.setPointSizeF(style.pointSize > 0 ? style.pointSize : 10.5);
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const ReportTextFitter::Metrics& ReportTextFitter::metrics(const TextStyle& style)
{
    for (const Metrics& m : m_cache) {
        if (m.pointSize == style.pointSize && m.bold == style.bold) {
            return m;
        }
    }
    QFont font = reportFont(style);
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * PixelsPerPoint))));
    m_cache.push_back(Metrics{style.pointSize, style.bold, font, QFontMetricsF(font)});
    return m_cache.back();
}

TextStyle ReportTextFitter::fittingStyle(const QString& text, const TextStyle& style,
                                         const QSizeF& box)
{
    if (!style.shrinkToFit || style.wordWrap || text.isEmpty()) {
        return style;
    }
    const double width = toPixels(box.width());
    const QString line = singleLine(text);
    const double advance = metrics(style).metrics.horizontalAdvance(line);
    if (advance <= width) {
        return style;
    }
    TextStyle smaller = style;
    const double size = reportFont(style).pointSizeF();
    // Widths grow about in step with the size; step down from the estimate until it fits.
    smaller.pointSize = std::floor(size * width / advance * 10.0) / 10.0;
    while (smaller.pointSize > MinimumShrunkPointSize &&
           metrics(smaller).metrics.horizontalAdvance(line) > width) {
        smaller.pointSize = std::round(smaller.pointSize * 10.0 - 1.0) / 10.0;
    }
    smaller.pointSize = std::max(smaller.pointSize, MinimumShrunkPointSize);
    return smaller;
}

QString ReportTextFitter::fit(const QString& text, const TextStyle& style, const QSizeF& box)
{
    if (text.isEmpty()) {
        return text;
    }
    const Metrics& m = metrics(style);
    const double width = toPixels(box.width());
    if (!style.wordWrap) {
        const QString line = singleLine(text);
        if (m.metrics.horizontalAdvance(line) <= width) {
            return line;
        }
        return m.metrics.elidedText(line, Qt::ElideRight, width);
    }

    QString flowing = text;
    flowing.replace(u'\r', QString());
    flowing.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flowing, m.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    const int maxLines =
        std::max(1, int(std::floor(toPixels(box.height()) / m.metrics.lineSpacing())));
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines) {
            // More text than room: the last line that fits carries the cut.
            const int start = int(layout.lineAt(maxLines - 1).textStart());
            lines.last() = m.metrics.elidedText(
                singleLine(flowing.mid(start).replace(QChar::LineSeparator, u' ')), Qt::ElideRight,
                width);
            break;
        }
        QString part = flowing.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator)) {
            part.chop(1);
        }
        lines.append(part);
    }
    layout.endLayout();
    return lines.join(u'\n');
}
