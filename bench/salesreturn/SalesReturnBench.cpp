// Times the commit of a sales return and its modify-save through the return editor's
// own 提交单据 and 保存单据 (headless, as the form tests drive it), side by side with a
// plain program that runs the same statements through the engine's own calls (prepared
// once, bound, one transaction each), on copies of the sales benchmark's large file
// with the same indexes. The return has 200 lines from one earlier sale of the
// customer: 100 handsets (back into stock as new rows) and 100 accessories (merged into
// their stock rows, the sale rows reduced); every other line is an exchange that gives
// out a handset or two accessories of a merged row. The modify-save removes a quarter
// of the lines (exchanges and plain returns), adds 50 more and changes the handler,
// which every kept line follows. The stock rows, and the rows the sale took its goods
// from, come plain, discounted, merged and partly sold by turn (SeededStock). Both sides
// must leave the same rows.
//
//   bench_salesreturn [folder]   generate the large files (once) into folder, then run
//   bench_salesreturn --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "ReturnPlan.h"
#include "SeededStock.h"
#include "SalesLargeDatabase.h"

#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"
#include "sales/Unittjxst1.h"

#include "data/Connection.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace ReturnPlan;

// The editor dates a new return today.
const QString ReturnNumber =
    DocumentNumber::Prefill(QStringLiteral("XSTK"), QDate::currentDate()) + QStringLiteral("B1");
// The earlier sale every return line refers to. Its number and date, and the stock-in number and
// date, are fixed so the origin fields the line form copies match the seeded rows.
const QString SaleNumber = QStringLiteral("XSCK20260420-R1");
const QString Customer = QStringLiteral("退货客户");
const QString Supplier = QStringLiteral("甲供应商");
const QString Handler = QStringLiteral("李明");
// SecondHandler is the handler the modify-save switches to. prepareCopy seeds both handlers into
// ygsz.
const QString SecondHandler = QStringLiteral("王强");
const QString Date = DateText(QDate::currentDate());
const QString SaleDate = QStringLiteral("2026-04-20");
const QString StockDate = QStringLiteral("2026-04-01");
const QString StockNumber = QStringLiteral("CGRK20260401-1");
// Handsets sell 10000000 above cost and accessories 100000 above, in ten-thousandths.
constexpr qlonglong HandsetCost = 20000000; // ten-thousandths
constexpr qlonglong HandsetPrice = 30000000;
constexpr qlonglong PartCost = 200000;
constexpr qlonglong PartPrice = 300000;

// The letter E marks goods given out. Returned goods take ReturnedCode's codes, and outcome's GLOB
// picks up both.
QString exchangeCode(int i)
{
    return ExchangeCode(i, QLatin1Char('E'));
}

// ---- the same set-up on both sides, untimed

// The seeded rows of line i (SeededStock: plain, discounted, merged or partly sold by
// turn): the returned accessory's row still kept, the sale row's stock-in pair (the row
// the sale took its goods from), and the row the exchange takes its goods from (two
// kinds further on, so that each line meets two kinds).
SeededStock::Row keptRow(int i)
{
    // The kept row holds 10, so the 2 accessories a line returns merge into it and make 12 after
    // the commit.
    return SeededStock::RowOf(i, PartCost, 10);
}

// A handset was sold from a row of 1, an accessory from a row of 10. This pair is written into the
// sale row as ydj/yzk and copied onto the return line as tcdj/tczk.
SeededStock::Row soldFrom(int i)
{
    const bool handset = IsHandset(i);
    return SeededStock::RowOf(i, handset ? HandsetCost : PartCost, handset ? 1 : 10);
}

// The exchange stock holds 1 handset or 10 accessories. A handset exchange therefore empties its
// row, while an accessory exchange of 2 leaves 8.
SeededStock::Row exchangeRow(int i)
{
    const bool handset = IsHandset(i);
    return SeededStock::RowOf(i + 2, handset ? HandsetCost : PartCost, handset ? 1 : 10);
}

// Every row shares the supplier and warehouse that returnKey and exchangeKey bind, and the
// stock-in number, date and handler the line form copies into the tc and ykc fields.
void stockRow(Connection& c, const QString& ch, bool handset, double sl,
              const SeededStock::Row& row)
{
    c.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, pz) VALUES (?, ?, ?, ?, ?, '', '台', ?, '诺基亚', "
                             "'黑色', ?, ?, ?, ?, ?, ?, '标配')"),
              {StockNumber, handset ? QStringLiteral("N95") : QStringLiteral("BL-5C"), sl, row.dj,
               row.je, handset ? QStringLiteral("手机") : QStringLiteral("配件"), Supplier, row.zk,
               ch, SalesLargeWarehouse, StockDate, Handler});
}

// Handset serial rows only. state and dh say whether the handset is out on the sale or held in
// stock.
void serialRow(Connection& c, const QString& ch, const QString& state, const QString& dh)
{
    c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) "
                             "VALUES ('N95', '手机', '诺基亚', '黑色', ?, ?, ?, ?, ?, ?, '标配')"),
              {Supplier, ch, StockDate, Handler, state, dh});
}

