// Times the undo of the newest event of a handset whose story holds 200 events: the
// handset moved back and forth between two warehouses by 200 transfers of one date,
// booked through the transfer's own commit, then the newest transfer's line removed by
// its modify-save (the document layer's ModifySaveDocument with the transfer's steps),
// side by side with a plain program that runs the same statements through the engine's
// own calls (prepared once, bound, one transaction), on copies of the start-up
// benchmark's large file. The undo alone must also stay under 20 ms. Both sides must
// leave the same rows.
//
//   bench_story [folder]     generate the large file (once) into folder, then run
//   bench_story --small      once at a small size in a temporary folder, for the outcome only
#include "BenchKit.h"
#include "PlainStatements.h"

#include "stock/TransferSteps.h"

#include "core/DocumentKinds.h"
#include "core/HandsetRecord.h"
#include "documents/DocumentProtocol.h"

#include "data/Connection.h"
#include "forms/Controls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <string>

namespace
{

const QString Today = DateText(QDate::currentDate());
const QString First = QStringLiteral("一号仓");
const QString Second = QStringLiteral("二号仓");
const QString Supplier = QStringLiteral("甲供应商");
const QString Handler = QStringLiteral("李明");
const QString Code = QStringLiteral("STORY000001");
const QString Receipt = QStringLiteral("CGRK20260401-1");
const qlonglong Price = 10000000;
const char* const UndoStep = "undo of the newest event";

// Events of the story (20 in a small run).
int events()
{
    return BenchSize(200, 20);
}

QString transferNumber(int i)
{
    return DocumentNumber::Prefill(QStringLiteral("CHTK"), QDate::currentDate()) +
           QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The i-th transfer goes from the first warehouse to the second when i is even.
QString sourceOf(int i)
{
    return i % 2 == 0 ? First : Second;
}

QString receivingOf(int i)
{
    return i % 2 == 0 ? Second : First;
}

// A copy with the record of handset events, the warehouses and the handset in the first one, as its receipt left it.
QString prepareCopy(const QString& large, const QString& work, const QByteArray& key)
{
    return FreshCopy(large, work, key, [](Connection& c) {
        // A large file made before the record of handset events gets it as an open would.
        for (const QString& sql : HandsetRecordSql()) {
            c.execute(sql);
        }
        for (const QString& warehouse : {First, Second}) {
            c.execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {warehouse});
        }
        c.execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, "
                                 "zk, ch, ck, kdrq, jsr, pz) VALUES (?, 'N95', 1, ?, ?, '', '台', "
                                 "'手机', '诺基亚', '黑色', ?, 100, ?, ?, '2026-04-01', ?, '标配')"),
                  {Receipt, Price, Price, Supplier, Code, First, Handler});
        c.execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, "
                                 "pz) VALUES ('N95', '手机', '诺基亚', '黑色', ?, ?, '2026-04-01', "
                                 "?, ?, ?, '标配')"),
                  {Supplier, Code, Handler, QString(QStringLiteral("采购入库(") + First + u')'),
                   Receipt});
    });
}

// The handset's story: each transfer's line entered as the line form writes it from the
// picked row, then committed through the transfer's own steps. Untimed on both sides.
void bookStory(const QString& path, const QByteArray& key)
{
    Connection c;
    c.open(path, key);
    TransferSteps steps(QStringLiteral("提交警告"));
    for (int i = 0; i < events(); ++i) {
        const QString dh = transferNumber(i);
        c.execute(QStringLiteral("INSERT INTO jtzwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, "
                                 "zk, ch, bj, ydh, ykdrq, ysh, ybz, pz) VALUES (?, 'N95', 1, ?, ?, "
                                 "'', '台', '手机', '诺基亚', '黑色', ?, 100, ?, 'dz', ?, "
                                 "'2026-04-01', ?, '', '标配')"),
                  {dh, Price, Price, Supplier, Code, Receipt, Handler});
        DocumentHeader h;
        h.set(QStringLiteral("dh"), dh);
        h.set(QStringLiteral("kdrq"), Today);
        h.set(QStringLiteral("dcck"), sourceOf(i));
        h.set(QStringLiteral("drck"), receivingOf(i));
        h.set(QStringLiteral("hjje"), Price);
        h.set(QStringLiteral("zd"), QStringLiteral("系统管理员"));
        h.set(QStringLiteral("sh"), Handler);
        h.set(QStringLiteral("bz"), QString());
        CommitDocument(c, Kind(DocKind::Transfer), steps, h);
    }
    // What the line form did before 保存单据: the newest transfer's line marked removed.
    c.execute(QStringLiteral("UPDATE jtzwc SET bj = 'ds' WHERE dh = ?"),
              {transferNumber(events() - 1)});
}

// The transfers and their lines, the history, the handset's stock, serial and story rows.
std::vector<QString> outcome(const QString& path, const QByteArray& key)
{
    const QString ours = QStringLiteral("WHERE dh LIKE 'CHTK%' ORDER BY id");
    const QVariantList code{Code};
    return Outcome(path, key,
                   {{QStringLiteral("jtzwz"), ours, {}},
                    {QStringLiteral("jtzwc"), ours, {}},
                    {QStringLiteral("dbfx"), ours, {}},
                    {QStringLiteral("kcfx"), QStringLiteral("WHERE ch = ? ORDER BY id"), code},
                    {QStringLiteral("chgz"), QStringLiteral("WHERE ch = ? ORDER BY id"), code},
                    {QStringLiteral("chsj"), QStringLiteral("WHERE ch = ? ORDER BY id"), code}});
}

