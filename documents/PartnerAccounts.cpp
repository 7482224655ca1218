/*
 * Keeps the running accounts of suppliers and customers, and the kinds' money journals, in step
 * with money documents and account operations. Each partner step finds the partner row by its own
 * query, reads the money columns as integer units, writes their sums back and then recomputes the
 * balance column hje1 from the totals. DocumentAccountEffect adds a header's due and settled on
 * commit, takes them off in the first half of a modify-save or on delete, and re-points journal
 * rows when the partner changed. ApplyAccountOperation puts one settlement onto a header, its
 * partner and the journal inside one Transaction.
 */
#include "documents/PartnerAccounts.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include <QtCore/QStringList>

#include <vector>

namespace
{

// Every money value bound into a statement in this file passes through here as a QVariant of
// Money.
QVariant accountMoney(Money value)
{
    return QVariant::fromValue(value);
}

// Turns a kind's table or column name from a view into a QString so it can be spliced into SQL
// text.
QString accountText(QStringView view)
{
    return view.toString();
}

} // namespace

// PartnerSide::None yields an empty view, so a caller must check the side before building SQL with
// it, as FindPartnerRow does.
QStringView PartnerTableOf(PartnerSide side)
{
    switch (side) {
    case PartnerSide::Supplier:
        return u"ghs";
    case PartnerSide::Customer:
        return u"kh";
    case PartnerSide::None:
        break;
    }
    return {};
}

