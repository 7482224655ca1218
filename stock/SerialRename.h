#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <array>

#include <vector>

class Connection;
class Dataset;

// The code replacement of the stock analysis: a code rewritten wherever a line, history
// or serial row holds it, then on the one stock row shown.

struct CodeColumn {
    QStringView table;
    QStringView column;
};

// The 17 table and column pairs, and the record of handset events, in the order they are
// rewritten.
const std::array<CodeColumn, 18>& SerialCodeColumns();

// Rewrites oldCode as newCode (trimmed) in every pair, then on the stock row stockRowId,
// in one transaction. Returns the tables whose rows changed (kcfx last); throws DataError
// and changes nothing when a write fails. The caller has refused a code already held.
QStringList RenameSerialCode(Connection& db, const QString& oldCode, const QString& newCode,
                             qlonglong stockRowId);

// After a rename: the open datasets over the tables that changed show it without being
// read whole again. Every fetched row that now holds the new code (trimmed) in a renamed
// column, and the stock row, is read again by its id; a dataset being edited is left
// alone.
void ShowRenameInDatasets(const std::vector<Dataset*>& datasets, const QStringList& changed,
                          const QString& newCode, qlonglong stockRowId);
