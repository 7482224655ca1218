#include "BooksCheck.h"

#include "core/HandsetRecord.h"
#include "documents/PartnerAccounts.h"
#include "documents/StockRows.h"
#include "purchase/ReceiptSteps.h"
#include "purchase/ReturnSteps.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "stock/AdjustmentSteps.h"
#include "stock/TransferSteps.h"

#include "data/Connection.h"
#include "data/Money.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>
#include <utility>

std::unique_ptr<DocumentSteps> StepsOf(DocKind kind)
{
    switch (kind) {
    case DocKind::PurchaseReceipt:
        return std::make_unique<ReceiptSteps>();
    case DocKind::PurchaseReturn:
        return std::make_unique<ReturnSteps>();
    case DocKind::Sales:
        return std::make_unique<SalesSteps>();
    case DocKind::SalesReturn:
        return std::make_unique<SalesReturnSteps>();
    case DocKind::Transfer:
        return std::make_unique<TransferSteps>(QStringLiteral("提示"));
    case DocKind::PriceAdjustment:
        return std::make_unique<AdjustmentSteps>(QStringLiteral("提示"));
    case DocKind::Payroll:
        break;
    }
    return nullptr;
}

namespace books
{

namespace
{

QString text(QStringView view)
{
    return view.toString();
}

QString moneyText(const QVariant& v)
{
    return Money::fromUnits(v.toLongLong()).toText();
}

QString rowText(const QVariantList& row)
{
    QStringList parts;
    for (const QVariant& v : row) {
        parts << v.toString();
    }
    return parts.join(u' ');
}

// Every break a query finds, each row named by its values.
void collect(QStringList& breaks, Connection& db, const QString& what, const QString& sql,
             const QVariantList& params = {})
{
    for (const QVariantList& row : db.rows(sql, params)) {
        breaks << what + QStringLiteral(": ") + rowText(row);
    }
}

} // namespace

QStringList PartnerTotals(Connection& db)
{
    QStringList breaks;
    for (const PartnerSide side : {PartnerSide::Supplier, PartnerSide::Customer}) {
        const QString table = text(PartnerTableOf(side));
        const bool supplier = side == PartnerSide::Supplier;
        const QStringList columns =
            supplier
                ? QStringList{QStringLiteral("yfk"), QStringLiteral("jfk"), QStringLiteral("ytk"),
                              QStringLiteral("jtk"), QStringLiteral("yfl"), QStringLiteral("jfl")}
                : QStringList{QStringLiteral("ysk"), QStringLiteral("jsk"), QStringLiteral("ytk"),
                              QStringLiteral("jtk")};
        // The first row of each short name holds its documents' money.
        for (const QVariantList& partner :
             db.rows(QStringLiteral("SELECT id, jc, hje1, ") + columns.join(u',') +
                     QStringLiteral(" FROM ") + table +
                     QStringLiteral(" p WHERE id = (SELECT "
                                    "min(id) FROM ") +
                     table + QStringLiteral(" q WHERE q.jc = p.jc) ORDER BY id"))) {
            const QString jc = partner.at(1).toString();
            std::vector<qlonglong> held;
            for (int i = 3; i < partner.size(); ++i) {
                held.push_back(partner.at(i).toLongLong());
            }
            std::vector<qlonglong> expected(held.size(), 0);
            for (const DocumentKind& kind : AllDocumentKinds()) {
                if (kind.partner != side || !kind.hasMoney()) {
                    continue;
                }
                const auto sums = db.rows(
                    QStringLiteral("SELECT coalesce(sum(%1), 0), coalesce(sum(%2), 0) FROM %3 "
                                   "WHERE %4 = ?")
                        .arg(text(kind.dueColumn), text(kind.settledColumn), text(kind.headerTable),
                             text(kind.partnerColumn)),
                    {jc});
                const auto due = columns.indexOf(text(kind.partnerDueColumn));
                const auto settled = columns.indexOf(text(kind.partnerSettledColumn));
                expected[std::size_t(due)] += sums.front().at(0).toLongLong();
                expected[std::size_t(settled)] += sums.front().at(1).toLongLong();
            }
            const auto open = [&](const std::vector<qlonglong>& m, int i) {
                return m[std::size_t(i)] - m[std::size_t(i) + 1];
            };
            const qlonglong balance = supplier ? open(held, 0) - open(held, 2) - open(held, 4)
                                               : open(held, 0) - open(held, 2);
            for (std::size_t i = 0; i < held.size(); ++i) {
                if (held[i] != expected[i]) {
                    breaks << QStringLiteral("partner totals: %1 %2 %3 holds %4, its documents %5")
                                  .arg(table, jc, columns.at(int(i)), moneyText(held[i]),
                                       moneyText(expected[i]));
                }
            }
            if (balance != partner.at(2).toLongLong()) {
                breaks << QStringLiteral("partner balance: %1 %2 hje1 %3, its totals %4")
                              .arg(table, jc, moneyText(partner.at(2)), moneyText(balance));
            }
        }
    }
    return breaks;
}

QStringList JournalRows(Connection& db)
{
    QStringList breaks;
    for (const DocumentKind& kind : AllDocumentKinds()) {
        if (!kind.hasJournal()) {
            continue;
        }
        const QString journal = text(kind.journalTable);
        const QString header = text(kind.headerTable);
        collect(breaks, db, QStringLiteral("journal row names another partner than its document"),
                QStringLiteral("SELECT '%1', j.id, j.dh, j.%2, h.%3 FROM %1 j JOIN %4 h ON h.dh = "
                               "j.dh WHERE j.%2 <> h.%3 ORDER BY j.id")
                    .arg(journal, text(kind.journalPartyColumn), text(kind.partnerColumn), header));
        collect(
            breaks, db, QStringLiteral("journal of a document differs from its settled amount"),
            QStringLiteral("SELECT '%1', h.dh, h.%2, coalesce((SELECT sum(j.%3) FROM %4 j "
                           "WHERE j.dh = h.dh), 0) AS booked FROM %1 h WHERE h.%2 <> "
                           "coalesce((SELECT sum(j.%3) FROM %4 j WHERE j.dh = h.dh), 0) ORDER "
                           "BY h.id")
                .arg(header, text(kind.settledColumn), text(kind.journalAmountColumn), journal));
    }
    return breaks;
}

namespace
{

// Which line of which kind writes an event word: the line table, its code column, and
// the header's warehouse the event names; `after` orders the events of one line (a
// purchase return's goods received back come after those it sent).
// `from` is what the event starts from: a transfer's sending warehouse, a return's sale.
struct SerialWriter {
    QStringView word;
    bool inStock;
    QStringView lineTable;
    QStringView codeColumn;
    QStringView warehouseColumn;
    int after = 0;
    QStringView from = u"''";
};
const SerialWriter serialWriters[] = {
    {SerialPurchaseIn, true, u"cgzwc", u"ch", u"ck"},
    {SerialPurchaseExchangeIn, true, u"cgtkc", u"ch2", u"ck", 1},
    {SerialSalesBack, true, u"xstkc", u"ch", u"ck", 0, u"c.yxsdh"},
    {SerialTransfer, true, u"jtzwc", u"ch", u"drck", 0, u"h.dcck"},
    {SerialDirectIn, true, {}, {}, {}},
    {SerialPurchaseOut, false, u"cgtkc", u"ch", u"ck"},
    {SerialSalesOut, false, u"xszwc", u"ch", u"ck"},
    {SerialSalesExchangeOut, false, u"xstkc", u"ch2", u"ck"},
};

QString headerOfLineTable(QStringView lineTable)
{
    for (const DocumentKind& kind : AllDocumentKinds()) {
        if (kind.lineTable == lineTable) {
            return text(kind.headerTable);
        }
    }
    return {};
}

// The newest event of the code that stands (a committed line of a document not deleted)
// by the order in which the documents were committed: its state and number. Empty when
// none of them stands, or when the standing events in that order do not follow one
// another (an arrival only while out of stock, a move or departure only from where the
// handset stands, a return only of the event that took it out): a deleted document then
// left a gap in the story.
// Also tells whether the standing events follow one another.
struct Newest {
    QString state, number;
    bool ordered = true;
    QString told;       // the events in commit order, for the break's line
    QStringList events; // the same, one "number state" each
};
Newest newestStanding(Connection& db, const QString& code, const QHash<QString, int>& committed)
{
    struct Event {
        int at;
        const SerialWriter* writer;
        QString dh, warehouse, from;
    };
    std::vector<Event> events;
    for (const SerialWriter& w : serialWriters) {
        if (w.lineTable.isEmpty()) {
            continue;
        }
        const QString header = headerOfLineTable(w.lineTable);
        const QString exchange =
            w.codeColumn == u"ch2" ? QStringLiteral(" AND c.thbz = '退换货'") : QString();
        for (const QVariantList& r :
             db.rows(QStringLiteral("SELECT h.dh, h.%1, %6 FROM %2 c JOIN %3 h ON h.dh = c.dh "
                                    "WHERE c.%4 = ? AND c.bj = 'yz'%5")
                         .arg(text(w.warehouseColumn), text(w.lineTable), header,
                              text(w.codeColumn), exchange, text(w.from)),
                     {code})) {
            const QString dh = r.at(0).toString();
            if (committed.contains(dh)) {
                events.push_back({committed.value(dh) * 2 + w.after, &w, dh, r.at(1).toString(),
                                  r.at(2).toString()});
            }
        }
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.at < b.at; });
    QStringList told;
    for (const Event& e : events) {
        told << QStringLiteral("%1 %2").arg(e.dh, SerialState(e.writer->word, e.warehouse));
    }
    enum { Unknown, In, Out } where = Unknown;
    QString place; // In: the warehouse; Out: the number that took it out
    for (const Event& e : events) {
        const QStringView word = e.writer->word;
        const bool arrival = word == SerialPurchaseIn || word == SerialPurchaseExchangeIn;
        const bool fits =
            where == Unknown || (arrival                   ? where != In
                                 : word == SerialTransfer  ? where == In && place == e.from
                                 : word == SerialSalesBack ? where == Out && place == e.from
                                                           : where == In && place == e.warehouse);
        if (!fits) {
            return {{}, {}, false, told.join(QStringLiteral(", ")), told};
        }
        where = e.writer->inStock ? In : Out;
        place = e.writer->inStock ? e.warehouse : e.dh;
    }
    if (events.empty()) {
        return {};
    }
    return {SerialState(events.back().writer->word, events.back().warehouse), events.back().dh,
            true, told.join(QStringLiteral(", ")), told};
}

// The handsets that committed lines of standing documents hold (a purchase return's and a
// sales return's exchange goods included).
QSet<QString> standingCodes(Connection& db, const QHash<QString, int>& committed)
{
    QSet<QString> codes;
    for (const SerialWriter& w : serialWriters) {
        if (w.lineTable.isEmpty()) {
            continue;
        }
        for (const QVariantList& r : db.rows(
                 QStringLiteral("SELECT c.dh, c.%1, c.%4 FROM %2 c JOIN %3 h ON h.dh = c.dh "
                                "WHERE c.bj = 'yz' AND c.%1 <> ''")
                     .arg(text(w.codeColumn), text(w.lineTable), headerOfLineTable(w.lineTable),
                          w.codeColumn == u"ch2" ? QStringLiteral("lb2") : QStringLiteral("lb")))) {
            if (committed.contains(r.at(0).toString()) && IsTrackedCategory(r.at(2).toString())) {
                codes.insert(r.at(1).toString());
            }
        }
    }
    return codes;
}

// The header table that holds the document of this number, if any.
QString tableOfNumber(Connection& db, const QString& dh)
{
    for (const DocumentKind& kind : AllDocumentKinds()) {
        if (db.scalar(QStringLiteral("SELECT 1 FROM ") + text(kind.headerTable) +
                          QStringLiteral(" WHERE dh = ?"),
                      {dh})
                .isValid()) {
            return text(kind.headerTable);
        }
    }
    return {};
}

// The record of handset events against the run's own order of booking. The serial row
// tells the newest recorded event, and the recorded events of standing documents are the
// standing events in the order the run committed them: a delete leaves its events in the
// record (and stock as it is), so this holds where deleted documents held the code too.
void recordBreaks(QStringList& breaks, Connection& db, const QString& code, const QString& what,
                  const QString& state, const QString& dh, const Newest& standing)
{
    // (A file of a build before the record has none to compare with.)
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'chsj'")).isValid()) {
        return;
    }
    QStringList recorded;
    QStringList recordedStanding;
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT dh, zt, ck FROM chsj WHERE ch = ? ORDER BY id"), {code})) {
        const QString number = r.at(0).toString();
        const QString told = SerialState(r.at(1).toString(), r.at(2).toString());
        recorded << number + u' ' + told;
        for (const SerialWriter& w : serialWriters) {
            if (w.word != r.at(1).toString() || w.lineTable.isEmpty()) {
                continue;
            }
            if (db.scalar(
                      QStringLiteral("SELECT 1 FROM %1 c JOIN %2 h ON h.dh = c.dh WHERE c.dh = ? "
                                     "AND c.%3 = ? AND c.bj = 'yz'")
                          .arg(text(w.lineTable), headerOfLineTable(w.lineTable),
                               text(w.codeColumn)),
                      {number, code})
                    .isValid()) {
                recordedStanding << number + u' ' + told;
            }
        }
    }
    if (recorded.isEmpty()) {
        return;
    }
    // (Without a serial row only the order is compared.)
    if (!dh.isEmpty() && recorded.last() != dh + u' ' + state) {
        breaks << what + QStringLiteral(": the newest recorded event is %1").arg(recorded.last());
    }
    if (recordedStanding != standing.events) {
        breaks << what + QStringLiteral(": recorded %1, booked %2")
                             .arg(recorded.join(QStringLiteral(", ")), standing.told);
    }
}

