/*
 * Builds the sales benchmarks' file from a copy of the large database. The copy gets its indexes
 * first. Then, in one transaction, the sales history and sales documents are grown and every stock
 * row is moved into one warehouse. PrepareBenchFile makes the file once, named sales-large.mdb
 * under the folder, and the function returns its path.
 */
#include "SalesLargeDatabase.h"

#include "BenchKit.h"

#include "core/Schema.h"

#include "data/Connection.h"

#include <QtCore/QFile>

namespace
{

void generate(const QString& large, const QString& path, const QByteArray& key)
{
    QFile::copy(large, path);
    Connection c;
    c.open(path, key);
    // Indexes missing from the copied file are added before its rows grow.
    EnsureIndexes(c);
    Transaction t(c);
    // 120,000 history rows and 15,000 documents are there: double them up to the sizes.
    c.execute(QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, lr, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, tcbj, "
                             "pz) SELECT dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, ch, ck, "
                             "kdrq, jsr, lr, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, tcbj, pz FROM "
                             "xsfx"));
    // At full size the first copy takes xsfx from 120,000 to 240,000 rows. This one copies the
    // original ids up to 60,000, which gives 300,000.
    c.execute(QStringLiteral("INSERT INTO xsfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, "
                             "ch, ck, kdrq, jsr, lr, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, tcbj, "
                             "pz) SELECT dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, ch, ck, "
                             "kdrq, jsr, lr, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, tcbj, pz FROM "
                             "xsfx WHERE id <= 60000"));
    // The appended "-2" gives the 5,000 copied documents numbers of their own, raising xszwz from
    // 15,000 to 20,000.
    c.execute(QStringLiteral("INSERT INTO xszwz (dh, kdrq, ck, kh, ybsk, skrq, skfs, ygsk, yjsk, "
                             "qk, hjje, zd, sh, shje, shuil, sfkp, zk, tcbj) SELECT dh || '-2', "
                             "kdrq, ck, kh, ybsk, skrq, skfs, ygsk, yjsk, qk, hjje, zd, sh, shje, "
                             "shuil, sfkp, zk, tcbj FROM xszwz WHERE id <= 5000"));
    // Every stock row goes into SalesLargeWarehouse, whatever warehouse it had before.
    c.execute(QStringLiteral("UPDATE kcfx SET ck = ?"), {SalesLargeWarehouse});
    t.commit();
}

} // namespace

QString SalesLargeDatabase(const QString& large, const QString& folder)
{
    const auto fromLarge = [&large](const QString& path, const QByteArray& key) {
        generate(large, path, key);
    };
    return PrepareBenchFile(
               folder, QStringLiteral("sales-large.mdb"),
               {SmallRun() ? "sales large database, small" : "sales large database", fromLarge})
        .path;
}
