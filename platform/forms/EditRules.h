#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <functional>

class QKeyEvent;
class QWidget;

// The key and focus rules that every control of the system follows, written once.

// What Enter does in a control. By default it moves the focus to the next control
// in tab order; a control may run a handler instead (a line form's code edit runs
// its add button), or leave Enter to the control itself (a button clicks).
enum class EnterKey { MoveNext, RunAction, Own };

struct EnterRule {
    EnterKey key = EnterKey::MoveNext;
    std::function<void()> action; // for RunAction
};

// Applies the rule to a key press; true when the key was Enter and is used up.
bool ApplyEnterRule(QWidget* control, QKeyEvent* event, const EnterRule& rule);

// Moves the focus from a control to the next one of its window that takes the focus
// by Tab (visible, enabled, in tab order), as the operator's Tab would; the exit
// handler of the control left runs. False when there is no such control.
bool MoveToNextControl(QWidget* from);

// Whether the key is Enter (either key) without Shift, Ctrl or Alt.
bool IsEnterKey(const QKeyEvent* event);

// Which minus sign a numeric edit accepts.
enum class MinusSign { Refused, Leading };

// The text rule of a numeric edit, applied to the whole text after each key:
// digits, at most one decimal point, and with MinusSign::Leading one minus sign as
// the first character. "", "-" and "." are allowed (a recompute counts them as 0).
bool NumericTextAllowed(QStringView text, MinusSign minus);

// The text written back into an emptied edit: the refill itself for "", and for a
// lone minus "-" followed by the refill ("-0.00"). An empty text means no change.
QString RefillFor(QStringView text, const QString& refill, MinusSign minus);

// Focus refusals. A control whose exit handler took the focus back from the control
// that a mouse click was giving it to records that; the clicked control then drops
// the click (its click handler does not run).
void NoteFocusRefused(QWidget* target);
// True once (and clears the record) when the last refusal was aimed at this control.
bool TakeFocusRefusal(QWidget* target);
