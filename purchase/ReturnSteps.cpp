#include "purchase/ReturnSteps.h"

#include "documents/LineRows.h"
#include "documents/SerialStory.h"
#include "documents/StockRows.h"

#include "core/DocumentKinds.h"
#include "core/StockValue.h"

#include "data/Connection.h"

namespace
{

const QStringView PurchaseHistory = u"cgfx";
const QStringView ReturnHistory = u"ctfx";

bool isExchange(const DocumentLine& line)
{
    return line.text(QStringLiteral("thbz")) == u"退换货";
}

// The goods a line sends back, as picked from their stock row.
StockLine returnedGoods(const DocumentLine& line)
{
    return StockLineOf(line);
}

// The goods an exchange line receives back in their place.
StockLine exchangeGoods(const DocumentLine& line)
{
    return StockLineOf(line, LineGoods::Exchange);
}

StockHeader returnStockHeader(const DocumentHeader& header)
{
    return {header.text(QStringLiteral("ghs")), header.text(QStringLiteral("ck")),
            header.text(QStringLiteral("kdrq")), header.text(QStringLiteral("sh"))};
}

// The stock origin of the goods a line sends back: the price and discount (yzk, a money
// column) of the row they left, which value them at what they were worth then.
Money originPrice(const DocumentLine& line)
{
    return line.money(QStringLiteral("ydj"));
}

double originDiscount(const DocumentLine& line)
{
    return line.money(QStringLiteral("yzk")).toDouble();
}

// What the goods took out of stock, and what an undo puts back.
Money originValue(const DocumentLine& line)
{
    return ValueAtPrice(originPrice(line), originDiscount(line), line.number(QStringLiteral("sl")));
}

// What a removed line's goods are put back with: their stock-in price and discount, and
// the return's own number, date and handler with the line's note.
StockOrigin returnedOrigin(const DocumentLine& line, const StockHeader& stored)
{
    return {line.text(QStringLiteral("dh")),
            stored.kdrq,
            stored.jsr,
            originPrice(line),
            originDiscount(line),
            line.text(QStringLiteral("bz")),
            stored.ghs};
}

HistoryValues returnHistoryRow(const DocumentLine& line, const StockHeader& header)
{
    HistoryValues values;
    for (const char* column : {"dh", "thbz", "ch", "dw", "sl", "dj", "zk", "je", "lb", "pp", "gg",
                               "ys", "pz", "bz", "thyy"}) {
        values.emplace_back(QLatin1String(column), line.value(QLatin1String(column)));
    }
    if (isExchange(line)) {
        for (const char* column :
             {"ch2", "dw2", "sl2", "dj2", "zk2", "je2", "lb2", "pp2", "gg2", "ys2", "pz2", "bz2"}) {
            values.emplace_back(QLatin1String(column), line.value(QLatin1String(column)));
        }
    }
    values.emplace_back(QStringLiteral("thcj"), line.value(QStringLiteral("thcj")));
    values.emplace_back(QStringLiteral("ck"), header.ck);
    values.emplace_back(QStringLiteral("kdrq"), header.kdrq);
    values.emplace_back(QStringLiteral("jsr"), header.jsr);
    values.emplace_back(QStringLiteral("ghs"), header.ghs);
    return values;
}

bool fromDirectEntry(const DocumentLine& line)
{
    return line.text(QStringLiteral("dhy")) == DirectStockInNumber;
}

// The word of the arrival the returned goods came with, as their serial row told it.
QStringView arrivalWord(const DocumentLine& line)
{
    return fromDirectEntry(line) ? SerialDirectIn : SerialPurchaseIn;
}

// The warehouse of the document the returned goods' stock row came from (a receipt, or
// a purchase return that received goods back), where its purchase history rows stand,
// and its supplier when asked; empty when no such document stands (deleted, or the goods came in
// otherwise). Goods moved by a transfer keep their row's number, so their history is found there.
// Goods put in by direct stock-in (`returned`, the key they leave) have their history row
// where they were put in: the warehouse the first standing transfer of them left, else
// the one they leave now, under their own supplier.
QString originWarehouse(Connection& db, const DocumentLine& line, const StockKey& returned,
                        QString* supplier = nullptr)
{
    const QString origin = line.text(QStringLiteral("dhy"));
    if (fromDirectEntry(line)) {
        if (supplier) {
            *supplier = returned.ghs;
        }
        const QVariant moved = db.scalar(
            QStringLiteral("SELECT h.dcck FROM jtzwc c JOIN jtzwz h ON h.dh = c.dh WHERE "
                           "c.ch = ? AND c.ydh = ? AND c.ghs = ? AND c.bj <> ? ORDER BY c.id "
                           "LIMIT 1"),
            {returned.ch, origin, returned.ghs, LineStatusText(LineStatus::Entered)});
        return moved.isValid() ? moved.toString() : returned.ck;
    }
    const auto rows = db.rows(QStringLiteral("SELECT ck, ghs FROM cgzwz WHERE dh = ? UNION ALL "
                                             "SELECT ck, ghs FROM cgtkz WHERE dh = ? LIMIT 1"),
                              {origin, origin});
    if (supplier) {
        *supplier = rows.empty() ? QString() : rows.front().at(1).toString();
    }
    return rows.empty() ? QString() : rows.front().at(0).toString();
}

// The returned goods leave the purchase history: rows of their key in the return's
// warehouse first, then, for goods moved there since, rows in their origin's warehouse.
void reducePurchaseHistory(Connection& db, const DocumentLine& line, const StockLine& goods,
                           const StockKey& key)
{
    const Money unit = goods.je.dividedBy(goods.sl);
    const double left = ReduceHistoryRowsInOrder(db, PurchaseHistory, key, goods.sl, unit);
    if (left <= 0) {
        return;
    }
    const QString origin = originWarehouse(db, line, key);
    if (!origin.isEmpty() && origin != key.ck) {
        StockKey there = key;
        there.ck = origin;
        ReduceHistoryRowsInOrder(db, PurchaseHistory, there, left, unit);
    }
}

// The first purchase history row of a key; nullopt when there is none.
std::optional<QVariantList> firstHistoryRow(Connection& db, const StockKey& key)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT id, sl, je FROM cgfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? "
                       "AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1"),
        {key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs, key.ck});
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

