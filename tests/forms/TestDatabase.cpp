/*
 * Creates the file with the sqlite3 API, sets the key, runs each statement in order and closes it;
 * then it opens the finished file through the connection with that same key.
 */
#include "TestDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

namespace
{
const QByteArray Key = QByteArrayLiteral("forms-test-key");
}

TestDatabase::TestDatabase(const QStringList& statements)
{
    path = m_dir.filePath(QStringLiteral("test.db"));
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    EXPECT_EQ(
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_key(db, Key.constData(), int(Key.size())), SQLITE_OK);
    for (const QString& sql : statements) {
        char* error = nullptr;
        // A failing statement is reported with the engine's message, and the remaining statements
        // still run.
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_close(db);
    connection.open(path, Key);
}
