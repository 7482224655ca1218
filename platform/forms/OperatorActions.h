#pragma once

#include "forms/DataControls.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class Form;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QWidget;

// What the operator does to a form, for tests: headless on the offscreen platform,
// never blocking. Each action moves the focus first as the operator's click would,
// so the exit handler of the control that had the focus runs; when it refuses (takes
// the focus back), the action stops there and returns false. An action on a hidden
// or disabled control does nothing and returns false; on a control whose form is
// not showing it also warns (a test failure), since the form was never shown.
//
// Messages and modal forms that an action brings up go to the dialog host in force,
// which a test replaces with a ScriptedDialogHost.
namespace Operator
{

// Makes the window of a control the active one, as the operator's click on it would.
void activate(QWidget* window);

// Gives the control the focus (clicking into it); true when it holds the focus then.
bool focus(QWidget* control);

// Clicks into the edit, selects its text and types the text key by key; each key
// goes through the edit's rules (a numeric edit drops what it does not take).
bool type(QLineEdit* edit, const QString& text);
// Types at the end of the present text.
bool typeMore(QLineEdit* edit, const QString& text);
// Selects the whole text and deletes it (an edit with a refill text shows it again).
bool clear(QLineEdit* edit);
// A click on an edit (its clicked() runs after the focus moved).
bool click(Edit* edit);

// Clicks a button: the focus moves to it first (except for buttons that never take
// the focus), then its click handler runs. False when nothing was clicked.
bool click(QAbstractButton* button);
// Ticks or unticks a check box by clicking it; nothing when it is already so.
bool tick(QCheckBox* box, bool checked = true);

// Chooses an item of a combo box by its text or position.
bool choose(ComboBox* combo, const QString& text);
bool choose(ComboBox* combo, int index);
// Chooses the first row of a lookup whose list text is the given one.
bool choose(DBLookupComboBox* lookup, const QString& text);

// Picks a date in the picker's drop-down calendar (change event when the date
// differs, then close-up), or types it (change event only).
bool pickDate(DateTimePicker* picker, QDate date);
bool typeDate(DateTimePicker* picker, QDate date);

// Clicks a row of a grid (the dataset follows), or double-clicks it.
bool pickRow(DBGrid* grid, int row);
bool doubleClickRow(DBGrid* grid, int row);
// Clicks a navigator button.
bool clickNavigator(DBNavigator* navigator, NavButton button);

// Presses a key in the control (after giving it the focus).
bool pressKey(QWidget* control, int key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool pressEnter(QWidget* control);
// Presses Esc in the form, in its focused control when it has one.
bool pressEsc(Form& form);
// The window's close box; true when the form closed.
bool closeBox(Form& form);

} // namespace Operator
