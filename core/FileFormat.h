#pragma once

class Connection;

// The format of a database file, kept in its user version: what its columns mean.
//  0  written before the version was kept. A stock row's dj is je / sl after a merge or
//     a removal whatever its discount, and so are the origin prices lines copied from
//     such rows; a committed purchase return line's yzk holds its origin's discount, or,
//     where a later build committed it, the value its goods took out of stock.
//  1  a stock row's dj and zk value it (StockPrice), so do the origin prices and
//     discounts lines copy; yzk of a purchase return line is its origin's discount.
inline constexpr int FileFormatVersion = 1;

// The version a file records (0 for a file that never recorded one).
int FileFormatOf(Connection& connection);

// Brings a file of an older format to this one, once, in one transaction that also
// records the version; a file of this format or a newer one is left as it is. Throws
// DataError; nothing is changed then.
void ConvertOlderFile(Connection& connection);
