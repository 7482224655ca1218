/*
 * Times a summary form's fold through the layer against one INSERT ... SELECT ... GROUP BY run on
 * the same file through a plain sqlite3 handle, and times a whole-table statistics count against a
 * plain step through the same rows. Work rows are held as variants of text, whole number or real,
 * so rows from a row-by-row fold and from the stored work table can be compared cell by cell. For
 * each run, only the first round checks the stored fold against a search once per history row, and
 * then, by sorted group keys, against the GROUP BY's groups and sums. The plain side empties and
 * refills the same work table in every round, so the fold's rows must be read before it runs.
 */
#include "SummaryBench.h"

#include "BenchKit.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Money.h"

#include <QtCore/QElapsedTimer>

#include "data/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <variant>

namespace
{

// One value of a work row: text, a whole number (money as ten-thousandths) or a real.
using WorkValue = std::variant<std::string, long long, double>;
using WorkRow = std::vector<WorkValue>;

// Reads a work value as a number: a whole number widened to double, a real as it is, and text as
// 0, so numeric comparison never throws on a text cell.
double numberOf(const WorkValue& v)
{
    if (const auto* n = std::get_if<long long>(&v)) {
        return double(*n);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    return 0;
}

// The ticked dimensions' columns, in the request's order; after the model column they make the
// group key on both sides.
QStringList groupedColumns(const SummaryRequest& request)
{
    QStringList columns;
    for (const SummaryDimension& d : request.dimensions) {
        if (d.ticked) {
            columns << d.column;
        }
    }
    return columns;
}

// ---- the search once per history row

// The work rows as the summary's own description says they come about: for every
// history row in the order read, its group is looked up; none: a row is appended from
// it; found: the sums grow and the average is worked out again from them.
std::vector<WorkRow> rowByRowFold(const Dataset& history, const Dataset& work,
                                  const SummaryWorkSpec& layout, const SummaryRequest& request)
{
    const QStringList grouped = groupedColumns(request);
    // The key is the model column's text followed by each ticked column's text, so two history
    // rows share a group only when all of these match.
    std::vector<int> keyColumns{history.fieldIndex(layout.modelColumn)};
    for (const QString& column : grouped) {
        keyColumns.push_back(history.fieldIndex(column));
    }
    // The period text is the same for every group, so it is worked out once.
    const std::string period = u8(PeriodText(request.dateTicked, request.from, request.to));
    std::vector<int> source;
    std::vector<FieldType> types;
    int amount = -1;
    int quantity = -1;
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const WorkColumn& c = layout.columns[i];
        // Period columns have no history source; -1 marks them, and read is never called for them.
        source.push_back(c.fill == WorkFill::Period ? -1 : history.fieldIndex(c.source));
        // The work column's type, not the history column's, decides how each history value is
        // converted.
        types.push_back(work.fields()[std::size_t(work.fieldIndex(c.work))].type);
        // The columns holding the amount and quantity that averages divide; if the layout names
        // neither, both stay -1 and averages are never worked out again.
        if (c.work == layout.averageAmount) {
            amount = int(i);
        }
        if (c.work == layout.averageQuantity) {
            quantity = int(i);
        }
    }
    // Converts history cell (row, source[i]) to the work column's type: money is copied as stored
    // units when the history column is money too, else converted from a decimal; integers are
    // rounded to the nearest; reals are read as they are.
    const auto read = [&](int row, std::size_t i) -> WorkValue {
        const int c = source[i];
        switch (types[i]) {
        case FieldType::Text:
            return u8(history.text(row, c));
        case FieldType::Money:
            if (history.fields()[std::size_t(c)].type == FieldType::Money) {
                return (long long)history.integer(row, c);
            }
            return (long long)Money::fromDouble(history.number(row, c)).units();
        case FieldType::Integer:
        case FieldType::AutoNumber:
            return (long long)std::llround(history.number(row, c));
        case FieldType::Real:
            return history.number(row, c);
        }
        return std::string();
    };
    // A work value as a plain decimal number (money in currency units).
    const auto decimal = [&](const WorkRow& row, int i) {
        // Money cells hold units of 1/Money::Scale, so dividing gives currency; with
        // ten-thousandths, 150000 becomes 15.0.
        const double v = numberOf(row[std::size_t(i)]);
        return types[std::size_t(i)] == FieldType::Money ? v / double(Money::Scale) : v;
    };

    std::vector<WorkRow> rows;
    std::map<std::string, std::size_t> found;
    std::string key;
    for (int row = 0; row < history.recordCount(); ++row) {
        key.clear();
        for (int c : keyColumns) {
            key += u8(history.text(row, c));
            // The unit separator ends each part, so "ab" then "c" and "a" then "bc" give different
            // keys.
            key += '\x1f';
        }
        const auto at = found.find(key);
        // First row of a group: every cell comes from it, an average column included, so a one-row
        // group keeps its own average, as the GROUP BY's count(*) = 1 case does.
        if (at == found.end()) {
            WorkRow r;
            for (std::size_t i = 0; i < layout.columns.size(); ++i) {
                const WorkColumn& c = layout.columns[i];
                if (c.fill == WorkFill::Period) {
                    r.emplace_back(period);
                } else if (c.fill == WorkFill::Group && !grouped.contains(c.source)) {
                    // An unticked group dimension gets the no-limit text, since rows of different
                    // values share the group.
                    r.emplace_back(u8(NoLimitText()));
                } else if (c.fill == WorkFill::WholeSum) {
                    // A WholeSum is rounded at every step: 2.4 then 2.4 gives 2, then round(2 +
                    // 2.4) = 4.
                    r.emplace_back((long long)std::nearbyint(history.number(row, source[i])));
                } else {
                    r.push_back(read(row, i));
                }
            }
            found.emplace(key, rows.size());
            rows.push_back(std::move(r));
            continue;
        }
        // A later row of a known group grows only the Sum and WholeSum cells; First, Group and
        // Period cells keep the first row's values.
        WorkRow& r = rows[at->second];
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            WorkValue& v = r[i];
            switch (layout.columns[i].fill) {
            case WorkFill::Sum:
                // A sum keeps the alternative its first value took: money and integers add as long
                // long, reals as double.
                if (auto* n = std::get_if<long long>(&v)) {
                    *n += std::get<long long>(read(row, i));
                } else {
                    std::get<double>(v) += std::get<double>(read(row, i));
                }
                break;
            case WorkFill::WholeSum:
                v = (long long)std::nearbyint(numberOf(v) + history.number(row, source[i]));
                break;
            default:
                break;
            }
        }
        // After the sums grow, each average is worked out again from the row's amount over its
        // quantity, both in currency units; a zero quantity gives 0. E.g. amount 30.0 over
        // quantity 4 gives 7.5, stored as 75000 when money is in ten-thousandths.
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            if (layout.columns[i].fill == WorkFill::Average && amount >= 0 && quantity >= 0) {
                const double sl = decimal(r, quantity);
                const double average = sl == 0 ? 0 : decimal(r, amount) / sl;
                r[i] = types[i] == FieldType::Money
                           ? WorkValue((long long)Money::fromDouble(average).units())
                           : WorkValue(average);
            }
        }
    }
    return rows;
}

