// Times the data module's start (connect and open all 46 datasets) on a large
// generated database, side by side with a plain program that steps through the
// same rows with the engine's own calls. Each side runs in a child process of its
// own, so its peak memory is its own.
//
//   bench_datamodule [folder]      generate (once) into folder, then run both sides
#include "LargeDatabase.h"

#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

namespace
{

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runPlain(const QString& path, const QByteArray& key)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    // Keyed as the layer's connection: the page size of files made now, else the former.
    for (const int pageSize : {Connection::PageSize, Connection::FormerPageSize}) {
        sqlite3_close(db);
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (KeyHandle(db, key, pageSize)) {
            break;
        }
    }
    long long rows = 0;
    long long bytes = 0;
    for (const TableDef& table : SchemaTables()) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = (QStringLiteral("select*from ") + table.table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_TEXT:
                    bytes += sqlite3_column_bytes(stmt, i);
                    bytes += sqlite3_column_text(stmt, i)[0];
                    break;
                case SQLITE_FLOAT:
                    bytes += static_cast<long long>(sqlite3_column_double(stmt, i)) & 1;
                    break;
                default:
                    bytes += sqlite3_column_int64(stmt, i) & 1;
                }
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::printf("%lld %ld %lld %lld\n", timer.nsecsElapsed() / 1000, peakKilobytes(), rows, bytes);
    return 0;
}

int runDataModule(const QString& folder)
{
    setProgramFolderForTests(folder);
    QElapsedTimer timer;
    timer.start();
    TDM1 dm;
    if (!dm.DataModuleCreate()) {
        return 1;
    }
    long long rows = 0;
    for (Dataset* d : dm.datasets()) {
        rows += d->recordCount();
    }
    std::printf("%lld %ld %lld 0\n", timer.nsecsElapsed() / 1000, peakKilobytes(), rows);
    return 0;
}

struct Figures {
    double ms = 0;
    long kb = 0;
    long long rows = 0;
};

Figures runChild(const QString& mode, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, folder});
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
    if (child.exitCode() != 0 || parts.size() < 3) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode),
                     child.readAllStandardError().constData());
        return {};
    }
    return {parts[0].toDouble() / 1000.0, parts[1].toLong(), parts[2].toLongLong()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 &&
        (args[1] == QLatin1String("--plain") || args[1] == QLatin1String("--dm"))) {
        const Settings settings = LoadSettings(args[2]);
        if (args[1] == QLatin1String("--plain")) {
            return runPlain(DatabasePath(settings, args[2]), settings.DatabasePassword.toUtf8());
        }
        return runDataModule(args[2]);
    }
    const QString folder = args.size() > 1
                               ? QDir(args[1]).absolutePath()
                               : QDir::temp().filePath(QStringLiteral("quendra-bench-dm"));
    QDir().mkpath(folder);
    const Settings settings = LoadSettings(folder);
    const QString path = DatabasePath(settings, folder);
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
        GenerateLargeDatabase(path, settings.DatabasePassword.toUtf8());
    }
    // Warm the file cache once so both sides read from memory.
    runChild(QStringLiteral("--plain"), folder);
    const int rounds = 3;
    Figures plain;
    Figures dm;
    for (int i = 0; i < rounds; ++i) {
        const Figures p = runChild(QStringLiteral("--plain"), folder);
        const Figures d = runChild(QStringLiteral("--dm"), folder);
        plain.ms += p.ms / rounds;
        dm.ms += d.ms / rounds;
        plain.kb = std::max(plain.kb, p.kb);
        dm.kb = std::max(dm.kb, d.kb);
        plain.rows = p.rows;
        dm.rows = d.rows;
    }
    std::printf("rows: plain %lld, data module %lld\n", plain.rows, dm.rows);
    std::printf("plain sqlite3 step-through: %8.1f ms, peak %ld KiB\n", plain.ms, plain.kb);
    std::printf("DataModuleCreate (46 sets): %8.1f ms, peak %ld KiB\n", dm.ms, dm.kb);
    std::printf("ratio DataModuleCreate: %.2f (goal: at most 1.5)\n",
                plain.ms > 0 ? dm.ms / plain.ms : 0.0);
    return 0;
}
