/*
 * Keeps the stock table kcfx, the serial table chgz and named history tables in step with
 * documents' lines, all through a Connection with positional parameters. A stock row is found by
 * an eight-column key, and the lowest id answers when several share it. postLineToStock merges an
 * arrival into an existing row or inserts one; removeLineFromStock takes a quantity and its value
 * out and deletes a row it empties; the take-back and put-back helpers wrap these and refuse by
 * throwing DocumentRefusal. A serial row's state is an event word with its warehouse in
 * parentheses, and each event rewrites the piece's newest row. Code checks keep a counted
 * category's goods off codes that serial pieces have used.
 */
#include "documents/StockRows.h"

#include "core/StockValue.h"
#include "documents/DocumentProtocol.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <map>
#include <tuple>

namespace
{

// The key's eight conditions, in the order the stock rules state them.
const QString KeyWhere = QStringLiteral(
    "ch = ? AND ys = ? AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ?");

// Binds the key in KeyWhere's order, so the two must change together; ReduceHistoryRow relies on
// the same pairing.
QVariantList keyParams(const StockKey& key)
{
    return {key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs, key.ck};
}

// Every money value written passes through here and every one read through moneyOf, so the stored
// form is decided in these two places.
QVariant stockMoney(Money value)
{
    return QVariant::fromValue(value);
}

// Reads the column as an integer count of Money's units; a NULL column reads as 0 units.
Money moneyOf(const QVariant& value)
{
    return Money::fromUnits(value.toLongLong());
}

QString tableName(QStringView table)
{
    // Table names come from the catalogue or from this unit, never from the operator.
    return table.toString();
}

using KeyTuple = std::tuple<QString, QString, QString, QString, QString, QString, QString, QString>;

// The key in the same column order as a comparable tuple, so FirstShortStock can use it as a
// std::map key.
KeyTuple tupleOf(const StockKey& key)
{
    return {key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs, key.ck};
}

} // namespace

// Categories kept as one stock row per piece under its own code. The match is exact and does not
// trim, so callers such as CodeTaken trim first.
bool IsSerialCategory(const QString& category)
{
    return category == u"手机" || category == u"CDMA机" || category == u"SIM卡";
}

// The serial categories other than SIM卡.
bool IsTrackedCategory(const QString& category)
{
    return category == u"手机" || category == u"CDMA机";
}

// A category in none of these lists answers false both here and to IsSerialCategory.
bool IsCountedCategory(const QString& category)
{
    return category == u"配件" || category == u"电话机" || category == u"小灵通";
}

bool IsHandsetEventCategory(const QString& category)
{
    // The story is of every piece kept as a stock row of its own, with or without a
    // serial row.
    return IsSerialCategory(category);
}

// Supplier and warehouse come from the document's header, not from the line.
StockKey KeyOf(const StockLine& line, const QString& supplier, const QString& warehouse)
{
    return {line.ch, line.ys, line.lb, line.pp, line.gg, line.pz, supplier, warehouse};
}

// The row's origin is built from its own number, date, handler, price, discount and note, with the
// key's supplier, so goods taken from it can later be put back where they came from.
std::optional<StockRow> FindStockRow(Connection& db, const StockKey& key)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ") +
            KeyWhere + QStringLiteral(" ORDER BY id LIMIT 1"),
        keyParams(key));
    if (rows.empty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.front();
    StockRow row;
    row.id = r.at(0).toLongLong();
    row.key = key;
    row.sl = r.at(1).toDouble();
    row.dj = moneyOf(r.at(2));
    row.je = moneyOf(r.at(3));
    row.zk = r.at(4).toDouble();
    row.dw = r.at(5).toString();
    row.bz = r.at(6).toString();
    row.origin = StockOrigin{r.at(7).toString(),
                             r.at(8).toString(),
                             r.at(9).toString(),
                             row.dj,
                             row.zk,
                             row.bz,
                             key.ghs};
    return row;
}

