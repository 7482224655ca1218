#include "purchase/ReceiptSteps.h"

#include "documents/LineRows.h"
#include "documents/SerialStory.h"
#include "documents/StockRows.h"

#include "core/DocumentKinds.h"

#include "data/Connection.h"

#include <QtCore/QStringList>

namespace
{

StockLine stockLine(const DocumentLine& line)
{
    return StockLineOf(line);
}

StockHeader receiptStockHeader(const DocumentHeader& header)
{
    return {header.text(QStringLiteral("ghs")), header.text(QStringLiteral("ck")),
            header.text(QStringLiteral("kdrq")), header.text(QStringLiteral("sh"))};
}

// Each part of a key with its length before it, so that no two keys give one text.
QString placeOf(const StockKey& key)
{
    QString place;
    for (const QString* part :
         {&key.ch, &key.ys, &key.lb, &key.pp, &key.gg, &key.pz, &key.ghs, &key.ck}) {
        place += QString::number(part->size()) + u':' + *part;
    }
    return place;
}

// The warehouses other than the key's where a row of the same goods from the same
// supplier stands.
QStringList otherWarehouses(Connection& db, const StockKey& key)
{
    QStringList found;
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT DISTINCT ck FROM kcfx WHERE ch = ? AND ys = ? AND lb = ? "
                                "AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck <> ? "
                                "ORDER BY ck"),
                 {key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs, key.ck})) {
        found << row.at(0).toString();
    }
    return found;
}

// Whether a committed price adjustment revalued the key's row.
bool revalued(Connection& db, const StockKey& key)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM djfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? "
                               "AND gg = ? AND pz = ? AND ghs = ? AND ck = ? LIMIT 1"),
                {key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs, key.ck})
        .isValid();
}

QString quantityText(double quantity, const QString& unit)
{
    return QString::number(quantity) + (unit.trimmed().isEmpty() ? QStringLiteral("件") : unit);
}

// Why the key's row no longer gives the line's goods back as they came, in words that
// say what is true: the goods stand in another warehouse, part of them left (how many
// are still there), the row was revalued. `held` is what the row holds of goods that
// were there before this save.
QString takeBackRefusal(Connection& db, const StockLine& line, const StockKey& key, double held)
{
    if (held <= 0) {
        const QStringList elsewhere = otherWarehouses(db, key);
        if (elsewhere.isEmpty()) {
            return NotInStockText(line.ch);
        }
        return QStringLiteral("串号/条码/编码“%1”的商品已不在收货仓库“%2”中（现存于仓库“%3”），"
                              "不可修改本单据！")
            .arg(line.ch, key.ck, elsewhere.join(QStringLiteral("”、“")));
    }
    const bool changedPrice = revalued(db, key);
    if (held < line.sl) {
        return ReceiptSteps::PartGoneText(line.ch, line.sl, held, line.dw, changedPrice);
    }
    if (changedPrice) {
        return QStringLiteral("串号/条码/编码“%1”的商品仍在库存中，但其库存行已调价，金额已不再"
                              "对应本明细，不可修改本单据！")
            .arg(line.ch);
    }
    return ValueNoLongerCoversText(line.ch);
}

const QStringView History = u"cgfx";

// The arrival a receipt line tells on the handset's serial row and in its story.
SerialEventData arrivalEvent(const StockLine& goods, const StockHeader& in)
{
    return {.word = SerialPurchaseIn,
            .warehouse = in.ck,
            .kdrq = in.kdrq,
            .jsr = in.jsr,
            .dh = goods.dh,
            .ghs = in.ghs};
}

} // namespace

void ReceiptSteps::checkLines(Connection& connection, const DocumentHeader&,
                              const std::vector<DocumentLine>& lines)
{
    for (const DocumentLine& line : lines) {
        const QString code = line.text(QStringLiteral("ch"));
        const QString category = line.text(QStringLiteral("lb")).trimmed();
        if (!CodeTaken(connection, code, category)) {
            continue;
        }
        throw DocumentRefusal(IsSerialCategory(category) ? PieceInStockText(code)
                                                         : SerialCodeInStockText(code));
    }
}

QString ReceiptSteps::PartGoneText(const QString& code, double quantity, double held,
                                   const QString& unit, bool revalued)
{
    return QStringLiteral("串号/条码/编码“%1”的商品已部分出库（本明细%2，库存中仅剩%3）%4，"
                          "不可修改本单据！")
        .arg(code, quantityText(quantity, unit), quantityText(held, unit),
             revalued ? QStringLiteral("，且其库存行已调价") : QString());
}

