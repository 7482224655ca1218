#pragma once

#include "OwnMounts.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// A disk of its own on a folder, of the kind an operator's disk is (ext4 with its journal,
// on a loop device over an image file), whose power a test can cut: what the file system
// had not yet handed to the device (bytes and folder entries not synced) is lost, and the
// folder then holds the disk as the device held it, its journal replayed as at the next
// start. The journal is written out only when a sync asks for it, so that nothing reaches
// the device by the clock during a test. Not there (mounted() false) where the test may not
// mount or make a file system.
class PowerCutDisk final
{
public:
    explicit PowerCutDisk(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        const QString maker = fileSystemMaker();
        if (!m_images.isValid() || maker.isEmpty() || !ownMountsForTests()) {
            return;
        }
        const QString image = m_images.filePath(QStringLiteral("0.img"));
        QFile made(image);
        if (!made.open(QIODevice::WriteOnly) || !made.resize(8 << 20)) {
            return;
        }
        made.close();
        QProcess mkfs;
        mkfs.start(maker, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-E"),
                           QStringLiteral("lazy_itable_init=0,lazy_journal_init=0"), image});
        if (!mkfs.waitForFinished(30000) || mkfs.exitStatus() != QProcess::NormalExit ||
            mkfs.exitCode() != 0) {
            return;
        }
        m_mounted = attach(QFile::encodeName(image));
    }
    ~PowerCutDisk()
    {
        if (m_mounted) {
            umount2(m_folder.constData(), MNT_DETACH);
        }
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    bool mounted() const { return m_mounted; }

    // Cuts the power and starts again. False when the disk could not be mounted again.
    bool cutPower()
    {
        if (!m_mounted) {
            return false;
        }
        // What the device holds is what the file system wrote to the image so far.
        const QByteArray image =
            QFile::encodeName(m_images.filePath(QStringLiteral("%1.img").arg(m_cuts)));
        const QByteArray after =
            QFile::encodeName(m_images.filePath(QStringLiteral("%1.img").arg(++m_cuts)));
        QFile device(QString::fromLocal8Bit(image));
        QFile copy(QString::fromLocal8Bit(after));
        if (!device.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) ||
            copy.write(device.readAll()) != device.size()) {
            return false;
        }
        copy.close();
        // The disk that ran is dropped with what it still held; nothing of it reaches the copy.
        umount2(m_folder.constData(), MNT_DETACH);
        m_mounted = attach(after);
        return m_mounted;
    }

private:
    static QString fileSystemMaker()
    {
        const QString name = QStringLiteral("mkfs.ext4");
        const QString found = QStandardPaths::findExecutable(name);
        return !found.isEmpty() ? found
                                : QStandardPaths::findExecutable(
                                      name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }

    // Mounts the file system of `image` on the folder, through a free loop device that goes
    // when the disk is unmounted.
    bool attach(const QByteArray& image)
    {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int file = ::open(image.constData(), O_RDWR | O_CLOEXEC);
        bool attached = false;
        for (int attempt = 0; attempt < 20 && control >= 0 && file >= 0 && !attached; ++attempt) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0) {
                break;
            }
            const QByteArray name = "/dev/loop" + QByteArray::number(number);
            const int loop = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            if (loop < 0) {
                continue;
            }
            // Another program may take the same free device first.
            if (::ioctl(loop, LOOP_SET_FD, file) == 0) {
                loop_info64 info{};
                info.lo_flags = LO_FLAGS_AUTOCLEAR;
                attached =
                    ::ioctl(loop, LOOP_SET_STATUS64, &info) == 0 &&
                    mount(name.constData(), m_folder.constData(), "ext4", 0, "commit=600") == 0;
                if (!attached) {
                    ::ioctl(loop, LOOP_CLR_FD, 0);
                }
            }
            ::close(loop);
        }
        if (file >= 0) {
            ::close(file);
        }
        if (control >= 0) {
            ::close(control);
        }
        return attached;
    }

    QByteArray m_folder;
    QTemporaryDir m_images;
    int m_cuts = 0;
    bool m_mounted = false;
};
