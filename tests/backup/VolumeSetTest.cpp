#include "ArchiveTestKit.h"

#include "backup/BackupFile.h"
#include "backup/FileContents.h"
#include "backup/Tback.h"
#include "backup/VolumeSet.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace archivekit;

namespace
{

const QDateTime kSetDate(QDate(2023, 5, 17), QTime(10, 20, 30));
// Two stored blocks a volume: 100000 random bytes take four volumes, 80000 take three.
constexpr qint32 kSetVolumeSize = 40000;

using VolumeBytes = std::vector<QByteArray>;

// Backups of one database file into "out/a.bck", over an earlier, longer archive of it.
class VolumeSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        QDir().mkpath(out());
        m_oldData = randomBytes(100000, 3);
        m_newData = randomBytes(80000, 4);
        writeFile(source(), m_oldData, kSetDate);
        ASSERT_TRUE(backup());
        m_old = volumesIn(out());
        ASSERT_EQ(m_old.size(), 4u);
        writeFile(source(), m_newData, kSetDate);
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    QString out() const { return path(QStringLiteral("out")); }
    QString archive() const { return path(QStringLiteral("out/a.bck")); }
    QString source() const { return path(QStringLiteral("src/qoru_data.mdb")); }
    // Another database and its one-volume archive, in folders of their own.
    void layArchiveOf(const QString& database, const QString& archiveName)
    {
        writeFile(database, randomBytes(60000, 5), kSetDate);
        QDir().mkpath(QFileInfo(archiveName).absolutePath());
        TBackupFile maker;
        ASSERT_TRUE(maker.BackupFiles({database}, archiveName));
    }
    static QString volumeFile(int n)
    {
        return n == 1 ? QStringLiteral("a.bck") : QStringLiteral("a.%1").arg(n, 3, 10, QChar(u'0'));
    }
    static QStringList namesOf(size_t count)
    {
        QStringList names;
        for (size_t n = 1; n <= count; ++n) {
            names.append(volumeFile(int(n)));
        }
        names.sort();
        return names;
    }

    // The volumes in `folder` from the first on, as far as they go.
    static VolumeBytes volumesIn(const QString& folder)
    {
        VolumeBytes found;
        for (int n = 1; QFileInfo::exists(folder + u'/' + volumeFile(n)); ++n) {
            found.push_back(readFile(folder + u'/' + volumeFile(n)));
        }
        return found;
    }

    // The backup as the tool runs it, without assertions, so that it can run in a child.
    bool backup() const
    {
        TBackupFile component;
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        component.setMaxSize(m_volumeSize);
        component.setRemovableDisks(m_removable);
        return backupQuietly(component, source(), archive());
    }

    // What a restore of the archive left in "out" gives.
    QByteArray restored() const
    {
        const QString dest = path(QStringLiteral("dest"));
        QDir(dest).removeRecursively();
        TBackupFile restore;
        restore.OnError = [](TBackupFile&, int, const QString&) {};
        // A volume that is not there is asked for again and again: given up on at last.
        restore.OnNeedDisk = [asked = 0](TBackupFile&, quint16, bool& go) mutable {
            go = ++asked < 100;
        };
        return restoredFile(restore, archive(), dest, QStringLiteral("qoru_data.mdb"));
    }

    // `from` copied to `to` anew, as a copy to another disk does: every file with its date,
    // other inodes. `from` stays, so that no inode it holds is taken by the copy.
    static void copyFolder(const QString& from, const QString& to)
    {
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QString& name : filesBelow(from)) {
            const QString source = from + u'/' + name;
            writeFile(to + u'/' + name, readFile(source), QFileInfo(source).lastModified());
        }
    }

    // The earlier set laid again, and a backup over it killed just before its step `step`
    // on `at`: true when it got there.
    bool killedOverTheOld(filesteps::Step step, const QString& at) const
    {
        layOld();
        PausedChild killed(
            [&](filesteps::Step now, const QString& on) { return now == step && on == at; },
            [&] { return backup() ? 0 : 1; });
        if (!killed.paused()) {
            return false;
        }
        killed.kill();
        return true;
    }

    // An earlier archive of `oldBytes` random bytes made anew in "out", and a database of
    // `newBytes` to back up over it (`seed` and the next one make them): true when made.
    bool layArchiveOver(int oldBytes, int newBytes, unsigned seed)
    {
        m_oldData = randomBytes(oldBytes, seed);
        m_newData = randomBytes(newBytes, seed + 1);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        writeFile(source(), m_oldData, kSetDate);
        if (!backup()) {
            return false;
        }
        m_old = volumesIn(out());
        writeFile(source(), m_newData, kSetDate);
        return true;
    }

    // What runs first after a backup stopped: the tool's start (`first` 0), a restore (1)
    // or the next backup (2); each settles what the stopped one left.
    void runFirstAfterAStop(int first) const
    {
        if (first == 0) {
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        } else if (first == 1) {
            const QByteArray data = restored();
            EXPECT_TRUE(data == m_oldData || data == m_newData);
        } else {
            EXPECT_TRUE(backup());
        }
    }

    void layOld() const
    {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        for (size_t i = 0; i < m_old.size(); ++i) {
            writeFile(out() + u'/' + volumeFile(int(i) + 1), m_old[i]);
        }
    }

    // The folder holds the earlier set or `complete` whole and nothing else, and a restore
    // gives the file that set holds.
    void expectWhole(const VolumeBytes& complete) const
    {
        const VolumeBytes left = volumesIn(out());
        const bool isOld = left == m_old;
        EXPECT_TRUE(isOld || left == complete) << left.size() << " volumes";
        EXPECT_EQ(filesBelow(out()), namesOf(left.size()));
        EXPECT_EQ(restored(), isOld ? m_oldData : m_newData);
    }

    QTemporaryDir m_temp;
    QByteArray m_oldData;
    QByteArray m_newData;
    VolumeBytes m_old;
    qint32 m_volumeSize = kSetVolumeSize;
    bool m_removable = false;
};

// Every file step of a backup, with the path it acts on.
std::vector<std::pair<filesteps::Step, QString>> stepsOf(const std::function<void()>& work)
{
    std::vector<std::pair<filesteps::Step, QString>> steps;
    filesteps::setHook([&](filesteps::Step step, const QString& at) {
        steps.emplace_back(step, at);
        return true;
    });
    work();
    filesteps::setHook({});
    return steps;
}

} // namespace

