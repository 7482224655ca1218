/*
 * Analyses sold lines. The shared analysis base filters xsfx through AQxsfx1 and opens on today's
 * and later rows, while this form supplies its layout and the profit rule. The constructor
 * describes every filter box, grid column, button and total in one build call, then hides the
 * profit column, label and total. FormShow hides them again after the base's own show, so each
 * opening starts without profit. Only 查看利润 shows them, and only for the administrator; printing
 * separately fills the profit line only when that operator is the one printing.
 */
#include "sales/Unitxsfx1.h"

#include "core/CurrentOperator.h"
#include "core/FreshDatabase.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "sales/Unitdyxsfx1.h"

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "report/Report.h"

#include <QtWidgets/QLabel>

TFxsfx1* Fxsfx1 = nullptr;

namespace
{

// A free function, because the base is built from its result before any member of this form
// exists.
AnalysisSetup SalesAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFxsfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("xsfx"),
        .dataset = &TDM1::AQxsfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

// Profit is the administrator's alone.
bool OperatorSeesProfit()
{
    // The name from OperatorName() is compared exactly with AdministratorName on every call, so
    // the check follows whoever is the operator at that moment.
    return OperatorName() == QString::fromUtf8(AdministratorName);
}

} // namespace

TFxsfx1::TFxsfx1(QWidget* parent) : TAnalysisForm(SalesAnalysisSetup(), parent)
{
    // Each box names its lookup list and the xsfx column it filters. The customer box filters ghs
    // and the supplier box filters yghs, the same columns the grid shows as 客户 and 商品供应商.
    build({
        .name = "Fxsfx1",
        .caption = u"销售出库分析",
        .width = 815,
        .height = 566,
        .serial = {{&Edit1, "Edit1"}, u"按串号/条码/编码分析", {0, 0}},
        .model = {{&Edit2, "Edit2"}, u"按型号分析", {1, 0}},
        // The refusals' order: brand, warehouse, customer, handler, supplier.
        .boxes = {{.box = {&CheckBox3, "CheckBox3"},
                   .text = u"按品牌分析",
                   .lookup = {&DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 1}},
                  {.box = {&CheckBox2, "CheckBox2"},
                   .text = u"按发货仓库分析",
                   .lookup = {&DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Warehouses,
                   .column = u"ck",
                   .dimension = u"仓库",
                   .cell = {1, 2}},
                  {.box = {&CheckBox1, "CheckBox1"},
                   .text = u"按客户分析",
                   .lookup = {&DBLookupComboBox3, "DBLookupComboBox3"},
                   .list = LookupList::Customers,
                   .column = u"ghs",
                   .dimension = u"客户",
                   .cell = {0, 2}},
                  {.box = {&CheckBox4, "CheckBox4"},
                   .text = u"按经手人分析",
                   .lookup = {&DBLookupComboBox4, "DBLookupComboBox4"},
                   .list = LookupList::Staff,
                   .column = u"jsr",
                   .dimension = u"经手人",
                   .cell = {0, 3}},
                  {.box = {&CheckBox7, "CheckBox7"},
                   .text = u"按供应商分析",
                   .lookup = {&DBLookupComboBox5, "DBLookupComboBox5"},
                   .list = LookupList::Suppliers,
                   .column = u"yghs",
                   .dimension = u"供应商",
                   .cell = {1, 3}},
                  {.box = {&CheckBox6, "CheckBox6"},
                   .text = u"按类别分析",
                   .category = {&ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {0, 1}}},
        .date = {{&CheckBox5, "CheckBox5"},
                 u"按销售日期分析",
                 {&DateTimePicker1, "DateTimePicker1"},
                 {&DateTimePicker2, "DateTimePicker2"},
                 {2, 0, 1, 2}},
        .buttons = {{.buttons = {{{&BitBtn9, "BitBtn9"}, u"导出", ButtonRole::Export},
                                 {{&BitBtn3, "BitBtn3"}, u"查看利润"},
                                 {{&BitBtn4, "BitBtn4"}, u"分析", ButtonRole::Action},
                                 {{&BitBtn1, "BitBtn1"}, u"打印", ButtonRole::Print},
                                 {{&BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .stretch = true,
                     .cell = {2, 2, 1, 2}}},
        .source = &TDM1::DSxsfx1,
        .grid = {&DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("gg", u"型号", 90), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 120), AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("sl", u"数量", 50), AnalysisColumn("dj", u"单价", 70),
                    AnalysisColumn("zk", u"折扣（%）", 60), AnalysisColumn("je", u"金额", 80),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("ys", u"颜色", 50),
                    AnalysisColumn("pz", u"配置", 50), AnalysisColumn("bz", u"摘要", 80),
                    AnalysisColumn("ghs", u"客户", 80), AnalysisColumn("ck", u"发货仓库", 70),
                    AnalysisColumn("kdrq", u"销售日期", 80), AnalysisColumn("jsr", u"经手人", 60),
                    AnalysisColumn("lr", u"毛利润", 70, false),
                    AnalysisColumn("yghs", u"商品供应商", 80), AnalysisColumn("dh", u"单号", 130)},
        .tableTitle = u"销售出库分析表",
        .totals = {{{&Edit3, "Edit3"}, u"总计  数量", u"sl", TotalRule::WholeQuantity},
                   {{&Edit4, "Edit4"}, u"销售额", u"je", TotalRule::Amount},
                   {{&Edit5, "Edit5"}, u"毛利润", u"lr", TotalRule::Amount, {&Label5, "Label5"}}},
    });
    // This comes after build because build creates DBGrid1, Label5 and Edit5, which showProfit
    // touches. The profit total is the third total and is tied to Label5.
    showProfit(false);
    // Only 查看利润 is wired here; the other buttons go to build with their roles.
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn3Click);
}

// The column, its label and the total move together, so no profit figure shows anywhere while they
// are hidden.
void TFxsfx1::showProfit(bool shown)
{
    // A hidden grid column is also left out of the export.
    DBGrid1->setColumnVisible(QStringLiteral("lr"), shown);
    Label5->setVisible(shown);
    Edit5->setVisible(shown);
}

// The base's show runs first, so profit ends up hidden each time the form is shown, even if 查看利润
// was used in an earlier opening.
void TFxsfx1::FormShow()
{
    TAnalysisForm::FormShow();
    showProfit(false);
}

// A non-administrator gets a warning and nothing changes. For the administrator the column, label
// and total stay visible until the next show.
void TFxsfx1::BitBtn3Click()
{
    if (!OperatorSeesProfit()) {
        MessageBox(QStringLiteral("只有系统管理员才可查看利润！"), QStringLiteral("查看警告"),
                   MsgIcon::Warning);
        return;
    }
    showProfit(true);
}

// The print goes by the operator, not by what is on screen: an administrator who never pressed
// 查看利润 still gets the profit line, and anyone else gets a blank lr.
void TFxsfx1::PrintReport()
{
    TFdyxsfx1& print = *Fdyxsfx1;
    const bool profit = OperatorSeesProfit();
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    print.lr->setText(profit ? QStringLiteral("毛利润:") + Edit5->text() : QString());
    // QRDBText5 is checked for null before it is shown or hidden.
    if (print.QRDBText5) {
        print.QRDBText5->setVisible(profit);
    }
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("销售分析报表"), FooterKind::Full);
}
