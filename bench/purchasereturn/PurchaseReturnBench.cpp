// Times the commit of a purchase return of 200 lines and its modify-save through the
// return editor's own 提交单据 and 保存单据 (headless, as the form tests drive it), side
// by side with a plain program that runs the same statements through the engine's own
// calls (prepared once, bound, one transaction each), on copies of the start-up
// benchmark's large file with the same indexes. The return sends back 100 handsets
// (their stock rows leave) and 100 accessories (taken out of rows of ten); every other
// line is an exchange that receives a new handset or two new accessories back. The
// modify-save removes a quarter of the lines (exchanges and plain returns), adds 50 more
// and changes the handler, which every kept line follows. The returned goods' rows come
// plain, discounted, merged and partly sold by turn (SeededStock), and every other
// exchange's goods at a discount, so that a side that values goods otherwise leaves other
// rows. Both sides must leave the same rows.
//
//   bench_purchasereturn [folder]   generate the large file (once) into folder, then run
//   bench_purchasereturn --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "ReturnPlan.h"
#include "SeededStock.h"

#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Unittjcgtk1.h"

#include "data/Connection.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace
{

using namespace ReturnPlan;

// The editor dates a new return today.
const QString Today = DateText(QDate::currentDate());
const QString Number =
    DocumentNumber::Prefill(QStringLiteral("CGTK"), QDate::currentDate()) + QStringLiteral("B1");
const QString Supplier = QStringLiteral("甲供应商");
const QString Warehouse = QStringLiteral("一号仓");
const QString Handler = QStringLiteral("李明");
const QString SecondHandler = QStringLiteral("王强");
// The receipt that brought the returned goods in.
const QString ReceiptNumber = QStringLiteral("CGRK20260401-T1");
const QString ReceiptDate = QStringLiteral("2026-04-01");

constexpr qlonglong HandsetPrice = 10000000; // ten-thousandths
constexpr qlonglong ExchangePrice = 9500000;
constexpr qlonglong PartPrice = 250000;
constexpr double PartsHeld = 10;
constexpr double PartsReturned = 2;

QString exchangeCode(int i)
{
    return ExchangeCode(i, QLatin1Char('X'));
}

QString model(bool handset)
{
    return handset ? QStringLiteral("N95") : QStringLiteral("BL-5C");
}

QString category(bool handset)
{
    return handset ? QStringLiteral("手机") : QStringLiteral("配件");
}

// ---- the same set-up on both sides, untimed

// The returned goods' stock row (SeededStock: plain, discounted, merged or partly sold
// by turn).
SeededStock::Row returnedRow(int i)
{
    const bool handset = IsHandset(i);
    return SeededStock::RowOf(i, handset ? HandsetPrice : PartPrice, handset ? 1 : PartsHeld);
}

// The goods an exchange takes back: every other one at a discount of 92.
double exchangeDiscount(int i)
{
    return (i / 2) % 2 == 0 ? 100.0 : 92.0;
}

// A copy of the large file with the supplier, warehouse and handlers the editor's
// lookups list, and the goods the return sends back: their stock rows, the receipt's
// history rows and, for handsets, serial rows.
QString prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    return FreshCopy(large, work, key, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 9999)"), {Supplier});
        c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {Warehouse});
        // The receipt the returned goods came from stands.
        c.execute(
            QStringLiteral("INSERT INTO cgzwz (dh, ghs, ck, kdrq, sh) VALUES (?, ?, ?, ?, ?)"),
            {ReceiptNumber, Supplier, Warehouse, ReceiptDate, Handler});
        for (const QString& name : {Handler, SecondHandler}) {
            c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {name});
        }
        for (int i = 0; i < Lines() + Added(); ++i) {
            const bool handset = IsHandset(i);
            const double sl = handset ? 1 : PartsHeld;
            const SeededStock::Row stock = returnedRow(i);
            // The receipt's history row holds what arrived, also the goods sold since.
            const double arrived = SeededStock::HistoryQuantity(i, sl);
            const qlonglong history =
                arrived == sl ? stock.je : PlainStock::valueAtPrice(stock.dj, stock.zk, arrived);
            const auto row = [&](double quantity, qlonglong je) {
                return QVariantList{
                    ReceiptNumber,     model(handset), quantity, stock.dj,        je,
                    category(handset), Supplier,       stock.zk, ReturnedCode(i), Warehouse,
                    ReceiptDate,       Handler};
            };
            const auto insert = [&](const char* table, const QVariantList& values) {
                c.execute(QStringLiteral("INSERT INTO %1 (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, "
                                         "ghs, zk, ch, ck, kdrq, jsr, pz) VALUES (?, ?, ?, ?, ?, "
                                         "'', '台', ?, '诺基亚', '黑色', ?, ?, ?, ?, ?, ?, "
                                         "'标配')")
                              .arg(QLatin1String(table)),
                          values);
            };
            insert("kcfx", row(sl, stock.je));
            insert("cgfx", row(arrived, history));
            if (handset) {
                c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, "
                                         "xzzt, dh, pz) VALUES ('N95', '手机', '诺基亚', '黑色', "
                                         "?, ?, ?, ?, ?, ?, '标配')"),
                          {Supplier, ReturnedCode(i), ReceiptDate, Handler,
                           QStringLiteral("采购入库(%1)").arg(Warehouse), ReceiptNumber});
            }
        }
    });
}

