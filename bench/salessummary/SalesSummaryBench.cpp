// Times the sales summary over 200,000 sales history rows (about 2,000 models), once
// with no box ticked and once with all five grouping boxes ticked, beside one
// INSERT INTO xshz ... SELECT ... GROUP BY of the same groups through the engine's own
// calls, and checks that both give the same groups and sums; then "统计所有销售记录"
// beside a plain program stepping through the same rows. Same encrypted file, same
// indexes, same filters.
//
//   bench_salessummary [folder]   generates the file once into folder, then runs

#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "purchase/AnalysisKit.h"
#include "sales/Unitxshz1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "shell/Settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int HistoryRows = 200000;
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
    for (int i = 0; i < HistoryRows; ++i) {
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

std::unique_ptr<Dataset> dataset(Connection& c, const char* table)
{
    const TableDef& def = *FindTable(QLatin1String(table));
    return std::make_unique<Dataset>(c, def.dataset, def.kind, def.table, def.fields);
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- through the layer: the form's run, without the form

double layerSummary(Connection& c, bool allBoxes, int* groups)
{
    auto history = dataset(c, "xsfx");
    auto work = dataset(c, "xshz");
    const SummaryWorkSpec workLayout{.historyTable = QStringLiteral("xsfx"),
                                     .columns = SalesSummaryColumns()};
    const SummaryRequest r = request(allBoxes);
    QElapsedTimer timer;
    timer.start();
    {
        Transaction t(c);
        SelectSummarySource(*history, workLayout, r);
        *groups = FoldIntoWorkTable(*history, *work, workLayout, r);
        t.commit();
    }
    work->reopenWith(QStringLiteral("SELECT * FROM xshz ") + BrandModelOrder());
    const AnalysisTotals totals = AnalysisTotals::of(*work);
    (void)totals;
    return double(timer.nsecsElapsed()) / 1e6;
}

double layerStatistics(Connection& c)
{
    QElapsedTimer timer;
    timer.start();
    const CategoryTotals totals = CountCategories(c, QStringLiteral("xsfx"));
    (void)totals;
    return double(timer.nsecsElapsed()) / 1e6;
}

// ---- the plain program

double plainSummary(sqlite3* db, bool allBoxes, int* groups)
{
    const char* grouping = allBoxes ? "gg, jsr, lb, pp, ck, ghs" : "gg";
    const std::string sql =
        std::string(
            "INSERT INTO xshz (dh, gg, dw, sl, dj, zk, je, ys, pz, bz, lb, pp, ghs, ck, jsr, "
            "kdrq, lr) SELECT dh, gg, dw, sum(sl), CASE WHEN count(*) = 1 THEN dj ELSE "
            "CAST(round(sum(je) / sum(sl)) AS INTEGER) END, zk, sum(je), ys, pz, bz, ") +
        (allBoxes ? "lb, pp, ghs, ck, jsr" : "'不限', '不限', '不限', '不限', '不限'") +
        ", '不限', sum(lr) FROM xsfx WHERE gg LIKE ? ESCAPE '\\'" +
        (allBoxes ? " AND jsr = ? AND lb = ? AND pp = ? AND ck = ? AND ghs = ?" : "") +
        " GROUP BY " + grouping;
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM xshz", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    std::vector<std::string> params{"%%"};
    if (allBoxes) {
        for (const QString& s :
             {Handlers[0], QStringLiteral("手机"), Brands[0], Warehouses[0], Customers[0]}) {
            params.push_back(s.toStdString());
        }
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        sqlite3_bind_text(stmt, int(i + 1), params[i].data(), int(params[i].size()), SQLITE_STATIC);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    *groups = sqlite3_changes(db);
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return double(timer.nsecsElapsed()) / 1e6;
}

double plainStatistics(sqlite3* db)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT lb, sl, je FROM xsfx", -1, &stmt, nullptr);
    double quantity = 0;
    long long amount = 0;
    std::string last;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        last.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    std::size_t(sqlite3_column_bytes(stmt, 0)));
        quantity += sqlite3_column_double(stmt, 1);
        amount += sqlite3_column_int64(stmt, 2);
    }
    sqlite3_finalize(stmt);
    (void)quantity;
    (void)amount;
    return double(timer.nsecsElapsed()) / 1e6;
}

