#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// Every rights flag of the six rights tables, in stored column order. The rights
// editor draws its tree from it, the main window's routes name their flags from it,
// and the schema takes the rights tables' flag columns from it.

enum class RightLevel { Module, Function, Operation };

struct RightFlag {
    QString table;  // yhsz, yhsz2 .. yhsz6
    QString column; // the flag column
    RightLevel level = RightLevel::Operation;
    QString caption; // the check box text of the rights editor
    QString parent;  // column of the parent flag; empty for the module flag
    QString form;    // function: the form it opens; operation: the form holding the button
    QString control; // module: its navigation button; operation: the guarded button
    QString guards;  // what the flag opens or enables, in words
    bool isRead() const { return level != RightLevel::Operation || !control.isEmpty(); }
};

// Two flags of one table that always hold the same value.
struct CoupledPair {
    QString table;
    QString first;
    QString second;
};

// The flag texts.
inline constexpr char RightGranted[] = "1";
inline constexpr char RightDenied[] = "2";

// The six rights tables in the order of their modules: yhsz (基本管理) .. yhsz6 (系统管理).
const QStringList& RightsTables();
// The module captions in the same order: 基本管理 采购管理 销售管理 仓库管理 帐务管理 系统管理.
const QStringList& ModuleCaptions();
// Caption of a table's module; empty for a table that is not a rights table.
QString ModuleCaption(const QString& table);

// All 168 flags, table by table, each table in stored column order.
const std::vector<RightFlag>& AllRightFlags();
// The flags of one table in stored column order (empty for an unknown table).
std::vector<const RightFlag*> FlagsOfTable(const QString& table);
// The flag column names of one table in stored column order.
QStringList FlagColumns(const QString& table);
// nullptr when the table has no such flag.
const RightFlag* FindRightFlag(const QString& table, const QString& column);
// The module flag of a table (jbgl, cggl, ...); nullptr for an unknown table.
const RightFlag* ModuleFlag(const QString& table);
// The flags directly under a flag (functions of a module, operations of a function),
// in stored column order.
std::vector<const RightFlag*> ChildrenOf(const QString& table, const QString& column);
// The operation flags a form applies when it is shown, in stored column order, only
// those that guard a button (the unread partners of the coupled pairs are left out).
std::vector<const RightFlag*> OperationFlagsOfForm(const QString& form);

// ygz/ygt, ygg/ygb, spz/spt, spg/spb (yhsz) and yhszz/yhszt, yhszg/yhszb (yhsz6).
const std::vector<CoupledPair>& CoupledPairs();
// The coupled partner of a flag, or an empty text when it has none.
QString CoupledPartner(const QString& table, const QString& column);
