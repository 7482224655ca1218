#include "stock/Unitdykcfx1.h"

#include "stock/StockReports.h"

#include "core/Unitdm1.h"

TFdykcfx1* Fdykcfx1 = nullptr;

TFdykcfx1::TFdykcfx1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdykcfx1"));
    StockReportLayout layout;
    layout.documentName = QStringLiteral("Fdykcfx1");
    layout.source = DM1 ? DM1->DSkcfx1 : nullptr;
    layout.columns = {
        {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 34},
        {QStringLiteral("单位"), QStringLiteral("dw"), 12},
        {QStringLiteral("数量"), QStringLiteral("sl"), 14, TextAlign::Right},
        {QStringLiteral("单价"), QStringLiteral("dj"), 18, TextAlign::Right},
        {QStringLiteral("金额"), QStringLiteral("je"), 20, TextAlign::Right},
        {QStringLiteral("类别"), QStringLiteral("lb"), 16},
        {QStringLiteral("品牌"), QStringLiteral("pp"), 20},
        {QStringLiteral("型号"), QStringLiteral("gg"), 26},
        {QStringLiteral("存放仓库"), QStringLiteral("ck"), 20},
    };
    const StockReportLabels labels = BuildStockReport(report(), layout);
    QRLabel1 = labels.title;
    sl = labels.totals.at(0);
    je = labels.totals.at(1);
    xi1 = labels.xi1;
    xi2 = labels.xi2;
    xi3 = labels.xi3;
}
