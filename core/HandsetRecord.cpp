#include "core/HandsetRecord.h"

#include "data/Connection.h"

#include <QtCore/QHash>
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
    // A transfer's, sale's or purchase return's origin: the number of the arrival whose
    // goods its line took (a transfer and a sales return keep it on the stock row).
    QString origin;
    // A direct stock-in whose history row a purchase return of the handset took with it:
    // only the return tells it (its origin's number, date and handler), not where it
    // stood, which the event after it tells (`from`: the return's warehouse meanwhile).
    bool gone = false;
    Move move() const { return Moves[kind]; }
};

// Every standing event of a code (a committed line, or one marked removed in an open
// editor, with its header present): kind, header id, line id, number, warehouse after
// (or left), date, handler, supplier, and the link. Every branch finds its rows on an
// index of the code: all direct entries share one number, so the "+" keeps the engine
// off the index of numbers there, which would read every direct entry for every code.
const QString StorySql = QStringLiteral(
    "SELECT 0, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '', '' FROM cgzwc c "
    "JOIN cgzwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?) "
    "UNION ALL SELECT 1, f.id, f.id, f.dh, f.ck, f.kdrq, f.jsr, f.ghs, '', '' FROM cgfx f "
    "WHERE f.ch = ? AND +f.dh = ? AND f.lb IN (?, ?, ?) "
    "UNION ALL SELECT 2, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '', '' FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> 'dz' "
    "AND c.lb2 IN (?, ?, ?) "
    "UNION ALL SELECT 3, h.id, c.id, h.dh, h.drck, h.kdrq, h.sh, '', h.dcck, c.ydh FROM jtzwc c "
    "JOIN jtzwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?) "
    "UNION ALL SELECT 4, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', '', c.ydh FROM xszwc c "
    "JOIN xszwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?) "
    "UNION ALL SELECT 5, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', '', '' FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> 'dz' "
    "AND c.lb2 IN (?, ?, ?) "
    "UNION ALL SELECT 6, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, h.ghs, '', c.dhy FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?) "
    "UNION ALL SELECT 7, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '', c.yxsdh, '' FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?)");

// The categories kept as one stock row a piece: only their lines are a piece's events
// (goods counted by quantity under the same code are not).
const QVariantList PieceCategories{QStringLiteral("手机"), QStringLiteral("CDMA机"),
                                   QStringLiteral("SIM卡")};

const QString ExchangeWord = QStringLiteral("退换货");

// The purchase returns of directly entered goods of the code, whose history rows they
// took: each tells a direct stock-in before it.
const QString ReturnedDirectSql = QStringLiteral(
    "SELECT c.id, c.kdrqy, c.shy, h.ghs, h.ck FROM cgtkc c JOIN cgtkz h ON h.dh = c.dh "
    "WHERE c.ch = ? AND c.dhy = ? AND c.bj <> 'dz' AND c.lb IN (?, ?, ?)");

std::vector<Told> toldEvents(Connection& db, const QString& code)
{
    const QString direct = DirectStockInNumber.toString();
    std::vector<Told> told;
    const QVariantList& p = PieceCategories;
    for (const QVariantList& r :
         db.rows(StorySql, QVariantList{code} + p + QVariantList{code, direct} + p +
                               QVariantList{code, ExchangeWord} + p + QVariantList{code} + p +
                               QVariantList{code} + p + QVariantList{code, ExchangeWord} + p +
                               QVariantList{code} + p + QVariantList{code} + p)) {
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
        t.origin = r.at(9).toString();
        told.push_back(std::move(t));
    }
    for (const QVariantList& r : db.rows(ReturnedDirectSql, QVariantList{code, direct} + p)) {
        Told t;
        t.kind = HandsetEventKind(SerialDirectIn);
        t.lineId = r.at(0).toLongLong();
        t.dh = direct;
        t.kdrq = r.at(1).toString();
        t.jsr = r.at(2).toString();
        t.ghs = r.at(3).toString();
        t.from = r.at(4).toString();
        t.gone = true;
        told.push_back(std::move(t));
    }
    return told;
}

// Where the handset stands between events. Before its first event it is out: every
// handset comes in by an arrival.
struct Place {
    enum { In, Out } where = Out;
    QString warehouse;     // In
    QString outBy;         // Out: the number of the event that took it out
    QString arrivedBy;     // In: the number of the arrival that brought it
    bool anywhere = false; // In after a gone direct stock-in: its warehouse is not told
    bool at(const QString& w) const { return where == In && (anywhere || warehouse == w); }
};

