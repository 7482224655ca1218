// Times the commit of a purchase receipt of 200 and of 1,000 lines (half handsets, half
// accessories that merge into existing stock rows) and its modify-save (a quarter of
// the lines removed, as many added, the warehouse changed) through the receipt editor's
// own 提交单据 and 保存单据 (headless, as the form tests drive it), side by side with a plain
// program that runs the same statements through the engine's own calls (prepared once, bound, one
// transaction each), on copies of the start-up benchmark's large file with the same indexes. The
// rows merged into come plain, discounted, merged and partly sold by turn (SeededStock) and the
// lines at discounts of 100, 90 and 95. Both sides must leave the same rows; the modify-save's
// time per line must not grow with the lines.
//
//   bench_receipt [folder]      generate the large file (once) into folder, then run
//   bench_receipt --small       24 and 48 lines on a small file, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "SeededStock.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Unittjcgz1.h"

#include "data/Connection.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include "data/Engine.h"

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace
{

// The editor dates a new receipt today.
const QString Today = DateText(QDate::currentDate());
const QString Number =
    DocumentNumber::Prefill(QStringLiteral("CGRK"), QDate::currentDate()) + QStringLiteral("B1");
const QString Supplier = QStringLiteral("甲供应商");
const QString FirstWarehouse = QStringLiteral("一号仓");
const QString SecondWarehouse = QStringLiteral("二号仓");
const QString Handler = QStringLiteral("李明");

// ---- the same set-up on both sides, untimed

struct Goods {
    QString ch, lb, gg;
    double sl;
    qlonglong dj; // ten-thousandths
};

Goods goods(int i, bool handset, const QString& series)
{
    if (handset) {
        return {QStringLiteral("IMEI%1%2").arg(series).arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("手机"), QStringLiteral("N95"), 1, 10000000};
    }
    return {QStringLiteral("PJ%1%2").arg(series).arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("配件"), QStringLiteral("BL-5C"), 3, 250000};
}

// The discount of the i-th line: 100, 90 and 95 by turn.
double lineDiscount(int i)
{
    return i % 3 == 0 ? 100.0 : i % 3 == 1 ? 90.0 : 95.0;
}

// A line as the line form writes it: its unit price, discount and the value of its pieces.
void insertLine(Connection& c, const Goods& g, const QString& mark, int i)
{
    const double zk = lineDiscount(i);
    c.execute(
        QStringLiteral("INSERT INTO cgzwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, bj, pz) "
                       "VALUES (?, ?, ?, ?, ?, '', '台', ?, '诺基亚', '黑色', ?, ?, ?, '标配')"),
        {Number, g.gg, g.sl, g.dj, PlainStock::valueAtPrice(g.dj, zk, g.sl), g.lb, zk, g.ch, mark});
}

// Lines of the receipt in this run (half handsets, half accessories).
int Lines = 200;

int half()
{
    return Lines / 2;
}

// A copy of the large file with the supplier, warehouses and handler the editor's
// lookups list, and the accessory rows that the receipt merges into.
QString prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    return FreshCopy(large, work, key, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 9999)"), {Supplier});
        for (const QString& warehouse : {FirstWarehouse, SecondWarehouse}) {
            c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {warehouse});
        }
        c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {Handler});
        for (int i = 0; i < half(); ++i) {
            const Goods g = goods(i, false, QStringLiteral("A"));
            // Plain, discounted, merged and partly sold rows by turn.
            const SeededStock::Row row = SeededStock::RowOf(i, g.dj, 10);
            c.execute(
                QStringLiteral(
                    "INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, ch, "
                    "ck, kdrq, jsr, pz) VALUES ('CGRK20260401-1', ?, 10, ?, ?, '', '台', ?, "
                    "'诺基亚', '黑色', ?, ?, ?, ?, '2026-04-01', ?, '标配')"),
                {g.gg, row.dj, row.je, g.lb, Supplier, row.zk, g.ch, FirstWarehouse, Handler});
        }
    });
}

