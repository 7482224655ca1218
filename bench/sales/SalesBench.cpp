// Times the sales documents through the layer (the sale through the editor's own
// 提交单据 and 保存单据, headless as the form tests drive it), side by side with a plain program
// that runs the same statements through the engine's own calls (prepared once, bound, one
// transaction), on copies of one large file (50,000 stock and serial rows in the issuing
// warehouse, 300,000 sales history rows, 20,000 sales documents) with the same indexes:
//  - the commit of a 200-line sale (100 handsets, 100 accessories from merged rows) and
//    its modify-save (50 lines removed, 50 added, the handler changed), the stock rows
//    plain, discounted, merged and partly sold by turn (SeededStock);
//  - the line form's search as you type: 15 keystrokes over the warehouse's stock;
//  - batch entry of 2,000 stock rows (duplicates found in memory).
//
//   bench_sales [folder]      generate the large file (once) into folder, then run
//   bench_sales --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "SeededStock.h"
#include "SalesLargeDatabase.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "sales/Unittjxsz1.h"
#include "documents/DocumentProtocol.h"
#include "sales/SalesSteps.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include "data/Engine.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace
{

// The editor dates a new sale today.
const QString Number =
    DocumentNumber::Prefill(QStringLiteral("XSCK"), QDate::currentDate()) + QStringLiteral("B1");
// The customer, supplier, warehouse and both handlers are seeded by prepareCopy and then picked by
// exact text in the editor's lookups, so each constant must equal the seeded value. NewHandler is
// the handler the modify-save switches to.
const QString Customer = QStringLiteral("甲客户");
const QString Supplier = QStringLiteral("甲供应商");
const QString Warehouse = SalesLargeWarehouse;
const QString Handler = QStringLiteral("李明");
const QString NewHandler = QStringLiteral("王五");
// Today's date as text. The plain side writes it into its header, history, serial and receipt
// rows, so those rows compare equal to the layer's only when both sides run on the same day.
const QString Date = DateText(QDate::currentDate());

// ---- the same set-up on both sides, untimed

// Handsets, and accessories, of the sale (12 each in a small run).
int half()
{
    // BenchSize takes the first value for a full run and the second for --small. Every loop over
    // the sale's goods, the modify's quarter and due() scale with this value.
    return BenchSize(100, 12);
}

// Stock rows the batch lists (200 in a small run), a twentieth of them twice.
int batchRows()
{
    // In prepareBatch, codes wrap at 2000 × 19 / 20 = 1900, so rows 1900 to 1999 reuse codes 0 to
    // 99. A small run has 190 distinct codes and 10 repeats.
    return BenchSize(2000, 200);
}

// ch is the code that keys the stock, serial and line rows. lb picks handset handling by equality
// with the handset text. sl is the quantity on the sale line (1 or 3), not the stock quantity. dj
// is the stock price the sale price is derived from.
struct Goods {
    QString ch, lb, gg;
    double sl;
    qlonglong dj; // ten-thousandths
};

// Handset codes are the series letter plus a six-digit index (index 7 of series A gives
// IMEIA000007). Accessory codes use a four-digit index (PJA0007). Both end in the index's last
// four digits, which prepareModify's substr test reads back.
Goods goods(int i, bool handset, const QString& series)
{
    if (handset) {
        return {QStringLiteral("IMEI%1%2").arg(series).arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("手机"), QStringLiteral("N95"), 1, 20000000};
    }
    return {QStringLiteral("PJ%1%2").arg(series).arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("配件"), QStringLiteral("BL-5C"), 3, 200000};
}

// The stock row of the i-th goods of a series: plain, discounted, merged or partly sold
// by turn (SeededStock).
SeededStock::Row stockRowOf(int i, const Goods& g)
{
    // A handset's stock row holds 1 and an accessory's holds 10. The same i yields the same seeded
    // row when stockOf writes it and when insertLine copies its pair, so the line's pair starts
    // out equal to the stock row's.
    return SeededStock::RowOf(i, g.dj, g.lb == QStringLiteral("手机") ? 1 : 10);
}

void stockOf(Connection& c, const Goods& g, int i)
{
    // This sl is the stock quantity, not g.sl on the line. A sale takes the whole handset row (1
    // of 1) but only 3 of an accessory's 10, so accessory rows are the ones reduced in place and
    // handset rows the ones deleted.
    const double sl = g.lb == QStringLiteral("手机") ? 1 : 10;
    const SeededStock::Row row = stockRowOf(i, g);
    // The fixed literal columns here must equal those insertLine writes on the line, since
    // FindStock matches the line's values against ys, pp, pz, ghs and ck as well as the code.
    c.execute(
        QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, ch, "
                       "ck, kdrq, jsr, pz) VALUES ('CGRK20260401-1', ?, ?, ?, ?, '', '台', ?, "
                       "'诺基亚', '黑色', ?, ?, ?, ?, '2026-04-01', ?, '标配')"),
        {g.gg, sl, row.dj, row.je, g.lb, Supplier, row.zk, g.ch, Warehouse, Handler});
    // Only handsets get a serial row, in the stock-in state under the stock-in number. applyLine
    // later finds the newest one by code and moves it to the sale state.
    if (g.lb == QStringLiteral("手机")) {
        c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, "
                                 "pz) VALUES (?, ?, '诺基亚', '黑色', ?, ?, '2026-04-01', ?, ?, "
                                 "'CGRK20260401-1', '标配')"),
                  {g.gg, g.lb, Supplier, g.ch, Handler, QStringLiteral("采购入库(一号仓)")});
    }
}