// Whether the event stands on the place before it: an arrival only when the handset is
// out, a transfer from where it stands, a departure from the warehouse it stands in, a
// return only of the event that took it out; with `origins`, a line that tells its
// origin takes the goods of the arrival that brought them (where a number changed since,
// the search goes on without).
bool fits(const Told& t, const Place& p, bool origins)
{
    const bool ownGoods = !origins || t.origin.isEmpty() || t.origin == p.arrivedBy;
    switch (t.move()) {
    case Move::Arrival:
        return p.where == Place::Out;
    case Move::Transfer:
        return p.at(t.from) && ownGoods;
    case Move::Out:
        return p.at(t.warehouse) && ownGoods;
    case Move::Back:
        return p.where == Place::Out && !p.outBy.isEmpty() && p.outBy == t.from;
    }
    return false;
}

Place after(const Told& t, const Place& before)
{
    switch (t.move()) {
    case Move::Out:
        return {Place::Out, {}, t.dh, before.arrivedBy, false};
    case Move::Arrival:
        return {Place::In, t.warehouse, {}, t.dh, t.gone};
    case Move::Transfer:
    case Move::Back:
        break;
    }
    return {Place::In, t.warehouse, {}, before.arrivedBy, false};
}

// The events of one kind stand in the order of their line ids: a line is written before
// its commit, and a later line of the same kind was typed after it. (A gone direct
// stock-in is known by a return's line, which tells nothing of that order.)
std::vector<std::size_t> previousOfEachKind(const std::vector<Told>& told)
{
    std::vector<std::size_t> previous(told.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        for (std::size_t j = 0; j < told.size() && !told[i].gone; ++j) {
            if (!told[j].gone && told[j].kind == told[i].kind && told[j].lineId < told[i].lineId &&
                (previous[i] == told.size() || told[j].lineId > told[previous[i]].lineId)) {
                previous[i] = j;
            }
        }
    }
    return previous;
}

// A depth-first search for an order of every event, trying events in the preferred
// order, with at most `allowed` events that do not stand on the one before (a break: a
// deleted or cleared document left a gap). The first order found is the preferred one
// of those; the budget of the pass bounds a pathological one.
struct Walk {
    const std::vector<Told>& told;
    const std::vector<std::size_t>& preferred;
    const std::vector<std::size_t>& previousOfKind;
    int& budget;
    int allowed = 0;
    bool origins = true;
    QString goal{}; // the number the last event must have; empty: any
    std::vector<bool> used = std::vector<bool>(told.size());
    std::vector<std::size_t> chain{};

    bool go(const Place& place, int breaks)
    {
        if (chain.size() == told.size()) {
            return goal.isEmpty() || told[chain.back()].dh == goal;
        }
        if (--budget < 0) {
            return false;
        }
        for (const std::size_t i : preferred) {
            const std::size_t previous = previousOfKind[i];
            if (used[i] || (previous < told.size() && !used[previous])) {
                continue;
            }
            const int more = breaks + (fits(told[i], place, origins) ? 0 : 1);
            if (more > allowed) {
                continue;
            }
            used[i] = true;
            chain.push_back(i);
            if (go(after(told[i], place), more)) {
                return true;
            }
            chain.pop_back();
            used[i] = false;
        }
        return false;
    }
};

// Where no search finds an order within the budget: at each step the first preferred
// event that stands on the place before, else the first that may come next.
std::vector<std::size_t> greedyOrder(const std::vector<Told>& told,
                                     const std::vector<std::size_t>& preferred,
                                     const std::vector<std::size_t>& previousOfKind)
{
    std::vector<bool> used(told.size());
    std::vector<std::size_t> chain;
    Place place;
    while (chain.size() < told.size()) {
        std::size_t next = told.size();
        for (const std::size_t i : preferred) {
            const std::size_t previous = previousOfKind[i];
            if (used[i] || (previous < told.size() && !used[previous])) {
                continue;
            }
            if (next == told.size()) {
                next = i;
            }
            if (fits(told[i], place, false)) {
                next = i;
                break;
            }
        }
        used[next] = true;
        chain.push_back(next);
        place = after(told[next], place);
    }
    return chain;
}

