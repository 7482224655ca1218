#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QVariantList>

#include <functional>
#include <optional>
#include <vector>

class Connection;
class Dataset;
class QAbstractButton;
class QLineEdit;

// The conventions every query, analysis, summary, tracking and alarm form follows.
// The date pair of these forms (closing one picker's drop-down past the other moves
// the other) is LinkDatePair of forms/Controls.h.

// The query of an analysis form: "SELECT *" of one table with its conditions joined by
// "and", always in the fixed order contains pieces, then equality pieces, then the date
// range, whatever order they were added in; then the form's fixed order text. Every
// operator text is a bound parameter; a contains piece escapes % and _ so that they
// match themselves.
class AnalysisFilter final
{
public:
    explicit AnalysisFilter(QString table);

    // column LIKE '%text%' (an empty text matches every row, as no text is NULL).
    AnalysisFilter& contains(QString column, const QString& text);
    // column = value.
    AnalysisFilter& equals(QString column, const QString& value);
    // from <= column <= to, compared as "yyyy-mm-dd" texts; both ends included, a range
    // typed backwards finds nothing. A form with two ranges (two date columns) adds both.
    AnalysisFilter& dateRange(QString column, QDate from, QDate to);
    AnalysisFilter& dateRange(QString column, const QString& fromText, const QString& toText);
    // from <= column, no upper bound (the analyses that open on today and later).
    AnalysisFilter& dateFrom(QString column, QDate from);
    // A fixed order text such as "order by pp,gg" (never operator text).
    AnalysisFilter& orderBy(QString fixedOrder);

    QString sql() const;
    QVariantList params() const;
    // Replaces the dataset's query by this one and opens it. Throws DataError.
    void applyTo(Dataset& dataset) const;

private:
    struct Piece {
        QString column;
        QVariant value;
    };
    QString m_table;
    std::vector<Piece> m_contains;
    std::vector<Piece> m_equals;
    std::vector<std::pair<QString, std::pair<QString, QString>>> m_dates;
    std::optional<std::pair<QString, QString>> m_dateFrom;
    QString m_order;
};

// The refusal of a filter box ticked while its lookup shows nothing: the dimension's
// name ("品牌", "供应商", ...) + "不可为空，请选择！".
QString EmptyBoxText(const QString& dimension);

// The totals of an analysis: the quantity total rounded to the nearest whole number
// (halves to even) after each row, the amount total a plain sum.
struct AnalysisTotals {
    qint64 quantity = 0;
    double amount = 0;
    void add(double rowQuantity, double rowAmount);
    QString quantityText() const;
    QString amountText() const;
    // Walks every row of an open dataset over these two columns.
    static AnalysisTotals of(const Dataset& dataset,
                             const QString& quantityColumn = QStringLiteral("sl"),
                             const QString& amountColumn = QStringLiteral("je"));
};

// The six goods categories are GoodsCategories() of basic/BasicUi.h.

// BrandByCategory on the shared brand dataset (ppsz): narrowed to the brands of one
// category, or back to every brand. The filter stays until changed.
void BrandByCategory(Dataset& brands, const QString& category);
void AllBrands(Dataset& brands);

// ---- words, orders and periods

// The word of an unticked grouping column and of a summary without a period.
QString NoLimitText(); // 不限
// PeriodText: the two dates as "yyyymmdd" joined by "至" (20230105至20230131).
QString PeriodText(QDate from, QDate to);
// The same, or 不限 when no date range was chosen.
QString PeriodText(bool chosen, QDate from, QDate to);

// The fixed orders of the analyses, summaries and tracking. Equal keys keep id order,
// so every run lists the same rows in the same order.
QString BrandModelOrder(); // order by pp,gg,id
QString RankedOrder();     // order by sl desc,id (largest quantity first)

// ---- totals into the total edits

// How a total edit totals its column: a whole-number quantity (rounded to the nearest
// whole number after each row, halves to even) or a floating amount shown in the
// shortest general form (AnalysisTotals).
enum class TotalRule { WholeQuantity, Amount };

struct TotalEdit {
    QLineEdit* edit = nullptr;
    QString column{};
    TotalRule rule = TotalRule::Amount;
};

// One pass over every row of the open dataset; each edit gets its total's text. A
// column the dataset lacks, or a row without a value, counts as 0. A closed dataset
// gives 0 everywhere.
void ShowAnalysisTotals(const Dataset& dataset, const std::vector<TotalEdit>& totals);
// The design texts: "0" for quantities, "0.00" for amounts.
void ResetAnalysisTotals(const std::vector<TotalEdit>& totals);

// ---- the action word and the refusals that carry it

// The action of a form ("分析", "汇总", "查询", "跟踪") names its captions and messages.
struct ActionWord {
    QString word{};

