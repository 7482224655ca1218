/*
 * Folds the kcfx stock rows into the alarm work table kcbj. Product limits are read first into a
 * hash. The filtered stock rows are then read once, each added to a Group found through a key of
 * its model and its chosen dimensions. Only after that read ends does one transaction empty kcbj
 * and insert one row per group, in first-seen order.
 */
#include "stock/StockAlarm.h"

#include "documents/AnalysisKit.h"

#include "data/Connection.h"
#include "data/Money.h"
#include "data/SqlStatement.h"

#include <QtCore/QHash>

#include <cmath>
#include <vector>

namespace
{

// Written into lb, pp or ck of a group whose dimension was not chosen, as such a group mixes every
// value of it.
const QString Unlimited = QStringLiteral("不限");

// Both stay 0 for a group without a product record, and the verdict is then taken against 0 and 0.
struct Limits {
    qint64 upper = 0;
    qint64 lower = 0;
};

struct Group {
    QString xh, lb, pp, ck, dw;
    double zk = 0;
    qint64 xc = 0;
    Money je;
    Money jj;
    Limits limits;
    QString verdict;
};

QString columnText(sqlite3_stmt* stmt, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, column)) : QString();
}

Money columnMoney(sqlite3_stmt* stmt, int column)
{
    // A REAL value is taken as units in floating form and divided by Money::Scale for fromDouble;
    // any other type is read as integer units, and NULL as 0.
    if (sqlite3_column_type(stmt, column) == SQLITE_FLOAT) {
        return Money::fromDouble(sqlite3_column_double(stmt, column) / double(Money::Scale));
    }
    return Money::fromUnits(sqlite3_column_int64(stmt, column));
}

// Finds a result column by name, so the filter's column order does not matter; a missing column
// throws before any row is read or kcbj is touched.
int columnIndex(sqlite3_stmt* stmt, const char* name)
{
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (qstrcmp(sqlite3_column_name(stmt, c), name) == 0) {
            return c;
        }
    }
    throw DataError(QStringLiteral("表“kcfx”缺少字段“%1”").arg(QLatin1String(name)));
}

// The limits of every product by model, category and brand: the first record (lowest id).
QHash<QString, Limits> productLimits(Connection& db)
{
    QHash<QString, Limits> limits;
    SqlStatement s(db.handle(), QStringLiteral("SELECT xh, lb, pp, sx, xx FROM spsz ORDER BY id"));
    while (s.step()) {
        sqlite3_stmt* st = s.handle();
        // The zero character keeps "ab"+"c" and "a"+"bc" apart; RunStockAlarm builds the same key
        // to find a group's limits.
        const QString key =
            columnText(st, 0) + QChar(0) + columnText(st, 1) + QChar(0) + columnText(st, 2);
        if (!limits.contains(key)) {
            limits.insert(key, {sqlite3_column_int64(st, 3), sqlite3_column_int64(st, 4)});
        }
    }
    return limits;
}

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, as the QByteArray dies when this returns,
    // before the statement is stepped.
    sqlite3_bind_text(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

qint64 RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5 gives
    // 2, 3.5 gives 4.
    return qint64(std::nearbyint(value));
}

QString AlarmVerdict(qint64 quantity, qint64 upper, qint64 lower)
{
    // One of the three tests always holds, so the verdict is never empty. With upper 5 and lower
    // 10, a quantity of 7 is first overstock, then overwritten as shortage; with both limits 0,
    // quantity 0 is moderate and 3 is overstock.
    QString verdict;
    if (quantity > upper) {
        verdict = QStringLiteral("该商品现存量已大量积压，不易进货！请尽快处理存货！");
    }
    if (lower <= quantity && quantity <= upper) {
        verdict = QStringLiteral("该商品现存量适中！");
    }
    if (quantity < lower) {
        verdict = QStringLiteral("该商品现存量已短缺，请尽快进货！");
    }
    return verdict;
}

void EmptyStockAlarm(Connection& db)
{
    db.execute(QStringLiteral("DELETE FROM kcbj"));
}

