/*
 * Declares the price adjustment analysis through the shared HistoryAnalysisLayout, which receives
 * only the words that differ: form name, caption, warehouse and date box texts, the DSdjfx1
 * source, the columns, the table title and the amount total. PrintReport copies the quantity and
 * difference totals into the Fdydjfx1 report.
 */
#include "stock/Unitdjfx1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "stock/Unitdydjfx1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFdjfx1* Fdjfx1 = nullptr;

namespace
{

AnalysisSetup AdjustmentAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFdjfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("djfx"),
        .dataset = &TDM1::AQdjfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

// Each line shows its values before and after the adjustment side by side: dj, zk, je and bz
// before, dj2, zk2, je2 and bz2 after, and cje as the difference. amountColumn names cje as the
// column totalled under the 差额 caption.
HistoryAnalysisWords AdjustmentAnalysisWords()
{
    return HistoryAnalysisWords{
        .name = "Fdjfx1",
        .caption = u"存货调价分析",
        .warehouseBox = u"按存货仓库分析",
        .dateBox = u"按调价日期分析",
        .source = &TDM1::DSdjfx1,
        .columns = {AnalysisColumn("gg", u"型号", 90),
                    AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 120),
                    AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("sl", u"数量", 50),
                    AnalysisColumn("dj", u"调前单价", 70),
                    AnalysisColumn("zk", u"调前折扣", 60),
                    AnalysisColumn("je", u"调前金额", 80),
                    AnalysisColumn("lb", u"类别", 60),
                    AnalysisColumn("ys", u"颜色", 50),
                    AnalysisColumn("pz", u"配置", 50),
                    AnalysisColumn("bz", u"调前摘要", 80),
                    AnalysisColumn("dj2", u"调后单价", 70),
                    AnalysisColumn("zk2", u"调后折扣", 60),
                    AnalysisColumn("je2", u"调后金额", 80),
                    AnalysisColumn("bz2", u"调后摘要", 80),
                    AnalysisColumn("cje", u"差价额", 80),
                    AnalysisColumn("ck", u"存货仓库", 70),
                    AnalysisColumn("ghs", u"供应商", 80),
                    AnalysisColumn("kdrq", u"调价日期", 80),
                    AnalysisColumn("jsr", u"经手人", 60)},
        .tableTitle = u"存货调价分析表",
        .amount = u"差额",
        .amountColumn = u"cje",
    };
}

} // namespace

TFdjfx1::TFdjfx1(QWidget* parent) : TAnalysisForm(AdjustmentAnalysisSetup(), parent)
{
    build(HistoryAnalysisLayout(*this, AdjustmentAnalysisWords()));
}

// Edit4 holds the cje total, so its text goes behind the 差价额 prefix. Fdydjfx1 is dereferenced
// directly and must exist before printing.
void TFdjfx1::PrintReport()
{
    TFdydjfx1& print = *Fdydjfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.cje->setText(QStringLiteral("差价额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("存货调价分析报表"),
                     FooterKind::Standard);
}