// A three-volume backup over a four-volume archive of its name that fails at any of its
// file steps, or is killed at any of them, leaves the earlier archive whole or the new one
// whole (never a fourth volume of the earlier one beside the new three), and once the tool
// has started again or the next backup has run, nothing else in the folder.
TEST_F(VolumeSetTest, SeveralVolumesReplaceTheEarlierArchiveWholeOrNotAtAll)
{
    layOld();
    int steps = 0;
    {
        const StepFault count;
        ASSERT_TRUE(backup());
        steps = count.steps();
    }
    const VolumeBytes complete = volumesIn(out());
    ASSERT_EQ(complete.size(), 3u);
    EXPECT_EQ(filesBelow(out()), namesOf(3));
    EXPECT_EQ(restored(), m_newData);

    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k << " of " << steps << " fails");
        layOld();
        bool done = false;
        {
            const StepFault fault(k);
            done = backup();
            if (!fault.failedRemoving()) {
                EXPECT_FALSE(done);
            }
        }
        // A removal that failed after the new set was in may leave an earlier fourth volume
        // until the next start.
        const VolumeBytes left = volumesIn(out());
        EXPECT_TRUE(done ? VolumeBytes(left.begin(), left.begin() + qMin<size_t>(3, left.size())) ==
                               complete
                         : left == m_old);
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        expectWhole(complete);
        EXPECT_EQ(volumesIn(out()), done ? complete : m_old);
    }
    // The last kill comes after every step.
    for (int k = 1; k <= steps + 1; ++k) {
        const bool byStart = k % 2 == 0;
        SCOPED_TRACE(testing::Message() << "killed before step " << k << " of " << steps
                                        << (byStart ? ", then started" : ", then backed up"));
        layOld();
        EXPECT_EQ(stoppedAt(k, [&] { backup(); }), k <= steps);
        if (byStart) {
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        } else {
            EXPECT_TRUE(backup());
            EXPECT_EQ(volumesIn(out()), complete);
        }
        expectWhole(complete);
    }
    // A restore of a set stopped half-way settles it first.
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(testing::Message() << "killed before step " << k << ", then restored");
        layOld();
        stoppedAt(k, [&] { backup(); });
        const QByteArray data = restored();
        EXPECT_TRUE(data == m_oldData || data == m_newData);
        expectWhole(complete);
    }
}

// Where two names cannot be swapped at once, the earlier volume steps aside under a name of
// its own instead; any other failure of the swap leaves the earlier archive.
TEST_F(VolumeSetTest, SwapFallsBackWhereTheFileSystemCannotSwap)
{
    struct Case {
        int error;
        bool backedUp;
    };
    const Case cases[] = {{EINVAL, true},  {ENOSYS, true}, {EOPNOTSUPP, true},
                          {ENOTSUP, true}, {EIO, false},   {EACCES, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swap fails with errno " << c.error);
        layOld();
        filesteps::setHook([&c](filesteps::Step step, const QString&) {
            if (step == filesteps::Step::Exchange) {
                errno = c.error;
                return false;
            }
            return true;
        });
        const bool done = backup();
        filesteps::setHook({});
        EXPECT_EQ(done, c.backedUp);
        EXPECT_EQ(volumesIn(out()).size(), c.backedUp ? 3u : 4u);
        expectWhole(volumesIn(out()));
    }
}

// A name beside the archive that this program did not make is never written through, taken
// or removed: a planted part (a link to a user's file, or a file), with or without its
// removal failing, and a user's own file whose name only ends like a part.
TEST_F(VolumeSetTest, PartsItDidNotMakeAreLeftAlone)
{
    const QString victim = path(QStringLiteral("elsewhere/letter.txt"));
    const QString notes = out() + QStringLiteral("/my notes.savrel-part");
    const QString part = volumeset::partName(archive());
    struct Case {
        const char* what;
        bool link;
        bool removalFails;
    };
    const Case cases[] = {{"a link", true, false},
                          {"a link that cannot be removed", true, true},
                          {"a file", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOld();
        writeFile(victim, "A USER'S LETTER");
        writeFile(notes, "MY NOTES");
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                                QFile::encodeName(part).constData()),
                      0);
        } else {
            writeFile(part, "SOMEONE'S FILE");
        }
        if (c.removalFails) {
            filesteps::setHook([](filesteps::Step step, const QString&) {
                return step != filesteps::Step::Remove;
            });
        }
        EXPECT_FALSE(backup());
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        filesteps::setHook({});
        EXPECT_EQ(readFile(victim), QByteArray("A USER'S LETTER"));
        EXPECT_EQ(readFile(notes), QByteArray("MY NOTES"));
        EXPECT_TRUE(filesteps::present(part));
        if (!c.link) {
            EXPECT_EQ(readFile(part), QByteArray("SOMEONE'S FILE"));
        }
        EXPECT_EQ(volumesIn(out()), m_old);
        QFile::remove(part);
        QFile::remove(notes);
    }
}

// A volume name that a link or a folder holds is never renamed or written through: the
// backup fails before anything takes a name, and the link, what it points at and the
// earlier volumes stay.
TEST_F(VolumeSetTest, VolumeNamesThatAreNoRegularFilesAreRefused)
{
    const QString victim = path(QStringLiteral("elsewhere/letter.txt"));
    for (const int number : {1, 2}) {
        for (const bool folderShaped : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "volume " << number << (folderShaped ? " a folder" : " a link"));
            layOld();
            writeFile(victim, "A USER'S LETTER");
            const QString name = out() + u'/' + volumeFile(number);
            QFile::remove(name);
            if (folderShaped) {
                ASSERT_TRUE(QDir().mkpath(name));
            } else {
                ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                                    QFile::encodeName(name).constData()),
                          0);
            }
            const QStringList before = filesBelow(out());
            EXPECT_FALSE(backup());
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
            EXPECT_EQ(filesBelow(out()), before);
            EXPECT_EQ(readFile(victim), QByteArray("A USER'S LETTER"));
            EXPECT_EQ(folderShaped ? QFileInfo(name).isDir() : QFileInfo(name).isSymLink(), true);
            for (int n = 1; n <= int(m_old.size()); ++n) {
                if (n != number) {
                    EXPECT_EQ(readFile(out() + u'/' + volumeFile(n)), m_old[size_t(n - 1)]);
                }
            }
            QFile::remove(name);
            QDir().rmdir(name);
        }
    }
}

