#include "core/StockValue.h"

#include <cmath>

Money ValueAtPrice(Money dj, double zk, double sl)
{
    return dj.times(sl * zk / 100.0);
}

bool PriceValues(Money dj, double zk, double sl, Money je)
{
    // Half a unit of the price on each piece at the discount, and half a unit of je.
    const double slack = 0.5 * std::fabs(sl) * std::fabs(zk) / 100.0 + 0.5;
    const Money value = ValueAtPrice(dj, zk, sl);
    const double difference = std::fabs(double(value.units()) - double(je.units()));
    return difference <= slack;
}

StockPrice PriceOfValue(Money je, double sl, double zk)
{
    if (zk == 0 && !je.isZero()) {
        zk = 100;
    }
    return {je.dividedBy(sl * zk / 100.0), zk};
}

StockPrice KeptPrice(Money dj, double zk, double sl, Money je)
{
    if (PriceValues(dj, zk, sl, je)) {
        return {dj, zk};
    }
    return PriceOfValue(je, sl, zk);
}

Money RemovedValue(Money dj, double zk, double sl, Money je, double quantity)
{
    if (quantity == sl) {
        return je;
    }
    const Money value = ValueAtPrice(dj, zk, quantity);
    // A pair within its rounding of a tiny je may value part of it above the whole.
    if (quantity < sl && je >= Money() && value > je) {
        return je;
    }
    return value;
}

TakeBackFound TakeBackOf(double sl, Money je, double quantity, Money amount)
{
    if (sl < quantity) {
        return {TakeBack::GoodsGone, Money()};
    }
    if (sl == quantity) {
        const double slack = 0.5 * std::fabs(quantity) + 0.5;
        const double difference = std::fabs(double(je.units()) - double(amount.units()));
        if (difference <= slack) {
            return {TakeBack::Held, je};
        }
        return {TakeBack::ValueShort, Money()};
    }
    if (je >= amount) {
        return {TakeBack::Held, amount};
    }
    return {TakeBack::ValueShort, Money()};
}

bool HoldsArrival(double sl, Money je, double quantity, Money amount)
{
    return TakeBackOf(sl, je, quantity, amount).state == TakeBack::Held;
}
