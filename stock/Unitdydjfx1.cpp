/*
 * Describes the price adjustment analysis printout over DSdjfx1 for TAnalysisReport, in landscape
 * and with a 页码: page number text. It keeps its two summary labels, sl and cje, for
 * TFdjfx1::PrintReport to fill.
 */
#include "stock/Unitdydjfx1.h"

#include "core/Unitdm1.h"

TFdydjfx1* Fdydjfx1 = nullptr;

namespace
{

AnalysisReportSetup AdjustmentAnalysisReport()
{
    // Twelve columns whose widths add up to 268; the quantity column and the before, after and
    // difference money columns are right aligned.
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdydjfx1"),
        .source = &TDM1::DSdjfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 34},
                {QStringLiteral("数量"), QStringLiteral("sl"), 14, TextAlign::Right},
                {QStringLiteral("调前单价"), QStringLiteral("dj"), 20, TextAlign::Right},
                {QStringLiteral("调前金额"), QStringLiteral("je"), 22, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 16},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 20},
                {QStringLiteral("型号"), QStringLiteral("gg"), 30},
                {QStringLiteral("供应商"), QStringLiteral("ghs"), 26},
                {QStringLiteral("调后单价"), QStringLiteral("dj2"), 20, TextAlign::Right},
                {QStringLiteral("调后金额"), QStringLiteral("je2"), 22, TextAlign::Right},
                {QStringLiteral("差价额"), QStringLiteral("cje"), 22, TextAlign::Right},
                {QStringLiteral("调价日期"), QStringLiteral("kdrq"), 22},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("cje")},
        .orientation = QPageLayout::Landscape,
        .pageNumberText = QStringLiteral("页码:"),
    };
}

} // namespace

TFdydjfx1::TFdydjfx1(QObject* parent) : TAnalysisReport(AdjustmentAnalysisReport(), parent)
{
    // These keys must match the sl and cje entries in summaryLabels.
    sl = summaryLabel(QStringLiteral("sl"));
    cje = summaryLabel(QStringLiteral("cje"));
}
