#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <vector>

class Connection;

// What a price adjustment does at commit and modify-save: per line a history row
// (djfx) and the revaluation of the line's stock row in place (price, discount and
// amount; never its quantity, supplier or handler); the supplier's rebate totals and
// the rebate journal follow the kind's account effect.
//
// A new line whose stock row is no longer there as the line found it refuses the
// press, naming the code. A removed line whose revalued row is gone changes no stock
// row, so the document stays changeable. The supplier of a document with committed
// lines cannot change: their stock rows keep the supplier they came from.
class AdjustmentSteps final : public DocumentSteps
{
public:
    // `caption`: the caption of the refusals ("提交提示" or "保存提示").
    explicit AdjustmentSteps(QString caption);

    void checkLines(Connection& connection, const DocumentHeader& header,
                    const std::vector<DocumentLine>& lines) override;
    void applyLine(Connection& connection, const DocumentHeader& header,
                   const DocumentLine& line) override;
    void undoLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentLine& line) override;
    void keepLine(Connection& connection, const DocumentHeader& stored,
                  const DocumentHeader& edited, const DocumentLine& line) override;

private:
    QString m_caption;
    QString m_historyMoved; // the number whose history rows took the header in force
};

// The stock row key of a line under a supplier: before the adjustment (the line's dj,
// zk) or after it (dj2, zk2).
enum class AdjustmentSide { Before, After };
AdjustmentStockKey AdjustmentKeyOf(const DocumentLine& line, const QString& supplier,
                                   AdjustmentSide side);

// The refusal texts.
QString AdjustmentStockGoneText(const QString& code);
QString AdjustmentSupplierChangedText();

// The columns an adjustment line takes from its stock row, unchanged (its values before).
inline constexpr const char* AdjustmentBeforeColumns[] = {"ch", "dw", "sl", "dj", "zk", "je", "lb",
                                                          "pp", "gg", "ys", "pz", "bz", "ck"};

// The new values of an adjustment line.
struct AdjustmentPrice {
    Money dj2;
    double zk2 = 100;
    QString bz2;
};

// The amount after the adjustment: sl × dj2 × zk2 / 100.
Money AdjustedAmount(double quantity, Money price, double discount);

// The "dz" line a stock row gives at single entry: its values before and the given
// values after, with the difference cje := je - je2.
DocumentLine AdjustmentLineOf(const DocumentRow& row, const QString& number,
                              const AdjustmentPrice& price);

// Batch entry: a "dz" line of the document for every stock row whose code (trimmed) is
// not among `codes` yet, with the row's values before and the given values after, in
// one transaction; the codes appended join `codes`. Returns how many lines were
// appended. Throws DataError; then nothing is appended.
int AppendAdjustmentLines(Connection& db, const QString& number,
                          const std::vector<DocumentRow>& rows, const AdjustmentPrice& price,
                          QSet<QString>& codes);
