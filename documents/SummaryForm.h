#pragma once

#include "documents/AnalysisLayout.h"

#include "forms/Form.h"

#include <QtCore/QString>

#include <vector>

class Dataset;
class DataSource;
class TDM1;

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
