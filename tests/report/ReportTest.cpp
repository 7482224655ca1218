#include "PdfPaths.h"
#include "PdfTextReader.h"
#include "ReportTestData.h"

#include "report/Report.h"
#include "report/ReportColumns.h"
#include "report/ReportForm.h"
#include "report/ReportHost.h"
#include "report/ReportOutput.h"
#include "report/ReportPdfFaces.h"
#include "report/ReportText.h"
#include "report/ReportTextLayout.h"

#include "data/DataError.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <optional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>

namespace
{

const QDateTime PrintedAt(QDate(2024, 3, 5), QTime(9, 7, 30));

// A price list laid out as the product prints are: A4 portrait, 10 mm margins
// (a 190 x 277 mm body), title 20, column header 8, detail 6, summary 10 and
// page footer 10 mm. Its labels are filled by the print handler.
class PriceListReport final : public ReportForm
{
public:
    ReportLabel* QRLabel1;
    ReportLabel* xi1;
    ReportLabel* xi2;
    ReportLabel* xi3;

    PriceListReport()
    {
        Report& r = report();
        ReportBand& title = r.title();
        title.setHeight(20);
        QRLabel1 = &title.addLabel({0, 0, 190, 10}, QStringLiteral("商品进价表"),
                                   {.pointSize = 16, .bold = true, .align = TextAlign::Center});
        title.addLabel({0, 12, 60, 6}, QStringLiteral("金额单位:元"));
        title.addSystemData({100, 12, 90, 6}, SystemData::DateTime, QStringLiteral("打印日期  "),
                            {.align = TextAlign::Right});

        r.columnHeader().setHeight(8);
        r.detail().setHeight(6);
        const TextStyle heading{.bold = true, .frame = {.bottom = true}};
        r.addColumn(QStringLiteral("名称+型号"), QStringLiteral("xh"), 0, 60, heading);
        r.addColumn(QStringLiteral("品牌"), QStringLiteral("pp"), 60, 35, heading);
        r.addColumn(QStringLiteral("类别"), QStringLiteral("lb"), 95, 30, heading);
        r.addColumn(QStringLiteral("计量单位"), QStringLiteral("dw"), 125, 25, heading);
        r.addColumn(QStringLiteral("进价"), QStringLiteral("jj"), 150, 40,
                    {.bold = true, .align = TextAlign::Right}, {.align = TextAlign::Right});

        r.summary().setHeight(10);
        r.summary().addLabel({0, 2, 60, 6}, QStringLiteral("本表结束"));

        ReportBand& footer = r.pageFooter();
        footer.setHeight(10);
        footer.addLine(QLineF(0, 0, 190, 0));
        xi1 = &footer.addLabel({0, 1, 70, 4});
        xi2 = &footer.addLabel({70, 1, 50, 4});
        xi3 = &footer.addLabel({120, 1, 70, 4});
        footer.addSystemData({0, 5, 60, 5}, SystemData::PageNumber,
                             QStringLiteral("第%1页 共%2页"));
        footer.addSystemData({150, 5, 40, 5}, SystemData::PageNumber, QStringLiteral("页码:"),
                             {.align = TextAlign::Right});
    }
};

// What a print handler does: fill the labels, pick the dataset, preview.
void printPriceList(PriceListReport& form, DataSource& source, const QString& shop)
{
    form.QRLabel1->setText(shop + QStringLiteral("商品进价表"));
    form.xi1->setText(QStringLiteral("地址：北京路1号"));
    form.xi2->setText(QStringLiteral("联系人：王"));
    form.xi3->setText(QStringLiteral("联系方式：123"));
    form.report().setDataSource(&source);
    form.Preview();
}

// A4 with margins that leave a printable width of tableWidth mm: a table that fills it
// finds no room beside it.
void narrowTo(Report& report, double tableWidth)
{
    report.setMargins(QMarginsF(10, 10, 200 - tableWidth, 10));
}

std::vector<int> detailRows(const RenderedReport& pages)
{
    std::vector<int> rows;
    for (const ReportPage& page : pages.pages) {
        for (const PlacedBand& band : page.bands) {
            if (band.kind == BandKind::Detail) {
                rows.push_back(band.row);
            }
        }
    }
    return rows;
}

} // namespace

// Detail rows flow over pages; title on the first page only, column header and
// numbered page footer on every page, summary once at the end; the cursor stays.
TEST(ReportLayout, DetailFlowsOverPagesWithRepeatedHeadersAndFooters)
{
    ProductData data;
    data.addNumbered(2000);
    data.open();
    data.dataset().setRecNo(7);
    PriceListReport form;
    form.report().setDataSource(&data.source());

    const RenderedReport pages = form.Render(PrintedAt);

    // 39 rows below the title on page 1, 43 below the column header after that.
    ASSERT_EQ(pages.pageCount(), 47);
    for (const ReportPage& page : pages.pages) {
        const int n = page.number;
        SCOPED_TRACE(n);
        EXPECT_EQ(page.bandCount(BandKind::Title), n == 1 ? 1 : 0);
        EXPECT_EQ(page.bandCount(BandKind::ColumnHeader), 1);
        EXPECT_EQ(page.bandCount(BandKind::PageFooter), 1);
        EXPECT_EQ(page.bandCount(BandKind::Summary), n == 47 ? 1 : 0);
        EXPECT_EQ(page.bandCount(BandKind::Detail), n == 1 ? 39 : n == 47 ? 26 : 43);
        EXPECT_EQ(page.texts(BandKind::PageFooter),
                  (QStringList{QStringLiteral("第%1页 共47页").arg(n),
                               QStringLiteral("页码:%1").arg(n)}));
        EXPECT_DOUBLE_EQ(page.bands.back().top, 267.0);
    }
    std::vector<int> expected(2000);
    for (int r = 0; r < 2000; ++r) {
        expected[std::size_t(r)] = r;
    }
    EXPECT_EQ(detailRows(pages), expected);

    EXPECT_EQ(pages.page(1).lines().mid(0, 4),
              (QStringList{QStringLiteral("商品进价表"),
                           QStringLiteral("金额单位:元 打印日期  2024-03-05 09:07:30"),
                           QStringLiteral("名称+型号 品牌 类别 计量单位 进价"),
                           QStringLiteral("型号0001 品牌甲 手机 台 1.25")}));
    EXPECT_EQ(pages.page(2).lines().mid(0, 2),
              (QStringList{QStringLiteral("名称+型号 品牌 类别 计量单位 进价"),
                           QStringLiteral("型号0040 品牌甲 手机 台 50")}));
    EXPECT_TRUE(pages.page(47).contains(QStringLiteral("本表结束")));
    EXPECT_EQ(data.dataset().recNo(), 7);
}

// A summary whose printed part no longer fits below the last detail row starts a page of
// its own, without the column header that only stands above rows; one whose printed part
// fits stays, the blank foot of its band left off.
TEST(ReportLayout, SummaryThatDoesNotFitStartsANewPage)
{
    ProductData data;
    data.addNumbered(39);
    data.open();
    PriceListReport form;
    form.report().setDataSource(&data.source());

    const RenderedReport pages = form.Render(PrintedAt);

    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.page(1).bandCount(BandKind::Detail), 39);
    EXPECT_EQ(pages.page(1).bandCount(BandKind::Summary), 0);
    const ReportPage& last = pages.page(2);
    EXPECT_EQ(last.bandCount(BandKind::Detail), 0);
    EXPECT_EQ(last.bandCount(BandKind::ColumnHeader), 0);
    EXPECT_EQ(last.texts(BandKind::Summary), QStringList{QStringLiteral("本表结束")});
    EXPECT_DOUBLE_EQ(last.bands.front().top, 0.0);
    EXPECT_EQ(last.lines(),
              (QStringList{QStringLiteral("本表结束"), QStringLiteral("第2页 共2页 页码:2")}));

    // 38 rows leave 11 mm: the summary's text ends 8 mm into its 14 mm band.
    ProductData fewer;
    fewer.addNumbered(38);
    fewer.open();
    form.report().setDataSource(&fewer.source());
    form.report().summary().setHeight(14);
    const RenderedReport onePage = form.Render(PrintedAt);
    ASSERT_EQ(onePage.pageCount(), 1);
    EXPECT_EQ(onePage.page(1).texts(BandKind::Summary), QStringList{QStringLiteral("本表结束")});
}

