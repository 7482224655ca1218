// Times writing the pages the program prints as a PDF file, by the program's writer beside
// Qt's own PDF writer painting the same page model through QPainter: the sales list (a
// framed document list) and the sales analysis, each built by its form's own report code
// over rows of its table, at one page, 40 pages and 20,000 rows, each the median of its
// rounds, with the bytes each file takes a page. Both files must hold the page model's
// texts in its order: read back by pdftotext where it is installed (the program's file
// exactly; Qt's writer names some ideographs by others, so in its file an ideograph stands
// for any), else both must hold the model's pages. Without a display it runs on Qt's
// offscreen platform.
//
//   bench_pdfwrite [folder]   writes its files into folder (default: the temporary folder)
//   bench_pdfwrite --small   once at a small size in a temporary folder, for the outcome only

#include "BenchKit.h"

#include "sales/Unitdyxsfx1.h"
#include "sales/Unitdyxsz2.h"

#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "core/ShopReportHeader.h"

#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/Dataset.h"

#include "forms/Application.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportPages.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

const QDateTime PrintedAt(QDate(2026, 12, 16), QTime(9, 30, 5));

// The shop's lines, as the stored system information gives them.
ShopReportTexts shopTexts(const QString& reportWord)
{
    return ShopReportTexts{
        .title = QStringLiteral("华强北电子通讯器材商行") + reportWord,
        .xi1 = QStringLiteral("地址：深圳市福田区华强北路1002号"),
        .xi2 = QStringLiteral("联系人：陈晓东"),
        .xi3 = QStringLiteral("联系方式：0755-83260000"),
        .xi = {},
        .xi4 = {},
    };
}

const QStringList& models()
{
    static const QStringList all = {
        QStringLiteral("诺基亚 N95 黑色"),   QStringLiteral("iPhone15 Pro Max 256G"),
        QStringLiteral("华为 Mate60 Pro 雅川青"), QStringLiteral("Wifi6 Office 路由器"),
        QStringLiteral("小米14 Ultra 钛金属"), QStringLiteral("OPPO Reno11 5G"),
        QStringLiteral("vivo X100 16+512G")};
    return all;
}

const QStringList& brands()
{
    static const QStringList all = {QStringLiteral("诺基亚"), QStringLiteral("苹果"),
                                    QStringLiteral("华为"),   QStringLiteral("TP-LINK"),
                                    QStringLiteral("小米"),   QStringLiteral("OPPO"),
                                    QStringLiteral("vivo")};
    return all;
}

QString serialOf(int row)
{
    return QStringLiteral("86%1").arg(qlonglong(row) * 7919 % 10000000000000LL, 13, 10,
                                      QLatin1Char('0'));
}

QString dateOf(int row)
{
    return QDate(2026, 1, 1).addDays(row / 60 % 350).toString(QStringLiteral("yyyy-MM-dd"));
}

qlonglong priceOf(int row)
{
    return qlonglong(899 + row % 7000) * 10000 + (row % 3) * 5000;
}

// The rows of both prints in a fresh file of the program's tables: the sales analysis's
// handsets (xsfx) and the sales list's documents (xszwz).
void fillRows(Connection& c, int rows)
{
    Transaction transaction(c);
    for (int row = 0; row < rows; ++row) {
        const int kind = row % int(models().size());
        const int count = 1 + row % 3;
        const qlonglong price = priceOf(row);
        c.execute(QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, dw, lb, pp, ch, ck, kdrq, "
                                 "jsr, lr) VALUES (?1, ?2, ?3, ?4, ?5, '台', ?6, ?7, ?8, '一号仓', "
                                 "?9, '李明', ?10)"),
                  {QStringLiteral("XSCK%1-%2").arg(dateOf(row).remove(u'-')).arg(row % 60 + 1),
                   models()[kind], count, price, price * count,
                   kind == 3 ? QStringLiteral("网络设备") : QStringLiteral("手机"), brands()[kind],
                   serialOf(row), dateOf(row), price * count / 12});
        const qlonglong owed = price * count;
        const qlonglong paid = row % 4 == 0 ? owed / 2 : owed;
        c.execute(QStringLiteral("INSERT INTO xszwz (dh, kdrq, kh, ck, ygsk, yjsk, qk, sh, skfs) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
                  {QStringLiteral("XSCK%1-%2").arg(dateOf(row).remove(u'-')).arg(row % 60 + 1),
                   dateOf(row),
                   row % 5 == 0 ? QStringLiteral("华强北电子通讯器材批发零售商行")
                                : QStringLiteral("散客%1").arg(row % 97),
                   row % 2 ? QStringLiteral("一号仓") : QStringLiteral("二号仓"), owed, paid,
                   owed - paid, QStringLiteral("李明"),
                   paid == owed ? QStringLiteral("已结清") : QStringLiteral("欠款")});
    }
    transaction.commit();
}