// A set record that names anything but this archive's own volumes and parts, or is not a
// small regular file, is left as it is with everything it names, and reported; a real one
// cut at any line is settled.
TEST_F(VolumeSetTest, ForeignSetRecordsAreLeftAsTheyAre)
{
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString other = path(QStringLiteral("other"));
    const QString part = volumeset::partName(archive());
    struct Case {
        const char* what;
        QByteArray lines;
    };
    const Case cases[] = {
        {"a path outside", "{\"part\":\"../other/a.bck\"}\n"},
        {"an absolute path", "{\"part\":\"" + QFile::encodeName(other) + "/a.bck\"}\n"},
        {"another archive's volume", "{\"part\":\"b.bck\"}\n"},
        {"a name that only starts like a volume", "{\"part\":\"a.0021\"}\n"},
        {"an empty name", "{\"part\":\"\"}\n"},
        {"a line it never writes", "{\"part\":\"a.bck\"}\n{\"remove\":\"a.002\"}\n"},
        {"in before the swap", "{\"part\":\"a.bck\"}\n{\"in\":true}\n"},
        {"a volume with no part", "{\"new\":\"5\",\"old\":\"0\",\"volume\":\"a.002\"}\n"},
        {"two lines of ordinary text", "remember the backup\nevery friday\n"},
        {"a foreign line in the middle", "hello\n{\"part\":\"a.002\"}\n"},
        {"an empty line", "\n{\"part\":\"a.002\"}\n"},
        {"a line of its own spaced otherwise", "{\"part\": \"a.002\"}\n"},
        {"a cut tail of no line's shape", "rm -rf"},
        {"300 random bytes", randomBytes(300, 1)},
        {"300 random bytes without a line end",
         [] {
             QByteArray bytes = randomBytes(300, 2);
             return bytes.replace('\n', 'n');
         }()},
        {"both forms of a volume line",
         "{\"part\":\"a.002\"}\n{\"new\":\"5\",\"old\":\"0\",\"volume\":\"a.bck\"}\n"
         "{\"digest\":\"00000000000000ff\",\"new\":\"6\",\"old\":\"0\",\"oldDigest\":\"\","
         "\"oldSize\":\"0\",\"size\":\"9\",\"volume\":\"a.002\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOld();
        QDir(other).removeRecursively();
        writeFile(other + QStringLiteral("/a.bck.savrel-part"), "OTHER");
        writeFile(part, "NAMED PART");
        writeFile(record, "{\"part\":\"a.bck\"}\n" + c.lines);
        EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
        EXPECT_FALSE(backup());
        EXPECT_EQ(readFile(record), "{\"part\":\"a.bck\"}\n" + c.lines);
        EXPECT_EQ(readFile(part), QByteArray("NAMED PART"));
        EXPECT_EQ(readFile(other + QStringLiteral("/a.bck.savrel-part")), QByteArray("OTHER"));
        EXPECT_EQ(volumesIn(out()), m_old);
    }
    // Not a regular file: a link to a real record elsewhere, and a FIFO.
    layOld();
    writeFile(part, "NAMED PART");
    writeFile(other + QStringLiteral("/record"), "{\"part\":\"a.bck\"}\n");
    ASSERT_EQ(::symlink(QFile::encodeName(other + QStringLiteral("/record")).constData(),
                        QFile::encodeName(record).constData()),
              0);
    EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
    EXPECT_EQ(readFile(part), QByteArray("NAMED PART"));
    QFile::remove(record);
    ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
    EXPECT_FALSE(backup());
    EXPECT_EQ(readFile(part), QByteArray("NAMED PART"));
    EXPECT_EQ(volumesIn(out()), m_old);
}

// While a backup of the archive runs, stopped at any of its file steps or between two
// volumes, a second backup of it, a restore of it, a restore into its folder and the tool's
// start there are refused or pass over it, and change nothing; the first completes as if alone.
TEST_F(VolumeSetTest, SecondRunBesideARunningBackupChangesNothing)
{
    const QString otherSource = path(QStringLiteral("src2/qoru_data.mdb"));
    const QString otherArchive = path(QStringLiteral("elsewhere/b.bck"));
    ASSERT_NO_FATAL_FAILURE(layArchiveOf(otherSource, otherArchive));
    const QString dest = path(QStringLiteral("dest"));
    layOld();
    int steps = 0;
    {
        const StepFault count;
        ASSERT_TRUE(backup());
        steps = count.steps();
    }
    const VolumeBytes complete = volumesIn(out());
    const auto quiet = [](TBackupFile& component) {
        component.OnError = [](TBackupFile&, int, const QString& text) {
            ADD_FAILURE() << "reported " << text.toStdString();
        };
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    };
    // Pauses at each file step, then between the first two volumes.
    for (int k = 1; k <= steps + 1; ++k) {
        const bool atDisk = k > steps;
        SCOPED_TRACE(atDisk ? testing::Message() << "paused at the disk prompt"
                            : testing::Message() << "paused before step " << k << " of " << steps);
        layOld();
        QDir(dest).removeRecursively();
        writeFile(dest + QStringLiteral("/qoru_data.mdb"), "LIVE");
        std::unique_ptr<PausedChild> first;
        if (atDisk) {
            first = std::make_unique<PausedChild>([&](const std::function<void()>& pause) {
                TBackupFile component;
                component.setMaxSize(kSetVolumeSize);
                component.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) {
                    pause();
                    go = true;
                };
                return component.BackupFiles({source()}, archive()) ? 0 : 1;
            });
        } else {
            first = std::make_unique<PausedChild>(k, [&] { return backup() ? 0 : 1; });
        }
        ASSERT_TRUE(first->paused());
        const auto outBefore = contentsBelow(out());
        const auto destBefore = contentsBelow(dest);

        TBackupFile second;
        quiet(second);
        second.setMaxSize(kSetVolumeSize);
        EXPECT_FALSE(second.BackupFiles({otherSource}, archive()));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_FALSE(second.RestoreArchive(archive(), dest));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_FALSE(second.RestoreArchive(otherArchive, out()));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        EXPECT_EQ(contentsBelow(out()), outBefore);
        EXPECT_EQ(contentsBelow(dest), destBefore);
        // Other folders are free.
        const QString elsewhere = path(QStringLiteral("dest3"));
        EXPECT_TRUE(second.RestoreArchive(otherArchive, elsewhere));
        EXPECT_EQ(readFile(elsewhere + QStringLiteral("/qoru_data.mdb")), readFile(otherSource));

        first->resume();
        EXPECT_EQ(first->result(), 0);
        EXPECT_EQ(volumesIn(out()), complete);
        EXPECT_EQ(filesBelow(out()), namesOf(complete.size()));
        EXPECT_EQ(restored(), m_newData);
    }
    // Once it has ended, the next one runs.
    TBackupFile after;
    quiet(after);
    after.setMaxSize(kSetVolumeSize);
    EXPECT_TRUE(after.BackupFiles({otherSource}, archive()));
    EXPECT_FALSE(after.BlockedByOtherRun());
}

