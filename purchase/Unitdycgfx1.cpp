/*
 * Lays out the purchase analysis print as a TAnalysisReport over DScgfx1 with ten columns.
 * Quantity, price, discount and amount are right-aligned. The constructor keeps the quantity and
 * amount summary labels so the caller can fill in the totals.
 */
#include "purchase/Unitdycgfx1.h"

#include "core/Unitdm1.h"

TFdycgfx1* Fdycgfx1 = nullptr;

namespace
{

AnalysisReportSetup PurchaseAnalysisReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdycgfx1"),
        .source = &TDM1::DScgfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 32},
                {QStringLiteral("单位"), QStringLiteral("dw"), 10},
                {QStringLiteral("数量"), QStringLiteral("sl"), 12, TextAlign::Right},
                {QStringLiteral("单价"), QStringLiteral("dj"), 18, TextAlign::Right},
                {QStringLiteral("折扣"), QStringLiteral("zk"), 12, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 20, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 16},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 18},
                {QStringLiteral("型号"), QStringLiteral("gg"), 30},
                {QStringLiteral("采购日期"), QStringLiteral("kdrq"), 22},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
    };
}

} // namespace

// The keys passed to summaryLabel are the ones listed in .summaryLabels, so sl and je point at
// those two summary labels.
TFdycgfx1::TFdycgfx1(QObject* parent) : TAnalysisReport(PurchaseAnalysisReport(), parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
