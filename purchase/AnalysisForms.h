#pragma once

#include "purchase/AnalysisKit.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <array>
#include <functional>
#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class Dataset;
class DataSource;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class Edit;
class QLabel;
class QLayout;
class TDM1;

// The bases of the analysis, summary and category statistics forms. Each named form
// declares its controls under their own names, lays them out, hands the base a struct
// of role pointers and connects its named handlers to the base's steps.

// ---- building blocks of the forms

// The shared lists a tick box chooses from.
enum class LookupList {
    Suppliers,  // jc of ghs
    Customers,  // jc of kh
    Warehouses, // mc of cksz
    Brands,     // pp of ppsz
    Staff,      // xm of ygsz
};
// A lookup over one of the shared lists, named.
DBLookupComboBox* MakeLookup(QWidget* parent, const char* name, LookupList list);
// The category combo with the six categories, the first chosen.
ComboBox* MakeCategoryCombo(QWidget* parent, const char* name);
// A read-only total edit with its design text ("0" or "0.00").
Edit* MakeTotalEdit(QWidget* parent, const char* name, TotalRule rule);
// A tick box beside its choice control, side by side.
QLayout* BoxBeside(QWidget* box, QWidget* choice);
// The date box with its two pickers joined by "至".
QLayout* DateRangeBeside(QWidget* box, DateTimePicker* from, DateTimePicker* to);
// A label and its edit ("按型号分析" and the model edit).
QLayout* LabelBeside(const QString& label, QWidget* edit);
// A date picker, named.
DateTimePicker* MakeDatePicker(QWidget* parent, const char* name);

// A tick box and what it chooses: a lookup, or the category combo.
struct AnalysisBox {
    CheckBox* box = nullptr;
    DBLookupComboBox* lookup = nullptr;
    ComboBox* combo = nullptr;
    QString column{};    // the history column it filters (and, in summaries, groups)
    QString dimension{}; // the name in its refusal ("品牌"); empty: never refused

    bool ticked() const;
    QString text() const; // the shown text of its choice
    QWidget* choice() const;
};

// What opens an analysis: the rows dated today, today and later, or no query.
enum class OpeningRange { Today, TodayOrLater, None };

// ---- the analysis form

struct AnalysisSetup {
    QString formClass{}; // TFcgfx1 (its rights)
    ActionWord action{QStringLiteral("分析")};
    QString table{};                   // cgfx
    Dataset* TDM1::*dataset = nullptr; // &TDM1::AQcgfx1
    OpeningRange opening = OpeningRange::Today;
    QString modelColumn = QStringLiteral("gg");
    QString serialColumn = QStringLiteral("ch");
    QString dateColumn = QStringLiteral("kdrq");
    QString order = BrandModelOrder(); // the fixed order
};

struct AnalysisRoles {
    Edit* model = nullptr;
    Edit* serial = nullptr; // nullptr on forms without it
    // Every tick box in the form's order of refusals (a box never refused anywhere).
    std::vector<AnalysisBox> boxes{};
    CheckBox* categoryBox = nullptr;
    ComboBox* category = nullptr;
    CheckBox* brandBox = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* dateBox = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
    BitBtn* actionButton = nullptr;
    BitBtn* printButton = nullptr;
    BitBtn* exportButton = nullptr;
    BitBtn* closeButton = nullptr; // also Esc
    DBGrid* grid = nullptr;
    std::vector<TotalEdit> totals{};
};

// An analysis or tracking form over one history dataset: filters by the model and
// serial edits and the ticked boxes, totals, prints and exports the result.
class TAnalysisForm : public Form
{
    Q_OBJECT
public:
    explicit TAnalysisForm(AnalysisSetup setup, QWidget* parent = nullptr);

    const AnalysisSetup& setup() const { return m_setup; }
    Dataset& dataset() const;
    // The query of the criteria as they stand (the action's query).
    AnalysisFilter CriteriaFilter() const;
    // The first ticked box with an empty choice; nullptr when there is none.
    const AnalysisBox* FirstEmptyBox() const;

protected:
    void bindRoles(AnalysisRoles roles);
    const AnalysisRoles& roles() const { return m_roles; }

