/*
 * Stores each document as one header row and line rows tied to it by the number in dh. Each line
 * carries a status in bj: entered while editing, committed once saved, or removed while a modify
 * awaits saving. Editing adds entered lines and marks committed ones removed. CommitLineStatus
 * then turns entered into committed and deletes removed rows, while CancelEditing drops entered
 * lines and restores removed ones. CommitDocument and ModifySaveDocument each run in one
 * transaction and call the DocumentSteps hooks for line checks, stock effects and money.
 * DocumentRow holds a row's columns as an ordered list of name–value pairs.
 */
#include "documents/DocumentProtocol.h"

#include "documents/PartnerAccounts.h"

#include "core/DocumentKinds.h"

#include "data/Connection.h"
#include "data/Dataset.h"

#include <QtCore/QSet>

namespace
{

QString quoted(const QString& identifier)
{
    // The name is wrapped in double quotes so that SQL reads it as an identifier.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

std::vector<DocumentRow> readRows(Connection& connection, const QString& table,
                                  const QString& where, const QVariantList& params)
{
    // Column names come from the table and are matched to each SELECT * row by position. The id
    // column fills DocumentRow::id, and every other column goes into values in table order.
    const QStringList columns = connection.tableColumns(table);
    std::vector<DocumentRow> result;
    const auto rows =
        connection.rows(QStringLiteral("SELECT * FROM ") + quoted(table) +
                            QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY id"),
                        params);
    result.reserve(rows.size());
    for (const QVariantList& row : rows) {
        DocumentRow r;
        // The loop is bounded by both sizes, so a row shorter or longer than the column list is
        // never read past either end.
        for (qsizetype i = 0; i < columns.size() && i < row.size(); ++i) {
            if (columns[i] == QLatin1String("id")) {
                r.id = row[i].toLongLong();
            } else {
                r.values.emplace_back(columns[i], row[i]);
            }
        }
        result.push_back(std::move(r));
    }
    return result;
}

void updateRow(Connection& connection, const QString& table, qint64 id, const DocumentRow& row)
{
    // With no columns the SET list would be empty, so nothing is written.
    if (row.values.empty()) {
        return;
    }
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : row.values) {
        sets << quoted(column) + QStringLiteral(" = ?");
        params << value;
    }
    // The id goes last to match the WHERE placeholder, which follows one placeholder per SET
    // column.
    params << id;
    connection.execute(QStringLiteral("UPDATE ") + quoted(table) + QStringLiteral(" SET ") +
                           sets.join(u',') + QStringLiteral(" WHERE id = ?"),
                       params);
}

QString lineTable(const DocumentKind& kind)
{
    return kind.lineTable.toString();
}

QString headerTable(const DocumentKind& kind)
{
    return kind.headerTable.toString();
}

// The money fields are read through the kind's column names, and amounts come from integer units.
DocumentMoney moneyOf(const DocumentKind& kind, const DocumentHeader& header)
{
    DocumentMoney m;
    m.number = header.text(QStringLiteral("dh"));
    m.party = header.text(kind.partnerColumn.toString());
    m.handler = header.text(kind.handlerColumn.toString());
    m.paymentDate = header.text(kind.paymentDateColumn.toString());
    m.due = header.money(kind.dueColumn.toString());
    m.settled = header.money(kind.settledColumn.toString());
    m.paidNow = header.money(kind.paidNowColumn.toString());
    return m;
}

} // namespace

// Columns and placeholders follow the row's order. Rows read by readRows keep id outside values,
// so id is not part of the insert.
void InsertDocumentRow(Connection& connection, const QString& table, const DocumentRow& row)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const auto& [column, value] : row.values) {
        columns << quoted(column);
        marks << QStringLiteral("?");
        params << value;
    }
    connection.execute(QStringLiteral("INSERT INTO ") + quoted(table) + QStringLiteral(" (") +
                           columns.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') +
                           QStringLiteral(")"),
                       params);
}

EditorMode EditorModeOf(const DocumentKind& kind, const QString& title)
{
    // Any title other than the kind's modify title counts as new.
    return title == kind.titleModify.toString() ? EditorMode::Modify : EditorMode::New;
}

QString LineStatusText(LineStatus status)
{
    switch (status) {
    case LineStatus::Entered:
        return QStringLiteral("dz");
    case LineStatus::Committed:
        return QStringLiteral("yz");
    case LineStatus::Removed:
        return QStringLiteral("ds");
    }
    // An enum value outside the three cases gives an empty text.
    return {};
}

