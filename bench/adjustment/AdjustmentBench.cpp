// Times a 200-line price adjustment committed and modify-saved (50 lines removed, 50
// added) through the adjustment editor's own 提交单据 and 保存单据 (headless, as the
// form tests drive it), and a batch entry of 2,000 stock rows, side by
// side with a plain program that runs the same statements through the engine's own
// calls (prepared once, bound, one transaction), on copies of the start-up benchmark's
// large file with the same indexes. The stock rows come plain, discounted, merged and
// partly sold by turn (SeededStock); both sides must leave the same rows.
//
//   bench_adjustment [folder]     generate the large file (once) into folder, then run
//   bench_adjustment --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "SeededStock.h"

#include "stock/AdjustmentSteps.h"
#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"

#include "data/Connection.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace
{

// The editor dates a new adjustment today.
const QString Number =
    DocumentNumber::Prefill(QStringLiteral("CHTJ"), QDate::currentDate()) + QStringLiteral("B1");
const QString Today = DateText(QDate::currentDate());
const QString Warehouse = QStringLiteral("调价仓");
const QString Batch = QStringLiteral("批量仓");
const QString Supplier = QStringLiteral("甲供应商");
const QString Handler = QStringLiteral("李明");

QString code(const QString& series, int i)
{
    return QStringLiteral("TJ%1%2").arg(series).arg(i, 4, 10, QLatin1Char('0'));
}

// Lines of the adjustment (24 in a small run) and stock rows of the batch (200).
int lines()
{
    return BenchSize(200, 24);
}

int batch()
{
    return BenchSize(2000, 200);
}

// The i-th seeded row of 4 pieces bought at 25 (SeededStock: plain, discounted, merged or
// partly sold by turn).
SeededStock::Row seeded(int i)
{
    return SeededStock::RowOf(i, 250000, 4);
}

void stockRow(Connection& c, const QString& ch, const QString& warehouse, int i)
{
    const SeededStock::Row row = seeded(i);
    c.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, pz) VALUES ('CGRK20260401-1', 'BL-5C', 4, "
                             "?, ?, '', '只', '配件', '诺基亚', '黑色', ?, ?, ?, ?, "
                             "'2026-04-01', ?, '标配')"),
              {row.dj, row.je, Supplier, row.zk, ch, warehouse, Handler});
}

// A line as the line form writes it: the 4 pieces of the i-th row with its pair and
// value before, 20 at 90% after.
void line(Connection& c, const QString& ch, int i)
{
    const SeededStock::Row row = seeded(i);
    constexpr qlonglong After = 720000;
    c.execute(QStringLiteral("INSERT INTO wxzwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, "
                             "dj2, je2, cje, ck, bj, zk2, bz2, pz) VALUES (?, 'BL-5C', 4, ?, "
                             "?, '', '只', '配件', '诺基亚', '黑色', ?, ?, 200000, "
                             "?, ?, ?, 'dz', 90, '', '标配')"),
              {Number, row.dj, row.je, row.zk, ch, After, row.je - After, Warehouse});
}

// A copy with the supplier and handler the editor's lookups list and the goods.
QString prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    return FreshCopy(large, work, key, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 1)"), {Supplier});
        c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {Handler});
        for (int i = 0; i < lines(); ++i) {
            stockRow(c, code(QStringLiteral("A"), i), Warehouse, i);
        }
        for (int i = 0; i < batch(); ++i) {
            stockRow(c, code(QStringLiteral("C"), i), Batch, i);
        }
    });
}

// The adjustment's 200 "dz" lines, as the line form enters them (after start-up, which
// clears lines left over).
void enterLines(Connection& c)
{
    Transaction t(c);
    for (int i = 0; i < lines(); ++i) {
        line(c, code(QStringLiteral("A"), i), i);
    }
    t.commit();
}

