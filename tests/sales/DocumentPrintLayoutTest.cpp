#include "Fixture.h"
#include "PdfPaths.h"
#include "PdfTextReader.h"

#include "purchase/Unitdycgt1.h"
#include "purchase/Unitdycgt2.h"
#include "purchase/Unitdycgz1.h"
#include "purchase/Unitdycgz2.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxst2.h"
#include "sales/Unitdyxsz1.h"
#include "sales/Unitdyxsz2.h"
#include "stock/Unitdywxz2.h"

#include "documents/DocumentPrint.h"

#include "core/FormRegistry.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "report/Report.h"
#include "report/ReportColumns.h"
#include "report/ReportForm.h"
#include "report/ReportHost.h"
#include "report/ReportOutput.h"
#include "report/ReportPages.h"
#include "report/ReportText.h"

#include "data/Money.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <set>

namespace
{

class DocumentPrintLayout : public QuendraTest
{
protected:
    // Every print form of the program, in the creation table's order; gives how many.
    int forEachPrint(const std::function<void(ReportForm&)>& visit)
    {
        int prints = 0;
        for (const CreationRow& row : CreationTable()) {
            for (const QString& formClass : row.classes) {
                if (auto* print = dynamic_cast<ReportForm*>(FindForm(formClass))) {
                    SCOPED_TRACE(formClass.toStdString());
                    ++prints;
                    visit(*print);
                }
            }
        }
        return prints;
    }

    // Texts a shop puts in a print's table.
    static QStringList shopTexts()
    {
        return {QStringLiteral("iPhone15 Pro Max 256G"), QStringLiteral("手机"),
                QStringLiteral("华强北通讯器材"), QStringLiteral("一号仓")};
    }

    // The print's table, when it has one, holds four rows: its texts the next of `texts`,
    // its amounts 8,999.00 and its other figures 2.
    void fillTable(const Report& report, const QStringList& texts)
    {
        const DataSource* source = report.dataSource();
        Dataset* rows = source ? source->dataset() : nullptr;
        if (!rows || rows->tableName().isEmpty()) {
            return;
        }
        db().execute(QStringLiteral("DELETE FROM ") + rows->tableName());
        for (int n = 0; n < 4; ++n) {
            Values values;
            qsizetype text = n;
            for (const FieldDef& field : rows->fields()) {
                if (field.type == FieldType::Text) {
                    values.emplace_back(field.name, texts[text++ % texts.size()]);
                } else if (field.type == FieldType::Money) {
                    values.emplace_back(field.name, qlonglong(89990000));
                } else if (field.type != FieldType::AutoNumber) {
                    values.emplace_back(field.name, 2);
                }
            }
            insert(rows->tableName(), values);
        }
    }
};

// The width a text takes on the page, in millimetres.
double printedWidth(const ReportItem& item)
{
    QFont font;
    font.setPointSizeF(item.style.pointSize);
    font.setBold(item.style.bold);
    return QFontMetricsF(font).horizontalAdvance(item.text) * 25.4 / 96.0;
}

// The least room on a page between a framed cell's left rule and the box its text
// prints in; a page without framed cells gives a large number.
double leastLeftPadding(const ReportPage& page, BandKind band)
{
    double least = 1000;
    for (const ReportItem& text : page.items) {
        if (text.kind != ItemKind::Text || text.band != band || !text.style.frame.left) {
            continue;
        }
        double rule = -1000;
        for (const ReportItem& line : page.items) {
            const bool vertical = line.kind == ItemKind::Line &&
                                  line.rect.left() == line.rect.right() &&
                                  line.bandIndex == text.bandIndex;
            if (vertical && line.rect.left() <= text.rect.left() + 1e-9) {
                rule = std::max(rule, line.rect.left());
            }
        }
        least = std::min(least, text.rect.left() - rule);
    }
    return least;
}

// Each text box, rule and box of the pages lies inside the printable width, and each text
// prints whole and legible inside its box.
void expectInsideAndWhole(const RenderedReport& pages, double width)
{
    ReportTextFitter fitter;
    for (const ReportPage& page : pages.pages) {
        for (const ReportItem& item : page.items) {
            SCOPED_TRACE(bandKindName(item.band).toStdString() + ": " + item.text.toStdString());
            EXPECT_GE(item.rect.left(), -1e-9);
            EXPECT_LE(item.rect.right(), width + 1e-9);
            if (item.kind != ItemKind::Text) {
                continue;
            }
            EXPECT_FALSE(item.text.contains(u'…'));
            EXPECT_GE(item.style.pointSize, MinimumShrunkPointSize);
            for (const QString& line : item.text.split(u'\n')) {
                EXPECT_LE(fitter.width(line, item.style), item.rect.width() + 1e-6)
                    << line.toStdString();
            }
        }
    }
}

} // namespace