// The earlier sale's history row of a returned item: its goods left their row at the
// row's pair, its profit is the amount less what that pair gives them.
void soldRow(Connection& c, const QString& ch, int i)
{
    // Each returned item was sold as 1 handset at 30000000 or 3 accessories at 300000 (je 900000).
    // The return takes back 1 or 2, so an accessory sale row keeps 1 and a handset sale row is
    // used up.
    const bool handset = IsHandset(i);
    const double sl = handset ? 1 : 3;
    const qlonglong dj = handset ? HandsetPrice : PartPrice;
    const qlonglong je = qlonglong(double(dj) * sl);
    const SeededStock::Row pair = soldFrom(i);
    // ghs holds the customer and yghs the supplier, which is how FindSale and undoLine's re-made
    // row key it.
    c.execute(QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, lr, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, tcbj, "
                             "pz) VALUES (?, ?, ?, ?, ?, '', '台', ?, '诺基亚', '黑色', ?, 100, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '是', '标配')"),
              {SaleNumber, handset ? QStringLiteral("N95") : QStringLiteral("BL-5C"), sl, dj, je,
               handset ? QStringLiteral("手机") : QStringLiteral("配件"), Customer, ch,
               SalesLargeWarehouse, SaleDate, Handler,
               je - PlainStock::valueAtPrice(pair.dj, pair.zk, sl), Supplier, pair.dj, pair.zk,
               StockNumber, StockDate, Handler});
    // The sale's own line, which a history row used up by returns is made again for.
    c.execute(QStringLiteral("INSERT INTO xszwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, "
                             "bj, ydh, ykdrq, ysh, ydj, yzk, ybz, lr, pz, ghs) VALUES (?, ?, ?, "
                             "?, ?, '', '台', ?, '诺基亚', '黑色', 100, ?, 'yz', ?, ?, ?, ?, ?, "
                             "'', ?, '标配', ?)"),
              {SaleNumber, handset ? QStringLiteral("N95") : QStringLiteral("BL-5C"), sl, dj, je,
               handset ? QStringLiteral("手机") : QStringLiteral("配件"), ch, StockNumber,
               StockDate, Handler, pair.dj, pair.zk,
               je - PlainStock::valueAtPrice(pair.dj, pair.zk, sl), Supplier});
}

// One "dz" line as the return line form writes it from the picked rows.
void returnLine(Connection& c, int i)
{
    // The return takes back 1 handset (je 30000000) or 2 accessories (je 600000). An exchange
    // gives 1 handset at 35000000 or 2 accessories at 300000, so thcj is −5000000 for a handset
    // exchange, 0 for an accessory exchange and je for a plain return.
    const bool handset = IsHandset(i);
    const bool exchange = IsExchange(i);
    const double sl = handset ? 1 : 2;
    const qlonglong dj = handset ? HandsetPrice : PartPrice;
    const qlonglong je = qlonglong(double(dj) * sl);
    // Plain returns carry zero sl2, dj2 and je2 and empty exchange texts. applyLine, undoLine and
    // keepLine skip the exchange steps by thbz.
    const int sl2 = exchange ? (handset ? 1 : 2) : 0;
    const qlonglong dj2 = exchange ? (handset ? HandsetPrice + 5000000 : PartPrice) : 0;
    const qlonglong je2 = dj2 * sl2;
    const QString gg = handset ? QStringLiteral("N95") : QStringLiteral("BL-5C");
    const QString lb = handset ? QStringLiteral("手机") : QStringLiteral("配件");
    // The pairs the line form copies: of the exchange's stock row and of the sale row.
    const SeededStock::Row given = exchangeRow(i);
    const SeededStock::Row sold = soldFrom(i);
    // The ykc fields describe the exchange's stock row, the tc fields the row the sale took its
    // goods from, and the yxs fields the earlier sale. The plain side keys on these fields rather
    // than re-deriving the seed.
    c.execute(
        QStringLiteral(
            "INSERT INTO xstkc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, thyy, thbz, ch2, "
            "gg2, sl2, dj2, je2, zk2, bz2, dw2, lb2, pp2, ys2, thcj, bj, ykcdh, ykcrq, ykcsh, "
            "ykcdj, ykczk, ykcbz, ykcghs, yxsdh, yxsrq, yxssh, tcghs, tcdj, tczk, tcdh, tcrq, "
            "tcbz, tcsh, pz, pz2, yxsdj, yxszk, yxsbz) VALUES (?, ?, ?, ?, ?, '', '台', ?, "
            "'诺基亚', '黑色', 100, ?, '质量问题', ?, ?, ?, ?, ?, ?, 100, '', ?, ?, ?, ?, ?, "
            "'dz', ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '标配', ?, ?, 100, "
            "'')"),
        {ReturnNumber,
         gg,
         sl,
         dj,
         je,
         lb,
         ReturnedCode(i),
         exchange ? QStringLiteral("退换货") : QStringLiteral("仅退货"),
         exchange ? exchangeCode(i) : QString(),
         exchange ? gg : QString(),
         sl2,
         dj2,
         je2,
         exchange ? QStringLiteral("台") : QString(),
         exchange ? lb : QString(),
         exchange ? QStringLiteral("诺基亚") : QString(),
         exchange ? QStringLiteral("黑色") : QString(),
         je - je2,
         exchange ? StockNumber : QString(),
         exchange ? StockDate : QString(),
         exchange ? Handler : QString(),
         exchange ? given.dj : 0,
         exchange ? given.zk : 100.0,
         exchange ? Supplier : QString(),
         SaleNumber,
         SaleDate,
         Handler,
         Supplier,
         sold.dj,
         sold.zk,
         StockNumber,
         StockDate,
         Handler,
         exchange ? QStringLiteral("标配") : QString(),
         dj});
}

// A copy with the customer, warehouse and handler the editor's lookups list, the earlier
// sale and the stock the exchanges take.
QString prepareCopy(const QString& source, const QString& work, const QByteArray& key)
{
    // QFile::copy does not overwrite, so any earlier work file is removed first.
    QFile::remove(work);
    QFile::copy(source, work);
    Connection c;
    c.open(work, key);
    // All seeding runs in one transaction.
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO kh (jc, bm) VALUES (?, 9998)"), {Customer});
    c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {SalesLargeWarehouse});
    c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {Handler});
    c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {SecondHandler});
    // Rows are seeded for the lines added at modify-save too, so those lines find their sale rows,
    // kept rows and exchange stock.
    for (int i = 0; i < Lines() + Added(); ++i) {
        const bool handset = IsHandset(i);
        soldRow(c, ReturnedCode(i), i);
        if (handset) {
            serialRow(c, ReturnedCode(i), QStringLiteral("销售出库(一号仓)"), SaleNumber);
        } else {
            // The accessory is still kept: the returned ones merge into its row.
            stockRow(c, ReturnedCode(i), false, 10, keptRow(i));
        }
        // Only exchange lines get stock to give out; a handset exchange also gets a serial row in
        // the stock-in state.
        if (IsExchange(i)) {
            stockRow(c, exchangeCode(i), handset, handset ? 1 : 10, exchangeRow(i));
            if (handset) {
                serialRow(c, exchangeCode(i), QStringLiteral("采购入库(一号仓)"), StockNumber);
            }
        }
    }
    t.commit();
    return work;
}

