/*
 * Lays out an A5 landscape sales ticket over DM1's DSxszc. The title band holds shop, date, number
 * and customer labels, followed by seven framed detail columns and a summary of totals, signatures
 * and two free text lines. The constructor only builds the layout and keeps pointers to the blank
 * labels that other code fills. If there is no data module, the report is built without a data
 * source.
 */
#include "sales/Unitdykc4.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

TFdykc4* Fdykc4 = nullptr;

TFdykc4::TFdykc4(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdykc4"));
    Report& r = report();
    r.setPageSize(QPageSize::A5);
    r.setOrientation(QPageLayout::Landscape);
    r.setDocumentName(QStringLiteral("Fdykc4"));
    if (DM1) {
        r.setDataSource(DM1->DSxszc);
    }
    // Labels sized to width minus x reach the right margin of the body, whatever width the page
    // gives.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 14;
    title.bold = true;
    title.align = TextAlign::Center;

    // In the 33-high band, title rows sit at y 0, 11, 19 and 26; every row is 6 high except the
    // 9-high heading.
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
        {u"串号/条码/编码", "ch", 40}, {u"型号", "gg", 34}, {u"金额", "je", 24},
        {u"颜色", "ys", 18},           {u"配置", "pz", 18}, {u"品牌", "pp", 24},
        {u"类别", "lb", 20},
    };
    // Columns go left to right on running widths. With 40+34+24+18+18+24+20, the last column
    // starts at x 158 and the table ends at 178.
    double x = 0;
    for (const Column& c : columns) {
        r.addColumn(QString::fromUtf16(c.heading), QLatin1String(c.field), x, c.width, heading,
                    cell);
        x += c.width;
    }

    ReportBand& s = r.summary();
    s.setHeight(30);
    s.addLabel(QRectF(0, 1, 28, 6), QStringLiteral("合 计 金 额"));
    hjje = &s.addLabel(QRectF(28, 1, 30, 6));
    s.addLabel(QRectF(60, 1, 12, 6), QStringLiteral("大写:"));
    dje = &s.addLabel(QRectF(72, 1, width - 72, 6));
    // The warranty line and the shop line below are created with no text, so they stay blank until
    // something sets them.
    xi4 = &s.addLabel(QRectF(0, 8, width, 6));
    s.addLabel(QRectF(0, 15, 16, 6), QStringLiteral("操作员:"));
    zd = &s.addLabel(QRectF(16, 15, 40, 6));
    s.addLabel(QRectF(60, 15, 16, 6), QStringLiteral("收款人:"));
    sh = &s.addLabel(QRectF(76, 15, 40, 6));
    xi = &s.addLabel(QRectF(0, 22, width, 6));
    r.pageFooter().setVisible(false);
}