// Paging with groups: a group header goes to the next page with its group's first row
// rather than standing alone at the foot of a page, and a page that holds only the last
// group's footer and the summary has no column header.
TEST(ReportLayout, GroupHeadersKeepWithTheirRowsAndColumnHeadersWithRows)
{
    struct Case {
        const char* name;
        int first;  // rows of the first group
        int second; // rows of the second; 0: none
        int pages;
    };
    // The price list's first page holds 239 mm below its column header; a group header
    // and footer take 6 mm each, as a row does.
    const Case cases[] = {
        {"a group header at the page's foot", 36, 3, 2},
        {"a group footer and the summary after the last row", 38, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductData data;
        for (int n = 0; n < c.first + c.second; ++n) {
            data.add(n < c.first ? QStringLiteral("手机") : QStringLiteral("配件"),
                     QStringLiteral("甲"), numberedModel(n + 1), 0);
        }
        data.open();
        PriceListReport form;
        ReportGroup& category = form.report().addGroup(QStringLiteral("lb"));
        category.header().setHeight(6);
        category.header().addField({0, 0, 60, 6}, QStringLiteral("lb"));
        category.footer().setHeight(6);
        category.footer().addLabel({0, 0, 60, 6}, QStringLiteral("小计"));
        form.report().setDataSource(&data.source());

        const RenderedReport pages = form.Render(PrintedAt);

        ASSERT_EQ(pages.pageCount(), c.pages);
        int rows = 0;
        for (const ReportPage& page : pages.pages) {
            SCOPED_TRACE(page.number);
            const bool hasRows = page.bandCount(BandKind::Detail) > 0;
            EXPECT_EQ(page.bandCount(BandKind::ColumnHeader), hasRows ? 1 : 0);
            for (std::size_t b = 0; b < page.bands.size(); ++b) {
                if (page.bands[b].kind == BandKind::GroupHeader) {
                    ASSERT_LT(b + 1, page.bands.size());
                    EXPECT_EQ(page.bands[b + 1].kind, BandKind::Detail);
                }
            }
            // What follows a dropped header moves up into its room.
            if (!hasRows) {
                EXPECT_DOUBLE_EQ(page.bands.front().top, 0.0);
            }
            rows += page.bandCount(BandKind::Detail);
        }
        EXPECT_EQ(rows, c.first + c.second);
        EXPECT_TRUE(pages.page(c.pages).contains(QStringLiteral("本表结束")));
    }
}

// An empty or missing dataset prints no detail lines; the other bands still print.
TEST(ReportLayout, NoRowsPrintsNoDetail)
{
    ProductData data;
    data.open();
    ProductData closed;
    PriceListReport form;
    for (DataSource* source :
         {&data.source(), &closed.source(), static_cast<DataSource*>(nullptr)}) {
        form.report().setDataSource(source);
        const RenderedReport pages = form.Render(PrintedAt);
        ASSERT_EQ(pages.pageCount(), 1);
        const ReportPage& page = pages.page(1);
        EXPECT_EQ(page.bandCount(BandKind::Detail), 0);
        EXPECT_EQ(page.lines(),
                  (QStringList{QStringLiteral("商品进价表"),
                               QStringLiteral("金额单位:元 打印日期  2024-03-05 09:07:30"),
                               QStringLiteral("名称+型号 品牌 类别 计量单位 进价"),
                               QStringLiteral("本表结束"), QStringLiteral("第1页 共1页 页码:1")}));
    }
}

// Group bands: a change of the group field starts a group (also when a value
// comes back later), and a change of an outer group restarts the inner one.
TEST(ReportLayout, GroupBandsFollowChangesOfTheGroupFields)
{
    ProductData data;
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("A1"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("A2"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("乙"), QStringLiteral("A3"), 0);
    data.add(QStringLiteral("配件"), QStringLiteral("乙"), QStringLiteral("B1"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("乙"), QStringLiteral("A4"), 0);
    data.open();

    Report report;
    report.setDataSource(&data.source());
    ReportGroup& category = report.addGroup(QStringLiteral("lb"));
    ReportGroup& brand = report.addGroup(QStringLiteral("pp"));
    category.header().setHeight(6);
    category.header().addLabel({0, 0, 20, 6}, QStringLiteral("类别:"));
    category.header().addField({20, 0, 40, 6}, QStringLiteral("lb"));
    category.footer().setHeight(6);
    category.footer().addLabel({0, 0, 20, 6}, QStringLiteral("类别完"));
    brand.header().setHeight(6);
    brand.header().addField({10, 0, 40, 6}, QStringLiteral("pp"));
    brand.footer().setHeight(6);
    brand.footer().addLabel({10, 0, 20, 6}, QStringLiteral("末行"));
    brand.footer().addField({30, 0, 20, 6}, QStringLiteral("xh"));
    report.detail().setHeight(6);
    report.detail().addField({20, 0, 40, 6}, QStringLiteral("xh"));
    report.summary().setHeight(6);
    report.summary().addLabel({0, 0, 40, 6}, QStringLiteral("合计"));

    const RenderedReport pages = report.render(PrintedAt);

    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.page(1).lines(),
              (QStringList{"类别: 手机", "甲", "A1",      "A2",     "末行 A2",
                           "乙",         "A3", "末行 A3", "类别完", "类别: 配件",
                           "乙",         "B1", "末行 B1", "类别完", "类别: 手机",
                           "乙",         "A4", "末行 A4", "类别完", "合计"}));
}

// Money fields print as the dataset shows them, or with exactly two decimals.
TEST(ReportLayout, MoneyFieldsAsShownOrWithTwoDecimals)
{
    struct Case {
        std::int64_t units;
        const char* shown;
        const char* fixed;
    };
    const Case cases[] = {
        {125000, "12.5", "12.50"}, {12500000, "1250", "1250.00"}, {0, "0", "0.00"},
        {1, "0.0001", "0.00"},     {-32500, "-3.25", "-3.25"},    {1234567, "123.4567", "123.46"},
    };
    ProductData data;
    for (const Case& c : cases) {
        data.add(QStringLiteral("配件"), QStringLiteral("甲"), QStringLiteral("X"), c.units);
    }
    data.open();
    Report report;
    report.setDataSource(&data.source());
    report.detail().setHeight(6);
    report.detail().addField({0, 0, 40, 6}, QStringLiteral("jj"));
    report.detail()
        .addField({50, 0, 40, 6}, QStringLiteral("jj"))
        .setValueFormat(ValueFormat::TwoDecimals);

    const QStringList lines = report.render(PrintedAt).page(1).lines();

    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[qsizetype(i)],
                  QString::fromUtf8(cases[i].shown) + u' ' + QString::fromUtf8(cases[i].fixed));
    }
}

// A field bound to another data source prints that dataset's current row, in
// any band; a field that the dataset lacks is refused when rendering.
TEST(ReportLayout, FieldsOfAnotherSourceAndUnknownFields)
{
    ProductData lines;
    lines.addNumbered(3);
    lines.open();
    ProductData header;
    header.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("单据一"), 0);
    header.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("单据二"), 0);
    header.open();
    header.dataset().setRecNo(1);

    Report report;
    report.setDataSource(&lines.source());
    report.title().setHeight(6);
    report.title().addField({0, 0, 40, 6}, header.source(), QStringLiteral("xh"));
    report.detail().setHeight(6);
    report.detail().addField({0, 0, 40, 6}, QStringLiteral("xh"));
    report.detail().addField({50, 0, 40, 6}, header.source(), QStringLiteral("xh"));

    const QStringList printed = report.render(PrintedAt).page(1).lines();
    EXPECT_EQ(printed,
              (QStringList{"单据二", "型号0001 单据二", "型号0002 单据二", "型号0003 单据二"}));

    report.summary().setHeight(6);
    report.summary().addField({0, 0, 40, 6}, QStringLiteral("nosuch"));
    EXPECT_THROW(report.render(PrintedAt), DataError);
}

// The text of an item as a reader takes it in, its broken lines joined again.
QString unbroken(const ReportItem& item)
{
    return QString(item.text).remove(u'\n');
}

// A text that does not fit its box prints whole: smaller down to the legible floor, beyond
// that on more lines; its row grows with every box of the row, what lies below moves down
// and the band grows; a word-wrapped text breaks in its own size and grows likewise.
TEST(ReportLayout, TextsThatDoNotFitPrintWhole)
{
    const QString slightly = QStringLiteral("华强北电子通讯器材");
    const QString longText = QStringLiteral("这是一段很长很长的商品名称放不进这个窄小的格子里面");
    Report report;
    report.title().setHeight(30);
    report.title().addLabel({0, 0, 60, 6}, QStringLiteral("短名称"));
    report.title().addLabel({0, 6, 30, 6}, slightly);
    report.title().addLabel({0, 12, 30, 6}, longText, {.frame = FrameSides::all()});
    report.title().addLabel({40, 12, 20, 6}, QStringLiteral("同行"), {.frame = FrameSides::all()});
    report.title().addLabel({0, 18, 30, 6}, QStringLiteral("下一行"));
    report.title().addLabel({0, 24, 30, 6}, longText, {.wordWrap = true});
    report.summary().setHeight(6);
    report.summary().addLabel({0, 0, 30, 6}, QStringLiteral("合计"));

    const ReportPage page = report.render(PrintedAt).page(1);

    std::vector<const ReportItem*> texts;
    for (const ReportItem& item : page.items) {
        if (item.kind == ItemKind::Text) {
            texts.push_back(&item);
        }
    }
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0]->text, QStringLiteral("短名称"));
    EXPECT_DOUBLE_EQ(texts[0]->style.pointSize, 10.5);
    // Smaller, on one line.
    EXPECT_EQ(texts[1]->text, slightly);
    EXPECT_LT(texts[1]->style.pointSize, 10.5);
    EXPECT_GE(texts[1]->style.pointSize, MinimumShrunkPointSize);
    // On more lines, not below the floor; its row's boxes grow with it.
    const ReportItem& broken = *texts[2];
    EXPECT_EQ(unbroken(broken), longText);
    EXPECT_GE(broken.text.count(u'\n'), 1);
    EXPECT_GE(broken.style.pointSize, MinimumShrunkPointSize);
    EXPECT_GT(broken.rect.height(), 6.0);
    EXPECT_EQ(texts[3]->text, QStringLiteral("同行"));
    EXPECT_DOUBLE_EQ(texts[3]->rect.height(), broken.rect.height());
    const double grown = broken.rect.height() - 6.0;
    // The row below moves down by the growth.
    EXPECT_DOUBLE_EQ(texts[4]->rect.top(), 18.0 + grown);
    // A word-wrapped text in its own size.
    const ReportItem& wrapped = *texts[5];
    EXPECT_EQ(unbroken(wrapped), longText);
    EXPECT_DOUBLE_EQ(wrapped.style.pointSize, 10.5);
    EXPECT_DOUBLE_EQ(wrapped.rect.top(), 24.0 + grown);
    EXPECT_GT(wrapped.rect.height(), 12.0);
    // The band grows as much as its rows: the summary follows it.
    EXPECT_DOUBLE_EQ(texts[6]->rect.top(), 30.0 + grown + (wrapped.rect.height() - 6.0));
    // The frame of a grown cell closes around it.
    int rules = 0;
    for (const ReportItem& item : page.items) {
        if (item.kind == ItemKind::Line && item.rect.top() == broken.rect.top() &&
            item.rect.bottom() == broken.rect.bottom()) {
            ++rules;
        }
    }
    EXPECT_EQ(rules, 4); // the left and right rules of both cells of the row
    for (const ReportItem* item : texts) {
        EXPECT_FALSE(item->text.contains(u'…')) << item->text.toStdString();
    }
}