// What the editor did before 保存单据: a quarter of the lines marked "ds", 50 new lines.
void prepareModify(Connection& c)
{
    Transaction t(c);
    c.execute(QStringLiteral("UPDATE wxzwc SET bj = 'ds' WHERE dh = ? AND bj = 'yz' AND "
                             "CAST(substr(ch, length(ch) - 3) AS INTEGER) % 4 = 1"),
              {Number});
    for (int i = 0; i < lines() / 4; ++i) {
        stockRow(c, code(QStringLiteral("B"), i), Warehouse, i);
        line(c, code(QStringLiteral("B"), i), i);
    }
    t.commit();
}

std::vector<DocumentRow> batchRows(Connection& c)
{
    return DocumentRowsOf(c, QStringLiteral("kcfx"), QStringLiteral("WHERE ck = ? ORDER BY id"),
                          {Batch});
}

// The adjustments, their lines and history rows, the stock rows of both warehouses, as
// each side left them.
std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QString ours = QStringLiteral("WHERE dh LIKE 'CHTJ2026%' ORDER BY id");
    return Outcome(path, key,
                   {{QStringLiteral("wxzwz"), ours, {}},
                    {QStringLiteral("wxzwc"), ours, {}},
                    {QStringLiteral("djfx"), ours, {}},
                    {QStringLiteral("kcfx"),
                     QStringLiteral("WHERE ck IN (?, ?) ORDER BY id"),
                     {Warehouse, Batch}}});
}

std::vector<QString> LayerOutcome, PlainOutcome;

void runOnForms(const QString& path, const QByteArray& key, StepTimes& times)
{
    FormsOnFile forms(path, key);
    Connection& c = DM1->ADOC1;
    enterLines(c);
    Ftjwxz->Edit4->setText(QStringLiteral("系统管理员"));
    TimeCommitAndModify(
        forms.dialogs(), Ftjwxz, Number,
        [] {
            Operator::choose(Ftjwxz->DBLookupComboBox1, Supplier);
            Operator::choose(Ftjwxz->DBLookupComboBox2, Handler);
            Operator::type(Ftjwxz->Edit1, Number);
            Ftjwxz->RecomputeMoney();
            Operator::choose(Ftjwxz->ComboBox1, QStringLiteral("返讫"));
        },
        prepareModify,
        [] {
            Ftjwxz->selectLinesInForce();
            Ftjwxz->RecomputeMoney();
        },
        times, "commit, 200 lines", "modify-save");
    QElapsedTimer timer;

    const std::vector<DocumentRow> rows = batchRows(c);
    QSet<QString> codes;
    timer.restart();
    const int appended = AppendAdjustmentLines(c, QStringLiteral("CHTJ20260502-B2"), rows,
                                               {Money::fromInt(20), 90, QString()}, codes);
    times.add(StepTimes::Side::Layer, "batch entry, 2000", Lap(timer));
    if (appended != batch()) {
        std::fprintf(stderr, "batch appended %d lines\n", appended);
        std::exit(2);
    }
}

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    runOnForms(path, key, times);
    LayerOutcome = outcome(path, key);
}

// ---- the plain program: the layer's statements, prepared once

using P = PlainStatements;

// The line columns by position of "SELECT *" on wxzwc:
// id dh gg sl dj je bz dw lb pp ys zk ch dj2 je2 cje ck bj zk2 bz2 pz.
std::vector<PlainRow> readLines(P& p, const std::string& mark)
{
    return p.run("SELECT * FROM \"wxzwc\" WHERE dh = ? AND bj = ? ORDER BY id", {u8(Number), mark});
}

const std::string FindStock =
    "SELECT id FROM kcfx WHERE ch = ? AND ys = ? AND gg = ? AND ck = ? AND pp = ? AND lb = ? AND "
    "pz = ? AND ghs = ? AND zk = ? AND dj = ? AND sl = ? ORDER BY id LIMIT 1";