QString DocumentNumber::Prefill(const QString& prefix, QDate date)
{
    return prefix + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
}

DocumentNumber::Completeness DocumentNumber::Check(const QString& number, const QString& prefix,
                                                   QDate date)
{
    const QString trimmed = number.trimmed();
    // This is checked before emptiness. A number equal to the prefill (prefix, the date as
    // yyyyMMdd, then "-") is incomplete, and trimming first makes surrounding spaces not matter.
    if (trimmed == Prefill(prefix, date)) {
        return Completeness::Incomplete;
    }
    if (trimmed.isEmpty()) {
        return Completeness::Empty;
    }
    return Completeness::Complete;
}

QString DocumentNumber::RefusalText(Completeness completeness)
{
    switch (completeness) {
    case Completeness::Incomplete:
        return QStringLiteral("单号不完整，请补充！");
    case Completeness::Empty:
        return QStringLiteral("单号不可为空，请输入！");
    case Completeness::Complete:
        // A complete number has no refusal, so the text is empty.
        break;
    }
    return {};
}

bool DocumentNumber::Exists(Connection& connection, const DocumentKind& kind, const QString& number)
{
    // The query selects at most one row, and a valid scalar means the number is already taken in
    // the header table.
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM ") + quoted(headerTable(kind)) +
                    QStringLiteral(" WHERE dh = ? LIMIT 1"),
                {number})
        .isValid();
}

bool DocumentRow::has(const QString& column) const
{
    // The search is linear, and the first matching name wins.
    for (const auto& [name, value] : values) {
        if (name == column) {
            return true;
        }
    }
    return false;
}

QVariant DocumentRow::value(const QString& column) const
{
    for (const auto& [name, value] : values) {
        if (name == column) {
            return value;
        }
    }
    return {};
}

QString DocumentRow::text(const QString& column) const
{
    return value(column).toString();
}

double DocumentRow::number(const QString& column) const
{
    return value(column).toDouble();
}

Money DocumentRow::money(const QString& column) const
{
    // Money is stored as integer units; a missing column reads as 0.
    return Money::fromUnits(value(column).toLongLong());
}

void DocumentRow::set(const QString& column, const QVariant& v)
{
    for (auto& [name, value] : values) {
        if (name == column) {
            value = v;
            return;
        }
    }
    // An unknown column is appended, so set keeps the column order and never duplicates a name.
    values.emplace_back(column, v);
}

QVariant MoneyValue(Money money)
{
    return QVariant(qlonglong(money.units()));
}

DocumentHeader ReadHeader(Connection& connection, const DocumentKind& kind, qint64 id)
{
    auto rows = readRows(connection, headerTable(kind), QStringLiteral("id = ?"), {id});
    // A missing id gives a default header; ModifySaveDocument treats id 0 as a document that is
    // gone.
    return rows.empty() ? DocumentHeader{} : std::move(rows.front());
}

std::vector<DocumentLine> ReadLines(Connection& connection, const DocumentKind& kind,
                                    const QString& number, LineStatus status)
{
    return readRows(connection, lineTable(kind), QStringLiteral("dh = ? AND bj = ?"),
                    {number, LineStatusText(status)});
}

std::vector<DocumentLine> ReadLinesExcept(Connection& connection, const DocumentKind& kind,
                                          const QString& number, LineStatus status)
{
    return readRows(connection, lineTable(kind), QStringLiteral("dh = ? AND bj <> ?"),
                    {number, LineStatusText(status)});
}

void SelectLines(Dataset& lines, const DocumentKind& kind, const QString& number, LineStatus status)
{
    lines.reopenWith(QStringLiteral("SELECT * FROM ") + quoted(lineTable(kind)) +
                         QStringLiteral(" WHERE dh = ? AND bj = ?"),
                     {number, LineStatusText(status)});
}

void SelectLinesExcept(Dataset& lines, const DocumentKind& kind, const QString& number,
                       LineStatus status)
{
    lines.reopenWith(QStringLiteral("SELECT * FROM ") + quoted(lineTable(kind)) +
                         QStringLiteral(" WHERE dh = ? AND bj <> ?"),
                     {number, LineStatusText(status)});
}

