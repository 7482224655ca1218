/*
 * Lays out the sales-return ticket over DM1's DSxstc on a custom 211.9 by 100 mm page. It has a
 * title band of shop, date, number and customer labels, six framed columns pairing the returned
 * item with the exchanged one, and a summary of the difference, signatures and two preset text
 * lines. Pointers to the labels that take values are kept for the fill code. If there is no data
 * module, no source is set.
 */
#include "sales/Unitdyxtxp1.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

TFdyxtxp1* Fdyxtxp1 = nullptr;

TFdyxtxp1::TFdyxtxp1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyxtxp1"));
    Report& r = report();
    r.setPageSize(QPageSize(QSizeF(211.9, 100), QPageSize::Millimeter));
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyxtxp1"));
    if (DM1) {
        r.setDataSource(DM1->DSxstc);
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 14;
    title.bold = true;
    title.align = TextAlign::Center;

    // Title rows sit at y 0, 11, 19 and 26 in the 33-high band, the same grid as the sales ticket.
    ReportBand& t = r.title();
    t.setHeight(33);
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 9), QString(), title);
    t.addLabel(QRectF(0, 11, 25, 6), QStringLiteral("金额单位:元"));
    rq = &t.addLabel(QRectF(30, 11, 50, 6));
    t.addLabel(QRectF(85, 11, 12, 6), QStringLiteral("单号:"));
    dh = &t.addLabel(QRectF(97, 11, width - 97, 6));
    t.addLabel(QRectF(0, 19, 20, 6), QStringLiteral("客户名称:"));
    kh = &t.addLabel(QRectF(20, 19, 40, 6));
    t.addLabel(QRectF(62, 19, 20, 6), QStringLiteral("联系电话:"));
    khdh = &t.addLabel(QRectF(82, 19, 40, 6));
    t.addLabel(QRectF(0, 26, 20, 6), QStringLiteral("联系地址:"));
    khdz = &t.addLabel(QRectF(20, 26, width - 20, 6));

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
        {u"串号/条码/编码(退)", "ch", 40},  {u"型号(退)", "gg", 32},  {u"销售额", "je", 22},
        {u"串号/条码/编码(换)", "ch2", 40}, {u"型号(换)", "gg2", 32}, {u"销售额", "je2", 22},
    };
    // Running widths of 40+32+22 per half mean the exchanged half starts at x 94 and the table
    // ends at 188.
    double x = 0;
    for (const Column& c : columns) {
        r.addColumn(QString::fromUtf16(c.heading), QLatin1String(c.field), x, c.width, heading,
                    cell);
        x += c.width;
    }

    ReportBand& s = r.summary();
    s.setHeight(30);
    s.addLabel(QRectF(0, 1, 28, 6), QStringLiteral("合 计 差 额"));
    xje = &s.addLabel(QRectF(28, 1, 30, 6));
    s.addLabel(QRectF(60, 1, 12, 6), QStringLiteral("大写:"));
    dje = &s.addLabel(QRectF(72, 1, width - 72, 6));
    // The warranty line starts with text offering three-day return, seven-day exchange and
    // one-year repair, and the last line starts with a contact caption. The matching lines of the
    // sales ticket start blank.
    xi4 = &s.addLabel(QRectF(0, 8, width, 6),
                      QStringLiteral("保修说明：三日保退，七日保换，一年保修"));
    s.addLabel(QRectF(0, 15, 16, 6), QStringLiteral("操作员:"));
    zd = &s.addLabel(QRectF(16, 15, 40, 6));
    s.addLabel(QRectF(60, 15, 16, 6), QStringLiteral("退款人:"));
    sh = &s.addLabel(QRectF(76, 15, 40, 6));
    xi = &s.addLabel(QRectF(0, 22, width, 6), QStringLiteral("联系方式"));
    r.pageFooter().setVisible(false);
}
