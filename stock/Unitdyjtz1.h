#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class Dataset;
class ReportLabel;

// The stock transfer as printed: the lines of the line dataset under the header that
// the editor's or the browse form's print fills in.
class TFdyjtz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdyjtz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 存货调库单
    ReportLabel* QRLabel5 = nullptr;  // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel21 = nullptr; // 调出仓库
    ReportLabel* QRLabel29 = nullptr; // 调入仓库
    ReportLabel* QRLabel25 = nullptr; // 调库说明
    ReportLabel* sl = nullptr;        // 数量 total
    ReportLabel* xje = nullptr;       // 金额小写
    ReportLabel* dje = nullptr;       // 金额大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdyjtz1* Fdyjtz1;

// What a print of one transfer shows in its labels.
struct TransferReportValues {
    QString number;
    QString date;
    QString source;
    QString receiving;
    QString note;
    QString operatorName;
    QString handler;
    QString total;    // 金额小写, as shown
    QString capitals; // 金额大写
};

// Fills the report (the quantity as the whole-number sum of the lines' quantities,
// rounded after each line), the shop's title and footer, and opens the preview.
void FillTransferReport(TFdyjtz1& report, const TransferReportValues& values, const Dataset& lines);
