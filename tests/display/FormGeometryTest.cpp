#include "Fixture.h"
#include "WindowSettle.h"

#include "core/FormRegistry.h"
#include "core/Unitdm1.h"
#include "core/Unitqoru.h"
#include "data/Dataset.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Form.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

#include <algorithm>
#include <functional>
#include <map>

namespace
{

using FormGeometry = QuendraTest;

// Named apart: the display test's files may build as one unit.
namespace geometry
{

// The longest code the shop keeps: a handset's serial number.
const QString LongestCode = QStringLiteral("860001000000012");
// A model name of twelve characters, capitals and digits as models have them.
const QString SampleModel = QStringLiteral("XC9000ProMax");
// The longest model or name a shop gives: twenty Chinese characters.
const QString LongName = QStringLiteral("星耀至尊典藏版旗舰增强型双卡双待全网通机");

bool insideItemView(const QWidget& control)
{
    for (const QWidget* w = control.parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w)) {
            return true;
        }
    }
    return false;
}

QRect rectIn(const QWidget& form, const QWidget& control)
{
    return QRect(control.mapTo(&form, QPoint(0, 0)), control.size());
}

// The first control shown in a row of a grid.
const QWidget* shownInRow(const QGridLayout& cells, int row)
{
    for (int column = 0; column < cells.columnCount(); ++column) {
        const QLayoutItem* item = cells.itemAtPosition(row, column);
        if (item && item->widget() && item->widget()->isVisible()) {
            return item->widget();
        }
    }
    return nullptr;
}

// A caption that names a serial, bar or goods code ("串号/条码/编码", "按串号/条码/编码查询").
bool namesCode(const QString& text)
{
    return text.contains(QStringLiteral("串号")) || text.contains(QStringLiteral("条码"));
}

// A caption of a search or filter field: "按型号搜索", "按客户查询", "按品牌分析"...
bool namesSearch(const QString& text)
{
    return text.startsWith(u'按');
}

// A caption of a field that shows or takes a stored model or name.
bool namesStored(const QString& text)
{
    for (const char16_t* word : {u"型号", u"名称", u"供应商", u"客户", u"品牌"}) {
        if (text.contains(QString::fromUtf16(word))) {
            return !namesCode(text);
        }
    }
    return false;
}

QString captionText(const QWidget& caption)
{
    if (auto* label = qobject_cast<const QLabel*>(&caption)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&caption)) {
        return button->text();
    }
    return {};
}

// The edits shown beside (or under) a caption the test names.
QList<QLineEdit*> captionedEdits(QWidget& form, const std::function<bool(const QString&)>& names)
{
    QList<QLineEdit*> edits;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        const QWidget* owner = edit->parentWidget();
        if (edit->isVisible() && !insideItemView(*edit) &&
            !qobject_cast<const QAbstractSpinBox*>(owner) &&
            !qobject_cast<const QComboBox*>(owner)) {
            edits << edit;
        }
    }
    QList<QLineEdit*> found;
    for (QWidget* caption : form.findChildren<QWidget*>()) {
        if (!caption->isVisible() || insideItemView(*caption) || !names(captionText(*caption))) {
            continue;
        }
        const QRect c = rectIn(form, *caption);
        QLineEdit* nearest = nullptr;
        int distance = 0;
        for (QLineEdit* edit : edits) {
            const QRect e = rectIn(form, *edit);
            int d = -1;
            if (e.left() >= c.right() - 1 && e.center().y() >= c.top() &&
                e.center().y() <= c.bottom()) {
                d = e.left() - c.right(); // beside it
            } else if (e.top() >= c.bottom() - 1 && e.left() < c.right() && e.right() > c.left()) {
                d = e.top() - c.bottom(); // under it
            }
            if (d >= 0 && d <= 40 && (!nearest || d < distance)) {
                nearest = edit;
                distance = d;
            }
        }
        if (nearest && !found.contains(nearest)) {
            found << nearest;
        }
    }
    return found;
}

// The edits the operator reads or types a code in: the edit beside (or under) a caption
// that names a code, and the data-bound edits of a code column.
QList<QLineEdit*> codeEdits(QWidget& form)
{
    QList<QLineEdit*> found = captionedEdits(form, namesCode);
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        auto* bound = qobject_cast<DBEdit*>(edit);
        if (bound && bound->isVisible() && !insideItemView(*bound) && !found.contains(edit) &&
            bound->dataField().startsWith(u"ch")) {
            found << edit;
        }
    }
    return found;
}

