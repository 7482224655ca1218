#pragma once

#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/Dataset.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantList>

#include <cstdint>
#include <memory>

// A product table in a fresh encrypted database file, with a query dataset over
// it and its data source: the rows a price list prints.
class ProductData final
{
public:
    ProductData();
    ~ProductData();

    // jj is the purchase price in ten-thousandths.
    void add(const QString& lb, const QString& pp, const QString& xh, std::int64_t jj);
    // count products "型号0001", "型号0002", ... of one brand, the n-th priced n × 1.25.
    void addNumbered(int count);
    // Runs the query again: every row in id order.
    void open();

    Connection& connection() { return m_database.connection(); }
    Dataset& dataset() { return *m_dataset; }
    DataSource& source() { return *m_source; }

private:
    TestDatabase m_database;
    std::unique_ptr<Dataset> m_dataset;
    std::unique_ptr<DataSource> m_source;
};

// A table of its own fields in a fresh encrypted database file, with a query dataset over it
// in the order rows were added and its data source: the rows of any list a form prints.
class TableData final
{
public:
    explicit TableData(const FieldDefs& fields);
    ~TableData();

    // A row: one value per field, in the fields' order; money in ten-thousandths.
    void add(const QVariantList& values);
    void open();

    DataSource& source() { return *m_source; }

private:
    TestDatabase m_database;
    FieldDefs m_fields;
    std::unique_ptr<Dataset> m_dataset;
    std::unique_ptr<DataSource> m_source;
};

// The name of the n-th numbered product (1-based).
QString numberedModel(int n);
