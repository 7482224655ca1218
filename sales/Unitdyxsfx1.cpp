/*
 * Describes the sales analysis print as data for TAnalysisReport: the source as a TDM1 member
 * pointer, nine columns with widths and alignment, and three summary keys. The constructor then
 * looks up those summary labels and the profit column by key, so callers can reach them through
 * named fields.
 */
#include "sales/Unitdyxsfx1.h"

#include "core/Unitdm1.h"

TFdyxsfx1* Fdyxsfx1 = nullptr;

namespace
{

AnalysisReportSetup SalesAnalysisReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdyxsfx1"),
        .source = &TDM1::DSxsfx1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 32},
                {QStringLiteral("单位"), QStringLiteral("dw"), 10},
                {QStringLiteral("数量"), QStringLiteral("sl"), 12, TextAlign::Right},
                {QStringLiteral("销售额"), QStringLiteral("je"), 20, TextAlign::Right},
                {QStringLiteral("利润额"), QStringLiteral("lr"), 20, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 16},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 18},
                {QStringLiteral("型号"), QStringLiteral("gg"), 30},
                {QStringLiteral("销售日期"), QStringLiteral("kdrq"), 22},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("lr")},
    };
}

} // namespace

TFdyxsfx1::TFdyxsfx1(QObject* parent) : TAnalysisReport(SalesAnalysisReport(), parent)
{
    // These keys must match the summaryLabels and column fields named in SalesAnalysisReport.
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
    lr = summaryLabel(QStringLiteral("lr"));
    QRDBText5 = detailField(QStringLiteral("lr"));
}
