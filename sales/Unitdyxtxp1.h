#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The sales return ticket for the customer: both halves of each line of the editor's
// line dataset with their amounts, the difference in figures and capitals, on a
// ticket roll; no page footer.
class TFdyxtxp1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyxtxp1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 销售退换单
    ReportLabel* rq = nullptr;       // the document date
    ReportLabel* dh = nullptr;       // 单号
    ReportLabel* kh = nullptr;       // 客户名称
    ReportLabel* khdh = nullptr;     // 联系电话
    ReportLabel* khdz = nullptr;     // 联系地址
    ReportLabel* xje = nullptr;      // 合 计 差 额
    ReportLabel* dje = nullptr;      // 大写
    ReportLabel* xi4 = nullptr;      // the warranty line
    ReportLabel* zd = nullptr;       // 操作员
    ReportLabel* sh = nullptr;       // 退款人
    ReportLabel* xi = nullptr;       // the contact line
};

extern TFdyxtxp1* Fdyxtxp1;
