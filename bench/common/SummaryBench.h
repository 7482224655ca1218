#pragma once

#include "documents/AnalysisKit.h"

#include <string>
#include <vector>

class Connection;
struct sqlite3;

// The summary benchmarks: a summary form's run through the layer (its source query and
// fold in one transaction, then the work table listed in brand and model order with its
// totals) beside one INSERT INTO work ... SELECT ... GROUP BY of the same groups through
// the engine's own calls, on the same file. The layer's work rows must be exactly those
// of the search once per history row (every row looks its group up and adds to it), and
// carry the groups and sums of the GROUP BY.

struct SummaryBenchRun {
    std::string label; // after the ratio's name ("all boxes"); empty: the name alone
    SummaryRequest request;
};

struct SummaryBenchSpec {
    std::string what;  // the ratio's name: "purchase summary"
    QString workTable; // cghz
    SummaryWorkSpec workLayout;
    double goal = 2;
};

// Each run `rounds` times on both sides (once in a small run); prints the medians, the checks and
// one ratio line per run. Returns whether every check held.
bool RunSummaryBench(Connection& c, sqlite3* plain, const SummaryBenchSpec& benchSetup,
                     const std::vector<SummaryBenchRun>& runs, int rounds = 5);

// "统计所有…记录" over a whole history table beside a plain program stepping through
// the same rows with the same statement; prints the medians and "ratio WHAT".
void RunStatisticsBench(Connection& c, sqlite3* plain, const QString& table,
                        const std::string& what, double goal = 1.5, int rounds = 5);