// Matches price, discount and quantity as well as the goods, so only a row identical in value is
// found. Its column order differs from KeyWhere's, which is why keyParams is not reused.
std::optional<qlonglong> FindAdjustmentStockRow(Connection& db, const AdjustmentStockKey& key)
{
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM kcfx WHERE ch = ? AND ys = ? AND gg = ? AND ck = ? AND "
                       "pp = ? AND lb = ? AND pz = ? AND ghs = ? AND zk = ? AND dj = ? AND sl = ? "
                       "ORDER BY id LIMIT 1"),
        {key.ch, key.ys, key.gg, key.ck, key.pp, key.lb, key.pz, key.ghs, key.zk,
         stockMoney(key.dj), key.sl});
    // Both an invalid value and a NULL one count as no row.
    if (!id.isValid() || id.isNull()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// Quantity is left as it is; the caller supplies a je that agrees with the new dj and zk.
void RevalueStockRow(Connection& db, qlonglong id, Money dj, double zk, Money je)
{
    db.execute(QStringLiteral("UPDATE kcfx SET dj = ?, zk = ?, je = ? WHERE id = ?"),
               {stockMoney(dj), zk, stockMoney(je), id});
}

namespace
{

// Only the columns a merge needs to sum.
struct MergeRow {
    qlonglong id = 0;
    double sl = 0;
    Money je;
};

// The row's dj and zk for a quantity and value: the pair that values it (see StockPrice).
QVariantList priceParams(const StockPrice& price)
{
    return {stockMoney(price.dj), price.zk};
}

// The first row of the merge key: the stock key, less colour or configuration when the
// merge leaves them out.
std::optional<MergeRow> findMergeRow(Connection& db, const StockKey& key, const ArrivalMerge& merge)
{
    // Code, category, brand, model, supplier and warehouse always match; colour and configuration
    // match only when the merge asks for them. With byColour false, a red and a black piece of one
    // model from one supplier in one warehouse merge into the first row of the two.
    QString sql = QStringLiteral("SELECT id, sl, je FROM kcfx WHERE ch = ? AND lb = ? AND pp = ? "
                                 "AND gg = ? AND ghs = ? AND ck = ?");
    QVariantList params{key.ch, key.lb, key.pp, key.gg, key.ghs, key.ck};
    if (merge.byColour) {
        sql += QStringLiteral(" AND ys = ?");
        params << key.ys;
    }
    if (merge.byConfig) {
        sql += QStringLiteral(" AND pz = ?");
        params << key.pz;
    }
    const auto rows = db.rows(sql + QStringLiteral(" ORDER BY id LIMIT 1"), params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return MergeRow{rows.front().at(0).toLongLong(), rows.front().at(1).toDouble(),
                    moneyOf(rows.front().at(2))};
}

} // namespace

// Merges when merge.merges is set and a merge row exists; otherwise inserts. Either way it returns
// the id of the row written.
qlonglong postLineToStock(Connection& db, const StockLine& line, const StockHeader& header,
                          const ArrivalMerge& merge)
{
    const StockKey key = KeyOf(line, header.ghs, header.ck);
    // findMergeRow runs only when merging is asked for, so a non-merging arrival costs no lookup.
    if (const std::optional<MergeRow> row =
            merge.merges ? findMergeRow(db, key, merge) : std::nullopt) {
        // Quantity and amount add up: a row of 3 holding je A plus an arrival of 2 with je B
        // becomes 5 holding A+B, and KeptPrice then gives the dj and zk for that total.
        const double sl = row->sl + line.sl;
        const Money je = row->je + line.je;
        // The latest arrival's discount, with the price that values the merged goods at it.
        QString sql = QStringLiteral("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, kdrq = ?, "
                                     "jsr = ?");
        // Parameters follow the SET list: sl, je, dj, zk, kdrq, jsr, then dh when present, then
        // the id for WHERE.
        QVariantList params{sl, stockMoney(je)};
        params << priceParams(KeptPrice(line.dj, line.zk, sl, je)) << header.kdrq << header.jsr;
        // Without takesNumber the row keeps the document number of its first arrival.
        if (merge.takesNumber) {
            sql += QStringLiteral(", dh = ?");
            params << line.dh;
        }
        params << row->id;
        db.execute(sql + QStringLiteral(" WHERE id = ?"), params);
        return row->id;
    }
    // An arrival's own price and discount value it; goods put back with an origin that
    // does not (written before rows kept their value in their price) take the price that does.
    const StockPrice price = KeptPrice(line.dj, line.zk, line.sl, line.je);
    // je is stored as the line's own amount, while dj and zk come from KeptPrice.
    db.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, "
                              "ch, ck, kdrq, jsr, ghs) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {line.dh, line.gg, line.sl, stockMoney(price.dj), stockMoney(line.je), line.bz,
                line.dw, line.lb, line.pp, line.ys, line.pz, price.zk, line.ch, header.ck,
                header.kdrq, header.jsr, header.ghs});
    // last_insert_rowid must be read on the same connection straight after the INSERT, before any
    // other insert.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The goods keep their own identity, quantity and amount, but take the origin's number, note,
// price, discount, supplier, date and handler, and go into the given warehouse.
qlonglong PutBackFromOrigin(Connection& db, const StockLine& goods, const StockOrigin& origin,
                            const QString& warehouse, PutBackMerge merge)
{
    StockLine back = goods;
    back.dh = origin.dh;
    back.bz = origin.bz;
    back.dj = origin.dj;
    back.zk = origin.zk;
    const StockHeader header{origin.ghs, warehouse, origin.kdrq, origin.jsr};
    // Counted goods coming back under a code a piece took since they left: one code,
    // one piece.
    if (!IsSerialCategory(back.lb) && !FindStockRow(db, KeyOf(back, header.ghs, header.ck)) &&
        CodeTaken(db, back.ch, back.lb)) {
        throw DocumentRefusal(CountedBackUnderAPiecesCodeText(back.ch));
    }
    // With AmountsOnly, an existing row of the exact key takes the quantity and amount and keeps
    // its own number, date and handler; otherwise postLineToStock runs with its default merge.
    if (merge == PutBackMerge::AmountsOnly) {
        if (const auto row = FindStockRow(db, KeyOf(back, header.ghs, header.ck))) {
            const double sl = row->sl + back.sl;
            const Money je = row->je + back.je;
            // Parameter order is sl, je, dj, zk and then the id.
            QVariantList params{sl, stockMoney(je)};
            params << priceParams(KeptPrice(row->dj, row->zk, sl, je)) << row->id;
            db.execute(
                QStringLiteral("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?"),
                params);
            return row->id;
        }
    }
    return postLineToStock(db, back, header);
}

// The value of the given quantity at the origin's price and discount, as ValueAtPrice works it
// out.
Money OriginValue(const StockOrigin& origin, double quantity)
{
    return ValueAtPrice(origin.dj, origin.zk, quantity);
}

// When the key has no row, found stays false and nothing changes. Otherwise the origin returned
// carries the repaired pair, so a line copying it puts back exactly what left.
StockTaken removeLineFromStock(Connection& db, const StockKey& key, double quantity,
                               std::optional<Money> ownAmount)
{
    StockTaken taken;
    const auto row = FindStockRow(db, key);
    if (!row) {
        return taken;
    }
    taken.found = true;
    taken.origin = row->origin;
    // The pair that values the row (one an older build merged may keep a price that does
    // not), which the line copies.
    const StockPrice pair = KeptPrice(row->dj, row->zk, row->sl, row->je);
    taken.origin.dj = pair.dj;
    taken.origin.zk = pair.zk;
    // Taking the whole quantity (an exact double comparison) deletes the row and reports its whole
    // je, so no rounding remainder is left behind.
    if (quantity == row->sl) {
        taken.value = row->je;
        db.execute(QStringLiteral("DELETE FROM kcfx WHERE id = ?"), {row->id});
        return taken;
    }
    // What the pair gives these goods: the line that copies the pair puts back exactly
    // this, so a removal and its undo leave je as it was.
    taken.value =
        ownAmount ? *ownAmount : RemovedValue(pair.dj, pair.zk, row->sl, row->je, quantity);
    // The remaining quantity and value are repriced through KeptPrice, so the row's pair still
    // values what is left.
    const double sl = row->sl - quantity;
    const Money je = row->je - taken.value;
    QVariantList params{sl, stockMoney(je)};
    params << priceParams(KeptPrice(pair.dj, pair.zk, sl, je)) << row->id;
    db.execute(QStringLiteral("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?"),
               params);
    return taken;
}

// Looks at quantity only, and only in the key's first row.
bool StockHolds(Connection& db, const StockKey& key, double quantity)
{
    const auto row = FindStockRow(db, key);
    return row && row->sl >= quantity;
}

// HoldsArrival decides, using the amount as well as the quantity.
bool StockHolds(Connection& db, const StockKey& key, double quantity, Money amount)
{
    const auto row = FindStockRow(db, key);
    return row && HoldsArrival(row->sl, row->je, quantity, amount);
}

// Sums the demands per key and subtracts credits on those keys, then checks the demands in the
// order given. Example: demands of 3 and 2 on key K and a credit of 1 give a need of 4; if K's row
// holds 3, K is returned. Keys whose need is at most 0 are skipped.
std::optional<StockKey> FirstShortStock(Connection& db, const std::vector<StockDemand>& demands,
                                        const std::vector<StockDemand>& credits)
{
    std::map<KeyTuple, double> wanted;
    for (const StockDemand& d : demands) {
        wanted[tupleOf(d.key)] += d.quantity;
    }
    // Credits on keys that no demand names are ignored, so they never create entries.
    for (const StockDemand& c : credits) {
        const auto it = wanted.find(tupleOf(c.key));
        if (it != wanted.end()) {
            it->second -= c.quantity;
        }
    }
    for (const StockDemand& d : demands) {
        const double need = wanted[tupleOf(d.key)];
        if (need <= 0) {
            continue;
        }
        const auto row = FindStockRow(db, d.key);
        if (!row || row->sl < need) {
            return d.key;
        }
    }
    return std::nullopt;
}

// MIN over no rows yields one NULL, hence the isNull test rather than a test for no rows.
std::optional<qlonglong> StockRowBroughtIn(Connection& db, const QString& documentNumber,
                                           const QString& code)
{
    const QVariant id = db.scalar(
        QStringLiteral("SELECT MIN(id) FROM kcfx WHERE dh = ? AND ch = ?"), {documentNumber, code});
    return id.isNull() ? std::nullopt : std::optional(id.toLongLong());
}

// The code is trimmed and matched in any category. The excluded row lets a row being edited not
// count against itself.
bool CodeInStock(Connection& db, const QString& code, std::optional<qlonglong> excludedRowId)
{
    const QString trimmed = code.trimmed();
    if (excludedRowId) {
        return db
            .scalar(QStringLiteral("SELECT 1 FROM kcfx WHERE ch = ? AND id <> ? LIMIT 1"),
                    {trimmed, *excludedRowId})
            .isValid();
    }
    return db.scalar(QStringLiteral("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1"), {trimmed})
        .isValid();
}

// For a serial category, any stock row bearing the code counts. For other categories, a
// serial-category stock row, or any chgz or chsj record of the code, also takes it.
bool CodeTaken(Connection& db, const QString& code, const QString& category,
               std::optional<qlonglong> excludedRowId)
{
    const QString trimmed = code.trimmed();
    if (IsSerialCategory(category.trimmed())) {
        return CodeInStock(db, trimmed, excludedRowId);
    }
    // A piece's story holds its code whether or not it stands in stock: goods counted
    // under it would be told as its arrivals and departures.
    return db.scalar(QStringLiteral("SELECT 1 FROM kcfx WHERE ch = ? AND lb IN (?, ?, ?) AND "
                                    "id <> ? LIMIT 1"),
                     {trimmed, QStringLiteral("手机"), QStringLiteral("CDMA机"),
                      QStringLiteral("SIM卡"), excludedRowId.value_or(0)})
               .isValid() ||
           db.scalar(QStringLiteral("SELECT 1 FROM chgz WHERE ch = ? LIMIT 1"), {trimmed})
               .isValid() ||
           db.scalar(QStringLiteral("SELECT 1 FROM chsj WHERE ch = ? LIMIT 1"), {trimmed})
               .isValid();
}

// This text and the next trim the code; PieceInStockText and NotInStockText insert it as given.
QString SerialCodeInStockText(const QString& code)
{
    return QStringLiteral("串号商品已使用串号/条码/编码“%1”，按数量入库的商品不可使用该编码，"
                          "请重输入！")
        .arg(code.trimmed());
}

QString CountedBackUnderAPiecesCodeText(const QString& code)
{
    return QStringLiteral("串号商品已使用串号/条码/编码“%1”，按数量入库的商品不可回到库存，"
                          "不可修改本单据！")
        .arg(code.trimmed());
}

QString PieceInStockText(const QString& code)
{
    return QStringLiteral("库存里已存在串号/条码/编码“%1”，请删除该明细后重试！").arg(code);
}

// True for a stock row of any category, or for any chgz or chsj record of the code.
bool CodeHeld(Connection& db, const QString& code)
{
    const QString trimmed = code.trimmed();
    // The record tells a story a cleared serial table or a SIM card's missing row does not.
    return CodeInStock(db, trimmed) ||
           db.scalar(QStringLiteral("SELECT 1 FROM chgz WHERE ch = ? LIMIT 1"), {trimmed})
               .isValid() ||
           db.scalar(QStringLiteral("SELECT 1 FROM chsj WHERE ch = ? LIMIT 1"), {trimmed})
               .isValid();
}

QString NotInStockText(const QString& code)
{
    return QStringLiteral("串号/条码/编码“%1”的商品已不在库存中，不可修改本单据！").arg(code);
}

// GoodsGone when the key has no row; otherwise TakeBackOf judges the row's quantity and amount
// against the line's.
TakeBack ArrivalTakeBack(Connection& db, const StockKey& key, double quantity, Money amount)
{
    const auto row = FindStockRow(db, key);
    if (!row) {
        return TakeBack::GoodsGone;
    }
    return TakeBackOf(row->sl, row->je, quantity, amount).state;
}

QString ValueNoLongerCoversText(const QString& code, QStringView goods)
{
    return QStringLiteral("串号/条码/编码“%1”的%2仍在库存中，但其库存行的金额已不再对应本明细"
                          "（该行合并的商品已部分出库，或已调价），不可修改本单据！")
        .arg(code, goods.toString());
}

// Held removes the line's own amount, so je falls by exactly that amount. GoodsGone throws the
// caller's text. ValueShort breaks out to the final throw, which names the code and the goods
// word.
StockTaken TakeBackArrival(Connection& db, const StockKey& key, double quantity, Money amount,
                           const QString& goneText, QStringView goods)
{
    switch (ArrivalTakeBack(db, key, quantity, amount)) {
    case TakeBack::Held:
        return removeLineFromStock(db, key, quantity, amount);
    case TakeBack::GoodsGone:
        throw DocumentRefusal(goneText);
    case TakeBack::ValueShort:
        break;
    }
    throw DocumentRefusal(ValueNoLongerCoversText(key.ch, goods));
}

// A word w with warehouse A gives "w(A)"; the warehouse stays part of the stored state.
QString SerialState(QStringView eventWord, const QString& warehouse)
{
    return eventWord.toString() + QLatin1Char('(') + warehouse + QLatin1Char(')');
}

// Each arrival inserts a new chgz row, so a code can gather several rows; the newest one is the
// piece's current record.
qlonglong SerialArrival(Connection& db, const StockLine& line, const StockHeader& header,
                        QStringView eventWord)
{
    db.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {line.gg, line.lb, line.pp, line.ys, header.ghs, line.ch, header.kdrq, header.jsr,
                SerialState(eventWord, header.ck), line.dh, line.pz});
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The highest id, that is, the code's latest record.
std::optional<qlonglong> NewestSerialRow(Connection& db, const QString& code)
{
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1"), {code});
    if (!id.isValid() || id.isNull()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// The lowest id among the code's rows written under that document.
std::optional<qlonglong> SerialRowOfDocument(Connection& db, const QString& code,
                                             const QString& documentNumber)
{
    const QVariant id =
        db.scalar(QStringLiteral("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1"),
                  {code, documentNumber});
    if (!id.isValid() || id.isNull()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// Builds SET from the parts given. goods rewrites all six goods columns, the code among them. When
// nothing is given, no statement runs even if whileState is set. whileState makes the update land
// only while the row still has that state, and the function does not report whether it matched.
void UpdateSerialRow(Connection& db, qlonglong id, const SerialChange& change)
{
    QStringList sets;
    QVariantList params;
    const auto set = [&](const char* column, const QVariant& value) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        params << value;
    };
    if (change.goods) {
        const StockLine& g = *change.goods;
        set("ch", g.ch);
        set("lb", g.lb);
        set("pp", g.pp);
        set("gg", g.gg);
        set("ys", g.ys);
        set("pz", g.pz);
    }
    // Pointers into change avoid copying; this list also fixes the order of the columns in the SET
    // clause.
    const std::pair<const char*, const std::optional<QString>*> columns[] = {
        {"xzzt", &change.xzzt}, {"kdrq", &change.kdrq}, {"jsr", &change.jsr},
        {"dh", &change.dh},     {"ghs", &change.ghs},
    };
    for (const auto& [column, value] : columns) {
        if (*value) {
            set(column, **value);
        }
    }
    if (sets.isEmpty()) {
        return;
    }
    QString sql = QStringLiteral("UPDATE chgz SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE id = ?");
    // The id follows the SET values and whileState follows the id, matching the order of the
    // placeholders.
    params << id;
    if (change.whileState) {
        sql += QStringLiteral(" AND xzzt = ?");
        params << *change.whileState;
    }
    db.execute(sql, params);
}

// Leaves goods and whileState unset, so the change is unconditional and keeps the goods as they
// are.
SerialChange SerialChangeOf(const SerialEventData& event)
{
    return {.xzzt = SerialState(event.word, event.warehouse),
            .kdrq = event.kdrq,
            .jsr = event.jsr,
            .dh = event.dh,
            .ghs = event.ghs};
}

// False, and nothing written, when the code has no serial row.
bool SerialEvent(Connection& db, const QString& code, const SerialEventData& event)
{
    const std::optional<qlonglong> id = NewestSerialRow(db, code);
    if (!id) {
        return false;
    }
    UpdateSerialRow(db, *id, SerialChangeOf(event));
    return true;
}

// Removes only that document's row of the code; the code's other rows remain.
bool RemoveSerialArrival(Connection& db, const QString& code, const QString& documentNumber)
{
    const std::optional<qlonglong> id = SerialRowOfDocument(db, code, documentNumber);
    if (!id) {
        return false;
    }
    db.execute(QStringLiteral("DELETE FROM chgz WHERE id = ?"), {*id});
    return true;
}

// Rewrites the state, handler and supplier of the document's row, and keeps its date and number.
bool MoveSerialArrival(Connection& db, const QString& code, const QString& documentNumber,
                       QStringView word, const QString& warehouse, const QString& supplier,
                       const QString& handler)
{
    const std::optional<qlonglong> id = SerialRowOfDocument(db, code, documentNumber);
    if (!id) {
        return false;
    }
    UpdateSerialRow(db, *id,
                    {.xzzt = SerialState(word, warehouse), .jsr = handler, .ghs = supplier});
    return true;
}

// The same columns as the stock insert, with money passed through stockMoney. The order here
// becomes the column order in AppendHistoryRow.
HistoryValues PurchaseHistoryRow(const StockLine& line, const StockHeader& header)
{
    return {
        {QStringLiteral("dh"), line.dh},
        {QStringLiteral("gg"), line.gg},
        {QStringLiteral("sl"), line.sl},
        {QStringLiteral("dj"), stockMoney(line.dj)},
        {QStringLiteral("je"), stockMoney(line.je)},
        {QStringLiteral("bz"), line.bz},
        {QStringLiteral("dw"), line.dw},
        {QStringLiteral("lb"), line.lb},
        {QStringLiteral("pp"), line.pp},
        {QStringLiteral("ys"), line.ys},
        {QStringLiteral("pz"), line.pz},
        {QStringLiteral("zk"), line.zk},
        {QStringLiteral("ch"), line.ch},
        {QStringLiteral("ck"), header.ck},
        {QStringLiteral("kdrq"), header.kdrq},
        {QStringLiteral("jsr"), header.jsr},
        {QStringLiteral("ghs"), header.ghs},
    };
}

// One placeholder per value, in the order the values come; returns the new row's id.
qlonglong AppendHistoryRow(Connection& db, QStringView table, const HistoryValues& values)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    db.execute(QStringLiteral("INSERT INTO ") + tableName(table) + QStringLiteral(" (") +
                   columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
               params);
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Works on the key's first row: taking all of it deletes the row; otherwise sl and je fall and dj
// becomes je over what is left. Example: sl 5 and je 500 units, less 2 and 200, leave 3 and 300
// with dj 100.
bool ReduceHistoryRow(Connection& db, QStringView table, const StockKey& key, double quantity,
                      Money amount)
{
    const QString name = tableName(table);
    const auto rows =
        db.rows(QStringLiteral("SELECT id, sl, je FROM ") + name + QStringLiteral(" WHERE ") +
                    KeyWhere + QStringLiteral(" ORDER BY id LIMIT 1"),
                keyParams(key));
    if (rows.empty()) {
        return false;
    }
    const qlonglong id = rows.front().at(0).toLongLong();
    const double sl = rows.front().at(1).toDouble();
    if (sl == quantity) {
        db.execute(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE id = ?"), {id});
        return true;
    }
    const double left = sl - quantity;
    const Money je = moneyOf(rows.front().at(2)) - amount;
    db.execute(QStringLiteral("UPDATE ") + name +
                   QStringLiteral(" SET sl = ?, je = ?, dj = ? WHERE id = ?"),
               {left, stockMoney(je), stockMoney(je.dividedBy(left)), id});
    return true;
}

// Takes from the key's rows oldest first until the quantity is met, removing unitAmount times the
// pieces taken from each row's je, and returns the quantity that no row covered. Example: rows of
// 2 and 5 and a quantity of 4 delete the first, leave 3 in the second, and return 0.
double ReduceHistoryRowsInOrder(Connection& db, QStringView table, const StockKey& key,
                                double quantity, Money unitAmount)
{
    const QString name = tableName(table);
    const auto rows =
        db.rows(QStringLiteral("SELECT id, sl, je FROM ") + name + QStringLiteral(" WHERE ") +
                    KeyWhere + QStringLiteral(" ORDER BY id"),
                keyParams(key));
    double left = quantity;
    for (const QVariantList& row : rows) {
        if (left <= 0) {
            break;
        }
        const qlonglong id = row.at(0).toLongLong();
        const double sl = row.at(1).toDouble();
        // Rows with no quantity are passed over, not deleted.
        if (sl <= 0) {
            continue;
        }
        const double taken = std::min(sl, left);
        left -= taken;
        if (taken == sl) {
            db.execute(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE id = ?"),
                       {id});
            continue;
        }
        const double rest = sl - taken;
        const Money je = moneyOf(row.at(2)) - unitAmount.times(taken);
        db.execute(QStringLiteral("UPDATE ") + name +
                       QStringLiteral(" SET sl = ?, je = ?, dj = ? WHERE id = ?"),
                   {rest, stockMoney(je), stockMoney(je.dividedBy(rest)), id});
    }
    return left;
}

// Writes the header values onto every row of the document; an empty set writes nothing.
void UpdateHistoryRows(Connection& db, QStringView table, const QString& documentNumber,
                       const HistoryValues& headerValues)
{
    if (headerValues.empty()) {
        return;
    }
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : headerValues) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    params << documentNumber;
    db.execute(QStringLiteral("UPDATE ") + tableName(table) + QStringLiteral(" SET ") +
                   sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE dh = ?"),
               params);
}

// Deletes only the first row of that document and code.
bool DeleteHistoryRowOfLine(Connection& db, QStringView table, const QString& documentNumber,
                            const QString& code)
{
    const QString name = tableName(table);
    const QVariant id =
        db.scalar(QStringLiteral("SELECT id FROM ") + name +
                      QStringLiteral(" WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1"),
                  {documentNumber, code});
    if (!id.isValid()) {
        return false;
    }
    db.execute(QStringLiteral("DELETE FROM ") + name + QStringLiteral(" WHERE id = ?"), {id});
    return true;
}