    void FormShow() override;
    // The form's own print once the empty result is refused: its summary labels from
    // the total edits, then ShopReportHeader with its report word.
    virtual void PrintReport() = 0;

    // What each role does.
    void ActionClick();
    void PrintClick();
    void ExportClick();
    void CategoryChange();
    void BrandBoxClick();

private:
    void resetCriteria();
    AnalysisSetup m_setup;
    AnalysisRoles m_roles;
};

// ---- the summary form

struct SummarySetup {
    QString formClass{};               // TFcghz1
    Dataset* TDM1::*history = nullptr; // &TDM1::AQcgfx1
    Dataset* TDM1::*work = nullptr;    // &TDM1::AQcghz1
    SummaryWorkSpec workLayout{};
    QString statisticsClass{}; // TFcgfltj1
};

struct SummaryRoles {
    Edit* model = nullptr;
    // Every grouping box in the form's order of refusals; their columns group the run.
    std::vector<AnalysisBox> boxes{};
    CheckBox* categoryBox = nullptr;
    ComboBox* category = nullptr;
    CheckBox* brandBox = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* dateBox = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
    BitBtn* summaryButton = nullptr;    // 汇总
    BitBtn* rankingButton = nullptr;    // 排行 / 撤消排行
    BitBtn* statisticsButton = nullptr; // 分类统计
    BitBtn* printButton = nullptr;
    BitBtn* exportButton = nullptr;
    BitBtn* closeButton = nullptr; // also Esc
    DBGrid* grid = nullptr;
    std::vector<TotalEdit> totals{};
};

// A summary: folds the history into its work table (SummaryWorkTable), ranks it,
// prints, exports and opens its category statistics. The work table holds rows only
// while the form is open.
class TSummaryForm : public Form
{
    Q_OBJECT
public:
    explicit TSummaryForm(SummarySetup setup, QWidget* parent = nullptr);

    const SummarySetup& setup() const { return m_setup; }
    Dataset& history() const;
    Dataset& work() const;
    // The run the criteria ask for as they stand.
    SummaryRequest Request() const;

protected:
    void bindRoles(SummaryRoles roles);
    const SummaryRoles& roles() const { return m_roles; }

    void FormShow() override;
    void FormClose() override;
    virtual void PrintReport() = 0;

    void SummaryClick();
    void RankingClick();
    void StatisticsClick();
    void PrintClick();
    void ExportClick();
    void CategoryChange();
    void BrandBoxClick();

private:
    SummarySetup m_setup;
    SummaryRoles m_roles;
};

// ---- the category statistics form

struct StatisticsSetup {
    Dataset* TDM1::*history = nullptr; // every history row (统计所有…)
    QString historyTable{};            // cgfx
    Dataset* TDM1::*work = nullptr;    // the summary's groups (统计当前…)
    QString noun{};                    // 采购: "没有采购记录可统计！"
    // 统计所有…记录 reopens the shared history dataset on every row and counts it (it
    // then holds them all); otherwise it counts the table in one pass and leaves the
    // dataset as it was, which is what a history of any size needs.
    bool openHistory = false;
};

struct StatisticsRoles {
    QLabel* heading = nullptr;           // ST5
    std::array<QLabel*, 6> quantities{}; // tj1 .. tj6
    std::array<QLabel*, 6> amounts{};    // tj11 .. tj16
    BitBtn* allButton = nullptr;         // 统计所有…记录
    BitBtn* currentButton = nullptr;     // 统计当前…记录
    BitBtn* closeButton = nullptr;
};

// CategoryStatistics of the history table or of the summary's work rows. Showing the
// form presses the second button.
class TCategoryStatisticsForm : public Form
{
    Q_OBJECT
public:
    explicit TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent = nullptr);

protected:
    void bindRoles(StatisticsRoles roles);
    void FormShow() override;

    void AllClick();
    void CurrentClick();

private:
    void showTotals(const CategoryTotals& totals, const QString& heading);
    StatisticsSetup m_setup;
    StatisticsRoles m_roles;
};
