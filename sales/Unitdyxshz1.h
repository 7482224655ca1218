#pragma once

#include "documents/AnalysisReport.h"

// The sales summary report over DM1.AQxshz1, in the grid's order (ranked or not).
class TFdyxshz1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdyxshz1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
    ReportLabel* lr = nullptr; // 毛利润:
};

extern TFdyxshz1* Fdyxshz1;
