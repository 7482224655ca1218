#include "ArchiveTestKit.h"
#include "shell/Settings.h"
#include "FloppyDisks.h"

#include "backup/FloppyDrive.h"
#include "backup/Tback.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <deque>
#include <vector>
#include <memory>

using namespace archivekit;

namespace
{

const QDateTime kFloppyDate(QDate(2023, 5, 17), QTime(10, 20, 30));
const QString kFloppyMessage = QStringLiteral("驱动器 A 是软盘驱动器 - 请插入一张空的软盘！");
// The key the settings give: the floppy tests write no key of their own.
const QByteArray kKey = LoadSettings(QString()).DatabasePassword.toUtf8();

QString prompt(int disk, const QString& why = QString())
{
    return (why.isEmpty() ? QString() : why + u'\n') +
           QStringLiteral("Please insert disk %1 and click OK to continue.").arg(disk);
}

// The operator at the drive: each disk prompt of the archive component is answered by putting
// the next disk of the plan into the drive (an empty name: Cancel); every other message goes
// to the scripted host.
class DriveOperator final : public DialogHost
{
public:
    DriveOperator(ScriptedDialogHost& host, FloppyDisks& disks) : m_host(host), m_disks(disks)
    {
        setDialogHost(this);
    }
    ~DriveOperator() override { setDialogHost(&m_host); }
    DriveOperator(const DriveOperator&) = delete;
    DriveOperator& operator=(const DriveOperator&) = delete;

    void plan(const QStringList& disks) { m_plan.assign(disks.begin(), disks.end()); }
    bool planDone() const { return m_plan.empty(); }

    MsgResult message(const MessageRequest& request) override
    {
        if (request.buttons != MsgButtons::OkCancel ||
            !request.text.contains(QLatin1String("Please insert disk"))) {
            return m_host.message(request);
        }
        prompts.append(request.text);
        EXPECT_EQ(request.caption, QStringLiteral("Information"));
        EXPECT_EQ(request.icon, MsgIcon::Information);
        if (m_plan.empty() || m_plan.front().isEmpty()) {
            if (!m_plan.empty()) {
                m_plan.pop_front();
            }
            return MsgResult::Cancel;
        }
        m_disks.insert(m_plan.front());
        m_plan.pop_front();
        return MsgResult::Ok;
    }
    int showModal(Form& form) override { return m_host.showModal(form); }
    QString openFileName(const FileRequest& request) override
    {
        return m_host.openFileName(request);
    }
    QString saveFileName(const FileRequest& request) override
    {
        return m_host.saveFileName(request);
    }

    QStringList prompts;

private:
    ScriptedDialogHost& m_host;
    FloppyDisks& m_disks;
    std::deque<QString> m_plan;
};

// The shop's floppy drive, reached from the window as the desktop mounts it.
class FloppyDiskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        folder = m_temp.filePath(QStringLiteral("app"));
        QDir().mkpath(folder);
        database = folder + QStringLiteral("/qoru_data.mdb");
        disks = std::make_unique<FloppyDisks>(m_temp.filePath(QStringLiteral("floppy")));
        if (!disks->settingsLine().isEmpty()) {
            writeFile(folder + QStringLiteral("/quendra.ini"), disks->settingsLine());
        }
        drive = std::make_unique<DriveOperator>(host, *disks);
        archive = disks->drive() + QStringLiteral("/qoru.bck");
        setApplicationTitle(QStringLiteral("Talvex数据库备份-恢复工具"));
    }
    void TearDown() override
    {
        window.reset();
        drive.reset();
        disks.reset();
        EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
        setApplicationTitle(QString());
    }

    void openWindow()
    {
        window = std::make_unique<Tback>(folder);
        window->show();
        host.clearMessages();
        drive->prompts.clear();
    }
    // The backup tab: the file chooser answers `path`, then 备份, the disks of `plan` going
    // into the drive at the prompts.
    void backUpTo(const QString& path, const QStringList& plan)
    {
        openWindow();
        drive->plan(plan);
        host.answerSaveFile(path);
        ASSERT_TRUE(Operator::click(window->SpeedButton2));
        ASSERT_TRUE(Operator::click(window->BitBtn1));
        EXPECT_TRUE(drive->planDone());
    }
    void restoreFrom(const QString& path, const QStringList& plan)
    {
        openWindow();
        drive->plan(plan);
        window->PageControl1->setCurrentIndex(1);
        host.answerOpenFile(path);
        ASSERT_TRUE(Operator::click(window->SpeedButton1));
        ASSERT_TRUE(Operator::click(window->BitBtn4));
        EXPECT_TRUE(drive->planDone());
    }
    QStringList texts() const { return host.messageTexts(); }
    // What disk `name` holds, its volumes' sizes checked.
    QStringList filesOn(const QString& name)
    {
        disks->insert(name);
        for (const QString& file : disks->files()) {
            EXPECT_LE(QFileInfo(disks->drive() + u'/' + file).size(), 1400000)
                << file.toStdString();
        }
        return disks->files();
    }

    QTemporaryDir m_temp;
    ScriptedDialogHost host;
    std::unique_ptr<FloppyDisks> disks;
    std::unique_ptr<DriveOperator> drive;
    std::unique_ptr<Tback> window;
    QString folder;
    QString database;
    QString archive;
};

