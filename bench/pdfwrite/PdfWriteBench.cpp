// Times writing one page model as a PDF file by the program's writer beside Qt's own PDF
// writer painting the same pages through QPainter: one page, 40 pages and a list of
// 20,000 rows, each the median of its rounds, with the bytes each file takes a page. Both
// files must hold the page model's texts: read back by pdftotext where it is installed,
// else both must hold the model's pages.
//
//   bench_pdfwrite [folder]   writes its files into folder (default: the temporary folder)
//   bench_pdfwrite --small   once at a small size in a temporary folder, for the outcome only

#include "BenchKit.h"

#include "report/ReportOutput.h"
#include "report/ReportPages.h"
#include "report/ReportText.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr double Body = 190.0; // mm: A4 with 10 mm margins
constexpr double BodyHeight = 277.0;
constexpr double RowHeight = 6.0;
constexpr int RowsPerPage = 40;

struct Column {
    QString title;
    double width;
    TextAlign align;
};

const std::vector<Column>& columns()
{
    static const std::vector<Column> all = {
        {QStringLiteral("名称+型号"), 52, TextAlign::Left},
        {QStringLiteral("串号"), 36, TextAlign::Left},
        {QStringLiteral("仓库"), 20, TextAlign::Left},
        {QStringLiteral("数量"), 16, TextAlign::Right},
        {QStringLiteral("单价"), 30, TextAlign::Right},
        {QStringLiteral("销售额"), 36, TextAlign::Right},
    };
    return all;
}

QString cellOf(int row, std::size_t column)
{
    static const QStringList names = {
        QStringLiteral("诺基亚 N95 黑色"), QStringLiteral("iPhone15 Pro Max 256G"),
        QStringLiteral("华为 Mate60 Pro 雅川青"), QStringLiteral("Wifi6 Office 路由器"),
        QStringLiteral("小米14 Ultra 钛金属")};
    static const QStringList warehouses = {QStringLiteral("一号仓"), QStringLiteral("二号仓"),
                                           QStringLiteral("三号仓")};
    switch (column) {
    case 0:
        return names[row % names.size()];
    case 1:
        return QStringLiteral("86%1").arg(qlonglong(row) * 7919 % 10000000000000LL, 13, 10,
                                          QLatin1Char('0'));
    case 2:
        return warehouses[row % warehouses.size()];
    case 3:
        return QString::number(1 + row % 5);
    case 4:
        return QStringLiteral("%1.00").arg(899 + row % 7000);
    default:
        return QStringLiteral("%1.50").arg((899 + row % 7000) * (1 + row % 5));
    }
}

// A list's pages as the report engine lays them out: a title on the first page, the
// column header on each, 40 detail rows of six fitted texts over their rules, and a page
// footer with the page number.
RenderedReport listOf(int rows)
{
    RenderedReport report;
    report.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    report.documentName = QStringLiteral("销售分析");
    ReportTextFitter fitter;
    const int pages = std::max(1, (rows + RowsPerPage - 1) / RowsPerPage);
    int row = 0;
    for (int p = 1; p <= pages; ++p) {
        ReportPage page;
        page.number = p;
        const auto text = [&page, &fitter](const QRectF& box, const QString& words,
                                           const TextStyle& style, BandKind band) {
            const FittedText fitted = fitter.fit(words, style, box.size());
            page.items.push_back(
                ReportItem{ItemKind::Text, band, 0, 0, box, fitted.text, fitted.style, 0.0});
        };
        double top = 0;
        if (p == 1) {
            text({0, 0, Body, 10}, QStringLiteral("华强通讯销售分析表"),
                 {.pointSize = 16, .bold = true, .align = TextAlign::Center}, BandKind::Title);
            top = 12;
        }
        double left = 0;
        for (const Column& c : columns()) {
            text({left, top, c.width, RowHeight}, c.title,
                 {.pointSize = 9, .bold = true, .align = c.align}, BandKind::ColumnHeader);
            left += c.width;
        }
        top += RowHeight;
        for (int r = 0; r < RowsPerPage && row < rows; ++r, ++row) {
            left = 0;
            for (std::size_t c = 0; c < columns().size(); ++c) {
                text({left, top, columns()[c].width, RowHeight}, cellOf(row, c),
                     {.pointSize = 9, .align = columns()[c].align}, BandKind::Detail);
                left += columns()[c].width;
            }
            top += RowHeight;
            page.items.push_back(ReportItem{
                ItemKind::Line, BandKind::Detail, 0, 0, QRectF(0, top, Body, 0), {}, {}, 0.1});
        }
        text({0, BodyHeight - 5, 60, 5}, QStringLiteral("第%1页 共%2页").arg(p).arg(pages), {},
             BandKind::PageFooter);
        report.pages.push_back(std::move(page));
    }
    return report;
}