void enterLines(Connection& c)
{
    // Writes the commit's dz lines through the given connection, using returnLine for each line
    // ReturnPlan lists.
    EnterLines(c, returnLine);
}

void prepareModify(Connection& c)
{
    // Marks the removed lines and adds the new ones on xstkc with returnLine. Both sides run it
    // untimed.
    ChangeLines(c, QStringLiteral("xstkc"), ReturnNumber, returnLine);
}

qlonglong documentTotal(Connection& c)
{
    // Sums thcj over the entered lines only, so it must be read before the commit turns them into
    // yz. Each handset exchange lowers the total by 5000000.
    return c
        .scalar(QStringLiteral("SELECT sum(thcj) FROM xstkc WHERE dh = ? AND bj = 'dz'"),
                {ReturnNumber})
        .toLongLong();
}

// The refund paid now, in ten-thousandths. The layer types its text form into Edit6; the plain
// side writes it as ybsk, yjtk and the refund row.
constexpr qlonglong PaidNow = 10000000;

// The rows of the return, its history, the sale and exchange rows, the stock and
// serial rows of its goods, the customer and its refund rows, as each side left them.
std::vector<QString> LayerOutcome;
// Set in runLayer and runPlain. main compares them once, after RunOnCopies, so only the last
// round's pair is checked.
std::vector<QString> PlainOutcome;

std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QVariantList number{ReturnNumber};
    // The goods of the benchmark: returned (R) and given out (E), handsets and parts.
    const QString goods = QStringLiteral("WHERE ch GLOB '[RE][HP][0-9]*' ORDER BY id");
    // Both the sale's and the return's history rows are listed, since the commit reduces the first
    // and adds exchange rows under the second.
    return Outcome(
        path, key,
        {{QStringLiteral("xstkz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xstkc"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xtfx"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("xsfx"),
          QStringLiteral("WHERE dh IN (?, ?) ORDER BY id"),
          {SaleNumber, ReturnNumber}},
         {QStringLiteral("kcfx"), goods, {}},
         {QStringLiteral("chgz"), goods, {}},
         {QStringLiteral("txmxz"), QStringLiteral("WHERE dh = ? ORDER BY id"), number},
         {QStringLiteral("kh"), QStringLiteral("WHERE jc = ? ORDER BY id"), {Customer}}});
}

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    {
        // The forms live in this inner scope, which ends before outcome opens the file again.
        FormsOnFile forms(path, key);
        // Lines are entered through DM1->ADOC1 once FormsOnFile is constructed.
        enterLines(DM1->ADOC1);
        Ftjxst->Edit16->setText(QStringLiteral("系统管理员"));
        // The first lambda fills the header for the timed commit. prepareModify edits the lines
        // untimed. The second lambda switches the handler and selects the lines in force before
        // the timed save.
        TimeCommitAndModify(
            forms.dialogs(), Ftjxst, ReturnNumber,
            [] {
                Operator::choose(Ftjxst->DBLookupComboBox1, Customer);
                Operator::choose(Ftjxst->DBLookupComboBox2, SalesLargeWarehouse);
                Operator::choose(Ftjxst->DBLookupComboBox3, Handler);
                Operator::type(Ftjxst->Edit1, ReturnNumber);
                Ftjxst->RecomputeMoney();
                Operator::choose(Ftjxst->ComboBox1, QStringLiteral("欠款"));
                // The paid amount is typed as Money's text for PaidNow, so it matches the plain
                // side's 10000000.
                Operator::type(Ftjxst->Edit6, Money::fromUnits(PaidNow).toText());
            },
            prepareModify,
            [] {
                Operator::click(Ftjxst->Edit9);
                Operator::choose(Ftjxst->DBLookupComboBox3, SecondHandler);
                Ftjxst->selectLinesInForce();
                Ftjxst->RecomputeMoney();
            },
            times, CommitStep(), ModifyStep());
    }
    LayerOutcome = outcome(path, key);
}

// ---- the plain program

// The handler in force on the plain side: the header's, which the history and serial
// rows take.
std::string PlainHandler;

long long integer(const PlainValue& v)
{
    // A stored number comes back as integer or real. A real is truncated toward zero, and any
    // other alternative makes std::get throw std::bad_variant_access.
    return std::holds_alternative<long long>(v) ? std::get<long long>(v)
                                                : (long long)std::get<double>(v);
}

// The line columns the commit reads.
struct PlainReturnLine {
    // Fields follow readLines' SELECT list position by position, with id last. In readLines, t
    // reads text, n reads real and m reads integer.
    std::string dh, gg, dw, lb, pp, ys, pz, ch, thbz, thyy, bz;
    double sl, zk;
    long long dj, je;
    std::string ch2, gg2, dw2, lb2, pp2, ys2, pz2, bz2;
    long long sl2, dj2, je2, thcj;
    double zk2;
    std::string ykcdh, ykcrq, ykcsh, ykcbz, ykcghs, yxsdh;
    long long ykcdj;
    double ykczk;
    std::string tcghs, tcdh, tcrq, tcbz, tcsh;
    long long tcdj;
    double tczk;
    std::string yxsrq, yxssh;
    long long yxsdj;
    double yxszk;
    std::string yxsbz;
    // The line's own row id, passed to the returned handset's story entry.
    long long id = 0;
};