// A code the record tells without a serial row: its recorded events against the
// standing ones, and, where no delete or clearing left a gap, its newest recorded event
// against its stock row (an in-stock word: one stock row of a piece, in that warehouse).
void recordWithoutSerialRow(QStringList& breaks, Connection& db, const QString& code,
                            const QHash<QString, int>& committed, bool gap)
{
    const QString what = QStringLiteral("record of %1 without a serial row").arg(code);
    if (!committed.isEmpty()) {
        recordBreaks(breaks, db, code, what, {}, {}, newestStanding(db, code, committed));
    }
    if (gap) {
        return;
    }
    const auto newest =
        db.rows(QStringLiteral("SELECT zt, ck, dh FROM chsj WHERE ch = ? ORDER BY id DESC LIMIT 1"),
                {code});
    const QString word = newest.front().at(0).toString();
    const QString warehouse = newest.front().at(1).toString();
    bool inStock = false;
    for (const SerialWriter& w : serialWriters) {
        if (w.word == word) {
            inStock = w.inStock;
        }
    }
    const auto held = db.rows(QStringLiteral("SELECT ck FROM kcfx WHERE ch = ? AND sl > 0 AND lb "
                                             "IN ('手机', 'CDMA机', 'SIM卡')"),
                              {code});
    const QString told =
        what + QStringLiteral(": the newest event %1 of %2")
                   .arg(SerialState(word, warehouse), newest.front().at(2).toString());
    if (held.size() > 1) {
        breaks << told + QStringLiteral(", %1 stock rows hold the code").arg(held.size());
    } else if (held.empty() == inStock) {
        breaks << told + (held.empty() ? QStringLiteral(", no stock row holds the code")
                                       : QStringLiteral(", the code stands in stock in %1")
                                             .arg(held.front().at(0).toString()));
    } else if (!held.empty() && held.front().at(0).toString() != warehouse) {
        breaks << told +
                      QStringLiteral(", its stock row is in %1").arg(held.front().at(0).toString());
    }
}

} // namespace

