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
#include <QtPrintSupport/QPrintPreviewWidget>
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
#include <cmath>
#include <functional>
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

// The same sheet: the same paper, turned the same way.
bool SameSheet(const QPageLayout& a, const QPageLayout& b)
{
    const QSizeF x = a.fullRect(QPageLayout::Point).size();
    const QSizeF y = b.fullRect(QPageLayout::Point).size();
    return std::abs(x.width() - y.width()) < 0.5 && std::abs(x.height() - y.height()) < 0.5;
}

// A printer picked in the print dialog that lays the report out on another paper than the
// preview showed: the preview shows it anew before anything prints there.
struct PaperAnew {
    QString queue;
    QPageLayout from; // the paper the report was asked to take there
    QueuePaper taken; // the paper it takes there
};

// Qt's print dialog puts the queue's default paper into the printer when it is accepted,
// though the operator never chose it, and keeps what was chosen in it after it was
// cancelled: only the printer properties the operator accepted in a print dialog that was
// then accepted (where paper and orientation are chosen) are the operator's choice, for
// that print. Otherwise the printer gets back the paper the preview showed when the dialog
// opened, so that what prints is what the preview showed; on another queue than the
// preview's, the paper the report takes there, which the preview then shows first.
class KeepPreviewPaper final : public QObject
{
public:
    // own is the report's paper.
    KeepPreviewPaper(QPrinter& printer, const QPageLayout& own) : m_printer(printer), m_own(own)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Where the print dialog just accepted chose a printer on which the report takes
    // another paper than the preview shows (and the operator chose none there).
    const std::optional<PaperAnew>& anew() const { return m_anew; }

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
        m_anew.reset();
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
            // Another queue: the report's own paper where the preview showed it as the paper
            // rule gave it to the preview's queue, else the paper the operator chose for it;
            // on a paper the queue has.
            const bool asTheRuleGave =
                SameSheet(m_shown, PaperOnQueue(QPrinterInfo::printerInfo(m_queue), m_own).layout);
            const QPageLayout from = asTheRuleGave ? m_own : m_shown;
            const QueuePaper taken = PaperOnQueue(QPrinterInfo(m_printer), from);
            m_printer.setPageLayout(taken.layout);
            if (!SameSheet(taken.layout, m_shown)) {
                m_anew = PaperAnew{m_printer.printerName(), from, taken};
            }
        });
        QObject::connect(&dialog, &QDialog::rejected, this, [this] {
            m_chosen = false;
            m_printer.setPageLayout(m_shown);
        });
    }

    QPrinter& m_printer;
    QPageLayout m_own;
    QPageLayout m_shown;
    QString m_queue;
    std::optional<PaperAnew> m_anew;
    QPointer<QPrintDialog> m_dialog;
    QPointer<QDialog> m_properties;
    bool m_chosen = false;  // the operator accepted the properties in the open dialog
    bool m_offered = false; // the properties were set to the preview's paper since it opened
};

// The preview's print and page setup buttons ask the print system first: a print system
// that does not answer would hold the desk in the dialogs they open. The print button then
// does `print`.
void AskBeforeDialogs(QPrintPreviewDialog& dialog, std::function<void()> print)
{
    for (QAction* action : dialog.findChildren<QAction*>()) {
        std::function<void()> then;
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            then = print;
        } else if (action->text() ==
                       QCoreApplication::translate("QPrintPreviewDialog", "Page setup") &&
                   // A button whose slot is not there is left as it is rather than left dead.
                   dialog.metaObject()->indexOfSlot("_q_pageSetup()") >= 0) {
            then = [&dialog] { QMetaObject::invokeMethod(&dialog, "_q_pageSetup"); };
        } else {
            continue;
        }
        QObject::disconnect(action, SIGNAL(triggered(bool)), &dialog, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [then] {
            if (PrintSystemAnswersOrTold()) {
                then();
            }
        });
    }
}

// The words that tell the operator which paper the preview and the print take at a queue
// that lacks the report's own.
QString ReplacedPaperText(const QString& queue, const QPageLayout& own, const QPageLayout& taken)
{
    return QStringLiteral("打印机“%1”没有这份报表的纸张 %2：预览和打印都按它有的 %3 排版。")
        .arg(queue, PaperName(own.pageSize()), PaperName(taken.pageSize()));
}

