#pragma once

#include "OwnMounts.h"

#include "shell/SafeSave.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <algorithm>
#include <optional>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own on a folder, seen by this test's thread only, which a
// test fills or makes read-only. Not there (mounted() false) where the test may not mount.
class PrivateDisk final
{
public:
    // `options` as tmpfs takes them: "size=256k", "nr_inodes=8".
    explicit PrivateDisk(const QString& folder, const char* options = "size=256k")
        : m_folder(QFile::encodeName(folder)), m_options(options)
    {
        m_mounted =
            ownMountsForTests() && mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) == 0;
    }
    ~PrivateDisk()
    {
        if (m_mounted) {
            umount2(m_folder.constData(), MNT_DETACH);
        }
    }
    PrivateDisk(const PrivateDisk&) = delete;
    PrivateDisk& operator=(const PrivateDisk&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly()
    {
        return mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, m_options) ==
               0;
    }
    // Writes a file until the disk takes no more.
    void fill()
    {
        QFile filler(fillerName());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return;
        }
        const QByteArray block(Page, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    // Fills the disk but for `bytes` of room, to the page below (the disk's own unit).
    void leaveRoom(qint64 bytes)
    {
        QFile::remove(fillerName());
        fill();
        QFile filler(fillerName());
        filler.resize(std::max<qint64>(0, filler.size() - bytes / Page * Page));
    }
    // Gives back the room that fill() took.
    void empty() { QFile::remove(fillerName()); }
    // Makes empty files until the disk takes no more files.
    void fillFiles()
    {
        for (int n = 0;; ++n) {
            QFile file(QString::fromLocal8Bit(m_folder) + QStringLiteral("/文件%1").arg(n));
            if (!file.open(QIODevice::WriteOnly)) {
                return;
            }
        }
    }
    // The file fill() writes, which a test leaves out of what it finds in the folder.
    static QString fillerFileName() { return QStringLiteral("填满"); }

    static constexpr qint64 Page = 4096;

private:
    QString fillerName() const
    {
        return QString::fromLocal8Bit(m_folder) + u'/' + fillerFileName();
    }

    QByteArray m_folder;
    const char* m_options;
    bool m_mounted = false;
};

// The ways a disk refuses a save that a test makes on a small disk of its own.
enum class DiskTrouble { None, ReadOnly, Full, NoFilesLeft };

// A small disk on a folder for a trouble (none for DiskTrouble::None), which the test
// brings about once the disk holds what the test puts there first.
class TroubledDisk final
{
public:
    TroubledDisk(const QString& folder, DiskTrouble trouble) : m_trouble(trouble)
    {
        if (trouble != DiskTrouble::None) {
            m_disk.emplace(folder, trouble == DiskTrouble::NoFilesLeft ? "size=1m,nr_inodes=16"
                                                                       : "size=256k");
        }
    }

    // False where the trouble asks for a disk the test may not mount.
    bool possible() const { return !m_disk || m_disk->mounted(); }
    bool bringAbout()
    {
        switch (m_trouble) {
        case DiskTrouble::None:
            return true;
        case DiskTrouble::ReadOnly:
            return m_disk->makeReadOnly();
        case DiskTrouble::Full:
            m_disk->fill();
            return true;
        case DiskTrouble::NoFilesLeft:
            m_disk->fillFiles();
            return true;
        }
        return false;
    }

private:
    DiskTrouble m_trouble;
    std::optional<PrivateDisk> m_disk;
};

// A disk that has only so much room left for a save: a small file system of its own where
// the test may mount one, else (or when asked) the save routine's own hook for a disk that
// fills, which counts the room in bytes.
class ShortDisk final
{
public:
    enum class Kind { Mounted, Hook };

    explicit ShortDisk(const QString& folder, Kind kind = Kind::Mounted)
    {
        if (kind == Kind::Mounted) {
            m_disk.emplace(folder, "size=2m");
            if (!m_disk->mounted()) {
                m_disk.reset();
            }
        }
    }
    ~ShortDisk() { setSaveRoomForTests(-1); }
    ShortDisk(const ShortDisk&) = delete;
    ShortDisk& operator=(const ShortDisk&) = delete;

    bool mounted() const { return m_disk.has_value(); }
    // Room for `bytes` more (on a mounted disk, to the page below); a negative count gives
    // the room back.
    void leaveRoom(qint64 bytes)
    {
        if (!m_disk) {
            setSaveRoomForTests(bytes);
        } else if (bytes < 0) {
            m_disk->empty();
        } else {
            m_disk->leaveRoom(bytes);
        }
    }
    // The room a file of `bytes` takes on this disk.
    qint64 roomFor(qint64 bytes) const
    {
        const qint64 page = m_disk ? PrivateDisk::Page : 1;
        return (bytes + page - 1) / page * page;
    }

private:
    std::optional<PrivateDisk> m_disk;
};
