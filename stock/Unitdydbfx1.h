#pragma once

#include "documents/AnalysisReport.h"

// The transfer analysis report over DM1.AQdbfx1.
class TFdydbfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdydbfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr; // 数量:
    ReportLabel* je = nullptr; // 金额:
};

extern TFdydbfx1* Fdydbfx1;
