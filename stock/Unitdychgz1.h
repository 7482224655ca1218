#pragma once

#include "documents/AnalysisReport.h"

// Serial tracking as printed: one line per listed serial row, in the grid's order.
class TFdychgz1 final : public TAnalysisReport
{
    Q_OBJECT
public:
    explicit TFdychgz1(QObject* parent = nullptr);
};

extern TFdychgz1* Fdychgz1;
