#include "report/ReportText.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontDatabase>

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

// A text that does not fit its line shrinks to this share of its size before it breaks
// into lines: smaller still, it reads worse than on two lines.
constexpr double BreakingShrink = 0.85;
// The smallest size the fitter sets, its step: what a figure too wide for its box, or words
// whose one character is wider than a line, shrink to at the very most.
constexpr double SmallestPointSize = 0.1;

// One tenth of a point smaller.
double stepDown(double pointSize)
{
    return std::round(pointSize * 10.0 - 1.0) / 10.0;
}

QString trimmedEnd(QString text)
{
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

// Where a line may break (after spaces, between Chinese characters, ...): the parts between.
QStringList breakableSegments(const QString& text)
{
    QStringList segments;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype at = finder.position();
        if (at > start) {
            segments.append(text.mid(start, at - start));
            start = at;
        }
    }
    if (start < text.size()) {
        segments.append(text.mid(start));
    }
    return segments;
}

bool isDigit(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at].isDigit();
}

// A character of a number: a digit, a sign before one, a point or separator between two.
bool inNumber(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isDigit()) {
        return true;
    }
    if (c == u'.' || c == u',') {
        return isDigit(text, at - 1) && isDigit(text, at + 1);
    }
    return (c == u'-' || c == u'+') && isDigit(text, at + 1) && !isDigit(text, at - 1);
}

// The characters of a word (whole graphemes), the characters of each number kept together.
QStringList unbreakableAtoms(const QString& word, bool keepNumbers = true)
{
    QStringList atoms;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype at = finder.position();
        if (at <= start) {
            continue;
        }
        const QString grapheme = word.mid(start, at - start);
        if (keepNumbers && !atoms.isEmpty() && inNumber(word, start - 1) && inNumber(word, start)) {
            atoms.back() += grapheme;
        } else {
            atoms.append(grapheme);
        }
        start = at;
    }
    return atoms;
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

const ReportFontCache::Font& ReportFontCache::of(const TextStyle& style)
{
    const Key key = Key::of(style);
    for (const auto& [known, font] : m_fonts) {
        if (known == key) {
            return font;
        }
    }
    const QFont font = measuringFont(style);
    const QFontMetricsF metrics(font);
    const auto mm = [](double pixels) { return pixels * TextMillimetresPerInch / ReferenceDpi; };
    return m_fonts
        .emplace_back(key, Font{font, metrics, mm(metrics.ascent()), mm(metrics.height()),
                                mm(metrics.lineSpacing())})
        .second;
}

double ReportTextFitter::advance(const QString& text, const TextStyle& style)
{
    return m_fonts.of(style).metrics.horizontalAdvance(text);
}

double ReportTextFitter::lineSpacing(const TextStyle& style)
{
    return m_fonts.of(style).metrics.lineSpacing();
}

double ReportTextFitter::width(const QString& text, const TextStyle& style)
{
    return advance(text, style) * TextMillimetresPerInch / ReferenceDpi;
}

double ReportTextFitter::widestPart(const QString& text, const TextStyle& style, TextKind kind)
{
    if (kind == TextKind::Any && isFigure(text)) {
        return width(text, style);
    }
    double widest = 0.0;
    for (const QString& segment : breakableSegments(text)) {
        for (const QString& atom : unbreakableAtoms(segment, kind == TextKind::Any)) {
            widest = std::max(widest, advance(atom, style));
        }
    }
    return widest * TextMillimetresPerInch / ReferenceDpi;
}

bool ReportTextFitter::isFigure(const QString& text)
{
    // Figures, or an amount in capitals ("壹仟贰佰叁拾肆圆伍角陆分").
    static const QRegularExpression figure(QStringLiteral(
        "^([-+]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)%?|[零壹贰叁肆伍陆柒捌玖拾佰仟万亿圆元角分整负]+)$"));
    return figure.match(text.trimmed()).hasMatch();
}

double ReportTextFitter::breakingPointSize(const TextStyle& style)
{
    const double size = reportFont(style).pointSizeF();
    return std::min(
        size, std::max(MinimumShrunkPointSize, std::round(size * BreakingShrink * 10.0) / 10.0));
}

std::optional<QStringList> ReportTextFitter::broken(const QString& text, const TextStyle& style,
                                                    double width, bool keepNumbers)
{
    const auto fits = [&](const QString& part) {
        return advance(trimmedEnd(part), style) <= width;
    };
    QStringList lines;
    QString flowing = text;
    flowing.remove(u'\r');
    for (const QString& paragraph : flowing.split(u'\n')) {
        QString current;
        const auto endLine = [&] {
            lines.append(trimmedEnd(current));
            current.clear();
        };
        for (const QString& segment : breakableSegments(paragraph)) {
            if (fits(current + segment)) {
                current += segment;
                continue;
            }
            if (!trimmedEnd(current).isEmpty()) {
                endLine();
            }
            if (fits(segment)) {
                current = segment;
                continue;
            }
            // A word longer than a line: between its characters, a number kept whole.
            for (const QString& atom : unbreakableAtoms(segment, keepNumbers)) {
                if (fits(current + atom)) {
                    current += atom;
                    continue;
                }
                if (!current.isEmpty()) {
                    endLine();
                }
                if (!fits(atom)) {
                    return std::nullopt;
                }
                current = atom;
            }
        }
        endLine();
    }
    return lines;
}