// A line as the line form writes it from the picked stock row: its pair, and the profit
// over what the pair gives the goods.
void insertLine(Connection& c, const Goods& g, const QString& mark, int i)
{
    // The sale price is half again the stock price: 20000000 × 3 / 2 = 30000000 for a handset and
    // 300000 for an accessory. je is that price times g.sl, giving 30000000 or 900000.
    const qlonglong price = g.dj * 3 / 2;
    const qlonglong je = qlonglong(price * g.sl);
    const SeededStock::Row picked = stockRowOf(i, g);
    // The line carries the picked row's pair (ydj, yzk) and a profit lr of je less
    // PlainStock::valueAtPrice of that pair for the line's quantity. On the plain side, applyLine
    // recomputes all three from the stock row it finds and writes them back only if one changed.
    c.execute(
        QStringLiteral("INSERT INTO xszwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, bj, "
                       "ydh, ykdrq, ysh, ydj, yzk, ybz, lr, pz, ghs) VALUES (?, ?, ?, ?, ?, "
                       "'', '台', ?, '诺基亚', '黑色', 100, ?, ?, 'CGRK20260401-1', "
                       "'2026-04-01', ?, ?, ?, '', ?, '标配', ?)"),
        {Number, g.gg, g.sl, price, je, g.lb, g.ch, mark, Handler, picked.dj, picked.zk,
         je - PlainStock::valueAtPrice(picked.dj, picked.zk, g.sl), Supplier});
}

// A copy with the customer, warehouse and handlers the editor's lookups list, and the
// goods of the sale in stock.
QString prepareCopy(const QString& source, const QString& work, const QByteArray& key)
{
    // The setup lambda runs on the new copy. The returned path is the file runLayer or runPlain
    // then opens.
    return FreshCopy(source, work, key, [](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO kh (jc, bm) VALUES (?, 9999)"), {Customer});
        c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {Warehouse});
        for (const QString& handler : {Handler, NewHandler}) {
            c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {handler});
        }
        // Both series are stocked up front. Series A is for the committed sale and series B for
        // the lines prepareModify adds, so the modify-save finds stock for its new lines.
        for (const QString& series : {QStringLiteral("A"), QStringLiteral("B")}) {
            for (int i = 0; i < half(); ++i) {
                stockOf(c, goods(i, true, series), i);
                stockOf(c, goods(i, false, series), i);
            }
        }
    });
}

// The sale's 200 "dz" lines, as the line form enters them (after start-up, which clears
// lines left over).
void enterLines(Connection& c)
{
    // One transaction for all 2 × half() lines keeps the untimed entry short. Every line carries
    // mark dz, which commitLineStatus later turns into yz.
    Transaction t(c);
    for (int i = 0; i < half(); ++i) {
        insertLine(c, goods(i, true, QStringLiteral("A")), QStringLiteral("dz"), i);
        insertLine(c, goods(i, false, QStringLiteral("A")), QStringLiteral("dz"), i);
    }
    t.commit();
}

// What the editor did before 保存单据: 25 handsets and 25 accessories marked "ds", 50
// new "dz" lines.
void prepareModify(Connection& c)
{
    Transaction t(c);
    // Only committed (yz) lines are marked. The last four characters of each code are its index,
    // so indexes 0, 4, …, 96 are marked ds: 25 handsets and 25 accessories in a full run, and 3 of
    // each (0, 4, 8) in a small one.
    c.execute(QStringLiteral("UPDATE xszwc SET bj = 'ds' WHERE dh = ? AND bj = 'yz' AND "
                             "CAST(substr(ch, length(ch) - 3) AS INTEGER) % 4 = 0"),
              {Number});
    // half()/4 new lines of each kind come from series B at the same prices as the removed ones.
    // The sale's total is therefore unchanged, which is why runPlain applies due() again after the
    // modify.
    for (int i = 0; i < half() / 4; ++i) {
        insertLine(c, goods(i, true, QStringLiteral("B")), QStringLiteral("dz"), i);
        insertLine(c, goods(i, false, QStringLiteral("B")), QStringLiteral("dz"), i);
    }
    t.commit();
}

