/*
 * Exercises the partner-account bookkeeping that documents cause. DocumentAccountEffect adds a
 * document's money to the first supplier row of its short name and to the payment journal fkmxz,
 * and reverses that for a modify-save or a delete. The file also covers the balance recomputes,
 * CarryOver and LaterSettlements, which carry later payments through a re-save, and
 * ApplyAccountOperation, which books a payment against a stored document. Each test works through
 * the fixture's database and reads the outcome back from the tables ghs, cgzwz and fkmxz.
 */
#include "PurchaseTestKit.h"

#include "documents/PartnerAccounts.h"

#include "data/DataError.h"

namespace
{

// Binds the purchase-receipt kind and wraps reads of the supplier table ghs and the journal fkmxz.
class AccountsTest : public PurchaseTest
{
protected:
    const DocumentKind& receipt = Kind(DocKind::PurchaseReceipt);

    Money supplierColumn(qlonglong id, const char* column)
    {
        return money(QStringLiteral("ghs"), QString::fromLatin1(column), id);
    }
    int journalRows(const QString& where = {}, const QVariantList& params = {})
    {
        return count(QStringLiteral("fkmxz"), where, params);
    }
    // The result of ReadDocumentMoney is dereferenced without a check, so the id must name an
    // existing document.
    DocumentMoney stored(qlonglong id) { return *ReadDocumentMoney(db(), receipt, id); }
};

// Commit adds due and settled to the first supplier row of the short name and writes a
// journal row only when money was paid with the document.
TEST_F(AccountsTest, CommitMovesTheFirstPartnerRow)
{
    // Two suppliers share a short name; only the one created first may take the effect, and twin
    // must stay at zero.
    const qlonglong first = supplier(QStringLiteral("甲"));
    const qlonglong twin = supplier(QStringLiteral("甲"));
    // DocumentMoney is filled positionally: number, party, handler, date, then three amounts. D2
    // leaves the last two empty, so it adds to due only and writes no journal row.
    const DocumentAccountEffect effect(receipt);
    {
        // Both applies run in one Transaction that is committed at the end.
        Transaction t(db());
        effect.apply(db(), {QStringLiteral("D1"), QStringLiteral("甲"), QStringLiteral("李明"),
                            QStringLiteral("2024-05-01"), yuan(900), yuan(300), yuan(300)});
        effect.apply(db(), {QStringLiteral("D2"),
                            QStringLiteral("甲"),
                            QStringLiteral("李明"),
                            QStringLiteral("2024-05-01"),
                            yuan(100),
                            {},
                            {}});
        t.commit();
    }
    // Worked totals: yfk is 900 + 100 = 1000, jfk is D1's 300 alone, and hje1 is 1000 - 300 = 700.
    EXPECT_EQ(supplierColumn(first, "yfk"), yuan(1000));
    EXPECT_EQ(supplierColumn(first, "jfk"), yuan(300));
    EXPECT_EQ(supplierColumn(first, "hje1"), yuan(700));
    EXPECT_EQ(supplierColumn(twin, "yfk"), Money());
    EXPECT_EQ(journalRows(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ghs || dh || jsr || fkrq || fkje FROM fkmxz")).toString(),
        QStringLiteral("甲D1李明2024-05-01") + QString::number(yuan(300).units()));
}

// Both balance steps, with every term.
TEST_F(AccountsTest, BalanceSteps)
{
    // The UPDATE has no WHERE and touches every row, which here is only s. Supplier balance is
    // (yfk - jfk) - (ytk - jtk) - (yfl - jfl) = 90 - 25 - 12. Customer balance below is (ysk -
    // jsk) - (ytk - jtk) = 60 - 25.
    const qlonglong s = supplier(QStringLiteral("甲"));
    db().execute(
        QStringLiteral("UPDATE ghs SET yfk = ?, jfk = ?, ytk = ?, jtk = ?, yfl = ?, jfl = ?"),
        {QVariant::fromValue(yuan(100)), QVariant::fromValue(yuan(10)),
         QVariant::fromValue(yuan(30)), QVariant::fromValue(yuan(5)), QVariant::fromValue(yuan(20)),
         QVariant::fromValue(yuan(8))});
    recomputeSupplierBalance(db(), s);
    EXPECT_EQ(supplierColumn(s, "hje1"), yuan(90 - 25 - 12));
    const qlonglong c = customer(QStringLiteral("乙"));
    db().execute(QStringLiteral("UPDATE kh SET ysk = ?, jsk = ?, ytk = ?, jtk = ?"),
                 {QVariant::fromValue(yuan(100)), QVariant::fromValue(yuan(40)),
                  QVariant::fromValue(yuan(30)), QVariant::fromValue(yuan(5))});
    recomputeCustomerBalance(db(), c);
    EXPECT_EQ(money(QStringLiteral("kh"), QStringLiteral("hje1"), c), yuan(60 - 25));
}

// A modify-save takes off exactly one journal row of the stored document, the lowest id
// that matches; a later payment's row stays. A delete takes every row of the number.
TEST_F(AccountsTest, JournalTakeOff)
{
    const qlonglong s = supplier(QStringLiteral("甲"));
    const qlonglong id = receiptHeader({.number = QStringLiteral("D1"),
                                        .supplier = QStringLiteral("甲"),
                                        .total = yuan(500),
                                        .due = yuan(500),
                                        .settled = yuan(200),
                                        .paidNow = yuan(200),
                                        .word = QStringLiteral("欠款")});
    const DocumentAccountEffect effect(receipt);
    // One application writes the document's journal row. The two hand-made rows that follow
    // duplicate it on the same day and on a later day.
    effect.apply(db(), stored(id));
    // The same advance booked twice by hand, and a later payment of the same amount
    // on another day.
    AppendAccountDetailRow(db(), receipt,
                           {QStringLiteral("甲"), QStringLiteral("D1"), QStringLiteral("李明"),
                            QStringLiteral("2024-05-01"), yuan(200)});
    AppendAccountDetailRow(db(), receipt,
                           {QStringLiteral("甲"), QStringLiteral("D1"), QStringLiteral("李明"),
                            QStringLiteral("2024-06-01"), yuan(200)});
    // The row written by apply has the smallest id, and reverseForModify must remove exactly that
    // one.
    const qlonglong lowest = scalar(QStringLiteral("SELECT min(id) FROM fkmxz")).toLongLong();

    effect.reverseForModify(db(), stored(id));
    EXPECT_EQ(journalRows(), 2);
    EXPECT_EQ(journalRows(QStringLiteral("id = ?"), {lowest}), 0);
    EXPECT_EQ(journalRows(QStringLiteral("fkrq = '2024-06-01'")), 1);
    // The reverse undoes only the document's own due and settled, bringing the supplier back to
    // zero whatever extra journal rows exist.
    EXPECT_EQ(supplierColumn(s, "yfk"), Money());
    EXPECT_EQ(supplierColumn(s, "jfk"), Money());
    EXPECT_EQ(supplierColumn(s, "hje1"), Money());

    // Re-applying adds a third row. reverseForDelete must then remove all three rows of the
    // number, including the later-dated one.
    effect.apply(db(), stored(id));
    effect.reverseForDelete(db(), stored(id));
    EXPECT_EQ(journalRows(), 0);
    EXPECT_EQ(supplierColumn(s, "hje1"), Money());
}

// A discounted receipt paid in part, settled later through the payment operation, then
// modify-saved with and without the settled word: the later payment is carried over.
TEST_F(AccountsTest, LaterSettlementCarriedThroughModifySave)
{
    const qlonglong s = supplier(QStringLiteral("甲"));
    // Total 1000 at 90 %: due 900, 300 paid with the receipt.
    const qlonglong id = receiptHeader({.number = QStringLiteral("D1"),
                                        .supplier = QStringLiteral("甲"),
                                        .total = yuan(1000),
                                        .due = yuan(900),
                                        .settled = yuan(300),
                                        .paidNow = yuan(300),
                                        .discount = 90,
                                        .word = QStringLiteral("欠款")});
    const DocumentAccountEffect effect(receipt);
    effect.apply(db(), stored(id));

    // A later payment of 200 raises settled to 500 and owed to 400, and the supplier's jfk
    // follows. ybfk, the amount paid with the document, stays at 300.
    const AccountOperationResult paid = ApplyAccountOperation(
        db(), receipt, id, yuan(200), QStringLiteral("王五"), QStringLiteral("2024-05-10"));
    EXPECT_EQ(paid.settled, yuan(500));
    EXPECT_EQ(paid.owed, yuan(400));
    EXPECT_EQ(paid.word, QStringLiteral("欠款"));
    EXPECT_EQ(supplierColumn(s, "jfk"), yuan(500));
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("ybfk"), id), yuan(300));

