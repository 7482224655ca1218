#pragma once

#include "core/ShopReportHeader.h"

#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class ReportLabel;

// The price adjustment as printed: the lines of the line dataset under the header that
// the editor's or the browse form's print fills in.
class TFdywxz1 final : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TFdywxz1(QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr;  // shop name + 存货调价单
    ReportLabel* QRLabel5 = nullptr;  // 单号
    ReportLabel* QRLabel30 = nullptr; // 开单日期
    ReportLabel* QRLabel21 = nullptr; // 供应商
    ReportLabel* QRLabel22 = nullptr; // 返利日期
    ReportLabel* QRLabel26 = nullptr; // 返利标志
    ReportLabel* QRLabel23 = nullptr; // 应返利
    ReportLabel* QRLabel24 = nullptr; // 本次返利
    ReportLabel* QRLabel27 = nullptr; // 已返利
    ReportLabel* QRLabel28 = nullptr; // 欠款
    ReportLabel* xje = nullptr;       // 合计差额
    ReportLabel* dje = nullptr;       // 大写
    ReportLabel* QRLabel35 = nullptr; // 操作员
    ReportLabel* QRLabel36 = nullptr; // 经手人
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

extern TFdywxz1* Fdywxz1;

// What a print of one price adjustment shows in its labels.
struct AdjustmentReportValues {
    QString number;
    QString date;
    QString supplier;
    QString rebateDate;
    QString flag;
    QString due, paidNow, paid, owed;
    QString total;    // 合计差额, as shown
    QString capitals; // with "负" in front of a negative total
    QString operatorName;
    QString handler;
};

// Fills the report, the shop's title and footer (the editor's half-width colons or the
// browse form's full-width ones), and opens the preview.
void FillAdjustmentReport(TFdywxz1& report, const AdjustmentReportValues& values,
                          FooterKind footer);
