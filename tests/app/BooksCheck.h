#pragma once

#include "core/DocumentKinds.h"
#include "documents/DocumentProtocol.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class Connection;

// The kind's own steps, as its editor runs them.
std::unique_ptr<DocumentSteps> StepsOf(DocKind kind);

// Ties between documents that every sequence of commits, modify-saves, deletes and
// account operations keeps. Each check returns one line per break, naming the rows;
// an empty list means the books agree with themselves.
namespace books
{

// Each partner's running totals equal the sums of its documents' due and settled
// amounts, and its balance follows them.
QStringList PartnerTotals(Connection& db);
// Every journal row names its document's partner, and the journal of a document
// adds up to its settled-so-far.
QStringList JournalRows(Connection& db);
// A tracked handset's newest serial row tells where it stands: an in-stock word and
// the stock row's warehouse while a stock row holds the code, an out word otherwise,
// written by a committed line of a document that still stands. Given the order in which
// documents were committed (number to position; no line added by a later modify-save),
// that row also tells the newest standing event of the code as worked out from the line
// tables: its word, warehouse and number, and those events follow one another in that
// order (unless the row names a deleted document, or a deleted document held the code:
// a delete leaves stock as it is); the row's number names no standing
// document of another kind (unless, again, a deleted document held the code); and every
// handset held by a standing line keeps a serial row. A code with a record but no serial
// row (a SIM card, a handset whose serial row a data clearing took) keeps the same tie of
// its recorded events to the standing ones, and its newest recorded event tells whether
// and where its stock row stands. Where a data clearing emptied a table that held the
// code (codesCleared), only the ties of the record stand: the serial row tells the newest
// recorded event, and the recorded events of standing documents are the standing ones.
QStringList SerialRows(Connection& db, const QHash<QString, int>& committed = {},
                       const QSet<QString>& codesOfDeleted = {},
                       const QSet<QString>& codesCleared = {});
// History rows carry their documents' columns in force (partner, warehouses); each
// committed line of a return or a transfer keeps its row of its own quantity, and no such
// row outlives its line; a sale's row holds its line less what standing returns took
// back, with the line's own amount and profit while no return took from it. A deleted
// return leaves the sale's row as it left it: the sales numbers such a return took from
// hold at most their line less what standing returns took back.
QStringList HistoryRows(Connection& db, const QSet<QString>& salesWithDeletedReturns = {});

// Each code's recorded events (chsj) can have happened in their recorded order: from out
// of stock, an arrival only when out, a transfer from where the handset stands, a
// departure from there, a return only of the event that took it out. An event whose
// document is gone tells no link and passes. A converted file's record is judged by it
// too. stockClearedAfter: the record's newest id at each data clearing of the stock table,
// after which every piece the record tells in stock is out (its row went).
QStringList RecordOrder(Connection& db, const std::vector<qlonglong>& stockClearedAfter = {});

// All of the above.
QStringList Breaks(Connection& db, const QSet<QString>& salesWithDeletedReturns = {},
                   const QHash<QString, int>& committed = {},
                   const QSet<QString>& codesOfDeleted = {});

// Every row of every table, in id order, as text: two dumps are equal exactly when
// nothing was written.
QString Dump(Connection& db);

} // namespace books
