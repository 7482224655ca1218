/*
 * Lays out the bands of a document-list report on A4 portrait. The title band holds an empty title
 * label, a small unit caption and the print time. The header and detail bands hold framed columns.
 * The summary band holds a bold total caption with three captioned labels, and the footer holds
 * three empty labels and the page number. Each label left empty is handed back through the look's
 * pointer-to-pointer members so the list can fill it before printing.
 */
#include "documents/DocumentListPrint.h"

#include "report/Report.h"

void BuildDocumentListPrint(Report& r, const DocumentListPrintLook& look)
{
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QLatin1String(look.documentName));
    // The data source is set only when the look names one.
    if (look.source) {
        r.setDataSource(look.source);
    }
    // The print time and the page number are placed against this body width, so they sit at the
    // right edge of the body.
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
    *look.title = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime, look.printedAt, right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r, look.columns, FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    r.summary().addLabel(QRectF(0, 2, 20, 6), QStringLiteral("总计"), bold);
    const double summaryAt[3] = {30, 85, 140};
    for (int i = 0; i < 3; ++i) {
        *look.summary[i] =
            &r.summary().addCaptioned(QRectF(summaryAt[i], 2, 12, 6),
                                      QString::fromUtf16(look.summaryCaptions[i]), 36.5, small);
    }

    r.pageFooter().setHeight(8);
    const QRectF footerAt[3] = {QRectF(0, 1, 80, 6), QRectF(80, 1, 40, 6), QRectF(120, 1, 45, 6)};
    for (int i = 0; i < 3; ++i) {
        *look.footer[i] = &r.pageFooter().addLabel(footerAt[i], QString(), small);
    }
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
