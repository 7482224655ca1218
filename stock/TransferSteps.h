#pragma once

#include "documents/DocumentProtocol.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <vector>

class Connection;

// What a stock transfer does to the other tables at commit and modify-save: per line
// the serial state of a code that has a serial row, the goods taken off the source
// warehouse's row and brought to the receiving warehouse's (merged, or made again from
// the line's stock origin), and a transfer history row. No partner, no journal.
//
// Values move whole: the goods leaving the source take what the row's pair gives them
// at that moment (all of its value when the whole row leaves), the receiving row gets exactly
// that, and the line and its history row record it; undoing a line or moving it to
// another receiving warehouse moves back exactly the line's own amount.
class TransferSteps final : public DocumentSteps
{
public:
    // `stockCaption`: the caption of the source stock refusal ("提交警告" at commit,
    // "保存提示" at modify-save).
    explicit TransferSteps(QString stockCaption);

    // Each line's own row at the source holds what the document's lines of its key
    // take; else "“调拨数量”不可大于“库存量”，请重新输入调拨数量！".
    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    // Refuses, naming the code, when the receiving warehouse no longer holds the goods.
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    // Refuses a changed source warehouse (the goods already left the stored one), and,
    // naming the code, a move of goods no longer at the receiving warehouse.
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;
    // The header's total follows the amounts that moved.
    void applyMoney(Connection& connection, const DocumentKind& kind,
                    const DocumentHeader& header) override;
    void reverseMoney(Connection& connection, const DocumentKind& kind,
                      const DocumentHeader& stored) override;

private:
    QString m_stockCaption;
    QString m_historyMoved; // the number whose history rows took the header in force
};

// The refusal texts of the transfer's stock tests.
QString TransferStockShortText(); // “调拨数量”不可大于“库存量”，请重新输入调拨数量！
QString TransferSourceChangedText(); // a changed source warehouse with committed lines

// The value a quantity of a stock row carries: what the row's pair gives it
// (RemovedValue), all of the row's value when the whole row goes; what the commit moves.
Money ShareOf(const DocumentRow& row, double quantity);

// The "dz" line a stock row gives at single entry: its goods and stock origin, the
// quantity with its share of the row's value, and the entry's memo.
DocumentLine TransferLineOf(const DocumentRow& row, const QString& number, double quantity,
                            const QString& memo);

// Batch entry: a "dz" line of the document for every listed stock row whose code
// (trimmed) is not among `codes` yet, each copying the row as stored with its whole
// quantity and value, in one statement; the codes appended join `codes`. A row gone
// meanwhile gives no line. Returns how many lines were appended. Throws DataError; then
// nothing is appended.
int AppendTransferLines(Connection& db, const QString& number, const std::vector<DocumentRow>& rows,
                        QSet<QString>& codes);
