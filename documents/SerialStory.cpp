#include "documents/SerialStory.h"

#include "documents/DocumentProtocol.h"

#include "data/Connection.h"

#include <algorithm>
#include <tuple>

namespace
{

QStringView wordOf(const QString& stored)
{
    const int kind = HandsetEventKind(stored);
    return kind < 0 ? QStringView() : HandsetEventWords[kind];
}

// The header table of each kind's documents (HandsetEventWords); direct stock-in has none.
const QStringView HeaderOfKind[] = {u"cgzwz", {},       u"cgtkz", u"jtzwz",
                                    u"xszwz", u"xstkz", u"cgtkz", u"xstkz"};

// Whether the event's document still stands: a delete leaves its events in the record.
bool documentStands(Connection& db, const SerialStoryEvent& event)
{
    const int kind = HandsetEventKind(event.word);
    if (kind < 0 || HeaderOfKind[kind].isEmpty()) {
        return true;
    }
    // The table names come from the list above, never from the operator.
    return db
        .scalar(QStringLiteral("SELECT 1 FROM ") + HeaderOfKind[kind] +
                    QStringLiteral(" WHERE dh = ? LIMIT 1"),
                {event.dh})
        .isValid();
}

} // namespace

HandsetStory ReadHandsetStory(Connection& db, const QString& code)
{
    HandsetStory story{.code = code, .events = {}};
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT dh, zt, ck, kdrq, jsr FROM chsj WHERE ch = ? ORDER BY id"),
                 {code})) {
        story.events.push_back({.dh = r.at(0).toString(),
                                .word = wordOf(r.at(1).toString()),
                                .warehouse = r.at(2).toString(),
                                .kdrq = r.at(3).toString(),
                                .jsr = r.at(4).toString()});
    }
    return story;
}

void RecordHandsetEvent(Connection& db, const QString& category, const QString& code,
                        const SerialEventData& event, qlonglong lineId)
{
    if (!IsHandsetEventCategory(category)) {
        return;
    }
    db.execute(QStringLiteral("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr, ghs) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {code, HandsetEventKind(event.word), event.dh, lineId, event.word.toString(),
                event.warehouse, event.kdrq, event.jsr, event.ghs.value_or(QString())});
}

namespace
{

// The row of a standing event: the newest of its code and number. A document holds one
// event of a code (a return or exchange of the code it takes out is refused at commit);
// a handset bought back by direct stock-in has two of "直接入库", the newest its own.
const QString EventRowSql = QStringLiteral("SELECT MAX(id) FROM chsj WHERE ch = ? AND dh = ?");

} // namespace

void UnrecordHandsetEvent(Connection& db, const QString& code, const QString& documentNumber)
{
    db.execute(QStringLiteral("DELETE FROM chsj WHERE id = (") + EventRowSql + u')',
               {code, documentNumber});
}

void MoveHandsetEvent(Connection& db, const QString& code, const SerialEventData& now)
{
    // Every later event started from where this one left the handset: moved elsewhere
    // under one, the story would hold a step the handset never took.
    const QVariant recorded = db.scalar(
        QStringLiteral("SELECT ck FROM chsj WHERE id = (") + EventRowSql + u')', {code, now.dh});
    if (recorded.isValid() && recorded.toString() != now.warehouse) {
        RefuseUnderLaterSerialEvent(db, code, {now.dh});
    }
    db.execute(QStringLiteral("UPDATE chsj SET ck = ?, kdrq = ?, jsr = ?, "
                              "ghs = CASE WHEN ? THEN ? ELSE ghs END WHERE id = (") +
                   EventRowSql + u')',
               {now.warehouse, now.kdrq, now.jsr, now.ghs.has_value(), now.ghs.value_or(QString()),
                code, now.dh});
}

int RenameHandsetEvents(Connection& db, const QString& oldCode, const QString& newCode,
                        const std::optional<QString>& documentNumber)
{
    if (!documentNumber) {
        return db.execute(QStringLiteral("UPDATE chsj SET ch = ? WHERE ch = ?"),
                          {newCode, oldCode});
    }
    return db.execute(QStringLiteral("UPDATE chsj SET ch = ? WHERE id = (") + EventRowSql + u')',
                      {newCode, oldCode, *documentNumber});
}

