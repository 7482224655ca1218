#pragma once

#include "core/HandsetRecord.h"
#include "core/StockValue.h"
#include "data/Money.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QVariant>

#include <optional>
#include <utility>
#include <vector>

class Connection;

// Stock rows (kcfx), serial rows (chgz) and history rows (cgfx, ctfx, ...), as every
// document kind changes them. Each function runs its own bound statements on the
// connection it is given and throws DataError on a failed write; the caller holds the
// Transaction that makes a commit or modify-save whole. No shared dataset is moved.

// ---- goods categories

// One stock row per code, quantity 1: "手机", "CDMA机", "SIM卡".
bool IsSerialCategory(const QString& category);
// Also a serial row per code: "手机", "CDMA机".
bool IsTrackedCategory(const QString& category);
// Entered by quantity: "配件", "电话机", "小灵通".
bool IsCountedCategory(const QString& category);
// Whether goods of the category can be an event of a handset's story, and so go into the
// record of its code's events: every category kept as one stock row a piece (SIM cards
// too, which have no serial row); goods counted by quantity never are, even under a code
// a handset also has.
bool IsHandsetEventCategory(const QString& category);

// ---- stock rows

// The eight columns that identify a stock row: the line's code, colour, category, brand,
// model and configuration, and the supplier and warehouse in force.
struct StockKey {
    QString ch, ys, lb, pp, gg, pz, ghs, ck;
    bool operator==(const StockKey&) const = default;
};

// The price adjustment's own way of finding a stock row: ch, ys, gg, ck, pp, lb, pz and
// the supplier, with zk, dj and sl equal to given numbers (the line's prices before or
// after the adjustment, and its quantity). pz is compared too, so that two rows that
// differ only by configuration are never taken for each other.
struct AdjustmentStockKey {
    QString ch, ys, gg, ck, pp, lb, pz, ghs;
    double zk = 0;
    Money dj;
    double sl = 0;
};

// The goods of a line as they arrive, with the line's own number.
struct StockLine {
    QString ch, ys, lb, pp, gg, pz;
    QString dw, bz;
    double sl = 0;
    Money dj;
    double zk = 100;
    Money je;
    QString dh;
};

// The header values an arrival takes: supplier, warehouse, date ("yyyy-mm-dd"), handler.
struct StockHeader {
    QString ghs, ck, kdrq, jsr;
};

StockKey KeyOf(const StockLine& line, const QString& supplier, const QString& warehouse);

// The stock-in data of a row goods are taken from, which a line that takes goods out
// copies so that the row can be matched or made again later.
struct StockOrigin {
    QString dh, kdrq, jsr;
    Money dj;
    double zk = 100;
    QString bz, ghs;
};

// One stock row as stored. Its dj is the price that, at its discount zk, values each
// piece at je / sl (dj × sl × zk / 100 = je, StockPrice), so that the pair a line copies
// from it tells what the line's goods are worth.
struct StockRow {
    qlonglong id = 0;
    StockKey key;
    double sl = 0;
    Money dj;
    Money je;
    double zk = 100;
    QString dw, bz;
    StockOrigin origin;
};

// The first row (lowest id) of a key; nullopt when there is none.
std::optional<StockRow> FindStockRow(Connection& db, const StockKey& key);

// The first row (lowest id) an adjustment key matches; nullopt when there is none.
std::optional<qlonglong> FindAdjustmentStockRow(Connection& db, const AdjustmentStockKey& key);
// Revalues a stock row in place: dj, zk and je take the given values; sl, the goods,
// the supplier and the handler stay.
void RevalueStockRow(Connection& db, qlonglong id, Money dj, double zk, Money je);

// Which row an arrival merges into, and what a merged row takes from it. A document's
// arrival merges by the full key and takes its number; a direct stock-in gives serial
// goods a row of their own, may leave colour or configuration out of the key, and
// leaves the merged row's number as it was.
struct ArrivalMerge {
    bool merges = true;      // false: always a new row
    bool byColour = true;    // ys is part of the key
    bool byConfig = true;    // pz is part of the key
    bool takesNumber = true; // the merged row's dh becomes the arrival's
};

// Brings a line's goods in: a new row with every column, or merged into the first row
// (lowest id) of the merge key (sl and je added, zk, kdrq, jsr and, when the merge takes
// it, dh from the arrival, and dj the price that values the sum at that zk; dw, bz stay).
// Returns the id of the row the goods went to.
qlonglong postLineToStock(Connection& db, const StockLine& line, const StockHeader& header,
                          const ArrivalMerge& merge = {});

// How goods put back merge into a row their key already has.
enum class PutBackMerge {
    AmountsOnly, // sl and je grow, dj follows (at the row's zk); nothing else changes
    AsArrival,   // as postLineToStock: also zk, dh, kdrq, jsr of the origin
};

