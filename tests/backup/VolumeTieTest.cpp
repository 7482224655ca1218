#include "ArchiveTestKit.h"

#include "backup/BackupFile.h"
#include "backup/FileContents.h"
#include "backup/VolumeTie.h"
#include "forms/Dialogs.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <cerrno>
#include <vector>

using namespace archivekit;

namespace
{

const QDateTime kTieDate(QDate(2023, 5, 17), QTime(10, 20, 30));
// Two stored blocks a volume: 80000 random bytes take three full-sized volumes.
constexpr qint32 kTieVolumeSize = 40000;

// Folders stand in for the disks: "disks/a1" holds what disk a1 holds, and "drive" what the
// drive holds; a disk is changed at the prompt by emptying the drive and copying the disk in.
// Backup a is on a1-a3, backup b (another week, the same size) on b1-b3, and backup c was
// cancelled at its disk-2 prompt after c1.
class VolumeTieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        QDir().mkpath(drive());
        m_a = randomBytes(80000, 21);
        ASSERT_TRUE(backUp(m_a, QStringLiteral("a"), 3));
        ASSERT_TRUE(backUp(randomBytes(80000, 22), QStringLiteral("b"), 3));
        ASSERT_FALSE(backUp(randomBytes(80000, 23), QStringLiteral("c"), 1));
        ASSERT_TRUE(QFileInfo::exists(disk(QStringLiteral("c1")) + QStringLiteral("/db.bck")));
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    QString drive() const { return path(QStringLiteral("drive")); }
    QString disk(const QString& name) const { return path(QStringLiteral("disks/") + name); }
    QString archive() const { return drive() + QStringLiteral("/db.bck"); }
    QString live() const { return path(QStringLiteral("dest/qoru_data.mdb")); }

    static void copyFiles(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
            ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name));
        }
    }
    void emptyDrive() const
    {
        QDir(drive()).removeRecursively();
        QDir().mkpath(drive());
    }
    void insert(const QString& name) const
    {
        emptyDrive();
        copyFiles(disk(name), drive());
    }
    // A copy of disk `from` named `to`, whose tie is given `tie` (empty: none).
    void copyDisk(const QString& from, const QString& to, const QByteArray* tie = nullptr) const
    {
        copyFiles(disk(from), disk(to));
        for (const QString& name :
             QDir(disk(to)).entryList({QStringLiteral("*.savrel-tie")}, QDir::Files)) {
            QFile::remove(disk(to) + u'/' + name);
            if (tie != nullptr) {
                writeFile(disk(to) + u'/' + name, *tie);
            }
        }
    }

    // Backs `data` up from blank disks `set`1, `set`2, ...; the operator has `disks` of them
    // and cancels the prompt for one more.
    bool backUp(const QByteArray& data, const QString& set, int disks) const
    {
        const QString source = path(QStringLiteral("src/qoru_data.mdb"));
        writeFile(source, data, kTieDate);
        emptyDrive();
        TBackupFile component;
        component.setMaxSize(kTieVolumeSize);
        component.setRemovableDisks(true);
        component.OnError = [](TBackupFile&, int, const QString&) {};
        int inDrive = 1;
        component.OnNeedDisk = [&](TBackupFile&, quint16 id, bool& go) {
            copyFiles(drive(), disk(set + QString::number(inDrive)));
            emptyDrive();
            inDrive = id;
            go = id <= disks;
        };
        const bool done = component.BackupFiles({source}, archive());
        if (done) {
            copyFiles(drive(), disk(set + QString::number(inDrive)));
        }
        return done;
    }

    // Restores from disk `first` into the live folder, offering `offered` one at each prompt
    // and cancelling once they run out; `asked` gets the number each prompt asked for.
    bool restore(const QString& first, QStringList offered, std::vector<int>& asked,
                 bool removable = true) const
    {
        writeFile(live(), "LIVE", kTieDate);
        insert(first);
        TBackupFile component;
        component.setRemovableDisks(removable);
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.OnNeedDisk = [&](TBackupFile&, quint16 id, bool& go) {
            asked.push_back(id);
            go = !offered.isEmpty();
            if (go) {
                insert(offered.takeFirst());
            }
        };
        return component.RestoreArchive(archive(), QFileInfo(live()).absolutePath());
    }

    QTemporaryDir m_temp;
    QByteArray m_a;
};