std::optional<qlonglong> FindPartnerRow(Connection& db, PartnerSide side, const QString& shortName)
{
    // A kind without a partner side never queries, so every partner step of such a kind does
    // nothing.
    if (side == PartnerSide::None) {
        return std::nullopt;
    }
    // When two rows share a short name, ORDER BY id LIMIT 1 makes the lowest id win every time. An
    // invalid result means no row matched.
    const QVariant id =
        db.scalar(QStringLiteral("SELECT id FROM ") + accountText(PartnerTableOf(side)) +
                      QStringLiteral(" WHERE jc = ? ORDER BY id LIMIT 1"),
                  {shortName});
    if (!id.isValid()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

namespace
{

// The columns of a partner row as exact money, in the order asked.
std::vector<Money> partnerMoney(Connection& db, QStringView table, const QStringList& columns,
                                qlonglong id)
{
    // Only the first row is read. Each value is taken with toLongLong as whole units, so the
    // columns are expected to hold integer units.
    const auto rows =
        db.rows(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ") + table.toString() + QStringLiteral(" WHERE id = ?"),
                {id});
    // An empty vector means the id has no row. Callers compare its size with the number of columns
    // they asked for.
    std::vector<Money> values;
    if (rows.empty()) {
        return values;
    }
    for (const QVariant& value : rows.front()) {
        values.push_back(Money::fromUnits(value.toLongLong()));
    }
    return values;
}

// Adds to a partner's money columns in exact money: a total beyond the range throws
// NumberRangeError instead of turning into some other number.
void addToPartner(Connection& db, PartnerSide side, qlonglong id,
                  const std::vector<std::pair<QString, Money>>& amounts)
{
    const QStringView table = PartnerTableOf(side);
    QStringList columns;
    for (const auto& [column, amount] : amounts) {
        columns << column;
    }
    const std::vector<Money> present = partnerMoney(db, table, columns, id);
    // If the partner row is gone between lookup and read, the sizes differ and nothing is written.
    if (present.size() != amounts.size()) {
        return;
    }
    QStringList sets;
    QVariantList params;
    // For example, a present yfk of 100.00 with an amount of 25.50 sets yfk = 125.50. The sum is
    // made in Money before binding, not in SQL.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        sets << amounts[i].first + QStringLiteral(" = ?");
        params << accountMoney(present[i] + amounts[i].second);
    }
    // The id goes last to fill the trailing WHERE id = ? after all the SET placeholders.
    params << id;
    db.execute(QStringLiteral("UPDATE ") + table.toString() + QStringLiteral(" SET ") +
                   sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
               params);
}

// Writes only hje1. The balance itself is computed by the caller from freshly read totals.
void writeBalance(Connection& db, QStringView table, qlonglong id, Money balance)
{
    db.execute(QStringLiteral("UPDATE ") + table.toString() +
                   QStringLiteral(" SET hje1 = ? WHERE id = ?"),
               {accountMoney(balance), id});
}

} // namespace

void recomputeSupplierBalance(Connection& db, qlonglong supplierId)
{
    const std::vector<Money> m =
        partnerMoney(db, u"ghs",
                     {QStringLiteral("yfk"), QStringLiteral("jfk"), QStringLiteral("ytk"),
                      QStringLiteral("jtk"), QStringLiteral("yfl"), QStringLiteral("jfl")},
                     supplierId);
    // A missing row gives fewer than six values, and the balance is then left alone.
    if (m.size() == 6) {
        // For example, yfk 1000, jfk 400, ytk 100, jtk 0, yfl 50 and jfl 20 give 600 − 100 − 30 =
        // 470.
        writeBalance(db, u"ghs", supplierId, (m[0] - m[1]) - (m[2] - m[3]) - (m[4] - m[5]));
    }
}

void recomputeCustomerBalance(Connection& db, qlonglong customerId)
{
    const std::vector<Money> m = partnerMoney(db, u"kh",
                                              {QStringLiteral("ysk"), QStringLiteral("jsk"),
                                               QStringLiteral("ytk"), QStringLiteral("jtk")},
                                              customerId);
    if (m.size() == 4) {
        // For example, ysk 800, jsk 300, ytk 50 and jtk 10 give 500 − 40 = 460.
        writeBalance(db, u"kh", customerId, (m[0] - m[1]) - (m[2] - m[3]));
    }
}

qlonglong AppendAccountDetailRow(Connection& db, const DocumentKind& kind,
                                 const AccountDetailRow& row)
{
    // The refusal comes before any write, for kinds whose journal is not configured.
    if (!kind.hasJournal()) {
        throw DataError(QStringLiteral("该单据没有资金明细"));
    }
    // The party, date and amount column names come from the kind, while dh and jsr are the same in
    // every journal.
    db.execute(QStringLiteral("INSERT INTO %1 (%2, dh, jsr, %3, %4) VALUES (?, ?, ?, ?, ?)")
                   .arg(accountText(kind.journalTable), accountText(kind.journalPartyColumn),
                        accountText(kind.journalDateColumn), accountText(kind.journalAmountColumn)),
               {row.party, row.dh, row.jsr, row.date, accountMoney(row.amount)});
    // last_insert_rowid() reports the row inserted last on this connection, so it must run right
    // after the INSERT on the same db.
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

std::optional<DocumentMoney> ReadDocumentMoney(Connection& db, const DocumentKind& kind,
                                               qlonglong headerId)
{
    if (!kind.hasMoney()) {
        return std::nullopt;
    }
    // The selected columns come in the field order of DocumentMoney (number, party, handler,
    // paymentDate, due, settled, paidNow), which the initialiser below relies on by position.
    const auto rows =
        db.rows(QStringLiteral("SELECT dh, %1, %2, %3, %4, %5, %6 FROM %7 WHERE id = ?")
                    .arg(accountText(kind.partnerColumn), accountText(kind.handlerColumn),
                         accountText(kind.paymentDateColumn), accountText(kind.dueColumn),
                         accountText(kind.settledColumn), accountText(kind.paidNowColumn),
                         accountText(kind.headerTable)),
                {headerId});
    if (rows.empty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.front();
    return DocumentMoney{r.at(0).toString(),
                         r.at(1).toString(),
                         r.at(2).toString(),
                         r.at(3).toString(),
                         Money::fromUnits(r.at(4).toLongLong()),
                         Money::fromUnits(r.at(5).toLongLong()),
                         Money::fromUnits(r.at(6).toLongLong())};
}

// A party with no partner row is skipped. Otherwise due and settled are added in one update, then
// the side's balance is recomputed from the new totals.
void DocumentAccountEffect::movePartner(Connection& db, const QString& party, Money due,
                                        Money settled) const
{
    const auto id = FindPartnerRow(db, m_kind.partner, party);
    if (!id) {
        return;
    }
    addToPartner(db, m_kind.partner, *id,
                 {{accountText(m_kind.partnerDueColumn), due},
                  {accountText(m_kind.partnerSettledColumn), settled}});
    if (m_kind.partner == PartnerSide::Supplier) {
        recomputeSupplierBalance(db, *id);
    } else {
        recomputeCustomerBalance(db, *id);
    }
}

// For example, due 500, settled 200 and paidNow 200 add 500 and 200 to the partner and append one
// journal row of 200. A paidNow of 0 appends none.
void DocumentAccountEffect::apply(Connection& db, const DocumentMoney& header) const
{
    movePartner(db, header.party, header.due, header.settled);
    if (m_kind.hasJournal() && !header.paidNow.isZero()) {
        AppendAccountDetailRow(
            db, m_kind,
            {header.party, header.number, header.handler, header.paymentDate, header.paidNow});
    }
}

void DocumentAccountEffect::reverseForModify(Connection& db, const DocumentMoney& stored) const
{
    // Negating the stored pair undoes exactly what apply added for the stored header.
    movePartner(db, stored.party, -stored.due, -stored.settled);
    if (!m_kind.hasJournal()) {
        return;
    }
    // Maps each header column named in the kind's journal match list to the stored header's value.
    // A column it does not know throws DataError, which stops the step before any journal row is
    // touched.
    const auto headerValue = [&](QStringView column) -> QVariant {
        if (column == u"dh") {
            return stored.number;
        }
        if (column == m_kind.partnerColumn) {
            return stored.party;
        }
        if (column == m_kind.handlerColumn) {
            return stored.handler;
        }
        if (column == m_kind.paymentDateColumn) {
            return stored.paymentDate;
        }
        if (column == m_kind.paidNowColumn) {
            return accountMoney(stored.paidNow);
        }
        throw DataError(QStringLiteral("资金明细的匹配字段未知：") + column.toString());
    };
    QStringList conditions;
    QVariantList params;
    // Each match pairs a journal column with a header column, and the conditions are joined with
    // AND.
    for (const JournalMatch& match : m_kind.journalMatch) {
        conditions << accountText(match.journal) + QStringLiteral(" = ?");
        params << headerValue(match.header);
    }
    // Exactly one row: the stored document's own. Later settlements keep theirs.
    const QString table = accountText(m_kind.journalTable);
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" WHERE ") +
            conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY id LIMIT 1"),
        params);
    if (id.isValid()) {
        db.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id = ?"), {id});
    }
}

void DocumentAccountEffect::reverseForDelete(Connection& db, const DocumentMoney& stored) const
{
    // Unlike the modify path, every journal row of the number goes, including rows of later
    // settlements.
    movePartner(db, stored.party, -stored.due, -stored.settled);
    if (m_kind.hasJournal()) {
        db.execute(QStringLiteral("DELETE FROM ") + accountText(m_kind.journalTable) +
                       QStringLiteral(" WHERE dh = ?"),
                   {stored.number});
    }
}

void DocumentAccountEffect::followPartner(Connection& db, const QString& number,
                                          const QString& party) const
{
    if (!m_kind.hasJournal()) {
        return;
    }
    // %2 appears twice and both are replaced by the journal party column. The <> test leaves rows
    // that already name the party unchanged.
    db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE dh = ? AND %2 <> ?")
                   .arg(accountText(m_kind.journalTable), accountText(m_kind.journalPartyColumn)),
               {party, number, party});
}

