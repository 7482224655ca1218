/*
 * Lays out the printed transfer document as an A4 portrait Report over DM1's DSjtzc. It has a
 * title band with number, date, warehouses and note, a framed nine-column line per transfer row, a
 * summary band with totals, operator and handler, and a three-part page footer. The constructor
 * only places labels and keeps pointers to them. FillTransferReport later sets their text from a
 * TransferReportValues and the line dataset, then passes the title and footer labels to
 * ShopReportHeader.
 */
#include "stock/Unitdyjtz1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "documents/DocumentPrint.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "report/Report.h"

TFdyjtz1* Fdyjtz1 = nullptr;

TFdyjtz1::TFdyjtz1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyjtz1"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyjtz1"));
    if (DM1) {
        r.setDataSource(DM1->DSjtzc);
    }
    // The body width is read after the page size and orientation are set, and labels that reach
    // the right edge are sized from it.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    ReportBand& t = r.title();
    t.setHeight(38);
    // The title label is created empty; FillTransferReport sets no text on it itself and only
    // passes it to ShopReportHeader.
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 10), QString(), title);
    t.addLabel(QRectF(width - 40, 11, 40, 6), QStringLiteral("金额单位:元"), right);
    // Places a caption 20 wide with its value label right after it, in columns 95 apart and rows 7
    // apart from y 17. Row 1, column 1 puts the caption at (95, 24) and the value at x 115. Only
    // the value label is returned.
    auto pairAt = [&t](int row, int column, const QString& caption, double valueWidth) {
        const double x = column * 95.0;
        const double y = 17 + row * 7;
        t.addLabel(QRectF(x, y, 20, 6), caption);
        return &t.addLabel(QRectF(x + 20, y, valueWidth, 6));
    };
    QRLabel5 = pairAt(0, 0, QStringLiteral("单号:"), 74);
    QRLabel30 = pairAt(0, 1, QStringLiteral("开单日期:"), 70);
    QRLabel21 = pairAt(1, 0, QStringLiteral("调出仓库:"), 74);
    QRLabel29 = pairAt(1, 1, QStringLiteral("调入仓库:"), 70);
    // The note value starts at x 20 and is width - 20 wide, so it reaches the right edge.
    QRLabel25 = pairAt(2, 0, QStringLiteral("调库说明:"), width - 20);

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
        {u"串号/条码/编码", "ch", 34}, {u"型号", "gg", 28}, {u"数量", "sl", 14},
        {u"单价", "dj", 18},           {u"金额", "je", 20}, {u"颜色", "ys", 16},
        {u"配置", "pz", 16},           {u"类别", "lb", 16}, {u"供应商", "ghs", 24},
    };
    // Columns are placed edge to edge: ch at 0, gg at 34, sl at 62, and so on up to ghs at 162,
    // which ends at 186.
    double x = 0;
    for (const Column& c : columns) {
        r.addColumn(QString::fromUtf16(c.heading), QLatin1String(c.field), x, c.width, heading,
                    cell);
        x += c.width;
    }

    ReportBand& s = r.summary();
    s.setHeight(22);
    s.addLabel(QRectF(0, 1, 20, 6), QStringLiteral("合 计 "));
    s.addLabel(QRectF(22, 1, 12, 6), QStringLiteral("数量:"));
    sl = &s.addLabel(QRectF(34, 1, 20, 6));
    s.addLabel(QRectF(56, 1, 20, 6), QStringLiteral("金额小写:"));
    xje = &s.addLabel(QRectF(76, 1, 30, 6));
    s.addLabel(QRectF(108, 1, 20, 6), QStringLiteral("金额大写:"));
    // The capitals amount takes the rest of the first summary row from x 128.
    dje = &s.addLabel(QRectF(128, 1, width - 128, 6));
    s.addLabel(QRectF(0, 9, 16, 6), QStringLiteral("操作员:"));
    QRLabel35 = &s.addLabel(QRectF(16, 9, 40, 6));
    s.addLabel(QRectF(60, 9, 16, 6), QStringLiteral("经手人:"));
    QRLabel36 = &s.addLabel(QRectF(76, 9, 40, 6));

    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 90, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(90, 1, 40, 6));
    // The third footer label takes whatever width remains after x 130.
    xi3 = &r.pageFooter().addLabel(QRectF(130, 1, width - 130, 6));
}

// The quantity total is computed from the line dataset by PrintQuantityTotal, while the money
// total and its capitals arrive ready-made in values.
void FillTransferReport(TFdyjtz1& r, const TransferReportValues& values, const Dataset& lines)
{
    r.QRLabel5->setText(values.number);
    r.QRLabel30->setText(values.date);
    r.QRLabel21->setText(values.source);
    r.QRLabel29->setText(values.receiving);
    r.QRLabel25->setText(values.note);
    r.QRLabel35->setText(values.operatorName);
    r.QRLabel36->setText(values.handler);
    r.xje->setText(values.total);
    r.dje->setText(values.capitals);
    r.sl->setText(PrintQuantityTotal(lines));
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                     QStringLiteral("存货调库单"), FooterKind::Standard);
}
