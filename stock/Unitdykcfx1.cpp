/*
 * Describes the stock analysis print as an analysis report setup over DSkcfx1. It has nine
 * columns, with quantity, unit price and amount right-aligned, and two summary labels. The base
 * class builds the whole layout from this setup. The constructor then looks the two labels up by
 * the keys the setup lists and keeps them as sl and je.
 */
#include "stock/Unitdykcfx1.h"

#include "core/Unitdm1.h"

TFdykcfx1* Fdykcfx1 = nullptr;

namespace
{

AnalysisReportSetup StockAnalysisReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdykcfx1"),
        .source = &TDM1::DSkcfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 34},
                {QStringLiteral("单位"), QStringLiteral("dw"), 12},
                {QStringLiteral("数量"), QStringLiteral("sl"), 14, TextAlign::Right},
                {QStringLiteral("单价"), QStringLiteral("dj"), 18, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 20, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 16},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 20},
                {QStringLiteral("型号"), QStringLiteral("gg"), 26},
                {QStringLiteral("存放仓库"), QStringLiteral("ck"), 20},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
    };
}

} // namespace

// StockAnalysisReport() runs before the base constructor, so both summary labels exist once this
// body runs.
TFdykcfx1::TFdykcfx1(QObject* parent) : TAnalysisReport(StockAnalysisReport(), parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
