#pragma once

#include "backup/SetRecord.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class RunLock;

// What a backup keeps beside its volumes until they are in.
namespace volumeset
{

// "<volume>.savrel-part": a volume being written; once swapped in, the earlier volume it
// took the name from, until the set is in.
QString partName(const QString& volume);
// "<volume>.savrel-prev": the earlier volume, where the file system cannot swap two names.
QString previousName(const QString& volume);

} // namespace volumeset

// The volumes of one backup into one folder, replacing an earlier archive of that name whole
// or not at all. Each volume is written under its part name; once the last one is on the
// disk, they all take their names, and the earlier volumes that the new ones replaced, and
// the earlier archive's further volumes that the new set has no use for, go. A record beside
// the first volume (see SetRecord) says, before each step, what the backup has made.
// A set that is not in is undone (every earlier volume back under its name, every new one
// gone); one that is in is finished. Once the swaps have begun, files are told by what
// they hold (size and digest), not by where they sit, so that a folder copied to another
// disk settles the same and a name never makes the clean-up take a file that is not the
// one the backup saw; where they match nothing the record knows, nothing is done. Records
// of the earlier form, with inodes alone, are settled by their inodes where the backup
// left them; in a copied folder, where no inode is the backup's, they are left alone.
class VolumeSet final
{
public:
    static constexpr const char* kMark = SetRecord::kMark;
    using Content = SetContent;
    using Volume = SetVolume;
    using Plan = SetPlan;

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
    static bool settle(const QString& archive, bool* foreign = nullptr, QString* inTheWay = nullptr,
                       bool* damaged = nullptr);
    // settle() for each archive in `folder` that has a record there; `blocked` (when given)
    // names the first record that is left.
    static bool settleFolder(const QString& folder, QString* blocked = nullptr,
                             bool* foreign = nullptr, QString* inTheWay = nullptr,
                             bool* damaged = nullptr);
    // On a further disk that a restore reads: only a set whose swaps began is settled, so
    // that the volume under its name is the one a backup left there whole; a stopped
    // backup's parts are left as they are. True when nothing stands in the way of reading;
    // false where a record there cannot be read or settled. `unfinished` (when given): a
    // stopped backup's record is left there.
    static bool settleForReading(const QString& archive, bool* unfinished = nullptr);
    // What stood in the way of the last createPart(): a file under a name the backup needs.
    const QString& inTheWay() const { return m_inTheWay; }
    // The tie of the part made last is about to be written: said in the record first.
    bool noteTie();

    // The set of the archive whose first volume is `archive`. `replaceOthers`: the earlier
    // archive's further volumes that the new set does not replace go with it; false where
    // each volume is on a disk of its own.
    VolumeSet(const QString& archive, bool replaceOthers);
    // An unfinished set is dropped.
    ~VolumeSet();
    VolumeSet(const VolumeSet&) = delete;
    VolumeSet& operator=(const VolumeSet&) = delete;

    // Makes the part of volume `number` as a new regular file, named in the record first,
    // and returns its write handle; -1 when it cannot (a part there already is never taken).
    int createPart(int number);
    // The part made last will hold `content` once its next piece is written: said in the
    // record, on the disk, before the piece is, so that a part is only ever taken for this
    // backup's by what the record said it would hold. False when it cannot say so.
    bool notePiece(const Content& content);
    // The part made last is written whole and holds `content`, as the record said last.
    bool noteWhole(const Content& content);
    // Every part is written and noted (one at least): they take their names. True when the new set
    // is in; false when the earlier archive is as it was, or the record says how to put it back.
    bool commit();
    // Before commit: removes the parts made and the record.
    bool drop();

private:
    // The steps of commit(), each false when the set is to be undone.
    bool lookAtEarlierVolumes();
    bool collectStale();
    bool measure();
    bool writePlan();
    bool swapVolumes();
    bool markIn();
    bool undo();
    bool removeRecord();

    QString m_archive;
    QString m_folder;
    bool m_replaceOthers = true;
    // Held from before the record is made; let go last.
    std::unique_ptr<RunLock> m_lock;
    SetRecord m_record;
    Plan m_plan;
    // What the record said last of the part made last.
    Content m_partSaid;
    QString m_inTheWay;
    bool m_settled = false;
};
