// Times the stock alarm and the code replacement on a file of 200,000 stock rows and
// 5,000 products, each beside a plain program that does the same work through the
// engine's own calls (prepared, bound, one transaction), on the same encrypted file
// with the same indexes; the alarm's work rows must come out identical on both sides.
//
//   bench_stock [folder]      generate the file (once) into folder/stock, then run
//   bench_stock --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "StockFile.h"

#include "stock/SerialRename.h"
#include "stock/StockAlarm.h"

#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/AnalysisKit.h"

#include "data/Connection.h"
#include "shell/ProgramFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include "data/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// ---- the engine's own calls

class Plain
{
public:
    Plain(const QString& path, const QByteArray& key)
    {
        m_db = OpenPlainHandle(path, key, Connection::CacheKiB);
    }
    ~Plain() { sqlite3_close(m_db); }
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(m_db));
            std::exit(1);
        }
        return stmt;
    }
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

void step(sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", sqlite3_sql(s), sqlite3_errmsg(sqlite3_db_handle(s)));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt* s, int i, const std::string& text)
{
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

std::string text(sqlite3_stmt* s, int c)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, c))) : std::string();
}

std::string code(int row)
{
    return StockFileCode(row);
}

// ---- the stock alarm

// Every kcbj row as text, in listed order.
std::vector<std::string> alarmRows(Plain& p)
{
    std::vector<std::string> rows;
    sqlite3_stmt* s = p.prepare("SELECT xh, lb, pp, ck, dw, zk, xc, je, jj, sx, xx, kcfx FROM kcbj "
                                "ORDER BY xc DESC, id");
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 12; ++c) {
            row += text(s, c) + '|';
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    return rows;
}

