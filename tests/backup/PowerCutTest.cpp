#include "ArchiveTestKit.h"
#include "FloppyDisks.h"
#include "PowerCut.h"

#include "backup/BackupFile.h"
#include "backup/FileContents.h"
#include "backup/FloppyDrive.h"
#include "backup/Tback.h"
#include "backup/VolumeSet.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace archivekit;

namespace
{

const QDateTime kCutDate(QDate(2023, 5, 17), QTime(10, 20, 30));
// Two stored blocks a volume: 40000 random bytes take two volumes, 80000 three, 100000 four.
constexpr qint32 kCutVolumeSize = 40000;

using VolumeBytes = std::vector<QByteArray>;

QString volumeFile(int n)
{
    return n == 1 ? QStringLiteral("a.bck") : QStringLiteral("a.%1").arg(n, 3, 10, QChar(u'0'));
}

// The volumes in `folder` from the first on, as far as they go.
VolumeBytes volumesIn(const QString& folder)
{
    VolumeBytes found;
    for (int n = 1; QFileInfo::exists(folder + u'/' + volumeFile(n)); ++n) {
        found.push_back(readFile(folder + u'/' + volumeFile(n)));
    }
    return found;
}

QStringList namesOf(size_t count)
{
    QStringList names;
    for (size_t n = 1; n <= count; ++n) {
        names.append(volumeFile(int(n)));
    }
    names.sort();
    return names;
}

// Backups of one database file into "a.bck", cut by a power failure, in one folder or on
// floppies of the stand-in drive.
class PowerCutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A file system in memory where there is one: the sweeps sync hundreds of times.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            m_temp = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/powercut-XXXXXX"));
        } else {
            m_temp = std::make_unique<QTemporaryDir>();
        }
        ASSERT_TRUE(m_temp->isValid());
        QDir().mkpath(out());
    }

    QString path(const QString& relative) const { return m_temp->filePath(relative); }
    QString out() const { return path(QStringLiteral("out")); }
    QString archive() const { return m_archive.isEmpty() ? out() + QStringLiteral("/a.bck") : m_archive; }
    QString source() const { return path(QStringLiteral("src/qoru_data.mdb")); }

    // The backup as the tool runs it, without assertions, so that it can run in a child.
    bool backup() const
    {
        TBackupFile component;
        component.OnError = [this](TBackupFile&, int, const QString& text) { m_error = text; };
        component.OnNeedDisk = [this](TBackupFile&, quint16 disk, bool& go) {
            go = !m_onDisk || m_onDisk(disk);
        };
        component.setMaxSize(kCutVolumeSize);
        component.setRemovableDisks(m_removable);
        // One thread: the bytes are the same, and hundreds of runs start quicker.
        component.setWorkerCount(1);
        try {
            return component.BackupFiles({source()}, archive());
        } catch (const EBackupError&) {
            return false;
        }
    }

    // What a restore of the archive gives.
    QByteArray restored() const
    {
        const QString dest = path(QStringLiteral("dest"));
        QDir(dest).removeRecursively();
        TBackupFile restore;
        restore.OnError = [](TBackupFile&, int, const QString&) {};
        restore.setRemovableDisks(m_removable);
        restore.setWorkerCount(1);
        // A volume that is not there is asked for again: given up on at last.
        restore.OnNeedDisk = [this, asked = 0](TBackupFile&, quint16 disk, bool& go) mutable {
            go = ++asked < 8 && (!m_onDisk || m_onDisk(disk));
        };
        try {
            if (!restore.RestoreArchive(archive(), dest)) {
                return "FAILED";
            }
        } catch (const EBackupError&) {
            return "RAISED";
        }
        return readFile(dest + QStringLiteral("/qoru_data.mdb"));
    }

    // An earlier archive of `oldBytes` random bytes, and a database of `newBytes` to back up
    // over it (`seed` and the next one make them).
    void makeData(int oldBytes, int newBytes, unsigned seed)
    {
        m_oldData = randomBytes(oldBytes, seed);
        m_newData = randomBytes(newBytes, seed + 1);
        writeFile(source(), m_oldData, kCutDate);
    }

    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_oldData;
    QByteArray m_newData;
    QString m_archive;
    bool m_removable = false;
    // At a disk prompt: false cancels.
    std::function<bool(int disk)> m_onDisk;
    mutable QString m_error;
};

} // namespace

