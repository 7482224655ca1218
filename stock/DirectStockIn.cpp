#include "stock/DirectStockIn.h"

#include "basic/BasicUi.h"

#include "documents/DocumentProtocol.h"
#include "documents/SerialStory.h"

#include "data/Connection.h"
#include "data/Money.h"

#include <QtCore/QStringList>

namespace
{

QVariant money(Money value)
{
    return QVariant::fromValue(value);
}

Money moneyOf(const QVariant& value)
{
    return Money::fromUnits(value.toLongLong());
}

// The event a direct entry tells on the handset's serial row and in its story.
SerialEventData directEvent(const DirectEntry& entry)
{
    return {.word = SerialDirectIn,
            .warehouse = entry.header.ck,
            .kdrq = entry.header.kdrq,
            .jsr = entry.header.jsr,
            .dh = entry.line.dh,
            .ghs = entry.header.ghs};
}

// Rewrites the code's serial row (its newest, as every event does) with the entry's
// goods, or appends one when the code has none: a handset entered again after it was
// sold keeps one row. One returned to its supplier is bought back: its first life's row
// keeps telling the return, and the entry gets a row of its own, as a receipt's does.
void DirectSerialRow(Connection& db, const QString& code, const DirectEntry& entry)
{
    const StockLine& l = entry.line;
    const StockHeader& h = entry.header;
    const std::optional<qlonglong> id = NewestSerialRow(db, code);
    const bool boughtBack =
        id && db.scalar(QStringLiteral("SELECT xzzt FROM chgz WHERE id = ?"), {*id})
                  .toString()
                  .startsWith(SerialPurchaseOut.toString() + u'(');
    if (!id || boughtBack) {
        SerialArrival(db, l, h, SerialDirectIn);
        return;
    }
    SerialChange change = SerialChangeOf(directEvent(entry));
    change.goods = &l;
    UpdateSerialRow(db, *id, change);
}

} // namespace

bool EntryNamesProduct(const StockLine& line)
{
    return GoodsCategories().contains(line.lb) && !line.pp.trimmed().isEmpty() &&
           !line.gg.trimmed().isEmpty();
}

qlonglong CommitDirectEntry(Connection& db, const DirectEntry& entry)
{
    const StockLine& l = entry.line;
    const StockHeader& h = entry.header;
    if (CodeTaken(db, l.ch, l.lb)) {
        throw DocumentRefusal(IsSerialCategory(l.lb)
                                  ? QStringLiteral("该串号/条码/编码已存在，请重输入！")
                                  : SerialCodeInStockText(l.ch));
    }
    Transaction transaction(db);
    // Serial goods always get a row of their own; quantity goods merge under the wanted
    // attributes, and the merged row keeps the number of the arrival it came with.
    const qlonglong rowId = postLineToStock(db, l, h,
                                            {.merges = !IsSerialCategory(l.lb),
                                             .byColour = entry.colourWanted,
                                             .byConfig = entry.configWanted,
                                             .takesNumber = false});
    if (IsTrackedCategory(l.lb)) {
        DirectSerialRow(db, l.ch, entry);
    }
    const qlonglong historyId = AppendHistoryRow(db, u"cgfx", PurchaseHistoryRow(l, h));
    RecordHandsetEvent(db, l.lb, l.ch, directEvent(entry), historyId);
    transaction.commit();
    return rowId;
}

