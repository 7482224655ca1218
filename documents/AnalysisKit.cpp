/*
 * Builds filtered SELECT queries for the analysis screens, adds up quantity and amount columns for
 * the total boxes, supplies the fixed Chinese prompt texts, and folds history rows into a summary
 * work table. AnalysisFilter collects conditions through chained calls. sql() and params() then
 * walk the same lists in the same order, so each placeholder meets its own value, and applyTo
 * reopens a dataset with both. The summary path is SelectSummarySource, which filters the history
 * dataset, then FoldIntoWorkTable. That function empties the work table, groups history rows by
 * model plus each ticked dimension, and inserts one row per group. AnalysisTotals carries the
 * quantity and amount sums for both the total edits and the category counts.
 */
#include "documents/AnalysisKit.h"

#include "basic/BasicRules.h"

#include "basic/BasicUi.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "data/SqlStatement.h"
#include "forms/Dialogs.h"
#include "core/ShopReportHeader.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include "data/Engine.h"

#include <string>
#include <string_view>

#include <cmath>

// The table name is pasted into the SQL text as is; only condition values are bound as parameters.
AnalysisFilter::AnalysisFilter(QString table) : m_table(std::move(table)) {}

AnalysisFilter& AnalysisFilter::contains(QString column, const QString& text)
{
    // The condition is kept in call order, and params() binds these values in that same order, so
    // conditions must be added only through these methods.
    m_contains.push_back({std::move(column), ContainsPattern(text)});
    return *this;
}

AnalysisFilter& AnalysisFilter::equals(QString column, const QString& value)
{
    m_equals.push_back({std::move(column), value});
    return *this;
}

AnalysisFilter& AnalysisFilter::dateRange(QString column, QDate from, QDate to)
{
    // Both ends become zero-padded year-month-day text, so the bound values compare in calendar
    // order against a column stored in that same text form.
    return dateRange(std::move(column), from.toString(QStringLiteral("yyyy-MM-dd")),
                     to.toString(QStringLiteral("yyyy-MM-dd")));
}

AnalysisFilter& AnalysisFilter::dateRange(QString column, const QString& fromText,
                                          const QString& toText)
{
    // Each range adds two conditions and two values; several ranges may be stacked, even on the
    // same column.
    m_dates.emplace_back(std::move(column), std::make_pair(fromText, toText));
    return *this;
}

AnalysisFilter& AnalysisFilter::dateFrom(QString column, QDate from)
{
    // Only one open-ended lower bound is kept; a second call replaces the first.
    m_dateFrom = std::make_pair(std::move(column), from.toString(QStringLiteral("yyyy-MM-dd")));
    return *this;
}

AnalysisFilter& AnalysisFilter::orderBy(QString fixedOrder)
{
    // The text is appended verbatim after any WHERE clause, so it must be a full clause such as
    // BrandModelOrder().
    m_order = std::move(fixedOrder);
    return *this;
}

// Conditions come in a fixed group order: contains, equals, date ranges, then the open start. For
// example, contains on gg plus equals on lb gives "SELECT * FROM t WHERE gg LIKE ? ESCAPE '\' and
// lb = ?".
QString AnalysisFilter::sql() const
{
    QStringList conditions;
    for (const Piece& piece : m_contains) {
        conditions << piece.column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    }
    for (const Piece& piece : m_equals) {
        conditions << piece.column + QStringLiteral(" = ?");
    }
    for (const auto& [column, range] : m_dates) {
        conditions << column + QStringLiteral(" >= ?") << column + QStringLiteral(" <= ?");
    }
    if (m_dateFrom) {
        conditions << m_dateFrom->first + QStringLiteral(" >= ?");
    }
    QString sql = QStringLiteral("SELECT * FROM ") + m_table;
    if (!conditions.isEmpty()) {
        // With no conditions at all, the WHERE keyword is left out and every row is selected.
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" and "));
    }
    if (!m_order.isEmpty()) {
        sql += QLatin1Char(' ') + m_order;
    }
    return sql;
}

// Values follow exactly the group order of sql(), each range giving its from then its to;
// reordering either method misaligns the binds.
QVariantList AnalysisFilter::params() const
{
    QVariantList params;
    for (const Piece& piece : m_contains) {
        params << piece.value;
    }
    for (const Piece& piece : m_equals) {
        params << piece.value;
    }
    for (const auto& [column, range] : m_dates) {
        params << range.first << range.second;
    }
    if (m_dateFrom) {
        params << m_dateFrom->second;
    }
    return params;
}