// ---- the groups either run left in xshz, for the comparison

struct Group {
    std::string key; // gg lb pp ghs ck jsr kdrq
    double sl = 0;
    long long je = 0;
    long long lr = 0;
    long long dj = 0;
};

std::vector<Group> groupsIn(sqlite3* db)
{
    std::vector<Group> groups;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT gg || '|' || lb || '|' || pp || '|' || ghs || '|' || ck || '|' || "
                       "jsr || '|' || kdrq, sl, je, lr, dj FROM xshz ORDER BY 1",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        groups.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                          sqlite3_column_double(stmt, 1), sqlite3_column_int64(stmt, 2),
                          sqlite3_column_int64(stmt, 3), sqlite3_column_int64(stmt, 4)});
    }
    sqlite3_finalize(stmt);
    return groups;
}

// The same groups with the same sums; the average price may differ by the last unit
// of rounding between the two divisions.
bool sameGroups(const std::vector<Group>& a, const std::vector<Group>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || std::abs(a[i].sl - b[i].sl) > 1e-9 || a[i].je != b[i].je ||
            a[i].lr != b[i].lr || std::llabs(a[i].dj - b[i].dj) > 1) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString folder = args.size() > 1
                               ? QDir(args[1]).absolutePath()
                               : QDir::temp().filePath(QStringLiteral("quendra-bench-sales"));
    QDir().mkpath(folder);
    const Settings settings = LoadSettings(folder);
    const QByteArray key = settings.DatabasePassword.toUtf8();
    const QString path = QDir(folder).filePath(QStringLiteral("sales-summary.mdb"));
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
        generate(path, key);
    }

    Connection c;
    c.open(path, key);
    EnsureIndexes(c);
    sqlite3* plain = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(plain, key.constData(), int(key.size()));
    sqlite3_exec(plain, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);

    const int rounds = 5;
    bool identical = true;
    for (bool allBoxes : {false, true}) {
        std::vector<double> layer;
        std::vector<double> base;
        int layerGroups = 0;
        int plainGroups = 0;
        for (int i = 0; i < rounds; ++i) {
            layer.push_back(layerSummary(c, allBoxes, &layerGroups));
            const std::vector<Group> folded = groupsIn(plain);
            base.push_back(plainSummary(plain, allBoxes, &plainGroups));
            if (i == 0 && !sameGroups(folded, groupsIn(plain))) {
                identical = false;
                std::printf("summary (%s): the fold and GROUP BY differ\n",
                            allBoxes ? "all boxes" : "no box");
            }
        }
        const double l = median(layer);
        const double p = median(base);
        std::printf(
            "summary (%s): layer %8.1f ms (%d groups), plain sqlite3 %8.1f ms (%d groups)\n",
            allBoxes ? "all boxes" : "no box", l, layerGroups, p, plainGroups);
        std::printf("ratio sales summary (%s): %.2f (goal: at most 2)\n",
                    allBoxes ? "all boxes" : "no box", p > 0 ? l / p : 0.0);
    }
    std::printf("summary results identical: %s\n", identical ? "yes" : "no");
    std::vector<double> layer;
    std::vector<double> base;
    for (int i = 0; i < rounds; ++i) {
        layer.push_back(layerStatistics(c));
        base.push_back(plainStatistics(plain));
    }
    const double l = median(layer);
    const double p = median(base);
    std::printf("statistics of all sales records: layer %8.1f ms, plain sqlite3 %8.1f ms\n", l, p);
    std::printf("ratio statistics of all sales records: %.2f (goal: at most 1.5)\n",
                p > 0 ? l / p : 0.0);
    c.execute(QStringLiteral("DELETE FROM xshz"));
    sqlite3_close(plain);
    return identical ? 0 : 1;
}