// One line as the return line form writes it from the picked stock row: its pair.
void returnLine(Connection& c, int i)
{
    const bool handset = IsHandset(i);
    const bool exchange = IsExchange(i);
    const double sl = handset ? 1 : PartsReturned;
    const SeededStock::Row picked = returnedRow(i);
    const qlonglong dj = picked.dj;
    const qlonglong je = PlainStock::valueAtPrice(dj, picked.zk, sl);
    const qlonglong dj2 = handset ? ExchangePrice : PartPrice;
    const double zk2 = exchangeDiscount(i);
    const qlonglong je2 = exchange ? PlainStock::valueAtPrice(dj2, zk2, sl) : 0;
    QString sql = QStringLiteral(
        "INSERT INTO cgtkc (dh, thbz, ch, lb, pp, gg, ys, pz, dw, bz, sl, dj, zk, je, thyy, dhy, "
        "kdrqy, shy, ydj, yzk, thcj, bj");
    QVariantList values{Number,
                        exchange ? QStringLiteral("退换货") : QStringLiteral("仅退货"),
                        ReturnedCode(i),
                        category(handset),
                        QStringLiteral("诺基亚"),
                        model(handset),
                        QStringLiteral("黑色"),
                        QStringLiteral("标配"),
                        QStringLiteral("台"),
                        QString(),
                        sl,
                        dj,
                        picked.zk,
                        je,
                        QStringLiteral("质量问题"),
                        ReceiptNumber,
                        ReceiptDate,
                        Handler,
                        dj,
                        qlonglong(picked.zk * 10000), // the discount the picked row showed
                        je - je2,
                        QStringLiteral("dz")};
    if (exchange) {
        sql += QStringLiteral(", ch2, dw2, sl2, dj2, zk2, je2, lb2, pp2, gg2, ys2, pz2, bz2");
        values << exchangeCode(i) << QStringLiteral("台") << qlonglong(sl) << dj2 << zk2 << je2
               << category(handset) << QStringLiteral("诺基亚") << model(handset)
               << QStringLiteral("黑色") << QStringLiteral("标配") << QString();
    }
    QString marks;
    for (int k = 0; k < values.size(); ++k) {
        marks += k == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    c.execute(sql + QStringLiteral(") VALUES (") + marks + QStringLiteral(")"), values);
}

void enterLines(Connection& c)
{
    EnterLines(c, returnLine);
}

void prepareModify(Connection& c)
{
    ChangeLines(c, QStringLiteral("cgtkc"), Number, returnLine);
}

qlonglong totalInForce(Connection& c)
{
    return c
        .scalar(QStringLiteral("SELECT sum(thcj) FROM cgtkc WHERE dh = ? AND bj IN ('yz', 'dz')"),
                {Number})
        .toLongLong();
}

// The rows of the return, its history, the receipt's and the exchange's history rows,
// the stock and serial rows of its goods, the supplier and its refund rows, as each
// side left them.
std::vector<QString> LayerOutcome;
std::vector<QString> PlainOutcome;

std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QVariantList number{Number};
    // The goods of the benchmark: returned (R) and received back (X), handsets and parts.
    const QString goods = QStringLiteral("WHERE ch GLOB '[RX][HP][0-9]*' ORDER BY id");
    return Outcome(
        path, key,
        {{QStringLiteral("cgtkz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("cgtkc"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("ctfx"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("cgfx"), goods, {}},
         {QStringLiteral("kcfx"), goods, {}},
         {QStringLiteral("chgz"), goods, {}},
         {QStringLiteral("tkmxz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("ghs"), QStringLiteral("WHERE jc = ? ORDER BY id"), {Supplier}}});
}

constexpr qlonglong Refunded = 50000000;

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    {
        FormsOnFile forms(path, key);
        enterLines(DM1->ADOC1);
        Ftjcgtk1->Edit13->setText(QStringLiteral("系统管理员"));
        TimeCommitAndModify(
            forms.dialogs(), Ftjcgtk1, Number,
            [] {
                Operator::choose(Ftjcgtk1->DBLookupComboBox1, Supplier);
                Operator::choose(Ftjcgtk1->DBLookupComboBox2, Warehouse);
                Operator::choose(Ftjcgtk1->DBLookupComboBox3, Handler);
                Operator::type(Ftjcgtk1->Edit1, Number);
                Ftjcgtk1->RecomputeMoney();
                Operator::choose(Ftjcgtk1->ComboBox1, QStringLiteral("欠款"));
                Operator::type(Ftjcgtk1->Edit6, Money::fromUnits(Refunded).toText());
            },
            prepareModify,
            [] {
                Operator::click(Ftjcgtk1->Edit9);
                Operator::choose(Ftjcgtk1->DBLookupComboBox3, SecondHandler);
                Ftjcgtk1->selectLinesInForce();
                Ftjcgtk1->RecomputeMoney();
            },
            times, CommitStep(), ModifyStep());
    }
    LayerOutcome = outcome(path, key);
}

// ---- the plain program

using Plain = PlainStatements;
using Value = PlainValue;

std::string text(const Value& v)
{
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

double number(const Value& v)
{
    return std::holds_alternative<std::monostate>(v) ? 0 : Plain::number(v);
}

long long integer(const Value& v)
{
    return std::holds_alternative<long long>(v) ? std::get<long long>(v)
           : std::holds_alternative<double>(v)  ? (long long)std::get<double>(v)
                                                : 0;
}

// The line columns the plain side works with.
struct PlainLine {
    long long id;
    std::string dh, thbz, ch, lb, pp, gg, ys, pz, dw, bz, thyy, dhy, kdrqy, shy;
    double sl, zk;
    long long dj, je, ydj, yzk, thcj;
    std::string ch2, dw2, lb2, pp2, gg2, ys2, pz2, bz2;
    long long sl2, dj2, je2;
    double zk2;
    bool exchange() const { return thbz == "退换货"; }
};

std::vector<PlainLine> readLines(Plain& p, const std::string& mark)
{
    std::vector<PlainLine> lines;
    for (const PlainRow& r : p.run(
             "SELECT id, dh, thbz, ch, lb, pp, gg, ys, pz, dw, bz, thyy, dhy, kdrqy, shy, sl, zk, "
             "dj, je, ydj, yzk, thcj, ch2, dw2, lb2, pp2, gg2, ys2, pz2, bz2, sl2, dj2, je2, zk2 "
             "FROM cgtkc WHERE dh = ? AND bj = ? ORDER BY id",
             {u8(Number), mark})) {
        const auto t = [&](int i) { return text(r[std::size_t(i)]); };
        const auto n = [&](int i) { return number(r[std::size_t(i)]); };
        const auto m = [&](int i) { return integer(r[std::size_t(i)]); };
        lines.push_back({m(0),  t(1),  t(2),  t(3),  t(4),  t(5),  t(6),  t(7),  t(8),
                         t(9),  t(10), t(11), t(12), t(13), t(14), n(15), n(16), m(17),
                         m(18), m(19), m(20), m(21), t(22), t(23), t(24), t(25), t(26),
                         t(27), t(28), t(29), m(30), m(31), m(32), n(33)});
    }
    return lines;
}

struct PlainHeader {
    std::string ghs, ck, kdrq, jsr;
};

const char* FindStock =
    "SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ys = ? "
    "AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

std::vector<Value> returnedKey(const PlainLine& l, const PlainHeader& h)
{
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, h.ghs, h.ck};
}

std::vector<Value> exchangeKey(const PlainLine& l, const PlainHeader& h)
{
    return {l.ch2, l.ys2, l.lb2, l.pp2, l.gg2, l.pz2, h.ghs, h.ck};
}

const char* NewestSerial = "SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1";
const char* SerialOfDocument = "SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1";

void checkLines(Plain& p, const std::vector<PlainLine>& lines, const PlainHeader& h)
{
    for (const PlainLine& l : lines) {
        const auto row = p.run(FindStock, returnedKey(l, h));
        if (row.empty() || number(row[0][1]) < l.sl) {
            std::exit(2);
        }
    }
    for (const PlainLine& l : lines) {
        if (l.exchange() && l.lb2 == "手机") {
            const auto own = p.run(FindStock, returnedKey(l, h));
            if (!p.run("SELECT 1 FROM kcfx WHERE ch = ? AND id <> ? LIMIT 1", {l.ch2, own[0][0]})
                     .empty()) {
                std::exit(2);
            }
        }
    }
}

// The goods received back arrive: merged into their key's first row, or a new row.
void arrive(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    const auto row = p.run("SELECT id, sl, je FROM kcfx WHERE ch = ? AND lb = ? AND pp = ? AND "
                           "gg = ? AND ghs = ? AND ck = ? AND ys = ? AND pz = ? ORDER BY id "
                           "LIMIT 1",
                           {l.ch2, l.lb2, l.pp2, l.gg2, h.ghs, h.ck, l.ys2, l.pz2});
    if (row.empty()) {
        const PlainStock::Price price = PlainStock::keptPrice(l.dj2, l.zk2, double(l.sl2), l.je2);
        p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh, l.gg2, double(l.sl2), price.dj, l.je2, l.bz2, l.dw2, l.lb2, l.pp2, l.ys2,
               l.pz2, price.zk, l.ch2, h.ck, h.kdrq, h.jsr, h.ghs});
        return;
    }
    const double sl = number(row[0][1]) + double(l.sl2);
    const long long je = integer(row[0][2]) + l.je2;
    const PlainStock::Price price = PlainStock::keptPrice(l.dj2, l.zk2, sl, je);
    p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
          {sl, je, price.dj, price.zk, h.kdrq, h.jsr, l.dh, row[0][0]});
}

// Takes quantity out of a stock row (FindStock's columns) at the pair that values it,
// which it returns: all of it deletes the row; else what the pair gives the quantity
// leaves and the row keeps a pair that values the rest.
PlainStock::Price takeOut(Plain& p, const PlainRow& row, double quantity)
{
    const double held = number(row[1]);
    const PlainStock::Price pair =
        PlainStock::removalPair(integer(row[2]), number(row[4]), held, integer(row[3]));
    if (held == quantity) {
        p.run("DELETE FROM kcfx WHERE id = ?", {row[0]});
        return pair;
    }
    const long long je =
        integer(row[3]) - PlainStock::removedValue(pair, held, integer(row[3]), quantity);
    const PlainStock::Price price = PlainStock::keptPrice(pair.dj, pair.zk, held - quantity, je);
    p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
          {held - quantity, je, price.dj, price.zk, row[0]});
    return pair;
}

// The line keeps the pair its goods left at (ydj, and yzk the discount as money).
void keepOrigin(Plain& p, const PlainLine& l, const PlainStock::Price& pair)
{
    const long long zk = PlainStock::rounded((long double)pair.zk * 10000.0L);
    if (pair.dj != l.ydj || zk != l.yzk) {
        p.run("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE id = ?", {pair.dj, zk, l.id});
    }
}

// The origin discount yzk holds as money.
double originDiscount(const PlainLine& l)
{
    return double(l.yzk) / 10000.0;
}

// What an undo puts back: the returned goods at their origin pair.
long long originValue(const PlainLine& l)
{
    return PlainStock::valueAtPrice(l.ydj, originDiscount(l), l.sl);
}

void applyLine(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    const auto serial = p.run(NewestSerial, {l.ch});
    if (!serial.empty()) {
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {"采购退出(" + h.ck + ")", h.kdrq, h.jsr, l.dh, serial[0][0]});
    }
    if (PlainHandsetRecord::tracked(l.lb)) {
        PlainHandsetRecord::record(p,
                                   {6, l.ch, l.dh, "采购退出", h.ck, h.kdrq, h.jsr, h.ghs, l.id});
    }
    const auto row = p.run(FindStock, returnedKey(l, h));
    if (!row.empty()) {
        keepOrigin(p, l, takeOut(p, row[0], l.sl));
    }
    // The receipt history gives up the goods, its first rows first.
    const long long unit = PlainStock::dividedBy(l.je, l.sl);
    double left = l.sl;
    for (const PlainRow& history :
         p.run("SELECT id, sl, je FROM cgfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? AND "
               "gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id",
               returnedKey(l, h))) {
        if (left <= 0) {
            break;
        }
        const double sl = number(history[1]);
        const double part = std::min(sl, left);
        left -= part;
        if (part == sl) {
            p.run("DELETE FROM cgfx WHERE id = ?", {history[0]});
            continue;
        }
        const long long je = integer(history[2]) - PlainStock::times(unit, part);
        p.run("UPDATE cgfx SET sl = ?, je = ?, dj = ? WHERE id = ?",
              {sl - part, je, PlainStock::dividedBy(je, sl - part), history[0]});
    }

    if (l.exchange()) {
        if (l.lb2 == "手机") {
            const auto in = p.run(NewestSerial, {l.ch2});
            if (in.empty()) {
                p.run("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) VALUES "
                      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {l.gg2, l.lb2, l.pp2, l.ys2, h.ghs, l.ch2, h.kdrq, h.jsr,
                       "采购换回(" + h.ck + ")", l.dh, l.pz2});
            } else {
                p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
                      {"采购换回(" + h.ck + ")", h.kdrq, h.jsr, l.dh, in[0][0]});
            }
        }
        if (PlainHandsetRecord::tracked(l.lb2)) {
            PlainHandsetRecord::record(
                p, {2, l.ch2, l.dh, "采购换回", h.ck, h.kdrq, h.jsr, h.ghs, l.id});
        }
        arrive(p, l, h);
        p.run("INSERT INTO cgfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh, l.gg2, double(l.sl2), l.dj2, l.je2, l.bz2, l.dw2, l.lb2, l.pp2, l.ys2, l.pz2,
               l.zk2, l.ch2, h.ck, h.kdrq, h.jsr, h.ghs});
        p.run("INSERT INTO ctfx (dh, thbz, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, bz, thyy, "
              "ch2, dw2, sl2, dj2, zk2, je2, lb2, pp2, gg2, ys2, pz2, bz2, thcj, ck, kdrq, jsr, "
              "ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh,  l.thbz, l.ch,  l.dw,   l.sl,  l.dj,   l.zk,  l.je,   l.lb,  l.pp,  l.gg,
               l.ys,  l.pz,   l.bz,  l.thyy, l.ch2, l.dw2,  l.sl2, l.dj2,  l.zk2, l.je2, l.lb2,
               l.pp2, l.gg2,  l.ys2, l.pz2,  l.bz2, l.thcj, h.ck,  h.kdrq, h.jsr, h.ghs});
        return;
    }
    p.run("INSERT INTO ctfx (dh, thbz, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, bz, thyy, "
          "thcj, ck, kdrq, jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?)",
          {l.dh, l.thbz, l.ch, l.dw, l.sl,   l.dj,   l.zk, l.je,   l.lb,  l.pp,
           l.gg, l.ys,   l.pz, l.bz, l.thyy, l.thcj, h.ck, h.kdrq, h.jsr, h.ghs});
}