void AnalysisFilter::applyTo(Dataset& dataset) const
{
    dataset.reopenWith(sql(), params());
}

QString EmptyBoxText(const QString& dimension)
{
    return dimension + QStringLiteral("不可为空，请选择！");
}

// The quantity is rounded to a whole number after each row, so fractions do not carry over. For
// example, 0 + 2.5 gives 2, and then 2 + 0.5 gives 2 again. The amount is summed unrounded.
void AnalysisTotals::add(double rowQuantity, double rowAmount)
{
    // Rounded after every row, halves to the even number.
    quantity = qint64(std::nearbyint(double(quantity) + rowQuantity));
    amount += rowAmount;
}

QString AnalysisTotals::quantityText() const
{
    return QString::number(quantity);
}

QString AnalysisTotals::amountText() const
{
    return NumberText(amount);
}

AnalysisTotals AnalysisTotals::of(const Dataset& dataset, const QString& quantityColumn,
                                  const QString& amountColumn)
{
    AnalysisTotals totals;
    // A missing column gives index -1, and the loop then adds zero for it rather than failing.
    const int sl = dataset.fieldIndex(quantityColumn);
    const int je = dataset.fieldIndex(amountColumn);
    for (int row = 0; row < dataset.recordCount(); ++row) {
        totals.add(sl < 0 ? 0 : dataset.number(row, sl), je < 0 ? 0 : dataset.number(row, je));
    }
    return totals;
}

void BrandByCategory(Dataset& brands, const QString& category)
{
    // Narrows the brand list to rows whose lb equals the chosen category; AllBrands undoes it.
    brands.setFilter(QStringLiteral("lb"), category);
    brands.setFiltered(true);
}

void AllBrands(Dataset& brands)
{
    brands.setFiltered(false);
}

// ---- words, orders and periods

QString NoLimitText()
{
    return QStringLiteral("不限");
}

QString PeriodText(QDate from, QDate to)
{
    // Both dates are written as eight-digit day stamps joined by 至.
    return from.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("至") +
           to.toString(QStringLiteral("yyyyMMdd"));
}

QString PeriodText(bool chosen, QDate from, QDate to)
{
    // An unticked period shows the no-limit word instead of dates.
    return chosen ? PeriodText(from, to) : NoLimitText();
}

QString BrandModelOrder()
{
    // id is the last sort key, so rows that are equal in the earlier keys keep a steady order
    // between reopenings.
    return QStringLiteral("order by pp,gg,id");
}

QString RankedOrder()
{
    return QStringLiteral("order by sl desc,id");
}

// ---- totals

void ShowAnalysisTotals(const Dataset& dataset, const std::vector<TotalEdit>& totals)
{
    // Column indexes are looked up once per call. An inactive dataset gives -1 for every column
    // and zero rows, so every edit shows a zero total.
    std::vector<int> columns;
    std::vector<AnalysisTotals> sums(totals.size());
    for (const TotalEdit& total : totals) {
        columns.push_back(dataset.active() ? dataset.fieldIndex(total.column) : -1);
    }
    const int rows = dataset.active() ? dataset.recordCount() : 0;
    for (int row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < totals.size(); ++i) {
            const double value = columns[i] < 0 ? 0 : dataset.number(row, columns[i]);
            // WholeQuantity columns are summed as a whole number, rounded per row; every other
            // rule is summed as an amount and shown through NumberText.
            if (totals[i].rule == TotalRule::WholeQuantity) {
                sums[i].add(value, 0);
            } else {
                sums[i].add(0, value);
            }
        }
    }
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // An entry with no edit is still summed, but nothing is shown for it.
        if (totals[i].edit) {
            totals[i].edit->setText(totals[i].rule == TotalRule::WholeQuantity
                                        ? sums[i].quantityText()
                                        : sums[i].amountText());
        }
    }
}

void ResetAnalysisTotals(const std::vector<TotalEdit>& totals)
{
    for (const TotalEdit& total : totals) {
        if (total.edit) {
            // The reset texts match the zero form of each rule: a bare integer for quantities, two
            // decimals for amounts.
            total.edit->setText(total.rule == TotalRule::WholeQuantity ? QStringLiteral("0")
                                                                       : QStringLiteral("0.00"));
        }
    }
}

// ---- the action word

QString ActionWord::caption() const
{
    return word + QStringLiteral("提示");
}

QString ActionWord::doneText() const
{
    return word + QStringLiteral("完毕！");
}