// The receipt's "dz" lines, as the line form enters them (after start-up, which clears
// lines left over).
void enterLines(Connection& c)
{
    Transaction t(c);
    for (int i = 0; i < half(); ++i) {
        insertLine(c, goods(i, true, QStringLiteral("A")), QStringLiteral("dz"), i);
        insertLine(c, goods(i, false, QStringLiteral("A")), QStringLiteral("dz"), i);
    }
    t.commit();
}

// What the editor did before 保存单据: every fourth handset and accessory marked "ds",
// as many new "dz" lines.
void prepareModify(Connection& c)
{
    Transaction t(c);
    c.execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds' WHERE dh = ? AND bj = 'yz' AND "
                             "(ch LIKE 'IMEIA%' OR ch LIKE 'PJA%') AND "
                             "CAST(substr(ch, length(ch) - 3) AS INTEGER) % 4 = 0"),
              {Number});
    for (int i = 0; i < half() / 4; ++i) {
        insertLine(c, goods(i, true, QStringLiteral("B")), QStringLiteral("dz"), i);
        insertLine(c, goods(i, false, QStringLiteral("B")), QStringLiteral("dz"), i);
    }
    t.commit();
}

std::string commitStep()
{
    return "commit, " + std::to_string(Lines) + " lines";
}

std::string modifyStep()
{
    return "modify-save, " + std::to_string(Lines);
}

// The rows of the receipt, its stock, serial and history rows, the supplier and its
// payment rows, as each side left them.
std::vector<QString> LayerOutcome;
std::vector<QString> PlainOutcome;

