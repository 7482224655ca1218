/*
 * Describes the transfer analysis printout over DSdbfx1 for TAnalysisReport and keeps pointers to
 * its two summary labels, sl and je, which TFdbfx1::PrintReport fills with the quantity and amount
 * totals.
 */
#include "stock/Unitdydbfx1.h"

#include "core/Unitdm1.h"

TFdydbfx1* Fdydbfx1 = nullptr;

namespace
{

AnalysisReportSetup TransferAnalysisReport()
{
    // The numeric columns sl, dj and je are right aligned; the eleven widths add up to 190.
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdydbfx1"),
        .source = &TDM1::DSdbfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 28},
                {QStringLiteral("数量"), QStringLiteral("sl"), 12, TextAlign::Right},
                {QStringLiteral("单价"), QStringLiteral("dj"), 16, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 18, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 14},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 16},
                {QStringLiteral("型号"), QStringLiteral("gg"), 18},
                {QStringLiteral("供应商"), QStringLiteral("ghs"), 18},
                {QStringLiteral("调出仓库"), QStringLiteral("dcck"), 16},
                {QStringLiteral("调入仓库"), QStringLiteral("drck"), 16},
                {QStringLiteral("调库日期"), QStringLiteral("kdrq"), 18},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
    };
}

} // namespace

TFdydbfx1::TFdydbfx1(QObject* parent) : TAnalysisReport(TransferAnalysisReport(), parent)
{
    // summaryLabel looks up a label by its key, so each key here must match one listed in
    // summaryLabels.
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
