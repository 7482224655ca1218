#pragma once

#include "accounts/PayrollRules.h"

#include <functional>

class DBEdit;
class DBNavigator;
class QGridLayout;
class QWidget;

// What the commission, payment and deduction forms share: the panel of the line chosen
// with their own navigator, and a change applied to that line or to every line the
// payroll editor shows.

// The read-only fields of the editor's current line (DBEdit1 to DBEdit10: name, sex,
// basic wage, additional wage, allowance, commission, deductions, wage due, wage paid,
// company owing) and a navigator over the lines, laid out in a grid.
struct PayrollLinePanel {
    DBNavigator* navigator = nullptr;
    DBEdit* fields[10] = {};
    QGridLayout* layout = nullptr;
};
PayrollLinePanel BuildPayrollLinePanel(QWidget* parent);

enum class LineScope { Current, Shown };

// Applies `change` (see ChangePayrollLines) to the current line or to every line shown,
// in one transaction, then shows the editor's lines again with the same current staff
// member. False after a failed write (the message shown; nothing written); an amount or a
// total beyond the range is refused with the range message naming `amountLabel`.
bool ChangeShownLines(LineScope scope, const QString& amountLabel,
                      const std::function<bool(PayrollLine&)>& change);

// The current line as stored, for the tests a form makes before it changes it.
PayrollLine CurrentPayrollLine();