void RunStockAlarm(Connection& db, const AlarmFilter& filter)
{
    AnalysisFilter source(QStringLiteral("kcfx"));
    source.contains(QStringLiteral("gg"), filter.model);
    if (filter.category) {
        source.equals(QStringLiteral("lb"), *filter.category);
    }
    if (filter.brand) {
        source.equals(QStringLiteral("pp"), *filter.brand);
    }
    if (filter.warehouse) {
        source.equals(QStringLiteral("ck"), *filter.warehouse);
    }

    const QHash<QString, Limits> limits = productLimits(db);
    std::vector<Group> groups;
    QHash<QString, std::size_t> index;
    {
        SqlStatement s(db.handle(), source.sql(), source.params());
        sqlite3_stmt* st = s.handle();
        const int gg = columnIndex(st, "gg"), lb = columnIndex(st, "lb"),
                  pp = columnIndex(st, "pp"), ck = columnIndex(st, "ck"),
                  dw = columnIndex(st, "dw"), zk = columnIndex(st, "zk"),
                  sl = columnIndex(st, "sl"), dj = columnIndex(st, "dj"),
                  je = columnIndex(st, "je");
        while (s.step()) {
            const QString model = columnText(st, gg);
            const QString category = columnText(st, lb);
            const QString brand = columnText(st, pp);
            const QString store = columnText(st, ck);
            // One zero-separated slot follows for each optional dimension, filled only when that
            // dimension is chosen: with only the brand chosen, rows of one model and brand share a
            // key whatever their category or warehouse.
            QString key = model;
            for (const auto& [chosen, text] : {std::pair{bool(filter.category), &category},
                                               std::pair{bool(filter.brand), &brand},
                                               std::pair{bool(filter.warehouse), &store}}) {
                key += QChar(0);
                if (chosen) {
                    key += *text;
                }
            }
            const double quantity = sqlite3_column_double(st, sl);
            const Money amount = columnMoney(st, je);
            const auto found = index.constFind(key);
            if (found == index.cend()) {
                Group g;
                g.xh = model;
                g.lb = filter.category ? category : Unlimited;
                g.pp = filter.brand ? brand : Unlimited;
                g.ck = filter.warehouse ? store : Unlimited;
                g.dw = columnText(st, dw);
                g.zk = sqlite3_column_double(st, zk);
                g.xc = RoundHalfEven(quantity);
                g.je = amount;
                g.jj = columnMoney(st, dj);
                // The limits are looked up with the first row's own category and brand even when
                // those dimensions are not chosen, so a mixed group takes the first row's limits.
                g.limits = limits.value(model + QChar(0) + category + QChar(0) + brand);
                g.verdict = AlarmVerdict(g.xc, g.limits.upper, g.limits.lower);
                index.insert(key, groups.size());
                groups.push_back(std::move(g));
            } else {
                Group& g = groups[*found];
                // Each sum is rounded again: sl 1.5 then 1.5 gives xc 2 after the first row, then
                // 3.5 rounded to 4.
                g.xc = RoundHalfEven(double(g.xc) + quantity);
                g.je += amount;
                // From the second row on, jj is je over xc rather than the stored dj.
                g.jj = g.je.dividedBy(double(g.xc));
                g.verdict = AlarmVerdict(g.xc, g.limits.upper, g.limits.lower);
            }
        }
    }

    // The read statement was closed with its block above, before the delete and the inserts that
    // share this transaction.
    Transaction transaction(db);
    EmptyStockAlarm(db);
    {
        SqlStatement insert(db.handle(),
                            QStringLiteral("INSERT INTO kcbj (xh, lb, pp, ck, dw, zk, xc, je, jj, "
                                           "sx, xx, kcfx) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                           "?, ?)"));
        sqlite3_stmt* st = insert.handle();
        for (const Group& g : groups) {
            // The one prepared insert is reset before each group so it can be bound and stepped
            // again.
            sqlite3_reset(st);
            bindText(st, 1, g.xh);
            bindText(st, 2, g.lb);
            bindText(st, 3, g.pp);
            bindText(st, 4, g.ck);
            bindText(st, 5, g.dw);
            sqlite3_bind_double(st, 6, g.zk);
            sqlite3_bind_int64(st, 7, g.xc);
            sqlite3_bind_int64(st, 8, g.je.units());
            sqlite3_bind_int64(st, 9, g.jj.units());
            sqlite3_bind_int64(st, 10, g.limits.upper);
            sqlite3_bind_int64(st, 11, g.limits.lower);
            bindText(st, 12, g.verdict);
            insert.step();
        }
    }
    transaction.commit();
}
