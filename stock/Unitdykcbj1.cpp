/*
 * Describes the stock alarm print as an analysis report setup over DSkcbj1 with four columns, the
 * quantity right-aligned, and one summary label. After the base class has built the layout, the
 * constructor keeps that label as sl.
 */
#include "stock/Unitdykcbj1.h"

#include "core/Unitdm1.h"

TFdykcbj1* Fdykcbj1 = nullptr;

namespace
{

AnalysisReportSetup StockAlarmReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdykcbj1"),
        .source = &TDM1::DSkcbj1,
        .columns =
            {
                {QStringLiteral("型号"), QStringLiteral("xh"), 40},
                {QStringLiteral("现存数量"), QStringLiteral("xc"), 20, TextAlign::Right},
                {QStringLiteral("库存安全分析"), QStringLiteral("kcfx"), 100},
                {QStringLiteral("存放仓库"), QStringLiteral("ck"), 26},
            },
        .summaryLabels = {QStringLiteral("sl")},
        .amountUnit = false,
    };
}

} // namespace

TFdykcbj1::TFdykcbj1(QObject* parent) : TAnalysisReport(StockAlarmReport(), parent)
{
    // The key is the one named in summaryLabels above.
    sl = summaryLabel(QStringLiteral("sl"));
}
