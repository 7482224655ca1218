#pragma once

#include "PlainStatements.h"

// The stock rows the document benchmarks seed. A row worth dj × sl at no discount values
// its goods alike by every rule (its price, its value per piece, its pair), so rows of
// that kind alone cannot show that two sides take goods out or put them back at
// different values. The seeded rows therefore come in four kinds by turn (the i-th row
// is of kind i % 4):
//  - Plain: sl pieces at the price, no discount: je = price × sl;
//  - Discounted: at the price less 12 %: zk 88, je = price × sl × 0.88;
//  - Merged: two arrivals at zk 95, half of the pieces at the price and half at 1.37
//    more (a handset: the dearer one alone); the row keeps the price that values the sum
//    at its discount, so je / sl is neither the price nor the pair's value of a piece;
//  - PartlySold: what is left after some goods of it were sold at zk 93: its pair values
//    it to the rounding only (je is 2 units above dj × sl × 0.93 where sl is 4 or more),
//    and its purchase history row still holds PartlySoldGone pieces more.
namespace SeededStock
{

enum class Kind { Plain, Discounted, Merged, PartlySold };

inline Kind KindOf(int i)
{
    return Kind(i % 4);
}

// How many pieces of a partly sold row have gone since it arrived.
constexpr double PartlySoldGone = 3;

struct Row {
    long long dj; // ten-thousandths
    double zk;
    long long je;
};

// The i-th seeded row of sl pieces of goods bought at `price` (ten-thousandths).
inline Row RowOf(int i, long long price, double sl)
{
    switch (KindOf(i)) {
    case Kind::Plain:
        return {price, 100, PlainStock::valueAtPrice(price, 100, sl)};
    case Kind::Discounted:
        return {price, 88, PlainStock::valueAtPrice(price, 88, sl)};
    case Kind::Merged: {
        constexpr long long More = 13700; // 1.37
        if (sl < 2) {
            return {price + More, 95, PlainStock::valueAtPrice(price + More, 95, sl)};
        }
        const double half = std::floor(sl / 2);
        const long long je = PlainStock::valueAtPrice(price, 95, half) +
                             PlainStock::valueAtPrice(price + More, 95, sl - half);
        return {PlainStock::dividedBy(je, sl * 0.95), 95, je};
    }
    case Kind::PartlySold:
        return {price, 93, PlainStock::valueAtPrice(price, 93, sl) + (sl >= 4 ? 2 : 0)};
    }
    return {price, 100, PlainStock::valueAtPrice(price, 100, sl)};
}

// The quantity of the purchase history row of the i-th seeded row of sl pieces.
inline double HistoryQuantity(int i, double sl)
{
    return KindOf(i) == Kind::PartlySold ? sl + PartlySoldGone : sl;
}

} // namespace SeededStock