void DeleteCurrentLine(Dataset& lines)
{
    // On an empty dataset nothing happens.
    if (lines.isEmpty()) {
        return;
    }
    // A committed line is only marked removed, so a cancel can restore it and a modify-save can
    // undo its effect. A line entered in this session is deleted outright.
    if (lines.field(QStringLiteral("bj")).asString() == LineStatusText(LineStatus::Committed)) {
        lines.edit();
        lines.field(QStringLiteral("bj")).setAsString(LineStatusText(LineStatus::Removed));
        lines.post();
        return;
    }
    lines.deleteRecord();
}

void CommitLineStatus(Connection& connection, const DocumentKind& kind, const QString& number)
{
    const QString table = quoted(lineTable(kind));
    // Entered lines become committed first, then removed lines are deleted. The two statements
    // touch different statuses, so neither undoes the other.
    connection.execute(
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET bj = ? WHERE dh = ? AND bj = ?"),
        {LineStatusText(LineStatus::Committed), number, LineStatusText(LineStatus::Entered)});
    connection.execute(QStringLiteral("DELETE FROM ") + table +
                           QStringLiteral(" WHERE dh = ? AND bj = ?"),
                       {number, LineStatusText(LineStatus::Removed)});
}

void CancelEditing(Connection& connection, const DocumentKind& kind, EditorMode mode,
                   const QStringList& numbersShown, const QString& storedNumber)
{
    const QString table = quoted(lineTable(kind));
    Transaction transaction(connection);
    QSet<QString> done;
    // In modify mode the stored number joins the numbers shown. The done set keeps a number listed
    // twice from being cleared twice.
    QStringList numbers = numbersShown;
    if (mode == EditorMode::Modify) {
        numbers << storedNumber;
    }
    for (const QString& number : numbers) {
        if (done.contains(number)) {
            continue;
        }
        done.insert(number);
        connection.execute(QStringLiteral("DELETE FROM ") + table +
                               QStringLiteral(" WHERE dh = ? AND bj = ?"),
                           {number, LineStatusText(LineStatus::Entered)});
    }
    if (mode == EditorMode::Modify) {
        // Lines marked removed during the modify get their committed status back, undoing
        // DeleteCurrentLine.
        connection.execute(QStringLiteral("UPDATE ") + table +
                               QStringLiteral(" SET bj = ? WHERE dh = ? AND bj = ?"),
                           {LineStatusText(LineStatus::Committed), storedNumber,
                            LineStatusText(LineStatus::Removed)});
    }
    transaction.commit();
}

// The default hooks do no check and give no stock place, so ModifySaveDocument files every entered
// line as added.
void DocumentSteps::checkLines(Connection&, const DocumentHeader&, const std::vector<DocumentLine>&)
{
}

QString DocumentSteps::placeInStock(const DocumentHeader&, const DocumentHeader&,
                                    const DocumentLine&) const
{
    return {};
}

void DocumentSteps::applyMoney(Connection& connection, const DocumentKind& kind,
                               const DocumentHeader& header)
{
    // A kind without money leaves the partner accounts alone; the account effect is built from the
    // kind and the header's money fields.
    if (kind.hasMoney()) {
        DocumentAccountEffect(kind).apply(connection, moneyOf(kind, header));
    }
}

void DocumentSteps::reverseMoney(Connection& connection, const DocumentKind& kind,
                                 const DocumentHeader& stored)
{
    if (kind.hasMoney()) {
        DocumentAccountEffect(kind).reverseForModify(connection, moneyOf(kind, stored));
    }
}

qint64 CommitDocument(Connection& connection, const DocumentKind& kind, DocumentSteps& steps,
                      const DocumentHeader& header)
{
    Transaction transaction(connection);
    const QString number = header.text(QStringLiteral("dh"));
    // The number is checked inside the transaction, and a duplicate throws DocumentRefusal before
    // anything is written.
    if (DocumentNumber::Exists(connection, kind, number)) {
        throw DocumentRefusal(kind.duplicateNumberText.toString(),
                              kind.duplicateNumberCaption.toString());
    }
    const std::vector<DocumentLine> lines =
        ReadLines(connection, kind, number, LineStatus::Entered);
    // The lines are checked before the header is inserted, so a refused check writes no row.
    steps.checkLines(connection, header, lines);
    InsertDocumentRow(connection, headerTable(kind), header);
    // The new header's id is read right after its insert, before any line step can insert another
    // row and change last_insert_rowid.
    const qint64 id = connection.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    for (const DocumentLine& line : lines) {
        steps.applyLine(connection, header, line);
    }
    steps.applyMoney(connection, kind, header);
    // Statuses are committed last; until then the steps see the lines as entered.
    CommitLineStatus(connection, kind, number);
    transaction.commit();
    return id;
}

