#pragma once

#include "data/FieldDef.h"
#include "forms/Dialogs.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class DataError;
class Dataset;
class DBNavigator;
class QLabel;
class QWidget;

// Small steps that the basic-data forms share.

// The goods categories, in the order of every category box.
const QStringList& GoodsCategories();
// The caption of the Yes/No questions.
QString ConfirmCaption();

// Gives a control its member name, which the rights and the tests find it by.
template <class T> T* Named(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// A refusal: the message, then the focus on the control (when there is one).
void Refuse(QWidget* focus, const QString& text, const QString& caption, MsgIcon icon);
void Inform(const QString& text, const QString& caption);
// A Yes/No question; true on Yes.
bool Confirm(const QString& text, const QString& caption);
// A database error that stopped a write, as the platform's error dialog shows it.
void ShowDataError(const DataError& error);

// The delete button of a list: refuses an empty list, asks the question, deletes the
// current row and says "删除成功！". A failed delete keeps the row and shows the error.
void DeleteCurrentRow(Dataset& dataset, const QString& emptyText, const QString& question);

// Removes a table dataset's filter text while filtering stays switched on, and opens it:
// with an empty filter every row shows.
void ClearFilterAndOpen(Dataset& dataset);

// Places a form in the middle of the main window (the screen when there is none).
void CentreOnMainWindow(QWidget& form);

// A navigator with the four moving buttons.
void ShowMovingButtons(DBNavigator& navigator);

// A bold title label of a form.
QLabel* TitleLabel(const QString& text, QWidget* parent);

// The money and limit texts of an entry: true when the text is a number that its column
// (FieldType::Money or FieldType::Integer) can hold; otherwise the refusal names the field
// and the focus goes to it.
bool NumberTextOk(QWidget* edit, const QString& text, const QString& label, const QString& caption,
                  FieldType column);
