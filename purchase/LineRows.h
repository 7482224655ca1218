#pragma once

#include "purchase/DocumentProtocol.h"
#include "purchase/StockRows.h"

class Connection;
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
