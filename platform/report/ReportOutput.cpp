#include "report/ReportOutput.h"

#include "report/ReportPages.h"
#include "report/ReportText.h"

#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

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
