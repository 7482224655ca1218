/*
 * Builds the sales return analysis form. It analyses the xtfx table through AQxtfx1, opening on a
 * range from today on. The shared return layout lays it out with customer wording and 退回/换出
 * markers. The report prints the returned and exchanged quantity and amount totals.
 */
#include "sales/Unitxtfx1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "sales/Unitdyxtfx1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFxtfx1* Fxtfx1 = nullptr;

namespace
{

AnalysisSetup SalesReturnAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFxtfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("xtfx"),
        .dataset = &TDM1::AQxtfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

ReturnAnalysisWords SalesReturnAnalysisTexts()
{
    return ReturnAnalysisWords{
        .name = "Fxtfx1",
        .caption = u"销售退换分析",
        .partnerBox = u"按客户分析",
        .partner = u"客户",
        .partnerList = LookupList::Customers,
        .partnerColumn = u"kh",
        .gone = u"(退回)",
        .given = u"<换出>",
        .source = &TDM1::DSxtfx1,
        .tableTitle = u"销售退换分析表",
        .totals = {u"总计  退回数量", u"退回金额", u"换出数量", u"换出金额"},
    };
}

} // namespace

TFxtfx1::TFxtfx1(QWidget* parent) : TAnalysisForm(SalesReturnAnalysisSetup(), parent)
{
    build(ReturnAnalysisLayout(*this, SalesReturnAnalysisTexts()));
}

// Each print total is labelled from its screen edit: Edit3 and Edit4 give the returned quantity
// and amount, and Edit5 and Edit6 the exchanged ones, in the order of the layout's totals.
// ShopReportHeader then adds the header, the title and the full footer.
void TFxtfx1::PrintReport()
{
    TFdyxtfx1& print = *Fdyxtfx1;
    print.sl->setText(QStringLiteral("退回数量:") + Edit3->text());
    print.je->setText(QStringLiteral("退回金额:") + Edit4->text());
    print.sl2->setText(QStringLiteral("换出数量:") + Edit5->text());
    print.je2->setText(QStringLiteral("换出金额:") + Edit6->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("销售退换分析报表"),
                     FooterKind::Full);
}
