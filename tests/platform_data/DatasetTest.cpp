#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/Dataset.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace
{

const FieldDefs DocFields = {
    {QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("dh"), FieldType::Text},
    {QStringLiteral("sl"), FieldType::Real},       {QStringLiteral("je"), FieldType::Money},
    {QStringLiteral("bm"), FieldType::Integer},
};

class DatasetTest : public ::testing::Test
{
protected:
    TestDatabase db{{
        QStringLiteral("CREATE TABLE doc (id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, sl REAL, "
                       "je INTEGER, bm INTEGER)"),
        QStringLiteral("INSERT INTO doc (dh, sl, je, bm) VALUES ('A', 1, 12500000, 1), ('B', 2.5, "
                       "125000, 2), ('C', 0, 0, 3)"),
        QStringLiteral("INSERT INTO doc (dh, sl, je, bm) VALUES (NULL, NULL, NULL, NULL)"),
    }};
    Connection connection;
    std::unique_ptr<Dataset> query;
    std::unique_ptr<Dataset> table;

    void SetUp() override
    {
        connection.open(db.path, TestDatabase::Key);
        query = std::make_unique<Dataset>(connection, QStringLiteral("AQdoc"), DatasetKind::Query,
                                          QStringLiteral("doc"), DocFields);
        table = std::make_unique<Dataset>(connection, QStringLiteral("ATdoc"), DatasetKind::Table,
                                          QStringLiteral("doc"), DocFields);
    }

    QStringList numbers(Dataset& ds)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            out << ds.text(r, ds.fieldIndex(QStringLiteral("dh")));
        }
        return out;
    }
};

// The default query selects the whole table; fields read by name with their types.
TEST_F(DatasetTest, DefaultQueryFetchesEveryRowAndReadsTypedFields)
{
    EXPECT_EQ(query->sql(), QStringLiteral("select*from doc"));
    query->open();
    EXPECT_EQ(query->recordCount(), 4);
    EXPECT_EQ(query->field(QStringLiteral("dh")).asString(), QStringLiteral("A"));
    EXPECT_EQ(query->field(QStringLiteral("je")).asString(), QStringLiteral("1250"));
    EXPECT_EQ(query->field(QStringLiteral("JE")).asMoney(), Money::fromInt(1250));
    query->next();
    EXPECT_EQ(query->field(QStringLiteral("sl")).asString(), QStringLiteral("2.5"));
    EXPECT_EQ(query->field(QStringLiteral("je")).asString(), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(query->field(QStringLiteral("je")).asFloat(), 12.5);
    // NULL reads as '' or 0.
    query->last();
    EXPECT_EQ(query->field(QStringLiteral("dh")).asString(), QString());
    EXPECT_EQ(query->field(QStringLiteral("sl")).asString(), QStringLiteral("0"));
    EXPECT_EQ(query->field(QStringLiteral("je")).asMoney(), Money());
    EXPECT_EQ(query->field(QStringLiteral("bm")).asInteger(), 0);
    EXPECT_THROW(query->field(QStringLiteral("nope")), DataError);
}

// Begin and end flags follow the platform's rules on every move.
TEST_F(DatasetTest, CursorFlags)
{
    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh <> '' ORDER BY dh"));
    ASSERT_EQ(query->recordCount(), 3);
    EXPECT_TRUE(query->bof());
    EXPECT_FALSE(query->eof());
    query->next();
    EXPECT_FALSE(query->bof());
    EXPECT_EQ(query->recNo(), 1);
    query->prior();
    EXPECT_FALSE(query->bof()); // moved back onto the first row: not yet past it
    query->prior();
    EXPECT_TRUE(query->bof()); // Prior on the first row
    EXPECT_EQ(query->recNo(), 0);
    query->last();
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(query->recNo(), 2);
    query->first();
    EXPECT_TRUE(query->bof());
    EXPECT_FALSE(query->eof());
    EXPECT_EQ(query->moveBy(5), 2);
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(query->moveBy(-1), -1);
    EXPECT_FALSE(query->eof());
    EXPECT_EQ(query->moveBy(-9), -1);
    EXPECT_TRUE(query->bof());

    // Walking with next until eof visits every row once.
    QStringList seen;
    for (query->first(); !query->eof(); query->next()) {
        seen << query->field(QStringLiteral("dh")).asString();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh = ?"), {QStringLiteral("none")});
    EXPECT_TRUE(query->isEmpty());
    EXPECT_TRUE(query->bof());
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(query->recNo(), -1);
}

// Operator text reaches the engine only as a bound parameter.
TEST_F(DatasetTest, ParametersAreBoundNotSpliced)
{
    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh = ?"),
                      {QStringLiteral("A' OR '1'='1")});
    EXPECT_TRUE(query->isEmpty());
    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh = ?1 OR bm = ?2"),
                      {QStringLiteral("B"), 3});
    EXPECT_EQ(numbers(*query), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
}

// An appended row stays in the open result and is current; an edited row stays even
// when it no longer matches the SQL; delete leaves the cursor on the next row.
TEST_F(DatasetTest, AppendEditDeleteKeepTheResult)
{
    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh = ?"), {QStringLiteral("B")});
    query->append();
    query->field(QStringLiteral("dh")).setAsString(QStringLiteral("Z"));
    query->field(QStringLiteral("je")).setAsString(QStringLiteral("99.5"));
    query->post();
    EXPECT_EQ(numbers(*query), (QStringList{QStringLiteral("B"), QStringLiteral("Z")}));
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT je FROM doc WHERE dh='Z'")).toLongLong(),
              995000);
    // Unset columns are stored as '' and 0, never NULL.
    EXPECT_EQ(
        connection
            .scalar(QStringLiteral("SELECT count(*) FROM doc WHERE dh='Z' AND sl = 0 AND bm = 0"))
            .toInt(),
        1);

    query->first();
    query->edit();
    query->field(QStringLiteral("dh")).setAsString(QStringLiteral("B2"));
    query->post();
    EXPECT_EQ(numbers(*query), (QStringList{QStringLiteral("B2"), QStringLiteral("Z")}));

    query->first();
    query->deleteRecord();
    EXPECT_EQ(query->field(QStringLiteral("dh")).asString(), QStringLiteral("Z"));
    query->deleteRecord();
    EXPECT_TRUE(query->isEmpty());
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 3);

    // Deleting in the middle lands on the row that followed.
    table->open();
    table->setRecNo(0);
    table->deleteRecord();
    EXPECT_EQ(table->field(QStringLiteral("dh")).asString(), QStringLiteral("C"));
}