long long due()
{
    return half() * (30000000LL + 900000LL);
}
// The settled amount in ten-thousandths: 50000000 is the 5000 the layer side types into Edit6.
const long long Advance = 50000000;

// The sale, its lines, history, stock and serial rows, the customer and its receipt
// rows, as each side left them.
std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QVariantList number{Number};
    // Each query selects every row a side could have touched, in id order. Both sides' results go
    // through the same Outcome call, so SameOutcome compares like with like.
    return Outcome(
        path, key,
        {{QStringLiteral("xszwz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xszwc"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xsfx"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("skmxz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("kcfx"), QStringLiteral("WHERE ghs = ? ORDER BY id"), {Supplier}},
         {QStringLiteral("chgz"),
          QStringLiteral("WHERE ghs = ? AND ch LIKE 'IMEI%' ORDER BY id"),
          {Supplier}},
         {QStringLiteral("kh"), QStringLiteral("WHERE jc = ? ORDER BY id"), {Customer}}});
}

// Set once per round by runLayer and runPlain, and compared in main before the next round
// overwrites them.
std::vector<QString> LayerOutcome, PlainOutcome;

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    {
        // The forms live in this inner scope, which ends before outcome opens the file again.
        FormsOnFile forms(path, key);
        // Lines are entered through DM1->ADOC1 after FormsOnFile is constructed, so they are not
        // among the leftovers the start-up clears.
        enterLines(DM1->ADOC1);
        Ftjxsz->Edit16->setText(QStringLiteral("系统管理员"));
        // The first lambda fills the header for the timed commit. prepareModify then edits the
        // lines untimed. The second lambda switches the handler and selects the lines in force
        // before the timed save.
        TimeCommitAndModify(
            forms.dialogs(), Ftjxsz, Number,
            [] {
                Operator::choose(Ftjxsz->DBLookupComboBox1, Customer);
                Operator::choose(Ftjxsz->DBLookupComboBox2, Warehouse);
                Operator::choose(Ftjxsz->DBLookupComboBox3, Handler);
                Operator::type(Ftjxsz->Edit1, Number);
                // RecomputeMoney runs once the customer, warehouse, handler and number are set,
                // and before the payment kind and the settled amount.
                Ftjxsz->RecomputeMoney();
                Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("欠款"));
                Operator::type(Ftjxsz->Edit6, QStringLiteral("5000"));
            },
            prepareModify,
            [] {
                Operator::click(Ftjxsz->Edit9);
                Operator::choose(Ftjxsz->DBLookupComboBox3, NewHandler);
                Ftjxsz->selectLinesInForce();
                Ftjxsz->RecomputeMoney();
            },
            times, "commit, 200 lines", "modify-save");
    }
    // Read after the forms' scope has closed.
    LayerOutcome = outcome(path, key);
}

// ---- the plain program

using Value = PlainValue;
using Rows = std::vector<PlainRow>;
using Plain = PlainStatements;

// A stored number comes back as integer or real. A real is truncated toward zero, and any other
// alternative makes std::get throw std::bad_variant_access.
long long integer(const Value& v)
{
    return std::holds_alternative<long long>(v) ? std::get<long long>(v)
                                                : (long long)std::get<double>(v);
}

double real(const Value& v)
{
    // An integer is widened to double. Any other alternative makes std::get throw
    // std::bad_variant_access.
    return std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<long long>(v));
}

// The line columns, by position of "SELECT *" on xszwc: id dh gg sl dj je bz dw lb pp ys
// zk ch bj ydh ykdrq ysh ydj yzk ybz lr pz ghs.
struct PlainLine {
    // Fields are grouped by type, not by column order. readLines must therefore give positions in
    // this field order: id, the strings, then sl, zk, yzk, then dj, je, ydj, lr.
    long long id;
    std::string dh, gg, bz, dw, lb, pp, ys, ch, ydh, ykdrq, ysh, ybz, pz, ghs;
    double sl, zk, yzk;
    long long dj, je, ydj, lr;
};

// Reads a sale's lines in one state (dz, yz or ds) in id order. The positions rest on xszwc's
// column order, so a column added to that table shifts every index used here.
std::vector<PlainLine> readLines(Plain& p, const std::string& mark)
{
    std::vector<PlainLine> lines;
    for (const auto& r :
         p.run("SELECT * FROM xszwc WHERE dh = ? AND bj = ? ORDER BY id", {u8(Number), mark})) {
        // Text columns are read with std::get<std::string>, so each listed text column must come
        // back as text.
        const auto t = [&](int i) { return std::get<std::string>(r[std::size_t(i)]); };
        lines.push_back({integer(r[0]),  t(1),          t(2),        t(6),          t(7),
                         t(8),           t(9),          t(10),       t(12),         t(14),
                         t(15),          t(16),         t(19),       t(21),         t(22),
                         real(r[3]),     real(r[11]),   real(r[18]), integer(r[4]), integer(r[5]),
                         integer(r[17]), integer(r[20])});
    }
    return lines;
}

