#pragma once

#include "documents/DocumentProtocol.h"

#include <QtCore/QString>

#include <map>

class Connection;
struct StockHeader;
struct StockLine;

// What a purchase receipt does to the other tables at commit and modify-save: per
// line a purchase history row, a serial row for a handset and the stock row; the
// supplier's payable and paid totals; the payment journal row of the advance.
class ReceiptSteps final : public DocumentSteps
{
public:
    // The refusal of a line whose row holds only `held` of its quantity (and was
    // revalued since, when said), naming the code.
    static QString PartGoneText(const QString& code, double quantity, double held,
                                const QString& unit, bool revalued = false);

    // A handset or SIM card whose code a stock row already holds is refused.
    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    // Refuses (naming the code) when the line's goods are no longer in stock as they came.
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    // A counted line changed in place under the same supplier and warehouse: its new
    // goods join the row first, so the change takes back only what it cuts.
    QString placeInStock(const DocumentHeader& stored, const DocumentHeader& now,
                         const DocumentLine& line) const override;
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;

private:
    // Takes exactly what the line brought in off its stock row; refuses, saying why, when
    // the row no longer holds its quantity or its value.
    void takeBack(Connection& connection, const StockLine& goods, const StockHeader& stored);

    // The goods this save brought in so far per stock place, which a row's quantity holds
    // beside the goods that were there before.
    std::map<QString, double> m_arrived;
    QString m_historyMoved; // the number whose history rows took the header in force
};
