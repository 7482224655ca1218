#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"

#include <QtCore/QString>

#include <optional>

class Connection;

// What a purchase return does at commit and modify-save: per line the returned goods
// leave the stock row they were picked from (serial row "采购退出", the purchase
// history reduced, a return history row); an exchange line's goods received back
// arrive (serial row "采购换回" for a handset, stock row, a purchase history row under
// the return's number); the supplier's refund totals and the refund journal row.
class ReturnSteps final : public DocumentSteps
{
public:
    // The refusals of a line test that passes the whole document's lines.
    static QString NoStockText();    // 该仓库没有该供应商的库存商品，...
    static QString ShortStockText(); // “退出数量”不可大于“库存量”，...
    // The refusal of a supplier or warehouse change while a kept line's returned goods
    // came from the stored supplier's row in the stored warehouse.
    static QString PartnerChangedText(const QString& code, const QString& supplier,
                                      const QString& warehouse);

    // The returned goods, summed per stock key, must be in stock under the header's
    // supplier and warehouse; a handset or SIM card received back may not already be
    // in stock (other than as the goods its own line sends back).
    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    // Puts the returned goods back from their stock origin; takes an exchange line's
    // goods received back off stock, refusing (naming the code) when they are gone.
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    // A kept line follows a changed handler; a changed supplier or warehouse is refused
    // (the stock its returned goods left stays where it was taken), so that its undo
    // puts them back into the row they came from.
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;

private:
    QString m_historyMoved; // the number whose history rows took the header in force
};

// The stock tests of a purchase return line being added: a handset or SIM card received
// back (`exchangeSerial`) may not already be in stock, unless it is the very unit this
// line sends back (a repaired one coming back under its code); the returned goods' own
// stock row holds their quantity with the document's other entered lines (LineStockTest).
// nullopt when the line may be written, else the refusal and whether it concerns the
// exchange code.
struct ReturnLineRefusal {
    QString text;
    bool aboutExchange = false;
};
std::optional<ReturnLineRefusal> ReturnLineStockTest(Connection& db, const QString& documentNumber,
                                                     const StockKey& returned, double quantity,
                                                     const std::optional<QString>& exchangeSerial,
                                                     const LineStockPartner& partner,
                                                     const std::optional<QString>& storedWarehouse);

// One line of the return line form: the goods sent back as picked from a stock row of the
// editor's supplier and warehouse (their price, discount and quantity typed) with that
// row's stock-in data, and on an exchange line the goods received back.
struct PurchaseReturnEntry {
    QString number, thbz, thyy;
    QString supplier, warehouse; // the editor's in force, which the picker listed under
    StockLine out;
    QString dhy, kdrqy, shy; // the picked row's stock-in number, date and handler
    Money ydj, yzk;          // its price and discount (yzk: a money column)
    std::optional<StockLine> in = {};
    // In a modify: the stored document's supplier and warehouse.
    QString storedSupplier = {};
    std::optional<QString> storedWarehouse = {};
};

// ReturnLineStockTest of the entry: its goods sent back under the supplier and warehouse
// in force, and a handset or SIM card received back.
std::optional<ReturnLineRefusal> ReturnLineStockTest(Connection& db,
                                                     const PurchaseReturnEntry& entry);

// The entry's line (its marker not set), with its price difference thcj: the amount sent
// back less the amount received back.
DocumentLine PurchaseReturnLineOf(const PurchaseReturnEntry& entry);
