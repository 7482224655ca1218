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
// the first volume (see SetRecord) says, before each step, what the backup has made, so that
// a backup stopped at any step is settled (see setsettle) to the earlier archive or the new.
class VolumeSet final
{
public:
    static constexpr const char* kMark = SetRecord::kMark;
    using Content = SetContent;
    using Volume = SetVolume;
    using Plan = SetPlan;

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
