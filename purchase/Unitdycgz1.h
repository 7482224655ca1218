#pragma once

#include "report/ReportForm.h"

#include "documents/DocumentPrint.h"

#include <QtCore/QObject>

class Dataset;
class ReportLabel;

// The purchase receipt as printed: the lines of the editor's line dataset under the
// header the editor's print fills in.
class TFdycgz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdycgz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 采购入库单
    ReportLabel* QRLabel29 = nullptr; // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel25 = nullptr; // 供应商
    ReportLabel* QRLabel21 = nullptr; // 收货仓库
    ReportLabel* QRLabel22 = nullptr; // 付款日期
    ReportLabel* QRLabel26 = nullptr; // 付款标志
    ReportLabel* QRLabel39 = nullptr; // 整单折扣
    ReportLabel* QRLabel23 = nullptr; // 应付款
    ReportLabel* QRLabel24 = nullptr; // 本次付款
    ReportLabel* QRLabel27 = nullptr; // 已付款
    ReportLabel* QRLabel28 = nullptr; // 欠款
    ReportLabel* sl = nullptr;        // 数量 total
    ReportLabel* xje = nullptr;       // 金额小写
    ReportLabel* dje = nullptr;       // 金额大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdycgz1* Fdycgz1;

// Fills the receipt print with a document's values (as its editor shows them, or as the
// browse form shows the stored document), and opens the preview; false when the
// capitals refuse.
bool FillReceiptReport(TFdycgz1& report, const DocumentPrintValues& values, const Dataset& lines);
