#include "PdfTextReader.h"
#include "PrintSystem.h"
#include "ReportTestData.h"

#include "report/Report.h"
#include "report/ReportHost.h"

#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cups/ipp.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

namespace
{

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr int WindowBoundMs = 60000;

// A ticket as a shop prints one for a customer: a title, the column heads and a line per
// product, on the paper given.
void buildTicket(Report& r, DataSource& source, const QPageSize& paper,
                 QPageLayout::Orientation orientation)
{
    r.setPageSize(paper);
    r.setOrientation(orientation);
    r.setDocumentName(QStringLiteral("销售单"));
    r.title().setHeight(12);
    r.title().addLabel({0, 0, 120, 10}, QStringLiteral("小店销售单"),
                       {.pointSize = 14, .bold = true, .align = TextAlign::Center});
    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    r.addColumn(QStringLiteral("型号"), QStringLiteral("xh"), 0, 60, {.bold = true});
    r.addColumn(QStringLiteral("品牌"), QStringLiteral("pp"), 60, 30, {.bold = true});
    r.addColumn(QStringLiteral("单价"), QStringLiteral("jj"), 90, 30,
                {.bold = true, .align = TextAlign::Right}, {.align = TextAlign::Right});
    r.setDataSource(&source);
}

// The paper of a laid-out report in points, turned as it prints.
QSizeF paperOf(const QPageLayout& layout)
{
    return layout.fullRect(QPageLayout::Point).size();
}

bool samePaper(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) < 1.5 && std::abs(a.height() - b.height()) < 1.5;
}

// Runs `act` on the next window of that class shown modally, from inside its modal loop. A
// window that never shows within the bound fails the test, and the modal window up then is
// closed, so that no modal loop waits for ever.
void onNextModal(const char* className, std::function<void(QWidget&)> act)
{
    auto* poll = new QTimer;
    const QDeadlineTimer bound(WindowBoundMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, bound, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->inherits(className)) {
            poll->stop();
            poll->deleteLater();
            act(*modal);
        } else if (bound.hasExpired()) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << className << " was not shown within the bound";
            if (modal) {
                modal->close();
            }
        }
    });
    poll->start(10);
}

QPushButton* buttonOf(QWidget& window, QDialogButtonBox::StandardButton which)
{
    for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
        if (box->window() == &window && box->button(which)) {
            return box->button(which);
        }
    }
    return nullptr;
}

// What the preview window showed when it opened: its pages' paper and count, and the notice
// it gave of a paper the queue lacks (empty when none).
struct Shown {
    QPageLayout layout;
    int pages = 0;
    QString notice;
    bool closed = false; // the window had closed, as it does once it printed
};

Shown shownIn(QWidget& preview)
{
    Shown shown;
    auto& dialog = static_cast<QPrintPreviewDialog&>(preview);
    shown.layout = dialog.printer()->pageLayout();
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
        shown.pages = pages->pageCount();
    }
    if (auto* notice = preview.findChild<QLabel*>(QStringLiteral("paperNotice"));
        notice && !notice->isHidden()) {
        shown.notice = notice->text();
    }
    return shown;
}

// Triggers the preview window's button of that (untranslated) name.
void press(QWidget& preview, const char* button)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", button);
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "the preview window has no button " << button;
}

// In the preview window, before printing: what the operator does there.
using InPreview = std::function<void(QWidget&)>;

// Opens the preview, does `before` there and presses 打印 once for each answer, which
// answers the print dialog that opens; the preview is closed at the end where the last
// dialog was cancelled. What the preview showed when it opened, and in `after` what it
// showed after each print.
Shown printFromPreview(const Report& report, const RenderedReport& pages,
                       std::vector<std::function<void(QPrintDialog&)>> answers,
                       InPreview before = {}, std::vector<Shown>* after = nullptr)
{
    Shown shown;
    onNextModal("QPrintPreviewDialog", [&shown, answers, before, after](QWidget& preview) {
        shown = shownIn(preview);
        if (before) {
            before(preview);
        }
        for (const auto& answer : answers) {
            onNextModal("QPrintDialog",
                        [answer](QWidget& dialog) { answer(static_cast<QPrintDialog&>(dialog)); });
            press(preview, "Print");
            if (after) {
                after->push_back(shownIn(preview));
                after->back().closed = !preview.isVisible();
            }
        }
        if (preview.isVisible()) {
            preview.close();
        }
    });
    reportHost().preview(report, pages);
    return shown;
}

