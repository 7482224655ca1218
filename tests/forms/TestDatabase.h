#pragma once

#include "data/Connection.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

// A fresh encrypted database file in a temporary folder, made with the sqlite3 API
// (the connection itself never creates a file) and then opened through Connection.
class TestDatabase
{
public:
    explicit TestDatabase(const QStringList& statements);
    Connection connection;
    QString path;

private:
    QTemporaryDir m_dir;
};
