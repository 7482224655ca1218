// Times the data module's start (connect and open all 46 datasets) on a large
// generated database, side by side with a plain program that steps through the
// same rows with the engine's own calls. Each side runs in a child process of its
// own, so its peak memory is its own.
//
//   bench_datamodule [folder]      generate (once) into folder, then run both sides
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

// Fills a table with rows of plausible values for every column.
void fill(Connection& c, const TableDef& table, int count)
{
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : table.fields) {
        if (f.type != FieldType::AutoNumber) {
            columns << f.name;
            marks << QStringLiteral("?");
        }
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.table, columns.join(u','), marks.join(u','));
    QRandomGenerator random(42);
    Transaction tx(c);
    for (int i = 0; i < count; ++i) {
        QVariantList values;
        for (const FieldDef& f : table.fields) {
            switch (f.type) {
            case FieldType::AutoNumber:
                continue;
            case FieldType::Text:
                values
                    << (f.name == QLatin1String("kdrq")
                            ? QStringLiteral("2026-%1-%2")
                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1诺基亚%2").arg(f.name).arg(random.bounded(5000)));
                break;
            case FieldType::Money:
                values << qlonglong(random.bounded(50000000));
                break;
            case FieldType::Real:
                values << double(1 + random.bounded(100));
                break;
            case FieldType::Integer:
                values << qlonglong(random.bounded(1000));
                break;
            }
        }
        c.execute(sql, values);
    }
    tx.commit();
}

void generate(const QString& path, const QByteArray& key)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Connection c;
    c.open(path, key);
    struct Share {
        const char* table;
        int rows;
    };
    // About 300,000 history rows, 50,000 stock rows and 100,000 journal rows.
    const Share shares[] = {
        {"cgfx", 90000},  {"xsfx", 120000}, {"ctfx", 20000},  {"xtfx", 20000},  {"dbfx", 30000},
        {"djfx", 20000},  {"kcfx", 50000},  {"chgz", 50000},  {"fkmxz", 30000}, {"skmxz", 40000},
        {"tkmxz", 10000}, {"flmxz", 10000}, {"txmxz", 10000}, {"cgzwz", 10000}, {"cgzwc", 30000},
        {"xszwz", 15000}, {"xszwc", 40000},
    };
    for (const Share& s : shares) {
        fill(c, *FindTable(QString::fromLatin1(s.table)), s.rows);
        std::fprintf(stderr, "  %s: %d rows\n", s.table, s.rows);
    }
}

int runPlain(const QString& path, const QByteArray& key)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, key.constData(), int(key.size()));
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
        generate(path, settings.DatabasePassword.toUtf8());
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
    std::printf("ratio: %.2f (goal: at most 1.5)\n", plain.ms > 0 ? dm.ms / plain.ms : 0.0);
    return 0;
}