Shown printFromPreview(const Report& report, const RenderedReport& pages,
                       std::function<void(QPrintDialog&)> answer, InPreview before = {})
{
    return printFromPreview(report, pages, std::vector{std::move(answer)}, std::move(before));
}

// The operator opens 页面设置 in the preview and presses OK there, having changed nothing.
void pageSetupUnchanged(QWidget& preview)
{
    onNextModal("QPageSetupDialog", [](QWidget& setup) {
        if (QPushButton* ok = buttonOf(setup, QDialogButtonBox::Ok)) {
            ok->click();
        } else {
            ADD_FAILURE() << "the page setup has no OK button";
            setup.close();
        }
    });
    press(preview, "Page setup");
}

// The operator presses 打印 in the print dialog, having changed nothing.
void pressPrint(QPrintDialog& dialog)
{
    if (QPushButton* print = buttonOf(dialog, QDialogButtonBox::Ok)) {
        print->click();
    } else {
        ADD_FAILURE() << "the print dialog has no print button";
        dialog.reject();
    }
}

// The operator picks another printer in the print dialog and presses 打印 there.
std::function<void(QPrintDialog&)> pickPrinter(const QString& name)
{
    return [name](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        const int at = printers ? printers->findText(name) : -1;
        if (at < 0) {
            ADD_FAILURE() << "the print dialog does not offer " << name.toStdString();
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(at);
        pressPrint(dialog);
    };
}

// The operator opens the printer's properties, chooses the paper there (or accepts them as
// they open, without one) and presses 打印.
std::function<void(QPrintDialog&)> inProperties(std::optional<QPageSize::PageSizeId> paper)
{
    return [paper](QPrintDialog& dialog) {
        onNextModal("QPrintPropertiesDialog", [paper](QWidget& properties) {
            auto* sizes = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            for (int i = 0; paper && sizes && i < sizes->count(); ++i) {
                if (qvariant_cast<QPageSize>(sizes->itemData(i)).id() == *paper) {
                    sizes->setCurrentIndex(i);
                }
            }
            EXPECT_TRUE(!paper ||
                        (sizes && qvariant_cast<QPageSize>(sizes->currentData()).id() == *paper))
                << "the queue offers no such paper";
            if (QPushButton* ok = buttonOf(properties, QDialogButtonBox::Ok)) {
                ok->click();
            } else {
                ADD_FAILURE() << "the printer properties have no OK button";
                properties.close();
            }
        });
        auto* open = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        if (!open) {
            ADD_FAILURE() << "the print dialog has no properties button";
            dialog.reject();
            return;
        }
        open->click();
        pressPrint(dialog);
    };
}

// The operator chooses the paper in the printer's properties, accepts them, and then cancels
// the print dialog.
std::function<void(QPrintDialog&)> chosenThenCancelled(QPageSize::PageSizeId paper)
{
    return [paper](QPrintDialog& dialog) {
        onNextModal("QPrintPropertiesDialog", [paper](QWidget& properties) {
            auto* sizes = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            for (int i = 0; sizes && i < sizes->count(); ++i) {
                if (qvariant_cast<QPageSize>(sizes->itemData(i)).id() == paper) {
                    sizes->setCurrentIndex(i);
                }
            }
            if (QPushButton* ok = buttonOf(properties, QDialogButtonBox::Ok)) {
                ok->click();
            } else {
                properties.close();
            }
        });
        if (auto* open = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) {
            open->click();
        } else {
            ADD_FAILURE() << "the print dialog has no properties button";
        }
        dialog.reject();
    };
}

class ReportPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!system.ok()) {
            GTEST_SKIP() << "no print system of the test's own: " << system.failure().toStdString();
        }
        data.addNumbered(40);
        data.open();
    }

    // Adds the queue the report goes to; its default paper is never the report's.
    void addQueue(const QString& name, const QString& defaultPaper)
    {
        ASSERT_TRUE(system.addQueue(name, defaultPaper)) << system.failure().toStdString();
    }

    // What the queue printed: each page's paper as its lines read, after its only job printed.
    std::vector<QSizeF> printedPages(const QString& queue)
    {
        if (!system.waitUntilPrinted(queue, 1)) {
            ADD_FAILURE() << "the job did not print on " << queue.toStdString();
            return {};
        }
        return PdfPagesAsRead(system.output(queue));
    }

    // What the queue printed is what the preview showed: as many pages, each on the preview's
    // paper, each with the texts of the report laid out on that paper.
    void expectPrintedAsShown(const QString& queue, const Report& report,
                              const RenderedReport& pages, const QPageLayout& shown)
    {
        const RenderedReport laid = report.render(pages.printedAt, shown);
        const std::vector<QSizeF> printed = printedPages(queue);
        EXPECT_EQ(int(printed.size()), laid.pageCount());
        const QSizeF paper = paperOf(shown);
        for (std::size_t p = 0; p < printed.size(); ++p) {
            EXPECT_TRUE(samePaper(printed[p], paper))
                << "page " << p + 1 << ": " << printed[p].width() << " × " << printed[p].height()
                << " pt, the preview's " << paper.width() << " × " << paper.height() << " pt";
        }
        const auto words = PdfWordsOf(system.output(queue));
        ASSERT_TRUE(words.has_value());
        for (std::size_t p = 0; p < words->size() && int(p) < laid.pageCount(); ++p) {
            // A font may map a glyph to its radical's compatibility character (⼩ for 小).
            QString read;
            for (const PdfWord& word : (*words)[p]) {
                read += word.text;
            }
            read = read.normalized(QString::NormalizationForm_KC);
            for (QString text : laid.page(int(p) + 1).texts()) {
                text = text.remove(u' ').remove(u'\n').normalized(QString::NormalizationForm_KC);
                EXPECT_TRUE(read.contains(text))
                    << "page " << p + 1 << " lacks " << text.toStdString();
            }
        }
    }

    PrintSystem system;
    ProductData data;
    ScriptedDialogHost dialogs;
};

} // namespace

