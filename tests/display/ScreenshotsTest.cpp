#include "PurchaseTestKit.h"
#include "WindowSettle.h"

#include "core/Unitdm1.h"
#include "core/Unitqoru.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unittjcgz1.h"
#include "sales/Unitxshz1.h"
#include "sales/Unitxsmx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

namespace
{

// Every window shown settled on the display and painted.
void settle()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            SettleOnScreen(*window);
        }
    }
    QApplication::processEvents();
}

// The whole screen as the person at it sees it (with the window manager's frames).
void shoot(const char* name)
{
    settle();
    const QString folder = qEnvironmentVariable("QUENDRA_SHOTS");
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

class Screenshots : public PurchaseTest
{
};

} // namespace

// Not a check: run by hand under a display with QUENDRA_SHOTS set
// (--gtest_also_run_disabled_tests) to look at the forms as they show.
TEST_F(Screenshots, DISABLED_FormsOnTheDisplay)
{
    ASSERT_FALSE(qEnvironmentVariable("QUENDRA_SHOTS").isEmpty());
    supplier(QStringLiteral("华强通讯"));
    warehouse(QStringLiteral("一号库"));
    staff(QStringLiteral("张三"));
    product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), yuan(1000));
    const QString number =
        DocumentNumber::Prefill(QStringLiteral("CGRK"), QDate::currentDate()) + QStringLiteral("1");
    for (const char* code : {"860001000000123", "860001000000124"}) {
        db().execute(
            QStringLiteral("INSERT INTO cgzwc (dh, gg, sl, dj, je, dw, lb, pp, ys, zk, ch, bj, "
                           "pz, bz) VALUES (?, 'N95', 1, 10000000, 10000000, '部', '手机', "
                           "'诺基亚', '黑', 100, ?, 'dz', '标配', '')"),
            {number, QString::fromLatin1(code)});
    }
    reopenAll();

    // The main window with the pointer on a navigation button.
    scriptAdministratorLogin();
    Fmain->show();
    settle();
    auto* purchasing = qobject_cast<QWidget*>(Fmain->control(QStringLiteral("SpeedButton50")));
    ASSERT_NE(purchasing, nullptr);
    QCursor::setPos(purchasing->mapToGlobal(purchasing->rect().center()));
    shoot("main-window-hover");
    QCursor::setPos(0, 0);

    // The receipt list after a commit and 关闭 from the number field.
    dialogs().queueModal([&](Form& list) {
        list.show();
        dialogs().queueModal([&](Form& editor) {
            editor.show();
            settle();
            EXPECT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox1, QStringLiteral("华强通讯")));
            EXPECT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox2, QStringLiteral("一号库")));
            EXPECT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox3, QStringLiteral("张三")));
            EXPECT_TRUE(Operator::type(Ftjcgz->Edit1, number));
            Ftjcgz->RecomputeMoney();
            EXPECT_TRUE(Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("付讫")));
            EXPECT_TRUE(Operator::click(Ftjcgz->BitBtn2));
            // 关闭 takes the focus from the number field, as the operator's click does.
            Ftjcgz->BitBtn1->setFocus();
            Ftjcgz->BitBtn1->click();
            editor.hide();
            return int(mrNone);
        });
        EXPECT_TRUE(Operator::click(Fcgzw->BitBtn1));
        shoot("receipt-list-after-commit");
        list.hide();
        return int(mrCancel);
    });
    ShowModal(*Fcgzw);

    // A summary form with its tick boxes.
    dialogs().queueModal([&](Form& form) {
        form.show();
        shoot("sales-summary");
        form.hide();
        return int(mrCancel);
    });
    ShowModal(*Fxshz1);

    // The sales line form over the stock of the warehouse.
    DM1->AQkcfx1->reopenWith(QStringLiteral("SELECT * FROM kcfx"));
    dialogs().queueModal([&](Form& form) {
        form.show();
        shoot("sales-line-form");
        form.hide();
        return int(mrCancel);
    });
    ShowModal(*Fxsmx1);
    Fmain->hide();
    dialogs().clearScripts();
    dialogs().clearMessages();
}