// The width an edit has for its text: its contents less its text margins and the two
// pixels the edit keeps free on either side.
int textRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

struct Faults {
    QStringList codes;
    QStringList searches;
    QStringList names;
    QStringList pairs;
    QStringList halves;
    QStringList frames;
    QStringList rows;
};

QString named(const QString& formClass, const QWidget& control)
{
    return formClass.mid(1) + u'.' + control.objectName();
}

// What one state of a shown form does wrong: a code edit too narrow for the longest code,
// a frame off the screen or larger than the form needs, a grid with room for fewer than
// three rows.
void check(const QString& formClass, const QString& mode, Form& form, Faults& faults)
{
    if (!form.isVisible()) {
        return; // it closed itself on showing
    }
    const QString where =
        mode.isEmpty() ? formClass : formClass + QStringLiteral(" (") + mode + u')';
    for (QLineEdit* edit : codeEdits(form)) {
        const int needed = edit->fontMetrics().horizontalAdvance(LongestCode);
        const int room = textRoom(*edit);
        if (room < needed) {
            faults.codes << QStringLiteral("%1: %2 is %3 px wide, its text %4 of %5 px")
                                .arg(where, named(formClass, *edit))
                                .arg(edit->width())
                                .arg(room)
                                .arg(needed);
        }
    }
    // A search or filter edit holds what its field takes: a model name of twelve characters.
    const QList<QLineEdit*> codes = codeEdits(form);
    for (QLineEdit* edit : captionedEdits(form, namesSearch)) {
        const int needed = edit->fontMetrics().horizontalAdvance(SampleModel);
        const int room = textRoom(*edit);
        if (!codes.contains(edit) && room < needed) {
            faults.searches << QStringLiteral("%1: %2 is %3 px wide, its text %4 of %5 px")
                                   .arg(where, named(formClass, *edit))
                                   .arg(edit->width())
                                   .arg(room)
                                   .arg(needed);
        }
    }
    // A field of a model or name shows the longest one whole, or (a read-only one) its start,
    // with the whole text as its tooltip.
    for (QLineEdit* edit : captionedEdits(form, namesStored)) {
        if (codes.contains(edit) || !qobject_cast<Edit*>(edit)) {
            continue;
        }
        const QString before = edit->text();
        edit->setText(LongName);
        const int needed = edit->fontMetrics().horizontalAdvance(LongName);
        const int room = textRoom(*edit);
        const bool tipped = edit->toolTip() == LongName;
        const bool fromStart = !edit->isReadOnly() || edit->cursorPosition() == 0;
        if (room < needed && !(tipped && fromStart)) {
            faults.names << QStringLiteral("%1: %2 shows %3 of %4 px, %5, %6")
                                .arg(where, named(formClass, *edit))
                                .arg(room)
                                .arg(needed)
                                .arg(tipped ? QStringLiteral("whole as its tooltip")
                                            : QStringLiteral("no tooltip"))
                                .arg(fromStart ? QStringLiteral("from its start")
                                               : QStringLiteral("its end"));
        }
        edit->setText(before);
    }
    // A form with a batch mode shows one pair of 提交 (保存) and 取消: the mode's own.
    bool batched = false;
    for (RadioGroup* group : form.findChildren<RadioGroup*>()) {
        for (int item = 0; item < group->count(); ++item) {
            batched = batched || group->button(item)->text() == QStringLiteral("批量录入");
        }
    }
    if (batched) {
        QStringList commits;
        QStringList cancels;
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (!button->isVisible() || insideItemView(*button)) {
                continue;
            }
            const QString text = button->text();
            if (text == QStringLiteral("提交") || text == QStringLiteral("保存") ||
                text == QStringLiteral("确定")) {
                commits << button->objectName();
            } else if (text == QStringLiteral("取消")) {
                cancels << button->objectName();
            }
        }
        if (commits.size() != 1 || cancels.size() != 1) {
            faults.pairs << QStringLiteral("%1: shows %2 and %3")
                                .arg(where, commits.join(u'/'), cancels.join(u'/'));
        }
    }
    // Two groups of rows side by side (a return line's returned and exchanged goods) put
    // each row at the height of its fellow.
    const QList<QGroupBox*> groups = form.findChildren<QGroupBox*>();
    for (QGroupBox* left : groups) {
        auto* leftCells = qobject_cast<QGridLayout*>(left->layout());
        for (QGroupBox* right : groups) {
            auto* rightCells = qobject_cast<QGridLayout*>(right->layout());
            if (!leftCells || !rightCells || !left->isVisible() || !right->isVisible() ||
                rectIn(form, *left).top() != rectIn(form, *right).top() ||
                rectIn(form, *left).right() >= rectIn(form, *right).left()) {
                continue;
            }
            const int rows = std::min(leftCells->rowCount(), rightCells->rowCount());
            for (int r = 0; r < rows; ++r) {
                const QWidget* a = shownInRow(*leftCells, r);
                const QWidget* b = shownInRow(*rightCells, r);
                if (a && b && rectIn(form, *a).top() != rectIn(form, *b).top()) {
                    faults.halves << QStringLiteral("%1: row %2 of %3 at y = %4, of %5 at %6")
                                         .arg(where)
                                         .arg(r + 1)
                                         .arg(left->title())
                                         .arg(rectIn(form, *a).top())
                                         .arg(right->title())
                                         .arg(rectIn(form, *b).top());
                }
            }
        }
    }
    const QRect screen = form.screen()->availableGeometry();
    // The frame the manager gives now, as settling read it: the widget's own may still hold
    // one read while the manager rebuilt the frame.
    const QMargins margins = form.windowHandle() ? form.windowHandle()->frameMargins() : QMargins();
    const QRect frame = form.geometry().marginsAdded(margins);
    if (!screen.contains(frame)) {
        faults.frames << QStringLiteral("%1: frame %2 × %3 at (%4, %5) is not inside %6 × %7")
                             .arg(where)
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(frame.x())
                             .arg(frame.y())
                             .arg(screen.width())
                             .arg(screen.height());
    }
    // In each mode it is no larger than it asks for, or than the least that shows the
    // controls of that mode.
    const QSize asked = form.clientSizeAsked();
    if (!asked.isEmpty() && form.layout() && !(form.windowState() & Qt::WindowMaximized)) {
        const QSize least = asked.expandedTo(form.layout()->totalMinimumSize());
        if (form.width() > least.width() + 1 || form.height() > least.height() + 1) {
            faults.frames << QStringLiteral(
                                 "%1: %2 × %3 where it asks for %4 × %5 and needs %6 × %7")
                                 .arg(where)
                                 .arg(form.width())
                                 .arg(form.height())
                                 .arg(asked.width())
                                 .arg(asked.height())
                                 .arg(form.layout()->totalMinimumSize().width())
                                 .arg(form.layout()->totalMinimumSize().height());
        }
    }
    for (DBGrid* grid : form.findChildren<DBGrid*>()) {
        if (!grid->isVisible()) {
            continue;
        }
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int rows = rowHeight > 0 ? grid->viewport()->height() / rowHeight : 0;
        if (rows < 3) {
            faults.rows << QStringLiteral("%1: %2 has room for %3 rows (%4 px)")
                               .arg(where, named(formClass, *grid))
                               .arg(rows)
                               .arg(grid->viewport()->height());
        }
    }
}

