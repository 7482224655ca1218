#pragma once

#include "backup/SetRecord.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

// What ties the volumes of one backup on disks of their own, where a disk of another backup
// can be offered at any prompt: beside each volume "<volume>.savrel-tie", one line naming
// the backup (new for each run), the volume's number, what the volume holds and what the
// first volume holds (size and digest):
//   {"backup": "<32 hex digits>", "volume": "2", "size": "<bytes>", "digest": "<digest>",
//    "firstSize": "<bytes>", "firstDigest": "<digest>"}
// The archive's own bytes stay as any reader of the format expects. A tie counts only for
// the volume whose content it names: one left beside a volume that was written over since
// ties nothing, and an archive without ties restores as it always did.
namespace volumetie
{

QString tieName(const QString& volume);

// A new backup's name: random, so that two backups of the same file are told apart.
QByteArray newBackupId();

// What stands under the tie's name of `volume`: nothing, a tie of this format (also one cut
// short by a stop, which ties nothing), or anything else (an operator's file, a link, a
// folder), which is never removed or replaced.
enum class TieAt { Nothing, Ours, Other };
TieAt tieAt(const QString& volume);

// Whether the tie beside `volume` is whole and names `content`, wherever that is now.
bool tiesContent(const QString& volume, const SetContent& content);

// Writes the tie of `volume`, complete under its name, as volume `number` of `backup` holding
// `own`, which need not be at the volume's name yet: a tie names a content, and ties only the
// volume that holds it. `first` is what the first volume holds; the first volume sets it. A
// tie of this format there is replaced; anything else is left, and nothing written (errno
// EEXIST). False when the tie is not on the disk.
bool write(const QString& volume, const QByteArray& backup, int number, const SetContent& own,
           SetContent& first);

// Removes the ties beside the volumes of `archive` (its first volume) in its folder: volumes
// written there as one set carry none, and an earlier backup's would name what is gone.
// Returns what stands under a tie's name there and is not a tie: left as it is.
QStringList dropTies(const QString& archive);

// What stands under a tie's name beside the volumes of `archive` in its folder and is not a
// tie (each volume's tie name on disks of their own only the first's): left as it is, and in
// the way of a backup there.
QStringList tiesInTheWay(const QString& archive, bool removableDisks);

// What a restore knows of the volumes it has taken, and whether a further one belongs.
class TieCheck
{
public:
    enum class Verdict {
        Take,   // shown to be the backup's next volume, or the archive has no ties
        Refuse, // another backup's, or not shown to be this one's: ask for the disk again
        Fail,   // tied to the backup after a volume was taken that was not: none can be sure
    };

    // Before the first volume's disk is let go. False when the volume, read whole a moment
    // ago, could not be read again to be measured: the restore cannot tell its disks apart.
    bool firstVolume(const QString& volume);
    // `volume`, there under its name, offered as volume `number`.
    Verdict further(const QString& volume, int number);

private:
    SetContent m_first;
    QByteArray m_backup; // empty: no volume taken is tied
    bool m_untiedTaken = false;
};

} // namespace volumetie