// A print's rows: the first `rows` of its table, read as the data module reads them.
class PrintRows
{
public:
    PrintRows(Connection& c, const QString& datasetName)
    {
        const TableDef& table = *FindDataset(datasetName);
        m_dataset = std::make_unique<Dataset>(c, table.dataset, table.kind, table.table,
                                              table.fields);
        m_source = std::make_unique<DataSource>(m_dataset.get(), table.dataSource);
        m_table = table.table;
    }
    DataSource& source() { return *m_source; }
    void take(int rows)
    {
        m_dataset->reopenWith(QStringLiteral("SELECT * FROM ") + m_table +
                                  QStringLiteral(" ORDER BY id LIMIT ?1"),
                              {rows});
    }

private:
    std::unique_ptr<Dataset> m_dataset;
    std::unique_ptr<DataSource> m_source;
    QString m_table;
};

// A print as its handler fills it before the preview, over the first rows of its table.
struct Print {
    const char* what;
    ReportForm& form;
    PrintRows& table;

    RenderedReport pages(int rows)
    {
        table.take(rows);
        return form.Render(PrintedAt);
    }

    // The rows whose print takes `pages` pages, its summary on the last: as many rows as
    // the first pages of the whole print hold, fewer where the summary would not fit.
    int rowsFor(int pages, const RenderedReport& whole)
    {
        int rows = 0;
        for (int p = 0; p < pages && p < whole.pageCount(); ++p) {
            rows += whole.pages[std::size_t(p)].bandCount(BandKind::Detail);
        }
        while (rows > 1 && this->pages(rows).pageCount() > pages) {
            --rows;
        }
        return rows;
    }
};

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
    if (!painter.end()) {
        return false;
    }
    // The program's own save syncs the file before it takes its name; so does this side.
    QFile written(path);
    return written.open(QIODevice::ReadWrite) && ::fsync(written.handle()) == 0;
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

// How a writer names the characters it drew: exactly, or (Qt's writer) an ideograph at times
// by another one or by a radical, where its font's tables lead it astray (户 read as 戶).
enum class Naming { Exact, IdeographsLoosely };

