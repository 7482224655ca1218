/*
 * Builds an A4 portrait report over the partner data source of the given kind, with caller-given
 * columns. The title band and footer labels are left empty for a header routine to fill. The
 * summary band places one empty total label under each column after the first, in the totals
 * vector.
 */
#include "accounts/OverviewPrint.h"

#include "core/Unitdm1.h"

TOverviewPrint::TOverviewPrint(PartnerKind kind, const QString& name,
                               const std::vector<ReportColumnSpec>& columns, QObject* parent)
    : QObject(parent)
{
    setObjectName(name);
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(name);
    // With no data module the report has no data source set.
    if (DM1) {
        r.setDataSource(&PartnerDataSource(*DM1, kind));
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle small;
    small.pointSize = 9;
    TextStyle right = small;
    right.align = TextAlign::Right;

    r.title().setHeight(22);
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期"), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    r.title().addLine(QLineF(0, 20, width, 20));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r, columns, FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    // Uses columns.front(), so at least one column is required; the first column's slot holds the
    // 总计： label.
    r.summary().addLabel(QRectF(0, 2, columns.front().width, 6), QStringLiteral("总计："), bold);
    // x adds up the column widths. For widths 40, 30 and 30, the totals go at x 40 and 70, each 30
    // wide.
    double x = columns.front().width;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        totals.push_back(
            &r.summary().addLabel(QRectF(x, 2, columns[i].width, 6), QString(), right));
        x += columns[i].width;
    }

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
