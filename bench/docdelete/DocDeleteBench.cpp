// Times the batch delete of the receipt delete form with "同时删除“欠款帐单”" ticked
// after "查询全部": 5,000 receipts with 20,000 lines, 300,000 purchase history rows and
// 100,000 payment rows, through the document layer and through the delete form's own
// 确定 (headless, as the form tests drive it: the delete, the supplier list brought up
// to date, the list's totals), side by side with a plain program that deletes the same
// rows through the engine's own calls (prepared once, bound, one transaction), each on
// a fresh copy of the same encrypted file with the same indexes.
//
//   bench_docdelete [folder]    generate the file (once) into folder, then run
//   bench_docdelete --small   once at a small size in a temporary folder, for the outcome only

#include "BenchKit.h"
#include "EditorBench.h"
#include "PlainStatements.h"

#include "core/DocumentKinds.h"
#include "core/FreshDatabase.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/DocumentDelete.h"
#include "documents/DocumentList.h"
#include "purchase/Unitsccgz.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include "data/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace
{

// Receipts of the batch (50 in a small run).
int receipts()
{
    return BenchSize(5000, 50);
}

constexpr int LinesEach = 4;
constexpr int HistoryEach = 60;
constexpr int PaymentsEach = 20;
constexpr int Suppliers = 50;

// ---- the engine's own calls, with a statement cache

using Value = PlainValue;
using Plain = PlainStatements;

std::string number(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "CGRK2026%02d%02d-%05d", 1 + i % 12, 1 + i % 28, i);
    return text;
}

std::string supplierName(int i)
{
    return "供应商" + std::to_string(i % Suppliers);
}

// ---- the file, made once: a fresh database with its indexes, the receipts and their
// rows, and stock and serial rows that the delete must leave.

void generate(const QString& path, const QByteArray& key)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Plain p(path, key);
    p.exec("BEGIN");
    for (int s = 0; s < Suppliers; ++s) {
        p.run("INSERT INTO ghs (bm, jc, yfk, jfk, hje1) VALUES (?, ?, 0, 0, 0)",
              {(long long)s + 1, supplierName(s)});
    }
    for (int i = 0; i < receipts(); ++i) {
        const std::string dh = number(i);
        const std::string ghs = supplierName(i);
        const bool owing = i % 2 == 1;
        const long long due = 40000000LL + i;
        const long long paid = owing ? due / 2 : due;
        p.run(
            "INSERT INTO cgzwz (dh, kdrq, fkfs, ghs, ybfk, fkrq, ck, ygfk, yjfk, qk, hjje, zd, "
            "sh, zk) VALUES (?, '2026-05-01', ?, ?, ?, '2026-05-01', '一号仓', ?, ?, ?, ?, "
            "'系统管理员', '李明', 100)",
            {dh, std::string(owing ? "欠款" : "付讫"), ghs, paid / 4, due, paid, due - paid, due});
        p.run("UPDATE ghs SET yfk = yfk + ?, jfk = jfk + ?, hje1 = hje1 + ? WHERE jc = ?",
              {due, paid, due - paid, ghs});
        for (int l = 0; l < LinesEach; ++l) {
            const std::string ch = "IMEI" + std::to_string(i * LinesEach + l);
            p.run("INSERT INTO cgzwc (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, zk, ch, bj, pz) "
                  "VALUES (?, 'N95', 1, 10000000, 10000000, '', '台', '手机', '诺基亚', '黑色', "
                  "100, ?, 'yz', '标配')",
                  {dh, ch});
            p.run("INSERT INTO kcfx (dh, gg, sl, dj, je, lb, pp, ys, ghs, zk, ch, ck, kdrq, jsr, "
                  "pz) VALUES (?, 'N95', 1, 10000000, 10000000, '手机', '诺基亚', '黑色', ?, "
                  "100, ?, '一号仓', '2026-05-01', '李明', '标配')",
                  {dh, ghs, ch});
            p.run("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) VALUES "
                  "('N95', '手机', '诺基亚', '黑色', ?, ?, '2026-05-01', '李明', "
                  "'采购入库(一号仓)', ?, '标配')",
                  {ghs, ch, dh});
        }
        for (int h = 0; h < HistoryEach; ++h) {
            p.run("INSERT INTO cgfx (dh, gg, sl, dj, je, lb, pp, ys, pz, zk, ch, ck, kdrq, jsr, "
                  "ghs) VALUES (?, 'BL-5C', 1, 250000, 250000, '配件', '诺基亚', '黑色', '标配', "
                  "100, ?, '一号仓', '2026-05-01', '李明', ?)",
                  {dh, "PJ" + std::to_string(h), ghs});
        }
        for (int f = 0; f < PaymentsEach; ++f) {
            p.run("INSERT INTO fkmxz (ghs, dh, jsr, fkrq, fkje) VALUES (?, ?, '李明', "
                  "'2026-05-01', ?)",
                  {ghs, dh, paid / PaymentsEach});
        }
    }
    p.exec("COMMIT");
}

QString freshCopy(const QString& source, const QString& work)
{
    QFile::remove(work);
    if (!QFile::copy(source, work)) {
        std::fprintf(stderr, "cannot copy to %s\n", qPrintable(work));
        std::exit(1);
    }
    return work;
}

