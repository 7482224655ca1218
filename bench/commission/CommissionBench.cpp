// Times the batch commission of a payroll document of 100 staff over 200,000 sales history
// rows through the payroll rules (one pass over the range folded per handler, then the
// 100 line changes in one transaction), side by side with a plain program that runs the
// same SELECT and the 100 updates through the engine's own calls, on copies of the
// start-up benchmark's large file with the same indexes. The batch's results are checked
// against the per-line algorithm (one query per line), which is not timed.
//
//   bench_commission [folder]   generate the large file (once) into folder, then run
//   bench_commission --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"

#include "accounts/PayrollRules.h"
#include "core/Schema.h"

#include "data/Connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include "data/Engine.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int Staff = 100;
// Sales rows of the run (2,000 in a small run).
int salesRows()
{
    return BenchSize(200000, 2000);
}
const QString Number = QStringLiteral("ZYGZ20261231-B1");
const QDate From(2026, 1, 1);
const QDate To(2026, 12, 31);

QString staffName(int i)
{
    return QStringLiteral("员工%1").arg(i, 3, 10, QLatin1Char('0'));
}

// A copy of the large file with 200,000 sales rows of 100 handlers (one in ten not
// earning commission, some outside the range) and a payroll document's 100 "dz" lines.
void prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    QFile::remove(work);
    QFile::copy(large, work);
    Connection c;
    c.open(work, key);
    EnsureIndexes(c);
    Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM xsfx"));
    for (int i = 0; i < salesRows(); ++i) {
        const QDate date = QDate(2025, 12, 1).addDays(i % 400);
        const double sl = (i % 7 == 0) ? 2.5 : double(1 + i % 3);
        c.execute(
            QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, lr, ch, ck, kdrq, jsr, "
                           "tcbj, lb, pp) VALUES (?, 'N95', ?, 10000000, ?, ?, ?, '一号仓', "
                           "?, ?, ?, '手机', '诺基亚')"),
            {QStringLiteral("XSCK%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(i % 50),
             sl, qlonglong(sl * 12345678), qlonglong(sl * 1234567), QStringLiteral("IMEI%1").arg(i),
             date.toString(Qt::ISODate), staffName((i * 37) % Staff),
             i % 10 == 0 ? QStringLiteral("否") : QStringLiteral("是")});
    }
    for (int i = 0; i < Staff; ++i) {
        c.execute(QStringLiteral("INSERT INTO ygzwc (dh, ygxm, ygxb, jbgz, yjje, gsqk, bj) "
                                 "VALUES (?, ?, '男', 30000000, 30000000, 30000000, 'dz')"),
                  {Number, staffName(i)});
    }
    t.commit();
}

std::vector<qint64> lineIds(Connection& c)
{
    std::vector<qint64> ids;
    for (const QVariantList& row :
         c.rows(QStringLiteral("SELECT id FROM ygzwc WHERE dh = ? ORDER BY id"), {Number})) {
        ids.push_back(row[0].toLongLong());
    }
    return ids;
}

const CommissionRates Rates{.perUnit = Money::fromInt(5),
                            .salesRate = Money::fromDouble(1.5),
                            .profitRate = Money::fromDouble(12.5)};

bool addCommission(PayrollLine& line, Money c)
{
    line.ywtc += c;
    line.yjje += c;
    line.gsqk = line.yjje - line.sjje;
    return true;
}

double runLayer(Connection& c)
{
    const std::vector<qint64> ids = lineIds(c);
    QElapsedTimer timer;
    timer.start();
    const QHash<QString, SalesSums> sales = SalesByHandler(c, From, To);
    ChangePayrollLines(c, ids, [&sales](PayrollLine& l) {
        const auto found = sales.constFind(l.ygxm);
        return found != sales.constEnd() && found->rows > 0 &&
               addCommission(l, Commission(*found, Rates));
    });
    return double(timer.nsecsElapsed()) / 1e6;
}

// The per-line algorithm: one query per line. What the batch must equal.
std::vector<qint64> perLine(Connection& c)
{
    std::vector<qint64> result;
    for (const PayrollLine& l : ReadPayrollLines(c, lineIds(c))) {
        const SalesSums s = SalesOf(c, l.ygxm, From, To);
        result.push_back(s.rows > 0 ? Commission(s, Rates).units() : 0);
    }
    return result;
}

