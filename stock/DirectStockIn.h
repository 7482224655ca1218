#pragma once

#include "documents/StockRows.h"

#include <QtCore/QString>

#include <optional>

class Connection;

// The writes of a direct stock-in: goods put into stock without a document, and the
// correction of a stock row that was itself entered that way. Each runs in one
// transaction on the connection given and throws DataError on a failed write; the
// form has made its checks before.

// The number every directly entered row carries.
inline constexpr QStringView DirectInNumber = DirectStockInNumber;

// One entry as the form holds it: the goods (ch trimmed, ys/pz "无" when not wanted,
// dh "直接入库"), the supplier, warehouse, date and handler, and whether colour and
// configuration were wanted (an unwanted one does not narrow the merge of quantity goods).
struct DirectEntry {
    StockLine line;
    StockHeader header;
    bool colourWanted = true;
    bool configWanted = true;
};

// Whether the entry names a product: one of the six categories with a brand and a model.
bool EntryNamesProduct(const StockLine& line);

// A new entry: a stock row (serial goods: always new; quantity goods: merged into the
// first row of the same code, category, warehouse, brand, model and supplier, and colour
// and configuration where wanted, taking sl, je, dj, zk, kdrq and jsr), the serial row of
// a tracked code (an existing row of the code is rewritten, never doubled, but where it
// tells the handset returned to its supplier: bought back, it gets a second), and one cgfx
// row. A code the goods may not take (CodeTaken) throws DocumentRefusal, nothing written.
// Returns the id of the stock row written or merged.
qlonglong CommitDirectEntry(Connection& db, const DirectEntry& entry);

// Saves a changed directly entered stock row (by id): the code's serial row takes the new
// goods and "直接入库(warehouse)"; the row's own direct cgfx row (dh "直接入库", the
// stored key) takes the new goods and moves by the quantity and amount the save adds to
// the stock row; the stock row takes every column (dh stays). False when the row is gone.
// A change of the row's key (goods, supplier or warehouse) while a later event of its
// handset stands throws DocumentRefusal (LaterSerialEventText), nothing written; so does a
// handset's code corrected onto a code another handset holds (CodeHeld). A corrected code
// takes the entry's event in the record along (RenameHandsetEvents), and its serial row,
// or, where the entry had rewritten the row of a handset sold before, that row tells the
// sale again and the new code gets a row of its own; a change of category between a
// handset and goods counted by quantity takes the event and serial row away or makes them.
bool SaveDirectEntry(Connection& db, qlonglong stockRowId, const DirectEntry& entry);

// The refusal of a save that would give the code two pieces (one code, one piece,
// CodeTaken): a piece's code corrected onto a code another piece holds (CodeHeld), which
// would join two stories; goods counted by quantity turned into a piece while another row
// or a document's line holds their code (those goods may come back under it); goods
// counted by quantity under a code a piece holds, but for the row's own piece whose whole
// story is this entry. nullopt where none. The form asks it with its own checks;
// SaveDirectEntry asks it again, and CommitDirectEntry asks CodeTaken.
std::optional<QString> HeldCodeRefusal(Connection& db, qlonglong stockRowId, const StockLine& line);