// Finds the first stock row by id that matches a line on its goods columns, its supplier and the
// issuing warehouse. Callers read only id (0), sl (1), dj (2), je (3) and zk (4).
const char* FindStock =
    "SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ys = ? "
    "AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

std::vector<Value> stockKey(const PlainLine& l)
{
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, l.ghs, u8(Warehouse)};
}

// Posts one line: serial row, handset story, stock removal, history row, and the line's pair and
// profit. It takes the handler as a parameter so the modify-save can post its new lines under
// NewHandler.
void applyLine(Plain& p, const PlainLine& l, const std::string& handler)
{
    // The newest serial row for the code is moved, so earlier rows for the same code stay as they
    // are.
    const auto serial = p.run("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1", {l.ch});
    if (!serial.empty()) {
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {std::string("销售出库(一号仓)"), u8(Date), handler, l.dh, serial[0][0]});
    }
    // Only kinds that PlainHandsetRecord::tracked accepts get a story entry; the line's own id
    // goes with it.
    if (PlainHandsetRecord::tracked(l.lb)) {
        PlainHandsetRecord::record(
            p, {4, l.ch, l.dh, "销售出库", u8(Warehouse), u8(Date), handler, {}, l.id});
    }
    const auto row = p.run(FindStock, stockKey(l));
    long long value = 0;
    // Without a row the profit stays as the line has it.
    long long lr = l.lr;
    // The line and the history row carry the pair the goods left at.
    long long ydj = l.ydj;
    double yzk = l.yzk;
    if (!row.empty()) {
        // The removal pair is derived from the row's own price, discount, quantity and amount, so
        // the history row records the pair the goods actually left at rather than the one the line
        // copied.
        const double sl = real(row[0][1]);
        const long long je = integer(row[0][3]);
        const PlainStock::Price pair =
            PlainStock::removalPair(integer(row[0][2]), real(row[0][4]), sl, je);
        ydj = pair.dj;
        yzk = pair.zk;
        // Taking the whole row (every handset, 1 of 1) deletes it at its full amount, so nothing
        // is left over. A partial take (3 of 10 accessories) keeps 7 at je less the removed value.
        if (sl == l.sl) {
            value = je;
            p.run("DELETE FROM kcfx WHERE id = ?", {row[0][0]});
        } else {
            // What the pair gives the goods leaves; the row keeps a pair that values the rest.
            value = PlainStock::removedValue(pair, sl, je, l.sl);
            const PlainStock::Price price =
                PlainStock::keptPrice(pair.dj, pair.zk, sl - l.sl, je - value);
            p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
                  {sl - l.sl, je - value, price.dj, price.zk, row[0][0]});
        }
        // Profit is the line amount less the value taken out of stock. A handset line that empties
        // its row makes 30000000 less that row's je.
        lr = l.je - value;
    }
    // The history row's ghs holds the customer and yghs the supplier. Every row written here has
    // tcbj set to 是.
    p.run("INSERT INTO xsfx (dh, ch, gg, dw, sl, dj, zk, je, ys, pz, pp, lb, bz, ck, kdrq, jsr, "
          "ghs, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, lr, tcbj) VALUES "
          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {l.dh,         l.ch,
           l.gg,         l.dw,
           l.sl,         l.dj,
           l.zk,         l.je,
           l.ys,         l.pz,
           l.pp,         l.lb,
           l.bz,         u8(Warehouse),
           u8(Date),     handler,
           u8(Customer), l.ghs,
           ydj,          yzk,
           l.ydh,        l.ykdrq,
           l.ybz,        l.ysh,
           lr,           std::string("是")});
    // The line is rewritten only when a stock row was found and one of the three values moved.
    // This saves an UPDATE for each line whose copied pair was already right.
    if (!row.empty() && (lr != l.lr || ydj != l.ydj || yzk != l.yzk)) {
        p.run("UPDATE xszwc SET lr = ?, ydj = ?, yzk = ? WHERE id = ?", {lr, ydj, yzk, l.id});
    }
}

// Every line is checked before anything is written. A missing stock row ends the process with
// status 2 inside the open transaction, so none of the commit reaches the file.
void checkLines(Plain& p, const std::vector<PlainLine>& lines)
{
    for (const PlainLine& l : lines) {
        if (p.run(FindStock, stockKey(l)).empty()) {
            std::exit(2);
        }
    }
}

