#pragma once

#include "documents/AnalysisKit.h"

#include "forms/DataControls.h"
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
class DBNavigator;
class Edit;
class QLabel;
class TDM1;

// The bases of the analysis, summary and category statistics forms. Each named form
// declares its controls under their own names and hands its base a description of
// them (AnalysisLayout): the base creates, names and lays them out into the form's
// members, binds their roles and connects the role buttons to its steps; the form
// connects only the buttons that are its own.

// The shared lists a tick box chooses from.
enum class LookupList {
    Suppliers,  // jc of ghs
    Customers,  // jc of kh
    Warehouses, // mc of cksz
    Brands,     // pp of ppsz
    Staff,      // xm of ygsz
};

// ---- a form described by a table

// The member of the named form a built control goes into, and its object name.
template <class T> struct Member {
    T** into = nullptr;
    const char* name = nullptr;

    explicit operator bool() const { return into != nullptr; }
};

// Where a piece sits in the grid of the filter group.
struct GridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A typed filter beside its label ("按型号分析" and the model edit).
struct EditSpec {
    Member<Edit> edit{};
    const char16_t* label = nullptr;
    GridCell cell{};
};

// A tick box and its choice: the category combo when `category` is given, otherwise a
// lookup over `list`. The brand list's box is the one the category follows.
struct BoxSpec {
    Member<CheckBox> box{};
    const char16_t* text = nullptr;
    Member<DBLookupComboBox> lookup{};
    LookupList list = LookupList::Brands;
    Member<ComboBox> category{};
    const char16_t* column = nullptr;    // the history column it filters or groups
    const char16_t* dimension = nullptr; // the name in its refusal; nullptr: never refused
    GridCell cell{};
};

// The date box with its two pickers joined by "至".
struct DateSpec {
    Member<CheckBox> box{};
    const char16_t* text = nullptr;
    Member<DateTimePicker> from{};
    Member<DateTimePicker> to{};
    GridCell cell{};
};

// What a button does in its base; Own buttons are connected by the named form.
enum class ButtonRole { Own, Action, Print, Export, Close, Summary, Ranking, Statistics };

struct ButtonSpec {
    Member<BitBtn> button{};
    const char16_t* text = nullptr;
    ButtonRole role = ButtonRole::Own;
};

// A row (or column) of buttons in the filter group, after the navigator when asked.
struct ButtonGroup {
    std::vector<ButtonSpec> buttons{};
    bool vertical = false;
    bool navigator = false; // the form's navigator first
    bool stretch = false;   // pushed to the far end
    GridCell cell{};
};

// A total edit after its label; `label` names the label when the form needs it.
struct TotalSpec {
    Member<Edit> edit{};
    const char16_t* text = nullptr; // "总计  数量"
    const char16_t* column = nullptr;
    TotalRule rule = TotalRule::Amount;
    Member<QLabel> label{};
};

// Everything an analysis or summary form shows: the filter group (GroupBox1) with its
// edits, boxes, dates and buttons, the grid (DBGrid1) over `source`, and the group of
// totals under the grid (GroupBox2, titled with the table's name).
struct AnalysisLayout {
    const char* name = nullptr;        // Fcgfx1
    const char16_t* caption = nullptr; // 采购入库分析
    int width = 0;
    int height = 0;
    bool dialog = true; // a dialog's frame (title, system menu, close)
    bool fixedSize = true;
    const char16_t* filterTitle = nullptr;
    EditSpec serial{};
    EditSpec model{};
    // Every tick box in the form's order of refusals (a box never refused anywhere).
    std::vector<BoxSpec> boxes{};
    DateSpec date{};
    Member<DBNavigator> navigator{};
    std::vector<ButtonGroup> buttons{};
    DataSource* TDM1::*source = nullptr;
    Member<DBGrid> grid{};
    std::vector<GridColumn> columns{};
    // GroupBox2; without a title, a note and totals the form has none.
    const char16_t* tableTitle = nullptr;
    const char16_t* note = nullptr; // before the totals ("汇总时，需要几分钟…")
    std::vector<TotalSpec> totals{};
    // The table's title stands above the grid (the stock analysis) instead of on GroupBox2.
    bool tableTitleAboveGrid = false;
};

