#pragma once

#include "documents/AnalysisReport.h"

// The purchase return analysis report over DM1.AQctfx1: both items of every row.
class TFdyctfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdyctfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr;  // 退出数量:
    ReportLabel* je = nullptr;  // 退出金额:
    ReportLabel* sl2 = nullptr; // 换回数量:
    ReportLabel* je2 = nullptr; // 换回金额:
};

extern TFdyctfx1* Fdyctfx1;