// A restore takes the disks of the first disk's backup alone: another backup's disk, one
// whose tie is torn, or one of an earlier build among tied ones is asked for again, and the
// live file stays until every volume is the backup's. Disks without any tie restore as
// they always did; a first disk that lost its tie still has the others checked against it.
TEST_F(VolumeTieTest, RestoreTakesTheDisksOfOneBackupOrNothing)
{
    const QByteArray torn("{\"backup\":\"");
    copyDisk(QStringLiteral("a2"), QStringLiteral("a2-torn"), &torn);
    copyDisk(QStringLiteral("a1"), QStringLiteral("a1-untied"));
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        copyDisk(QStringLiteral("a") + n, QStringLiteral("old") + n); // an earlier build's
    }
    struct Case {
        const char* what;
        QString first;
        QStringList offered;
        bool restored;
        std::vector<int> asked;
    };
    const std::vector<Case> cases{
        {"its own disks", "a1", {"a2", "a3"}, true, {2, 3}},
        {"another backup's disk is asked again", "a1", {"b2", "a2", "a3"}, true, {2, 2, 3}},
        {"another backup's disks only", "a1", {"b2", "b3"}, false, {2, 2, 2}},
        {"a cancelled backup's first disk", "c1", {"b2", "b3"}, false, {2, 2, 2}},
        {"disks out of order", "a1", {"a3", "a2", "a3"}, true, {2, 2, 3}},
        {"the same disk twice", "a1", {"a2", "a2", "a3"}, true, {2, 3, 3}},
        {"a torn tie", "a1", {"a2-torn", "a2", "a3"}, true, {2, 2, 3}},
        {"a torn tie alone", "a1", {"a2-torn"}, false, {2, 2}},
        {"an earlier build's disk among tied ones", "a1", {"old2", "a2", "a3"}, true, {2, 2, 3}},
        {"a first disk without its tie", "a1-untied", {"b2", "a2", "a3"}, true, {2, 2, 3}},
        {"a tied disk after an untied one", "a1-untied", {"old2", "a3"}, false, {2, 3}},
        {"an earlier build's disks", "old1", {"old2", "old3"}, true, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> asked;
        EXPECT_EQ(restore(c.first, c.offered, asked), c.restored);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(readFile(live()), c.restored ? m_a : QByteArray("LIVE"));
        EXPECT_EQ(QDir(QFileInfo(live()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("qoru_data.mdb")});
    }
}

// Disks copied into one folder keep their ties: the set restores from there as from the
// disks, and another backup's volume copied in among them is not taken.
TEST_F(VolumeTieTest, VolumesCopiedIntoOneFolderAreCheckedAlike)
{
    const QString box = path(QStringLiteral("disks/box"));
    for (const char* name : {"a1", "a2", "a3"}) {
        copyFiles(disk(QString::fromLatin1(name)), box);
    }
    std::vector<int> asked;
    EXPECT_TRUE(restore(QStringLiteral("box"), {QStringLiteral("box"), QStringLiteral("box")},
                        asked, false));
    EXPECT_EQ(readFile(live()), m_a);

    for (const QString& name : {QStringLiteral("db.002"), QStringLiteral("db.002.savrel-tie")}) {
        QFile::remove(box + u'/' + name);
        ASSERT_TRUE(QFile::copy(disk(QStringLiteral("b2")) + u'/' + name, box + u'/' + name));
    }
    asked.clear();
    EXPECT_FALSE(restore(QStringLiteral("box"), {QStringLiteral("box"), QStringLiteral("box")},
                         asked, false));
    EXPECT_EQ(asked, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(readFile(live()), QByteArray("LIVE"));
}

// A backup into one folder where a backup on disks was takes the ties of the earlier volumes
// with it, even where its first volumes hold what theirs held: its own set restores whole.
TEST_F(VolumeTieTest, BackupIntoOneFolderLeavesNoEarlierTie)
{
    const QString box = path(QStringLiteral("disks/box"));
    for (const char* name : {"a1", "a2", "a3"}) {
        copyFiles(disk(QString::fromLatin1(name)), box);
    }
    QByteArray changedAtTheEnd = m_a;
    changedAtTheEnd[changedAtTheEnd.size() - 1] = char(~changedAtTheEnd.back());
    const QString source = path(QStringLiteral("src/qoru_data.mdb"));
    writeFile(source, changedAtTheEnd, kTieDate);
    TBackupFile component;
    component.setMaxSize(kTieVolumeSize);
    component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    ASSERT_TRUE(component.BackupFiles({source}, box + QStringLiteral("/db.bck")));
    EXPECT_EQ(filesBelow(box), (QStringList{QStringLiteral("db.002"), QStringLiteral("db.003"),
                                            QStringLiteral("db.bck")}));
    std::vector<int> asked;
    EXPECT_TRUE(restore(QStringLiteral("box"), {QStringLiteral("box"), QStringLiteral("box")},
                        asked, false));
    EXPECT_EQ(readFile(live()), changedAtTheEnd);
}

// A disk that cannot take what ties it to the backup is not handed on: the backup fails
// there, before the next disk is asked for.
TEST_F(VolumeTieTest, DiskThatCannotTakeItsTieFailsTheBackup)
{
    const QString source = path(QStringLiteral("src/qoru_data.mdb"));
    writeFile(source, m_a, kTieDate);
    emptyDrive();
    filesteps::setHook([](filesteps::Step step, const QString& name) {
        return step != filesteps::Step::Create || !name.endsWith(QLatin1String(".savrel-tie"));
    });
    TBackupFile component;
    component.setMaxSize(kTieVolumeSize);
    component.setRemovableDisks(true);
    std::vector<int> errors;
    component.OnError = [&](TBackupFile&, int code, const QString&) { errors.push_back(code); };
    int prompts = 0;
    component.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) {
        ++prompts;
        go = true;
    };
    const bool done = component.BackupFiles({source}, archive());
    filesteps::setHook({});
    EXPECT_FALSE(done);
    EXPECT_EQ(errors, std::vector<int>{beCannotWriteArchive});
    EXPECT_EQ(prompts, 0);
}

TEST_F(VolumeTieTest, PromptSaysTheDiskIsAnotherBackups)
{
    writeFile(live(), "LIVE", kTieDate);
    insert(QStringLiteral("a1"));
    QStringList offered{QStringLiteral("b2"), QStringLiteral("a2"), QStringLiteral("a3")};
    // The component's own prompt says why it asks for the same disk again.
    PromptAnswers changer([&](int) {
        if (offered.isEmpty()) {
            return false;
        }
        insert(offered.takeFirst());
        return true;
    });
    TBackupFile component;
    component.setRemovableDisks(true);
    EXPECT_TRUE(component.RestoreArchive(archive(), QFileInfo(live()).absolutePath()));
    EXPECT_EQ(changer.texts,
              (QStringList{QStringLiteral("Please insert disk 2 and click OK to continue."),
                           QStringLiteral("The disk in the drive is not disk 2 of this backup.\n"
                                          "Please insert disk 2 and click OK to continue."),
                           QStringLiteral("Please insert disk 3 and click OK to continue.")}));
    EXPECT_EQ(readFile(live()), m_a);
}

} // namespace