// A text over 50 characters is refused before anything is written.
TEST_F(DatasetTest, LongTextIsRefused)
{
    table->open();
    table->append();
    table->field(QStringLiteral("dh")).setAsString(QString(51, u'字'));
    EXPECT_THROW(table->post(), DataError);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 4);
    table->field(QStringLiteral("dh")).setAsString(QString(50, u'字'));
    EXPECT_NO_THROW(table->post());
}

// A number that a money or integer column cannot hold is refused when the field is set,
// through every setter, and the post then writes the field's last good value.
TEST_F(DatasetTest, NumbersBeyondTheirColumnAreRefused)
{
    table->open();
    table->append();
    Field je = table->field(QStringLiteral("je"));
    Field bm = table->field(QStringLiteral("bm"));
    je.setAsString(QStringLiteral("7"));
    bm.setAsString(QStringLiteral("8"));
    EXPECT_THROW(je.setAsString(QStringLiteral("99999999999999999999")), NumberRangeError);
    EXPECT_THROW(je.setAsString(QStringLiteral("922337203685478")), NumberRangeError);
    EXPECT_THROW(je.setAsFloat(1e20), NumberRangeError);
    EXPECT_THROW(je.setAsInteger(922337203685478), NumberRangeError);
    EXPECT_THROW(bm.setAsString(QStringLiteral("99999999999999999999")), NumberRangeError);
    EXPECT_THROW(bm.setAsString(QStringLiteral("2147483648")), NumberRangeError);
    EXPECT_THROW(bm.setAsFloat(-2147483649.0), NumberRangeError);
    EXPECT_THROW(bm.setAsInteger(std::int64_t(1) << 31), NumberRangeError);
    EXPECT_THROW(bm.setAsMoney(Money::fromText(u"3000000000")), NumberRangeError);
    table->post();
    EXPECT_EQ(connection.rows(QStringLiteral("SELECT je, bm FROM doc ORDER BY id DESC LIMIT 1")),
              (std::vector<QVariantList>{{qlonglong(70000), qlonglong(8)}}));
    table->edit();
    bm.setAsString(QStringLiteral("2147483647.4"));
    je.setAsString(QStringLiteral("-922337203685477.5808"));
    table->post();
    EXPECT_EQ(bm.asInteger(), 2147483647);
    EXPECT_EQ(je.asMoney(), Money::min());
}