bool SaveDirectEntry(Connection& db, qlonglong stockRowId, const DirectEntry& entry)
{
    const StockLine& l = entry.line;
    const StockHeader& h = entry.header;
    Transaction transaction(db);
    const auto stored = db.rows(
        QStringLiteral("SELECT ch, ys, lb, ck, pp, gg, ghs, pz, sl, je FROM kcfx WHERE id = ?"),
        {stockRowId});
    if (stored.empty()) {
        return false;
    }
    const QVariantList& s = stored.front();
    const QString storedCode = s.at(0).toString();
    const QString storedCategory = s.at(2).toString();
    const double addedQuantity = l.sl - s.at(8).toDouble();
    const Money addedAmount = l.je - moneyOf(s.at(9));
    // The row's key is how a later document found the handset (a transfer takes it back
    // from that key in its receiving warehouse): under such an event only the other
    // columns may change, and the words name what to undo first.
    const bool codeChanged = l.ch != storedCode;
    const bool keyChanged = codeChanged || l.ys != s.at(1).toString() || l.lb != storedCategory ||
                            h.ck != s.at(3).toString() || l.pp != s.at(4).toString() ||
                            l.gg != s.at(5).toString() || h.ghs != s.at(6).toString() ||
                            l.pz != s.at(7).toString();
    const bool wasHandset = IsHandsetEventCategory(storedCategory);
    const bool isHandset = IsHandsetEventCategory(l.lb);
    const HandsetStory story = ReadHandsetStory(db, storedCode);
    const std::optional<SerialStanding> later = story.laterEvent(db, {DirectInNumber.toString()});
    if (later && keyChanged && wasHandset) {
        throw DocumentRefusal(LaterSerialEventText(storedCode, *later));
    }
    if (const auto refused = HeldCodeRefusal(db, stockRowId, l)) {
        throw DocumentRefusal(*refused);
    }

    // An edit of the stock row is an event on the handset's present life: its newest row
    // takes the goods, and the entry's state while the entry is its newest event (moved
    // or sold and returned since, the row keeps telling that).
    const bool wasTracked = IsTrackedCategory(storedCategory);
    const bool isTracked = IsTrackedCategory(l.lb);
    std::optional<qlonglong> serialId;
    if (wasTracked) {
        serialId = NewestSerialRow(db, storedCode);
    }
    // The entry rewrote the row of a handset sold before (DirectSerialRow): leaving the
    // code, it gives that life its row back as the event before it tells it.
    const std::optional<SerialEventData> before = story.eventBefore(DirectInNumber.toString());
    const bool rowShared = before && before->word != SerialPurchaseOut;
    if (serialId && (codeChanged || !isTracked) && rowShared) {
        UpdateSerialRow(db, *serialId, SerialChangeOf(*before));
        if (isTracked) {
            DirectSerialRow(db, l.ch, entry);
        }
    } else if (serialId && !isTracked) {
        db.execute(QStringLiteral("DELETE FROM chgz WHERE id = ?"), {*serialId});
    } else if (serialId) {
        SerialChange change{.goods = &l};
        if (!later) {
            change = SerialChangeOf(directEvent(entry));
            change.goods = &l;
            change.dh.reset();
        }
        UpdateSerialRow(db, *serialId, change);
    } else if (isTracked && !wasTracked) {
        DirectSerialRow(db, l.ch, entry);
    }

    // Only the row's own direct history row, never a receipt's row of the same key; it
    // moves by what this save adds, so merged arrivals and sales since are kept.
    const auto history = db.rows(
        QStringLiteral("SELECT id, sl, je FROM cgfx WHERE dh = ? AND ch = ? AND ys = ? AND lb = ? "
                       "AND ck = ? AND pp = ? AND gg = ? AND ghs = ? AND pz = ? "
                       "ORDER BY id LIMIT 1"),
        {DirectInNumber.toString(), storedCode, s.at(1), s.at(2), s.at(3), s.at(4), s.at(5),
         s.at(6), s.at(7)});
    const qlonglong historyId = history.empty() ? 0 : history.front().at(0).toLongLong();
    if (!history.empty()) {
        const QVariantList& r = history.front();
        const double sl = r.at(1).toDouble() + addedQuantity;
        const Money je = moneyOf(r.at(2)) + addedAmount;
        db.execute(
            QStringLiteral("UPDATE cgfx SET ch = ?, gg = ?, sl = ?, dj = ?, zk = ?, je = ?, "
                           "bz = ?, dw = ?, lb = ?, pp = ?, ys = ?, pz = ?, ck = ?, jsr = ?, "
                           "ghs = ?, kdrq = ? WHERE id = ?"),
            {l.ch, l.gg, sl, money(je.dividedBy(sl)), l.zk, money(je), l.bz, l.dw, l.lb, l.pp, l.ys,
             l.pz, h.ck, h.jsr, h.ghs, h.kdrq, r.at(0)});
    }

    // The record follows the entry: moved while it is the newest event, taken along to a
    // corrected code, and gone or made where the goods stop or start being a handset.
    if (wasHandset && isHandset && !later) {
        MoveHandsetEvent(db, storedCode, directEvent(entry));
        if (codeChanged) {
            RenameHandsetEvents(db, storedCode, l.ch, DirectInNumber.toString());
        }
    } else if (wasHandset && !isHandset) {
        UnrecordHandsetEvent(db, storedCode, DirectInNumber.toString());
    } else if (!wasHandset && isHandset) {
        RecordHandsetEvent(db, l.lb, l.ch, directEvent(entry), historyId);
    }

    db.execute(QStringLiteral("UPDATE kcfx SET ch = ?, dw = ?, sl = ?, dj = ?, zk = ?, je = ?, "
                              "lb = ?, pp = ?, gg = ?, ys = ?, pz = ?, ghs = ?, ck = ?, jsr = ?, "
                              "kdrq = ?, bz = ? WHERE id = ?"),
               {l.ch, l.dw, l.sl, money(l.dj), l.zk, money(l.je), l.lb, l.pp, l.gg, l.ys, l.pz,
                h.ghs, h.ck, h.jsr, h.kdrq, l.bz, stockRowId});
    transaction.commit();
    return true;
}

