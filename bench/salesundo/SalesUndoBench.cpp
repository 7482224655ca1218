// Times the undo of a 200-line sale on a shop's file of 100,000 handsets: 40,000 in stock,
// 60,000 sold by 600 earlier sales, 30,000 of those brought back by 300 sales returns
// (every handset with its serial row and its record of events). The sale, 200 handsets
// from stock, is committed through the sales steps on both sides (untimed); then every
// line is removed by its modify-save (the document layer's ModifySaveDocument with the
// sales steps), side by side with a plain program that runs the same statements through
// the engine's own calls (prepared once, bound, one transaction) on a copy of the same
// encrypted file with the same indexes. Each line asks whether a return holds it, which
// must not read every return line. Both sides must leave the same rows.
//
//   bench_salesundo [folder]   generate the file (once) into folder, then run
//   bench_salesundo --small    once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "PlainStatements.h"

#include "sales/SalesSteps.h"

#include "core/DocumentKinds.h"
#include "core/FreshDatabase.h"
#include "documents/DocumentProtocol.h"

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
const QString Number = QStringLiteral("XSCK20260601-B1");
const QString Date = QStringLiteral("2026-06-01");
const qlonglong Cost = 10000000;
const qlonglong Price = 15000000;
const int PerDocument = 100;
const char* const UndoStep = "undo of the sale";

// Handsets of the file (2,000 in a small run): the first 40% in stock, the rest sold,
// half of the sold ones returned.
int handsets()
{
    return BenchSize(100000, 2000);
}

int lines()
{
    return BenchSize(200, 20);
}

QString codeOf(int i)
{
    return QStringLiteral("IMEI%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString receiptOf(int i)
{
    return QStringLiteral("CGRK-%1").arg(i / PerDocument);
}

QString dateOf(int i)
{
    return QStringLiteral("2025-%1-%2")
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}

void record(Connection& c, const QString& code, int kind, const QString& dh, const QString& word,
            const QString& date)
{
    c.execute(QStringLiteral("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr, ghs) VALUES "
                             "(?, ?, ?, 0, ?, ?, ?, ?, ?)"),
              {code, kind, dh, word, Warehouse, date, Handler, kind == 0 ? Supplier : QString()});
}

void inStock(Connection& c, int i)
{
    c.execute(
        QStringLiteral("INSERT INTO kcfx (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, zk, "
                       "ck, ghs, kdrq, jsr, bz) VALUES (?, ?, 'N95', '手机', '诺基亚', '黑色', "
                       "'标配', '台', 1, ?, ?, 100, ?, ?, ?, ?, '')"),
        {receiptOf(i), codeOf(i), Cost, Cost, Warehouse, Supplier, dateOf(i), Handler});
}

// The shop's file: handsets received, sold and returned, as the layer leaves them.
void generate(const QString& path, const QByteArray& key)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Connection c;
    c.open(path, key);
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO kh (jc, bm) VALUES (?, 9999)"), {Customer});
    c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {Warehouse});
    c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {Handler});
    const int stocked = handsets() * 2 / 5;
    const int returnedTo = stocked + (handsets() - stocked) / 2;
    for (int i = 0; i < handsets(); ++i) {
        const QString ch = codeOf(i);
        record(c, ch, 0, receiptOf(i), QStringLiteral("采购入库"), dateOf(i));
        QString state = QStringLiteral("采购入库(一号仓)");
        QString dh = receiptOf(i);
        if (i >= stocked) {
            const int n = (i - stocked) / PerDocument;
            const QString sale = QStringLiteral("XSCK-%1").arg(n);
            if ((i - stocked) % PerDocument == 0) {
                c.execute(QStringLiteral("INSERT INTO xszwz (dh, kdrq, ck, kh, sh, skfs, tcbj) "
                                         "VALUES (?, ?, ?, ?, ?, '付讫', '否')"),
                          {sale, dateOf(i), Warehouse, Customer, Handler});
            }
            c.execute(
                QStringLiteral("INSERT INTO xszwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, "
                               "je, zk, bj, ghs, ydh, ykdrq, ysh, ydj, yzk, lr) VALUES (?, ?, "
                               "'N95', '手机', '诺基亚', '黑色', '标配', '台', 1, ?, ?, 100, "
                               "'yz', ?, ?, ?, ?, ?, 100, ?)"),
                {sale, ch, Price, Price, Supplier, receiptOf(i), dateOf(i), Handler, Cost,
                 Price - Cost});
            c.execute(QStringLiteral("INSERT INTO xsfx (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, "
                                     "je, zk, ck, kdrq, jsr, ghs, yghs, ydj, yzk, ydh, ykdrq, ysh, "
                                     "lr, tcbj) VALUES (?, ?, 'N95', '手机', '诺基亚', '黑色', "
                                     "'标配', '台', 1, ?, ?, 100, ?, ?, ?, ?, ?, ?, 100, ?, ?, ?, "
                                     "?, '否')"),
                      {sale, ch, Price, Price, Warehouse, dateOf(i), Handler, Customer, Supplier,
                       Cost, receiptOf(i), dateOf(i), Handler, Price - Cost});
            record(c, ch, 4, sale, QStringLiteral("销售出库"), dateOf(i));
            state = QStringLiteral("销售出库(一号仓)");
            dh = sale;
            if (i < returnedTo) {
                const QString back = QStringLiteral("XSTK-%1").arg(n);
                if ((i - stocked) % PerDocument == 0) {
                    c.execute(QStringLiteral("INSERT INTO xstkz (dh, kdrq, ck, kh, sh) VALUES (?, "
                                             "?, ?, ?, ?)"),
                              {back, dateOf(i), Warehouse, Customer, Handler});
                }
                c.execute(QStringLiteral("INSERT INTO xstkc (dh, ch, gg, lb, pp, ys, pz, dw, sl, "
                                         "dj, je, zk, bj, thbz, yxsdh, tcghs, tcdh, tcdj, tczk) "
                                         "VALUES (?, ?, 'N95', '手机', '诺基亚', '黑色', '标配', "
                                         "'台', 1, ?, ?, 100, 'yz', '仅退货', ?, ?, ?, ?, 100)"),
                          {back, ch, Price, Price, sale, Supplier, receiptOf(i), Cost});
                record(c, ch, 7, back, QStringLiteral("销售退回"), dateOf(i));
                state = QStringLiteral("销售退回(一号仓)");
                dh = back;
                inStock(c, i);
            }
        } else {
            inStock(c, i);
        }
        c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, pz, ghs, ch, kdrq, jsr, xzzt, "
                                 "dh) VALUES ('N95', '手机', '诺基亚', '黑色', '标配', ?, ?, ?, ?, "
                                 "?, ?)"),
                  {Supplier, ch, dateOf(i), Handler, state, dh});
    }
    t.commit();
}