QStringList SerialRows(Connection& db, const QHash<QString, int>& committed,
                       const QSet<QString>& codesOfDeleted, const QSet<QString>& codesCleared)
{
    QStringList breaks;
    // A handset that standing events name keeps its serial rows: only the undo of its
    // first event removes them, and a delete leaves them as they are.
    if (!committed.isEmpty()) {
        QStringList lost;
        for (const QString& code : standingCodes(db, committed)) {
            if (!codesCleared.contains(code) &&
                !db.scalar(QStringLiteral("SELECT 1 FROM chgz WHERE ch = ?"), {code}).isValid()) {
                lost << code;
            }
        }
        std::sort(lost.begin(), lost.end());
        for (const QString& code : lost) {
            breaks << QStringLiteral("%1: standing events but no serial row").arg(code);
        }
    }
    const QString tracked = QStringLiteral("lb IN ('手机', 'CDMA机')");
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT k.id, k.ch, k.ck FROM kcfx k WHERE k.") + tracked +
                 QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM chgz c WHERE c.ch = k.ch) "
                                "ORDER BY k.id"))) {
        if (!codesCleared.contains(row.at(1).toString())) {
            breaks << QStringLiteral("tracked stock row without a serial row: ") + rowText(row);
        }
    }
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT DISTINCT s.ch FROM chsj s WHERE NOT EXISTS (SELECT 1 "
                                "FROM chgz c WHERE c.ch = s.ch) ORDER BY s.ch"))) {
        const QString code = r.at(0).toString();
        recordWithoutSerialRow(breaks, db, code, committed,
                               codesOfDeleted.contains(code) || codesCleared.contains(code));
    }
    for (const QVariantList& serial :
         db.rows(QStringLiteral("SELECT c.id, c.ch, c.xzzt, c.dh FROM chgz c WHERE c.id = "
                                "(SELECT max(id) FROM chgz d WHERE d.ch = c.ch) ORDER BY c.id"))) {
        const QString code = serial.at(1).toString();
        const QString state = serial.at(2).toString();
        const QString dh = serial.at(3).toString();
        const qsizetype open = state.indexOf(u'(');
        const QString word = state.left(open);
        const QString warehouse =
            open < 0 ? QString() : state.mid(open + 1, state.size() - open - 2);
        const auto held = db.rows(
            QStringLiteral("SELECT ck FROM kcfx WHERE ch = ? AND sl > 0 AND ") + tracked, {code});
        const SerialWriter* writer = nullptr;
        for (const SerialWriter& w : serialWriters) {
            if (w.word == word) {
                writer = &w;
            }
        }
        const QString what = QStringLiteral("serial row %1 of %2 reads %3 (%4)")
                                 .arg(serial.at(0).toString(), code, state, dh);
        // A break of this row ends with the code's standing events, to trace it by.
        struct Trace {
            QStringList& breaks;
            qsizetype before;
            std::function<QString()> told;
            ~Trace()
            {
                if (breaks.size() > before) {
                    if (const QString events = told(); !events.isEmpty()) {
                        breaks.last() += QStringLiteral("; standing: ") + events;
                    }
                }
            }
        } trace{breaks, breaks.size(), [&] {
                    return committed.isEmpty() ? QString()
                                               : newestStanding(db, code, committed).told;
                }};
        if (!writer) {
            breaks << what + QStringLiteral(": no event word");
            continue;
        }
        // The record's tie holds whatever was cleared: the newest recorded event is the
        // row's, and the recorded events of standing documents are the standing ones.
        if (!committed.isEmpty()) {
            recordBreaks(breaks, db, code, what, state, dh, newestStanding(db, code, committed));
        }
        if (codesCleared.contains(code)) {
            continue;
        }
        if (held.size() > 1) {
            breaks << what + QStringLiteral(": %1 stock rows hold the code").arg(held.size());
        } else if (held.empty() == writer->inStock) {
            breaks << what + (held.empty() ? QStringLiteral(": no stock row holds the code")
                                           : QStringLiteral(": the code stands in stock in %1")
                                                 .arg(held.front().at(0).toString()));
        } else if (!held.empty() && held.front().at(0).toString() != warehouse) {
            breaks << what + QStringLiteral(": its stock row is in %1")
                                 .arg(held.front().at(0).toString());
        }
        // Written by a line that still stands, unless its document was deleted (a delete
        // leaves serial states as they are).
        if (writer->lineTable.isEmpty()) {
            continue;
        }
        const QString header = headerOfLineTable(writer->lineTable);
        const QString numberedIn = tableOfNumber(db, dh);
        const bool documentStands = numberedIn == header;
        // (Where a deleted document held the code, an undo that finds no event before it
        // tells the arrival its stock row keeps, under the number that row came back by.)
        if (!numberedIn.isEmpty() && !documentStands && !codesOfDeleted.contains(code)) {
            breaks << what + QStringLiteral(": its number is a document of %1, which does not "
                                            "write that word")
                                 .arg(numberedIn);
        }
        // A delete leaves stock as it is: where a deleted document held the code, the
        // standing documents no longer tell its whole story (the stock row does), and
        // more than one order of them may fit.
        if (!committed.isEmpty() && !codesOfDeleted.contains(code)) {
            const Newest newest = newestStanding(db, code, committed);
            if (documentStands && !newest.number.isEmpty() &&
                (newest.state != state || newest.number != dh)) {
                breaks << what + QStringLiteral(": the newest standing event is %1 of %2")
                                     .arg(newest.state, newest.number);
            }
            // Standing events that cannot have happened in the order committed: goods
            // moved under later events.
            if (!newest.ordered) {
                breaks << what + QStringLiteral(": its standing events do not follow one another");
            }
        }
        if (documentStands &&
            !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE dh = ? AND %2 = ? AND bj = 'yz'")
                           .arg(text(writer->lineTable), text(writer->codeColumn)),
                       {dh, code})
                 .isValid()) {
            breaks << what + QStringLiteral(": no line of %1 holds the code").arg(dh);
        }
    }
    return breaks;
}

