#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace
{

using Key = std::pair<unsigned long long, unsigned long long>;

struct Holding {
    int handle = -1;
    int holders = 0;
};

// The folder locks this process holds. A second open of a folder would be a lock of its
// own, refused by the first; so each folder is opened and locked once, and shared.
std::map<Key, Holding>& holdings()
{
    static std::map<Key, Holding> held;
    return held;
}

std::mutex& holdingsGuard()
{
    static std::mutex guard;
    return guard;
}

// `folder`, or where it is not there yet the nearest parent that is.
QString existingFolder(const QString& folder)
{
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        struct stat info;
        if (::stat(QFile::encodeName(at).constData(), &info) == 0 ||
            (errno != ENOENT && errno != ENOTDIR)) {
            return at;
        }
        const QString parent = QFileInfo(at).path();
        if (parent == at) {
            return at;
        }
        at = parent;
    }
}

} // namespace

RunLock::RunLock(const QString& folder)
{
    take(folder);
}

RunLock::RunLock(const QString& folder, const QString& other)
{
    take(folder);
    if (m_state != State::Busy) {
        take(other);
    }
}

RunLock::~RunLock()
{
    release();
}

void RunLock::take(const QString& folder)
{
    if (folder.isEmpty()) {
        return;
    }
    const int handle = ::open(QFile::encodeName(existingFolder(folder)).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        ::close(handle);
        return;
    }
    const Key key(quint64(info.st_dev), quint64(info.st_ino));
    for (int i = 0; i < m_count; ++i) {
        if (Key(m_device[i], m_inode[i]) == key) {
            ::close(handle);
            return; // the same folder twice
        }
    }
    {
        const std::lock_guard guard(holdingsGuard());
        auto held = holdings().find(key);
        if (held != holdings().end()) {
            ::close(handle);
            ++held->second.holders;
        } else {
            int locked = -1;
            do {
                locked = ::flock(handle, LOCK_EX | LOCK_NB);
            } while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                const bool busy = errno == EWOULDBLOCK;
                ::close(handle);
                if (!busy) {
                    return;
                }
                m_state = State::Busy;
            } else {
                holdings().emplace(key, Holding{handle, 1});
            }
        }
    }
    if (m_state == State::Busy) {
        // What this lock took already is let go: both folders, or neither.
        release();
        return;
    }
    m_device[m_count] = key.first;
    m_inode[m_count] = key.second;
    ++m_count;
    m_state = State::Held;
}

void RunLock::release()
{
    const std::lock_guard guard(holdingsGuard());
    for (int i = 0; i < m_count; ++i) {
        auto held = holdings().find(Key(m_device[i], m_inode[i]));
        if (held != holdings().end() && --held->second.holders == 0) {
            // Closing the one handle lets the kernel drop the lock.
            ::close(held->second.handle);
            holdings().erase(held);
        }
    }
    m_count = 0;
}
