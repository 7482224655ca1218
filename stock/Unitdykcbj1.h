#pragma once

#include "documents/AnalysisReport.h"

// The stock alarm as printed: one line per kcbj row in the grid's order.
class TFdykcbj1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdykcbj1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 现存数量:
};

extern TFdykcbj1* Fdykcbj1;