// The form in each of its modes: as it opens, then each further item of every radio
// group it shows, chosen as the operator does.
void settled(const QString& formClass, const QString& mode, Form& form, Faults& faults)
{
    // Under a window manager the program may still hold a place or size from a report of the
    // server's that a later request has overtaken: settled once the server shows the form
    // where the program has it.
    static const ServerView server;
    const auto agreed = [&] {
        if (!UnderWindowManager() || !server.ok()) {
            return true;
        }
        const QDeadlineTimer bound(WindowSystemBound);
        while (server.client(form) != form.geometry() && !bound.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        return server.client(form) == form.geometry();
    };
    if (!SettleOnScreen(form) || !agreed()) {
        faults.frames << QStringLiteral("%1 (%2): its frame not placed on the screen within %3 s")
                             .arg(formClass, mode)
                             .arg(WindowSystemBound / 1000);
    }
}

void checkModes(const QString& formClass, Form& form, Faults& faults)
{
    settled(formClass, {}, form, faults);
    check(formClass, {}, form, faults);
    for (RadioGroup* group : form.findChildren<RadioGroup*>()) {
        if (!group->isVisible() || !group->isEnabled()) {
            continue;
        }
        for (int item = 1; item < group->count(); ++item) {
            QRadioButton* button = group->button(item);
            if (!button->isVisible() || !button->isEnabled()) {
                continue;
            }
            Operator::click(button);
            settled(formClass, button->text(), form, faults);
            check(formClass, button->text(), form, faults);
        }
    }
}

// The frame of `size` centred on `around` and kept inside the screen's available `area`.
QRect centredFrame(QSize size, const QRect& around, const QRect& area)
{
    const int x = around.x() + (around.width() - size.width()) / 2;
    const int y = around.y() + (around.height() - size.height()) / 2;
    return QRect(
        QPoint(std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width())),
               std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))),
        size);
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1 × %2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

