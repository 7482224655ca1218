// Times a 200-line stock transfer (100 handsets, 100 accessories, half of them merging
// into rows at the receiving warehouse) committed and modify-saved (50 lines removed,
// 50 added, the receiving warehouse changed) through the transfer editor's own 提交单据
// and 保存单据 (headless, as the form tests drive it), and a batch
// entry of 2,000 stock rows and the batch delete of 5,000 listed transfers (document by
// document on both sides), side by side with a plain program that runs the same
// statements through the engine's own calls (prepared once, bound, one transaction),
// on copies of the start-up benchmark's large file with the same indexes. The stock rows
// come plain, discounted, merged and partly sold by turn (SeededStock). Both sides must
// leave the same rows.
//
//   bench_transfer [folder]     generate the large file (once) into folder, then run
//   bench_transfer --small   once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"
#include "SeededStock.h"

#include "documents/StockRowPicker.h"
#include "stock/TransferSteps.h"
#include "stock/Unitjtmx1.h"
#include "stock/Unittjjtz1.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/DocumentDelete.h"
#include "documents/DocumentProtocol.h"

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

#include <cstdio>

namespace
{

// The editor dates a new transfer today.
const QString Number =
    DocumentNumber::Prefill(QStringLiteral("CHTK"), QDate::currentDate()) + QStringLiteral("B1");
const QString Today = DateText(QDate::currentDate());
const QString Source = QStringLiteral("调出仓");
const QString Receiving = QStringLiteral("调入仓");
const QString Changed = QStringLiteral("新调入仓");
const QString Batch = QStringLiteral("批量仓");
const QString Supplier = QStringLiteral("甲供应商");
const QString Handler = QStringLiteral("李明");
// Goods of each kind on the transfer (12 in a small run), stock rows of the batch (200)
// and transfers of the batch delete (50).
int half()
{
    return BenchSize(100, 12);
}

int batch()
{
    return BenchSize(2000, 200);
}

int listed()
{
    return BenchSize(5000, 50);
}

struct Goods {
    QString ch, lb, gg;
    double stock; // the row's quantity at the source
    double moved; // the line's quantity
    qlonglong dj;
};

Goods goods(int i, bool handset, const QString& series)
{
    if (handset) {
        return {QStringLiteral("TIMEI%1%2").arg(series).arg(i, 6, 10, QLatin1Char('0')),
                QStringLiteral("手机"),
                QStringLiteral("N95"),
                1,
                1,
                10000000};
    }
    return {QStringLiteral("TPJ%1%2").arg(series).arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("配件"),
            QStringLiteral("BL-5C"),
            10,
            3,
            250000};
}

// The i-th seeded row of the goods (SeededStock: plain, discounted, merged or partly
// sold by turn).
void stockRow(Connection& c, const Goods& g, const QString& warehouse, double quantity, int i)
{
    const SeededStock::Row row = SeededStock::RowOf(i, g.dj, quantity);
    c.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, pz) VALUES ('CGRK20260401-1', ?, ?, ?, ?, '', "
                             "'台', ?, '诺基亚', '黑色', ?, ?, ?, ?, '2026-04-01', ?, '标配')"),
              {g.gg, quantity, row.dj, row.je, g.lb, Supplier, row.zk, g.ch, warehouse, Handler});
    if (g.lb == QStringLiteral("手机")) {
        c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, "
                                 "pz) VALUES (?, ?, '诺基亚', '黑色', ?, ?, '2026-04-01', ?, ?, "
                                 "'CGRK20260401-1', '标配')"),
                  {g.gg, g.lb, Supplier, g.ch, Handler,
                   QString(QStringLiteral("采购入库(") + warehouse + QLatin1Char(')'))});
    }
}

