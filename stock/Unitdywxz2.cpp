/*
 * Builds the list print of price adjustments as an A4 portrait report over DSwxzz. The title band
 * carries the amount unit and the print date, and each document row gets nine framed columns. The
 * summary band shows the rebate-due, rebate-paid and owed totals, and the footer holds three shop
 * labels plus the page number. The constructor only creates labels and keeps pointers to those a
 * caller fills: QRLabel1, yfl, yjfl, qk and xi1–xi3.
 */
#include "stock/Unitdywxz2.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdywxz2* Fdywxz2 = nullptr;

TFdywxz2::TFdywxz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdywxz2"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdywxz2"));
    if (DM1) {
        r.setDataSource(DM1->DSwxzz);
    }
    // The print date and page number are placed from this width so they stay flush with the right
    // edge of the body.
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
    // The money columns (差价额, 应返利, 已返利, 欠款) are right-aligned so their digits line up.
    AddReportColumns(
        r,
        {
            {QStringLiteral("单号"), QStringLiteral("dh"), 34},
            {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
            {QStringLiteral("供应商"), QStringLiteral("ghs"), 22},
            {QStringLiteral("合计差价额"), QStringLiteral("hjje"), 20, TextAlign::Right},
            {QStringLiteral("应返利"), QStringLiteral("ygfl"), 18, TextAlign::Right},
            {QStringLiteral("已返利"), QStringLiteral("yjfl"), 18, TextAlign::Right},
            {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
            {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
            {QStringLiteral("返利标志"), QStringLiteral("flfs"), 16},
        },
        FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    // The bold 总计 label is plain text; only the three captioned values after it take the totals.
    r.summary().addLabel(QRectF(0, 2, 16, 6), QStringLiteral("总计"), bold);
    // The three captioned totals start 52 units apart (x 20, 72, 124) on the same row as 总计, each
    // with a 12-wide caption box.
    yfl = &r.summary().addCaptioned(QRectF(20, 2, 12, 6), QStringLiteral("应返利:"), 36.5, small);
    yjfl = &r.summary().addCaptioned(QRectF(72, 2, 12, 6), QStringLiteral("已返利:"), 36.5, small);
    qk = &r.summary().addCaptioned(QRectF(124, 2, 12, 6), QStringLiteral("欠款:"), 36.5, small);

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    // The page number is drawn by the report itself, so nothing has to fill it.
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