qlonglong due()
{
    return Price * lines();
}

// A fresh copy with the sale committed through the sales steps: its first handsets in
// stock, sold as the line form enters them. Untimed on both sides.
qint64 prepareCopy(const BenchFile& file, const QString& work)
{
    FreshCopy(file.path, work, file.key);
    Connection c;
    c.open(work, file.key);
    for (int i = 0; i < lines(); ++i) {
        c.execute(QStringLiteral("INSERT INTO xszwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, dj, je, "
                                 "zk, bj, ghs, ydh, ykdrq, ysh, ydj, yzk, ybz, bz, lr) VALUES (?, "
                                 "?, 'N95', '手机', '诺基亚', '黑色', '标配', '台', 1, ?, ?, 100, "
                                 "'dz', ?, ?, ?, ?, ?, 100, '', '', ?)"),
                  {Number, codeOf(i), Price, Price, Supplier, receiptOf(i), dateOf(i), Handler,
                   Cost, Price - Cost});
    }
    DocumentHeader h;
    h.values = {{QStringLiteral("dh"), Number},
                {QStringLiteral("kdrq"), Date},
                {QStringLiteral("ck"), Warehouse},
                {QStringLiteral("kh"), Customer},
                {QStringLiteral("ybsk"), 0LL},
                {QStringLiteral("skrq"), Date},
                {QStringLiteral("skfs"), QStringLiteral("欠款")},
                {QStringLiteral("ygsk"), due()},
                {QStringLiteral("yjsk"), 0LL},
                {QStringLiteral("qk"), due()},
                {QStringLiteral("hjje"), due()},
                {QStringLiteral("zd"), QStringLiteral("系统管理员")},
                {QStringLiteral("sh"), Handler},
                {QStringLiteral("shje"), 0LL},
                {QStringLiteral("shuil"), 0.0},
                {QStringLiteral("sfkp"), QStringLiteral("否")},
                {QStringLiteral("zk"), 100.0},
                {QStringLiteral("tcbj"), QStringLiteral("否")}};
    SalesSteps steps;
    const qint64 id = CommitDocument(c, Kind(DocKind::Sales), steps, h);
    // What the editor did before 保存单据: every line marked removed.
    c.execute(QStringLiteral("UPDATE xszwc SET bj = 'ds' WHERE dh = ?"), {Number});
    return id;
}

