/*
 * Paints a laid-out report's pages onto a paged Qt device such as a printer. paintReportPages
 * walks the pages in order and hands each to one PagePainter, which it reuses for every page.
 * PagePainter turns the page model's millimetres into device pixels through the device's logical
 * DPI, then draws text, lines and boxes. Text takes its font and baselines from the
 * ReportTextLayout the painter holds.
 */
#include "report/ReportOutput.h"

#include "report/ReportPages.h"
#include "report/ReportTextLayout.h"

#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

namespace
{

// Logical DPI divided by this gives device pixels per millimetre: at 600 dpi, about 23.6.
constexpr double OutputMillimetresPerInch = 25.4;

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

    // Flat caps end a rule exactly at its endpoints, so rules that meet do not overlap past their
    // ends.
    void setPen(double widthMm)
    {
        QPen pen(Qt::black);
        // Held to at least one device pixel so that a zero or hairline width still shows; a 0.1 mm
        // rule at 600 dpi comes to about 2.4 pixels.
        pen.setWidthF(std::max(1.0, widthMm * m_sx));
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
    }

    // Drawn in the font and at the places the text layout gives, scaled from its measuring
    // pixels to the device's.
    void text(const ReportItem& item)
    {
        const LaidText laid = m_layout.lay(item);
        if (laid.lines.empty()) {
            return;
        }
        m_painter.save();
        m_painter.setPen(Qt::black);
        // One scale maps the layout's measuring pixels to device pixels by way of millimetres, so
        // the font the layout measured with is drawn unchanged.
        m_painter.scale(m_sx * MillimetresPerMeasuringPixel, m_sy * MillimetresPerMeasuringPixel);
        m_painter.setFont(laid.font);
        for (const LaidTextLine& line : laid.lines) {
            // Dividing the millimetre baseline by MillimetresPerMeasuringPixel gives measuring
            // pixels, which the scale above turns into device pixels.
            m_painter.drawText(line.baselineStart / MillimetresPerMeasuringPixel, line.text);
        }
        m_painter.restore();
    }

    QPainter& m_painter;
    double m_sx;
    double m_sy;
    ReportTextLayout m_layout;
};

} // namespace

void paintReportPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report)
{
    PagePainter pages(painter, device);
    bool first = true;
    for (const ReportPage& page : report.pages) {
        // A new device page comes only between report pages, so a report with no pages paints
        // nothing and leaves no blank page at the start.
        if (!first) {
            device.newPage();
        }
        first = false;
        pages.paint(page);
    }
}