QString ActionWord::emptyPrint() const
{
    return QStringLiteral("没有报表可打印，请执行") + word + QStringLiteral("操作！");
}

QString ActionWord::emptyExport() const
{
    return QStringLiteral("没有数据可导出，请执行") + word + QStringLiteral("操作！");
}

bool RefuseEmptyPrint(const Dataset& dataset, const ActionWord& action)
{
    return RefuseEmptyReport(dataset, action.emptyPrint());
}

bool RefuseEmptyExport(const Dataset& dataset, const ActionWord& action)
{
    // Returns true when the export must stop; the warning has then already been shown.
    if (dataset.active() && !dataset.isEmpty()) {
        return false;
    }
    MessageBox(action.emptyExport(), QStringLiteral("导出警告"), MsgIcon::Warning);
    return true;
}

// ---- RankingToggle

void RankingToggle(Dataset& work, QAbstractButton& button)
{
    // Ranking needs an active, non-empty work table; otherwise the user is told to summarise
    // first.
    if (!work.active() || work.isEmpty()) {
        MessageBox(QStringLiteral("没有数据可排行，请执行汇总操作！"), QStringLiteral("排行警告"),
                   MsgIcon::Warning);
        return;
    }
    const QString select = QStringLiteral("SELECT * FROM ") + work.tableName() + QLatin1Char(' ');
    // The button caption holds the state. If it reads UnrankCaption, the rows are ranked now, so
    // the brand/model order is restored and the caption flips back.
    if (button.text() == QString::fromUtf16(UnrankCaption)) {
        work.reopenWith(select + BrandModelOrder());
        button.setText(QString::fromUtf16(RankCaption));
        ShowMessage(QStringLiteral("撤消排行完毕！"));
    } else {
        work.reopenWith(select + RankedOrder());
        button.setText(QString::fromUtf16(UnrankCaption));
        ShowMessage(QStringLiteral("排行完毕！"));
    }
}

// ---- CategoryStatistics

CategoryTotals CountCategories(const Dataset& dataset, const QString& quantityColumn,
                               const QString& amountColumn)
{
    CategoryTotals totals;
    // An inactive dataset returns empty totals with rows at zero.
    if (!dataset.active()) {
        return totals;
    }
    const int lb = dataset.fieldIndex(QStringLiteral("lb"));
    const int sl = dataset.fieldIndex(quantityColumn);
    const int je = dataset.fieldIndex(amountColumn);
    const QStringList& words = GoodsCategories();
    // rows counts every record, including those whose category matches no slot.
    totals.rows = dataset.recordCount();
    for (int row = 0; row < totals.rows; ++row) {
        const qsizetype which = lb < 0 ? -1 : words.indexOf(dataset.text(row, lb));
        // Only the first six category words have a slot; an unknown or empty category is skipped
        // without adding to any total.
        if (which < 0 || which >= 6) {
            continue;
        }
        totals.category[which].add(sl < 0 ? 0 : dataset.number(row, sl),
                                   je < 0 ? 0 : dataset.number(row, je));
    }
    return totals;
}

CategoryTotals CountCategories(Connection& connection, const QString& table,
                               const QString& quantityColumn, const QString& amountColumn)
{
    // Reads the table straight through SQLite instead of a Dataset, matching categories on raw
    // UTF-8 bytes.
    CategoryTotals totals;
    std::vector<std::string> words;
    for (const QString& word : GoodsCategories()) {
        words.push_back(word.toStdString());
    }
    // Columns of fixed names only: the caller's table and columns, never operator text.
    SqlStatement statement(connection.handle(), QStringLiteral("SELECT lb, ") + quantityColumn +
                                                    QStringLiteral(", ") + amountColumn +
                                                    QStringLiteral(" FROM ") + table);
    sqlite3_stmt* handle = statement.handle();
    while (statement.step()) {
        // Counted before the null check, so rows with a null lb still count in rows.
        ++totals.rows;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, 0));
        if (!bytes) {
            continue;
        }
        // The length comes from sqlite3_column_bytes, so the comparison uses the exact stored
        // bytes.
        const std::string_view lb(bytes, std::size_t(sqlite3_column_bytes(handle, 0)));
        for (std::size_t i = 0; i < words.size() && i < 6; ++i) {
            if (lb == words[i]) {
                // Money is stored in ten-thousandths; the amount total is its decimal value.
                const double amount =
                    sqlite3_column_type(handle, 2) == SQLITE_INTEGER
                        ? double(sqlite3_column_int64(handle, 2)) / double(Money::Scale)
                        : sqlite3_column_double(handle, 2);
                // The quantity is always read as a double, whatever its storage type. As an amount
                // example, a stored integer of 25000 in ten-thousandths becomes 2.5.
                totals.category[i].add(sqlite3_column_double(handle, 1), amount);
                break;
            }
        }
    }
    return totals;
}

