#include "report/ReportHost.h"

#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportQueue.h"

#include "forms/Dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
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

// Tells the operator that the queue did not take the job, and why.
void TellNotTaken(const QString& queue, const QString& why)
{
    MessageBox(QStringLiteral("打印机“%1”没有接收这份打印任务（%2）。\n"
                              "请检查打印机已开启、已连接、有纸并允许接收打印任务，"
                              "然后重新打印。")
                   .arg(queue, why),
               QStringLiteral("打印警告"), MsgIcon::Warning);
}

// Whether the print system answers; one that does not is told to the operator. A print
// system that is not there at all answers at once through the print client, which tells it.
bool PrintSystemAnswersOrTold()
{
    if (AskPrintSystem() != PrintSystemAnswer::Silent) {
        return true;
    }
    MessageBox(PrintSystemSilentText(), QStringLiteral("打印警告"), MsgIcon::Warning);
    return false;
}

// Paints the pages on a printer of the print system and asks it whether its queue took the
// job: the printer hands the job over when the painting ends and keeps the queue's answer to
// itself, which the print system still holds afterwards. A job the queue did not take is
// told to the operator ("打印警告"), and false. A queue that is stopped but takes jobs holds
// the job until it starts again: that is no refusal. A print system that does not answer is
// asked nothing more.
bool sendToQueue(QPrinter& printer, const RenderedReport& pages)
{
    if (!PrintSystemAnswersOrTold()) {
        return false;
    }
    const bool painted = paintOn(printer, pages);
    const bool taken = painted && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!taken) {
        TellNotTaken(printer.printerName(), painted ? RefusalCause(printer.printerName())
                                                    : QStringLiteral("打印任务没有建成"));
    }
    return taken;
}

// A page setup opens on the queue's default paper, whatever the printer holds (the
// preview's own page setup and the printer properties of the print dialog both do): this
// puts the paper the preview shows back into it, so that one accepted unchanged keeps it.
// A paper the queue lists is chosen from its list; another goes into the entry of a paper
// of any size, at its size.
void OfferPaper(QWidget& setup, const QPageLayout& shown)
{
    auto* papers = setup.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    if (!papers) {
        return;
    }
    int anySize = -1;
    for (int i = 0; i < papers->count(); ++i) {
        const QVariant paper = papers->itemData(i);
        if (!paper.isValid()) {
            anySize = i;
        } else if (paper.canConvert<QPageSize>() &&
                   paper.value<QPageSize>().isEquivalentTo(shown.pageSize())) {
            papers->setCurrentIndex(i);
            return;
        }
    }
    auto* width = setup.findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
    auto* height = setup.findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
    auto* units = setup.findChild<QComboBox*>(QStringLiteral("unitCombo"));
    if (anySize < 0 || !width || !height || !units) {
        return;
    }
    papers->setCurrentIndex(anySize);
    const QRectF full = shown.fullRect(units->currentData().value<QPageLayout::Unit>());
    width->setValue(full.width());
    height->setValue(full.height());
}

// Qt's print dialog puts the queue's default paper into the printer when it is accepted,
// though the operator never chose it, and keeps what was chosen in it after it was
// cancelled: only the printer properties the operator accepted in a print dialog that was
// then accepted (where paper and orientation are chosen) are the operator's choice, for
// that print. Otherwise the printer gets back the paper the preview showed when the dialog
// opened, so that what prints is what the preview showed; on another queue than the
// preview's, the paper the report takes there.
class KeepPreviewPaper final : public QObject
{
public:
    // own is the report's paper; replacement, the paper the preview's queue took instead.
    KeepPreviewPaper(QPrinter& printer, const QPageLayout& own,
                     std::optional<QPageLayout> replacement)
        : m_printer(printer), m_own(own), m_replacement(std::move(replacement))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) {
            return QObject::eventFilter(watched, event);
        }
        if (auto* dialog = qobject_cast<QPrintDialog*>(watched);
            dialog && dialog->printer() == &m_printer) {
            opened(*dialog);
        } else if (auto* setup = qobject_cast<QPageSetupDialog*>(watched);
                   setup && setup->printer() == &m_printer) {
            OfferPaper(*setup, m_printer.pageLayout());
        } else if (m_dialog && watched->parent() == m_dialog &&
                   watched->inherits("QPrintPropertiesDialog")) {
            // The dialog deletes the properties when the operator picks another printer:
            // the new printer's start again from its queue's default paper.
            auto* properties = static_cast<QDialog*>(watched);
            if (properties != m_properties) {
                m_properties = properties;
                QObject::connect(properties, &QDialog::accepted, this, [this] { m_chosen = true; });
            }
            if (!m_offered) {
                m_offered = true;
                OfferPaper(*properties, m_shown);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void opened(QPrintDialog& dialog)
    {
        m_shown = m_printer.pageLayout();
        m_queue = m_printer.printerName();
        m_chosen = false;
        m_offered = false;
        if (m_dialog == &dialog) {
            return;
        }
        m_dialog = &dialog;
        QObject::connect(&dialog, &QDialog::accepted, this, [this] {
            if (m_chosen) {
                return;
            }
            if (m_printer.printerName() == m_queue ||
                m_printer.outputFormat() != QPrinter::NativeFormat) {
                m_printer.setPageLayout(m_shown);
                return;
            }
            // Another queue: the paper the preview showed where that was the operator's or
            // the report's own, the report's own where the preview's queue lacked that; on a
            // paper the queue has.
            const bool replaced =
                m_replacement && m_shown.pageSize().isEquivalentTo(m_replacement->pageSize());
            m_printer.setPageLayout(
                PaperOnQueue(QPrinterInfo(m_printer), replaced ? m_own : m_shown).layout);
        });
        QObject::connect(&dialog, &QDialog::rejected, this, [this] {
            m_chosen = false;
            m_printer.setPageLayout(m_shown);
        });
    }

    QPrinter& m_printer;
    QPageLayout m_own;
    std::optional<QPageLayout> m_replacement;
    QPageLayout m_shown;
    QString m_queue;
    QPointer<QPrintDialog> m_dialog;
    QPointer<QDialog> m_properties;
    bool m_chosen = false;  // the operator accepted the properties in the open dialog
    bool m_offered = false; // the properties were set to the preview's paper since it opened
};

// The preview's print and page setup buttons ask the print system first: a print system
// that does not answer would hold the desk in the dialogs they open.
void AskBeforeDialogs(QPrintPreviewDialog& dialog)
{
    const struct {
        const char* text;
        const char* slot;
    } guarded[] = {{"Print", "_q_print"}, {"Page setup", "_q_pageSetup"}};
    for (QAction* action : dialog.findChildren<QAction*>()) {
        for (const auto& g : guarded) {
            // A button whose slot is not there is left as it is rather than left dead.
            if (action->text() != QCoreApplication::translate("QPrintPreviewDialog", g.text) ||
                dialog.metaObject()->indexOfSlot(
                    QByteArray(QByteArray(g.slot) + "()").constData()) < 0) {
                continue;
            }
            QObject::disconnect(action, SIGNAL(triggered(bool)), &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, slot = g.slot] {
                if (PrintSystemAnswersOrTold()) {
                    QMetaObject::invokeMethod(&dialog, slot);
                }
            });
        }
    }
}

