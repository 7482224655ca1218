#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The price adjustment list print: one line per row of DM1.AQwxzz, with the list's
// rebate totals.
class TFdywxz2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdywxz2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* yfl = nullptr;      // 应返利:
    ReportLabel* yjfl = nullptr;     // 已返利:
    ReportLabel* qk = nullptr;       // 欠款:
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdywxz2* Fdywxz2;
