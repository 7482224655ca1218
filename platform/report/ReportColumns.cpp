/*
 * Lays out list-report columns side by side from a table of specs, using framed styles at one
 * point size. Each column's detail style copies the shared cell style but takes its spec's
 * alignment.
 */
#include "report/ReportColumns.h"

ReportColumnStyles FramedColumnStyles(double pointSize)
{
    ReportColumnStyles styles;
    styles.heading.pointSize = pointSize;
    styles.heading.bold = true;
    styles.heading.align = TextAlign::Center;
    styles.heading.frame = FrameSides::all();
    styles.cell.pointSize = pointSize;
    styles.cell.frame = FrameSides::all();
    return styles;
}

double AddReportColumns(Report& report, const std::vector<ReportColumnSpec>& columns,
                        const ReportColumnStyles& styles, double x)
{
    for (const ReportColumnSpec& column : columns) {
        TextStyle cell = styles.cell;
        cell.align = column.align;
        report.addColumn(column.heading, column.field, x, column.width, styles.heading, cell)
            .setValueFormat(column.format);
        // Columns abut, so widths 20 and 30 from x 0 give edges 0, 20 and 50, and 50 is returned;
        // an empty table returns x unchanged.
        x += column.width;
    }
    return x;
}
