/*
 * Reads and writes ygzwc payroll lines as integer money units, builds new lines from ygsz staff
 * rows, and folds xsfx sales rows into per-handler sums for commission. Line changes follow a
 * status scheme: an entered line is updated in place, while a committed one is marked removed and
 * replaced by an entered copy. PayrollSteps::applyMoney then sums sjje over every line not marked
 * removed into the header. Each multi-row write runs inside one Transaction, committed at the end.
 */
#include "accounts/PayrollRules.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/SqlStatement.h"
#include "forms/Controls.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{

// lineOf reads this column order by index, so reordering either one breaks every read.
const QString LineColumns = QStringLiteral(
    "id, dh, ygxm, ygxb, jbgz, fjgz, gdbt, ywtc, kjje, kjbz, yjje, sjje, gsqk, ygqz, bj");

Money moneyOf(const QVariant& value)
{
    // Money is stored as integer units; a null column reads as 0.
    return Money::fromUnits(value.toLongLong());
}

QVariant units(Money money)
{
    return QVariant(qlonglong(money.units()));
}

PayrollLine lineOf(const QVariantList& row)
{
    PayrollLine l;
    l.id = row[0].toLongLong();
    l.dh = row[1].toString();
    l.ygxm = row[2].toString();
    l.ygxb = row[3].toString();
    l.jbgz = moneyOf(row[4]);
    l.fjgz = moneyOf(row[5]);
    l.gdbt = moneyOf(row[6]);
    l.ywtc = moneyOf(row[7]);
    l.kjje = moneyOf(row[8]);
    l.kjbz = row[9].toString();
    l.yjje = moneyOf(row[10]);
    l.sjje = moneyOf(row[11]);
    l.gsqk = moneyOf(row[12]);
    l.ygqz = row[13].toString();
    l.bj = row[14].toString();
    return l;
}

QVariantList valuesOf(const PayrollLine& l)
{
    // Same order as the INSERT columns and the UPDATE's SET list; the UPDATE appends the id as its
    // WHERE parameter.
    return {l.dh,          l.ygxm,        l.ygxb,        units(l.jbgz), units(l.fjgz),
            units(l.gdbt), units(l.ywtc), units(l.kjje), l.kjbz,        units(l.yjje),
            units(l.sjje), units(l.gsqk), l.ygqz,        l.bj};
}

