#pragma once

#include "data/Money.h"

// What a unit price and a discount say goods are worth: sl pieces at dj less the
// discount zk (percent) are worth dj × sl × zk / 100, as in every goods column. A stock
// row keeps its dj beside its zk so that this is its value je after every merge and
// removal; a line that copies a row's pair then carries what its goods are worth when
// they leave, also for a row that merged arrivals at a discount.
struct StockPrice {
    Money dj;
    double zk = 100;
};

// dj × sl × zk / 100. Throws NumberRangeError beyond the money range.
Money ValueAtPrice(Money dj, double zk, double sl);

// Whether (dj, zk) values sl pieces at je, to within the rounding of a four-place price.
bool PriceValues(Money dj, double zk, double sl, Money je);

// The pair that values sl pieces at je with the discount zk: dj := je / sl × 100 / zk.
// A discount of 0 values nothing, so goods still worth something keep their value at
// 100; no quantity gives a price of 0. Throws NumberRangeError beyond the money range.
StockPrice PriceOfValue(Money je, double sl, double zk);

// The pair a row keeps after a change of its quantity or value: its own while that
// still values it, else the price of its value at its discount.
StockPrice KeptPrice(Money dj, double zk, double sl, Money je);

// What taking quantity out of a row of sl pieces worth je at the pair (dj, zk) takes:
// the row's whole je when its whole remainder leaves, else the value the pair gives
// the quantity (ValueAtPrice, never more than je), which is to the unit what the pair
// a line copies puts back. So only the last goods of a row carry its rounding.
// Throws NumberRangeError beyond the money range.
Money RemovedValue(Money dj, double zk, double sl, Money je, double quantity);

// What taking back an arrival of quantity worth amount finds on a row of sl pieces worth
// je. Fewer pieces than the quantity: the goods are gone. More: the row gives up exactly
// the amount while its value covers it. Exactly the quantity (the row's last goods): its
// whole je, which may differ from the amount by the rounding of a row made again from
// its pair (half a unit of a four-place price on each piece, and half a unit), never by
// more: a row left with goods and no value, or value and no goods, would hold what no
// document brought. Otherwise the row's value no longer covers the line: part of a
// merged row left, or it was revalued.
enum class TakeBack { Held, GoodsGone, ValueShort };
struct TakeBackFound {
    TakeBack state = TakeBack::GoodsGone;
    Money value; // what the row gives up (Held only)
};
TakeBackFound TakeBackOf(double sl, Money je, double quantity, Money amount);

// Whether a row of sl pieces worth je still holds an arrival of quantity worth amount
// (TakeBackOf is Held).
bool HoldsArrival(double sl, Money je, double quantity, Money amount);