namespace
{

// A history table's rows under the numbers of one kind carry that header's columns.
struct HistoryHeader {
    QStringView history;
    QStringView header;
    std::vector<std::pair<QStringView, QStringView>> columns; // history, header
};
const HistoryHeader historyHeaders[] = {
    {u"cgfx", u"cgzwz", {{u"ghs", u"ghs"}, {u"ck", u"ck"}}},
    {u"cgfx", u"cgtkz", {{u"ghs", u"ghs"}, {u"ck", u"ck"}}}, // goods taken back in exchange
    {u"ctfx", u"cgtkz", {{u"ghs", u"ghs"}, {u"ck", u"ck"}}},
    {u"xsfx", u"xszwz", {{u"ghs", u"kh"}, {u"ck", u"ck"}}},
    {u"xsfx", u"xstkz", {{u"ghs", u"kh"}, {u"ck", u"ck"}}}, // goods given out in exchange
    {u"xtfx", u"xstkz", {{u"kh", u"kh"}, {u"ck", u"ck"}}},
    {u"dbfx", u"jtzwz", {{u"dcck", u"dcck"}, {u"drck", u"drck"}}},
};

// A line table whose committed lines each keep one history row of their own quantity.
struct LineHistory {
    QStringView lines;
    QStringView history;
};
const LineHistory lineHistories[] = {
    {u"cgtkc", u"ctfx"},
    {u"xstkc", u"xtfx"},
    {u"jtzwc", u"dbfx"},
};

} // namespace

