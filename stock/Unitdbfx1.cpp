/*
 * Declares the transfer analysis form as data: AnalysisSetup gives TAnalysisForm the class name,
 * the dbfx table and the AQdbfx1 dataset, and build receives the address of each member pointer
 * with its object name, caption, lookup list, filter column and cell, plus the grid columns,
 * totals and button roles. PrintReport reads Edit3 and Edit4, so it relies on build having filled
 * those members. It copies the two totals into the Fdydbfx1 report before ShopReportHeader is
 * applied.
 */
#include "stock/Unitdbfx1.h"

#include "stock/Unitdydbfx1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFdbfx1* Fdbfx1 = nullptr;

namespace
{

// formClass is spelled as the class name TFdbfx1, while build's .name below is the object name
// Fdbfx1.
AnalysisSetup TransferAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFdbfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("dbfx"),
        .dataset = &TDM1::AQdbfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

} // namespace

// The list order of .boxes, not their cells, sets the refusal order in the comment below; the
// cells scatter the entries over the grid, so brand is listed first yet sits at {1, 1}, after
// category at {0, 1}. The category entry is last, uses a ComboBox instead of a lookup list and has
// no dimension, so it is not among the refusals.
TFdbfx1::TFdbfx1(QWidget* parent) : TAnalysisForm(TransferAnalysisSetup(), parent)
{
    // Edit3 totals the sl column as a whole quantity and Edit4 totals je as an amount. The four
    // buttons form one vertical group at cell {0, 3, 3, 1}, and the navigator is a group of its
    // own at {3, 0}. The grid shows 18 columns from DSdbfx1, each with its field, caption and
    // width.
    build({
        .name = "Fdbfx1",
        .caption = u"存货调库分析",
        .width = 810,
        .height = 563,
        .fixedSize = false,
        .serial = {{&Edit1, "Edit1"}, u"按串号/条码/编码分析", {1, 0}},
        .model = {{&Edit2, "Edit2"}, u"按型号分析", {0, 0}},
        // The refusals' order: brand, source, receiving, supplier, handler.
        .boxes = {{.box = {&CheckBox3, "CheckBox3"},
                   .text = u"按品牌分析",
                   .lookup = {&DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 1}},
                  {.box = {&CheckBox6, "CheckBox6"},
                   .text = u"按调出仓库分析",
                   .lookup = {&DBLookupComboBox3, "DBLookupComboBox3"},
                   .list = LookupList::Warehouses,
                   .column = u"dcck",
                   .dimension = u"调出仓库",
                   .cell = {0, 2}},
                  {.box = {&CheckBox2, "CheckBox2"},
                   .text = u"按调入仓库分析",
                   .lookup = {&DBLookupComboBox4, "DBLookupComboBox4"},
                   .list = LookupList::Warehouses,
                   .column = u"drck",
                   .dimension = u"调入仓库",
                   .cell = {1, 2}},
                  {.box = {&CheckBox1, "CheckBox1"},
                   .text = u"按供应商分析",
                   .lookup = {&DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Suppliers,
                   .column = u"ghs",
                   .dimension = u"供应商",
                   .cell = {2, 1}},
                  {.box = {&CheckBox4, "CheckBox4"},
                   .text = u"按经手人分析",
                   .lookup = {&DBLookupComboBox5, "DBLookupComboBox5"},
                   .list = LookupList::Staff,
                   .column = u"jsr",
                   .dimension = u"经手人",
                   .cell = {2, 2}},
                  {.box = {&CheckBox7, "CheckBox7"},
                   .text = u"按类别分析",
                   .category = {&ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {0, 1}}},
        .date = {{&CheckBox5, "CheckBox5"},
                 u"按调库日期分析",
                 {&DateTimePicker1, "DateTimePicker1"},
                 {&DateTimePicker2, "DateTimePicker2"},
                 {2, 0}},
        .navigator = {&DBNavigator1, "DBNavigator1"},
        .buttons = {{.buttons = {{{&BitBtn4, "BitBtn4"}, u"分析", ButtonRole::Action},
                                 {{&BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&BitBtn3, "BitBtn3"}, u"导出", ButtonRole::Export},
                                 {{&BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .vertical = true,
                     .cell = {0, 3, 3, 1}},
                    {.navigator = true, .cell = {3, 0}}},
        .source = &TDM1::DSdbfx1,
        .grid = {&DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("gg", u"型号", 90), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 130), AnalysisColumn("dw", u"单位", 50),
                    AnalysisColumn("sl", u"数量", 60), AnalysisColumn("dj", u"单价", 70),
                    AnalysisColumn("zk", u"折扣", 60), AnalysisColumn("je", u"金额", 80),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("ys", u"颜色", 60),
                    AnalysisColumn("pz", u"配置", 60), AnalysisColumn("bz", u"摘要", 80),
                    AnalysisColumn("jsr", u"经手人", 60), AnalysisColumn("ghs", u"供应商", 80),
                    AnalysisColumn("dcck", u"调出仓库", 70),
                    AnalysisColumn("drck", u"调人仓库", 70),
                    AnalysisColumn("kdrq", u"调库日期", 80),
                    AnalysisColumn("dbyy", u"调库原因", 90)},
        .tableTitle = u"存货调库分析表",
        .totals = {{{&Edit3, "Edit3"}, u"总计  数量", u"sl", TotalRule::WholeQuantity},
                   {{&Edit4, "Edit4"}, u"金额", u"je", TotalRule::Amount}},
    });
}

// Fdydbfx1 is dereferenced without a check, so it must already exist, and Edit3 and Edit4 must
// hold the current totals. Their text goes behind the 数量: and 金额: prefixes into the report's
// summary labels before ShopReportHeader gets the report's header labels, the title 存货调库分析报表 and
// the standard footer.
void TFdbfx1::PrintReport()
{
    TFdydbfx1& print = *Fdydbfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("存货调库分析报表"),
                     FooterKind::Standard);
}
