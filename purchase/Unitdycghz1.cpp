#include "purchase/Unitdycghz1.h"

#include "core/Unitdm1.h"

TFdycghz1* Fdycghz1 = nullptr;

namespace
{

AnalysisReportSetup PurchaseSummaryReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdycghz1"),
        .source = &TDM1::DScghz1,
        .columns =
            {
                {QStringLiteral("型号"), QStringLiteral("gg"), 40},
                {QStringLiteral("数量"), QStringLiteral("sl"), 16, TextAlign::Right},
                {QStringLiteral("均价"), QStringLiteral("dj"), 24, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 26, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 22},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 28},
                {QStringLiteral("收货仓库"), QStringLiteral("ck"), 34},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
        .pageNumberText = QStringLiteral("页码"),
    };
}

} // namespace

TFdycghz1::TFdycghz1(QObject* parent) : TAnalysisReport(PurchaseSummaryReport(), parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
