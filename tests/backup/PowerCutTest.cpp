#include "ArchiveTestKit.h"
#include "FloppyDisks.h"
#include "PowerCut.h"

#include "backup/BackupFile.h"
#include "backup/FileContents.h"
#include "backup/FloppyDrive.h"
#include "backup/Tback.h"
#include "backup/VolumeSet.h"

#include "forms/Dialogs.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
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
    QString archive() const
    {
        return m_archive.isEmpty() ? out() + QStringLiteral("/a.bck") : m_archive;
    }
    QString source() const { return path(QStringLiteral("src/qoru_data.mdb")); }

    // The backup as the tool runs it, without assertions, so that it can run in a child.
    bool backup() const
    {
        TBackupFile component;
        component.OnError = [this](TBackupFile&, int, const QString& text) { m_error = text; };
        component.OnNeedDisk = [this](TBackupFile&, quint16 disk, bool& go) {
            go = !m_onDisk || m_onDisk(disk);
        };
        component.setMaxSize(m_volumeSize);
        component.setRemovableDisks(m_removable);
        // One thread: the bytes are the same, and hundreds of runs start quicker.
        component.setWorkerCount(1);
        return backupQuietly(component, source(), archive());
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
        restore.OnNeedDisk = [this, asked = std::vector<int>(8)](TBackupFile&, quint16 disk,
                                                                 bool& go) mutable {
            go = disk < asked.size() && ++asked[disk] <= 2 && (!m_onDisk || m_onDisk(disk));
        };
        return restoredFile(restore, archive(), dest, QStringLiteral("qoru_data.mdb"));
    }

    // An earlier archive of `oldBytes` random bytes, and a database of `newBytes` to back up
    // over it (`seed` and the next one make them).
    void makeData(int oldBytes, int newBytes, unsigned seed)
    {
        m_oldData = randomBytes(oldBytes, seed);
        m_newData = randomBytes(newBytes, seed + 1);
        writeFile(source(), m_oldData, kCutDate);
    }

    // An earlier archive in "out" of `oldBytes` random bytes, its volumes kept to be laid
    // again, and a database of `newBytes` to back up over it.
    void makeOld(int oldBytes, int newBytes, unsigned seed, qint32 volumeSize = kCutVolumeSize)
    {
        m_volumeSize = volumeSize;
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        makeData(oldBytes, newBytes, seed);
        ASSERT_TRUE(backup());
        m_old = volumesIn(out());
        writeFile(source(), m_newData, kCutDate);
    }
    void layOld() const
    {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        for (size_t i = 0; i < m_old.size(); ++i) {
            writeFile(out() + u'/' + volumeFile(int(i) + 1), m_old[i]);
        }
    }
    QString record() const { return archive() + QLatin1String(VolumeSet::kMark); }

    std::unique_ptr<QTemporaryDir> m_temp;
    VolumeBytes m_old;
    qint32 m_volumeSize = kCutVolumeSize;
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
    // The last: the database as it was, whose new volumes hold the earlier ones' bytes.
    const Case cases[] = {{"four volumes over two", 40000, 100000},
                          {"three over four", 100000, 80000},
                          {"three over three", 80000, 80000},
                          {"the same three again", 80000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        makeData(c.oldBytes, c.newBytes, 31);
        if (c.newBytes == 0) {
            m_newData = m_oldData;
        }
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
        const int steps = int(cutSteps([&] { ASSERT_TRUE(backup()); }).size());
        const VolumeBytes complete = volumesIn(out());
        ASSERT_EQ(complete == old, c.newBytes == 0);
        for (int k = 1; k <= steps; ++k) {
            for (const Loss loss : kLosses) {
                SCOPED_TRACE(testing::Message()
                             << "cut at step " << k << " of " << steps << ", " << lossName(loss));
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
// a power failure at each file step on any disk (the bytes not synced lost, zeroed,
// garbled or half kept, two of these at each step): the next start settles the disk in the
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
        if (powerIsOff()) {
            return false;
        }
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
        const int steps = int(cutSteps([&] { ASSERT_TRUE(backup()); }, disks.hook()).size());
        disks.eject();
        insert(1);
        ASSERT_EQ(restored(), m_newData);
        disks.eject();
        std::vector<QByteArray> newVolumes;
        for (int n = 1; QFileInfo::exists(disks.standInFolder(QStringLiteral("d%1").arg(n)) + u'/' +
                                          volumeFile(n));
             ++n) {
            newVolumes.push_back(
                readFile(disks.standInFolder(QStringLiteral("d%1").arg(n)) + u'/' + volumeFile(n)));
        }
        for (int k = 1; k <= steps; ++k) {
            // Two of the four losses at each step, each of them at every other step: the
            // walk over several disks stays quick.
            const Loss losses[] = {k % 2 == 0 ? Loss::Zeroed : Loss::Garbled,
                                   k % 4 < 2 ? Loss::Lost : Loss::HalfKept};
            for (const Loss loss : losses) {
                SCOPED_TRACE(testing::Message()
                             << "cut at step " << k << " of " << steps << ", " << lossName(loss));
                disks.eject();
                copyTree(kept, box);
                QDir(disks.drive()).removeRecursively();
                QDir().mkpath(disks.drive());
                insert(1);
                const Cut cut = cutAt(
                    k, loss, {disks.drive()}, [&] { backup(); }, disks.hook());
                ASSERT_NE(cut, Cut::NotReached);
                const QString name = QString::fromLatin1(readFile(inDriveNote));
                disks.leftInDrive(name);
                const int disk = name.mid(1).toInt();
                // The second loss of each step meets the restore with the cut disk as the
                // power left it: nothing started the tool in between.
                const bool startedFirst = loss == losses[0];
                if (startedFirst) {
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
                }
                disks.eject();
                const bool firstIsOld = readFile(disks.standInFolder(QStringLiteral("d1")) +
                                                 QStringLiteral("/a.bck")) ==
                                        readFile(kept + QStringLiteral("/d1/a.bck"));
                // Every disk holds this week's volume whole and tied, under its name or its
                // part's: this week's backup is there, and restores.
                bool allNew = true;
                QString backupId;
                for (size_t n = 0; n < newVolumes.size(); ++n) {
                    const QString at = disks.standInFolder(QStringLiteral("d%1").arg(n + 1)) +
                                       u'/' + volumeFile(int(n) + 1);
                    const QJsonObject tie =
                        QJsonDocument::fromJson(readFile(at + QLatin1String(".savrel-tie")))
                            .object();
                    if (n == 0) {
                        backupId = tie.value(QLatin1String("backup")).toString();
                    }
                    allNew = allNew && !backupId.isEmpty() &&
                             tie.value(QLatin1String("backup")).toString() == backupId &&
                             tie.value(QLatin1String("size")).toString() ==
                                 QString::number(newVolumes[n].size()) &&
                             (readFile(at) == newVolumes[n] ||
                              readFile(volumeset::partName(at)) == newVolumes[n]);
                }
                const auto before = contentsOfDisks();
                insert(1);
                const QByteArray data = restored();
                disks.eject();
                if (startedFirst) {
                    EXPECT_TRUE(contentsOfDisks() == before) << "a restore changed a disk";
                }
                if (allNew) {
                    EXPECT_EQ(data, m_newData);
                } else if (firstIsOld) {
                    EXPECT_EQ(data, m_oldData);
                } else {
                    // A first disk swapped, not yet in, goes back at the restore as at a start.
                    EXPECT_TRUE(data == m_newData || data == "FAILED" ||
                                (!startedFirst && data == m_oldData));
                }
                insert(1);
                EXPECT_TRUE(backup()) << m_error.toStdString();
                disks.eject();
                for (size_t n = 0; n < newVolumes.size(); ++n) {
                    const QString diskName = QStringLiteral("d%1").arg(n + 1);
                    EXPECT_EQ(
                        readFile(disks.standInFolder(diskName) + u'/' + volumeFile(int(n) + 1)),
                        newVolumes[n])
                        << diskName.toStdString();
                }
                if (cut == Cut::NothingUnsynced) {
                    break;
                }
            }
        }
    }
}

// The record's last line written but not on the disk when the power went, back as zeros or
// another file's bytes, is the append the cut stopped: the lines before it stand, and the
// set settles to the earlier archive. A line that was on the disk and fails its check leaves
// the record and every file as they are, told in words that say the earlier archive is
// whole where it is and ask for nothing that could restore a mix.
TEST_F(PowerCutTest, RecordLinesAreToldWholeOrCutByTheirOwnCheck)
{
    makeOld(100000, 80000, 51);
    layOld();
    const StepList steps = cutSteps([&] { ASSERT_TRUE(backup()); });
    // The second part's note of what its piece will hold, written, not yet synced.
    const QString secondPart = volumeset::partName(out() + QStringLiteral("/a.002"));
    const int syncOfNote = stepNumber(steps, filesteps::Step::Sync, record(), 4);
    ASSERT_GT(syncOfNote, 0);
    for (const Loss loss : {Loss::Zeroed, Loss::Garbled}) {
        SCOPED_TRACE(lossName(loss));
        layOld();
        ASSERT_EQ(cutAt(syncOfNote, loss, {out()}, [&] { backup(); }), Cut::Cut);
        const SettleResult settled = TBackupFile::SettleArchive(archive());
        EXPECT_TRUE(bool(settled)) << leftoverInTheWayText(settled).toStdString();
        EXPECT_EQ(volumesIn(out()), m_old);
        EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
    }
    // A backup stopped once its first volume took its name: a byte of a line before the
    // last changed on the disk.
    layOld();
    ASSERT_TRUE(stoppedAt(
        2, [&] { backup(); }, filesteps::Step::Exchange));
    QByteArray lines = readFile(record());
    const qsizetype swapLine = lines.indexOf("\"swap\":true");
    ASSERT_GT(swapLine, 0);
    const qsizetype damagedAt = lines.lastIndexOf("\"volume\":\"a.bck\"", swapLine) + 12;
    lines[damagedAt] = 'c';
    writeFile(record(), lines);
    const auto before = contentsBelow(out());
    const SettleResult settled = TBackupFile::SettleArchive(archive());
    EXPECT_EQ(settled.block, SettleResult::Block::Damaged);
    EXPECT_EQ(settled.path, record());
    EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
    EXPECT_FALSE(backup());
    EXPECT_EQ(contentsBelow(out()), before);
    const QString words = leftoverInTheWayText(settled);
    EXPECT_TRUE(words.contains(QDir::toNativeSeparators(record())));
    EXPECT_TRUE(words.contains(QStringLiteral("之前的备份仍完整地留在原处")));
    // Every step the words ask for is safe: none is to delete the record.
    EXPECT_FALSE(words.contains(QStringLiteral("删除该记录文件"))) << words.toStdString();
    // Deleted all the same, as the previous build's words asked: the volumes a stopped swap
    // left under their names are of two backups, and the restore refuses them.
    ASSERT_TRUE(filesteps::removeFile(record()));
    EXPECT_EQ(restored(), QByteArray("FAILED"));
    EXPECT_FALSE(backup());
}

// A volume of two pieces whose second piece was written, not synced, when the power went:
// the part begins with what the record said of the first piece, whatever came back after
// it, and it is the backup's; so is a first piece that came back as zeros. A part whose start
// is not what the record said is left as it is and told by its name.
TEST_F(PowerCutTest, PartIsTheBackupsWhenItsStartHoldsWhatTheRecordNoted)
{
    // 4.5 MB: one volume of any size, written in two pieces.
    makeOld(1000000, 4500000, 61, 0);
    layOld();
    const StepList steps = cutSteps([&] { ASSERT_TRUE(backup()); });
    const QString part = volumeset::partName(archive());
    const int firstSync = stepNumber(steps, filesteps::Step::Sync, part, 1);
    const int secondSync = stepNumber(steps, filesteps::Step::Sync, part, 2);
    ASSERT_GT(firstSync, 0);
    ASSERT_GT(secondSync, 0);
    const auto settlesToTheOld = [&] {
        ASSERT_TRUE(filesteps::present(part));
        const SettleResult settled = TBackupFile::CleanUpLeftovers(out());
        EXPECT_TRUE(bool(settled)) << leftoverInTheWayText(settled).toStdString();
        EXPECT_EQ(volumesIn(out()), m_old);
        EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
    };
    for (const Loss loss : {Loss::Zeroed, Loss::Garbled}) {
        SCOPED_TRACE(lossName(loss));
        layOld();
        ASSERT_EQ(cutAt(secondSync, loss, {out()}, [&] { backup(); }), Cut::Cut);
        settlesToTheOld();
    }
    // The first piece, where the file system kept the part's name but none of its bytes.
    layOld();
    ASSERT_NE(cutAt(firstSync, Loss::Lost, {out()}, [&] { backup(); }), Cut::NotReached);
    writeFile(part, QByteArray(4 << 20, '\0'));
    settlesToTheOld();
    layOld();
    ASSERT_EQ(cutAt(stepNumber(steps, filesteps::Step::Sync, part, 2), Loss::HalfKept, {out()},
                    [&] { backup(); }),
              Cut::Cut);
    QByteArray held = readFile(part);
    held[100] = char(held[100] ^ 1);
    writeFile(part, held);
    const SettleResult settled = TBackupFile::SettleArchive(archive());
    EXPECT_EQ(settled.block, SettleResult::Block::Foreign);
    EXPECT_EQ(settled.file, part);
    EXPECT_EQ(readFile(part), held);
}

// A backup that meets a file under a name it must write (a part no record names) fails
// naming that file and what to do, in the component's words and the window's.
TEST_F(PowerCutTest, FileUnderANeededNameIsToldByName)
{
    makeOld(100000, 80000, 71);
    layOld();
    const QString part = volumeset::partName(out() + QStringLiteral("/a.002"));
    writeFile(part, "LEFT OVER");
    TBackupFile component;
    QString told;
    component.OnError = [&](TBackupFile&, int, const QString& text) { told = text; };
    component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    component.setMaxSize(kCutVolumeSize);
    EXPECT_FALSE(component.BackupFiles({source()}, archive()));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot write to archive")));
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(part))) << told.toStdString();
    EXPECT_EQ(component.InTheWay(), part);
    const QString words = backupFailedText(component);
    EXPECT_TRUE(words.contains(QDir::toNativeSeparators(part)));
    EXPECT_TRUE(words.contains(QStringLiteral("移到别处")));
    EXPECT_EQ(readFile(part), QByteArray("LEFT OVER"));
    EXPECT_EQ(volumesIn(out()), m_old);
}