    // The later amount is settled minus paid-with-document: 500 - 300 = 200.
    const Money later = LaterSettlements(yuan(500), yuan(300));
    EXPECT_EQ(later, yuan(200));
    struct Case {
        const char* what;
        bool settledWord;
        Money typed;
        CarriedMoney expected;
    };
    // Traced: typed 300 without the word gives settled 300 + 200 = 500 and owed 900 - 500 = 400.
    // Typed 350 gives 550 and 350. With the settled word, settled is the whole 900, paidNow
    // becomes 900 - 200 = 700, and owed is 0.
    const Case cases[] = {
        {"owing, advance unchanged", false, yuan(300), {yuan(300), yuan(500), yuan(400)}},
        {"owing, advance raised", false, yuan(350), {yuan(350), yuan(550), yuan(350)}},
        {"settled word", true, yuan(300), {yuan(700), yuan(900), Money()}},
    };
    for (const Case& c : cases) {
        // CarryOver takes the due amount, the later settlements, the typed paid-now amount and
        // whether the settled word is chosen.
        const CarriedMoney m = CarryOver(yuan(900), later, c.typed, c.settledWord);
        EXPECT_EQ(m.paidNow, c.expected.paidNow) << c.what;
        EXPECT_EQ(m.settled, c.expected.settled) << c.what;
        EXPECT_EQ(m.owed, c.expected.owed) << c.what;
    }
    // Without later settlements the editor's own money stands.
    const CarriedMoney plain = CarryOver(yuan(900), Money(), yuan(300), false);
    EXPECT_EQ(plain.settled, yuan(300));
    EXPECT_EQ(plain.owed, yuan(600));