// A grid column from plain literals.
GridColumn AnalysisColumn(const char* field, const char16_t* title, int width, bool visible = true);
// The grid of a return-and-exchange history: 退换类型, the item taken back with `gone`
// before each title ("(退出)"), 退货原因, the item given in its place with `given` after
// each title ("<换回>"), 退换差价, the partner, warehouse, date, handler and number.
std::vector<GridColumn> ReturnExchangeColumns(const char16_t* gone, const char16_t* given,
                                              const char16_t* partnerColumn,
                                              const char16_t* partnerTitle);

// What the three summaries differ in; their controls carry the same names.
struct SummaryWords {
    const char* name = nullptr;             // Fcghz1
    const char16_t* caption = nullptr;      // 采购入库汇总/排行
    const char16_t* warehouseBox = nullptr; // 按收货仓库汇总
    const char16_t* warehouse = nullptr;    // 收货仓库: its refusal and column title
    const char16_t* partnerBox = nullptr;   // 按供应商汇总
    const char16_t* partner = nullptr;      // 供应商
    LookupList partnerList = LookupList::Suppliers;
    const char16_t* dateBox = nullptr; // 按采购日期汇总
    const char16_t* date = nullptr;    // 采购日期
    DataSource* TDM1::*source = nullptr;
    const char16_t* tableTitle = nullptr;
    std::vector<GridColumn> extraColumns{}; // after 经手人
    std::vector<TotalSpec> extraTotals{};   // after 金额
};