// The sale, its lines and history, its handsets' stock, serial and record rows, and the
// customer.
std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QVariantList number{Number};
    const QVariantList codes{codeOf(lines())};
    return Outcome(
        path, key,
        {{QStringLiteral("xszwz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xszwc"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xsfx"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("kcfx"), QStringLiteral("WHERE ch < ? ORDER BY id"), codes},
         {QStringLiteral("chgz"), QStringLiteral("WHERE ch < ? ORDER BY id"), codes},
         {QStringLiteral("chsj"), QStringLiteral("WHERE ch < ? ORDER BY id"), codes},
         {QStringLiteral("kh"), QStringLiteral("WHERE jc = ? ORDER BY id"), {Customer}}});
}

double runLayer(const BenchFile& file, const QString& work)
{
    const qint64 id = prepareCopy(file, work);
    Connection c;
    c.open(work, file.key);
    DocumentHeader edited;
    edited.values = {
        {QStringLiteral("ygsk"), 0LL}, {QStringLiteral("qk"), 0LL}, {QStringLiteral("hjje"), 0LL}};
    SalesSteps steps;
    QElapsedTimer timer;
    timer.start();
    ModifySaveDocument(c, Kind(DocKind::Sales), steps, id, edited);
    return Lap(timer);
}

// ---- the plain program: the layer's statements, prepared once

using P = PlainStatements;

const std::string FindStock =
    "SELECT id, sl, dj, je, zk FROM kcfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? AND "
    "gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

void moveMoney(P& p, long long dueBy)
{
    const auto row = p.run("SELECT id FROM kh WHERE jc = ? ORDER BY id LIMIT 1", {u8(Customer)});
    p.run("UPDATE kh SET ysk = ysk + ?, jsk = jsk + ? WHERE id = ?", {dueBy, 0LL, row[0][0]});
    p.run("UPDATE kh SET hje1 = (ysk - jsk) - (ytk - jtk) WHERE id = ?", {row[0][0]});
}

double runPlain(const BenchFile& file, const QString& work)
{
    const qint64 id = prepareCopy(file, work);
    P p(work, file.key);
    const std::string dh = u8(Number);
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    p.run("SELECT * FROM xszwz WHERE id = ? ORDER BY id", {(long long)id});
    moveMoney(p, -due());
    const auto removed =
        p.run("SELECT id, ch, ydh, ykdrq, ysh, ydj, yzk FROM xszwc WHERE dh = ? AND bj = 'ds' "
              "ORDER BY id",
              {dh});
    for (const PlainRow& l : removed) {
        const std::string ch = P::text(l[1]);
        // A return that holds the line refuses its undo: asked by number and code.
        if (!p.run("SELECT ch, dh FROM xstkc WHERE yxsdh = ? AND bj <> ? AND ch = ? ORDER BY id "
                   "LIMIT 1",
                   {dh, std::string("dz"), ch})
                 .empty()) {
            std::exit(3);
        }
        const auto share =
            p.run("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1",
                  {dh, ch});
        if (!p.run("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1", {ch}).empty()) {
            std::exit(3);
        }
        // The event before the sale, from the handset's recorded story.
        const std::vector<PlainRow> story = PlainHandsetRecord::story(p, ch);
        const PlainRow& before = story[story.size() - 2];
        const auto serial =
            p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id DESC LIMIT 1", {ch, dh});
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {P::text(before[1]) + "(" + P::text(before[2]) + ")", before[3], before[4], before[0],
               serial[0][0]});
        PlainHandsetRecord::unrecord(p, ch, dh);
        const double sl = P::number(share[0][1]);
        const long long cost = P::integer(share[0][2]) - P::integer(share[0][3]);
        const std::vector<PlainValue> key{ch,
                                          std::string("黑色"),
                                          std::string("手机"),
                                          std::string("诺基亚"),
                                          std::string("N95"),
                                          std::string("标配"),
                                          u8(Supplier),
                                          u8(Warehouse)};
        if (!p.run(FindStock, key).empty()) {
            std::exit(3);
        }
        const PlainStock::Price price =
            PlainStock::keptPrice(P::integer(l[5]), P::number(l[6]), sl, cost);
        p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES (?, 'N95', ?, ?, ?, '', '台', '手机', '诺基亚', '黑色', '标配', ?, "
              "?, ?, ?, ?, ?)",
              {l[2], sl, price.dj, cost, price.zk, ch, u8(Warehouse), l[3], l[4], u8(Supplier)});
        p.run("DELETE FROM xsfx WHERE id = ?", {share[0][0]});
    }
    p.run("DELETE FROM xszwc WHERE dh = ? AND bj = ?", {dh, std::string("ds")});
    p.run("UPDATE xszwz SET ygsk = ?, qk = ?, hjje = ? WHERE id = ?",
          {0LL, 0LL, 0LL, (long long)id});
    moveMoney(p, 0);
    p.exec("COMMIT");
    return Lap(timer);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-salesundo"));
    const BenchFile file = PrepareBenchFile(
        folder, QStringLiteral("salesundo-%1.mdb").arg(handsets()), {"sales undo", generate});
    const QString work = QDir(folder).filePath(QStringLiteral("salesundo-work.mdb"));
    StepTimes times(BenchSize(5, 1));
    std::vector<QString> layerOutcome, plainOutcome;
    for (int round = 0; round < times.rounds(); ++round) {
        times.add(StepTimes::Side::Layer, UndoStep, runLayer(file, work));
        layerOutcome = outcome(work, file.key);
        times.add(StepTimes::Side::Plain, UndoStep, runPlain(file, work));
        plainOutcome = outcome(work, file.key);
    }
    QFile::remove(work);
    times.print();
    const std::string what = "undo of a " + std::to_string(lines()) + "-line sale at " +
                             std::to_string(handsets()) + " handsets";
    // As the other document benchmarks' modify-saves.
    times.printRatio(what, {UndoStep}, 3);
    // The undo's own time against 100 ms: a tenth of what it took while each line read
    // every return line.
    PrintRatio(what + ", ms per 100 ms", times.total(StepTimes::Side::Layer, {UndoStep}), 100, 1);
    return SameOutcome(layerOutcome, plainOutcome) ? 0 : 1;
}
