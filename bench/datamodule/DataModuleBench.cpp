// Times the data module's start (connect and open all 46 datasets) on a large
// generated database, side by side with a plain program that opens the file as the
// connection does and steps through the same SQL with the engine's own calls. Each
// side runs in a child process of its own, so its peak memory is its own; what the
// data module holds per row is its peak less the plain program's.
//
//   bench_datamodule [folder] [times]   generate (once) into folder, then run both sides;
//                                       times > 1: every large table repeated that often
//   bench_datamodule --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"

#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "data/Engine.h"
#include <sys/resource.h>

#include <cstdio>

namespace
{

// The high-water mark of this process's own memory. (The rusage figure is not: across
// exec it keeps the parent's size at the fork.)
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                return line.mid(6).trimmed().split(' ').value(0).toLong();
            }
        }
    }
    return 0;
}

// Processor time of this process, apart from the machine's load.
long long cpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// The SQL text a dataset of the data module runs when it opens.
QByteArray datasetSql(const TableDef& table)
{
    return (table.kind == DatasetKind::Table ? QStringLiteral("SELECT * FROM ") + table.table
                                             : QStringLiteral("select*from ") + table.table)
        .toUtf8();
}

// The same figure on both sides, taken after the time: text bytes, integers, reals.
struct Checksum {
    long long texts = 0;
    long long integers = 0;
    double reals = 0;
};

int runPlain(const QString& path, const QByteArray& key)
{
    const long long cpuStart = cpuMicroseconds();
    QElapsedTimer timer;
    timer.start();
    // Opened as the data module's connection opens it (flags, key, page cache), so that
    // only the stepping is plain.
    Connection connection;
    connection.open(path, key);
    sqlite3* db = connection.handle();
    long long rows = 0;
    long long touched = 0;
    Checksum sum;
    for (const TableDef& table : SchemaTables()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, datasetSql(table).constData(), -1, &stmt, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_TEXT:
                    // The data module reads every text's bytes; so does this side.
                    touched += sqlite3_column_text(stmt, i)[0];
                    sum.texts += sqlite3_column_bytes(stmt, i);
                    break;
                case SQLITE_FLOAT:
                    sum.reals += sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_INTEGER:
                    sum.integers += sqlite3_column_int64(stmt, i);
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    const long long us = timer.nsecsElapsed() / 1000;
    const long long cpu = cpuMicroseconds() - cpuStart;
    const long kb = peakKilobytes();
    std::printf("%lld %lld %ld %lld %lld %lld %.0f\n", us, cpu, kb, rows, sum.texts, sum.integers,
                sum.reals);
    std::fprintf(stderr, "%lld\n", touched);
    return 0;
}

int runDataModule(const QString& folder)
{
    setProgramFolderForTests(folder);
    const long long cpuStart = cpuMicroseconds();
    QElapsedTimer timer;
    timer.start();
    TDM1 dm;
    if (!dm.DataModuleCreate()) {
        return 1;
    }
    const long long us = timer.nsecsElapsed() / 1000;
    const long long cpu = cpuMicroseconds() - cpuStart;
    const long kb = peakKilobytes();
    long long rows = 0;
    Checksum sum;
    for (Dataset* d : dm.datasets()) {
        rows += d->recordCount();
        for (int c = 0; c < int(d->fields().size()); ++c) {
            const FieldType type = d->fields()[std::size_t(c)].type;
            for (int r = 0; r < d->recordCount(); ++r) {
                if (type == FieldType::Text) {
                    sum.texts += d->text(r, c).toUtf8().size();
                } else if (type == FieldType::Real) {
                    sum.reals += d->number(r, c);
                } else {
                    sum.integers += d->integer(r, c);
                }
            }
        }
    }
    std::printf("%lld %lld %ld %lld %lld %lld %.0f\n", us, cpu, kb, rows, sum.texts, sum.integers,
                sum.reals);
    return 0;
}

struct Figures {
    double ms = 0;
    double cpuMs = 0;
    long kb = 0;
    long long rows = 0;
    QString checksum;
};

Figures runChild(const QString& mode, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, folder});
    child.waitForFinished(-1);
    const QStringList parts =
        QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
    if (child.exitCode() != 0 || parts.size() < 7) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(mode),
                     child.readAllStandardError().constData());
        std::exit(1);
    }
    return {parts[0].toDouble() / 1000.0, parts[1].toDouble() / 1000.0, parts[2].toLong(),
            parts[3].toLongLong(), parts.mid(4).join(u' ')};
}

