#pragma once

#include "core/DocumentKinds.h"

#include "data/Money.h"

#include <QtCore/QString>

#include <optional>

class Connection;

// The running accounts of suppliers and customers as the money documents and the
// account operations move them. Every function runs its own bound statements; the
// partner row is always found by a query of its own (the lowest id whose jc equals the
// document's party), never by a walk over a shared dataset. Failures throw DataError.

// The partner table of a side: "ghs" or "kh".
QStringView PartnerTableOf(PartnerSide side);

// The partner row of a short name: lowest id whose jc equals it exactly; nullopt when
// there is none (the partner step then does nothing).
std::optional<qlonglong> FindPartnerRow(Connection& db, PartnerSide side, const QString& shortName);

// hje1 := (yfk − jfk) − (ytk − jtk) − (yfl − jfl) on the supplier row.
void recomputeSupplierBalance(Connection& db, qlonglong supplierId);
// hje1 := (ysk − jsk) − (ytk − jtk) on the customer row.
void recomputeCustomerBalance(Connection& db, qlonglong customerId);

// The settlement word: the kind's settled word or "欠款".
struct SettlementFlag {
    static bool isSettled(const DocumentKind& kind, const QString& word)
    {
        return word == kind.settledWord;
    }
    // What an account operation leaves: the settled word when the owed amount is
    // exactly 0, else the word as it was.
    static QString afterOperation(const DocumentKind& kind, Money owed, const QString& word)
    {
        return owed.isZero() ? kind.settledWord.toString() : word;
    }
};

// One row of a money journal (fkmxz, tkmxz, flmxz, skmxz, txmxz).
struct AccountDetailRow {
    QString party;
    QString dh;
    QString jsr;
    QString date; // "yyyy-mm-dd"
    Money amount;
};
// Appends the row to the kind's journal; returns its id.
qlonglong AppendAccountDetailRow(Connection& db, const DocumentKind& kind,
                                 const AccountDetailRow& row);

// The money of one document header as its account effect needs it.
struct DocumentMoney {
    QString number;
    QString party;
    QString handler;
    QString paymentDate; // "yyyy-mm-dd"
    Money due;
    Money settled; // settled so far
    Money paidNow; // paid with the document (本次)
};

// Reads the money of a stored header by its id (nullopt when the row is gone).
std::optional<DocumentMoney> ReadDocumentMoney(Connection& db, const DocumentKind& kind,
                                               qlonglong headerId);

// What a money document does to its partner's account and journal.
class DocumentAccountEffect final
{
public:
    explicit DocumentAccountEffect(const DocumentKind& kind) : m_kind(kind) {}

    // Commit, and the second half of a modify-save: partner due += due, partner settled
    // += settled, balance; a journal row for paidNow when it is not 0.
    void apply(Connection& db, const DocumentMoney& header) const;
    // First half of a modify-save: the stored pair taken off the stored partner, and
    // exactly one journal row deleted, the lowest id among the rows that match the
    // stored header by the kind's match columns. Rows of later settlements stay.
    void reverseForModify(Connection& db, const DocumentMoney& stored) const;
    // Delete: the stored pair taken off, and every journal row of the number deleted.
    void reverseForDelete(Connection& db, const DocumentMoney& stored) const;
    // Last step of a modify-save that changed the partner: the settlements made later
    // moved to the new partner's totals with the document's settled-so-far, so every
    // journal row of the number names the new partner, as the totals do.
    void followPartner(Connection& db, const QString& number, const QString& party) const;

private:
    void movePartner(Connection& db, const QString& party, Money due, Money settled) const;
    const DocumentKind& m_kind;
};

// Settlements made later through the account forms, carried through a modify-save:
// L = stored settled − stored paidNow. With the settled word, paidNow := due − L so the
// owed amount is 0; otherwise paidNow stays as typed. settled := paidNow + L, owed :=
// due − settled. A document without later settlements (L = 0) behaves as before.
struct CarriedMoney {
    Money paidNow;
    Money settled;
    Money owed;
};
Money LaterSettlements(Money storedSettled, Money storedPaidNow);
CarriedMoney CarryOver(Money due, Money later, Money typedPaidNow, bool settledWord);

// What an account operation leaves on its document.
struct AccountOperationResult {
    Money settled;
    Money owed;
    QString word;
};

// The writes of an account operation (payment, refund, rebate, receipt) on one header
// row, held by its id, in one Transaction: the document's settled += amount, owed :=
// due − settled, the settled word when owed is exactly 0; the partner's settled column
// += amount and its balance; one journal row (party, number, handler, date, amount).
// The form's own refusals (settled word, zero amount, empty handler) come before.
// Throws DataError with nothing written (also when the header row is gone).
AccountOperationResult ApplyAccountOperation(Connection& db, const DocumentKind& kind,
                                             qlonglong headerId, Money amount,
                                             const QString& handler, const QString& date);
