/*
 * Summarises and ranks sales-out rows. The shared summary form is set up on the xsfx history in
 * AQxsfx1 and the AQxshz1 work set, with TFxsfltj1 as its statistics form. Its work columns are
 * the purchase summary's plus lr, and the layout adds a 毛利润 column and total, which the print
 * always fills regardless of operator.
 */
#include "sales/Unitxshz1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "sales/Unitdyxshz1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFxshz1* Fxshz1 = nullptr;

// The purchase summary's columns come first and keep their order; lr is appended last as a summed
// column.
std::vector<WorkColumn> SalesSummaryColumns()
{
    std::vector<WorkColumn> columns = PurchaseSummaryColumns();
    columns.push_back({QStringLiteral("lr"), QStringLiteral("lr"), WorkFill::Sum});
    return columns;
}

namespace
{

SummarySetup SalesSummarySetup()
{
    return SummarySetup{
        .formClass = QStringLiteral("TFxshz1"),
        .history = &TDM1::AQxsfx1,
        .work = &TDM1::AQxshz1,
        .workLayout = {.historyTable = QStringLiteral("xsfx"), .columns = SalesSummaryColumns()},
        .statisticsClass = QStringLiteral("TFxsfltj1"),
    };
}

// Takes the form because the extra total needs the address of its Edit5 member.
SummaryWords SalesSummaryWords(TFxshz1& form)
{
    return SummaryWords{
        .name = "Fxshz1",
        .caption = u"销售出库汇总/排行",
        .warehouseBox = u"按发货仓库汇总",
        .warehouse = u"发货仓库",
        .partnerBox = u"按客户汇总",
        .partner = u"客户",
        .partnerList = LookupList::Customers,
        .dateBox = u"按销售日期汇总",
        .date = u"销售日期",
        .source = &TDM1::DSxshz1,
        .tableTitle = u"销售出库汇总表",
        .extraColumns = {AnalysisColumn("lr", u"毛利润", 70)},
        .extraTotals = {{{&form.Edit5, "Edit5"}, u"毛利润", u"lr", TotalRule::Amount}},
    };
}

} // namespace

TFxshz1::TFxshz1(QWidget* parent) : TSummaryForm(SalesSummarySetup(), parent)
{
    build(SummaryLayout(*this, SalesSummaryWords(*this)));
}

void TFxshz1::PrintReport()
{
    TFdyxshz1& print = *Fdyxshz1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    print.lr->setText(QStringLiteral("毛利润:") + Edit5->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("销售汇总报表"),
                     FooterKind::Standard);
}