QStringList volumeFiles(const QString& volume)
{
    return {volume, volume + QStringLiteral(".savrel-tie")};
}

} // namespace

// A backup chosen onto the floppy in the drive writes floppy volumes, a disk each with its
// tie, after the floppy message; the next week the same box of disks, each holding last
// week's volume, takes the new backup, and the disks restore it.
TEST_F(FloppyDiskTest, BoxOfFloppiesTakesEachWeeksBackup)
{
    for (const char* name : {"d1", "d2", "d3"}) {
        disks->blank(QString::fromLatin1(name));
    }
    const QByteArray lastWeek = databaseBytes(randomBytes(3000000, 41), kKey);
    const QByteArray thisWeek = databaseBytes(randomBytes(3000000, 42), kKey);
    for (const QByteArray& data : {lastWeek, thisWeek}) {
        SCOPED_TRACE(&data == &lastWeek ? "last week" : "this week");
        writeFile(database, data, kFloppyDate);
        disks->insert(QStringLiteral("d1"));
        backUpTo(archive, {QStringLiteral("d2"), QStringLiteral("d3")});
        ASSERT_FALSE(texts().isEmpty());
        EXPECT_EQ(texts().first(), kFloppyMessage);
        EXPECT_EQ(host.messages().front().caption, QStringLiteral("信息提示"));
        EXPECT_EQ(host.messages().front().icon, MsgIcon::Information);
        EXPECT_TRUE(texts().last().startsWith(QStringLiteral("数据库备份成功！")))
            << texts().join(u'\n').toStdString();
        EXPECT_EQ(drive->prompts, (QStringList{prompt(2), prompt(3)}));
        EXPECT_EQ(filesOn(QStringLiteral("d1")), volumeFiles(QStringLiteral("qoru.bck")));
        EXPECT_EQ(filesOn(QStringLiteral("d2")), volumeFiles(QStringLiteral("qoru.002")));
        EXPECT_EQ(filesOn(QStringLiteral("d3")), volumeFiles(QStringLiteral("qoru.003")));
    }

    writeFile(database, "LIVE", kFloppyDate);
    disks->insert(QStringLiteral("d1"));
    restoreFrom(archive, {QStringLiteral("d2"), QStringLiteral("d3")});
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    EXPECT_EQ(drive->prompts, (QStringList{prompt(2), prompt(3)}));
    EXPECT_TRUE(window->BackupFile1.RemovableDisks());
    EXPECT_EQ(readFile(database), thisWeek);
}

// A disk without room for a volume is asked to be changed in words that say it is full, and
// keeps what it holds; the backup goes on onto the disk put in its place, or, cancelled
// there, fails as the window says.
TEST_F(FloppyDiskTest, FullDiskIsToldAtThePrompt)
{
    const QByteArray data = databaseBytes(randomBytes(2000000, 43), kKey);
    writeFile(database, data, kFloppyDate);
    for (const char* name : {"full1", "full2", "d1", "d2"}) {
        disks->blank(QString::fromLatin1(name));
    }
    for (const char* name : {"full1", "full2"}) {
        disks->insert(QString::fromLatin1(name));
        disks->fill(100000);
    }
    const QString full = QStringLiteral("The disk in the drive is full.");

    disks->insert(QStringLiteral("full1"));
    backUpTo(archive, {QString()});
    EXPECT_EQ(drive->prompts, QStringList{prompt(1, full)});
    EXPECT_EQ(texts(), (QStringList{kFloppyMessage, QStringLiteral("数据库备份失败！")}));
    EXPECT_EQ(filesOn(QStringLiteral("full1")), QStringList{QStringLiteral("photos.jpg")});

    disks->insert(QStringLiteral("full1"));
    backUpTo(archive, {QStringLiteral("d1"), QStringLiteral("full2"), QStringLiteral("d2")});
    EXPECT_EQ(drive->prompts, (QStringList{prompt(1, full), prompt(2), prompt(2, full)}));
    EXPECT_TRUE(texts().last().startsWith(QStringLiteral("数据库备份成功！")))
        << texts().join(u'\n').toStdString();
    EXPECT_EQ(filesOn(QStringLiteral("full1")), QStringList{QStringLiteral("photos.jpg")});
    EXPECT_EQ(filesOn(QStringLiteral("full2")), QStringList{QStringLiteral("photos.jpg")});
    EXPECT_EQ(filesOn(QStringLiteral("d1")), volumeFiles(QStringLiteral("qoru.bck")));
    EXPECT_EQ(filesOn(QStringLiteral("d2")), volumeFiles(QStringLiteral("qoru.002")));

    writeFile(database, "LIVE", kFloppyDate);
    disks->insert(QStringLiteral("d1"));
    restoreFrom(archive, {QStringLiteral("d2")});
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    EXPECT_EQ(readFile(database), data);
}

