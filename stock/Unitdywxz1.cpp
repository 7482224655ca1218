/*
 * Lays out the printed price adjustment and fills it. The constructor builds an A4 portrait report
 * over DSwxzc. Its title band holds nine caption/value pairs, and framed columns show each line
 * before and after the price change. The summary holds the difference total, its capitals and two
 * signature names, and the footer has three labels. FillAdjustmentReport copies one
 * AdjustmentReportValues into those labels and lets ShopReportHeader set the title and footer.
 * Every label it writes is created by the constructor, so the form must be constructed first.
 */
#include "stock/Unitdywxz1.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

TFdywxz1* Fdywxz1 = nullptr;

TFdywxz1::TFdywxz1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdywxz1"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdywxz1"));
    if (DM1) {
        r.setDataSource(DM1->DSwxzc);
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    ReportBand& t = r.title();
    t.setHeight(46);
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 10), QString(), title);
    t.addLabel(QRectF(width - 40, 11, 40, 6), QStringLiteral("金额单位:元"), right);
    // Places captions on a grid of three 62-unit columns and 7-unit rows starting at y 17, each
    // caption 20 wide with its 42-wide value right after it. For example, row 2, column 1 puts the
    // caption at x 62, y 31 and the value at x 82. Only the value label is returned, since
    // captions never change.
    auto pairAt = [&t](int row, int column, const QString& caption) {
        const double x = column * 62.0;
        const double y = 17 + row * 7;
        t.addLabel(QRectF(x, y, 20, 6), caption);
        return &t.addLabel(QRectF(x + 20, y, 42, 6));
    };
    QRLabel5 = pairAt(0, 0, QStringLiteral("单号:"));
    QRLabel30 = pairAt(0, 1, QStringLiteral("开单日期:"));
    QRLabel21 = pairAt(0, 2, QStringLiteral("供应商:"));
    QRLabel22 = pairAt(1, 0, QStringLiteral("返利日期:"));
    QRLabel26 = pairAt(1, 1, QStringLiteral("返利标志:"));
    QRLabel23 = pairAt(1, 2, QStringLiteral("应返利:"));
    QRLabel24 = pairAt(2, 0, QStringLiteral("本次返利:"));
    QRLabel27 = pairAt(2, 1, QStringLiteral("已返利:"));
    QRLabel28 = pairAt(2, 2, QStringLiteral("欠款:"));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    TextStyle heading;
    heading.bold = true;
    heading.align = TextAlign::Center;
    heading.frame = FrameSides::all();
    TextStyle cell;
    cell.frame = FrameSides::all();
    struct Column {
        const char16_t* heading;
        const char* field;
        double width;
    };
    const Column columns[] = {
        {u"串号/条码/编码", "ch", 40}, {u"型号", "gg", 34},     {u"数量", "sl", 16},
        {u"调前单价", "dj", 24},       {u"调前金额", "je", 24}, {u"调后单价", "dj2", 24},
        {u"调后金额", "je2", 24},
    };
    // Each column starts where the previous one ends, so the seven widths (40+34+16+24+24+24+24)
    // span 186 units from the left edge.
    double x = 0;
    for (const Column& c : columns) {
        r.addColumn(QString::fromUtf16(c.heading), QLatin1String(c.field), x, c.width, heading,
                    cell);
        x += c.width;
    }

    ReportBand& s = r.summary();
    s.setHeight(22);
    // The difference row and the signature row sit 8 units apart inside the 22-unit summary band.
    s.addLabel(QRectF(0, 1, 30, 6), QStringLiteral("合　计　差　额"));
    xje = &s.addLabel(QRectF(30, 1, 36, 6));
    s.addLabel(QRectF(70, 1, 14, 6), QStringLiteral("大写:"));
    dje = &s.addLabel(QRectF(84, 1, width - 84, 6));
    s.addLabel(QRectF(0, 9, 16, 6), QStringLiteral("操作员:"));
    QRLabel35 = &s.addLabel(QRectF(16, 9, 40, 6));
    s.addLabel(QRectF(60, 9, 16, 6), QStringLiteral("经手人:"));
    QRLabel36 = &s.addLabel(QRectF(76, 9, 40, 6));

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 90, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(90, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(130, 1, width - 130, 6));
}

// Sets texts only; the caption 存货调价单 and the chosen footer kind go on to ShopReportHeader, which
// fills QRLabel1 and the three footer labels.
void FillAdjustmentReport(TFdywxz1& r, const AdjustmentReportValues& v, FooterKind footer)
{
    r.QRLabel5->setText(v.number);
    r.QRLabel30->setText(v.date);
    r.QRLabel21->setText(v.supplier);
    r.QRLabel22->setText(v.rebateDate);
    r.QRLabel26->setText(v.flag);
    r.QRLabel23->setText(v.due);
    r.QRLabel24->setText(v.paidNow);
    r.QRLabel27->setText(v.paid);
    r.QRLabel28->setText(v.owed);
    r.xje->setText(v.total);
    r.dje->setText(v.capitals);
    r.QRLabel35->setText(v.operatorName);
    r.QRLabel36->setText(v.handler);
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                     QStringLiteral("存货调价单"), footer);
}