// In the document prints the discount's caption prints whole with a gap before its
// figure, and the quantity and money columns are right-aligned like the grids.
TEST_F(DocumentPrintLayout, CaptionsApartAndFiguresRight)
{
    struct Case {
        ReportForm* print;
        ReportLabel* discount;
        QString caption;
    };
    const Case cases[] = {
        {Fdyxsz1, Fdyxsz1->QRLabel39, QStringLiteral("整单折扣(%):")},
        {Fdyxst1, Fdyxst1->QRLabel22, QStringLiteral("整单折扣(%):")},
        {Fdycgz1, Fdycgz1->QRLabel39, QStringLiteral("整单折扣:")},
        {Fdycgt1, Fdycgt1->QRLabel22, QStringLiteral("整单折扣:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        c.discount->setText(QStringLiteral("100"));
        const RenderedReport pages = c.print->Render();
        const ReportPage& first = pages.page(1);
        const ReportItem* caption = nullptr;
        const ReportItem* figure = nullptr;
        for (const ReportItem& item : first.items) {
            if (item.kind != ItemKind::Text) {
                continue;
            }
            if (item.text == c.caption) {
                caption = &item;
            } else if (caption && !figure && item.text == QStringLiteral("100") &&
                       item.line == caption->line) {
                figure = &item;
            }
        }
        ASSERT_NE(caption, nullptr) << first.texts().join(u'|').toStdString();
        ASSERT_NE(figure, nullptr);
        EXPECT_GE(figure->rect.left() - (caption->rect.left() + printedWidth(*caption)), 1.0);

        for (const auto& element : c.print->report().detail().elements()) {
            const auto* field = dynamic_cast<const ReportDataField*>(element.get());
            if (!field) {
                continue;
            }
            const QString name = field->fieldName().left(2);
            const bool isFigure = name == u"sl" || name == u"dj" || name == u"je" || name == u"zk";
            EXPECT_EQ(field->style().align == TextAlign::Right, isFigure)
                << field->fieldName().toStdString();
        }
    }
}

// A partner's name too long for its place breaks into lines that end clear of the caption
// that follows it on the row.
TEST_F(DocumentPrintLayout, LongNameEndsClearOfTheNextCaption)
{
    const QString name = QStringLiteral("华强北电子通讯器材批发零售商行华强北电子通讯器材");
    struct Case {
        ReportForm* print;
        ReportLabel* partner;
        QString next;
    };
    const Case cases[] = {
        {Fdyxsz1, Fdyxsz1->QRLabel25, QStringLiteral("收款标志:")},
        {Fdycgz1, Fdycgz1->QRLabel25, QStringLiteral("收货仓库:")},
        {Fdycgt1, Fdycgt1->QRLabel25, QStringLiteral("退货仓库:")},
    };
    ReportTextFitter fitter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next.toStdString());
        c.partner->setText(name);
        const ReportPage page = c.print->Render().page(1);
        const ReportItem* shown = nullptr;
        const ReportItem* caption = nullptr;
        for (const ReportItem& item : page.items) {
            if (item.kind != ItemKind::Text) {
                continue;
            }
            if (QString(item.text).remove(u'\n') == name) {
                shown = &item;
            } else if (item.text == c.next) {
                caption = &item;
            }
        }
        ASSERT_NE(shown, nullptr) << page.texts().join(u'|').toStdString();
        ASSERT_NE(caption, nullptr) << page.texts().join(u'|').toStdString();
        EXPECT_EQ(shown->line, caption->line);
        EXPECT_GE(shown->text.count(u'\n'), 1);
        EXPECT_GE(caption->rect.left() - shown->rect.right(), 1.0);
        for (const QString& line : shown->text.split(u'\n')) {
            EXPECT_GE(
                caption->rect.left() - (shown->rect.left() + fitter.width(line, shown->style)), 1.0)
                << line.toStdString();
        }
    }
}

