#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

// A small encrypted database file made with the engine's own calls, for the data
// layer's tests (the program's own maker lives above this layer).
struct TestDatabase {
    QTemporaryDir dir;
    QString path;
    static constexpr const char* Key = "test-key";
    explicit TestDatabase(const QStringList& statements);
};
