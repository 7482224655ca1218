/*
 * Simulates a box of floppy disks and one drive folder for the archive tests. When run as root
 * with mkfs.ext2 present and QUENDRA_TEST_FLOPPY_STAND_IN unset, and a probe image both mounts and
 * unmounts, each disk is an ext2 image loop-mounted on the drive folder. Otherwise each disk is a
 * folder under disks/ whose files are copied into the drive on insert and moved back on eject. In
 * that folder mode a file-step hook and a disk probe are installed, and the destructor clears
 * both. Because insert always ejects first, at most one disk is in the drive.
 */
#include "FloppyDisks.h"

#include "ArchiveTestKit.h"
#include "backup/FileSteps.h"
#include "backup/FloppyDrive.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace archivekit
{

namespace
{

// A volume on a floppy: what a disk must have room for.
constexpr qint64 kVolume = 1400000;

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished(-1) waits with no timeout; success needs a normal exit with code 0, so a
    // crash and a nonzero exit both count as failure.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString mkfs()
{
    for (const char* path : {"/usr/sbin/mkfs.ext2", "/sbin/mkfs.ext2"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable()) {
            return QString::fromLatin1(path);
        }
    }
    // Empty when neither path is executable, which keeps the constructor from trying to mount.
    return {};
}

qint64 usedBytes(const QString& folder)
{
    qint64 used = 0;
    // Counts only top-level files, hidden ones included; it does not count subfolders or
    // filesystem overhead.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        used += file.size();
    }
    return used;
}

} // namespace

FloppyDisks::FloppyDisks(const QString& folder, bool standIn)
    : m_folder(folder), m_drive(folder + QStringLiteral("/drive"))
{
    QDir().mkpath(m_drive);
    QDir().mkpath(m_folder + QStringLiteral("/disks"));
    // QUENDRA_TEST_FLOPPY_STAND_IN set: the stand-in, also where images could be mounted.
    if (!standIn && ::geteuid() == 0 && !mkfs().isEmpty() &&
        qEnvironmentVariableIsEmpty("QUENDRA_TEST_FLOPPY_STAND_IN")) {
        // m_mounted becomes true only if the probe image both mounts and unmounts, so a failing
        // loop mount falls back to folders.
        blank(QStringLiteral(".probe"));
        m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"),
                                                  image(QStringLiteral(".probe")), m_drive}) &&
                    run(QStringLiteral("umount"), {m_drive});
    }
    if (!m_mounted) {
        // A disk without room for a volume refuses its part, as a full one does.
        const QString drive = m_drive;
        m_hook = [drive](filesteps::Step step, const QString& path) {
            if (step == filesteps::Step::Create && path.startsWith(drive + u'/') &&
                path.endsWith(QLatin1String(".savrel-part")) &&
                usedBytes(drive) + kVolume > kRoom) {
                // Setting errno makes the refused create look like a real full disk to the code
                // that reports the error.
                errno = ENOSPC;
                return false;
            }
            return true;
        };
        filesteps::setHook(m_hook);
        // No disk can be mounted: one is in the drive's folder while the stand-in has one there.
        floppydrive::setDiskProbe([this](const QString&) { return !m_inDrive.isEmpty(); });
    }
}

FloppyDisks::~FloppyDisks()
{
    // Ejects before removing the hooks, so a mounted image is unmounted or the drive's files are
    // saved back to their disk.
    eject();
    if (!m_mounted) {
        filesteps::setHook({});
        floppydrive::setDiskProbe({});
    }
}

QByteArray FloppyDisks::settingsLine() const
{
    // The tests write this line into quendra.ini, which points the program at the drive folder
    // when no image is mounted.
    return m_mounted ? QByteArray() : "FloppyDriveFolder=" + QFile::encodeName(m_drive) + '\n';
}

QString FloppyDisks::image(const QString& name) const
{
    return m_folder + QStringLiteral("/disks/") + name + QStringLiteral(".img");
}

QString FloppyDisks::standIn(const QString& name) const
{
    return m_folder + QStringLiteral("/disks/") + name;
}

void FloppyDisks::blank(const QString& name)
{
    // The probe is always an image. A folder disk is emptied by recreating its folder.
    if (name != QLatin1String(".probe") && !m_mounted) {
        QDir(standIn(name)).removeRecursively();
        QDir().mkpath(standIn(name));
        return;
    }
    QFile file(image(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(1474560));
    file.close();
    // Flags: quiet, forced onto a plain file, no reserved blocks, 1024-byte blocks and 16 inodes.
    ASSERT_TRUE(run(mkfs(), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"),
                             QStringLiteral("0"), QStringLiteral("-b"), QStringLiteral("1024"),
                             QStringLiteral("-N"), QStringLiteral("16"), QStringLiteral("-O"),
                             QStringLiteral("^resize_inode,^dir_index"), image(name)}));
}

void FloppyDisks::insert(const QString& name)
{
    eject();
    if (m_mounted) {
        ASSERT_TRUE(run(QStringLiteral("mount"),
                        {QStringLiteral("-o"), QStringLiteral("loop"), image(name), m_drive}));
        // Drops the lost+found folder that mkfs makes, so files() lists only what the tests wrote.
        QDir(m_drive).rmdir(QStringLiteral("lost+found"));
    } else {
        for (const QString& file : QDir(standIn(name)).entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(QFile::copy(standIn(name) + u'/' + file, m_drive + u'/' + file));
        }
    }
    m_inDrive = name;
}

void FloppyDisks::eject()
{
    if (m_inDrive.isEmpty()) {
        return;
    }
    if (m_mounted) {
        ASSERT_TRUE(run(QStringLiteral("umount"), {m_drive}));
    } else {
        // The disk's folder is replaced by what the drive holds, so writes made while it was
        // inserted stay on that disk.
        QDir(standIn(m_inDrive)).removeRecursively();
        QDir().mkpath(standIn(m_inDrive));
        for (const QString& file : QDir(m_drive).entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(QFile::rename(m_drive + u'/' + file, standIn(m_inDrive) + u'/' + file));
        }
    }
    m_inDrive.clear();
}

void FloppyDisks::fill(qint64 room)
{
    qint64 free = kRoom - usedBytes(m_drive);
    if (m_mounted) {
        struct statvfs disk;
        ASSERT_EQ(::statvfs(QFile::encodeName(m_drive).constData(), &disk), 0);
        free = qint64(disk.f_bavail) * qint64(disk.f_bsize);
    }
    // photos.jpg takes all free space but `room`. For example, fill(100000) leaves 100000 bytes,
    // fewer than one 1400000-byte volume, so the next part is refused.
    writeFile(m_drive + QStringLiteral("/photos.jpg"), randomBytes(int(free - room), 77));
}

QStringList FloppyDisks::files() const
{
    return filesBelow(m_drive);
}

} // namespace archivekit