std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QVariantList number{Number};
    const QVariantList supplier{Supplier};
    return Outcome(path, key,
                   {{QStringLiteral("cgzwz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
                    {QStringLiteral("cgzwc"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
                    {QStringLiteral("cgfx"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
                    {QStringLiteral("chgz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
                    {QStringLiteral("fkmxz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
                    {QStringLiteral("kcfx"), QStringLiteral("WHERE ghs = ? ORDER BY id"), supplier},
                    {QStringLiteral("ghs"), QStringLiteral("WHERE jc = ? ORDER BY id"), supplier}});
}

const QString AdvanceText = QStringLiteral("5000");

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    {
        FormsOnFile forms(path, key);
        enterLines(DM1->ADOC1);
        Ftjcgz->Edit13->setText(QStringLiteral("系统管理员"));
        TimeCommitAndModify(
            forms.dialogs(), Ftjcgz, Number,
            [] {
                Operator::choose(Ftjcgz->DBLookupComboBox1, Supplier);
                Operator::choose(Ftjcgz->DBLookupComboBox2, FirstWarehouse);
                Operator::choose(Ftjcgz->DBLookupComboBox3, Handler);
                Operator::type(Ftjcgz->Edit1, Number);
                Ftjcgz->RecomputeMoney();
                Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("欠款"));
                Operator::type(Ftjcgz->Edit6, AdvanceText);
            },
            prepareModify,
            [] {
                Operator::click(Ftjcgz->Edit4);
                Operator::choose(Ftjcgz->DBLookupComboBox2, SecondWarehouse);
                Ftjcgz->selectLinesInForce();
                Ftjcgz->RecomputeMoney();
            },
            times, commitStep(), modifyStep());
    }
    LayerOutcome = outcome(path, key);
}

// ---- the plain program

using Value = PlainValue;
using Plain = PlainStatements;

// The line columns the plain side works with, by position of "SELECT *" on cgzwc:
// id dh gg sl dj je bz dw lb pp ys zk ch bj pz.
struct PlainLine {
    std::string dh, gg, bz, dw, lb, pp, ys, ch, pz;
    double sl, zk;
    long long dj, je;
    long long id;
};

std::vector<PlainLine> readLines(Plain& p, const std::string& mark)
{
    std::vector<PlainLine> lines;
    for (const auto& r :
         p.run("SELECT * FROM cgzwc WHERE dh = ? AND bj = ? ORDER BY id", {u8(Number), mark})) {
        const auto t = [&](int i) { return std::get<std::string>(r[std::size_t(i)]); };
        const auto n = [&](int i) {
            const Value& v = r[std::size_t(i)];
            return std::holds_alternative<double>(v) ? std::get<double>(v)
                                                     : double(std::get<long long>(v));
        };
        lines.push_back({t(1), t(2), t(6), t(7), t(8), t(9), t(10), t(12), t(14), n(3), n(11),
                         std::get<long long>(r[4]), std::get<long long>(r[5]),
                         std::get<long long>(r[0])});
    }
    return lines;
}

const char* FindStock =
    "SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ys = ? "
    "AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

std::vector<Value> key(const PlainLine& l, const std::string& ghs, const std::string& ck)
{
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, ghs, ck};
}

bool tracked(const PlainLine& l)
{
    return l.lb == "手机" || l.lb == "CDMA机";
}

bool serial(const PlainLine& l)
{
    return tracked(l) || l.lb == "SIM卡";
}

// A handset's recorded story, read before its arrival is undone or moved.
void storyOf(Plain& p, const PlainLine& l)
{
    if (tracked(l) &&
        !p.run("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1", {l.ch}).empty()) {
        PlainHandsetRecord::story(p, l.ch);
    }
}

struct PlainHeader {
    std::string ghs, ck, kdrq, jsr;
};

void checkLines(Plain& p, const std::vector<PlainLine>& lines)
{
    for (const PlainLine& l : lines) {
        if (serial(l) && !p.run("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1", {l.ch}).empty()) {
            std::exit(2);
        }
    }
}

void postToStock(Plain& p, const PlainLine& l, const PlainHeader& h);

void applyLine(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    p.run("INSERT INTO \"cgfx\" (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
          "jsr, ghs) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {l.dh, l.gg, l.sl, l.dj, l.je, l.bz, l.dw, l.lb, l.pp, l.ys, l.pz, l.zk, l.ch, h.ck,
           h.kdrq, h.jsr, h.ghs});
    if (tracked(l)) {
        p.run("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) VALUES (?, ?, "
              "?, ?, ?, ?, ?, ?, "
              "?, ?, ?)",
              {l.gg, l.lb, l.pp, l.ys, h.ghs, l.ch, h.kdrq, h.jsr, "采购入库(" + h.ck + ")", l.dh,
               l.pz});
        PlainHandsetRecord::record(p,
                                   {0, l.ch, l.dh, "采购入库", h.ck, h.kdrq, h.jsr, h.ghs, l.id});
    }
    postToStock(p, l, h);
}

void postToStock(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    const auto row = p.run(FindStock, key(l, h.ghs, h.ck));
    if (row.empty()) {
        // The line's own pair, unless it does not value the line's goods.
        const PlainStock::Price price = PlainStock::keptPrice(l.dj, l.zk, l.sl, l.je);
        p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES "
              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh, l.gg, l.sl, price.dj, l.je, l.bz, l.dw, l.lb, l.pp, l.ys, l.pz, price.zk, l.ch,
               h.ck, h.kdrq, h.jsr, h.ghs});
        return;
    }
    const double sl = std::get<double>(row[0][1]) + l.sl;
    const long long je = std::get<long long>(row[0][3]) + l.je;
    // The arrival's discount, with the price that values the merged goods at it.
    const PlainStock::Price price = PlainStock::keptPrice(l.dj, l.zk, sl, je);
    p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, dh = ?, kdrq = ?, jsr = ? WHERE id = ?",
          {sl, je, price.dj, price.zk, l.dh, h.kdrq, h.jsr, std::get<long long>(row[0][0])});
}

void takeBack(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    p.run(FindStock, key(l, h.ghs, h.ck)); // the holds test
    const auto row = p.run(FindStock, key(l, h.ghs, h.ck));
    const long long id = std::get<long long>(row[0][0]);
    const double sl = std::get<double>(row[0][1]);
    if (sl == l.sl) {
        p.run("DELETE FROM kcfx WHERE id = ?", {id});
        return;
    }
    // An undone arrival takes exactly its own value off; the row keeps a pair that
    // values what is left.
    const long long je = std::get<long long>(row[0][3]) - l.je;
    const PlainStock::Price price = PlainStock::keptPrice(std::get<long long>(row[0][2]),
                                                          Plain::number(row[0][4]), sl - l.sl, je);
    p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
          {sl - l.sl, je, price.dj, price.zk, id});
}

void moveMoney(Plain& p, const std::string& ghs, long long due, long long settled)
{
    const auto row = p.run("SELECT id FROM ghs WHERE jc = ? ORDER BY id LIMIT 1", {ghs});
    const long long id = std::get<long long>(row[0][0]);
    p.run("UPDATE ghs SET yfk = yfk + ?, jfk = jfk + ? WHERE id = ?", {due, settled, id});
    p.run("UPDATE ghs SET hje1 = (yfk - jfk) - (ytk - jtk) - (yfl - jfl) WHERE id = ?", {id});
}

const long long Advance = 50000000;

// The sum of the lines in force, as the editor's grid totals them.
long long linesTotal(Connection& c)
{
    return c
        .scalar(QStringLiteral("SELECT sum(je) FROM cgzwc WHERE dh = ? AND bj IN ('yz', 'dz')"),
                {Number})
        .toLongLong();
}

void applyMoney(Plain& p, const PlainHeader& h, long long due)
{
    moveMoney(p, h.ghs, due, Advance);
    p.run("INSERT INTO fkmxz (ghs, dh, jsr, fkrq, fkje) VALUES (?, ?, ?, ?, ?)",
          {h.ghs, u8(Number), h.jsr, u8(Today), Advance});
}

void commitLineStatus(Plain& p)
{
    p.run("UPDATE \"cgzwc\" SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(Number), std::string("dz")});
    p.run("DELETE FROM \"cgzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
}

const char* HeaderInsert =
    "INSERT INTO cgzwz (dh, kdrq, fkfs, ghs, ybfk, fkrq, ck, ygfk, yjfk, qk, hjje, zd, sh, zk) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

void runPlain(const QString& path, const QByteArray& key, StepTimes& times)
{
    long long committed = 0;
    {
        Connection c;
        c.open(path, key);
        enterLines(c);
        committed = linesTotal(c);
    }
    Plain p(path, key);
    const PlainHeader first{u8(Supplier), u8(FirstWarehouse), u8(Today), u8(Handler)};
    const PlainHeader second{u8(Supplier), u8(SecondWarehouse), u8(Today), u8(Handler)};
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    p.run("SELECT 1 FROM cgzwz WHERE dh = ? LIMIT 1", {u8(Number)});
    std::vector<PlainLine> lines = readLines(p, "dz");
    checkLines(p, lines);
    p.run(HeaderInsert, {u8(Number), u8(Today), std::string("欠款"), first.ghs, Advance, u8(Today),
                         first.ck, committed, Advance, committed - Advance, committed,
                         std::string("系统管理员"), first.jsr, 100.0});
    const long long id = p.lastId();
    for (const PlainLine& l : lines) {
        applyLine(p, l, first);
    }
    applyMoney(p, first, committed);
    commitLineStatus(p);
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, commitStep(), Lap(timer));

    long long modified = 0;
    {
        Connection c;
        c.open(path, key);
        prepareModify(c);
        modified = linesTotal(c);
    }
    timer.restart();
    p.exec("BEGIN");
    p.run("SELECT * FROM cgzwz WHERE id = ? ORDER BY id", {id});
    moveMoney(p, first.ghs, -committed, -Advance);
    const auto journal =
        p.run("SELECT id FROM fkmxz WHERE dh = ? AND ghs = ? AND jsr = ? AND fkje = ? AND fkrq = ? "
              "ORDER BY id LIMIT 1",
              {u8(Number), first.ghs, first.jsr, Advance, u8(Today)});
    p.run("DELETE FROM fkmxz WHERE id = ?", {std::get<long long>(journal[0][0])});
    for (const PlainLine& l : readLines(p, "ds")) {
        storyOf(p, l);
        takeBack(p, l, first);
        if (tracked(l)) {
            const auto s = p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1",
                                 {l.ch, l.dh});
            p.run("DELETE FROM chgz WHERE id = ?", {std::get<long long>(s[0][0])});
            PlainHandsetRecord::unrecord(p, l.ch, l.dh);
        }
        const auto h =
            p.run("SELECT id FROM cgfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l.dh, l.ch});
        p.run("DELETE FROM cgfx WHERE id = ?", {std::get<long long>(h[0][0])});
    }
    p.run("DELETE FROM \"cgzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
    bool historyMoved = false;
    for (const PlainLine& l : readLines(p, "yz")) {
        // Only the line's own goods move to the new warehouse.
        storyOf(p, l);
        takeBack(p, l, first);
        postToStock(p, l, second);
        if (tracked(l)) {
            const auto s = p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1",
                                 {l.ch, l.dh});
            p.run("UPDATE chgz SET xzzt = ?, ghs = ?, jsr = ? WHERE id = ?",
                  {"采购入库(" + second.ck + ")", second.ghs, second.jsr,
                   std::get<long long>(s[0][0])});
            PlainHandsetRecord::move(p, l.ch, l.dh, second.ck, second.kdrq, second.jsr,
                                     &second.ghs);
        }
        if (!historyMoved) {
            historyMoved = true;
            p.run("UPDATE cgfx SET ck = ?, kdrq = ?, jsr = ?, ghs = ? WHERE dh = ?",
                  {second.ck, second.kdrq, second.jsr, second.ghs, l.dh});
        }
    }
    p.run("UPDATE cgzwz SET fkfs = ?, ghs = ?, ybfk = ?, fkrq = ?, ck = ?, ygfk = ?, yjfk = ?, qk "
          "= ?, hjje = ?, "
          "zd = ?, sh = ?, zk = ? WHERE id = ?",
          {std::string("欠款"), second.ghs, Advance, u8(Today), second.ck, modified, Advance,
           modified - Advance, modified, std::string("系统管理员"), second.jsr, 100.0, id});
    lines = readLines(p, "dz");
    checkLines(p, lines);
    for (const PlainLine& l : lines) {
        applyLine(p, l, second);
    }
    commitLineStatus(p);
    applyMoney(p, second, modified);
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, modifyStep(), Lap(timer));
    PlainOutcome = outcome(path, key);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    bool same = true;
    std::map<int, double> layerPerLine;
    const int smaller = BenchSize(200, 24);
    const int larger = BenchSize(1000, 48);
    for (const int lines : {smaller, larger}) {
        Lines = lines;
        const StepTimes times = RunOnCopies(folder, QStringLiteral("receipt-bench.mdb"),
                                            prepareCopy, runLayer, runPlain);
        same = SameOutcome(LayerOutcome, PlainOutcome) && same;
        times.printRatio("receipt commit and modify-save, " + std::to_string(lines) + " lines",
                         {commitStep(), modifyStep()}, 3);
        layerPerLine[lines] = times.total(StepTimes::Side::Layer, {modifyStep()}) / lines;
    }
    PrintRatio("receipt modify-save time per line, " + std::to_string(larger) + " vs " +
                   std::to_string(smaller) + " lines",
               layerPerLine[larger], layerPerLine[smaller], 1.3);
    return same ? 0 : 1;
}