// Every form of the creation table that can be shown, in the order of the table.
QList<QPair<QString, Form*>> everyForm()
{
    QList<QPair<QString, Form*>> forms;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            auto* form = qobject_cast<Form*>(FindForm(formClass));
            if (form && form != Fmain) {
                forms.append({formClass, form});
            }
        }
    }
    return forms;
}

// The forms the login shows before there is a main window to stand on: on the screen.
bool centredOnScreen(const QString& formClass)
{
    return formClass == QStringLiteral("TFdl1");
}

} // namespace geometry
} // namespace

// Every form of the creation table, shown as the program shows it and in each of its
// modes: each edit of a code holds the longest code whole, each field of a model or name
// the longest one (or its start, the whole as its tooltip), a form with a batch mode shows
// one pair of buttons, the frame stands on the screen at the size the form asks for (or the
// least its controls need), and each grid shows at least three rows.
TEST_F(FormGeometry, EveryFormInEachModeShowsWholeCodesAFrameOnTheScreenAndThreeRows)
{
    using namespace geometry;
    // The forms open over the main window, as they do after the login.
    scriptAdministratorLogin();
    Fmain->show();
    Faults faults;
    checkModes(QStringLiteral("TFmain"), *Fmain, faults);
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            auto* form = qobject_cast<Form*>(FindForm(formClass));
            if (!form || form == Fmain) {
                continue; // the data module and the prints; the main window stands open
            }
            dialogs().queueModal([&](Form& shown) {
                checkModes(formClass, shown, faults);
                return int(mrCancel);
            });
            ShowModal(*form);
        }
    }
    Fmain->hide();
    dialogs().clearScripts();
    dialogs().clearMessages();
    dialogs().clearProblems();
    EXPECT_TRUE(faults.codes.isEmpty()) << faults.codes.size() << " code edits cut:\n"
                                        << faults.codes.join(u'\n').toStdString();
    EXPECT_TRUE(faults.searches.isEmpty()) << faults.searches.size() << " search edits cut:\n"
                                           << faults.searches.join(u'\n').toStdString();
    EXPECT_TRUE(faults.names.isEmpty()) << faults.names.size() << " names cut:\n"
                                        << faults.names.join(u'\n').toStdString();
    EXPECT_TRUE(faults.pairs.isEmpty()) << faults.pairs.size() << " forms with two pairs:\n"
                                        << faults.pairs.join(u'\n').toStdString();
    EXPECT_TRUE(faults.halves.isEmpty()) << faults.halves.size() << " rows out of line:\n"
                                         << faults.halves.join(u'\n').toStdString();
    EXPECT_TRUE(faults.frames.isEmpty()) << faults.frames.size() << " frames amiss:\n"
                                         << faults.frames.join(u'\n').toStdString();
    EXPECT_TRUE(faults.rows.isEmpty()) << faults.rows.size() << " grids too low:\n"
                                       << faults.rows.join(u'\n').toStdString();
}