// A line as the line form writes it from the picked source row (the i-th seeded row): its
// pair, and what the pair gives the goods moved (the row's value when all of it moves).
void line(Connection& c, const Goods& g, int i)
{
    const SeededStock::Row row = SeededStock::RowOf(i, g.dj, g.stock);
    const qlonglong je =
        g.moved == g.stock ? row.je : PlainStock::valueAtPrice(row.dj, row.zk, g.moved);
    c.execute(
        QStringLiteral("INSERT INTO jtzwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                       "ch, bj, ydh, ykdrq, ysh, ybz, pz) VALUES (?, ?, ?, ?, ?, '', '台', ?, "
                       "'诺基亚', '黑色', ?, ?, ?, 'dz', 'CGRK20260401-1', '2026-04-01', "
                       "?, '', '标配')"),
        {Number, g.gg, g.moved, row.dj, je, g.lb, Supplier, row.zk, g.ch, Handler});
}

// The transfer's 200 "dz" lines, as the line form enters them (after start-up, which
// clears lines left over).
void enterLines(Connection& c)
{
    Transaction t(c);
    for (int i = 0; i < half(); ++i) {
        for (bool handset : {true, false}) {
            line(c, goods(i, handset, QStringLiteral("A")), i);
        }
    }
    t.commit();
}

// A copy with the warehouses and handler the editor's lookups list, the goods at the
// source, the batch's stock rows and the listed transfers.
QString prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    return FreshCopy(large, work, key, [](Connection& c) {
        for (const QString& warehouse : {Source, Receiving, Changed}) {
            c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {warehouse});
        }
        c.execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"), {Handler});
        for (int i = 0; i < half(); ++i) {
            for (bool handset : {true, false}) {
                const Goods g = goods(i, handset, QStringLiteral("A"));
                stockRow(c, g, Source, g.stock, i);
                if (!handset && i % 2 == 0) {
                    // The goods the line merges into at the receiving warehouse.
                    stockRow(c, g, Receiving, 2, i + 1);
                }
            }
        }
        for (int i = 0; i < batch(); ++i) {
            stockRow(c, goods(i, false, QStringLiteral("C")), Batch, 5, i);
        }
        // The stored transfers of the day the batch delete lists, two lines and two history
        // rows each.
        for (int d = 0; d < listed(); ++d) {
            const QString dh = QStringLiteral("CHTK20260601-%1").arg(d, 4, 10, QLatin1Char('0'));
            c.execute(QStringLiteral("INSERT INTO jtzwz (dh, kdrq, dcck, drck, hjje, zd, sh, bz) "
                                     "VALUES (?, '2026-06-01', ?, ?, 0, '系统管理员', ?, '')"),
                      {dh, Source, Receiving, Handler});
            for (int l = 0; l < 2; ++l) {
                const QString ch = QStringLiteral("TD%1-%2").arg(d).arg(l);
                c.execute(
                    QStringLiteral("INSERT INTO jtzwc (dh, ch, sl, je, bj) VALUES (?, ?, 1, 0, "
                                   "'yz')"),
                    {dh, ch});
                c.execute(
                    QStringLiteral("INSERT INTO dbfx (dh, ch, sl, je, dcck, drck, kdrq) VALUES "
                                   "(?, ?, 1, 0, ?, ?, '2026-06-01')"),
                    {dh, ch, Source, Receiving});
            }
        }
    });
}

// What the editor did before 保存单据: a quarter of the lines marked "ds", 50 new lines.
void prepareModify(Connection& c)
{
    Transaction t(c);
    c.execute(QStringLiteral("UPDATE jtzwc SET bj = 'ds' WHERE dh = ? AND bj = 'yz' AND "
                             "CAST(substr(ch, length(ch) - 3) AS INTEGER) % 4 = 1"),
              {Number});
    for (int i = 0; i < half() / 4; ++i) {
        for (bool handset : {true, false}) {
            const Goods g = goods(i, handset, QStringLiteral("B"));
            stockRow(c, g, Source, g.stock, i);
            line(c, g, i);
        }
    }
    t.commit();
}

std::vector<DocumentRow> batchRows(Connection& c)
{
    return DocumentRowsOf(c, QStringLiteral("kcfx"), QStringLiteral("WHERE ck = ? ORDER BY id"),
                          {Batch});
}

