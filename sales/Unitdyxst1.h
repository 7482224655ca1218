#pragma once

#include "report/ReportForm.h"

#include "documents/DocumentPrint.h"

#include <QtCore/QObject>

class Dataset;
class ReportLabel;

// The sales return as printed: both halves of each line of the editor's (or the browse
// form's) line dataset, under the header and the tax line the print fills in.
class TFdyxst1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyxst1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 销售退换单
    ReportLabel* QRLabel29 = nullptr; // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel25 = nullptr; // 客户
    ReportLabel* QRLabel21 = nullptr; // 退货仓库
    ReportLabel* QRLabel26 = nullptr; // 退款日期
    ReportLabel* QRLabel23 = nullptr; // 退款标志
    ReportLabel* QRLabel22 = nullptr; // 整单折扣(%)
    ReportLabel* QRLabel27 = nullptr; // 应退款
    ReportLabel* QRLabel24 = nullptr; // 本次退款
    ReportLabel* QRLabel37 = nullptr; // 已退款
    ReportLabel* QRLabel28 = nullptr; // 欠款
    // The tax line: caption, tax, "=", base, "X", rate, "%"; all blank without invoice.
    ReportLabel* QRLabel40 = nullptr;
    ReportLabel* shje = nullptr;
    ReportLabel* QRLabel41 = nullptr;
    ReportLabel* hjje = nullptr;
    ReportLabel* QRLabel42 = nullptr;
    ReportLabel* shuil = nullptr;
    ReportLabel* QRLabel43 = nullptr;
    ReportLabel* xje = nullptr;       // 合 计 差 额
    ReportLabel* dje = nullptr;       // 大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;

    // The seven labels of the tax line: the shown or stored tax, base and rate with
    // their captions, or every one blank.
    void SetTaxLine(bool invoice, const QString& tax, const QString& base, const QString& rate);
};

extern TFdyxst1* Fdyxst1;

// Fills the sales return print with a document's values (as its editor shows them, or as the
// browse form shows the stored document) and tax line, and opens the preview; false when the
// capitals refuse.
bool FillSalesReturnReport(TFdyxst1& report, const DocumentPrintValues& values,
                           const TaxLineValues& tax, const Dataset& lines);