QStringList HistoryRows(Connection& db, const QSet<QString>& salesWithDeletedReturns)
{
    QStringList breaks;
    for (const HistoryHeader& h : historyHeaders) {
        QStringList differ;
        QStringList shown;
        for (const auto& [history, header] : h.columns) {
            differ << QStringLiteral("x.%1 <> d.%2").arg(text(history), text(header));
            shown << QStringLiteral("x.%1, d.%2").arg(text(history), text(header));
        }
        collect(breaks, db,
                QStringLiteral("history row not under its document's columns (%1 of %2)")
                    .arg(text(h.history), text(h.header)),
                QStringLiteral("SELECT x.id, x.dh, x.ch, %1 FROM %2 x JOIN %3 d ON d.dh = x.dh "
                               "WHERE %4 ORDER BY x.id")
                    .arg(shown.join(QStringLiteral(", ")), text(h.history), text(h.header),
                         differ.join(QStringLiteral(" OR "))));
    }
    for (const LineHistory& l : lineHistories) {
        collect(breaks, db,
                QStringLiteral("line without its history row (%1 in %2)")
                    .arg(text(l.lines), text(l.history)),
                QStringLiteral("SELECT c.id, c.dh, c.ch, c.sl FROM %1 c WHERE c.bj = 'yz' AND "
                               "NOT EXISTS (SELECT 1 FROM %2 x WHERE x.dh = c.dh AND x.ch = c.ch "
                               "AND x.sl = c.sl) ORDER BY c.id")
                    .arg(text(l.lines), text(l.history)));
        collect(breaks, db,
                QStringLiteral("history row without its line (%1 of %2)")
                    .arg(text(l.history), text(l.lines)),
                QStringLiteral("SELECT x.id, x.dh, x.ch, x.sl FROM %2 x WHERE EXISTS (SELECT 1 "
                               "FROM %3 d WHERE d.dh = x.dh) AND NOT EXISTS (SELECT 1 FROM %1 c "
                               "WHERE c.dh = x.dh AND c.ch = x.ch AND c.bj = 'yz') ORDER BY x.id")
                    .arg(text(l.lines), text(l.history), headerOfLineTable(l.lines)));
    }
    // A sale's row holds its line less what standing returns took back; untouched by
    // returns, the line's own amount and profit.
    for (const QVariantList& line : db.rows(QStringLiteral(
             "SELECT c.dh, c.ch, c.sl, c.je, c.lr, coalesce((SELECT sum(t.sl) FROM xstkc t "
             "WHERE t.yxsdh = c.dh AND t.ch = c.ch AND t.bj = 'yz'), 0), (SELECT x.sl FROM xsfx x "
             "WHERE x.dh = c.dh AND x.ch = c.ch ORDER BY x.id LIMIT 1), (SELECT x.je FROM xsfx x "
             "WHERE x.dh = c.dh AND x.ch = c.ch ORDER BY x.id LIMIT 1), (SELECT x.lr FROM xsfx x "
             "WHERE x.dh = c.dh AND x.ch = c.ch ORDER BY x.id LIMIT 1) FROM xszwc c WHERE c.bj = "
             "'yz' ORDER BY c.id"))) {
        const QString dh = line.at(0).toString();
        const double expected = line.at(2).toDouble() - line.at(5).toDouble();
        const double held = line.at(6).isNull() ? 0 : line.at(6).toDouble();
        const bool deletedReturns = salesWithDeletedReturns.contains(dh);
        const QString what = QStringLiteral("sales row of %1 %2: line %3, returned %4, row %5")
                                 .arg(dh, line.at(1).toString(), line.at(2).toString(),
                                      line.at(5).toString(), line.at(6).toString());
        if (deletedReturns ? held > expected : held != expected) {
            breaks << what;
        } else if (!deletedReturns && line.at(5).toDouble() == 0 && !line.at(6).isNull() &&
                   (line.at(7) != line.at(3) || line.at(8) != line.at(4))) {
            breaks << what + QStringLiteral(" je %1 lr %2, the line's je %3 lr %4")
                                 .arg(moneyText(line.at(7)), moneyText(line.at(8)),
                                      moneyText(line.at(3)), moneyText(line.at(4)));
        }
    }
    return breaks;
}

