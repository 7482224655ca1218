#pragma once

#include "data/Dataset.h"
#include "data/FieldDef.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

struct sqlite3;
class Connection;

// One table of the database with the data module's dataset over it.
struct TableDef {
    QString dataset; // ATtjyh1, AQcgzz, ...
    DatasetKind kind = DatasetKind::Query;
    QString dataSource; // DStjyh1, DScgzz, ...
    QString table;      // yhsz, cgzwz, ...
    FieldDefs fields;   // every column in stored order, id first

    int fieldIndex(const QString& column) const; // -1 when the table has no such column
    const FieldDef* field(const QString& column) const;
};

// The 46 tables in the order the data module opens their datasets.
const std::vector<TableDef>& SchemaTables();
// nullptr when no table or dataset has that name.
const TableDef* FindTable(const QString& table);
const TableDef* FindDataset(const QString& dataset);

// The CREATE TABLE statement of one table: id is the auto number; text is never NULL
// and refused beyond 50 characters; money is an integer count of ten-thousandths;
// numbers default to 0. No other keys or indexes.
QString CreateTableSql(const TableDef& table);
// The statements of all 46 tables, in catalogue order.
QStringList CreateSchemaSql();

// Compares an open database with the catalogue. Returns what is missing, one entry
// each: "表 kcfx" for a missing table, "字段 kcfx.pz" for a missing column; empty when
// every table has every column. Throws DataError when the database cannot be read
// (a wrong key, a file that is not a database).
QStringList MissingSchemaParts(sqlite3* db);
QStringList MissingSchemaParts(Connection& connection);
