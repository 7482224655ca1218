#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The sales list print: one line per row of DM1.AQxszz, with the list's totals.
class TFdyxsz2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyxsz2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* ysk = nullptr;      // the 应收款 total, after "应收款:"
    ReportLabel* yjk = nullptr;      // the 已收款 total, after "已收款:"
    ReportLabel* qk = nullptr;       // the 欠款 total, after "欠款:"
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyxsz2* Fdyxsz2;
