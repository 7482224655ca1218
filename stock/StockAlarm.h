#pragma once

#include <QtCore/QString>

#include <optional>

class Connection;

// The stock alarm's fold into its work table kcbj: the stock rows per model (and
// category, brand and warehouse when chosen) against the limits of the product record.

// The three verdicts, tested in this order, a later one that holds overwriting an
// earlier one: above the upper limit, within both limits, below the lower limit.
QString AlarmVerdict(qint64 quantity, qint64 upper, qint64 lower);

// A quantity kept in an integer column: rounded to the nearest whole number, halves
// to even, as every store into xc does.
qint64 RoundHalfEven(double value);

struct AlarmFilter {
    QString model; // contained in gg; empty matches every row
    std::optional<QString> category, brand, warehouse;
};

// Empties kcbj and fills it from the stock rows the filter selects, in stored order: a
// group's first row gives xh, dw, zk, xc := sl, jj := dj, je and the limits of the
// product of its model, category and brand (0 without one); each further row adds sl to
// xc (rounded) and je to je, and jj := je / xc; the verdict follows every row. One
// transaction; throws DataError and leaves kcbj as it was when a write fails.
void RunStockAlarm(Connection& db, const AlarmFilter& filter);

// Deletes every row of kcbj (the form's close, and start-up).
void EmptyStockAlarm(Connection& db);
