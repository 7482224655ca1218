#include "core/FileFormat.h"

#include "core/HandsetRecord.h"
#include "core/StockValue.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Money.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Whether two values of sl pieces agree to the rounding of a four-place price: half a
// unit on each piece, and a unit for the rounding of the values themselves.
bool withinRounding(Money a, Money b, double sl)
{
    const double slack = 0.5 * std::fabs(sl) + 1.0;
    return std::fabs(double(a.units()) - double(b.units())) <= slack;
}

// Whether a value of sl pieces is at most their value at the price, to its rounding:
// a value a discount of 0..100 can give.
bool plausibleValue(Money ydj, double sl, Money value)
{
    const Money atPrice = ValueAtPrice(ydj, 100, sl);
    return value.units() > 0 && (value <= atPrice || withinRounding(value, atPrice, sl));
}

// What the file still records of where a return line's goods came from: a price and a
// discount of the origin document's own line of the goods (a receipt's, or an
// exchange's goods received back), of its purchase history rows (gone once all their
// goods were returned) and of the stock row the goods left (originsOf below).
struct Origin {
    Money dj;
    double zk = 100;
    // A document's line: its price is the one the goods arrived at. History and stock
    // rows of an older file took dj := je / sl whenever they were reduced.
    bool arrivalPrice = false;
};

// A committed purchase return line as the file keeps it, with what the file still
// records of its origin.
struct ReturnLine {
    Money ydj;
    Money yzk;
    double sl = 0;
    double zk = 100; // the line's own discount
    std::vector<Origin> origins;
};

// Whether the row the goods left still had the price they arrived at, at a discount: an
// older build set a row's dj to je / sl at every merge and removal, which at a discount
// below 100 is never the arrival price. Then ydj × sl is not what the goods were worth.
bool pickedFromAnUnmergedRow(const ReturnLine& line)
{
    return std::any_of(line.origins.begin(), line.origins.end(), [&](const Origin& origin) {
        return origin.arrivalPrice && origin.dj == line.ydj && origin.zk != 100;
    });
}

// Whether a value of the goods at their origin price (a merged or reduced row, dj =
// je / sl) can be what yzk holds.
bool valueAtPriceFits(const ReturnLine& line)
{
    return !pickedFromAnUnmergedRow(line) &&
           withinRounding(ValueAtPrice(line.ydj, 100, line.sl), line.yzk, line.sl);
}

// The line's yzk read as a discount: one the origin had (the line form copies the
// discount of the row it picks, which is its receipt's).
bool readsAsOriginDiscount(const ReturnLine& line)
{
    const Money asDiscount = line.yzk;
    return plausibleDiscount(asDiscount.toDouble()) &&
           std::any_of(line.origins.begin(), line.origins.end(), [&](const Origin& origin) {
               return Money::fromDouble(origin.zk) == asDiscount;
           });
}

// The line's yzk read as the value its goods took out of stock: their share of a row
// worth its price a piece (merged or reduced, dj = je / sl), or at its discount (a row
// as its receipt brought it in).
bool readsAsOriginValue(const ReturnLine& line)
{
    if (valueAtPriceFits(line)) {
        return true;
    }
    return std::any_of(line.origins.begin(), line.origins.end(), [&](const Origin& origin) {
        return withinRounding(ValueAtPrice(line.ydj, origin.zk, line.sl), line.yzk, line.sl);
    });
}

// How a line's yzk reads by one kind of evidence. Neither: its numbers fit no reading
// (no price, no quantity, no value in range); the line stays as it is and tells nothing
// of the build that wrote it.
enum class Reading { Discount, Value, Either, Neither };

Reading readingOf(bool asDiscount, bool asValue)
{
    if (asDiscount == asValue) {
        return Reading::Either;
    }
    return asValue ? Reading::Value : Reading::Discount;
}

// What the file records of the origin: yzk is one of its discounts, or what its goods
// were worth there; else, when only one reading gives a discount in 0..100 (to the
// price's rounding), that one. The value reading's discount is what the value is of the
// goods at their origin price (ydj × sl).
Reading readingByEvidence(const ReturnLine& line)
{
    if (line.ydj.units() <= 0 || line.sl <= 0) {
        return Reading::Neither;
    }
    const Reading byOrigin = readingOf(readsAsOriginDiscount(line), readsAsOriginValue(line));
    if (byOrigin != Reading::Either) {
        return byOrigin;
    }
    const bool asDiscount = plausibleDiscount(line.yzk.toDouble());
    const bool asValue = plausibleValue(line.ydj, line.sl, line.yzk);
    return asDiscount || asValue ? readingOf(asDiscount, asValue) : Reading::Neither;
}

