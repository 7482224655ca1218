#pragma once

#include <QtCore/QString>

// One backup or restore at a time in a folder: each holds an exclusive lock on the folders
// it works in (beside the archive, and the destination of a restore) for its whole run, and
// every settle of what a stopped run left there first takes the same lock, so that it never
// acts on the record of a run that is still going. The lock is the kernel's own on the
// folder itself, so it goes with the process, a kill too, and nothing stands in the folder
// for it. It is taken before a record is made and let go after the record is gone.
//
// Within one process the lock of a folder is shared: a run that holds it may take it again
// (its own settle, the record it makes), and it is let go when the last holder ends.
class RunLock final
{
public:
    enum class State {
        // This process holds the lock.
        Held,
        // Another process holds it: a backup or restore is running there.
        Busy,
        // The file system keeps no such locks (or the folder cannot be opened for one): the
        // run goes on as it would alone.
        Unavailable,
    };

    // Takes the lock of `folder` without waiting; a folder that is not there yet is stood for
    // by its nearest parent that is. An empty `folder` takes nothing.
    explicit RunLock(const QString& folder);
    // Both folders, or neither: held only when the second is free too. The same folder
    // twice is one lock.
    RunLock(const QString& folder, const QString& other);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    State state() const { return m_state; }
    // Another backup or restore holds one of the folders.
    bool busy() const { return m_state == State::Busy; }

private:
    void take(const QString& folder);
    void release();

    State m_state = State::Unavailable;
    // The folders this lock holds, by their file system and inode; 0 = none.
    unsigned long long m_device[2] = {0, 0};
    unsigned long long m_inode[2] = {0, 0};
    int m_count = 0;
};
