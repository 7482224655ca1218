#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The stock analysis as printed: one line per row of the stock query, in its order.
class TFdykcfx1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdykcfx1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 库存分析报表
    ReportLabel* sl = nullptr;       // 数量:
    ReportLabel* je = nullptr;       // 金额:
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdykcfx1* Fdykcfx1;