// Where both readings give a discount in range and nothing else tells: a value of the
// goods at their price is the value (the row's dj was already je / sl), else the
// reading whose discount is the line's own, which the line form starts from the
// origin's; otherwise the column's own meaning, the discount.
bool holdsTakenValueByItsNumbers(const ReturnLine& line)
{
    if (valueAtPriceFits(line)) {
        return true;
    }
    if (Money::fromDouble(line.zk) == line.yzk) {
        return false;
    }
    return withinRounding(ValueAtPrice(line.ydj, line.zk, line.sl), line.yzk, line.sl);
}

// The origin pair whose value of sl pieces is `value` to the unit, as the undo of the
// line computes it: the origin's price with the discount of that value when one of four
// places gives it, else the nearest price that has one (a step of a four-place discount
// moves the value of dearer goods by more than a unit). A discount stays at most 100
// where such a pair is near; otherwise the pair that values the goods to the price's
// rounding.
StockPrice pairOfValue(Money ydj, double sl, Money value)
{
    const auto discountOf = [&](Money dj) {
        return Money::fromDouble(double(value.units()) * 100.0 / (double(dj.units()) * sl));
    };
    constexpr int Steps = 200;
    for (int step = 0; step <= Steps; ++step) {
        for (const int sign : {1, -1}) {
            if (step == 0 && sign < 0) {
                continue;
            }
            const Money dj = ydj + Money::fromUnits(sign * step);
            if (dj.units() <= 0) {
                continue;
            }
            const Money zk = discountOf(dj);
            for (const int near : {0, -1, 1}) {
                const double discount = (zk + Money::fromUnits(near)).toDouble();
                if (plausibleDiscount(discount) && ValueAtPrice(dj, discount, sl) == value) {
                    return {dj, discount};
                }
            }
        }
    }
    return KeptPrice(ydj, discountOf(ydj).toDouble(), sl, value);
}

// What the file still records of where a return line's goods came from (Origin).
std::vector<Origin> originsOf(Connection& db, const QVariantList& row)
{
    // row: dhy, ch, ys, lb, pp, gg, pz, ghs, ck from index 5 on.
    const QVariant dhy = row.at(5);
    const QVariant ch = row.at(6);
    const QVariant lb = row.at(8);
    const QVariant pp = row.at(9);
    const QVariant gg = row.at(10);
    std::vector<Origin> origins;
    const auto add = [&](const QString& sql, const QVariantList& params, bool arrivalPrice) {
        for (const QVariantList& found : db.rows(sql, params)) {
            origins.push_back({moneyOf(found.at(0)), found.at(1).toDouble(), arrivalPrice});
        }
    };
    add(QStringLiteral("SELECT dj, zk FROM cgzwc WHERE dh = ? AND ch = ? AND lb = ? AND pp = ? "
                       "AND gg = ? AND bj <> 'dz'"),
        {dhy, ch, lb, pp, gg}, true);
    add(QStringLiteral("SELECT dj2, zk2 FROM cgtkc WHERE dh = ? AND ch2 = ? AND lb2 = ? AND "
                       "pp2 = ? AND gg2 = ? AND bj <> 'dz'"),
        {dhy, ch, lb, pp, gg}, true);
    add(QStringLiteral("SELECT dj, zk FROM cgfx WHERE dh = ? AND ch = ? AND lb = ? AND pp = ? "
                       "AND gg = ?"),
        {dhy, ch, lb, pp, gg}, false);
    add(QStringLiteral("SELECT dj, zk FROM kcfx WHERE ch = ? AND ys = ? AND lb = ? AND pp = ? "
                       "AND gg = ? AND pz = ? AND ghs = ? AND ck = ?"),
        {ch, row.at(7), lb, pp, gg, row.at(11), row.at(12), row.at(13)}, false);
    return origins;
}

