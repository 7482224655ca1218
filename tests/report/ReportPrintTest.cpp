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
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <cups/ipp.h>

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

// Presses 打印 in the preview window, where the print dialog opens; `answer` answers it.
void printFromPreview(const Report& report, const RenderedReport& pages,
                      std::function<void(QPrintDialog&)> answer)
{
    onNextModal("QPrintPreviewDialog", [answer](QWidget& preview) {
        onNextModal("QPrintDialog",
                    [answer](QWidget& dialog) { answer(static_cast<QPrintDialog&>(dialog)); });
        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : preview.findChildren<QAction*>()) {
            if (action->text() == print) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "the preview window has no print button";
        preview.close();
    });
    reportHost().preview(report, pages);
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

    PrintSystem system;
    ProductData data;
    ScriptedDialogHost dialogs;
};

} // namespace

// What prints from the preview is the paper the preview showed: the report's own paper and
// orientation on a queue whose default paper is another, when the operator changed nothing
// in the print dialog (nor in the printer's properties, which open on that paper); pages and
// breaks as in the preview.
TEST_F(ReportPrint, ThePreviewPrintsOnTheReportsOwnPaper)
{
    const struct {
        const char* queue;
        const char* queueDefault;
        QPageSize paper;
        QPageLayout::Orientation orientation;
        std::function<void(QPrintDialog&)> answer;
    } cases[] = {
        {"ticket", "A4", QPageSize(QPageSize::A5), QPageLayout::Landscape, pressPrint},
        {"ticketproperties", "A4", QPageSize(QPageSize::A5), QPageLayout::Landscape,
         inProperties(std::nullopt)},
        {"returnslip", "Letter", QPageSize(QSizeF(211.9, 100), QPageSize::Millimeter),
         QPageLayout::Portrait, pressPrint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QString::fromLatin1(c.queue);
        addQueue(queue, QString::fromLatin1(c.queueDefault));
        Report report;
        buildTicket(report, data.source(), c.paper, c.orientation);
        const RenderedReport pages = report.render();
        ASSERT_GE(pages.pageCount(), 2);

        printFromPreview(report, pages, c.answer);

        const std::vector<QSizeF> printed = printedPages(queue);
        EXPECT_EQ(int(printed.size()), pages.pageCount());
        const QSizeF paper = paperOf(pages.pageLayout);
        for (std::size_t p = 0; p < printed.size(); ++p) {
            EXPECT_TRUE(samePaper(printed[p], paper))
                << "page " << p + 1 << ": " << printed[p].width() << " × " << printed[p].height()
                << " pt, the preview's " << paper.width() << " × " << paper.height() << " pt";
        }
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