bool writeByQt(const RenderedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(report.pageLayout);
    writer.setTitle(report.documentName);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    paintReportPages(painter, writer, report);
    return painter.end();
}

// Texts as compared: without white space, in their compatibility forms (a reader may give
// an ideograph as the radical its glyph stands for).
QString comparable(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// What pdftotext reads out of a file, nullopt where it is not installed.
std::optional<QString> readBack(const QString& path)
{
    const QString extractor = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (extractor.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(extractor, {QStringLiteral("-raw"), path, QStringLiteral("-")});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pagesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// True when the file holds the model's texts in the order they were drawn.
bool holdsTheTexts(const RenderedReport& report, const QString& path)
{
    const std::optional<QString> read = readBack(path);
    if (!read) {
        return pagesOf(path) == report.pageCount();
    }
    const QString want = comparable(report.texts().join(QString()));
    const QString got = comparable(*read);
    // Qt's writer may name an ideograph by a radical beyond those the compatibility forms
    // map back: such a radical stands for the ideograph its glyph is.
    const auto alike = [](QChar r, QChar d) {
        return r == d ||
               (r.unicode() >= 0x2E80 && r.unicode() <= 0x2EFF && d.script() == QChar::Script_Han);
    };
    qsizetype at = 0;
    while (at < want.size() && at < got.size() && alike(got[at], want[at])) {
        ++at;
    }
    if (at < want.size() || at < got.size()) {
        std::fprintf(stderr, "%s differs from the page model at %lld: \"%s\" against \"%s\"\n",
                     qPrintable(QFileInfo(path).fileName()), qlonglong(at),
                     qPrintable(got.mid(at, 20)), qPrintable(want.mid(at, 20)));
        return false;
    }
    return true;
}

struct Run {
    const char* what;
    int rows;
    int rounds;
    double goal;
};

bool measure(const Run& run, const QDir& folder)
{
    const RenderedReport report = listOf(run.rows);
    const QString ours = folder.filePath(QStringLiteral("cairo.pdf"));
    const QString plain = folder.filePath(QStringLiteral("qt.pdf"));
    std::vector<double> oursMs;
    std::vector<double> plainMs;
    bool written = true;
    QElapsedTimer timer;
    // Fonts loaded and looked up once, before either side is timed.
    writeReportPdf(listOf(1), ours);
    writeByQt(listOf(1), plain);
    for (int round = 0; round < run.rounds; ++round) {
        timer.start();
        written = bool(writeReportPdf(report, ours)) && written;
        oursMs.push_back(Lap(timer));
        written = writeByQt(report, plain) && written;
        plainMs.push_back(Lap(timer));
    }
    const bool same = written && holdsTheTexts(report, ours) && holdsTheTexts(report, plain);
    const double pages = report.pageCount();
    std::printf("pdf write, %s (%d pages): cairo %.1f ms, Qt's writer %.1f ms; bytes a page: "
                "cairo %.0f, Qt's writer %.0f\n",
                run.what, report.pageCount(), Median(oursMs), Median(plainMs),
                double(QFileInfo(ours).size()) / pages, double(QFileInfo(plain).size()) / pages);
    PrintRatio(std::string("pdf write ") + run.what, Median(oursMs), Median(plainMs), run.goal);
    QFile::remove(ours);
    QFile::remove(plain);
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir folder(BenchFolder(QStringLiteral("quendra-bench-pdfwrite")));
    const int rounds = BenchSize(9, 1);
    const Run runs[] = {
        {"1 page", RowsPerPage, rounds, 4.0},
        {"40 pages", 40 * RowsPerPage, rounds, 1.5},
        {"20,000-row list", BenchSize(20000, 400), BenchSize(3, 1), 1.5},
    };
    bool same = true;
    for (const Run& run : runs) {
        same = measure(run, folder) && same;
    }
    return same ? 0 : 1;
}