// The work table's rows as stored, in the layout's columns, in insertion order.
std::vector<WorkRow> storedWorkRows(sqlite3* db, const SummaryBenchSpec& benchSetup)
{
    QStringList names;
    for (const WorkColumn& c : benchSetup.workLayout.columns) {
        names << c.work;
    }
    // The columns are selected in the layout's order, so cell i lines up with layout column i, as
    // in rowByRowFold's rows.
    const std::string sql =
        u8(QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") +
           benchSetup.workTable + QStringLiteral(" ORDER BY id"));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::vector<WorkRow> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        WorkRow row;
        for (int c = 0; c < int(names.size()); ++c) {
            // Each cell takes the alternative of the value SQLite holds, not of the declared type;
            // text and NULL both become strings, NULL as an empty one.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row.emplace_back((long long)sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, c));
                break;
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(t ? std::string(t, std::size_t(sqlite3_column_bytes(stmt, c)))
                                   : std::string());
            }
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Texts equal, numbers equal as numbers (a whole real may come back as an integer).
bool sameRows(const std::vector<WorkRow>& a, const std::vector<WorkRow>& b)
{
    // Rows compare position by position, so both sides must list the groups in the same order.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) {
            return false;
        }
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            const auto* ta = std::get_if<std::string>(&a[r][c]);
            const auto* tb = std::get_if<std::string>(&b[r][c]);
            // A text against a number fails; two numbers compare as doubles, so 5 and 5.0 are
            // equal.
            if (ta || tb) {
                if (!ta || !tb || *ta != *tb) {
                    return false;
                }
            } else if (numberOf(a[r][c]) != numberOf(b[r][c])) {
                return false;
            }
        }
    }
    return true;
}

