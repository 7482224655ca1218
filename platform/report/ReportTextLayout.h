#pragma once

#include "report/ReportText.h"

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QFont>

#include <vector>

struct ReportItem;

// One line of a text where it prints: its characters, where its baseline starts and how
// wide it is, in millimetres of the page model.
struct LaidTextLine {
    QString text;
    QPointF baselineStart;
    double width = 0.0;
};

// A text as every painter draws it: its lines in the measuring font of its style, which is
// the font the fitter measured them in.
struct LaidText {
    QFont font; // measuringFont(style): MeasuringPixelsPerPoint pixels to the point
    std::vector<LaidTextLine> lines;
};

// Millimetres of the page model to the pixel of a measuring font.
inline constexpr double MillimetresPerMeasuringPixel = 25.4 / 72.0 / MeasuringPixelsPerPoint;

// Places the lines of page model texts in their boxes, the one placement of the screen, the
// printer and the PDF file: one line centred in its box; broken lines from the top when the
// style wraps, else their block centred, from the top where it is taller than the box. Each
// line stands at the box's left, right or middle by the style, measured as the fitter
// measured it. A line wider than its box keeps its alignment and reaches past the box:
// painters draw every line whole. Keeps its fonts for the life of one print.
class ReportTextLayout final
{
public:
    LaidText lay(const ReportItem& item);

private:
    // Measures lines and holds the print's fonts: one cache for measuring and placing.
    ReportTextFitter m_fitter;
};
