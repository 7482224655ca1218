#pragma once

#include "documents/StockRows.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class Connection;

// A handset's story: the events it went through, in the order they were applied, as the
// record of handset events (chsj, core/HandsetRecord.h) keeps them. It is the one rule
// every undo, move and removal of a handset asks, so that the serial row always tells
// the event that stands newest. Every event writer records its event in the transaction
// of the event (RecordHandsetEvent), every undo removes it (UnrecordHandsetEvent), a
// move rewrites it in place (MoveHandsetEvent); a document's delete leaves it, as it
// leaves stock. The story never reads dates, ids or an order of kinds.
//
// The events: arrivals (receipts, direct stock-in, a purchase return's exchange goods),
// transfers, sales and a sales return's exchange goods, sales returns and purchase
// returns, of every piece kept as a stock row of its own (IsHandsetEventCategory: SIM
// cards too, which have no serial row); goods counted by quantity are never events of a
// handset's story, and take no code a piece holds (CodeTaken, documents/StockRows.h). Every change
// of a handset's code renames its record (RenameHandsetEvents): the serial rename the whole story,
// a corrected direct stock-in its own event.
struct SerialStoryEvent {
    QString dh;
    QStringView word;
    QString warehouse; // where the handset stands after it; for a departure, where it left
    QString kdrq, jsr;
};

// A later event that refuses an undo or move (LaterSerialEvent).
struct SerialStanding {
    QString dh, xzzt;
    bool deleted = false; // its document was deleted (a delete leaves stock as it is)
};

// The story is read once per operation (ReadHandsetStory) and asked by each step of the
// undo, move or removal; a step that writes the record (UnrecordHandsetEvent,
// MoveHandsetEvent) comes after the questions.
struct HandsetStory {
    QString code;
    std::vector<SerialStoryEvent> events; // oldest first

    // The newest standing event, nullptr for an empty story.
    const SerialStoryEvent* newest() const;
    // The event that stands newest once the document's own events are taken away.
    std::optional<SerialEventData> eventBefore(const QString& documentNumber) const;
    // The newest event after the documents' own last one, as LaterSerialEvent tells it
    // (the database is asked whether its document stands and whether a serial row is).
    std::optional<SerialStanding> laterEvent(Connection& db, const QStringList& ownNumbers) const;
    // The event before the documents' own newest one where that one cannot have followed
    // it (a gap a converted history or a cleared table left): undone, the piece would be
    // back where nothing recorded tells. nullptr where it follows, or is not the newest.
    const SerialStoryEvent* gapBefore(const QStringList& ownNumbers) const;
    // Throws DocumentRefusal(LaterSerialEventText) where laterEvent finds one, and
    // DocumentRefusal(GapBeforeEventText) where gapBefore does.
    void refuseUnderLaterEvent(Connection& db, const QStringList& ownNumbers) const;
};
QString GapBeforeEventText(const QString& code, const SerialStoryEvent& before);

HandsetStory ReadHandsetStory(Connection& db, const QString& code);

// Records an event of the code when the category is a handset's: the word, warehouse,
// date, handler and number of the event, the supplier when given, and the id of the
// line it came from. It then stands newest in the code's story.
void RecordHandsetEvent(Connection& db, const QString& category, const QString& code,
                        const SerialEventData& event, qlonglong lineId);
// Removes the undone event's record (the newest of the code and number: a document
// holds one event of a code); nothing where none stands.
void UnrecordHandsetEvent(Connection& db, const QString& code, const QString& documentNumber);
// A moved or relabelled event (now.dh names it) takes the warehouse, date, handler and,
// when given, supplier in force, keeping its place in the story. Moved to another
// warehouse under a later event, it is refused (LaterSerialEventText) before anything
// of it is written: every kind's move asks this one rule.
void MoveHandsetEvent(Connection& db, const QString& code, const SerialEventData& now);

// A handset's code changed: every event of oldCode (no number given), or the newest of
// the document's, becomes newCode's. The caller has refused a newCode that is held
// (CodeHeld). Returns the number of events renamed.
int RenameHandsetEvents(Connection& db, const QString& oldCode, const QString& newCode,
                        const std::optional<QString>& documentNumber = std::nullopt);

// The newest standing event when it came after the last event of the given documents:
// its number and state (SerialState of its word and warehouse), whether or not the code
// has a serial row. nullopt when none of theirs stands, or when theirs is the newest. A deleted
// document's events stay in the story (a delete leaves stock as it is): the event named
// is the newest later one whose document stands, or, where only deleted documents' events
// came after, the newest of them, and the refusal says it was deleted. An undo or move
// under such an event is refused (LaterSerialEventText) before anything is written.
std::optional<SerialStanding> LaterSerialEvent(Connection& db, const QString& code,
                                               const QStringList& ownNumbers);
QString LaterSerialEventText(const QString& code, const SerialStanding& standing);
// Throws DocumentRefusal(LaterSerialEventText) where LaterSerialEvent finds one.
void RefuseUnderLaterSerialEvent(Connection& db, const QString& code,
                                 const QStringList& ownNumbers);

// A return of a piece from a sale: only a piece whose newest standing event is that sale
// (the one that took it out last) comes back by it. Throws DocumentRefusal naming the
// later event otherwise; nothing where the record holds no event of the sale.
void RefuseReturnUnderLaterEvent(Connection& db, const QString& code, const QString& saleNumber);
QString ReturnUnderLaterEventText(const QString& code, const QString& saleNumber,
                                  const SerialStanding& standing);

// The event that stands newest once the document's own events are taken away: its word,
// warehouse, number, date and handler. nullopt when none stands.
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
void UndoSerialArrival(Connection& db, const HandsetStory& story, const QString& documentNumber);

// A moved event that no later event stands after (callers refuse first): its serial row
// (SerialRowOfEvent) tells it whole, word, warehouse, number, date and handler, and the
// supplier when given. Returns false without a serial row.
bool TellMovedEvent(Connection& db, const QString& code, const QString& documentNumber,
                    const SerialEventData& event);

// An undone event: its serial row (SerialRowOfEvent) afterwards tells SerialEventBefore,
// or, where the record holds none (a row entered otherwise), `otherwise`, the line's own
// copy of what stood before. Returns false without a serial row.
bool TellEventBefore(Connection& db, const QString& code, const QString& documentNumber,
                     const SerialEventData& otherwise);
bool TellEventBefore(Connection& db, const HandsetStory& story, const QString& documentNumber,
                     const SerialEventData& otherwise);
