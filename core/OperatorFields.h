#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QLineEdit;

// The hidden operator fields of the seven document editors, which the main window
// fills with the operator's name right after the login, in this order. Each editor
// registers its field when its form is registered.
const QStringList& OperatorFieldNames();
void RegisterOperatorField(const QString& name, std::function<QLineEdit*()> field);
// Writes the name into every registered field, in the fixed order.
void FillOperatorFields(const QString& operatorName);