// mark defaults to dz, the lines a commit or a modify-save posts.
std::vector<PlainReturnLine> readLines(PlainStatements& p, const std::string& mark = "dz")
{
    std::vector<PlainReturnLine> lines;
    const auto rows = p.run(
        "SELECT dh, gg, dw, lb, pp, ys, pz, ch, thbz, thyy, bz, sl, zk, dj, je, ch2, gg2, dw2, "
        "lb2, pp2, ys2, pz2, bz2, sl2, dj2, je2, thcj, zk2, ykcdh, ykcrq, ykcsh, ykcbz, ykcghs, "
        "yxsdh, ykcdj, ykczk, tcghs, tcdh, tcrq, tcbz, tcsh, tcdj, tczk, yxsrq, yxssh, yxsdj, "
        "yxszk, "
        "yxsbz, id FROM xstkc WHERE dh = ? AND bj = ? ORDER BY id",
        {u8(ReturnNumber), mark});
    for (const PlainRow& r : rows) {
        const auto t = [&](int i) { return PlainStatements::text(r[std::size_t(i)]); };
        const auto n = [&](int i) { return PlainStatements::number(r[std::size_t(i)]); };
        const auto m = [&](int i) { return integer(r[std::size_t(i)]); };
        // The order of initialisers must match the field order; a mismatched type would not
        // compile, but two swapped text columns would.
        lines.push_back({t(0),  t(1),  t(2),  t(3),  t(4),  t(5),  t(6),  t(7),  t(8),  t(9),
                         t(10), n(11), n(12), m(13), m(14), t(15), t(16), t(17), t(18), t(19),
                         t(20), t(21), t(22), m(23), m(24), m(25), m(26), n(27), t(28), t(29),
                         t(30), t(31), t(32), t(33), m(34), n(35), t(36), t(37), t(38), t(39),
                         t(40), m(41), n(42), t(43), t(44), m(45), n(46), t(47), m(48)});
    }
    return lines;
}

const char* FindStock =
    "SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ys = ? "
    "AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

// Finds the earlier sale's row for an item: the same goods columns, the customer in ghs and the
// sale number. Only id, sl (1) and je (2) are read.
const char* FindSale =
    "SELECT id, sl, je FROM xsfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? AND gg = ? AND "
    "pz = ? AND ghs = ? AND dh = ? ORDER BY id LIMIT 1";

std::vector<PlainValue> saleKey(const PlainReturnLine& l)
{
    // Keyed by the customer and the sale number the line copied.
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, u8(Customer), l.yxsdh};
}

std::vector<PlainValue> returnKey(const PlainReturnLine& l)
{
    // Keys the row the returned goods go back into: the returned code with the supplier of the
    // sale's source row (tcghs).
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, l.tcghs, u8(SalesLargeWarehouse)};
}

std::vector<PlainValue> exchangeKey(const PlainReturnLine& l)
{
    // Keys the row the exchange goods come from: code ch2 with the supplier the line copied from
    // that row (ykcghs).
    return {l.ch2, l.ys2, l.lb2, l.pp2, l.gg2, l.pz2, l.ykcghs, u8(SalesLargeWarehouse)};
}

// Moves the newest serial row for a code to a state under the return's number, today and
// PlainHandler. Codes without a serial row, such as accessories, are left alone.
void serialEvent(PlainStatements& p, const std::string& ch, const std::string& state)
{
    const auto serial = p.run("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1", {ch});
    if (!serial.empty()) {
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {state, u8(Date), PlainHandler, u8(ReturnNumber), serial[0][0]});
    }
}

// Each line needs a sale row holding at least its quantity, and each exchange a stock row holding
// at least sl2. Otherwise the process exits with status 2 inside the open transaction, before the
// header insert.
void checkLines(PlainStatements& p, const std::vector<PlainReturnLine>& lines)
{
    for (const PlainReturnLine& l : lines) {
        const auto sale = p.run(FindSale, saleKey(l));
        if (sale.empty() || PlainStatements::number(sale[0][1]) < l.sl) {
            std::exit(2);
        }
    }
    for (const PlainReturnLine& l : lines) {
        if (l.thbz == "退换货") {
            const auto row = p.run(FindStock, exchangeKey(l));
            if (row.empty() || PlainStatements::number(row[0][1]) < double(l.sl2)) {
                std::exit(2);
            }
        }
    }
}

