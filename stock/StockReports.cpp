/*
 * Lays out a warehouse list report on a Report and returns pointers to the labels whose text the
 * calling form fills later: the title, the totals and the three footer lines. The bands are set up
 * in the order title, column header, detail, summary, page footer, and the columns come from the
 * layout's specs.
 */
#include "stock/StockReports.h"

#include "report/Report.h"

StockReportLabels BuildStockReport(Report& r, const StockReportLayout& layout)
{
    StockReportLabels labels;
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(layout.documentName);
    // Without a source the report keeps whatever data source it already had.
    if (layout.source) {
        r.setDataSource(layout.source);
    }
    // The body width places the right-aligned print date and page number: each starts its own
    // width before the right edge.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle small;
    small.pointSize = 9;
    TextStyle right = small;
    right.align = TextAlign::Right;

    r.title().setHeight(20);
    labels.title = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    if (layout.amountUnit) {
        r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    }
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期:"), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r, layout.columns, FramedColumnStyles(9));

    r.summary().setHeight(9);
    if (layout.totalLabels > 0) {
        TextStyle bold = small;
        bold.bold = true;
        r.summary().addLabel(QRectF(0, 2, 20, 6), QStringLiteral("总计"), bold);
        // Total labels are 60 apart starting at x 30, each 55 wide: the first at 30, the second at
        // 90, the third at 150.
        for (int i = 0; i < layout.totalLabels; ++i) {
            labels.totals.push_back(
                &r.summary().addLabel(QRectF(30 + 60 * i, 2, 55, 6), QString(), small));
        }
    }

    r.pageFooter().setHeight(8);
    labels.xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    labels.xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    labels.xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 layout.pagePrefix, right);
    return labels;
}
