/*
 * Drives forms as an operator would, by moving the focus and sending synthetic key events rather
 * than setting values directly. Each public action first checks the control with reachable(). Then
 * focus() activates its window and gives the control the focus by the same click-focus path a
 * mouse click takes, so the previous control's exit handler runs. Only after that does the action
 * send keys or call the control's own AsOperator method. Keys go one by one through sendKey to
 * whichever widget inside the control holds the focus, so editors embedded in a control receive
 * them.
 */
#include "forms/OperatorActions.h"

#include "forms/Form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace Operator
{

namespace
{

// Whether the operator can reach the control at all.
bool reachable(QWidget* control)
{
    // A null control is unreachable without any warning. Only a control whose window is hidden
    // warns.
    if (!control) {
        return false;
    }
    if (!control->window()->isVisible()) {
        qWarning("Operator action on %s (%s) of a form that is not showing",
                 qPrintable(control->objectName()), control->metaObject()->className());
        return false;
    }
    return control->isVisible() && control->isEnabled();
}

int keyOf(QChar c)
{
    const char16_t u = c.unicode();
    // Lower-case letters map to the letter keys: 'c' gives Qt::Key_A + 2, which is Qt::Key_C,
    // while the event text keeps the lower-case character.
    if (u >= u'a' && u <= u'z') {
        return Qt::Key_A + (u - u'a');
    }
    // Printable ASCII above the space: 'C' (0x43) already equals Qt::Key_C, and '5' equals
    // Qt::Key_5.
    if (u > 0x20 && u < 0x7f) {
        return int(u); // the key codes of printable ASCII are the characters themselves
    }
    // The space has its own key code. Any other character, such as a Chinese one, goes as
    // Key_unknown, still carrying the character as the event's text.
    return u == u' ' ? int(Qt::Key_Space) : int(Qt::Key_unknown);
}

// Sends a press and then a release, both synchronously, with the same key, text and modifiers.
void sendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// The widget that receives the keys of a control: the control, or what it hands them to.
QWidget* keyTarget(QWidget* control)
{
    // A focused widget outside the control is ignored, so keys never land in another control.
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused)) ? focused : control;
}

bool typeKeys(QLineEdit* edit, const QString& text)
{
    // The target is looked up again for each character, so the next key follows a focus change
    // that an earlier key caused.
    for (const QChar c : text) {
        sendKey(keyTarget(edit), keyOf(c), QString(c), Qt::NoModifier);
    }
    return true;
}

} // namespace

void activate(QWidget* window)
{
    if (!window) {
        return;
    }
    // Works on the top-level window of whatever widget is passed, so a control can be given
    // directly.
    window = window->window();
    // A hidden window cannot become active, and a window that is already active needs nothing.
    if (!window->isVisible() || QApplication::activeWindow() == window) {
        return;
    }
    window->raise();
    // After raise and activateWindow, the event queue is processed at most five times. This bounds
    // the wait on a platform that never reports the activation, and the result is not checked.
    window->activateWindow();
    // The platform tells of the activation through its event queue.
    for (int i = 0; i < 5 && QApplication::activeWindow() != window; ++i) {
        QCoreApplication::processEvents();
    }
}

bool focus(QWidget* control)
{
    if (!reachable(control)) {
        return false;
    }
    activate(control);
    if (control->hasFocus()) {
        return true;
    }
    // A control without click focus cannot be focused by a click, so the action fails instead of
    // forcing the focus.
    if (!(control->focusPolicy() & Qt::ClickFocus)) {
        return false;
    }
    // TakeFocusRefusal is called on both sides of setFocus, so a refusal recorded before the move
    // and one recorded by it are both taken away. hasFocus then tells whether the exit handler let
    // the focus go.
    TakeFocusRefusal(control);
    control->setFocus(Qt::MouseFocusReason);
    // No real click follows, so a refusal needs no record.
    TakeFocusRefusal(control);
    // False when the exit handler of the control that had the focus took it back.
    return control->hasFocus();
}

bool type(QLineEdit* edit, const QString& text)
{
    if (!focus(edit) || edit->isReadOnly()) {
        return false;
    }
    // Selecting everything first makes the first key replace the old text, as typing over a
    // selection does.
    edit->selectAll();
    if (text.isEmpty()) {
        // An empty text becomes one Backspace over the selection, which empties the edit.
        sendKey(keyTarget(edit), Qt::Key_Backspace, QString(), Qt::NoModifier);
        return true;
    }
    return typeKeys(edit, text);
}