const char* const DeleteStep = "batch delete, 5000";

// The transfers, their lines and history rows, the stock and serial rows of the goods,
// as each side left them.
std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QString ours = QStringLiteral("WHERE dh LIKE 'CHTK2026%' ORDER BY id");
    const QVariantList warehouses{Source, Receiving, Changed, Batch};
    return Outcome(
        path, key,
        {{QStringLiteral("jtzwz"), ours, {}},
         {QStringLiteral("jtzwc"), ours, {}},
         {QStringLiteral("dbfx"), ours, {}},
         {QStringLiteral("kcfx"), QStringLiteral("WHERE ck IN (?, ?, ?, ?) ORDER BY id"),
          warehouses},
         {QStringLiteral("chgz"), QStringLiteral("WHERE ch LIKE 'TIMEI%' ORDER BY id"), {}}});
}

std::vector<QString> LayerOutcome, PlainOutcome;

void runOnForms(const QString& path, const QByteArray& key, StepTimes& times)
{
    const DocumentKind& kind = Kind(DocKind::Transfer);
    FormsOnFile forms(path, key);
    Connection& c = DM1->ADOC1;
    enterLines(c);
    Ftjjtz->Edit5->setText(QStringLiteral("系统管理员"));
    TimeCommitAndModify(
        forms.dialogs(), Ftjjtz, Number,
        [] {
            Operator::choose(Ftjjtz->DBLookupComboBox1, Source);
            Operator::choose(Ftjjtz->DBLookupComboBox2, Receiving);
            Operator::choose(Ftjjtz->DBLookupComboBox3, Handler);
            Operator::type(Ftjjtz->Edit1, Number);
            Operator::type(Ftjjtz->Edit3, QStringLiteral("补货"));
        },
        prepareModify,
        [] {
            Operator::click(Ftjjtz->Edit10);
            Operator::choose(Ftjjtz->DBLookupComboBox2, Changed);
            Ftjjtz->selectLinesInForce();
        },
        times, "commit, 200 lines", "modify-save");
    QElapsedTimer timer;

    const std::vector<DocumentRow> rows = batchRows(c);
    QSet<QString> codes;
    timer.restart();
    const int appended = AppendTransferLines(c, QStringLiteral("CHTK20260502-B2"), rows, codes);
    times.add(StepTimes::Side::Layer, "batch entry, 2000", Lap(timer));
    if (appended != batch()) {
        std::fprintf(stderr, "batch appended %d lines\n", appended);
        std::exit(2);
    }

    // The list after a query of the day: its transfers, deleted in one batch.
    Dataset headers(c, QStringLiteral("AQjtzz"), DatasetKind::Query, QStringLiteral("jtzwz"),
                    FindTable(QStringLiteral("jtzwz"))->fields);
    headers.reopenWith(QStringLiteral("SELECT * FROM jtzwz WHERE kdrq = ? ORDER BY dh, id"),
                       {QStringLiteral("2026-06-01")});
    timer.restart();
    const DocumentDeleteResult deleted = DocumentDelete(kind).deleteListed(headers, true);
    times.add(StepTimes::Side::Layer, DeleteStep, Lap(timer));
    if (deleted.deleted != listed()) {
        std::fprintf(stderr, "batch delete removed %d documents\n", deleted.deleted);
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

// The line columns by position of "SELECT *" on jtzwc:
// id dh gg sl dj je bz dw lb pp ys ghs zk ch bj ydh ykdrq ysh ybz pz.
struct Line {
    long long id;
    std::string dh, gg, bz, dw, lb, pp, ys, ghs, ch, ydh, ykdrq, ysh, ybz, pz;
    double sl, zk;
    long long dj, je;
};

std::vector<Line> readLines(P& p, const std::string& mark)
{
    std::vector<Line> lines;
    for (const PlainRow& r :
         p.run("SELECT * FROM \"jtzwc\" WHERE dh = ? AND bj = ? ORDER BY id", {u8(Number), mark})) {
        const auto t = [&](int i) { return P::text(r[std::size_t(i)]); };
        lines.push_back({P::integer(r[0]), t(1), t(2), t(6), t(7), t(8), t(9), t(10), t(11), t(13),
                         t(15), t(16), t(17), t(18), t(19), P::number(r[3]), P::number(r[12]),
                         P::integer(r[4]), P::integer(r[5])});
    }
    return lines;
}

const std::string FindStock =
    "SELECT id, sl, dj, je, zk, dw, bz, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ys = ? AND lb = ? "
    "AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

std::vector<PlainValue> key(const Line& l, const std::string& ck)
{
    return {l.ch, l.ys, l.lb, l.pp, l.gg, l.pz, l.ghs, ck};
}

struct Header {
    std::string dcck, drck, kdrq, sh, bz;
};

long long removeFrom(P& p, const Line& l, const std::string& ck, const long long* own)
{
    const auto row = p.run(FindStock, key(l, ck));
    const long long id = P::integer(row[0][0]);
    const double sl = P::number(row[0][1]);
    const long long je = P::integer(row[0][3]);
    if (sl == l.sl) {
        p.run("DELETE FROM kcfx WHERE id = ?", {id});
        return je;
    }
    // Its own amount when the line's goods are taken back, else what the row's pair gives
    // the goods; the row keeps a pair that values the rest.
    const PlainStock::Price pair =
        PlainStock::removalPair(P::integer(row[0][2]), P::number(row[0][4]), sl, je);
    const long long taken = own ? *own : PlainStock::removedValue(pair, sl, je, l.sl);
    const PlainStock::Price price = PlainStock::keptPrice(pair.dj, pair.zk, sl - l.sl, je - taken);
    p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
          {sl - l.sl, je - taken, price.dj, price.zk, id});
    return taken;
}

void arrive(P& p, const Line& l, const std::string& ck, long long amount, const std::string& jsr)
{
    const auto row = p.run(FindStock, key(l, ck));
    if (!row.empty()) {
        // Amounts only: the row's pair while it values the sum.
        const double sl = P::number(row[0][1]) + l.sl;
        const long long je = P::integer(row[0][3]) + amount;
        const PlainStock::Price price =
            PlainStock::keptPrice(P::integer(row[0][2]), P::number(row[0][4]), sl, je);
        p.run("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ? WHERE id = ?",
              {sl, je, price.dj, price.zk, P::integer(row[0][0])});
        return;
    }
    const PlainStock::Price price = PlainStock::keptPrice(l.dj, l.zk, l.sl, amount);
    p.run("INSERT INTO kcfx (ch, dw, sl, lb, pp, gg, ys, pz, zk, dj, je, ghs, bz, dh, kdrq, jsr, "
          "ck) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {l.ch, l.dw, l.sl, l.lb, l.pp, l.gg, l.ys, l.pz, price.zk, price.dj, amount, l.ghs, l.ybz,
           l.ydh, l.ykdrq, jsr, ck});
}

