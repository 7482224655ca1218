/*
 * Carries out a price adjustment's document steps and builds its lines. checkLines and applyLine
 * find each line's stock row by its values before the adjustment under the header's supplier.
 * applyLine writes a djfx history row and then revalues that row to dj2, zk2 and je2. undoLine
 * finds the row by its values after, puts dj, zk and je back, and deletes the line's history row.
 * AdjustmentLineOf builds one line for single entry, and AppendAdjustmentLines inserts many into
 * wxzwc in one transaction.
 */
#include "stock/AdjustmentSteps.h"
#include "stock/ColumnName.h"

#include "documents/LineRows.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include <QtCore/QStringList>

namespace
{

const QString HistoryTable = QStringLiteral("djfx");

} // namespace

QString AdjustmentStockGoneText(const QString& code)
{
    return QStringLiteral("串号/条码/编码为“%1”的商品已不在该供应商的库存中（或已售出、已调价），"
                          "不可调价！请删除该明细后重新录入！")
        .arg(code);
}

QString AdjustmentSupplierChangedText()
{
    return QStringLiteral(
        "本单据已有调价明细，供应商不可更改！请先删除原明细再录入新供应商的明细！");
}

// The code, colour, spec, brand, category, config and quantity come from the line's goods and the
// warehouse from its ck column. Only price and discount switch: Before uses the goods' dj and zk,
// After the line's dj2 and zk2, because a revalued row carries the new price.
AdjustmentStockKey AdjustmentKeyOf(const DocumentLine& line, const QString& supplier,
                                   AdjustmentSide side)
{
    const StockLine goods = StockLineOf(line);
    const bool before = side == AdjustmentSide::Before;
    AdjustmentStockKey key{goods.ch,
                           goods.ys,
                           goods.gg,
                           line.text(col("ck")),
                           goods.pp,
                           goods.lb,
                           goods.pz,
                           supplier,
                           before ? goods.zk : line.number(col("zk2")),
                           before ? goods.dj : line.money(col("dj2")),
                           goods.sl};
    return key;
}

AdjustmentSteps::AdjustmentSteps(QString caption) : m_caption(std::move(caption)) {}

// Stops at the first line whose stock row is no longer found as the line found it, naming that
// line's code.
void AdjustmentSteps::checkLines(Connection& connection, const DocumentHeader& header,
                                 const std::vector<DocumentLine>& lines)
{
    const QString supplier = header.text(col("ghs"));
    for (const DocumentLine& line : lines) {
        if (!FindAdjustmentStockRow(connection,
                                    AdjustmentKeyOf(line, supplier, AdjustmentSide::Before))) {
            throw DocumentRefusal(AdjustmentStockGoneText(line.text(col("ch"))), m_caption);
        }
    }
}

void AdjustmentSteps::applyLine(Connection& connection, const DocumentHeader& header,
                                const DocumentLine& line)
{
    // The history row copies the line's columns, the header's supplier and date, and takes its jsr
    // from the header's sh column.
    HistoryValues history;
    for (const char* c : {"dh", "ch", "dw", "sl", "dj", "zk", "je", "lb", "pp", "gg", "ys", "pz",
                          "bz", "dj2", "zk2", "je2", "bz2", "cje", "ck"}) {
        history.emplace_back(col(c), line.value(col(c)));
    }
    history.emplace_back(col("ghs"), header.text(col("ghs")));
    history.emplace_back(col("kdrq"), header.text(col("kdrq")));
    history.emplace_back(col("jsr"), header.text(col("sh")));
    AppendHistoryRow(connection, HistoryTable, history);

    // Looked up again rather than relying on checkLines, so a row gone since the check is refused
    // here too.
    const auto row = FindAdjustmentStockRow(
        connection, AdjustmentKeyOf(line, header.text(col("ghs")), AdjustmentSide::Before));
    if (!row) {
        throw DocumentRefusal(AdjustmentStockGoneText(line.text(col("ch"))), m_caption);
    }
    RevalueStockRow(connection, *row, line.money(col("dj2")), line.number(col("zk2")),
                    line.money(col("je2")));
}

void AdjustmentSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                               const DocumentLine& line)
{
    // A row sold or merged since is no longer found: nothing to put back.
    if (const auto row = FindAdjustmentStockRow(
            connection, AdjustmentKeyOf(line, stored.text(col("ghs")), AdjustmentSide::After))) {
        RevalueStockRow(connection, *row, line.money(col("dj")), line.number(col("zk")),
                        line.money(col("je")));
    }
    // The history row is deleted even when no stock row was put back, matched by document number
    // and code.
    DeleteHistoryRowOfLine(connection, HistoryTable, line.text(col("dh")), line.text(col("ch")));
}

void AdjustmentSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                               const DocumentHeader& edited, const DocumentLine& line)
{
    // Checked for each kept line, so any committed line refuses a changed supplier.
    if (edited.text(col("ghs")) != stored.text(col("ghs"))) {
        throw DocumentRefusal(AdjustmentSupplierChangedText(), m_caption);
    }
    const QString number = line.text(col("dh"));
    // m_historyMoved makes the update run once per document number on this instance: every history
    // row of the number is rewritten at once, and later lines of it return here. The date kept is
    // the stored header's, while supplier and handler come from the edited one.
    if (m_historyMoved == number) {
        return;
    }
    m_historyMoved = number;
    UpdateHistoryRows(connection, HistoryTable, number,
                      {{col("ghs"), edited.text(col("ghs"))},
                       {col("kdrq"), stored.text(col("kdrq"))},
                       {col("jsr"), edited.text(col("sh"))}});
}

// zk2 is a percentage, 100 meaning no discount: 3 units at 10.00 with 90 give 10.00 × 3 × 90 / 100
// = 27.00.
Money AdjustedAmount(double quantity, Money price, double discount)
{
    return price.times(quantity * discount / 100.0);
}

DocumentLine AdjustmentLineOf(const DocumentRow& row, const QString& number,
                              const AdjustmentPrice& price)
{
    DocumentLine l;
    l.set(col("dh"), number);
    for (const char* c : AdjustmentBeforeColumns) {
        l.set(col(c), row.value(col(c)));
    }
    const Money je2 = AdjustedAmount(row.number(col("sl")), price.dj2, price.zk2);
    l.set(col("dj2"), MoneyValue(price.dj2));
    l.set(col("zk2"), price.zk2);
    l.set(col("je2"), MoneyValue(je2));
    l.set(col("bz2"), price.bz2);
    // cje is how much the amount falls: je 30.00 and je2 27.00 give 3.00, and it turns negative
    // when the price rises.
    l.set(col("cje"), MoneyValue(row.money(col("je")) - je2));
    l.set(col("bj"), LineStatusText(LineStatus::Entered));
    return l;
}

int AppendAdjustmentLines(Connection& db, const QString& number,
                          const std::vector<DocumentRow>& rows, const AdjustmentPrice& price,
                          QSet<QString>& codes)
{
    // An empty list writes nothing and opens no transaction.
    if (rows.empty()) {
        return 0;
    }
    // The rows of one list share their columns' order: find each column once.
    const auto& first = rows.front().values;
    // A missing column throws DataError here, before the transaction opens, so nothing is written.
    const auto at = [&first](const char* name) {
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i].first == QLatin1String(name)) {
                return i;
            }
        }
        throw DataError(QStringLiteral("库存数据缺少列，无法录入明细！"));
    };
    // The parameter order must match these columns: the five shared values, then je2 and cje, then
    // the before columns in the order of from.
    QStringList columns{col("dh"),  col("bj"),  col("dj2"), col("zk2"),
                        col("bz2"), col("je2"), col("cje")};
    std::vector<std::size_t> from;
    for (const char* c : AdjustmentBeforeColumns) {
        columns << col(c);
        from.push_back(at(c));
    }
    const std::size_t code = at("ch");
    const std::size_t quantity = at("sl");
    const std::size_t amount = at("je");
    // One row to a statement, prepared once and bound again for each line: the engine
    // runs a statement of many VALUES rows at a good deal more cost per row.
    const QString insert =
        QStringLiteral("INSERT INTO wxzwc (") + columns.join(u',') + QStringLiteral(") VALUES (") +
        QStringList(columns.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')');
    // The values every line shares lead the parameters; each line puts its own after them.
    QVariantList params{number, LineStatusText(LineStatus::Entered), MoneyValue(price.dj2),
                        price.zk2, price.bz2};
    const qsizetype shared = params.size();
    params.reserve(columns.size());
    int appended = 0;
    codes.reserve(codes.size() + qsizetype(rows.size()));
    Transaction transaction(db);
    for (const DocumentRow& row : rows) {
        // One look-up: a code already among the lines leaves the set as it was.
        const qsizetype known = codes.size();
        // Codes are trimmed first, so " A1" and "A1" count as one, and a code repeated within rows
        // is skipped after its first insert.
        codes.insert(row.values[code].second.toString().trimmed());
        if (codes.size() == known) {
            continue;
        }
        const Money je2 =
            AdjustedAmount(row.values[quantity].second.toDouble(), price.dj2, price.zk2);
        const Money je = Money::fromUnits(row.values[amount].second.toLongLong());
        params << MoneyValue(je2) << MoneyValue(je - je2);
        for (const std::size_t index : from) {
            params << row.values[index].second;
        }
        db.execute(insert, params);
        // Cutting back to the shared values readies params for the next row without rebuilding
        // them.
        params.resize(shared);
        ++appended;
    }
    // Commit is reached only after every insert has succeeded.
    transaction.commit();
    return appended;
}