// Each opening of a form, the first included, stands where the window manager shows it
// centred on the main window (inside the screen), and the main window centred on the screen;
// a form follows the main window when the operator has moved it.
TEST_F(FormGeometry, EveryFormOpensCentredOnTheMainWindowEachTime)
{
    using namespace geometry;
    if (!UnderWindowManager()) {
        GTEST_SKIP() << "places are the window manager's: run under the test command";
    }
    const ServerView server;
    ASSERT_TRUE(server.ok());
    scriptAdministratorLogin();
    Fmain->show();
    ASSERT_TRUE(server.settle(*Fmain));
    const QRect area = Fmain->screen()->availableGeometry();
    QStringList faults;
    const auto standsAt = [&](const QString& what, const QRect& frame, const QRect& around) {
        const QRect meant = centredFrame(frame.size(), around, area);
        if (std::abs(frame.x() - meant.x()) > 1 || std::abs(frame.y() - meant.y()) > 1) {
            faults << QStringLiteral("%1: frame %2, centred %3")
                          .arg(what, describe(frame), describe(meant));
        }
    };
    standsAt(QStringLiteral("TFmain"), server.framed(*Fmain), area);
    const auto openAll = [&](int openings, const QString& pass) {
        const QRect main = server.framed(*Fmain);
        for (const auto& [formClass, form] : everyForm()) {
            for (int opening = 1; opening <= openings; ++opening) {
                const QString what =
                    QStringLiteral("%1 %2opening %3").arg(formClass, pass).arg(opening);
                dialogs().queueModal([&](Form& shown) {
                    if (!shown.isVisible()) {
                        return int(mrCancel); // it closed itself on showing
                    }
                    if (!server.settle(shown)) {
                        faults << QStringLiteral("%1: not placed within %2 s")
                                      .arg(what)
                                      .arg(WindowSystemBound / 1000);
                    } else {
                        standsAt(what, server.framed(shown),
                                 centredOnScreen(formClass) ? area : main);
                    }
                    return int(mrCancel);
                });
                ShowModal(*form);
            }
        }
    };
    openAll(2, QString());
    // The operator moves the main window towards the top left corner.
    Fmain->move(area.topLeft() + QPoint(area.width() / 10, area.height() / 20));
    ASSERT_TRUE(server.settle(*Fmain));
    openAll(1, QStringLiteral("(main window moved) "));
    Fmain->hide();
    dialogs().clearScripts();
    dialogs().clearMessages();
    dialogs().clearProblems();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " openings out of place:\n"
                                  << faults.join(u'\n').toStdString();
}

