#pragma once

#include "documents/AnalysisReport.h"

// The sales analysis report over DM1.AQxsfx1, in the grid's order. Its profit label
// and column print for the administrator only.
class TFdyxsfx1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdyxsfx1(QObject* parent = nullptr);

    ReportLabel* sl = nullptr;            // 数量:
    ReportLabel* je = nullptr;            // 金额:
    ReportLabel* lr = nullptr;            // 毛利润:
    ReportDataField* QRDBText5 = nullptr; // the 利润额 column
};

extern TFdyxsfx1* Fdyxsfx1;
