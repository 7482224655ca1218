#include "sales/Unitdyxsz2.h"

#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"

TFdyxsz2* Fdyxsz2 = nullptr;

TFdyxsz2::TFdyxsz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyxsz2"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyxsz2"));
    if (DM1) {
        r.setDataSource(DM1->DSxszz);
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

    r.title().setHeight(20);
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期  "), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    ReportColumnStyles styles = FramedColumnStyles(9);
    AddReportColumns(r,
                     {
                         {QStringLiteral("单号"), QStringLiteral("dh"), 34},
                         {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
                         {QStringLiteral("客户"), QStringLiteral("kh"), 24},
                         {QStringLiteral("发货仓库"), QStringLiteral("ck"), 20},
                         {QStringLiteral("应收款"), QStringLiteral("ygsk"), 20, TextAlign::Right},
                         {QStringLiteral("已收款"), QStringLiteral("yjsk"), 20, TextAlign::Right},
                         {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
                         {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
                         {QStringLiteral("收款标志"), QStringLiteral("skfs"), 18},
                     },
                     styles);

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    r.summary().addLabel(QRectF(0, 2, 20, 6), QStringLiteral("总计"), bold);
    ysk = &r.summary().addLabel(QRectF(30, 2, 50, 6), QString(), small);
    yjk = &r.summary().addLabel(QRectF(85, 2, 50, 6), QString(), small);
    qk = &r.summary().addLabel(QRectF(140, 2, 50, 6), QString(), small);

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}
