#include "Fixture.h"
#include "WindowSettle.h"

#include "core/CommandRoutes.h"
#include "core/Unitdl1.h"
#include "core/Unitqoru.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QDeadlineTimer>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <map>

namespace
{

class NavigationHover : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        Fdl1->LoginAttemptCount = 0;
        scriptAdministratorLogin();
        Fmain->show();
        ASSERT_TRUE(SettleOnScreen(*Fmain));
    }
    void TearDown() override
    {
        Fmain->hide();
        QCursor::setPos(0, 0);
        QApplication::processEvents();
        dialogs().clearScripts();
        QuendraTest::TearDown();
    }
};

int luminance(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// How many pixels of the button stand out from its background (its most common
// colour) by at least a readable difference of brightness.
int readablePixels(QAbstractButton& button)
{
    const QImage image = button.grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            background = colour;
        }
    }
    int readable = 0;
    for (const auto& [colour, n] : counts) {
        if (std::abs(luminance(colour) - luminance(background)) >= 100) {
            readable += n;
        }
    }
    return readable;
}

} // namespace

// The navigation buttons keep their label readable on the column's blue: plain, under
// the pointer (moved there on the display) and pressed.
TEST_F(NavigationHover, LabelsStayReadable)
{
    for (const CommandPanel& panel : CommandPanels()) {
        SCOPED_TRACE(panel.navigationButton.toStdString());
        auto* button = qobject_cast<QAbstractButton*>(Fmain->control(panel.navigationButton));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return button->isVisible(); }));
        // The label's strokes: a few dozen pixels at least.
        const int plain = readablePixels(*button);
        EXPECT_GE(plain, 40);

        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        ASSERT_TRUE(WaitUntil([&] { return button->underMouse(); }));
        EXPECT_GE(readablePixels(*button), plain / 2) << "hovered";

        button->setDown(true);
        EXPECT_GE(readablePixels(*button), plain / 2) << "pressed";
        button->setDown(false);
    }
}
