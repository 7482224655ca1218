/*
 * Lays out the printed payroll document on A4 portrait paper. The title band holds the heading, a
 * unit note and four caption/value pairs. Ten framed columns run over the payroll line dataset.
 * The summary holds the paid amount, the operator and the handler, and the page footer has three
 * labels. The constructor only builds this layout, so the value labels it keeps stay empty until
 * the browse form's PrintDocument fills them.
 */
#include "accounts/Unitdyygz1.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdyygz1* Fdyygz1 = nullptr;

TFdyygz1::TFdyygz1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyygz1"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyygz1"));
    // Without the data module the report gets no data source, but the layout is still built, so
    // every kept label pointer is set.
    if (DM1) {
        r.setDataSource(DM1->DSygzc);
    }
    // The body width anchors the right-aligned unit note and sizes the last pair in each title
    // row.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    ReportBand& t = r.title();
    t.setHeight(33);
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 10), QString(), title);
    t.addLabel(QRectF(width - 40, 11, 40, 6), QStringLiteral("金额单位:元"), right);
    // pairAt adds a caption and returns the empty value label to its right. A row n sits at y = 18
    // + 7n, so row 0 is at 18 and row 1 at 25, and row 1 ends at 31, inside the band height of 33.
    auto pairAt = [&t](int row, double x, double captionWidth, double valueWidth,
                       const QString& caption) {
        const double y = 18 + row * 7;
        t.addLabel(QRectF(x, y, captionWidth, 6), caption);
        return &t.addLabel(QRectF(x + captionWidth, y, valueWidth, 6));
    };
    kdrq = pairAt(0, 0, 20, 40, QStringLiteral("开单日期:"));
    dh = pairAt(0, 62, 12, 60, QStringLiteral("单号:"));
    // The payment date pair starts at 136, and its value label takes what is left: width − 136 −
    // 20.
    zcrq = pairAt(0, 136, 20, width - 156, QStringLiteral("支付日期:"));
    bz = pairAt(1, 0, 20, width - 20, QStringLiteral("支付说明:"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    // Amount columns are right-aligned. The widths are 22 + 10 + 5×18 + 3×19, which is 179.
    AddReportColumns(r,
                     {
                         {QStringLiteral("姓  名"), QStringLiteral("ygxm"), 22},
                         {QStringLiteral("性别"), QStringLiteral("ygxb"), 10},
                         {QStringLiteral("基本工资"), QStringLiteral("jbgz"), 18, TextAlign::Right},
                         {QStringLiteral("附加工资"), QStringLiteral("fjgz"), 18, TextAlign::Right},
                         {QStringLiteral("固定补贴"), QStringLiteral("gdbt"), 18, TextAlign::Right},
                         {QStringLiteral("业绩提成"), QStringLiteral("ywtc"), 18, TextAlign::Right},
                         {QStringLiteral("扣减款项"), QStringLiteral("kjje"), 18, TextAlign::Right},
                         {QStringLiteral("应结薪资"), QStringLiteral("yjje"), 19, TextAlign::Right},
                         {QStringLiteral("实结薪资"), QStringLiteral("sjje"), 19, TextAlign::Right},
                         {QStringLiteral("公司欠款"), QStringLiteral("gsqk"), 19, TextAlign::Right},
                     },
                     FramedColumnStyles(9));

    // The paid amount sits at y = 1 and the operator and handler pairs at y = 8. Both rows are 6
    // high, so together they fit in the band height of 16.
    ReportBand& s = r.summary();
    s.setHeight(16);
    s.addLabel(QRectF(0, 1, 20, 6), QStringLiteral("支付金额"));
    je = &s.addLabel(QRectF(20, 1, 40, 6));
    s.addLabel(QRectF(0, 8, 16, 6), QStringLiteral("操作员:"));
    zd = &s.addLabel(QRectF(16, 8, 40, 6));
    s.addLabel(QRectF(60, 8, 16, 6), QStringLiteral("经手人:"));
    sh = &s.addLabel(QRectF(76, 8, 40, 6));

    // The footer labels split the width at 90 and 130, and xi3 takes the rest. All three are
    // handed to ShopReportHeader by the browse form's print.
    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 90, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(90, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(130, 1, width - 130, 6));
}
