// Times one payment against a purchase receipt as its form books it, on a list of
// 50,000 receipts of 5,000 suppliers, beside a plain program that runs the same three
// writes (prepared, bound, one transaction), reloads the supplier list in code order and
// sums the receipt list's and the overview's totals over the rows it holds in memory.
// Both sides run on one copy of the start-up benchmark's large file with the same
// indexes; the totals the forms show must equal what the file holds.
//
//   bench_accountoperation [folder]   generate the large file (once) into folder, then run
//   bench_accountoperation --small   once at a small size in a temporary folder, for the outcome
//   only
#include "BenchKit.h"
#include "PlainStatements.h"

#include "accounts/Unityfgl1.h"
#include "app/AllForms.h"
#include "core/FormRegistry.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgzw.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/ScriptedDialogHost.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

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

// Owing receipts and their suppliers (5,000 and 500 in a small run, enough for the
// receipts one round pays).
int receipts()
{
    return BenchSize(50000, 5000);
}

int suppliers()
{
    return BenchSize(5000, 500);
}
const char* const Handler = "李明";

std::string supplierName(int i)
{
    return "供应商" + std::to_string(i);
}

// The large file with 5,000 suppliers and 50,000 owing receipts in place of its own
// receipts, and a handler.
void prepareWork(const QString& large, const QString& work, const QByteArray& key)
{
    QFile::remove(work);
    QFile::copy(large, work);
    {
        Connection c;
        c.open(work, key);
        EnsureIndexes(c);
    }
    PlainStatements p(work, key);
    p.exec("BEGIN");
    p.exec("DELETE FROM cgzwz");
    p.exec("DELETE FROM ghs");
    p.run("INSERT INTO ygsz (xm) VALUES (?)", {std::string(Handler)});
    for (int i = 0; i < suppliers(); ++i) {
        // Codes in another order than the ids, so the code order matters.
        const long long due = 10000000LL * (receipts() / suppliers());
        p.run("INSERT INTO ghs (jc, bm, yfk, jfk, ytk, jtk, yfl, jfl, hje1) "
              "VALUES (?, ?, ?, 0, 0, 0, 0, 0, ?)",
              {supplierName(i), (long long)((i * 7919) % suppliers()), due, due});
    }
    for (int i = 0; i < receipts(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "CGRK20260101-%05d", i);
        p.run("INSERT INTO cgzwz (dh, kdrq, fkfs, ghs, ybfk, fkrq, ck, ygfk, yjfk, qk, hjje, zd, "
              "sh, zk) VALUES (?, '2026-01-01', '欠款', ?, 0, '2026-01-01', '一号仓', 10000000, "
              "0, 10000000, 10000000, '系统管理员', ?, 100)",
              {std::string(number), supplierName(i % suppliers()), std::string(Handler)});
    }
    p.exec("COMMIT");
}

const QString ListSql = QStringLiteral("SELECT * FROM cgzwz ORDER BY dh, id");

// ---- the layer: the payment form's 确定 on the receipt list's current row

double layerPayment(int row)
{
    Dataset& receipts = *DM1->AQcgzz;
    receipts.setRecNo(row);
    DM1->AQghs1->locate(QStringLiteral("jc"), receipts.field(QStringLiteral("ghs")).asString());
    Fcgfk1->Edit1->setText(QStringLiteral("125.5"));
    QElapsedTimer timer;
    timer.start();
    Fcgfk1->BitBtn1Click();
    return double(timer.nsecsElapsed()) / 1e6;
}

// ---- the plain program

struct ListRow {
    long long id, hjje, ygfk, yjfk, ybfk, qk;
};

struct PlainSide {
    PlainStatements p;
    std::vector<ListRow> list;
    std::vector<PlainRow> partners;
    long long sums[5 + 7] = {};
    PlainSide(const QString& path, const QByteArray& key) : p(path, key)
    {
        for (const PlainRow& r :
             p.run("SELECT id, hjje, ygfk, yjfk, ybfk, qk FROM cgzwz ORDER BY dh, id", {})) {
            list.push_back({PlainStatements::integer(r[0]), PlainStatements::integer(r[1]),
                            PlainStatements::integer(r[2]), PlainStatements::integer(r[3]),
                            PlainStatements::integer(r[4]), PlainStatements::integer(r[5])});
        }
    }
};

