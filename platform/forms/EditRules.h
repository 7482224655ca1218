#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <functional>
#include <vector>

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
    // Where a refusal has just sent the focus to the control (NoteRefusalFocus) and it kept
    // it since, Enter runs this instead: the refused entry, once the field is put right.
    std::function<void()> afterRefusal{};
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

// A refusal's message sent the focus to this control: that stands until the focus moves on
// to another control of its window (a drop-down list or a message on the way leaves it).
void NoteRefusalFocus(QWidget* control);
// Whether the last refusal's focus is on this control and stayed there.
bool RefusalFocusStands(const QWidget* control);

// A barcode scanner types its code and Enter into whatever has the keyboard, each key a few
// milliseconds after the last, a pace no hand keeps. The run of characters typed into one
// control, timed as the window system saw the keys, tells an Enter that ends a scan from
// the operator's own: the run holds at least the least number of characters asked for, and
// the middle one of its gaps (from key to key, and from the last to Enter) is no longer than
// ScanKeyGap. The middle gap stands a loaded machine's stall or two within a scan; keys
// sent by the program itself, or a pause of RunBreak, start the run anew.
class ScanRun
{
public:
    // A typist's quickest keys are some 100 ms apart, most are 150 ms and more; a scanner's
    // come 20 ms apart even on a busy machine.
    static constexpr unsigned long ScanKeyGap = 60;
    static constexpr unsigned long RunBreak = 1000;

    // A key pressed in the control: a typed character joins the run, a lone modifier leaves
    // it, any other key ends it.
    void key(const QKeyEvent* event);
    // Whether the key is an Enter that ends a scan of at least `least` characters.
    bool endsScan(const QKeyEvent* event, int least) const;
    // The characters of the run, as the scanner sent them.
    QString text() const;
    // The rule on its own: whether keys typed at these times (milliseconds, in order) and an
    // Enter at `enter` are a scan of at least `least` characters.
    static bool ScanPace(const std::vector<unsigned long>& keys, unsigned long enter, int least);
    void clear() { m_keys.clear(); }

private:
    struct Key {
        unsigned long time;
        QString text;
    };
    std::vector<Key> m_keys;
};

// Focus refusals. A control whose exit handler took the focus back from the control
// that a mouse click was giving it to records that; the clicked control then drops
// the click (its click handler does not run).
void NoteFocusRefused(QWidget* target);
// True once (and clears the record) when the last refusal was aimed at this control.
bool TakeFocusRefusal(QWidget* target);
