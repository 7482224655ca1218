#include "stock/TransferSteps.h"
#include "stock/ColumnName.h"

#include "documents/LineRows.h"
#include "documents/SerialStory.h"
#include "documents/StockRows.h"

#include "core/StockValue.h"

#include "data/Connection.h"

#include <QtCore/QStringList>

namespace
{

const QStringView History = u"dbfx";

StockKey keyOf(const DocumentLine& line, const QString& warehouse)
{
    return {line.text(col("ch")), line.text(col("ys")), line.text(col("lb")),  line.text(col("pp")),
            line.text(col("gg")), line.text(col("pz")), line.text(col("ghs")), warehouse};
}

// Where a transfer line keeps the stock-in data of its goods: their price and discount
// are the line's own.
const StockOriginColumns MovedOrigin{.dh = col("ydh"),
                                     .kdrq = col("ykdrq"),
                                     .jsr = col("ysh"),
                                     .dj = col("dj"),
                                     .zk = col("zk"),
                                     .bz = col("ybz"),
                                     .ghs = col("ghs")};

// Whether the line's goods are an event of their code's handset story.
bool tellsHandsetStory(const DocumentLine& line)
{
    return IsHandsetEventCategory(line.text(col("lb")));
}

QVariant units(Money value)
{
    return MoneyValue(value);
}

// Goods arriving at a warehouse: merged into the key's row (only sl, je and dj change),
// or a row made again from the line and its stock origin. `handler` is the new row's
// jsr (the origin's at commit).
void arrive(Connection& db, const DocumentLine& line, const StockKey& key, Money amount,
            const QString& handler)
{
    StockLine goods = StockLineOf(line);
    goods.je = amount;
    StockOrigin origin = StockOriginOf(line, MovedOrigin);
    origin.jsr = handler;
    PutBackFromOrigin(db, goods, origin, key.ck, PutBackMerge::AmountsOnly);
}

QString notAtReceivingText(const DocumentLine& line, const QString& warehouse)
{
    return QStringLiteral("串号/条码/编码“%1”的商品已不在调入仓库“%2”中，不可修改本单据！")
        .arg(line.text(col("ch")), warehouse);
}

// Takes the line's own goods and amount back off the receiving warehouse; refuses, saying
// why, when its row no longer holds them. Returns what left the row (the row's last goods
// give up their whole value), which is what arrives where they go.
Money takeBackFrom(Connection& db, const DocumentLine& line, const QString& warehouse)
{
    return TakeBackArrival(db, keyOf(line, warehouse), line.number(col("sl")),
                           line.money(col("je")), notAtReceivingText(line, warehouse))
        .value;
}

// A sale, return or transfer made since from the receiving warehouse still stands: the
// goods may not leave it, and the words name what to undo first.
void refuseUnderLaterEvent(Connection& db, const DocumentLine& line)
{
    if (tellsHandsetStory(line)) {
        RefuseUnderLaterSerialEvent(db, line.text(col("ch")), {line.text(col("dh"))});
    }
}

HistoryValues historyRow(const DocumentHeader& header, const DocumentLine& line, Money amount)
{
    HistoryValues v;
    for (const char* c : {"dh", "ch", "gg", "dw", "sl", "dj", "zk"}) {
        v.emplace_back(col(c), line.value(col(c)));
    }
    v.emplace_back(col("je"), units(amount));
    for (const char* c : {"lb", "pp", "ys", "pz", "ghs", "bz"}) {
        v.emplace_back(col(c), line.value(col(c)));
    }
    v.emplace_back(col("dcck"), header.text(col("dcck")));
    v.emplace_back(col("drck"), header.text(col("drck")));
    v.emplace_back(col("jsr"), header.text(col("sh")));
    v.emplace_back(col("kdrq"), header.text(col("kdrq")));
    v.emplace_back(col("dbyy"), header.text(col("bz")));
    return v;
}

// The move a transfer line tells on the serial row and in the handset's story.
SerialEventData transferEvent(const DocumentHeader& header, const DocumentLine& line)
{
    return {.word = SerialTransfer,
            .warehouse = header.text(col("drck")),
            .kdrq = header.text(col("kdrq")),
            .jsr = header.text(col("sh")),
            .dh = line.text(col("dh")),
            .ghs = std::nullopt};
}

} // namespace

QString TransferStockShortText()
{
    return QStringLiteral("“调拨数量”不可大于“库存量”，请重新输入调拨数量！");
}