void checkLines(P& p, const std::vector<Line>& lines, const std::string& ck)
{
    for (const Line& l : lines) {
        const auto row = p.run(FindStock, key(l, ck));
        if (row.empty() || P::number(row[0][1]) < l.sl) {
            std::exit(3);
        }
    }
}

// The line's own goods and amount taken back must still be in the receiving row; a
// merged row that has since given up part of their value refuses.
void checkHolds(P& p, const Line& l, const std::string& ck)
{
    const auto row = p.run(FindStock, key(l, ck));
    if (row.empty() ||
        !PlainStock::holdsArrival(P::number(row[0][1]), P::integer(row[0][3]), l.sl, l.je)) {
        std::exit(3);
    }
}

void applyLine(P& p, const Line& l, const Header& h)
{
    const auto serial = p.run("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1", {l.ch});
    if (!serial.empty()) {
        p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
              {"存货调库(" + h.drck + ")", h.kdrq, h.sh, l.dh, P::integer(serial[0][0])});
    }
    if (PlainHandsetRecord::tracked(l.lb)) {
        PlainHandsetRecord::record(p, {3, l.ch, l.dh, "存货调库", h.drck, h.kdrq, h.sh, {}, l.id});
    }
    const long long amount = removeFrom(p, l, h.dcck, nullptr);
    arrive(p, l, h.drck, amount, l.ysh);
    if (amount != l.je) {
        p.run("UPDATE jtzwc SET je = ? WHERE id = ?", {amount, l.id});
    }
    p.run("INSERT INTO dbfx (dh, ch, gg, dw, sl, dj, zk, je, lb, pp, ys, pz, ghs, bz, dcck, drck, "
          "jsr, kdrq, dbyy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {l.dh, l.ch, l.gg, l.dw, l.sl, l.dj, l.zk, amount, l.lb, l.pp, l.ys, l.pz, l.ghs, l.bz,
           h.dcck, h.drck, h.sh, h.kdrq, h.bz});
    p.run("SELECT last_insert_rowid()", {});
}

