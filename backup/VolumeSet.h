#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class RunLock;

// The names a backup gives its volumes and what it keeps beside them until they are in.
namespace volumeset
{

// Volume `number` of the archive whose first volume is `archive`: the first keeps the name,
// a further one has the extension replaced by the number's last three digits.
QString volumeName(const QString& archive, int number);
// "<volume>.savrel-part": a volume being written; once swapped in, the earlier volume it
// took the name from, until the set is in.
QString partName(const QString& volume);
// "<volume>.savrel-prev": the earlier volume, where the file system cannot swap two names.
QString previousName(const QString& volume);

} // namespace volumeset

// The volumes of one backup into one folder, replacing an earlier archive of that name whole
// or not at all. Each volume is written under its part name; once the last one is on the
// disk, they all take their names, and the earlier volumes that the new ones replaced, and
// the earlier archive's further volumes that the new set has no use for, go. A record
// beside the first volume ("<archive>.savrel-set", one JSON object a line, names relative
// to the folder) says, before each step, what the backup has made:
//   {"part": "x.002"}                              before the part of x.002 is made
//   {"volume": "x.002", "new": "<inode>", "size": "<bytes>", "digest": "<digest>",
//    "old": "<inode or 0>", "oldSize": "<bytes>", "oldDigest": "<digest or empty>"}
//                                                  each volume, then
//   {"stale": "x.004", "old": "<inode>", "size": "<bytes>", "digest": "<digest>"}
//                                                  each further earlier volume, then
//   {"swap": true}                                 on the disk before the first swap
//   {"in": true}                                   every volume in, on the disk
// A set that is not in is undone (every earlier volume back under its name, every new one
// gone); one that is in is finished. Once the swaps have begun, files are told by what
// they hold (size and digest), not by where they sit, so that a folder copied to another
// disk settles the same and a name never makes the clean-up take a file that is not the
// one the backup saw; where they match nothing the record knows, nothing is done. Records
// of the earlier form, with inodes alone, are settled by their inodes as before.
class VolumeSet final
{
public:
    static constexpr const char* kMark = ".savrel-set";

    // Finishes or undoes a stopped backup into `archive` (its first volume) from the record
    // beside it. True when none is left. A record that cannot be read, or names anything but
    // this archive's own volumes and their parts, is left as it is, with all it names: false,
    // and `foreign` (when given) true. Where a backup or restore runs in the archive's folder,
    // nothing is touched: true.
    static bool settle(const QString& archive, bool* foreign = nullptr);
    // settle() for each archive in `folder` that has a record there; `blocked` (when given)
    // names the first record that is left.
    static bool settleFolder(const QString& folder, QString* blocked = nullptr,
                             bool* foreign = nullptr);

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
    // Every part is written: they take their names. True when the new set is in; false
    // when the earlier archive is as it was, or the record says how to put it back.
    bool commit();
    // Before commit: removes the parts made and the record.
    bool drop();

    // What a file held when the backup looked: its size and digest.
    struct Content {
        qint64 size = -1; // -1: not known
        QByteArray digest;
        bool known() const { return size >= 0; }
        bool operator==(const Content&) const = default;
    };
    struct Volume {
        QString name; // relative to the folder
        quint64 newFile = 0;
        quint64 oldFile = 0; // 0: none was there
        Content newContent;
        Content oldContent; // not known when none was there
    };
    struct Plan {
        QStringList parts;
        std::vector<Volume> volumes;
        std::vector<Volume> stale; // oldFile and oldContent only
        bool swap = false;
        bool in = false;
        // Files told by their content; false for a record of the earlier form.
        bool byContent = false;
    };

private:
    bool appendSynced(const QByteArray& line);
    bool undo();
    bool removeRecord();

    QString m_archive;
    QString m_folder;
    bool m_replaceOthers = true;
    // Held from before the record is made; let go last.
    std::unique_ptr<RunLock> m_lock;
    QString m_recordPath;
    QFile m_record;
    Plan m_plan;
    bool m_settled = false;
};
