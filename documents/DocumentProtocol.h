#pragma once

#include "data/Money.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <stdexcept>
#include <utility>
#include <vector>

class Connection;
class Dataset;
struct DocumentKind;

// The protocol every document editor follows: its mode, its number, the marker of its
// lines, and the commit, modify-save and cancel steps, the same for every kind; a kind
// plugs in its own effects (DocumentSteps).

// EditorMode: told by the editor's title, which the list writes before showing it.
enum class EditorMode { New, Modify };
EditorMode EditorModeOf(const DocumentKind& kind, const QString& title);

// LineStatus: the marker bj of every line table.
enum class LineStatus { Entered, Committed, Removed };
QString LineStatusText(LineStatus status); // "dz", "yz", "ds"

// DocumentNumber: prefix + the document date as yyyymmdd + "-" + the operator's suffix.
namespace DocumentNumber
{
QString Prefill(const QString& prefix, QDate date);

enum class Completeness { Complete, Incomplete, Empty };
// Trimmed number equal to the prefill of the date: incomplete; trimmed empty: empty.
Completeness Check(const QString& number, const QString& prefix, QDate date);
// The refusal text of an incomplete or empty number ("" when complete).
QString RefusalText(Completeness completeness);

// Whether a header row of the kind already holds the number.
bool Exists(Connection& connection, const DocumentKind& kind, const QString& number);
} // namespace DocumentNumber

// A refusal found while a commit or modify-save runs (a number taken meanwhile, goods
// no longer in stock): the transaction rolls back and the editor shows the text.
class DocumentRefusal : public std::runtime_error
{
public:
    DocumentRefusal(const QString& text, const QString& caption = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption)
    {
    }
    const QString& text() const { return m_text; }
    const QString& caption() const { return m_caption; }

private:
    QString m_text;
    QString m_caption;
};

// One row of a table read by its columns: a header or a line.
struct DocumentRow {
    qint64 id = 0;
    std::vector<std::pair<QString, QVariant>> values;

    bool has(const QString& column) const;
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    double number(const QString& column) const;
    Money money(const QString& column) const;
    void set(const QString& column, const QVariant& value);
};
using DocumentHeader = DocumentRow;
using DocumentLine = DocumentRow;

// Money values go into a row as their count of ten-thousandths (how the file keeps them).
QVariant MoneyValue(Money money);

// Appends a row with the row's columns and values to a table (a name from the catalogue,
// never from the operator). Throws DataError.
void InsertDocumentRow(Connection& connection, const QString& table, const DocumentRow& row);

// The stored header of a document by its id; no row: nullopt-like (id 0).
DocumentHeader ReadHeader(Connection& connection, const DocumentKind& kind, qint64 id);
// The lines of a number with one marker, or with every marker but one, in id order.
std::vector<DocumentLine> ReadLines(Connection& connection, const DocumentKind& kind,
                                    const QString& number, LineStatus status);
std::vector<DocumentLine> ReadLinesExcept(Connection& connection, const DocumentKind& kind,
                                          const QString& number, LineStatus status);

// Line selections of the editor's line dataset: every column of the kind's line
// table for the number's lines with the marker (or without it), the values bound.
void SelectLines(Dataset& lines, const DocumentKind& kind, const QString& number,
                 LineStatus status);
void SelectLinesExcept(Dataset& lines, const DocumentKind& kind, const QString& number,
                       LineStatus status);

// Deletes the line dataset's current line as the editor's 删除明细 does: a line still
// "dz" goes at once in either mode; a committed line becomes "ds" (modify mode only).
void DeleteCurrentLine(Dataset& lines);

// CommitLineStatus: the number's "dz" lines become "yz", its "ds" lines are deleted.
void CommitLineStatus(Connection& connection, const DocumentKind& kind, const QString& number);

// CancelEditing, on every way of closing an editor: the "dz" lines of every number the
// editor showed since it opened are deleted; in modify mode the stored number's "ds"
// lines become "yz" again. One transaction; throws DataError.
void CancelEditing(Connection& connection, const DocumentKind& kind, EditorMode mode,
                   const QStringList& numbersShown, const QString& storedNumber);

// The steps a kind plugs into the commit and the modify-save. Each runs its own bound
// statements on the connection inside the caller's transaction, and throws DataError
// (or DocumentRefusal) to stop everything.
class DocumentSteps
{
public:
    virtual ~DocumentSteps() = default;

    // Tests of the lines before anything is written (stock tests at commit).
    virtual void checkLines(Connection& connection, const DocumentHeader& header,
                            const std::vector<DocumentLine>& lines);
    // A line's goods arrive or leave under the header: history, serial and stock rows.
    virtual void applyLine(Connection& connection, const DocumentHeader& header,
                           const DocumentLine& line) = 0;
    // Undoes what applyLine did under the stored header (a line removed at modify-save).
    virtual void undoLine(Connection& connection, const DocumentHeader& stored,
                          const DocumentLine& line) = 0;
    // The stock row a line's goods go to, where a line may be changed in place there (the
    // key in force unchanged between stored and now); empty where it may not. An added line
    // whose place a removed line shares changes that line in place: such added lines are
    // applied before the removed lines are undone, so that a change is judged by what it
    // takes back (a line cut by k pieces takes back k), not by undoing the whole old line
    // first. By default no line has a place.
    virtual QString placeInStock(const DocumentHeader& stored, const DocumentHeader& now,
                                 const DocumentLine& line) const;
    // A kept line follows the edited header (partner, warehouse, handler, date).
    virtual void keepLine(Connection& connection, const DocumentHeader& stored,
                          const DocumentHeader& edited, const DocumentLine& line) = 0;
    // The partner's running totals and the journal row of the amount settled with the
    // document (when it is not 0). By default the kind's DocumentAccountEffect; a kind
    // without money does nothing.
    virtual void applyMoney(Connection& connection, const DocumentKind& kind,
                            const DocumentHeader& header);
    // Takes the stored document's amounts off its partner and exactly one journal row of
    // its own (the lowest id that matches); rows of later settlements stay.
    virtual void reverseMoney(Connection& connection, const DocumentKind& kind,
                              const DocumentHeader& stored);
};

// The commit of a new document, in the fixed order, inside one transaction: the
// number tested again, the lines' checks, the header row appended, each "dz" line
// applied, the partner's totals and journal row, CommitLineStatus. Returns the new header's id.
// Throws DocumentRefusal or DataError; then nothing is written.
qint64 CommitDocument(Connection& connection, const DocumentKind& kind, DocumentSteps& steps,
                      const DocumentHeader& header);

// The modify-save of a stored document (held by its id; re-read here), inside one
// transaction: the stored money and journal row taken off, the "dz" lines that change a
// "ds" line in place applied (DocumentSteps::placeInStock), each "ds" line undone and
// deleted, each kept line moved to the edited header, the header row edited, each
// "dz" line applied and committed, the new money and journal row. The edited header
// carries the columns that change; columns it lacks keep their stored values. Throws
// DocumentRefusal or DataError; then nothing is written.
void ModifySaveDocument(Connection& connection, const DocumentKind& kind, DocumentSteps& steps,
                        qint64 storedId, const DocumentHeader& edited);