// The list prints follow the document prints: each total prints apart from its caption,
// and the framed cells keep their texts off the ruled lines.
TEST_F(DocumentPrintLayout, ListPrintTotalsApartAndCellsPadded)
{
    struct Case {
        ReportForm* print;
        ReportLabel* total;
        QString caption;
        QString headerTable;
    };
    const Case cases[] = {
        {Fdyxsz2, Fdyxsz2->ysk, QStringLiteral("应收款:"), QStringLiteral("xszwz")},
        {Fdyxst2, Fdyxst2->ytq, QStringLiteral("应退款:"), QStringLiteral("xstkz")},
        {Fdycgz2, Fdycgz2->yfq, QStringLiteral("应付款:"), QStringLiteral("cgzwz")},
        {Fdycgt2, Fdycgt2->ytq, QStringLiteral("应退款:"), QStringLiteral("cgtkz")},
        {Fdywxz2, Fdywxz2->yfl, QStringLiteral("应返利:"), QStringLiteral("wxzwz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " " + c.headerTable.toStdString());
        insert(c.headerTable, {{QStringLiteral("dh"), QStringLiteral("DH20261216-1")},
                               {QStringLiteral("sh"), QStringLiteral("张三")}});
        c.total->setText(QStringLiteral("1605"));
        const RenderedReport pages = c.print->Render();
        const ReportPage& page = pages.page(1);
        const ReportItem* caption = nullptr;
        const ReportItem* figure = nullptr;
        for (const ReportItem& item : page.items) {
            if (item.kind != ItemKind::Text || item.band != BandKind::Summary) {
                continue;
            }
            if (item.text == c.caption) {
                caption = &item;
            } else if (caption && !figure && item.text == QStringLiteral("1605")) {
                figure = &item;
            }
        }
        ASSERT_NE(caption, nullptr) << page.texts(BandKind::Summary).join(u'|').toStdString();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->line, caption->line);
        EXPECT_GE(figure->rect.left() - (caption->rect.left() + printedWidth(*caption)), 1.0);
        ASSERT_EQ(page.bandCount(BandKind::Detail), 1);
        EXPECT_GE(leastLeftPadding(page, BandKind::Detail), 1.0);
        EXPECT_GE(leastLeftPadding(page, BandKind::ColumnHeader), 1.0);
    }
    // The document print's cells, the same.
    insert(QStringLiteral("xszwc"), {{QStringLiteral("dh"), QStringLiteral("DH20261216-1")},
                                     {QStringLiteral("ch"), QStringLiteral("860001000000012")}});
    const RenderedReport pages = Fdyxsz1->Render();
    const ReportPage& document = pages.page(1);
    ASSERT_EQ(document.bandCount(BandKind::Detail), 1);
    EXPECT_GE(leastLeftPadding(document, BandKind::Detail), 1.0);
}

// Every print's column headings print whole inside their framed cells.
TEST_F(DocumentPrintLayout, EveryColumnHeadingPrintsWhole)
{
    QStringList cut;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            const auto* print = dynamic_cast<const ReportForm*>(FindForm(formClass));
            if (!print) {
                continue;
            }
            const RenderedReport pages = print->Render();
            for (const QString& heading : pages.page(1).texts(BandKind::ColumnHeader)) {
                if (heading.contains(u'…')) {
                    cut << formClass + QStringLiteral(": ") + heading;
                }
            }
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// Every print of the program, on its own paper with rows of an ordinary shop's texts and
// figures: each text box, rule and box lies inside the printable width, however wide its
// columns were drawn, and each text prints whole and legible inside its box.
TEST_F(DocumentPrintLayout, EveryPrintStaysInsideItsPrintableWidth)
{
    const int prints = forEachPrint([this](ReportForm& print) {
        fillTable(print.report(), shopTexts());
        const RenderedReport pages = print.Render();
        expectInsideAndWhole(pages, pages.pageLayout.paintRect(QPageLayout::Millimeter).width());
    });
    EXPECT_GE(prints, 40);
}

namespace
{

// A stored sale of one line, its header and line rows, and its print values as the
// browse form reads them.
struct StoredSale {
    std::vector<std::pair<QString, QVariant>> header;
    std::vector<std::pair<QString, QVariant>> line;
    DocumentPrintValues values;
};

StoredSale storedSale(const QString& amount)
{
    const QString dh = QStringLiteral("XSCK20261216-1");
    const qlonglong units = Money::fromText(amount).units();
    StoredSale sale;
    sale.header = {{QStringLiteral("dh"), dh},
                   {QStringLiteral("kdrq"), QStringLiteral("2026-12-16")},
                   {QStringLiteral("kh"), QStringLiteral("金工日人户")},
                   {QStringLiteral("sh"), QStringLiteral("张三")}};
    sale.line = {{QStringLiteral("dh"), dh},
                 {QStringLiteral("ch"), QStringLiteral("860001000000012")},
                 {QStringLiteral("gg"), QStringLiteral("N95")},
                 {QStringLiteral("sl"), 1},
                 {QStringLiteral("dj"), units},
                 {QStringLiteral("je"), units}};
    sale.values.number = dh;
    sale.values.date = QStringLiteral("2026-12-16");
    sale.values.partner = QStringLiteral("金工日人户");
    sale.values.due = amount;
    sale.values.owed = amount;
    sale.values.handler = QStringLiteral("张三");
    sale.values.total = amount;
    sale.values.amount = Money::fromText(amount);
    return sale;
}

} // namespace

// The sale's document print and the list print, saved as PDF by the writer and by the
// preview window's print to a file, read back with the texts their pages show.
TEST_F(DocumentPrintLayout, PdfFilesReadBackAsPrinted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const StoredSale sale = storedSale(QStringLiteral("1250"));
    insert(QStringLiteral("xszwz"), sale.header);
    insert(QStringLiteral("xszwc"), sale.line);
    const DocumentPrintValues& values = sale.values;
    ASSERT_TRUE(FillSalesReport(*Fdyxsz1, values, {}, *DM1->AQxszc));
    ShopReportHeader(*Fdyxsz2, {Fdyxsz2->QRLabel1, Fdyxsz2->xi1, Fdyxsz2->xi2, Fdyxsz2->xi3},
                     QStringLiteral("销售出库帐单"), FooterKind::Standard);
    ASSERT_EQ(reports().previews.size(), 2u);

    struct Case {
        const RecordingReportHost::Entry* print;
        QStringList expected;
    };
    const Case cases[] = {
        {&reports().previews[0],
         {QStringLiteral("XSCK20261216-1"), QStringLiteral("N95"),
          QStringLiteral("860001000000012"), QStringLiteral("销售出库单"),
          QStringLiteral("金额大写:"), QStringLiteral("壹仟贰佰伍拾圆整"),
          QStringLiteral("金工日人户"), QStringLiteral("2026-12-16")}},
        {&reports().previews[1],
         {QStringLiteral("XSCK20261216-1"), QStringLiteral("销售出库帐单"),
          QStringLiteral("金工日人户"), QStringLiteral("张三"), QStringLiteral("2026-12-16")}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QStringList files =
            WriteBothPdfFiles(*c.print->report, c.print->pages, QDir(dir.path()));
        ASSERT_EQ(files.size(), 2);
        for (const QString& path : files) {
            SCOPED_TRACE(c.expected[1].toStdString() + " " +
                         QFileInfo(path).fileName().toStdString());
            const QString text = PdfTextOf(path, PdfTextOrder::Layout).value_or(QString());
            const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
            for (const QString& expected : c.expected) {
                EXPECT_TRUE(words.contains(expected) || text.contains(expected))
                    << expected.toStdString() << "\n"
                    << text.toStdString();
            }
            EXPECT_EQ(PdfProblemsOf(path).value_or(QString()).toStdString(), "");
        }
    }
}

// A sale's document print: the summary goes on the page of the last line wherever its
// printed part fits (its band's blank foot may be left off), and the page it must start
// holds no column header, which stands only above lines. The first page holds 35 lines of
// 6 mm, the second 43; after 41 lines there are 16 mm left, and the summary's texts take
// 15 mm of its 22.
TEST_F(DocumentPrintLayout, SummaryGoesWithTheLastLinesAndNoHeaderStandsAlone)
{
    const StoredSale sale = storedSale(QStringLiteral("1250"));
    insert(QStringLiteral("xszwz"), sale.header);
    struct Case {
        int lines;
        int pages;
    };
    int inserted = 0;
    for (const Case c : {Case{76, 2}, Case{77, 3}}) {
        SCOPED_TRACE(c.lines);
        for (; inserted < c.lines; ++inserted) {
            auto line = sale.line;
            line[1].second = QStringLiteral("860001%1").arg(inserted, 4, 10, QLatin1Char('0'));
            insert(QStringLiteral("xszwc"), line);
        }
        ASSERT_TRUE(FillSalesReport(*Fdyxsz1, sale.values, {}, *DM1->AQxszc));
        const RenderedReport& pages = reports().lastPreview();

        ASSERT_EQ(pages.pageCount(), c.pages);
        const ReportPage& last = pages.page(c.pages);
        EXPECT_EQ(last.bandCount(BandKind::Summary), 1);
        for (const ReportPage& page : pages.pages) {
            SCOPED_TRACE(page.number);
            EXPECT_EQ(page.bandCount(BandKind::ColumnHeader),
                      page.bandCount(BandKind::Detail) > 0 ? 1 : 0);
        }
        EXPECT_EQ(last.bandCount(BandKind::Detail) > 0, c.pages == 2);
    }
}

// An amount at the top of what a price takes prints whole on the document print: the
// unit price, the amount and its capitals, each in the size that fits its field, not
// below the legible floor (on two lines of its row where one does not hold it).
TEST_F(DocumentPrintLayout, LongAmountPrintsWhole)
{
    const QString amount = QStringLiteral("123456789012.3456");
    const StoredSale sale = storedSale(amount);
    insert(QStringLiteral("xszwz"), sale.header);
    insert(QStringLiteral("xszwc"), sale.line);
    const DocumentPrintValues& values = sale.values;
    ASSERT_TRUE(FillSalesReport(*Fdyxsz1, values, {}, *DM1->AQxszc));
    const std::optional<QString> capitals = PrintCapitals(values.amount);
    ASSERT_TRUE(capitals);

    const ReportPage& page = reports().lastPreview().page(1);
    QStringList cut;
    int whole = 0;
    for (const ReportItem& item : page.items) {
        if (item.kind != ItemKind::Text) {
            continue;
        }
        if (item.text.contains(u'…') || item.style.pointSize < MinimumShrunkPointSize) {
            cut << item.text;
        }
        if (item.band == BandKind::Detail && QString(item.text).remove(u'\n') == amount) {
            ++whole;
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
    EXPECT_GE(whole, 2) << page.texts().join(u'|').toStdString();
    EXPECT_TRUE(page.contains(*capitals)) << page.texts().join(u'|').toStdString();
}

// One amount of 12 figures before the point among small ones, in the analyses and the list
// prints: its column takes the room its neighbours' short texts and headings leave, so that
// it and every other amount print whole on one line in the band's size.
TEST_F(DocumentPrintLayout, OneLargeAmountShrinksNoOtherFigure)
{
    const qlonglong large = Money::fromText(QStringLiteral("123456789012.3456")).units();
    for (const char* formClass : {"TFdyxsfx1", "TFdycgfx1", "TFdykcfx1", "TFdycgz2", "TFdyxsz2"}) {
        SCOPED_TRACE(formClass);
        auto* print = dynamic_cast<ReportForm*>(FindForm(QString::fromLatin1(formClass)));
        ASSERT_NE(print, nullptr);
        Dataset& rows = *print->report().dataSource()->dataset();
        db().execute(QStringLiteral("DELETE FROM ") + rows.tableName());
        for (int row = 0; row < 6; ++row) {
            Values values;
            for (const FieldDef& field : rows.fields()) {
                if (field.type == FieldType::Text) {
                    values.emplace_back(field.name, QStringLiteral("甲"));
                } else if (field.type == FieldType::Money) {
                    values.emplace_back(field.name, row == 0 ? large : qlonglong(125000));
                } else if (field.type != FieldType::AutoNumber) {
                    values.emplace_back(field.name, 1);
                }
            }
            insert(rows.tableName(), values);
        }

        const RenderedReport pages = print->Render();

        const double bandSize = FramedColumnStyles(9).cell.pointSize;
        int largeOnes = 0;
        for (const ReportItem& item : pages.page(1).items) {
            if (item.kind != ItemKind::Text || item.band != BandKind::Detail ||
                !ReportTextFitter::isFigure(item.text)) {
                continue;
            }
            SCOPED_TRACE(item.text.toStdString());
            EXPECT_FALSE(item.text.contains(u'\n'));
            EXPECT_DOUBLE_EQ(item.style.pointSize, bandSize);
            largeOnes += item.text.startsWith(QStringLiteral("123456789012")) ? 1 : 0;
        }
        EXPECT_GE(largeOnes, 1);
    }
}

// A text that would break onto two lines, or a figure that would shrink, takes the room its
// neighbours and the page's printable width leave free: in the sales analysis a model beside
// an empty category prints one line a row, 40 rows a page; in the payroll a long name beside
// the empty signature column; in the rebate list, its three 12-digit amounts beside full
// neighbours, in the band's size with the 8 mm the page leaves beside the table.
TEST_F(DocumentPrintLayout, ColumnsTakeFreeRoomForOneLineARow)
{
    const QVariant large = qlonglong(Money::fromText(QStringLiteral("123456789012.34")).units());
    struct Case {
        const char* formClass;
        int rows;
        std::vector<std::pair<QString, QVariant>> values; // the rest: 甲, 1 or 12.5
        int pages;
        QString shown; // prints on one line in the band's size, or at its breaking size
    };
    const Case cases[] = {
        {"TFdyxsfx1",
         80,
         {{QStringLiteral("gg"), QStringLiteral("iPhone15 Pro Max 256G")},
          {QStringLiteral("lb"), QString()},
          {QStringLiteral("ch"), QStringLiteral("356789012345678")},
          {QStringLiteral("kdrq"), QStringLiteral("2026-12-17")}},
         2,
         QStringLiteral("iPhone15 Pro Max 256G")},
        {"TFdyygz3",
         3,
         {{QStringLiteral("ygxm"), QStringLiteral("阿卜杜热合曼·买买提依明")},
          {QStringLiteral("ygqz"), QString()}},
         1,
         QStringLiteral("阿卜杜热合曼·买买提依明")},
        {"TFdywxz2",
         3,
         {{QStringLiteral("hjje"), large},
          {QStringLiteral("ygfl"), large},
          {QStringLiteral("qk"), large},
          {QStringLiteral("yjfl"), 0},
          {QStringLiteral("dh"), QStringLiteral("WX202612170001")},
          {QStringLiteral("kdrq"), QStringLiteral("2026-12-17")},
          {QStringLiteral("ghs"), QStringLiteral("华强北通讯器材")},
          {QStringLiteral("flfs"), QStringLiteral("未返利")}},
         1,
         QStringLiteral("123456789012.34")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formClass);
        auto* print = dynamic_cast<ReportForm*>(FindForm(QString::fromLatin1(c.formClass)));
        ASSERT_NE(print, nullptr);
        Dataset& rows = *print->report().dataSource()->dataset();
        db().execute(QStringLiteral("DELETE FROM ") + rows.tableName());
        for (int row = 0; row < c.rows; ++row) {
            Values values = c.values;
            for (const FieldDef& field : rows.fields()) {
                const bool given = std::any_of(values.begin(), values.end(), [&](const auto& v) {
                    return v.first == field.name;
                });
                if (given || field.type == FieldType::AutoNumber) {
                    continue;
                }
                if (field.type == FieldType::Text) {
                    values.emplace_back(field.name, QStringLiteral("甲"));
                } else if (field.type == FieldType::Money) {
                    values.emplace_back(field.name, qlonglong(125000));
                } else {
                    values.emplace_back(field.name, 1);
                }
            }
            insert(rows.tableName(), values);
        }

        const RenderedReport pages = print->Render();

        EXPECT_EQ(pages.pageCount(), c.pages);
        const double detailHeight = print->report().detail().height();
        const double bodyWidth = print->report().bodySize().width();
        int shown = 0;
        for (const ReportPage& page : pages.pages) {
            for (const PlacedBand& band : page.bands) {
                if (band.kind == BandKind::Detail) {
                    EXPECT_DOUBLE_EQ(band.height, detailHeight);
                }
            }
            for (const ReportItem& item : page.items) {
                EXPECT_LE(item.rect.right(), bodyWidth + 1e-9) << item.text.toStdString();
                if (item.kind != ItemKind::Text || item.band != BandKind::Detail ||
                    (QString(item.text).replace(u'\n', u' ') != c.shown &&
                     QString(item.text).remove(u'\n') != c.shown)) {
                    continue;
                }
                SCOPED_TRACE(item.text.toStdString());
                EXPECT_EQ(item.text, c.shown);
                EXPECT_GE(item.style.pointSize,
                          ReportTextFitter::isFigure(c.shown)
                              ? FramedColumnStyles(9).cell.pointSize
                              : ReportTextFitter::breakingPointSize(FramedColumnStyles(9).cell));
                ++shown;
            }
        }
        EXPECT_GE(shown, c.rows);
    }
}

namespace
{

// Texts a print must carry whole, whatever their length and letters: a partner's name of
// 15 characters, a model of 21, figures after Latin letters, letters a font would join, an
// ideograph beyond the basic plane, an emoji, accents written as combining marks, the longest text
// a name field holds, and an amount with 12 figures before the point.
const QStringList& WholeTexts()
{
    static const QStringList texts = {
        QStringLiteral("华强北电子通讯器材批发零售商行"),
        QStringLiteral("iPhone15 Pro Max 256G"),
        QStringLiteral("XSCK20261216-7"),
        QStringLiteral("备注：iPhone15，（含税）"),
        QStringLiteral("Wifi6 Office 256G"),
        QString::fromUtf8("\U00020BB7野家通讯"),
        QString::fromUtf8("笑脸\U0001F600手机"),
        QString::fromUtf8("Cafe\u0301 Jose\u0301"),
        QStringLiteral("华强北电子通讯器材批发零售商行华强北电子通讯器材批发零售商行华强北电子"
                       "通讯器材批发零售商行总店一二三"),
        QStringLiteral("123456789012.34"),
    };
    return texts;
}

const Money WholeAmount = Money::fromText(QStringLiteral("123456789012.34"));

// A text as a reader finds it: composed, without white space (a text broken into lines
// reads on).
QString squashed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C)
        .remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

// Every print of the kinds and the analyses prints the long and unusual texts whole on its
// A4 paper, inside its printable width, in a legible size, and a PDF reader finds them in the
// files that the writer and the preview's print to a file make. Each text column of a print's
// rows and each label its print fills takes each text in turn.
class WholeTextPrint : public DocumentPrintLayout, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(WholeTextPrint, EveryTextWholeOnPaperAndInThePdf)
{
    auto* print = dynamic_cast<ReportForm*>(FindForm(QString::fromLatin1(GetParam())));
    ASSERT_NE(print, nullptr);
    const QStringList& texts = WholeTexts();
    Dataset& rows = *print->report().dataSource()->dataset();
    for (qsizetype row = 0; row < texts.size(); ++row) {
        Values values;
        qsizetype column = row;
        for (const FieldDef& field : rows.fields()) {
            switch (field.type) {
            case FieldType::Text:
                values.emplace_back(field.name, texts[column++ % texts.size()]);
                break;
            case FieldType::Money:
                values.emplace_back(field.name, qlonglong(WholeAmount.units()));
                break;
            case FieldType::Real:
            case FieldType::Integer:
                values.emplace_back(field.name, 1);
                break;
            case FieldType::AutoNumber:
                break;
            }
        }
        insert(rows.tableName(), values);
    }
    qsizetype next = 0;
    for (const ReportBand* band :
         {&print->report().title(), &print->report().summary(), &print->report().pageFooter()}) {
        for (const auto& element : band->elements()) {
            auto* label = dynamic_cast<ReportLabel*>(element.get());
            if (label && label->text().isEmpty()) {
                label->setText(texts[next++ % texts.size()]);
            }
        }
    }

    const RenderedReport pages = print->Render();
    EXPECT_EQ(pages.pageLayout.pageSize().id(), print->report().pageLayout().pageSize().id());
    EXPECT_EQ(pages.pageLayout.orientation(), print->report().pageLayout().orientation());
    QStringList shown;
    const double width = pages.pageLayout.paintRect(QPageLayout::Millimeter).width();
    for (const ReportPage& page : pages.pages) {
        for (const ReportItem& item : page.items) {
            EXPECT_GE(item.rect.left(), -1e-9) << item.text.toStdString();
            EXPECT_LE(item.rect.right(), width + 1e-9) << item.text.toStdString();
            if (item.kind != ItemKind::Text || item.text.isEmpty()) {
                continue;
            }
            shown << squashed(item.text);
            EXPECT_FALSE(item.text.contains(u'…')) << item.text.toStdString();
            EXPECT_GE(item.style.pointSize, MinimumShrunkPointSize) << item.text.toStdString();
        }
    }
    for (const QString& text : texts) {
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&text](const QString& s) { return s.contains(squashed(text)); }))
            << text.toStdString() << "\n"
            << shown.join(u'|').toStdString();
    }

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    QTemporaryDir dir;
    const QStringList files = WriteBothPdfFiles(print->report(), pages, QDir(dir.path()));
    ASSERT_EQ(files.size(), 2);
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const QString read = PdfTextOf(path, PdfTextOrder::Drawn).value_or(QString());
        const QString found = squashed(read);
        for (const QString& text : texts) {
            EXPECT_TRUE(found.contains(squashed(text))) << text.toStdString() << "\n"
                                                        << read.toStdString();
        }
        EXPECT_EQ(PdfProblemsOf(path).value_or(QString()).toStdString(), "");
        EXPECT_EQ(WordsOutsideTheirBoxes(
                      pages, PdfWordsOf(path).value_or(std::vector<std::vector<PdfWord>>{}))
                      .join(u'\n')
                      .toStdString(),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(DocumentPrints, WholeTextPrint,
                         ::testing::Values("TFdycgz1", "TFdycgt1", "TFdyxsz1", "TFdyxst1",
                                           "TFdykc4", "TFdywxz1", "TFdyjtz1", "TFdyygz1",
                                           "TFdyygz3"));
INSTANTIATE_TEST_SUITE_P(ListPrints, WholeTextPrint,
                         ::testing::Values("TFdycgz2", "TFdycgt2", "TFdyxsz2", "TFdyxst2",
                                           "TFdywxz2", "TFdyjtz2", "TFdyygz2"));
INSTANTIATE_TEST_SUITE_P(AnalysisPrints, WholeTextPrint,
                         ::testing::Values("TFdycgfx1", "TFdyxsfx1", "TFdykcfx1", "TFdyxshz1"));

namespace
{

// The pairs of texts of a print whose boxes overlap on some page, each pair by its band and
// its two texts as they read whole.
std::set<QString> overlappingTexts(const RenderedReport& pages)
{
    std::set<QString> pairs;
    for (const ReportPage& page : pages.pages) {
        for (std::size_t a = 0; a < page.items.size(); ++a) {
            const ReportItem& first = page.items[a];
            if (first.kind != ItemKind::Text || first.text.isEmpty()) {
                continue;
            }
            for (std::size_t b = a + 1; b < page.items.size(); ++b) {
                const ReportItem& second = page.items[b];
                if (second.kind != ItemKind::Text || second.text.isEmpty()) {
                    continue;
                }
                const QRectF common = first.rect.intersected(second.rect);
                if (common.width() > 0.01 && common.height() > 0.01) {
                    QStringList texts = {QString(first.text).remove(u'\n'),
                                         QString(second.text).remove(u'\n')};
                    texts.sort();
                    pairs.insert(bandKindName(first.band) + u'/' + bandKindName(second.band) +
                                 u':' + texts.join(u'|'));
                }
            }
        }
    }
    return pairs;
}

} // namespace

// Every print of the program relaid on a paper narrower than its own, as the preview does for
// the paper the operator chooses (A4 portrait for a landscape print, B5 and A5 portrait): every
// band comes inside the printable width, not the table alone (the title, the date and page number
// at the right edge, the shop's lines, the totals), each text whole and legible inside its box, and
// no two texts on each other that stood apart on the print's own paper.
TEST_F(DocumentPrintLayout, EveryPrintComesInsideANarrowerPaper)
{
    // What the print handlers put into the labels: the title, numbers, dates, amounts, names
    // and the shop's lines.
    const QStringList labels = {QStringLiteral("华强北通讯器材销售出库单"),
                                QStringLiteral("XSCK20261216-1"),
                                QStringLiteral("2026-12-16"),
                                QStringLiteral("1250"),
                                QStringLiteral("华强北通讯器材"),
                                QStringLiteral("壹仟贰佰伍拾圆整"),
                                QStringLiteral("地址:深圳市福田区华强北路1002号"),
                                QStringLiteral("联系人:张三"),
                                QStringLiteral("联系方式:0755-83210000")};
    const QPageSize papers[] = {QPageSize(QPageSize::A4), QPageSize(QPageSize::B5),
                                QPageSize(QPageSize::A5)};
    const QDateTime printedAt(QDate(2026, 12, 17), QTime(17, 38, 5));
    const int prints = forEachPrint([&](ReportForm& print) {
        const Report& report = print.report();
        fillTable(report, shopTexts());
        // A total under a column takes the column's sum; each other empty label the next
        // of the texts that fits it on one line on the print's own paper, as the
        // handlers' texts do.
        const auto underAColumn = [&report](const QRectF& rect) {
            const auto& cells = report.detail().elements();
            return std::any_of(cells.begin(), cells.end(), [&rect](const auto& cell) {
                return std::abs(cell->rect().left() - rect.left()) < 0.01 &&
                       std::abs(cell->rect().right() - rect.right()) < 0.01;
            });
        };
        qsizetype next = 0;
        ReportTextFitter measure;
        for (const ReportBand* band : {&report.title(), &report.summary(), &report.pageFooter()}) {
            for (const auto& element : band->elements()) {
                auto* label = dynamic_cast<ReportLabel*>(element.get());
                if (!label || !label->text().isEmpty()) {
                    continue;
                }
                if (underAColumn(label->rect())) {
                    label->setText(QStringLiteral("35996"));
                    continue;
                }
                for (qsizetype tried = 0; tried < labels.size(); ++tried) {
                    const QString& text = labels[next++ % labels.size()];
                    if (measure.width(text, label->style()) <= label->rect().width()) {
                        label->setText(text);
                        break;
                    }
                }
            }
        }
        const QPageLayout& own = report.pageLayout();
        const double ownWidth = own.paintRect(QPageLayout::Millimeter).width();
        const std::set<QString> apart = overlappingTexts(report.render(printedAt));

        for (const QPageSize& paper : papers) {
            const QPageLayout layout(paper, QPageLayout::Portrait,
                                     own.margins(QPageLayout::Millimeter), QPageLayout::Millimeter);
            const double width = layout.paintRect(QPageLayout::Millimeter).width();
            if (width >= ownWidth) {
                continue;
            }
            SCOPED_TRACE(paper.name().toStdString());

            const RenderedReport pages = report.render(printedAt, layout);
            expectInsideAndWhole(pages, width);
            for (const QString& pair : overlappingTexts(pages)) {
                EXPECT_TRUE(apart.count(pair)) << pair.toStdString();
            }
        }
    });
    EXPECT_GE(prints, 40);
}
