#pragma once

#include "forms/Dialogs.h"

#include <QtCore/QLatin1String>
#include <QtCore/QString>

class DataError;
class QWidget;

// Small steps that many forms share.

// Gives a control its member name, which the rights and the tests find it by.
template <class T> T* Named(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// The caption of the Yes/No questions.
QString ConfirmCaption();

// The focus to a control that is shown and enabled, its text selected where it is an edit
// (as a keyboard focus change selects it): what is typed or scanned next replaces it.
void FocusSelected(QWidget* control);
// A refusal: the message, then the focus on the control (when there is one); a code
// field that takes scans (Edit::setTakesScans) with its code selected (FocusSelected). The
// control keeps the refusal's focus (NoteRefusalFocus) until the operator moves on.
void Refuse(QWidget* focus, const QString& text, const QString& caption, MsgIcon icon);
void Inform(const QString& text, const QString& caption);
// A Yes/No question; true on Yes.
bool Confirm(const QString& text, const QString& caption);
// A database error that stopped a read or a write, in words: one the engine reported as
// the failed read or write (ShowWriteFailure), any other as the platform's error dialog.
void ShowDataError(const DataError& error);
// A write that failed inside a transaction that was rolled back: the reason, and that
// the operation's changes were all undone.
void ShowWriteFailure(const QString& reason);
// A write that failed: as above where the engine failed inside a transaction (rolled back
// since); otherwise, a write on its own, one refused before the transaction began, or a
// refusal that is not the engine's, as ShowWriteRefused.
void ShowWriteFailure(const DataError& error);
// A write that failed where nothing had been written: the reason, and that no data changed.
void ShowWriteRefused(const QString& reason);
