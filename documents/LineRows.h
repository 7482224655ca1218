#pragma once

#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"

#include <functional>

class Connection;
class Dataset;
struct DocumentKind;

// The line layer's row rules: what goods a line names, and the writing of a line row
// into its kind's line table.

// Which goods of a line: its own (ch, ys, ... je), or the goods an exchange line takes
// in their place (ch2, ys2, ... je2). Either carries the line's number dh.
enum class LineGoods { Own, Exchange };

// The goods of a line as a stock line: code, colour, category, brand, model,
// configuration, unit, note, quantity, price, discount and amount, and the number.
StockLine StockLineOf(const DocumentLine& line, LineGoods goods = LineGoods::Own);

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