// A record cut short before its swap line (a copy cut short, a damaged disk) whose files
// show the swaps had begun: nothing is taken for a part, nothing removed. Names swapped at
// once leave the earlier first volume whole under its part's name, which is told as a file
// the backup did not write; names changed one by one leave it aside, and the record is told
// as damaged.
TEST_F(PowerCutTest, RecordCutBeforeItsSwapLineNeverSettlesToAMix)
{
    makeOld(100000, 80000, 81);
    for (const bool withoutExchange : {false, true}) {
        SCOPED_TRACE(withoutExchange ? "one name at a time" : "names swapped at once");
        layOld();
        // The first volume has taken its name; the second not yet.
        ASSERT_TRUE(withoutExchange ? stoppedAt(
                                          3, [&] { backup(); }, filesteps::Step::Rename, true)
                                    : stoppedAt(
                                          2, [&] { backup(); }, filesteps::Step::Exchange));
        const QByteArray lines = readFile(record());
        const qsizetype swapLine =
            lines.indexOf("{\"check\":", lines.indexOf("\"swap\":true") - 30);
        ASSERT_GT(swapLine, 0);
        writeFile(record(), lines.left(swapLine));
        const auto before = contentsBelow(out());
        const SettleResult settled = TBackupFile::SettleArchive(archive());
        EXPECT_EQ(settled.block,
                  withoutExchange ? SettleResult::Block::Damaged : SettleResult::Block::Foreign);
        EXPECT_EQ(settled.file, withoutExchange ? QString() : volumeset::partName(archive()));
        EXPECT_EQ(contentsBelow(out()), before);
        EXPECT_EQ(restored(), QByteArray("FAILED"));
        EXPECT_EQ(contentsBelow(out()), before);
    }
}

