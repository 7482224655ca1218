#pragma once

#include "forms/EditRules.h"

#include <QtCore/QDate>
#include <QtGui/QColor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>

class QButtonGroup;
class QValidator;
class QRadioButton;

// The controls whose events the forms depend on. Forms keep them as members under
// their given names (Edit1, BitBtn4, CheckBox7) and connect their handlers to the
// signals below, which follow the old platform's event rules.
//
// Plain Qt widgets serve where no event rule is involved: QLabel for labels and
// static texts, QGroupBox, QTabWidget with one QWidget per tab sheet, QLabel with a
// scaled pixmap for images, QProgressBar, QRadioButton.

// The two edit colours of the forms: white for editable, grey for read-only.
namespace EditColor
{
inline const QColor Window{255, 255, 255};
inline const QColor Light3D{227, 227, 227};
} // namespace EditColor

// A one-line edit. Takes at most 50 characters unless told otherwise.
//   changed(): the text changed, typed or set from code (not when set to the same text).
//   exited():  the focus went to another control of the same form (not when the window
//              lost the focus). The handler may refuse: it shows its message and calls
//              setFocus() on the edit; a button that a click was giving the focus to
//              then does not run its click handler.
//   entered(): the edit got the focus.
//   clicked(): the operator clicked the edit.
class Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);
    explicit Edit(const QString& text, QWidget* parent = nullptr);

    // Numeric edit: digits, backspace and one decimal point; with MinusSign::Leading
    // also one minus sign as the first character. Any other key is ignored. When
    // emptied the refill text is written back ("0.00", "100", "5", "0"), and a lone
    // minus becomes "-" + refill ("-0.00"). An empty refill writes nothing back.
    void setNumeric(const QString& refill, MinusSign minus = MinusSign::Refused);
    // Only the refill, for an edit that accepts any key (a line form's discount).
    void setRefill(const QString& refill);
    const QString& refill() const { return m_refill; }
    bool isNumeric() const { return m_numeric; }
    MinusSign minusSign() const { return m_minus; }
    // Called by a changed() handler that refuses the new text (a value beyond what its
    // column holds): once the handlers have run, the edit goes back to the text it
    // accepted last. True when the handler should tell the operator, false when this
    // same text was refused just before (typing on after the refusal brings it back).
    // Outside a changed() handler nothing is undone and the answer is true.
    bool refuseChange();
    // Characters the edit never takes (a document number ignores the space key).
    void setRefusedChars(const QString& chars);

    // Enter moves to the next control, unless this action runs instead.
    void setEnterAction(std::function<void()> action);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

    // Background colour: EditColor::Window or EditColor::Light3D.
    void setColor(const QColor& color);
    QColor color() const;
    // Read-only and grey, or editable and white, as the money edits switch.
    void setGreyReadOnly(bool on);
    // The edit shows or takes a goods code: it is never narrower than the longest code
    // (a handset's fifteen-digit serial) needs to show whole in its font.
    void setHoldsCode();
    // The edit is where a barcode scanner's codes go: a scan (ScanRun) replaces what the
    // edit held, wherever the cursor stood, before its Enter runs the Enter rule; keys typed
    // by hand edit as in any edit. A scan is never cut at the length a code column holds,
    // and Enter on a longer code refuses it in words (caption "提示"), the code selected for
    // the next scan, instead of running the Enter rule.
    void setTakesScans();
    bool takesScans() const { return m_takesScans; }

    // What the operator's click does, once the edit has the focus.
    void clickAsOperator() { Q_EMIT clicked(); }

    // Whether the edit has the room to show its whole text. Where it has not, the whole
    // text is its tooltip, and a read-only edit shows the text's start: its cursor stays
    // at the start unless the operator moves it.
    bool showsWholeText() const;

Q_SIGNALS:
    void changed();
    void entered();
    void exited();
    void clicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void showStart();
    void updateTextTip();
    void updateValidator();
    void updateCodeWidth();

    QValidator* m_validator = nullptr;
    QString m_accepted; // the text in force after the last change no handler refused
    QString m_lastRefused;
    bool m_emitting = false;
    bool m_refusedNow = false;
    bool m_reverting = false;
    QString m_refill;
    QString m_refused;
    bool m_numeric = false;
    MinusSign m_minus = MinusSign::Refused;
    bool m_hasFocus = false;
    bool m_holdsCode = false;
    bool m_takesScans = false;
    ScanRun m_scan;               // the keys typed since the operator last did anything else here
    bool m_operatorMoves = false; // the operator's key, click or focus is being handled
    bool m_scrollUnsure = true;   // the last painting scrolled for another text or width
    EnterRule m_enter;
    QString m_ownTip;        // the tooltip the program gave the edit
    bool m_tipShown = false; // the tooltip is the whole text
    bool m_settingTip = false;
};

