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

constexpr double ReferenceDpi = 72.0 * MeasuringPixelsPerPoint;
constexpr double TextMillimetresPerInch = 25.4;
// Room above and below a text broken into lines, so that it keeps off its cell's rules.
constexpr double BrokenTextMargin = 0.5;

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
    // Shaped, Latin letters become ligatures and figures after them forms of their own,
    // glyphs that no character maps to: a PDF reader then loses them.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont measuringFont(const TextStyle& style)
{
    QFont font = reportFont(style);
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * MeasuringPixelsPerPoint))));
    return font;
}

const ReportTextFitter::Metrics& ReportTextFitter::metrics(const TextStyle& style)
{
    for (const Metrics& m : m_cache) {
        if (m.pointSize == style.pointSize && m.bold == style.bold) {
            return m;
        }
    }
    const QFont font = measuringFont(style);
    m_cache.push_back(Metrics{style.pointSize, style.bold, font, QFontMetricsF(font)});
    return m_cache.back();
}

QStringList ReportTextFitter::wrapped(const QString& text, const TextStyle& style, double width)
{
    QString flowing = text;
    flowing.replace(u'\r', QString());
    flowing.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flowing, metrics(style).font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = flowing.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator)) {
            part.chop(1);
        }
        lines.append(part);
    }
    layout.endLayout();
    return lines;
}

double ReportTextFitter::linesHeight(const TextStyle& style, qsizetype lines)
{
    const double pixels = metrics(style).metrics.lineSpacing() * double(lines);
    return pixels * TextMillimetresPerInch / ReferenceDpi + 2 * BrokenTextMargin;
}

FittedText ReportTextFitter::fit(const QString& text, const TextStyle& style, const QSizeF& box)
{
    FittedText fitted{text, style, box.height()};
    // A box without width shows nothing, however the text were broken.
    if (text.isEmpty() || box.width() <= 0) {
        return fitted;
    }
    const double width = toPixels(box.width());
    if (style.wordWrap) {
        const QStringList lines = wrapped(text, style, width);
        fitted.text = lines.join(u'\n');
        fitted.height = std::max(box.height(), linesHeight(style, lines.size()));
        return fitted;
    }
    const QString line = singleLine(text);
    fitted.text = line;
    const double advance = metrics(style).metrics.horizontalAdvance(line);
    if (advance <= width) {
        return fitted;
    }
    const double size = reportFont(style).pointSizeF();
    const double floor = std::min(size, MinimumShrunkPointSize);
    TextStyle smaller = style;
    // Widths grow about in step with the size; step down from the estimate until it fits.
    smaller.pointSize = std::floor(size * width / advance * 10.0) / 10.0;
    while (smaller.pointSize >= floor && metrics(smaller).metrics.horizontalAdvance(line) > width) {
        smaller.pointSize = std::round(smaller.pointSize * 10.0 - 1.0) / 10.0;
    }
    if (smaller.pointSize >= floor) {
        fitted.style = smaller;
        return fitted;
    }
    // Too long for one line even at the floor: as few lines as the floor needs, in the
    // largest size that keeps them that few.
    smaller.pointSize = floor;
    QStringList lines = wrapped(line, smaller, width);
    for (double larger = std::floor(size * 2.0) / 2.0; larger > floor; larger -= 0.5) {
        TextStyle trial = style;
        trial.pointSize = larger;
        QStringList trialLines = wrapped(line, trial, width);
        if (trialLines.size() <= lines.size()) {
            smaller = trial;
            lines = std::move(trialLines);
            break;
        }
    }
    fitted.text = lines.join(u'\n');
    fitted.style = smaller;
    fitted.height = std::max(box.height(), linesHeight(smaller, lines.size()));
    return fitted;
}
