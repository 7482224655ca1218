#pragma once

#include "backup/SetRecord.h"

#include <QtCore/QDir>
#include <QtCore/QString>

// What a stopped backup (VolumeSet) left beside its volumes, read from its record and judged:
// finished or undone. A set that is not in is undone (every earlier volume back under its
// name, every new one gone); one that is in is finished. Once the swaps have begun, files
// are told by what they hold (size and digest), not by where they sit, so that a folder
// copied to another disk settles the same and a name never makes the clean-up take a file
// that is not the one the backup saw; where they match nothing the record knows, nothing is
// done. Records of the earlier form, with inodes alone, are settled by their inodes where
// the backup left them; in a copied folder, where no inode is the backup's, they are left
// alone.
namespace setsettle
{

// Finishes or undoes a stopped backup into `archive` (its first volume) from the record
// beside it. True when none is left. A record that cannot be read, names anything but
// this archive's own volumes and their parts, or whose files are not the ones it knows,
// is left as it is, with all it names: false, and `foreign` (when given) true;
// `inTheWay` (when given) names the file it names that holds what it does not know, if
// one does. A file that cannot be read leaves the record for the next time. A record of
// the program's own that does not say all the backup did (a line that was on the disk
// fails its check, or it ends before a swap its files show begun) is left as it is with
// all it names: false, and `damaged` (when given) true. Where a backup or restore runs
// in the archive's folder, nothing is touched: true.
bool settle(const QString& archive, bool* foreign = nullptr, QString* inTheWay = nullptr,
            bool* damaged = nullptr);
// settle() for each archive in `folder` that has a record there; `blocked` (when given)
// names the first record that is left.
bool settleFolder(const QString& folder, QString* blocked = nullptr, bool* foreign = nullptr,
                  QString* inTheWay = nullptr, bool* damaged = nullptr);
// On a further disk that a restore reads: only a set whose swaps began, or whose one volume
// is written whole with its tie, is settled, so that the volume under its name is the one a
// backup left there whole; a stopped backup's parts are left as they are otherwise. True
// when nothing stands in the way of reading; false where a record there cannot be read or
// settled. `unfinished` (when given): a stopped backup's record is left there.
bool settleForReading(const QString& archive, bool* unfinished = nullptr);

// A part or an earlier volume of `archive`'s volumes in its folder while no record is beside
// the archive (a stopped backup's, whose record is gone): the volumes under their names may
// be of two backups. Empty when there is none.
QString strayLeftover(const QString& archive);

// By inodes, as the backup that made `plan` left the files in `folder`: every earlier
// volume back under its name and every new one gone (undo), or every earlier volume the
// new set replaced gone (finish). Each step looks at what is there first, so that either
// can be run again after a stop, and before any swap too.
bool undoPlan(const QDir& folder, const SetPlan& plan);
bool finishPlan(const QDir& folder, const SetPlan& plan);

} // namespace setsettle
