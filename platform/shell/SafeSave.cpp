#include "shell/SafeSave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

// Bytes gathered before they go to the disk in one write.
constexpr qsizetype BufferSize = 64 * 1024;

qint64 roomForTests = -1;

// A temporary name short enough to stand beside a target of the longest name a disk
// holds, and hidden, as a save in progress is nothing the operator should open.
QByteArray temporaryNameIn(const QByteArray& folder)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + "/.~qs";
    for (int i = 0; i < 6; ++i) {
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    }
    return name;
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

    for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
        m_temporary = temporaryNameIn(folder);
        m_handle = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_handle < 0 && errno != EEXIST) {
            const int error = errno;
            m_temporary.clear();
            return failWith(error, Step::Create);
        }
    }
    if (m_handle < 0) {
        m_temporary.clear();
        return failWith(EEXIST, Step::Create);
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
    // The folder is not synced after the rename: the file was whole on the disk before it
    // took the name, so a stop at any moment leaves the old file or the new one, never a
    // cut one, and a print need not wait for the folder too.
    m_temporary.clear();
    m_committed = true;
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
        if (step == Step::Replace) {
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
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    m_buffer.clear();
}

void setSaveRoomForTests(qint64 bytes)
{
    roomForTests = bytes;
}
