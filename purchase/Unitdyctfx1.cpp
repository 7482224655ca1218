/*
 * Lays out the purchase return analysis print as a TAnalysisReport over DSctfx1. Each row shows
 * the returned item and the one received back, each with its amount, then the date. Four summary
 * labels hold quantity and amount per half.
 */
#include "purchase/Unitdyctfx1.h"

#include "core/Unitdm1.h"

TFdyctfx1* Fdyctfx1 = nullptr;

namespace
{

AnalysisReportSetup ReturnAnalysisReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdyctfx1"),
        .source = &TDM1::DSctfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码(退出)"), QStringLiteral("ch"), 34},
                {QStringLiteral("型号(退出)"), QStringLiteral("gg"), 26},
                {QStringLiteral("金额"), QStringLiteral("je"), 20, TextAlign::Right},
                {QStringLiteral("串号/条码/编码(换回)"), QStringLiteral("ch2"), 34},
                {QStringLiteral("型号(换回)"), QStringLiteral("gg2"), 26},
                {QStringLiteral("金额"), QStringLiteral("je2"), 20, TextAlign::Right},
                {QStringLiteral("退换日期"), QStringLiteral("kdrq"), 24},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("sl2"),
                          QStringLiteral("je2")},
    };
}

} // namespace

// The keys match .summaryLabels. sl and je are the returned half and sl2 and je2 the half received
// back; TFctfx1::PrintReport fills them from Edit3 to Edit6.
TFdyctfx1::TFdyctfx1(QObject* parent) : TAnalysisReport(ReturnAnalysisReport(), parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
    sl2 = summaryLabel(QStringLiteral("sl2"));
    je2 = summaryLabel(QStringLiteral("je2"));
}
