#include "shell/SafeSave.h"

#include "disk/FolderSync.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

// Bytes gathered before they go to the disk in one write.
constexpr qsizetype BufferSize = 64 * 1024;

qint64 roomForTests = -1;

// A save's temporary file is named ".~qs", eight random letters and two letters that check
// them: short enough to stand beside a target of the longest name a disk holds, hidden, as
// a save in progress is nothing the operator should open, and of a shape a name the
// operator gave a file of their own hardly ever has, so that what a sweep takes for a
// save's leftover is one.
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int LetterCount = int(sizeof Letters - 1);
constexpr char TemporaryPrefix[] = ".~qs";
constexpr std::size_t PrefixLength = sizeof TemporaryPrefix - 1;
constexpr std::size_t RandomLength = 8;
constexpr std::size_t TemporaryLength = PrefixLength + RandomLength + 2;

// The two letters that close a temporary name of these random letters.
std::array<char, 2> checkOf(const char* random)
{
    quint32 hash = 2166136261u;
    for (std::size_t i = 0; i < RandomLength; ++i) {
        hash = (hash ^ quint8(random[i])) * 16777619u;
    }
    return {Letters[hash % LetterCount], Letters[hash / LetterCount % LetterCount]};
}

QByteArray temporaryName()
{
    QByteArray name(TemporaryPrefix);
    for (std::size_t i = 0; i < RandomLength; ++i) {
        name += Letters[QRandomGenerator::global()->bounded(LetterCount)];
    }
    const std::array<char, 2> check = checkOf(name.constData() + PrefixLength);
    return name + check[0] + check[1];
}

bool isTemporaryName(const char* name)
{
    if (std::strlen(name) != TemporaryLength ||
        std::strncmp(name, TemporaryPrefix, PrefixLength) != 0) {
        return false;
    }
    const char* random = name + PrefixLength;
    for (std::size_t i = 0; i < RandomLength + 2; ++i) {
        if (std::strchr(Letters, random[i]) == nullptr) {
            return false;
        }
    }
    const std::array<char, 2> check = checkOf(random);
    return random[RandomLength] == check[0] && random[RandomLength + 1] == check[1];
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// A save holds a lock on its temporary file for as long as the file is its own; the
// kernel lets it go when the process dies however it dies. The lock is taken on a file
// that was just made: a sweep may have taken it in that instant, and then the file is
// the sweep's to remove. False when the file is no longer this save's. A disk that keeps
// no locks saves all the same (and is never swept).
bool holdLock(int handle, const QByteArray& name)
{
    int locked = -1;
    do {
        locked = ::flock(handle, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        return errno != EWOULDBLOCK;
    }
    struct stat opened {
    };
    struct stat named {
    };
    return ::fstat(handle, &opened) == 0 && ::lstat(name.constData(), &named) == 0 &&
           sameFile(opened, named);
}

// Removes from the folder the temporary file of a save that is gone (killed part-way, or
// stopped by a power loss): a plain file of a temporary name whose lock no save holds.
// What cannot be looked at or removed stays as it is: it is no reason to refuse a save.
void sweepLeftovers(const QByteArray& folder)
{
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return;
    }
    std::vector<QByteArray> found;
    const int listing = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries)) {
            if (isTemporaryName(entry->d_name)) {
                found.emplace_back(entry->d_name);
            }
        }
        ::closedir(entries);
    } else if (listing >= 0) {
        ::close(listing);
    }
    for (const QByteArray& name : found) {
        struct stat named {
        };
        if (::fstatat(directory, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(named.st_mode)) {
            continue; // only a plain file is opened, never a device or a pipe
        }
        // Opened to write, as some network disks lock only such a file; nothing is written.
        const int file = ::openat(directory, name.constData(),
                                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) {
            continue;
        }
        struct stat opened {
        };
        // Once locked, the name must still be the file's: another sweep may have removed
        // it and a new save taken the name.
        if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(file, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(directory, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named)) {
            ::unlinkat(directory, name.constData(), 0);
        }
        ::close(file);
    }
    ::close(directory);
}