const SerialStoryEvent* HandsetStory::newest() const
{
    return events.empty() ? nullptr : &events.back();
}

std::optional<SerialStanding> HandsetStory::laterEvent(Connection& db,
                                                       const QStringList& ownNumbers) const
{
    const SerialStoryEvent* last = newest();
    if (!last || ownNumbers.contains(last->dh)) {
        return std::nullopt;
    }
    const bool ownStands =
        std::any_of(events.begin(), events.end(),
                    [&ownNumbers](const SerialStoryEvent& e) { return ownNumbers.contains(e.dh); });
    // Asked whether or not a serial row stands: a SIM card has none, and a cleared serial
    // table leaves the record telling the order of what happened.
    if (!ownStands) {
        return std::nullopt;
    }
    // The newest later event whose document stands is what to undo first; where only
    // deleted documents' events came after, the newest of them, told as deleted.
    for (auto e = events.rbegin(); e != events.rend() && !ownNumbers.contains(e->dh); ++e) {
        if (documentStands(db, *e)) {
            return SerialStanding{e->dh, SerialState(e->word, e->warehouse)};
        }
    }
    return SerialStanding{last->dh, SerialState(last->word, last->warehouse), true};
}

namespace
{

bool isArrival(QStringView word)
{
    return word == SerialPurchaseIn || word == SerialDirectIn || word == SerialPurchaseExchangeIn;
}

bool isDeparture(QStringView word)
{
    return word == SerialSalesOut || word == SerialSalesExchangeOut || word == SerialPurchaseOut;
}

// Whether a departure or transfer can have followed the event before it: from the
// warehouse the piece stood in, or, for a transfer, while it stood in stock. (An arrival
// or return undone leaves the piece where the event before tells, whatever that was: a
// piece a cleared stock table took is entered again so.)
bool standsOn(const SerialStoryEvent& e, const SerialStoryEvent& before)
{
    if (isArrival(e.word) || e.word == SerialSalesBack) {
        return true;
    }
    if (isDeparture(e.word)) {
        return !isDeparture(before.word) && before.warehouse == e.warehouse;
    }
    return !isDeparture(before.word);
}

} // namespace

const SerialStoryEvent* HandsetStory::gapBefore(const QStringList& ownNumbers) const
{
    if (events.size() < 2 || !ownNumbers.contains(events.back().dh)) {
        return nullptr;
    }
    const SerialStoryEvent& before = events[events.size() - 2];
    return standsOn(events.back(), before) ? nullptr : &before;
}

void HandsetStory::refuseUnderLaterEvent(Connection& db, const QStringList& ownNumbers) const
{
    if (const auto later = laterEvent(db, ownNumbers)) {
        throw DocumentRefusal(LaterSerialEventText(code, *later));
    }
    if (const SerialStoryEvent* gap = gapBefore(ownNumbers)) {
        throw DocumentRefusal(GapBeforeEventText(code, *gap));
    }
}

QString GapBeforeEventText(const QString& code, const SerialStoryEvent& before)
{
    return QStringLiteral("串号/条码/编码“%1”的商品在本单据之前的业务记录不全（前一业务为单据"
                          "“%2”的%3），撤回后无从得知其所在，不可修改本单据！")
        .arg(code, before.dh, SerialState(before.word, before.warehouse));
}

std::optional<SerialStanding> LaterSerialEvent(Connection& db, const QString& code,
                                               const QStringList& ownNumbers)
{
    return ReadHandsetStory(db, code).laterEvent(db, ownNumbers);
}

QString LaterSerialEventText(const QString& code, const SerialStanding& standing)
{
    if (standing.deleted) {
        return QStringLiteral(
                   "串号/条码/编码“%1”的商品此后已有单据“%2”的业务（%3），该单据已被删除，"
                   "商品未随之撤回，不可修改本单据！")
            .arg(code, standing.dh, standing.xzzt);
    }
    return QStringLiteral("串号/条码/编码“%1”的商品此后已有单据“%2”的业务（%3），不可修改本单据！"
                          "请先撤回该单据中的这件商品。")
        .arg(code, standing.dh, standing.xzzt);
}

