#pragma once

#include "report/ReportHost.h"
#include "report/ReportOutput.h"
#include "report/ReportPages.h"

#include "PdfTextReader.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <QtGui/QPageLayout>

#include <algorithm>
#include <vector>
#include <QtPrintSupport/QPrinter>

class Report;

// Writes the pages into dir along both roads to a PDF file: the export ("导出.pdf") and
// the preview window's print to a file, on the printer it hands its request to
// ("打印.pdf"). The two paths in that order; empty when the export failed.
inline QStringList WriteBothPdfFiles(const Report& report, const RenderedReport& pages,
                                     const QDir& dir)
{
    const QString written = dir.filePath(QStringLiteral("导出.pdf"));
    if (!writeReportPdf(pages, written)) {
        return {};
    }
    const QString printed = dir.filePath(QStringLiteral("打印.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageLayout(pages.pageLayout);
    PaintPreviewRequest(printer, report, pages);
    return {written, printed};
}

// The words a reader finds in a PDF file of the pages that do not lie inside the box of a
// text on their page (within a tenth of a point), each said in a line; empty when all do,
// as when painting places each text where the fitter measured it. A word the reader ran
// together from the texts of boxes side by side must lie inside those boxes.
inline QStringList WordsOutsideTheirBoxes(const RenderedReport& pages,
                                          const std::vector<std::vector<PdfWord>>& words)
{
    constexpr double PointsPerMm = 72.0 / 25.4;
    constexpr double Tolerance = 0.1; // points
    if (words.size() != pages.pages.size()) {
        return {
            QStringLiteral("%1 pages read, %2 printed").arg(words.size()).arg(pages.pageCount())};
    }
    const QPointF margin = pages.pageLayout.paintRect(QPageLayout::Point).topLeft();
    QStringList outside;
    for (std::size_t p = 0; p < words.size(); ++p) {
        for (const PdfWord& word : words[p]) {
            double left = 0;
            double right = 0;
            bool inBox = false;
            for (const ReportItem& item : pages.pages[p].items) {
                const QRectF box(margin + item.rect.topLeft() * PointsPerMm,
                                 item.rect.size() * PointsPerMm);
                const double middle = word.box.center().y();
                if (item.kind != ItemKind::Text || item.text.isEmpty() || middle < box.top() ||
                    middle > box.bottom() || box.right() <= word.box.left() ||
                    box.left() >= word.box.right()) {
                    continue;
                }
                left = inBox ? std::min(left, box.left()) : box.left();
                right = inBox ? std::max(right, box.right()) : box.right();
                inBox = true;
            }
            if (!inBox || word.box.left() < left - Tolerance ||
                word.box.right() > right + Tolerance) {
                outside << QStringLiteral("page %1: \"%2\" at %3..%4 pt, its boxes %5..%6 pt")
                               .arg(p + 1)
                               .arg(word.text)
                               .arg(word.box.left())
                               .arg(word.box.right())
                               .arg(left)
                               .arg(right);
            }
        }
    }
    return outside;
}
