/*
 * Sets up the purchase receipt summary and ranking on the shared summary form. One setup ties the
 * cgfx history and the AQcghz1 work set to the purchase summary columns and names TFcgfltj1 for
 * 分类统计. The other gives the warehouse, supplier and date grouping words. PrintReport copies the
 * totals into Fdycghz1.
 */
#include "purchase/Unitcghz1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycghz1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFcghz1* Fcghz1 = nullptr;

namespace
{

SummarySetup PurchaseSummarySetup()
{
    return SummarySetup{
        .formClass = QStringLiteral("TFcghz1"),
        .history = &TDM1::AQcgfx1,
        .work = &TDM1::AQcghz1,
        .workLayout = {.historyTable = QStringLiteral("cgfx"), .columns = PurchaseSummaryColumns()},
        .statisticsClass = QStringLiteral("TFcgfltj1"),
    };
}

SummaryWords PurchaseSummaryWords()
{
    return SummaryWords{
        .name = "Fcghz1",
        .caption = u"采购入库汇总/排行",
        .warehouseBox = u"按收货仓库汇总",
        .warehouse = u"收货仓库",
        .partnerBox = u"按供应商汇总",
        .partner = u"供应商",
        .partnerList = LookupList::Suppliers,
        .dateBox = u"按采购日期汇总",
        .date = u"采购日期",
        .source = &TDM1::DScghz1,
        .tableTitle = u"采购入库汇总表",
    };
}

} // namespace

TFcghz1::TFcghz1(QWidget* parent) : TSummaryForm(PurchaseSummarySetup(), parent)
{
    build(SummaryLayout(*this, PurchaseSummaryWords()));
}

void TFcghz1::PrintReport()
{
    // Fdycghz1 is dereferenced without a check, so the print form must exist before PrintReport is
    // called.
    TFdycghz1& print = *Fdycghz1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("采购汇总报表"),
                     FooterKind::Standard);
}
