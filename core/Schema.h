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

// The indexes on the columns that document lines and effects look up: ch of the stock,
// serial and history tables, dh of every header, line, history and journal table, and jc
// of the two partner tables. Tables and columns stay as they are.
struct IndexDef {
    QString name; // ix_<table>_<column>
    QString table;
    QString column;
};
const std::vector<IndexDef>& DocumentIndexes();
// "CREATE INDEX IF NOT EXISTS ..." of each, in catalogue order.
QStringList CreateIndexSql();
// Creates the indexes an existing database lacks, in one transaction; writes nothing
// when every index is there. Throws DataError.
void EnsureIndexes(Connection& connection);

// Compares an open database with the catalogue. Returns what is missing, one entry
// each: "表 kcfx" for a missing table, "字段 kcfx.pz" for a missing column; empty when
// every table has every column. Throws DataError when the database cannot be read
// (a wrong key, a file that is not a database).
QStringList MissingSchemaParts(sqlite3* db);
QStringList MissingSchemaParts(Connection& connection);