// The returned goods given back to the purchase history, where the return took them
// from: the key's first row in the return's warehouse, else in the origin's, else a row
// made again from their stock origin while that document stands (a deleted receipt's
// history went with it).
void givePurchaseHistoryBack(Connection& db, const DocumentLine& line, const StockLine& goods,
                             const StockHeader& stored)
{
    const StockKey key = KeyOf(goods, stored.ghs, stored.ck);
    std::optional<QVariantList> row = firstHistoryRow(db, key);
    QString origin;
    QString originSupplier;
    if (!row) {
        origin = originWarehouse(db, line, key, &originSupplier);
        if (!origin.isEmpty() && origin != key.ck) {
            row = firstHistoryRow(db, KeyOf(goods, stored.ghs, origin));
        }
    }
    if (row) {
        const double sl = row->at(1).toDouble() + goods.sl;
        const Money je = Money::fromUnits(row->at(2).toLongLong()) + goods.je;
        db.execute(QStringLiteral("UPDATE cgfx SET sl = ?, je = ?, dj = ? WHERE id = ?"),
                   {sl, MoneyValue(je), MoneyValue(je.dividedBy(sl)), row->at(0)});
        return;
    }
    // Made again only under an origin that still names the return's supplier: one whose
    // supplier was changed since keeps its own history, as a deleted one does.
    if (origin.isEmpty() || originSupplier != stored.ghs) {
        return;
    }
    StockLine made = goods;
    made.dh = line.text(QStringLiteral("dhy"));
    made.dj = originPrice(line);
    made.zk = originDiscount(line);
    made.je = originValue(line);
    AppendHistoryRow(
        db, PurchaseHistory,
        PurchaseHistoryRow(made, {stored.ghs, origin, line.text(QStringLiteral("kdrqy")),
                                  line.text(QStringLiteral("shy"))}));
}