// A removed line undone: the returned goods back into stock and into the receipt's
// history, the goods received back out of stock with their serial and history rows.
void undoLine(Plain& p, const PlainLine& l, const PlainHeader& h)
{
    if (l.exchange()) {
        // The received goods must still be in stock as they came.
        const auto in = p.run(FindStock, exchangeKey(l, h));
        if (in.empty() ||
            !PlainStock::holdsArrival(number(in[0][1]), integer(in[0][3]), double(l.sl2), l.je2)) {
            std::exit(2);
        }
    }
    const auto serial = p.run(SerialOfDocument, {l.ch, l.dh});
    if (!serial.empty()) {
        PlainHandsetRecord::story(p, l.ch);
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {"采购入库(" + h.ck + ")", l.kdrqy, l.shy, l.dhy, serial[0][0]});
    }
    PlainHandsetRecord::unrecord(p, l.ch, l.dh);
    // Back at the origin pair's value, merged as an arrival with the origin's discount.
    const long long value = originValue(l);
    const double zk = originDiscount(l);
    const auto row = p.run("SELECT id, sl, je FROM kcfx WHERE ch = ? AND lb = ? AND pp = ? AND "
                           "gg = ? AND ghs = ? AND ck = ? AND ys = ? AND pz = ? ORDER BY id "
                           "LIMIT 1",
                           {l.ch, l.lb, l.pp, l.gg, h.ghs, h.ck, l.ys, l.pz});
    if (row.empty()) {
        const PlainStock::Price price = PlainStock::keptPrice(l.ydj, zk, l.sl, value);
        p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh, l.gg, l.sl, price.dj, value, l.bz, l.dw, l.lb, l.pp, l.ys, l.pz, price.zk,
               l.ch, h.ck, h.kdrq, h.jsr, h.ghs});
    } else {
        const double sl = number(row[0][1]) + l.sl;
        const long long je = integer(row[0][2]) + value;
        const PlainStock::Price price = PlainStock::keptPrice(l.ydj, zk, sl, je);
        p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, kdrq = ?, jsr = ?, dh = ? WHERE "
              "id = ?",
              {sl, je, price.dj, price.zk, h.kdrq, h.jsr, l.dh, row[0][0]});
    }
    const auto history =
        p.run("SELECT id, sl, je FROM cgfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? AND "
              "gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1",
              returnedKey(l, h));
    if (!history.empty()) {
        const double sl = number(history[0][1]) + l.sl;
        const long long je = integer(history[0][2]) + l.je;
        p.run("UPDATE cgfx SET sl = ?, je = ?, dj = ? WHERE id = ?",
              {sl, je, PlainStock::dividedBy(je, sl), history[0][0]});
    } else {
        // Made again in the warehouse of the document the goods came from, while it stands.
        const auto origin = p.run("SELECT ck FROM cgzwz WHERE dh = ? UNION ALL SELECT ck FROM "
                                  "cgtkz WHERE dh = ? LIMIT 1",
                                  {l.dhy, l.dhy});
        if (!origin.empty()) {
            p.run("INSERT INTO cgfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
                  "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {l.dhy, l.gg, l.sl, l.ydj, value, l.bz, l.dw, l.lb, l.pp, l.ys, l.pz, zk, l.ch,
                   origin[0][0], l.kdrqy, l.shy, h.ghs});
        }
    }

    if (l.exchange()) {
        const auto in = p.run(SerialOfDocument, {l.ch2, l.dh});
        if (!in.empty()) {
            p.run("DELETE FROM chgz WHERE id = ?", {in[0][0]});
        }
        PlainHandsetRecord::unrecord(p, l.ch2, l.dh);
        // An undone arrival takes exactly its own value off.
        const auto stock = p.run(FindStock, exchangeKey(l, h));
        const double held = number(stock[0][1]);
        if (held == double(l.sl2)) {
            p.run("DELETE FROM kcfx WHERE id = ?", {stock[0][0]});
        } else {
            const long long je = integer(stock[0][3]) - l.je2;
            const PlainStock::Price pair = PlainStock::removalPair(
                integer(stock[0][2]), number(stock[0][4]), held, integer(stock[0][3]));
            const PlainStock::Price price =
                PlainStock::keptPrice(pair.dj, pair.zk, held - double(l.sl2), je);
            p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
                  {held - double(l.sl2), je, price.dj, price.zk, stock[0][0]});
        }
        const auto received =
            p.run("SELECT id FROM cgfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l.dh, l.ch2});
        if (!received.empty()) {
            p.run("DELETE FROM cgfx WHERE id = ?", {received[0][0]});
        }
    }
    const auto own =
        p.run("SELECT id FROM ctfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l.dh, l.ch});
    if (!own.empty()) {
        p.run("DELETE FROM ctfx WHERE id = ?", {own[0][0]});
    }
}