// A REAL that a money or integer column of the file holds beyond what 64 bits count is
// refused when it is read, never turned into some other number; a REAL within the range
// is rounded half away from zero.
TEST_F(DatasetTest, RealsBeyondTheRangeInTheFileAreRefused)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> beyond[] = {
        {"je", 1e19},     {"je", -1e19}, {"je", 9223372036854775808.0},
        {"je", infinity}, {"bm", 1e300}, {"bm", -infinity},
    };
    for (const auto& [column, value] : beyond) {
        SCOPED_TRACE(std::string(column) + " " + std::to_string(value));
        connection.execute(
            QStringLiteral("UPDATE doc SET %1 = ? WHERE dh = 'B'").arg(QLatin1String(column)),
            {value});
        EXPECT_THROW(query->reopen(), NumberRangeError);
        EXPECT_THROW(table->reopen(), NumberRangeError);
        connection.execute(QStringLiteral("UPDATE doc SET je = 125000, bm = 2 WHERE dh = 'B'"));
    }
    connection.execute(QStringLiteral("UPDATE doc SET je = ?, bm = ? WHERE dh = 'B'"),
                       {12.5, -2.5});
    query->reopen();
    ASSERT_TRUE(query->locate({QStringLiteral("dh")}, {QStringLiteral("B")}));
    EXPECT_EQ(query->field(QStringLiteral("je")).asMoney(), Money::fromUnits(13));
    EXPECT_EQ(query->field(QStringLiteral("bm")).asInteger(), -3);
}

// Locate by several fields finds the first match, or leaves the cursor alone.
TEST_F(DatasetTest, LocateBySeveralFields)
{
    query->open();
    EXPECT_TRUE(query->locate(QStringList{QStringLiteral("dh"), QStringLiteral("bm")},
                              {QStringLiteral("C"), 3}));
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_FALSE(query->locate(QStringList{QStringLiteral("dh"), QStringLiteral("bm")},
                               {QStringLiteral("C"), 2}));
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_TRUE(query->locate(QStringLiteral("je"), QVariant::fromValue(Money::fromText(u"12.5"))));
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_FALSE(query->locate(QStringLiteral("dh"), QStringLiteral("a"))); // exact, case-sensitive
}

// The (column = value) filter of a table dataset stays until a form changes it.
TEST_F(DatasetTest, TableFilterOnAndOff)
{
    table->open();
    table->setFilter(QStringLiteral("dh"), QStringLiteral("B"));
    EXPECT_EQ(table->recordCount(), 4); // set but not on
    table->setFiltered(true);
    EXPECT_EQ(numbers(*table), QStringList{QStringLiteral("B")});
    table->close();
    table->open();
    EXPECT_EQ(numbers(*table), QStringList{QStringLiteral("B")});
    table->setFilter(QStringLiteral("dh"), QStringLiteral("A' OR 1=1 --"));
    EXPECT_TRUE(table->isEmpty());
    table->setFiltered(false);
    EXPECT_EQ(table->recordCount(), 4);
}

// Data sources hear of new rows and moves; disabled controls hear once at the end.
TEST_F(DatasetTest, DataSourcesAreTold)
{
    DataSource source(query.get(), QStringLiteral("DSdoc"));
    int rows = 0;
    int moves = 0;
    QObject::connect(&source, &DataSource::rowsChanged, [&] { ++rows; });
    QObject::connect(&source, &DataSource::currentChanged, [&] { ++moves; });
    query->open();
    EXPECT_EQ(rows, 1);
    moves = 0;
    query->next();
    EXPECT_EQ(moves, 1);
    query->disableControls();
    for (query->first(); !query->eof(); query->next()) {
    }
    EXPECT_EQ(moves, 1);
    query->enableControls();
    EXPECT_EQ(moves, 2);
}

