#include "report/ReportHost.h"

#include "report/Report.h"
#include "report/ReportOutput.h"

#include "forms/Dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <algorithm>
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

// The frame the window manager drew round a window; null while it has drawn none, or
// while it reads from a window half rebuilt (a side less than nothing).
QMargins KnownFrame(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle && handle->isExposed() ? handle->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
        return {};
    }
    return frame;
}

// The preview window at the size it is best seen at, or the room the screen of the window
// it opens over has, in the frame the manager gives; centred on that window, inside the
// screen. Before the preview is framed its frame is taken to be the one of the window
// under it.
void PlaceOnScreen(QWidget& dialog, QSize best, QMargins frame = {})
{
    const QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        dialog.resize(best);
        return;
    }
    const QRect area = screen->availableGeometry();
    if (frame.isNull() && over) {
        frame = KnownFrame(*over);
    }
    if (frame.isNull()) {
        const int border = dialog.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame = QMargins(border, dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border,
                         border, border);
    }
    const QSize size = best.boundedTo(area.size().shrunkBy(frame));
    const QSize whole = size.grownBy(frame);
    const QRect around = over ? over->frameGeometry() : area;
    const QPoint centred(around.x() + (around.width() - whole.width()) / 2,
                         around.y() + (around.height() - whole.height()) / 2);
    const QPoint at(std::clamp(centred.x(), area.left(),
                               std::max(area.left(), area.right() + 1 - whole.width())),
                    std::clamp(centred.y(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - whole.height())));
    dialog.setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size));
}

// Places the preview again once the manager has framed it: its own frame may be larger
// than the one of the window under it (a bar to size it by).
class PlaceInKnownFrame final : public QObject
{
public:
    PlaceInKnownFrame(QWidget& dialog, QSize best) : m_dialog(dialog), m_best(best)
    {
        dialog.winId();
        dialog.windowHandle()->installEventFilter(this);
        dialog.installEventFilter(this); // the manager's report of where it framed it
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Expose || event->type() == QEvent::Move) && !m_placed) {
            const QMargins frame = KnownFrame(m_dialog);
            if (!frame.isNull()) {
                m_placed = true;
                PlaceOnScreen(m_dialog, m_best, frame);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_dialog;
    QSize m_best;
    bool m_placed = false;
};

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
        QObject::connect(
            &dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&report, &pages](QPrinter* target) { PaintPreviewRequest(*target, report, pages); });
        const QSize best(1000, 760);
        PlaceOnScreen(dialog, best);
        const PlaceInKnownFrame placing(dialog, best);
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
        SaveReportPdf(painted, target.outputFileName());
    } else {
        paintOn(target, painted);
    }
}

bool SaveReportPdf(const RenderedReport& pages, const QString& path)
{
    const PdfWrite written = writeReportPdf(pages, path);
    if (!written) {
        MessageBox(written.failure, QStringLiteral("打印警告"), MsgIcon::Warning);
    }
    return bool(written);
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