std::optional<QStringList> ReportTextFitter::brokenAnyhow(const QString& text,
                                                          const TextStyle& style, double width)
{
    if (std::optional<QStringList> lines = broken(text, style, width, true)) {
        return lines;
    }
    // A number wider than a line, in a text that is more than a number: between its digits
    // rather than smaller than a person reads.
    return broken(text, style, width, false);
}

std::optional<QStringList> ReportTextFitter::brokenSmaller(const QString& text, TextStyle& style,
                                                           double width)
{
    std::optional<QStringList> lines = brokenAnyhow(text, style, width);
    while (!lines && style.pointSize > SmallestPointSize) {
        style.pointSize = std::max(SmallestPointSize, stepDown(style.pointSize));
        lines = brokenAnyhow(text, style, width);
    }
    return lines;
}

double ReportTextFitter::oneLineSize(const QString& line, const TextStyle& style, double size,
                                     double floor, double width)
{
    TextStyle trial = style;
    trial.pointSize = size;
    const double full = advance(line, trial);
    if (full <= width) {
        return size;
    }
    // Widths grow about in step with the size; step down from the estimate until it fits.
    trial.pointSize = std::min(size, std::floor(size * width / full * 10.0) / 10.0);
    while (trial.pointSize >= floor && advance(line, trial) > width) {
        trial.pointSize = stepDown(trial.pointSize);
    }
    return trial.pointSize >= floor ? trial.pointSize : 0.0;
}

double ReportTextFitter::linesHeight(const TextStyle& style, qsizetype lines)
{
    const double pixels = lineSpacing(style) * double(lines);
    return pixels * TextMillimetresPerInch / ReferenceDpi + 2 * BrokenTextMargin;
}

FittedText ReportTextFitter::fit(const QString& text, const TextStyle& style, const QSizeF& box,
                                 double largest, TextKind kind)
{
    FittedText fitted{text, style, box.height()};
    // A box without width shows nothing, however the text were broken.
    if (text.isEmpty() || box.width() <= 0) {
        return fitted;
    }
    const double width = toPixels(box.width());
    const double own = reportFont(style).pointSizeF();
    const double size = largest > 0 ? std::min(own, largest) : own;
    TextStyle sized = style;
    sized.pointSize = size;
    const auto onLines = [&](const QStringList& lines, const TextStyle& in) {
        fitted.text = lines.join(u'\n');
        fitted.style = in;
        fitted.height = std::max(box.height(), linesHeight(in, lines.size()));
        return fitted;
    };
    // Narrower than one character, or than a figure, at the smallest size: on one line in it,
    // reaching past its box.
    const auto tooNarrow = [&](const QString& line) {
        fitted.text = line;
        fitted.style = style;
        fitted.style.pointSize = SmallestPointSize;
        return fitted;
    };
    if (style.wordWrap) {
        TextStyle wrapped = sized;
        if (const std::optional<QStringList> lines = brokenSmaller(text, wrapped, width)) {
            return onLines(*lines, wrapped);
        }
        return tooNarrow(singleLine(text));
    }
    const QString line = singleLine(text);
    fitted.text = line;
    fitted.style = sized;
    const bool figure = kind == TextKind::Any && isFigure(line);
    // A figure stays on its line, below the legible floor too when nothing else holds it:
    // broken, it would read as another amount.
    const double floor = std::min(size, figure ? SmallestPointSize : breakingPointSize(style));
    const double oneLine = oneLineSize(line, style, size, floor, width);
    if (oneLine > 0) {
        fitted.style.pointSize = oneLine;
        return fitted;
    }
    if (figure) {
        return tooNarrow(line);
    }
    // Too long for one line at the floor: as few lines as the floor needs, in the largest
    // size that keeps them that few. A number wider than a line at the floor takes a
    // smaller size, down to the legible one, before it breaks between its digits; a
    // character wider than a line, the size that lets every character fit.
    TextStyle smaller = style;
    smaller.pointSize = floor;
    std::optional<QStringList> kept = broken(line, smaller, width, true);
    while (!kept && smaller.pointSize > MinimumShrunkPointSize) {
        smaller.pointSize = stepDown(smaller.pointSize);
        kept = broken(line, smaller, width, true);
    }
    const bool keepNumbers = kept.has_value();
    if (!keepNumbers) {
        smaller.pointSize = floor;
        kept = brokenSmaller(line, smaller, width);
        if (!kept) {
            return tooNarrow(line);
        }
    }
    QStringList lines = *kept;
    for (double larger = std::floor(size * 2.0) / 2.0; larger > smaller.pointSize; larger -= 0.5) {
        TextStyle trial = style;
        trial.pointSize = larger;
        const std::optional<QStringList> trialLines =
            keepNumbers ? broken(line, trial, width, true) : brokenAnyhow(line, trial, width);
        if (trialLines && trialLines->size() <= lines.size()) {
            smaller = trial;
            lines = *trialLines;
            break;
        }
    }
    return onLines(lines, smaller);
}
