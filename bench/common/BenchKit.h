#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Connection;
class Dataset;
struct DocumentRow;
struct sqlite3;

// What every benchmark does around its measurement: where its file lives, how it is
// made once, how time is taken and how the figures are printed.

// A small run ("--small" among the arguments, or QUENDRA_BENCH_SMALL set): every side
// once on small files, for the outcome comparison only. The test command runs each
// benchmark so, so that a plain side a change left behind fails there; its ratios are
// printed but not judged.
bool SmallRun();
// `full` in a normal run, `small` in a small one.
int BenchSize(int full, int small);
// The program's arguments without "--small".
QStringList BenchArguments();

// The folder of the run: the first argument, else `defaultName` in the temporary folder
// (in a small run, a new temporary folder of its own, removed at the end); made when
// missing.
QString BenchFolder(const QString& defaultName);

// A database file of the benchmark and the key of its folder's settings.
struct BenchFile {
    QString path;
    QByteArray key;
};

using BenchGenerator = std::function<void(const QString& path, const QByteArray& key)>;

// What makes a benchmark's file: its name (kept in the file it made) and its generator.
struct BenchMaker {
    const char* name;
    BenchGenerator generate;
};

// The file `fileName` in folder (an empty name: the settings' own database file), made
// by `maker` when it does not exist yet (under a temporary name, put in place complete).
// A file found there is used only when `maker` made it: the file of another benchmark,
// of an older build, one left half-made or any other file under that name is never run
// on nor replaced; the benchmark says so and exits.
BenchFile PrepareBenchFile(const QString& folder, const QString& fileName, const BenchMaker& maker);
// The start-up benchmark's large file in folder (the document benchmarks' base); in a
// small run a file of the same tables with a hundredth of the rows, under its own name.
BenchFile LargeBenchFile(const QString& folder);

// A fresh copy of `source` at `work` with the indexes, filled by `fill` in one
// transaction. Returns work.
QString FreshCopy(const QString& source, const QString& work, const QByteArray& key,
                  const std::function<void(Connection&)>& fill = {});

// The engine's own handle on the file, as the plain programs use it: keyed with the
// page size that reads it, rollback journal and page cache as the layer's connection
// (`cacheKiB` unless the benchmark says). Exits when the file does not open. Closed by
// sqlite3_close.
sqlite3* OpenPlainHandle(const QString& path, const QByteArray& key, int cacheKiB);
sqlite3* OpenPlain(const BenchFile& file);

// A table dataset of the schema over the connection (SELECT * of the table).
std::unique_ptr<Dataset> TableDataset(Connection& c, const QString& table);

// The rows of "SELECT * FROM table conditions" as the document layer holds them (money
// as ten-thousandths).
std::vector<DocumentRow> DocumentRowsOf(Connection& c, const QString& table,
                                        const QString& conditions, const QVariantList& params = {});

// What a side left behind: for each query the rows of "SELECT * FROM table
// conditions", every column but id, one text per row. Both sides of a benchmark must
// leave the same.
struct OutcomeQuery {
    QString table;
    QString conditions;
    QVariantList params;
};
std::vector<QString> Outcome(const QString& path, const QByteArray& key,
                             const std::vector<OutcomeQuery>& queries);
// True when both are alike; else the first difference goes to stderr.
bool SameOutcome(const std::vector<QString>& layer, const std::vector<QString>& plain);

// Milliseconds since the timer started; restarts it.
double Lap(QElapsedTimer& timer);

double Median(std::vector<double> values);

// Times of the named steps of a benchmark, the layer and the plain program side by
// side, each the median of its rounds (one time a step and side in each round): a
// round that another program's disk traffic held up does not decide the ratio.
class StepTimes
{
public:
    enum class Side { Layer, Plain };
    explicit StepTimes(int rounds) : m_rounds(rounds) {}
    int rounds() const { return m_rounds; }
    // Adds one round's time of a step.
    void add(Side side, const std::string& step, double ms);
    // The sum of the steps' median times on one side.
    double total(Side side, const std::vector<std::string>& steps) const;
    // One line per step, in the order they were first added.
    void print() const;
    // PrintRatio over the sum of the steps.
    void printRatio(const std::string& what, const std::vector<std::string>& steps,
                    double goal) const;

private:
    struct Step {
        std::string name;
        std::vector<double> layer{};
        std::vector<double> plain{};
    };
    int m_rounds;
    std::vector<Step> m_steps;
};

// A text as the engine's calls take it.
inline std::string u8(const QString& s)
{
    return s.toStdString();
}

// A document benchmark's side: runs on the prepared file and adds its steps' times.
using BenchSide = std::function<void(const QString& path, const QByteArray& key, StepTimes&)>;
// Makes the work file from the large one (FreshCopy with the benchmark's rows).
using BenchCopy =
    std::function<QString(const QString& large, const QString& work, const QByteArray& key)>;

// The document benchmarks' run: each round the layer, then the plain program, each on a
// fresh copy of the large file in folder made by `copy` under `workName`; the copy is
// removed at the end and the steps printed. A small run has one round.
StepTimes RunOnCopies(const QString& folder, const QString& workName, const BenchCopy& copy,
                      const BenchSide& layer, const BenchSide& plain, int rounds = 3);

// "ratio WHAT: X (goal: at most GOAL)" with X = layer / plain (0 without a plain time);
// a small run adds that the goal is not judged.
void PrintRatio(const std::string& what, double layer, double plain, double goal);