namespace
{

// Whether goods counted by quantity under the code stand in a document's line: they may
// come back under it, so the code is not free for a piece.
bool CountedGoodsOfCodeStand(Connection& db, const QString& code)
{
    // The table and column names come from this list, never from the operator.
    const char* const columns[][3] = {{"cgzwc", "ch", "lb"},   {"xszwc", "ch", "lb"},
                                      {"jtzwc", "ch", "lb"},   {"cgtkc", "ch", "lb"},
                                      {"cgtkc", "ch2", "lb2"}, {"xstkc", "ch", "lb"},
                                      {"xstkc", "ch2", "lb2"}};
    for (const auto& c : columns) {
        if (db.scalar(
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND bj <> 'dz' AND %3 NOT IN "
                                 "(?, ?, ?) LIMIT 1")
                      .arg(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2])),
                  {code, QStringLiteral("手机"), QStringLiteral("CDMA机"), QStringLiteral("SIM卡")})
                .isValid()) {
            return true;
        }
    }
    return false;
}

// Whether the code's story is the entry's own event alone (no other life of the piece,
// no serial row of another document), which goes with the entry when it stops being a
// piece.
bool StoryIsTheEntrysAlone(Connection& db, const QString& code)
{
    const QString direct = DirectInNumber.toString();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM chsj WHERE ch = ? AND (dh <> ? OR id < "
                                    "(SELECT MAX(id) FROM chsj WHERE ch = ? AND dh = ?))"),
                     {code, direct, code, direct})
                   .toLongLong() == 0 &&
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM chgz WHERE ch = ? AND dh <> ?"),
                     {code, direct})
                   .toLongLong() == 0 &&
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM chgz WHERE ch = ?"), {code})
                   .toLongLong() <= 1;
}

} // namespace

std::optional<QString> HeldCodeRefusal(Connection& db, qlonglong stockRowId, const StockLine& line)
{
    const auto stored =
        db.rows(QStringLiteral("SELECT ch, lb FROM kcfx WHERE id = ?"), {stockRowId});
    const QString storedCode = stored.empty() ? QString() : stored.front().at(0).toString();
    const QString storedCategory = stored.empty() ? QString() : stored.front().at(1).toString();
    const QString code = line.ch.trimmed();
    const QString held = QStringLiteral("该串号/条码/编码已存在，请重输入！");
    if (IsSerialCategory(line.lb)) {
        // Corrected onto the code of another piece, the entry would join its story.
        if (code != storedCode) {
            return CodeHeld(db, code) ? std::optional(held) : std::nullopt;
        }
        // Counted goods becoming a piece: their code must be theirs alone, no other row
        // nor goods of theirs out in documents that may come back under it.
        if (!IsSerialCategory(storedCategory) &&
            (CodeInStock(db, code, stockRowId) || CountedGoodsOfCodeStand(db, code))) {
            return held;
        }
        return std::nullopt;
    }
    // Goods counted by quantity under a piece's code; a piece whose whole story is this
    // entry leaves its code with it.
    if (CodeTaken(db, code, line.lb, stockRowId) &&
        !(code == storedCode && IsSerialCategory(storedCategory) &&
          !CodeInStock(db, code, stockRowId) && StoryIsTheEntrysAlone(db, code))) {
        return SerialCodeInStockText(code);
    }
    return std::nullopt;
}
