#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

class Connection;
class Dataset;

// What a sale does to the other tables, line by line: the handset's serial row, the
// stock row the goods leave (at the value its pair gives them), the sales history row with
// cost and profit; and the customer's totals with the receipt journal row. Commit,
// modify-save and the sales returns' exchange goods all take goods out through here.

// The refusal when a line's own stock row is missing or holds less than the line takes.
QString SalesShortStockText();
QString SalesShortStockText(const QString& code);

// The stock key a sales line takes from: its goods, the item's supplier kept in the
// line (ghs) and the warehouse in force.
StockKey SalesStockKey(const DocumentLine& line, const QString& warehouse);

// The sales history row (xsfx) of a line taken out of stock under a header: the goods,
// the customer as ghs, the item's supplier as yghs, the stock origin, the profit, the
// commission flag.
struct SalesHeader {
    QString dh, kdrq, kh, ck, sh, tcbj;
};
SalesHeader SalesHeaderOf(const DocumentHeader& header);

// The amounts of a sales history row: what the line sold, its profit, and the pair of
// the stock origin the goods left at.
struct SoldAmounts {
    double sl = 0;
    QVariant dj;
    double zk = 100;
    Money je;
    Money lr;
    QVariant ydj;
    double yzk = 100;
};
// Appends the sales history row of a sales line (its number dh, goods, the item's
// supplier ghs and stock origin ydh, ykdrq, ysh, ybz) under the header with the amounts.
void AppendSalesHistory(Connection& db, const SalesHeader& header, const DocumentLine& line,
                        const SoldAmounts& sold);

// Takes one line's goods out under the header, in the order serial, stock, history.
// Returns the value that left stock. A missing stock row takes nothing and still
// writes the history row. An exchange given out by a return passes its own serial word.
Money ApplySalesLine(Connection& db, const SalesHeader& header, const DocumentLine& line,
                     QStringView serialWord = SerialSalesOut);

// What a sale's history row still holds (returns reduce it): quantity, amount, profit;
// nullopt when the row is gone (returned whole, or emptied by data clearing: what the sale
// then holds is SaleHoldingOf's to tell).
struct SoldShare {
    qlonglong id = 0;
    double sl = 0;
    Money je;
    Money lr;
    Money cost() const { return je - lr; }
};
std::optional<SoldShare> SoldShareOf(Connection& db, const QString& number, const QString& code);

// What a sale still holds of one of its lines (`number`: the sale's, or the return's
// whose exchange item the line is; the line's code, category, quantity, amount and
// profit), which is what its undo or move puts back:
//  - while its history row stands, the row's share (returns reduce it);
//  - without the row, nothing when the standing returns of the line took it whole;
//  - for a handset, the whole line (share id 0: no row) while its serial row naming the
//    sale still tells it sold; nothing when no row names the sale any more (a return,
//    deleted since, or a direct stock-in brought it back);
//  - otherwise unknown (`known` false): data clearing emptied the history, or a return
//    deleted since took the line, and for goods counted by quantity, a SIM card or a
//    handset without serial rows nothing tells which, nor how much came back.
struct SaleHolding {
    bool known = true;
    std::optional<SoldShare> share; // nullopt: nothing comes back
};
SaleHolding SaleHoldingOf(Connection& db, const QString& number, const DocumentLine& line);

// The refusals where what the sale `number` holds of `code` is unknown (SaleHoldingOf):
// they say its history is gone and what the operator can do instead; at a sale's (or an
// exchange's) undo or move, at a return's commit, at a return's undo.
enum class HistoryGoneAt { SaleLine, ReturnCommit, ReturnUndo };
QString SaleHistoryGoneText(const QString& code, const QString& number, HistoryGoneAt at);

// Puts back what the sale still holds of a line (SaleHoldingOf; refused, naming the
// code, when that is unknown) into the stock key of the warehouse at its cost, and the
// handset's serial row to the last event still standing before the sale:
// "销售退回(warehouse)" of the latest standing return of an earlier sale of it from the
// same arrival, else "采购入库(warehouse)" with its stock-in data; a line the sale holds
// nothing of puts nothing back. Refuses (naming the code) a handset or SIM card whose
// code a stock row already holds. Returns the share put back.
std::optional<SoldShare> PutBackSalesLine(Connection& db, const QString& number,
                                          const QString& warehouse, const DocumentLine& line);

