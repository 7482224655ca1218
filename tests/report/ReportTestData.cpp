/*
 * Sets up report test fixtures: each class creates a database from a schema, wraps its one table
 * in a query dataset ordered by id, and exposes a data source over that dataset. Rows are inserted
 * directly through the connection, so open() must be called afterwards to rerun the query and see
 * them. ProductData uses a fixed product table, while TableData builds its table from caller-given
 * fields.
 */
#include "ReportTestData.h"

namespace
{

const QStringList Schema = {
    QStringLiteral("CREATE TABLE spsz (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " lb TEXT NOT NULL DEFAULT '', pp TEXT NOT NULL DEFAULT '',"
                   " xh TEXT NOT NULL DEFAULT '', dw TEXT NOT NULL DEFAULT '',"
                   " jj INTEGER NOT NULL DEFAULT 0, sl REAL NOT NULL DEFAULT 0)")};

// Maps Text to TEXT with default '', Real to REAL, and every other type, Money included, to
// INTEGER with default 0; e.g. {"qty", Real} yields "qty REAL NOT NULL DEFAULT 0". The id column
// is always added first.
QString tableSchema(const FieldDefs& fields)
{
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const FieldDef& field : fields) {
        const bool text = field.type == FieldType::Text;
        const bool real = field.type == FieldType::Real;
        columns.append(QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                           .arg(field.name,
                                text   ? QStringLiteral("TEXT")
                                : real ? QStringLiteral("REAL")
                                       : QStringLiteral("INTEGER"),
                                text ? QStringLiteral("''") : QStringLiteral("0")));
    }
    return QStringLiteral("CREATE TABLE lb1 (%1)").arg(columns.join(QStringLiteral(", ")));
}

} // namespace

ProductData::ProductData() : m_database(Schema)
{
    // The field list mirrors Schema column for column, so jj is Money here but stored as INTEGER.
    const FieldDefs fields = {
        {QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("lb"), FieldType::Text},
        {QStringLiteral("pp"), FieldType::Text},       {QStringLiteral("xh"), FieldType::Text},
        {QStringLiteral("dw"), FieldType::Text},       {QStringLiteral("jj"), FieldType::Money},
        {QStringLiteral("sl"), FieldType::Real},
    };
    m_dataset = std::make_unique<Dataset>(connection(), QStringLiteral("AQspsz1"),
                                          DatasetKind::Query, QStringLiteral("spsz"), fields);
    m_source = std::make_unique<DataSource>(m_dataset.get(), QStringLiteral("DSspsz1"));
    m_dataset->setSql(QStringLiteral("SELECT * FROM spsz ORDER BY id"));
}

ProductData::~ProductData()
{
    // The source holds a raw pointer to the dataset, so it goes first, and both are gone before
    // the connection closes.
    m_source.reset();
    m_dataset.reset();
    connection().close();
}

void ProductData::add(const QString& lb, const QString& pp, const QString& xh, std::int64_t jj)
{
    // dw is always the fixed unit '台', and sl keeps its default 0.
    connection().execute(
        QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj) VALUES (?1, ?2, ?3, '台', ?4)"),
        {lb, pp, xh, qint64(jj)});
}

QString numberedModel(int n)
{
    // Zero-padded to four digits: n = 7 gives "型号0007".
    return QStringLiteral("型号%1").arg(n, 4, 10, QLatin1Char('0'));
}

void ProductData::addNumbered(int count)
{
    // All inserts commit together; with count ≤ 0 nothing is added.
    Transaction transaction(connection());
    for (int n = 1; n <= count; ++n) {
        add(QStringLiteral("手机"), QStringLiteral("品牌甲"), numberedModel(n),
            std::int64_t(n) * 12500);
    }
    transaction.commit();
}

void ProductData::open()
{
    // Closing first makes the query rerun even when the dataset is already open.
    m_dataset->close();
    m_dataset->open();
}

TableData::TableData(const FieldDefs& fields) : m_database({tableSchema(fields)}), m_fields(fields)
{
    // The generated table has an id column in front, which SELECT * returns first, so the
    // dataset's fields need it too.
    FieldDefs all{{QStringLiteral("id"), FieldType::AutoNumber}};
    all.insert(all.end(), fields.begin(), fields.end());
    m_dataset = std::make_unique<Dataset>(m_database.connection(), QStringLiteral("AQlb1"),
                                          DatasetKind::Query, QStringLiteral("lb1"), all);
    m_source = std::make_unique<DataSource>(m_dataset.get(), QStringLiteral("DSlb1"));
    m_dataset->setSql(QStringLiteral("SELECT * FROM lb1 ORDER BY id"));
}

TableData::~TableData()
{
    m_source.reset();
    m_dataset.reset();
    m_database.connection().close();
}

void TableData::add(const QVariantList& values)
{
    QStringList names;
    QStringList marks;
    // Placeholders ?1 to ?n follow m_fields, so values must match in count and order; id is left
    // to autoincrement.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        names.append(m_fields[i].name);
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    m_database.connection().execute(
        QStringLiteral("INSERT INTO lb1 (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')),
        values);
}

void TableData::open()
{
    m_dataset->close();
    m_dataset->open();
}
