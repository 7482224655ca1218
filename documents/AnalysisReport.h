#pragma once

#include "core/ShopReportHeader.h"

#include "report/ReportColumns.h"
#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPageLayout>

#include <vector>

class DataSource;
class ReportDataField;
class ReportLabel;
class TDM1;

// What an analysis, summary or tracking report looks like: the title band (title,
// "金额单位:元", the printing date and time), one framed column per field over the
// form's dataset, the summary band with "总计" and its labels, the page footer with
// the shop lines and the page number.
struct AnalysisReportSetup {
    QString name{};                          // Fdycgfx1
    DataSource* TDM1::*source = nullptr;     // &TDM1::DScgfx1
    std::vector<ReportColumnSpec> columns{}; // left to right; widths in mm
    QStringList summaryLabels{};             // names of the summary labels, left to right;
                                             // none: an empty summary band
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool amountUnit = true; // "金额单位:元" in the title band
    QString pageNumberText = QStringLiteral("页码:");
};

// The summary report of the purchase and stock summaries (型号, 数量, 均价, 金额, 类别,
// 品牌 and the warehouse under its title), whose labels are sl and je.
AnalysisReportSetup SummaryReportSetup(const QString& name, DataSource* TDM1::*source,
                                       const QString& warehouseTitle);

class TAnalysisReport : public QObject, public ReportForm
{
    Q_OBJECT
public:
    explicit TAnalysisReport(const AnalysisReportSetup& setup, QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;

    // A summary label by its name; nullptr when the report has none of that name.
    ReportLabel* summaryLabel(const QString& name) const;
    // The detail band's field of a column; nullptr when no column shows that field.
    ReportDataField* detailField(const QString& field) const;
    ShopReportLabels headerLabels() const { return {QRLabel1, xi1, xi2, xi3}; }

private:
    std::vector<std::pair<QString, ReportLabel*>> m_summary;
};
