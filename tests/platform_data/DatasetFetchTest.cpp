/*
 * Checks that FetchDatasets, run on one or four threads, fetches a list of datasets but leaves
 * each one closed, empty and silent until finishOpen is called. After that call, each dataset must
 * hold the same rows and cells as the same dataset opened on its own. It also checks that a failed
 * fetch throws DataError and leaves every dataset closed, and that ReadingConnection reads the
 * file at its found page size and refuses writes. tables builds the fixture SQL, Sets builds
 * matching dataset lists and counts their rowsChanged signals, and cells flattens a dataset so two
 * of them can be compared.
 */
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DatasetFetch.h"
#include "data/Dataset.h"

#include <gtest/gtest.h>

#include "data/Engine.h"

#include <memory>

namespace
{

// The six field definitions follow the columns of every table that tables creates, in the same
// order.
const FieldDefs LineFields = {
    {QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("dh"), FieldType::Text},
    {QStringLiteral("bz"), FieldType::Text},       {QStringLiteral("sl"), FieldType::Real},
    {QStringLiteral("je"), FieldType::Money},      {QStringLiteral("bm"), FieldType::Integer},
};

// Tables of different sizes: repeated and unique texts, NULLs, a text longer than a short
// one's length byte, numbers of every kind.
QStringList tables(int pageSize)
{
    QStringList statements{QStringLiteral("PRAGMA cipher_page_size=%1").arg(pageSize)};
    // Row counts 20000, 3000, 40 and 0 cover large, medium, small and empty results.
    for (const auto& [name, rows] : {std::pair{"big", 20000}, std::pair{"mid", 3000},
                                     std::pair{"small", 40}, std::pair{"none", 0}}) {
        statements << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                     "dh TEXT, bz TEXT, sl REAL, je INTEGER, bm INTEGER)")
                          .arg(QLatin1String(name));
        // The recursive count yields 1..rows. The WHERE guard stops the anchor row 1 from being
        // inserted when rows is 0. For example, i = 6 gives bz as 300 'x' characters (6 % 4 = 2),
        // sl 3, je 74070 and bm 6.
        statements << QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < %2) INSERT INTO %1 (dh, bz, sl, je, bm) SELECT 'D' || i, "
                          "CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '诺基亚' || (i % 7) WHEN 2 "
                          "THEN printf('%.300c', 'x') ELSE '' END, i * 0.5, i * 12345, i % 9 "
                          "FROM n WHERE %2 > 0")
                          .arg(QLatin1String(name))
                          .arg(rows);
    }
    return statements;
}

// all keeps the same order in every Sets, so index i pairs a fetched dataset with its one-by-one
// twin. told counts rowsChanged for the dataset at the same index.
struct Sets {
    std::vector<std::unique_ptr<Dataset>> owned;
    std::vector<Dataset*> all;
    std::vector<int> told; // rowsChanged per dataset

    // When broken is given, a sixth dataset reads that table with an extra field "nope" that no
    // table has, so its fetch fails.
    explicit Sets(Connection& connection, const char* broken = nullptr)
    {
        const auto add = [&](const char* name, DatasetKind kind, const char* table,
                             FieldDefs fields) {
            owned.push_back(std::make_unique<Dataset>(connection, QString::fromLatin1(name), kind,
                                                      QString::fromLatin1(table), fields));
            all.push_back(owned.back().get());
        };
        // This order gives indexes small 0, big 1, none 2, mid 3, with bigTable at 4. The tests
        // and setSql below rely on these indexes.
        for (const char* table : {"small", "big", "none", "mid"}) {
            add(table, DatasetKind::Query, table, LineFields);
        }
        add("bigTable", DatasetKind::Table, "big", LineFields);
        if (broken) {
            FieldDefs missing = LineFields;
            missing.push_back({QStringLiteral("nope"), FieldType::Text});
            add("broken", DatasetKind::Query, broken, missing);
        }
        // A query with its own bound parameter and a filtered table read what they select.
        all[3]->setSql(QStringLiteral("SELECT * FROM mid WHERE bm > ?"), {qlonglong(5)});
        all[4]->setFilter(QStringLiteral("bm"), qlonglong(3));
        all[4]->setFiltered(true);
        // told is sized only after every dataset is added, so each captured index is valid. The
        // lambdas capture this, so a Sets must not move while its datasets signal.
        told.assign(all.size(), 0);
        for (std::size_t i = 0; i < all.size(); ++i) {
            QObject::connect(all[i], &Dataset::rowsChanged, [this, i] { ++told[i]; });
        }
    }
};