// A detail row grows with the text of one of its cells where the page has no room for it
// on one line, and the rows after it follow.
TEST(ReportLayout, DetailRowGrowsWithItsLongestText)
{
    ProductData data;
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("短"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("甲"),
             QStringLiteral("华强北电子通讯器材批发零售商行华强北电子通讯器材批发零售商行"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("短"), 0);
    data.open();
    Report report;
    report.setDataSource(&data.source());
    report.detail().setHeight(6);
    const TextStyle cell{.pointSize = 9, .frame = FrameSides::all()};
    report.detail().addField({0, 0, 24, 6}, QStringLiteral("xh"), cell);
    report.detail().addField({24, 0, 20, 6}, QStringLiteral("pp"), cell);
    narrowTo(report, 44);

    const ReportPage page = report.render(PrintedAt).page(1);

    ASSERT_EQ(page.bands.size(), 3u);
    EXPECT_DOUBLE_EQ(page.bands[0].height, 6.0);
    EXPECT_GT(page.bands[1].height, 6.0);
    EXPECT_DOUBLE_EQ(page.bands[2].top, 6.0 + page.bands[1].height);
    for (const ReportItem& item : page.items) {
        if (item.kind == ItemKind::Text && item.bandIndex == 1) {
            EXPECT_DOUBLE_EQ(item.rect.height(), page.bands[1].height);
        }
    }
}

namespace
{

// The detail texts of one column (by the left edge of its first row's box), top to bottom.
std::vector<const ReportItem*> columnTexts(const RenderedReport& pages, double left)
{
    std::vector<const ReportItem*> texts;
    for (const ReportPage& page : pages.pages) {
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text && item.band == BandKind::Detail &&
                std::abs(item.rect.left() - left) < 0.5) {
                texts.push_back(&item);
            }
        }
    }
    return texts;
}

// Where a broken text's lines part between two characters of one number.
QString brokenNumber(const QString& text)
{
    for (qsizetype at = text.indexOf(u'\n'); at > 0; at = text.indexOf(u'\n', at + 1)) {
        if (at + 1 < text.size() && text[at - 1].isDigit() &&
            (text[at + 1].isDigit() || text[at + 1] == u'.' || text[at + 1] == u',')) {
            return text;
        }
    }
    return QString();
}

// Each line of a text fits its box's width.
bool linesFit(const ReportItem& item)
{
    ReportTextFitter fitter;
    for (const QString& line : item.text.split(u'\n')) {
        if (fitter.width(line, item.style) > item.rect.width() + 1e-6) {
            return false;
        }
    }
    return true;
}

} // namespace

// The texts of one column print at one size, so that a shorter model never prints
// smaller than a longer name in the same column; a text too long for its cell breaks at
// a word or between Chinese characters before it gets much smaller than its style, never
// between the digits of a number.
TEST(ReportLayout, ColumnTextsPrintAtOneReadableSize)
{
    ProductData data;
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("iPhone15 Pro Max 256G"),
             0);
    data.add(QStringLiteral("手机"), QStringLiteral("甲"),
             QStringLiteral("华强北电子通讯器材批发零售商行"), 0);
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("短"), 0);
    data.open();
    const TextStyle cell{.pointSize = 9, .frame = FrameSides::all()};
    for (const double width : {18.0, 22.0, 26.0, 30.0, 36.0}) {
        SCOPED_TRACE(width);
        Report report;
        report.setDataSource(&data.source());
        report.detail().setHeight(6);
        report.detail().addField({0, 0, width, 6}, QStringLiteral("xh"), cell);
        report.detail().addField({width, 0, 20, 6}, QStringLiteral("pp"), cell);

        const RenderedReport pages = report.render(PrintedAt);

        const std::vector<const ReportItem*> texts = columnTexts(pages, 1.0);
        ASSERT_EQ(texts.size(), 3u);
        for (const ReportItem* item : texts) {
            SCOPED_TRACE(item->text.toStdString());
            EXPECT_DOUBLE_EQ(item->style.pointSize, texts[0]->style.pointSize);
            EXPECT_GE(item->style.pointSize, 0.8 * cell.pointSize);
            EXPECT_EQ(brokenNumber(item->text).toStdString(), "");
            EXPECT_TRUE(linesFit(*item));
        }
    }
}

// A number inside the words of a text field takes a smaller size, down to the legible one,
// before it breaks between its digits.
TEST(ReportLayout, NumbersInWordsStayWholeWhileLegible)
{
    ProductData data;
    data.add(QStringLiteral("手机"), QStringLiteral("甲"), QStringLiteral("串号356789012345678"),
             0);
    data.open();
    Report report;
    report.setDataSource(&data.source());
    report.detail().setHeight(6);
    report.detail().addField({0, 0, 22, 6}, QStringLiteral("xh"), {.frame = FrameSides::all()});

    const RenderedReport pages = report.render(PrintedAt);
    const std::vector<const ReportItem*> texts = columnTexts(pages, 1.0);

    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(brokenNumber(texts[0]->text).toStdString(), "");
    EXPECT_TRUE(texts[0]->text.contains(QStringLiteral("356789012345678")));
    EXPECT_GE(texts[0]->style.pointSize, MinimumShrunkPointSize);
    EXPECT_TRUE(linesFit(*texts[0]));
}

// An amount is never broken inside its digits: where it does not fit its cell even at the
// legible floor, the rule between its column and a neighbour with room moves into the
// neighbour (the heading's with it), into room the neighbour's texts do not need first and
// else into room that breaks them into more lines; with no neighbour it stays whole on its
// line, smaller.
TEST(ReportLayout, AmountsStayWholeOnTheirLine)
{
    const QString amount = QStringLiteral("123456789012.3456");
    struct Case {
        const char* name;
        double amountLeft;
        double amountWidth;
        double neighbourLeft;
        QString neighbour;
        double middleLeft; // a narrow column without room of its own; < 0: none
        bool legible;      // at the legible floor or above
    };
    const Case cases[] = {
        {"room on the right", 0, 20, 20, QStringLiteral("甲"), -1, true},
        {"room on the left", 30, 20, 0, QStringLiteral("甲"), -1, true},
        {"room the neighbour's lines give", 0, 20, 20,
         QStringLiteral("华强北电子通讯器材批发零售商行华强北电子通讯器材"), -1, true},
        {"room passed on by a full neighbour", 0, 20, 24, QStringLiteral("甲"), 20, true},
        {"no neighbour", 0, 14, 100, QStringLiteral("甲"), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductData data;
        data.add(QStringLiteral("手机"), c.neighbour, QStringLiteral("X"), 1234567890123456);
        data.add(QStringLiteral("手机"), c.neighbour, QStringLiteral("X"), 125000);
        data.open();
        Report report;
        report.setDataSource(&data.source());
        report.columnHeader().setHeight(6);
        report.detail().setHeight(6);
        const TextStyle cell{.frame = FrameSides::all()};
        const TextStyle figure{.align = TextAlign::Right, .frame = FrameSides::all()};
        report.addColumn(QStringLiteral("金额"), QStringLiteral("jj"), c.amountLeft, c.amountWidth,
                         cell, figure);
        if (c.middleLeft >= 0) {
            report.addColumn(QStringLiteral("类"), QStringLiteral("lb"), c.middleLeft, 4, cell,
                             cell);
        }
        report.addColumn(QStringLiteral("品牌"), QStringLiteral("pp"), c.neighbourLeft, 30, cell,
                         cell);

        const RenderedReport pages = report.render(PrintedAt);

        const ReportPage& page = pages.page(1);
        const ReportItem* heading = nullptr;
        const ReportItem* shown = nullptr;
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text && item.text == QStringLiteral("金额")) {
                heading = &item;
            }
            if (item.kind == ItemKind::Text && item.band == BandKind::Detail &&
                QString(item.text).remove(u'\n') == amount) {
                shown = &item;
            }
        }
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(shown, nullptr) << page.texts().join(u'|').toStdString();
        EXPECT_EQ(shown->text.toStdString(), amount.toStdString());
        EXPECT_TRUE(linesFit(*shown));
        EXPECT_EQ(shown->style.pointSize >= MinimumShrunkPointSize, c.legible)
            << shown->style.pointSize;
        EXPECT_NEAR(heading->rect.center().x(), shown->rect.center().x(), 1e-9);
        // Given room, the amount keeps off its rules as the heading does.
        if (c.legible) {
            EXPECT_DOUBLE_EQ(shown->rect.width(), heading->rect.width());
        }
        // The neighbour's texts still fit their narrower cells whole.
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text && item.band == BandKind::Detail &&
                QString(item.text).remove(u'\n') == c.neighbour) {
                EXPECT_TRUE(linesFit(item)) << item.text.toStdString();
                EXPECT_FALSE(item.rect.intersects(shown->rect));
            }
        }
    }
}

