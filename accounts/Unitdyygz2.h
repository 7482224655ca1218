#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The payroll list print: one line per document of the list, with the list's total.
class TFdyygz2 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyygz2(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 职员工资帐单
    ReportLabel* je = nullptr;       // 总计支付金额
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyygz2* Fdyygz2;