// A push button that takes the focus when clicked, so the exit handler of the control
// left runs first and may cancel the click. Enter or Space on it clicks it (unless its
// Enter rule says otherwise). Connect the handler to QAbstractButton::clicked.
class BitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit BitBtn(const QString& caption = {}, QWidget* parent = nullptr);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }
    void setEnterMovesNext() { m_enter = EnterRule{EnterKey::MoveNext, {}}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EnterRule m_enter{EnterKey::Own, {}};
};

// A flat button that never takes the focus: clicking it leaves the focus (and so
// runs no exit handler). Connect the handler to QAbstractButton::clicked.
class SpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SpeedButton(const QString& caption = {}, QWidget* parent = nullptr);
};

// A check box whose changed() runs whenever its state changes, by the operator or
// from code, and only when it changes: the form's CheckBoxNClick handler.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

Q_SIGNALS:
    void changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EnterRule m_enter;
};

// A combo box whose changed() runs only on the operator's choice (or typing, when
// editable), never when code sets it. Leaving an editable combo whose text names an
// item chooses that item without changed(): the typing already ran it.
// Whether a combo box has the room to show its whole text in the field its style draws
// it in. Where it has not, the whole text is its tooltip (ShowCutText), as a cut edit's
// or grid cell's is; a text that fits leaves the tooltip the program gave it.
bool ComboShowsWholeText(const QComboBox& combo);
// The width a combo box's text has inside its field, at the box's width.
int ComboTextRoom(const QComboBox& combo);
// The least width at which a combo box shows `text` whole, in its font and style.
int ComboWidthShowing(const QComboBox& combo, const QString& text);
// A combo box's answer to a tooltip event: the whole text where the box cuts it. True
// when the event was answered so.
bool ShowCutText(QComboBox& combo, QEvent* event);

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // The shown text; setText chooses the item with that text (or, editable, sets the
    // text), without changed().
    QString text() const { return currentText(); }
    void setText(const QString& text);
    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }

    // What the operator's choice of an item does; changed() follows.
    void chooseAsOperator(int index);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

Q_SIGNALS:
    void changed();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    EnterRule m_enter;
    bool m_leaving = false;
};

// Dates as the database keeps them: "yyyy-mm-dd".
QString DateText(QDate date);
// The date of a "yyyy-mm-dd" text; an invalid date when it is none.
QDate DateFromText(const QString& text);

// A date picker with a drop-down calendar.
//   changed(): the operator changed the date (typed or in the drop-down); never
//              when code sets it through setDate or setDateText.
//   closedUp(): the operator closed the drop-down calendar (after picking a date).
class DateTimePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    // From code: no changed().
    void setDate(QDate date);
    QString dateText() const { return DateText(date()); }
    void setDateText(const QString& text);

    // What the operator does: picking a date in the drop-down (changed() when the
    // date differs, then closedUp()) or typing one (changed() only).
    void pickAsOperator(QDate date);
    void typeAsOperator(QDate date);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

Q_SIGNALS:
    void changed();
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_fromCode = false;
    EnterRule m_enter;
};

// The date pair of the query and analysis forms: closing the drop-down of the from
// picker on a date after the to date moves the to date up to it; closing the drop-down
// of the to picker on a date before the from date moves the from date down to it.
// Typed dates are left as they are. The moved picker runs no changed().
void LinkDatePair(DateTimePicker* from, DateTimePicker* to);

// A group box of radio buttons with an item index, as the old radio group.
// changed() runs when the operator picks an item.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    int count() const;
    QRadioButton* button(int index) const;
    // -1 when none is chosen. Setting from code runs no changed().
    int itemIndex() const;
    void setItemIndex(int index);

Q_SIGNALS:
    void changed();

private:
    QButtonGroup* m_group;
};