// One large amount among small ones: its column takes the room its neighbours' texts and
// headings do not need before any of its figures print below the band's size; where that
// room is not enough, only the large amount shrinks, and the column's other figures keep
// the band's size.
TEST(ReportLayout, FiguresTakeRoomBeforeTheyShrinkAndShrinkAlone)
{
    const QString large = QStringLiteral("123456789012.3456");
    struct Case {
        const char* name;
        double neighbourWidth;
        QString neighbour;
        bool fullSize; // the large amount at the band's size
    };
    const Case cases[] = {
        {"neighbours with room for it", 30, QString(), true},
        {"neighbours with a little room", 12, QString(), false},
        {"neighbours without room", 30, QStringLiteral("华强北电子通讯器材批发零售商行华强北"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductData data;
        data.add(c.neighbour, c.neighbour, QStringLiteral("X"), 1234567890123456);
        for (int n = 0; n < 20; ++n) {
            data.add(c.neighbour, c.neighbour, QStringLiteral("X"), 125000);
        }
        data.open();
        Report report;
        report.setDataSource(&data.source());
        report.columnHeader().setHeight(7);
        report.detail().setHeight(6);
        AddReportColumns(report,
                         {{QStringLiteral("类别"), QStringLiteral("lb"), c.neighbourWidth},
                          {QStringLiteral("金额"), QStringLiteral("jj"), 20, TextAlign::Right},
                          {QStringLiteral("品牌"), QStringLiteral("pp"), c.neighbourWidth}},
                         FramedColumnStyles(9));
        narrowTo(report, 2 * c.neighbourWidth + 20);

        const RenderedReport pages = report.render(PrintedAt);

        int small = 0;
        const ReportItem* shown = nullptr;
        for (const ReportPage& page : pages.pages) {
            for (const ReportItem& item : page.items) {
                if (item.kind != ItemKind::Text || item.text.isEmpty()) {
                    continue;
                }
                SCOPED_TRACE(item.text.toStdString());
                if (item.band == BandKind::ColumnHeader) {
                    EXPECT_DOUBLE_EQ(item.style.pointSize, 9.0);
                    EXPECT_FALSE(item.text.contains(u'\n'));
                } else if (item.text == QStringLiteral("12.5")) {
                    EXPECT_DOUBLE_EQ(item.style.pointSize, 9.0);
                    ++small;
                } else if (item.text == large) {
                    shown = &item;
                }
            }
        }
        EXPECT_EQ(small, 20);
        ASSERT_NE(shown, nullptr) << pages.texts().join(u'|').toStdString();
        EXPECT_TRUE(linesFit(*shown));
        EXPECT_GE(shown->style.pointSize, MinimumShrunkPointSize);
        EXPECT_EQ(shown->style.pointSize == 9.0, c.fullSize) << shown->style.pointSize;
        // It took the room there was: its box is wider than its own 18 mm.
        EXPECT_GT(shown->rect.width(), 18.5);
    }
}

// A box narrower than a character of its text at the floor, or than its figure at any
// legible size: the text takes the size at which it fits, broken between its characters
// where it is words, so that it prints whole inside its box; only a box narrower than a
// character at the fitter's smallest size lets its text print past it, whole, on one line.
TEST(ReportLayout, TextsInBoxesNarrowerThanACharacterPrintWhole)
{
    struct Case {
        const char* name;
        QString text;
        double width;
        TextStyle style;
    };
    const Case cases[] = {
        {"words with a long serial", QStringLiteral("串号356789012345678"), 3, {}},
        {"words in a framed cell",
         QStringLiteral("串号356789012345678"),
         3,
         {.frame = FrameSides::all()}},
        {"word-wrapped words", QStringLiteral("华强北通讯"), 1.5, {.wordWrap = true}},
        {"a figure", QStringLiteral("123456789012.34"), 1, {.align = TextAlign::Right}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        report.title().setHeight(6);
        report.title().addLabel({0, 0, c.width, 6}, c.text, c.style);
        const ReportPage page = report.render(PrintedAt).page(1);
        const auto text =
            std::find_if(page.items.begin(), page.items.end(),
                         [](const ReportItem& i) { return i.kind == ItemKind::Text; });
        ASSERT_NE(text, page.items.end());
        const ReportItem& shown = *text;
        EXPECT_EQ(unbroken(shown).toStdString(), c.text.toStdString());
        EXPECT_TRUE(linesFit(shown)) << shown.text.toStdString() << " " << shown.style.pointSize;
        EXPECT_GT(shown.style.pointSize, 0.0);
        if (ReportTextFitter::isFigure(c.text)) {
            EXPECT_EQ(shown.text, c.text);
        }
        // The band grows with the lines, as far as they reach.
        EXPECT_LE(shown.rect.bottom(), page.bands.front().height + 1e-9);
    }
    // Too narrow for a character at a tenth of a point: whole on one line at that size.
    Report report;
    report.title().setHeight(6);
    report.title().addLabel({0, 0, 0.001, 6}, QStringLiteral("华强北"));
    const RenderedReport pages = report.render(PrintedAt);
    const ReportItem& shown = pages.page(1).items.front();
    EXPECT_EQ(shown.text, QStringLiteral("华强北"));
    EXPECT_DOUBLE_EQ(shown.style.pointSize, 0.1);
}

namespace
{

// A list as the shop's list forms build it: A4 portrait with a 190 mm printable width, the
// title band, framed 9 pt columns under a 7 mm column header, the summary's captions and the
// page footer's page number.
void buildList(Report& r, DataSource& source, const std::vector<ReportColumnSpec>& columns,
               double detailHeight, double summaryRight)
{
    r.setDataSource(&source);
    r.title().setHeight(21);
    r.title().addLabel({0, 0, 190, 11}, QStringLiteral("分析表"),
                       {.pointSize = 16, .bold = true, .align = TextAlign::Center});
    r.title().addLine(QLineF(0, 20, 190, 20));
    r.columnHeader().setHeight(7);
    r.detail().setHeight(detailHeight);
    AddReportColumns(r, columns, FramedColumnStyles(9));
    r.summary().setHeight(9);
    r.summary().addLabel({0, 2, 20, 6}, QStringLiteral("总计"), {.pointSize = 9, .bold = true});
    r.summary().addLabel({22, 2, summaryRight - 22, 6}, QStringLiteral("数量:1"), {.pointSize = 9});
    r.pageFooter().setHeight(8);
    r.pageFooter().addSystemData({165, 1, 25, 6}, SystemData::PageNumber, QStringLiteral("页码"),
                                 {.pointSize = 9, .align = TextAlign::Right});
}

// What holds on every page however the columns moved: each heading over its column, no two
// texts of a band row on each other, every line inside its box and the page's width.
void expectTableWhole(const RenderedReport& pages)
{
    for (const ReportPage& page : pages.pages) {
        std::vector<const ReportItem*> texts;
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text && !item.text.isEmpty()) {
                texts.push_back(&item);
            }
            EXPECT_GE(item.rect.left(), -1e-9);
            EXPECT_LE(item.rect.right(), 190 + 1e-9) << item.text.toStdString();
        }
        for (const ReportItem* a : texts) {
            EXPECT_TRUE(linesFit(*a)) << a->text.toStdString();
            for (const ReportItem* b : texts) {
                if (a != b && a->bandIndex == b->bandIndex) {
                    EXPECT_FALSE(a->rect.intersects(b->rect))
                        << a->text.toStdString() << " | " << b->text.toStdString();
                }
            }
        }
    }
}

// The detail text that reads text, on one line or broken.
const ReportItem* detailText(const RenderedReport& pages, const QString& text)
{
    for (const ReportPage& page : pages.pages) {
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text && item.band == BandKind::Detail &&
                (QString(item.text).replace(u'\n', u' ') == text ||
                 QString(item.text).remove(u'\n') == text)) {
                return &item;
            }
        }
    }
    return nullptr;
}

// Detail rows that grew beyond their band's height.
int tallerRows(const RenderedReport& pages, double height)
{
    int taller = 0;
    for (const ReportPage& page : pages.pages) {
        for (const PlacedBand& band : page.bands) {
            taller += band.kind == BandKind::Detail && band.height > height + 1e-9 ? 1 : 0;
        }
    }
    return taller;
}

} // namespace

// A text that would break onto two lines, or a figure that would shrink, first takes the room
// its neighbours' widest texts and headings and the page's printable width leave free: one
// line a row where the room exists, so that a page holds as many rows as its bands allow.
// The sales analysis: a model beside an empty category and figures with room to spare, 40
// rows a page; a 12-digit sales amount in its own size.
TEST(ReportLayout, TextsAndFiguresTakeFreeRoomBeforeTheyWrapOrShrink)
{
    TableData data({{QStringLiteral("ch"), FieldType::Text},
                    {QStringLiteral("dw"), FieldType::Text},
                    {QStringLiteral("sl"), FieldType::Real},
                    {QStringLiteral("je"), FieldType::Money},
                    {QStringLiteral("lr"), FieldType::Money},
                    {QStringLiteral("lb"), FieldType::Text},
                    {QStringLiteral("pp"), FieldType::Text},
                    {QStringLiteral("gg"), FieldType::Text},
                    {QStringLiteral("kdrq"), FieldType::Text}});
    const QString model = QStringLiteral("iPhone15 Pro Max 256G");
    for (int n = 0; n < 80; ++n) {
        const qint64 amount = n == 7 ? Q_INT64_C(1234567890123400) : Q_INT64_C(89990000);
        data.add({QStringLiteral("3567890123%1").arg(n, 5, 10, QLatin1Char('0')),
                  QStringLiteral("台"), 1.0, amount, Q_INT64_C(6500000), QString(),
                  QStringLiteral("苹果"), model, QStringLiteral("2026-12-17")});
    }
    data.open();
    Report report;
    buildList(report, data.source(),
              {{QStringLiteral("串号/条码/编码"), QStringLiteral("ch"), 32},
               {QStringLiteral("单位"), QStringLiteral("dw"), 10},
               {QStringLiteral("数量"), QStringLiteral("sl"), 12, TextAlign::Right},
               {QStringLiteral("销售额"), QStringLiteral("je"), 20, TextAlign::Right},
               {QStringLiteral("利润额"), QStringLiteral("lr"), 20, TextAlign::Right},
               {QStringLiteral("类别"), QStringLiteral("lb"), 16},
               {QStringLiteral("品牌"), QStringLiteral("pp"), 18},
               {QStringLiteral("型号"), QStringLiteral("gg"), 30},
               {QStringLiteral("销售日期"), QStringLiteral("kdrq"), 22}},
              6, 172);

    const RenderedReport pages = report.render(PrintedAt);

    EXPECT_EQ(tallerRows(pages, 6), 0);
    EXPECT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(detailRows(pages).size(), 80u);
    const ReportItem* shown = detailText(pages, model);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, model);
    EXPECT_DOUBLE_EQ(shown->style.pointSize, 9.0);
    const ReportItem* amount = detailText(pages, QStringLiteral("123456789012.34"));
    ASSERT_NE(amount, nullptr);
    EXPECT_DOUBLE_EQ(amount->style.pointSize, 9.0);
    expectTableWhole(pages);
}

// The payroll: a long name takes the room the figures and the empty signature column leave,
// on one line.
TEST(ReportLayout, ALongNameTakesTheRoomOfItsRow)
{
    FieldDefs fields{{QStringLiteral("ygxm"), FieldType::Text},
                     {QStringLiteral("ygxb"), FieldType::Text}};
    const char* const amounts[] = {"jbgz", "fjgz", "gdbt", "ywtc", "kjje", "yjje", "sjje", "gsqk"};
    for (const char* name : amounts) {
        fields.push_back({QString::fromLatin1(name), FieldType::Money});
    }
    fields.push_back({QStringLiteral("ygqz"), FieldType::Text});
    TableData data(fields);
    const QString name = QStringLiteral("阿卜杜热合曼·买买提依明");
    data.add({name, QStringLiteral("男"), Q_INT64_C(35000000), Q_INT64_C(5000000),
              Q_INT64_C(3000000), Q_INT64_C(12345000), Q_INT64_C(0), Q_INT64_C(55345000),
              Q_INT64_C(55345000), Q_INT64_C(0), QString()});
    data.add({QStringLiteral("王芳"), QStringLiteral("女"), Q_INT64_C(35000000), Q_INT64_C(5000000),
              Q_INT64_C(3000000), Q_INT64_C(8000000), Q_INT64_C(500000), Q_INT64_C(50500000),
              Q_INT64_C(50500000), Q_INT64_C(0), QString()});
    data.open();
    std::vector<ReportColumnSpec> columns{{QStringLiteral("姓名"), QStringLiteral("ygxm"), 18},
                                          {QStringLiteral("性别"), QStringLiteral("ygxb"), 9}};
    const char* const headings[] = {"基本工资", "附加工资", "固定补贴", "业绩提成",
                                    "扣减款项", "应结薪资", "实结薪资", "公司欠款"};
    for (int i = 0; i < 8; ++i) {
        columns.push_back({QString::fromUtf8(headings[i]), QString::fromLatin1(amounts[i]),
                           i < 5 ? 16.0 : 17.0, TextAlign::Right});
    }
    columns.push_back({QStringLiteral("员工签字"), QStringLiteral("ygqz"), 32});
    Report report;
    buildList(report, data.source(), columns, 8, 190);

    const RenderedReport pages = report.render(PrintedAt);

    EXPECT_EQ(tallerRows(pages, 8), 0);
    const ReportItem* shown = detailText(pages, name);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, name);
    EXPECT_GE(shown->style.pointSize, ReportTextFitter::breakingPointSize(shown->style));
    expectTableWhole(pages);
}

