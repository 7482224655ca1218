#include "Fixture.h"
#include "WindowSettle.h"

#include "core/Unitqoru.h"

#include "forms/Form.h"
#include "report/Report.h"
#include "report/ReportHost.h"

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace
{

// Places and sizes are the window manager's: the cases run under the test command, which
// starts one, and read what the X server shows.
class OperatorPlacement : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        if (!UnderWindowManager()) {
            GTEST_SKIP() << "places are the window manager's: run under the test command";
        }
        ASSERT_TRUE(server.ok());
    }
    // The main window shown as after the login, where the manager put it.
    bool showMainWindow()
    {
        scriptAdministratorLogin();
        Fmain->show();
        return server.settle(*Fmain);
    }

    const ServerView server;
};

// Named apart: the display test's files may build as one unit.
namespace placement
{

// What the operator does to a window through the window manager, as a tool on the
// display does it.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QString idOf(const QWidget& window)
{
    return QString::number(quintptr(window.winId()));
}

// A form of a described size with a text on it.
class SizedForm : public Form
{
public:
    SizedForm()
    {
        setWindowFlag(Qt::WindowMinimizeButtonHint);
        text = new QLabel(QStringLiteral("一段文字"), this);
        (new QVBoxLayout(this))->addWidget(text);
        setClientSize(400, 300);
    }
    QLabel* text = nullptr;
};

} // namespace placement
} // namespace

// The main window the operator moved half off the screen stays there while its clock
// ticks (each tick a new text on it).
TEST_F(OperatorPlacement, TheMainWindowStaysWhereTheOperatorMovedIt)
{
    using namespace placement;
    ASSERT_TRUE(showMainWindow());
    const QRect area = Fmain->screen()->availableGeometry();
    const QRect before = server.client(*Fmain);
    const int x = area.left() - before.width() / 3;
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), idOf(*Fmain), QString::number(x),
                         QString::number(before.y())}));
    ASSERT_TRUE(WaitUntil([&] { return server.client(*Fmain).x() < area.left(); }))
        << "the window manager never moved the window";
    const QRect moved = server.client(*Fmain);
    EXPECT_EQ(moved.size(), before.size()) << "moved " << moved.x() << " " << moved.width();
    QLabel* clock = Fmain->StatusPanels[1];
    for (int tick = 0; tick < 2; ++tick) {
        const QString shown = clock->text();
        ASSERT_TRUE(WaitUntil([&] { return clock->text() != shown; }));
    }
    QApplication::processEvents();
    EXPECT_TRUE(WaitUntil([&] { return Fmain->geometry() == moved; }));
    EXPECT_EQ(server.client(*Fmain), moved);
    EXPECT_EQ(Fmain->geometry(), moved);
    Fmain->hide();
    dialogs().clearScripts();
}

// A form the operator made smaller than its described size keeps the operator's size
// when a text on it changes.
TEST_F(OperatorPlacement, AFormTheOperatorMadeSmallerKeepsItsSize)
{
    using namespace placement;
    SizedForm form;
    form.show();
    ASSERT_TRUE(server.settle(form));
    ASSERT_EQ(form.size(), QSize(400, 300));
    const QSize smaller(350, 250);
    ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), idOf(form), QString::number(smaller.width()),
                         QString::number(smaller.height())}));
    ASSERT_TRUE(WaitUntil([&] { return form.size() == smaller; }))
        << "the window manager never sized the form";
    form.text->setText(QStringLiteral("另一段文字"));
    QApplication::sendPostedEvents(); // the layout request of the new text
    QApplication::processEvents();
    EXPECT_EQ(form.size(), smaller);
    EXPECT_TRUE(WaitUntil([&] { return server.client(form).size() == form.size(); }));
    EXPECT_EQ(server.client(form).size(), smaller);
    form.hide();
}

// The print preview stands inside the screen's available area, its frame included.
TEST_F(OperatorPlacement, ThePrintPreviewStandsOnTheScreen)
{
    using namespace placement;
    ASSERT_TRUE(showMainWindow());
    Fmain->activateWindow();
    const Report report;
    const RenderedReport pages = report.render();
    QRect frame;
    QRect area;
    bool settled = false;
    QTimer look;
    QDeadlineTimer bound(WindowSystemBound);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview) {
            return;
        }
        const QWindow* handle = preview->windowHandle();
        settled = handle && handle->isExposed() && server.client(*preview) == preview->geometry() &&
                  !server.frame(*preview).isNull();
        if (settled || bound.hasExpired()) {
            frame = server.framed(*preview);
            area = preview->screen()->availableGeometry();
            preview->reject();
        }
    });
    look.start(20);
    setReportHost(nullptr);
    reportHost().preview(report, pages);
    setReportHost(&reports());
    look.stop();
    Fmain->hide();
    dialogs().clearScripts();
    ASSERT_TRUE(settled) << "the preview was not shown within the bound";
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.width() << " × " << frame.height() << " at (" << frame.x() << ", "
        << frame.y() << ") beyond " << area.width() << " × " << area.height();
}

// After a change of the screen's available area (another resolution, a panel that came),
// the main window the operator had moved half off the screen stands on it again, moved just
// far enough; a form that was wholly on the screen stays where it was.
TEST_F(OperatorPlacement, AChangedScreenAreaKeepsTheWindowsOnTheScreen)
{
    using namespace placement;
    ASSERT_TRUE(showMainWindow());
    SizedForm form;
    form.show();
    ASSERT_TRUE(server.settle(form));
    const QRect formBefore = form.geometry();
    QScreen* screen = Fmain->screen();
    const QRect area = screen->availableGeometry();
    const QRect before = server.client(*Fmain);
    const int x = area.left() - before.width() / 3;
    ASSERT_TRUE(xdotool({QStringLiteral("windowmove"), idOf(*Fmain), QString::number(x),
                         QString::number(before.y())}));
    ASSERT_TRUE(WaitUntil([&] { return server.client(*Fmain).x() < area.left(); }))
        << "the window manager never moved the window";
    ASSERT_TRUE(WaitUntil([&] { return Fmain->geometry().x() < area.left(); }))
        << "the program never heard of the move";
    Q_EMIT screen->availableGeometryChanged(area);
    EXPECT_TRUE(WaitUntil([&] { return server.client(*Fmain).x() >= area.left(); }))
        << "still at " << server.client(*Fmain).x();
    EXPECT_EQ(server.client(*Fmain).y(), before.y());
    EXPECT_EQ(form.geometry(), formBefore);
    form.hide();
    Fmain->hide();
    dialogs().clearScripts();
}