// A path is on the floppy by its disk, however it is reached: chosen in the drive, typed
// through a link to it, or in the folder the settings name for the drive. Any other path, a
// relative one beginning with "a" too, keeps one archive file and needs no floppy.
TEST_F(FloppyDiskTest, FloppyPathsAreToldByTheirDisk)
{
    disks->blank(QStringLiteral("d1"));
    disks->insert(QStringLiteral("d1"));
    const QString link = m_temp.filePath(QStringLiteral("A"));
    ASSERT_TRUE(QFile::link(disks->drive(), link));
    const QString elsewhere = m_temp.filePath(QStringLiteral("a_drive"));
    QDir().mkpath(elsewhere);
    const QString setting = disks->settingsLine().isEmpty() ? QString() : disks->drive();
    EXPECT_TRUE(floppydrive::onFloppyDisk(archive, setting));
    EXPECT_TRUE(floppydrive::onFloppyDisk(link + QStringLiteral("/x.bck"), setting));
    EXPECT_TRUE(floppydrive::onFloppyDisk(link + QStringLiteral("/new/x.bck"), setting));
    EXPECT_FALSE(floppydrive::onFloppyDisk(elsewhere + QStringLiteral("/x.bck"), setting));
    EXPECT_TRUE(floppydrive::onFloppyDisk(elsewhere + QStringLiteral("/x.bck"), elsewhere));
    EXPECT_FALSE(floppydrive::onFloppyDisk(elsewhere + QStringLiteral("/x.bck"),
                                           elsewhere + QStringLiteral("/sub")));

    // Small enough for one disk: a single volume on the floppy, the floppy message first.
    writeFile(database, databaseBytes(rowBytes(50000), kKey), kFloppyDate);
    openWindow();
    window->Edit1->setText(link + QStringLiteral("/typed.bck"));
    ASSERT_TRUE(Operator::click(window->BitBtn1));
    EXPECT_EQ(texts().first(), kFloppyMessage);
    EXPECT_EQ(window->BackupFile1.MaxSize(), 1400000);
    EXPECT_EQ(disks->files(), volumeFiles(QStringLiteral("typed.bck")));

    // A large database beside the program: one archive file, whatever the path's first letter.
    struct Cwd {
        QString before = QDir::currentPath();
        ~Cwd() { QDir::setCurrent(before); }
    } keep;
    QDir::setCurrent(m_temp.path());
    const QByteArray big = databaseBytes(randomBytes(3000000, 44), kKey);
    writeFile(database, big, kFloppyDate);
    backUpTo(QStringLiteral("a_drive/disk.bck"), {});
    EXPECT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().startsWith(QStringLiteral("数据库备份成功！")));
    EXPECT_EQ(window->BackupFile1.MaxSize(), 0);
    EXPECT_EQ(filesBelow(elsewhere), QStringList{QStringLiteral("disk.bck")});
    writeFile(database, "LIVE", kFloppyDate);
    restoreFrom(QStringLiteral("a_drive/disk.bck"), {});
    EXPECT_FALSE(window->BackupFile1.RemovableDisks());
    EXPECT_EQ(readFile(database), big);
}

// A file of the operator's under the name of the first volume's tie on the floppy is left as
// it is, and the backup refused in words that name it.
TEST_F(FloppyDiskTest, FileUnderTheTiesNameIsLeftAndTold)
{
    disks->blank(QStringLiteral("d1"));
    disks->insert(QStringLiteral("d1"));
    const QString tie = archive + QStringLiteral(".savrel-tie");
    writeFile(tie, "notes of the shop\n");
    writeFile(database, rowBytes(50000), kFloppyDate);
    backUpTo(archive, {});
    EXPECT_EQ(texts(), (QStringList{kFloppyMessage, tieInTheWayText(tie)}));
    EXPECT_EQ(host.messages().back().caption, QStringLiteral("备份错误"));
    EXPECT_EQ(readFile(tie), QByteArray("notes of the shop\n"));
    EXPECT_EQ(disks->files(), QStringList{QStringLiteral("qoru.bck.savrel-tie")});
}

// A backup into one folder on a full disk fails with a report that says the disk is full, and
// leaves what the disk held.
TEST_F(FloppyDiskTest, FullDiskInOneFolderIsTold)
{
    disks->blank(QStringLiteral("d1"));
    disks->insert(QStringLiteral("d1"));
    disks->fill(100000);
    writeFile(database, randomBytes(2000000, 45), kFloppyDate);
    TBackupFile component;
    std::vector<QString> errors;
    component.OnError = [&](TBackupFile&, int code, const QString& text) {
        EXPECT_EQ(code, beCannotWriteArchive);
        errors.push_back(text);
    };
    EXPECT_FALSE(component.BackupFiles({database}, archive));
    EXPECT_EQ(errors,
              std::vector<QString>{QStringLiteral("Cannot write to archive: the disk is full")});
    EXPECT_EQ(disks->files(), QStringList{QStringLiteral("photos.jpg")});
}