bool typeMore(QLineEdit* edit, const QString& text)
{
    if (!focus(edit) || edit->isReadOnly()) {
        return false;
    }
    // Puts the cursor at the end without a selection, so the keys append to the present text.
    edit->deselect();
    edit->end(false);
    return typeKeys(edit, text);
}

bool clear(QLineEdit* edit)
{
    // The same path as type with an empty text: focus, select all, then Backspace.
    return type(edit, QString());
}

bool click(Edit* edit)
{
    if (!focus(edit)) {
        return false;
    }
    // focus() has already run here, so the previous control's exit handler finishes before the
    // edit's click handling starts.
    edit->clickAsOperator();
    return true;
}

bool click(QAbstractButton* button)
{
    if (!reachable(button)) {
        return false;
    }
    activate(button);
    // A button without click focus is clicked without moving the focus. For any other button, a
    // refused focus stops the click.
    if ((button->focusPolicy() & Qt::ClickFocus) && !focus(button)) {
        return false;
    }
    button->click();
    return true;
}

bool tick(QCheckBox* box, bool checked)
{
    // When the box is already in the wanted state, there is no click. The result still tells
    // whether the operator could have reached the box. A null box falls through to click, which
    // returns false.
    if (box && box->isChecked() == checked) {
        return reachable(box);
    }
    return click(box);
}

bool choose(ComboBox* combo, const QString& text)
{
    if (!combo) {
        return false;
    }
    // findText gives -1 when no item has the text, and the index overload is then never called.
    const int index = combo->findText(text);
    return index >= 0 && choose(combo, index);
}

bool choose(ComboBox* combo, int index)
{
    // Focus comes first, so an index out of range still moves the focus before the action returns
    // false.
    if (!focus(combo) || index < 0 || index >= combo->count()) {
        return false;
    }
    combo->chooseAsOperator(index);
    return true;
}

bool choose(DBLookupComboBox* lookup, const QString& text)
{
    // False when focusing fails or when the lookup's own choice returns false.
    return focus(lookup) && lookup->chooseTextAsOperator(text);
}

bool pickDate(DateTimePicker* picker, QDate date)
{
    if (!focus(picker)) {
        return false;
    }
    picker->pickAsOperator(date);
    return true;
}

bool typeDate(DateTimePicker* picker, QDate date)
{
    if (!focus(picker)) {
        return false;
    }
    picker->typeAsOperator(date);
    return true;
}

bool pickRow(DBGrid* grid, int row)
{
    // The focus moves before the range check, as in choose by index. Valid rows run from 0 to
    // rowCount() - 1.
    if (!focus(grid) || row < 0 || row >= grid->rowCount()) {
        return false;
    }
    grid->clickRowAsOperator(row);
    return true;
}

bool doubleClickRow(DBGrid* grid, int row)
{
    if (!focus(grid)) {
        return false;
    }
    grid->doubleClickRowAsOperator(row);
    return true;
}

bool clickNavigator(DBNavigator* navigator, NavButton button)
{
    // The navigator and the particular button must both be visible and enabled.
    if (!reachable(navigator) || !reachable(navigator->button(button))) {
        return false;
    }
    navigator->clickAsOperator(button);
    return true;
}

bool pressKey(QWidget* control, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (!focus(control)) {
        return false;
    }
    sendKey(keyTarget(control), key, text, modifiers);
    return true;
}

bool pressEnter(QWidget* control)
{
    // Return key, carrying the carriage-return text that a real Enter press carries.
    return pressKey(control, Qt::Key_Return, QStringLiteral("\r"));
}

bool pressEsc(Form& form)
{
    if (!reachable(&form)) {
        return false;
    }
    activate(&form);
    // Esc goes to the focused widget only when that widget lies in this form; otherwise it goes to
    // the form itself.
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused && focused->window() == &form ? focused : &form;
    sendKey(target, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
    return true;
}

bool closeBox(Form& form)
{
    // A hidden form has no close box to click.
    if (!form.isVisible()) {
        return false;
    }
    form.close();
    // close() can be refused by the form's close handling, so the visibility afterwards gives the
    // result.
    return !form.isVisible();
}

} // namespace Operator
