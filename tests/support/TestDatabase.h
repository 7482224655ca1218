#pragma once

#include "data/Connection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

// A small encrypted database file made with the engine's own calls (the connection
// never creates a file), for the platform layer's tests; the program's own maker
// lives above that layer.
class TestDatabase final
{
public:
    static constexpr const char* Key = "test-key";
    explicit TestDatabase(const QStringList& statements);

    // A connection to the file, opened with the key on first use.
    Connection& connection();

    QTemporaryDir dir;
    QString path;

private:
    std::unique_ptr<Connection> m_connection;
};
