#pragma once

#include "data/DataError.h"
#include "data/Field.h"
#include "data/FieldDef.h"
#include "data/Money.h"
#include "data/RowStorage.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <cstdint>
#include <vector>

class Connection;
class Dataset;
class SqlStatement;
struct sqlite3;
struct sqlite3_stmt;

enum class DatasetKind { Table, Query };
enum class DatasetState { Inactive, Browse, Edit, Insert };

// A table or query dataset: every selected row fetched into memory when opened
// (a client-side static cursor), with exact record count, current row and
// first/prior/next/last/move-by; append, edit, post and delete write one row
// at once by its id. Tells its data sources when rows or the current row change.
class Dataset : public QObject
{
    Q_OBJECT
public:
    Dataset(Connection& connection, QString name, DatasetKind kind, QString tableName,
            FieldDefs fields, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return m_name; }
    const QString& tableName() const { return m_tableName; }
    DatasetKind kind() const { return m_kind; }
    Connection& connection() const { return m_connection; }

    // --- SQL text (query datasets). Setting it closes the dataset; open() runs it.
    // Every value that comes from the operator is a bound parameter (?1 or ?).
    void setSql(const QString& sql, const QVariantList& params = {});
    const QString& sql() const { return m_sql; }
    const QVariantList& params() const { return m_params; }
    // Replaces the SQL text and the parameters, and opens.
    void reopenWith(const QString& sql, const QVariantList& params = {});
    // The SQL a query dataset was made with (all rows of its table); empty for tables.
    const QString& defaultSql() const { return m_defaultSql; }
    // Back to how the dataset was made: the default SQL without parameters, no filter
    // text, filtering off. Closes the dataset.
    void restoreDefaults();

    // --- open and close. open() throws DataError (missing table, missing column, bad SQL).
    void open();
    void close();
    void reopen(); // runs the same SQL again; the current row goes to the first
    bool active() const { return m_active; }
    DatasetState state() const { return m_state; }
    // open() in two halves, for opening many datasets at once. fetchRows() reads the
    // selected rows of a closed dataset through an engine handle on its file; it may run
    // on another thread while nothing else touches the dataset, and tells no one. The
    // rows stay out of sight (the dataset is closed and empty) until finishOpen(), on
    // the dataset's own thread, opens it with them as open() would. A failed fetch
    // throws DataError and holds nothing; close() drops rows never finished.
    void fetchRows(sqlite3* db);
    void finishOpen();

    // --- rows and cursor
    int recordCount() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    // 0-based index of the current row; -1 when empty.
    int recNo() const { return m_order.empty() ? -1 : m_current; }
    void setRecNo(int index);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    // Moves by count rows and returns how far it moved; running off either end sets eof or bof.
    int moveBy(int count);
    // Finds the first row (in result order) whose fields equal the values exactly; texts
    // compare as texts, numbers as numbers. Makes it current and returns true, or
    // returns false and leaves the cursor where it was.
    bool locate(const QStringList& fields, const QVariantList& values);
    bool locate(const QString& field, const QVariant& value)
    {
        return locate(QStringList{field}, QVariantList{value});
    }

    // --- fields
    const FieldDefs& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when unknown
    Field field(const QString& name);          // throws DataError when unknown
    Field field(int index) { return Field(this, index); }
    // Read access to any fetched row, for grids and reports.
    QString text(int row, int column) const;
    double number(int row, int column) const;        // money as its decimal value
    std::int64_t integer(int row, int column) const; // money as its count of ten-thousandths
    bool isNull(int row, int column) const;
    std::int64_t rowId(int row) const;

    // --- editing: one row at once by its id.
    void append(); // a new row, current, at the end of the result; post() inserts it
    void edit();
    void post(); // throws DataError (text over 50 characters, a failed write)
    void cancel();
    void deleteRecord(); // the cursor goes to the next row (or the new last one)
    // Cancels every dataset (of any connection) in the edit or insert state: what a
    // handler that an exception ended left open, whose buffer a later move or post would
    // otherwise write. Returns how many were cancelled.
    static int CancelEveryEdit();

    // --- fetched rows brought up to date in memory, after a write made elsewhere (a
    // statement of the connection), without running the SQL again. The rows keep their
    // places and the current row stays; a refreshed row that no longer matches the SQL
    // text or the filter stays too, until the next open(). The data sources are told, and
    // a transaction that rolls back reads the dataset again as it does after a post.
    // Browse state only; DataError otherwise.
    //
    // Reads the table's row with this id again into the fetched row that holds it; a row
    // the table no longer has leaves the result. False (and nothing read) when no fetched
    // row has the id.
    bool refreshRow(std::int64_t id);

    // --- while a form walks many rows: no notifications until enableControls(),
    // which then tells the data sources once. Calls nest.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // --- (column = value) filter of table datasets; it stays until changed.
    void setFilter(const QString& column, const QVariant& value);
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    const QString& filterColumn() const { return m_filterColumn; }
    const QVariant& filterValue() const { return m_filterValue; }

Q_SIGNALS:
    void rowsChanged();    // opened, closed, appended, posted, deleted, refiltered
    void currentChanged(); // the current row moved
    void stateChanged();   // browse / edit / insert

private:
    friend class Field;
    friend class Connection;
    Cell& editCell(int index);
    Cell currentCell(int index) const;
    // The stored row at a place of the result, and its fields.
    std::size_t stored(int row) const { return m_order[std::size_t(row)]; }
    Cell storedCell(int row, int column) const { return m_rows.cell(stored(row), column); }
    std::int64_t integerAt(int row, int column) const
    {
        return m_rows.integer(stored(row), column);
    }
    double realAt(int row, int column) const { return m_rows.real(stored(row), column); }
    void requireActive() const;
    void requireBrowsing() const;
    void requireEditing() const;
    void setState(DatasetState state);
    void moveTo(int index);
    QString selectText() const;
    std::vector<RowStorage::ReadStep> readSteps(sqlite3_stmt* stmt) const;
    void fetch();
    QVariantList fetchParams() const;
    void readResult(SqlStatement& statement);
    void clearRows();
    void orderAll();
    void checkBrowseMode();
    void notifyRows();
    void notifyCurrent();
    void notifyState();

    Connection& m_connection;
    QString m_name;
    DatasetKind m_kind;
    QString m_tableName;
    FieldDefs m_fields;
    QString m_sql;
    QString m_defaultSql;
    QVariantList m_params;

    bool m_active = false;
    DatasetState m_state = DatasetState::Inactive;
    // The fetched rows, and the order of the result over them (deleting a row only drops
    // it from the order).
    RowStorage m_rows;
    std::vector<std::uint32_t> m_order;
    int m_current = 0;
    bool m_bof = true;
    bool m_eof = true;

    std::vector<Cell> m_buffer; // the row being edited or inserted
    int m_editRow = -1;

    int m_disabled = 0;
    bool m_pendingRows = false;
    bool m_pendingCurrent = false;
    QHash<QString, int> m_index;

    bool m_filtered = false;
    QString m_filterColumn;
    QVariant m_filterValue;
};
