/*
 * Moves goods between document line rows and StockLine values, under either the bare column names
 * or the exchange names ending in "2". Lines are written through the editor's line dataset
 * together with their bj status. A line not yet committed is edited in place, while a committed
 * one is marked Removed and replaced by an Entered copy, so it stays as it was until the save. The
 * add and save helpers recompute money and show a notice on success, and on a DataError they
 * report it and return false. A batch runs inside a transaction on DM1->ADOC1 that is left
 * uncommitted when the new total is out of range. LineStockTest gathers a key's demands and
 * credits and asks FirstShortStock.
 */
#include "documents/LineRows.h"

#include "documents/DocumentEditor.h"
#include "documents/DocumentMoney.h"

#include "basic/BasicUi.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Dialogs.h"
#include "forms/FormHelpers.h"

#include <cmath>

namespace
{

// The line columns of the goods, in StockLine order: ch ys lb pp gg pz dw bz sl dj zk je.
struct GoodsColumns {
    QString ch, ys, lb, pp, gg, pz, dw, bz, sl, dj, zk, je;
};

// With an empty suffix the names stay bare; with "2" they become ch2, ys2 ... je2, the exchange
// goods' columns.
GoodsColumns columnsWith(const QString& suffix)
{
    return {QStringLiteral("ch") + suffix, QStringLiteral("ys") + suffix,
            QStringLiteral("lb") + suffix, QStringLiteral("pp") + suffix,
            QStringLiteral("gg") + suffix, QStringLiteral("pz") + suffix,
            QStringLiteral("dw") + suffix, QStringLiteral("bz") + suffix,
            QStringLiteral("sl") + suffix, QStringLiteral("dj") + suffix,
            QStringLiteral("zk") + suffix, QStringLiteral("je") + suffix};
}

const GoodsColumns& columnsOf(LineGoods goods)
{
    // Both sets are built once, on first use, and returned by reference, so a caller may keep the
    // reference. Every value other than Own maps to the exchange names.
    static const GoodsColumns own = columnsWith({});
    static const GoodsColumns exchange = columnsWith(QStringLiteral("2"));
    return goods == LineGoods::Own ? own : exchange;
}

} // namespace

StockLine StockLineOf(const DocumentLine& line, LineGoods goods)
{
    const GoodsColumns& c = columnsOf(goods);
    StockLine s;
    s.ch = line.text(c.ch);
    s.ys = line.text(c.ys);
    s.lb = line.text(c.lb);
    s.pp = line.text(c.pp);
    s.gg = line.text(c.gg);
    s.pz = line.text(c.pz);
    s.dw = line.text(c.dw);
    s.bz = line.text(c.bz);
    s.sl = line.number(c.sl);
    s.dj = line.money(c.dj);
    s.zk = line.number(c.zk);
    s.je = line.money(c.je);
    // dh is read without the suffix, so a line's own and exchange goods share it; SetLineGoods
    // does not write it.
    s.dh = line.text(QStringLiteral("dh"));
    return s;
}

void SetLineGoods(DocumentLine& line, const StockLine& goods, LineGoods which)
{
    const GoodsColumns& c = columnsOf(which);
    const std::pair<const QString&, const QString&> texts[] = {
        {c.ch, goods.ch}, {c.ys, goods.ys}, {c.lb, goods.lb}, {c.pp, goods.pp},
        {c.gg, goods.gg}, {c.pz, goods.pz}, {c.dw, goods.dw}, {c.bz, goods.bz}};
    for (const auto& [column, text] : texts) {
        line.set(column, text);
    }
    // Exchange quantities are stored as whole numbers. The double is cast to qlonglong, so 3.0
    // becomes 3 and any fraction is cut off; WholeExchangeQuantity lets a caller test for that
    // first.
    line.set(c.sl, which == LineGoods::Exchange ? QVariant(qlonglong(goods.sl)) : goods.sl);
    line.set(c.dj, MoneyValue(goods.dj));
    line.set(c.zk, goods.zk);
    line.set(c.je, MoneyValue(goods.je));
}

QSet<QString> LineCodes(const Dataset& lines, qint64 exceptRowId)
{
    QSet<QString> codes;
    if (!lines.active()) {
        return codes;
    }
    const int ch = lines.fieldIndex(QStringLiteral("ch"));
    for (int row = 0; row < lines.recordCount(); ++row) {
        // An exceptRowId of 0 keeps every row. Codes are trimmed and gathered in a set, so
        // duplicates collapse and an empty code counts once.
        if (exceptRowId == 0 || lines.rowId(row) != exceptRowId) {
            codes.insert(lines.text(row, ch).trimmed());
        }
    }
    return codes;
}