// Adds due to ysk and settled to jsk, then recomputes hje1 from all four totals. Negative
// arguments undo an earlier call. The first customer row by id with that name is used and must
// exist.
void moveMoney(Plain& p, long long due, long long settled)
{
    const auto row = p.run("SELECT id FROM kh WHERE jc = ? ORDER BY id LIMIT 1", {u8(Customer)});
    p.run("UPDATE kh SET ysk = ysk + ?, jsk = jsk + ? WHERE id = ?", {due, settled, row[0][0]});
    p.run("UPDATE kh SET hje1 = (ysk - jsk) - (ytk - jtk) WHERE id = ?", {row[0][0]});
}

// Moves the money, then writes one receipt row for the settled amount. The modify-save finds that
// row again by number, customer, date and amount in order to delete it.
void applyMoney(Plain& p, const std::string& handler)
{
    moveMoney(p, due(), Advance);
    p.run("INSERT INTO skmxz (kh, dh, jsr, skrq, skje) VALUES (?, ?, ?, ?, ?)",
          {u8(Customer), u8(Number), handler, u8(Date), Advance});
}

// Entered lines become committed and removed lines are deleted. It runs after posting because the
// lines passed to applyLine were read while still marked dz.
void commitLineStatus(Plain& p)
{
    p.run("UPDATE xszwc SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(Number), std::string("dz")});
    p.run("DELETE FROM xszwc WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
}

void runPlain(const QString& path, const QByteArray& key, StepTimes& times)
{
    {
        Connection c;
        c.open(path, key);
        // The lines are entered untimed through a separate connection, which closes before the
        // plain statements open the file.
        enterLines(c);
    }
    Plain p(path, key);
    QElapsedTimer timer;
    timer.start();
    // The whole commit is one transaction, timed from BEGIN to COMMIT.
    p.exec("BEGIN");
    // The duplicate-number read's result is not used; it only adds that read to the timed work.
    p.run("SELECT 1 FROM xszwz WHERE dh = ? LIMIT 1", {u8(Number)});
    std::vector<PlainLine> lines = readLines(p, "dz");
    // Checking before the header insert means a failing line leaves no header behind.
    checkLines(p, lines);
    // For a full run, ygsk and hjje are 3090000000, ybsk and yjsk are 50000000, and qk is
    // 3090000000 − 50000000 = 3040000000 owed.
    p.run("INSERT INTO xszwz (dh, kdrq, ck, kh, ybsk, skrq, skfs, ygsk, yjsk, qk, hjje, zd, sh, "
          "shje, shuil, sfkp, zk, tcbj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?)",
          {u8(Number), u8(Date), u8(Warehouse), u8(Customer), Advance, u8(Date),
           std::string("欠款"), due(), Advance, due() - Advance, due(), std::string("系统管理员"),
           u8(Handler), 0LL, 0.0, std::string("否"), 100.0, std::string("是")});
    // The header id is kept for the modify-save, which re-reads and updates this row.
    const long long id = p.lastId();
    for (const PlainLine& l : lines) {
        applyLine(p, l, u8(Handler));
    }
    applyMoney(p, u8(Handler));
    commitLineStatus(p);
    p.exec("COMMIT");
    // The step name must match the one passed to TimeCommitAndModify so StepTimes pairs the two
    // sides.
    times.add(StepTimes::Side::Plain, "commit, 200 lines", Lap(timer));

    {
        Connection c;
        c.open(path, key);
        // Runs the same prepareModify the layer side runs, untimed, on its own connection.
        prepareModify(c);
    }
    timer.restart();
    p.exec("BEGIN");
    // The header's rows are read but not used.
    p.run("SELECT * FROM xszwz WHERE id = ? ORDER BY id", {id});
    // The earlier money is undone in full before it is applied again, so kh's totals come out
    // right whatever the new amount is.
    moveMoney(p, -due(), -Advance);
    // The receipt row is matched on the values applyMoney wrote, and one must be found because its
    // first row is read directly.
    const auto journal = p.run("SELECT id FROM skmxz WHERE dh = ? AND kh = ? AND skrq = ? AND "
                               "skje = ? ORDER BY id LIMIT 1",
                               {u8(Number), u8(Customer), u8(Date), Advance});
    p.run("DELETE FROM skmxz WHERE id = ?", {journal[0][0]});
    // Each removed line is undone before the ds lines are deleted, since readLines finds them by
    // that mark.
    for (const PlainLine& l : readLines(p, "ds")) {
        // The line's history row is found by sale number and code, taking the first by id. Its
        // quantity, amount and profit drive the return to stock.
        const auto share = p.run("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? "
                                 "ORDER BY id LIMIT 1",
                                 {l.dh, l.ch});
        if (l.lb == "手机") {
            // For handsets, this read's result is not used.
            p.run("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1", {l.ch});
        }
        const auto serial = p.run(
            "SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id DESC LIMIT 1", {l.ch, l.dh});
        // Only a serial row still pointing at this sale is restored: to the stock-in state and to
        // the line's origin number, date and handler.
        if (!serial.empty()) {
            // The event before the sale, from the handset's recorded story.
            PlainHandsetRecord::story(p, l.ch);
            p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
                  {std::string("采购入库(一号仓)"), l.ykdrq, l.ysh, l.ydh, serial[0][0]});
        }
        PlainHandsetRecord::unrecord(p, l.ch, l.dh);
        const double sl = real(share[0][1]);
        // The cost is the history amount less its profit; for example, je 900000 with lr 300000
        // gives 600000 back into stock.
        const long long cost = integer(share[0][2]) - integer(share[0][3]);
        const auto row = p.run(FindStock, stockKey(l));
        // Back at cost with the origin's pair, merged as an arrival.
        if (row.empty()) {
            // With no row left, which is every handset since the sale deleted its row, a new row
            // is made under the origin number, date and handler. Otherwise the quantity and amount
            // merge, for example 7 left plus 3 back makes 10.
            const PlainStock::Price price = PlainStock::keptPrice(l.ydj, l.yzk, sl, cost);
            p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
                  "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {l.ydh, l.gg, sl, price.dj, cost, l.ybz, l.dw, l.lb, l.pp, l.ys, l.pz, price.zk,
                   l.ch, u8(Warehouse), l.ykdrq, l.ysh, l.ghs});
        } else {
            const double total = real(row[0][1]) + sl;
            const long long je = integer(row[0][3]) + cost;
            const PlainStock::Price price = PlainStock::keptPrice(l.ydj, l.yzk, total, je);
            p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, dh = ?, kdrq = ?, jsr = ? "
                  "WHERE id = ?",
                  {total, je, price.dj, price.zk, l.ydh, l.ykdrq, l.ysh, row[0][0]});
        }
        // The history row is deleted only after its quantity and cost have been read.
        p.run("DELETE FROM xsfx WHERE id = ?", {share[0][0]});
    }
    // This deletion runs after the loop because the loop read the ds lines by their mark.
    p.run("DELETE FROM xszwc WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
    // Kept lines are re-pointed to the new handler: their serial row, story and history row. Their
    // quantities and amounts stay as committed.
    for (const PlainLine& l : readLines(p, "yz")) {
        const auto share = p.run("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? "
                                 "ORDER BY id LIMIT 1",
                                 {l.dh, l.ch});
        const auto serial = p.run(
            "SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id DESC LIMIT 1", {l.ch, l.dh});
        if (!serial.empty()) {
            p.run("UPDATE chgz SET xzzt = ?, jsr = ? WHERE id = ?",
                  {std::string("销售出库(一号仓)"), u8(NewHandler), serial[0][0]});
        }
        PlainHandsetRecord::move(p, l.ch, l.dh, u8(Warehouse), u8(Date), u8(NewHandler));
        // ghs, ck and tcbj are written again with the same values as at commit, alongside the new
        // jsr.
        p.run("UPDATE xsfx SET ghs = ?, ck = ?, jsr = ?, tcbj = ? WHERE id = ?",
              {u8(Customer), u8(Warehouse), u8(NewHandler), std::string("是"), share[0][0]});
    }
    // The header keeps the commit's amounts, because due() is unchanged by the modify, and takes
    // the new handler in sh.
    p.run("UPDATE xszwz SET ck = ?, kh = ?, ybsk = ?, skrq = ?, skfs = ?, ygsk = ?, yjsk = ?, "
          "qk = ?, hjje = ?, zd = ?, sh = ?, shje = ?, shuil = ?, sfkp = ?, zk = ?, tcbj = ? "
          "WHERE id = ?",
          {u8(Warehouse), u8(Customer), Advance, u8(Date), std::string("欠款"), due(), Advance,
           due() - Advance, due(), std::string("系统管理员"), u8(NewHandler), 0LL, 0.0,
           std::string("否"), 100.0, std::string("是"), id});
    // The lines prepareModify added are now the only dz lines. They are checked and posted exactly
    // like the commit's lines.
    lines = readLines(p, "dz");
    checkLines(p, lines);
    for (const PlainLine& l : lines) {
        applyLine(p, l, u8(NewHandler));
    }
    // Here the status change comes before the money, the reverse of the commit. The two steps
    // touch different tables, xszwc versus kh and skmxz.
    commitLineStatus(p);
    applyMoney(p, u8(NewHandler));
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "modify-save", Lap(timer));
    PlainOutcome = outcome(path, key);
}