// The rebate list, its figures all 12 digits and its texts filling their cells: the amounts
// take the 8 mm the page leaves beside the table before they print small.
TEST(ReportLayout, AmountsTakeThePageWidthBesideTheTable)
{
    TableData data({{QStringLiteral("dh"), FieldType::Text},
                    {QStringLiteral("kdrq"), FieldType::Text},
                    {QStringLiteral("ghs"), FieldType::Text},
                    {QStringLiteral("hjje"), FieldType::Money},
                    {QStringLiteral("ygfl"), FieldType::Money},
                    {QStringLiteral("yjfl"), FieldType::Money},
                    {QStringLiteral("qk"), FieldType::Money},
                    {QStringLiteral("sh"), FieldType::Text},
                    {QStringLiteral("flfs"), FieldType::Text}});
    const qint64 large = Q_INT64_C(1234567890123400);
    data.add({QStringLiteral("WX202612170001"), QStringLiteral("2026-12-17"),
              QStringLiteral("华强北通讯器材"), large, large, Q_INT64_C(0), large,
              QStringLiteral("欧阳"), QStringLiteral("未返利")});
    data.open();
    Report report;
    buildList(report, data.source(),
              {{QStringLiteral("单号"), QStringLiteral("dh"), 34},
               {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
               {QStringLiteral("供应商"), QStringLiteral("ghs"), 22},
               {QStringLiteral("合计差价额"), QStringLiteral("hjje"), 20, TextAlign::Right},
               {QStringLiteral("应返利"), QStringLiteral("ygfl"), 18, TextAlign::Right},
               {QStringLiteral("已返利"), QStringLiteral("yjfl"), 18, TextAlign::Right},
               {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
               {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
               {QStringLiteral("返利标志"), QStringLiteral("flfs"), 16}},
              6, 172.5);

    const RenderedReport pages = report.render(PrintedAt);

    int amounts = 0;
    for (const ReportItem& item : pages.page(1).items) {
        if (item.kind == ItemKind::Text && item.text == QStringLiteral("123456789012.34")) {
            EXPECT_DOUBLE_EQ(item.style.pointSize, 9.0) << item.rect.left();
            ++amounts;
        }
    }
    EXPECT_EQ(amounts, 3);
    EXPECT_EQ(tallerRows(pages, 6), 0);
    expectTableWhole(pages);
}

// A table drawn wider than the page's printable width comes inside it, on its own paper and
// on a narrower one the preview chose: first by the room its texts and headings do not need
// (the sales summary's 200 mm of columns, one line a row in the band's size and the table
// still the page's width), then, where no column has room to spare, by texts that break onto
// more lines, each whole.
TEST(ReportLayout, ATableWiderThanThePageComesInsideIt)
{
    TableData data({{QStringLiteral("gg"), FieldType::Text},
                    {QStringLiteral("sl"), FieldType::Real},
                    {QStringLiteral("dj"), FieldType::Money},
                    {QStringLiteral("je"), FieldType::Money},
                    {QStringLiteral("lr"), FieldType::Money},
                    {QStringLiteral("lb"), FieldType::Text},
                    {QStringLiteral("pp"), FieldType::Text},
                    {QStringLiteral("ck"), FieldType::Text}});
    const QString model = QStringLiteral("iPhone15 Pro Max 256G");
    for (int n = 0; n < 5; ++n) {
        data.add({n == 0 ? model : QStringLiteral("N95"), 12.0, Q_INT64_C(89990000),
                  Q_INT64_C(1079880000), Q_INT64_C(65005000), QStringLiteral("手机"),
                  QStringLiteral("苹果"), QStringLiteral("一号仓")});
    }
    data.open();
    const std::vector<ReportColumnSpec> summary{
        {QStringLiteral("型号"), QStringLiteral("gg"), 40},
        {QStringLiteral("数量"), QStringLiteral("sl"), 16, TextAlign::Right},
        {QStringLiteral("均价"), QStringLiteral("dj"), 24, TextAlign::Right},
        {QStringLiteral("销售额"), QStringLiteral("je"), 24, TextAlign::Right},
        {QStringLiteral("利润额"), QStringLiteral("lr"), 24, TextAlign::Right},
        {QStringLiteral("类别"), QStringLiteral("lb"), 18},
        {QStringLiteral("品牌"), QStringLiteral("pp"), 24},
        {QStringLiteral("发货仓库"), QStringLiteral("ck"), 30}};
    Report wide;
    buildList(wide, data.source(), summary, 6, 172);
    // The rightmost rule of the table's bands.
    const auto tableRight = [](const RenderedReport& pages) {
        double right = 0;
        for (const ReportItem& item : pages.page(1).items) {
            if (item.band == BandKind::ColumnHeader || item.band == BandKind::Detail) {
                right = std::max(right, item.rect.right());
            }
        }
        return right;
    };

    const RenderedReport pages = wide.render(PrintedAt);

    EXPECT_EQ(tallerRows(pages, 6), 0);
    EXPECT_NEAR(tableRight(pages), 190, 1e-9);
    for (const ReportItem& item : pages.page(1).items) {
        if (item.kind == ItemKind::Text &&
            (item.band == BandKind::ColumnHeader || item.band == BandKind::Detail)) {
            EXPECT_FALSE(item.text.contains(u'\n')) << item.text.toStdString();
            EXPECT_DOUBLE_EQ(item.style.pointSize, 9.0) << item.text.toStdString();
        }
    }
    ASSERT_NE(detailText(pages, model), nullptr);
    EXPECT_EQ(detailText(pages, model)->text, model);
    expectTableWhole(pages);

    // B5 leaves 156 mm: the texts break, whole, and the table keeps inside.
    const QPageLayout b5(QPageSize(QPageSize::B5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    const RenderedReport narrow = wide.render(PrintedAt, b5);
    EXPECT_LE(tableRight(narrow), 156 + 1e-9);
    for (const ReportItem& item : narrow.page(1).items) {
        if (item.band == BandKind::ColumnHeader || item.band == BandKind::Detail) {
            EXPECT_GE(item.rect.left(), -1e-9);
            EXPECT_TRUE(item.kind != ItemKind::Text || linesFit(item)) << item.text.toStdString();
        }
    }
    ASSERT_NE(detailText(narrow, model), nullptr);

    // Ten columns whose texts fill them, 210 mm: no room to spare, so they break.
    TableData full({{QStringLiteral("a"), FieldType::Text}});
    full.add({QStringLiteral("华强北通讯器材")});
    full.open();
    std::vector<ReportColumnSpec> filled;
    for (int i = 0; i < 10; ++i) {
        filled.push_back({QStringLiteral("供应商"), QStringLiteral("a"), 21});
    }
    Report tight;
    buildList(tight, full.source(), filled, 6, 172);

    const RenderedReport broken = tight.render(PrintedAt);

    EXPECT_GT(tallerRows(broken, 6), 0);
    EXPECT_EQ(broken.page(1).texts(BandKind::Detail).size(), 10);
    for (const QString& text : broken.page(1).texts(BandKind::Detail)) {
        EXPECT_EQ(QString(text).remove(u'\n'), QStringLiteral("华强北通讯器材"));
    }
    expectTableWhole(broken);
}

// Every band of a print relaid on a narrower paper than its own comes inside the printable
// width by the rule the table follows, its edges moving alike in each of its rows: a title
// centred across the page's width is centred across the paper's, the printing date and the
// page number keep to its right edge, captions that stood one under another still do, each
// still apart from its value, and no two texts run into each other; on its own paper nothing
// moves.
TEST(ReportLayout, EveryBandComesInsideANarrowerPaper)
{
    Report report;
    const TextStyle small{.pointSize = 9};
    const TextStyle right{.pointSize = 9, .align = TextAlign::Right};
    ReportBand& title = report.title();
    title.setHeight(34);
    title.addLabel({0, 0, 190, 11}, QStringLiteral("华强北通讯器材销售分析"),
                   {.pointSize = 16, .bold = true, .align = TextAlign::Center});
    title.addLabel({0, 13, 50, 6}, QStringLiteral("金额单位:元"), small);
    title.addSystemData({110, 13, 80, 6}, SystemData::DateTime, QStringLiteral("打印日期:"), right);
    title.addCaptioned({0, 20, 24, 6}, QStringLiteral("单号:"), 70, small)
        .setText(QStringLiteral("XSCK20261216-1"));
    title.addCaptioned({95, 20, 24, 6}, QStringLiteral("发货仓库:"), 71, small)
        .setText(QStringLiteral("一号仓"));
    title.addCaptioned({0, 26, 24, 6}, QStringLiteral("客户:"), 70, small)
        .setText(QStringLiteral("华强北通讯器材"));
    title.addCaptioned({95, 26, 24, 6}, QStringLiteral("开单日期:"), 71, small)
        .setText(QStringLiteral("2026-12-16"));
    title.addLine(QLineF(0, 33, 190, 33));
    ReportBand& summary = report.summary();
    summary.setHeight(9);
    summary.addLabel({0, 2, 20, 6}, QStringLiteral("总计"), small);
    summary.addLabel({22, 2, 50, 6}, QStringLiteral("数量:12"), small);
    summary.addLabel({72, 2, 50, 6}, QStringLiteral("销售额:107988"), small);
    summary.addLabel({122, 2, 50, 6}, QStringLiteral("利润额:6500.5"), small);
    ReportBand& footer = report.pageFooter();
    footer.setHeight(8);
    footer.addLabel({0, 1, 80, 6}, QStringLiteral("地址:深圳市福田区华强北路1002号"), small);
    footer.addLabel({80, 1, 40, 6}, QStringLiteral("联系人:张三"), small);
    footer.addLabel({120, 1, 45, 6}, QStringLiteral("联系方式:0755-83210000"), small);
    footer.addSystemData({165, 1, 25, 6}, SystemData::PageNumber, QStringLiteral("第%1页 共%2页"),
                         right);
    const auto text = [](const RenderedReport& pages, const QString& shown) {
        for (const ReportItem& item : pages.page(1).items) {
            if (item.kind == ItemKind::Text && QString(item.text).remove(u'\n') == shown) {
                return item.rect;
            }
        }
        ADD_FAILURE() << shown.toStdString();
        return QRectF();
    };
    const QString date = QStringLiteral("打印日期:2024-03-05 09:07:30");
    const QString pageNumber = QStringLiteral("第1页 共1页");

    const RenderedReport own = report.render(PrintedAt);

    EXPECT_EQ(text(own, QStringLiteral("华强北通讯器材销售分析")), QRectF(0, 0, 190, 11));
    EXPECT_EQ(text(own, date), QRectF(110, 13, 80, 6));
    EXPECT_EQ(text(own, QStringLiteral("开单日期:")), QRectF(95, 26, 24, 6));
    EXPECT_EQ(text(own, QStringLiteral("利润额:6500.5")).right(), 172);
    EXPECT_EQ(text(own, pageNumber).left(), 165);

    for (const QPageSize::PageSizeId paper : {QPageSize::B5, QPageSize::A5}) {
        const QPageLayout layout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter);
        const double width = layout.paintRect(QPageLayout::Millimeter).width();
        SCOPED_TRACE(width);

        const RenderedReport narrow = report.render(PrintedAt, layout);

        const QRectF heading = text(narrow, QStringLiteral("华强北通讯器材销售分析"));
        EXPECT_NEAR(heading.left(), 0, 1e-9);
        EXPECT_NEAR(heading.right(), width, 1e-9);
        EXPECT_NEAR(text(narrow, date).right(), width, 1e-9);
        EXPECT_NEAR(text(narrow, pageNumber).right(), width, 1e-9);
        EXPECT_DOUBLE_EQ(text(narrow, QStringLiteral("发货仓库:")).left(),
                         text(narrow, QStringLiteral("开单日期:")).left());
        EXPECT_DOUBLE_EQ(text(narrow, QStringLiteral("一号仓")).left(),
                         text(narrow, QStringLiteral("2026-12-16")).left());
        EXPECT_GE(text(narrow, QStringLiteral("一号仓")).left() -
                      text(narrow, QStringLiteral("发货仓库:")).right(),
                  ReportBand::CaptionGap - 1e-9);
        for (const ReportItem& item : narrow.page(1).items) {
            SCOPED_TRACE(item.text.toStdString());
            EXPECT_GE(item.rect.left(), -1e-9);
            EXPECT_LE(item.rect.right(), width + 1e-9);
            if (item.kind != ItemKind::Text) {
                continue;
            }
            EXPECT_TRUE(linesFit(item));
            EXPECT_GE(item.style.pointSize, MinimumShrunkPointSize);
            for (const ReportItem& other : narrow.page(1).items) {
                if (&other != &item && other.kind == ItemKind::Text) {
                    const QRectF common = item.rect.intersected(other.rect);
                    EXPECT_FALSE(common.width() > 1e-9 && common.height() > 1e-9)
                        << other.text.toStdString();
                }
            }
        }
    }
}

// The print handler's road: labels set by code, the dataset picked, Preview()
// hands the rendered report to the preview hook; later prints set new texts.
TEST(ReportForm, PreviewGoesToTheHookWithTheLabelsSetByCode)
{
    ProductData data;
    data.addNumbered(2);
    data.open();
    PriceListReport form;
    RecordingReportHost host;
    ScopedReportHost installed(host);

    printPriceList(form, data.source(), QStringLiteral("小店"));
    form.xi2->setText(QString());
    form.Preview();

    ASSERT_EQ(host.previews.size(), 2u);
    EXPECT_EQ(host.previews[0].report, &form.report());
    const ReportPage& first = host.previews[0].pages.page(1);
    EXPECT_EQ(first.lines().first(), QStringLiteral("小店商品进价表"));
    EXPECT_EQ(
        first.lines().mid(3),
        (QStringList{"型号0001 品牌甲 手机 台 1.25", "型号0002 品牌甲 手机 台 2.5", "本表结束",
                     "地址：北京路1号 联系人：王 联系方式：123", "第1页 共1页 页码:1"}));
    EXPECT_EQ(host.lastPreview().page(1).texts(BandKind::PageFooter),
              (QStringList{"地址：北京路1号", "联系方式：123", "第1页 共1页", "页码:1"}));
    EXPECT_TRUE(host.prints.empty());
}

// Print() goes to the host's printer and reports whether it took the job.
TEST(ReportForm, PrintGoesToTheHost)
{
    PriceListReport form;
    RecordingReportHost host;
    ScopedReportHost installed(host);

    EXPECT_TRUE(form.Print());
    host.printSucceeds = false;
    EXPECT_FALSE(form.Print());
    EXPECT_EQ(host.prints.size(), 2u);
    EXPECT_TRUE(host.previews.empty());
}

// A print to PDF proposes a file in a folder that exists: the documents folder, or the
// home folder on an account that has none.
TEST(ReportHost, PdfProposalLiesInAFolderThatExists)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));

    const QString without = ProposedPdfPath(QStringLiteral("销售出库帐单"));
    const bool folderExists = QFileInfo(QFileInfo(without).path()).isDir();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString with = ProposedPdfPath(QStringLiteral("销售出库帐单"));

    qputenv("HOME", oldHome);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(QFileInfo(without).fileName().toStdString(), "销售出库帐单.pdf");
    EXPECT_TRUE(folderExists) << without.toStdString();
    EXPECT_EQ(QFileInfo(without).path().toStdString(), home.path().toStdString());
    EXPECT_EQ(QFileInfo(with).path().toStdString(),
              home.filePath(QStringLiteral("Documents")).toStdString());
}

// The PDF file carries the Chinese texts, read back by a text extractor, and a
// path that cannot be written is reported.
TEST(ReportPdf, ChineseTextsReadBackFromTheFile)
{
    ProductData data;
    data.addNumbered(50);
    data.open();
    PriceListReport form;
    form.QRLabel1->setText(QStringLiteral("小店商品进价表"));
    form.xi1->setText(QStringLiteral("地址：北京路1号"));
    form.report().setDataSource(&data.source());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("价目表.pdf"));

    ASSERT_TRUE(form.ExportPdf(path));
    const ScriptedDialogHost dialogs;
    EXPECT_FALSE(form.ExportPdf(dir.filePath(QStringLiteral("没有这个目录/x.pdf"))));
    EXPECT_EQ(dialogs.lastMessage().caption.toStdString(), "打印警告");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    const std::optional<QString> read = PdfTextOf(path, PdfTextOrder::Layout);
    if (!read) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    const QString text = *read;
    for (const QString& expected :
         {QStringLiteral("小店商品进价表"), QStringLiteral("金额单位:元"),
          QStringLiteral("名称+型号"), QStringLiteral("地址：北京路1号"),
          QStringLiteral("型号0001"), QStringLiteral("型号0050"), QStringLiteral("第1页 共2页"),
          QStringLiteral("第2页 共2页"), QStringLiteral("本表结束")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
}

// A text without its white space: how a text broken into lines is found whole.
QString squashed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Whatever path writes a PDF file, a reader finds the texts its pages show, whatever their
// letters: figures after Latin letters, letters a font would join (fi, ffi), ideographs
// beyond the basic plane and whose glyphs radicals share, emoji, accents written as
// combining marks (read in their composed form), over more than one page.
TEST(ReportPdf, EveryPathWritesTextAReaderFinds)
{
    const QString ligatures = QStringLiteral("Wifi6 Office 256G");
    const QString astral = QString::fromUtf8("\U00020BB7野家通讯");
    const QString emoji = QString::fromUtf8("笑脸\U0001F600手机");
    const QString combining = QString::fromUtf8("Cafe\u0301 Jose\u0301");
    const QString model = QStringLiteral("iPhone15 Pro Max 256G");
    const QString longName =
        QStringLiteral("华强北电子通讯器材批发零售商行华强北电子通讯器材批发零售商行华强北电子"
                       "通讯器材批发零售商行总店一二三");
    ASSERT_EQ(longName.size(), 50);
    ProductData data;
    data.add(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), 12500);
    data.add(QStringLiteral("手机"), astral, ligatures, 1);
    data.add(QStringLiteral("手机"), emoji, model, 1234567890123400);
    data.add(combining, QStringLiteral("华为"), longName, 1);
    data.addNumbered(40);
    data.open();
    PriceListReport form;
    form.QRLabel1->setText(QStringLiteral("XSCK20261216-1 工金日户欠人"));
    form.xi1->setText(QStringLiteral("金额大写:壹佰贰拾伍元整"));
    form.xi2->setText(QStringLiteral("客户:欠款人"));
    // A character that draws no glyph does not put the mend off the rest of its page.
    form.xi3->setText(QString::fromUtf8("联系方式\u00AD\U00020BB7"));
    form.report().setDataSource(&data.source());
    const RenderedReport pages = form.Render(PrintedAt);
    ASSERT_EQ(pages.pageCount(), 2);
    const QStringList expected = {
        QString::fromUtf8("联系方式\U00020BB7"),
        QStringLiteral("XSCK20261216-1 工金日户欠人"),
        QStringLiteral("N95"),
        ligatures,
        astral,
        emoji,
        combining.normalized(QString::NormalizationForm_C),
        model,
        longName,
        QStringLiteral("123456789012.34"),
        QStringLiteral("金额大写:壹佰贰拾伍元整"),
        QStringLiteral("客户:欠款人"),
        QStringLiteral("2024-03-05 09:07:30"),
        QStringLiteral("型号0040"),
        QStringLiteral("第2页 共2页"),
    };
    QStringList printed;
    for (const ReportPage& page : pages.pages) {
        for (const ReportItem& item : page.items) {
            if (item.kind == ItemKind::Text) {
                printed << unbroken(item);
            }
        }
    }
    const QString shown = squashed(printed.join(QString())).remove(QChar(0x00AD));
    for (const QString& text : expected) {
        EXPECT_TRUE(shown.contains(squashed(text))) << text.toStdString();
    }
    EXPECT_FALSE(shown.contains(u'…'));

    QTemporaryDir dir;
    const QStringList files = WriteBothPdfFiles(form.report(), pages, QDir(dir.path()));
    ASSERT_EQ(files.size(), 2);
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const std::optional<QString> text = PdfTextOf(path, PdfTextOrder::Drawn);
        if (!text) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        const QString read = squashed(*text);
        for (const QString& want : expected) {
            EXPECT_TRUE(read.contains(squashed(want))) << want.toStdString() << "\n"
                                                       << text->toStdString();
        }
        EXPECT_EQ(PdfProblemsOf(path).value_or(QString()).toStdString(), "");
    }
}

