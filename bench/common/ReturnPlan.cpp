/*
 * Sizes and labels the lines of a return benchmark. Counts come from BenchSize, so a small run has
 * 24 lines and 8 added instead of 200 and 50. Predicates on a line's index choose its kind and
 * whether the modify removes it. EnterLines writes the first Lines() lines through a caller's
 * writer in one transaction; ChangeLines marks the removed lines in a second transaction and
 * writes the added ones.
 */
#include "ReturnPlan.h"

#include "BenchKit.h"

#include "data/Connection.h"

namespace ReturnPlan
{

int Lines()
{
    return BenchSize(200, 24);
}

int Added()
{
    return BenchSize(50, 8);
}

std::string CommitStep()
{
    return "commit, " + std::to_string(Lines()) + " lines";
}

std::string ModifyStep()
{
    // For a full run, removed is 200 / 4 = 50, giving "modify-save, 150 kept, 50 removed, 50
    // added"; IsRemoved picks 2 of every 8 indexes, which is the same 50.
    const int removed = Lines() / 4;
    return "modify-save, " + std::to_string(Lines() - removed) + " kept, " +
           std::to_string(removed) + " removed, " + std::to_string(Added()) + " added";
}

bool IsHandset(int i)
{
    // Handsets are the first half of the original lines and the first half of the added ones: in a
    // full run, indexes below 100 and 200 to 224.
    return i < Lines() / 2 || (i >= Lines() && i < Lines() + Added() / 2);
}

bool IsExchange(int i)
{
    return i % 2 == 0;
}

bool IsRemoved(int i)
{
    // Only original lines can be removed; added indexes start at Lines() and are never marked.
    return i < Lines() && i % 8 < 2;
}

QString ReturnedCode(int i)
{
    // The code is zero-padded by kind: index 7 gives RH000007 and index 150 gives RP0150.
    return IsHandset(i) ? QStringLiteral("RH%1").arg(i, 6, 10, QLatin1Char('0'))
                        : QStringLiteral("RP%1").arg(i, 4, 10, QLatin1Char('0'));
}

QString ExchangeCode(int i, QChar prefix)
{
    return IsHandset(i) ? QStringLiteral("%1H%2").arg(prefix).arg(i, 6, 10, QLatin1Char('0'))
                        : QStringLiteral("%1P%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0'));
}

void EnterLines(Connection& c, const LineWriter& line)
{
    Transaction t(c);
    for (int i = 0; i < Lines(); ++i) {
        line(c, i);
    }
    t.commit();
}

void ChangeLines(Connection& c, const QString& lineTable, const QString& number,
                 const LineWriter& line)
{
    Transaction t(c);
    for (int i = 0; i < Lines(); ++i) {
        if (IsRemoved(i)) {
            // Only a row of this document still marked 'yz' with the line's code changes, so
            // running it again marks nothing further.
            c.execute(
                QStringLiteral("UPDATE %1 SET bj = 'ds' WHERE dh = ? AND bj = 'yz' AND ch = ?")
                    .arg(lineTable),
                {number, ReturnedCode(i)});
        }
    }
    for (int i = Lines(); i < Lines() + Added(); ++i) {
        line(c, i);
    }
    t.commit();
}

} // namespace ReturnPlan
