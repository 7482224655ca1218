#include "stock/Unitdychgz1.h"

#include "stock/StockReports.h"

#include "core/Unitdm1.h"

TFdychgz1* Fdychgz1 = nullptr;

TFdychgz1::TFdychgz1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdychgz1"));
    StockReportLayout layout;
    layout.documentName = QStringLiteral("Fdychgz1");
    layout.source = DM1 ? DM1->DSchgz1 : nullptr;
    layout.columns = {
        {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 40},
        {QStringLiteral("现在状态"), QStringLiteral("xzzt"), 44},
        {QStringLiteral("类别"), QStringLiteral("lb"), 18},
        {QStringLiteral("品牌"), QStringLiteral("pp"), 22},
        {QStringLiteral("型号"), QStringLiteral("gg"), 30},
        {QStringLiteral("发生日期"), QStringLiteral("kdrq"), 22},
    };
    layout.totalLabels = 0;
    const StockReportLabels labels = BuildStockReport(report(), layout);
    QRLabel1 = labels.title;
    xi1 = labels.xi1;
    xi2 = labels.xi2;
    xi3 = labels.xi3;
}