double layerAlarm(TDM1& dm)
{
    QElapsedTimer timer;
    timer.start();
    RunStockAlarm(dm.ADOC1, AlarmFilter{});
    dm.AQkcbj1->reopenWith(QStringLiteral("SELECT * FROM kcbj order by xc desc, id"));
    const AnalysisTotals totals = AnalysisTotals::of(*dm.AQkcbj1, QStringLiteral("xc"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (totals.quantity < 0) {
        std::printf("?");
    }
    return ms;
}

double plainAlarm(Plain& p)
{
    struct Group {
        std::string xh, dw, verdict;
        double zk;
        long long xc, je, jj, sx, xx;
    };
    QElapsedTimer timer;
    timer.start();
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> index;
    sqlite3_stmt* s = p.prepare(
        "SELECT k.gg, k.dw, k.zk, k.sl, k.dj, k.je, s.sx, s.xx FROM kcfx k LEFT JOIN spsz s "
        "ON s.xh = k.gg AND s.lb = k.lb AND s.pp = k.pp "
        "WHERE k.gg LIKE '%%' ORDER BY k.id");
    const auto verdict = [](Group& g) {
        g.verdict = QStringLiteral("%1").arg(AlarmVerdict(g.xc, g.sx, g.xx)).toStdString();
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string xh = text(s, 0);
        const double sl = sqlite3_column_double(s, 3);
        const long long je = sqlite3_column_int64(s, 5);
        const auto found = index.find(xh);
        if (found == index.end()) {
            Group g{xh,
                    text(s, 1),
                    {},
                    sqlite3_column_double(s, 2),
                    std::llrint(sl),
                    je,
                    sqlite3_column_int64(s, 4),
                    sqlite3_column_int64(s, 6),
                    sqlite3_column_int64(s, 7)};
            index.emplace(xh, groups.size());
            groups.push_back(std::move(g));
        } else {
            Group& g = groups[found->second];
            g.xc = std::llrint(double(g.xc) + sl);
            g.je += je;
            g.jj = g.xc == 0 ? 0 : std::llround(double(g.je) / double(g.xc));
        }
    }
    sqlite3_finalize(s);
    p.exec("BEGIN");
    p.exec("DELETE FROM kcbj");
    sqlite3_stmt* insert = p.prepare("INSERT INTO kcbj (xh, lb, pp, ck, dw, zk, xc, je, jj, sx, "
                                     "xx, kcfx) VALUES (?, '不限', '不限', '不限', ?, ?, ?, ?, ?, "
                                     "?, ?, ?)");
    for (Group& g : groups) {
        verdict(g);
        sqlite3_reset(insert);
        bindText(insert, 1, g.xh);
        bindText(insert, 2, g.dw);
        sqlite3_bind_double(insert, 3, g.zk);
        sqlite3_bind_int64(insert, 4, g.xc);
        sqlite3_bind_int64(insert, 5, g.je);
        sqlite3_bind_int64(insert, 6, g.jj);
        sqlite3_bind_int64(insert, 7, g.sx);
        sqlite3_bind_int64(insert, 8, g.xx);
        bindText(insert, 9, g.verdict);
        step(insert);
    }
    sqlite3_finalize(insert);
    p.exec("COMMIT");
    long long total = 0;
    sqlite3_stmt* list = p.prepare("SELECT * FROM kcbj ORDER BY xc DESC, id");
    while (sqlite3_step(list) == SQLITE_ROW) {
        total = std::llrint(double(total) + sqlite3_column_double(list, 10));
    }
    sqlite3_finalize(list);
    return double(timer.nsecsElapsed()) / 1e6 + (total < 0 ? 1 : 0);
}

// ---- the code replacement

// One code replacement as the rename form runs it: the writes, then the open datasets
// brought up to date.
double layerRenameOnce(TDM1& dm, const QString& from, const QString& to)
{
    // The analysis by code, as the rename form finds it.
    dm.AQkcfx1->reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ch LIKE ? order by pp,gg"),
                           {from});
    const qlonglong id = dm.AQkcfx1->rowId(0);
    QElapsedTimer timer;
    timer.start();
    const QStringList changed = RenameSerialCode(dm.ADOC1, from, to, id);
    ShowRenameInDatasets(dm.datasets(), changed, to, id);
    return double(timer.nsecsElapsed()) / 1e6;
}

double plainRenameOnce(Plain& p, const std::string& from, const std::string& to)
{
    sqlite3_stmt* find = p.prepare("SELECT id FROM kcfx WHERE ch = ?");
    bindText(find, 1, from);
    sqlite3_step(find);
    const long long id = sqlite3_column_int64(find, 0);
    sqlite3_finalize(find);
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    for (const CodeColumn& c : SerialCodeColumns()) {
        const std::string sql = "UPDATE " + c.table.toString().toStdString() + " SET " +
                                c.column.toString().toStdString() + " = ? WHERE " +
                                c.column.toString().toStdString() + " = ?";
        sqlite3_stmt* s = p.prepare(sql.c_str());
        bindText(s, 1, to);
        bindText(s, 2, from);
        step(s);
        sqlite3_finalize(s);
    }
    sqlite3_stmt* s = p.prepare("UPDATE kcfx SET ch = ? WHERE id = ?");
    bindText(s, 1, to);
    sqlite3_bind_int64(s, 2, id);
    step(s);
    sqlite3_finalize(s);
    p.exec("COMMIT");
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each side renames a code and then, untimed, back, so the file stays as generated.
double layerRename(TDM1& dm, int row)
{
    const QString oldCode = QString::fromStdString(code(row));
    const QString newCode = QStringLiteral("N") + oldCode;
    const double ms = layerRenameOnce(dm, oldCode, newCode);
    layerRenameOnce(dm, newCode, oldCode);
    return ms;
}

double plainRename(Plain& p, int row)
{
    const std::string oldCode = code(row);
    const double ms = plainRenameOnce(p, oldCode, "N" + oldCode);
    plainRenameOnce(p, "N" + oldCode, oldCode);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The data module opens the settings' file of its program folder: a folder of its own
    // inside the run's, so that the folder may hold the other benchmarks' files too.
    const QString folder =
        QDir(BenchFolder(QStringLiteral("quendra-bench-stock"))).filePath(QStringLiteral("stock"));
    QDir().mkpath(folder);
    const BenchFile file = PrepareBenchFile(folder, QString(), StockFileMaker());
    const QString& path = file.path;
    const QByteArray& key = file.key;
    setProgramFolderForTests(folder);
    TDM1 dm;
    if (!dm.DataModuleCreate()) {
        return 1;
    }
    Plain plain(path, key);

    const int rounds = BenchSize(3, 1);
    double layerA = 0, plainA = 0;
    bool same = true;
    for (int i = 0; i < rounds; ++i) {
        layerA += layerAlarm(dm) / rounds;
        const std::vector<std::string> byLayer = alarmRows(plain);
        plainA += plainAlarm(plain) / rounds;
        same = same && alarmRows(plain) == byLayer && !byLayer.empty();
    }
    std::printf("stock alarm, %d rows: layer %8.1f ms, plain sqlite3 %8.1f ms, rows %s\n",
                StockFileRows(), layerA, plainA, same ? "identical" : "DIFFERENT");

    // A single rename is a few milliseconds of disk writes: the median of several runs,
    // so that another program's disk traffic in one of them does not decide the ratio.
    const int renames = BenchSize(9, 1);
    std::vector<double> layerRuns, plainRuns;
    for (int i = 0; i < renames; ++i) {
        // Handsets (category 手机) with serial, history and sales rows.
        layerRuns.push_back(layerRename(dm, 60 * i + 1200));
        plainRuns.push_back(plainRename(plain, 60 * i + 1230));
    }
    const auto median = [](std::vector<double> runs) {
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    const double layerR = median(layerRuns);
    const double plainR = median(plainRuns);
    std::printf("serial rename (median):   layer %8.1f ms, plain sqlite3 %8.1f ms\n", layerR,
                plainR);
    PrintRatio("stock alarm", layerA, plainA, 2);
    PrintRatio("serial rename", layerR, plainR, 1.5);
    return same ? 0 : 2;
}
