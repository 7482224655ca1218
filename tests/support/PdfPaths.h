#pragma once

#include "report/ReportHost.h"
#include "report/ReportOutput.h"

#include <QtCore/QDir>
#include <QtCore/QStringList>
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
