#include "documents/DocumentDelete.h"
#include "documents/DocumentProtocol.h"

#include "core/DocumentKinds.h"
#include "core/FreshDatabase.h"

#include "data/Connection.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

// A sale held by a return line cannot be deleted, also in a program that links the
// delete and nothing of the sales library: the holders are part of the kind's catalogue
// row, not something a library must remember to register.
TEST(KindRowAlone, SaleHeldByAReturnLineRefusesItsDelete)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("kinds.mdb"));
    CreateFreshDatabase(path, "kind-row-key", QStringLiteral("admin-password"));
    Connection db;
    db.open(path, "kind-row-key");

    struct Case {
        const char* sale;
        const char* returnLine; // the return line's marker
        bool refused;
    };
    const Case cases[] = {
        {"XSCK20240601-1", "yz", true},  // committed
        {"XSCK20240601-2", "ds", true},  // removed in an editor not saved yet
        {"XSCK20240601-3", "dz", false}, // entered, not committed: holds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale);
        const QString sale = QLatin1String(c.sale);
        db.execute(QStringLiteral("INSERT INTO xszwz (dh, kh, ck, skfs) VALUES (?, '甲', "
                                  "'一号库', '收讫')"),
                   {sale});
        const qlonglong id = db.scalar(QStringLiteral("SELECT max(id) FROM xszwz")).toLongLong();
        db.execute(QStringLiteral("INSERT INTO xszwc (dh, ch, sl, bj) VALUES (?, 'P1', 2, 'yz')"),
                   {sale});
        db.execute(QStringLiteral("INSERT INTO xstkc (dh, yxsdh, ch, sl, thbz, bj) VALUES "
                                  "('XSTK20240601-1', ?, 'P1', 1, '仅退货', ?)"),
                   {sale, QLatin1String(c.returnLine)});

        QString refusal;
        try {
            DocumentDelete(Kind(DocKind::Sales)).deleteDocument(db, id);
        } catch (const DocumentRefusal& refused) {
            refusal = refused.text();
        }
        const int left =
            db.scalar(QStringLiteral("SELECT count(*) FROM xszwz WHERE dh = ?"), {sale}).toInt();
        if (c.refused) {
            EXPECT_EQ(refusal, QStringLiteral("单据“%1”中串号/条码/编码“P1”的明细已由退货单据"
                                              "“XSTK20240601-1”退回，不可删除该单据！请先撤回"
                                              "该退货明细。")
                                   .arg(sale));
            EXPECT_EQ(left, 1);
        } else {
            EXPECT_EQ(refusal, QString());
            EXPECT_EQ(left, 0);
        }
    }
}
