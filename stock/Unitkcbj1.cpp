/*
 * Builds the stock alarm form on TAnalysisForm. The constructor passes a setup naming the kcbj
 * table and the AQkcbj1 dataset, then lays out the filters, grid, buttons and totals. Showing the
 * form lists the table. The query action gathers the ticked filters into an AlarmFilter, has
 * RunStockAlarm fill the table through ADOC1, and lists it again. Closing calls EmptyStockAlarm
 * and then lists the table. Printing fills the Fdykcbj1 report with the quantity total and the
 * shop header. Each data step catches DataError and shows it instead of passing it on.
 */
#include "stock/Unitkcbj1.h"

#include "stock/StockAlarm.h"
#include "stock/Unitdykcbj1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

TFkcbj1* Fkcbj1 = nullptr;

namespace
{

// Re-reads the whole alarm table with the largest current quantity (xc) first; id breaks ties, so
// rows with equal quantities keep a fixed order. Every step that changes the table calls this
// afterwards, so the grid never shows a stale table.
void listAlarm()
{
    DM1->AQkcbj1->reopenWith(QStringLiteral("SELECT * FROM kcbj order by xc desc, id"));
}

// The category box keeps its choice from one showing to the next.
AnalysisSetup AlarmSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFkcbj1"),
        .action = ActionWord{QStringLiteral("查询")},
        .table = QStringLiteral("kcbj"),
        .dataset = &TDM1::AQkcbj1,
        .opening = OpeningRange::None,
        .resetCategory = false,
    };
}

} // namespace

TFkcbj1::TFkcbj1(QWidget* parent) : TAnalysisForm(AlarmSetup(), parent)
{
    // The filter columns pp, ck and lb are kcbj columns that also appear in the grid. The category
    // filter uses a plain combo box rather than a lookup list.
    build({
        .name = "Fkcbj1",
        .caption = u"仓库存货报警",
        .width = 860,
        .height = 560,
        .dialog = false,
        .fixedSize = false,
        .filterTitle = u"查询条件",
        .model = {{&Edit2, "Edit2"}, u"按型号查询", {0, 0}},
        // The refusals' order: brand, warehouse.
        .boxes = {{.box = {&CheckBox2, "CheckBox2"},
                   .text = u"按品牌查询",
                   .lookup = {&DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 0}},
                  {.box = {&CheckBox3, "CheckBox3"},
                   .text = u"按存货仓库查询",
                   .lookup = {&DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Warehouses,
                   .column = u"ck",
                   .dimension = u"存货仓库",
                   .cell = {1, 1}},
                  {.box = {&CheckBox1, "CheckBox1"},
                   .text = u"按类别查询",
                   .category = {&ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {0, 1}}},
        .navigator = {&DBNavigator1, "DBNavigator1"},
        .buttons = {{.navigator = true, .cell = {2, 0}},
                    {.buttons = {{{&BitBtn4, "BitBtn4"}, u"查询", ButtonRole::Action},
                                 {{&BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&BitBtn2, "BitBtn2"}, u"导出", ButtonRole::Export},
                                 {{&BitBtn3, "BitBtn3"}, u"关闭", ButtonRole::Close}},
                     .stretch = true,
                     .cell = {2, 1}}},
        .source = &TDM1::DSkcbj1,
        .grid = {&DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("xh", u"型号", 100), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("jj", u"单价", 60), AnalysisColumn("je", u"金额", 70),
                    AnalysisColumn("xc", u"现存数量", 60), AnalysisColumn("sx", u"库存上限", 60),
                    AnalysisColumn("xx", u"库存下限", 60),
                    AnalysisColumn("kcfx", u"库存安全分析", 260),
                    AnalysisColumn("ck", u"存货仓库", 70)},
        .tableTitle = u"仓库存货报警表",
        .note = u"查询时，需要几分钟或更长时间，请耐心等待！",
        .totals = {{{&Edit3, "Edit3"}, u"总计  数量", u"xc", TotalRule::WholeQuantity},
                   {{&Edit4, "Edit4"}, u"金额", u"je", TotalRule::Amount}},
    });
}

void TFkcbj1::FormShow()
{
    // The base's showing runs first. A failure while listing leaves the form open with the error
    // shown.
    TAnalysisForm::FormShow();
    try {
        listAlarm();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TFkcbj1::FormClose()
{
    try {
        // The table is emptied before it is listed again, so the shared AQkcbj1 is left holding no
        // rows once the form closes.
        EmptyStockAlarm(DM1->ADOC1);
        listAlarm();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

bool TFkcbj1::RunAction()
{
    // The model text always goes into the filter, even when it is empty. Category, brand and
    // warehouse go in only when their box is ticked; otherwise they keep AlarmFilter's defaults.
    AlarmFilter filter;
    filter.model = Edit2->text();
    if (CheckBox1->isChecked()) {
        filter.category = ComboBox1->text();
    }
    if (CheckBox2->isChecked()) {
        filter.brand = DBLookupComboBox1->text();
    }
    if (CheckBox3->isChecked()) {
        filter.warehouse = DBLookupComboBox2->text();
    }
    try {
        RunStockAlarm(DM1->ADOC1, filter);
        listAlarm();
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        // False tells the base that the action failed. True is returned only after the table has
        // been rebuilt and listed.
        return false;
    }
    return true;
}

void TFkcbj1::PrintReport()
{
    TFdykcbj1& print = *Fdykcbj1;
    // The report takes the quantity total exactly as Edit3 shows it; it is not recomputed.
    print.sl->setText(QStringLiteral("现存数量:") + Edit3->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("库存报警报表"),
                     FooterKind::Standard);
}
