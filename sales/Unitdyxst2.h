#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The sales return list print: one line per row of DM1.AQxstz, with the list's totals.
class TFdyxst2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyxst2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* ytq = nullptr;      // the 应退款 total, after "应退款:"
    ReportLabel* yjq = nullptr;      // the 已退款 total, after "已退款:"
    ReportLabel* qk = nullptr;       // the 欠款 total, after "欠款:"
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyxst2* Fdyxst2;
