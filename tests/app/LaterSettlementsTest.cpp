/*
 * Checks that a settlement made after a document's commit moves with the document when a
 * modify-save changes its partner. For each account operation kind it commits a money document
 * against a first partner, applies a later settlement of 5.00 to it, then modify-saves it under a
 * second partner with the settled and owed amounts carried forward. The journal rows are then
 * counted per party, and the books checks must report nothing. The fixture's document() builds the
 * header values the commit and the modify-save share.
 */
#include "BooksCheck.h"
#include "PurchaseTestKit.h"

#include "core/DocumentKinds.h"
#include "documents/AccountOperation.h"
#include "documents/DocumentProtocol.h"
#include "documents/PartnerAccounts.h"

#include "data/Money.h"

namespace later_settlements
{

// Money goes into header values as its raw unit count in a qlonglong, the form every money column
// of these headers takes here.
QVariant units(Money value)
{
    return qlonglong(value.units());
}

class LaterSettlementsTest : public PurchaseTest
{
protected:
    // A money document of the kind with no lines: due 100.00, 20.00 paid with it, owing.
    DocumentHeader document(const DocumentKind& kind, const QString& partner)
    {
        DocumentHeader h;
        // The amounts agree with each other: due 100.00 is settled 20.00 plus owed 80.00, and
        // paid-now equals settled because nothing has been settled later yet.
        h.values = {
            {QStringLiteral("dh"), QString(kind.prefixText() + QStringLiteral("20240601-1"))},
            {kind.dateColumn.toString(), QStringLiteral("2024-06-01")},
            {kind.handlerColumn.toString(), QStringLiteral("李明")},
            {kind.partnerColumn.toString(), partner},
            {kind.totalColumn.toString(), units(yuan(100))},
            {kind.dueColumn.toString(), units(yuan(100))},
            {kind.settledColumn.toString(), units(yuan(20))},
            {kind.paidNowColumn.toString(), units(yuan(20))},
            {kind.owedColumn.toString(), units(yuan(80))},
            {kind.paymentDateColumn.toString(), QStringLiteral("2024-06-01")},
            {kind.settlementColumn.toString(), OwingWord.toString()}};
        // Only kinds whose DocumentKind names a warehouse column get a warehouse value.
        if (!kind.warehouseColumn.isEmpty()) {
            h.set(kind.warehouseColumn.toString(), QStringLiteral("一号库"));
        }
        // Of all the kinds, only sales also gets its tcbj column set.
        if (kind.kind == DocKind::Sales) {
            h.set(QStringLiteral("tcbj"), QStringLiteral("否"));
        }
        return h;
    }
};

// A partner changed by a modify-save after a settlement made later through the account
// form: the settlement goes with the document to the new partner, its totals and its
// journal row alike, for every kind with a partner and later settlements.
TEST_F(LaterSettlementsTest, JournalRowsFollowAChangedPartner)
{
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        const DocumentKind& kind = op->kind();
        SCOPED_TRACE(op->className.toStdString());
        const bool suppliers = kind.partner == PartnerSide::Supplier;
        const QString first = suppliers ? QStringLiteral("甲供应商") : QStringLiteral("客户甲");
        const QString second = suppliers ? QStringLiteral("乙供应商") : QStringLiteral("客户乙");
        // Partners are inserted once per side. The first kind of a side creates both names, and
        // later kinds of that side find the first name already present and skip the insert.
        if (!FindPartnerRow(db(), kind.partner, first)) {
            for (const QString& name : {first, second}) {
                suppliers ? supplier(name) : customer(name);
            }
        }
        const DocumentHeader stored = document(kind, first);
        const std::unique_ptr<DocumentSteps> steps = StepsOf(kind.kind);
        // The returned id identifies the document for both the later settlement and the
        // modify-save.
        const qint64 id = CommitDocument(db(), kind, *steps, stored);
        // A later settlement of 5.00 against the document while it still belongs to the first
        // partner.
        ApplyAccountOperation(db(), kind, id, yuan(5), QStringLiteral("王五"),
                              QStringLiteral("2024-06-02"));

        // The editor carries the later 5.00: settled 25.00, owing 75.00.
        DocumentHeader edited = stored;
        edited.set(kind.partnerColumn.toString(), second);
        // Traced: settled 20.00 + 5.00 = 25.00, owed 100.00 − 25.00 = 75.00. Paid-now stays at
        // 20.00, the amount paid with the document itself.
        edited.set(kind.settledColumn.toString(), units(yuan(25)));
        edited.set(kind.owedColumn.toString(), units(yuan(75)));
        ModifySaveDocument(db(), kind, *steps, id, edited);

        const QString journal = kind.journalTable.toString();
        const QString party = kind.journalPartyColumn.toString();
        // No journal row may stay under the first partner, and the second must hold two.
        EXPECT_EQ(count(journal, party + QStringLiteral(" = ?"), {first}), 0);
        EXPECT_EQ(count(journal, party + QStringLiteral(" = ?"), {second}), 2);
        // The books checks return one line per disagreement, so an empty joined string means the
        // partner totals and journal rows agree.
        EXPECT_EQ((books::PartnerTotals(db()) + books::JournalRows(db())).join(u'\n').toStdString(),
                  "");
    }
}

} // namespace later_settlements
