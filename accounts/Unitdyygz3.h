#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The pay sheet: the payroll lines with a column for each staff member's signature.
class TFdyygz3 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyygz3(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 职员工资单
    ReportLabel* je = nullptr;       // 总计实结金额
};

extern TFdyygz3* Fdyygz3;