std::vector<PlainValue> key(const PlainRow& l, bool after)
{
    return {l[12],
            l[10],
            l[2],
            l[16],
            l[9],
            l[8],
            l[20],
            u8(Supplier),
            after ? l[18] : l[11],
            after ? l[13] : l[4],
            l[3]};
}

void applyLine(P& p, const PlainRow& l)
{
    p.run("INSERT INTO \"djfx\" (dh, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, bz, dj2, zk2, "
          "je2, bz2, cje, ck, ghs, kdrq, jsr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?)",
          {l[1],  l[12], l[7],  l[3],         l[4],      l[11],      l[5],  l[8],
           l[9],  l[2],  l[10], l[20],        l[6],      l[13],      l[18], l[14],
           l[19], l[15], l[16], u8(Supplier), u8(Today), u8(Handler)});
    p.run("SELECT last_insert_rowid()", {});
    const auto row = p.run(FindStock, key(l, false));
    p.run("UPDATE kcfx SET dj = ?, zk = ?, je = ? WHERE id = ?",
          {l[13], l[18], l[14], P::integer(row[0][0])});
}

void money(P& p, long long sign, long long amount)
{
    const auto s = p.run("SELECT id, yfk, jfk, ytk, jtk, yfl, jfl FROM ghs WHERE jc = ? ORDER BY "
                         "id LIMIT 1",
                         {u8(Supplier)});
    const long long yfl = P::integer(s[0][5]) + sign * amount;
    const long long jfl = P::integer(s[0][6]) + sign * amount;
    const long long hje1 = (P::integer(s[0][1]) - P::integer(s[0][2])) -
                           (P::integer(s[0][3]) - P::integer(s[0][4])) - (yfl - jfl);
    p.run("UPDATE ghs SET yfl = ?, jfl = ?, hje1 = ? WHERE id = ?",
          {yfl, jfl, hje1, P::integer(s[0][0])});
}

