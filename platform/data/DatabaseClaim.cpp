#include "data/DatabaseClaim.h"

#include <QtCore/QFile>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

// The engine's lock bytes on every file: its pending byte, its reserved byte and the range
// readers lock, 512 bytes from 1 GiB (its lock-byte page, which holds no data). The claim's
// byte is the first one after them.
constexpr off_t kEngineLockStart = 0x40000000;
constexpr off_t kEngineLockBytes = 512;
constexpr off_t kEngineSharedStart = kEngineLockStart + 2;
constexpr off_t kEngineSharedBytes = 510;
constexpr off_t kClaimByte = kEngineLockStart + kEngineLockBytes;

using Key = std::pair<unsigned long long, unsigned long long>;

struct Holding {
    int handle = -1;
    int shared = 0;
    int alone = 0;
};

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

// A child made by fork is another program: its parent's claims are not its own (their
// locks stay with the parent's handles).
void forgetInChild()
{
    for (const auto& [key, holding] : holdings()) {
        ::close(holding.handle);
    }
    holdings().clear();
}

void watchForks()
{
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(nullptr, nullptr, &forgetInChild); });
}

enum class Locked { Yes, Busy, Unsupported };

// A lock of the handle's own opening of the file (not of the process), waiting up to
// `waitMs` for a conflicting one to go.
Locked lockRange(int handle, short type, off_t start, off_t length, int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        if (::fcntl(handle, F_OFD_SETLK, &lock) == 0) {
            return Locked::Yes;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) {
            return Locked::Unsupported;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return Locked::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Who holds the claim's byte against a claim alone.
DatabaseClaim::State holderOf(int handle)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kClaimByte;
    lock.l_len = 1;
    if (::fcntl(handle, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
        // Let go in between: said as a program's, the one a claim alone waits for.
        return DatabaseClaim::State::HeldByProgram;
    }
    return lock.l_type == F_WRLCK ? DatabaseClaim::State::HeldByTool
                                  : DatabaseClaim::State::HeldByProgram;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

DatabaseClaim::~DatabaseClaim()
{
    release();
}

DatabaseClaim::State DatabaseClaim::take(const QString& path, Kind kind, int waitMs)
{
    release();
    watchForks();
    const QByteArray file = QFile::encodeName(path);
    // A name given a new file while it was opened is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat named;
        if (::stat(file.constData(), &named) != 0) {
            return m_state = State::Unavailable;
        }
        const Key key(quint64(named.st_dev), quint64(named.st_ino));
        const short type = kind == Kind::Alone ? F_WRLCK : F_RDLCK;
        {
            const std::lock_guard guard(holdingsGuard());
            auto held = holdings().find(key);
            if (held != holdings().end()) {
                // No second handle: closing it would drop the engine's locks of this process.
                Holding& holding = held->second;
                if (kind == Kind::Alone && holding.alone == 0) {
                    const Locked locked = lockRange(holding.handle, F_WRLCK, kClaimByte, 1, waitMs);
                    if (locked == Locked::Busy) {
                        return m_state = holderOf(holding.handle);
                    }
                    if (locked == Locked::Unsupported) {
                        return m_state = State::Unavailable;
                    }
                }
                (kind == Kind::Alone ? holding.alone : holding.shared) += 1;
            } else {
                int handle = ::open(file.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
                if (handle < 0 && kind == Kind::Shared) {
                    handle = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
                }
                if (handle < 0) {
                    return m_state = State::Unavailable;
                }
                struct stat opened;
                if (::fstat(handle, &opened) != 0 || !sameFile(opened, named)) {
                    ::close(handle);
                    continue;
                }
                const Locked locked = lockRange(handle, type, kClaimByte, 1, waitMs);
                if (locked != Locked::Yes) {
                    const State state =
                        locked == Locked::Busy
                            ? (kind == Kind::Alone ? holderOf(handle) : State::HeldByTool)
                            : State::Unavailable;
                    ::close(handle);
                    return m_state = state;
                }
                holdings().emplace(key, Holding{handle, kind == Kind::Shared ? 1 : 0,
                                                kind == Kind::Alone ? 1 : 0});
            }
            m_kind = kind;
            m_device = key.first;
            m_inode = key.second;
            m_state = State::Held;
        }
        // The name still names the file claimed: what opens it now opens the claimed file.
        struct stat now;
        if (::stat(file.constData(), &now) == 0 && sameFile(now, named)) {
            return m_state;
        }
        release();
    }
    // The name kept changing under the claim: another program is replacing the file.
    release();
    return m_state = State::HeldByTool;
}

void DatabaseClaim::release()
{
    if (m_state != State::Held) {
        m_state = State::Unavailable;
        return;
    }
    letEnginesIn();
    m_state = State::Unavailable;
    const std::lock_guard guard(holdingsGuard());
    auto held = holdings().find(Key(m_device, m_inode));
    if (held == holdings().end()) {
        return; // a child's copy of its parent's claim
    }
    Holding& holding = held->second;
    (m_kind == Kind::Alone ? holding.alone : holding.shared) -= 1;
    if (holding.alone == 0 && holding.shared == 0) {
        // Closing the one handle lets the kernel drop its locks.
        ::close(holding.handle);
        holdings().erase(held);
    } else if (m_kind == Kind::Alone && holding.alone == 0) {
        lockRange(holding.handle, F_RDLCK, kClaimByte, 1, 0);
    }
}

bool DatabaseClaim::lockEngineBytes(short type, int waitMs)
{
    if (m_state != State::Held || m_kind != Kind::Alone) {
        return false;
    }
    int handle = -1;
    {
        const std::lock_guard guard(holdingsGuard());
        const auto held = holdings().find(Key(m_device, m_inode));
        if (held == holdings().end()) {
            return false;
        }
        handle = held->second.handle;
    }
    const off_t start = type == F_RDLCK ? kEngineSharedStart : kEngineLockStart;
    const off_t length = type == F_RDLCK ? kEngineSharedBytes : kEngineLockBytes;
    if (lockRange(handle, type, start, length, waitMs) != Locked::Yes) {
        return false;
    }
    m_engineBytes = true;
    return true;
}

bool DatabaseClaim::keepWritersOut()
{
    return lockEngineBytes(F_RDLCK, 0);
}

bool DatabaseClaim::keepEnginesOut(int waitMs)
{
    return lockEngineBytes(F_WRLCK, waitMs);
}

void DatabaseClaim::letEnginesIn()
{
    if (!m_engineBytes) {
        return;
    }
    m_engineBytes = false;
    const std::lock_guard guard(holdingsGuard());
    const auto held = holdings().find(Key(m_device, m_inode));
    if (held != holdings().end()) {
        lockRange(held->second.handle, F_UNLCK, kEngineLockStart, kEngineLockBytes, 0);
    }
}
