#include "report/ReportHost.h"

#include "report/Report.h"
#include "report/ReportOutput.h"

#include "forms/Dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>

#include <cups/cups.h>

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

// Paints the pages on a printer of the print system and asks it whether its queue took the
// job: the printer hands the job over when the painting ends and keeps the queue's answer to
// itself, which the print system still holds afterwards. A job the queue did not take is
// told to the operator ("打印警告"), and false. A queue that is stopped but takes jobs holds
// the job until it starts again: that is no refusal.
bool sendToQueue(QPrinter& printer, const RenderedReport& pages)
{
    const bool painted = paintOn(printer, pages);
    const bool taken = painted && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!taken) {
        QString why = painted ? QString::fromUtf8(cupsLastErrorString()).trimmed()
                              : QStringLiteral("打印任务没有建成");
        while (why.endsWith(u'.') || why.endsWith(u'。')) {
            why.chop(1);
        }
        MessageBox(QStringLiteral("打印机“%1”没有接收这份打印任务（%2）。\n"
                                  "请检查打印机已开启、已连接、有纸并允许接收打印任务，"
                                  "然后重新打印。")
                       .arg(printer.printerName(), why),
                   QStringLiteral("打印警告"), MsgIcon::Warning);
    }
    return taken;
}

// Qt's print dialog puts the queue's default paper into the printer when it is accepted,
// though the operator never chose it: only the printer properties the operator accepted in
// the dialog (where paper and orientation are chosen) are the operator's choice. Otherwise
// the printer gets back the paper the preview showed when the dialog opened, so that what
// prints is what the preview showed.
class KeepPreviewPaper final : public QObject
{
public:
    explicit KeepPreviewPaper(QPrinter& printer) : m_printer(printer)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QPrintDialog*>(watched);
            if (dialog && dialog->printer() == &m_printer) {
                opened(*dialog);
            } else if (m_dialog && watched->parent() == m_dialog && watched != m_properties &&
                       watched->inherits("QPrintPropertiesDialog")) {
                // The dialog deletes the properties when the operator picks another printer:
                // the new printer's start again from its queue's default paper.
                m_properties = static_cast<QDialog*>(watched);
                QObject::connect(m_properties, &QDialog::accepted, this,
                                 [this, properties = m_properties] { m_chosenIn = properties; });
                offerShownPaper(*m_properties);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void opened(QPrintDialog& dialog)
    {
        m_shown = m_printer.pageLayout();
        if (m_dialog == &dialog) {
            return;
        }
        m_dialog = &dialog;
        QObject::connect(&dialog, &QDialog::accepted, this, [this] {
            if (!m_chosenIn) {
                m_printer.setPageLayout(m_shown);
            }
        });
    }

    // The properties open on the queue's default paper; where the queue has the paper the
    // preview showed, they open on that, so that what the operator accepts is what prints.
    void offerShownPaper(QDialog& properties) const
    {
        auto* papers = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        for (int i = 0; papers && i < papers->count(); ++i) {
            const QVariant paper = papers->itemData(i);
            if (paper.canConvert<QPageSize>() &&
                paper.value<QPageSize>().isEquivalentTo(m_shown.pageSize())) {
                papers->setCurrentIndex(i);
                return;
            }
        }
    }

    QPrinter& m_printer;
    QPageLayout m_shown;
    QPointer<QPrintDialog> m_dialog;
    QPointer<QDialog> m_properties;
    QPointer<QDialog> m_chosenIn; // the properties in which the operator chose the paper
};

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
        const KeepPreviewPaper paper(printer);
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
        return sendToQueue(printer, pages);
    }
};

ReportHost* installedHost = nullptr;

} // namespace

void PaintPreviewRequest(QPrinter& target, const Report& report, const RenderedReport& pages)
{
    // The window's own pages paint on a picture engine; a print to a file writes a PDF, and
    // so does a print to a queue, which hands it to the print system.
    const QPaintEngine* engine = target.paintEngine();
    const bool printed = engine && engine->type() == QPaintEngine::Pdf;
    const bool pdfFile = printed && target.outputFormat() == QPrinter::PdfFormat &&
                         !target.outputFileName().isEmpty();
    const bool queued = printed && target.outputFormat() == QPrinter::NativeFormat;
    std::optional<RenderedReport> relaid;
    if (!target.pageLayout().isEquivalentTo(pages.pageLayout)) {
        relaid = report.render(pages.printedAt, target.pageLayout());
    }
    const RenderedReport& painted = relaid ? *relaid : pages;
    // A file takes the same PDF as an export, so that its texts read back alike.
    if (pdfFile) {
        SaveReportPdf(painted, target.outputFileName());
    } else if (queued) {
        sendToQueue(target, painted);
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
