/*
 * Keeps a map from operator field names to getters of their line edits, and writes the operator's
 * name into each field whose getter is registered and gives an edit, in the order
 * OperatorFieldNames gives.
 */
#include "core/OperatorFields.h"

#include "core/DocumentKinds.h"

#include <QtWidgets/QLineEdit>

#include <map>

namespace
{

std::map<QString, std::function<QLineEdit*()>>& registered()
{
    // A function-local static is built on first use, so registering works whatever order the
    // editors' registrations run in.
    static std::map<QString, std::function<QLineEdit*()>> fields;
    return fields;
}

} // namespace

const QStringList& OperatorFieldNames()
{
    static const QStringList names = DocumentOperatorEdits();
    return names;
}

void RegisterOperatorField(const QString& name, std::function<QLineEdit*()> field)
{
    Q_ASSERT(OperatorFieldNames().contains(name));
    // Registering a name again replaces its getter.
    registered()[name] = std::move(field);
}

void FillOperatorFields(const QString& operatorName)
{
    for (const QString& name : OperatorFieldNames()) {
        const auto it = registered().find(name);
        // A name never registered, or a getter that gives null, is skipped.
        QLineEdit* edit = it == registered().end() ? nullptr : it->second();
        if (!edit) {
            continue;
        }
        edit->setText(operatorName);
    }
}