// ---- the groups and sums, in the order of their key, for the GROUP BY comparison

struct GroupSums {
    std::string key;
    std::vector<double> sums;
    std::vector<double> averages;
};

// The model, Group and Period cells form the key, each followed by '|'; Sum and WholeSum cells go
// to sums, Average cells to averages, and First cells are left out. Sorting by key lets tables
// filled in different orders compare.
std::vector<GroupSums> groupSums(const std::vector<WorkRow>& rows, const SummaryWorkSpec& layout)
{
    std::vector<GroupSums> groups;
    for (const WorkRow& row : rows) {
        GroupSums g;
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            const WorkColumn& c = layout.columns[i];
            if (c.work == layout.modelColumn || c.fill == WorkFill::Group ||
                c.fill == WorkFill::Period) {
                // These cells must hold text; std::get throws std::bad_variant_access otherwise.
                g.key += std::get<std::string>(row[i]) + '|';
            } else if (c.fill == WorkFill::Sum || c.fill == WorkFill::WholeSum) {
                g.sums.push_back(numberOf(row[i]));
            } else if (c.fill == WorkFill::Average) {
                g.averages.push_back(numberOf(row[i]));
            }
        }
        groups.push_back(std::move(g));
    }
    std::sort(groups.begin(), groups.end(),
              [](const GroupSums& a, const GroupSums& b) { return a.key < b.key; });
    return groups;
}

// The same groups with the same sums; an average may differ by the last unit of
// rounding between the two divisions.
bool sameGroups(const std::vector<GroupSums>& a, const std::vector<GroupSums>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key) {
            return false;
        }
        for (std::size_t s = 0; s < a[i].sums.size(); ++s) {
            const double x = a[i].sums[s];
            const double y = b[i].sums[s];
            // Sums may differ by a relative 1e-9, and by 1e-9 at most below 1; a sum of 2,000,000
            // allows a difference of 0.002.
            if (std::abs(x - y) > 1e-9 * std::max(1.0, std::abs(x))) {
                return false;
            }
        }
        for (std::size_t s = 0; s < a[i].averages.size(); ++s) {
            // Averages may differ by one stored unit, e.g. 75000 against 75001.
            if (std::abs(a[i].averages[s] - b[i].averages[s]) > 1) {
                return false;
            }
        }
    }
    return true;
}

// ---- the two sides

struct LayerRun {
    // Milliseconds from the transaction's start to the totals.
    double ms = 0;
    int groups = 0;
    std::vector<WorkRow> expected; // the search once per history row, when asked
};

LayerRun layerRun(Connection& c, const SummaryBenchSpec& benchSetup, const SummaryRequest& request,
                  bool withExpected)
{
    // Both datasets are opened before the timer starts, so opening them is not timed.
    auto history = TableDataset(c, benchSetup.workLayout.historyTable);
    auto work = TableDataset(c, benchSetup.workTable);
    LayerRun run;
    QElapsedTimer timer;
    timer.start();
    {
        // The source query and the fold share one transaction, committed before the plain handle
        // reads the work table.
        Transaction t(c);
        SelectSummarySource(*history, benchSetup.workLayout, request);
        run.groups = FoldIntoWorkTable(*history, *work, benchSetup.workLayout, request);
        t.commit();
    }
    // Listing the work table again in brand and model order and totalling it are inside the
    // timing.
    work->reopenWith(QStringLiteral("SELECT * FROM ") + benchSetup.workTable + QLatin1Char(' ') +
                     BrandModelOrder());
    const AnalysisTotals totals = AnalysisTotals::of(*work);
    run.ms = Lap(timer);
    // The totals are not otherwise used; a negative quantity prints a mark.
    if (totals.quantity < 0) {
        std::printf("?");
    }
    if (withExpected) {
        // The row-by-row fold runs after the timer stops, over the history dataset as the source
        // query left it.
        run.expected = rowByRowFold(*history, *work, benchSetup.workLayout, request);
    }
    return run;
}

