/*
 * Lays out the pay sheet on A4 portrait paper over the payroll line dataset. It uses the same
 * title as the list print. Eleven framed columns end in an unfilled signature column. The summary
 * holds the total actually settled, and the footer carries only the page number.
 */
#include "accounts/Unitdyygz3.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdyygz3* Fdyygz3 = nullptr;

TFdyygz3::TFdyygz3(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyygz3"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyygz3"));
    if (DM1) {
        r.setDataSource(DM1->DSygzc);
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
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    // Detail rows are 8 high, taller than the 6 used by the other payroll prints.
    r.detail().setHeight(8);
    // The first ten columns take 18 + 9 + 5×16 + 3×17, which is 158. The signature column
    // therefore gets width − 158, and the row spans the whole body width.
    AddReportColumns(r,
                     {
                         {QStringLiteral("姓名"), QStringLiteral("ygxm"), 18},
                         {QStringLiteral("性别"), QStringLiteral("ygxb"), 9},
                         {QStringLiteral("基本工资"), QStringLiteral("jbgz"), 16, TextAlign::Right},
                         {QStringLiteral("附加工资"), QStringLiteral("fjgz"), 16, TextAlign::Right},
                         {QStringLiteral("固定补贴"), QStringLiteral("gdbt"), 16, TextAlign::Right},
                         {QStringLiteral("业绩提成"), QStringLiteral("ywtc"), 16, TextAlign::Right},
                         {QStringLiteral("扣减款项"), QStringLiteral("kjje"), 16, TextAlign::Right},
                         {QStringLiteral("应结薪资"), QStringLiteral("yjje"), 17, TextAlign::Right},
                         {QStringLiteral("实结薪资"), QStringLiteral("sjje"), 17, TextAlign::Right},
                         {QStringLiteral("公司欠款"), QStringLiteral("gsqk"), 17, TextAlign::Right},
                         {QStringLiteral("员工签字"), QStringLiteral("ygqz"), width - 158},
                     },
                     FramedColumnStyles(9));

    r.summary().setHeight(9);
    // The caption runs from width − 80 to width − 48, and the settled total fills the last 48.
    r.summary().addLabel(QRectF(width - 80, 2, 32, 6), QStringLiteral("总计实结金额："), right);
    je = &r.summary().addLabel(QRectF(width - 48, 2, 48, 6));

    r.pageFooter().setHeight(8);
    // There are no free footer labels here, so the browse form passes only QRLabel1 to
    // ShopReportHeader for this report.
    r.pageFooter().addSystemData(QRectF(width - 30, 1, 30, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
