#pragma once

#include "report/ReportForm.h"

#include "documents/DocumentPrint.h"

#include <QtCore/QObject>

class Dataset;
class ReportLabel;

// The sales document as printed: the lines of the sales line dataset under the header
// that the editor's or the browse form's print fills in, with the tax line.
class TFdyxsz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyxsz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 销售出库单
    ReportLabel* QRLabel29 = nullptr; // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel21 = nullptr; // 发货仓库
    ReportLabel* QRLabel22 = nullptr; // 收款日期
    ReportLabel* QRLabel25 = nullptr; // 客户
    ReportLabel* QRLabel26 = nullptr; // 收款标志
    ReportLabel* QRLabel24 = nullptr; // 本次收款
    ReportLabel* QRLabel27 = nullptr; // 已收款
    ReportLabel* QRLabel23 = nullptr; // 应收款
    ReportLabel* QRLabel28 = nullptr; // 欠款
    ReportLabel* QRLabel39 = nullptr; // 整单折扣(%)
    // The tax line: caption, tax, "=", base, "X", rate, "%"; all blank without invoice.
    ReportLabel* QRLabel40 = nullptr;
    ReportLabel* shje = nullptr;
    ReportLabel* QRLabel41 = nullptr;
    ReportLabel* hjje = nullptr;
    ReportLabel* QRLabel42 = nullptr;
    ReportLabel* shuil = nullptr;
    ReportLabel* QRLabel43 = nullptr;
    ReportLabel* sl = nullptr;        // 数量 total
    ReportLabel* xje = nullptr;       // 金额小写
    ReportLabel* dje = nullptr;       // 金额大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;

    // The seven labels of the tax line: the stored or shown tax, base and rate with
    // their captions, or every one blank.
    void SetTaxLine(bool invoice, const QString& tax, const QString& base, const QString& rate);
};

extern TFdyxsz1* Fdyxsz1;

// Fills the sale print with a document's values (as its editor shows them, or as the
// browse form shows the stored document) and tax line, and opens the preview; false when the
// capitals refuse.
bool FillSalesReport(TFdyxsz1& report, const DocumentPrintValues& values, const TaxLineValues& tax,
                     const Dataset& lines);