// Cells are flattened row by row, and NULL is written as a marker so it stays distinct from ''.
QStringList cells(const Dataset& d)
{
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r) {
        for (int c = 0; c < int(d.fields().size()); ++c) {
            out << (d.isNull(r, c) ? QStringLiteral("<null>") : d.text(r, c));
        }
    }
    return out;
}

// Fetched on several threads, every dataset holds what opening it alone gives, and
// nothing is told before it is finished open. Files of either page size.
TEST(DatasetFetch, SeveralThreadsGiveTheRowsOfOneByOne)
{
    // Each page size runs on a fresh file.
    for (const int pageSize : {Connection::PageSize, Connection::FormerPageSize}) {
        TestDatabase db(tables(pageSize));
        Connection connection;
        connection.open(db.path, TestDatabase::Key);
        // These datasets, opened one at a time, are the reference for both thread counts.
        Sets alone(connection);
        for (Dataset* d : alone.all) {
            d->open();
        }
        for (const int threads : {1, 4}) {
            Sets together(connection);
            FetchDatasets(connection, TestDatabase::Key, together.all, threads);
            for (std::size_t i = 0; i < together.all.size(); ++i) {
                EXPECT_FALSE(together.all[i]->active());
                EXPECT_EQ(together.all[i]->recordCount(), 0);
                EXPECT_EQ(together.told[i], 0);
            }
            // Exactly one rowsChanged per dataset is expected, and only from finishOpen.
            for (Dataset* d : together.all) {
                d->finishOpen();
            }
            for (std::size_t i = 0; i < together.all.size(); ++i) {
                const Dataset& d = *together.all[i];
                SCOPED_TRACE(d.name().toStdString() + " " + std::to_string(threads));
                EXPECT_TRUE(d.active());
                EXPECT_EQ(d.state(), DatasetState::Browse);
                EXPECT_EQ(together.told[i], 1);
                EXPECT_EQ(d.recordCount(), alone.all[i]->recordCount());
                EXPECT_EQ(cells(d), cells(*alone.all[i]));
            }
        }
        // Confirms that the reference really fetched every row of the big table.
        EXPECT_EQ(alone.all[1]->recordCount(), 20000);
    }
}

// A fetch that fails on any thread is thrown once all stopped; every dataset is left
// closed and empty, told nothing, and opens whole afterwards.
TEST(DatasetFetch, AFailureLeavesEveryDatasetClosed)
{
    TestDatabase db(tables(Connection::PageSize));
    Connection connection;
    connection.open(db.path, TestDatabase::Key);
    // The failing dataset reads a large table, a small one, or no table at all, and is always last
    // in all.
    for (const char* broken : {"big", "small", "nosuchtable"}) {
        SCOPED_TRACE(broken);
        Sets sets(connection, broken);
        EXPECT_THROW(FetchDatasets(connection, TestDatabase::Key, sets.all, 4), DataError);
        for (std::size_t i = 0; i < sets.all.size(); ++i) {
            EXPECT_FALSE(sets.all[i]->active());
            EXPECT_EQ(sets.all[i]->recordCount(), 0);
            EXPECT_EQ(sets.told[i], 0);
        }
        // After the failure, the big query still opens with all of its rows.
        sets.all[1]->open();
        EXPECT_EQ(sets.all[1]->recordCount(), 20000);
    }
}

// A reading handle reads the connection's file at the page size it was found to have,
// and writes nothing.
TEST(DatasetFetch, ReadingHandle)
{
    for (const int pageSize : {Connection::PageSize, Connection::FormerPageSize}) {
        TestDatabase db(tables(pageSize));
        Connection connection;
        // Without an open file, there is nothing to read, so construction throws.
        EXPECT_THROW((ReadingConnection{connection, TestDatabase::Key}), DataError);
        connection.open(db.path, TestDatabase::Key);
        EXPECT_EQ(connection.pageSize(), pageSize);
        ReadingConnection reader(connection, TestDatabase::Key);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader.handle(), "SELECT count(*) FROM mid", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), 3000);
        sqlite3_finalize(statement);
        // Any write through the reading handle must fail.
        EXPECT_NE(sqlite3_exec(reader.handle(), "DELETE FROM mid", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // A key that does not match the file is refused.
        EXPECT_THROW((ReadingConnection{connection, "another key"}), DataError);
    }
}

} // namespace
