#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// Serial tracking as printed: one line per listed serial row, in the grid's order.
class TFdychgz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdychgz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 串号跟踪报表
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdychgz1* Fdychgz1;
