#include "PurchaseTestKit.h"
#include "WindowSettle.h"

#include "basic/Unitghsxx1.h"
#include "core/Unitdl1.h"
#include "accounts/Unittjygz.h"
#include "purchase/Unittjcgtk1.h"
#include "purchase/Unittjcgz1.h"
#include "sales/Unittjxst1.h"
#include "sales/Unittjxsz1.h"
#include "stock/Unittjjtz1.h"
#include "stock/Unittjwxz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDeadlineTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QCursor>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

using FieldsOnDisplay = QuendraTest;
using GridTips = PurchaseTest;

// Named apart: the display test's files may build as one unit.
namespace fields
{

const QString ModelName = QStringLiteral("Wifi6 Office 路由器");

// Lets the window system paint what is pending.
void letPaint()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The pixels the X server shows of a control, as a tool on the display reads them.
QImage shownOf(const QWidget& control)
{
    const QPoint at = control.mapTo(control.window(), QPoint());
    return control.screen()
        ->grabWindow(control.window()->winId(), at.x(), at.y(), control.width(), control.height())
        .toImage();
}

// Whether the first `columns` columns of two images are alike.
bool sameStart(const QImage& a, const QImage& b, int columns)
{
    if (a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < columns; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace fields
} // namespace

// A read-only field too narrow for its text (a line form's 型号 after a code is found) shows
// it from its first letter, whatever the program did before: the text set again as it
// stood, the field made read-only after its text came, narrowed after it, filled before it
// showed, or a shorter text after a long one scrolled to its end. It draws its start as a
// field wide enough does.
TEST_F(FieldsOnDisplay, ANarrowReadOnlyFieldShowsItsTextFromTheFirstLetter)
{
    using namespace fields;
    struct Order {
        const char* name;
        std::function<void(Edit&, int narrow)> steps; // leaves the field read-only, narrow
    };
    const QString longer = ModelName + QStringLiteral(" 双频千兆无线企业级办公专用增强版");
    const std::vector<Order> orders = {
        {"its text set again as it stood",
         [&](Edit& field, int narrow) {
             field.resize(narrow, field.height());
             field.setText(ModelName);
             letPaint();
             field.setText(ModelName);
         }},
        {"made read-only after its text",
         [&](Edit& field, int narrow) {
             field.setGreyReadOnly(false);
             field.resize(narrow, field.height());
             field.setText(ModelName);
             letPaint();
             field.setGreyReadOnly(true);
         }},
        {"narrowed after its text",
         [&](Edit& field, int narrow) {
             field.setText(ModelName);
             letPaint();
             field.resize(narrow, field.height());
         }},
        {"filled twice before it showed",
         [&](Edit& field, int narrow) {
             field.hide();
             field.resize(narrow, field.height());
             field.setText(ModelName);
             field.setText(ModelName);
             field.show();
         }},
        {"a shorter text after a long one scrolled to its end",
         [&](Edit& field, int narrow) {
             field.setGreyReadOnly(false);
             field.resize(narrow, field.height());
             field.setText(longer);
             field.end(false);
             letPaint();
             field.setGreyReadOnly(true);
             field.setText(ModelName);
         }},
    };
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(600, 120);
    // Drawn alike, neither with the focus frame.
    const auto grey = [](Edit& edit) {
        edit.setGreyReadOnly(true);
        edit.setFocusPolicy(Qt::NoFocus);
    };
    auto* wide = new Edit(&window);
    grey(*wide);
    wide->setGeometry(10, 10, 500, 26);
    wide->setText(ModelName);
    window.show();
    ASSERT_TRUE(SettleOnScreen(window));
    // A few pixels short of the text's room.
    const int narrow = wide->fontMetrics().horizontalAdvance(ModelName);
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const auto field = std::make_unique<Edit>(&window);
        grey(*field);
        field->setGeometry(10, 60, 500, 26);
        field->show();
        letPaint();
        order.steps(*field, narrow);
        letPaint();
        ASSERT_FALSE(field->showsWholeText());
        EXPECT_TRUE(sameStart(shownOf(*field), shownOf(*wide), narrow - 8));
    }
}

// In the supplier list, a name its column cuts shows whole as its tooltip when the pointer
// rests on it; a name that fits shows none of its own.
TEST_F(GridTips, ACutCellShowsItsWholeTextAsItsTooltip)
{
    const QString cut = QStringLiteral("深圳市华强北电子市场通讯器材有限公司");
    const QString fits = QStringLiteral("甲");
    supplier(cut);
    supplier(fits);
    dialogs().queueModal([&](Form& list) {
        EXPECT_TRUE(SettleOnScreen(list));
        DBGrid& grid = *Fghsxx1->DBGrid1;
        const auto cellOf = [&](const QString& name) {
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.cellText(row, 1) == name) {
                    return grid.model()->index(row, 1);
                }
            }
            return QModelIndex();
        };
        const QModelIndex cutCell = cellOf(cut);
        const QModelIndex fitCell = cellOf(fits);
        EXPECT_TRUE(cutCell.isValid() && fitCell.isValid());
        const QRect cutRect = grid.visualRect(cutCell);
        EXPECT_LT(cutRect.width(), grid.fontMetrics().horizontalAdvance(cut));

        QCursor::setPos(grid.viewport()->mapToGlobal(cutRect.center()));
        EXPECT_TRUE(WaitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == cut; }))
            << QToolTip::text().toStdString();

        // What the pointer resting on the fitting cell asks, once the cut cell's tip is gone.
        const QPoint at = grid.visualRect(fitCell).center();
        QCursor::setPos(grid.viewport()->mapToGlobal(at));
        QToolTip::hideText();
        EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
        QHelpEvent rest(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &rest);
        EXPECT_TRUE(!QToolTip::isVisible() || QToolTip::text() == grid.toolTip())
            << QToolTip::text().toStdString();
        QToolTip::hideText();
        QCursor::setPos(0, 0);
        return int(mrCancel);
    });
    ShowModal(*Fghsxx1);
}

