/*
 * Tests that a purchase receipt whose handset (serial SN0001) went to another warehouse and back
 * by two transfers cannot have its line removed or its warehouse changed. The refusal names the
 * later transfer, and the books are left as they were. After both transfers are undone, newest
 * first, the same change goes through, and the serial table keeps zero rows or one. The fixture
 * builds one handset line and wraps values in a header with a fixed date and handler. `transfer`
 * copies the serial's stock row into a transfer line and commits it. Each case clears its tables
 * at the end, so the next starts empty.
 */
#include "BooksCheck.h"
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "documents/DocumentProtocol.h"
#include "documents/SerialStory.h"

#include "data/Money.h"

namespace receipt_handset
{

using Values = std::vector<std::pair<QString, QVariant>>;

// Money columns hold integer units, so amounts are passed as the qlonglong of Money's units.
QVariant yuan(double amount)
{
    return qlonglong(Money::fromDouble(amount).units());
}

class ReceiptHandsetTest : public QuendraTest
{
protected:
    // Every line built here carries serial SN0001, which both the `transfer` query and the test's
    // checks depend on.
    Values handset(const QString& number) const
    {
        return {{QStringLiteral("dh"), number},
                {QStringLiteral("ch"), QStringLiteral("SN0001")},
                {QStringLiteral("gg"), QStringLiteral("N95")},
                {QStringLiteral("lb"), QStringLiteral("手机")},
                {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                {QStringLiteral("ys"), QStringLiteral("黑")},
                {QStringLiteral("pz"), QStringLiteral("无")},
                {QStringLiteral("dw"), QStringLiteral("部")},
                {QStringLiteral("sl"), 1.0},
                {QStringLiteral("dj"), yuan(1000)},
                {QStringLiteral("zk"), 100.0},
                {QStringLiteral("je"), yuan(1000)},
                {QStringLiteral("bj"), QStringLiteral("dz")}};
    }
    static DocumentHeader header(const Values& values)
    {
        DocumentHeader h;
        // The fixed date and handler come first; the caller's values are appended after them, with
        // no check for duplicate keys.
        h.values = {{QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("sh"), QStringLiteral("张三")}};
        h.values.insert(h.values.end(), values.begin(), values.end());
        return h;
    }
    static DocumentHeader receipt(const QString& ck)
    {
        return header({{QStringLiteral("dh"), QStringLiteral("CGRK-1")},
                       {QStringLiteral("ghs"), QStringLiteral("甲")},
                       {QStringLiteral("ck"), ck}});
    }
    // The handset moved from one warehouse to another by a transfer; its id and header.
    std::pair<qint64, DocumentHeader> transfer(const QString& number, const QString& from,
                                               const QString& to)
    {
        // Precondition: a kcfx row for SN0001 already exists, so the receipt must be committed
        // first; the first returned row supplies the origin columns.
        const QVariantList r =
            db().rows(QStringLiteral("SELECT dh, kdrq, jsr FROM kcfx WHERE ch = 'SN0001'")).front();
        Values line = handset(number);
        // ydh, ykdrq and ysh copy that row's dh, kdrq and jsr, which ties the transfer line to the
        // goods it moves.
        line.insert(line.end(), {{QStringLiteral("ghs"), QStringLiteral("甲")},
                                 {QStringLiteral("ydh"), r.at(0)},
                                 {QStringLiteral("ykdrq"), r.at(1)},
                                 {QStringLiteral("ysh"), r.at(2)}});
        insert(QStringLiteral("jtzwc"), line);
        const DocumentHeader h = header({{QStringLiteral("dh"), number},
                                         {QStringLiteral("dcck"), from},
                                         {QStringLiteral("drck"), to}});
        // The header is returned with the id so the transfer can later be modify-saved with the
        // same values.
        return {CommitDocument(db(), Kind(DocKind::Transfer), *StepsOf(DocKind::Transfer), h), h};
    }
};

// A receipt's handset moved to another warehouse and back: removing the receipt's line, or
// moving the receipt, is refused naming the transfer that stands last, before anything is
// written; once the transfers are undone, the removal takes its serial row with the goods
// and a warehouse change carries the row along.
TEST_F(ReceiptHandsetTest, SerialRowGoesWithGoodsThatCameBack)
{
    struct Case {
        const char* what;
        bool remove; // else the receipt moves to 三号库
        int serialRows;
        const char* state;
    };
    // Removal expects no serial row to survive; the move to 三号库 expects one row whose xzzt reads
    // "采购入库(三号库)".
    const Case cases[] = {
        {"line removed", true, 0, ""},
        {"warehouse changed", false, 1, "采购入库(三号库)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insert(QStringLiteral("cgzwc"), handset(QStringLiteral("CGRK-1")));
        const qint64 id =
            CommitDocument(db(), Kind(DocKind::PurchaseReceipt), *StepsOf(DocKind::PurchaseReceipt),
                           receipt(QStringLiteral("一号库")));
        // CHTK-1 takes the handset away and CHTK-2 brings it back, so CHTK-2 is the event that
        // stands last and must be named.
        const auto away =
            transfer(QStringLiteral("CHTK-1"), QStringLiteral("一号库"), QStringLiteral("二号库"));
        const auto back =
            transfer(QStringLiteral("CHTK-2"), QStringLiteral("二号库"), QStringLiteral("一号库"));
        const auto change = [&] {
            if (c.remove) {
                db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds'"));
            }
            ModifySaveDocument(
                db(), Kind(DocKind::PurchaseReceipt), *StepsOf(DocKind::PurchaseReceipt), id,
                receipt(c.remove ? QStringLiteral("一号库") : QStringLiteral("三号库")));
        };
        // Snapshot taken before the attempt, so a refused save can be shown to have written
        // nothing.
        const QString before = books::Dump(db());
        try {
            change();
            ADD_FAILURE() << "not refused";
        } catch (const DocumentRefusal& e) {
            EXPECT_EQ(e.text(), LaterSerialEventText(QStringLiteral("SN0001"),
                                                     {QStringLiteral("CHTK-2"),
                                                      QStringLiteral("存货调库(一号库)")}));
        }
        // The 'ds' mark set inside change() is a direct write, not part of the refused save, so it
        // is reset before the dump is compared with the snapshot.
        db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'yz'"));
        EXPECT_EQ(books::Dump(db()), before);
        // Undone newest first (back, then away); each transfer's lines are marked 'ds' and the
        // transfer is modify-saved with its own header.
        for (const auto& [transferId, h] : {back, away}) {
            db().execute(QStringLiteral("UPDATE jtzwc SET bj = 'ds' WHERE dh = ?"),
                         {h.text(QStringLiteral("dh"))});
            ModifySaveDocument(db(), Kind(DocKind::Transfer), *StepsOf(DocKind::Transfer),
                               transferId, h);
        }
        // With no later serial event left, the same change must now succeed.
        change();
        EXPECT_EQ(count(QStringLiteral("chgz")), c.serialRows);
        if (c.serialRows > 0) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT xzzt FROM chgz")).toString(),
                      QString::fromUtf8(c.state));
        }
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        // The tables are emptied so the second case starts from the same blank books.
        for (const char* table :
             {"kcfx", "chgz", "cgzwz", "cgzwc", "cgfx", "jtzwz", "jtzwc", "dbfx"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

} // namespace receipt_handset