// A backup onto floppies stopped once disk 2's volume was written, before it took its name:
// a restore that is offered that disk changes nothing on it, and asks again saying why; the
// next start gives the whole volume its name rather than removing it.
TEST_F(PowerCutTest, RestoreLeavesAStoppedBackupsDiskAsItIsAndSaysWhy)
{
    FloppyDisks disks(path(QStringLiteral("floppy")), true);
    m_removable = true;
    m_archive = disks.drive() + QStringLiteral("/a.bck");
    makeData(40000, 40000, 91);
    const QString inDriveNote = path(QStringLiteral("in-drive"));
    QStringList plan{QStringLiteral("d1"), QStringLiteral("d2")};
    m_onDisk = [&](int) {
        if (plan.isEmpty()) {
            return false;
        }
        const QString name = plan.takeFirst();
        if (!QFileInfo::exists(disks.standInFolder(name))) {
            disks.blank(name);
        }
        disks.insert(name);
        writeFile(inDriveNote, name.toLatin1());
        return true;
    };
    m_onDisk(1);
    ASSERT_TRUE(backup());
    writeFile(source(), m_newData, kCutDate);
    disks.eject();
    plan = QStringList{QStringLiteral("d1"), QStringLiteral("blank")};
    m_onDisk(1);
    const QString secondTie = disks.drive() + QStringLiteral("/a.002.savrel-tie");
    {
        PausedChild stopped(
            [&](filesteps::Step step, const QString& at) {
                return step == filesteps::Step::Create && at == secondTie;
            },
            [&] { return backup() ? 0 : 1; });
        ASSERT_TRUE(stopped.paused());
        stopped.kill();
    }
    disks.leftInDrive(QString::fromLatin1(readFile(inDriveNote)));
    ASSERT_EQ(disks.inDrive(), QStringLiteral("blank"));
    const QStringList left = disks.files();
    ASSERT_TRUE(left.contains(QStringLiteral("a.002.savrel-part")));
    const QByteArray written = readFile(disks.drive() + QStringLiteral("/a.002.savrel-part"));
    disks.eject();
    disks.insert(QStringLiteral("d1"));
    PromptAnswers answers([&](int prompt) {
        if (prompt > 2) {
            return false;
        }
        disks.insert(QStringLiteral("blank"));
        return true;
    });
    TBackupFile restore;
    restore.setRemovableDisks(true);
    restore.OnError = [](TBackupFile&, int, const QString&) {};
    EXPECT_FALSE(restore.RestoreArchive(archive(), path(QStringLiteral("dest"))));
    ASSERT_GE(answers.texts.size(), 2);
    EXPECT_EQ(answers.texts[0], QStringLiteral("Please insert disk 2 and click OK to continue."));
    EXPECT_EQ(answers.texts[1],
              QStringLiteral("The disk in the drive holds only a volume of a backup that did not "
                             "finish; it is left as it is.\nPlease insert disk 2 and click OK to "
                             "continue."));
    EXPECT_EQ(disks.files(), left);
    // The next start keeps the volume, written whole on a disk that held no earlier one: it
    // takes its name, and the next backup onto the disk replaces it as any earlier volume.
    EXPECT_TRUE(bool(TBackupFile::CleanUpLeftovers(disks.drive())));
    EXPECT_EQ(disks.files(), QStringList{QStringLiteral("a.002")});
    EXPECT_EQ(readFile(disks.drive() + QStringLiteral("/a.002")), written);
}