ssize_t writeSome(int handle, const char* data, std::size_t size)
{
    if (roomForTests >= 0) {
        if (roomForTests == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min(size, std::size_t(roomForTests));
    }
    const ssize_t written = ::write(handle, data, size);
    if (written > 0 && roomForTests >= 0) {
        roomForTests -= written;
    }
    return written;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

SafeSave::SafeSave(const QString& path) : m_given(path), m_target(path) {}

SafeSave::~SafeSave()
{
    removeTemporary();
}

bool SafeSave::open()
{
    if (m_given.isEmpty()) {
        return fail(QStringLiteral("没有给出文件名"));
    }
    QFileInfo target(m_given);
    // A link of that name keeps pointing where it did: the file it points to is replaced.
    if (target.isSymLink()) {
        target = QFileInfo(target.exists() ? target.canonicalFilePath() : target.symLinkTarget());
    }
    m_target = target.absoluteFilePath();
    m_folder = target.absolutePath();
    const QByteArray folder = QFile::encodeName(m_folder);
    const QByteArray file = QFile::encodeName(m_target);

    struct stat seen {
    };
    if (::stat(folder.constData(), &seen) != 0) {
        return failWith(errno, Step::Reach);
    }
    if (!S_ISDIR(seen.st_mode)) {
        return fail(QStringLiteral("“%1”不是文件夹").arg(native(m_folder)));
    }
    const long longestName = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype nameBytes = QFile::encodeName(target.fileName()).size();
    if (longestName > 0 && nameBytes > longestName) {
        return fail(QStringLiteral("文件名太长：有 %1 个字节，这个磁盘上的文件名最多 %2 个字节")
                        .arg(nameBytes)
                        .arg(longestName));
    }
    mode_t oldMode = 0;
    if (::stat(file.constData(), &seen) == 0) {
        if (S_ISDIR(seen.st_mode)) {
            return fail(QStringLiteral("“%1”是一个文件夹，不能存为文件").arg(target.fileName()));
        }
        m_nameHeld = true;
        m_oldFile = S_ISREG(seen.st_mode);
        oldMode = seen.st_mode & 07777;
        // A file the operator may not change is not replaced behind its back either.
        const int probe = ::open(file.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0) {
            ::close(probe);
        } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return failWith(errno, Step::Replace);
        }
    }

    sweepLeftovers(folder);

    for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
        m_temporary = folder + '/' + temporaryName();
        m_handle = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_handle < 0 && errno != EEXIST) {
            const int error = errno;
            m_temporary.clear();
            return failWith(error, Step::Create);
        }
        if (m_handle >= 0 && !holdLock(m_handle, m_temporary)) {
            ::close(m_handle);
            m_handle = -1;
        }
    }
    if (m_handle < 0) {
        m_temporary.clear();
        return failWith(EEXIST, Step::Create);
    }
    // The lock lives on a handle of its own, so that the file is closed (and what a
    // network disk says at the close is heard) before it takes the target's name, while
    // no sweep may take it yet.
    m_lock = ::fcntl(m_handle, F_DUPFD_CLOEXEC, 0);
    if (m_lock < 0) {
        return failWith(errno, Step::Create);
    }
    // The new file keeps the old one's permissions, as an edit of it would.
    if (m_oldFile) {
        ::fchmod(m_handle, oldMode);
    }
    m_buffer.reserve(BufferSize);
    return true;
}

bool SafeSave::write(const char* data, qint64 size)
{
    if (m_handle < 0 || !m_failure.isEmpty()) {
        return false;
    }
    m_buffer.append(data, size);
    return m_buffer.size() < BufferSize || flushBuffer();
}

bool SafeSave::flushBuffer()
{
    const char* data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = writeSome(m_handle, data, std::size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return failWith(written < 0 ? errno : EIO, Step::Write);
        }
        data += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

bool SafeSave::commit()
{
    if (m_handle < 0 || !m_failure.isEmpty() || !flushBuffer()) {
        return false;
    }
    // Some file systems keep the last word on a full disk until the sync or the close.
    if (::fsync(m_handle) != 0 && errno != EINVAL) {
        return failWith(errno, Step::Write);
    }
    const int handle = m_handle;
    m_handle = -1;
    if (::close(handle) != 0 && errno != EINTR) {
        return failWith(errno, Step::Write);
    }
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) {
        return failWith(errno, Step::Replace);
    }
    m_temporary.clear();
    // From here the name is the new file's, though until the folder is on the disk a power
    // loss may still give the name back to the old file, or to none.
    m_committed = true;
    const int lock = std::exchange(m_lock, -1);
    const int error = SyncFolder(QFile::encodeName(m_folder).constData(), lock);
    ::close(lock);
    if (error != 0) {
        return failWith(error, Step::Write);
    }
    return true;
}