QString TransferSourceChangedText()
{
    return QStringLiteral(
        "已提交明细的商品已从原调出仓库调出，不可更改调出仓库！请先删除这些明细后再保存。");
}

TransferSteps::TransferSteps(QString stockCaption) : m_stockCaption(std::move(stockCaption)) {}

void TransferSteps::checkLines(Connection& connection, const DocumentHeader& header,
                               const std::vector<DocumentLine>& lines)
{
    std::vector<StockDemand> demands;
    demands.reserve(lines.size());
    for (const DocumentLine& line : lines) {
        demands.push_back({keyOf(line, header.text(col("dcck"))), line.number(col("sl"))});
    }
    if (FirstShortStock(connection, demands)) {
        throw DocumentRefusal(TransferStockShortText(), m_stockCaption);
    }
}

void TransferSteps::applyLine(Connection& connection, const DocumentHeader& header,
                              const DocumentLine& line)
{
    const QString code = line.text(col("ch"));
    // Every code with a serial row follows, but goods counted by quantity.
    if (tellsHandsetStory(line)) {
        const SerialEventData moved = transferEvent(header, line);
        SerialEvent(connection, code, moved);
        RecordHandsetEvent(connection, line.text(col("lb")), code, moved, line.id);
    }
    const StockTaken taken = removeLineFromStock(connection, keyOf(line, header.text(col("dcck"))),
                                                 line.number(col("sl")));
    const Money amount = taken.found ? taken.value : line.money(col("je"));
    arrive(connection, line, keyOf(line, header.text(col("drck"))), amount, line.text(col("ysh")));
    if (amount != line.money(col("je"))) {
        connection.execute(QStringLiteral("UPDATE jtzwc SET je = ? WHERE id = ?"),
                           {units(amount), line.id});
    }
    AppendHistoryRow(connection, History, historyRow(header, line, amount));
}

void TransferSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                             const DocumentLine& line)
{
    const QString source = stored.text(col("dcck"));
    const bool handset = tellsHandsetStory(line);
    const HandsetStory story =
        handset ? ReadHandsetStory(connection, line.text(col("ch"))) : HandsetStory{};
    if (handset) {
        story.refuseUnderLaterEvent(connection, {line.text(col("dh"))});
    }
    const Money amount = takeBackFrom(connection, line, stored.text(col("drck")));
    arrive(connection, line, keyOf(line, source), amount, line.text(col("ysh")));
    // The serial row tells the event that stood before this move; where the story cannot
    // tell, the arrival the line keeps.
    if (handset) {
        TellEventBefore(connection, story, line.text(col("dh")),
                        {.word = SerialPurchaseIn,
                         .warehouse = source,
                         .kdrq = line.text(col("ykdrq")),
                         .jsr = line.text(col("ysh")),
                         .dh = line.text(col("ydh")),
                         .ghs = std::nullopt});
        UnrecordHandsetEvent(connection, line.text(col("ch")), line.text(col("dh")));
    }
    DeleteHistoryRowOfLine(connection, History, line.text(col("dh")), line.text(col("ch")));
}

void TransferSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                             const DocumentHeader& edited, const DocumentLine& line)
{
    if (edited.text(col("dcck")) != stored.text(col("dcck"))) {
        throw DocumentRefusal(TransferSourceChangedText());
    }
    const QString before = stored.text(col("drck"));
    const QString now = edited.text(col("drck"));
    const QString handler = edited.text(col("sh"));
    const StockKey keyBefore = keyOf(line, before);
    const bool inStock = StockHolds(connection, keyBefore, line.number(col("sl")));
    if (now != before) {
        refuseUnderLaterEvent(connection, line);
        // Only the line's own quantity and amount move, never a whole merged row.
        const Money amount = takeBackFrom(connection, line, before);
        arrive(connection, line, keyOf(line, now), amount, handler);
        // The newest serial row is this transfer's, or one an undone later event gave
        // back: it tells this move again.
        if (tellsHandsetStory(line)) {
            SerialEvent(connection, line.text(col("ch")), transferEvent(edited, line));
        }
    } else if (const auto row = FindStockRow(connection, keyBefore)) {
        connection.execute(QStringLiteral("UPDATE kcfx SET jsr = ? WHERE id = ?"),
                           {handler, row->id});
    }
    const SerialEventData moved = transferEvent(edited, line);
    // The move keeps its place in the story under the header in force.
    if (tellsHandsetStory(line) && (now != before || handler != stored.text(col("sh")) ||
                                    edited.text(col("kdrq")) != stored.text(col("kdrq")))) {
        MoveHandsetEvent(connection, line.text(col("ch")), moved);
    }
    // A code sold or moved on since keeps its state.
    if (inStock && now == before && tellsHandsetStory(line)) {
        if (const auto serial =
                SerialRowOfDocument(connection, line.text(col("ch")), line.text(col("dh")))) {
            UpdateSerialRow(connection, *serial,
                            {.xzzt = SerialState(moved.word, moved.warehouse), .jsr = moved.jsr});
        }
    }
    const QString number = line.text(col("dh"));
    if (m_historyMoved != number) {
        m_historyMoved = number;
        UpdateHistoryRows(connection, History, number,
                          {{col("dcck"), edited.text(col("dcck"))},
                           {col("drck"), now},
                           {col("jsr"), handler},
                           {col("kdrq"), edited.text(col("kdrq"))},
                           {col("dbyy"), edited.text(col("bz"))}});
    }
}