// A row written elsewhere is read again into its place: the order, the current row and a
// row that no longer matches the SQL stay; a row gone from the table leaves.
TEST_F(DatasetTest, RefreshRowReadsOneRowInPlace)
{
    query->reopenWith(QStringLiteral("SELECT * FROM doc WHERE dh <> '' ORDER BY dh DESC"));
    ASSERT_EQ(numbers(*query), (QStringList{"C", "B", "A"}));
    query->setRecNo(1);
    int told = 0;
    QObject::connect(query.get(), &Dataset::rowsChanged, [&] { ++told; });

    table->open(); // the whole table, in id order
    connection.execute(QStringLiteral("UPDATE doc SET dh = '', je = 70000, sl = 4 WHERE id = 1"));
    EXPECT_TRUE(query->refreshRow(1));
    EXPECT_TRUE(table->refreshRow(1));
    EXPECT_EQ(numbers(*table), (QStringList{"", "B", "C", ""}));
    EXPECT_EQ(numbers(*query), (QStringList{"C", "B", ""}));
    EXPECT_EQ(query->text(2, query->fieldIndex(QStringLiteral("je"))), QStringLiteral("7"));
    EXPECT_EQ(query->number(2, query->fieldIndex(QStringLiteral("sl"))), 4.0);
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(told, 1);

    // Deleting rows before, at and after the current one keeps the cursor on what follows.
    struct Case {
        std::int64_t id;
        QStringList left;
        QString current;
    };
    const Case cases[] = {
        {3, {"B", ""}, "B"},
        {2, {""}, ""},
        {1, {}, ""},
    };
    connection.execute(QStringLiteral("DELETE FROM doc"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(query->refreshRow(c.id));
        EXPECT_EQ(numbers(*query), c.left);
        EXPECT_EQ(query->field(QStringLiteral("dh")).asString(), c.current);
    }
    EXPECT_TRUE(query->isEmpty());
    EXPECT_TRUE(query->eof() && query->bof());
    // An id no fetched row has reads nothing.
    EXPECT_FALSE(query->refreshRow(4));
    EXPECT_TRUE(table->refreshRow(3));
    EXPECT_EQ(numbers(*table), (QStringList{"", "B", ""}));
    EXPECT_FALSE(table->refreshRow(5));
    table->close();
    EXPECT_THROW(table->refreshRow(1), DataError);
}

// Rows refreshed inside a transaction that rolls back show the file again.
TEST_F(DatasetTest, RefreshedRowsFollowARollback)
{
    query->open();
    try {
        Transaction tx(connection);
        connection.execute(QStringLiteral("UPDATE doc SET dh = 'X' WHERE id = 2"));
        query->refreshRow(2);
        EXPECT_EQ(numbers(*query), (QStringList{"A", "X", "C", ""}));
        throw DataError(QStringLiteral("half-way failure"));
    } catch (const DataError&) {
    }
    EXPECT_EQ(numbers(*query), (QStringList{"A", "B", "C", ""}));
}

} // namespace

namespace
{

// Empty texts, first or anywhere, are kept as empty texts.
TEST(DatasetStorage, EmptyTextsFirst)
{
    TestDatabase db(
        {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT, sm TEXT)"),
         QStringLiteral("INSERT INTO t (mc, sm) VALUES ('', ''), ('', 'x')")});
    Dataset ds(db.connection(), QStringLiteral("ATt"), DatasetKind::Table, QStringLiteral("t"),
               {{QStringLiteral("id"), FieldType::AutoNumber},
                {QStringLiteral("mc"), FieldType::Text},
                {QStringLiteral("sm"), FieldType::Text}});
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.text(0, 1), QString());
    EXPECT_EQ(ds.text(1, 2), QStringLiteral("x"));
    ds.first();
    ds.edit();
    ds.field(QStringLiteral("mc")).setAsString(QString());
    ds.post();
    EXPECT_EQ(ds.field(QStringLiteral("sm")).asString(), QString());
}

