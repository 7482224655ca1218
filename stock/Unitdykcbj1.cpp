#include "stock/Unitdykcbj1.h"

#include "stock/StockReports.h"

#include "core/Unitdm1.h"

TFdykcbj1* Fdykcbj1 = nullptr;

TFdykcbj1::TFdykcbj1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdykcbj1"));
    StockReportLayout layout;
    layout.documentName = QStringLiteral("Fdykcbj1");
    layout.source = DM1 ? DM1->DSkcbj1 : nullptr;
    layout.amountUnit = false;
    layout.columns = {
        {QStringLiteral("型号"), QStringLiteral("xh"), 40},
        {QStringLiteral("现存数量"), QStringLiteral("xc"), 20, TextAlign::Right},
        {QStringLiteral("库存安全分析"), QStringLiteral("kcfx"), 100},
        {QStringLiteral("存放仓库"), QStringLiteral("ck"), 26},
    };
    layout.totalLabels = 1;
    const StockReportLabels labels = BuildStockReport(report(), layout);
    QRLabel1 = labels.title;
    sl = labels.totals.at(0);
    xi1 = labels.xi1;
    xi2 = labels.xi2;
    xi3 = labels.xi3;
}
