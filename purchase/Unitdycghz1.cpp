/*
 * Builds the purchase summary print from the shared SummaryReportSetup over DScghz1 with the
 * warehouse caption 收货仓库, and keeps its quantity and amount summary labels.
 */
#include "purchase/Unitdycghz1.h"

#include "core/Unitdm1.h"

TFdycghz1* Fdycghz1 = nullptr;

TFdycghz1::TFdycghz1(QObject* parent)
    : TAnalysisReport(SummaryReportSetup(QStringLiteral("Fdycghz1"), &TDM1::DScghz1,
                                         QStringLiteral("收货仓库")),
                      parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
