#pragma once

#include "documents/AnalysisReport.h"

// The stock summary report over DM1.AQkchz1, in the grid's order (ranked or not).
class TFdykchz1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdykchz1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
};

extern TFdykchz1* Fdykchz1;