namespace
{

// Whether the tie beside `volume` names what it holds.
bool tiedAsItHolds(const QString& volume)
{
    const QJsonObject tie =
        QJsonDocument::fromJson(readFile(volume + QStringLiteral(".savrel-tie"))).object();
    const SetContent holds = filecontents::contentOf(volume);
    return holds.known() &&
           tie.value(QLatin1String("size")).toString() == QString::number(holds.size) &&
           tie.value(QLatin1String("digest")).toString().toLatin1() == holds.digest;
}

} // namespace

// A backup onto last week's disks, made before ties, stopped at any file step of its first
// disk, or failing at the tie (an I/O error, a full disk): after the next start the disk holds
// last week's volume, or the new one with the tie that names it, or none; so a restore from it
// with last week's further disks gives last week's database or nothing, never a mix.
TEST_F(VolumeTieTest, NoVolumeIsNamedWithoutItsTie)
{
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        copyDisk(QStringLiteral("a") + n, QStringLiteral("old") + n);
    }
    const QByteArray lastWeeks = readFile(disk(QStringLiteral("old1")) + QStringLiteral("/db.bck"));
    const QString source = path(QStringLiteral("src/qoru_data.mdb"));
    writeFile(source, randomBytes(80000, 31), kTieDate);
    // Disk 1 of last week in the drive; the operator cancels the prompt for disk 2.
    const auto backUp = [&] {
        TBackupFile component;
        component.setMaxSize(kTieVolumeSize);
        component.setRemovableDisks(true);
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = false; };
        component.BackupFiles({source}, archive());
    };
    const auto checkDisk = [&] {
        EXPECT_TRUE(TBackupFile::SettleArchive(archive()));
        const bool named = QFileInfo::exists(archive());
        const bool earlier = readFile(archive()) == lastWeeks;
        if (named && !earlier) {
            EXPECT_TRUE(tiedAsItHolds(archive()));
        }
        QDir(disk(QStringLiteral("after"))).removeRecursively();
        copyFiles(drive(), disk(QStringLiteral("after")));
        std::vector<int> asked;
        const bool restored = restore(QStringLiteral("after"),
                                      {QStringLiteral("old2"), QStringLiteral("old3")}, asked);
        EXPECT_EQ(restored, earlier);
        EXPECT_EQ(readFile(live()), earlier ? m_a : QByteArray("LIVE"));
    };
    for (const bool withoutExchange : {false, true}) {
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(testing::Message() << "stopped at step " << k
                                            << (withoutExchange ? " without exchange" : ""));
            insert(QStringLiteral("old1"));
            if (!stoppedAt(k, backUp, std::nullopt, withoutExchange)) {
                break;
            }
            checkDisk();
        }
        EXPECT_GT(k, 10);
    }
    struct Fault {
        const char* what;
        filesteps::Step step;
        int error;
    };
    for (const Fault& fault : {Fault{"an I/O error at the tie", filesteps::Step::Create, EIO},
                               Fault{"an I/O error at the tie's sync", filesteps::Step::Sync, EIO},
                               Fault{"a full disk at the tie", filesteps::Step::Create, ENOSPC}}) {
        SCOPED_TRACE(fault.what);
        insert(QStringLiteral("old1"));
        filesteps::setHook([&](filesteps::Step step, const QString& name) {
            if (step == fault.step && name.endsWith(QLatin1String(".savrel-tie"))) {
                errno = fault.error;
                return false;
            }
            return true;
        });
        backUp();
        filesteps::setHook({});
        // A full disk gave up last week's volume for the room.
        EXPECT_EQ(QFileInfo::exists(archive()), fault.error != ENOSPC);
        checkDisk();
    }
}