namespace
{

// Whether a lock of `folder` could be taken now: a second lock of a folder is refused even
// within the process that holds the first.
bool folderFree(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    const bool free = handle >= 0 && ::flock(handle, LOCK_EX | LOCK_NB) == 0;
    ::close(handle);
    return free;
}

} // namespace

// Volumes in one folder keep the folder locked at the disk prompt: their parts are not in yet.
// A volume on a disk of its own is in before the prompt, and the disk is let go while it is
// changed. After either backup the folder is free.
TEST_F(VolumeSetTest, LockIsLetGoOnlyWhileADiskIsChanged)
{
    for (const bool removable : {false, true}) {
        SCOPED_TRACE(removable ? "a disk each" : "one folder");
        layOld();
        TBackupFile component;
        component.setMaxSize(kSetVolumeSize);
        component.setRemovableDisks(removable);
        int prompts = 0;
        component.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) {
            ++prompts;
            EXPECT_EQ(folderFree(out()), removable);
            go = true;
        };
        EXPECT_TRUE(component.BackupFiles({source()}, archive()));
        EXPECT_EQ(prompts, 2);
        EXPECT_TRUE(folderFree(out()));
        EXPECT_EQ(restored(), m_newData);
    }
}

// A restore from disks of their own lets go of the archive's disk while the next is asked
// for, and holds its destination throughout; from volumes in one folder it keeps that folder.
TEST_F(VolumeSetTest, RestoreLetsGoOfTheDiskOnlyWhileItIsChanged)
{
    const QString dest = path(QStringLiteral("dest"));
    for (const bool removable : {false, true}) {
        SCOPED_TRACE(removable ? "a disk each" : "one folder");
        layOld();
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        TBackupFile component;
        component.setRemovableDisks(removable);
        int prompts = 0;
        component.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) {
            ++prompts;
            EXPECT_EQ(folderFree(out()), removable);
            EXPECT_FALSE(folderFree(dest));
            go = true;
        };
        EXPECT_TRUE(component.RestoreArchive(archive(), dest));
        EXPECT_EQ(prompts, 3);
        EXPECT_TRUE(folderFree(out()));
        EXPECT_TRUE(folderFree(dest));
        EXPECT_EQ(readFile(dest + QStringLiteral("/qoru_data.mdb")), m_oldData);
    }
    // The next disk is settled before its volume is read: one whose set record is in the
    // way fails the restore, and the live file stays.
    layOld();
    writeFile(dest + QStringLiteral("/qoru_data.mdb"), "LIVE");
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    TBackupFile component;
    component.setRemovableDisks(true);
    std::vector<int> errors;
    component.OnError = [&](TBackupFile&, int code, const QString&) { errors.push_back(code); };
    component.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) {
        writeFile(record, "remember the backup\n");
        go = true;
    };
    EXPECT_FALSE(component.RestoreArchive(archive(), dest));
    EXPECT_EQ(errors, std::vector<int>{beCannotReadArchive});
    EXPECT_EQ(readFile(dest + QStringLiteral("/qoru_data.mdb")), QByteArray("LIVE"));
    EXPECT_EQ(readFile(record), QByteArray("remember the backup\n"));
}

// While a restore of the archive runs, stopped at any of its file steps or while it reads the
// archive, a backup of the archive, another restore of it or into its destination, and the
// tool's start in the destination are refused or pass over it, and change nothing; the first
// completes as if alone.
TEST_F(VolumeSetTest, SecondRunBesideARunningRestoreChangesNothing)
{
    const QString otherSource = path(QStringLiteral("src2/qoru_data.mdb"));
    const QString otherArchive = path(QStringLiteral("elsewhere/b.bck"));
    ASSERT_NO_FATAL_FAILURE(layArchiveOf(otherSource, otherArchive));
    const QString dest = path(QStringLiteral("dest"));
    const QString target = dest + QStringLiteral("/qoru_data.mdb");
    const auto restore = [&](const std::function<void()>& pause) {
        TBackupFile component;
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        component.OnProgress = [&](TBackupFile&, const QString& name, int, bool&) {
            if (!name.isEmpty()) {
                pause();
            }
        };
        try {
            return component.RestoreArchive(archive(), dest) ? 0 : 1;
        } catch (const EBackupError&) {
            return 2;
        }
    };
    layOld();
    int steps = 0;
    {
        writeFile(target, "LIVE");
        const StepFault count;
        ASSERT_EQ(restore([] {}), 0);
        steps = count.steps();
    }
    for (int k = 0; k <= steps; ++k) {
        SCOPED_TRACE(k == 0 ? testing::Message() << "paused while reading"
                            : testing::Message() << "paused before step " << k << " of " << steps);
        layOld();
        QDir(dest).removeRecursively();
        writeFile(target, "LIVE");
        std::unique_ptr<PausedChild> first;
        if (k == 0) {
            first = std::make_unique<PausedChild>(restore);
        } else {
            first = std::make_unique<PausedChild>(k, [&] { return restore([] {}); });
        }
        ASSERT_TRUE(first->paused());
        const auto outBefore = contentsBelow(out());
        const auto destBefore = contentsBelow(dest);

        TBackupFile second;
        second.OnError = [](TBackupFile&, int, const QString& text) {
            ADD_FAILURE() << "reported " << text.toStdString();
        };
        EXPECT_FALSE(second.BackupFiles({otherSource}, archive()));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_FALSE(second.RestoreArchive(otherArchive, dest));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_FALSE(second.RestoreArchive(archive(), path(QStringLiteral("dest2"))));
        EXPECT_TRUE(second.BlockedByOtherRun());
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(dest));
        EXPECT_EQ(contentsBelow(out()), outBefore);
        EXPECT_EQ(contentsBelow(dest), destBefore);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("dest2"))));

        first->resume();
        EXPECT_EQ(first->result(), 0);
        EXPECT_EQ(readFile(target), m_oldData);
        EXPECT_EQ(filesBelow(dest), QStringList{QStringLiteral("qoru_data.mdb")});
        EXPECT_EQ(volumesIn(out()), m_old);
    }
}