void insertLine(Connection& connection, const PayrollLine& line)
{
    connection.execute(QStringLiteral("INSERT INTO ygzwc (dh, ygxm, ygxb, jbgz, fjgz, gdbt, ywtc, "
                                      "kjje, kjbz, yjje, sjje, gsqk, ygqz, bj) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       valuesOf(line));
}

qint64 lastId(Connection& connection)
{
    // Must follow insertLine directly on the same connection, because it reports that connection's
    // most recent insert.
    return connection.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The rows of the commission query, folded per handler as they come.
template <class Fold>
void readSales(Connection& connection, const QString& where, const QVariantList& params, Fold fold)
{
    SqlStatement statement(connection.handle(),
                           QStringLiteral("SELECT jsr, sl, je, lr FROM xsfx WHERE ") + where +
                               QStringLiteral(" order by dh, id"),
                           params);
    sqlite3_stmt* s = statement.handle();
    while (statement.step()) {
        // text16 is called before bytes16 so that the byte count is for the UTF-16 form; halving
        // it gives the code-unit length. The view points into SQLite's buffer and lasts only until
        // the next step.
        const auto* name = reinterpret_cast<const char16_t*>(sqlite3_column_text16(s, 0));
        const int bytes = sqlite3_column_bytes16(s, 0);
        fold(QStringView(name, bytes / 2), sqlite3_column_double(s, 1),
             Money::fromUnits(sqlite3_column_int64(s, 2)),
             Money::fromUnits(sqlite3_column_int64(s, 3)));
    }
}

} // namespace

Money WageDue(const PayrollLine& line)
{
    // For example, 3000 + 500 + 200 + 0 − 100 gives 3600.
    return line.jbgz + line.fjgz + line.gdbt + line.ywtc - line.kjje;
}

int AddPayrollLines(Connection& connection, const QString& number,
                    const std::vector<qint64>& staffIds, QStringList& names)
{
    Transaction transaction(connection);
    int added = 0;
    for (const qint64 id : staffIds) {
        const auto rows = connection.rows(
            QStringLiteral("SELECT xm, xb, jbgz, fjgz, gdbt FROM ygsz WHERE id = ?"), {id});
        // A missing staff id is skipped, and so is a name already present, including one added
        // earlier in this same call, so a repeated id adds one line.
        if (rows.empty() || names.contains(rows[0][0].toString())) {
            continue;
        }
        const QVariantList& staff = rows[0];
        PayrollLine line;
        line.dh = number;
        line.ygxm = staff[0].toString();
        line.ygxb = staff[1].toString();
        line.jbgz = moneyOf(staff[2]);
        line.fjgz = moneyOf(staff[3]);
        line.gdbt = moneyOf(staff[4]);
        // A new line has no commission or deduction yet, so yjje is the sum of the three copied
        // parts, and gsqk starts at all of it.
        line.yjje = WageDue(line);
        line.gsqk = line.yjje;
        line.bj = LineStatusText(LineStatus::Entered);
        insertLine(connection, line);
        names << line.ygxm;
        ++added;
    }
    transaction.commit();
    return added;
}

std::vector<PayrollLine> ReadPayrollLines(Connection& connection, const std::vector<qint64>& ids)
{
    std::vector<PayrollLine> lines;
    lines.reserve(ids.size());
    for (const qint64 id : ids) {
        const auto rows = connection.rows(QStringLiteral("SELECT ") + LineColumns +
                                              QStringLiteral(" FROM ygzwc WHERE id = ?"),
                                          {id});
        if (!rows.empty()) {
            lines.push_back(lineOf(rows[0]));
        }
    }
    return lines;
}

std::vector<qint64> ChangePayrollLines(Connection& connection, const std::vector<qint64>& ids,
                                       const std::function<bool(PayrollLine&)>& change)
{
    const QString entered = LineStatusText(LineStatus::Entered);
    const QString committed = LineStatusText(LineStatus::Committed);
    Transaction transaction(connection);
    std::vector<qint64> result;
    // ReadPayrollLines drops missing ids, so the result can be shorter than ids.
    for (const PayrollLine& stored : ReadPayrollLines(connection, ids)) {
        PayrollLine changed = stored;
        // A line that change declines or leaves equal keeps its id and is not written.
        if (!change(changed) || changed == stored) {
            result.push_back(stored.id);
            continue;
        }
        if (stored.bj == committed) {
            // A committed line keeps its row until the document is saved.
            connection.execute(QStringLiteral("UPDATE ygzwc SET bj = ? WHERE id = ?"),
                               {LineStatusText(LineStatus::Removed), stored.id});
            changed.bj = entered;
            insertLine(connection, changed);
            // The copy's new id takes the old one's place in the result, keeping the order of ids.
            result.push_back(lastId(connection));
            continue;
        }
        QVariantList params = valuesOf(changed);
        params << stored.id;
        connection.execute(QStringLiteral("UPDATE ygzwc SET dh = ?, ygxm = ?, ygxb = ?, jbgz = ?, "
                                          "fjgz = ?, gdbt = ?, ywtc = ?, kjje = ?, kjbz = ?, "
                                          "yjje = ?, sjje = ?, gsqk = ?, ygqz = ?, bj = ? "
                                          "WHERE id = ?"),
                           params);
        result.push_back(stored.id);
    }
    // The document's total is what its lines paid: it must stay within the range too.
    if (!result.empty()) {
        Money total;
        for (const QVariantList& row :
             connection.rows(QStringLiteral("SELECT sjje FROM ygzwc WHERE bj <> ? AND dh = "
                                            "(SELECT dh FROM ygzwc WHERE id = ?)"),
                             {LineStatusText(LineStatus::Removed), result.front()})) {
            total += Money::fromUnits(row.at(0).toLongLong());
        }
    }
    transaction.commit();
    return result;
}

void SalesSums::add(double sl, Money je, Money lr)
{
    ++rows;
    // Rounded after each row by the current rounding mode, nearest-even by default: 0 + 2.5 gives
    // 2, then adding 0.5 gives 2.5, which rounds to 2 again.
    quantity = std::nearbyint(quantity + sl);
    amount += je;
    profit += lr;
}

Money Commission(const SalesSums& sums, const CommissionRates& rates)
{
    // In millionths of a ten-thousandth: a rate in ten-thousandths of a percent times an
    // amount in ten-thousandths, over 100 × 10000. Each product holds in 126 bits; the
    // per-unit part (whole units) is added to the whole units of the rate parts, so no
    // step wraps, and a result beyond the range is refused.
    constexpr __int128 Denominator = __int128(100) * Money::Scale;
    const auto outOfRange = [] {
        throw NumberRangeError(QStringLiteral("提成额超出可保存的范围"));
    };
    __int128 rated = 0;
    for (const auto& [rate, amount] :
         {std::pair{rates.salesRate, sums.amount}, std::pair{rates.profitRate, sums.profit}}) {
        if (rate &&
            __builtin_add_overflow(rated, __int128(rate->units()) * amount.units(), &rated)) {
            outOfRange();
        }
    }
    // Division truncates toward zero, so rest carries rated's sign; adding the per-unit part can
    // leave whole with the other sign, which the step below evens out.
    __int128 whole = rated / Denominator;
    __int128 rest = rated % Denominator;
    if (rates.perUnit) {
        // The quantity is a whole number; one beyond 2^63 has no 64-bit count.
        constexpr double Limit = 9223372036854775808.0;
        // The negated test also refuses NaN and infinities, and it keeps llround within its 64-bit
        // result.
        if (!(sums.quantity >= -Limit && sums.quantity < Limit)) {
            outOfRange();
        }
        whole += __int128(rates.perUnit->units()) * __int128(std::llround(sums.quantity));
    }
    // The rest takes the sign of the whole, then rounds half away from zero once.
    if (whole > 0 && rest < 0) {
        --whole;
        rest += Denominator;
    } else if (whole < 0 && rest > 0) {
        ++whole;
        rest -= Denominator;
    }
    const __int128 half = Denominator / 2;
    if (rest >= half) {
        ++whole;
    } else if (rest <= -half) {
        --whole;
    }
    if (whole < std::numeric_limits<std::int64_t>::min() ||
        whole > std::numeric_limits<std::int64_t>::max()) {
        outOfRange();
    }
    return Money::fromUnits(std::int64_t(whole));
}

SalesSums SalesOf(Connection& connection, const QString& handler, QDate from, QDate to)
{
    SalesSums sums;
    readSales(connection, QStringLiteral("jsr = ? AND tcbj = '是' AND kdrq >= ? AND kdrq <= ?"),
              {handler, DateText(from), DateText(to)},
              [&sums](QStringView, double sl, Money je, Money lr) { sums.add(sl, je, lr); });
    return sums;
}

QHash<QString, SalesSums> SalesByHandler(Connection& connection, QDate from, QDate to)
{
    QHash<QString, SalesSums> byHandler;
    // Rows of one document mostly share their handler: look the sums up only on a change.
    QString lastName;
    // Points into the hash; a new key is inserted only on the step that reassigns last, so the
    // pointer is never used across an insert.
    SalesSums* last = nullptr;
    readSales(connection, QStringLiteral("tcbj = '是' AND kdrq >= ? AND kdrq <= ?"),
              {DateText(from), DateText(to)}, [&](QStringView name, double sl, Money je, Money lr) {
                  if (!last || name != lastName) {
                      // The key is copied because the row's view ends at the next step.
                      lastName = name.toString();
                      last = &byHandler[lastName];
                  }
                  last->add(sl, je, lr);
              });
    return byHandler;
}

Money PaidTotal(const Dataset& lines)
{
    Money sum;
    if (!lines.active()) {
        return sum;
    }
    // An inactive dataset, or one without an sjje column, gives zero.
    const int column = lines.fieldIndex(QStringLiteral("sjje"));
    for (int row = 0; column >= 0 && row < lines.recordCount(); ++row) {
        sum += Money::fromUnits(lines.integer(row, column));
    }
    return sum;
}

// ?1 and ?2 are numbered parameters, so the number is bound once for both uses; COALESCE writes 0
// when no line is kept.
void PayrollSteps::applyMoney(Connection& connection, const DocumentKind&,
                              const DocumentHeader& header)
{
    // The kept lines are the number's lines but the removed ones, whether still "dz"
    // (commit) or committed already (modify-save).
    connection.execute(QStringLiteral("UPDATE ygzwz SET hjje = (SELECT COALESCE(SUM(sjje), 0) FROM "
                                      "ygzwc WHERE dh = ?1 AND bj <> ?2) WHERE dh = ?1"),
                       {header.text(QStringLiteral("dh")), LineStatusText(LineStatus::Removed)});
}
