#include "documents/SerialStory.h"

#include "documents/DocumentProtocol.h"

#include "data/Connection.h"

#include <algorithm>
#include <tuple>

namespace
{

// How an event moves the handset.
enum class Move {
    Arrival,  // into a warehouse while not in stock
    Transfer, // from one warehouse to another
    Out,      // out of the warehouse it stands in
    Back,     // a return of the event that took it out
};

struct Told {
    SerialStoryEvent event;
    Move move = Move::Arrival;
    QString from; // a transfer's sending warehouse; a return's sale number
    int source = 0;
    qlonglong headerId = 0, lineId = 0;
};

struct Source {
    QStringView word;
    Move move;
};
// In the order of the union below; also the order among events of one date.
const Source Sources[] = {
    {SerialPurchaseIn, Move::Arrival},         {SerialDirectIn, Move::Arrival},
    {SerialPurchaseExchangeIn, Move::Arrival}, {SerialTransfer, Move::Transfer},
    {SerialSalesOut, Move::Out},               {SerialSalesExchangeOut, Move::Out},
    {SerialPurchaseOut, Move::Out},            {SerialSalesBack, Move::Back},
};

// Every standing event of a code: source, header id, line id, number, warehouse after
// (or left), date, handler, and the link (a transfer's sending warehouse, a return's sale).
const QString StorySql = QStringLiteral(
    "SELECT 0, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '' FROM cgzwc c JOIN cgzwz h ON h.dh = c.dh "
    "WHERE c.ch = ? AND c.bj <> ? "
    "UNION ALL SELECT 1, f.id, f.id, f.dh, f.ck, f.kdrq, f.jsr, '' FROM cgfx f "
    "WHERE f.ch = ? AND f.dh = ? "
    "UNION ALL SELECT 2, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '' FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> ? "
    "UNION ALL SELECT 3, h.id, c.id, h.dh, h.drck, h.kdrq, h.sh, h.dcck FROM jtzwc c "
    "JOIN jtzwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> ? "
    "UNION ALL SELECT 4, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '' FROM xszwc c "
    "JOIN xszwz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> ? "
    "UNION ALL SELECT 5, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '' FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch2 = ? AND c.thbz = ? AND c.bj <> ? "
    "UNION ALL SELECT 6, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, '' FROM cgtkc c "
    "JOIN cgtkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> ? "
    "UNION ALL SELECT 7, h.id, c.id, h.dh, h.ck, h.kdrq, h.sh, c.yxsdh FROM xstkc c "
    "JOIN xstkz h ON h.dh = c.dh WHERE c.ch = ? AND c.bj <> ?");

const QString ExchangeWord = QStringLiteral("退换货");

std::vector<Told> toldEvents(Connection& db, const QString& code)
{
    const QString entered = LineStatusText(LineStatus::Entered);
    const QString direct = DirectStockInNumber.toString();
    std::vector<Told> told;
    for (const QVariantList& r :
         db.rows(StorySql, {code, entered, code, direct, code, ExchangeWord, entered, code,
                            entered, code, entered, code, ExchangeWord, entered, code, entered,
                            code, entered})) {
        const int source = r.at(0).toInt();
        Told t;
        t.source = source;
        t.move = Sources[source].move;
        t.headerId = r.at(1).toLongLong();
        t.lineId = r.at(2).toLongLong();
        t.event = {.dh = r.at(3).toString(),
                   .word = Sources[source].word,
                   .warehouse = r.at(4).toString(),
                   .kdrq = r.at(5).toString(),
                   .jsr = r.at(6).toString()};
        t.from = r.at(7).toString();
        told.push_back(std::move(t));
    }
    return told;
}

// Where the handset stands between events.
struct Place {
    // Unknown: before the first event the documents tell (the handset may have come in
    // by a row entered otherwise, a deleted receipt or cleared history), any event fits.
    enum { Unknown, In, Out } where = Unknown;
    QString warehouse; // In
    QString outBy;     // Out: the number of the event that took it out
};

bool fits(const Told& t, const Place& p)
{
    if (p.where == Place::Unknown) {
        return true;
    }
    switch (t.move) {
    case Move::Arrival:
        return p.where != Place::In;
    case Move::Transfer:
        return p.where == Place::In && p.warehouse == t.from;
    case Move::Out:
        return p.where == Place::In && p.warehouse == t.event.warehouse;
    case Move::Back:
        return p.where == Place::Out && p.outBy == t.from;
    }
    return false;
}

Place after(const Told& t)
{
    if (t.move == Move::Out) {
        return {Place::Out, {}, t.event.dh};
    }
    return {Place::In, t.event.warehouse, {}};
}

// A depth-first search for an order of every event that fits, trying events in the
// preferred order; a handset has few events, and the budget bounds a pathological one.
// Events of one source happen in the order of their line ids (a line is inserted when it
// is entered, and kept in place by every later save), so that a gap a deleted document
// left cannot be closed by an order no one could have booked.
struct Walk {
    const std::vector<Told>& told;
    const std::vector<std::size_t>& preferred;
    QString goal; // the number the last event must have; empty: any
    std::vector<bool> used = std::vector<bool>(told.size());
    std::vector<std::size_t> chain{};
    std::vector<std::size_t> previousOfSource = previousOfEachSource(told);
    int budget = 5000;

