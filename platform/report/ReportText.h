#pragma once

#include "report/ReportTypes.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <vector>

// The one font family of printed reports: a CJK font, so that Chinese texts
// print on any paper and embed in PDF files. Registers the font file with the
// application the first time when the system's font list lacks it.
QString reportFontFamily();

// The font of a text style, sized in points for the device it paints on.
QFont reportFont(const TextStyle& style);

// Fits texts into boxes, measured at a fixed reference resolution so that the
// page model does not depend on the screen or printer it is later painted on.
class ReportTextFitter final
{
public:
    // The text as it prints in a box of the given size (mm): one line cut with
    // "…", or with word wrap the lines that fit, joined by '\n'.
    QString fit(const QString& text, const TextStyle& style, const QSizeF& box);
    // The style a text prints in: a shrinking one-line text too long for its box gets
    // the largest size (in tenths of a point) at which it fits, not below
    // MinimumShrunkPointSize; any other style comes back as it is.
    TextStyle fittingStyle(const QString& text, const TextStyle& style, const QSizeF& box);

private:
    struct Metrics {
        double pointSize;
        bool bold;
        QFont font;
        QFontMetricsF metrics;
    };
    const Metrics& metrics(const TextStyle& style);
    std::vector<Metrics> m_cache;
};