void ReceiptSteps::takeBack(Connection& connection, const StockLine& goods,
                            const StockHeader& stored)
{
    const StockKey key = KeyOf(goods, stored.ghs, stored.ck);
    if (ArrivalTakeBack(connection, key, goods.sl, goods.je) == TakeBack::Held) {
        removeLineFromStock(connection, key, goods.sl, goods.je);
        return;
    }
    double held = 0;
    if (const std::optional<StockRow> row = FindStockRow(connection, key)) {
        const auto arrived = m_arrived.find(placeOf(key));
        held = row->sl - (arrived == m_arrived.end() ? 0 : arrived->second);
    }
    throw DocumentRefusal(takeBackRefusal(connection, goods, key, held));
}

void ReceiptSteps::applyLine(Connection& connection, const DocumentHeader& header,
                             const DocumentLine& line)
{
    const StockLine goods = stockLine(line);
    const StockHeader in = receiptStockHeader(header);
    m_arrived[placeOf(KeyOf(goods, in.ghs, in.ck))] += goods.sl;
    AppendHistoryRow(connection, History, PurchaseHistoryRow(goods, in));
    if (IsTrackedCategory(goods.lb)) {
        SerialArrival(connection, goods, in, SerialPurchaseIn);
    }
    RecordHandsetEvent(connection, goods.lb, goods.ch, arrivalEvent(goods, in), line.id);
    postLineToStock(connection, goods, in);
}

void ReceiptSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                            const DocumentLine& line)
{
    const StockLine goods = stockLine(line);
    const bool handset = IsHandsetEventCategory(goods.lb);
    // Sold, moved or returned since, the handset's story goes on from this arrival.
    const HandsetStory story = handset ? ReadHandsetStory(connection, goods.ch) : HandsetStory{};
    if (handset) {
        story.refuseUnderLaterEvent(connection, {goods.dh});
    }
    takeBack(connection, goods, receiptStockHeader(stored));
    if (IsTrackedCategory(goods.lb)) {
        UndoSerialArrival(connection, story, goods.dh);
    }
    if (handset) {
        UnrecordHandsetEvent(connection, goods.ch, goods.dh);
    }
    DeleteHistoryRowOfLine(connection, History, goods.dh, goods.ch);
}

QString ReceiptSteps::placeInStock(const DocumentHeader& stored, const DocumentHeader& now,
                                   const DocumentLine& line) const
{
    const StockLine goods = stockLine(line);
    const StockHeader from = receiptStockHeader(stored);
    const StockHeader to = receiptStockHeader(now);
    // A handset or SIM card is one piece in a row of its own: replaced, never cut.
    if (IsSerialCategory(goods.lb) || from.ghs != to.ghs || from.ck != to.ck) {
        return {};
    }
    return placeOf(KeyOf(goods, to.ghs, to.ck));
}

void ReceiptSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                            const DocumentHeader& edited, const DocumentLine& line)
{
    const StockLine goods = stockLine(line);
    const StockHeader before = receiptStockHeader(stored);
    const StockHeader now = receiptStockHeader(edited);
    bool inStock = true;
    const bool moves = now.ghs != before.ghs || now.ck != before.ck;
    if (moves) {
        // A handset moves only while this arrival is the newest event of its story.
        if (IsHandsetEventCategory(goods.lb)) {
            RefuseUnderLaterSerialEvent(connection, goods.ch, {goods.dh});
        }
        // Only this line's own goods move, never a whole merged row.
        takeBack(connection, goods, before);
        postLineToStock(connection, goods, now);
        if (IsTrackedCategory(goods.lb)) {
            TellMovedEvent(connection, goods.ch, goods.dh, arrivalEvent(goods, now));
        }
    } else {
        const StockKey key = KeyOf(goods, now.ghs, now.ck);
        inStock = StockHolds(connection, key, goods.sl);
        // A row whose latest arrival is this receipt takes the handler in force.
        const std::optional<StockRow> row = FindStockRow(connection, key);
        if (row && row->origin.dh == goods.dh && before.jsr != now.jsr) {
            connection.execute(QStringLiteral("UPDATE kcfx SET jsr = ? WHERE id = ?"),
                               {now.jsr, row->id});
        }
    }
    const SerialEventData arrived = arrivalEvent(goods, now);
    // A handset sold or returned since keeps its state.
    if (!moves && inStock && IsTrackedCategory(goods.lb)) {
        MoveSerialArrival(connection, goods.ch, goods.dh, arrived.word, arrived.warehouse, now.ghs,
                          arrived.jsr);
    }
    // Its event keeps its place in the story under the header in force.
    if (IsHandsetEventCategory(goods.lb) &&
        (moves || now.kdrq != before.kdrq || now.jsr != before.jsr)) {
        MoveHandsetEvent(connection, goods.ch, arrived);
    }
    // One statement moves all the document's history rows.
    if (m_historyMoved == goods.dh) {
        return;
    }
    m_historyMoved = goods.dh;
    UpdateHistoryRows(connection, History, goods.dh,
                      {{QStringLiteral("ck"), now.ck},
                       {QStringLiteral("kdrq"), now.kdrq},
                       {QStringLiteral("jsr"), now.jsr},
                       {QStringLiteral("ghs"), now.ghs}});
}