    QString caption() const;     // 分析提示
    QString doneText() const;    // 分析完毕！
    QString emptyPrint() const;  // 没有报表可打印，请执行分析操作！
    QString emptyExport() const; // 没有数据可导出，请执行分析操作！
};

// The print handler's first step: no rows (or a closed dataset) warns with
// action.emptyPrint() under "打印警告" and returns true (the print stops).
bool RefuseEmptyPrint(const Dataset& dataset, const ActionWord& action);
// The export handler's first step: the same with action.emptyExport() under "导出警告".
bool RefuseEmptyExport(const Dataset& dataset, const ActionWord& action);

// ---- RankingToggle

inline constexpr const char16_t* RankCaption = u"排行";
inline constexpr const char16_t* UnrankCaption = u"撤消排行";

// The ranking button of a summary. With no work rows: the warning
// "没有数据可排行，请执行汇总操作！" (caption "排行警告"). Otherwise it reopens the work
// dataset by quantity ("排行", message "排行完毕！", caption becomes "撤消排行") or back
// in brand/model order ("撤消排行", "撤消排行完毕！", caption "排行"). Only the order
// changes. Throws DataError when the reopen fails (the caption stays).
void RankingToggle(Dataset& work, QAbstractButton& button);

// ---- CategoryStatistics

// The six category totals of a set of rows: a row adds its quantity and amount, as
// AnalysisTotals does, to the category its lb equals exactly; any other lb ("不限")
// counts nowhere. Categories in the order of GoodsCategories().
struct CategoryTotals {
    AnalysisTotals category[6];
    int rows = 0; // rows walked, counted or not
};
CategoryTotals CountCategories(const Dataset& dataset,
                               const QString& quantityColumn = QStringLiteral("sl"),
                               const QString& amountColumn = QStringLiteral("je"));
// The same over every row of a table, read in one pass without holding the rows
// ("统计所有…记录" over a history table of any size). Throws DataError.
CategoryTotals CountCategories(Connection& connection, const QString& table,
                               const QString& quantityColumn = QStringLiteral("sl"),
                               const QString& amountColumn = QStringLiteral("je"));

// ---- SummaryWorkTable

// How one column of a work row is filled from the group's history rows.
enum class WorkFill {
    First,    // the group's first history row
    Sum,      // summed over the group (money exactly)
    WholeSum, // summed and rounded to a whole number at every store (halves to even)
    Average,  // the first row's value while the group has one row; then the work row's
              // averageAmount / averageQuantity (0 when that is 0), stored to the column
    Group,    // the history value when its dimension groups the run, else 不限
    Period,   // PeriodText of the run, or 不限
};

struct WorkColumn {
    QString work{};   // the work table's column
    QString source{}; // the history column (none for Period)
    WorkFill fill = WorkFill::First;
};

// A summary's work table and how it is filled: one row per group of history rows with
// the same model and, for each ticked dimension, the same value of its column.
struct SummaryWorkSpec {
    QString historyTable{}; // cgfx
    QString modelColumn = QStringLiteral("gg");
    std::vector<WorkColumn> columns{};
    QString averageAmount = QStringLiteral("je"); // work columns of WorkFill::Average
    QString averageQuantity = QStringLiteral("sl");
    // Further columns a form fills per group once the group is complete (the stock
    // alarm's limits and verdict): given the history dataset, the group's first row and
    // the values of `columns` in order, it returns the values of `extraColumns`.
    QStringList extraColumns{};
    std::function<QVariantList(const Dataset& history, int firstRow, const QVariantList& values)>
        finishGroup{};
};

// The cghz columns of the purchase summary (the sales and stock summaries take the same
// table and add theirs).
std::vector<WorkColumn> PurchaseSummaryColumns();

// One grouping dimension of a run: a history column that filters (column = value) and
// groups the run when ticked.
struct SummaryDimension {
    QString column{};
    bool ticked = false;
    QString value{};
};

// What the operator asked of one run.
struct SummaryRequest {
    QString modelText{}; // the model column contains it (always)
    std::vector<SummaryDimension> dimensions{};
    bool dateTicked = false;
    QDate from;
    QDate to;
    QString dateColumn = QStringLiteral("kdrq");
};

// The history query of a run: the model condition, the ticked dimensions and the date
// range, no order (stored order). Replaces the dataset's query and opens it.
void SelectSummarySource(Dataset& history, const SummaryWorkSpec& workLayout,
                         const SummaryRequest& request);

// Empties the work table and folds the open history rows into it in one pass, the
// groups in the order of their first row, written at once. The result is the same as
// searching the work table once per history row. Runs inside the caller's transaction;
// throws DataError. Returns the number of groups. The work dataset is not reopened.
int FoldIntoWorkTable(const Dataset& history, Dataset& work, const SummaryWorkSpec& workLayout,
                      const SummaryRequest& request);

// Deletes every row of the work table and reopens its dataset (a summary form's close
// and start-up). Throws DataError.
void EmptyWorkTable(Dataset& work);
