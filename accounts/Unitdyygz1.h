#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The payroll document as printed: the lines of the payroll line dataset under the
// header that the editor's or the browse form's print fills in.
class TFdyygz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyygz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 职员工资支付单
    ReportLabel* kdrq = nullptr;     // 开单日期
    ReportLabel* dh = nullptr;       // 单号
    ReportLabel* zcrq = nullptr;     // 支付日期
    ReportLabel* bz = nullptr;       // 支付说明
    ReportLabel* je = nullptr;       // 支付金额
    ReportLabel* zd = nullptr;       // 操作员
    ReportLabel* sh = nullptr;       // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyygz1* Fdyygz1;