// A write-protected disk is told as such: in one folder with the error, on floppies at the
// prompt, which asks for another disk.
TEST_F(PowerCutTest, WriteProtectedDiskIsToldAsSuch)
{
    makeData(40000, 40000, 95);
    const QString drive = out();
    filesteps::setHook([&](filesteps::Step step, const QString& at) {
        if (step == filesteps::Step::Create && at.startsWith(drive + u'/')) {
            errno = EROFS;
            return false;
        }
        return true;
    });
    {
        TBackupFile component;
        QString told;
        component.OnError = [&](TBackupFile&, int, const QString& text) { told = text; };
        EXPECT_FALSE(component.BackupFiles({source()}, archive()));
        EXPECT_EQ(told, QStringLiteral("Cannot write to archive: the disk is write-protected"));
        EXPECT_TRUE(component.WriteProtected());
        EXPECT_TRUE(backupFailedText(component).contains(QStringLiteral("写保护")));
    }
    {
        PromptAnswers answers([](int) { return false; });
        TBackupFile component;
        component.setRemovableDisks(true);
        component.OnError = [](TBackupFile&, int, const QString&) {};
        EXPECT_FALSE(component.BackupFiles({source()}, archive()));
        EXPECT_EQ(answers.texts,
                  QStringList{QStringLiteral("The disk in the drive is write-protected.\nPlease "
                                             "insert disk 1 and click OK to continue.")});
    }
    filesteps::setHook({});
    EXPECT_TRUE(filesBelow(out()).isEmpty());
}

