#pragma once

#include "BenchKit.h"

#include "data/Connection.h"

#include "data/Engine.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The plain side of the document benchmarks: the engine's own calls on the same
// encrypted file, each statement prepared once and bound per use.
using PlainValue = std::variant<std::monostate, long long, double, std::string>;
using PlainRow = std::vector<PlainValue>;

class PlainStatements
{
public:
    // The engine's page cache as the layer's connection sets it, unless `cacheKiB` says.
    PlainStatements(const QString& path, const QByteArray& key, int cacheKiB = Connection::CacheKiB)
        : m_db(OpenPlainHandle(path, key, cacheKiB))
    {
    }
    ~PlainStatements()
    {
        for (auto& [sql, stmt] : m_cache) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(m_db);
    }
    PlainStatements(const PlainStatements&) = delete;
    PlainStatements& operator=(const PlainStatements&) = delete;

    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
            std::exit(1);
        }
    }

    std::vector<PlainRow> run(const std::string& sql, const std::vector<PlainValue>& params)
    {
        sqlite3_stmt*& stmt = m_cache[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        sqlite3_reset(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int slot = int(i) + 1;
            const PlainValue& v = params[i];
            if (const auto* n = std::get_if<long long>(&v)) {
                sqlite3_bind_int64(stmt, slot, *n);
            } else if (const auto* d = std::get_if<double>(&v)) {
                sqlite3_bind_double(stmt, slot, *d);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                sqlite3_bind_text(stmt, slot, s->data(), int(s->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(stmt, slot);
            }
        }
        std::vector<PlainRow> rows;
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            PlainRow row;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    row.emplace_back(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                    std::size_t(sqlite3_column_bytes(stmt, c))));
                    break;
                default:
                    row.emplace_back();
                }
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        sqlite3_clear_bindings(stmt);
        return rows;
    }
    long long count(const std::string& sql) { return integer(run(sql, {})[0][0]); }
    long long lastId() const { return sqlite3_last_insert_rowid(m_db); }

    static double number(const PlainValue& v)
    {
        return std::holds_alternative<double>(v) ? std::get<double>(v)
                                                 : double(std::get<long long>(v));
    }
    static long long integer(const PlainValue& v) { return std::get<long long>(v); }
    static const std::string& text(const PlainValue& v) { return std::get<std::string>(v); }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_cache;
};