// Posts one line: the returned goods back into stock, their sale row reduced, an exchange taken
// out of stock as a sale row of the return, and one return history row. Every row written takes
// PlainHandler.
void applyLine(PlainStatements& p, const PlainReturnLine& l)
{
    const std::string back = "销售退回(" + u8(SalesLargeWarehouse) + ")";
    serialEvent(p, l.ch, back);
    if (PlainHandsetRecord::tracked(l.lb)) {
        PlainHandsetRecord::record(p, {7,
                                       l.ch,
                                       u8(ReturnNumber),
                                       "销售退回",
                                       u8(SalesLargeWarehouse),
                                       u8(Date),
                                       PlainHandler,
                                       {},
                                       l.id});
    }

    // Back into stock at what the stock-in pair gives the picked sale row's goods.
    const auto sale = p.run(FindSale, saleKey(l));
    // held is the sale row's quantity before this return. returnedValue values l.sl of those at
    // the tc pair; an accessory line has held 3 and sl 2.
    const double held = sale.empty() ? l.sl : PlainStatements::number(sale[0][1]);
    const long long cost = PlainStock::returnedValue(l.tcdj, l.tczk, held, l.sl);
    const auto stock = p.run(FindStock, returnKey(l));
    // Returned handsets have no stock row and get a new one under the source row's number, date
    // and handler. Returned accessories merge into their kept row (10 + 2 = 12) and are repriced
    // to the new total.
    if (stock.empty()) {
        const PlainStock::Price price = PlainStock::keptPrice(l.tcdj, l.tczk, l.sl, cost);
        p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, kdrq, "
              "jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.tcdh, l.gg, l.sl, price.dj, cost, l.tcbz, l.dw, l.lb, l.pp, l.ys, l.pz, price.zk,
               l.ch, u8(SalesLargeWarehouse), l.tcrq, l.tcsh, l.tcghs});
    } else {
        const double sl = PlainStatements::number(stock[0][1]) + l.sl;
        const long long je = integer(stock[0][3]) + cost;
        const PlainStock::Price price = PlainStock::keptPrice(l.tcdj, l.tczk, sl, je);
        p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, dh = ?, kdrq = ?, jsr = ? WHERE "
              "id = ?",
              {sl, je, price.dj, price.zk, l.tcdh, l.tcrq, l.tcsh, stock[0][0]});
    }

    // The picked sale row reduced.
    const double left = PlainStatements::number(sale[0][1]) - l.sl;
    if (left <= 0) {
        p.run("DELETE FROM xsfx WHERE id = ?", {sale[0][0]});
    } else {
        const long long je = integer(sale[0][2]) - l.je;
        const long long lr = je - PlainStock::valueAtPrice(l.tcdj, l.tczk, left);
        p.run("UPDATE xsfx SET sl = ?, je = ?, dj = ?, lr = ? WHERE id = ?",
              {left, je, PlainStock::dividedBy(je, left), lr, sale[0][0]});
    }

    if (l.thbz == "退换货") {
        serialEvent(p, l.ch2, "销售换出(" + u8(SalesLargeWarehouse) + ")");
        if (PlainHandsetRecord::tracked(l.lb2)) {
            // The exchange goods go out as a sale line of the return's number.
            PlainHandsetRecord::record(p, {5,
                                           l.ch2,
                                           u8(ReturnNumber),
                                           "销售换出",
                                           u8(SalesLargeWarehouse),
                                           u8(Date),
                                           PlainHandler,
                                           {},
                                           0});
        }
        const auto row = p.run(FindStock, exchangeKey(l));
        long long value = 0;
        // The history row carries the pair the item left at.
        PlainStock::Price pair{l.ykcdj, l.ykczk};
        if (!row.empty()) {
            const double sl = PlainStatements::number(row[0][1]);
            const long long je = integer(row[0][3]);
            pair = PlainStock::removalPair(integer(row[0][2]), PlainStatements::number(row[0][4]),
                                           sl, je);
            // A handset exchange takes its whole row of 1 and deletes it at full amount. An
            // accessory exchange takes 2 of 10, leaving 8 at je less the removed value.
            if (sl == double(l.sl2)) {
                value = je;
                p.run("DELETE FROM kcfx WHERE id = ?", {row[0][0]});
            } else {
                value = PlainStock::removedValue(pair, sl, je, double(l.sl2));
                const PlainStock::Price price =
                    PlainStock::keptPrice(pair.dj, pair.zk, sl - double(l.sl2), je - value);
                p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
                      {sl - double(l.sl2), je - value, price.dj, price.zk, row[0][0]});
            }
        }
        // The exchange leaves as a sale row under the return's number, with the customer in ghs
        // and a profit of je2 less the value taken from stock.
        p.run("INSERT INTO xsfx (dh, ch, gg, dw, sl, dj, zk, je, ys, pz, pp, lb, bz, ck, kdrq, "
              "jsr, ghs, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, lr, tcbj) VALUES (?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.dh,          l.ch2,
               l.gg2,         l.dw2,
               double(l.sl2), l.dj2,
               l.zk2,         l.je2,
               l.ys2,         l.pz2,
               l.pp2,         l.lb2,
               l.bz2,         u8(SalesLargeWarehouse),
               u8(Date),      PlainHandler,
               u8(Customer),  l.ykcghs,
               pair.dj,       pair.zk,
               l.ykcdh,       l.ykcrq,
               l.ykcbz,       l.ykcsh,
               l.je2 - value, std::string("否")});
    }

    // One return history row per line. For plain returns the exchange columns carry the empty and
    // zero values the line holds.
    p.run("INSERT INTO xtfx (dh, thbz, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, pz, bz, thyy, ch2, "
          "dw2, sl2, dj2, zk2, je2, lb2, pp2, gg2, ys2, pz2, bz2, thcj, ck, kdrq, jsr, kh) VALUES "
          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?)",
          {l.dh,
           l.thbz,
           l.ch,
           l.dw,
           l.sl,
           l.dj,
           l.zk,
           l.je,
           l.lb,
           l.pp,
           l.gg,
           l.ys,
           l.pz,
           l.bz,
           l.thyy,
           l.ch2,
           l.dw2,
           l.sl2,
           l.dj2,
           l.zk2,
           l.je2,
           l.lb2,
           l.pp2,
           l.gg2,
           l.ys2,
           l.pz2,
           l.bz2,
           l.thcj,
           u8(SalesLargeWarehouse),
           u8(Date),
           PlainHandler,
           u8(Customer)});
}

// Takes the first row by id, unlike serialEvent's newest. It finds serial rows still pointing at
// the return.
const char* FindSerialOfDocument =
    "SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1";