void ModifySaveDocument(Connection& connection, const DocumentKind& kind, DocumentSteps& steps,
                        qint64 storedId, const DocumentHeader& edited)
{
    Transaction transaction(connection);
    const DocumentHeader stored = ReadHeader(connection, kind, storedId);
    // The stored header is read inside the transaction. A deleted document is refused before
    // anything changes.
    if (stored.id == 0) {
        throw DocumentRefusal(QStringLiteral("该单据已不存在，不可保存！"));
    }
    const QString number = stored.text(QStringLiteral("dh"));
    // The header in force: the stored row with the edited columns over it; number and
    // date stay.
    DocumentHeader now = stored;
    for (const auto& [column, value] : edited.values) {
        if (column != QLatin1String("dh") && column != QLatin1String("kdrq")) {
            now.set(column, value);
        }
    }

    // The stored money effect is reversed first, against the stored header, so applyMoney at the
    // end can apply the new one in its place.
    steps.reverseMoney(connection, kind, stored);

    const std::vector<DocumentLine> removed =
        ReadLines(connection, kind, number, LineStatus::Removed);
    // Each line's place once: a modify-save of a thousand lines matches them in one pass.
    QSet<QString> removedPlaces;
    for (const DocumentLine& line : removed) {
        // A removed line and an entered line with the same place count as an edit in place. The
        // entered one is applied before the removed one is undone.
        const QString place = steps.placeInStock(stored, now, line);
        if (!place.isEmpty()) {
            removedPlaces.insert(place);
        }
    }
    std::vector<DocumentLine> inPlace;
    std::vector<DocumentLine> added;
    for (DocumentLine& line : ReadLines(connection, kind, number, LineStatus::Entered)) {
        // With no removed places, every entered line is added without calling placeInStock.
        const bool changes = !removedPlaces.isEmpty() &&
                             removedPlaces.contains(steps.placeInStock(stored, now, line));
        (changes ? inPlace : added).push_back(std::move(line));
    }
    // In-place lines are checked and applied against the new header before any removed line is
    // undone.
    if (!inPlace.empty()) {
        steps.checkLines(connection, now, inPlace);
        for (const DocumentLine& line : inPlace) {
            steps.applyLine(connection, now, line);
        }
    }
    for (const DocumentLine& line : removed) {
        steps.undoLine(connection, stored, line);
    }
    // The undone removed lines are deleted here, so CommitLineStatus later finds none.
    connection.execute(QStringLiteral("DELETE FROM ") + quoted(lineTable(kind)) +
                           QStringLiteral(" WHERE dh = ? AND bj = ?"),
                       {number, LineStatusText(LineStatus::Removed)});

    // Committed lines that survive the modify get keepLine with both headers, so a step can follow
    // a changed header column.
    for (const DocumentLine& line : ReadLines(connection, kind, number, LineStatus::Committed)) {
        steps.keepLine(connection, stored, now, line);
    }

    // dh and kdrq are left out of the update, so the stored number and date never change.
    DocumentHeader changes;
    for (const auto& [column, value] : now.values) {
        if (column != QLatin1String("dh") && column != QLatin1String("kdrq")) {
            changes.values.emplace_back(column, value);
        }
    }
    updateRow(connection, headerTable(kind), storedId, changes);

    // Added lines are checked and applied after the header update, against the header in force.
    steps.checkLines(connection, now, added);
    for (const DocumentLine& line : added) {
        steps.applyLine(connection, now, line);
    }
    CommitLineStatus(connection, kind, number);

    // New money is applied after all line steps. Together with the reverse at the start, it
    // replaces the stored effect.
    steps.applyMoney(connection, kind, now);
    if (kind.hasJournal()) {
        const QString party = kind.partnerColumn.toString();
        // When the kind keeps a journal and the partner changed, the number's entries follow the
        // new partner.
        if (now.text(party) != stored.text(party)) {
            DocumentAccountEffect(kind).followPartner(connection, number, now.text(party));
        }
    }
    transaction.commit();
}