// What prints from the preview is the paper the preview showed: the report's own paper and
// orientation on a queue whose default paper is another, when the operator changed nothing
// in the print dialog (nor in the printer's properties, nor in the preview's page setup, which
// open on that paper whatever its size); pages and breaks as in the preview.
TEST_F(ReportPrint, ThePreviewPrintsOnTheReportsOwnPaper)
{
    const struct {
        const char* queue;
        const char* queueDefault;
        QPageSize paper;
        QPageLayout::Orientation orientation;
        std::function<void(QPrintDialog&)> answer;
        InPreview before;
    } cases[] = {
        {"ticket", "A4", QPageSize(QPageSize::A5), QPageLayout::Landscape, pressPrint, {}},
        {"ticketproperties",
         "A4",
         QPageSize(QPageSize::A5),
         QPageLayout::Landscape,
         inProperties(std::nullopt),
         {}},
        {"ticketpagesetup", "A4", QPageSize(QPageSize::A5), QPageLayout::Landscape, pressPrint,
         pageSetupUnchanged},
        {"returnslip",
         "Letter",
         QPageSize(QSizeF(211.9, 100), QPageSize::Millimeter),
         QPageLayout::Portrait,
         pressPrint,
         {}},
        {"returnslipproperties",
         "Letter",
         QPageSize(QSizeF(211.9, 100), QPageSize::Millimeter),
         QPageLayout::Portrait,
         inProperties(std::nullopt),
         {}},
        {"returnslippagesetup", "Letter", QPageSize(QSizeF(211.9, 100), QPageSize::Millimeter),
         QPageLayout::Portrait, inProperties(std::nullopt), pageSetupUnchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QString::fromLatin1(c.queue);
        addQueue(queue, QString::fromLatin1(c.queueDefault));
        Report report;
        buildTicket(report, data.source(), c.paper, c.orientation);
        const RenderedReport pages = report.render();
        ASSERT_GE(pages.pageCount(), 2);

        const Shown shown = printFromPreview(report, pages, c.answer, c.before);

        EXPECT_TRUE(samePaper(paperOf(shown.layout), paperOf(pages.pageLayout)));
        EXPECT_TRUE(shown.notice.isEmpty()) << shown.notice.toStdString();
        expectPrintedAsShown(queue, report, pages, pages.pageLayout);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastMessage().text.toStdString();
    }
}

// A paper the operator chose in the print dialog is what prints, the report laid out again
// for it.
TEST_F(ReportPrint, APaperChosenInThePrintDialogIsLaidOutForIt)
{
    addQueue(QStringLiteral("counter"), QStringLiteral("A4"));
    Report report;
    buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
    const RenderedReport pages = report.render();
    QPageLayout chosen = pages.pageLayout;
    chosen.setPageSize(QPageSize(QPageSize::Letter));
    const RenderedReport relaid = report.render(pages.printedAt, chosen);

    printFromPreview(report, pages, inProperties(QPageSize::Letter));

    const std::vector<QSizeF> printed = printedPages(QStringLiteral("counter"));
    ASSERT_EQ(int(printed.size()), relaid.pageCount());
    for (const QSizeF& page : printed) {
        EXPECT_TRUE(samePaper(page, paperOf(chosen)))
            << page.width() << " × " << page.height() << " pt";
    }
}

// A job the queue does not take (it accepts no jobs, as a printer out of paper or taken
// offline) is told to the operator, from the preview and from the direct print, and no job
// exists; a stopped queue that holds the job says nothing and prints it once it starts.
TEST_F(ReportPrint, AJobTheQueueRefusesIsToldNotPrinted)
{
    const QString queue = QStringLiteral("front");
    addQueue(queue, QStringLiteral("A4"));
    Report report;
    buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
    const RenderedReport pages = report.render();
    ASSERT_TRUE(system.admin(QStringLiteral("cupsreject"), {queue}))
        << system.failure().toStdString();

    printFromPreview(report, pages, pressPrint);
    const bool printed = reportHost().print(report, pages);

    EXPECT_FALSE(printed);
    EXPECT_TRUE(system.jobs(queue).empty());
    ASSERT_EQ(dialogs.messages().size(), 2u) << dialogs.messageTexts().join(u'\n').toStdString();
    for (const ScriptedDialogHost::Message& told : dialogs.messages()) {
        EXPECT_EQ(told.caption, QStringLiteral("打印警告"));
        EXPECT_EQ(told.icon, MsgIcon::Warning);
        EXPECT_TRUE(told.text.contains(QStringLiteral("打印机“front”没有接收")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("然后重新打印"))) << told.text.toStdString();
    }

    dialogs.clearMessages();
    ASSERT_TRUE(system.admin(QStringLiteral("cupsaccept"), {queue}));
    ASSERT_TRUE(system.admin(QStringLiteral("cupsdisable"), {queue}));
    EXPECT_TRUE(reportHost().print(report, pages));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastMessage().text.toStdString();
    const std::vector<PrintSystem::Job> held = system.jobs(queue);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_LT(held.front().state, int(IPP_JSTATE_STOPPED)) << "the stopped queue holds it";
    ASSERT_TRUE(system.admin(QStringLiteral("cupsenable"), {queue}));
    EXPECT_EQ(int(printedPages(queue).size()), pages.pageCount());
}

// A queue that lacks the report's paper (a ticket printer's 80 mm roll, a printer with only
// Letter) is met in the preview: it shows the report laid out on the queue's paper and says
// which, and the print from there, and the direct print, come out as it showed.
TEST_F(ReportPrint, AQueueWithoutTheReportsPaperPrintsWhatThePreviewShows)
{
    const struct {
        const char* queue;
        const char* paper;
        QSizeF sheet; // points, as the lines read
    } cases[] = {
        {"roll80", "Roll80", QSizeF(226.77, 841.89)},
        {"letteronly", "Letter", QSizeF(792, 612)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QString::fromLatin1(c.queue);
        ASSERT_TRUE(system.addQueue(queue, QString::fromLatin1(c.paper),
                                    {QString::fromLatin1(c.paper)}, false))
            << system.failure().toStdString();
        Report report;
        buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
        const RenderedReport pages = report.render();

        const Shown shown = printFromPreview(report, pages, pressPrint);

        EXPECT_TRUE(samePaper(paperOf(shown.layout), c.sheet))
            << paperOf(shown.layout).width() << " × " << paperOf(shown.layout).height() << " pt";
        EXPECT_EQ(shown.pages, report.render(pages.printedAt, shown.layout).pageCount());
        EXPECT_TRUE(shown.notice.contains(QStringLiteral("打印机“%1”没有").arg(queue)))
            << shown.notice.toStdString();
        EXPECT_TRUE(shown.notice.contains(QStringLiteral("A5"))) << shown.notice.toStdString();
        expectPrintedAsShown(queue, report, pages, shown.layout);

        // The direct print takes the same paper, laid out alike.
        ASSERT_TRUE(QFile::remove(system.output(queue)));
        EXPECT_TRUE(reportHost().print(report, pages));
        ASSERT_TRUE(system.waitUntilPrinted(queue, 2));
        const std::vector<QSizeF> direct = PdfPagesAsRead(system.output(queue));
        EXPECT_EQ(int(direct.size()), shown.pages);
        for (const QSizeF& page : direct) {
            EXPECT_TRUE(samePaper(page, c.sheet)) << page.width() << " × " << page.height();
        }
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastMessage().text.toStdString();
    }
}

// A paper chosen in the properties of a print dialog that was then cancelled leaves nothing
// behind: the next print, with no change, prints on the preview's paper.
TEST_F(ReportPrint, ACancelledPrintDialogLeavesNothingBehind)
{
    const QString queue = QStringLiteral("desk");
    addQueue(queue, QStringLiteral("A4"));
    Report report;
    buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
    const RenderedReport pages = report.render();

    printFromPreview(report, pages, {chosenThenCancelled(QPageSize::A4), pressPrint});

    expectPrintedAsShown(queue, report, pages, pages.pageLayout);
    EXPECT_EQ(system.jobs(queue).size(), 1u);
}

// A print system that takes connections and answers nothing (a scheduler hung) does not
// hold the desk: the preview, its print button and the direct print each come back within
// a few seconds and tell the operator, and nothing is printed.
TEST_F(ReportPrint, APrintSystemThatDoesNotAnswerIsTold)
{
    const QString queue = QStringLiteral("hung");
    addQueue(queue, QStringLiteral("A4"));
    Report report;
    buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
    const RenderedReport pages = report.render();
    // Far below the minutes the print client waits by itself, far above the bound.
    constexpr qint64 FrozenMs = 30000;

    QElapsedTimer taken;
    taken.start();
    bool dialogOpened = false;
    onNextModal("QPrintPreviewDialog", [this, &dialogOpened](QWidget& preview) {
        system.stop();
        press(preview, "Print");
        dialogOpened = QApplication::activeModalWidget() != &preview;
        system.resume();
        preview.close();
    });
    reportHost().preview(report, pages);
    EXPECT_FALSE(dialogOpened);

    system.stop();
    reportHost().preview(report, pages);
    const bool printed = reportHost().print(report, pages);
    system.resume();

    EXPECT_FALSE(printed);
    EXPECT_LT(taken.elapsed(), FrozenMs);
    ASSERT_EQ(dialogs.messages().size(), 3u) << dialogs.messageTexts().join(u'\n').toStdString();
    for (const ScriptedDialogHost::Message& told : dialogs.messages()) {
        EXPECT_EQ(told.caption, QStringLiteral("打印警告"));
        EXPECT_TRUE(told.text.contains(QStringLiteral("打印系统没有响应")))
            << told.text.toStdString();
    }
    EXPECT_TRUE(system.jobs(queue).empty());
}

// A queue's refusal is told in the operator's words: why in Chinese, with the queue's own
// state message where it has one, and not the print client's English.
TEST_F(ReportPrint, ARefusalSaysWhyInTheOperatorsWords)
{
    const struct {
        const char* queue;
        QStringList reject; // the arguments of the refusal
        const char* said;
    } cases[] = {
        {"outofpaper", {QStringLiteral("-r"), QStringLiteral("缺纸")}, "缺纸"},
        {"refusing", {}, "打印机现在不接收打印任务"},
    };
    Report report;
    buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
    const RenderedReport pages = report.render();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QString::fromLatin1(c.queue);
        addQueue(queue, QStringLiteral("A4"));
        ASSERT_TRUE(system.admin(QStringLiteral("cupsreject"), c.reject + QStringList{queue}))
            << system.failure().toStdString();
        dialogs.clearMessages();

        EXPECT_FALSE(reportHost().print(report, pages));

        ASSERT_EQ(dialogs.messages().size(), 1u);
        const QString told = dialogs.lastMessage().text;
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.said))) << told.toStdString();
        EXPECT_FALSE(
            QString(told).remove(queue).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << told.toStdString();
    }
}