// True when the file holds the model's texts in the order they were drawn.
bool holdsTheTexts(const RenderedReport& report, const QString& path, Naming naming)
{
    const std::optional<QString> read = readBack(path);
    if (!read) {
        return pagesOf(path) == report.pageCount();
    }
    const QString want = comparable(report.texts().join(QString()));
    const QString got = comparable(*read);
    const auto alike = [naming](QChar r, QChar d) {
        const auto ideograph = [](QChar c) {
            return c.script() == QChar::Script_Han || (c.unicode() >= 0x2E80 && c.unicode() <= 0x2EFF);
        };
        return r == d || (naming == Naming::IdeographsLoosely && ideograph(r) && ideograph(d));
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
    std::string what;
    const RenderedReport& report;
    int rounds;
    double goal;
};

bool measure(const Run& run, const QDir& folder)
{
    const QString ours = folder.filePath(QStringLiteral("cairo.pdf"));
    const QString plain = folder.filePath(QStringLiteral("qt.pdf"));
    std::vector<double> oursMs;
    std::vector<double> plainMs;
    bool written = true;
    QElapsedTimer timer;
    for (int round = 0; round < run.rounds; ++round) {
        timer.start();
        written = bool(writeReportPdf(run.report, ours)) && written;
        oursMs.push_back(Lap(timer));
        written = writeByQt(run.report, plain) && written;
        plainMs.push_back(Lap(timer));
    }
    const bool same =
        written && holdsTheTexts(run.report, ours, Naming::Exact) &&
                      holdsTheTexts(run.report, plain, Naming::IdeographsLoosely);
    const double pages = run.report.pageCount();
    std::printf("pdf write, %s (%d pages): cairo %.1f ms, Qt's writer %.1f ms; bytes a page: "
                "cairo %.0f, Qt's writer %.0f\n",
                run.what.c_str(), run.report.pageCount(), Median(oursMs), Median(plainMs),
                double(QFileInfo(ours).size()) / pages, double(QFileInfo(plain).size()) / pages);
    std::fflush(stdout);
    PrintRatio("pdf write " + run.what, Median(oursMs), Median(plainMs), run.goal);
    QFile::remove(ours);
    QFile::remove(plain);
    return same;
}

// A benchmark runs where no display is: Qt's offscreen platform, unless the caller chose one.
void offscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
            qputenv("QT_QPA_FONTDIR", "/usr/share/fonts");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both writers draw in memory the process keeps as the programs keep it.
    KeepFreedMemoryForReuse();
    offscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    const QDir folder(BenchFolder(QStringLiteral("quendra-bench-pdfwrite")));
    QTemporaryDir own(folder.filePath(QStringLiteral("rows-XXXXXX")));
    if (!own.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QString file = QDir(own.path()).filePath(QStringLiteral("rows.db"));
    const QByteArray key = "bench-pdfwrite";
    CreateFreshDatabase(file, key, QStringLiteral("bench"));
    Connection connection;
    connection.open(file, key);
    const int allRows = BenchSize(20000, 400);
    fillRows(connection, allRows);

    PrintRows analysisRows(connection, QStringLiteral("AQxsfx1"));
    PrintRows listRows(connection, QStringLiteral("AQxszz"));
    TFdyxsfx1 analysis;
    analysis.report().setDataSource(&analysisRows.source());
    analysis.sl->setText(QStringLiteral("数量:") + QString::number(allRows * 2));
    analysis.je->setText(QStringLiteral("金额:98765432.50"));
    analysis.lr->setText(QStringLiteral("毛利润:8230452.71"));
    FillShopReportHeader(analysis.headerLabels(), shopTexts(QStringLiteral("销售分析报表")),
                         FooterKind::Full);
    TFdyxsz2 list;
    list.report().setDataSource(&listRows.source());
    list.ysk->setText(QStringLiteral("98765432.50"));
    list.yjk->setText(QStringLiteral("86419753.25"));
    list.qk->setText(QStringLiteral("12345679.25"));
    FillShopReportHeader({list.QRLabel1, list.xi1, list.xi2, list.xi3},
                         shopTexts(QStringLiteral("销售出库帐单")), FooterKind::Standard);

    Print prints[] = {{"sales list", list, listRows}, {"sales analysis", analysis, analysisRows}};
    const int rounds = BenchSize(7, 1);
    const int manyPages = BenchSize(40, 3);
    bool same = true;
    for (Print& print : prints) {
        const RenderedReport whole = print.pages(allRows);
        const RenderedReport one = print.pages(print.rowsFor(1, whole));
        const RenderedReport many = print.pages(print.rowsFor(manyPages, whole));
        // Fonts loaded and looked up once, before either side is timed.
        const QString warm = folder.filePath(QStringLiteral("warm.pdf"));
        writeReportPdf(one, warm);
        writeByQt(one, warm);
        QFile::remove(warm);
        const std::string what = print.what;
        const Run runs[] = {
            {what + ", 1 page", one, rounds, 2.5},
            {what + ", " + std::to_string(manyPages) + " pages", many, rounds, 1.5},
            {what + ", " + std::to_string(allRows) + " rows", whole, BenchSize(3, 1), 1.5},
        };
        for (const Run& run : runs) {
            same = measure(run, folder) && same;
        }
    }
    return same ? 0 : 1;
}