// ---- how the plain sides value stock, in plain arithmetic on ten-thousandths
//
// One function per rule the document layer follows, so that a change of a rule there
// is one change here; every plain side values its rows through these.
namespace PlainStock
{

// Rounded half away from zero to a whole unit, as every money figure is.
inline long long rounded(long double units)
{
    return (long long)(units < 0 ? std::ceil(units - 0.5L) : std::floor(units + 0.5L));
}

// An amount times a factor (a quantity, a discount / 100); products like 3 × 0.1 are
// snapped to what was meant before rounding.
inline long long times(long long units, double factor)
{
    return rounded(std::round((long double)units * (long double)factor * 1e6L) / 1e6L);
}

// An amount divided; by nothing: nothing.
inline long long dividedBy(long long units, double divisor)
{
    return divisor == 0 ? 0 : rounded((long double)units / (long double)divisor);
}

// What sl pieces at dj less zk percent are worth: dj × sl × zk / 100.
inline long long valueAtPrice(long long dj, double zk, double sl)
{
    return times(dj, sl * zk / 100.0);
}

// Whether (dj, zk) values sl pieces at je: within half a unit of the price on each piece
// at the discount, and half a unit of je.
inline bool priceValues(long long dj, double zk, double sl, long long je)
{
    const double slack = 0.5 * std::fabs(sl) * std::fabs(zk) / 100.0 + 0.5;
    return std::fabs(double(valueAtPrice(dj, zk, sl)) - double(je)) <= slack;
}

// The price and discount a row keeps after its quantity or value changed: its own pair
// while that still values it, else the price of je / sl at the discount (at 100 when a
// discount of 0 would have to value something).
struct Price {
    long long dj;
    double zk;
};
inline Price keptPrice(long long dj, double zk, double sl, long long je)
{
    if (priceValues(dj, zk, sl, je)) {
        return {dj, zk};
    }
    if (zk == 0 && je != 0) {
        zk = 100;
    }
    return {dividedBy(je, sl * zk / 100.0), zk};
}

// The pair a removal values a row (dj, zk, sl pieces worth je) by, and that the line
// copies: the row's own while it values the row, else the price of its value (a row an
// older build merged may keep a price that does not).
inline Price removalPair(long long dj, double zk, double sl, long long je)
{
    return keptPrice(dj, zk, sl, je);
}

// What taking quantity out of a row of sl pieces worth je takes, at the row's removal
// pair: all of je when the whole remainder leaves, else what the pair gives the quantity,
// never more than je (a pair within its rounding of a tiny je may value part above the
// whole). An undone arrival takes its own value instead.
inline long long removedValue(const Price& pair, double sl, long long je, double quantity)
{
    if (quantity == sl) {
        return je;
    }
    const long long value = valueAtPrice(pair.dj, pair.zk, quantity);
    if (quantity < sl && je >= 0 && value > je) {
        return je;
    }
    return value;
}

// What returned goods put back, taken from a sale row that held `held` pieces at the
// stock-in pair (dj, zk) before quantity left it: the pair's value of what it held less
// that of what it keeps, each rounded, so that returns in parts add up to the sale.
// Undoing the return (the row holding `held` again) takes off the same.
inline long long returnedValue(long long dj, double zk, double held, double quantity)
{
    const double kept = held - quantity > 0 ? held - quantity : 0.0;
    return valueAtPrice(dj, zk, held) - valueAtPrice(dj, zk, kept);
}

// Whether a row of sl pieces worth je still holds an arrival of quantity worth amount,
// so that undoing it takes exactly that off: at least both, and exactly the value when
// the arrival is the whole remainder.
inline bool holdsArrival(double sl, long long je, double quantity, long long amount)
{
    if (sl < quantity) {
        return false;
    }
    if (sl == quantity) {
        return je == amount;
    }
    return je >= amount;
}

} // namespace PlainStock

// The record of handset events (chsj) as the document steps write and read it.
namespace PlainHandsetRecord
{

// A category whose goods are events of a handset's story.
inline bool tracked(const std::string& category)
{
    return category == "手机" || category == "CDMA机";
}

struct Event {
    long long kind; // index of the word in the layer's HandsetEventWords
    std::string code, number, word, warehouse, date, handler, supplier;
    long long line = 0;
};

inline void record(PlainStatements& p, const Event& e)
{
    p.run("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr, ghs) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {e.code, e.kind, e.number, e.line, e.word, e.warehouse, e.date, e.handler, e.supplier});
}

inline void unrecord(PlainStatements& p, const std::string& code, const std::string& number)
{
    p.run("DELETE FROM chsj WHERE id = (SELECT MAX(id) FROM chsj WHERE ch = ? AND dh = ?)",
          {code, number});
}

// A moved or relabelled event; the supplier only where given.
inline void move(PlainStatements& p, const std::string& code, const std::string& number,
                 const std::string& warehouse, const std::string& date, const std::string& handler,
                 const std::string* supplier = nullptr)
{
    p.run("UPDATE chsj SET ck = ?, kdrq = ?, jsr = ?, ghs = CASE WHEN ? THEN ? ELSE ghs END "
          "WHERE id = (SELECT MAX(id) FROM chsj WHERE ch = ? AND dh = ?)",
          {warehouse, date, handler, supplier ? 1LL : 0LL, supplier ? *supplier : std::string(),
           code, number});
}

// The handset's story, read where an undo or move asks it.
inline std::vector<PlainRow> story(PlainStatements& p, const std::string& code)
{
    return p.run("SELECT dh, zt, ck, kdrq, jsr FROM chsj WHERE ch = ? ORDER BY id", {code});
}

} // namespace PlainHandsetRecord
