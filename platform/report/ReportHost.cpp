#include "report/ReportHost.h"

#include "report/Report.h"
#include "report/ReportOutput.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>

#include <optional>
#include <stdexcept>

namespace
{

bool paintOn(QPrinter& printer, const RenderedReport& pages)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    paintReportPages(painter, printer, pages);
    return painter.end();
}

class PrintSupportHost final : public ReportHost
{
public:
    void preview(const Report& report, const RenderedReport& pages) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(pages.pageLayout);
        printer.setDocName(pages.documentName);
        // Without a printer the print button saves a file: it proposes the report's
        // name in the documents folder. (With one, the print dialog builds its file
        // name from the document name itself.)
        if (QPrinterInfo::availablePrinters().isEmpty() && !pages.documentName.isEmpty()) {
            printer.setOutputFileName(ProposedPdfPath(pages.documentName));
        }
        QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(QStringLiteral("打印预览"));
        // The operator may change the paper in the window: the request lays the report
        // out again for it, at the same print moment.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&report, &pages](QPrinter* target) {
                             PaintPreviewRequest(*target, report, pages);
                         });
        dialog.resize(1000, 760);
        dialog.exec();
    }

    bool print(const Report&, const RenderedReport& pages) override
    {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(pages.pageLayout);
        printer.setDocName(pages.documentName);
        return paintOn(printer, pages);
    }
};

ReportHost* installedHost = nullptr;

} // namespace

void PaintPreviewRequest(QPrinter& target, const Report& report, const RenderedReport& pages)
{
    // The window's own pages paint on a picture engine; a print to a file writes a PDF.
    const QPaintEngine* engine = target.paintEngine();
    const bool pdfFile = target.outputFormat() == QPrinter::PdfFormat &&
                         !target.outputFileName().isEmpty() && engine &&
                         engine->type() == QPaintEngine::Pdf;
    std::optional<RenderedReport> relaid;
    if (!target.pageLayout().isEquivalentTo(pages.pageLayout)) {
        relaid = report.render(pages.printedAt, target.pageLayout());
    }
    const RenderedReport& painted = relaid ? *relaid : pages;
    // A file takes the same PDF as an export, so that its texts read back alike.
    if (pdfFile) {
        writeReportPdf(painted, target.outputFileName());
    } else {
        paintOn(target, painted);
    }
}

QString ProposedPdfPath(const QString& documentName)
{
    // An account need not have a documents folder; the file goes where it can be
    // written without making folders the operator never asked for.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder =
        !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    return QDir(folder).filePath(documentName + QStringLiteral(".pdf"));
}

ReportHost& reportHost()
{
    static PrintSupportHost real;
    return installedHost ? *installedHost : real;
}

void setReportHost(ReportHost* host)
{
    installedHost = host;
}

ScopedReportHost::ScopedReportHost(ReportHost& host) : m_previous(installedHost)
{
    installedHost = &host;
}

ScopedReportHost::~ScopedReportHost()
{
    installedHost = m_previous;
}

void RecordingReportHost::preview(const Report& report, const RenderedReport& pages)
{
    previews.push_back(Entry{&report, pages});
}

bool RecordingReportHost::print(const Report& report, const RenderedReport& pages)
{
    prints.push_back(Entry{&report, pages});
    return printSucceeds;
}

const RenderedReport& RecordingReportHost::lastPreview() const
{
    if (previews.empty()) {
        throw std::logic_error("no report was previewed");
    }
    return previews.back().pages;
}
