#include "core/FileFormat.h"

#include "core/StockValue.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Money.h"

#include <QtCore/QString>

namespace
{

Money moneyOf(const QVariant& value)
{
    return Money::fromUnits(value.toLongLong());
}

QVariant units(Money value)
{
    return qlonglong(value.units());
}

// A table whose rows hold goods at a price and a discount beside what they are worth:
// stock rows and the lines that copy a row's pair as their own goods (je), the sales
// lines and their history rows through their origin pair and what left stock (je - lr).
struct PricedGoods {
    const char* table;
    const char* price;
    const char* discount;
    const char* worth; // an expression over the row
};

constexpr PricedGoods Priced[] = {
    {"kcfx", "dj", "zk", "je"},         {"jtzwc", "dj", "zk", "je"},
    {"wxzwc", "dj", "zk", "je"},        {"xsfx", "ydj", "yzk", "je - lr"},
    {"xszwc", "ydj", "yzk", "je - lr"},
};

// Gives every row whose pair does not value it (a row merged or reduced at a discount,
// or a line that copied such a row) the price that does at its discount. A discount of
// 100 never needed it. The lines of the sales returns keep theirs: their pair is what
// their commit moved, and undoing them moves exactly that back.
void valueByPrice(Connection& db, const PricedGoods& goods)
{
    const QString table = QLatin1String(goods.table);
    const QString price = QLatin1String(goods.price);
    const QString discount = QLatin1String(goods.discount);
    const auto rows = db.rows(QStringLiteral("SELECT id, %1, %2, sl, %3 FROM %4 WHERE %2 <> 100")
                                  .arg(price, discount, QLatin1String(goods.worth), table));
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE id = ?").arg(table, price, discount);
    for (const QVariantList& row : rows) {
        const Money dj = moneyOf(row.at(1));
        const double zk = row.at(2).toDouble();
        StockPrice kept{dj, zk};
        try {
            kept = KeptPrice(dj, zk, row.at(3).toDouble(), moneyOf(row.at(4)));
        } catch (const NumberRangeError&) {
            // A price beyond the money range: the row stays as it is, the file opens.
            continue;
        }
        if (kept.dj != dj || kept.zk != zk) {
            db.execute(update, {units(kept.dj), kept.zk, row.at(0)});
        }
    }
}

bool plausibleDiscount(double zk)
{
    return zk > 0 && zk <= 100;
}

// Whether a committed purchase return line's yzk holds the value its goods took out of
// stock rather than its origin's discount. The line form writes the discount; one build
// wrote the value over it at commit, and nothing else in the file tells which build
// committed a line, so the numbers decide. The value reading's discount is what the
// value is of the goods at their origin price (ydj × sl):
// - only one reading gives a discount in 0..100: that one;
// - both do: a value of exactly the goods at their price is the value (the row's dj was
//   already je / sl), else the reading whose discount is the line's own, which the line
//   form starts from the origin's;
// - otherwise the column's own meaning, the discount.
bool holdsTakenValue(Money ydj, Money yzk, double sl, double lineDiscount)
{
    const double atPrice = ydj.toDouble() * sl;
    if (atPrice <= 0) {
        return false;
    }
    const double asDiscount = yzk.toDouble();
    const double asValue = asDiscount * 100.0 / atPrice;
    if (plausibleDiscount(asDiscount) != plausibleDiscount(asValue)) {
        return plausibleDiscount(asValue);
    }
    if (!plausibleDiscount(asDiscount)) {
        return false;
    }
    if (PriceValues(ydj, 100, sl, yzk)) {
        return true;
    }
    if (asDiscount == lineDiscount) {
        return false;
    }
    return PriceValues(ydj, lineDiscount, sl, yzk);
}

// Committed purchase return lines whose yzk holds the value taken get the origin pair
// that values their goods: the origin's price with the discount of that value.
void returnLinesByDiscount(Connection& db)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT id, ydj, yzk, sl, zk FROM cgtkc WHERE bj <> 'dz' ORDER BY id"));
    for (const QVariantList& row : rows) {
        const Money ydj = moneyOf(row.at(1));
        const Money value = moneyOf(row.at(2));
        const double sl = row.at(3).toDouble();
        StockPrice pair;
        try {
            if (PriceValues(ydj, value.toDouble(), sl, value) ||
                !holdsTakenValue(ydj, value, sl, row.at(4).toDouble())) {
                continue;
            }
            const double discount =
                Money::fromDouble(value.toDouble() * 100.0 / (ydj.toDouble() * sl)).toDouble();
            pair = KeptPrice(ydj, discount, sl, value);
        } catch (const NumberRangeError&) {
            // Numbers beyond the money range tell nothing: the line stays as it is.
            continue;
        }
        db.execute(QStringLiteral("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE id = ?"),
                   {units(pair.dj), units(Money::fromDouble(pair.zk)), row.at(0)});
    }
}

} // namespace

int FileFormatOf(Connection& connection)
{
    return connection.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void ConvertOlderFile(Connection& connection)
{
    if (FileFormatOf(connection) >= FileFormatVersion) {
        return;
    }
    Transaction transaction(connection);
    // The lines first: their reading compares with nothing the stock conversion changes.
    returnLinesByDiscount(connection);
    for (const PricedGoods& goods : Priced) {
        valueByPrice(connection, goods);
    }
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(FileFormatVersion));
    transaction.commit();
}