// The line form's search as you type: the stock rows of the warehouse whose code
// contains the text (bound, LIKE wildcards taken literally).
void SelectStockByCode(Dataset& stock, const QString& warehouse, const QString& text);
// A line's profit lr: its amount less the goods at their stock-in price and discount.
Money SalesLineProfit(Money amount, Money originPrice, double quantity, double originDiscount);

// The numbers of a sales line: its quantity, price and discount, and the price and
// discount of its stock origin. SetSalesLineMoney writes them into the line with its
// amount je = sl × dj × zk / 100 and its profit lr. Throws NumberRangeError.
struct SalesLineNumbers {
    double sl = 0;
    Money dj;
    double zk = 100;
    Money ydj;
    double yzk = 100;
};
void SetSalesLineMoney(DocumentLine& line, const SalesLineNumbers& n);

// The stock test of a sales line entered or changed in place (`goods`: its ch, ys, lb,
// pp, gg, pz and the item's supplier ghs), over its own stock row under the warehouse in
// force; in a modify (storedWarehouse given) the removed lines, and the committed line
// an edit replaces (editedLine), give back what their history rows still hold. Whether
// the row is missing or short.
bool SalesLineShort(Connection& db, const QString& number, const QString& warehouse,
                    const std::optional<QString>& storedWarehouse, const DocumentLine& goods,
                    double quantity, qint64 editedLine = 0);

// The return that still holds a line of the sale `number` (of `code`; of any line when
// `code` is empty): a standing line of a sales return (committed, or removed in an
// editor not saved yet) that took goods back from it. Such a line cannot be removed,
// replaced, deleted with its document or moved to another customer or warehouse, or the
// return would no longer find the row it came from. A return deleted since holds
// nothing: the line then gives back what the sale still holds (SaleHoldingOf). The
// sales kind's catalogue row names these lines as its holders, so the delete asks the
// same rule.
struct SaleLineReturn {
    QString code;
    QString returnNumber;
};
std::optional<SaleLineReturn> ReturnHoldingSale(Connection& db, const QString& number,
                                                const QString& code = {});
bool SalesLineHasReturns(Connection& db, const QString& number, const QString& code);
// The refusal of a sale's customer or warehouse change (which of them changed) while a
// return holds a line: names the code and the return to undo first.
QString SaleChangeHeldText(const SaleLineReturn& held, bool customer, bool warehouse);
// The refusal of removing such a line, from the line form or at a modify-save: names the
// code and the return to undo first.
QString SalesLineReturnedText(const SaleLineReturn& held);
// The return that holds the editor's current line: a committed line whose goods given out
// (`codeColumn`: "ch" of a sale, "ch2" of a return's exchange) a return took back since.
std::optional<SaleLineReturn> ReturnHoldingCurrentLine(Connection& db, Dataset& lines,
                                                       const QString& codeColumn);

// Whether `edited` changes the goods, quantity, price or discount of the lines' current
// row, a committed line a return holds (ReturnHoldingSale): those then stay, or the goods
// would become returnable again.
bool SalesLineChangeTakesReturned(Connection& db, Dataset& lines, const DocumentLine& edited);

// Batch entry: one "dz" line for each row of the stock list whose code is not among
// `present` (the codes already in the document, which grows with each line), at its
// whole quantity, the one price and discount. Runs its inserts in one Transaction;
// throws DataError. Returns how many lines were appended.
struct BatchPrice {
    Money price;
    double discount = 100;
    QString note;
};
int AppendBatchLines(Connection& db, const Dataset& stock, const QString& number,
                     const BatchPrice& batch, QSet<QString>& present);

class SalesSteps final : public DocumentSteps
{
public:
    // The stock test: each key's lines summed against the key's row.
    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    // A removed line: what its history row still holds goes back to stock and the row is
    // deleted; refused (naming the code) while a return holds it (ReturnHoldingSale).
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    // A kept line: its history row relabelled in place (customer, warehouse, handler,
    // commission flag); a changed warehouse moves what the row still holds. A changed
    // customer or warehouse is refused while a return holds the line (SaleChangeHeldText).
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;
};