// Every receipt row gone, the supplier totals at 0, stock and serial rows all there.
void check(const QString& path, const QByteArray& key, const char* side)
{
    Plain p(path, key);
    const long long left =
        p.count("SELECT count(*) FROM cgzwz") + p.count("SELECT count(*) FROM cgzwc") +
        p.count("SELECT count(*) FROM cgfx") + p.count("SELECT count(*) FROM fkmxz");
    const long long totals = p.count("SELECT count(*) FROM ghs WHERE yfk <> 0 OR jfk <> 0 OR "
                                     "hje1 <> 0");
    const long long stock =
        p.count("SELECT count(*) FROM kcfx") + p.count("SELECT count(*) FROM chgz");
    if (left != 0 || totals != 0 || stock != 2LL * receipts() * LinesEach) {
        std::fprintf(stderr, "%s: wrong result (%lld rows left, %lld suppliers off, %lld stock)\n",
                     side, left, totals, stock);
        std::exit(3);
    }
}

// ---- the two sides; the list's reading ("查询全部") is not timed on either

double runLayer(const QString& path, const QByteArray& key)
{
    Connection c;
    c.open(path, key);
    const TableDef* table = FindTable(QStringLiteral("cgzwz"));
    Dataset headers(c, QStringLiteral("AQcgzz"), DatasetKind::Query, table->table, table->fields);
    headers.reopenWith(QStringLiteral("SELECT * FROM cgzwz ORDER BY dh, id"));
    QElapsedTimer timer;
    timer.start();
    const DocumentDeleteResult result =
        DocumentDelete(Kind(DocKind::PurchaseReceipt)).deleteListed(headers, true);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (result.deleted != receipts() || !headers.isEmpty()) {
        std::fprintf(stderr, "layer: deleted %d\n", result.deleted);
        std::exit(3);
    }
    return ms;
}

// The operator's path: the list holds every receipt, 批量删除 with the box ticked, 确定
// and the question answered.
double runForm(const QString& path, const QByteArray& key)
{
    double ms = -1;
    {
        FormsOnFile forms(path, key);
        DM1->AQcgzz->reopenWith(QStringLiteral("SELECT * FROM cgzwz ORDER BY dh, id"));
        ScriptedDialogHost& dialogs = forms.dialogs();
        dialogs.queueModal([&](Form&) {
            Operator::click(Fsccgz->RadioGroup1->button(1));
            Operator::tick(Fsccgz->CheckBox1);
            dialogs.answer(MsgResult::Yes, QStringLiteral("确实要删除该单据吗？"));
            QElapsedTimer timer;
            timer.start();
            Operator::click(Fsccgz->BitBtn1);
            ms = double(timer.nsecsElapsed()) / 1e6;
            return int(mrNone);
        });
        ShowFormOf(QStringLiteral("TFsccgz"));
        if (ms < 0 || dialogs.lastMessage().text != QStringLiteral("单据删除成功！") ||
            !DM1->AQcgzz->isEmpty()) {
            std::fprintf(stderr, "form: the delete form answered \"%s\"\n",
                         qPrintable(dialogs.lastMessage().text));
            std::exit(3);
        }
    }
    return ms;
}

// The engine's cache set by the benchmark, as the deletes through the engine's own
// client were timed.
constexpr int PlainCacheKiB = 128 * 1024;

double runPlain(const QString& path, const QByteArray& key)
{
    Plain p(path, key, PlainCacheKiB);
    std::vector<long long> ids;
    for (const auto& row : p.run("SELECT id FROM cgzwz ORDER BY dh, id", {})) {
        ids.push_back(std::get<long long>(row[0]));
    }
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    for (const long long id : ids) {
        const auto header = p.run("SELECT dh, ghs, ygfk, yjfk FROM cgzwz WHERE id = ?", {id}).at(0);
        const std::string& dh = std::get<std::string>(header[0]);
        const auto supplier =
            p.run("SELECT id FROM ghs WHERE jc = ? ORDER BY id LIMIT 1", {header[1]});
        if (!supplier.empty()) {
            const long long sid = std::get<long long>(supplier[0][0]);
            p.run("UPDATE ghs SET yfk = yfk - ?, jfk = jfk - ? WHERE id = ?",
                  {header[2], header[3], sid});
            p.run("UPDATE ghs SET hje1 = (yfk - jfk) - (ytk - jtk) - (yfl - jfl) WHERE id = ?",
                  {sid});
        }
        p.run("DELETE FROM fkmxz WHERE dh = ?", {dh});
        p.run("DELETE FROM cgzwc WHERE dh = ?", {dh});
        p.run("DELETE FROM cgfx WHERE dh = ?", {dh});
        p.run("DELETE FROM cgzwz WHERE id = ?", {id});
    }
    p.exec("COMMIT");
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-docdelete"));
    const BenchFile file =
        PrepareBenchFile(folder, QStringLiteral("docdelete-source.mdb"),
                         {SmallRun() ? "document delete, small" : "document delete", generate});
    const QString& source = file.path;
    const QByteArray& key = file.key;
    const QString work = QDir(folder).filePath(QStringLiteral("docdelete-work.mdb"));
    const int rounds = BenchSize(3, 1);
    double layer = 0;
    double form = 0;
    double plain = 0;
    for (int i = 0; i < rounds; ++i) {
        layer += runLayer(freshCopy(source, work), key) / rounds;
        check(work, key, "layer");
        form += runForm(freshCopy(source, work), key) / rounds;
        check(work, key, "form");
        plain += runPlain(freshCopy(source, work), key) / rounds;
        check(work, key, "plain");
    }
    QFile::remove(work);
    std::printf("batch delete, %d receipts: layer %8.1f ms, delete form %8.1f ms, plain sqlite3 "
                "%8.1f ms\n",
                receipts(), layer, form, plain);
    const std::string count = std::to_string(receipts()) + " receipts";
    PrintRatio("batch delete, " + count, layer, plain, 1.2);
    PrintRatio("batch delete through the delete form, " + count, form, plain, 1.2);
    return 0;
}