// Goods going back where they came from (a removed line undone, goods returned): into
// the row of their key (the origin's supplier, `warehouse`), or a row made again from
// the goods and their stock origin: dh, kdrq, jsr, bz, dj and zk of the origin (a dj
// that does not value the goods at that zk gives way to one that does), the goods'
// quantity and value je. Counted goods that would make a new row under a code a piece
// holds (CodeTaken) are refused, nothing written. Returns the id of the row the goods went to.
qlonglong PutBackFromOrigin(Connection& db, const StockLine& goods, const StockOrigin& origin,
                            const QString& warehouse, PutBackMerge merge);

// What goods are worth at their origin: its price × quantity × discount / 100.
Money OriginValue(const StockOrigin& origin, double quantity);

// What a removal did.
struct StockTaken {
    bool found = false; // the key had a row
    Money value;        // the value taken out of the row
    StockOrigin origin; // the row's stock-in data before the removal
};

// Takes quantity out of the key's row. The value taken is what the row's pair (dj, zk)
// gives the quantity (RemovedValue), so that a line copying the pair puts back exactly
// that, and all of je when the whole row leaves (the row is then deleted); an undone
// arrival passes ownAmount and takes exactly that off instead (test it first with the
// StockHolds that takes the amount). After a partial removal dj values what is left at
// the row's zk. No row: nothing happens and found is false.
StockTaken removeLineFromStock(Connection& db, const StockKey& key, double quantity,
                               std::optional<Money> ownAmount = std::nullopt);

// Whether the key's row still holds at least quantity (the goods a line brought in are
// still in stock as they came).
bool StockHolds(Connection& db, const StockKey& key, double quantity);
// Whether the key's row still holds an arrival of quantity worth amount, so that undoing
// it takes exactly that off (HoldsArrival): a merged row that has since given up part of
// the arrival's value no longer holds it.
bool StockHolds(Connection& db, const StockKey& key, double quantity, Money amount);

// The stock test of a document: the lines' demands are summed per key, the credits
// (removed lines of the same key, given back first) subtracted, and each key's row must
// hold what is left. Returns the first key (in demand order) whose row is missing or
// short; nullopt when every key is covered.
struct StockDemand {
    StockKey key;
    double quantity = 0;
};
std::optional<StockKey> FirstShortStock(Connection& db, const std::vector<StockDemand>& demands,
                                        const std::vector<StockDemand>& credits = {});

// Whether a stock row holds the code (trimmed, exact), in any warehouse and from any
// supplier; the row excludedRowId (the one a line being edited brought in) does not
// count. The refusal of a serial code that is already in stock.
bool CodeInStock(Connection& db, const QString& code, std::optional<qlonglong> excludedRowId = {});
// One code, one piece: a code a handset or SIM card holds (its stock row, its serial row
// or its record of events) is that piece's alone, and a code goods counted by quantity
// stand under in stock is theirs. Goods of a serial category may take a code no stock row
// holds (a piece sold or sent back comes back under its own code, its story going on);
// goods counted by quantity a code no piece's stock row, serial row or record holds, so
// that an accessory typed under a phone's code never joins the phone's story. The one
// test every entry, correction and goods put back ask; the row excludedRowId (the one a
// line being edited brought in) does not count.
bool CodeTaken(Connection& db, const QString& code, const QString& category,
               std::optional<qlonglong> excludedRowId = {});
// The refusal of goods counted by quantity under a code a piece holds.
QString SerialCodeInStockText(const QString& code);
// The refusal of an undo or move that would put goods counted by quantity back into
// stock under a code a piece took since (PutBackFromOrigin throws it as DocumentRefusal).
QString CountedBackUnderAPiecesCodeText(const QString& code);
// The refusal of a document's line that would bring a piece in under a code a stock row
// already holds.
QString PieceInStockText(const QString& code);
// The stock row a committed line of a document brought in: the first row of its number
// and code; nullopt when none is left.
std::optional<qlonglong> StockRowBroughtIn(Connection& db, const QString& documentNumber,
                                           const QString& code);
// Whether a stock row, a serial row or the record of handset events holds the code (the
// refusal of a code change onto another handset's code).
bool CodeHeld(Connection& db, const QString& code);

// The refusal of a modify-save whose removed or moved goods are no longer in stock as
// they came, naming the code.
QString NotInStockText(const QString& code);

// Whether the key's row can give back an arrival of quantity worth amount (TakeBackOf):
// Held, or why not; no row means the goods are gone.
TakeBack ArrivalTakeBack(Connection& db, const StockKey& key, double quantity, Money amount);
// The refusal of a modify-save whose removed or moved goods are still in stock but whose
// row's value no longer covers them (part of the merged row left, or it was revalued),
// naming the code; `goods` names them as the kind's gone text does ("商品", "退回货品").
QString ValueNoLongerCoversText(const QString& code, QStringView goods = u"商品");
// Takes an undone arrival back off the key's row (removeLineFromStock with its own
// amount; the row's last goods give up their whole je, see TakeBackOf), or throws
// DocumentRefusal naming the code: `goneText` when the goods are gone,
// ValueNoLongerCoversText when the row's value no longer covers them. Nothing is written
// on a refusal. Returns what left the row.
StockTaken TakeBackArrival(Connection& db, const StockKey& key, double quantity, Money amount,
                           const QString& goneText, QStringView goods = u"商品");