QString SafeSave::failureMessage(const QString& kind, const QString& why) const
{
    QString words = QStringLiteral("%1“%2”未能保存：%3。")
                        .arg(kind, native(m_given), why.isEmpty() ? m_failure : why);
    if (keptOldFile()) {
        words += QStringLiteral("原有的文件保持不变。");
    }
    return words;
}

bool SafeSave::writtenByName(int error)
{
    if (m_handle < 0 || !m_failure.isEmpty()) {
        return false;
    }
    if (error != 0) {
        return failWith(error, Step::Write);
    }
    if (roomForTests >= 0) {
        struct stat written {
        };
        if (::fstat(m_handle, &written) != 0) {
            return failWith(errno, Step::Write);
        }
        if (written.st_size > roomForTests) {
            roomForTests = 0;
            return failWith(ENOSPC, Step::Write);
        }
        roomForTests -= written.st_size;
    }
    return true;
}

void SafeSave::cancel()
{
    removeTemporary();
}

bool SafeSave::fail(const QString& why)
{
    if (m_failure.isEmpty()) {
        m_failure = why;
    }
    removeTemporary();
    return false;
}

bool SafeSave::failWith(int error, Step step)
{
    const QString folder = native(m_folder);
    const QString name = QFileInfo(m_target).fileName();
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return fail(QStringLiteral("文件夹“%1”不存在").arg(folder));
    case ENOSPC: {
        // A disk can run out of room for new files while it still has room for bytes.
        struct statvfs disk {
        };
        if (step == Step::Create &&
            ::statvfs(QFile::encodeName(m_folder).constData(), &disk) == 0 && disk.f_files > 0 &&
            disk.f_favail == 0) {
            return fail(QStringLiteral("文件夹“%1”所在的磁盘已放不下更多的文件（文件个数已到上限）")
                            .arg(folder));
        }
        return fail(QStringLiteral("文件夹“%1”所在的磁盘已满").arg(folder));
    }
    case EDQUOT:
        return fail(QStringLiteral("您在文件夹“%1”所在磁盘上的空间配额已用完").arg(folder));
    case EROFS:
        return fail(QStringLiteral("文件夹“%1”所在的磁盘只能读，不能写入").arg(folder));
    case EACCES:
    case EPERM:
        if (step == Step::Reach) {
            return fail(QStringLiteral("没有进入文件夹“%1”的权限").arg(folder));
        }
        // A refusal to take the new file's name where no file had it is the folder's.
        if (step == Step::Replace && m_nameHeld) {
            return fail(QStringLiteral("没有改写文件“%1”的权限").arg(name));
        }
        return fail(QStringLiteral("没有在文件夹“%1”中写入文件的权限").arg(folder));
    case EISDIR:
        return fail(QStringLiteral("“%1”是一个文件夹，不能存为文件").arg(name));
    case ENAMETOOLONG:
        return fail(QStringLiteral("文件的路径太长"));
    case EFBIG:
        return fail(QStringLiteral("文件超出了这个磁盘上一个文件的最大长度"));
    case EIO:
        return fail(QStringLiteral("文件夹“%1”所在的磁盘读写出错").arg(folder));
    default:
        return fail(QStringLiteral("写入文件时出错（%1）")
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
}

void SafeSave::removeTemporary()
{
    if (m_handle >= 0) {
        ::close(m_handle);
        m_handle = -1;
    }
    // Removed while still locked, so that no sweep meanwhile takes the name for its own.
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    if (m_lock >= 0) {
        ::close(std::exchange(m_lock, -1));
    }
    m_buffer.clear();
}

void setSaveRoomForTests(qint64 bytes)
{
    roomForTests = bytes;
}
