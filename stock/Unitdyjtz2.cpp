/*
 * Builds the A4 portrait list print of stock transfers over DM1's DSjtzz source. It has a title
 * band with the print date, one framed detail line per document row, a summary band holding the
 * grand amount, and a page footer with three shop labels plus the page number. The constructor
 * only lays out the bands and keeps pointers to the labels it leaves blank. A caller fills
 * QRLabel1, je and xi1–xi3 before the preview, as TFjtzw::PrintList does.
 */
#include "stock/Unitdyjtz2.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdyjtz2* Fdyjtz2 = nullptr;

TFdyjtz2::TFdyjtz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyjtz2"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyjtz2"));
    // The data source is bound only when the data module exists; otherwise the layout is still
    // built but has no rows behind it.
    if (DM1) {
        r.setDataSource(DM1->DSjtzz);
    }
    // Every right-anchored position below is measured from this body width, e.g. the print date
    // starts 80 units before the right edge and the page number 25 units before it.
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
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r,
                     {
                         {QStringLiteral("单号"), QStringLiteral("dh"), 40},
                         {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 24},
                         {QStringLiteral("调出仓库"), QStringLiteral("dcck"), 30},
                         {QStringLiteral("调入仓库"), QStringLiteral("drck"), 30},
                         {QStringLiteral("合计金额"), QStringLiteral("hjje"), 28, TextAlign::Right},
                         {QStringLiteral("经手人"), QStringLiteral("sh"), 24},
                     },
                     FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    r.summary().addLabel(QRectF(0, 2, 30, 6), QStringLiteral("总计金额："), bold);
    // Created blank; the list form copies its shown total into it before printing.
    je = &r.summary().addLabel(QRectF(30, 2, 60, 6), QString(), small);

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