void RefuseUnderLaterSerialEvent(Connection& db, const QString& code, const QStringList& ownNumbers)
{
    ReadHandsetStory(db, code).refuseUnderLaterEvent(db, ownNumbers);
}

void RefuseReturnUnderLaterEvent(Connection& db, const QString& code, const QString& saleNumber)
{
    if (const auto later = ReadHandsetStory(db, code).laterEvent(db, {saleNumber})) {
        throw DocumentRefusal(ReturnUnderLaterEventText(code, saleNumber, *later),
                              QStringLiteral("提交警告"));
    }
}

QString ReturnUnderLaterEventText(const QString& code, const QString& saleNumber,
                                  const SerialStanding& standing)
{
    return QStringLiteral("串号/条码/编码“%1”的商品在销售单“%2”之后已有单据“%3”的业务（%4）%5，"
                          "不可按该销售单退货！")
        .arg(code, saleNumber, standing.dh, standing.xzzt,
             standing.deleted ? QStringLiteral("，该单据已被删除") : QString());
}

namespace
{

SerialEventData dataOf(const SerialStoryEvent& e)
{
    return {.word = e.word,
            .warehouse = e.warehouse,
            .kdrq = e.kdrq,
            .jsr = e.jsr,
            .dh = e.dh,
            .ghs = std::nullopt};
}

} // namespace

std::optional<SerialEventData> HandsetStory::eventBefore(const QString& documentNumber) const
{
    // The undo takes the document's newest event away (UnrecordHandsetEvent): a piece
    // entered directly again has earlier entries of the same number, which stay.
    bool ownTaken = false;
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        if (!ownTaken && e->dh == documentNumber) {
            ownTaken = true;
            continue;
        }
        return dataOf(*e);
    }
    return std::nullopt;
}

std::optional<SerialEventData> SerialEventBefore(Connection& db, const QString& code,
                                                 const QString& documentNumber)
{
    return ReadHandsetStory(db, code).eventBefore(documentNumber);
}

std::optional<qlonglong> SerialRowOfEvent(Connection& db, const QString& code,
                                          const QString& documentNumber)
{
    if (const auto own = SerialRowOfDocument(db, code, documentNumber)) {
        return own;
    }
    return NewestSerialRow(db, code);
}

bool TellEventBefore(Connection& db, const QString& code, const QString& documentNumber,
                     const SerialEventData& otherwise)
{
    return TellEventBefore(db, ReadHandsetStory(db, code), documentNumber, otherwise);
}

bool TellEventBefore(Connection& db, const HandsetStory& story, const QString& documentNumber,
                     const SerialEventData& otherwise)
{
    const std::optional<qlonglong> row = SerialRowOfEvent(db, story.code, documentNumber);
    if (!row) {
        return false;
    }
    const SerialEventData event = story.eventBefore(documentNumber).value_or(otherwise);
    UpdateSerialRow(db, *row, SerialChangeOf(event));
    return true;
}

bool TellMovedEvent(Connection& db, const QString& code, const QString& documentNumber,
                    const SerialEventData& event)
{
    const std::optional<qlonglong> row = SerialRowOfEvent(db, code, documentNumber);
    if (!row) {
        return false;
    }
    UpdateSerialRow(db, *row, SerialChangeOf(event));
    return true;
}

void UndoSerialArrival(Connection& db, const QString& code, const QString& documentNumber)
{
    UndoSerialArrival(db, ReadHandsetStory(db, code), documentNumber);
}

void UndoSerialArrival(Connection& db, const HandsetStory& story, const QString& documentNumber)
{
    if (RemoveSerialArrival(db, story.code, documentNumber)) {
        return;
    }
    const std::optional<qlonglong> newest = NewestSerialRow(db, story.code);
    if (!newest) {
        return;
    }
    if (const auto before = story.eventBefore(documentNumber)) {
        UpdateSerialRow(db, *newest, SerialChangeOf(*before));
        return;
    }
    db.execute(QStringLiteral("DELETE FROM chgz WHERE id = ?"), {*newest});
}