void commitLineStatus(P& p)
{
    p.run("UPDATE \"wxzwc\" SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(Number), std::string("dz")});
    p.run("DELETE FROM \"wxzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
}

// The lines' total in force, as the editor's grid sums their cje.
long long linesTotal(Connection& c)
{
    return c
        .scalar(QStringLiteral("SELECT sum(cje) FROM wxzwc WHERE dh = ? AND bj IN ('yz', 'dz')"),
                {Number})
        .toLongLong();
}

void runPlain(const QString& path, const QByteArray& password, StepTimes& times)
{
    long long total = 0;
    {
        Connection c;
        c.open(path, password);
        enterLines(c);
        total = linesTotal(c);
    }
    P p(path, password);
    const std::vector<PlainValue> journal{u8(Supplier), u8(Number), u8(Today), total, u8(Handler)};
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    p.run("SELECT 1 FROM \"wxzwz\" WHERE dh = ? LIMIT 1", {u8(Number)});
    std::vector<PlainRow> lines = readLines(p, "dz");
    for (const PlainRow& l : lines) {
        p.run(FindStock, key(l, false));
    }
    p.run("INSERT INTO \"wxzwz\" (dh, kdrq, flrq, ghs, flfs, ygfl, ybfl, yjfl, hjje, qk, zd, sh) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {u8(Number), u8(Today), u8(Today), u8(Supplier), std::string("返讫"), total, total, total,
           total, 0LL, std::string("系统管理员"), u8(Handler)});
    const long long id = p.lastId();
    for (const PlainRow& l : lines) {
        applyLine(p, l);
    }
    money(p, 1, total);
    p.run("INSERT INTO \"flmxz\" (ghs, dh, flrq, flje, jsr) VALUES (?, ?, ?, ?, ?)", journal);
    commitLineStatus(p);
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "commit, 200 lines", Lap(timer));

    long long modified = 0;
    {
        Connection c;
        c.open(path, password);
        prepareModify(c);
        modified = linesTotal(c);
    }
    timer.restart();
    p.exec("BEGIN");
    p.run("SELECT * FROM \"wxzwz\" WHERE id = ? ORDER BY id", {id});
    money(p, -1, total);
    const auto j = p.run("SELECT id FROM \"flmxz\" WHERE dh = ? AND ghs = ? AND jsr = ? AND flje "
                         "= ? AND flrq = ? ORDER BY id LIMIT 1",
                         {u8(Number), u8(Supplier), u8(Handler), total, u8(Today)});
    p.run("DELETE FROM \"flmxz\" WHERE id = ?", {P::integer(j[0][0])});
    for (const PlainRow& l : readLines(p, "ds")) {
        const auto row = p.run(FindStock, key(l, true));
        p.run("UPDATE kcfx SET dj = ?, zk = ?, je = ? WHERE id = ?",
              {l[4], l[11], l[5], P::integer(row[0][0])});
        const auto h =
            p.run("SELECT id FROM djfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l[1], l[12]});
        p.run("DELETE FROM djfx WHERE id = ?", {P::integer(h[0][0])});
    }
    p.run("DELETE FROM \"wxzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
    readLines(p, "yz");
    p.run("UPDATE djfx SET ghs = ?, kdrq = ?, jsr = ? WHERE dh = ?",
          {u8(Supplier), u8(Today), u8(Handler), u8(Number)});
    p.run("UPDATE \"wxzwz\" SET flrq = ?, ghs = ?, flfs = ?, ygfl = ?, ybfl = ?, yjfl = ?, hjje = "
          "?, qk = ?, zd = ?, sh = ? WHERE id = ?",
          {u8(Today), u8(Supplier), std::string("返讫"), modified, modified, modified, modified,
           0LL, std::string("系统管理员"), u8(Handler), id});
    lines = readLines(p, "dz");
    for (const PlainRow& l : lines) {
        p.run(FindStock, key(l, false));
    }
    for (const PlainRow& l : lines) {
        applyLine(p, l);
    }
    commitLineStatus(p);
    money(p, 1, modified);
    p.run("INSERT INTO \"flmxz\" (ghs, dh, flrq, flje, jsr) VALUES (?, ?, ?, ?, ?)",
          {u8(Supplier), u8(Number), u8(Today), modified, u8(Handler)});
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "modify-save", Lap(timer));

    // Batch entry: 2,000 raw inserts in one transaction.
    std::vector<PlainRow> rows = p.run("SELECT ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, bz, ck "
                                       "FROM kcfx WHERE ck = ? ORDER BY id",
                                       {u8(Batch)});
    timer.restart();
    p.exec("BEGIN");
    for (const PlainRow& r : rows) {
        // The new pair's value: 20 at 90 %.
        const long long je2 = PlainStock::valueAtPrice(200000, 90, P::number(r[2]));
        p.run(
            "INSERT INTO wxzwc (dh, bj, dj2, zk2, bz2, je2, cje, ch, dw, sl, dj, zk, je, lb, pp, "
            "gg, ys, pz, bz, ck) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)",
            {std::string("CHTJ20260502-B2"),
             std::string("dz"),
             200000LL,
             90.0,
             std::string(),
             je2,
             P::integer(r[5]) - je2,
             r[0],
             r[1],
             r[2],
             r[3],
             r[4],
             r[5],
             r[6],
             r[7],
             r[8],
             r[9],
             r[10],
             r[11],
             r[12]});
    }
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "batch entry, 2000", Lap(timer));
    PlainOutcome = outcome(path, password);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const StepTimes times =
        RunOnCopies(BenchFolder(QStringLiteral("quendra-bench-dm")),
                    QStringLiteral("adjustment-bench.mdb"), prepareCopy, runLayer, runPlain);
    times.printRatio("adjustment commit and modify-save", {"commit, 200 lines", "modify-save"}, 3);
    times.printRatio("adjustment batch entry", {"batch entry, 2000"}, 2);
    return SameOutcome(LayerOutcome, PlainOutcome) ? 0 : 1;
}