    static std::vector<std::size_t> previousOfEachSource(const std::vector<Told>& told)
    {
        std::vector<std::size_t> previous(told.size(), told.size());
        for (std::size_t i = 0; i < told.size(); ++i) {
            for (std::size_t j = 0; j < told.size(); ++j) {
                if (told[j].source == told[i].source && told[j].lineId < told[i].lineId &&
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
            return goal.isEmpty() || told[chain.back()].event.dh == goal;
        }
        if (--budget < 0) {
            return false;
        }
        for (const std::size_t i : preferred) {
            const std::size_t previous = previousOfSource[i];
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

QString newestSerialNumber(Connection& db, const QString& code)
{
    return db
        .scalar(QStringLiteral("SELECT dh FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1"),
                {code})
        .toString();
}

bool hasSerialRow(Connection& db, const QString& code)
{
    return NewestSerialRow(db, code).has_value();
}

} // namespace

HandsetStory HandsetStoryOf(Connection& db, const QString& code)
{
    const std::vector<Told> told = toldEvents(db, code);
    std::vector<std::size_t> preferred(told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        preferred[i] = i;
    }
    std::sort(preferred.begin(), preferred.end(), [&told](std::size_t a, std::size_t b) {
        const Told& x = told[a];
        const Told& y = told[b];
        return std::tie(x.event.kdrq, x.source, x.headerId, x.lineId) <
               std::tie(y.event.kdrq, y.source, y.headerId, y.lineId);
    });
    HandsetStory story;
    const auto take = [&](const std::vector<std::size_t>& order) {
        for (const std::size_t i : order) {
            story.events.push_back(told[i].event);
        }
    };
    const QString named = newestSerialNumber(db, code);
    const bool namedStands = std::any_of(told.begin(), told.end(),
                                         [&named](const Told& t) { return t.event.dh == named; });
    // The row names the event applied last. Where it stands but no order ends there, a
    // deleted document left a gap, and any other order that fits is made up: the story
    // is unordered. Only where that event no longer stands may the documents order it.
    Walk walk{told, preferred, namedStands ? named : QString()};
    if (walk.go({})) {
        take(walk.chain);
        return story;
    }
    story.ordered = false;
    take(preferred);
    return story;
}

std::optional<SerialStanding> LaterSerialEvent(Connection& db, const QString& code,
                                               const QStringList& ownNumbers)
{
    if (!hasSerialRow(db, code)) {
        return std::nullopt;
    }
    const HandsetStory story = HandsetStoryOf(db, code);
    if (!story.ordered) {
        // The documents cannot tell the order: the newest serial row's number does.
        const auto rows = db.rows(
            QStringLiteral("SELECT dh, xzzt FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1"),
            {code});
        if (rows.empty() || ownNumbers.contains(rows.front().at(0).toString())) {
            return std::nullopt;
        }
        return SerialStanding{rows.front().at(0).toString(), rows.front().at(1).toString()};
    }
    if (story.events.empty()) {
        return std::nullopt;
    }
    const SerialStoryEvent& newest = story.events.back();
    if (ownNumbers.contains(newest.dh)) {
        return std::nullopt;
    }
    const bool ownStands = std::any_of(
        story.events.begin(), story.events.end(),
        [&ownNumbers](const SerialStoryEvent& e) { return ownNumbers.contains(e.dh); });
    if (!ownStands) {
        return std::nullopt;
    }
    return SerialStanding{newest.dh, SerialState(newest.word, newest.warehouse)};
}

QString LaterSerialEventText(const QString& code, const SerialStanding& standing)
{
    return QStringLiteral("串号/条码/编码“%1”的商品此后已有单据“%2”的业务（%3），不可修改本单据！"
                          "请先撤回该单据中的这件商品。")
        .arg(code, standing.dh, standing.xzzt);
}

void RefuseUnderLaterSerialEvent(Connection& db, const QString& code,
                                 const QStringList& ownNumbers)
{
    if (const auto later = LaterSerialEvent(db, code, ownNumbers)) {
        throw DocumentRefusal(LaterSerialEventText(code, *later));
    }
}

namespace
{

SerialEventData dataOf(const SerialStoryEvent& e)
{
    return {.word = e.word,
            .warehouse = e.warehouse,
            .kdrq = e.kdrq,
            .jsr = e.jsr,
            .dh = e.dh,
            .ghs = std::nullopt};
}

std::optional<SerialEventData> eventBefore(const HandsetStory& story, const QString& documentNumber)
{
    if (!story.ordered) {
        return std::nullopt;
    }
    for (auto e = story.events.rbegin(); e != story.events.rend(); ++e) {
        if (e->dh != documentNumber) {
            return dataOf(*e);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<SerialEventData> SerialEventBefore(Connection& db, const QString& code,
                                                 const QString& documentNumber)
{
    return eventBefore(HandsetStoryOf(db, code), documentNumber);
}

std::optional<qlonglong> SerialRowOfEvent(Connection& db, const QString& code,
                                          const QString& documentNumber)
{
    if (const auto own = SerialRowOfDocument(db, code, documentNumber)) {
        return own;
    }
    return NewestSerialRow(db, code);
}

namespace
{

bool leavesInStock(QStringView word)
{
    for (const Source& source : Sources) {
        if (source.word == word) {
            return source.move != Move::Out;
        }
    }
    return true;
}

// Where the documents cannot order the story, the undo still knows where the handset goes
// (`otherwise`: in stock in a warehouse, or out by an event). Told is the newest standing
// event by the tie-break order that leaves it there; else the event of the document
// `otherwise` names, in that event's own word; else `otherwise` as it stands.
SerialEventData unorderedEventBefore(const HandsetStory& story, const QString& documentNumber,
                                     const SerialEventData& otherwise)
{
    const bool in = leavesInStock(otherwise.word);
    for (auto e = story.events.rbegin(); e != story.events.rend(); ++e) {
        if (e->dh != documentNumber && leavesInStock(e->word) == in &&
            e->warehouse == otherwise.warehouse && (in || e->dh == otherwise.dh)) {
            return dataOf(*e);
        }
    }
    for (auto e = story.events.rbegin(); e != story.events.rend(); ++e) {
        if (e->dh != documentNumber && e->dh == otherwise.dh && leavesInStock(e->word) == in) {
            SerialEventData named = dataOf(*e);
            named.warehouse = otherwise.warehouse;
            return named;
        }
    }
    return otherwise;
}

} // namespace

bool TellEventBefore(Connection& db, const QString& code, const QString& documentNumber,
                     const SerialEventData& otherwise)
{
    const std::optional<qlonglong> row = SerialRowOfEvent(db, code, documentNumber);
    if (!row) {
        return false;
    }
    const HandsetStory story = HandsetStoryOf(db, code);
    const SerialEventData event = story.ordered
                                      ? eventBefore(story, documentNumber).value_or(otherwise)
                                      : unorderedEventBefore(story, documentNumber, otherwise);
    UpdateSerialRow(db, *row, SerialChangeOf(event));
    return true;
}

bool TellMovedEvent(Connection& db, const QString& code, const QString& documentNumber,
                    const SerialEventData& event)
{
    const std::optional<qlonglong> row = SerialRowOfEvent(db, code, documentNumber);
    if (!row) {
        return false;
    }
    UpdateSerialRow(db, *row, SerialChangeOf(event));
    return true;
}

void UndoSerialArrival(Connection& db, const QString& code, const QString& documentNumber)
{
    if (RemoveSerialArrival(db, code, documentNumber)) {
        return;
    }
    const std::optional<qlonglong> newest = NewestSerialRow(db, code);
    if (!newest) {
        return;
    }
    if (const auto before = eventBefore(HandsetStoryOf(db, code), documentNumber)) {
        UpdateSerialRow(db, *newest, SerialChangeOf(*before));
        return;
    }
    db.execute(QStringLiteral("DELETE FROM chgz WHERE id = ?"), {*newest});
}
