// Times the sales summary over 200,000 sales history rows (about 2,000 models), once
// with no box ticked and once with all five grouping boxes ticked, beside one
// INSERT INTO xshz ... SELECT ... GROUP BY of the same groups through the engine's own
// calls, and checks that both give the same groups and sums and that the fold is the
// search once per history row; then "统计所有销售记录"
// beside a plain program stepping through the same rows. Same encrypted file, same
// indexes, same filters.
//
//   bench_salessummary [folder]   generates the file once into folder, then runs
//   bench_salessummary --small   once at a small size in a temporary folder, for the outcome only

#include "BenchKit.h"
#include "SummaryBench.h"

#include "sales/Unitxshz1.h"
#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "documents/AnalysisKit.h"

#include "data/Connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>

#include "data/Engine.h"

namespace
{

// History rows of the file (2,000 in a small run).
int historyRows()
{
    return BenchSize(200000, 2000);
}
constexpr int Models = 2000;

const QStringList Brands = {QStringLiteral("诺基亚"), QStringLiteral("摩托罗拉"),
                            QStringLiteral("三星"), QStringLiteral("索尼爱立信"),
                            QStringLiteral("飞毛腿")};
const QStringList Warehouses = {QStringLiteral("一号仓"), QStringLiteral("二号仓"),
                                QStringLiteral("三号仓")};
const QStringList Customers = {QStringLiteral("张三"), QStringLiteral("李四"),
                               QStringLiteral("王五"), QStringLiteral("赵六")};
const QStringList Handlers = {QStringLiteral("李明"), QStringLiteral("王芳")};

void generate(const QString& path, const QByteArray& key)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Connection c;
    c.open(path, key);
    EnsureIndexes(c);
    QRandomGenerator random(11);
    const QStringList categories = {QStringLiteral("手机"),   QStringLiteral("CDMA机"),
                                    QStringLiteral("小灵通"), QStringLiteral("电话机"),
                                    QStringLiteral("SIM卡"),  QStringLiteral("配件")};
    Transaction t(c);
    for (int i = 0; i < historyRows(); ++i) {
        const int model = int(random.bounded(Models));
        const double sl = model % 3 == 0 ? 1 : double(1 + random.bounded(5)) / 2;
        const qlonglong dj = qlonglong(10000) * (50 + model % 900);
        const qlonglong je = qlonglong(double(dj) * sl);
        c.execute(QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, "
                                 "zk, ch, ck, kdrq, jsr, lr, yghs, pz) VALUES (?, ?, ?, ?, ?, ?, "
                                 "'台', ?, ?, '黑色', ?, 100, ?, ?, ?, ?, ?, '华强通讯', '标配')"),
                  {QStringLiteral("XSCK2026%1-%2").arg(1000 + i / 50).arg(i % 50),
                   QStringLiteral("型号%1").arg(model, 4, 10, QLatin1Char('0')), sl, dj, je,
                   QStringLiteral("摘要%1").arg(i % 17), categories[model % 6],
                   Brands[model % Brands.size()], Customers[int(random.bounded(Customers.size()))],
                   QStringLiteral("IMEI%1").arg(i, 12, 10, QLatin1Char('0')),
                   Warehouses[int(random.bounded(Warehouses.size()))],
                   QStringLiteral("2026-%1-%2")
                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                   Handlers[int(random.bounded(Handlers.size()))], je / 10});
    }
    t.commit();
}

// The five dimensions in the form's order, all ticked or none; the ticked values are
// the first of each list.
SummaryRequest request(bool allBoxes)
{
    SummaryRequest r;
    r.dimensions = {{QStringLiteral("jsr"), allBoxes, Handlers[0]},
                    {QStringLiteral("lb"), allBoxes, QStringLiteral("手机")},
                    {QStringLiteral("pp"), allBoxes, Brands[0]},
                    {QStringLiteral("ck"), allBoxes, Warehouses[0]},
                    {QStringLiteral("ghs"), allBoxes, Customers[0]}};
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchFile file = PrepareBenchFile(
        BenchFolder(QStringLiteral("quendra-bench-sales")), QStringLiteral("sales-summary.mdb"),
        {SmallRun() ? "sales summary, small" : "sales summary", generate});
    Connection c;
    c.open(file.path, file.key);
    EnsureIndexes(c);
    sqlite3* plain = OpenPlain(file);

    const SummaryBenchSpec benchSetup{
        .what = "sales summary",
        .workTable = QStringLiteral("xshz"),
        .workLayout = {.historyTable = QStringLiteral("xsfx"), .columns = SalesSummaryColumns()},
    };
    const bool identical = RunSummaryBench(
        c, plain, benchSetup, {{"no box", request(false)}, {"all boxes", request(true)}});
    RunStatisticsBench(c, plain, QStringLiteral("xsfx"), "statistics of all sales records");
    c.execute(QStringLiteral("DELETE FROM xshz"));
    sqlite3_close(plain);
    return identical ? 0 : 1;
}
