#pragma once

#include "report/ReportColumns.h"

#include <QtCore/QString>

#include <vector>

class DataSource;
class Report;
class ReportLabel;

// The list reports of the warehouse forms (stock analysis, summary, alarm, tracking):
// A4 portrait, a centred title with the print date and time, one framed line per row
// of the form's dataset, a summary band with "总计" and the total labels, and the
// shop's address lines with the page number in the footer.
struct StockReportLayout {
    QString documentName;
    DataSource* source = nullptr;
    bool amountUnit = true; // "金额单位:元" under the title
    std::vector<ReportColumnSpec> columns;
    int totalLabels = 2; // labels after "总计" (0: an empty summary band)
    QString pagePrefix = QStringLiteral("页码:"); // the page number's prefix
};

struct StockReportLabels {
    ReportLabel* title = nullptr;
    std::vector<ReportLabel*> totals;
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

StockReportLabels BuildStockReport(Report& report, const StockReportLayout& layout);