// A kept line follows the new handler: the serial rows of the goods sent and received
// back, the received goods' own stock row.
void keepLine(Plain& p, const PlainLine& l, const PlainHeader& before, const PlainHeader& now)
{
    const auto serial = p.run(SerialOfDocument, {l.ch, l.dh});
    if (!serial.empty()) {
        p.run("UPDATE chgz SET xzzt = ?, jsr = ?, ghs = ? WHERE id = ?",
              {"采购退出(" + now.ck + ")", now.jsr, now.ghs, serial[0][0]});
    }
    const bool relabelled = now.kdrq != before.kdrq || now.jsr != before.jsr;
    if (relabelled) {
        PlainHandsetRecord::move(p, l.ch, l.dh, now.ck, now.kdrq, now.jsr, &now.ghs);
    }
    if (!l.exchange()) {
        return;
    }
    if (relabelled) {
        PlainHandsetRecord::move(p, l.ch2, l.dh, now.ck, now.kdrq, now.jsr, &now.ghs);
    }
    const auto row = p.run(FindStock, exchangeKey(l, now));
    const bool inStock = !row.empty() && number(row[0][1]) >= double(l.sl2);
    if (!row.empty() && text(row[0][7]) == l.dh && before.jsr != now.jsr) {
        p.run("UPDATE kcfx SET jsr = ? WHERE id = ?", {now.jsr, row[0][0]});
    }
    if (inStock && l.lb2 == "手机") {
        const auto in = p.run(SerialOfDocument, {l.ch2, l.dh});
        if (!in.empty()) {
            p.run("UPDATE chgz SET xzzt = ?, jsr = ?, ghs = ? WHERE id = ?",
                  {"采购换回(" + now.ck + ")", now.jsr, now.ghs, in[0][0]});
        }
    }
}