// A text longer than the pieces the texts are kept in reads back whole, and the texts
// around it are kept apart from it.
TEST(DatasetStorage, LongTextWhole)
{
    TestDatabase db(
        {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT)"),
         QStringLiteral("INSERT INTO t (mc) VALUES ('a')"),
         QStringLiteral("INSERT INTO t (mc) VALUES (replace(hex(zeroblob(1200000)), '0', 'x'))"),
         QStringLiteral("INSERT INTO t (mc) VALUES ('b'), ('a')")});
    Dataset ds(
        db.connection(), QStringLiteral("ATt"), DatasetKind::Table, QStringLiteral("t"),
        {{QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("mc"), FieldType::Text}});
    ds.open();
    ASSERT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.text(0, 1), QStringLiteral("a"));
    EXPECT_EQ(ds.text(1, 1), QString(2400000, u'x'));
    EXPECT_EQ(ds.text(2, 1), QStringLiteral("b"));
    EXPECT_EQ(ds.text(3, 1), QStringLiteral("a"));
}

// A text read many times is held once: rows that shared it keep it when one row changes,
// and every length, NULL and '' read back as they are in the file.
TEST(DatasetStorage, SharedTextsStayApart)
{
    TestDatabase db({QStringLiteral(
        "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT, sm TEXT)")});
    const std::vector<int> lengths = {0, 1, 7, 8, 9, 15, 16, 17, 254, 255, 256, 400};
    std::vector<QString> expected;
    {
        Transaction tx(db.connection());
        for (int i = 0; i < 3000; ++i) {
            // Row i and row i + 1000 hold the same texts; more texts than the index starts
            // with.
            const int k = i % 1000;
            const int length = lengths[std::size_t(k) % lengths.size()];
            QString text = QString(length, QLatin1Char(char('a' + k % 26)));
            if (length > 3) {
                text.replace(0, 3, QString::number(k).rightJustified(3, u'0'));
            }
            const QVariant sm = i % 5 == 0 ? QVariant() : QVariant(text);
            db.connection().execute(QStringLiteral("INSERT INTO t (mc, sm) VALUES (?, ?)"),
                                    {text, sm});
            expected.push_back(text);
        }
        tx.commit();
    }
    Dataset ds(db.connection(), QStringLiteral("ATt"), DatasetKind::Table, QStringLiteral("t"),
               {{QStringLiteral("id"), FieldType::AutoNumber},
                {QStringLiteral("mc"), FieldType::Text},
                {QStringLiteral("sm"), FieldType::Text}});
    ds.open();
    ASSERT_EQ(ds.recordCount(), 3000);
    for (int r = 0; r < ds.recordCount(); ++r) {
        ASSERT_EQ(ds.text(r, 1), expected[std::size_t(r)]) << r;
        ASSERT_EQ(ds.isNull(r, 2), r % 5 == 0) << r;
        ASSERT_EQ(ds.text(r, 2), r % 5 == 0 ? QString() : expected[std::size_t(r)]) << r;
    }
    const int first = 3;
    const int same = first + 1000;
    ASSERT_EQ(ds.text(same, 1), ds.text(first, 1));
    ds.setRecNo(first);
    ds.edit();
    ds.field(QStringLiteral("mc")).setAsString(QStringLiteral("改"));
    ds.post();
    // Row r has id r + 1.
    const int other = same + 2;
    db.connection().execute(QStringLiteral("UPDATE t SET mc = 'x' WHERE id = ?"), {other + 1});
    ASSERT_TRUE(ds.refreshRow(other + 1));
    for (int r = 0; r < ds.recordCount(); ++r) {
        ASSERT_EQ(ds.text(r, 2), r % 5 == 0 ? QString() : expected[std::size_t(r)]) << r;
    }
    EXPECT_EQ(ds.text(first, 1), QStringLiteral("改"));
    EXPECT_EQ(ds.text(same, 1), expected[std::size_t(same)]);
    EXPECT_EQ(ds.text(other, 1), QStringLiteral("x"));
    EXPECT_EQ(ds.text(other - 1000, 1), expected[std::size_t(other)]);
    EXPECT_EQ(ds.text(first, 2), expected[std::size_t(first)]);
    ds.reopen();
    EXPECT_EQ(ds.text(first, 1), QStringLiteral("改"));
    EXPECT_EQ(ds.text(same, 1), expected[std::size_t(same)]);
}

} // namespace
