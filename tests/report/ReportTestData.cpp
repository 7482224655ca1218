#include "ReportTestData.h"

namespace
{

const QStringList Schema = {
    QStringLiteral("CREATE TABLE spsz (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " lb TEXT NOT NULL DEFAULT '', pp TEXT NOT NULL DEFAULT '',"
                   " xh TEXT NOT NULL DEFAULT '', dw TEXT NOT NULL DEFAULT '',"
                   " jj INTEGER NOT NULL DEFAULT 0, sl REAL NOT NULL DEFAULT 0)")};

} // namespace

ProductData::ProductData() : m_database(Schema)
{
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
    m_source.reset();
    m_dataset.reset();
    connection().close();
}

void ProductData::add(const QString& lb, const QString& pp, const QString& xh, std::int64_t jj)
{
    connection().execute(
        QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj) VALUES (?1, ?2, ?3, '台', ?4)"),
        {lb, pp, xh, qint64(jj)});
}

QString numberedModel(int n)
{
    return QStringLiteral("型号%1").arg(n, 4, 10, QLatin1Char('0'));
}

void ProductData::addNumbered(int count)
{
    Transaction transaction(connection());
    for (int n = 1; n <= count; ++n) {
        add(QStringLiteral("手机"), QStringLiteral("品牌甲"), numberedModel(n),
            std::int64_t(n) * 12500);
    }
    transaction.commit();
}

void ProductData::open()
{
    m_dataset->close();
    m_dataset->open();
}
