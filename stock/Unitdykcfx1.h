#pragma once

#include "documents/AnalysisReport.h"

// The stock analysis as printed: one line per row of the stock query, in its order.
class TFdykcfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdykcfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
};

extern TFdykcfx1* Fdykcfx1;