// A ticket printer's roll beside an office printer, either the default: the operator who picks
// the other in the print dialog sees the report first as it prints there (on its own paper at
// the office printer, on the roll at the ticket printer), told which printer and paper the
// preview now shows, and nothing prints yet; the next print, with no change, prints there
// what the preview then shows, and nothing prints on the first.
TEST_F(ReportPrint, AnotherPrinterChosenInThePrintDialogIsShownBeforeItPrints)
{
    const struct {
        const char* first;  // the default, where the preview opens
        bool firstIsRoll;   // the ticket printer, else the office printer
        const char* picked; // the other
        QSizeF sheet;       // the paper the report takes on the printer picked, in points
        const char* size;   // its size in the notice
    } cases[] = {
        {"till", true, "office", QSizeF(595.28, 419.53), "148×210 毫米"},
        {"office2", false, "till2", QSizeF(226.77, 841.89), "297 毫米"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        const QString first = QString::fromLatin1(c.first);
        const QString picked = QString::fromLatin1(c.picked);
        // The queue added last is the default.
        for (const auto& [queue, roll] :
             {std::pair(picked, !c.firstIsRoll), {first, c.firstIsRoll}}) {
            if (roll) {
                ASSERT_TRUE(system.addQueue(queue, QStringLiteral("Roll80"),
                                            {QStringLiteral("Roll80")}, false))
                    << system.failure().toStdString();
            } else {
                addQueue(queue, QStringLiteral("A4"));
            }
        }
        Report report;
        buildTicket(report, data.source(), QPageSize(QPageSize::A5), QPageLayout::Landscape);
        const RenderedReport pages = report.render();

        std::vector<Shown> after;
        const Shown shown =
            printFromPreview(report, pages, {pickPrinter(picked), pressPrint}, {}, &after);

        ASSERT_EQ(after.size(), 2u);
        const Shown& anew = after.front();
        EXPECT_FALSE(samePaper(paperOf(shown.layout), c.sheet));
        EXPECT_FALSE(anew.closed) << "the first print printed what the preview did not show";
        EXPECT_TRUE(samePaper(paperOf(anew.layout), c.sheet))
            << paperOf(anew.layout).width() << " × " << paperOf(anew.layout).height() << " pt";
        EXPECT_EQ(anew.pages, report.render(pages.printedAt, anew.layout).pageCount());
        EXPECT_TRUE(anew.notice.contains(QStringLiteral("打印机“%1”").arg(picked)))
            << anew.notice.toStdString();
        EXPECT_TRUE(anew.notice.contains(QString::fromUtf8(c.size))) << anew.notice.toStdString();
        EXPECT_TRUE(after.back().closed) << "the second print did not print";
        expectPrintedAsShown(picked, report, pages, anew.layout);
        EXPECT_EQ(system.jobs(picked).size(), 1u);
        EXPECT_TRUE(system.jobs(first).empty());
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastMessage().text.toStdString();
    }
}
