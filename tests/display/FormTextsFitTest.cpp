#include "Fixture.h"
#include "WindowSettle.h"

#include "core/FormRegistry.h"
#include "core/Unitqoru.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Form.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolButton>

namespace
{

using FormTexts = QuendraTest;

// The text as drawn: without the mnemonic marks.
QString drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The widest line of a text in the control's font.
int textWidth(const QWidget& control, const QString& text)
{
    int widest = 0;
    for (const QString& line : drawn(text).split(u'\n')) {
        widest = std::max(widest, control.fontMetrics().horizontalAdvance(line));
    }
    return widest;
}

// What a control needs for its text to show whole, and what it has; 0 needs nothing.
std::pair<int, int> neededAndHad(QWidget& control)
{
    if (auto* box = qobject_cast<QCheckBox*>(&control)) {
        return {box->text().isEmpty() ? 0 : box->sizeHint().width(), box->width()};
    }
    if (auto* radio = qobject_cast<QRadioButton*>(&control)) {
        return {radio->text().isEmpty() ? 0 : radio->sizeHint().width(), radio->width()};
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text())) {
            return {0, 0};
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return {textWidth(*label, label->text()) + 2 * label->margin() + indent,
                label->contentsRect().width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        if (button->text().isEmpty()) {
            return {0, 0};
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int needed = textWidth(*button, button->text());
        if (!button->icon().isNull()) {
            needed += button->iconSize().width() + 4;
        }
        return {needed, contents.width()};
    }
    if (auto* tool = qobject_cast<QToolButton*>(&control)) {
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            return {0, 0};
        }
        return {tool->sizeHint().width(), tool->width()};
    }
    return {0, 0};
}

bool insideItemView(const QWidget& control)
{
    for (const QWidget* w = control.parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w)) {
            return true;
        }
    }
    return false;
}

// A grid's titles show whole, and so does a 15-digit serial code in its code column.
QStringList gridMisfits(const QString& formClass, DBGrid& grid)
{
    QStringList faults;
    const QFontMetrics header = grid.horizontalHeader()->fontMetrics();
    for (int column : grid.visibleColumns()) {
        const GridColumn& c = grid.columns()[std::size_t(column)];
        int needed = header.horizontalAdvance(c.title) + 8;
        if (c.field == QLatin1String("ch")) {
            needed = std::max(
                needed,
                grid.fontMetrics().horizontalAdvance(QStringLiteral("860001000000123")) + 8);
        }
        if (grid.columnWidth(column) < needed) {
            faults << QStringLiteral("%1.%2 column \"%3\": %4 of %5")
                          .arg(formClass.mid(1), grid.objectName(), c.title)
                          .arg(grid.columnWidth(column))
                          .arg(needed);
        }
    }
    return faults;
}

// What a form shows that does not fit: the form on a 1280 × 800 screen, and each text
// of a label, tick box, radio button or button in its control.
QStringList misfits(const QString& formClass, QWidget& form)
{
    QStringList faults;
    const QSize frame = form.frameGeometry().size();
    if (frame.width() > 1280 || frame.height() > 800) {
        faults << QStringLiteral("%1 is %2 × %3")
                      .arg(formClass)
                      .arg(frame.width())
                      .arg(frame.height());
    }
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!control->isVisible() || insideItemView(*control)) {
            continue;
        }
        if (auto* grid = qobject_cast<DBGrid*>(control)) {
            faults << gridMisfits(formClass, *grid);
            continue;
        }
        const auto [needed, had] = neededAndHad(*control);
        if (needed > had) {
            faults << QStringLiteral("%1.%2 \"%3\": %4 of %5")
                          .arg(formClass.mid(1), control->objectName(),
                               control->property("text").toString())
                          .arg(had)
                          .arg(needed);
        }
    }
    return faults;
}

} // namespace

// Every form of the creation table, shown at its own size as the program shows it, fits
// a 1280 × 800 screen, and every text it shows on a label, tick box, radio button or
// button has the room it needs.
TEST_F(FormTexts, EveryFormShowsItsTextsWhole)
{
    QStringList faults;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            auto* form = qobject_cast<Form*>(FindForm(formClass));
            if (!form) {
                continue; // the data module and the prints
            }
            if (form == Fmain) {
                // The main window shows plainly, after the login.
                scriptAdministratorLogin();
                Fmain->show();
                if (!SettleOnScreen(*Fmain)) {
                    faults << formClass + QStringLiteral(": not settled on the display");
                }
                faults << misfits(formClass, *Fmain);
                Fmain->hide();
                dialogs().clearScripts();
                continue;
            }
            dialogs().queueModal([&](Form& shown) {
                if (!SettleOnScreen(shown)) {
                    faults << formClass + QStringLiteral(": not settled on the display");
                }
                faults << misfits(formClass, shown);
                return int(mrCancel);
            });
            ShowModal(*form);
        }
    }
    dialogs().clearMessages();
    dialogs().clearProblems();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join(u'\n').toStdString();
}
