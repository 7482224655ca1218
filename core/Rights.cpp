/*
 * Reads an operator's rights from the rights tables. Each table is reached through the data module
 * dataset the schema catalogue names, the operator's row is found by its yhm column and made
 * current, and one flag column of that row decides. RequireRight tests one flag and warns on
 * refusal, while ApplyOperationRights enables a form's buttons from its flags.
 */
#include "core/Rights.h"

#include "core/CurrentOperator.h"
#include "core/RightsCatalogue.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Dialogs.h"

#include <QtWidgets/QWidget>

bool FindOperatorRow(Dataset& rightsTable, const QString& operatorName)
{
    const int column = rightsTable.fieldIndex(QStringLiteral("yhm"));
    // An inactive dataset or one without yhm counts as no row, so the operator is refused.
    if (!rightsTable.active() || column < 0) {
        return false;
    }
    int found = -1;
    // The scan goes on after a match, so with duplicate names the last row is used.
    for (int row = 0; row < rightsTable.recordCount(); ++row) {
        if (rightsTable.text(row, column) == operatorName) {
            found = row;
        }
    }
    if (found < 0) {
        return false;
    }
    rightsTable.setRecNo(found);
    return true;
}

Dataset& RightsDataset(const QString& table)
{
    // The schema catalogue names the data module's dataset over each table.
    const TableDef* def = RightsTables().contains(table) ? FindTable(table) : nullptr;
    Dataset* dataset = def && DM1 ? DM1->datasetByName(def->dataset) : nullptr;
    if (!dataset) {
        throw DataError(QStringLiteral("不是权限表：") + table);
    }
    return *dataset;
}

bool RequireRight(const QString& table, const QString& flag, RightTest test)
{
    Dataset& rights = RightsDataset(table);
    bool allowed = FindOperatorRow(rights, OperatorName());
    if (allowed) {
        const QString value = rights.field(flag).asString();
        // RefuseOnDenied allows any value but RightDenied, an empty one too, while the other test
        // allows only RightGranted; with no row both refuse.
        allowed = test == RightTest::RefuseOnDenied ? value != QLatin1String(RightDenied)
                                                    : value == QLatin1String(RightGranted);
    }
    if (!allowed) {
        MessageBox(QString::fromUtf16(NoRightText), QString::fromUtf16(NoRightCaption),
                   MsgIcon::Warning, MsgButtons::Ok);
    }
    return allowed;
}

void ApplyOperationRights(QWidget& form, const QString& formClass)
{
    const auto flags = OperationFlagsOfForm(formClass);
    if (flags.empty()) {
        return;
    }
    // Every flag of the form is read from the first flag's table, and with no operator row every
    // listed button is disabled.
    Dataset& rights = RightsDataset(flags.front()->table);
    const bool found = FindOperatorRow(rights, OperatorName());
    for (const RightFlag* flag : flags) {
        // A control name the form lacks is passed over.
        if (QWidget* button = form.findChild<QWidget*>(flag->control)) {
            button->setEnabled(found && rights.field(flag->column).asString() ==
                                            QLatin1String(RightGranted));
        }
    }
}