StockOrigin StockOriginOf(const DocumentLine& line, const StockOriginColumns& columns)
{
    return {line.text(columns.dh),  line.text(columns.kdrq), line.text(columns.jsr),
            line.money(columns.dj), line.number(columns.zk), line.text(columns.bz),
            line.text(columns.ghs)};
}

bool WholeExchangeQuantity(double quantity)
{
    // The quantity must be whole and within the 32-bit int range: 3.0 passes, while 3.5 and 3e9
    // fail. NaN also fails, because it never equals itself.
    return quantity == std::trunc(quantity) && std::fabs(quantity) <= 2147483647.0;
}

QString FractionalExchangeText(const QString& word)
{
    return QStringLiteral("%1商品“数量”必须为整数，请重新输入！").arg(word);
}

void AppendLineRow(Connection& db, const DocumentKind& kind, const DocumentLine& line)
{
    InsertDocumentRow(db, kind.lineTable.toString(), line);
}

qint64 EditLineInPlace(Connection& db, Dataset& lines, const std::function<void(Dataset&)>& write)
{
    try {
        if (lines.field(QStringLiteral("bj")).asString() != LineStatusText(LineStatus::Committed)) {
            // A line that is not yet committed is edited where it stands, and its id is taken from
            // the current row before the edit.
            const qint64 id = lines.rowId(lines.recNo());
            lines.edit();
            write(lines);
            lines.post();
            return id;
        }
        // A committed line stays as it was until the save.
        Transaction transaction(db);
        // The committed row is marked Removed, then a new row is appended with the written values
        // and marked Entered, all in one transaction. The id returned is the new row's.
        lines.edit();
        lines.field(QStringLiteral("bj")).setAsString(LineStatusText(LineStatus::Removed));
        lines.post();
        lines.append();
        write(lines);
        lines.field(QStringLiteral("bj")).setAsString(LineStatusText(LineStatus::Entered));
        lines.post();
        const qint64 id = lines.rowId(lines.recNo());
        transaction.commit();
        return id;
    } catch (const DataError&) {
        // A pending edit or append is cancelled and the error passes on, with any transaction
        // opened here left uncommitted.
        lines.cancel();
        throw;
    }
}

bool AddEnteredLine(TDocumentEditor& editor, const std::function<void(Dataset&)>& write,
                    const QString& doneText)
{
    Dataset& lines = editor.lineDataset();
    try {
        lines.append();
        write(lines);
        // bj is set after write, so the new row is Entered whatever write put in it.
        lines.field(QStringLiteral("bj")).setAsString(LineStatusText(LineStatus::Entered));
        lines.post();
    } catch (const DataError& error) {
        lines.cancel();
        ShowDataError(error);
        return false;
    }
    editor.RecomputeMoney();
    ShowNotice(doneText);
    return true;
}

bool AddEnteredLine(TDocumentEditor& editor, const std::function<void()>& append,
                    const QString& doneText)
{
    try {
        append();
    } catch (const DataError& error) {
        ShowDataError(error);
        return false;
    }
    // The editor's grid shows the document's lines, its money follows them.
    editor.selectLinesInForce();
    editor.RecomputeMoney();
    ShowNotice(doneText);
    return true;
}

bool AddBatchLines(TDocumentEditor& editor, const std::function<int()>& append, QWidget* focus,
                   const QString& rangeLabel, const QString& caption)
{
    // The editor shows its lines and money as they were before the batch.
    const auto showAsBefore = [&editor] {
        editor.selectLinesInForce();
        try {
            editor.RecomputeMoney();
        } catch (const NumberRangeError&) {
            // The lines before the batch were refused by their own entry already.
        }
    };
    int appended = 0;
    bool totalFits = true;
    try {
        // The batch and the total it leaves are one step: a total beyond the range undoes
        // the lines before any message is shown, so no refusal waits with the file locked.
        Transaction transaction(DM1->ADOC1);
        appended = append();
        // Money is recomputed only when rows were added. With none, the empty transaction is
        // committed and the no-match message follows.
        if (appended > 0) {
            editor.selectLinesInForce();
            try {
                editor.RecomputeMoney();
            } catch (const NumberRangeError&) {
                totalFits = false;
            }
        }
        if (totalFits) {
            transaction.commit();
        }
    } catch (const NumberRangeError&) {
        // A range error raised while appending is refused against rangeLabel, after the lines and
        // money are shown as they were.
        showAsBefore();
        RefuseOutOfRange(focus, rangeLabel, caption);
        return false;
    } catch (const DataError& error) {
        showAsBefore();
        ShowWriteFailure(error);
        return false;
    }
    // A total out of range is refused against the editor's TotalLabel, once the transaction has
    // closed uncommitted.
    if (!totalFits) {
        showAsBefore();
        RefuseOutOfRange(focus, editor.TotalLabel(), caption);
        return false;
    }
    if (appended == 0) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), caption);
        return false;
    }
    ShowNotice(QStringLiteral("明细批量录入成功！"));
    return true;
}

