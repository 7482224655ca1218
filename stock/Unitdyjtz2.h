#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The transfer list print: one line per row of DM1.AQjtzz, with the list's total.
class TFdyjtz2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyjtz2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* je = nullptr;       // 总计金额
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyjtz2* Fdyjtz2;