// The description of a summary form F from its words.
template <class F> AnalysisLayout SummaryLayout(F& f, const SummaryWords& w)
{
    AnalysisLayout layout{
        .name = w.name,
        .caption = w.caption,
        .width = 813,
        .height = 567,
        .model = {{&f.Edit2, "Edit2"}, u"按型号汇总", {0, 0}},
        // The refusals' order: handler, brand, warehouse, partner; the category never.
        .boxes = {{.box = {&f.CheckBox4, "CheckBox4"},
                   .text = u"按经手人汇总",
                   .lookup = {&f.DBLookupComboBox4, "DBLookupComboBox4"},
                   .list = LookupList::Staff,
                   .column = u"jsr",
                   .dimension = u"经手人",
                   .cell = {1, 0}},
                  {.box = {&f.CheckBox6, "CheckBox6"},
                   .text = u"按类别汇总",
                   .category = {&f.ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {0, 1}},
                  {.box = {&f.CheckBox3, "CheckBox3"},
                   .text = u"按品牌汇总",
                   .lookup = {&f.DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 1}},
                  {.box = {&f.CheckBox2, "CheckBox2"},
                   .text = w.warehouseBox,
                   .lookup = {&f.DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Warehouses,
                   .column = u"ck",
                   .dimension = w.warehouse,
                   .cell = {0, 2}},
                  {.box = {&f.CheckBox1, "CheckBox1"},
                   .text = w.partnerBox,
                   .lookup = {&f.DBLookupComboBox3, "DBLookupComboBox3"},
                   .list = w.partnerList,
                   .column = u"ghs",
                   .dimension = w.partner,
                   .cell = {1, 2}}},
        .date = {{&f.CheckBox5, "CheckBox5"},
                 w.dateBox,
                 {&f.DateTimePicker1, "DateTimePicker1"},
                 {&f.DateTimePicker2, "DateTimePicker2"},
                 {2, 0, 1, 2}},
        .buttons = {{.buttons = {{{&f.BitBtn4, "BitBtn4"}, u"汇总", ButtonRole::Summary},
                                 {{&f.BitBtn3, "BitBtn3"}, u"排行", ButtonRole::Ranking},
                                 {{&f.BitBtn6, "BitBtn6"}, u"分类统计", ButtonRole::Statistics}},
                     .vertical = true,
                     .cell = {0, 3, 3, 1}},
                    {.buttons = {{{&f.BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&f.BitBtn5, "BitBtn5"}, u"导出", ButtonRole::Export},
                                 {{&f.BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .vertical = true,
                     .cell = {0, 4, 3, 1}}},
        .source = w.source,
        .grid = {&f.DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("gg", u"型号", 100), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("sl", u"数量", 50), AnalysisColumn("dj", u"单价", 70),
                    AnalysisColumn("je", u"金额", 80), AnalysisColumn("ghs", w.partner, 80),
                    AnalysisColumn("ck", w.warehouse, 70), AnalysisColumn("kdrq", w.date, 140),
                    AnalysisColumn("jsr", u"经手人", 60)},
        .tableTitle = w.tableTitle,
        .note = u"汇总时，需要几分钟或更长时间，请耐心等待！",
        .totals = {{{&f.Edit3, "Edit3"}, u"总计  数量", u"sl", TotalRule::WholeQuantity},
                   {{&f.Edit4, "Edit4"}, u"金额", u"je", TotalRule::Amount}},
    };
    layout.columns.insert(layout.columns.end(), w.extraColumns.begin(), w.extraColumns.end());
    layout.totals.insert(layout.totals.end(), w.extraTotals.begin(), w.extraTotals.end());
    return layout;
}

// The boxes of the analyses whose controls carry the same names (purchase, price
// adjustment and the two return analyses), in the order of their refusals: brand,
// warehouse, partner, handler; the category never.
struct AnalysisBoxWords {
    const char16_t* warehouseBox = nullptr; // 按收货仓库分析
    const char16_t* partnerBox = nullptr;   // 按供应商分析
    const char16_t* partner = nullptr;      // 供应商
    LookupList partnerList = LookupList::Suppliers;
    const char16_t* partnerColumn = nullptr; // ghs
};

template <class F> std::vector<BoxSpec> AnalysisBoxes(F& f, const AnalysisBoxWords& w)
{
    return {{.box = {&f.CheckBox3, "CheckBox3"},
             .text = u"按品牌分析",
             .lookup = {&f.DBLookupComboBox2, "DBLookupComboBox2"},
             .list = LookupList::Brands,
             .column = u"pp",
             .dimension = u"品牌",
             .cell = {1, 1}},
            {.box = {&f.CheckBox2, "CheckBox2"},
             .text = w.warehouseBox,
             .lookup = {&f.DBLookupComboBox1, "DBLookupComboBox1"},
             .list = LookupList::Warehouses,
             .column = u"ck",
             .dimension = u"仓库",
             .cell = {0, 2}},
            {.box = {&f.CheckBox1, "CheckBox1"},
             .text = w.partnerBox,
             .lookup = {&f.DBLookupComboBox3, "DBLookupComboBox3"},
             .list = w.partnerList,
             .column = w.partnerColumn,
             .dimension = w.partner,
             .cell = {1, 2}},
            {.box = {&f.CheckBox4, "CheckBox4"},
             .text = u"按经手人分析",
             .lookup = {&f.DBLookupComboBox4, "DBLookupComboBox4"},
             .list = LookupList::Staff,
             .column = u"jsr",
             .dimension = u"经手人",
             .cell = {0, 3}},
            {.box = {&f.CheckBox6, "CheckBox6"},
             .text = u"按类别分析",
             .category = {&f.ComboBox1, "ComboBox1"},
             .column = u"lb",
             .cell = {0, 1}}};
}

// What the purchase and price-adjustment analyses differ in; their controls carry the
// same names.
struct HistoryAnalysisWords {
    const char* name = nullptr;             // Fcgfx1
    const char16_t* caption = nullptr;      // 采购入库分析
    const char16_t* warehouseBox = nullptr; // 按收货仓库分析
    const char16_t* dateBox = nullptr;      // 按采购日期分析
    DataSource* TDM1::*source = nullptr;
    std::vector<GridColumn> columns{};
    const char16_t* tableTitle = nullptr;
    const char16_t* amount = nullptr;       // the amount total's label: 金额
    const char16_t* amountColumn = nullptr; // je
};

// The description of such an analysis F from its words.
template <class F> AnalysisLayout HistoryAnalysisLayout(F& f, const HistoryAnalysisWords& w)
{
    return {
        .name = w.name,
        .caption = w.caption,
        .width = 815,
        .height = 566,
        .serial = {{&f.Edit1, "Edit1"}, u"按串号/条码/编码分析", {0, 0}},
        .model = {{&f.Edit2, "Edit2"}, u"按型号分析", {1, 0}},
        .boxes = AnalysisBoxes(f, {.warehouseBox = w.warehouseBox,
                                   .partnerBox = u"按供应商分析",
                                   .partner = u"供应商",
                                   .partnerList = LookupList::Suppliers,
                                   .partnerColumn = u"ghs"}),
        .date = {{&f.CheckBox5, "CheckBox5"},
                 w.dateBox,
                 {&f.DateTimePicker1, "DateTimePicker1"},
                 {&f.DateTimePicker2, "DateTimePicker2"},
                 {1, 3}},
        .navigator = {&f.DBNavigator1, "DBNavigator1"},
        .buttons = {{.buttons = {{{&f.BitBtn9, "BitBtn9"}, u"导出", ButtonRole::Export}},
                     .navigator = true,
                     .cell = {2, 0, 1, 2}},
                    {.buttons = {{{&f.BitBtn4, "BitBtn4"}, u"分析", ButtonRole::Action},
                                 {{&f.BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&f.BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .stretch = true,
                     .cell = {2, 2, 1, 2}}},
        .source = w.source,
        .grid = {&f.DBGrid1, "DBGrid1"},
        .columns = w.columns,
        .tableTitle = w.tableTitle,
        .totals = {{{&f.Edit3, "Edit3"}, u"总计  数量", u"sl", TotalRule::WholeQuantity},
                   {{&f.Edit4, "Edit4"}, w.amount, w.amountColumn, TotalRule::Amount}},
    };
}

// What the two return analyses differ in; their controls carry the same names.
struct ReturnAnalysisWords {
    const char* name = nullptr;           // Fctfx1
    const char16_t* caption = nullptr;    // 采购退换分析
    const char16_t* partnerBox = nullptr; // 按供应商分析
    const char16_t* partner = nullptr;    // 供应商: its refusal and column title
    LookupList partnerList = LookupList::Suppliers;
    const char16_t* partnerColumn = nullptr; // ghs
    const char16_t* gone = nullptr;          // "(退出)" before the returned item's titles
    const char16_t* given = nullptr;         // "<换回>" after the exchanged item's titles
    DataSource* TDM1::*source = nullptr;
    const char16_t* tableTitle = nullptr;
    // 总计  退出数量, 退出金额, 换回数量, 换回金额
    std::array<const char16_t*, 4> totals{};
};

// The description of a return analysis F from its words. Every filter acts on the item
// taken back.
template <class F> AnalysisLayout ReturnAnalysisLayout(F& f, const ReturnAnalysisWords& w)
{
    return {
        .name = w.name,
        .caption = w.caption,
        .width = 810,
        .height = 563,
        .serial = {{&f.Edit1, "Edit1"}, u"按串号/条码/编码分析", {0, 0}},
        .model = {{&f.Edit2, "Edit2"}, u"按型号分析", {1, 0}},
        .boxes = AnalysisBoxes(f, {.warehouseBox = u"按退货仓库分析",
                                   .partnerBox = w.partnerBox,
                                   .partner = w.partner,
                                   .partnerList = w.partnerList,
                                   .partnerColumn = w.partnerColumn}),
        .date = {{&f.CheckBox5, "CheckBox5"},
                 u"按退换日期分析",
                 {&f.DateTimePicker1, "DateTimePicker1"},
                 {&f.DateTimePicker2, "DateTimePicker2"},
                 // Over the free cell under the navigator: the dates keep their room.
                 {1, 3, 1, 2}},
        .navigator = {&f.DBNavigator1, "DBNavigator1"},
        .buttons = {{.buttons = {{{&f.BitBtn3, "BitBtn3"}, u"导出", ButtonRole::Export}},
                     .navigator = true,
                     .cell = {0, 4}},
                    {.buttons = {{{&f.BitBtn4, "BitBtn4"}, u"分析", ButtonRole::Action},
                                 {{&f.BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&f.BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .vertical = true,
                     .cell = {0, 5, 2, 1}}},
        .source = w.source,
        .grid = {&f.DBGrid1, "DBGrid1"},
        .columns = ReturnExchangeColumns(w.gone, w.given, w.partnerColumn, w.partner),
        .tableTitle = w.tableTitle,
        .totals = {{{&f.Edit3, "Edit3"}, w.totals[0], u"sl", TotalRule::WholeQuantity},
                   {{&f.Edit4, "Edit4"}, w.totals[1], u"je", TotalRule::Amount},
                   {{&f.Edit5, "Edit5"}, w.totals[2], u"sl2", TotalRule::WholeQuantity},
                   {{&f.Edit6, "Edit6"}, w.totals[3], u"je2", TotalRule::Amount}},
    };
}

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
    bool resetCategory = true;         // showing the form chooses the first category again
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
    // The totals of the dataset as it stands into the total edits.
    void ShowTotals();

protected:
    // Builds the form's controls from its description and binds their roles.
    void build(const AnalysisLayout& layout);
    const AnalysisRoles& roles() const { return m_roles; }

    void FormShow() override;
    // The action's query once no box is refused; false when it failed (already told).
    // By default the criteria filter over the form's dataset.
    virtual bool RunAction();
    // The form's own print once the empty result is refused: its summary labels from
    // the total edits, then ShopReportHeader with its report word.
    virtual void PrintReport() = 0;

    // What each role does.
    void ActionClick();
    void PrintClick();
    void ExportClick();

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
    // Builds the form's controls from its description and binds their roles.
    void build(const AnalysisLayout& layout);
    const SummaryRoles& roles() const { return m_roles; }

    void FormShow() override;
    void FormClose() override;
    virtual void PrintReport() = 0;

    void SummaryClick();
    void RankingClick();
    void StatisticsClick();
    void PrintClick();
    void ExportClick();

private:
    SummarySetup m_setup;
    SummaryRoles m_roles;
};

// ---- the category statistics form

struct StatisticsSetup {
    QString name{};                    // Fcgfltj1
    QString caption{};                 // 采购分类统计
    Dataset* TDM1::*history = nullptr; // every history row (统计所有…)
    QString historyTable{};            // cgfx
    Dataset* TDM1::*work = nullptr;    // the summary's groups (统计当前…)
    QString noun{}; // 采购: "没有采购记录可统计！", "统计所有采购记录"
    // 统计所有…记录 reopens the shared history dataset on every row and counts it (it
    // then holds them all); otherwise it counts the table in one pass and leaves the
    // dataset as it was, which is what a history of any size needs.
    bool openHistory = false;
};

// CategoryStatistics of the history table or of the summary's work rows. Showing the
// form presses the second button. The statistics forms differ only in their noun, so
// the base builds and names their controls.
class TCategoryStatisticsForm : public Form
{
    Q_OBJECT
public:
    explicit TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent = nullptr);

    QLabel* ST5 = nullptr;     // heading
    BitBtn* BitBtn1 = nullptr; // 关闭
    BitBtn* BitBtn2 = nullptr; // 统计所有…记录
    BitBtn* BitBtn3 = nullptr; // 统计当前…记录
    QLabel* tj1 = nullptr;     // quantities 手机 .. 配件
    QLabel* tj2 = nullptr;
    QLabel* tj3 = nullptr;
    QLabel* tj4 = nullptr;
    QLabel* tj5 = nullptr;
    QLabel* tj6 = nullptr;
    QLabel* tj11 = nullptr; // amounts 手机 .. 配件
    QLabel* tj12 = nullptr;
    QLabel* tj13 = nullptr;
    QLabel* tj14 = nullptr;
    QLabel* tj15 = nullptr;
    QLabel* tj16 = nullptr;

    void BitBtn1Click() { close(); }
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;

private:
    std::array<QLabel*, 6> quantities() const;
    std::array<QLabel*, 6> amounts() const;
    void showTotals(const CategoryTotals& totals, const QString& heading);
    StatisticsSetup m_setup;
};
