#pragma once

#include "documents/AnalysisReport.h"

// The sales-return analysis report over DM1.AQxtfx1: the item taken back beside the
// item given out.
class TFdyxtfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdyxtfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr;  // 退回数量:
    ReportLabel* je = nullptr;  // 退回金额:
    ReportLabel* sl2 = nullptr; // 换出数量:
    ReportLabel* je2 = nullptr; // 换出金额:
};

extern TFdyxtfx1* Fdyxtfx1;
