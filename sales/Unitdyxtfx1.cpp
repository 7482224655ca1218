/*
 * Describes the sales-return analysis print for TAnalysisReport. It sets the returned item's code,
 * model and amount beside those of the item given out, plus the exchange date. The constructor
 * fetches the four summary labels by key into named fields.
 */
#include "sales/Unitdyxtfx1.h"

#include "core/Unitdm1.h"

TFdyxtfx1* Fdyxtfx1 = nullptr;

namespace
{

AnalysisReportSetup SalesReturnAnalysisReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdyxtfx1"),
        .source = &TDM1::DSxtfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码(退回)"), QStringLiteral("ch"), 34},
                {QStringLiteral("型号(退回)"), QStringLiteral("gg"), 26},
                {QStringLiteral("金额"), QStringLiteral("je"), 20, TextAlign::Right},
                {QStringLiteral("串号/条码/编码(换出)"), QStringLiteral("ch2"), 34},
                {QStringLiteral("型号(换出)"), QStringLiteral("gg2"), 26},
                {QStringLiteral("金额"), QStringLiteral("je2"), 20, TextAlign::Right},
                {QStringLiteral("退换日期"), QStringLiteral("kdrq"), 24},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("sl2"),
                          QStringLiteral("je2")},
    };
}

} // namespace

TFdyxtfx1::TFdyxtfx1(QObject* parent) : TAnalysisReport(SalesReturnAnalysisReport(), parent)
{
    // sl and sl2 are summary keys even though no printed column shows those fields; each key here
    // must match one in summaryLabels.
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
    sl2 = summaryLabel(QStringLiteral("sl2"));
    je2 = summaryLabel(QStringLiteral("je2"));
}
