/*
 * Lays out the price-list report shared by the price-list reports from a list of column specs. It
 * sets up an A4 portrait page over DM1's product source and a title band with the empty title
 * label, the money unit and the print timestamp. Under that come a framed header and detail column
 * per spec, then a footer with three empty labels and the page number.
 */
#include "basic/PriceList.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TPriceListReport::TPriceListReport(const QString& objectName,
                                   const std::vector<PriceListColumn>& columns, QObject* parent)
    : QObject(parent)
{
    setObjectName(objectName);
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(objectName);
    // Without DM1 the layout is still built, but the report has no data source.
    if (DM1) {
        r.setDataSource(DM1->DSspsz1);
    }
    // Right-aligned items are placed from the body width, e.g. the print date starts 80 units
    // before the right edge and the page number 25.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    r.title().setHeight(24);
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 16, 50, 6), QStringLiteral("金额单位:元"));
    TextStyle right;
    right.align = TextAlign::Right;
    r.title()
        .addSystemData(QRectF(width - 80, 16, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    std::vector<ReportColumnSpec> specs;
    for (const PriceListColumn& c : columns) {
        // Columns named jj or starting with xj (xj1, xj2) are amounts and are right-aligned; every
        // other column is left-aligned.
        const bool money =
            c.field == QLatin1String("jj") || c.field.startsWith(QLatin1String("xj"));
        specs.push_back({c.heading, c.field, c.width, money ? TextAlign::Right : TextAlign::Left});
    }
    AddReportColumns(r, specs, FramedColumnStyles());

    r.pageFooter().setHeight(8);
    // The three footer labels start empty and sit end to end, spanning 0–75, 75–115 and 115–165.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 75, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(75, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(115, 1, 50, 6));
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