// The INSERT ... SELECT ... GROUP BY of the run, and its parameters in order.
std::pair<std::string, std::vector<std::string>>
groupByStatement(const SummaryBenchSpec& benchSetup, const SummaryRequest& request)
{
    const SummaryWorkSpec& layout = benchSetup.workLayout;
    const QStringList grouped = groupedColumns(request);
    QString amountSource;
    QString quantitySource;
    // Finds the history columns behind the average's amount and quantity, which the SQL average
    // divides.
    for (const WorkColumn& c : layout.columns) {
        if (c.work == layout.averageAmount) {
            amountSource = c.source;
        }
        if (c.work == layout.averageQuantity) {
            quantitySource = c.source;
        }
    }
    // Parameters are pushed in the order their ? marks appear: the select list's marks, then the
    // LIKE pattern, the ticked dimensions' values and the two dates.
    std::vector<std::string> params;
    QStringList names;
    QStringList values;
    for (const WorkColumn& c : layout.columns) {
        names << c.work;
        switch (c.fill) {
        case WorkFill::First:
            values << c.source;
            break;
        case WorkFill::Sum:
        case WorkFill::WholeSum:
            values << QStringLiteral("sum(%1)").arg(c.source);
            break;
        case WorkFill::Average:
            // A one-row group takes the row's own value; a larger group takes the rounded quotient
            // of its summed amount and quantity, as an integer.
            values << QStringLiteral("CASE WHEN count(*) = 1 THEN %1 ELSE CAST(round(sum(%2) / "
                                     "sum(%3)) AS INTEGER) END")
                          .arg(c.source, amountSource, quantitySource);
            break;
        case WorkFill::Group:
            if (grouped.contains(c.source)) {
                values << c.source;
            } else {
                values << QStringLiteral("?");
                params.push_back(u8(NoLimitText()));
            }
            break;
        case WorkFill::Period:
            values << QStringLiteral("?");
            params.push_back(u8(PeriodText(request.dateTicked, request.from, request.to)));
            break;
        }
    }
    // Backslash is escaped first so the escapes added for % and _ are not doubled; model text N_9
    // becomes %N\_9%, which matches a literal underscore.
    QString pattern = request.modelText;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    params.push_back(u8(QLatin1Char('%') + pattern + QLatin1Char('%')));
    QString where = layout.modelColumn + QStringLiteral(" LIKE ? ESCAPE '\\'");
    for (const SummaryDimension& d : request.dimensions) {
        if (d.ticked) {
            where += QStringLiteral(" AND ") + d.column + QStringLiteral(" = ?");
            params.push_back(u8(d.value));
        }
    }
    if (request.dateTicked) {
        where += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(request.dateColumn);
        params.push_back(u8(request.from.toString(QStringLiteral("yyyy-MM-dd"))));
        params.push_back(u8(request.to.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    // GROUP BY the model column, then the ticked columns, as rowByRowFold builds its key.
    const QString sql = QStringLiteral("INSERT INTO ") + benchSetup.workTable +
                        QStringLiteral(" (") + names.join(u',') + QStringLiteral(") SELECT ") +
                        values.join(u',') + QStringLiteral(" FROM ") + layout.historyTable +
                        QStringLiteral(" WHERE ") + where + QStringLiteral(" GROUP BY ") +
                        (QStringList{layout.modelColumn} + grouped).join(u',');
    return {u8(sql), params};
}

double plainRun(sqlite3* db, const SummaryBenchSpec& benchSetup, const SummaryRequest& request,
                int* groups)
{
    const auto [sql, params] = groupByStatement(benchSetup, request);
    const std::string empty = "DELETE FROM " + u8(benchSetup.workTable);
    QElapsedTimer timer;
    timer.start();
    // The timing covers emptying the work table, the insert and the commit, all in one
    // transaction.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, empty.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // A failing prepare or step prints the statement or error and ends the process.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::exit(1);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLITE_STATIC lets SQLite use the bytes without copying, so params must outlive the
        // statement; it does, as it lives until after finalize.
        sqlite3_bind_text(stmt, int(i + 1), params[i].data(), int(params[i].size()), SQLITE_STATIC);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    *groups = sqlite3_changes(db);
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return Lap(timer);
}

std::string ratioName(const SummaryBenchSpec& benchSetup, const SummaryBenchRun& run)
{
    // E.g. "purchase summary (all boxes)", or the name alone for an empty label.
    return run.label.empty() ? benchSetup.what : benchSetup.what + " (" + run.label + ")";
}

} // namespace

bool RunSummaryBench(Connection& c, sqlite3* plain, const SummaryBenchSpec& benchSetup,
                     const std::vector<SummaryBenchRun>& runs, int rounds)
{
    rounds = BenchSize(rounds, 1);
    bool identical = true;
    bool sameAsGroupBy = true;
    std::vector<std::pair<double, double>> medians;
    for (const SummaryBenchRun& run : runs) {
        std::vector<double> layer;
        std::vector<double> base;
        int layerGroups = 0;
        int plainGroups = 0;
        for (int i = 0; i < rounds; ++i) {
            // Only the first round builds the row-by-row expectation, outside the timing.
            const LayerRun l = layerRun(c, benchSetup, run.request, i == 0);
            layer.push_back(l.ms);
            layerGroups = l.groups;
            std::vector<WorkRow> folded;
            if (i == 0) {
                // The fold's rows must be read now, before plainRun empties the same work table
                // and refills it.
                folded = storedWorkRows(plain, benchSetup);
                // An empty fold also fails, so two empty results do not pass.
                if (!sameRows(folded, l.expected) || folded.empty()) {
                    identical = false;
                    std::printf("%s: the fold differs from the search once per row\n",
                                ratioName(benchSetup, run).c_str());
                }
            }
            base.push_back(plainRun(plain, benchSetup, run.request, &plainGroups));
            // The fold's groups are compared with what the GROUP BY just stored, both sorted by
            // key, so their order does not matter.
            if (i == 0 &&
                !sameGroups(groupSums(folded, benchSetup.workLayout),
                            groupSums(storedWorkRows(plain, benchSetup), benchSetup.workLayout))) {
                sameAsGroupBy = false;
                std::printf("%s: the fold and GROUP BY differ\n",
                            ratioName(benchSetup, run).c_str());
            }
        }
        // Each run's pair of medians, layer first, is kept for the ratio lines printed after all
        // runs.
        medians.emplace_back(Median(layer), Median(base));
        std::printf("%s: layer %8.1f ms (%d groups), plain sqlite3 %8.1f ms (%d groups)\n",
                    ratioName(benchSetup, run).c_str(), medians.back().first, layerGroups,
                    medians.back().second, plainGroups);
    }
    std::printf("%s identical to the search once per history row: %s\n", benchSetup.what.c_str(),
                identical ? "yes" : "no");
    std::printf("%s groups and sums as GROUP BY: %s\n", benchSetup.what.c_str(),
                sameAsGroupBy ? "yes" : "no");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        PrintRatio(ratioName(benchSetup, runs[i]), medians[i].first, medians[i].second,
                   benchSetup.goal);
    }
    // The plain side's rows are deleted, so the work table is left empty after the last run.
    sqlite3_exec(plain, ("DELETE FROM " + u8(benchSetup.workTable)).c_str(), nullptr, nullptr,
                 nullptr);
    return identical && sameAsGroupBy;
}

void RunStatisticsBench(Connection& c, sqlite3* plain, const QString& table,
                        const std::string& what, double goal, int rounds)
{
    rounds = BenchSize(rounds, 1);
    // The plain side runs one statement over the whole table, reading category, quantity and
    // amount.
    const std::string sql = "SELECT lb, sl, je FROM " + u8(table);
    std::vector<double> layer;
    std::vector<double> base;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The layer's count is timed alone; its totals are not checked.
        const CategoryTotals totals = CountCategories(c, table);
        layer.push_back(Lap(timer));
        (void)totals;

        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(plain, sql.c_str(), -1, &stmt, nullptr);
        double quantity = 0;
        long long amount = 0;
        std::string last;
        // Every row's category text is copied and its quantity and amount summed, so stepping
        // includes fetching each value.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            last.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        std::size_t(sqlite3_column_bytes(stmt, 0)));
            quantity += sqlite3_column_double(stmt, 1);
            amount += sqlite3_column_int64(stmt, 2);
        }
        sqlite3_finalize(stmt);
        base.push_back(Lap(timer));
        (void)quantity;
        (void)amount;
    }
    const double l = Median(layer);
    const double p = Median(base);
    std::printf("%s: layer %8.1f ms, plain sqlite3 %8.1f ms\n", what.c_str(), l, p);
    PrintRatio(what, l, p, goal);
}
