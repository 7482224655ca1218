/*
 * Lays out the A4 portrait sales print over DM1's DSxszc and fills it from a document. The
 * constructor builds a 52-high header of captioned pairs on a grid, a seven-label tax line, nine
 * framed line columns with figures right-aligned, a summary, and a three-part page footer, keeping
 * a pointer to every label that gets a value. SetTaxLine passes the tax labels to FillTaxLine, and
 * FillSalesReport sets that line before FillDocumentPrint fills the rest through the receipt
 * layout.
 */
#include "sales/Unitdyxsz1.h"

#include "sales/SalesPrints.h"

#include "documents/DocumentPrintLayouts.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

#include <QtCore/QByteArrayView>

TFdyxsz1* Fdyxsz1 = nullptr;

TFdyxsz1::TFdyxsz1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyxsz1"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdyxsz1"));
    if (DM1) {
        r.setDataSource(DM1->DSxszc);
    }
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    ReportBand& t = r.title();
    t.setHeight(52);
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 10), QString(), title);
    t.addLabel(QRectF(width - 40, 11, 40, 6), QStringLiteral("金额单位:元"), right);
    // Places one captioned pair on a four-column grid, with columns 47.5 wide and rows 7 apart
    // starting at y 17. The last argument grows by 47.5 for each extra column spanned. For
    // example, row 1, column 3 lands at x 142.5, y 24, and span 2 gives 69.5.
    auto pairAt = [&t](int row, int column, const QString& caption, int span = 1) {
        const double x = column * 47.5;
        const double y = 17 + row * 7;
        return &t.addCaptioned(QRectF(x, y, 24, 6), caption, 22 + (span - 1) * 47.5);
    };
    // The number spans two grid columns, which is why no pair is placed at row 0, column 1.
    QRLabel29 = pairAt(0, 0, QStringLiteral("单号:"), 2);
    QRLabel30 = pairAt(0, 2, QStringLiteral("开单日期:"));
    QRLabel21 = pairAt(0, 3, QStringLiteral("发货仓库:"));
    QRLabel22 = pairAt(1, 0, QStringLiteral("收款日期:"));
    QRLabel25 = pairAt(1, 1, QStringLiteral("客户:"));
    QRLabel26 = pairAt(1, 2, QStringLiteral("收款标志:"));
    QRLabel24 = pairAt(1, 3, QStringLiteral("本次收款:"));
    QRLabel27 = pairAt(2, 0, QStringLiteral("已收款:"));
    QRLabel23 = pairAt(2, 1, QStringLiteral("应收款:"));
    QRLabel28 = pairAt(2, 2, QStringLiteral("欠款:"));
    QRLabel39 = pairAt(2, 3, QStringLiteral("整单折扣(%):"));
    // The tax line takes the fourth grid row, at y 17 + 21 = 38. Its seven labels run: caption
    // 0-48, tax 48-73, sign 73-78, base 78-103, sign 103-108, rate 108-123, sign 123-128.
    const double y = 17 + 3 * 7;
    QRLabel40 = &t.addLabel(QRectF(0, y, 48, 6));
    shje = &t.addLabel(QRectF(48, y, 25, 6));
    QRLabel41 = &t.addLabel(QRectF(73, y, 5, 6));
    hjje = &t.addLabel(QRectF(78, y, 25, 6));
    QRLabel42 = &t.addLabel(QRectF(103, y, 5, 6));
    shuil = &t.addLabel(QRectF(108, y, 15, 6));
    QRLabel43 = &t.addLabel(QRectF(123, y, 5, 6));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    TextStyle heading;
    heading.bold = true;
    heading.align = TextAlign::Center;
    heading.frame = FrameSides::all();
    TextStyle cell;
    cell.frame = FrameSides::all();
    TextStyle figureCell = cell;
    figureCell.align = TextAlign::Right;
    struct Column {
        const char16_t* heading;
        const char* field;
        double width;
    };
    const Column columns[] = {
        {u"串号/条码/编码", "ch", 34}, {u"型号", "gg", 30}, {u"数量", "sl", 14},
        {u"单价", "dj", 18},           {u"金额", "je", 20}, {u"颜色", "ys", 16},
        {u"配置", "pz", 16},           {u"品牌", "pp", 20}, {u"类别", "lb", 16},
    };
    double x = 0;
    for (const Column& c : columns) {
        // Quantities and money right-aligned, as in the grids.
        const QByteArrayView kind = QByteArrayView(c.field).first(2);
        const bool figure = kind == "sl" || kind == "dj" || kind == "je" || kind == "zk";
        r.addColumn(QString::fromUtf16(c.heading), QLatin1String(c.field), x, c.width, heading,
                    figure ? figureCell : cell);
        x += c.width;
    }

    ReportBand& s = r.summary();
    s.setHeight(22);
    s.addLabel(QRectF(0, 1, 20, 6), QStringLiteral("合 计"));
    s.addLabel(QRectF(22, 1, 12, 6), QStringLiteral("数量:"));
    sl = &s.addLabel(QRectF(34, 1, 20, 6));
    s.addLabel(QRectF(56, 1, 20, 6), QStringLiteral("金额小写:"));
    xje = &s.addLabel(QRectF(76, 1, 30, 6));
    s.addLabel(QRectF(108, 1, 20, 6), QStringLiteral("金额大写:"));
    dje = &s.addLabel(QRectF(128, 1, width - 128, 6));
    s.addLabel(QRectF(0, 9, 16, 6), QStringLiteral("操作员:"));
    QRLabel35 = &s.addLabel(QRectF(16, 9, 40, 6));
    s.addLabel(QRectF(60, 9, 16, 6), QStringLiteral("经手人:"));
    QRLabel36 = &s.addLabel(QRectF(76, 9, 40, 6));

    r.pageFooter().setHeight(8);
    // The footer is split into three labels across the body: 0-90, 90-130, and 130 to the right
    // margin.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 90, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(90, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(130, 1, width - 130, 6));
}

void TFdyxsz1::SetTaxLine(bool invoice, const QString& tax, const QString& base,
                          const QString& rate)
{
    // The labels are listed left to right, in the same order the tax line is laid out above.
    FillTaxLine({QRLabel40, shje, QRLabel41, hjje, QRLabel42, shuil, QRLabel43}, invoice, tax, base,
                rate);
}

bool FillSalesReport(TFdyxsz1& r, const DocumentPrintValues& values, const TaxLineValues& tax,
                     const Dataset& lines)
{
    // The tax line is set first; FillDocumentPrint then fills the header and lines with the given
    // title, and its result is what this returns.
    r.SetTaxLine(tax.invoice, tax.tax, tax.base, tax.rate);
    return FillDocumentPrint(r, ReceiptLayoutLabels(r), values, lines,
                             QStringLiteral("销售出库单"));
}
