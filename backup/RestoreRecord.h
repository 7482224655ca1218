#pragma once

#include "backup/SettleResult.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

// The names of what a restore or a backup makes beside the files it works on, so that a
// later run knows them for its own.
namespace leftovers
{

// "<target>.savrel-new-<random>": a restored file's bytes before it takes its name.
QString stagedName(const QString& target);
// "<live>.savrel-old-<random>": a live file moved out of the way of the restored one.
QString asideName(const QString& live);

} // namespace leftovers

// One target of a restore: the restored bytes in `staged` take the name `target` in one
// rename; the file that had the name is kept by a second name (`aside`, a hard link; moved
// there where the file system has none), and its -journal/-wal/-shm are moved aside, first.
struct RestoreTarget {
    struct Moved {
        QString live;
        QString aside;
    };
    QString target;
    QString staged;
    QString aside; // empty when the target was not there
    std::vector<Moved> companions;
};

// What a restore does to the live files, written to a record file before each step, so
// that a restore stopped at any point is finished or undone the next time the tool starts
// or restores (see restoresettle). The record lists the temporaries and folders before they are
// made, then the whole plan, on the disk before the first rename; a restore is over once every
// target holds its restored file, and the record says so before the old files are removed. One that
// failed says so before it is undone, and is never finished later.
//
// The record lies in the folder it settles and names only paths inside it, none through a
// link; every temporary and aside has the exact form leftovers:: gives it. A record that
// names anything else, or holds any line but its last (which a stop may cut short) that is
// not exactly one this program writes, is not this program's and is left alone. Each line
// carries its own check: a note is on the disk before what it names is made, so a line
// that fails its check is the append a power cut stopped and is dropped with all after it;
// one that fails before a line written after it was on the disk leaves the record damaged.
class RestoreRecord final
{
public:
    static constexpr const char* kFileName = ".savrel-restore";

    // The record is kept in `folder`, the restore's destination; it is made, and the folder
    // with it, by the first note. An empty `folder`: a record in each folder that holds a
    // target (or the nearest one that is there, for the folders the restore makes), each
    // settled before the first note in it. Each record's folder is locked (RunLock) from
    // before its record is made; a note fails where another run holds it.
    explicit RestoreRecord(const QString& folder);
    ~RestoreRecord();
    RestoreRecord(const RestoreRecord&) = delete;
    RestoreRecord& operator=(const RestoreRecord&) = delete;

    // Before a temporary or a folder is made; the first note makes the record.
    bool noteStaged(const QString& path);
    bool noteFolder(const QString& path);
    // The targets in order, on the disk with the record's name, before the first rename.
    bool notePlan(const std::vector<RestoreTarget>& targets);
    // Every target in place and on the disk: from now on the restore is only finished.
    // False when that could not be recorded; `undoable` then says whether the record still
    // reads as not over, so that undo() is sound.
    bool noteDone(bool& undoable);
    // The restore is reported failed: from now on it is only undone. False when the record
    // could not say so.
    bool noteFailed();

    // The folders noted, outermost first.
    QStringList madeFolders() const;
    // What stood in the way of a record when an empty destination needed one.
    const SettleResult& blocked() const { return m_blocked; }

    // Moves the renames back: every target as it was. Then drops what was made.
    bool undo();
    // Removes the old files moved aside and the record.
    bool finish();
    // Before any rename: removes the temporaries, the folders made and the record.
    bool drop();

private:
    struct Sheet;

    // The record that names `path`; null when its folder holds a record in the way.
    Sheet* sheetFor(const QString& path);

    QString m_folder;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    SettleResult m_blocked;
};