// The large file copied to `work` with every large table repeated `times` times.
void repeatLarge(const QString& large, const QString& work, const QByteArray& key, int times)
{
    QFile::copy(large, work);
    Connection c;
    c.open(work, key);
    Transaction t(c);
    for (const TableDef& table : SchemaTables()) {
        if (c.scalar(QStringLiteral("SELECT count(*) FROM ") + table.table).toLongLong() < 1000) {
            continue;
        }
        QStringList columns;
        for (const FieldDef& f : table.fields) {
            if (f.type != FieldType::AutoNumber) {
                columns << f.name;
            }
        }
        const QString list = columns.join(u',');
        const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE id <= ?")
                                 .arg(table.table, list);
        const QVariant last = c.scalar(QStringLiteral("SELECT max(id) FROM ") + table.table);
        for (int i = 1; i < times; ++i) {
            c.execute(copy, {last});
        }
    }
    t.commit();
}

// The program folder of a file with every large table repeated `times` times, made
// from the large file once.
QString repeatedFolder(const QString& folder, const BenchFile& large, int times)
{
    const QString repeated = QDir(folder).filePath(QStringLiteral("times%1").arg(times));
    QDir().mkpath(repeated);
    const std::string maker = "large database, repeated " + std::to_string(times) + " times";
    PrepareBenchFile(repeated, QString(),
                     {maker.c_str(), [&](const QString& work, const QByteArray& key) {
                          repeatLarge(large.path, work, key, times);
                      }});
    return repeated;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = BenchArguments();
    if (args.size() == 3 &&
        (args[1] == QLatin1String("--plain") || args[1] == QLatin1String("--dm"))) {
        const Settings settings = LoadSettings(args[2]);
        if (args[1] == QLatin1String("--plain")) {
            return runPlain(DatabasePath(settings, args[2]), settings.DatabasePassword.toUtf8());
        }
        return runDataModule(args[2]);
    }
    const QString base = BenchFolder(QStringLiteral("quendra-bench-dm"));
    const BenchFile large = LargeBenchFile(base);
    const int times = args.size() > 2 ? std::max(1, args[2].toInt()) : 1;
    const QString folder = times > 1 ? repeatedFolder(base, large, times) : base;
    {
        // A file made before an index was added gets it here, not in the first timed start.
        const Settings settings = LoadSettings(folder);
        Connection c;
        c.open(DatabasePath(settings, folder), settings.DatabasePassword.toUtf8());
        EnsureIndexes(c);
    }
    // Warm the file cache once so both sides read from memory.
    runChild(QStringLiteral("--plain"), folder);
    const int rounds = BenchSize(5, 1);
    std::vector<double> plainMs;
    std::vector<double> dmMs;
    std::vector<double> plainCpu;
    std::vector<double> dmCpu;
    std::vector<double> plainKb;
    std::vector<double> dmKb;
    Figures plain;
    Figures dm;
    for (int i = 0; i < rounds; ++i) {
        plain = runChild(QStringLiteral("--plain"), folder);
        dm = runChild(QStringLiteral("--dm"), folder);
        plainMs.push_back(plain.ms);
        dmMs.push_back(dm.ms);
        plainCpu.push_back(plain.cpuMs);
        dmCpu.push_back(dm.cpuMs);
        plainKb.push_back(double(plain.kb));
        dmKb.push_back(double(dm.kb));
    }
    std::printf("rows: plain %lld, data module %lld\n", plain.rows, dm.rows);
    if (plain.rows != dm.rows || plain.checksum != dm.checksum) {
        std::printf("the two sides read different rows: plain %s, data module %s\n",
                    qPrintable(plain.checksum), qPrintable(dm.checksum));
        return 1;
    }
    const double plainTime = Median(plainMs);
    const double dmTime = Median(dmMs);
    const double plainPeak = Median(plainKb);
    const double dmPeak = Median(dmKb);
    std::printf("plain sqlite3 step-through: %8.1f ms (processor %8.1f ms), peak %.0f KiB\n",
                plainTime, Median(plainCpu), plainPeak);
    std::printf("DataModuleCreate (46 sets): %8.1f ms (processor %8.1f ms), peak %.0f KiB\n",
                dmTime, Median(dmCpu), dmPeak);
    std::printf("(medians of %d rounds)\n", rounds);
    PrintRatio("start-up", dmTime, plainTime, 1.2);
    // The data module fetches a large file on several threads: its processor time is the
    // sum over them, shown for what the threads cost, not held to a goal.
    std::printf("start-up processor time, data module / plain: %.2f\n",
                Median(plainCpu) > 0 ? Median(dmCpu) / Median(plainCpu) : 0.0);
    const double perRow = dm.rows > 0 ? (dmPeak - plainPeak) * 1024.0 / double(dm.rows) : 0.0;
    std::printf("bytes per row held at start-up: %.0f (goal: at most 250)%s\n", perRow,
                SmallRun() ? ", small run: not judged" : "");
    // A small run compares the rows read only.
    const bool met = SmallRun() || (plainTime > 0 && dmTime / plainTime <= 1.2 && perRow <= 250);
    if (!met) {
        std::printf("goal missed\n");
    }
    return met ? 0 : 2;
}
