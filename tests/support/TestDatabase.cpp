/*
 * Makes a keyed database file in a temporary folder by running the format statements, then the
 * caller's, through the engine's raw calls, and throws on the first failure. connection()
 * afterwards opens a Connection on that file with the same key, once.
 */
#include "TestDatabase.h"

#include "data/Engine.h"

#include <stdexcept>

TestDatabase::TestDatabase(const QStringList& statements)
    : path(dir.filePath(QStringLiteral("test.db")))
{
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot create test database");
    }
    // The key goes on before any statement runs, so everything written afterwards is written with
    // it.
    sqlite3_key(db, Key, int(qstrlen(Key)));
    // The format and page size of the files made now, so that the connection's first try
    // reads it.
    const QStringList all = FileFormatStatements(Connection::PageSize) + statements;
    for (const QString& s : all) {
        char* error = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The engine may leave no message, hence the fallback.
            const std::string message = error ? error : "exec failed";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
    }
    sqlite3_close(db);
}

Connection& TestDatabase::connection()
{
    // Opened on first use only; later calls return the same connection.
    if (!m_connection) {
        m_connection = std::make_unique<Connection>();
        m_connection->open(path, Key);
    }
    return *m_connection;
}