bool SaveEditedLine(TDocumentEditor& editor, const std::function<void(Dataset&)>& write,
                    const QString& doneText)
{
    Dataset& lines = editor.lineDataset();
    qint64 editedId = 0;
    try {
        editedId = EditLineInPlace(DM1->ADOC1, lines, write);
    } catch (const DataError& error) {
        ShowDataError(error);
        // The lines are reselected even on failure, since EditLineInPlace may already have changed
        // their rows.
        editor.selectLinesInForce();
        return false;
    }
    editor.selectLinesInForce();
    // The cursor returns to the edited row or, for a committed line, to its Entered replacement.
    lines.locate(QStringLiteral("id"), editedId);
    editor.RecomputeMoney();
    ShowNotice(doneText);
    return true;
}

std::optional<bool> LineStockTest(Connection& db, const DocumentKind& kind,
                                  const QString& documentNumber, const StockKey& key,
                                  double quantity, const LineStockPartner& partner,
                                  const std::optional<QString>& storedWarehouse, LineGoods goods,
                                  qint64 editedLine)
{
    const GoodsColumns& c = columnsOf(goods);
    // keyOf builds a line's key from the chosen goods columns. The supplier comes from the line's
    // own column when the partner names one, and otherwise from the supplier passed; the warehouse
    // is always the one passed.
    const auto keyOf = [&](const DocumentLine& line, const QString& supplier,
                           const QString& warehouse) {
        return StockKey{line.text(c.ch),
                        line.text(c.ys),
                        line.text(c.lb),
                        line.text(c.pp),
                        line.text(c.gg),
                        line.text(c.pz),
                        partner.lineColumn ? line.text(*partner.lineColumn) : supplier,
                        warehouse};
    };
    // Only the line's own row is tested: another line's row that has run short since
    // is the commit's to refuse, not a reason to refuse this line.
    std::vector<StockDemand> demands{{key, quantity}};
    for (const DocumentLine& line : ReadLines(db, kind, documentNumber, LineStatus::Entered)) {
        const StockKey k = keyOf(line, partner.inForce, key.ck);
        // The edited line is skipped because its new quantity is already the first demand, and
        // lines without a code are ignored. Testing 5 with another Entered line of 2 under the
        // same key gives demands {5, 2}.
        if (line.id != editedLine && !k.ch.isEmpty() && k == key) {
            demands.push_back({k, line.number(c.sl)});
        }
    }
    std::vector<StockDemand> credits;
    // Credits are gathered only when a stored warehouse is given. Removed lines and the committed
    // line under edit give back their quantity, or what givesBack returns, under the stored
    // supplier and warehouse.
    if (storedWarehouse) {
        const auto giveBack = [&](const DocumentLine& line) {
            const StockKey k = keyOf(line, partner.stored, *storedWarehouse);
            if (!k.ch.isEmpty() && k == key) {
                credits.push_back(
                    {k, partner.givesBack ? partner.givesBack(line) : line.number(c.sl)});
            }
        };
        for (const DocumentLine& line : ReadLines(db, kind, documentNumber, LineStatus::Removed)) {
            giveBack(line);
        }
        if (editedLine != 0) {
            for (const DocumentLine& line :
                 ReadLines(db, kind, documentNumber, LineStatus::Committed)) {
                if (line.id == editedLine) {
                    giveBack(line);
                }
            }
        }
    }
    if (const std::optional<StockKey> shortKey = FirstShortStock(db, demands, credits)) {
        // For a short key the result is true when FindStockRow finds no row for it and false when
        // it finds one; with no short key the result is nullopt.
        return !FindStockRow(db, *shortKey);
    }
    return std::nullopt;
}