// ---- SummaryWorkTable

std::vector<WorkColumn> PurchaseSummaryColumns()
{
    // First copies the value of a group's first history row, and Group does the same only when its
    // dimension is ticked. Sum and Average aggregate; Period gets the period text.
    const auto first = [](const char* column) {
        return WorkColumn{QLatin1String(column), QLatin1String(column), WorkFill::First};
    };
    const auto group = [](const char* column) {
        return WorkColumn{QLatin1String(column), QLatin1String(column), WorkFill::Group};
    };
    // Work and history names are the same here. kdrq has no source because it only receives the
    // period text.
    return {
        first("dh"),
        first("gg"),
        first("dw"),
        {QStringLiteral("sl"), QStringLiteral("sl"), WorkFill::Sum},
        {QStringLiteral("dj"), QStringLiteral("dj"), WorkFill::Average},
        first("zk"),
        {QStringLiteral("je"), QStringLiteral("je"), WorkFill::Sum},
        first("ys"),
        first("pz"),
        first("bz"),
        group("lb"),
        group("pp"),
        group("ghs"),
        group("ck"),
        group("jsr"),
        {QStringLiteral("kdrq"), QString(), WorkFill::Period},
    };
}

void SelectSummarySource(Dataset& history, const SummaryWorkSpec& workLayout,
                         const SummaryRequest& request)
{
    AnalysisFilter filter(workLayout.historyTable);
    // The model condition is always added, even when the model text is empty.
    filter.contains(workLayout.modelColumn, request.modelText);
    for (const SummaryDimension& dimension : request.dimensions) {
        if (dimension.ticked) {
            filter.equals(dimension.column, dimension.value);
        }
    }
    if (request.dateTicked) {
        filter.dateRange(request.dateColumn, request.from, request.to);
    }
    filter.applyTo(history);
}