void TransferSteps::applyMoney(Connection& connection, const DocumentKind&,
                               const DocumentHeader& header)
{
    const QString number = header.text(col("dh"));
    connection.execute(QStringLiteral("UPDATE jtzwz SET hjje = (SELECT COALESCE(SUM(je), 0) FROM "
                                      "jtzwc WHERE dh = ? AND bj <> 'ds') WHERE dh = ?"),
                       {number, number});
}

void TransferSteps::reverseMoney(Connection&, const DocumentKind&, const DocumentHeader&) {}

Money ShareOf(const DocumentRow& row, double quantity)
{
    return RemovedValue(row.money(col("dj")), row.number(col("zk")), row.number(col("sl")),
                        row.money(col("je")), quantity);
}

DocumentLine TransferLineOf(const DocumentRow& row, const QString& number, double quantity,
                            const QString& memo)
{
    DocumentLine l;
    l.set(col("dh"), number);
    for (const char* c : {"ch", "dw", "lb", "pp", "gg", "ys", "pz", "ghs"}) {
        l.set(col(c), row.text(col(c)));
    }
    l.set(col("sl"), quantity);
    l.set(col("dj"), row.value(col("dj")));
    l.set(col("zk"), row.number(col("zk")));
    l.set(col("je"), MoneyValue(ShareOf(row, quantity)));
    l.set(col("bz"), memo);
    l.set(col("ydh"), row.text(col("dh")));
    l.set(col("ykdrq"), row.text(col("kdrq")));
    l.set(col("ysh"), row.text(col("jsr")));
    l.set(col("ybz"), row.text(col("bz")));
    l.set(col("bj"), LineStatusText(LineStatus::Entered));
    return l;
}

int AppendTransferLines(Connection& db, const QString& number, const std::vector<DocumentRow>& rows,
                        QSet<QString>& codes)
{
    // The rows to take, in list order, each code once.
    QVariantList ids;
    QSet<QString> taken = codes;
    for (const DocumentRow& row : rows) {
        const QString code = row.text(col("ch")).trimmed();
        if (taken.contains(code)) {
            continue;
        }
        taken.insert(code);
        ids << row.id;
    }
    // A few statements over the listed rows' ids, in list order: each line copies its
    // stock row as stored, with the whole quantity and value; the memo stays empty.
    constexpr qsizetype IdsPerStatement = 900;
    int appended = 0;
    Transaction transaction(db);
    for (qsizetype start = 0; start < ids.size(); start += IdsPerStatement) {
        const QVariantList chunk = ids.mid(start, IdsPerStatement);
        QStringList picks;
        picks.reserve(chunk.size());
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            picks << QStringLiteral("(%1, ?)").arg(i);
        }
        QVariantList params = chunk;
        params << number << LineStatusText(LineStatus::Entered);
        appended += db.execute(
            QStringLiteral("WITH pick(n, id) AS (VALUES ") + picks.join(u',') +
                QStringLiteral(
                    ") INSERT INTO jtzwc (dh, bj, bz, ch, dw, lb, pp, gg, ys, pz, ghs, sl, dj, zk, "
                    "je, ydh, ykdrq, ysh, ybz) SELECT ?, ?, '', k.ch, k.dw, k.lb, k.pp, k.gg, "
                    "k.ys, "
                    "k.pz, k.ghs, k.sl, k.dj, k.zk, k.je, k.dh, k.kdrq, k.jsr, k.bz FROM pick JOIN "
                    "kcfx AS k ON k.id = pick.id ORDER BY pick.n"),
            params);
    }
    transaction.commit();
    codes = taken;
    return appended;
}