// A removed line undone: the exchange item back into stock from its sale row of the
// return, the returned goods out of stock again, their sale row given its quantity
// back (or made again), the return history row gone.
void undoLine(PlainStatements& p, const PlainReturnLine& l)
{
    // The steps mirror applyLine in reverse order: first check the arrival is still there, then
    // undo the exchange, the serial rows and stories, the stock arrival and the sale reduction.
    const std::string ck = u8(SalesLargeWarehouse);
    // What the commit put back: the pair's value of what the sale row holds again less
    // what it holds now; the row must still hold that arrival.
    const auto sale = p.run(FindSale, saleKey(l));
    // held rebuilds the quantity before the return: 1 left + 2 back = 3 for an accessory, 0 + 1 =
    // 1 for a used-up handset sale. returned must then equal what applyLine put into stock.
    const double held = (sale.empty() ? 0.0 : PlainStatements::number(sale[0][1])) + l.sl;
    const long long returned = PlainStock::returnedValue(l.tcdj, l.tczk, held, l.sl);
    const auto stock = p.run(FindStock, returnKey(l));
    // If the stock row no longer holds that arrival, the process exits with status 2 before
    // anything of the line is undone.
    if (stock.empty() || !PlainStock::holdsArrival(PlainStatements::number(stock[0][1]),
                                                   integer(stock[0][3]), l.sl, returned)) {
        std::exit(2);
    }
    if (l.thbz == "退换货") {
        const auto share =
            p.run("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1",
                  {u8(ReturnNumber), l.ch2});
        // Only an exchange whose sale row still holds goods is reversed. A handset found in stock
        // under its code ends the run with status 2.
        if (!share.empty() && PlainStatements::number(share[0][1]) > 0) {
            if (l.lb2 == "手机" &&
                !p.run("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1", {l.ch2}).empty()) {
                std::exit(2);
            }
            const auto serial = p.run(FindSerialOfDocument, {l.ch2, u8(ReturnNumber)});
            if (!serial.empty()) {
                PlainHandsetRecord::story(p, l.ch2);
                p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
                      {"采购入库(" + ck + ")", l.ykcrq, l.ykcsh, l.ykcdh, serial[0][0]});
            }
            const double sl = PlainStatements::number(share[0][1]);
            // The exchange goes back at cost: the sale row's amount less its profit.
            const long long cost = integer(share[0][2]) - integer(share[0][3]);
            const auto row = p.run(
                "SELECT id, sl, je FROM kcfx WHERE ch = ? AND lb = ? AND pp = ? AND gg = ? AND "
                "ghs = ? AND ck = ? AND ys = ? AND pz = ? ORDER BY id LIMIT 1",
                {l.ch2, l.lb2, l.pp2, l.gg2, l.ykcghs, ck, l.ys2, l.pz2});
            // A handset exchange's row was deleted at commit, so a new one is made from the ykc
            // fields. An accessory exchange merges back, 8 + 2 = 10.
            if (row.empty()) {
                const PlainStock::Price price = PlainStock::keptPrice(l.ykcdj, l.ykczk, sl, cost);
                p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, "
                      "kdrq, jsr, ghs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {l.ykcdh, l.gg2, sl, price.dj, cost, l.ykcbz, l.dw2, l.lb2, l.pp2, l.ys2,
                       l.pz2, price.zk, l.ch2, ck, l.ykcrq, l.ykcsh, l.ykcghs});
            } else {
                const double merged = PlainStatements::number(row[0][1]) + sl;
                const long long je = integer(row[0][2]) + cost;
                const PlainStock::Price price = PlainStock::keptPrice(l.ykcdj, l.ykczk, merged, je);
                p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, kdrq = ?, jsr = ?, dh = ? "
                      "WHERE id = ?",
                      {merged, je, price.dj, price.zk, l.ykcrq, l.ykcsh, l.ykcdh, row[0][0]});
            }
            p.run("DELETE FROM xsfx WHERE id = ?", {share[0][0]});
        }
    }

    // The returned handset's serial row goes back to the sale-out state with the earlier sale's
    // number, date and handler.
    const auto serial = p.run(FindSerialOfDocument, {l.ch, u8(ReturnNumber)});
    if (!serial.empty()) {
        PlainHandsetRecord::story(p, l.ch);
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {"销售出库(" + ck + ")", l.yxsrq, l.yxssh, l.yxsdh, serial[0][0]});
    }
    PlainHandsetRecord::unrecord(p, l.ch2, u8(ReturnNumber));
    // Both codes' story entries under the return are removed. For a plain return ch2 is empty.
    PlainHandsetRecord::unrecord(p, l.ch, u8(ReturnNumber));
    const auto back = p.run(FindStock, returnKey(l));
    // The row exists, since the arrival check above required it.
    const double inStock = PlainStatements::number(back[0][1]);
    // A new handset row (1 of 1) is deleted. A merged accessory row goes from 12 to 10, and its
    // amount drops by exactly returned before it is repriced from its removal pair.
    if (inStock == l.sl) {
        p.run("DELETE FROM kcfx WHERE id = ?", {back[0][0]});
    } else {
        // An undone arrival takes exactly its own value off.
        const long long je = integer(back[0][3]) - returned;
        const PlainStock::Price pair = PlainStock::removalPair(
            integer(back[0][2]), PlainStatements::number(back[0][4]), inStock, integer(back[0][3]));
        const PlainStock::Price price = PlainStock::keptPrice(pair.dj, pair.zk, inStock - l.sl, je);
        p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
              {inStock - l.sl, je, price.dj, price.zk, back[0][0]});
    }

    // The surviving sale row gets its quantity and amount back (accessory: 1 + 2 = 3, 300000 +
    // 600000 = 900000), with price and profit recomputed against the tc pair.
    if (!sale.empty()) {
        const double sl = PlainStatements::number(sale[0][1]) + l.sl;
        const long long je = integer(sale[0][2]) + l.je;
        const long long lr = je - PlainStock::valueAtPrice(l.tcdj, l.tczk, sl);
        p.run("UPDATE xsfx SET sl = ?, je = ?, dj = ?, lr = ? WHERE id = ?",
              {sl, je, PlainStock::dividedBy(je, sl), lr, sale[0][0]});
    } else {
        // Made again while the sale's line stands, at the returned amount, in the sale's
        // warehouse with its commission flag.
        if (p.run("SELECT 1 FROM xszwc WHERE dh = ? AND ch = ? AND ghs = ? AND ydh = ? AND "
                  "bj <> 'dz' LIMIT 1",
                  {l.yxsdh, l.ch, l.tcghs, l.tcdh})
                .empty()) {
            std::exit(2);
        }
        // These two reads' results are not used; the re-made row takes the benchmark's warehouse.
        p.run("SELECT ck, tcbj FROM xszwz WHERE dh = ? ORDER BY id LIMIT 1", {l.yxsdh});
        p.run("SELECT ck FROM xstkz WHERE dh = ? ORDER BY id LIMIT 1", {l.yxsdh});
        const long long je = l.je;
        // Profit is the returned amount less the value the commit put into stock; a handset's line
        // je is 30000000.
        const long long lr = je - returned;
        p.run("INSERT INTO xsfx (dh, ch, gg, dw, sl, dj, zk, je, ys, pz, pp, lb, bz, ck, kdrq, "
              "jsr, ghs, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, lr, tcbj) VALUES (?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.yxsdh,      l.ch,
               l.gg,         l.dw,
               l.sl,         PlainStock::dividedBy(je, l.sl),
               l.yxszk,      je,
               l.ys,         l.pz,
               l.pp,         l.lb,
               l.yxsbz,      ck,
               l.yxsrq,      l.yxssh,
               u8(Customer), l.tcghs,
               l.tcdj,       l.tczk,
               l.tcdh,       l.tcrq,
               l.tcbz,       l.tcsh,
               lr,           std::string("否")});
    }
    // The line's return history row goes last; the first one by id is deleted.
    const auto history =
        p.run("SELECT id FROM xtfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l.dh, l.ch});
    if (!history.empty()) {
        p.run("DELETE FROM xtfx WHERE id = ?", {history[0][0]});
    }
}

