#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The receipt list print: one line per row of DM1.AQcgzz, with the list's totals.
class TFdycgz2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdycgz2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* yfq = nullptr;      // the 应付款 total, after "应付款:"
    ReportLabel* yjq = nullptr;      // the 已付款 total, after "已付款:"
    ReportLabel* qk = nullptr;       // the 欠款 total, after "欠款:"
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdycgz2* Fdycgz2;