// An event of a purchase return on a handset: its goods sent out or received back.
SerialEventData returnEvent(QStringView word, const StockLine& goods, const StockHeader& h)
{
    return {.word = word,
            .warehouse = h.ck,
            .kdrq = h.kdrq,
            .jsr = h.jsr,
            .dh = goods.dh,
            .ghs = h.ghs};
}

// The event as the serial row takes it: its supplier stays (only a move relabels it).
SerialEventData onSerialRow(SerialEventData event)
{
    event.ghs.reset();
    return event;
}

// Relabels the serial row the line's event wrote, as the event under the header in force
// tells it.
void relabelSerialRow(Connection& db, const QString& code, const SerialEventData& event)
{
    MoveSerialArrival(db, code, event.dh, event.word, event.warehouse,
                      event.ghs.value_or(QString()), event.jsr);
}

} // namespace

QString ReturnSteps::NoStockText()
{
    return QStringLiteral("该仓库没有该供应商的库存商品，请重新选择供应商或仓库！");
}

QString ReturnSteps::PartnerChangedText(const QString& code, const QString& supplier,
                                        const QString& warehouse)
{
    return QStringLiteral("串号/条码/编码“%1”的退出商品取自供应商“%2”在仓库“%3”的库存，"
                          "不可更改供应商或退货仓库！请先删除这些明细，保存后再按新的供应商"
                          "和仓库重新录入。")
        .arg(code, supplier, warehouse);
}

QString ReturnSteps::ShortStockText()
{
    return QStringLiteral("“退出数量”不可大于“库存量”，请重新输入！");
}

void ReturnSteps::checkLines(Connection& connection, const DocumentHeader& header,
                             const std::vector<DocumentLine>& lines)
{
    const StockHeader h = returnStockHeader(header);
    std::vector<StockDemand> demands;
    demands.reserve(lines.size());
    for (const DocumentLine& line : lines) {
        const StockLine goods = returnedGoods(line);
        demands.push_back({KeyOf(goods, h.ghs, h.ck), goods.sl});
    }
    if (const std::optional<StockKey> key = FirstShortStock(connection, demands)) {
        throw DocumentRefusal(FindStockRow(connection, *key) ? ShortStockText() : NoStockText());
    }
    for (const DocumentLine& line : lines) {
        if (!isExchange(line)) {
            continue;
        }
        const StockLine in = exchangeGoods(line);
        const bool serial = IsSerialCategory(in.lb.trimmed());
        // A repaired unit may come back under its own code.
        std::optional<qlonglong> own;
        if (const auto row = FindStockRow(connection, KeyOf(returnedGoods(line), h.ghs, h.ck))) {
            own = row->id;
        }
        if (CodeTaken(connection, in.ch, in.lb, own)) {
            throw DocumentRefusal(serial ? PieceInStockText(in.ch) : SerialCodeInStockText(in.ch));
        }
    }
}

void ReturnSteps::applyLine(Connection& connection, const DocumentHeader& header,
                            const DocumentLine& line)
{
    const StockLine out = returnedGoods(line);
    const StockHeader h = returnStockHeader(header);
    const StockKey key = KeyOf(out, h.ghs, h.ck);
    // Whatever the category but goods counted by quantity: a code with a serial row gets
    // the event.
    const SerialEventData sent = returnEvent(SerialPurchaseOut, out, h);
    if (IsHandsetEventCategory(out.lb)) {
        SerialEvent(connection, out.ch, onSerialRow(sent));
    }
    RecordHandsetEvent(connection, out.lb, out.ch, sent, line.id);
    const StockTaken taken = removeLineFromStock(connection, key, out.sl);
    // The line keeps the pair of the row as its goods left it (this document's earlier
    // lines may have brought goods of the key in since it was picked).
    const Money takenDiscount = Money::fromDouble(taken.origin.zk);
    if (taken.found && (taken.origin.dj != originPrice(line) ||
                        takenDiscount != line.money(QStringLiteral("yzk")))) {
        connection.execute(QStringLiteral("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE id = ?"),
                           {MoneyValue(taken.origin.dj), MoneyValue(takenDiscount), line.id});
    }
    reducePurchaseHistory(connection, line, out, key);

    if (isExchange(line)) {
        const StockLine in = exchangeGoods(line);
        const SerialEventData received = returnEvent(SerialPurchaseExchangeIn, in, h);
        if (IsTrackedCategory(in.lb)) {
            if (!SerialEvent(connection, in.ch, onSerialRow(received))) {
                SerialArrival(connection, in, h, SerialPurchaseExchangeIn);
            }
        }
        RecordHandsetEvent(connection, in.lb, in.ch, received, line.id);
        postLineToStock(connection, in, h);
        AppendHistoryRow(connection, PurchaseHistory, PurchaseHistoryRow(in, h));
    }
    AppendHistoryRow(connection, ReturnHistory, returnHistoryRow(line, h));
}

void ReturnSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                           const DocumentLine& line)
{
    const StockLine out = returnedGoods(line);
    const StockHeader s = returnStockHeader(stored);
    // The exchange goods' story, read once for the refusal and the arrival's undo.
    std::optional<HandsetStory> inStory;
    if (isExchange(line)) {
        const StockLine in = exchangeGoods(line);
        const TakeBack held = ArrivalTakeBack(connection, KeyOf(in, s.ghs, s.ck), in.sl, in.je);
        if (held == TakeBack::GoodsGone) {
            throw DocumentRefusal(NotInStockText(in.ch));
        }
        if (held == TakeBack::ValueShort) {
            throw DocumentRefusal(ValueNoLongerCoversText(in.ch));
        }
        // Sold and returned since: the goods are back, but those documents still stand.
        if (IsHandsetEventCategory(in.lb)) {
            inStory = ReadHandsetStory(connection, in.ch);
            inStory->refuseUnderLaterEvent(connection, {in.dh});
        }
    }
    if (IsHandsetEventCategory(out.lb)) {
        // Bought back since, the handset stands under another arrival.
        const HandsetStory story = ReadHandsetStory(connection, out.ch);
        story.refuseUnderLaterEvent(connection, {out.dh});

        // The event before this return, or the arrival the line keeps where the story
        // cannot tell.
        TellEventBefore(connection, story, out.dh,
                        {arrivalWord(line),
                         s.ck,
                         line.text(QStringLiteral("kdrqy")),
                         line.text(QStringLiteral("shy")),
                         line.text(QStringLiteral("dhy")),
                         {}});
        UnrecordHandsetEvent(connection, out.ch, out.dh);
    }
    StockLine back = out;
    back.je = originValue(line);
    PutBackFromOrigin(connection, back, returnedOrigin(line, s), s.ck, PutBackMerge::AsArrival);
    givePurchaseHistoryBack(connection, line, out, s);

    if (isExchange(line)) {
        const StockLine in = exchangeGoods(line);
        if (IsTrackedCategory(in.lb)) {
            // Read again only where the returned goods' own record of the code just went.
            UndoSerialArrival(connection,
                              in.ch != out.ch ? *inStory : ReadHandsetStory(connection, in.ch),
                              in.dh);
        }
        if (IsHandsetEventCategory(in.lb)) {
            UnrecordHandsetEvent(connection, in.ch, in.dh);
        }
        removeLineFromStock(connection, KeyOf(in, s.ghs, s.ck), in.sl, in.je);
        DeleteHistoryRowOfLine(connection, PurchaseHistory, in.dh, in.ch);
    }
    DeleteHistoryRowOfLine(connection, ReturnHistory, out.dh, out.ch);
}

void ReturnSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                           const DocumentHeader& edited, const DocumentLine& line)
{
    const StockLine out = returnedGoods(line);
    const StockHeader before = returnStockHeader(stored);
    const StockHeader now = returnStockHeader(edited);
    // The goods a kept line sent back left the stored supplier's row in the stored
    // warehouse; under another header its undo would put them where they never were.
    if (now.ghs != before.ghs || now.ck != before.ck) {
        throw DocumentRefusal(PartnerChangedText(out.ch, before.ghs, before.ck));
    }
    const bool relabelled = now.kdrq != before.kdrq || now.jsr != before.jsr;
    if (IsHandsetEventCategory(out.lb)) {
        const SerialEventData sent = returnEvent(SerialPurchaseOut, out, now);
        relabelSerialRow(connection, out.ch, sent);
        if (relabelled) {
            MoveHandsetEvent(connection, out.ch, sent);
        }
    }

    if (isExchange(line)) {
        const StockLine in = exchangeGoods(line);
        const StockKey key = KeyOf(in, now.ghs, now.ck);
        const bool inStock = StockHolds(connection, key, in.sl);
        const std::optional<StockRow> row = FindStockRow(connection, key);
        if (row && row->origin.dh == in.dh && before.jsr != now.jsr) {
            connection.execute(QStringLiteral("UPDATE kcfx SET jsr = ? WHERE id = ?"),
                               {now.jsr, row->id});
        }
        const SerialEventData received = returnEvent(SerialPurchaseExchangeIn, in, now);
        // A handset sold or returned since keeps its state.
        if (inStock && IsTrackedCategory(in.lb)) {
            relabelSerialRow(connection, in.ch, received);
        }
        if (relabelled && IsHandsetEventCategory(in.lb)) {
            MoveHandsetEvent(connection, in.ch, received);
        }
    }
    // One statement per history table moves all the document's rows.
    if (m_historyMoved == out.dh) {
        return;
    }
    m_historyMoved = out.dh;
    const HistoryValues inForce{{QStringLiteral("ck"), now.ck},
                                {QStringLiteral("kdrq"), now.kdrq},
                                {QStringLiteral("jsr"), now.jsr},
                                {QStringLiteral("ghs"), now.ghs}};
    UpdateHistoryRows(connection, ReturnHistory, out.dh, inForce);
    UpdateHistoryRows(connection, PurchaseHistory, out.dh, inForce);
}

std::optional<ReturnLineRefusal> ReturnLineStockTest(Connection& db, const QString& documentNumber,
                                                     const StockKey& returned, double quantity,
                                                     const std::optional<QString>& exchangeSerial,
                                                     const LineStockPartner& partner,
                                                     const std::optional<QString>& storedWarehouse)
{
    if (exchangeSerial) {
        std::optional<qlonglong> own;
        if (const auto row = FindStockRow(db, returned)) {
            own = row->id;
        }
        if (CodeInStock(db, *exchangeSerial, own)) {
            return ReturnLineRefusal{QStringLiteral("库存里已存在该串号/条码/编码，请重输入！"),
                                     true};
        }
    }
    if (const std::optional<bool> missing =
            LineStockTest(db, Kind(DocKind::PurchaseReturn), documentNumber, returned, quantity,
                          partner, storedWarehouse)) {
        return ReturnLineRefusal{*missing ? ReturnSteps::NoStockText()
                                          : ReturnSteps::ShortStockText()};
    }
    return std::nullopt;
}

std::optional<ReturnLineRefusal> ReturnLineStockTest(Connection& db,
                                                     const PurchaseReturnEntry& entry)
{
    const bool serialBack = entry.in && IsSerialCategory(entry.in->lb.trimmed());
    return ReturnLineStockTest(
        db, entry.number, KeyOf(entry.out, entry.supplier, entry.warehouse), entry.out.sl,
        serialBack ? std::optional(entry.in->ch) : std::nullopt,
        {.inForce = entry.supplier, .stored = entry.storedSupplier}, entry.storedWarehouse);
}

DocumentLine PurchaseReturnLineOf(const PurchaseReturnEntry& entry)
{
    DocumentLine line;
    line.set(QStringLiteral("dh"), entry.number);
    line.set(QStringLiteral("thbz"), entry.thbz);
    line.set(QStringLiteral("thyy"), entry.thyy);
    SetLineGoods(line, entry.out);
    line.set(QStringLiteral("dhy"), entry.dhy);
    line.set(QStringLiteral("kdrqy"), entry.kdrqy);
    line.set(QStringLiteral("shy"), entry.shy);
    line.set(QStringLiteral("ydj"), MoneyValue(entry.ydj));
    line.set(QStringLiteral("yzk"), MoneyValue(entry.yzk));
    Money difference = entry.out.je;
    if (entry.in) {
        SetLineGoods(line, *entry.in, LineGoods::Exchange);
        difference -= entry.in->je;
    }
    line.set(QStringLiteral("thcj"), MoneyValue(difference));
    return line;
}
