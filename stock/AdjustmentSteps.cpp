#include "stock/AdjustmentSteps.h"
#include "stock/ColumnName.h"

#include "data/Connection.h"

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

AdjustmentStockKey AdjustmentKeyOf(const DocumentLine& line, const QString& supplier,
                                   AdjustmentSide side)
{
    AdjustmentStockKey key;
    key.ch = line.text(col("ch"));
    key.ys = line.text(col("ys"));
    key.gg = line.text(col("gg"));
    key.ck = line.text(col("ck"));
    key.pp = line.text(col("pp"));
    key.lb = line.text(col("lb"));
    key.pz = line.text(col("pz"));
    key.ghs = supplier;
    const bool before = side == AdjustmentSide::Before;
    key.zk = line.number(before ? col("zk") : col("zk2"));
    key.dj = line.money(before ? col("dj") : col("dj2"));
    key.sl = line.number(col("sl"));
    return key;
}

AdjustmentSteps::AdjustmentSteps(QString caption) : m_caption(std::move(caption)) {}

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
    HistoryValues history;
    for (const char* c : {"dh", "ch", "dw", "sl", "dj", "zk", "je", "lb", "pp", "gg", "ys", "pz",
                          "bz", "dj2", "zk2", "je2", "bz2", "cje", "ck"}) {
        history.emplace_back(col(c), line.value(col(c)));
    }
    history.emplace_back(col("ghs"), header.text(col("ghs")));
    history.emplace_back(col("kdrq"), header.text(col("kdrq")));
    history.emplace_back(col("jsr"), header.text(col("sh")));
    AppendHistoryRow(connection, HistoryTable, history);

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
    DeleteHistoryRowOfLine(connection, HistoryTable, line.text(col("dh")), line.text(col("ch")));
}

void AdjustmentSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                               const DocumentHeader& edited, const DocumentLine& line)
{
    if (edited.text(col("ghs")) != stored.text(col("ghs"))) {
        throw DocumentRefusal(AdjustmentSupplierChangedText(), m_caption);
    }
    const QString number = line.text(col("dh"));
    if (m_historyMoved == number) {
        return;
    }
    m_historyMoved = number;
    UpdateHistoryRows(connection, HistoryTable, number,
                      {{col("ghs"), edited.text(col("ghs"))},
                       {col("kdrq"), stored.text(col("kdrq"))},
                       {col("jsr"), edited.text(col("sh"))}});
}
