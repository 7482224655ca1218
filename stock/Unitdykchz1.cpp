#include "stock/Unitdykchz1.h"

#include "core/Unitdm1.h"

TFdykchz1* Fdykchz1 = nullptr;

namespace
{

AnalysisReportSetup StockSummaryReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdykchz1"),
        .source = &TDM1::DSkchz1,
        .columns =
            {
                {QStringLiteral("型号"), QStringLiteral("gg"), 40},
                {QStringLiteral("数量"), QStringLiteral("sl"), 16, TextAlign::Right},
                {QStringLiteral("均价"), QStringLiteral("dj"), 24, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 26, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 22},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 28},
                {QStringLiteral("存货仓库"), QStringLiteral("ck"), 34},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
        .pageNumberText = QStringLiteral("页码"),
    };
}

} // namespace

TFdykchz1::TFdykchz1(QObject* parent) : TAnalysisReport(StockSummaryReport(), parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
