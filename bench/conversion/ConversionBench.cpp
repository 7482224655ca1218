// Times the conversion at open of a file of the build before the record of handset
// events: 20,000 handsets received by receipts, half of them sold, against the same file
// with as many handsets more put in by direct stock-in (every one under the one number
// direct stock-in gives, half of them sold too). The record is built per handset from its
// documents, so the time per handset must stay about the same whatever the number of
// direct entries: at most twice. Both files must give the received handsets the same
// record, and every directly entered handset its own events.
//
//   bench_conversion [folder]   generate the two files (once) into folder, then run
//   bench_conversion --small    once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"

#include "core/FileFormat.h"
#include "core/FreshDatabase.h"
#include "core/HandsetRecord.h"

#include "data/Connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <cstdio>
#include <string>

namespace
{

const QString Warehouse = QStringLiteral("一号仓");
const QString Supplier = QStringLiteral("甲供应商");
const QString Customer = QStringLiteral("甲客户");
const QString Handler = QStringLiteral("李明");
const int LinesPerDocument = 100;

// Handsets received (400 in a small run); the file with direct entries has as many more.
int handsets()
{
    return BenchSize(20000, 400);
}

QString dateOf(int i)
{
    return QStringLiteral("2024-%1-%2")
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

// A handset in stock or sold: its serial row, its stock row while in stock, and the sale's
// line under a sales header of every hundred.
void handset(Connection& c, const QString& code, const QString& arrival, const QString& word, int i,
             int& sales)
{
    const bool sold = i % 2 == 1;
    QString state = word + u'(' + Warehouse + u')';
    QString number = arrival;
    if (sold) {
        const QString sale = QStringLiteral("XSCK-%1").arg(sales / LinesPerDocument);
        if (sales % LinesPerDocument == 0) {
            c.execute(QStringLiteral("INSERT INTO xszwz (dh, kdrq, ck, kh, sh) VALUES (?, ?, ?, "
                                     "?, ?)"),
                      {sale, dateOf(i + 1), Warehouse, Customer, Handler});
        }
        ++sales;
        c.execute(QStringLiteral("INSERT INTO xszwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, "
                                 "zk, bj, ghs, ydh) VALUES (?, ?, 'N95', '手机', '诺基亚', '黑色', "
                                 "'标配', '台', 1, 15000000, 15000000, 100, 'yz', ?, ?)"),
                  {sale, code, Supplier, arrival});
        state = QStringLiteral("销售出库(") + Warehouse + u')';
        number = sale;
    } else {
        c.execute(QStringLiteral("INSERT INTO kcfx (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, "
                                 "zk, ck, ghs, kdrq, jsr) VALUES (?, ?, 'N95', '手机', '诺基亚', "
                                 "'黑色', '标配', '台', 1, 10000000, 10000000, 100, ?, ?, ?, ?)"),
                  {arrival, code, Warehouse, Supplier, dateOf(i), Handler});
    }
    c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, pz, ghs, ch, kdrq, jsr, xzzt, dh) "
                             "VALUES ('N95', '手机', '诺基亚', '黑色', '标配', ?, ?, ?, ?, ?, ?)"),
              {Supplier, code, dateOf(i), Handler, state, number});
}

