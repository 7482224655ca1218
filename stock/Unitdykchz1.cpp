/*
 * The stock summary print, built from the shared summary setup over DSkchz1 under the 存货仓库
 * caption; it keeps both summary labels.
 */
#include "stock/Unitdykchz1.h"

#include "core/Unitdm1.h"

TFdykchz1* Fdykchz1 = nullptr;

TFdykchz1::TFdykchz1(QObject* parent)
    : TAnalysisReport(SummaryReportSetup(QStringLiteral("Fdykchz1"), &TDM1::DSkchz1,
                                         QStringLiteral("存货仓库")),
                      parent)
{
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
}