    // Save under the settled word: the partner ends at exactly the new pair, the later
    // payment's journal row stays, the advance's row is replaced.
    {
        // Reverse, rewrite the header, then re-apply, all in one transaction as a modify-save
        // does. The second stored(id) reads the rewritten values.
        Transaction t(db());
        effect.reverseForModify(db(), stored(id));
        const CarriedMoney m = CarryOver(yuan(900), later, yuan(300), true);
        db().execute(QStringLiteral(
                         "UPDATE cgzwz SET ybfk = ?, yjfk = ?, qk = ?, fkfs = '付讫' WHERE id = ?"),
                     {QVariant::fromValue(m.paidNow), QVariant::fromValue(m.settled),
                      QVariant::fromValue(m.owed), id});
        effect.apply(db(), stored(id));
        t.commit();
    }
    // Applying the new settled 900 against due 900 leaves a zero balance. The advance's old 300
    // row is gone, replaced by a 700 row, and the 200 row from the later payment remains.
    EXPECT_EQ(supplierColumn(s, "yfk"), yuan(900));
    EXPECT_EQ(supplierColumn(s, "jfk"), yuan(900));
    EXPECT_EQ(supplierColumn(s, "hje1"), Money());
    EXPECT_EQ(journalRows(QStringLiteral("fkje = ?"), {QVariant::fromValue(yuan(200))}), 1);
    EXPECT_EQ(journalRows(QStringLiteral("fkje = ?"), {QVariant::fromValue(yuan(700))}), 1);
    EXPECT_EQ(journalRows(), 2);
}