void tail(P& p)
{
    p.run("UPDATE jtzwz SET hjje = (SELECT COALESCE(SUM(je), 0) FROM jtzwc WHERE dh = ? AND bj <> "
          "'ds') WHERE dh = ?",
          {u8(Number), u8(Number)});
}

void commitLineStatus(P& p)
{
    p.run("UPDATE \"jtzwc\" SET bj = ? WHERE dh = ? AND bj = ?",
          {std::string("yz"), u8(Number), std::string("dz")});
    p.run("DELETE FROM \"jtzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
}

void runPlain(const QString& path, const QByteArray& password, StepTimes& times)
{
    {
        Connection c;
        c.open(path, password);
        enterLines(c);
    }
    P p(path, password);
    const Header first{u8(Source), u8(Receiving), u8(Today), u8(Handler), "补货"};
    const Header second{u8(Source), u8(Changed), u8(Today), u8(Handler), "补货"};
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    p.run("SELECT 1 FROM \"jtzwz\" WHERE dh = ? LIMIT 1", {u8(Number)});
    std::vector<Line> lines = readLines(p, "dz");
    checkLines(p, lines, first.dcck);
    p.run("INSERT INTO \"jtzwz\" (dh, kdrq, dcck, drck, hjje, zd, sh, bz) VALUES (?, ?, ?, ?, ?, "
          "?, ?, ?)",
          {u8(Number), first.kdrq, first.dcck, first.drck, 10000000LL, std::string("系统管理员"),
           first.sh, first.bz});
    const long long id = p.lastId();
    for (const Line& l : lines) {
        applyLine(p, l, first);
    }
    tail(p);
    commitLineStatus(p);
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "commit, 200 lines", Lap(timer));

    {
        Connection c;
        c.open(path, password);
        prepareModify(c);
    }
    timer.restart();
    p.exec("BEGIN");
    p.run("SELECT * FROM \"jtzwz\" WHERE id = ? ORDER BY id", {id});
    for (const Line& l : readLines(p, "ds")) {
        checkHolds(p, l, first.drck);
        removeFrom(p, l, first.drck, &l.je);
        arrive(p, l, first.dcck, l.je, l.ysh);
        const auto s =
            p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1", {l.ch, l.dh});
        if (!s.empty()) {
            PlainHandsetRecord::story(p, l.ch);
            p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
                  {"采购入库(" + first.dcck + ")", l.ykdrq, l.ysh, l.ydh, P::integer(s[0][0])});
        }
        PlainHandsetRecord::unrecord(p, l.ch, l.dh);
        const auto h =
            p.run("SELECT id FROM dbfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {l.dh, l.ch});
        p.run("DELETE FROM dbfx WHERE id = ?", {P::integer(h[0][0])});
    }
    p.run("DELETE FROM \"jtzwc\" WHERE dh = ? AND bj = ?", {u8(Number), std::string("ds")});
    bool historyMoved = false;
    for (const Line& l : readLines(p, "yz")) {
        p.run(FindStock, key(l, first.drck)); // in stock as it came
        checkHolds(p, l, first.drck);         // the holds test of the move
        removeFrom(p, l, first.drck, &l.je);
        arrive(p, l, second.drck, l.je, second.sh);
        const auto s =
            p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1", {l.ch, l.dh});
        if (!s.empty()) {
            p.run("UPDATE chgz SET xzzt = ?, jsr = ? WHERE id = ?",
                  {"存货调库(" + second.drck + ")", second.sh, P::integer(s[0][0])});
        }
        PlainHandsetRecord::move(p, l.ch, l.dh, second.drck, second.kdrq, second.sh);
        if (!historyMoved) {
            historyMoved = true;
            p.run("UPDATE dbfx SET dcck = ?, drck = ?, jsr = ?, kdrq = ?, dbyy = ? WHERE dh = ?",
                  {second.dcck, second.drck, second.sh, second.kdrq, second.bz, l.dh});
        }
    }
    p.run("UPDATE \"jtzwz\" SET dcck = ?, drck = ?, hjje = ?, zd = ?, sh = ?, bz = ? WHERE id = ?",
          {second.dcck, second.drck, 10000000LL, std::string("系统管理员"), second.sh, second.bz,
           id});
    lines = readLines(p, "dz");
    checkLines(p, lines, second.dcck);
    for (const Line& l : lines) {
        applyLine(p, l, second);
    }
    commitLineStatus(p);
    tail(p);
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "modify-save", Lap(timer));

    // Batch entry: 2,000 raw inserts in one transaction.
    std::vector<PlainRow> rows =
        p.run("SELECT ch, dw, lb, pp, gg, ys, pz, ghs, sl, dj, zk, je, dh, kdrq, jsr, bz FROM kcfx "
              "WHERE ck = ? ORDER BY id",
              {u8(Batch)});
    timer.restart();
    p.exec("BEGIN");
    for (const PlainRow& r : rows) {
        p.run("INSERT INTO jtzwc (dh, ch, dw, lb, pp, gg, ys, pz, ghs, sl, dj, zk, je, bz, ydh, "
              "ykdrq, ysh, ybz, bj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?)",
              {std::string("CHTK20260502-B2"), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
               r[9], r[10], r[11], std::string(), r[12], r[13], r[14], r[15], std::string("dz")});
    }
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, "batch entry, 2000", Lap(timer));

    // Batch delete as the layer's: document by document from the list's last row back,
    // each one's lines, history rows and header.
    const std::vector<PlainRow> listed =
        p.run("SELECT id FROM jtzwz WHERE kdrq = ? ORDER BY dh, id", {std::string("2026-06-01")});
    timer.restart();
    p.exec("BEGIN");
    for (auto row = listed.rbegin(); row != listed.rend(); ++row) {
        const long long listedId = P::integer((*row)[0]);
        const auto dh = p.run("SELECT dh FROM jtzwz WHERE id = ?", {listedId}).at(0).at(0);
        p.run("DELETE FROM jtzwc WHERE dh = ?", {dh});
        p.run("DELETE FROM dbfx WHERE dh = ?", {dh});
        p.run("DELETE FROM jtzwz WHERE id = ?", {listedId});
    }
    p.exec("COMMIT");
    times.add(StepTimes::Side::Plain, DeleteStep, Lap(timer));
    PlainOutcome = outcome(path, password);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const StepTimes times =
        RunOnCopies(BenchFolder(QStringLiteral("quendra-bench-dm")),
                    QStringLiteral("transfer-bench.mdb"), prepareCopy, runLayer, runPlain);
    times.printRatio("transfer commit and modify-save", {"commit, 200 lines", "modify-save"}, 3);
    times.printRatio("transfer batch entry", {"batch entry, 2000"}, 2);
    times.printRatio("transfer batch delete, " + std::to_string(listed()) + " documents",
                     {DeleteStep}, 2);
    return SameOutcome(LayerOutcome, PlainOutcome) ? 0 : 1;
}
