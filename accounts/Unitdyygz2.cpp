/*
 * Lays out the payroll list print on A4 portrait paper over the payroll document dataset. The
 * title holds the heading, a unit note and the print time. Six framed columns print one row per
 * document. The summary holds the total paid, and the footer has three labels plus the page
 * number. QRLabel1, je and the footer labels start empty for the caller to fill.
 */
#include "accounts/Unitdyygz2.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdyygz2* Fdyygz2 = nullptr;

TFdyygz2::TFdyygz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyygz2"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyygz2"));
    if (DM1) {
        r.setDataSource(DM1->DSygzz);
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    r.title().setHeight(20);
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 40, 6), QStringLiteral("金额单位:元"));
    // The current date and time print after the caption, formatted as year-month-day
    // hours:minutes:seconds. setValueFormat is chained onto the item that addSystemData returns.
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    // The widths are 44 + 24 + 24 + 30 + 34 + 34, which is 190. Only the paid amount is
    // right-aligned.
    AddReportColumns(r,
                     {
                         {QStringLiteral("单号"), QStringLiteral("dh"), 44},
                         {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 24},
                         {QStringLiteral("支付日期"), QStringLiteral("zcrq"), 24},
                         {QStringLiteral("支付金额"), QStringLiteral("hjje"), 30, TextAlign::Right},
                         {QStringLiteral("操作员"), QStringLiteral("zd"), 34},
                         {QStringLiteral("经手人"), QStringLiteral("sh"), 34},
                     },
                     FramedColumnStyles(9));

    r.summary().setHeight(9);
    // The caption runs from width − 90 to width − 58, and the total label fills the last 58.
    r.summary().addLabel(QRectF(width - 90, 2, 32, 6), QStringLiteral("总计支付金额："), right);
    je = &r.summary().addLabel(QRectF(width - 58, 2, 58, 6));

    r.pageFooter().setHeight(8);
    // The free footer labels cover 0–80, 80–120 and 120–165, and the page number takes the last 25
    // of the width.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6));
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
