#pragma once

#include "documents/DocumentProtocol.h"

#include "data/Money.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

class Connection;
class Dataset;

// The money of payroll lines and the changes the payroll forms make to them: lines from
// the staff records, commission from the sales history, company payments and deductions.

// One line of ygzwc.
struct PayrollLine {
    qint64 id = 0;
    QString dh;
    QString ygxm;
    QString ygxb;
    Money jbgz;
    Money fjgz;
    Money gdbt;
    Money ywtc;
    Money kjje;
    QString kjbz;
    Money yjje;
    Money sjje;
    Money gsqk;
    QString ygqz;
    QString bj;

    bool operator==(const PayrollLine&) const = default;
};

// The wage due of a line: jbgz + fjgz + gdbt + ywtc − kjje.
Money WageDue(const PayrollLine& line);

// Appends a "dz" line under the number for each staff row (ygsz ids, in the order given)
// whose name is not yet among `names`, adding each name as it goes: wage parts copied,
// yjje = gsqk = their sum, the rest 0. One transaction; returns how many were appended.
// Throws DataError; then nothing is written.
int AddPayrollLines(Connection& connection, const QString& number,
                    const std::vector<qint64>& staffIds, QStringList& names);

// The lines of the given ids, in that order (an id without a row is passed over).
std::vector<PayrollLine> ReadPayrollLines(Connection& connection, const std::vector<qint64>& ids);

// Changes lines as an in-place line edit does: a "dz" line is updated; a committed "yz"
// line becomes "ds" and a "dz" copy carries the new values, so that saving the document
// applies the change and closing the editor restores the line. `change` returns false
// to leave a line as it is; a line it leaves equal is not touched either. One
// transaction. Returns the ids that carry the lines afterwards, in order. Throws
// DataError; then nothing is written.
std::vector<qint64> ChangePayrollLines(Connection& connection, const std::vector<qint64>& ids,
                                       const std::function<bool(PayrollLine&)>& change);

// ---- commission

// What the commission form asks for: the amount per unit sold and the two rates in
// percent; an unticked box is nullopt.
struct CommissionRates {
    std::optional<Money> perUnit;
    std::optional<Money> salesRate;
    std::optional<Money> profitRate;
};

// The sales of one handler over a range: Q = Σ sl held as a whole number (the running
// sum rounded after each row, halves to the even one), A = Σ je, P = Σ lr.
struct SalesSums {
    qint64 rows = 0;
    double quantity = 0;
    Money amount;
    Money profit;

    void add(double sl, Money je, Money lr);
};

// C = perUnit × Q + salesRate × A / 100 + profitRate × P / 100, computed exactly and
// rounded half away from zero to four decimals once; a C beyond the money range throws
// NumberRangeError.
Money Commission(const SalesSums& sums, const CommissionRates& rates);

// The commission-flagged ("是") sales of one handler dated from..to (inclusive), read
// "order by dh, id" so that equal numbers round the same on every run.
SalesSums SalesOf(Connection& connection, const QString& handler, QDate from, QDate to);
// The same for every handler in one pass over the range.
QHash<QString, SalesSums> SalesByHandler(Connection& connection, QDate from, QDate to);

// The sum of sjje over the rows of a line dataset: what the editor's total shows.
Money PaidTotal(const Dataset& lines);

// The payroll's own steps in the document protocol: no stock, serial, history, partner or
// journal rows; the header's total is written as the sum of what its kept lines paid.
class PayrollSteps final : public DocumentSteps
{
public:
    void applyLine(Connection&, const DocumentHeader&, const DocumentLine&) override {}
    void undoLine(Connection&, const DocumentHeader&, const DocumentLine&) override {}
    void keepLine(Connection&, const DocumentHeader&, const DocumentHeader&,
                  const DocumentLine&) override
    {
    }
    void applyMoney(Connection& connection, const DocumentKind& kind,
                    const DocumentHeader& header) override;
    void reverseMoney(Connection&, const DocumentKind&, const DocumentHeader&) override {}
};