// Texts print where the fitter measured them: every word a reader finds lies inside the box
// of the text it belongs to, whether the text printed in its own size, shrunk to the box's
// width, broken into lines or wrapped; in each alignment, weight and script. The boxes stand
// apart, so that a reader does not run the words of two boxes together.
TEST(ReportPdf, TextsPrintInsideTheirBoxes)
{
    struct Case {
        QString text;
        double width;
        TextStyle style;
    };
    const Case cases[] = {
        {QStringLiteral("短名称"), 40, {}},
        {QStringLiteral("华强北电子通讯器材批发零售"), 40, {}},
        {QStringLiteral("iPhone15 Pro Max 256G"), 30, {.align = TextAlign::Right}},
        {QStringLiteral("123456789012.3456"), 22, {.pointSize = 9, .align = TextAlign::Right}},
        {QStringLiteral("Wifi6 Office"), 30, {.bold = true, .align = TextAlign::Center}},
        {QString::fromUtf8("\U00020BB7野家通讯 金工日户"), 30, {}},
        {QStringLiteral("这是一段很长很长的商品名称放不进这个窄小的格子里面"), 24, {}},
        {QStringLiteral("华强北电子通讯器材批发零售商行 Wifi6"), 30, {.wordWrap = true}},
        {QStringLiteral("小店商品进价表"),
         80,
         {.pointSize = 16, .bold = true, .align = TextAlign::Center}},
    };
    Report report;
    report.title().setHeight(10.0 * std::size(cases));
    double top = 0;
    for (const Case& c : cases) {
        report.title().addLabel({20, top, c.width, 8}, c.text, c.style);
        top += 10;
    }
    const RenderedReport pages = report.render(PrintedAt);
    ASSERT_EQ(pages.pageCount(), 1);
    QTemporaryDir dir;
    const QStringList files = WriteBothPdfFiles(report, pages, QDir(dir.path()));
    ASSERT_EQ(files.size(), 2);
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const auto read = PdfWordsOf(path);
        if (!read) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        EXPECT_EQ(WordsOutsideTheirBoxes(pages, *read).join(u'\n').toStdString(), "");
        QString found;
        for (const std::vector<PdfWord>& page : *read) {
            for (const PdfWord& word : page) {
                found += word.text;
            }
        }
        for (const Case& c : cases) {
            EXPECT_TRUE(found.contains(squashed(c.text))) << c.text.toStdString();
        }
    }
}

