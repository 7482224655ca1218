/*
 * Describes the serial tracking printout for TAnalysisReport: the DSchgz1 source and six columns,
 * each with heading, field and width, printed left to right; the widths add up to 176.
 */
#include "stock/Unitdychgz1.h"

#include "core/Unitdm1.h"

TFdychgz1* Fdychgz1 = nullptr;

namespace
{

AnalysisReportSetup SerialTrackingReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdychgz1"),
        .source = &TDM1::DSchgz1,
        .columns =
            {
                {QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 40},
                {QStringLiteral("现在状态"), QStringLiteral("xzzt"), 44},
                {QStringLiteral("类别"), QStringLiteral("lb"), 18},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 22},
                {QStringLiteral("型号"), QStringLiteral("gg"), 30},
                {QStringLiteral("发生日期"), QStringLiteral("kdrq"), 22},
            },
    };
}

} // namespace

// The setup names no summary labels, so this report has no total labels to fill.
TFdychgz1::TFdychgz1(QObject* parent) : TAnalysisReport(SerialTrackingReport(), parent) {}
