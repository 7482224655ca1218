/*
 * Turns an item's text into painted lines: the fitter's cached measuring font supplies the
 * metrics, the '\n'-separated lines stack one line spacing apart, and each line is placed by the
 * style's alignment at its measured width.
 */
#include "report/ReportTextLayout.h"

#include "report/ReportPages.h"

#include <algorithm>

LaidText ReportTextLayout::lay(const ReportItem& item)
{
    const ReportFontCache::Font& f = m_fitter.font(item.style);
    LaidText laid{f.font, {}};
    if (item.text.isEmpty()) {
        return laid;
    }
    const QRectF& box = item.rect;
    const QStringList lines = item.text.split(u'\n');
    double top = 0.0;
    if (lines.size() == 1) {
        // A single line is centred on the font's height, not on its line spacing.
        top = box.top() + (box.height() - f.height) / 2;
    } else {
        const double block = f.lineSpacing * double(lines.size());
        // For example, three lines at 5 mm spacing in a 10 mm box give a 15 mm block; (10 − 15)/2
        // clamps to 0, so the lines start at the box's top.
        top =
            item.style.wordWrap ? box.top() : box.top() + std::max(0.0, (box.height() - block) / 2);
    }
    laid.lines.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        const double width = line.isEmpty() ? 0.0 : m_fitter.width(line, item.style);
        double left = box.left();
        if (item.style.align == TextAlign::Right) {
            left = box.right() - width;
        } else if (item.style.align == TextAlign::Center) {
            left = box.left() + (box.width() - width) / 2;
        }
        // An empty line yields no entry but still takes its spacing, so the lines after it keep
        // their places.
        if (!line.isEmpty()) {
            laid.lines.push_back(LaidTextLine{line, QPointF(left, top + f.ascent), width});
        }
        top += f.lineSpacing;
    }
    return laid;
}