// The purchase editor's lookups of supplier, warehouse and handler: a name a closed lookup
// cuts shows whole as its tooltip when the pointer rests on it; a name that fits shows none
// of its own.
TEST_F(GridTips, ACutLookupShowsItsWholeTextAsItsTooltip)
{
    struct Lookup {
        DBLookupComboBox* TFtjcgz::*box;
        QString cut;
        QString fits;
    };
    const std::vector<Lookup> lookups = {
        {&TFtjcgz::DBLookupComboBox1, QStringLiteral("深圳市华强北电子市场通讯器材有限公司"),
         QStringLiteral("甲")},
        {&TFtjcgz::DBLookupComboBox2, QStringLiteral("华强北电子市场第三号仓库东区二层货架"),
         QStringLiteral("一号库")},
        {&TFtjcgz::DBLookupComboBox3,
         QStringLiteral("欧阳诸葛司马上官皇甫慕容端木东方公孙西门长孙宇文"),
         QStringLiteral("张三")},
    };
    supplier(lookups[0].cut);
    supplier(lookups[0].fits);
    warehouse(lookups[1].cut);
    warehouse(lookups[1].fits);
    staff(lookups[2].cut);
    staff(lookups[2].fits);
    dialogs().queueModal([&](Form& editor) {
        EXPECT_TRUE(SettleOnScreen(editor));
        for (const Lookup& l : lookups) {
            DBLookupComboBox& box = *(Ftjcgz->*l.box);
            SCOPED_TRACE(box.objectName().toStdString());
            EXPECT_TRUE(Operator::choose(&box, l.cut));
            EXPECT_FALSE(ComboShowsWholeText(box));
            QCursor::setPos(box.mapToGlobal(box.rect().center()));
            EXPECT_TRUE(WaitUntil([&] {
                return QToolTip::isVisible() && QToolTip::text() == l.cut;
            })) << QToolTip::text().toStdString();

            EXPECT_TRUE(Operator::choose(&box, l.fits));
            EXPECT_TRUE(ComboShowsWholeText(box));
            QToolTip::hideText();
            EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
            const QPoint at = box.rect().center();
            QHelpEvent rest(QEvent::ToolTip, at, box.mapToGlobal(at));
            QApplication::sendEvent(&box, &rest);
            EXPECT_TRUE(!QToolTip::isVisible() || QToolTip::text() != l.fits)
                << QToolTip::text().toStdString();
            QToolTip::hideText();
        }
        QCursor::setPos(0, 0);
        return int(mrCancel);
    });
    Ftjcgz->OpenForNew();
}