void moveSupplier(Plain& p, long long due, long long settled)
{
    const auto row = p.run("SELECT id FROM ghs WHERE jc = ? ORDER BY id LIMIT 1", {u8(Supplier)});
    p.run("UPDATE ghs SET ytk = ytk + ?, jtk = jtk + ? WHERE id = ?", {due, settled, row[0][0]});
    p.run("UPDATE ghs SET hje1 = (yfk - jfk) - (ytk - jtk) - (yfl - jfl) WHERE id = ?",
          {row[0][0]});
}

void commitLineStatus(Plain& p)
{
    p.run("UPDATE cgtkc SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(Number), std::string("dz")});
    p.run("DELETE FROM cgtkc WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
}

void runPlain(const QString& path, const QByteArray& key, StepTimes& times)
{
    qlonglong total = 0;
    {
        Connection c;
        c.open(path, key);
        enterLines(c);
        total = totalInForce(c);
    }
    const PlainHeader first{u8(Supplier), u8(Warehouse), u8(Today), u8(Handler)};
    const PlainHeader second{u8(Supplier), u8(Warehouse), u8(Today), u8(SecondHandler)};
    long long id = 0;
    {
        Plain p(path, key);
        QElapsedTimer timer;
        timer.start();
        p.exec("BEGIN");
        p.run("SELECT 1 FROM cgtkz WHERE dh = ? LIMIT 1", {u8(Number)});
        const std::vector<PlainLine> lines = readLines(p, "dz");
        checkLines(p, lines, first);
        p.run("INSERT INTO cgtkz (dh, kdrq, ck, ghs, ybtk, tkrq, tkfs, ygtk, yjtk, qk, hjje, zd, "
              "sh, zk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {u8(Number), first.kdrq, first.ck, first.ghs, Refunded, u8(Today),
               std::string("欠款"), total, Refunded, total - Refunded, total,
               std::string("系统管理员"), first.jsr, 100.0});
        id = p.lastId();
        for (const PlainLine& l : lines) {
            applyLine(p, l, first);
        }
        moveSupplier(p, total, Refunded);
        p.run("INSERT INTO tkmxz (ghs, dh, jsr, tkrq, tkje) VALUES (?, ?, ?, ?, ?)",
              {first.ghs, u8(Number), first.jsr, u8(Today), Refunded});
        commitLineStatus(p);
        p.exec("COMMIT");
        times.add(StepTimes::Side::Plain, CommitStep(), Lap(timer));
    }

    qlonglong modified = 0;
    {
        Connection c;
        c.open(path, key);
        prepareModify(c);
        modified = totalInForce(c);
    }
    Plain p(path, key);
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    p.run("SELECT * FROM cgtkz WHERE id = ?", {id});
    moveSupplier(p, -total, -Refunded);
    const auto journal =
        p.run("SELECT id FROM tkmxz WHERE dh = ? AND ghs = ? AND jsr = ? AND tkje = ? AND "
              "tkrq = ? ORDER BY id LIMIT 1",
              {u8(Number), first.ghs, first.jsr, Refunded, u8(Today)});
    p.run("DELETE FROM tkmxz WHERE id = ?", {journal.at(0)[0]});
    for (const PlainLine& l : readLines(p, "ds")) {
        undoLine(p, l, first);
    }
    p.run("DELETE FROM cgtkc WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
    for (const PlainLine& l : readLines(p, "yz")) {
        keepLine(p, l, first, second);
    }
    // The document's history rows take the header in force once.
    for (const char* table : {"ctfx", "cgfx"}) {
        p.run(std::string("UPDATE ") + table +
                  " SET ck = ?, kdrq = ?, jsr = ?, ghs = ? WHERE dh = ?",
              {second.ck, second.kdrq, second.jsr, second.ghs, u8(Number)});
    }
    p.run("UPDATE cgtkz SET sh = ?, ygtk = ?, yjtk = ?, ybtk = ?, qk = ?, hjje = ? WHERE id = ?",
          {second.jsr, modified, Refunded, Refunded, modified - Refunded, modified, id});
    const std::vector<PlainLine> added = readLines(p, "dz");
    checkLines(p, added, second);
    for (const PlainLine& l : added) {
        applyLine(p, l, second);
    }
    commitLineStatus(p);
    moveSupplier(p, modified, Refunded);
    p.run("INSERT INTO tkmxz (ghs, dh, jsr, tkrq, tkje) VALUES (?, ?, ?, ?, ?)",
          {second.ghs, u8(Number), second.jsr, u8(Today), Refunded});
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, ModifyStep(), Lap(timer));
    PlainOutcome = outcome(path, key);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    const StepTimes times = RunOnCopies(folder, QStringLiteral("purchasereturn-bench.mdb"),
                                        prepareCopy, runLayer, runPlain);
    const bool same = SameOutcome(LayerOutcome, PlainOutcome);
    times.printRatio("purchase return commit", {CommitStep()}, 3);
    times.printRatio("purchase return modify-save", {ModifyStep()}, 3);
    return same ? 0 : 1;
}
