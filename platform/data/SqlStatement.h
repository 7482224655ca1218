#pragma once

#include "data/DataError.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include "data/Engine.h"

class Connection;

// Every statement runs on the engine the program links: SQLCipher 3.4.1, which is SQLite
// 3.15.2. SQL newer than that is refused when prepared, at run time: no UPSERT
// (ON CONFLICT … DO), RETURNING, window functions (OVER), FILTER, IIF, UPDATE … FROM,
// TRUE/FALSE literals, generated columns, ALTER TABLE … DROP/RENAME COLUMN, NULLS
// FIRST/LAST, -> / ->> or JSON functions, STRICT tables. Write the 3.15 form (a
// subquery, CASE, 1/0, INSERT OR REPLACE, a read then a write), and let a test run it.

// A prepared statement with its parameters bound; finalized when it goes out of scope,
// or, made through a connection, reset and kept by it for the next run of the same text.
class SqlStatement final
{
public:
    SqlStatement(sqlite3* db, const QString& sql, const QVariantList& params = {});
    SqlStatement(Connection& connection, const QString& sql, const QVariantList& params = {});
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // true while there is a row; throws DataError on failure.
    bool step();
    sqlite3_stmt* handle() const { return m_stmt; }
    QVariant column(int index) const;

private:
    void bind(const QVariantList& params);
    void release();
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    Connection* m_connection = nullptr;
};

// The engine's last failure on a handle, as text (for what only the log and the start-up
// see), or as the error to throw, which says in words what happened and logs the rest.
QString SqliteError(sqlite3* db, const QString& what);
EngineError EngineFailure(sqlite3* db, const QString& statement);
