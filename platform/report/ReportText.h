#pragma once

#include "report/ReportTypes.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <deque>
#include <optional>
#include <utility>

// The one font family of printed reports: a CJK font, so that Chinese texts
// print on any paper and embed in PDF files. Registers the font file with the
// application the first time when the system's font list lacks it.
QString reportFontFamily();

// The font of a text style, sized in points for the device it paints on. Every glyph
// stands for its own character (no ligatures, no contextual forms), so that the text
// maps of a PDF file name each drawn glyph, and measuring and painting agree.
QFont reportFont(const TextStyle& style);

// Texts are measured at a fixed reference resolution: 1 pt is this many pixels.
inline constexpr double MeasuringPixelsPerPoint = 10.0;
// The report font of a style sized for measuring. Fitting and the PDF painter lay texts
// out in it, so that a text prints where and as wide as it was measured.
QFont measuringFont(const TextStyle& style);

// The measuring fonts of the styles a print uses, each made once: what the fitter measures
// texts in and what the text layout places their lines with, so that the two cannot
// measure a style in two fonts.
class ReportFontCache final
{
public:
    struct Font {
        QFont font; // measuringFont(style)
        QFontMetricsF metrics;
        double ascent;      // mm
        double height;      // mm
        double lineSpacing; // mm
    };
    // The style's measuring font; the reference stays valid for the cache's life.
    const Font& of(const TextStyle& style);

private:
    // What of a style makes its font.
    struct Key {
        double pointSize;
        bool bold;
        static Key of(const TextStyle& style) { return Key{style.pointSize, style.bold}; }
        bool operator==(const Key&) const = default;
    };
    std::deque<std::pair<Key, Font>> m_fonts;
};

// A text as it prints in its box: its lines joined by '\n' and the style it prints in.
struct FittedText {
    QString text;
    TextStyle style;
    double height = 0.0; // mm the text needs: the box's height, or more for broken lines
    double spill = 0.0;  // mm the text reaches past its box on each ruled side of its cell
};

// Fits texts into boxes, measured at a fixed reference resolution so that the
// page model does not depend on the screen or printer it is later painted on.
class ReportTextFitter final
{
public:
    // What a text may be: Any is a figure when it reads as one; a text field's Words never are.
    enum class TextKind { Any, Words };

    // A text prints whole: on one line in its own size when it fits the box's width, else
    // on one line in the largest smaller size (in tenths of a point) that fits, but not
    // much smaller: not below breakingPointSize(). Beyond that it breaks at a word or
    // between Chinese characters into as few lines as that size needs, in the largest size
    // that keeps them that few; a number inside it breaks only when it is wider than a
    // line by itself. A figure (an amount, a quantity, an amount in capitals) never breaks:
    // it shrinks on its line down to MinimumShrunkPointSize, and only when even that is too
    // wide further, so that it cannot be read as another amount. A word-wrapped style
    // breaks into lines in its own size. A text whose one character is wider than a line
    // at its floor takes the largest size at which every character fits a line, however
    // small. largest, when above 0, caps the size (its column's size); the floor stays the
    // style's. The height says how much room the lines take, which may be more than the box
    // has: the box grows with them. The one text that does not print inside its box: where
    // the box is narrower than a character (or than a figure) at a tenth of a point, the
    // text prints whole on one line at that size, reaching past the box.
    FittedText fit(const QString& text, const TextStyle& style, const QSizeF& box,
                   double largest = 0.0, TextKind kind = TextKind::Any);

    // Millimetres a text takes on one line in a style.
    double width(const QString& text, const TextStyle& style);
    // Millimetres the widest part takes that a line cannot break inside: a character, a
    // number, the whole of a figure; of words, a character (their numbers break as a last
    // resort).
    double widestPart(const QString& text, const TextStyle& style, TextKind kind);

    // The measuring font of a style, from the fitter's font cache.
    const ReportFontCache::Font& font(const TextStyle& style) { return m_fonts.of(style); }

    // True for a text that is one number (digits with an optional sign, thousands
    // separators, decimals and a trailing percent sign) or an amount in capitals.
    static bool isFigure(const QString& text);
    // The smallest size a text of a style shrinks to on one line before it breaks.
    static double breakingPointSize(const TextStyle& style);

private:
    // The one place that measures: pixels at the reference resolution.
    double advance(const QString& text, const TextStyle& style);
    double lineSpacing(const TextStyle& style);
    // Lines of at most width pixels, broken at a word or between Chinese characters, a
    // word too long for a line between its characters but, with keepNumbers, never inside
    // a number; none when such a number alone is wider than a line.
    std::optional<QStringList> broken(const QString& text, const TextStyle& style, double width,
                                      bool keepNumbers);
    // The lines, numbers kept whole where they fit a line; none when a character alone is
    // wider than a line.
    std::optional<QStringList> brokenAnyhow(const QString& text, const TextStyle& style,
                                            double width);
    // The same, in the largest size from style's down to the smallest the fitter sets at
    // which every character fits a line (style takes that size); none when even there one
    // does not.
    std::optional<QStringList> brokenSmaller(const QString& text, TextStyle& style, double width);
    // The largest size (tenths) from size down to floor at which the text fits one line;
    // 0 when it does not fit at the floor.
    double oneLineSize(const QString& line, const TextStyle& style, double size, double floor,
                       double width);
    double linesHeight(const TextStyle& style, qsizetype lines);
    ReportFontCache m_fonts;
};