// The words that tell the operator that the preview now shows the report as the printer
// picked in the print dialog prints it, and that nothing printed yet.
QString AnewPaperText(const PaperAnew& anew)
{
    const QString shown =
        anew.taken.replaced
            ? QStringLiteral("它没有纸张 %1，预览已按它有的 %2 重新排版")
                  .arg(PaperName(anew.from.pageSize()), PaperName(anew.taken.layout.pageSize()))
            : QStringLiteral("预览已按它的纸张 %1 重新排版")
                  .arg(PaperName(anew.taken.layout.pageSize()));
    return QStringLiteral("已选打印机“%1”：%2。还没有打印：看过预览后请再按“打印”。")
        .arg(anew.queue, shown);
}

// The line above the preview's pages that says which paper they show where that is not
// plainly the report's own: on a queue that lacks it, or on a printer picked in the print
// dialog. It holds while the preview shows that paper; a paper the operator chose in the
// page setup ends it.
class PaperNotice final
{
public:
    explicit PaperNotice(QPrintPreviewDialog& dialog)
    {
        // Above the pages, where it is read before them.
        if (auto* rows = qobject_cast<QBoxLayout*>(dialog.layout())) {
            m_label = new QLabel(&dialog);
            m_label->setObjectName(QStringLiteral("paperNotice"));
            m_label->setWordWrap(true);
            m_label->hide();
            rows->insertWidget(0, m_label);
        }
    }

    void say(const QString& text, const QPageLayout& paper)
    {
        m_paper = paper;
        if (m_label) {
            m_label->setText(text);
            m_label->show();
        }
    }

    // The preview now shows the report on `shown`.
    void follow(const QPageLayout& shown)
    {
        if (m_label && m_paper) {
            m_label->setVisible(shown.pageSize().isEquivalentTo(m_paper->pageSize()));
        }
    }

private:
    QPointer<QLabel> m_label;
    std::optional<QPageLayout> m_paper;
};

// Lays the preview's pages out again for the paper its printer now holds, its orientation
// buttons as the paper is turned.
void ShowAnew(QPrintPreviewDialog& dialog, QPrintPreviewWidget& view)
{
    const bool upright = dialog.printer()->pageLayout().orientation() == QPageLayout::Portrait;
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Portrait")) {
            action->setChecked(upright);
        } else if (action->text() ==
                   QCoreApplication::translate("QPrintPreviewDialog", "Landscape")) {
            action->setChecked(!upright);
        }
    }
    view.updatePreview();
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
        PaperNotice notice(dialog);
        if (paper.replaced) {
            notice.say(ReplacedPaperText(printer.printerName(), pages.pageLayout, paper.layout),
                       paper.layout);
        }
        // The operator may change the paper in the window: the request lays the report
        // out again for it, at the same print moment.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&report, &pages, &notice](QPrinter* target) {
                             PaintPreviewRequest(*target, report, pages);
                             const QPaintEngine* engine = target->paintEngine();
                             if (engine && engine->type() != QPaintEngine::Pdf) {
                                 notice.follow(target->pageLayout());
                             }
                         });
        KeepPreviewPaper kept(printer, pages.pageLayout);
        auto* view = dialog.findChild<QPrintPreviewWidget*>();
        // Kept while the window is open, as the window's own print dialog is: the next
        // print opens on the printer last picked.
        QPrintDialog* printDialog = nullptr;
        const auto printPressed = [&] {
            if (!view) {
                QMetaObject::invokeMethod(&dialog, "_q_print");
                return;
            }
            if (!printDialog) {
                printDialog = new QPrintDialog(&printer, &dialog);
            }
            if (printDialog->exec() != QDialog::Accepted) {
                return;
            }
            // The printer picked lays the report out on another paper than the preview
            // showed: the preview shows that first, and the operator prints it from there.
            if (kept.anew()) {
                notice.say(AnewPaperText(*kept.anew()), printer.pageLayout());
                ShowAnew(dialog, *view);
                return;
            }
            view->print();
            dialog.accept();
        };
        AskBeforeDialogs(dialog, printPressed);
        const QSize best(1000, 760);
        PlaceOnScreen(dialog, best);
        const PlaceInKnownFrame placing(dialog, best);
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