namespace
{

// One column of the fold: where it reads, what it keeps.
struct FoldColumn {
    // Controls how the fold fills this column for each group.
    WorkFill fill;
    // Stays -1 for Period columns, which never read history.
    int source = -1;
    FieldType sourceType = FieldType::Text;
    FieldType workType = FieldType::Text;
    bool grouped = false; // Group: its dimension is ticked
};

// The running state of one group: the first history row and the sums.
struct FoldGroup {
    // The history row that created the group; First and Group values are copied from it.
    int firstRow = 0;
    int rows = 0;
    std::vector<std::int64_t> units; // exact sums of money and integer columns
    std::vector<double> reals;       // sums of real columns, and whole sums
};

// Binds by the work column's type. An empty QVariant binds as empty text or as 0, never as SQL
// NULL.
void bindValue(sqlite3_stmt* statement, int position, const QVariant& value, FieldType type)
{
    switch (type) {
    case FieldType::Text: {
        const QByteArray bytes = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because bytes is destroyed
        // at the end of this case.
        sqlite3_bind_text(statement, position, bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Money:
    case FieldType::Integer:
    case FieldType::AutoNumber:
        sqlite3_bind_int64(statement, position, value.toLongLong());
        break;
    case FieldType::Real:
        sqlite3_bind_double(statement, position, value.toDouble());
        break;
    }
}

} // namespace

int FoldIntoWorkTable(const Dataset& history, Dataset& work, const SummaryWorkSpec& workLayout,
                      const SummaryRequest& request)
{
    Connection& connection = work.connection();
    // The old summary rows are deleted first; nothing below restores them if a later step throws.
    connection.execute(QStringLiteral("DELETE FROM ") + work.tableName());

    const FieldDefs& workFields = work.fields();
    // A missing work column throws DataError here, while the layout is being resolved and before
    // any row is inserted.
    const auto workType = [&](const QString& name) {
        const int index = work.fieldIndex(name);
        if (index < 0) {
            throw DataError(QStringLiteral("汇总表 %1 没有字段 %2").arg(work.tableName(), name));
        }
        return workFields[std::size_t(index)].type;
    };
    const auto sourceIndex = [&](const QString& name) {
        const int index = history.fieldIndex(name);
        if (index < 0) {
            throw DataError(
                QStringLiteral("历史表 %1 没有字段 %2").arg(workLayout.historyTable, name));
        }
        return index;
    };

    // The grouping columns: the model always, then each ticked dimension.
    std::vector<int> keyColumns{sourceIndex(workLayout.modelColumn)};
    // Names of the ticked dimensions, used to decide which Group columns show a value instead of
    // 不限.
    QStringList groupedColumns;
    for (const SummaryDimension& dimension : request.dimensions) {
        if (dimension.ticked) {
            keyColumns.push_back(sourceIndex(dimension.column));
            groupedColumns << dimension.column;
        }
    }

    std::vector<FoldColumn> columns;
    int averageAmount = -1;
    int averageQuantity = -1;
    for (std::size_t i = 0; i < workLayout.columns.size(); ++i) {
        const WorkColumn& column = workLayout.columns[i];
        // Only the fill is set here; the source stays -1 and both types stay Text until filled in
        // below.
        FoldColumn fold{column.fill};
        fold.workType = workType(column.work);
        if (column.fill != WorkFill::Period) {
            fold.source = sourceIndex(column.source);
            fold.sourceType = history.fields()[std::size_t(fold.source)].type;
        }
        fold.grouped = column.fill == WorkFill::Group && groupedColumns.contains(column.source);
        // The positions of the amount and quantity columns used for averages. If either is not in
        // the layout, Average falls back to the first row's value.
        if (column.work == workLayout.averageAmount) {
            averageAmount = int(i);
        }
        if (column.work == workLayout.averageQuantity) {
            averageQuantity = int(i);
        }
        columns.push_back(fold);
    }
    const QString period = PeriodText(request.dateTicked, request.from, request.to);

    // One pass: each row joins the group of its key, made at its first row.
    std::vector<FoldGroup> groups;
    // Maps a key to an index in groups rather than to a pointer, because push_back may move the
    // vector's elements.
    QHash<QString, int> byKey;
    const int rows = history.recordCount();
    QString key;
    for (int row = 0; row < rows; ++row) {
        // Each key column's text is followed by a \x1f separator, so A and BC give "A\x1fBC\x1f",
        // which differs from "AB\x1fC\x1f" for AB and C.
        key.clear();
        for (int column : keyColumns) {
            key += history.text(row, column);
            key += QChar(u'\x1f');
        }
        auto found = byKey.constFind(key);
        FoldGroup* group = nullptr;
        if (found == byKey.constEnd()) {
            byKey.insert(key, int(groups.size()));
            groups.push_back(FoldGroup{row, 0, std::vector<std::int64_t>(columns.size(), 0),
                                       std::vector<double>(columns.size(), 0)});
            // The pointer is used only within this row's pass, before the next push_back can move
            // it.
            group = &groups.back();
        } else {
            group = &groups[std::size_t(*found)];
        }
        ++group->rows;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FoldColumn& column = columns[i];
            // Sum columns accumulate by source type: Real columns as doubles, Money in exact units
            // through Money, other types as int64. The int64 path throws NumberRangeError if the
            // sum would overflow.
            if (column.fill == WorkFill::Sum) {
                if (column.sourceType == FieldType::Real) {
                    group->reals[i] += history.number(row, column.source);
                } else if (column.sourceType == FieldType::Money) {
                    // Through Money: a sum beyond the range is refused, never wrapped.
                    group->units[i] = (Money::fromUnits(group->units[i]) +
                                       Money::fromUnits(history.integer(row, column.source)))
                                          .units();
                } else if (__builtin_add_overflow(group->units[i],
                                                  history.integer(row, column.source),
                                                  &group->units[i])) {
                    throw NumberRangeError(QStringLiteral("数值超出字段“%1”可保存的范围")
                                               .arg(workLayout.columns[i].work));
                }
            } else if (column.fill == WorkFill::WholeSum) {
                // WholeSum rounds the running sum after each row, just as AnalysisTotals does.
                group->reals[i] =
                    std::nearbyint(group->reals[i] + history.number(row, column.source));
            }
        }
    }

    // The value of a summed column as a double (money as its decimal value).
    const auto sumValue = [&](const FoldGroup& group, int i) -> double {
        const FoldColumn& column = columns[std::size_t(i)];
        // WholeSum and Real columns are read from reals. Money units are divided by Money::Scale,
        // and integers are read as they are.
        if (column.fill == WorkFill::WholeSum || column.sourceType == FieldType::Real) {
            return group.reals[std::size_t(i)];
        }
        if (column.sourceType == FieldType::Money) {
            return double(group.units[std::size_t(i)]) / double(Money::Scale);
        }
        return double(group.units[std::size_t(i)]);
    };

    // The insert lists layout columns first, then extra columns; the values vector must follow
    // that same order.
    QStringList names;
    std::vector<FieldType> types;
    for (std::size_t i = 0; i < workLayout.columns.size(); ++i) {
        names << workLayout.columns[i].work;
        types.push_back(columns[i].workType);
    }
    for (const QString& extra : workLayout.extraColumns) {
        names << extra;
        types.push_back(workType(extra));
    }
    // One placeholder per column name, so every name is bound on each insert.
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) {
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO ") + work.tableName() +
                           QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                           QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) +
                           QLatin1Char(')');
    // Prepared once and reused for every group through reset.
    SqlStatement statement(connection.handle(), insert);
    sqlite3_stmt* handle = statement.handle();

