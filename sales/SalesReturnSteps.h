#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"

#include <QtCore/QString>

#include <optional>

class Connection;

// What a sales return does to the other tables, line by line: the returned goods back
// into stock at their stock-in cost under the supplier they came from (tcghs), the sale
// row they were picked from reduced, the return history row (xtfx); for an exchange the
// item given out leaves stock as a sale does (SalesSteps), with the return's number and
// no commission.

// The sale row a return line was picked from: the sale's number (yxsdh), its goods, the
// customer in force, and the stock-in data the row gave the line (its yghs, ydh, ydj, yzk
// as the line's tcghs, tcdh, tcdj, tczk), so that a return and its undo touch that row
// and never another line's.
struct PickedSale {
    qlonglong id = 0;
    double sl = 0;
    Money je;
    Money lr;
    Money cost() const { return je - lr; }
};
std::optional<PickedSale> PickedSaleOf(Connection& db, const DocumentLine& line,
                                       const QString& customer);

// The quantity and amount of the sale line a return line was picked from (a committed
// sales line, or a return's exchange line, of the code with the same stock origin) while
// it stands and the sale holds no other history row of the code, so that its history row
// may be made again when returns used it up; nullopt otherwise.
struct StandingSale {
    double sl = 0;
    Money je;
};
std::optional<StandingSale> StandingSaleOf(Connection& db, const DocumentLine& line);

// The refusal of undoing a return line whose sale line is gone.
QString SaleLineGoneText(const QString& code);

// The refusals of a line whose picked sale row is gone or short, and of an exchange
// item short in stock: as the line form shows them, and naming the code at a commit or
// modify-save, which tests several lines.
QString ReturnExceedsSaleText();
QString ReturnExceedsSaleText(const QString& code);
QString ExchangeShortStockText();
QString ExchangeShortStockText(const QString& code);

// The stock key the returned goods go back to, and the one the exchange item leaves.
StockKey ReturnStockKey(const DocumentLine& line, const QString& warehouse);
StockKey ExchangeStockKey(const DocumentLine& line, const QString& warehouse);

// Whether a line gives an item out ("退换货").
bool IsExchangeLine(const DocumentLine& line);

class SalesReturnSteps final : public DocumentSteps
{
public:
    // Each picked sale row must hold the document's lines from it, each exchange stock
    // row the document's exchange quantities of its key.
    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    // A removed line: the returned goods leave stock again (refused, saying why, when
    // they are no longer there as they came), the sale row it was picked from gets back
    // exactly the quantity, amount and cost the return took, or is made again as it stood
    // before (the sale line's amount less what the other standing returns of it took, and
    // the cost the goods leave stock at) while the sale's line stands (refused when it is
    // gone); the handset's serial row goes back to the sale, in the sale's warehouse; the
    // exchange item comes back unless returns have taken from it.
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    // A kept line follows a changed warehouse or handler; a changed customer is refused.
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;
};

// One line of the return line form: the sale row and, for "退换货", the stock row the
// operator picked (by id: their stored values are copied), with the quantities, prices
// and discounts typed.
struct ReturnLineEntry {
    QString number, thbz, thyy;
    QString customer, warehouse; // the editor's, which the pickers listed under
    qlonglong saleRow = 0;
    double sl = 0;
    Money dj;
    double zk = 100;
    qlonglong stockRow = 0; // the exchange item's stock row
    double sl2 = 0;
    Money dj2 = {};
    double zk2 = 100;
    QString bz2 = {};
    // The codes the operator picked: a picked row gone since is refused as short.
    QString ch = {};
    QString ch2 = {};
    std::optional<QString> storedWarehouse = {}; // in a modify: the stored document's
};

// The refusal of a fractional exchange quantity (sl2 holds whole numbers).
QString FractionalExchangeText();

// Tests the entry against the picked rows (the sale row of this customer and warehouse
// holding the quantity, with the document's other lines from it; the exchange stock row
// under its supplier holding sl2 with the document's other exchange lines of its key)
// and appends the "dz" line. Throws DocumentRefusal (the line form's own texts, which
// name no code: only one line is entered) or DataError; nothing is written then.
// Returns the line's id.
qlonglong AppendReturnLine(Connection& db, const ReturnLineEntry& entry);