// The floppy drive's folder takes volumes only while a disk is mounted on it: with nothing
// mounted the prompt says so, and nothing is written onto the disk that holds the folder.
TEST_F(PowerCutTest, DriveFolderTakesVolumesOnlyWhileADiskIsMounted)
{
    makeData(40000, 40000, 97);
    const QString drive = out();
    EXPECT_FALSE(floppydrive::diskInDrive(drive + QStringLiteral("/a.bck"), drive));
    EXPECT_TRUE(floppydrive::diskInDrive(path(QStringLiteral("elsewhere/a.bck")), drive));
    EXPECT_TRUE(floppydrive::diskInDrive(drive + QStringLiteral("/a.bck"), QString()));
    {
        PromptAnswers answers([](int prompt) { return prompt < 2; });
        TBackupFile component;
        component.setRemovableDisks(true);
        component.setDriveFolder(drive);
        component.OnError = [](TBackupFile&, int, const QString&) {};
        EXPECT_FALSE(component.BackupFiles({source()}, archive()));
        const QString noDisk = QStringLiteral(
            "There is no disk in the drive.\nPlease insert disk 1 and click OK to continue.");
        EXPECT_EQ(answers.texts, (QStringList{noDisk, noDisk}));
    }
    EXPECT_TRUE(filesBelow(out()).isEmpty());
    // A disk mounted there, where the test can mount one.
    FloppyDisks disks(path(QStringLiteral("floppy")));
    if (disks.mounted()) {
        disks.blank(QStringLiteral("one"));
        disks.insert(QStringLiteral("one"));
        EXPECT_TRUE(
            floppydrive::diskInDrive(disks.drive() + QStringLiteral("/a.bck"), disks.drive()));
        disks.eject();
        EXPECT_FALSE(
            floppydrive::diskInDrive(disks.drive() + QStringLiteral("/a.bck"), disks.drive()));
    }
}

