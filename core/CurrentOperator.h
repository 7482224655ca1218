#pragma once

#include <QtCore/QString>

class QLineEdit;

// The logged-in operator: empty until the login, then fixed for the run.
extern QString CurrentOperatorName;

// The operator every rights test reads: the text of the main window's hidden operator
// edit (its Edit1); empty while there is none.
QString OperatorName();

// The main window hands over its hidden operator edit when it is built.
void SetOperatorEdit(QLineEdit* edit);