// Where names cannot be swapped, a backup killed after the earlier first volume stepped
// aside and before the new one took its name leaves no first volume: a restore of the
// archive settles the set first, and restores the earlier archive.
TEST_F(VolumeSetTest, RestoreSettlesTheSetBeforeItLooksForTheFirstVolume)
{
    layOld();
    PausedChild killed(
        [&](filesteps::Step step, const QString& at) {
            return step == filesteps::Step::Rename && at == archive();
        },
        [&] { return backup() ? 0 : 1; },
        [](filesteps::Step step, const QString&) {
            if (step == filesteps::Step::Exchange) {
                errno = EINVAL;
                return false;
            }
            return true;
        });
    ASSERT_TRUE(killed.paused());
    killed.kill();
    ASSERT_FALSE(filesteps::present(archive()));
    ASSERT_TRUE(filesteps::present(volumeset::previousName(archive())));
    EXPECT_EQ(restored(), m_oldData);
    EXPECT_EQ(volumesIn(out()), m_old);
    EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
}

// An earlier volume whose end cannot be read (an I/O error) may hand on to further earlier
// volumes: the backup fails and the earlier archive stays whole, rather than a new set that
// leaves them for good; once the volume reads again, the next backup replaces it all.
TEST_F(VolumeSetTest, UnreadableEarlierVolumeFailsTheBackup)
{
    layOld();
    const QString third = out() + QStringLiteral("/a.003");
    int reads = 0;
    filesteps::setHook([&](filesteps::Step step, const QString& at) {
        if (step == filesteps::Step::Read && at == third) {
            ++reads;
            errno = EIO;
            return false;
        }
        return true;
    });
    const bool done = backup();
    filesteps::setHook({});
    EXPECT_GT(reads, 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(volumesIn(out()), m_old);
    EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
    EXPECT_TRUE(backup());
    EXPECT_EQ(volumesIn(out()).size(), 3u);
    EXPECT_EQ(filesBelow(out()), namesOf(3));
    EXPECT_EQ(restored(), m_newData);
}

// A backup killed at any file step, growing, shrinking or keeping its volume count, with
// the file system swapping names or not; its folder is then copied as a copy to another
// disk does (the same names, bytes and dates, other inodes) and used from the copy. The
// next start, restore or backup tells the files by what they hold: the folder holds the
// earlier set or the new one whole, a restore gives one of the two files byte for byte, and
// a file the program did not make is as it was.
TEST_F(VolumeSetTest, CopiedFolderSettlesByWhatTheFilesHold)
{
    struct Case {
        const char* what;
        int oldBytes;
        int newBytes;
        bool withoutExchange;
    };
    // 40000 random bytes take two volumes, 80000 three, 100000 four.
    const Case cases[] = {{"four volumes over two, swapped", 40000, 100000, false},
                          {"three over four, names moved aside", 100000, 80000, true},
                          {"four over four, swapped", 100000, 100000, false}};
    const QString notes = out() + QStringLiteral("/notes.txt");
    const QString moved = path(QStringLiteral("moved"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(layArchiveOver(c.oldBytes, c.newBytes, 11));
        int steps = 0;
        {
            const StepFault count;
            ASSERT_TRUE(backup());
            steps = count.steps();
        }
        const VolumeBytes complete = volumesIn(out());
        ASSERT_NE(complete, m_old);
        // The folder holds the earlier set or the new one and the user's notes, nothing else.
        const auto expectOneSet = [&](const char* after) {
            SCOPED_TRACE(after);
            const VolumeBytes left = volumesIn(out());
            EXPECT_TRUE(left == m_old || left == complete) << left.size() << " volumes";
            QStringList names = namesOf(left.size());
            names.append(QStringLiteral("notes.txt"));
            names.sort();
            EXPECT_EQ(filesBelow(out()), names);
            EXPECT_EQ(readFile(notes), QByteArray("USER NOTES"));
        };
        for (int k = 1; k <= steps; ++k) {
            const int first = k % 3;
            SCOPED_TRACE(testing::Message()
                         << "killed before step " << k << " of " << steps << ", copied, then "
                         << (first == 0   ? "started"
                             : first == 1 ? "restored"
                                          : "backed up"));
            layOld();
            writeFile(notes, "USER NOTES");
            stoppedAt(
                k, [&] { backup(); }, std::nullopt, c.withoutExchange);
            QDir(moved).removeRecursively();
            ASSERT_TRUE(QDir().rename(out(), moved));
            copyFolder(moved, out());
            runFirstAfterAStop(first);
            expectOneSet("the first run");
            const QByteArray data = restored();
            EXPECT_EQ(data, volumesIn(out()) == m_old ? m_oldData : m_newData);
            expectOneSet("a restore");
            EXPECT_TRUE(backup());
            EXPECT_EQ(volumesIn(out()), complete);
            expectOneSet("the next backup");
            EXPECT_EQ(restored(), m_newData);
        }
    }
}

// A backup that fails at any of its file steps (a piece of a volume written, a line of its
// record, each sync, rename and removal), or is killed before any of them or half-way
// through a piece, over a set it grows, shrinks or keeps, with volumes of several pieces
// too: the next start, restore or backup settles the folder to the earlier set or the new
// one, a restore gives that set's file, and the next backup writes the new set.
TEST_F(VolumeSetTest, StoppedAtAnyStepSettlesToOneSet)
{
    struct Case {
        const char* what;
        int oldBytes;
        int newBytes;
        qint32 volumeSize;
    };
    // 40000 random bytes take two volumes of 40000, 80000 three, 100000 four; 4.5 MB take
    // one volume of any size, written in two pieces.
    const Case cases[] = {{"four volumes over two", 40000, 100000, kSetVolumeSize},
                          {"three over four", 100000, 80000, kSetVolumeSize},
                          {"four over four", 100000, 100000, kSetVolumeSize},
                          {"one of two pieces over one", 1000000, 4500000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_volumeSize = c.volumeSize;
        ASSERT_TRUE(layArchiveOver(c.oldBytes, c.newBytes, 21));
        const auto steps = stepsOf([&] { ASSERT_TRUE(backup()); });
        const VolumeBytes complete = volumesIn(out());
        ASSERT_NE(complete, m_old);
        // The new volume a part becomes, -1 for any other file.
        const auto volumeOfPart = [&](const QString& at) {
            for (size_t n = 0; n < complete.size(); ++n) {
                if (at == volumeset::partName(out() + u'/' + volumeFile(int(n) + 1))) {
                    return int(n);
                }
            }
            return -1;
        };
        ASSERT_GE(std::count_if(steps.begin(), steps.end(),
                                [&](const auto& step) {
                                    return step.first == filesteps::Step::Write &&
                                           volumeOfPart(step.second) == 0;
                                }),
                  c.volumeSize == 0 ? 2 : 1);
        const auto settles = [&](int first) {
            runFirstAfterAStop(first);
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
            expectWhole(complete);
            EXPECT_TRUE(backup());
            EXPECT_EQ(volumesIn(out()), complete);
            EXPECT_EQ(filesBelow(out()), namesOf(complete.size()));
        };
        for (int k = 1; k <= int(steps.size()); ++k) {
            const auto& [step, at] = steps[size_t(k - 1)];
            const int volume = step == filesteps::Step::Write ? volumeOfPart(at) : -1;
            for (int stop = 0; stop < (volume >= 0 ? 3 : 2); ++stop) {
                SCOPED_TRACE(testing::Message()
                             << (stop == 0   ? "fails at"
                                 : stop == 1 ? "killed before"
                                             : "killed half-way through")
                             << " step " << k << " of " << steps.size() << " (" << int(step)
                             << " on " << QFileInfo(at).fileName().toStdString() << ")");
                layOld();
                if (stop == 0) {
                    const StepFault fault(k);
                    backup();
                } else {
                    ASSERT_TRUE(stoppedAt(k, [&] { backup(); }));
                }
                if (stop == 2) {
                    // The piece cut short: the part holds the start of what was to follow.
                    const QByteArray& whole = complete[size_t(volume)];
                    QFile part(at);
                    ASSERT_TRUE(part.open(QIODevice::Append));
                    const qint64 held = part.size();
                    ASSERT_LT(held, whole.size());
                    const qint64 more =
                        qMax<qint64>(1, qMin<qint64>(1 << 20, (whole.size() - held) / 2));
                    ASSERT_EQ(part.write(whole.mid(held, more)), more);
                }
                settles(k % 3);
            }
        }
    }
}

// On disks of their own, a backup killed before or half-way through a piece of its first
// disk's volume: the next start leaves the disk with last week's first volume, which
// restores, and the next backup writes the new set.
TEST_F(VolumeSetTest, StoppedOnTheFirstDiskLeavesLastWeeksVolume)
{
    m_removable = true;
    ASSERT_TRUE(backup());
    const QByteArray first = readFile(archive());
    const QString part = volumeset::partName(archive());
    for (const bool halfWay : {false, true}) {
        SCOPED_TRACE(halfWay ? "half-way through a piece" : "before a piece");
        layOld();
        // The record's first line, the line that says what the piece holds, the piece.
        ASSERT_TRUE(stoppedAt(
            3, [&] { backup(); }, filesteps::Step::Write));
        ASSERT_TRUE(filesteps::present(part));
        if (halfWay) {
            writeFile(part, first.left(first.size() / 2));
        }
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        EXPECT_EQ(volumesIn(out()), m_old);
        EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
        EXPECT_EQ(restored(), m_oldData);
        EXPECT_TRUE(backup());
        EXPECT_EQ(restored(), m_newData);
    }
}

// A record of a build before the last, which named each part alone and said nothing of
// what it held, left by a backup stopped before its parts were synced: a part whose bytes
// are the start of the volume of its own name (cut anywhere) goes, and the earlier set is
// as it was. A part holding anything else, another volume's start among them, is left as
// it is with all the record names, and the operator is told which file is in the way.
TEST_F(VolumeSetTest, EarlierBuildsPartsGoWhereTheyAreTheStartOfTheirVolume)
{
    ASSERT_TRUE(backup());
    const VolumeBytes complete = volumesIn(out());
    ASSERT_EQ(complete.size(), 3u);
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString first = volumeset::partName(archive());
    const QString second = volumeset::partName(out() + QStringLiteral("/a.002"));
    const QByteArray lines =
        filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.bck")}}) +
        filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.002")}});
    struct Case {
        const char* what;
        QByteArray firstHolds;
        std::optional<QByteArray> secondHolds;
        QString inTheWay; // empty: it settles
    };
    const QByteArray& one = complete[0];
    const QByteArray& two = complete[1];
    // Where the first chunk's length stands: past the header, the entry's name and date and
    // the segment's tag.
    const auto int32At = [&](qsizetype at) {
        return qFromLittleEndian<qint32>(one.constData() + at);
    };
    const qsizetype entryAt = 4 + int32At(0) + 8;
    const qsizetype chunkAt = entryAt + 4 + int32At(entryAt) + 4 + 4;
    const Case cases[] = {
        {"the first made, nothing written", QByteArray(), std::nullopt, {}},
        {"the first cut in its header's title", one.left(7), std::nullopt, {}},
        {"the first cut in a chunk", one.left(one.size() / 2), std::nullopt, {}},
        {"the first whole, the second cut in its tag", one, two.left(2), {}},
        {"the first whole, the second cut in a chunk", one, two.left(30000), {}},
        {"both whole", one, two, {}},
        {"the second volume's start under the first's name", two.left(30000), std::nullopt, first},
        {"the first volume's start under the second's name", one, one.left(30000), second},
        {"the first whole and more", one + "MORE", std::nullopt, first},
        {"the first with a chunk's length damaged",
         one.left(chunkAt) + QByteArray(4, '\x7f') + one.mid(chunkAt + 4), std::nullopt, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOld();
        writeFile(first, c.firstHolds);
        if (c.secondHolds) {
            writeFile(second, *c.secondHolds);
        }
        writeFile(record, lines);
        const auto before = contentsBelow(out());
        const SettleResult settled = TBackupFile::SettleArchive(archive());
        if (c.inTheWay.isEmpty()) {
            EXPECT_TRUE(bool(settled));
            EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
            expectWhole(m_old);
            EXPECT_TRUE(backup());
            EXPECT_EQ(volumesIn(out()), complete);
            continue;
        }
        EXPECT_EQ(settled.block, SettleResult::Block::Foreign);
        EXPECT_EQ(settled.file, c.inTheWay);
        EXPECT_EQ(settled.path, record);
        EXPECT_TRUE(leftoverInTheWayText(settled).contains(QDir::toNativeSeparators(c.inTheWay)));
        EXPECT_EQ(contentsBelow(out()), before);
    }
}

// A record of the build before, its lines without checks, whose last append was written but
// not on the disk when the power went and came back as zeros or another file's bytes (line
// ends among them): that tail is the append the cut stopped, as in a record of this build,
// and the set settles to the earlier archive for the start, the restore and the next backup.
TEST_F(VolumeSetTest, EarlierBuildsRecordWithAGarbledTailSettles)
{
    ASSERT_TRUE(backup());
    const VolumeBytes complete = volumesIn(out());
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString first = volumeset::partName(archive());
    const QByteArray lines =
        filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.bck")}}) +
        filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.002")}});
    const struct {
        const char* what;
        QByteArray tail;
    } cases[] = {
        {"zeroed", QByteArray(37, '\0')},
        {"garbled", QByteArray("\x93\x10PK\x03\x04garbage\n\x01\x02{\"part\n\xff\xfe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layOld();
        writeFile(first, complete[0]);
        writeFile(volumeset::partName(out() + QStringLiteral("/a.002")), complete[1].left(2000));
        writeFile(record, lines + c.tail);
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
        expectWhole(m_old);
        EXPECT_EQ(restored(), m_oldData);
        EXPECT_TRUE(backup());
        EXPECT_EQ(volumesIn(out()), complete);
    }
    // A whole line after what is not one is no torn append: the record is left as it is.
    layOld();
    writeFile(record, lines + "garbage\n" +
                          filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.003")}}));
    EXPECT_EQ(TBackupFile::SettleArchive(archive()).block, SettleResult::Block::Foreign);
    EXPECT_TRUE(filesteps::present(record));
}

// A record of the earlier form (inodes alone), left by a backup stopped once its first volume
// had swapped names with the earlier one, settles by its inodes where it was made. In a
// folder copied to another disk no file is one the record knows: the set is left as it is,
// the earlier volume beside it too, and told as a foreign record is.
TEST_F(VolumeSetTest, EarlierFormRecordInACopiedFolderIsLeftAlone)
{
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString moved = path(QStringLiteral("moved"));
    const auto inode = [](const QString& file) {
        struct stat info;
        EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
        return QString::number(info.st_ino);
    };
    // Where the earlier first volume went: swapped to the part's name, or moved aside.
    for (const QString& oldAt :
         {volumeset::partName(archive()), volumeset::previousName(archive())}) {
        for (const bool copied : {false, true}) {
            SCOPED_TRACE(testing::Message() << QFileInfo(oldAt).fileName().toStdString()
                                            << (copied ? ", copied" : ", where it was made"));
            layOld();
            ASSERT_TRUE(QFile::rename(archive(), oldAt));
            writeFile(archive(), "NEW FIRST VOLUME");
            writeFile(record,
                      filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.bck")}}) +
                          filesteps::lineOf({{QStringLiteral("volume"), QStringLiteral("a.bck")},
                                             {QStringLiteral("new"), inode(archive())},
                                             {QStringLiteral("old"), inode(oldAt)}}) +
                          filesteps::lineOf({{QStringLiteral("swap"), true}}));
            if (copied) {
                QDir(moved).removeRecursively();
                ASSERT_TRUE(QDir().rename(out(), moved));
                copyFolder(moved, out());
            }
            const auto before = contentsBelow(out());
            if (!copied) {
                EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
                EXPECT_EQ(volumesIn(out()), m_old);
                EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
                continue;
            }
            EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
            const SettleResult settled = TBackupFile::SettleArchive(archive());
            EXPECT_EQ(settled.block, SettleResult::Block::Foreign);
            EXPECT_EQ(settled.path, record);
            EXPECT_FALSE(backup());
            EXPECT_EQ(restored(), QByteArray("FAILED"));
            EXPECT_EQ(contentsBelow(out()), before);
        }
    }
}

// Before the swap a part goes only where it holds what the record says this backup wrote
// there: a file at a part's name that the backup never wrote (it was stopped before it made
// the part), or a part exchanged by hand with the earlier volume, is left as it is with all
// the record names, and told by its name; put back as it was, the set settles.
TEST_F(VolumeSetTest, PartsGoOnlyWhereTheyHoldWhatTheBackupWrote)
{
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString second = out() + QStringLiteral("/a.002");
    const QString secondPart = volumeset::partName(second);
    const auto exchange = [&] {
        ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(secondPart).constData(), AT_FDCWD,
                              QFile::encodeName(second).constData(), RENAME_EXCHANGE),
                  0);
    };
    struct Case {
        const char* what;
        filesteps::Step killedAt;
        QString killedOn;
        std::function<void()> change;
        std::function<void()> putBack;
    };
    const Case cases[] = {
        {"a file the backup never wrote", filesteps::Step::Create, secondPart,
         [&] { writeFile(secondPart, "SOMEONE'S FILE"); }, [&] { QFile::remove(secondPart); }},
        {"a part exchanged with the earlier volume", filesteps::Step::Sync,
         volumeset::partName(out() + QStringLiteral("/a.003")), exchange, exchange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(killedOverTheOld(c.killedAt, c.killedOn));
        c.change();
        const auto before = contentsBelow(out());
        EXPECT_FALSE(TBackupFile::CleanUpLeftovers(out()));
        const SettleResult settled = TBackupFile::SettleArchive(archive());
        EXPECT_EQ(settled.block, SettleResult::Block::Foreign);
        EXPECT_EQ(settled.file, secondPart);
        EXPECT_EQ(settled.path, record);
        EXPECT_FALSE(backup());
        EXPECT_EQ(restored(), QByteArray("FAILED"));
        EXPECT_EQ(contentsBelow(out()), before);
        c.putBack();
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        expectWhole(m_old);
        EXPECT_EQ(volumesIn(out()), m_old);
    }
}

// Records of the earlier forms, whose part lines name a part alone: a part that nothing in
// the record tells for the backup's is left alone and told; one that its volume's line
// tells (by content, or by inode in the earliest form) goes, and so does a record whose
// parts are not there.
TEST_F(VolumeSetTest, EarlierFormPartsGoOnlyWhereTheRecordTellsThem)
{
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString part = volumeset::partName(archive());
    const QByteArray bare = filesteps::lineOf({{QStringLiteral("part"), QStringLiteral("a.bck")}});
    const auto inodeOf = [&] {
        struct stat info;
        EXPECT_EQ(::lstat(QFile::encodeName(part).constData(), &info), 0);
        return QString::number(info.st_ino);
    };
    const auto volumeLine = [&](const QByteArray& holds) {
        const SetContent content = filecontents::contentOf(part);
        const QByteArray said = holds.isEmpty() ? content.digest : QByteArray("00000000000000ff");
        return filesteps::lineOf({{QStringLiteral("volume"), QStringLiteral("a.bck")},
                                  {QStringLiteral("new"), inodeOf()},
                                  {QStringLiteral("size"), QString::number(content.size)},
                                  {QStringLiteral("digest"), QString::fromLatin1(said)},
                                  {QStringLiteral("old"), QStringLiteral("0")},
                                  {QStringLiteral("oldSize"), QStringLiteral("0")},
                                  {QStringLiteral("oldDigest"), QString()}});
    };
    struct Case {
        const char* what;
        bool partThere;
        std::function<QByteArray()> lines;
        bool settles;
    };
    const Case cases[] = {
        {"a part line alone", true, [&] { return bare; }, false},
        {"a part line alone, no part there", false, [&] { return bare; }, true},
        {"its volume's content", true, [&]() -> QByteArray { return bare + volumeLine({}); }, true},
        {"its volume's content, another file", true,
         [&]() -> QByteArray { return bare + volumeLine("x"); }, false},
        {"its volume's inode", true,
         [&]() -> QByteArray {
             return bare + filesteps::lineOf({{QStringLiteral("volume"), QStringLiteral("a.bck")},
                                              {QStringLiteral("new"), inodeOf()},
                                              {QStringLiteral("old"), QStringLiteral("0")}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layOld();
        QFile::remove(part);
        if (c.partThere) {
            writeFile(part, "A PART");
        }
        writeFile(record, c.lines());
        const auto before = contentsBelow(out());
        const SettleResult settled = TBackupFile::SettleArchive(archive());
        EXPECT_EQ(bool(settled), c.settles);
        if (c.settles) {
            EXPECT_EQ(filesBelow(out()), namesOf(m_old.size()));
        } else {
            EXPECT_EQ(settled.file, part);
            EXPECT_EQ(contentsBelow(out()), before);
        }
        EXPECT_EQ(volumesIn(out()), m_old);
    }
}

// A file the settle cannot read (an I/O error) may be the backup's: the record stays, with
// what it still names, and is told as one whose step failed; once the file reads again the
// next start settles it. A stale earlier volume past the new set (killed before it went),
// an earlier volume at a part's name after the swap, and a part before it.
TEST_F(VolumeSetTest, FileThatCannotBeReadLeavesTheRecordForTheNextStart)
{
    const QString record = archive() + QLatin1String(VolumeSet::kMark);
    const QString fourth = out() + QStringLiteral("/a.004");
    const QString firstPart = volumeset::partName(archive());
    const QString secondPart = volumeset::partName(out() + QStringLiteral("/a.002"));
    struct Case {
        const char* what;
        filesteps::Step killedAt;
        QString killedOn;
        QString unreadable;
        bool in;
    };
    const Case cases[] = {
        {"a stale earlier volume", filesteps::Step::Remove, fourth, fourth, true},
        {"an earlier volume at a part's name", filesteps::Step::Remove, firstPart, secondPart,
         true},
        {"a part before the swap", filesteps::Step::Exchange, archive(), firstPart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(killedOverTheOld(c.killedAt, c.killedOn));
        ASSERT_TRUE(filesteps::present(c.unreadable));
        int reads = 0;
        filesteps::setHook([&](filesteps::Step step, const QString& at) {
            if (step == filesteps::Step::Read && at == c.unreadable) {
                ++reads;
                errno = EIO;
                return false;
            }
            return true;
        });
        const SettleResult settled = TBackupFile::CleanUpLeftovers(out());
        filesteps::setHook({});
        EXPECT_GT(reads, 0);
        EXPECT_EQ(settled.block, SettleResult::Block::Failed);
        EXPECT_EQ(settled.path, record);
        EXPECT_TRUE(filesteps::present(record));
        EXPECT_TRUE(filesteps::present(c.unreadable));
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out()));
        const VolumeBytes left = volumesIn(out());
        EXPECT_EQ(left.size(), c.in ? 3u : 4u);
        expectWhole(left);
    }
}

// A restore with the stored paths into a destination that is not there yet restores every
// file, the first one too.
TEST(RestoreFullPathTest, RestoresEveryFileIntoAMissingDestination)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QStringList sources{temp.filePath(QStringLiteral("src/one.txt")),
                              temp.filePath(QStringLiteral("src/deeper/two.txt"))};
    for (const QString& source : sources) {
        writeFile(source, QFileInfo(source).fileName().toUtf8(), kSetDate);
    }
    for (qsizetype count = 1; count <= sources.size(); ++count) {
        SCOPED_TRACE(testing::Message() << count << " files");
        const QString archive = temp.filePath(QStringLiteral("a%1.bck").arg(count));
        TBackupFile backup;
        ASSERT_TRUE(backup.BackupFiles(sources.mid(0, count), archive));
        const QString dest = temp.filePath(QStringLiteral("dest%1/below").arg(count));
        TBackupFile restore;
        restore.setRestoreFullPath(true);
        ASSERT_TRUE(restore.RestoreArchive(archive, dest));
        EXPECT_EQ(restore.ProcessedCount(), count);
        for (qsizetype i = 0; i < count; ++i) {
            // The stored path below its root.
            const QString below =
                dest + u'/' + QFileInfo(sources[i]).absoluteFilePath().toLower().mid(1);
            EXPECT_EQ(readFile(below), QFileInfo(sources[i]).fileName().toUtf8());
        }
        EXPECT_EQ(filesBelow(dest).size(), count);
    }
}
