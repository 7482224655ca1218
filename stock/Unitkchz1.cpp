/*
 * Creates the stock summary form on TSummaryForm. The setup gives the kcfx history, the AQkchz1
 * work dataset, the purchase summary column layout and the statistics form class to open. The
 * words give the captions, the supplier lookup and the grid source, and SummaryLayout builds the
 * form from them. Printing copies the on-screen quantity and amount totals into the Fdykchz1
 * report before the shop header is added.
 */
#include "stock/Unitkchz1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "stock/Unitdykchz1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFkchz1* Fkchz1 = nullptr;

namespace
{

SummarySetup StockSummarySetup()
{
    return SummarySetup{
        .formClass = QStringLiteral("TFkchz1"),
        .history = &TDM1::AQkcfx1,
        .work = &TDM1::AQkchz1,
        .workLayout = {.historyTable = QStringLiteral("kcfx"), .columns = PurchaseSummaryColumns()},
        .statisticsClass = QStringLiteral("TFkcfltj1"),
    };
}

SummaryWords StockSummaryWords()
{
    return SummaryWords{
        .name = "Fkchz1",
        .caption = u"仓库存货汇总/排行",
        .warehouseBox = u"按存货仓库汇总",
        .warehouse = u"存货仓库",
        .partnerBox = u"按供应商汇总",
        .partner = u"供应商",
        .partnerList = LookupList::Suppliers,
        .dateBox = u"按入库日期汇总",
        .date = u"入库日期",
        .source = &TDM1::DSkchz1,
        .tableTitle = u"仓库存货汇总表",
    };
}

} // namespace

TFkchz1::TFkchz1(QWidget* parent) : TSummaryForm(StockSummarySetup(), parent)
{
    build(SummaryLayout(*this, StockSummaryWords()));
}

void TFkchz1::PrintReport()
{
    TFdykchz1& print = *Fdykchz1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("库存汇总报表"),
                     FooterKind::Standard);
}
