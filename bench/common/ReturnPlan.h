#pragma once

#include <QtCore/QString>

#include <functional>
#include <string>

class Connection;

// The return benchmarks' document, the same for purchase and sales returns: 200 lines
// (24 in a small run), the first half handsets, every other line an exchange; the
// modify-save removes an exchange and a plain return of every eight and adds 50 lines
// (8), the first half handsets.
namespace ReturnPlan
{
int Lines();
int Added();
// The steps' names, with the document's size.
std::string CommitStep();
std::string ModifyStep();

bool IsHandset(int i);
bool IsExchange(int i);
bool IsRemoved(int i);
// The returned goods' codes, and those of the goods the exchanges take (`prefix` tells
// the kinds' goods apart in the outcome).
QString ReturnedCode(int i);
QString ExchangeCode(int i, QChar prefix);

// Line i of the return as its line form writes it, marked "dz".
using LineWriter = std::function<void(Connection&, int)>;
// The committed lines, as the line form enters them (after start-up, which clears lines
// left over).
void EnterLines(Connection& c, const LineWriter& line);
// What the editor did before 保存单据: the removed lines marked "ds", the added lines
// entered.
void ChangeLines(Connection& c, const QString& lineTable, const QString& number,
                 const LineWriter& line);
} // namespace ReturnPlan
