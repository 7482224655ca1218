#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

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

// One target of a restore: the restored bytes in `staged` take the name `target`; the file
// that had the name, and its -journal/-wal/-shm, are moved aside first.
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
// or restores. The record lists the temporaries and folders before they are made, then the
// whole plan, on the disk before the first rename; a restore is over once every target
// holds its restored file, and the record says so before the old files are removed.
class RestoreRecord final
{
public:
    static constexpr const char* kFileName = ".savrel-restore";

    // Finishes or undoes the stopped restore whose record `folder` keeps, then removes the
    // temporaries stopped restores and backups left in `folder`. False when a stopped
    // restore could not be settled; its record stays for the next try.
    static bool settleLeftovers(const QString& folder);

    // The record is kept in `folder`, the restore's destination; it is made, and the folder
    // with it, by the first note.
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

    // The folders noted, outermost first.
    const QStringList& madeFolders() const { return m_folders; }

    // Moves the renames back: every target as it was. Then drops what was made.
    bool undo();
    // Removes the old files moved aside and the record.
    bool finish();
    // Before any rename: removes the temporaries, the folders made and the record.
    bool drop();

private:
    bool append(const QByteArray& line);
    bool removeRecord();

    QString m_folder;
    QFile m_file;
    QStringList m_staged;
    QStringList m_folders;
    std::vector<RestoreTarget> m_targets;
};
