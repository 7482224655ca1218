/*
 * Builds the purchase return and exchange analysis as a TAnalysisForm over table ctfx and dataset
 * AQctfx1, opening on today or later. The shared return-analysis layout takes the supplier filter
 * and the marks for the two halves of a row. Printing copies the four totals into Fdyctfx1 under
 * the shop header.
 */
#include "purchase/Unitctfx1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdyctfx1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFctfx1* Fctfx1 = nullptr;

namespace
{

AnalysisSetup ReturnAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFctfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("ctfx"),
        .dataset = &TDM1::AQctfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

// gone and given mark the returned half and the half received back; the four totals cover quantity
// and amount of each half, in that order.
ReturnAnalysisWords ReturnAnalysisTexts()
{
    return ReturnAnalysisWords{
        .name = "Fctfx1",
        .caption = u"采购退换分析",
        .partnerBox = u"按供应商分析",
        .partner = u"供应商",
        .partnerList = LookupList::Suppliers,
        .partnerColumn = u"ghs",
        .gone = u"(退出)",
        .given = u"<换回>",
        .source = &TDM1::DSctfx1,
        .tableTitle = u"采购退换分析表",
        .totals = {u"总计  退出数量", u"退出金额", u"换回数量", u"换回金额"},
    };
}

} // namespace

TFctfx1::TFctfx1(QWidget* parent) : TAnalysisForm(ReturnAnalysisSetup(), parent)
{
    build(ReturnAnalysisLayout(*this, ReturnAnalysisTexts()));
}

// Fdyctfx1 must exist. Edit3 to Edit6 hold the totals in the order of .totals, so 退出数量 comes from
// Edit3 and 换回金额 from Edit6; each is printed after its caption.
void TFctfx1::PrintReport()
{
    TFdyctfx1& print = *Fdyctfx1;
    print.sl->setText(QStringLiteral("退出数量:") + Edit3->text());
    print.je->setText(QStringLiteral("退出金额:") + Edit4->text());
    print.sl2->setText(QStringLiteral("换回数量:") + Edit5->text());
    print.je2->setText(QStringLiteral("换回金额:") + Edit6->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("采购退换分析报表"),
                     FooterKind::Standard);
}
