#pragma once

#include "documents/StockRows.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class Connection;

// A handset's story: the events its standing documents tell (a committed line, or one
// marked removed in an open editor), in the order they happened. It is the one rule every
// undo, move and removal of a handset asks, so that the serial row always tells the event
// that stands newest.
//
// The events: arrivals (receipts, direct stock-in, a purchase return's exchange goods),
// transfers, sales and a sales return's exchange goods, sales returns and purchase
// returns. A serial rename rewrites the code in every table, so the story follows it.
//
// The order: the stored rows keep no common sequence across kinds, so the story is the
// order in which the events can have happened: an arrival only while the handset is not
// in stock, a transfer, sale or purchase return only from the warehouse it stands in, a
// return only of the event that took it out; the events of one kind in the order their
// lines were entered. Among the orders that fit, the one ending at the document the newest
// serial row names is taken (every event and every undo writes that row, so it names the
// event applied last); then earlier dates, then arrivals before transfers before sales
// before returns, then commit order within a kind (header ids). Where no order fits, or
// none ends at the event the newest serial row names while that event stands (a deleted
// document left a gap: a delete leaves stock as it is), the story is unordered, its events
// in the tie-break order.
struct SerialStoryEvent {
    QString dh;
    QStringView word;
    QString warehouse; // where the handset stands after it; for a departure, where it left
    QString kdrq, jsr;
};

struct HandsetStory {
    std::vector<SerialStoryEvent> events; // oldest first
    bool ordered = true;
};

HandsetStory HandsetStoryOf(Connection& db, const QString& code);

// The newest standing event when it came after the last event of the given documents:
// its number and state (SerialState of its word and warehouse). nullopt when the code has
// no serial row, when none of theirs stands, or when theirs is the newest. An undo or move
// under such an event is refused (LaterSerialEventText) before anything is written.
struct SerialStanding {
    QString dh, xzzt;
};
std::optional<SerialStanding> LaterSerialEvent(Connection& db, const QString& code,
                                               const QStringList& ownNumbers);
QString LaterSerialEventText(const QString& code, const SerialStanding& standing);
// Throws DocumentRefusal(LaterSerialEventText) where LaterSerialEvent finds one.
void RefuseUnderLaterSerialEvent(Connection& db, const QString& code,
                                 const QStringList& ownNumbers);

// The event that stands newest once the document's own events are taken away: its word,
// warehouse, number, date and handler. nullopt when none stands or the story is unordered.
std::optional<SerialEventData> SerialEventBefore(Connection& db, const QString& code,
                                                 const QString& documentNumber);

// The serial row an undo or move of the document's event touches: the row it wrote, or,
// where an event since rewrote it and was then undone or deleted, the code's newest row.
std::optional<qlonglong> SerialRowOfEvent(Connection& db, const QString& code,
                                          const QString& documentNumber);

// An undone arrival (callers refuse first where a later event stands): the serial row it
// wrote goes with it. Where events since rewrote that row and were deleted, not undone,
// the code's newest row names one of them: it then tells the standing event before the
// arrival, and goes only where none stands.
void UndoSerialArrival(Connection& db, const QString& code, const QString& documentNumber);

// A moved event that no later event stands after (callers refuse first): its serial row
// (SerialRowOfEvent) tells it whole, word, warehouse, number, date and handler, and the
// supplier when given. Returns false without a serial row.
bool TellMovedEvent(Connection& db, const QString& code, const QString& documentNumber,
                    const SerialEventData& event);

// An undone event: its serial row (SerialRowOfEvent) afterwards tells SerialEventBefore.
// `otherwise` is the line's own copy of what stood before, in the state the undo leaves
// the handset (in stock in a warehouse, or out by an event). Where the story is unordered
// the row tells the newest standing event by the tie-break order that leaves the handset
// so, else the event of the document `otherwise` names, in its own word, else
// `otherwise`. Returns false without a serial row.
bool TellEventBefore(Connection& db, const QString& code, const QString& documentNumber,
                     const SerialEventData& otherwise);
