#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"

#include <QtCore/QSet>

#include <functional>

class Connection;
class Dataset;
class QWidget;
class TDocumentEditor;
struct DocumentKind;

// The line layer's row rules: what goods a line names, and the writing of a line row
// into its kind's line table.

// Which goods of a line: its own (ch, ys, ... je), or the goods an exchange line takes
// in their place (ch2, ys2, ... je2). Either carries the line's number dh.
enum class LineGoods { Own, Exchange };

// The goods of a line as a stock line: code, colour, category, brand, model,
// configuration, unit, note, quantity, price, discount and amount, and the number.
StockLine StockLineOf(const DocumentLine& line, LineGoods goods = LineGoods::Own);
// The other way: the goods into a line's columns (not its number). The exchange quantity
// goes in as a whole number, as its column keeps it.
void SetLineGoods(DocumentLine& line, const StockLine& goods, LineGoods which = LineGoods::Own);

// The trimmed codes of a line dataset's rows (the lines a form shows), but the row of id
// exceptRowId (the line being changed). A code among them is not entered a second time.
QSet<QString> LineCodes(const Dataset& lines, qint64 exceptRowId = 0);

// The line columns that hold the stock origin of a line's goods (the stock-in data of the
// row they were taken from), by StockOrigin field.
struct StockOriginColumns {
    QString dh, kdrq, jsr, dj, zk, bz, ghs;
};
// The stock origin a line keeps in those columns.
StockOrigin StockOriginOf(const DocumentLine& line, const StockOriginColumns& columns);

// The exchange quantity of a return line is kept as a whole number (an integer column):
// false for a fraction or a quantity beyond the column's range. The refusal names the
// exchange goods as the kind does ("换回" / "换出").
bool WholeExchangeQuantity(double quantity);
QString FractionalExchangeText(const QString& word);

// Appends a line row with the line's columns to the kind's line table (the catalogue's).
// Throws DataError.
void AppendLineRow(Connection& db, const DocumentKind& kind, const DocumentLine& line);

// The in-place edit of the line dataset's current line. A "dz" line takes the new
// values where it stands. A committed line is marked "ds" and a "dz" line with the new
// values is appended beside it, in one transaction: the modify-save applies the change,
// closing the editor restores the line. `write` puts the new values into the row being
// edited or appended (its marker is set here). Returns the id of the row that holds the
// new values. Throws DataError; the dataset's edit is then cancelled, nothing written.
qint64 EditLineInPlace(Connection& db, Dataset& lines, const std::function<void(Dataset&)>& write);

// The add of an entered line, the step of a line form's 增加/提交 after its checks: a row is
// appended to the editor's line dataset, `write` fills it (its marker "dz" is set here) and
// it is posted. On DataError the append is cancelled, the error shown, and false returned.
// Then the editor recomputes its money and `doneText` is shown; the form goes on with
// 复制本条信息 or its reset.
bool AddEnteredLine(TDocumentEditor& editor, const std::function<void(Dataset&)>& write,
                    const QString& doneText);
// The same for a line a kind's writer puts into the line table itself (AppendLineRow, a
// kind's append step): `append` runs, then the editor selects its lines again, recomputes
// its money and `doneText` is shown. On DataError the error is shown and false returned;
// a DocumentRefusal of `append` passes to the caller (nothing was written).
bool AddEnteredLine(TDocumentEditor& editor, const std::function<void()>& append,
                    const QString& doneText);

// The batch 提交 of a line form, after its checks of the batch values: `append` (the kind's
// batch step) writes a line for each listed stock row not yet in the document and returns
// how many. It runs in one transaction with the editor's recompute of its money over the
// new lines: a refused batch appends nothing, and the editor's lines and money stay as
// they were. An amount beyond the range (NumberRangeError) is refused naming `rangeLabel`,
// a total beyond it naming the editor's total, another DataError shown as a write undone;
// none appended informs "没有满足条件的商品，请重新搜索！"; else "明细批量录入成功！" is shown.
// Refusals go under `caption`, the focus to `focus`. False after any of them.
bool AddBatchLines(TDocumentEditor& editor, const std::function<int()>& append, QWidget* focus,
                   const QString& rangeLabel, const QString& caption);

// The in-place edit of the editor's current line, the step of a line form's 保存 after its
// checks (EditLineInPlace): the editor selects its lines again with the edited one current
// and recomputes its money, and `doneText` is shown. On DataError the error is shown, the
// lines selected again, and false returned.
bool SaveEditedLine(TDocumentEditor& editor, const std::function<void(Dataset&)>& write,
                    const QString& doneText);

// Where the other lines of a document keep their stock row's partner: the header's
// (the one in force, or the stored one for removed lines), or each line's own column.
struct LineStockPartner {
    QString inForce{}, stored{};
    std::optional<QString> lineColumn{}; // e.g. "ghs": the item's supplier kept in the line
    // What a removed line gives back at the save; unset: its quantity. A sale partly
    // returned since gives back only what its history row still holds.
    std::function<double(const DocumentLine&)> givesBack{};
};

// The stock test of a line being added: its own stock row (key, under the partner and
// warehouse in force) must hold its quantity together with the document's other entered
// lines of that key; in a modify (storedWarehouse given) the removed lines of the key give
// theirs back first. Kept lines took theirs at commit. `goods` says which goods of the
// other lines take from stock (an exchange line's goods given out); lines without such
// goods (no code) take nothing. An in-place edit passes the line it replaces (editedLine,
// a row id): not counted as entered, and when committed it gives back as a removed line
// does. Returns nullopt when covered, else whether the row is missing (true) or short
// (false).
std::optional<bool> LineStockTest(Connection& db, const DocumentKind& kind,
                                  const QString& documentNumber, const StockKey& key,
                                  double quantity, const LineStockPartner& partner,
                                  const std::optional<QString>& storedWarehouse,
                                  LineGoods goods = LineGoods::Own, qint64 editedLine = 0);