// ---- search as you type

const QStringList Keystrokes = {
    QStringLiteral("c"),          QStringLiteral("ch"),          QStringLiteral("ch诺"),
    QStringLiteral("ch诺基"),     QStringLiteral("ch诺基亚"),    QStringLiteral("ch诺基亚1"),
    QStringLiteral("ch诺基亚12"), QStringLiteral("ch诺基亚123"), QStringLiteral("ch诺基亚12"),
    QStringLiteral("ch诺基亚1"),  QStringLiteral("ch诺基亚"),    QStringLiteral("ch诺基亚4"),
    QStringLiteral("ch诺基亚45"), QStringLiteral("ch诺基亚456"), QStringLiteral("ch诺基亚4567"),
};

// Times the layer's own stock search over Keystrokes, which type, erase back and type again. Rows
// listed are summed and printed outside the timed span so both sides' counts can be compared.
double searchLayer(const QString& path, const QByteArray& key)
{
    Connection c;
    c.open(path, key);
    // FindTable's result is dereferenced, so kcfx must be in the schema.
    const TableDef& kcfx = *FindTable(QStringLiteral("kcfx"));
    Dataset stock(c, kcfx.dataset, kcfx.kind, kcfx.table, kcfx.fields);
    QElapsedTimer timer;
    timer.start();
    long long rows = 0;
    for (const QString& text : Keystrokes) {
        SelectStockByCode(stock, Warehouse, text);
        // Each keystroke's recordCount is added to the total.
        rows += stock.recordCount();
    }
    const double t = Lap(timer);
    std::fprintf(stderr, "  search: %lld rows listed\n", rows);
    return t;
}