// The file as this build keeps it, with or without the direct entries; each run's copy
// is then made a file of the build before (no record, its format).
void generate(const QString& path, const QByteArray& key, bool direct)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Connection c;
    c.open(path, key);
    Transaction t(c);
    int sales = 0;
    for (int i = 0; i < handsets(); ++i) {
        const QString receipt = QStringLiteral("CGRK-%1").arg(i / LinesPerDocument);
        if (i % LinesPerDocument == 0) {
            c.execute(QStringLiteral("INSERT INTO cgzwz (dh, kdrq, ck, ghs, sh) VALUES (?, ?, ?, "
                                     "?, ?)"),
                      {receipt, dateOf(i), Warehouse, Supplier, Handler});
        }
        const QString code = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO cgzwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, "
                                 "zk, bj) VALUES (?, ?, 'N95', '手机', '诺基亚', '黑色', '标配', "
                                 "'台', 1, 10000000, 10000000, 100, 'yz')"),
                  {receipt, code});
        handset(c, code, receipt, QStringLiteral("采购入库"), i, sales);
    }
    for (int i = 0; direct && i < handsets(); ++i) {
        const QString code = QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO cgfx (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, "
                                 "zk, ck, ghs, kdrq, jsr) VALUES (?, ?, 'N95', '手机', '诺基亚', "
                                 "'黑色', '标配', '台', 1, 10000000, 10000000, 100, ?, ?, ?, ?)"),
                  {DirectStockInNumber.toString(), code, Warehouse, Supplier, dateOf(i), Handler});
        handset(c, code, DirectStockInNumber.toString(), QStringLiteral("直接入库"), i, sales);
    }
    t.commit();
}

BenchFile benchFile(const QString& folder, bool direct)
{
    const QString name = QStringLiteral("conversion-%1-%2.mdb")
                             .arg(direct ? QStringLiteral("direct") : QStringLiteral("received"))
                             .arg(handsets());
    return PrepareBenchFile(
        folder, name,
        {direct ? "conversion with direct entries" : "conversion without direct entries",
         [direct](const QString& path, const QByteArray& key) { generate(path, key, direct); }});
}

// Converts a fresh copy of the file as the build before left it; the milliseconds.
double convert(const BenchFile& file, const QString& work)
{
    FreshCopy(file.path, work, file.key, [](Connection& c) {
        c.execute(QStringLiteral("DROP TABLE IF EXISTS chsj"));
        c.execute(QStringLiteral("PRAGMA user_version = 1"));
    });
    Connection c;
    c.open(work, file.key);
    QElapsedTimer timer;
    timer.start();
    ConvertOlderFile(c);
    return Lap(timer);
}

std::vector<QString> received(const QString& path, const QByteArray& key)
{
    return Outcome(
        path, key,
        {{QStringLiteral("chsj"), QStringLiteral("WHERE ch LIKE 'R%' ORDER BY id"), {}}});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-conversion"));
    const BenchFile with = benchFile(folder, true);
    const BenchFile without = benchFile(folder, false);
    const QString work = QDir(folder).filePath(QStringLiteral("conversion-work.mdb"));
    std::vector<double> withMs, withoutMs;
    std::vector<QString> withOutcome, withoutOutcome;
    qlonglong directEvents = 0;
    for (int round = 0; round < BenchSize(3, 1); ++round) {
        withMs.push_back(convert(with, work));
        withOutcome = received(work, with.key);
        {
            Connection c;
            c.open(work, with.key);
            directEvents = c.scalar(QStringLiteral("SELECT count(*) FROM chsj WHERE ch LIKE 'D%'"))
                               .toLongLong();
        }
        withoutMs.push_back(convert(without, work));
        withoutOutcome = received(work, without.key);
    }
    QFile::remove(work);
    const double perWith = Median(withMs) / (2.0 * handsets());
    const double perWithout = Median(withoutMs) / double(handsets());
    std::printf("conversion, %d handsets and %d direct entries: %.1f ms\n", handsets(), handsets(),
                Median(withMs));
    std::printf("conversion, %d handsets: %.1f ms\n", handsets(), Median(withoutMs));
    PrintRatio("conversion time per handset, with as many direct entries as received handsets "
               "vs without",
               perWith, perWithout, 2);
    // Each directly entered handset: its entry, and its sale for every other one.
    const qlonglong wanted = handsets() + handsets() / 2;
    if (directEvents != wanted) {
        std::fprintf(stderr, "direct entries recorded %lld events, not %lld\n", directEvents,
                     wanted);
        return 1;
    }
    return SameOutcome(withOutcome, withoutOutcome) ? 0 : 1;
}