// Committed purchase return lines whose yzk holds the value taken get the origin pair
// that values their goods at that value: the origin's price with the discount of it.
//
// Which a line holds is read first from what the file records of its origin
// (readingByEvidence). For a line whose origin no longer tells (its receipt deleted or
// cleared, its row returned whole), the lines around it do: the build that wrote the
// value came after the ones that wrote the discount, and a line is written when it is
// committed, so a line committed after one that holds a value holds one too, and one
// committed before a line that holds a discount holds a discount. Only where neither
// tells, or the two disagree, do the line's own numbers (holdsTakenValueByItsNumbers).
void returnLinesByDiscount(Connection& db)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT id, ydj, yzk, sl, zk, dhy, ch, ys, lb, pp, gg, pz, "
                       "(SELECT ghs FROM cgtkz WHERE cgtkz.dh = cgtkc.dh ORDER BY id LIMIT 1), "
                       "(SELECT ck FROM cgtkz WHERE cgtkz.dh = cgtkc.dh ORDER BY id LIMIT 1) "
                       "FROM cgtkc WHERE bj <> 'dz' ORDER BY id"));
    struct Read {
        qint64 id = 0;
        ReturnLine line;
        Reading reading = Reading::Either;
    };
    std::vector<Read> lines;
    lines.reserve(rows.size());
    for (const QVariantList& row : rows) {
        Read read{row.at(0).toLongLong(),
                  {moneyOf(row.at(1)), moneyOf(row.at(2)), row.at(3).toDouble(),
                   row.at(4).toDouble(), originsOf(db, row)}};
        try {
            read.reading = readingByEvidence(read.line);
        } catch (const NumberRangeError&) {
            // Numbers beyond the money range tell nothing: the line stays as it is.
            read.reading = Reading::Neither;
        }
        lines.push_back(std::move(read));
    }
    // In id order: whether a value is read before each line, a discount after it.
    std::vector<bool> valueBefore(lines.size(), false);
    std::vector<bool> discountAfter(lines.size(), false);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        valueBefore[i] = valueBefore[i - 1] || lines[i - 1].reading == Reading::Value;
    }
    for (std::size_t i = lines.size(); i-- > 1;) {
        discountAfter[i - 1] = discountAfter[i] || lines[i].reading == Reading::Discount;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Read& read = lines[i];
        const ReturnLine& line = read.line;
        if (read.reading == Reading::Neither || read.reading == Reading::Discount) {
            continue;
        }
        StockPrice pair;
        try {
            bool value = read.reading == Reading::Value;
            if (read.reading == Reading::Either) {
                value = valueBefore[i] != discountAfter[i] ? valueBefore[i]
                                                           : holdsTakenValueByItsNumbers(line);
            }
            if (!value) {
                continue;
            }
            pair = pairOfValue(line.ydj, line.sl, line.yzk);
        } catch (const NumberRangeError&) {
            // Numbers beyond the money range tell nothing: the line stays as it is.
            continue;
        }
        const Money discount = Money::fromDouble(pair.zk);
        if (pair.dj == line.ydj && discount == line.yzk) {
            continue;
        }
        db.execute(QStringLiteral("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE id = ?"),
                   {units(pair.dj), units(discount), read.id});
    }
}

} // namespace

int FileFormatOf(Connection& connection)
{
    return connection.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

NewerFileFormat::NewerFileFormat() : DataError(QString::fromUtf16(NewerFileFormatText)) {}

void RefuseNewerFile(Connection& connection)
{
    if (FileFormatOf(connection) > FileFormatVersion) {
        throw NewerFileFormat();
    }
}

void ConvertOlderFile(Connection& connection, const ConversionProgress& progress)
{
    RefuseNewerFile(connection);
    if (FileFormatOf(connection) == FileFormatVersion) {
        return;
    }
    Transaction transaction(connection);
    // Read again now that no other start can write: one that converted the file while
    // this one waited for it leaves nothing to do.
    RefuseNewerFile(connection);
    if (FileFormatOf(connection) == FileFormatVersion) {
        return;
    }
    // The share done, told each time it grows: the prices take the first tenth of a file
    // that needs them, the record of handset events the rest, code by code.
    int told = -1;
    const auto tell = [&](int percent) {
        if (progress && percent > told) {
            told = percent;
            progress(percent);
        }
    };
    tell(0);
    const int pricesShare = FileFormatOf(connection) < 1 ? 10 : 0;
    if (pricesShare > 0) {
        // The lines first: their reading compares with nothing the stock conversion changes.
        returnLinesByDiscount(connection);
        for (const PricedGoods& goods : Priced) {
            valueByPrice(connection, goods);
        }
        tell(pricesShare);
    }
    // A file that kept the record of its handsets lacks that of its other pieces, and that
    // of a corrected direct stock-in under its new code: what it recorded whole is the order
    // things happened in, and stays.
    const RecordScope scope =
        FileFormatOf(connection) >= 2 ? RecordScope::IncompleteCodes : RecordScope::Whole;
    BuildHandsetRecord(connection, scope, [&](std::size_t done, std::size_t total) {
        tell(pricesShare + int(double(done) * (100 - pricesShare) / double(total)));
    });
    tell(100);
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(FileFormatVersion));
    transaction.commit();
}
