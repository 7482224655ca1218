#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The start-up benchmark's large database: a fresh file (with its indexes) filled with
// about 300,000 history rows, 50,000 stock and serial rows, 100,000 journal rows and
// some documents, the same file every time; `divisor` > 1 gives each table that part
// of its rows.
void GenerateLargeDatabase(const QString& path, const QByteArray& key, int divisor = 1);
