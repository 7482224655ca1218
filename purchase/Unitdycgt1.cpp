/*
 * Lays out the purchase return print on A4 portrait: a title band of captioned value pairs on a
 * four-column grid, a six-column framed detail of both halves of an exchange, a summary with the
 * difference total and its capitals, and a three-part page footer. FillReturnReport passes the
 * return's label set and title to the shared document print filler, which fills and previews it.
 */
#include "purchase/Unitdycgt1.h"

#include "documents/DocumentPrintLayouts.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

#include <QtCore/QByteArrayView>

TFdycgt1* Fdycgt1 = nullptr;

TFdycgt1::TFdycgt1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdycgt1"));
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(QStringLiteral("Fdycgt1"));
    // Without DM1 the report has no data source; the layout is still built.
    if (DM1) {
        r.setDataSource(DM1->DScgtc);
    }
    // The body width lets the unit label, the capitals label and the last footer label reach the
    // right edge whatever the page margins.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle right;
    right.align = TextAlign::Right;

    ReportBand& t = r.title();
    t.setHeight(45);
    QRLabel1 = &t.addLabel(QRectF(0, 0, width, 10), QString(), title);
    // Pairs sit on a 47.5 pitch with rows 7 apart from y 17: a caption box 18 wide, then a value
    // 27.5 wide plus 47.5 per extra span. E.g. row 1, column 2 lands at x 95, y 24; span 2 gives a
    // value 75 wide.
    auto pairAt = [&t](int row, int column, const QString& caption, int span = 1) {
        const double x = column * 47.5;
        const double y = 17 + row * 7;
        return &t.addCaptioned(QRectF(x, y, 18, 6), caption, 27.5 + (span - 1) * 47.5);
    };
    // A full number (CGTK + date + "-" + suffix) needs the second pair's room too.
    QRLabel29 = pairAt(0, 0, QStringLiteral("单号:"), 2);
    QRLabel30 = pairAt(0, 2, QStringLiteral("开单日期:"));
    // Sits at the right end of row 0, where a fourth pair would go.
    t.addLabel(QRectF(width - 40, 17, 40, 6), QStringLiteral("金额单位:元"), right);
    QRLabel25 = pairAt(1, 0, QStringLiteral("供应商:"));
    QRLabel21 = pairAt(1, 1, QStringLiteral("退货仓库:"));
    QRLabel26 = pairAt(1, 2, QStringLiteral("退款日期:"));
    QRLabel23 = pairAt(1, 3, QStringLiteral("退款标志:"));
    QRLabel22 = pairAt(2, 0, QStringLiteral("整单折扣:"));
    QRLabel27 = pairAt(2, 1, QStringLiteral("应退款:"));
    QRLabel24 = pairAt(2, 2, QStringLiteral("本次退款:"));
    QRLabel37 = pairAt(2, 3, QStringLiteral("已退款:"));
    QRLabel28 = pairAt(3, 0, QStringLiteral("欠款:"));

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
    // The widths add up to 180, and x accumulates them left to right, so each column starts where
    // the previous one ends.
    const Column columns[] = {
        {u"串号/条码/编码(退出)", "ch", 40},  {u"型号(退出)", "gg", 30},  {u"金额", "je", 20},
        {u"串号/条码/编码(换回)", "ch2", 40}, {u"型号(换回)", "gg2", 30}, {u"金额", "je2", 20},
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

    // The summary has no quantity total: 合 计 差 额 (xje) with its capitals (dje), then the operator
    // and handler labels.
    ReportBand& s = r.summary();
    s.setHeight(22);
    s.addLabel(QRectF(0, 1, 26, 6), QStringLiteral("合 计 差 额"));
    xje = &s.addLabel(QRectF(26, 1, 30, 6));
    s.addLabel(QRectF(60, 1, 12, 6), QStringLiteral("大写:"));
    dje = &s.addLabel(QRectF(72, 1, width - 72, 6));
    s.addLabel(QRectF(0, 9, 16, 6), QStringLiteral("操作员:"));
    QRLabel35 = &s.addLabel(QRectF(16, 9, 40, 6));
    s.addLabel(QRectF(60, 9, 16, 6), QStringLiteral("经手人:"));
    QRLabel36 = &s.addLabel(QRectF(76, 9, 40, 6));

    // The footer is split 90, 40 and the rest of the width into xi1, xi2 and xi3.
    r.pageFooter().setHeight(8);
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 90, 6));
    xi2 = &r.pageFooter().addLabel(QRectF(90, 1, 40, 6));
    xi3 = &r.pageFooter().addLabel(QRectF(130, 1, width - 130, 6));
}

// Supplies the return's label set and title and returns the shared filler's result unchanged.
bool FillReturnReport(TFdycgt1& r, const DocumentPrintValues& values, const Dataset& lines)
{
    return FillDocumentPrint(r, ReturnLayoutLabels(r), values, lines, QStringLiteral("采购退换单"));
}