// The events in an order in which each stands on the one before, ending at the document
// the newest serial row names (every event wrote that row), the preferred such order
// first: dates, kinds (arrivals, transfers, sales, purchase returns, sales returns) and
// ids. Where none exists (a deleted or cleared document left a gap), the order with the
// fewest events that do not: every undo the record then allows puts the handset back
// where the event before left it, and the record refuses the rest.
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
    const std::vector<std::size_t> previousOfKind = previousOfEachKind(told);
    const bool namedStands =
        std::any_of(told.begin(), told.end(), [&named](const Told& t) { return t.dh == named; });
    // Each pass has a budget of its own, so that one that finds nothing (no order ends at
    // the named event) leaves the next its whole chance; all of them together are bounded.
    int total = 400000;
    std::vector<std::size_t> order;
    // Fewest breaks first; at each count, ending at the named event first, then lines on
    // their own goods' origins (origins are asked only where nothing breaks).
    for (int allowed = 0; allowed <= int(told.size()) && order.empty() && total > 0; ++allowed) {
        for (const bool toNamed : {true, false}) {
            for (const bool origins : {true, false}) {
                if (!order.empty() || (toNamed && !namedStands) || (origins && allowed > 0) ||
                    total <= 0) {
                    continue;
                }
                int budget = std::min(20000, total);
                const int granted = budget;
                Walk walk{.told = told,
                          .preferred = preferred,
                          .previousOfKind = previousOfKind,
                          .budget = budget,
                          .allowed = allowed,
                          .origins = origins,
                          .goal = toNamed ? named : QString()};
                const bool found = walk.go({}, 0);
                total -= granted - std::max(budget, 0);
                if (found) {
                    order = walk.chain;
                }
            }
        }
    }
    if (order.size() != told.size()) {
        order = greedyOrder(told, preferred, previousOfKind);
    }
    std::vector<Told> story;
    for (const std::size_t i : order) {
        story.push_back(told[i]);
    }
    // A gone direct stock-in put the handset where the event after it found it.
    for (std::size_t i = 0; i < story.size(); ++i) {
        if (!story[i].gone) {
            continue;
        }
        story[i].warehouse = story[i].from;
        if (i + 1 < story.size()) {
            const Told& next = story[i + 1];
            if (next.move() == Move::Transfer) {
                story[i].warehouse = next.from;
            } else if (next.move() == Move::Out) {
                story[i].warehouse = next.warehouse;
            }
        }
    }
    return story;
}

} // namespace

