#include "core/HandsetRecord.h"

#include "data/Connection.h"

#include <QtCore/QString>

#include <algorithm>
#include <tuple>
#include <vector>

int HandsetEventKind(QStringView word)
{
    for (int kind = 0; kind < int(std::size(HandsetEventWords)); ++kind) {
        if (HandsetEventWords[kind] == word) {
            return kind;
        }
    }
    return -1;
}

QStringList HandsetRecordSql()
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS chsj (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "ch TEXT NOT NULL DEFAULT '', ly INTEGER NOT NULL DEFAULT 0, "
                           "dh TEXT NOT NULL DEFAULT '', hh INTEGER NOT NULL DEFAULT 0, "
                           "zt TEXT NOT NULL DEFAULT '', ck TEXT NOT NULL DEFAULT '', "
                           "kdrq TEXT NOT NULL DEFAULT '', jsr TEXT NOT NULL DEFAULT '', "
                           "ghs TEXT NOT NULL DEFAULT '')"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ix_chsj_ch ON chsj (ch)")};
}

namespace
{

// The one-time reconstruction of a file made before the record: the order in which the
// standing documents' events can have happened, as the story was worked out before.

// How an event moves the handset.
enum class Move {
    Arrival,  // into a warehouse while not in stock
    Transfer, // from one warehouse to another
    Out,      // out of the warehouse it stands in
    Back,     // a return of the event that took it out
};

// By kind (HandsetEventWords).
const Move Moves[] = {Move::Arrival, Move::Arrival, Move::Arrival, Move::Transfer,
                      Move::Out,     Move::Out,     Move::Out,     Move::Back};

struct Told {
    int kind = 0;
    qlonglong headerId = 0, lineId = 0;
    QString dh, warehouse, kdrq, jsr, ghs;
    QString from; // a transfer's sending warehouse; a return's sale number
    Move move() const { return Moves[kind]; }
};

// Every standing event of a code (a committed line, or one marked removed in an open
// editor, with its header present): kind, header id, line id, number, warehouse after
// (or left), date, handler, supplier, and the link.
const QString StorySql = QStringLiteral(
    "SELECT 0, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '' FROM cgzwc c "
    "JOIN cgzwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 1, f.id, f.id, f.dh, f.ck, f.kdrq, f.jsr, f.ghs, '' FROM cgfx f "
    "WHERE f.ch = ? AND f.dh = ? "
    "UNION ALL SELECT 2, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '' FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 3, h.id, c.id, h.dh, h.drck, h.kdrq, h.sh, '', h.dcck FROM jtzwc c "
    "JOIN jtzwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 4, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', '' FROM xszwc c "
    "JOIN xszwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 5, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', '' FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 6, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '' FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' "
    "UNION ALL SELECT 7, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', c.yxsdh FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz'");

const QString ExchangeWord = QStringLiteral("退换货");

std::vector<Told> toldEvents(Connection& db, const QString& code)
{
    const QString direct = DirectStockInNumber.toString();
    std::vector<Told> told;
    for (const QVariantList& r : db.rows(StorySql, {code, code, direct, code, ExchangeWord, code,
                                                    code, code, ExchangeWord, code, code})) {
        Told t;
        t.kind = r.at(0).toInt();
        t.headerId = r.at(1).toLongLong();
        t.lineId = r.at(2).toLongLong();
        t.dh = r.at(3).toString();
        t.warehouse = r.at(4).toString();
        t.kdrq = r.at(5).toString();
        t.jsr = r.at(6).toString();
        t.ghs = r.at(7).toString();
        t.from = r.at(8).toString();
        told.push_back(std::move(t));
    }
    return told;
}

// Where the handset stands between events.
struct Place {
    // Unknown: before the first event the documents tell, any event fits.
    enum { Unknown, In, Out } where = Unknown;
    QString warehouse; // In
    QString outBy;     // Out: the number of the event that took it out
};

bool fits(const Told& t, const Place& p)
{
    if (p.where == Place::Unknown) {
        return true;
    }
    switch (t.move()) {
    case Move::Arrival:
        return p.where != Place::In;
    case Move::Transfer:
        return p.where == Place::In && p.warehouse == t.from;
    case Move::Out:
        return p.where == Place::In && p.warehouse == t.warehouse;
    case Move::Back:
        return p.where == Place::Out && p.outBy == t.from;
    }
    return false;
}

Place after(const Told& t)
{
    if (t.move() == Move::Out) {
        return {Place::Out, {}, t.dh};
    }
    return {Place::In, t.warehouse, {}};
}

// A depth-first search for an order of every event that fits, trying events in the
// preferred order, the events of one kind in the order of their line ids; the budget
// bounds a pathological handset.
struct Walk {
    const std::vector<Told>& told;
    const std::vector<std::size_t>& preferred;
    QString goal; // the number the last event must have; empty: any
    std::vector<bool> used = std::vector<bool>(told.size());
    std::vector<std::size_t> chain{};
    std::vector<std::size_t> previousOfKind = previousOfEachKind(told);
    int budget = 5000;