// The disk's file system gone in the middle of a backup onto floppies (the bare folder it was
// mounted on showing under the drive's name), at each step the backup takes on the disk:
// nothing is written into the bare folder, on the machine's own disk; what is written goes
// onto the disk that was checked, or the step fails.
TEST_F(PowerCutTest, WritesOntoTheDriveGoToTheDiskThatWasChecked)
{
    FloppyDisks disks(path(QStringLiteral("floppy")), true);
    m_removable = true;
    m_archive = disks.drive() + QStringLiteral("/a.bck");
    // One volume: every step is on the one disk.
    m_volumeSize = 1400000;
    makeData(40000, 40000, 93);
    const QString gone = path(QStringLiteral("gone"));
    m_onDisk = [&](int) {
        disks.insert(QStringLiteral("d1"));
        return true;
    };
    disks.blank(QStringLiteral("d1"));
    disks.insert(QStringLiteral("d1"));
    const StepList steps = cutSteps([&] { ASSERT_TRUE(backup()); }, disks.hook());
    disks.eject();
    for (size_t k = 0; k < steps.size(); ++k) {
        const auto& [step, at] = steps[k];
        if (step != filesteps::Step::Create && step != filesteps::Step::Write) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "gone at step " << k + 1 << " on "
                                        << QFileInfo(at).fileName().toStdString());
        QDir(gone).removeRecursively();
        QDir(disks.standInFolder(QStringLiteral("d1"))).removeRecursively();
        disks.blank(QStringLiteral("d1"));
        disks.insert(QStringLiteral("d1"));
        size_t seen = 0;
        bool swapped = false;
        filesteps::setHook([&](filesteps::Step now, const QString& path) {
            const filesteps::Hook& standIn = disks.hook();
            const bool counted =
                now != filesteps::Step::Read && now != filesteps::Step::OpenForSync;
            if (counted && !swapped && seen++ == k) {
                // The disk's folder lives on, detached; the name shows the bare folder.
                swapped = QDir().rename(disks.drive(), gone) && QDir().mkpath(disks.drive());
            }
            return !standIn || standIn(now, path);
        });
        m_onDisk = [](int) { return false; };
        backup();
        filesteps::setHook({});
        ASSERT_TRUE(swapped);
        EXPECT_EQ(filesBelow(disks.drive()), QStringList()) << "written onto the bare folder";
        QDir(disks.drive()).removeRecursively();
        ASSERT_TRUE(QDir().rename(gone, disks.drive()));
        disks.eject();
    }
}
