#pragma once

#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstddef>
#include <functional>

class Connection;

// Event words of a handset's serial row.
inline constexpr QStringView SerialPurchaseIn = u"采购入库";
inline constexpr QStringView SerialPurchaseOut = u"采购退出";
inline constexpr QStringView SerialPurchaseExchangeIn = u"采购换回";
inline constexpr QStringView SerialSalesOut = u"销售出库";
inline constexpr QStringView SerialSalesBack = u"销售退回";
inline constexpr QStringView SerialSalesExchangeOut = u"销售换出";
inline constexpr QStringView SerialTransfer = u"存货调库";
inline constexpr QStringView SerialDirectIn = u"直接入库";

// The number direct stock-in gives its stock and history rows.
inline constexpr QStringView DirectStockInNumber = u"直接入库";

// The record of handset events, the file's own table beside the 46 (chsj): one row per
// event a handset (every category kept as one stock row a piece, SIM cards among them,
// with or without a serial row) goes through, written in the transaction
// of the event and deleted by its undo; a document's delete leaves it, as it leaves stock.
// Its id is the sequence the file hands out (AUTOINCREMENT: never given twice), so the
// rows of a code in id order are its events in the order they were applied. A move of
// the event (a changed warehouse, partner, date or handler) rewrites its row in place.
// A data clearing of the serial table leaves it: it still tells the order of what happened.
//   ch   the code          ly  the kind: index of the word in HandsetEventWords
//   dh   the document      hh  the id of the line in its table (0: not known)
//   zt   the event word    ck  the warehouse after it (for a departure, the one it left)
//   kdrq, jsr, ghs         the date, handler and supplier the serial row takes
inline constexpr QStringView HandsetRecordTable = u"chsj";
inline constexpr QStringView HandsetEventWords[] = {
    SerialPurchaseIn, SerialDirectIn,         SerialPurchaseExchangeIn, SerialTransfer,
    SerialSalesOut,   SerialSalesExchangeOut, SerialPurchaseOut,        SerialSalesBack,
};
// The kind of a word; -1 for none.
int HandsetEventKind(QStringView word);

// "CREATE TABLE IF NOT EXISTS chsj ..." and its index on ch.
QStringList HandsetRecordSql();

// The conversion at open of a file made before the record: makes it and fills it, for
// every code with a serial row and every piece of a category kept as one stock row a
// piece (SIM cards among them), with the events the standing documents tell, in the
// best order that can be worked out afterwards (what a deleted document did is lost).
// Each code's events are put in an order in which every event stands on the one before
// (an arrival only when the handset is out, a transfer from where it stands, a departure
// from where it stands, a return only after its own sale); where a gap admits none, the
// order with the fewest that do not. Runs inside the conversion's transaction, in time
// linear in the file's events; `progress` is told before each code (done, of all).
// `Whole` makes the record anew; `IncompleteCodes` keeps the record of every code that
// tells all its standing events (more it may: a deleted document's events stay) and works
// out anew the story of every code whose record lacks one (none at all: a SIM card of a
// file that recorded handsets only; a direct stock-in corrected by the build before, whose
// event it left under the code entered, is first taken to the code its row now has).
enum class RecordScope { Whole, IncompleteCodes };
using RecordProgress = std::function<void(std::size_t done, std::size_t total)>;
void BuildHandsetRecord(Connection& connection, RecordScope scope = RecordScope::Whole,
                        const RecordProgress& progress = {});
