#pragma once

#include "documents/AnalysisReport.h"

// The price adjustment analysis report over DM1.AQdjfx1, in the grid's order.
class TFdydjfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdydjfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr;  // 数量:
    ReportLabel* cje = nullptr; // 差价额:
};

extern TFdydjfx1* Fdydjfx1;