double plainPayment(PlainSide& s, int row, long long amount)
{
    PlainStatements& p = s.p;
    ListRow& booked = s.list[std::size_t(row)];
    QElapsedTimer timer;
    timer.start();
    p.exec("BEGIN");
    const PlainRow header =
        p.run("SELECT dh, ghs, ygfk, yjfk, fkfs FROM cgzwz WHERE id = ?", {booked.id}).front();
    const long long settled = PlainStatements::integer(header[3]) + amount;
    const long long owed = PlainStatements::integer(header[2]) - settled;
    p.run("UPDATE cgzwz SET yjfk = ?, qk = ?, fkfs = ? WHERE id = ?",
          {settled, owed, owed == 0 ? std::string("付讫") : PlainStatements::text(header[4]),
           booked.id});
    const auto partner = p.run("SELECT id FROM ghs WHERE jc = ? ORDER BY id LIMIT 1", {header[1]});
    const long long partnerId = PlainStatements::integer(partner.front()[0]);
    p.run("UPDATE ghs SET jfk = jfk + ? WHERE id = ?", {amount, partnerId});
    p.run("UPDATE ghs SET hje1 = (yfk - jfk) - (ytk - jtk) - (yfl - jfl) WHERE id = ?",
          {partnerId});
    p.run("INSERT INTO fkmxz (ghs, dh, jsr, fkrq, fkje) VALUES (?, ?, ?, ?, ?)",
          {header[1], header[0], std::string(Handler), u8(DateText(QDate::currentDate())), amount});
    p.exec("COMMIT");
    booked.yjfk = settled;
    booked.qk = owed;
    // The list's totals from its rows.
    long long* sums = s.sums;
    std::fill(std::begin(s.sums), std::end(s.sums), 0);
    for (const ListRow& r : s.list) {
        sums[0] += r.hjje;
        sums[1] += r.ygfk;
        sums[2] += r.yjfk;
        sums[3] += r.ybfk;
        sums[4] += r.qk;
    }
    // The supplier list again, in code order, the current one found by its id, and the
    // overview's totals.
    s.partners = p.run("SELECT * FROM ghs order by bm", {});
    std::size_t current = 0;
    for (std::size_t i = 0; i < s.partners.size(); ++i) {
        if (PlainStatements::integer(s.partners[i][0]) == partnerId) {
            current = i;
            break;
        }
    }
    const char* columns[] = {"yfk", "jfk", "ytk", "jtk", "yfl", "jfl", "hje1"};
    const TableDef& ghs = *FindTable(QStringLiteral("ghs"));
    for (int k = 0; k < 7; ++k) {
        const std::size_t c = std::size_t(ghs.fieldIndex(QString::fromLatin1(columns[k])));
        for (const PlainRow& r : s.partners) {
            sums[5 + k] += PlainStatements::integer(r[c]);
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return current < s.partners.size() ? ms : -1;
}

// What a payment on the list's row left: the receipt's amounts and way of payment, and
// its journal rows' handler, date and amount. (The two sides pay alike receipts of
// different rows.)
std::vector<QString> paymentOutcome(const QString& path, const QByteArray& key, int row)
{
    Connection c;
    c.open(path, key);
    const QVariantList receipt =
        c.rows(QStringLiteral("SELECT id, dh FROM cgzwz ORDER BY dh, id LIMIT 1 OFFSET ?"), {row})
            .at(0);
    std::vector<QString> outcome;
    const auto add = [&outcome](const QString& table, const std::vector<QVariantList>& rows) {
        for (const QVariantList& r : rows) {
            QStringList values;
            for (const QVariant& v : r) {
                values << v.toString();
            }
            outcome.push_back(table + QLatin1Char(' ') + values.join(QLatin1Char(' ')));
        }
    };
    add(QStringLiteral("cgzwz"),
        c.rows(QStringLiteral("SELECT hjje, ygfk, yjfk, ybfk, qk, fkfs FROM cgzwz WHERE id = ?"),
               {receipt.at(0)}));
    add(QStringLiteral("fkmxz"),
        c.rows(QStringLiteral("SELECT jsr, fkrq, fkje FROM fkmxz WHERE dh = ? ORDER BY id"),
               {receipt.at(1)}));
    return outcome;
}

QString sumText(Connection& c, const char* table, const char* column)
{
    return Money::fromUnits(
               c.scalar(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2")
                            .arg(QString::fromLatin1(column), QString::fromLatin1(table)))
                   .toLongLong())
        .toText();
}

// The overview's totals are those of the file (it is read again); the list's are its
// rows' with the layer's own payments (the plain side's writes are not its rows'); the
// form stayed on the booked receipt.
bool totalsShownAreTheFiles(int row, int payments, const ScriptedDialogHost& dialogs)
{
    Connection& c = DM1->ADOC1;
    const Money paid = Money::fromUnits(1255000LL * payments);
    return Fcgzw->Edit4->text() == paid.toText() &&
           Fcgzw->Edit6->text() == (Money::fromInt(1000LL * receipts()) - paid).toText() &&
           Fyfgl1->Edit2->text() == sumText(c, "ghs", "jfk") &&
           Fyfgl1->Edit7->text() == sumText(c, "ghs", "hje1") && DM1->AQcgzz->recNo() == row &&
           dialogs.lastMessage().text == QStringLiteral("本次付款成功!");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QString folder = BenchFolder(QStringLiteral("quendra-bench-dm"));
    const BenchFile file = LargeBenchFile(folder);
    const QString& large = file.path;
    const QByteArray& key = file.key;
    // The program folder of the run: the work copy under the settings' file name.
    const QString workFolder = QDir(folder).filePath(QStringLiteral("accountoperation"));
    QDir().mkpath(workFolder);
    const QString work = DatabasePath(LoadSettings(workFolder), workFolder);
    prepareWork(large, work, key);

    setProgramFolderForTests(workFolder);
    ScriptedDialogHost dialogs;
    FormFactories factories;
    RegisterAllForms(factories);
    FormRegistry registry;
    if (!CreateForms(factories, registry) || !DM1 || !DM1->ADOC1.isOpen()) {
        std::fprintf(stderr, "the data module did not open %s\n", qPrintable(work));
        return 1;
    }
    DM1->AQcgzz->reopenWith(ListSql);
    DM1->AQghs1->reopenWith(QStringLiteral("SELECT * FROM ghs order by bm"));
    Fcgfk1->DBLookupComboBox1->setKeyValue(QString::fromUtf8(Handler));
    PlainSide plain(work, key);

    const int rounds = BenchSize(5, 1);
    double layerMs = 0;
    double plainMs = 0;
    bool same = true;
    for (int i = 0; i < rounds; ++i) {
        layerMs += layerPayment(9000 * i + 17) / rounds;
        same = same && totalsShownAreTheFiles(9000 * i + 17, i + 1, dialogs);
        plainMs += plainPayment(plain, 9000 * i + 4517, 1255000) / rounds;
    }
    std::printf("account operation, %d receipts, %d suppliers: layer %8.2f ms, plain sqlite3 "
                "%8.2f ms\n",
                DM1->AQcgzz->recordCount(), DM1->AQghs1->recordCount(), layerMs, plainMs);

    std::printf("totals %s\n", same ? "as expected" : "DIFFERENT");
    // Both sides wrote the same: each round's receipt and journal rows alike.
    for (int i = 0; i < rounds; ++i) {
        same = SameOutcome(paymentOutcome(work, key, 9000 * i + 17),
                           paymentOutcome(work, key, 9000 * i + 4517)) &&
               same;
    }
    PrintRatio("account operation", layerMs, plainMs, 2);
    DM1->ADOC1.close();
    return same ? 0 : 2;
}