// A kept line follows the new handler: its serial row, the exchange's sale row and
// serial row, its return history row.
void keepLine(PlainStatements& p, const PlainReturnLine& l)
{
    // Quantities and amounts stay; only states and handlers change, and only on rows still
    // pointing at the return.
    const std::string ck = u8(SalesLargeWarehouse);
    const auto serial = p.run(FindSerialOfDocument, {l.ch, u8(ReturnNumber)});
    if (!serial.empty()) {
        // The returned item's serial row takes the returned state and the new handler.
        p.run("UPDATE chgz SET xzzt = ?, jsr = ? WHERE id = ?",
              {"销售退回(" + ck + ")", PlainHandler, serial[0][0]});
    }
    if (l.thbz == "退换货") {
        const auto share =
            p.run("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1",
                  {u8(ReturnNumber), l.ch2});
        // The exchange's sale row keeps its quantities and takes the customer, warehouse, handler
        // and flag again.
        if (!share.empty()) {
            const auto given = p.run(FindSerialOfDocument, {l.ch2, u8(ReturnNumber)});
            if (!given.empty()) {
                p.run("UPDATE chgz SET xzzt = ?, jsr = ? WHERE id = ?",
                      {"销售出库(" + ck + ")", PlainHandler, given[0][0]});
            }
            p.run("UPDATE xsfx SET ghs = ?, ck = ?, jsr = ?, tcbj = ? WHERE id = ?",
                  {u8(Customer), ck, PlainHandler, std::string("否"), share[0][0]});
        }
        // Re-read after the update above. This conditional UPDATE turns the sale-out state just
        // written into the exchange-out state and leaves any other state as it is.
        const auto given = p.run(FindSerialOfDocument, {l.ch2, u8(ReturnNumber)});
        if (!given.empty()) {
            p.run("UPDATE chgz SET xzzt = ? WHERE id = ? AND xzzt = ?",
                  {"销售换出(" + ck + ")", given[0][0], "销售出库(" + ck + ")"});
        }
    }
    // The stories of the returned item and, for an exchange, of the item given out move under the
    // return with the new handler.
    PlainHandsetRecord::move(p, l.ch, u8(ReturnNumber), ck, u8(Date), PlainHandler);
    if (l.thbz == "退换货") {
        PlainHandsetRecord::move(p, l.ch2, u8(ReturnNumber), ck, u8(Date), PlainHandler);
    }
    // Only the first return history row of the code, by id, is updated.
    p.run("UPDATE xtfx SET ck = ?, jsr = ?, kh = ? WHERE id = (SELECT id FROM xtfx WHERE dh = ? "
          "AND ch = ? ORDER BY id LIMIT 1)",
          {ck, PlainHandler, u8(Customer), l.dh, l.ch});
}

PlainRow customerRow(PlainStatements& p)
{
    // at(0) throws std::out_of_range when no customer of that name exists.
    return p.run("SELECT id FROM kh WHERE jc = ? ORDER BY id LIMIT 1", {u8(Customer)}).at(0);
}

// Works on the refund side, ytk and jtk, then recomputes hje1 from all four totals. Negative
// arguments undo an earlier call.
void moveCustomer(PlainStatements& p, long long due, long long settled)
{
    const PlainRow customer = customerRow(p);
    p.run("UPDATE kh SET ytk = ytk + ?, jtk = jtk + ? WHERE id = ?", {due, settled, customer[0]});
    p.run("UPDATE kh SET hje1 = (ysk - jsk) - (ytk - jtk) WHERE id = ?", {customer[0]});
}