namespace
{

// The page as pdftoppm draws it in grey at `dpi`: a pixel's darkness by row; empty where
// pdftoppm is not installed.
std::vector<QByteArray> greyPage(const QString& pdf, int dpi)
{
    const QString drawer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (drawer.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(drawer, {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), pdf});
    process.waitForFinished(60000);
    const QByteArray pgm = process.readAllStandardOutput();
    // "P5\nW H\n255\n" and the pixels
    const QList<QByteArray> head = pgm.left(64).split('\n');
    if (head.size() < 4 || head[0] != "P5") {
        return {};
    }
    const QList<QByteArray> size = head[1].split(' ');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    const qsizetype start = head[0].size() + head[1].size() + head[2].size() + 3;
    std::vector<QByteArray> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(pgm.mid(start + qsizetype(y) * width, width));
    }
    return rows;
}

// Dark pixels of a page within a rectangle of points from the page's top-left corner.
int inkIn(const std::vector<QByteArray>& page, const QRectF& points, int dpi)
{
    const double scale = dpi / 72.0;
    int ink = 0;
    const int bottom = std::min(int(page.size()), int(points.bottom() * scale));
    for (int y = std::max(0, int(points.top() * scale)); y < bottom; ++y) {
        const int right = std::min(int(page[std::size_t(y)].size()), int(points.right() * scale));
        for (int x = std::max(0, int(points.left() * scale)); x < right; ++x) {
            ink += quint8(page[std::size_t(y)][x]) < 128 ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

namespace
{

// A file's bytes; none where it cannot be read.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of an object's stream in a PDF file, as stored.
std::optional<QByteArray> streamOf(const QByteArray& pdf, const QString& number)
{
    const qsizetype object =
        pdf.indexOf(QByteArray(QByteArray("\n") + number.toLatin1() + " 0 obj"));
    const qsizetype start = pdf.indexOf("stream", object);
    const qsizetype end = pdf.indexOf("endstream", start);
    if (object < 0 || start < 0 || end < 0) {
        return std::nullopt;
    }
    const qsizetype data = start + (pdf[start + 6] == '\r' ? 8 : 7);
    return pdf.mid(data, end - data);
}

// The page content streams of a PDF file, inflated, in page order.
std::vector<QByteArray> pageContents(const QString& path)
{
    const QByteArray pdf = fileBytes(path);
    std::vector<QByteArray> contents;
    // Only a page's dictionary names contents; the writer writes its pages in order.
    static const QRegularExpression page(QStringLiteral("/Contents (\\d+) 0 R"));
    QStringList numbers;
    for (const QRegularExpressionMatch& m : page.globalMatch(QString::fromLatin1(pdf))) {
        numbers.append(m.captured(1));
    }
    for (const QString& number : numbers) {
        const std::optional<QByteArray> stream = streamOf(pdf, number);
        if (!stream) {
            return {};
        }
        // qUncompress takes the zlib stream after the size it expects.
        contents.push_back(qUncompress(QByteArray::fromHex("00100000") + *stream));
    }
    return contents;
}

// How often an operator stands in a content stream.
int operatorCount(const QByteArray& content, const QByteArray& op)
{
    int count = 0;
    for (const QByteArray& token : content.simplified().split(' ')) {
        count += token == op ? 1 : 0;
    }
    return count;
}

} // namespace

// The rules of a framed list, some 1,500 a page, are stroked as one path a pen width: the PDF
// page holds one stroke for each, and every rule the page model holds is drawn.
TEST(ReportPdf, AFramedPagesRulesAreOneStrokeAPen)
{
    ProductData data;
    data.addNumbered(60);
    data.open();
    Report report;
    report.setDataSource(&data.source());
    report.title().setHeight(12);
    report.title().addLine(QLineF(0, 10, 190, 10), 0.5);
    report.title().addBox(QRectF(150, 1, 40, 8), 0.5);
    report.columnHeader().setHeight(7);
    report.detail().setHeight(6);
    AddReportColumns(report,
                     {{QStringLiteral("型号"), QStringLiteral("xh"), 50},
                      {QStringLiteral("品牌"), QStringLiteral("pp"), 40},
                      {QStringLiteral("类别"), QStringLiteral("lb"), 40},
                      {QStringLiteral("单位"), QStringLiteral("dw"), 20},
                      {QStringLiteral("进价"), QStringLiteral("jj"), 40, TextAlign::Right}},
                     FramedColumnStyles(9));
    const RenderedReport pages = report.render(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    ASSERT_GE(pages.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("列表.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, pdf));

    const std::vector<QByteArray> contents = pageContents(pdf);
    ASSERT_EQ(int(contents.size()), pages.pageCount());
    for (int p = 0; p < pages.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        std::vector<double> pens;
        int rules = 0;
        for (const ReportItem& item : pages.pages[std::size_t(p)].items) {
            if (item.kind != ItemKind::Text) {
                ++rules;
                if (std::find(pens.begin(), pens.end(), item.penWidth) == pens.end()) {
                    pens.push_back(item.penWidth);
                }
            }
        }
        EXPECT_GT(rules, 100);
        EXPECT_EQ(operatorCount(contents[std::size_t(p)], "S"), int(pens.size()));
    }

    constexpr int Dpi = 150;
    constexpr double PointsPerMm = 72.0 / 25.4;
    const std::vector<QByteArray> grey = greyPage(pdf, Dpi);
    if (grey.empty()) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    const QPointF margin(10, 10);
    int undrawn = 0;
    for (const ReportItem& item : pages.page(1).items) {
        if (item.kind == ItemKind::Text) {
            continue;
        }
        // Each end and the middle of a rule (each side of a box) is ink.
        const QRectF r = item.rect.translated(margin);
        std::vector<QLineF> sides;
        if (item.kind == ItemKind::Line) {
            sides = {QLineF(r.topLeft(), r.bottomRight())};
        } else {
            sides = {QLineF(r.topLeft(), r.topRight()), QLineF(r.bottomLeft(), r.bottomRight()),
                     QLineF(r.topLeft(), r.bottomLeft()), QLineF(r.topRight(), r.bottomRight())};
        }
        for (const QLineF& side : sides) {
            for (const double at : {0.1, 0.5, 0.9}) {
                const QPointF mm = side.pointAt(at);
                const QRectF spot(mm * PointsPerMm - QPointF(1, 1), QSizeF(2, 2));
                undrawn += inkIn(grey, spot, Dpi) > 0 ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(undrawn, 0);
}

namespace
{

// One A4 page of the items, in the margins of a list.
RenderedReport a4PageOf(std::vector<ReportItem> items)
{
    RenderedReport pages;
    pages.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    ReportPage page;
    page.number = 1;
    page.items = std::move(items);
    pages.pages.push_back(std::move(page));
    return pages;
}

} // namespace

// Paper and PDF place a text alike, from the one text layout: every word a reader finds in
// the printer's file and in the PDF file lies on a line where the layout put it. A text
// wider or taller than its box prints whole, past its box, on both.
TEST(ReportPdf, BothPaintersDrawTheOneLayoutOverflowWhole)
{
    struct Case {
        QString text;
        QSizeF box;
        TextStyle style;
        bool overflows;
    };
    const Case cases[] = {
        {QStringLiteral("短名称"), {40, 8}, {}, false},
        {QStringLiteral("iPhone15 Pro Max 256G"), {50, 8}, {.align = TextAlign::Right}, false},
        {QStringLiteral("Wifi6 Office"),
         {40, 8},
         {.bold = true, .align = TextAlign::Center},
         false},
        {QStringLiteral("华强北电子\n通讯器材批发"), {30, 12}, {.pointSize = 9}, false},
        {QStringLiteral("华强北电子\n通讯器材\n批发零售"), {30, 14}, {.wordWrap = true}, false},
        {QStringLiteral("123456789012.3456"),
         {6, 8},
         {.pointSize = 9, .align = TextAlign::Right},
         true},
        {QStringLiteral("华强北电子通讯器材批发零售商行"), {10, 8}, {}, true},
        {QStringLiteral("Wifi6 Office 路由器"), {8, 8}, {.align = TextAlign::Center}, true},
        {QStringLiteral("第一行\n第二行\n第三行"), {30, 3}, {.wordWrap = true}, true},
    };
    std::vector<ReportItem> items;
    double top = 5;
    for (const Case& c : cases) {
        items.push_back(ReportItem{ItemKind::Text, BandKind::Title, 0, 0,
                                   QRectF(QPointF(60, top), c.box), c.text, c.style, 0.0});
        top += c.box.height() + 15;
    }
    const RenderedReport pages = a4PageOf(std::move(items));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("导出.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, pdf));
    const QString paper = dir.filePath(QStringLiteral("打印机.pdf"));
    {
        QPdfWriter writer(paper);
        writer.setPageLayout(pages.pageLayout);
        QPainter painter(&writer);
        paintReportPages(painter, writer, pages);
    }

    constexpr double PointsPerMm = 72.0 / 25.4;
    constexpr int Dpi = 150;
    const QPointF margin(10 * PointsPerMm, 10 * PointsPerMm);
    ReportTextLayout layout;
    for (const QString& path : {pdf, paper}) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const auto words = PdfWordsOf(path);
        const std::vector<QByteArray> grey = greyPage(path, Dpi);
        if (!words || grey.empty()) {
            GTEST_SKIP() << "pdftotext or pdftoppm is not installed";
        }
        ASSERT_EQ(words->size(), 1u);
        QStringList misplaced;
        for (const ReportItem& item : pages.pages.front().items) {
            const Case& c = cases[&item - pages.pages.front().items.data()];
            const LaidText laid = layout.lay(item);
            const double ascent = QFontMetricsF(laid.font).ascent() * MillimetresPerMeasuringPixel;
            QRectF extent;
            QString found;
            for (const LaidTextLine& line : laid.lines) {
                // Where the layout puts the line, in points of the page.
                const QRectF at(
                    margin + QPointF(line.baselineStart.x(), line.baselineStart.y() - ascent) *
                                 PointsPerMm,
                    QSizeF(line.width, ascent) * PointsPerMm);
                extent = extent.united(at);
                for (const PdfWord& word : words->front()) {
                    const double middle = word.box.center().y();
                    if (middle < at.top() || middle > at.bottom() + 1 ||
                        word.box.right() < at.left() || word.box.left() > at.right()) {
                        continue;
                    }
                    found += word.text;
                    if (word.box.left() < at.left() - 0.5 || word.box.right() > at.right() + 0.5) {
                        misplaced << QStringLiteral("\"%1\" at %2..%3 pt, laid at %4..%5 pt")
                                         .arg(word.text)
                                         .arg(word.box.left())
                                         .arg(word.box.right())
                                         .arg(at.left())
                                         .arg(at.right());
                    }
                }
            }
            // Qt's writer names some ideographs by the radicals their glyphs stand for.
            EXPECT_EQ(found.normalized(QString::NormalizationForm_KC).toStdString(),
                      squashed(c.text).toStdString());
            // Ink where the layout puts the lines, and past the box where they overflow it.
            // (a point round it, for the pixels its edges cut)
            const QRectF box =
                QRectF(margin + item.rect.topLeft() * PointsPerMm, item.rect.size() * PointsPerMm)
                    .adjusted(-1, -1, 1, 1);
            EXPECT_GT(inkIn(grey, extent, Dpi), 0) << c.text.toStdString();
            const int inkPast =
                inkIn(grey, extent, Dpi) - inkIn(grey, box.intersected(extent), Dpi);
            if (c.overflows) {
                EXPECT_GT(inkPast, 0) << c.text.toStdString() << " is cut at its box";
            }
        }
        EXPECT_EQ(misplaced.join(u'\n').toStdString(), "");
    }
}

namespace
{

// A font a PDF file embeds: its name, and the bytes of its program as stored.
struct EmbeddedFont {
    QString name;
    qsizetype bytes = 0;
};

std::vector<EmbeddedFont> embeddedFonts(const QString& path)
{
    const QByteArray pdf = fileBytes(path);
    std::vector<EmbeddedFont> fonts;
    static const QRegularExpression descriptor(
        QStringLiteral("/FontName /(\\S+)[^>]*?/FontFile[23]? (\\d+) 0 R"),
        QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : descriptor.globalMatch(QString::fromLatin1(pdf))) {
        const std::optional<QByteArray> program = streamOf(pdf, m.captured(2));
        fonts.push_back(EmbeddedFont{m.captured(1), program ? program->size() : -1});
    }
    return fonts;
}

class CutLeavingOut
{
public:
    explicit CutLeavingOut(char32_t character) { SetPdfCutLeavesOut(character); }
    ~CutLeavingOut() { SetPdfCutLeavesOut(0); }
    CutLeavingOut(const CutLeavingOut&) = delete;
    CutLeavingOut& operator=(const CutLeavingOut&) = delete;
};

} // namespace

// A file embeds each font as the glyphs it shows, whatever glyphs share parts of their
// outlines ("L" and "I" do, in the CJK fonts): a page of a few words takes a few kilobytes of
// font, not the megabyte of the font's every shared part. A glyph the cut lacks is drawn in
// the whole font; either way a reader finds every text.
TEST(ReportPdf, AFileEmbedsItsFontsCutToTheGlyphsItShows)
{
    const QStringList texts = {QStringLiteral("LIST 销售分析"),
                               QStringLiteral("iPhone15 Pro Max 256G"),
                               QStringLiteral("合计 LI 1,234.50")};
    std::vector<ReportItem> items;
    double top = 5;
    for (const QString& text : texts) {
        for (const bool bold : {false, true}) {
            items.push_back(ReportItem{ItemKind::Text,
                                       BandKind::Detail,
                                       0,
                                       0,
                                       QRectF(QPointF(bold ? 100 : 10, top), QSizeF(80, 8)),
                                       text,
                                       {.bold = bold},
                                       0.0});
        }
        top += 12;
    }
    const RenderedReport pages = a4PageOf(std::move(items));
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("短.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, cut));
    const QString partly = dir.filePath(QStringLiteral("部分.pdf"));
    {
        const CutLeavingOut leaving(U'析');
        ASSERT_TRUE(writeReportPdf(pages, partly));
    }

    const std::vector<EmbeddedFont> fonts = embeddedFonts(cut);
    ASSERT_EQ(fonts.size(), 2u);
    static const QRegularExpression subsetName(
        QStringLiteral("^[A-Z]{6}\\+NotoSansCJKsc-(Regular|Bold)$"));
    for (const EmbeddedFont& font : fonts) {
        EXPECT_TRUE(subsetName.match(font.name).hasMatch()) << font.name.toStdString();
        EXPECT_GT(font.bytes, 0);
        EXPECT_LT(font.bytes, 40000) << font.name.toStdString();
    }
    // The lines with the glyph left out are drawn in the whole font, embedded beside the cut.
    QStringList names;
    for (const EmbeddedFont& font : embeddedFonts(partly)) {
        names << font.name.mid(7);
    }
    names.sort();
    EXPECT_EQ(names.join(u' ').toStdString(),
              "NotoSansCJKsc-Bold NotoSansCJKsc-Bold NotoSansCJKsc-Regular NotoSansCJKsc-Regular");

    for (const QString& path : {cut, partly}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(PdfProblemsOf(path).value_or(QString()).toStdString(), "");
        const std::optional<QString> read = PdfTextOf(path, PdfTextOrder::Drawn);
        if (!read) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        for (const QString& text : texts) {
            EXPECT_EQ(read->count(text), 2) << text.toStdString() << "\n" << read->toStdString();
        }
    }
}

// Rules on one line whose places differ in their last bits (ends summed from other widths)
// are drawn each: a rule between two others of the line is never taken into a far one.
TEST(ReportPdf, RulesAHairApartOnOneLineAreEachDrawn)
{
    constexpr double Line = 20;   // mm
    constexpr double Hair = 1e-9; // mm
    const std::pair<double, double> spans[] = {{10, 20}, {50, 60}};
    std::vector<ReportItem> items;
    for (const auto& [from, to] : spans) {
        items.push_back(ReportItem{ItemKind::Line,
                                   BandKind::Detail,
                                   0,
                                   0,
                                   QRectF(QPointF(from, Line), QPointF(to, Line)),
                                   {},
                                   {},
                                   0.3});
    }
    items.push_back(ReportItem{ItemKind::Line,
                               BandKind::Detail,
                               0,
                               0,
                               QRectF(QPointF(30, Line + Hair), QPointF(45, Line + Hair)),
                               {},
                               {},
                               0.3});
    const RenderedReport pages = a4PageOf(items);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("横线.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, pdf));

    constexpr int Dpi = 150;
    constexpr double PointsPerMm = 72.0 / 25.4;
    const std::vector<QByteArray> grey = greyPage(pdf, Dpi);
    if (grey.empty()) {
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    const QPointF margin(10, 10);
    for (const ReportItem& item : items) {
        const QPointF middle = item.rect.center() + margin;
        SCOPED_TRACE(middle.x());
        EXPECT_GT(inkIn(grey, QRectF(middle * PointsPerMm - QPointF(1, 1), QSizeF(2, 2)), Dpi), 0);
    }
    // Nothing drawn where no rule is.
    const QPointF gap = QPointF(25, Line) + margin;
    EXPECT_EQ(inkIn(grey, QRectF(gap * PointsPerMm - QPointF(1, 1), QSizeF(2, 2)), Dpi), 0);
}