// A tie is removed or replaced only when it is one of this format, whole or cut short by a
// stop; a file of the operator's, a link or a folder under a tie's name is left as it is: a
// backup into one folder goes on beside it, and a disk of its own is asked to be changed in
// words that name it.
TEST_F(VolumeTieTest, OnlyTiesAreRemovedOrReplaced)
{
    const QString box = path(QStringLiteral("disks/box"));
    copyFiles(disk(QStringLiteral("a1")), box); // db.bck and its tie
    writeFile(box + QStringLiteral("/db.002.savrel-tie"), "{\"backup\":\"");
    writeFile(box + QStringLiteral("/db.003.savrel-tie"), "notes of the shop\n");
    writeFile(box + QStringLiteral("/notes.txt"), "linked notes\n");
    ASSERT_TRUE(QFile::link(box + QStringLiteral("/notes.txt"),
                            box + QStringLiteral("/db.004.savrel-tie")));
    QDir().mkpath(box + QStringLiteral("/db.005.savrel-tie"));
    const QStringList others{box + QStringLiteral("/db.003.savrel-tie"),
                             box + QStringLiteral("/db.004.savrel-tie"),
                             box + QStringLiteral("/db.005.savrel-tie")};
    EXPECT_EQ(volumetie::tiesInTheWay(box + QStringLiteral("/db.bck"), false), others);
    EXPECT_EQ(volumetie::tiesInTheWay(box + QStringLiteral("/db.bck"), true), QStringList());

    const QString source = path(QStringLiteral("src/qoru_data.mdb"));
    writeFile(source, m_a, kTieDate);
    {
        TBackupFile component;
        component.setMaxSize(kTieVolumeSize);
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        ASSERT_TRUE(component.BackupFiles({source}, box + QStringLiteral("/db.bck")));
    }
    EXPECT_EQ(filesBelow(box),
              (QStringList{QStringLiteral("db.002"), QStringLiteral("db.003"),
                           QStringLiteral("db.003.savrel-tie"), QStringLiteral("db.004.savrel-tie"),
                           QStringLiteral("db.bck"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(readFile(box + QStringLiteral("/db.003.savrel-tie")),
              QByteArray("notes of the shop\n"));
    EXPECT_TRUE(QFileInfo(box + QStringLiteral("/db.004.savrel-tie")).isSymLink());
    EXPECT_EQ(readFile(box + QStringLiteral("/notes.txt")), QByteArray("linked notes\n"));
    EXPECT_TRUE(QFileInfo(box + QStringLiteral("/db.005.savrel-tie")).isDir());

    // A tie is written only where one of this format, or nothing, is.
    SetContent first;
    const SetContent own = filecontents::contentOf(box + QStringLiteral("/db.003"));
    errno = 0;
    EXPECT_FALSE(
        volumetie::write(box + QStringLiteral("/db.003"), volumetie::newBackupId(), 3, own, first));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(box + QStringLiteral("/db.003.savrel-tie")),
              QByteArray("notes of the shop\n"));
    EXPECT_FALSE(
        volumetie::write(box + QStringLiteral("/db.004"), volumetie::newBackupId(), 4, own, first));
    EXPECT_TRUE(QFileInfo(box + QStringLiteral("/db.004.savrel-tie")).isSymLink());
    writeFile(box + QStringLiteral("/db.002.savrel-tie"), "{\"backup\":\"0123");
    EXPECT_TRUE(volumetie::write(box + QStringLiteral("/db.002"), volumetie::newBackupId(), 2,
                                 filecontents::contentOf(box + QStringLiteral("/db.002")), first));
    EXPECT_TRUE(tiedAsItHolds(box + QStringLiteral("/db.002")));

    // On disks of their own: the operator's file under disk 1's tie name keeps that disk from
    // taking the volume; a blank disk put in its place takes it.
    emptyDrive();
    writeFile(drive() + QStringLiteral("/db.bck.savrel-tie"), "notes of the shop\n");
    QDir().mkpath(disk(QStringLiteral("blank")));
    QStringList offered{QStringLiteral("blank")};
    // The component's own prompt says why it asks for the same disk again.
    PromptAnswers changer([&](int) {
        if (offered.isEmpty()) {
            return false;
        }
        copyFiles(drive(), disk(QStringLiteral("kept")));
        insert(offered.takeFirst());
        return true;
    });
    TBackupFile component;
    component.setMaxSize(kTieVolumeSize);
    component.setRemovableDisks(true);
    EXPECT_FALSE(component.BackupFiles({source}, archive()));
    ASSERT_GE(changer.texts.size(), 2);
    EXPECT_EQ(changer.texts.first(),
              QStringLiteral("The file \"%1\" on the disk in the drive is not one this program "
                             "wrote; it is left as it is.\nPlease insert disk 1 and click OK to "
                             "continue.")
                  .arg(drive() + QStringLiteral("/db.bck.savrel-tie")));
    EXPECT_EQ(changer.texts.at(1),
              QStringLiteral("Please insert disk 2 and click OK to continue."));
    EXPECT_EQ(filesBelow(disk(QStringLiteral("kept"))),
              QStringList{QStringLiteral("db.bck.savrel-tie")});
    EXPECT_EQ(readFile(disk(QStringLiteral("kept")) + QStringLiteral("/db.bck.savrel-tie")),
              QByteArray("notes of the shop\n"));
    EXPECT_TRUE(tiedAsItHolds(archive()));
}