// The words that tell the operator which paper the preview and the print take at a queue
// that lacks the report's own.
QString ReplacedPaperText(const QString& queue, const QPageLayout& own, const QPageLayout& taken)
{
    return QStringLiteral("打印机“%1”没有这份报表的纸张 %2：预览和打印都按它有的 %3 排版。")
        .arg(queue, PaperName(own.pageSize()), PaperName(taken.pageSize()));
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
        if (!PrintSystemAnswersOrTold()) {
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        // The preview shows what the queue prints: where it lacks the report's paper, the
        // report laid out on a paper it has, and the operator told which.
        const QueuePaper paper = PaperOnQueue(QPrinterInfo(printer), pages.pageLayout);
        printer.setPageLayout(paper.layout);
        printer.setDocName(pages.documentName);
        // Without a printer the print button saves a file: it proposes the report's
        // name in the documents folder. (With one, the print dialog builds its file
        // name from the document name itself.)
        if (QPrinterInfo::availablePrinters().isEmpty() && !pages.documentName.isEmpty()) {
            printer.setOutputFileName(ProposedPdfPath(pages.documentName));
        }
        QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(QStringLiteral("打印预览"));
        // Above the pages, where it is read before them.
        QLabel* notice = nullptr;
        if (auto* rows = qobject_cast<QBoxLayout*>(dialog.layout()); rows && paper.replaced) {
            notice = new QLabel(
                ReplacedPaperText(printer.printerName(), pages.pageLayout, paper.layout), &dialog);
            notice->setObjectName(QStringLiteral("paperNotice"));
            notice->setWordWrap(true);
            rows->insertWidget(0, notice);
        }
        // The operator may change the paper in the window: the request lays the report
        // out again for it, at the same print moment. The notice holds while the preview
        // shows the paper that replaced the report's.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&report, &pages, notice, replacement = paper.layout](QPrinter* target) {
                             PaintPreviewRequest(*target, report, pages);
                             const QPaintEngine* engine = target->paintEngine();
                             if (notice && engine && engine->type() != QPaintEngine::Pdf) {
                                 notice->setVisible(target->pageLayout().pageSize().isEquivalentTo(
                                     replacement.pageSize()));
                             }
                         });
        AskBeforeDialogs(dialog);
        const QSize best(1000, 760);
        PlaceOnScreen(dialog, best);
        const PlaceInKnownFrame placing(dialog, best);
        const KeepPreviewPaper kept(printer, pages.pageLayout,
                                    paper.replaced ? std::optional(paper.layout) : std::nullopt);
        dialog.exec();
    }

    bool print(const Report& report, const RenderedReport& pages) override
    {
        if (!PrintSystemAnswersOrTold() || QPrinterInfo::defaultPrinter().isNull()) {
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QueuePaper paper = PaperOnQueue(QPrinterInfo(printer), pages.pageLayout);
        printer.setPageLayout(paper.layout);
        printer.setDocName(pages.documentName);
        if (!paper.replaced) {
            return sendToQueue(printer, pages);
        }
        return sendToQueue(printer, report.render(pages.printedAt, paper.layout));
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
