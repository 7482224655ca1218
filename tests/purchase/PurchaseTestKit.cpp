/*
 * Builds the starting rows of the purchase tests: partners go through the basic-data rules into
 * the data module's partner dataset, products, staff and warehouses go through the fixture's
 * insert, and stock lines are built as plain StockLine values. receive replays what a receipt
 * commit does to stock for one line, inside one transaction. supplier and customer re-read the
 * shared datasets afterwards. money and text read one column back by id, and failInsertsInto makes
 * a table refuse inserts.
 */
#include "PurchaseTestKit.h"

#include "basic/BasicRules.h"
#include "core/Unitdm1.h"

#include <QtCore/QStringList>

namespace
{

// Reopens the kind's partner list and moves to its last row so NextPartnerCode can derive the code
// that follows it. The texts list has one entry per partner text column, with only column 0 (the
// short name) filled and the rest empty. The id returned is that of the dataset's current row
// after AppendPartner.
qlonglong appendPartner(PartnerKind kind, const QString& shortName)
{
    Dataset& partners = PartnerDataset(*DM1, kind);
    partners.reopenWith(PartnerListSql(kind));
    partners.last();
    QStringList texts(PartnerTextColumns().size());
    texts[0] = shortName;
    AppendPartner(*DM1, kind, NextPartnerCode(partners), texts);
    return partners.rowId(partners.recNo());
}

} // namespace

qlonglong PurchaseTest::supplier(const QString& shortName)
{
    const qlonglong id = appendPartner(PartnerKind::Supplier, shortName);
    // The id is taken before reopenAll, from the partner dataset itself; reopenAll then re-reads
    // the shared datasets so later steps see the new partner.
    reopenAll();
    return id;
}

qlonglong PurchaseTest::customer(const QString& shortName)
{
    const qlonglong id = appendPartner(PartnerKind::Customer, shortName);
    reopenAll();
    return id;
}

qlonglong PurchaseTest::product(const QString& category, const QString& brand, const QString& model,
                                Money purchasePrice)
{
    // The purchase price is stored as a Money QVariant; the unit is always 台, and an omitted price
    // gives a default Money.
    return insert(QStringLiteral("spsz"),
                  {{QStringLiteral("lb"), category},
                   {QStringLiteral("pp"), brand},
                   {QStringLiteral("xh"), model},
                   {QStringLiteral("dw"), QStringLiteral("台")},
                   {QStringLiteral("jj"), QVariant::fromValue(purchasePrice)}});
}

qlonglong PurchaseTest::staff(const QString& name)
{
    return insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), name}});
}

qlonglong PurchaseTest::warehouse(const QString& name)
{
    return insert(QStringLiteral("cksz"), {{QStringLiteral("mc"), name}});
}

StockLine PurchaseTest::handset(const QString& code, const QString& number, Money price,
                                const QString& model)
{
    StockLine line;
    line.ch = code;
    line.ys = QStringLiteral("黑色");
    line.lb = QStringLiteral("手机");
    line.pp = QStringLiteral("诺基亚");
    line.gg = model;
    line.pz = QStringLiteral("标配");
    line.dw = QStringLiteral("台");
    // A handset is one piece at full price: quantity 1 and discount 100, so the amount equals the
    // price.
    line.sl = 1;
    line.dj = price;
    line.zk = 100;
    line.je = price;
    line.dh = number;
    return line;
}

StockLine PurchaseTest::accessory(const QString& code, const QString& number, double quantity,
                                  Money price, double discount)
{
    StockLine line;
    line.ch = code;
    line.ys = QStringLiteral("无");
    line.lb = QStringLiteral("配件");
    line.pp = QStringLiteral("诺基亚");
    line.gg = QStringLiteral("BL-5C");
    line.pz = QStringLiteral("无");
    line.dw = QStringLiteral("块");
    line.sl = quantity;
    line.dj = price;
    line.zk = discount;
    // The amount is price × quantity × discount / 100; for example, quantity 5, price 20 and
    // discount 90 give 20 × 4.5 = 90.
    line.je = price.times(quantity * discount / 100);
    line.dh = number;
    return line;
}

StockHeader PurchaseTest::header(const QString& supplier, const QString& warehouse,
                                 const QString& date, const QString& handler)
{
    return StockHeader{supplier, warehouse, date, handler};
}

qlonglong PurchaseTest::receive(const StockLine& line, const StockHeader& h)
{
    // The history row, the serial arrival and the stock arrival are all written before the single
    // commit, so they land together or not at all.
    Transaction transaction(db());
    AppendHistoryRow(db(), u"cgfx", PurchaseHistoryRow(line, h));
    // Only a tracked category gets serial rows; an accessory line gets only its history row and
    // its stock row.
    if (IsTrackedCategory(line.lb)) {
        SerialArrival(db(), line, h);
    }
    const qlonglong id = postLineToStock(db(), line, h);
    transaction.commit();
    return id;
}

qlonglong PurchaseTest::receiptHeader(const ReceiptMoney& m)
{
    const auto amount = [](Money value) { return QVariant::fromValue(value); };
    // The opening date and the warehouse are fixed, and the maker is always administrator(). qk is
    // derived here as due − settled, for example 189 − 30 = 159.
    return insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), m.number},
                                            {QStringLiteral("kdrq"), QStringLiteral("2024-05-01")},
                                            {QStringLiteral("fkfs"), m.word},
                                            {QStringLiteral("ghs"), m.supplier},
                                            {QStringLiteral("ybfk"), amount(m.paidNow)},
                                            {QStringLiteral("fkrq"), m.paymentDate},
                                            {QStringLiteral("ck"), QStringLiteral("一号仓")},
                                            {QStringLiteral("ygfk"), amount(m.due)},
                                            {QStringLiteral("yjfk"), amount(m.settled)},
                                            {QStringLiteral("qk"), amount(m.due - m.settled)},
                                            {QStringLiteral("hjje"), amount(m.total)},
                                            {QStringLiteral("zd"), administrator()},
                                            {QStringLiteral("sh"), m.handler},
                                            {QStringLiteral("zk"), m.discount}});
}

Money PurchaseTest::money(const QString& table, const QString& column, qlonglong id)
{
    // Column and table are spliced into the SQL text, and only the id is bound. The stored integer
    // is read back as Money units.
    return Money::fromUnits(
        scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id})
            .toLongLong());
}

QString PurchaseTest::text(const QString& table, const QString& column, qlonglong id)
{
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id})
        .toString();
}

void PurchaseTest::failInsertsInto(const QString& table)
{
    // RAISE(ABORT) fails the inserting statement, so the code under test meets a database error
    // part-way through its writes.
    db().execute(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 "
                                "BEGIN SELECT RAISE(ABORT, '写入失败'); END")
                     .arg(table));
}
