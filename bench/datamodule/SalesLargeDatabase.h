#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The sales benchmarks' file: the large database with the sales history doubled up to
// 300,000 rows, 20,000 sales documents, and every stock row in the one issuing
// warehouse (SalesLargeWarehouse). Made once beside the large file (under its folder's
// key), then reused.
QString SalesLargeDatabase(const QString& large, const QString& folder);

inline const QString SalesLargeWarehouse = QStringLiteral("一号仓");
