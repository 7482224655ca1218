#pragma once

#include "backup/RestoreRecord.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// The steps a restore and the settle of a stopped one share: the names of what a restore
// makes, the lines of its record, and the moves that put every target back or finish it.
namespace restoresteps
{

inline const QLatin1String kStagedMark(".savrel-new-");
inline const QLatin1String kAsideMark(".savrel-old-");
// The journals a restore moves aside with their database.
inline const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool removeIfPresent(const QString& path);
// Whether `name` is `base` with `mark` and a random part exactly as leftovers:: makes it.
bool hasForm(const QString& name, const QString& base, QLatin1String mark);
QString parentOf(const QString& path);

// Last target first: every target as it was, each step after a look at what is there, so
// that an undo stopped half-way can be run again.
bool undoTargets(const std::vector<RestoreTarget>& targets);
bool removeAsides(const std::vector<RestoreTarget>& targets);
bool removeTemporaries(const QStringList& staged);
// Deepest first, each only when empty; `keep` (the record's own folder) is left for last.
void removeFolders(const QStringList& folders, const QString& keep = QString());
// The folders whose names an undo changed, so that the changes are on the disk.
bool syncFolders(const QString& recordFolder, const std::vector<RestoreTarget>& targets,
                 const QStringList& staged, const QStringList& folders);

// The record's lines.
QJsonObject plannedLine();
QJsonObject doneLine();
QJsonObject failedLine();
// The line of `object` in a record checked with `salt`; the earlier form without one.
QByteArray recordLine(const QJsonObject& object, const QByteArray& salt);
// A record's first line: its salt alone, on the disk before anything is noted.
QByteArray firstLine(const QByteArray& salt);
qsizetype firstLineLength();

} // namespace restoresteps