// ---- serial rows

// The state text: the event word, "(", the warehouse, ")".
QString SerialState(QStringView eventWord, const QString& warehouse);

// Event words and the number direct stock-in gives its rows: core/HandsetRecord.h.

// Which of a code's serial rows a change touches: an event edits the code's newest row
// (its present life; a handset bought back has an older one), an undo or a move the row
// this document wrote (lowest id whose dh is the number). nullopt without such a row.
std::optional<qlonglong> NewestSerialRow(Connection& db, const QString& code);
std::optional<qlonglong> SerialRowOfDocument(Connection& db, const QString& code,
                                             const QString& documentNumber);

// The columns a change writes on a serial row; what is not given stays.
struct SerialChange {
    std::optional<QString> xzzt{}; // SerialState(word, warehouse)
    std::optional<QString> kdrq{}, jsr{}, dh{}, ghs{};
    const StockLine* goods = nullptr;    // ch, lb, pp, gg, ys, pz of the line
    std::optional<QString> whileState{}; // only while the row's xzzt is this
};
// The one update of a serial row.
void UpdateSerialRow(Connection& db, qlonglong id, const SerialChange& change);

// A code's arrival: a new chgz row with the line's goods, the header's supplier, date
// and handler, dh := the line's number and xzzt := SerialState(word, header warehouse).
// Appended whether or not the code has rows already (a handset bought back gets a
// second one). Returns the new row's id.
qlonglong SerialArrival(Connection& db, const StockLine& line, const StockHeader& header,
                        QStringView eventWord = SerialPurchaseIn);

// An event on a code: its newest row (highest id) takes xzzt, kdrq, jsr, dh and, when
// given, ghs. Returns false when the code has no row.
struct SerialEventData {
    QStringView word;
    QString warehouse, kdrq, jsr, dh;
    std::optional<QString> ghs;
};
bool SerialEvent(Connection& db, const QString& code, const SerialEventData& event);
// The change that tells an event on a row: xzzt, kdrq, jsr, dh and, when given, ghs.
SerialChange SerialChangeOf(const SerialEventData& event);

// Undoing an arrival: deletes the code's row written by this document (lowest id whose
// dh is the number). A row an event has since rewritten is left alone. Returns whether
// a row was deleted.
bool RemoveSerialArrival(Connection& db, const QString& code, const QString& documentNumber);

// Moving an arrival to the header in force: the code's row written by this document
// takes xzzt := SerialState(word, warehouse), ghs and jsr. Returns false without a row.
bool MoveSerialArrival(Connection& db, const QString& code, const QString& documentNumber,
                       QStringView word, const QString& warehouse, const QString& supplier,
                       const QString& handler);

// ---- history rows

// One history row: its columns and values, written in this order.
using HistoryValues = std::vector<std::pair<QString, QVariant>>;

// The purchase history row (cgfx) of an arrival: the line's goods, price and number,
// the header's warehouse, date, handler (jsr) and supplier.
HistoryValues PurchaseHistoryRow(const StockLine& line, const StockHeader& header);

// Appends a row to a history table (cgfx, ctfx, ...). Returns its id.
qlonglong AppendHistoryRow(Connection& db, QStringView table, const HistoryValues& values);

// Reduces the first history row (lowest id) of a stock key's eight values: deleted when
// its quantity equals quantity, else sl and je reduced and dj := je / sl. The same step
// as a removal from stock, on a history table. Returns false without a row.
bool ReduceHistoryRow(Connection& db, QStringView table, const StockKey& key, double quantity,
                      Money amount);

// Goods leaving the purchase history of a key over several arrivals: its rows in id
// order each give up at most their own quantity, at unitAmount per unit; a row left
// at 0 is deleted, none goes negative. Returns the quantity not found.
double ReduceHistoryRowsInOrder(Connection& db, QStringView table, const StockKey& key,
                                double quantity, Money unitAmount);

// Rewrites the header's columns in force (warehouse, date, handler, partner) on every
// history row of a document number, in place; quantity and amount stay.
void UpdateHistoryRows(Connection& db, QStringView table, const QString& documentNumber,
                       const HistoryValues& headerValues);

// Deletes the history row a line wrote: the lowest id whose dh and ch are the line's.
bool DeleteHistoryRowOfLine(Connection& db, QStringView table, const QString& documentNumber,
                            const QString& code);
