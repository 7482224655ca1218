/*
 * Decides whether a path lies on a floppy disk and whether a disk is mounted in the drive's
 * folder. Both functions work from the nearest folder of the path that exists and test it against
 * the drive folder, both as written and with links resolved. After that, onFloppyDisk checks the
 * device's major number and the file system's size. diskInDrive instead asks an installed probe,
 * or compares the device ids of the drive folder and its parent.
 */
#include "backup/FloppyDrive.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <utility>

namespace floppydrive
{

namespace
{

// The block devices of the built-in floppy drives.
constexpr unsigned kFloppyMajor = 2;

bool within(const QString& path, const QString& folder)
{
    // The added slash keeps "/media/fd" from matching "/media/fd2"; an empty folder matches
    // nothing.
    return !folder.isEmpty() &&
           (path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/'));
}

// The nearest folder of `path` that is there: the file itself may not be yet.
QString nearestFolder(const QString& path)
{
    QString at = QFileInfo(path).absolutePath();
    while (!QFileInfo(at).isDir()) {
        const QString parent = QFileInfo(at).path();
        // At the root, path() returns the same string, so the loop ends there even when no folder
        // is found.
        if (parent == at) {
            break;
        }
        at = parent;
    }
    return at;
}

DiskProbe& probe()
{
    // A function-local static shared by both functions; it stays empty until setDiskProbe installs
    // one.
    static DiskProbe installed;
    return installed;
}

} // namespace

void setDiskProbe(DiskProbe installed)
{
    probe() = std::move(installed);
}

bool diskInDrive(const QString& path, const QString& driveFolder)
{
    if (driveFolder.isEmpty()) {
        return true;
    }
    const QString drive = QDir::cleanPath(QFileInfo(driveFolder).absoluteFilePath());
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = nearestFolder(absolute);
    if (!within(absolute, drive) &&
        !within(QFileInfo(folder).canonicalFilePath(), QFileInfo(drive).canonicalFilePath())) {
        // A path outside the drive folder needs no disk in the drive.
        return true;
    }
    if (probe()) {
        return probe()(drive);
    }
    struct stat at;
    struct stat parent;
    const QByteArray native = QFile::encodeName(drive);
    const QByteArray above = QFile::encodeName(QFileInfo(drive).absolutePath());
    // A mounted disk shows as a device id that differs from the parent folder's; if either stat
    // fails, no disk is taken to be there.
    return ::stat(native.constData(), &at) == 0 && ::stat(above.constData(), &parent) == 0 &&
           at.st_dev != parent.st_dev;
}

bool onFloppyDisk(const QString& path, const QString& driveFolder)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = nearestFolder(absolute);
    if (!driveFolder.isEmpty()) {
        const QString drive = QDir::cleanPath(QFileInfo(driveFolder).absoluteFilePath());
        // Either way round a link: the path as chosen, or where it leads.
        if (within(absolute, drive) ||
            within(QFileInfo(folder).canonicalFilePath(), QFileInfo(drive).canonicalFilePath())) {
            return true;
        }
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat info;
    if (::stat(native.constData(), &info) == 0 && major(info.st_dev) == kFloppyMajor) {
        return true;
    }
    struct statvfs disk;
    if (::statvfs(native.constData(), &disk) != 0) {
        return false;
    }
    // For example, 2880 blocks of 512 bytes make 1,474,560 bytes, under kLargestFloppy's
    // 3,145,728, so it counts; a size of 0 does not.
    const qint64 size = qint64(disk.f_blocks) * qint64(disk.f_frsize);
    return size > 0 && size <= kLargestFloppy;
}

} // namespace floppydrive