std::vector<qint64> commissions(Connection& c)
{
    std::vector<qint64> result;
    for (const PayrollLine& l : ReadPayrollLines(c, lineIds(c))) {
        result.push_back(l.ywtc.units());
    }
    return result;
}

// ---- the plain program

struct Sums {
    double q = 0;
    long long a = 0;
    long long p = 0;
    long long rows = 0;
};

long long plainCommission(const Sums& s)
{
    const __int128 d = __int128(100) * 10000;
    __int128 n = __int128(Rates.perUnit->units()) * std::llround(s.q) * d +
                 __int128(Rates.salesRate->units()) * s.a +
                 __int128(Rates.profitRate->units()) * s.p;
    const __int128 r = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return (long long)r;
}

double runPlain(const QString& path, const QByteArray& key)
{
    sqlite3* db = OpenPlain({path, key});
    // The line ids and names, untimed like the layer's.
    std::vector<std::pair<long long, std::string>> lines;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, ygxm FROM ygzwc WHERE dh = ? ORDER BY id", -1, &s,
                           nullptr);
        const std::string dh = Number.toStdString();
        sqlite3_bind_text(s, 1, dh.data(), int(dh.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            lines.emplace_back(sqlite3_column_int64(s, 0),
                               reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
    }
    QElapsedTimer timer;
    timer.start();
    std::unordered_map<std::string, Sums> byHandler;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT jsr, sl, je, lr FROM xsfx WHERE tcbj = '是' AND kdrq >= ? AND "
                       "kdrq <= ? order by dh, id",
                       -1, &select, nullptr);
    const std::string from = From.toString(Qt::ISODate).toStdString();
    const std::string to = To.toString(Qt::ISODate).toStdString();
    sqlite3_bind_text(select, 1, from.data(), int(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(select, 2, to.data(), int(to.size()), SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
        Sums& s = byHandler[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))];
        s.q = std::nearbyint(s.q + sqlite3_column_double(select, 1));
        s.a += sqlite3_column_int64(select, 2);
        s.p += sqlite3_column_int64(select, 3);
        ++s.rows;
    }
    sqlite3_finalize(select);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE ygzwc SET ywtc = ywtc + ?1, yjje = yjje + ?1, gsqk = yjje + ?1 - "
                       "sjje WHERE id = ?2",
                       -1, &update, nullptr);
    for (const auto& [id, name] : lines) {
        const auto found = byHandler.find(name);
        if (found == byHandler.end() || found->second.rows == 0) {
            continue;
        }
        sqlite3_reset(update);
        sqlite3_bind_int64(update, 1, plainCommission(found->second));
        sqlite3_bind_int64(update, 2, id);
        sqlite3_step(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    const BenchFile file = LargeBenchFile(folder);
    const QString& large = file.path;
    const QByteArray& key = file.key;
    const QString work = QDir(folder).filePath(QStringLiteral("commission-bench.mdb"));
    const QString plainWork = QDir(folder).filePath(QStringLiteral("commission-plain.mdb"));
    prepareCopy(large, work, key);
    QFile::remove(plainWork);
    QFile::copy(work, plainWork);

    bool identical = true;
    const int rounds = BenchSize(3, 1);
    double layer = 0;
    double plain = 0;
    for (int i = 0; i < rounds; ++i) {
        Connection c;
        c.open(work, key);
        const std::vector<qint64> before = commissions(c);
        const std::vector<qint64> expected = perLine(c);
        layer += runLayer(c) / rounds;
        const std::vector<qint64> after = commissions(c);
        for (std::size_t k = 0; k < after.size(); ++k) {
            identical = identical && after[k] - before[k] == expected[k];
        }
        plain += runPlain(plainWork, key) / rounds;
    }
    // The plain program wrote the same commissions.
    {
        Connection a;
        a.open(work, key);
        Connection b;
        b.open(plainWork, key);
        identical = identical && commissions(a) == commissions(b);
    }
    QFile::remove(work);
    QFile::remove(plainWork);
    std::printf("batch commission, %d staff over %d sales rows: layer %8.1f ms, plain sqlite3 "
                "%8.1f ms; results equal to the per-line algorithm: %s\n",
                Staff, salesRows(), layer, plain, identical ? "yes" : "NO");
    PrintRatio("batch commission", layer, plain, 2);
    return identical ? 0 : 1;
}