// A form with modes (a radio group of ways to work) has, after any walk through its modes,
// the size it had when it first showed each of them, and its frame stays on the screen.
TEST_F(FormGeometry, EveryFormWithModesKeepsEachModesSizeThroughSwitches)
{
    using namespace geometry;
    const ServerView server;
    const bool managed = UnderWindowManager();
    ASSERT_TRUE(!managed || server.ok());
    scriptAdministratorLogin();
    Fmain->show();
    ASSERT_TRUE(managed ? server.settle(*Fmain) : SettleOnScreen(*Fmain));
    QStringList faults;
    QStringList walked;
    for (const auto& [formClass, form] : everyForm()) {
        dialogs().queueModal([&](Form& shown) {
            QList<RadioGroup*> groups;
            for (RadioGroup* group : shown.findChildren<RadioGroup*>()) {
                if (group->isVisible() && group->isEnabled() && group->count() > 1) {
                    groups << group;
                }
            }
            if (!shown.isVisible() || groups.isEmpty()) {
                return int(mrCancel);
            }
            walked << formClass;
            const QList<RadioGroup*> all = shown.findChildren<RadioGroup*>();
            std::map<QString, QSize> first;
            QString steps;
            const auto measure = [&] {
                QString mode;
                for (RadioGroup* group : all) {
                    const int item = group->itemIndex();
                    mode += (item < 0 ? QStringLiteral("-") : group->button(item)->text()) + u'/';
                }
                mode.chop(1);
                steps += (steps.isEmpty() ? QString() : QStringLiteral(" → ")) + mode;
                if (!(managed ? server.settle(shown) : SettleOnScreen(shown))) {
                    faults << QStringLiteral("%1 (%2): not settled within %3 s")
                                  .arg(formClass, steps)
                                  .arg(WindowSystemBound / 1000);
                    return;
                }
                const QRect frame = managed ? server.framed(shown) : shown.frameGeometry();
                const QSize size = managed ? server.client(shown).size() : shown.size();
                const QRect area = shown.screen()->availableGeometry();
                if (!area.contains(frame)) {
                    faults << QStringLiteral("%1 (%2): frame %3 beyond the screen's %4")
                                  .arg(formClass, steps, describe(frame), describe(area));
                }
                const auto [known, fresh] = first.emplace(mode, size);
                if (!fresh && (std::abs(size.width() - known->second.width()) > 2 ||
                               std::abs(size.height() - known->second.height()) > 2)) {
                    faults << QStringLiteral("%1 (%2): %3 × %4, first %5 × %6")
                                  .arg(formClass, steps)
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(known->second.width())
                                  .arg(known->second.height());
                }
            };
            measure();
            // Single → batch → single → batch: every item twice, in order.
            for (RadioGroup* group : groups) {
                for (int round = 0; round < 2; ++round) {
                    for (int item = 0; item < group->count(); ++item) {
                        QRadioButton* button = group->button(item);
                        if (!group->isVisible() || !button->isVisible() || !button->isEnabled() ||
                            button->isChecked()) {
                            continue;
                        }
                        Operator::click(button);
                        measure();
                    }
                }
            }
            return int(mrCancel);
        });
        ShowModal(*form);
    }
    Fmain->hide();
    dialogs().clearScripts();
    dialogs().clearMessages();
    dialogs().clearProblems();
    for (const char* withModes : {"TFygjk1", "TFgsfk1", "TFyghk1", "TFxsmx1", "TFjtmx1"}) {
        EXPECT_TRUE(walked.contains(QLatin1String(withModes)))
            << withModes << " not walked; walked: " << walked.join(u' ').toStdString();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " sizes amiss:\n"
                                  << faults.join(u'\n').toStdString();
}

// Not a check: run by hand under a display with QUENDRA_SHOTS set and QUENDRA_SHOT_FORMS
// naming form classes (--gtest_also_run_disabled_tests), to look at them as they open.
TEST_F(FormGeometry, DISABLED_FormsAsTheyOpen)
{
    const QString folder = qEnvironmentVariable("QUENDRA_SHOTS");
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    scriptAdministratorLogin();
    Fmain->show();
    // A stock list of handsets for the pickers.
    for (int n = 1; n <= 8; ++n) {
        insert(QStringLiteral("kcfx"),
               {{QStringLiteral("dh"), QStringLiteral("CGRK202605010%1").arg(n)},
                {QStringLiteral("ch"), QStringLiteral("86000100000%1").arg(1000 + n)},
                {QStringLiteral("gg"), QStringLiteral("N95")},
                {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                {QStringLiteral("lb"), QStringLiteral("手机")},
                {QStringLiteral("dw"), QStringLiteral("部")},
                {QStringLiteral("sl"), 1},
                {QStringLiteral("dj"), 10000000},
                {QStringLiteral("je"), 10000000},
                {QStringLiteral("zk"), 100},
                {QStringLiteral("ys"), QStringLiteral("黑")},
                {QStringLiteral("pz"), QStringLiteral("标配")},
                {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                {QStringLiteral("ck"), QStringLiteral("一号库")},
                {QStringLiteral("kdrq"), QStringLiteral("2026-05-01")},
                {QStringLiteral("jsr"), QStringLiteral("张三")}});
    }
    DM1->AQkcfx1->reopenWith(QStringLiteral("SELECT * FROM kcfx"));
    for (const QString& entry : qEnvironmentVariable("QUENDRA_SHOT_FORMS").split(u',')) {
        // "TFwxmx1:1": the form with the second item of its first radio group chosen.
        const QString formClass = entry.section(u':', 0, 0);
        const int item = entry.section(u':', 1, 1).toInt();
        auto* form = qobject_cast<Form*>(FindForm(formClass));
        ASSERT_NE(form, nullptr) << formClass.toStdString();
        dialogs().queueModal([&](Form& shown) {
            SettleOnScreen(shown);
            if (item > 0) {
                Operator::click(shown.findChild<RadioGroup*>()->button(item));
            }
            // The longest code in each code edit that only shows one, to see it whole.
            for (QLineEdit* edit : geometry::codeEdits(shown)) {
                if (edit->isReadOnly() || !edit->isEnabled()) {
                    edit->setText(geometry::LongestCode);
                }
            }
            SettleOnScreen(shown);
            QApplication::processEvents(); // the texts set painted
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(folder).filePath(QString(entry).replace(u':', u'-') + QStringLiteral(".png")));
            return int(mrCancel);
        });
        ShowModal(*form);
    }
    Fmain->hide();
    dialogs().clearScripts();
    dialogs().clearMessages();
    dialogs().clearProblems();
}
