#pragma once

#include "report/Report.h"

#include <QtCore/QString>

#include <vector>

// A list report set up from a column table: each column's heading in the column
// header band and its field in the detail band, laid left to right in table order.
struct ReportColumnSpec {
    QString heading;
    QString field;
    double width = 20; // mm
    TextAlign align = TextAlign::Left;
    ValueFormat format = ValueFormat::AsShown;
};

struct ReportColumnStyles {
    TextStyle heading; // the column header's cells
    TextStyle cell;    // the detail cells; each column's align replaces cell.align
};

// Framed cells: bold centred headings and framed detail cells.
ReportColumnStyles FramedColumnStyles(double pointSize = 10.5);

// Adds the columns from x (mm from the left margin); set the column header and
// detail band heights first. Returns the right edge of the last column.
double AddReportColumns(Report& report, const std::vector<ReportColumnSpec>& columns,
                        const ReportColumnStyles& styles, double x = 0);
