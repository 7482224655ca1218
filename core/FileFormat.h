#pragma once

#include "data/DataError.h"

#include <functional>

class Connection;

// The format of a database file, kept in its user version: what its columns mean.
//  0  written before the version was kept. A stock row's dj is je / sl after a merge or
//     a removal whatever its discount, and so are the origin prices lines copied from
//     such rows; a committed purchase return line's yzk holds its origin's discount, or,
//     where a later build committed it, the value its goods took out of stock.
//  1  a stock row's dj and zk value it (StockPrice), so do the origin prices and
//     discounts lines copy; yzk of a purchase return line is its origin's discount.
//  2  the record of handset events (chsj, core/HandsetRecord.h) tells the order in which
//     each handset's events were applied.
//  3  the record also tells the events of SIM cards (every piece kept as a stock row of
//     its own, with or without a serial row).
//  4  the record holds a piece's own events only (goods counted by quantity under its
//     code are none of them), each under the code its row has now.
inline constexpr int FileFormatVersion = 4;

// The version a file records (0 for a file that never recorded one).
int FileFormatOf(Connection& connection);

// A file of a newer format than this build's: its columns may mean what this build does
// not know, so it is neither converted nor opened. message() is the operator's text.
inline constexpr const char16_t* NewerFileFormatText =
    u"该数据库文件由更新版本的Talvex手机进销存软件写入，本版本无法打开，请使用新版本的软件！";
class NewerFileFormat final : public DataError
{
public:
    NewerFileFormat();
};

// Throws NewerFileFormat when the file records a format above this build's.
void RefuseNewerFile(Connection& connection);

// Brings a file of an older format to this one, once, in one transaction that also
// records the version; a file of this format is left as it is. The version is read again
// inside the transaction, so two starts at once convert the file once. Throws
// NewerFileFormat for a file of a newer format, else DataError; nothing is changed then.
// While a conversion runs, `progress` is told the share done (0 to 100) each time it
// grows, so that a long one can be shown as work going on; a file of this format tells it
// nothing.
using ConversionProgress = std::function<void(int percent)>;
void ConvertOlderFile(Connection& connection, const ConversionProgress& progress = {});
