#pragma once

#include "forms/Dialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtWidgets/QDialog>

class QAbstractButton;
class QKeyEvent;

// The base of every form of the system: a dialog built in code, shown modally
// through the dialog host (ShowModal) or, for a program's main window, plainly.
// FormShow runs on every showing; FormClose on every way of closing (a modal
// result, close(), Esc, the window's close box); FormCloseQuery may refuse a close.
//
// Keys: Esc does nothing unless the form names a cancel button (Esc clicks it) or
// says that Esc closes it; Enter that no control takes does nothing. A form that
// sees keys before its controls turns on key preview and overrides FormKeyDown.
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    int modalResult() const { return m_modalResult; }
    // A non-zero result closes a form that is showing, at once: FormCloseQuery,
    // FormClose, then the form hides and ShowModal returns the result. On a hidden
    // form the result is only kept. A refused close leaves the result at mrNone.
    void setModalResult(int result);
    // Sets the client area, as the form's description gives it.
    void setClientSize(int width, int height);
    // The client area the form's description gives (empty: none given).
    QSize clientSizeAsked() const { return m_clientSize; }

    // Where the form stands each time it shows, its frame included and inside the screen's
    // available area: centred on the program's main form (on the screen while that is not
    // showing), or centred on the screen. The main form itself stands centred on the screen.
    enum class Placement { CentredOnMainForm, CentredOnScreen };
    void setPlacement(Placement placement) { m_placement = placement; }
    Placement placement() const { return m_placement; }
    // The program's main window, which the other forms stand centred on.
    static void setMainForm(Form* form);
    static Form* mainForm();
    // The client area the program last gave the window. The window system shows it once it
    // has caught up; until then it may still report places and sizes the form had before.
    QRect requestedGeometry() const { return m_requested; }

    // Hooks run by the dialog hosts (and by the form's own show and close events).
    // runShowHook runs FormShow once per showing (a second call while the form
    // shows does nothing).
    void runShowHook();
    // Asks FormCloseQuery, then runs FormClose; returns false when the close was refused.
    bool runCloseHook();
    // Whether FormShow ran for the present showing and the form has not closed since.
    bool showing() const { return m_showing; }

    // Esc clicks this button (as the platform's cancel button did); nullptr: none.
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const;
    // Esc closes the form (as the window's close box does) when no cancel button is named.
    void setEscCloses(bool on) { m_escCloses = on; }
    bool escCloses() const { return m_escCloses; }
    // Key preview: FormKeyDown sees every key pressed in the form before its controls.
    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }
    // The control every showing opens in, after FormShow, whatever had the focus when the
    // form last closed (a line form's code field: the next code typed or scanned goes
    // there). nullptr: the focus comes back where it was.
    void setOpeningFocus(QWidget* control) { m_openingFocus = control; }
    QWidget* openingFocus() const { return m_openingFocus; }

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual bool FormCloseQuery() { return true; }
    // Key preview: return true when the key is used up.
    virtual bool FormKeyDown(QKeyEvent* event);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // On showing and on each change of the controls shown (a mode switch): the form takes
    // the client size asked for, or the least the controls shown need where that is more.
    void fitToShownControls(bool remeasure);
    // Stands where the placement says, in the frame the window manager gives (or will give).
    void placeOnScreen();
    // Keeps the place and moves the frame only as far as it takes to stand on the screen.
    void keepFrameOnScreen();
    // Whether the frame stands wholly inside the screen's available area.
    bool frameOnScreen() const;
    // The main form the form stands centred on when it shows (nullptr: the screen), and
    // the available area of the screen it stands on.
    const Form* placementAnchor() const;
    QRect placementArea() const;
    // The frame the window manager gives (or will give) the form.
    QMargins frameMargins() const;
    // Once the window manager has framed the showing: placed again in the frame it gave.
    void placeInKnownFrame();
    // Follows the screen the form stands on: a change of its available area, or the loss of
    // a screen, keeps the showing form on the screen it then stands on.
    void watchScreen();
    void keepOnChangedScreen();

    int m_modalResult = mrNone;
    QSize m_clientSize;
    Placement m_placement = Placement::CentredOnMainForm;
    bool m_frameChecked = false; // placed again in the frame the manager gave this showing
    QSize m_operatorSize;        // the size the operator gave the form this showing; empty: none
    QRect m_requested;
    bool m_closing = false;
    bool m_showing = false;
    bool m_escCloses = false;
    bool m_keyPreview = false;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QWidget> m_openingFocus;
    QMetaObject::Connection m_screenMoved;
    QMetaObject::Connection m_areaChanged;
    QMetaObject::Connection m_screenRemoved;
};
