#pragma once

#include "report/ReportForm.h"

#include "documents/DocumentPrint.h"

#include <QtCore/QObject>

class Dataset;
class ReportLabel;

// The purchase return as printed: the lines of the editor's (or the browse form's)
// line dataset, both halves of an exchange, under the header the print fills in. It
// has no quantity total.
class TFdycgt1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdycgt1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 采购退换单
    ReportLabel* QRLabel29 = nullptr; // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel25 = nullptr; // 供应商
    ReportLabel* QRLabel21 = nullptr; // 退货仓库
    ReportLabel* QRLabel26 = nullptr; // 退款日期
    ReportLabel* QRLabel23 = nullptr; // 退款标志
    ReportLabel* QRLabel22 = nullptr; // 整单折扣
    ReportLabel* QRLabel27 = nullptr; // 应退款
    ReportLabel* QRLabel24 = nullptr; // 本次退款
    ReportLabel* QRLabel37 = nullptr; // 已退款
    ReportLabel* QRLabel28 = nullptr; // 欠款
    ReportLabel* xje = nullptr;       // 合 计 差 额
    ReportLabel* dje = nullptr;       // 大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdycgt1* Fdycgt1;

// Fills the return print with a document's values (as its editor shows them, or as the
// browse form shows the stored document), and opens the preview; false when the
// capitals refuse.
bool FillReturnReport(TFdycgt1& report, const DocumentPrintValues& values, const Dataset& lines);
