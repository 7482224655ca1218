#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The stock alarm as printed: one line per kcbj row in the grid's order.
class TFdykcbj1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdykcbj1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 库存报警报表
    ReportLabel* sl = nullptr;       // 现存数量:
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdykcbj1* Fdykcbj1;