QStringList RecordOrder(Connection& db, const std::vector<qlonglong>& stockClearedAfter)
{
    QStringList breaks;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'chsj'")).isValid()) {
        return breaks;
    }
    struct Place {
        bool in = false;
        QString at; // in: the warehouse; out: the number that took it out
    };
    QHash<QString, Place> places;
    QHash<QString, QStringList> told;
    // Each code's id of its event before: a stock clearing between that and an arrival
    // took the piece out of stock.
    QHash<QString, qlonglong> lastIds;
    const auto clearedBetween = [&stockClearedAfter](qlonglong from, qlonglong to) {
        return std::any_of(stockClearedAfter.begin(), stockClearedAfter.end(),
                           [&](qlonglong at) { return from <= at && at < to; });
    };
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT ch, ly, dh, ck, id FROM chsj ORDER BY id"))) {
        const QString code = r.at(0).toString();
        const qlonglong id = r.at(4).toLongLong();
        const qlonglong lastId = std::exchange(lastIds[code], id);
        const int kind = r.at(1).toInt();
        const QString dh = r.at(2).toString();
        const QString ck = r.at(3).toString();
        if (kind < 0 || kind >= int(std::size(HandsetEventWords))) {
            breaks << QStringLiteral("%1: recorded event %2 of no kind").arg(code, dh);
            continue;
        }
        const QStringView word = HandsetEventWords[kind];
        Place& place = places[code];
        told[code] << dh + u' ' + SerialState(word, ck);
        // The link a transfer or a return stands on, while its document stands.
        QVariant from;
        if (word == SerialTransfer) {
            from = db.scalar(QStringLiteral("SELECT dcck FROM jtzwz WHERE dh = ?"), {dh});
        } else if (word == SerialSalesBack) {
            from = db.scalar(
                QStringLiteral("SELECT yxsdh FROM xstkc WHERE dh = ? AND ch = ? AND bj <> 'dz'"),
                {dh, code});
        }
        const bool arrival =
            word == SerialPurchaseIn || word == SerialDirectIn || word == SerialPurchaseExchangeIn;
        const bool departure =
            word == SerialSalesOut || word == SerialSalesExchangeOut || word == SerialPurchaseOut;
        const bool fits = arrival     ? !place.in || clearedBetween(lastId, id)
                          : departure ? place.in && place.at == ck
                          : word == SerialTransfer
                              ? !from.isValid() || (place.in && place.at == from.toString())
                              : !from.isValid() || (!place.in && place.at == from.toString());
        if (!fits) {
            breaks << QStringLiteral("%1: recorded %2 cannot follow what came before it (%3)")
                          .arg(code, told[code].last(), told[code].join(QStringLiteral(", ")));
        }
        place = departure ? Place{false, dh} : Place{true, ck};
    }
    return breaks;
}

QStringList Breaks(Connection& db, const QSet<QString>& salesWithDeletedReturns,
                   const QHash<QString, int>& committed, const QSet<QString>& codesOfDeleted)
{
    return PartnerTotals(db) + JournalRows(db) + SerialRows(db, committed, codesOfDeleted) +
           HistoryRows(db, salesWithDeletedReturns) + RecordOrder(db);
}

QString Dump(Connection& db)
{
    QStringList out;
    for (const QVariantList& table :
         db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                "LIKE 'sqlite_%' ORDER BY name"))) {
        const QString name = table.front().toString();
        out << QStringLiteral("[") + name + QStringLiteral("]");
        for (const QVariantList& row : db.rows(QStringLiteral("SELECT * FROM \"") + name +
                                               QStringLiteral("\" ORDER BY id"))) {
            out << rowText(row);
        }
    }
    return out.join(u'\n');
}

} // namespace books
