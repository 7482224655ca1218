/*
 * Sets up the purchase receipt analysis on the shared analysis form. The first setup ties the form
 * to the cgfx table and AQcgfx1 and opens on today's range. The second supplies the caption, the
 * warehouse and date grouping boxes and the column list. PrintReport copies the two totals into
 * the print form, then fills the shop header.
 */
#include "purchase/Unitcgfx1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgfx1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFcgfx1* Fcgfx1 = nullptr;

namespace
{

AnalysisSetup PurchaseAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFcgfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("cgfx"),
        .dataset = &TDM1::AQcgfx1,
        .opening = OpeningRange::Today,
    };
}

HistoryAnalysisWords PurchaseAnalysisWords()
{
    // Each column pairs a cgfx field with its heading and width; amount and amountColumn tie the
    // 金额 heading to je.
    return HistoryAnalysisWords{
        .name = "Fcgfx1",
        .caption = u"采购入库分析",
        .warehouseBox = u"按收货仓库分析",
        .dateBox = u"按采购日期分析",
        .source = &TDM1::DScgfx1,
        .columns = {AnalysisColumn("gg", u"型号", 90), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 120), AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("sl", u"数量", 50), AnalysisColumn("dj", u"单价", 70),
                    AnalysisColumn("zk", u"折扣（%）", 60), AnalysisColumn("je", u"金额", 80),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("ys", u"颜色", 50),
                    AnalysisColumn("pz", u"配置", 50), AnalysisColumn("bz", u"摘要", 80),
                    AnalysisColumn("ghs", u"供应商", 80), AnalysisColumn("ck", u"收货仓库", 70),
                    AnalysisColumn("kdrq", u"采购日期", 80), AnalysisColumn("jsr", u"经手人", 60),
                    AnalysisColumn("dh", u"单号", 130)},
        .tableTitle = u"采购入库分析表",
        .amount = u"金额",
        .amountColumn = u"je",
    };
}

} // namespace

TFcgfx1::TFcgfx1(QWidget* parent) : TAnalysisForm(PurchaseAnalysisSetup(), parent)
{
    // The base has taken the setup before this body runs, so the layout is built on a configured
    // form.
    build(HistoryAnalysisLayout(*this, PurchaseAnalysisWords()));
}

void TFcgfx1::PrintReport()
{
    // Fdycgfx1 is dereferenced without a check, so the print form must already exist when
    // PrintReport runs.
    TFdycgfx1& print = *Fdycgfx1;
    // The Edit3 and Edit4 texts are printed as they stand, behind the 数量 and 金额 prefixes.
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("采购分析报表"),
                     FooterKind::Standard);
}