Money LaterSettlements(Money storedSettled, Money storedPaidNow)
{
    // For example, a stored settled of 300 with a stored paidNow of 100 gives later settlements of
    // 200.
    return storedSettled - storedPaidNow;
}

CarriedMoney CarryOver(Money due, Money later, Money typedPaidNow, bool settledWord)
{
    CarriedMoney m;
    // With due 1000 and later 200, the settled word gives paidNow 800, settled 1000 and owed 0.
    // Without it, a typed 300 gives settled 500 and owed 500.
    m.paidNow = settledWord ? due - later : typedPaidNow;
    m.settled = m.paidNow + later;
    m.owed = due - m.settled;
    return m;
}

AccountOperationResult ApplyAccountOperation(Connection& db, const DocumentKind& kind,
                                             qlonglong headerId, Money amount,
                                             const QString& handler, const QString& date)
{
    // Refused before the transaction opens, so no statement runs for such a kind.
    if (!kind.hasMoney() || !kind.hasJournal()) {
        throw DataError(QStringLiteral("该单据不能结算"));
    }
    // commit is the last step, after the header update, the partner update and the journal append.
    Transaction transaction(db);
    const auto rows =
        db.rows(QStringLiteral("SELECT dh, %1, %2, %3, %4 FROM %5 WHERE id = ?")
                    .arg(accountText(kind.partnerColumn), accountText(kind.dueColumn),
                         accountText(kind.settledColumn), accountText(kind.settlementColumn),
                         accountText(kind.headerTable)),
                {headerId});
    if (rows.empty()) {
        throw DataError(QStringLiteral("该单据已不存在，请重新查询！"));
    }
    const QVariantList& r = rows.front();
    const QString number = r.at(0).toString();
    const QString party = r.at(1).toString();
    const Money due = Money::fromUnits(r.at(2).toLongLong());
    AccountOperationResult result;
    // For example, a stored settled of 300 plus an amount of 200 against due 500 leaves owed 0,
    // and the word becomes the kind's settled word. Against due 600, owed is 100 and the stored
    // word stays.
    result.settled = Money::fromUnits(r.at(3).toLongLong()) + amount;
    result.owed = due - result.settled;
    result.word = SettlementFlag::afterOperation(kind, result.owed, r.at(4).toString());
    db.execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE id = ?")
                   .arg(accountText(kind.headerTable), accountText(kind.settledColumn),
                        accountText(kind.owedColumn), accountText(kind.settlementColumn)),
               {accountMoney(result.settled), accountMoney(result.owed), result.word, headerId});

    // A party with no partner row still gets the header update and the journal row.
    if (const auto partnerId = FindPartnerRow(db, kind.partner, party)) {
        addToPartner(db, kind.partner, *partnerId,
                     {{accountText(kind.partnerSettledColumn), amount}});
        if (kind.partner == PartnerSide::Supplier) {
            recomputeSupplierBalance(db, *partnerId);
        } else {
            recomputeCustomerBalance(db, *partnerId);
        }
    }
    // The hasJournal check inside cannot refuse here, since the kind was checked at the top.
    AppendAccountDetailRow(db, kind, {party, number, handler, date, amount});
    transaction.commit();
    return result;
}