// The engine's own step loop over the same SQL, each value read where it lies.
double searchPlain(const QString& path, const QByteArray& key)
{
    // Opened straight through SQLite with the same key, without Connection.
    sqlite3* db = OpenPlain({path, key});
    sqlite3_stmt* stmt = nullptr;
    // The statement is prepared once, before the timer starts, then reset and rebound for each
    // keystroke.
    if (sqlite3_prepare_v2(db, "SELECT * FROM kcfx WHERE ck = ? AND ch LIKE ? ESCAPE '\\'", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "search: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    const std::string warehouse = u8(Warehouse);
    QElapsedTimer timer;
    timer.start();
    long long rows = 0;
    long long bytes = 0;
    for (const QString& text : Keystrokes) {
        // The text has none of % _ \ to escape.
        const std::string pattern = "%" + u8(text) + "%";
        sqlite3_reset(stmt);
        // SQLITE_STATIC stops SQLite from copying the text. Each bound string stays alive through
        // every step of its own keystroke.
        sqlite3_bind_text(stmt, 1, warehouse.data(), int(warehouse.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, pattern.data(), int(pattern.size()), SQLITE_STATIC);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            // Every value is read. Numbers add 1 when nonzero and text adds its byte length; the
            // total is printed, so the reads' results are used.
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    bytes += sqlite3_column_int64(stmt, c) != 0;
                    break;
                case SQLITE_FLOAT:
                    bytes += sqlite3_column_double(stmt, c) != 0;
                    break;
                case SQLITE_TEXT:
                    // sqlite3_column_text is called before sqlite3_column_bytes so the byte count
                    // is that of the UTF-8 text.
                    sqlite3_column_text(stmt, c);
                    bytes += sqlite3_column_bytes(stmt, c);
                    break;
                default:
                    break;
                }
            }
        }
    }
    const double t = Lap(timer);
    // Finalize and close happen after the lap, outside the timed span.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::fprintf(stderr, "  search (plain): %lld rows listed, %lld bytes\n", rows, bytes);
    return t;
}

// ---- batch entry

const QString BatchWarehouse = QStringLiteral("批量仓");

// Fills a separate warehouse with batchRows() accessory rows, each holding 5 at price 10000 with
// amount 50000. Codes repeat so the batch meets duplicates. It runs untimed, once per side, on
// that side's own fresh copy.
void prepareBatch(const QString& path, const QByteArray& key)
{
    Connection c;
    c.open(path, key);
    Transaction t(c);
    for (int i = 0; i < batchRows(); ++i) {
        c.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, "
                                 "zk, ch, ck, kdrq, jsr, pz) VALUES ('CGRK20260401-1', 'BL-5C', "
                                 "5, 10000, 50000, '', '只', '配件', '诺基亚', '黑色', ?, 100, ?, "
                                 "?, '2026-04-01', ?, '无')"),
                  {Supplier,
                   QStringLiteral("PL%1").arg(i % (batchRows() * 19 / 20), 5, 10, QLatin1Char('0')),
                   BatchWarehouse, Handler});
    }
    t.commit();
}

