#include "LineFormKit.h"
#include "WindowSettle.h"

#include <QtWidgets/QApplication>

namespace
{

using LineFormsOnDisplay = LineFormTest;

} // namespace

// At the counter one handset after another: every line form, shown three times in one
// editor on the screen and left each time by a click on 取消, opens with the focus in its
// code field, the field empty, and a scanned code with Enter makes the line as the form's
// own keys say. A form that takes no code opens where its lines are chosen, each time.
TEST_F(LineFormsOnDisplay, EveryShowingTakesTheNextScannedCode)
{
    readyForEveryLineForm();
    for (const LineFormCase& c : everyLineForm()) {
        SCOPED_TRACE(c.name);
        scanEveryShowing(c, [](Form& form) {
            ASSERT_TRUE(SettleOnScreen(form));
            // The window manager hands the form the keyboard: then the focus stands where
            // the showing put it.
            ASSERT_TRUE(WaitUntil([&] {
                return QApplication::activeWindow() == &form && QApplication::focusWidget();
            }));
        });
    }
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}