// Entered lines become committed and removed ones are deleted. This runs after posting because the
// lines passed to applyLine were read while still marked dz.
void commitLineStatus(PlainStatements& p)
{
    p.run("UPDATE xstkc SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(ReturnNumber), std::string("dz")});
    p.run("DELETE FROM xstkc WHERE dh = ? AND bj = ?", {u8(ReturnNumber), std::string("ds")});
}

qlonglong totalInForce(Connection& c)
{
    // Read after prepareModify: kept lines (yz) plus added lines (dz), with removed lines (ds)
    // left out.
    return c
        .scalar(QStringLiteral("SELECT sum(thcj) FROM xstkc WHERE dh = ? AND bj IN ('yz', 'dz')"),
                {ReturnNumber})
        .toLongLong();
}

void runPlain(const QString& path, const QByteArray& key, StepTimes& times)
{
    qlonglong total = 0;
    {
        Connection c;
        c.open(path, key);
        enterLines(c);
        // The total is read before the commit turns the lines into yz.
        total = documentTotal(c);
    }
    // Set before the commit so every history, serial and header row takes the first handler.
    PlainHandler = u8(Handler);
    {
        PlainStatements p(path, key);
        // Turns off foreign-key enforcement on this connection for the commit.
        p.exec("PRAGMA foreign_keys=OFF");
        QElapsedTimer timer;
        timer.start();
        p.exec("BEGIN");
        // The duplicate-number read's result is not used; it only adds the read to the timed work.
        p.run("SELECT 1 FROM xstkz WHERE dh = ? LIMIT 1", {u8(ReturnNumber)});
        const std::vector<PlainReturnLine> lines = readLines(p);
        checkLines(p, lines);
        // ygtk and hjje are the thcj total, ybsk and yjtk are PaidNow, and qk is the rest still
        // owed.
        p.run("INSERT INTO xstkz (dh, kdrq, tkfs, kh, ybsk, tkrq, ck, ygtk, yjtk, qk, hjje, zd, "
              "sh, shje, shuil, sfkp, zk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?)",
              {u8(ReturnNumber), u8(Date), std::string("欠款"), u8(Customer), PaidNow, u8(Date),
               u8(SalesLargeWarehouse), total, PaidNow, total - PaidNow, total,
               std::string("系统管理员"), PlainHandler, 0LL, 0.0, std::string("否"), 100.0});
        for (const PlainReturnLine& l : lines) {
            applyLine(p, l);
        }
        moveCustomer(p, total, PaidNow);
        p.run("INSERT INTO txmxz (kh, dh, jsr, tkrq, tkje) VALUES (?, ?, ?, ?, ?)",
              {u8(Customer), u8(ReturnNumber), PlainHandler, u8(Date), PaidNow});
        commitLineStatus(p);
        p.exec("COMMIT");
        // The step name comes from ReturnPlan, shared with the layer side so StepTimes pairs the
        // two.
        times.add(StepTimes::Side::Plain, CommitStep(), Lap(timer));
    }

    qlonglong modified = 0;
    {
        Connection c;
        c.open(path, key);
        prepareModify(c);
        // The new total is read untimed, after the lines have been edited.
        modified = totalInForce(c);
    }
    PlainStatements p(path, key);
    // Foreign-key enforcement is also turned off on this second connection.
    p.exec("PRAGMA foreign_keys=OFF");
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    // at(0) throws when the return's header is missing.
    const auto header =
        p.run("SELECT id FROM xstkz WHERE dh = ? ORDER BY id LIMIT 1", {u8(ReturnNumber)});
    p.run("SELECT * FROM xstkz WHERE id = ?", {header.at(0)[0]});
    // The customer's refund totals are undone by the commit's amounts before the modified ones are
    // applied.
    moveCustomer(p, -total, -PaidNow);
    const auto journal = p.run("SELECT id FROM txmxz WHERE dh = ? AND kh = ? AND tkrq = ? AND "
                               "jsr = ? AND tkje = ? ORDER BY id LIMIT 1",
                               {u8(ReturnNumber), u8(Customer), u8(Date), PlainHandler, PaidNow});
    p.run("DELETE FROM txmxz WHERE id = ?", {journal.at(0)[0]});
    // Removed lines are undone under the first handler, before the switch below.
    for (const PlainReturnLine& l : readLines(p, "ds")) {
        undoLine(p, l);
    }
    p.run("DELETE FROM xstkc WHERE dh = ? AND bj = ?", {u8(ReturnNumber), std::string("ds")});
    // Switched before keepLine and the added lines are posted, so both write the second handler.
    PlainHandler = u8(SecondHandler);
    for (const PlainReturnLine& l : readLines(p, "yz")) {
        keepLine(p, l);
    }
    // The header takes the new handler and the modified totals; the amount paid stays PaidNow.
    p.run(
        "UPDATE xstkz SET sh = ?, ygtk = ?, yjtk = ?, ybsk = ?, qk = ?, hjje = ? WHERE id = ?",
        {PlainHandler, modified, PaidNow, PaidNow, modified - PaidNow, modified, header.at(0)[0]});
    // The lines prepareModify added are the only dz lines left. They are checked, then posted like
    // the commit's.
    const std::vector<PlainReturnLine> added = readLines(p, "dz");
    checkLines(p, added);
    for (const PlainReturnLine& l : added) {
        applyLine(p, l);
    }
    commitLineStatus(p);
    moveCustomer(p, modified, PaidNow);
    // The refund row is written again under the new handler; the old one was deleted above.
    p.run("INSERT INTO txmxz (kh, dh, jsr, tkrq, tkje) VALUES (?, ?, ?, ?, ?)",
          {u8(Customer), u8(ReturnNumber), PlainHandler, u8(Date), PaidNow});
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, ModifyStep(), Lap(timer));
    // Read after the modify's COMMIT, while p is still open.
    PlainOutcome = outcome(path, key);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the editor's forms run without a display.
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    const BenchFile large = LargeBenchFile(folder);
    // The source is the sales benchmark's large file, which is generated once in folder.
    const QString source = SalesLargeDatabase(large.path, folder);
    // RunOnCopies drives the rounds and gives each side a copy made by this lambda. Its first
    // argument is unused in favour of the captured sales source.
    const StepTimes times = RunOnCopies(
        folder, QStringLiteral("salesreturn-bench.mdb"),
        [&source](const QString&, const QString& work, const QByteArray& key) {
            return prepareCopy(source, work, key);
        },
        runLayer, runPlain);
    // Only the last round's outcomes are compared, since each round overwrites them.
    const bool same = SameOutcome(LayerOutcome, PlainOutcome);
    times.printRatio("sales return commit", {CommitStep()}, 3);
    times.printRatio("sales return modify-save", {ModifyStep()}, 3);
    // Exit status 1 means the two sides left different rows.
    return same ? 0 : 1;
}
