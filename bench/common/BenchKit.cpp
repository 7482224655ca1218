/*
 * Shared helpers for the benchmarks. They decide between a small and a full run, pick the working
 * folder, and make or reuse a generated database file that carries its generator's mark, so a file
 * from anything else is never taken over. Each side then works on its own copy: the layer opens it
 * through Connection (FreshCopy), and the plain side gets a raw sqlite3 handle with the same key
 * and page size. Outcome flattens the rows a run wrote into strings, and SameOutcome compares the
 * two sides in order. StepTimes gathers each named step's times per side and reports medians and
 * the layer/plain ratio.
 */
#include "BenchKit.h"

#include "LargeDatabase.h"

#include "core/FileFormat.h"
#include "core/Schema.h"
#include "documents/DocumentProtocol.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/EngineFiles.h"
#include "shell/Settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "data/Engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{

const QString SmallOption = QStringLiteral("--small");

} // namespace

bool SmallRun()
{
    // Computed once per process: either the option or a non-empty QUENDRA_BENCH_SMALL makes every
    // later call report a small run.
    static const bool small = QCoreApplication::arguments().contains(SmallOption) ||
                              !qEnvironmentVariableIsEmpty("QUENDRA_BENCH_SMALL");
    return small;
}

int BenchSize(int full, int small)
{
    return SmallRun() ? small : full;
}

QStringList BenchArguments()
{
    QStringList args = QCoreApplication::arguments();
    // Every occurrence is removed, so args[1] is the folder wherever --small stood, e.g. "bench
    // --small /data" gives ["bench", "/data"].
    args.removeAll(SmallOption);
    return args;
}

QString BenchFolder(const QString& defaultName)
{
    const QStringList args = BenchArguments();
    QString folder;
    if (args.size() > 1) {
        folder = QDir(args[1]).absolutePath();
    } else if (SmallRun()) {
        // Runs at once with the other small runs: a folder of its own, gone at exit.
        static QTemporaryDir own(
            QDir::temp().filePath(defaultName + QStringLiteral("-small-XXXXXX")));
        if (!own.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            std::exit(1);
        }
        folder = own.path();
    } else {
        // Full runs use a fixed folder name under the temporary directory, so a large file
        // generated once is found again by later runs.
        folder = QDir::temp().filePath(defaultName);
    }
    QDir().mkpath(folder);
    return folder;
}

namespace
{

// The maker's name as the engine's application id in the file's header: a copy of the
// file keeps it, a file made by anything else has another (0 unless set).
int makerMark(const char* name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char* c = name; *c; ++c) {
        hash = (hash ^ std::uint8_t(*c)) * 16777619u;
    }
    // Setting the low bit makes the mark odd and so never 0, which is the value markOf returns for
    // an unreadable file and the value a file without an id reads.
    return int(hash | 1u);
}

int markOf(const QString& path, const QByteArray& key)
{
    // A wrong key or a file that is not a database raises DataError; that counts as mark 0, so
    // such a file is treated as foreign.
    try {
        Connection c;
        c.open(path, key);
        return c.scalar(QStringLiteral("PRAGMA application_id")).toInt();
    } catch (const DataError&) {
        return 0; // not a database under this key
    }
}

} // namespace

BenchFile PrepareBenchFile(const QString& folder, const QString& fileName, const BenchMaker& maker)
{
    const Settings settings = LoadSettings(folder);
    BenchFile file;
    file.key = settings.DatabasePassword.toUtf8();
    file.path =
        fileName.isEmpty() ? DatabasePath(settings, folder) : QDir(folder).filePath(fileName);
    const int mark = makerMark(maker.name);
    // An existing file is reused only when its mark equals this maker's; otherwise the program
    // exits with code 3 and leaves the file untouched.
    if (QFileInfo::exists(file.path)) {
        if (markOf(file.path, file.key) == mark) {
            // A file kept from an earlier build is brought to this build's format, as the
            // program's start brings it, so that both sides find the same tables.
            Connection c;
            c.open(file.path, file.key);
            ConvertOlderFile(c);
            return file;
        }
        std::fprintf(stderr,
                     "%s was not made by this benchmark's generator (%s): remove it, or give "
                     "the benchmark a folder of its own\n",
                     qPrintable(file.path), maker.name);
        std::exit(3);
    }
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file.path));
    // Generation writes to a .part name, and only a complete, marked file is renamed into place,
    // so an interrupted run leaves nothing at the final path; any leftover part and its journal
    // are removed first.
    const QString part = file.path + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    maker.generate(part, file.key);
    {
        Connection c;
        c.open(part, file.key);
        c.execute(QStringLiteral("PRAGMA application_id = %1").arg(mark));
    }
    if (!QFile::rename(part, file.path)) {
        std::fprintf(stderr, "cannot put %s in place\n", qPrintable(file.path));
        std::exit(1);
    }
    return file;
}

