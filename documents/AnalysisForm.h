#pragma once

#include "documents/AnalysisLayout.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <array>
#include <vector>

class Dataset;
class DataSource;
class TDM1;

// The grid of a return-and-exchange history: 退换类型, the item taken back with `gone`
// before each title ("(退出)"), 退货原因, the item given in its place with `given` after
// each title ("<换回>"), 退换差价, the partner, warehouse, date, handler and number.
std::vector<GridColumn> ReturnExchangeColumns(const char16_t* gone, const char16_t* given,
                                              const char16_t* partnerColumn,
                                              const char16_t* partnerTitle);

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

// What opens an analysis: the rows dated today, today and later, or no query.
enum class OpeningRange { Today, TodayOrLater, None };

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