    QVariantList values;
    for (const FoldGroup& group : groups) {
        values.clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FoldColumn& column = columns[i];
            const FieldType type = column.workType;
            // A value in the work column's own terms: money as ten-thousandths.
            const auto fromDouble = [type](double value) -> QVariant {
                // Money work columns take the value as units through Money::fromDouble. Integer
                // columns round to the nearest whole number, ties to even.
                if (type == FieldType::Money) {
                    return QVariant::fromValue(Money::fromDouble(value).units());
                }
                if (type == FieldType::Integer) {
                    return QVariant::fromValue(qint64(std::nearbyint(value)));
                }
                return value;
            };
            const auto firstValue = [&]() -> QVariant {
                if (type == FieldType::Text) {
                    return history.text(group.firstRow, column.source);
                }
                // When the types match and are not Real, the integer is copied exactly, keeping
                // money units from passing through a double.
                if (type == column.sourceType && type != FieldType::Real) {
                    return QVariant::fromValue(
                        qint64(history.integer(group.firstRow, column.source)));
                }
                return fromDouble(history.number(group.firstRow, column.source));
            };
            switch (column.fill) {
            case WorkFill::First:
                values << firstValue();
                break;
            case WorkFill::Group:
                values << (column.grouped ? firstValue() : QVariant(NoLimitText()));
                break;
            case WorkFill::Period:
                values << period;
                break;
            case WorkFill::Sum:
                // Matching non-real types keep the exact int64 sum. Otherwise the sum is
                // converted; for example, a money sum written to a Real column becomes its decimal
                // value.
                if (type == column.sourceType && type != FieldType::Real) {
                    values << QVariant::fromValue(qint64(group.units[i]));
                } else {
                    values << fromDouble(sumValue(group, int(i)));
                }
                break;
            case WorkFill::WholeSum:
                values << fromDouble(group.reals[i]);
                break;
            case WorkFill::Average:
                // A single-row group keeps its own price. Otherwise the average is the amount sum
                // over the quantity sum, for example (30 + 50) / (2 + 3) = 16; a zero quantity
                // gives 0.
                if (group.rows == 1 || averageAmount < 0 || averageQuantity < 0) {
                    values << firstValue();
                } else {
                    const double quantity = sumValue(group, averageQuantity);
                    values << fromDouble(quantity == 0 ? 0
                                                       : sumValue(group, averageAmount) / quantity);
                }
                break;
            }
        }
        if (workLayout.finishGroup) {
            // The result of finishGroup is appended after the layout values, so it supplies the
            // extra columns in order.
            values << workLayout.finishGroup(history, group.firstRow, values);
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A name with no value binds as an empty QVariant, which is empty text or zero.
            bindValue(handle, int(i + 1), i < values.size() ? values[i] : QVariant(),
                      types[std::size_t(i)]);
        }
        if (sqlite3_step(handle) != SQLITE_DONE) {
            // The error is taken before the reset, so it reflects the failed step. Groups inserted
            // before it remain in the table.
            EngineError error = EngineFailure(connection.handle(), insert);
            sqlite3_reset(handle);
            throw error;
        }
        sqlite3_reset(handle);
        // The reset and cleared bindings leave the statement ready for the next group.
        sqlite3_clear_bindings(handle);
    }
    // Returns the number of groups, which equals the number of rows inserted.
    return int(groups.size());
}

void EmptyWorkTable(Dataset& work)
{
    // Deletes every row, then reopens in brand/model order so the view shows the empty table.
    work.connection().execute(QStringLiteral("DELETE FROM ") + work.tableName());
    work.reopenWith(QStringLiteral("SELECT * FROM ") + work.tableName() + QLatin1Char(' ') +
                    BrandModelOrder());
}
