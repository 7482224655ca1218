#pragma once

#include "forms/Dialogs.h"

#include <QtWidgets/QDialog>

// The base of every form of the system: a dialog built in code, shown modally
// through the dialog host (ShowModal) or, for a program's main window, plainly.
// FormShow runs on every showing; FormClose on every way of closing (a modal
// result, close(), Esc, the window's close box); FormCloseQuery may refuse a close.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    int modalResult() const { return m_modalResult; }
    // A non-zero result closes a form that is shown modally, as the platform did.
    void setModalResult(int result);
    // Sets the client area, as the form's description gives it.
    void setClientSize(int width, int height);

    // Hooks run by the dialog hosts (and by the form's own show and close events).
    void runShowHook();
    // Asks FormCloseQuery, then runs FormClose; returns false when the close was refused.
    bool runCloseHook();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual bool FormCloseQuery() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    int m_modalResult = mrNone;
    bool m_closing = false;
};
