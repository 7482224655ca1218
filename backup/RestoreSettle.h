#pragma once

#include "backup/SettleResult.h"

#include <QtCore/QString>

// What a stopped restore (RestoreRecord) left, read from its record and judged: finished
// when every target holds its restored file and it was not reported failed, undone
// otherwise.
namespace restoresettle
{

// Finishes or undoes the stopped restore whose record `folder` keeps. Nothing else in the
// folder is touched: every temporary a restore makes is named by its record. Where a backup
// or restore runs in the folder, nothing is touched at all.
SettleResult settleLeftovers(const QString& folder);

} // namespace restoresettle