namespace
{

// A file of format 2 recorded a direct stock-in under the code it was entered with; a
// correction of the code (or of the category) since renamed its history row, which the
// event names (hh), and left the event where it was. The event goes where its row is:
// to the corrected code, or away where the row became goods counted by quantity.
void FollowCorrectedDirectEntries(Connection& connection)
{
    const QVariantList p = PieceCategories;
    connection.execute(
        QStringLiteral(
            "UPDATE chsj SET ch = (SELECT f.ch FROM cgfx f WHERE f.id = chsj.hh) WHERE ly = ? "
            "AND EXISTS (SELECT 1 FROM cgfx f WHERE f.id = chsj.hh AND f.dh = ? AND f.ch <> "
            "chsj.ch AND f.ck = chsj.ck AND f.kdrq = chsj.kdrq AND f.lb IN (?, ?, ?))"),
        QVariantList{HandsetEventKind(SerialDirectIn), DirectStockInNumber.toString()} + p);
    connection.execute(
        QStringLiteral("DELETE FROM chsj WHERE ly = ? AND EXISTS (SELECT 1 FROM cgfx f WHERE "
                       "f.id = chsj.hh AND f.dh = ? AND f.ch = chsj.ch AND f.ck = chsj.ck AND "
                       "f.kdrq = chsj.kdrq AND f.lb NOT IN (?, ?, ?))"),
        QVariantList{HandsetEventKind(SerialDirectIn), DirectStockInNumber.toString()} + p);
}

// The builds before recorded, and converted, lines of goods counted by quantity under a
// piece's code as its events: they go, named by their kind and line (hh).
void DropCountedGoodsEvents(Connection& connection)
{
    // By kind (HandsetEventWords): the line table and its code and category columns; the
    // names come from this list, never from the operator.
    const char* const lines[][3] = {{"cgzwc", "ch", "lb"},   {nullptr, nullptr, nullptr},
                                    {"cgtkc", "ch2", "lb2"}, {"jtzwc", "ch", "lb"},
                                    {"xszwc", "ch", "lb"},   {"xstkc", "ch2", "lb2"},
                                    {"cgtkc", "ch", "lb"},   {"xstkc", "ch", "lb"}};
    for (int kind = 0; kind < int(std::size(lines)); ++kind) {
        if (!lines[kind][0]) {
            continue;
        }
        connection.execute(
            QStringLiteral("DELETE FROM chsj WHERE ly = ? AND EXISTS (SELECT 1 FROM %1 c WHERE "
                           "c.id = chsj.hh AND c.dh = chsj.dh AND c.%2 = chsj.ch AND c.%3 NOT "
                           "IN (?, ?, ?))")
                .arg(QLatin1String(lines[kind][0]), QLatin1String(lines[kind][1]),
                     QLatin1String(lines[kind][2])),
            QVariantList{kind} + PieceCategories);
    }
}

// Whether the code's record tells every standing event of it: each kind and number the
// documents tell as often as the record does. A record may hold more (a deleted
// document's events stay in it, a cleared table's too), never less.
bool RecordTellsEveryStandingEvent(Connection& connection, const QString& code)
{
    QHash<QString, int> recorded;
    for (const QVariantList& r :
         connection.rows(QStringLiteral("SELECT ly, dh FROM chsj WHERE ch = ?"), {code})) {
        ++recorded[r.at(0).toString() + u' ' + r.at(1).toString()];
    }
    if (recorded.isEmpty()) {
        return false;
    }
    for (const Told& t : toldEvents(connection, code)) {
        if (--recorded[QString::number(t.kind) + u' ' + t.dh] < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void BuildHandsetRecord(Connection& connection, RecordScope scope, const RecordProgress& progress)
{
    for (const QString& statement : HandsetRecordSql()) {
        connection.execute(statement);
    }
    // A file of an earlier format has no record this build wrote: it is made whole again.
    if (scope == RecordScope::Whole) {
        connection.execute(QStringLiteral("DELETE FROM chsj"));
    } else {
        FollowCorrectedDirectEntries(connection);
        DropCountedGoodsEvents(connection);
    }
    // The newest serial row of each code names the event applied last; pieces kept without
    // a serial row (SIM cards, handsets whose serial rows were cleared) are found by the
    // lines and history rows that name their category, and name no event.
    auto codes = connection.rows(
        QStringLiteral("SELECT c.ch, c.dh FROM chgz c WHERE c.id = (SELECT MAX(n.id) FROM chgz "
                       "n WHERE n.ch = c.ch) ORDER BY c.id"));
    const QVariantList categories{QStringLiteral("手机"), QStringLiteral("CDMA机"),
                                  QStringLiteral("SIM卡")};
    for (QVariantList& piece : connection.rows(
             QStringLiteral("SELECT c.ch, '' FROM (SELECT ch FROM cgzwc WHERE lb IN (?, ?, ?) "
                            "AND bj <> 'dz' UNION SELECT ch FROM cgfx WHERE lb IN (?, ?, ?) "
                            "UNION SELECT ch FROM cgtkc WHERE lb IN (?, ?, ?) AND bj <> 'dz' "
                            "UNION SELECT ch2 FROM cgtkc WHERE lb2 IN (?, ?, ?) AND bj <> 'dz' "
                            "UNION SELECT ch2 FROM xstkc WHERE lb2 IN (?, ?, ?) AND bj <> 'dz') c "
                            "WHERE c.ch <> '' AND NOT EXISTS (SELECT 1 FROM chgz g WHERE g.ch "
                            "= c.ch) ORDER BY c.ch"),
             categories + categories + categories + categories + categories)) {
        codes.push_back(std::move(piece));
    }
    for (std::size_t done = 0; done < codes.size(); ++done) {
        if (progress) {
            progress(done, codes.size());
        }
        const QVariantList& code = codes[done];
        const QString ch = code.at(0).toString();
        // A record that lacks a standing event (a partial one) tells no order: the code's
        // story is worked out anew, as a file without a record gets it.
        if (scope == RecordScope::IncompleteCodes) {
            if (RecordTellsEveryStandingEvent(connection, ch)) {
                continue;
            }
            connection.execute(QStringLiteral("DELETE FROM chsj WHERE ch = ?"), {ch});
        }
        for (const Told& t : reconstructedStory(connection, ch, code.at(1).toString())) {
            connection.execute(
                QStringLiteral("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr, ghs) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ch, t.kind, t.dh, t.lineId, HandsetEventWords[t.kind].toString(), t.warehouse,
                 t.kdrq, t.jsr, t.ghs});
        }
    }
}