    static std::vector<std::size_t> previousOfEachKind(const std::vector<Told>& told)
    {
        std::vector<std::size_t> previous(told.size(), told.size());
        for (std::size_t i = 0; i < told.size(); ++i) {
            for (std::size_t j = 0; j < told.size(); ++j) {
                if (told[j].kind == told[i].kind && told[j].lineId < told[i].lineId &&
                    (previous[i] == told.size() || told[j].lineId > told[previous[i]].lineId)) {
                    previous[i] = j;
                }
            }
        }
        return previous;
    }

    bool go(const Place& place)
    {
        if (chain.size() == told.size()) {
            return goal.isEmpty() || told[chain.back()].dh == goal;
        }
        if (--budget < 0) {
            return false;
        }
        for (const std::size_t i : preferred) {
            const std::size_t previous = previousOfKind[i];
            if (used[i] || (previous < told.size() && !used[previous]) || !fits(told[i], place)) {
                continue;
            }
            used[i] = true;
            chain.push_back(i);
            if (go(after(told[i]))) {
                return true;
            }
            chain.pop_back();
            used[i] = false;
        }
        return false;
    }
};

// The events in the order that fits and ends at the document the newest serial row
// names (every event wrote that row); where none fits (a deleted document left a gap)
// or none ends there while that event stands, the tie-break order: dates, kinds
// (arrivals, transfers, sales, purchase returns, sales returns) and ids.
std::vector<Told> reconstructedStory(Connection& db, const QString& code, const QString& named)
{
    std::vector<Told> told = toldEvents(db, code);
    std::vector<std::size_t> preferred(told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        preferred[i] = i;
    }
    std::sort(preferred.begin(), preferred.end(), [&told](std::size_t a, std::size_t b) {
        const Told& x = told[a];
        const Told& y = told[b];
        return std::tie(x.kdrq, x.kind, x.headerId, x.lineId) <
               std::tie(y.kdrq, y.kind, y.headerId, y.lineId);
    });
    const bool namedStands =
        std::any_of(told.begin(), told.end(), [&named](const Told& t) { return t.dh == named; });
    Walk walk{told, preferred, namedStands ? named : QString()};
    const std::vector<std::size_t>& order = walk.go({}) ? walk.chain : preferred;
    std::vector<Told> story;
    for (const std::size_t i : order) {
        story.push_back(told[i]);
    }
    return story;
}

} // namespace

void BuildHandsetRecord(Connection& connection)
{
    for (const QString& statement : HandsetRecordSql()) {
        connection.execute(statement);
    }
    // A file of an earlier format has no record this build wrote: it is made whole again.
    connection.execute(QStringLiteral("DELETE FROM chsj"));
    // The newest serial row of each code names the event applied last.
    const auto codes =
        connection.rows(QStringLiteral("SELECT c.ch, c.dh FROM chgz c WHERE c.id = (SELECT "
                                       "MAX(n.id) FROM chgz n WHERE n.ch = c.ch) "
                                       "ORDER BY c.id"));
    for (const QVariantList& code : codes) {
        const QString ch = code.at(0).toString();
        for (const Told& t : reconstructedStory(connection, ch, code.at(1).toString())) {
            connection.execute(
                QStringLiteral("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr, ghs) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ch, t.kind, t.dh, t.lineId, HandsetEventWords[t.kind].toString(), t.warehouse,
                 t.kdrq, t.jsr, t.ghs});
        }
    }
}
