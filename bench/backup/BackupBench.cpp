// Times the backup and restore of a generated 200 MB database file side by side with
// `gzip -1` and `gzip -d` on the same file. Two files are generated through the engine:
// one under a key, as an encrypted database file looks to a compressor, and one without a
// key, of plain pages of rows with free space. The backup reads each as the tool does, the
// engine opening it first. Each step runs three times; the best time counts. The
// component works on every core the process may use (limit them with taskset).
//
//   bench_backup [folder] [megabytes]      default: a temporary folder, 200
//   bench_backup --small   4 MB once each, for the restored file's check only
#include "backup/BackupFile.h"
#include "backup/BlockPool.h"
#include "data/Connection.h"
#include "data/Engine.h"
#include "shell/Processors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace
{

// Runs of each step (one in a small run).
int runs = 3;
bool small = false;
// Blocks are deflated and inflated on every core against gzip's one.
constexpr double kGoal = 0.5;

// The key of the encrypted file; the plain one has none.
const QByteArray kKey = "bench-key";

// A database file of the shop's format through the engine, of about `bytes`: rows of
// random bytes under the key (as an encrypted file looks to a compressor, whatever it
// holds), or rows of text without a key (pages of rows with free space).
bool generate(const QString& path, qint64 bytes, bool encrypted)
{
    QFile::remove(path);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                KeyHandle(db, encrypted ? kKey : QByteArray(), Connection::PageSize) &&
                sqlite3_exec(db, "CREATE TABLE rows(id INTEGER PRIMARY KEY, v BLOB); BEGIN;",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    made = made && sqlite3_prepare_v2(db, "INSERT INTO rows(v) VALUES (?)", -1, &insert, nullptr) ==
                       SQLITE_OK;
    std::mt19937_64 random(20230517);
    QByteArray row;
    for (qint64 written = 0, n = 0; made && written < bytes; ++n) {
        row.clear();
        if (encrypted) {
            // Small enough to stay on its page: no overflow pages of free space.
            row.resize(896);
            auto* words = reinterpret_cast<quint64*>(row.data());
            for (int i = 0; i < 896 / 8; ++i) {
                words[i] = random();
            }
        } else {
            row = "XSCK20230517-" + QByteArray::number(n % 9973) + "\x1f" + "NK" +
                  QByteArray::number(random() % 9000 + 1000) + "\x1f" +
                  QByteArray::number(random() % 100000) + ".00\x1fyz";
        }
        made = sqlite3_bind_blob(insert, 1, row.constData(), int(row.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK &&
               sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
        written += row.size() + 8;
    }
    sqlite3_finalize(insert);
    made = made && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

double bestSeconds(const std::function<bool()>& step)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step()) {
            return -1;
        }
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

bool gzip(const QStringList& arguments, const QString& input, const QString& output)
{
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(output);
    process.start(QStringLiteral("gzip"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void readThrough(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.read(1 << 20).isEmpty()) {
        }
    }
}

bool sameContent(const QString& a, const QString& b)
{
    QFile x(a);
    QFile y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size()) {
        return false;
    }
    while (!x.atEnd()) {
        if (x.read(1 << 20) != y.read(1 << 20)) {
            return false;
        }
    }
    return true;
}

bool runOne(const QString& folder, const char* what, const char* kind, bool encrypted, qint64 bytes)
{
    const QDir dir(folder);
    const QString database = dir.filePath(QStringLiteral("backup-bench.mdb"));
    const QString archive = dir.filePath(QStringLiteral("bench.bck"));
    const QString restoreDir = dir.filePath(QStringLiteral("restored"));
    const QString gz = dir.filePath(QStringLiteral("bench.gz"));
    const QString gunzipped = dir.filePath(QStringLiteral("gunzipped.mdb"));
    QDir().mkpath(restoreDir);

    std::printf("\n%s: %lld MB\n", what, static_cast<long long>(bytes >> 20));
    if (!generate(database, bytes, encrypted)) {
        std::printf("  cannot write %s\n", qPrintable(database));
        return false;
    }
    readThrough(database);

    TBackupFile component;
    // Read as the engine opens it, as the tool does.
    component.setDatabase(database, encrypted ? kKey : QByteArray());
    component.OnError = [](TBackupFile&, int, const QString& text) {
        std::printf("  error: %s\n", qPrintable(text));
    };
    const double backup = bestSeconds([&] { return component.BackupFiles({database}, archive); });
    const int percent = component.CompressionPercent();
    const double restore =
        bestSeconds([&] { return component.RestoreArchive(archive, restoreDir); });
    const double gzipTime = bestSeconds([&] {
        return gzip({QStringLiteral("-1"), QStringLiteral("-c")}, database, gz);
    });
    const double gunzipTime = bestSeconds([&] {
        return gzip({QStringLiteral("-d"), QStringLiteral("-c")}, gz, gunzipped);
    });
    if (backup < 0 || restore < 0 || gzipTime < 0 || gunzipTime < 0) {
        std::printf("  a step failed\n");
        return false;
    }
    const bool same = sameContent(database, restoreDir + QStringLiteral("/backup-bench.mdb"));
    const double mb = double(bytes) / (1 << 20);
    std::printf("  %-22s %8.3f s %8.1f MB/s   archive %lld bytes (compression %d %%)\n", "backup",
                backup, mb / backup, static_cast<long long>(QFileInfo(archive).size()), percent);
    std::printf("  %-22s %8.3f s %8.1f MB/s   gz %lld bytes\n", "gzip -1", gzipTime, mb / gzipTime,
                static_cast<long long>(QFileInfo(gz).size()));
    std::printf("  %-22s %8.3f s %8.1f MB/s   %s\n", "restore", restore, mb / restore,
                same ? "restored file identical" : "RESTORED FILE DIFFERS");
    std::printf("  %-22s %8.3f s %8.1f MB/s\n", "gzip -d", gunzipTime, mb / gunzipTime);
    const char* judged = small ? ", small run: not judged" : "";
    std::printf("ratio backup %s: %.2f (goal: at most %g)%s\n", kind, backup / gzipTime, kGoal,
                judged);
    std::printf("ratio restore %s: %.2f (goal: at most %g)%s\n", kind, restore / gunzipTime, kGoal,
                judged);
    for (const QString& f : {database, archive, gz, gunzipped}) {
        QFile::remove(f);
    }
    QDir(restoreDir).removeRecursively();
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // A small run: 4 MB once each, for the restored file's check only (the test command's).
    small = args.removeAll(QStringLiteral("--small")) > 0;
    if (small) {
        runs = 1;
    }
    QTemporaryDir temp;
    const QString folder = args.size() > 1 ? args.at(1) : temp.path();
    const qint64 megabytes = args.size() > 2 ? args.at(2).toLongLong() : small ? 4 : 200;
    QDir().mkpath(folder);
    std::printf("backup benchmark in %s, best of %d runs\n", qPrintable(folder), runs);
    std::printf("%d cores for the component\n", ProcessorsAvailable());
    bool ok =
        runOne(folder, "encrypted database (random pages)", "random pages", true, megabytes << 20);
    ok = runOne(folder, "plain database (rows and free space)", "plain pages", false,
                megabytes << 20) &&
         ok;
    return ok ? 0 : 1;
}
