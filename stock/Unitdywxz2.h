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
    ReportLabel* yfl = nullptr;      // the 应返利 total, after "应返利:"
    ReportLabel* yjfl = nullptr;     // the 已返利 total, after "已返利:"
    ReportLabel* qk = nullptr;       // the 欠款 total, after "欠款:"
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdywxz2* Fdywxz2;
