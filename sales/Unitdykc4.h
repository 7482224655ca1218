#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>

class ReportLabel;

// The sales ticket: code, model, amount and the goods' words of each line of the
// editor's line dataset, without quantity or price, and no page footer.
class TFdykc4 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdykc4(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // shop name + 销售单
    ReportLabel* rq = nullptr;       // the document date
    ReportLabel* dh = nullptr;       // 单号
    ReportLabel* kh = nullptr;       // 客户名称
    ReportLabel* khdh = nullptr;     // 联系电话
    ReportLabel* khdz = nullptr;     // 联系地址
    ReportLabel* hjje = nullptr;     // 合 计 金 额
    ReportLabel* dje = nullptr;      // 大写
    ReportLabel* xi4 = nullptr;      // the warranty line
    ReportLabel* zd = nullptr;       // 操作员
    ReportLabel* sh = nullptr;       // 收款人
    ReportLabel* xi = nullptr;       // the shop line
};

extern TFdykc4* Fdykc4;