// Every document editor at its own width: each lookup of partner, warehouse and staff shows
// a fifteen-character name whole in its closed field, measured in its font on the display,
// where the form has the room; the header rows of the editors below are full at their
// width, and their lookups there give the whole name as their tooltip.
TEST_F(GridTips, EveryEditorsLookupsShowAFifteenCharacterNameWhole)
{
    const QStringList names = {
        QStringLiteral("深圳市华强北电子通讯器材总公司"), QStringLiteral("广州市天河区数码城手机批发中心"),
        QStringLiteral("华强北电子市场第三号仓库东二区"), QStringLiteral("欧阳诸葛司马上官皇甫慕容端木东")};
    supplier(names[0]);
    customer(names[1]);
    warehouse(names[2]);
    staff(names[3]);
    struct Editor {
        const char* name;
        std::function<Form*()> form;
        std::function<void()> open;
        QStringList full{}; // the lookups of a full header row
    };
    const QStringList partnerAndWarehouse = {QStringLiteral("DBLookupComboBox1"),
                                             QStringLiteral("DBLookupComboBox2")};
    const std::vector<Editor> editors = {
        {"Ftjcgz", [] { return Ftjcgz; }, [] { Ftjcgz->OpenForNew(); }, partnerAndWarehouse},
        {"Ftjcgtk1", [] { return Ftjcgtk1; }, [] { Ftjcgtk1->OpenForNew(); }, partnerAndWarehouse},
        {"Ftjxsz", [] { return Ftjxsz; }, [] { Ftjxsz->OpenForNew(); }, partnerAndWarehouse},
        {"Ftjxst", [] { return Ftjxst; }, [] { Ftjxst->OpenForNew(); }, partnerAndWarehouse},
        {"Ftjjtz", [] { return Ftjjtz; }, [] { Ftjjtz->OpenForNew(); }},
        {"Ftjwxz", [] { return Ftjwxz; }, [] { Ftjwxz->OpenForNew(); },
         {QStringLiteral("DBLookupComboBox1")}},
        {"Ftjygz", [] { return Ftjygz; }, [] { Ftjygz->OpenForNew(); }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        int checked = 0;
        dialogs().queueModal([&](Form& editor) {
            EXPECT_EQ(&editor, e.form());
            EXPECT_TRUE(SettleOnScreen(editor));
            for (DBLookupComboBox* box : editor.findChildren<DBLookupComboBox*>()) {
                if (!box->isVisible()) {
                    continue;
                }
                SCOPED_TRACE(box->objectName().toStdString());
                const bool chosen = std::any_of(names.begin(), names.end(), [box](const QString& n) {
                    return Operator::choose(box, n);
                });
                EXPECT_TRUE(chosen);
                EXPECT_EQ(box->currentText().size(), 15);
                ++checked;
                if (!e.full.contains(box->objectName())) {
                    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()),
                              ComboTextRoom(*box));
                    EXPECT_TRUE(ComboShowsWholeText(*box));
                    continue;
                }
                const QPoint at = box->rect().center();
                QHelpEvent rest(QEvent::ToolTip, at, box->mapToGlobal(at));
                QApplication::sendEvent(box, &rest);
                EXPECT_TRUE(WaitUntil([&] {
                    return QToolTip::isVisible() && QToolTip::text() == box->currentText();
                })) << QToolTip::text().toStdString();
                QToolTip::hideText();
            }
            return int(mrCancel);
        });
        e.open();
        EXPECT_GT(checked, 0);
    }
}

// The login's list of users drops down at its combo on the screen, as the X server shows
// both (the small screen's entry runs it too). The manager takes the frameless login in at
// the corner of the screen before it stands where the program put it; each showing is one
// more chance for the window to keep the corner's report.
TEST_F(FieldsOnDisplay, TheLoginsUserListDropsDownAtItsCombo)
{
    const ServerView server;
    ASSERT_TRUE(server.ok());
    for (int showing = 0; showing < 3; ++showing) {
        dialogs().queueModal([&](Form& login) {
            EXPECT_TRUE(server.settle(login));
            DBLookupComboBox& users = *Fdl1->DBLookupComboBox1;
            const QRect combo(server.client(login).topLeft() + users.mapTo(&login, QPoint()),
                              users.size());
            users.showPopup();
            QWidget& list = *users.view()->window();
            EXPECT_TRUE(WaitUntil([&] {
                return list.isVisible() && !server.client(list).isEmpty() &&
                       server.client(list) == list.geometry();
            }));
            const QRect shown = server.client(list);
            // Under the combo, or over it with the chosen user on the combo's place.
            EXPECT_EQ(shown.left(), combo.left());
            EXPECT_TRUE(shown.top() >= combo.top() - shown.height() &&
                        shown.top() <= combo.bottom() + 1)
                << "the list at " << shown.left() << "," << shown.top() << ", its combo at "
                << combo.left() << "," << combo.top();
            users.hidePopup();
            // The login ends only by its buttons.
            users.chooseTextAsOperator(administrator());
            Fdl1->Edit1->setText(QString::fromLatin1(AdminPassword));
            Fdl1->SpeedButton1->click();
            return Fdl1->modalResult();
        });
        ShowModal(*Fdl1);
    }
}