BenchFile LargeBenchFile(const QString& folder)
{
    if (SmallRun()) {
        // The small and full makers have different names and so different marks, so a file made at
        // one size is refused by the other in the same folder rather than reused.
        return PrepareBenchFile(folder, QString(),
                                {"small database", [](const QString& path, const QByteArray& key) {
                                     GenerateLargeDatabase(path, key, 100);
                                 }});
    }
    return PrepareBenchFile(folder, QString(),
                            {"large database", [](const QString& path, const QByteArray& key) {
                                 GenerateLargeDatabase(path, key, 1);
                             }});
}

QString FreshCopy(const QString& source, const QString& work, const QByteArray& key,
                  const std::function<void(Connection&)>& fill)
{
    // Each call starts from a fresh copy, so changes from an earlier round do not carry over;
    // fill's changes are committed in one transaction.
    QFile::remove(work);
    QFile::copy(source, work);
    Connection c;
    c.open(work, key);
    EnsureIndexes(c);
    if (fill) {
        Transaction t(c);
        fill(c);
        t.commit();
    }
    return work;
}

sqlite3* OpenPlainHandle(const QString& path, const QByteArray& key, int cacheKiB)
{
    sqlite3* db = nullptr;
    // The current page size is tried first, then the former one, and the earlier handle is closed
    // before each attempt; if neither opens, the process exits with code 1.
    for (const int pageSize : {Connection::PageSize, Connection::FormerPageSize}) {
        sqlite3_close(db);
        db = nullptr;
        // The same file layer as the program's, so that both sides sync alike.
        if (OpenEngineHandle(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE) == SQLITE_OK &&
            KeyHandle(db, key, pageSize)) {
            // A negative cache_size is a size in KiB, e.g. cacheKiB 2000 gives cache_size=-2000.
            const std::string pragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; "
                                        "PRAGMA foreign_keys=OFF; "
                                        "PRAGMA cache_size=-" +
                                        std::to_string(cacheKiB);
            sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
            return db;
        }
    }
    std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    std::exit(1);
}

sqlite3* OpenPlain(const BenchFile& file)
{
    return OpenPlainHandle(file.path, file.key, Connection::CacheKiB);
}

std::unique_ptr<Dataset> TableDataset(Connection& c, const QString& table)
{
    const TableDef& def = *FindTable(table);
    return std::make_unique<Dataset>(c, def.dataset, def.kind, def.table, def.fields);
}