// An account operation writes the settled word only at exactly 0 owed, passes a
// negative amount, and leaves partner rows alone when none has the party's name.
TEST_F(AccountsTest, AccountOperationWords)
{
    const qlonglong s = supplier(QStringLiteral("甲"));
    const qlonglong id = receiptHeader({.number = QStringLiteral("D1"),
                                        .supplier = QStringLiteral("甲"),
                                        .total = yuan(100),
                                        .due = yuan(100),
                                        .word = QStringLiteral("欠款")});
    // Paying 150 against 100 due leaves owed at -50, which keeps the owing word because only
    // exactly 0 takes the settled word.
    EXPECT_EQ(ApplyAccountOperation(db(), receipt, id, yuan(150), QStringLiteral("王五"),
                                    QStringLiteral("2024-05-02"))
                  .word,
              QStringLiteral("欠款"));
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("qk"), id), yuan(-50));
    const AccountOperationResult back = ApplyAccountOperation(
        db(), receipt, id, yuan(-50), QStringLiteral("王五"), QStringLiteral("2024-05-03"));
    EXPECT_EQ(back.owed, Money());
    EXPECT_EQ(text(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), id), QStringLiteral("付讫"));
    // The receipt was never applied through DocumentAccountEffect, so yfk is still 0 and hje1 is 0
    // - (150 - 50) = -100.
    EXPECT_EQ(supplierColumn(s, "jfk"), yuan(100));
    EXPECT_EQ(supplierColumn(s, "hje1"), yuan(-100));
    EXPECT_EQ(journalRows(), 2);

    // No supplier row has this party name, yet the document is still settled and the existing
    // supplier's jfk does not move.
    const qlonglong orphan = receiptHeader({.number = QStringLiteral("D2"),
                                            .supplier = QStringLiteral("无此供应商"),
                                            .due = yuan(10),
                                            .word = QStringLiteral("欠款")});
    ApplyAccountOperation(db(), receipt, orphan, yuan(10), QStringLiteral("王五"),
                          QStringLiteral("2024-05-03"));
    EXPECT_EQ(text(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), orphan),
              QStringLiteral("付讫"));
    EXPECT_EQ(supplierColumn(s, "jfk"), yuan(100));
}

// An account operation that fails half-way (the journal refuses the row) leaves the
// document and the partner as they were; the same operation succeeds afterwards.
TEST_F(AccountsTest, AccountOperationIsWholeOrNothing)
{
    const qlonglong s = supplier(QStringLiteral("甲"));
    const qlonglong id = receiptHeader({.number = QStringLiteral("D1"),
                                        .supplier = QStringLiteral("甲"),
                                        .due = yuan(100),
                                        .word = QStringLiteral("欠款")});
    // The fixture's trigger, named fail_fkmxz as the DROP below shows, makes the journal insert
    // fail after the document and supplier updates have been attempted.
    failInsertsInto(QStringLiteral("fkmxz"));
    EXPECT_THROW(ApplyAccountOperation(db(), receipt, id, yuan(100), QStringLiteral("王五"),
                                       QStringLiteral("2024-05-02")),
                 DataError);
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), id), Money());
    EXPECT_EQ(text(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), id), QStringLiteral("欠款"));
    EXPECT_EQ(supplierColumn(s, "jfk"), Money());
    db().execute(QStringLiteral("DROP TRIGGER fail_fkmxz"));
    ApplyAccountOperation(db(), receipt, id, yuan(100), QStringLiteral("王五"),
                          QStringLiteral("2024-05-02"));
    EXPECT_EQ(text(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), id), QStringLiteral("付讫"));
    EXPECT_EQ(journalRows(), 1);
    // An id with no document row also throws DataError.
    EXPECT_THROW(ApplyAccountOperation(db(), receipt, 9999, yuan(1), QStringLiteral("王五"),
                                       QStringLiteral("2024-05-02")),
                 DataError);
}

// The journal match of every money kind names columns its stored money can fill.
TEST_F(AccountsTest, EveryMoneyKindTakesOffItsOwnRow)
{
    // Every kind with a journal gets the same money applied twice, expecting exactly two rows in
    // its own journal table. One modify-reverse must then take off exactly one of them.
    for (const DocumentKind& kind : AllDocumentKinds()) {
        if (!kind.hasJournal()) {
            continue;
        }
        SCOPED_TRACE(kind.noun.toString().toStdString());
        const DocumentAccountEffect effect(kind);
        const DocumentMoney m{QStringLiteral("N1"),
                              QStringLiteral("甲"),
                              QStringLiteral("李明"),
                              QStringLiteral("2024-05-01"),
                              yuan(10),
                              yuan(5),
                              yuan(5)};
        effect.apply(db(), m);
        effect.apply(db(), m);
        const QString table = kind.journalTable.toString();
        EXPECT_EQ(count(table), 2);
        effect.reverseForModify(db(), m);
        EXPECT_EQ(count(table), 1);
    }
}

} // namespace
