#pragma once

#include "report/ReportTypes.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <vector>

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

// A text as it prints in its box: its lines joined by '\n' and the style it prints in.
struct FittedText {
    QString text;
    TextStyle style;
    double height = 0.0; // mm the text needs: the box's height, or more for broken lines
};

// Fits texts into boxes, measured at a fixed reference resolution so that the
// page model does not depend on the screen or printer it is later painted on.
class ReportTextFitter final
{
public:
    // A text prints whole: on one line in its own size when it fits the box's width,
    // else on one line in the largest smaller size (in tenths of a point) that fits, not
    // below MinimumShrunkPointSize; beyond that broken into as few lines as that size
    // needs, in the largest size that keeps them that few. A word-wrapped style breaks
    // into lines in its own size. The height says how much room the lines take, which
    // may be more than the box has.
    FittedText fit(const QString& text, const TextStyle& style, const QSizeF& box);

private:
    struct Metrics {
        double pointSize;
        bool bold;
        QFont font;
        QFontMetricsF metrics;
    };
    const Metrics& metrics(const TextStyle& style);
    QStringList wrapped(const QString& text, const TextStyle& style, double width);
    double linesHeight(const TextStyle& style, qsizetype lines);
    std::vector<Metrics> m_cache;
};
