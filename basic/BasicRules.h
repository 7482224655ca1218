#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class Connection;
class DataSource;
class Dataset;
class TDM1;

// The rules of the basic data that the forms share and the tests call directly:
// the duplicate scan of the lists, the partner rename cascades, the partner delete.

// ---- reference lists, staff

// One column of a duplicate scan and the entry it is compared with.
struct TrimmedMatch {
    QString column;
    QString entry;
};

// Walks every row of the dataset from the first; the first row whose every column,
// trimmed, equals its trimmed entry becomes the current row and true is returned.
// Without a match the cursor is left on the last row and false is returned.
bool LocateTrimmed(Dataset& list, const std::vector<TrimmedMatch>& match);

// Reads a dataset again on its own SQL text and filter, and puts the cursor back on
// the row with the same id (the first row when that row is gone). A closed dataset,
// or one that is being edited, is left alone.
void ReopenKeepingRow(Dataset& dataset);

// ---- suppliers and customers

enum class PartnerKind { Supplier, Customer };

// A table and column that store a partner's short name, with the data module's
// dataset over that table.
struct PartnerColumn {
    QString table;
    QString column;
    QString dataset;
};

// The partner table (ghs, kh) and its dataset (AQghs1, AQkh1).
QString PartnerTable(PartnerKind kind);
Dataset& PartnerDataset(TDM1& dm, PartnerKind kind);
DataSource& PartnerDataSource(TDM1& dm, PartnerKind kind);

// The fifteen text columns of a partner row after its code bm, in editor order:
// jc dq yb qc lxr dh cz sj dz khh yhzh sh wz mail bz.
const QStringList& PartnerTextColumns();
// The running totals a new partner starts with at 0.
const QStringList& PartnerTotalColumns(PartnerKind kind);

// Every column that stores a supplier's (customer's) short name, in rewrite order.
// The customer columns of the sales history (xsfx.ghs) are not among the supplier's,
// nor the supplier columns of sales lines among the customer's.
const std::vector<PartnerColumn>& PartnerNameColumns(PartnerKind kind);
// The document headers that keep a partner from being deleted while they name it.
const std::vector<PartnerColumn>& PartnerDocumentHeaders(PartnerKind kind);

// Rewrites the short name oldName (matched exactly) to newName in every column that
// PartnerNameColumns lists, one statement per column, inside one transaction (a
// savepoint of the caller's when one is open). The shared datasets are neither
// re-targeted nor moved. Throws DataError; nothing is written then.
void SupplierRenameCascade(Connection& connection, const QString& oldName, const QString& newName);
void CustomerRenameCascade(Connection& connection, const QString& oldName, const QString& newName);
void PartnerRenameCascade(Connection& connection, PartnerKind kind, const QString& oldName,
                          const QString& newName);

// After a rename: reads the data module's datasets over the rewritten tables again,
// each on its own SQL text and current row (ReopenKeepingRow).
void RefreshAfterRename(TDM1& dm, PartnerKind kind);

// The editor's save of the partner dataset's current row: the rename cascade from the
// stored short name to texts[0], then the fifteen texts (PartnerTextColumns) of that row,
// all in one transaction; then the shared datasets are read again. The code bm and the
// totals are not written. Throws DataError with nothing written.
void SavePartner(TDM1& dm, PartnerKind kind, const QStringList& texts);

// Appends a partner row with the code, the fifteen texts and every total at 0; the new
// row becomes current. Throws DataError with nothing written.
void AppendPartner(TDM1& dm, PartnerKind kind, int code, const QStringList& texts);

// The code the editor proposes: one more than the code of the dataset's current row,
// or 1 when the dataset has no row.
int NextPartnerCode(Dataset& partners);

// The SQL of the whole list ordered by code, and of the list as the data module starts it.
QString PartnerListSql(PartnerKind kind);
QString PartnerTableSql(PartnerKind kind);

// A contains pattern for LIKE ... ESCAPE '\': the text anywhere, its % and _ as themselves.
QString ContainsPattern(const QString& text);

// Sets the partner dataset to the partners for which every column (bm .. bz) contains the
// text given for it (the code as its digits), ordered by code, and opens it. `texts` holds
// sixteen texts in the order bm, then PartnerTextColumns.
void QueryPartners(TDM1& dm, PartnerKind kind, const QStringList& texts);

// Whether a document header that keeps partners from being deleted names this one
// (exact short name). Reads with statements of its own; no shared dataset moves.
bool PartnerNamedByDocuments(Connection& connection, PartnerKind kind, const QString& shortName);

enum class DeleteScope { Current, Listed };

struct DeleteOutcome {
    int deleted = 0;
    int kept = 0;
};

// Deletes the partner dataset's current row (Current) or, walking the list once in its
// order, every listed row (Listed). Without force a partner that documents still name
// is kept. One transaction: on DataError nothing is deleted and the dataset is read
// again.
DeleteOutcome DeletePartners(TDM1& dm, PartnerKind kind, DeleteScope scope, bool force);