// The dataset is reopened on the batch warehouse, ordered by pp and gg, before the timer starts,
// so only AppendBatchLines is timed. present starts empty, so duplicates are found within this
// batch alone.
double batchLayer(const QString& path, const QByteArray& key)
{
    Connection c;
    c.open(path, key);
    const TableDef& kcfx = *FindTable(QStringLiteral("kcfx"));
    Dataset stock(c, kcfx.dataset, kcfx.kind, kcfx.table, kcfx.fields);
    stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ck = ? order by pp,gg"),
                     {BatchWarehouse});
    QSet<QString> present;
    QElapsedTimer timer;
    timer.start();
    const int appended =
        AppendBatchLines(c, stock, Number, {Money::fromInt(20), 100, QString()}, present);
    const double t = Lap(timer);
    std::fprintf(stderr, "  batch: %d lines appended of %d rows\n", appended, stock.recordCount());
    return t;
}

// Reads the batch rows untimed, in the same order as the layer's dataset, then appends one dz line
// per distinct code in one timed transaction.
double batchPlain(const QString& path, const QByteArray& key)
{
    Plain p(path, key);
    const Rows rows = p.run("SELECT ch, dw, sl, lb, pp, gg, ys, pz, ghs, dh, kdrq, dj, zk, jsr, "
                            "bz FROM kcfx WHERE ck = ? ORDER BY pp, gg",
                            {u8(BatchWarehouse)});
    QElapsedTimer timer;
    timer.start();
    std::set<std::string> present; // a code listed twice is taken once, as the layer does
    p.exec("BEGIN");
    for (const auto& r : rows) {
        // insert returns false for a code already seen. In a full run 1900 lines go in and 100
        // rows are skipped.
        if (!present.insert(std::get<std::string>(r[0])).second) {
            continue;
        }
        // The fixed amounts hold because every batch row is the same: 200000 × 5 = 1000000 for je,
        // and 1000000 less the stock amount 50000 gives the profit 950000.
        p.run("INSERT INTO xszwc (dh, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, ghs, ydh, ykdrq, "
              "ydj, yzk, ysh, ybz, bz, bj, lr) VALUES "
              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {u8(Number), r[0],  r[1],  r[2],  200000LL, 100.0,         1000000LL,
               r[3],       r[4],  r[5],  r[6],  r[7],     r[8],          r[9],
               r[10],      r[11], r[12], r[13], r[14],    std::string(), std::string("dz"),
               950000LL});
    }
    p.exec("COMMIT");
    return Lap(timer);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the editor's forms run without a display.
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    // The large file is made once in folder. SalesLargeDatabase derives the sales source from it,
    // and every run works on copies at work.
    const BenchFile large = LargeBenchFile(folder);
    const QByteArray& key = large.key;
    const QString source = SalesLargeDatabase(large.path, folder);
    const QString work = QDir(folder).filePath(QStringLiteral("sales-bench.mdb"));
    // Three rounds in a full run, one with --small.
    StepTimes times(BenchSize(3, 1));
    using Side = StepTimes::Side;
    bool same = true;
    // This local name hides the batchRows() function inside main only. It lists the batch's lines
    // under the sale number.
    const std::vector<OutcomeQuery> batchRows = {
        {QStringLiteral("xszwc"), QStringLiteral("WHERE dh = ? ORDER BY id"), {Number}}};
    for (int i = 0; i < times.rounds(); ++i) {
        // Each side gets its own fresh copy. runLayer's outcome is stored before runPlain's copy
        // replaces the file.
        runLayer(prepareCopy(source, work, key), key, times);
        runPlain(prepareCopy(source, work, key), key, times);
        // same stays false once any round has differed.
        same = SameOutcome(LayerOutcome, PlainOutcome) && same;
        // Both sides on the same file: the search reads only, the batch runs on a fresh copy.
        times.add(Side::Plain, "search, 15 keys", searchPlain(work, key));
        times.add(Side::Layer, "search, 15 keys", searchLayer(work, key));
        // The layer's batch outcome is read before the second copy overwrites work.
        prepareBatch(prepareCopy(source, work, key), key);
        times.add(Side::Layer, "batch, 2000 rows", batchLayer(work, key));
        const std::vector<QString> layerBatch = Outcome(work, key, batchRows);
        prepareBatch(prepareCopy(source, work, key), key);
        times.add(Side::Plain, "batch, 2000 rows", batchPlain(work, key));
        same = SameOutcome(layerBatch, Outcome(work, key, batchRows)) && same;
    }
    // The work file is removed before the report is printed.
    QFile::remove(work);
    times.print();
    times.printRatio("sales commit and modify-save", {"commit, 200 lines", "modify-save"}, 3);
    times.printRatio("sales search as you type", {"search, 15 keys"}, 1.5);
    times.printRatio("sales batch entry", {"batch, 2000 rows"}, 3);
    // Exit status 1 means at least one round's outcomes differed between the sides.
    return same ? 0 : 1;
}
