/*
 * Holds the logged-in operator's name and a guarded pointer to the operator edit, which empties
 * itself once that edit is destroyed.
 */
#include "core/CurrentOperator.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

QString CurrentOperatorName;

namespace
{
QPointer<QLineEdit> operatorEdit;
}

QString OperatorName()
{
    return operatorEdit ? operatorEdit->text() : QString();
}

void SetOperatorEdit(QLineEdit* edit)
{
    operatorEdit = edit;
}
