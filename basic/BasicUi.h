#pragma once

#include "data/FieldDef.h"
#include "forms/FormHelpers.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class Dataset;
class DBNavigator;
class QLabel;
class QWidget;

// Small steps that the basic-data forms share (the general ones are in forms/FormHelpers.h).

// The goods categories, in the order of every category box.
const QStringList& GoodsCategories();

// The delete button of a list: refuses an empty list, asks the question, deletes the
// current row and says "删除成功！". A failed delete keeps the row and shows the error.
void DeleteCurrentRow(Dataset& dataset, const QString& emptyText, const QString& question);

// Removes a table dataset's filter text while filtering stays switched on, and opens it:
// with an empty filter every row shows.
void ClearFilterAndOpen(Dataset& dataset);

// A navigator with the four moving buttons.
void ShowMovingButtons(DBNavigator& navigator);

// A bold title label of a form.
QLabel* TitleLabel(const QString& text, QWidget* parent);

// The numeric texts of an entry: true when the text is a number that its column
// (FieldType::Money, FieldType::Integer or FieldType::Real) can hold; otherwise the refusal
// names the field and the focus goes to it.
bool NumberTextOk(QWidget* edit, const QString& text, const QString& label, const QString& caption,
                  FieldType column);

// The refusal of a number beyond what its column can hold, naming the field.
void RefuseOutOfRange(QWidget* edit, const QString& label, const QString& caption);