std::vector<DocumentRow> DocumentRowsOf(Connection& c, const QString& table,
                                        const QString& conditions, const QVariantList& params)
{
    // tableColumns must list columns in SELECT * order: the id column goes to row.id, and the
    // others go into values in that order.
    const QStringList columns = c.tableColumns(table);
    std::vector<DocumentRow> rows;
    for (const QVariantList& r :
         c.rows(QStringLiteral("SELECT * FROM ") + table + QLatin1Char(' ') + conditions, params)) {
        DocumentRow row;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i] == QLatin1String("id")) {
                row.id = r[i].toLongLong();
            } else {
                row.values.emplace_back(columns[i], r[i]);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<QString> Outcome(const QString& path, const QByteArray& key,
                             const std::vector<OutcomeQuery>& queries)
{
    Connection c;
    c.open(path, key);
    std::vector<QString> rows;
    // The result is compared position by position, so its order is the order of the queries and of
    // each query's rows as returned. Each row reads "table col=value ..." without its id.
    for (const auto& [table, conditions, params] : queries) {
        for (const DocumentRow& row : DocumentRowsOf(c, table, conditions, params)) {
            QStringList values;
            for (const auto& [column, value] : row.values) {
                values << column + QLatin1Char('=') + value.toString();
            }
            rows.push_back(table + QLatin1Char(' ') + values.join(QLatin1Char(' ')));
        }
    }
    return rows;
}

bool SameOutcome(const std::vector<QString>& layer, const std::vector<QString>& plain)
{
    // The loop runs to the longer length, and an absent row reads "(none)", so a shorter side
    // fails at its first missing row; only the first difference is printed.
    for (std::size_t i = 0; i < std::max(layer.size(), plain.size()); ++i) {
        const QString a = i < layer.size() ? layer[i] : QStringLiteral("(none)");
        const QString b = i < plain.size() ? plain[i] : QStringLiteral("(none)");
        if (a != b) {
            std::fprintf(stderr, "the two sides differ at row %zu:\n  layer %s\n  plain %s\n", i,
                         qPrintable(a), qPrintable(b));
            return false;
        }
    }
    std::printf("both sides wrote the same rows: yes (%zu rows compared)\n", layer.size());
    return true;
}

double Lap(QElapsedTimer& timer)
{
    // Returns the milliseconds since the last start and restarts the timer, so consecutive laps
    // time consecutive steps.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    return ms;
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // With an even count this is the upper middle value, e.g. {3,1,2,4} sorts to {1,2,3,4} and
    // gives 3.
    return values[values.size() / 2];
}

void StepTimes::add(Side side, const std::string& name, double ms)
{
    // Steps keep the order in which they were first added; a repeated name appends its time to the
    // existing step's list for that side.
    auto step =
        std::find_if(m_steps.begin(), m_steps.end(), [&](const Step& s) { return s.name == name; });
    if (step == m_steps.end()) {
        m_steps.push_back({name});
        step = m_steps.end() - 1;
    }
    (side == Side::Layer ? step->layer : step->plain).push_back(ms);
}

double StepTimes::total(Side side, const std::vector<std::string>& steps) const
{
    double sum = 0;
    for (const Step& s : m_steps) {
        // Each listed step adds its median; names that were never recorded add nothing.
        if (std::find(steps.begin(), steps.end(), s.name) != steps.end()) {
            sum += Median(side == Side::Layer ? s.layer : s.plain);
        }
    }
    return sum;
}

void StepTimes::printRatio(const std::string& what, const std::vector<std::string>& steps,
                           double goal) const
{
    PrintRatio(what, total(Side::Layer, steps), total(Side::Plain, steps), goal);
}

void StepTimes::print() const
{
    for (const Step& s : m_steps) {
        const std::string label = s.name + ":";
        std::printf("%-20s layer %8.1f ms, plain sqlite3 %8.1f ms\n", label.c_str(),
                    Median(s.layer), Median(s.plain));
    }
}

StepTimes RunOnCopies(const QString& folder, const QString& workName, const BenchCopy& copy,
                      const BenchSide& layer, const BenchSide& plain, int rounds)
{
    const BenchFile large = LargeBenchFile(folder);
    const QString work = QDir(folder).filePath(workName);
    // A small run has one round. In each round both sides get a fresh copy at the same work path,
    // the layer first and then the plain side.
    StepTimes times(BenchSize(rounds, 1));
    for (int i = 0; i < times.rounds(); ++i) {
        layer(copy(large.path, work, large.key), large.key, times);
        plain(copy(large.path, work, large.key), large.key, times);
    }
    QFile::remove(work);
    times.print();
    return times;
}

void PrintRatio(const std::string& what, double layer, double plain, double goal)
{
    // The ratio is 0 when the plain time is not positive, which avoids dividing by zero; e.g.
    // layer 30 ms and plain 20 ms print 1.50.
    std::printf("ratio %s: %.2f (goal: at most %g)%s\n", what.c_str(),
                plain > 0 ? layer / plain : 0.0, goal, SmallRun() ? ", small run: not judged" : "");
}
