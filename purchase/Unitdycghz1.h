#pragma once

#include "documents/AnalysisReport.h"

// The purchase summary report over DM1.AQcghz1, in the grid's order (ranked or not).
class TFdycghz1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdycghz1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
};

extern TFdycghz1* Fdycghz1;