std::vector<QString> LayerOutcome, PlainOutcome;

void runLayer(const QString& path, const QByteArray& key, StepTimes& times)
{
    bookStory(path, key);
    {
        Connection c;
        c.open(path, key);
        const qint64 id = c.scalar(QStringLiteral("SELECT id FROM jtzwz WHERE dh = ?"),
                                   {transferNumber(events() - 1)})
                              .toLongLong();
        TransferSteps steps(QStringLiteral("保存提示"));
        QElapsedTimer timer;
        timer.start();
        ModifySaveDocument(c, Kind(DocKind::Transfer), steps, id, DocumentHeader{});
        times.add(StepTimes::Side::Layer, UndoStep, Lap(timer));
    }
    LayerOutcome = outcome(path, key);
}

// ---- the plain program: the layer's statements, prepared once

using P = PlainStatements;

const std::string FindStock =
    "SELECT id, sl, dj, je, zk FROM kcfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? AND "
    "gg = ? AND pz = ? AND ghs = ? AND ck = ? ORDER BY id LIMIT 1";

void runPlain(const QString& path, const QByteArray& key, StepTimes& times)
{
    bookStory(path, key);
    {
        P p(path, key);
        const std::string dh = u8(transferNumber(events() - 1));
        const std::string ch = u8(Code);
        QElapsedTimer timer;
        timer.start();
        p.exec("BEGIN");
        const auto header = p.run("SELECT id, dcck, drck FROM jtzwz WHERE dh = ?", {dh});
        const long long id = P::integer(header[0][0]);
        const std::string source = P::text(header[0][1]);
        const std::string receiving = P::text(header[0][2]);
        const auto lines = p.run(
            "SELECT id, sl, je, ydh, ykdrq, ysh FROM jtzwc WHERE dh = ? AND bj = 'ds' ORDER BY id",
            {dh});
        const std::vector<PlainValue> at{ch,  std::string("黑色"), std::string("手机"),
                                         std::string("诺基亚"), std::string("N95"),
                                         std::string("标配"), u8(Supplier)};
        const auto keyAt = [&at](const std::string& ck) {
            std::vector<PlainValue> k = at;
            k.emplace_back(ck);
            return k;
        };
        for (const PlainRow& l : lines) {
            const double sl = P::number(l[1]);
            const long long je = P::integer(l[2]);
            // The story read once: the later event that refuses, the event before.
            const std::vector<PlainRow> story = PlainHandsetRecord::story(p, ch);
            if (P::text(story.back()[0]) != dh) {
                std::exit(3);
            }
            p.run("SELECT id FROM chgz WHERE ch = ? ORDER BY id DESC LIMIT 1", {ch});
            const auto row = p.run(FindStock, keyAt(receiving));
            if (row.empty() ||
                !PlainStock::holdsArrival(P::number(row[0][1]), P::integer(row[0][3]), sl, je)) {
                std::exit(3);
            }
            p.run("DELETE FROM kcfx WHERE id = ?", {P::integer(row[0][0])});
            p.run(FindStock, keyAt(source));
            const PlainStock::Price price = PlainStock::keptPrice(Price, 100, sl, je);
            p.run("INSERT INTO kcfx (ch, dw, sl, lb, pp, gg, ys, pz, zk, dj, je, ghs, bz, dh, "
                  "kdrq, jsr, ck) VALUES (?, '台', ?, '手机', '诺基亚', 'N95', '黑色', '标配', ?, "
                  "?, ?, ?, '', ?, ?, ?, ?)",
                  {ch, sl, price.zk, price.dj, je, u8(Supplier), l[3], l[4], l[5], source});
            const auto serial =
                p.run("SELECT id FROM chgz WHERE ch = ? AND dh = ? ORDER BY id LIMIT 1", {ch, dh});
            const PlainRow& before = story[story.size() - 2];
            p.run("UPDATE chgz SET xzzt = ?, kdrq = ?, jsr = ?, dh = ? WHERE id = ?",
                  {P::text(before[1]) + "(" + P::text(before[2]) + ")", before[3], before[4],
                   before[0], P::integer(serial[0][0])});
            PlainHandsetRecord::unrecord(p, ch, dh);
            const auto history =
                p.run("SELECT id FROM dbfx WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1", {dh, ch});
            p.run("DELETE FROM dbfx WHERE id = ?", {P::integer(history[0][0])});
        }
        p.run("DELETE FROM jtzwc WHERE dh = ? AND bj = 'ds'", {dh});
        p.run("UPDATE jtzwz SET hjje = (SELECT COALESCE(SUM(je), 0) FROM jtzwc WHERE dh = ? AND "
              "bj <> 'ds') WHERE id = ?",
              {dh, id});
        p.exec("COMMIT");
        times.add(StepTimes::Side::Plain, UndoStep, Lap(timer));
    }
    PlainOutcome = outcome(path, key);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const StepTimes times =
        RunOnCopies(BenchFolder(QStringLiteral("quendra-bench-dm")),
                    QStringLiteral("story-bench.mdb"), prepareCopy, runLayer, runPlain, 5);
    times.printRatio("undo on a " + std::to_string(events()) + "-event story", {UndoStep}, 3);
    // The undo's own time against its goal of 20 ms.
    PrintRatio("undo on a " + std::to_string(events()) + "-event story, ms per 20 ms",
               times.total(StepTimes::Side::Layer, {UndoStep}), 20, 1);
    return SameOutcome(LayerOutcome, PlainOutcome) ? 0 : 1;
}