// A backup into one folder over an earlier archive it grows, shrinks or keeps the size of,
// cut by a power failure at each of its file steps, with the bytes each file had not synced
// lost, zeroed, garbled or half kept and the names not synced lost: the next start settles
// the folder to the earlier set or the new one (never a record left in the way), a restore
// gives that set's database, and the next backup writes the new set.
TEST_F(PowerCutTest, CutAtAnyStepInOneFolderSettlesToOneSet)
{
    struct Case {
        const char* what;
        int oldBytes;
        int newBytes;
    };
    const Case cases[] = {{"four volumes over two", 40000, 100000},
                          {"three over four", 100000, 80000},
                          {"three over three", 80000, 80000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        makeData(c.oldBytes, c.newBytes, 31);
        ASSERT_TRUE(backup());
        const VolumeBytes old = volumesIn(out());
        writeFile(source(), m_newData, kCutDate);
        const auto layOld = [&] {
            QDir(out()).removeRecursively();
            QDir().mkpath(out());
            for (size_t i = 0; i < old.size(); ++i) {
                writeFile(out() + u'/' + volumeFile(int(i) + 1), old[i]);
            }
        };
        layOld();
        const int steps = cutSteps([&] { ASSERT_TRUE(backup()); });
        const VolumeBytes complete = volumesIn(out());
        ASSERT_NE(complete, old);
        for (int k = 1; k <= steps; ++k) {
            for (const Loss loss : kLosses) {
                SCOPED_TRACE(testing::Message() << "cut at step " << k << " of " << steps << ", "
                                                << lossName(loss));
                layOld();
                const Cut cut = cutAt(k, loss, {out()}, [&] { backup(); });
                ASSERT_NE(cut, Cut::NotReached);
                const SettleResult started = TBackupFile::CleanUpLeftovers(out());
                EXPECT_TRUE(bool(started)) << leftoverInTheWayText(started).toStdString();
                const VolumeBytes left = volumesIn(out());
                const bool isOld = left == old;
                EXPECT_TRUE(isOld || left == complete) << left.size() << " volumes";
                EXPECT_EQ(filesBelow(out()), namesOf(left.size()));
                EXPECT_EQ(restored(), isOld ? m_oldData : m_newData);
                EXPECT_TRUE(backup()) << m_error.toStdString();
                EXPECT_EQ(volumesIn(out()), complete);
                if (cut == Cut::NothingUnsynced) {
                    break;
                }
            }
        }
    }
}

// This week's backup onto last week's floppies (one disk more, one fewer, as many), cut by
// a power failure at each file step on any disk: the next start settles the disk in the
// drive to its earlier volume or its new one, with nothing beside it but its tie; a restore
// changes no disk and gives last week's database, this week's, or nothing, never a mix (last
// week's while its first disk still holds its volume); and the next backup onto the same
// disks runs and restores.
TEST_F(PowerCutTest, CutAtAnyStepOnFloppiesLeavesDisksTheNextBackupTakes)
{
    FloppyDisks disks(path(QStringLiteral("floppy")), true);
    m_removable = true;
    m_archive = disks.drive() + QStringLiteral("/a.bck");
    const QString inDriveNote = path(QStringLiteral("in-drive"));
    const auto insert = [&](int disk) {
        const QString name = QStringLiteral("d%1").arg(disk);
        if (!QFileInfo::exists(disks.standInFolder(name))) {
            disks.blank(name);
        }
        disks.insert(name);
        writeFile(inDriveNote, name.toLatin1());
        diskChanged(disks.drive());
        return true;
    };
    m_onDisk = insert;
    struct Case {
        const char* what;
        int oldBytes;
        int newBytes;
    };
    const Case cases[] = {{"four disks over three", 80000, 100000},
                          {"two over three", 80000, 40000},
                          {"three over three", 80000, 80000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disks.eject();
        QDir(path(QStringLiteral("floppy/disks"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("floppy/disks")));
        makeData(c.oldBytes, c.newBytes, 41);
        insert(1);
        ASSERT_TRUE(backup());
        disks.eject();
        // Last week's disks, as they are laid again before each cut.
        const QString box = path(QStringLiteral("floppy/disks"));
        const QString kept = path(QStringLiteral("lastweek"));
        QDir(kept).removeRecursively();
        const auto copyTree = [](const QString& from, const QString& to) {
            QDir(to).removeRecursively();
            for (const QString& file : filesBelow(from)) {
                writeFile(to + u'/' + file, readFile(from + u'/' + file));
            }
            for (const QString& folder : foldersBelow(from)) {
                QDir().mkpath(to + u'/' + folder);
            }
        };
        copyTree(box, kept);
        const auto contentsOfDisks = [&] { return contentsBelow(box); };
        writeFile(source(), m_newData, kCutDate);
        insert(1);
        const int steps = cutSteps([&] { ASSERT_TRUE(backup()); }, disks.hook());
        disks.eject();
        insert(1);
        ASSERT_EQ(restored(), m_newData);
        disks.eject();
        std::vector<QByteArray> newVolumes;
        for (int n = 1; QFileInfo::exists(disks.standInFolder(QStringLiteral("d%1").arg(n)) +
                                          u'/' + volumeFile(n));
             ++n) {
            newVolumes.push_back(
                readFile(disks.standInFolder(QStringLiteral("d%1").arg(n)) + u'/' + volumeFile(n)));
        }
        for (int k = 1; k <= steps; ++k) {
            for (const Loss loss : kLosses) {
                SCOPED_TRACE(testing::Message() << "cut at step " << k << " of " << steps << ", "
                                                << lossName(loss));
                disks.eject();
                copyTree(kept, box);
                QDir(disks.drive()).removeRecursively();
                QDir().mkpath(disks.drive());
                insert(1);
                const Cut cut = cutAt(k, loss, {disks.drive()}, [&] { backup(); }, disks.hook());
                ASSERT_NE(cut, Cut::NotReached);
                const QString name = QString::fromLatin1(readFile(inDriveNote));
                disks.leftInDrive(name);
                const int disk = name.mid(1).toInt();
                const SettleResult started = TBackupFile::CleanUpLeftovers(disks.drive());
                EXPECT_TRUE(bool(started)) << leftoverInTheWayText(started).toStdString();
                const QString volume = volumeFile(disk);
                for (const QString& file : disks.files()) {
                    EXPECT_TRUE(file == volume || file == volume + QLatin1String(".savrel-tie"))
                        << file.toStdString();
                }
                if (disks.files().contains(volume)) {
                    const QByteArray held = readFile(disks.drive() + u'/' + volume);
                    const QString lastWeek = kept + u'/' + name + u'/' + volume;
                    EXPECT_TRUE((QFileInfo::exists(lastWeek) && held == readFile(lastWeek)) ||
                                held == newVolumes[size_t(disk - 1)]);
                }
                disks.eject();
                const bool firstIsOld = readFile(disks.standInFolder(QStringLiteral("d1")) +
                                                 QStringLiteral("/a.bck")) ==
                                        readFile(kept + QStringLiteral("/d1/a.bck"));
                const auto before = contentsOfDisks();
                insert(1);
                const QByteArray data = restored();
                disks.eject();
                EXPECT_TRUE(contentsOfDisks() == before) << "a restore changed a disk";
                if (firstIsOld) {
                    EXPECT_EQ(data, m_oldData);
                } else {
                    EXPECT_TRUE(data == m_newData || data == "FAILED");
                }
                insert(1);
                EXPECT_TRUE(backup()) << m_error.toStdString();
                disks.eject();
                for (size_t n = 0; n < newVolumes.size(); ++n) {
                    const QString name = QStringLiteral("d%1").arg(n + 1);
                    EXPECT_EQ(readFile(disks.standInFolder(name) + u'/' + volumeFile(int(n) + 1)),
                              newVolumes[n])
                        << name.toStdString();
                }
                if (cut == Cut::NothingUnsynced) {
                    break;
                }
            }
        }
    }
}
