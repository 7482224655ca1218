#pragma once

#include "documents/AnalysisReport.h"

// The purchase analysis report over DM1.AQcgfx1, in the grid's order.
class TFdycgfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdycgfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
};

extern TFdycgfx1* Fdycgfx1;
