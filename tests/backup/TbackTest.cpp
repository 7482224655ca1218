#include "ArchiveTestKit.h"

#include "backup/SavrelApp.h"
#include "backup/Tback.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"
#include "shell/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace archivekit;

namespace
{

const QDateTime kTbackDate(QDate(2023, 5, 17), QTime(10, 20, 30));

class TbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        folder = m_temp.filePath(QStringLiteral("app"));
        QDir().mkpath(folder);
        database = folder + QStringLiteral("/qoru_data.mdb");
        // A file without a key, whose pages compress.
        writeFile(folder + QStringLiteral("/quendra.ini"), "DatabasePassword=\n");
        databaseFile = databaseBytes(rowBytes(50000), QByteArray());
        writeFile(database, databaseFile, kTbackDate);
        setApplicationTitle(QStringLiteral("Talvex数据库备份-恢复工具"));
        window = std::make_unique<Tback>(folder);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
        setApplicationTitle(QString());
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    QStringList texts() const { return host.messageTexts(); }

    // The backup tab: the save dialog answers `archive`, then 备份.
    void backUpTo(const QString& archive)
    {
        host.answerSaveFile(archive);
        ASSERT_TRUE(Operator::click(window->SpeedButton2));
        ASSERT_TRUE(Operator::click(window->BitBtn1));
    }
    void restoreFrom(const QString& archive)
    {
        window->PageControl1->setCurrentIndex(1);
        host.answerOpenFile(archive);
        ASSERT_TRUE(Operator::click(window->SpeedButton1));
        ASSERT_TRUE(Operator::click(window->BitBtn4));
    }
    // An archive of the present database, written by the component itself.
    QString archiveOfDatabase()
    {
        const QString archive = path(QStringLiteral("made.bck"));
        TBackupFile maker;
        EXPECT_TRUE(maker.BackupFiles({database}, archive));
        return archive;
    }

    QTemporaryDir m_temp;
    ScriptedDialogHost host;
    QString folder;
    QString database;
    QByteArray databaseFile;
    std::unique_ptr<Tback> window;
};

// Runs the tool as it starts, closing its window as soon as it shows.
void startSavrel(const QString& folder)
{
    const ScopedProgramFolder program(folder);
    const QString name = QCoreApplication::applicationName();
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Tback*>(widget) != nullptr && widget->isVisible()) {
                widget->close();
            }
        }
    });
    RunSavrel(*qApp);
    QCoreApplication::setApplicationName(name);
}

} // namespace

// The window's caption, tabs, texts and dialogs (titles, filter, default extension) are as
// described.
TEST_F(TbackTest, ShowsItsTabsAndDialogs)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Talvex数据备份/恢复工具"));
    ASSERT_EQ(window->PageControl1->count(), 3);
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("数据备份"));
    EXPECT_EQ(window->PageControl1->tabText(1), QStringLiteral("数据恢复"));
    EXPECT_EQ(window->PageControl1->tabText(2), QStringLiteral("关于本工具"));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->Label3->text(), QStringLiteral("强烈提醒："));
    EXPECT_EQ(window->Label4->text(),
              QStringLiteral("使用本工具之前，必须关闭《Talvex手机销售管理系统》主程序！"));
    EXPECT_EQ(window->BitBtn1->text(), QStringLiteral("备份"));
    EXPECT_EQ(window->BitBtn4->text(), QStringLiteral("恢复"));
    EXPECT_EQ(window->BitBtn2->text(), QStringLiteral("退出"));
    EXPECT_EQ(window->FileListBox2, QStringList{database});

    host.answerSaveFile(path(QStringLiteral("named")));
    ASSERT_TRUE(Operator::click(window->SpeedButton2));
    EXPECT_EQ(window->Edit1->text(), path(QStringLiteral("named.bck")));
    window->PageControl1->setCurrentIndex(1);
    host.answerOpenFile(path(QStringLiteral("some.bck")));
    ASSERT_TRUE(Operator::click(window->SpeedButton1));
    EXPECT_EQ(window->Edit2->text(), path(QStringLiteral("some.bck")));

    ASSERT_EQ(host.fileRequests().size(), 2u);
    const FileRequest& save = host.fileRequests()[0];
    EXPECT_EQ(save.title, QStringLiteral("备份数据库文件"));
    EXPECT_EQ(save.filter, QStringLiteral("Talvex手机销售管理系统备份文件（*.bck）|*.bck"));
    EXPECT_EQ(save.defaultSuffix, QStringLiteral("bck"));
    EXPECT_EQ(host.fileRequests()[1].title, QStringLiteral("恢复数据库文件"));
    EXPECT_EQ(host.fileRequests()[1].filter, save.filter);

    // Showing a tab again empties its path.
    window->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(window->Edit1->text().isEmpty());
}

// Entering a path field asks for the dialog and opens it; typed keys change nothing.
TEST_F(TbackTest, PathFieldsTakeOnlyWhatTheDialogsGive)
{
    host.answerSaveFile(path(QStringLiteral("x.bck")));
    ASSERT_TRUE(Operator::focus(window->Edit1));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, QStringLiteral("请“创建”数据备份路径！"));
    EXPECT_EQ(host.messages()[0].caption, QStringLiteral("备份提示"));
    EXPECT_EQ(host.messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(window->Edit1->text(), path(QStringLiteral("x.bck")));
    Operator::pressKey(window->Edit1, Qt::Key_Backspace);
    Operator::pressKey(window->Edit1, Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(window->Edit1->text(), path(QStringLiteral("x.bck")));

    // The page change itself moves the focus into Edit2 from code: that asks for nothing.
    window->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(host.messages().size(), 1u);
    ASSERT_TRUE(Operator::focus(window->PageControl1->tabBar()));
    host.answerOpenFile(path(QStringLiteral("y.bck")));
    ASSERT_TRUE(Operator::focus(window->Edit2));
    EXPECT_EQ(host.lastMessage().text, QStringLiteral("请“打开”数据备份文件！"));
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("恢复提示"));
    EXPECT_EQ(window->Edit2->text(), path(QStringLiteral("y.bck")));
}

// 备份 asks for a path when empty, writes the database, reports the compression rate and closes.
TEST_F(TbackTest, BackupWritesTheDatabaseAndCloses)
{
    host.answerSaveFile(QString());
    ASSERT_TRUE(Operator::click(window->BitBtn1));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请“创建”数据备份路径！")});
    EXPECT_EQ(host.messages()[0].caption, QStringLiteral("备份提示"));
    EXPECT_EQ(host.fileRequests().size(), 1u);
    host.clearMessages();

    const QString archive = path(QStringLiteral("out/shop.bck"));
    QDir().mkpath(path(QStringLiteral("out")));
    backUpTo(archive);
    const Layout layout = parse({readFile(archive)});
    ASSERT_TRUE(layout.ok) << layout.problem.toStdString();
    ASSERT_EQ(layout.volumes[0].entries.size(), 1u);
    EXPECT_EQ(layout.volumes[0].entries[0].name,
              QFileInfo(database).absoluteFilePath().toLower().toUtf8());
    EXPECT_EQ(layout.title,
              QByteArray::fromHex("54616c766578cad6bbfacffacadbb9dcc0edcfb5cdb3cafdbeddb1b8b7dd"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库备份成功！压缩率为：%1 %")
                                       .arg(window->BackupFile1.CompressionPercent())});
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("Talvex数据库备份-恢复工具"));
    EXPECT_GT(window->BackupFile1.CompressionPercent(), 50);
    EXPECT_FALSE(window->isVisible());
}

// A backup without database file or archive reports "数据库备份失败！" and the window stays.
TEST_F(TbackTest, FailedBackupsSayFailed)
{
    QFile::remove(database);
    backUpTo(path(QStringLiteral("none.bck")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库备份失败！")});
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("备份错误"));
    EXPECT_EQ(host.lastMessage().icon, MsgIcon::Error);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("none.bck"))));
    EXPECT_TRUE(window->isVisible());

    host.clearMessages();
    writeFile(database, databaseFile, kTbackDate);
    backUpTo(path(QStringLiteral("no/such/folder/a.bck")));
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].text, QStringLiteral("Cannot write to archive"));
    EXPECT_EQ(host.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(host.messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(host.messages()[1].text, QStringLiteral("数据库备份失败！"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->BitBtn1->isEnabled());
}

// 恢复 writes the database back, drops its stale journal, reports the counts and closes.
TEST_F(TbackTest, RestoreReplacesTheDatabaseAndCloses)
{
    const QString archive = archiveOfDatabase();
    writeFile(database, "CHANGED SINCE", kTbackDate.addDays(1));
    writeFile(database + QStringLiteral("-journal"), "STALE", kTbackDate);

    window->PageControl1->setCurrentIndex(1);
    host.answerOpenFile(QString());
    ASSERT_TRUE(Operator::click(window->BitBtn4)); // no archive chosen yet
    EXPECT_EQ(texts(), QStringList{QStringLiteral("请“打开”数据备份文件！")});
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("恢复提示"));
    host.clearMessages();
    restoreFrom(archive);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    EXPECT_EQ(readFile(database), databaseFile);
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-journal")));
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("quendra.ini")}));
    EXPECT_FALSE(window->isVisible());
}

// A damaged archive fails with a clear message, keeps the live database and the window open.
TEST_F(TbackTest, DamagedArchiveLeavesTheDatabase)
{
    const QByteArray good = readFile(archiveOfDatabase());
    writeFile(database, "LIVE", kTbackDate);

    writeFile(path(QStringLiteral("cut.bck")), good.left(good.size() / 2), kTbackDate);
    restoreFrom(path(QStringLiteral("cut.bck")));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Cannot read archive"),
                                    QStringLiteral("数据库恢复失败！")}));
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("恢复错误"));
    EXPECT_EQ(readFile(database), QByteArray("LIVE"));

    host.clearMessages();
    writeFile(path(QStringLiteral("head.bck")), good.left(5), kTbackDate);
    restoreFrom(path(QStringLiteral("head.bck")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Cannot read archive")});
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("Talvex数据库备份-恢复工具"));
    EXPECT_EQ(host.lastMessage().icon, MsgIcon::Error);
    EXPECT_EQ(readFile(database), QByteArray("LIVE"));
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("quendra.ini")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->BitBtn4->isEnabled());
}

// A restore whose replacement fails says so over the database as it was, its hot journal
// still beside it. One killed after the restored file took the name, before the rest was
// cleared away, is finished when the tool starts again: no old journal beside it.
TEST_F(TbackTest, FailedOrKilledRestoreKeepsEachJournalWithItsDatabase)
{
    const QString archive = archiveOfDatabase();
    const QString journal = database + QStringLiteral("-journal");
    const auto live = [&] {
        writeFile(database, "LIVE", kTbackDate);
        writeFile(journal, "HOT JOURNAL", kTbackDate);
    };
    live();
    {
        const StepFault fault(1, filesteps::Step::Rename);
        restoreFrom(archive);
    }
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Cannot read file"),
                                    QStringLiteral("数据库恢复失败！")}));
    EXPECT_EQ(readFile(database), QByteArray("LIVE"));
    EXPECT_EQ(readFile(journal), QByteArray("HOT JOURNAL"));
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("qoru_data.mdb-journal"),
                           QStringLiteral("quendra.ini")}));

    live();
    window.reset();
    EXPECT_TRUE(stoppedAt(
        1,
        [&] {
            TBackupFile restore;
            restore.OnError = [](TBackupFile&, int, const QString&) {};
            restore.RestoreArchive(archive, folder);
        },
        filesteps::Step::Remove));
    startSavrel(folder);
    EXPECT_EQ(readFile(database), databaseFile);
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("quendra.ini")}));
}

// A record in the program folder that is not this program's: the start and a restore tell
// the operator which file stands in the way and what to do, and the restore is refused.
TEST_F(TbackTest, RecordInTheWayIsToldAndRefusesTheRestore)
{
    const QString archive = archiveOfDatabase();
    writeFile(database, "LIVE", kTbackDate);
    const QString record = folder + QStringLiteral("/.savrel-restore");
    QDir().mkpath(record);
    const QString told = leftoverInTheWayText({SettleResult::Block::Foreign, record});
    restoreFrom(archive);
    EXPECT_EQ(texts(), QStringList{told});
    EXPECT_EQ(readFile(database), QByteArray("LIVE"));

    window.reset();
    startSavrel(folder);
    EXPECT_EQ(texts(), (QStringList{told, told}));
    EXPECT_TRUE(QFileInfo(record).isDir());
}

namespace
{

QString foreignSetText(const QString& record)
{
    return QStringLiteral("文件“%1”不是本程序留下的备份记录，或其内容无法识别，程序没有按它改动任何"
                          "文件。请检查该文件，确认无用后将其删除或移走，然后再试。")
        .arg(record);
}

} // namespace

// What stands in the way of an archive outside the program folder is told in words before
// the component is called, by the backup and by the restore: a set record that is not the
// program's, in any shape, or one of its own whose step failed, and an archive name that is
// not a regular file. The archive, the database and every file the record lists stay as
// they were, and the window stays open.
TEST_F(TbackTest, SetRecordInTheWayIsToldInWords)
{
    const QString archive = archiveOfDatabase();
    const QString record = archive + QStringLiteral(".savrel-set");
    const QString userPart = path(QStringLiteral("made.002.savrel-part"));
    const QString userFile = path(QStringLiteral("letter.txt"));
    const QByteArray archiveBytes = readFile(archive);
    writeFile(database, "LIVE", kTbackDate);
    const QString failedText = QStringLiteral("上次中断的数据库备份未能处理完毕，其记录文件“%1”仍在"
                                              "。请确认该文件所在的磁盘可以写入，然后再试。")
                                   .arg(record);
    struct Case {
        const char* what;
        std::function<void()> lay;
        QString told;
        // The archive name: the archive itself, or a link to the user's file.
        bool linkedName = false;
    };
    const Case cases[] = {
        {"a record of garbage", [&] { writeFile(record, "not a record\n"); },
         foreignSetText(record)},
        {"a record in the shape of a folder", [&] { QDir().mkpath(record); },
         foreignSetText(record)},
        {"a foreign record that lists a user's file",
         [&] {
             writeFile(userPart, "USER PART");
             writeFile(record, "{\"part\":\"made.002\"}\nhello\n{\"part\":\"made.003\"}\n");
         },
         foreignSetText(record)},
        {"a record of its own whose step fails",
         [&] {
             writeFile(userPart, "HALF A VOLUME");
             writeFile(record, partLines(QStringLiteral("made.002"), "HALF A VOLUME"));
             filesteps::setHook([](filesteps::Step step, const QString&) {
                 return step != filesteps::Step::Remove;
             });
         },
         failedText},
        {"a record of its own beside a part it did not write",
         [&] {
             writeFile(userPart, "SOMEONE'S FILE");
             writeFile(record, partLines(QStringLiteral("made.002"), "HALF A VOLUME"));
         },
         QStringLiteral("程序无法确认文件“%1”是上次中断的数据库备份写下的，没有改动它，也没有按记录"
                        "文件“%2”改动任何文件。请检查该文件，确认无用后将其删除或移走，然后再试。")
             .arg(userPart, record)},
        {"an archive name that is a link", [] {},
         QStringLiteral("“%1”不是普通文件，不能用作备份文件，请另选文件名！")
             .arg(path(QStringLiteral("link.bck"))),
         true},
    };
    for (const Case& c : cases) {
        for (const bool byRestore : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (byRestore ? ", restore" : ", backup"));
            QFile::remove(record);
            QDir().rmdir(record);
            QFile::remove(userPart);
            QFile::remove(path(QStringLiteral("link.bck")));
            writeFile(userFile, "A USER'S LETTER");
            c.lay();
            QString name = archive;
            if (c.linkedName) {
                name = path(QStringLiteral("link.bck"));
                ASSERT_EQ(::symlink(QFile::encodeName(userFile).constData(),
                                    QFile::encodeName(name).constData()),
                          0);
            }
            const QStringList before = filesBelow(m_temp.path());
            host.clearMessages();
            if (byRestore) {
                restoreFrom(name);
            } else {
                window->PageControl1->setCurrentIndex(0);
                backUpTo(name);
            }
            filesteps::setHook({});
            EXPECT_EQ(texts(), QStringList{c.told});
            EXPECT_EQ(host.lastMessage().caption,
                      byRestore ? QStringLiteral("恢复错误") : QStringLiteral("备份错误"));
            EXPECT_EQ(host.lastMessage().icon, MsgIcon::Error);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(filesBelow(m_temp.path()), before);
            EXPECT_EQ(readFile(archive), archiveBytes);
            EXPECT_EQ(readFile(database), QByteArray("LIVE"));
            EXPECT_EQ(readFile(userFile), QByteArray("A USER'S LETTER"));
            if (c.linkedName) {
                EXPECT_EQ(QFileInfo(name).symLinkTarget(), userFile);
            }
        }
    }
    QFile::remove(path(QStringLiteral("made.002.savrel-part")));
}

// At the start, a restore record of ordinary text is told and kept; a set record in the
// program folder is told as a backup's record, also in the shape of a folder; a set record
// of another archive there refuses nothing but that archive's work: a restore of another
// archive goes ahead.
TEST_F(TbackTest, StartTellsASetRecordAsABackupsAndOnlyItsArchiveIsRefused)
{
    const QString archive = archiveOfDatabase();
    writeFile(database, "LIVE", kTbackDate);
    window.reset();
    const QString restoreRecord = folder + QStringLiteral("/.savrel-restore");
    writeFile(restoreRecord, "remember the backup\nevery friday\n");
    startSavrel(folder);
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral("文件“%1”不是本程序留下的恢复记录，或其内容无法识别，程序"
                                         "没有按它改动任何文件。请检查该文件，确认无用后将其删除或"
                                         "移走，然后再试。")
                              .arg(restoreRecord)});
    EXPECT_EQ(readFile(restoreRecord), QByteArray("remember the backup\nevery friday\n"));
    QFile::remove(restoreRecord);

    host.clearMessages();
    const QString notes = folder + QStringLiteral("/old-notes.savrel-set");
    writeFile(notes, "MY OLD NOTES");
    startSavrel(folder);
    EXPECT_EQ(texts(), QStringList{foreignSetText(notes)});
    EXPECT_FALSE(texts().value(0).contains(QStringLiteral("恢复记录")));

    host.clearMessages();
    QFile::remove(notes);
    const QString shaped = folder + QStringLiteral("/shop.bck.savrel-set");
    QDir().mkpath(shaped);
    startSavrel(folder);
    EXPECT_EQ(texts(), QStringList{foreignSetText(shaped)});
    EXPECT_TRUE(QFileInfo(shaped).isDir());
    QDir().rmdir(shaped);

    host.clearMessages();
    writeFile(notes, "MY OLD NOTES");
    window = std::make_unique<Tback>(folder);
    window->show();
    restoreFrom(archive);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    EXPECT_EQ(readFile(database), databaseFile);
    EXPECT_EQ(readFile(notes), QByteArray("MY OLD NOTES"));
}

// While another backup runs beside the chosen archive, or another restore into the program
// folder, 备份 and 恢复 are refused in words and change nothing, and the tool's start says
// nothing of what that run keeps; the other run completes.
TEST_F(TbackTest, AnotherRunningBackupOrRestoreIsToldAndChangesNothing)
{
    const QString refusal = QStringLiteral("另一个数据库备份或恢复正在进行，请等它完成后再试！");
    const QString archive = path(QStringLiteral("out/shop.bck"));
    QDir().mkpath(path(QStringLiteral("out")));
    const QString made = archiveOfDatabase();
    ASSERT_TRUE(QFile::copy(made, archive));
    const QByteArray newer = rowBytes(70000);
    const QString newerSource = path(QStringLiteral("src/qoru_data.mdb"));
    writeFile(newerSource, newer, kTbackDate);
    writeFile(database, "LIVE", kTbackDate);
    const auto reopen = [&] {
        window = std::make_unique<Tback>(folder);
        window->show();
        host.clearMessages();
    };
    window.reset();
    {
        // Another backup of the archive, stopped once its record is made.
        PausedChild other(2, [&] {
            TBackupFile component;
            return component.BackupFiles({newerSource}, archive) ? 0 : 1;
        });
        ASSERT_TRUE(other.paused());
        reopen();
        const auto before = contentsBelow(path(QStringLiteral("out")));
        backUpTo(archive);
        EXPECT_EQ(texts(), QStringList{refusal});
        EXPECT_EQ(host.lastMessage().caption, QStringLiteral("备份提示"));
        EXPECT_EQ(host.lastMessage().icon, MsgIcon::Warning);
        host.clearMessages();
        restoreFrom(archive);
        EXPECT_EQ(texts(), QStringList{refusal});
        EXPECT_EQ(host.lastMessage().caption, QStringLiteral("恢复提示"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(contentsBelow(path(QStringLiteral("out"))), before);
        EXPECT_EQ(readFile(database), QByteArray("LIVE"));
        window.reset();
        other.resume();
        EXPECT_EQ(other.result(), 0);
    }
    {
        // Another restore into the program folder, stopped before its first file step.
        PausedChild other(1, [&] {
            TBackupFile component;
            component.OnError = [](TBackupFile&, int, const QString&) {};
            return component.RestoreArchive(made, folder) ? 0 : 1;
        });
        ASSERT_TRUE(other.paused());
        reopen();
        const auto before = contentsBelow(folder);
        restoreFrom(archive);
        EXPECT_EQ(texts(), QStringList{refusal});
        EXPECT_EQ(contentsBelow(folder), before);
        window.reset();
        host.clearMessages();
        startSavrel(folder);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        EXPECT_EQ(contentsBelow(folder), before);
        other.resume();
        EXPECT_EQ(other.result(), 0);
    }
    EXPECT_EQ(readFile(database), databaseFile);
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("quendra.ini")}));
    reopen();
    restoreFrom(archive);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    EXPECT_EQ(readFile(database), newer);
}

// While a backup runs the controls are disabled and the window refuses to close.
TEST_F(TbackTest, RunningBackupLocksTheWindow)
{
    int looked = 0;
    window->BackupFile1.OnProgress = [&](TBackupFile&, const QString& name, int, bool&) {
        if (name.isEmpty()) {
            return;
        }
        ++looked;
        EXPECT_TRUE(window->busy());
        EXPECT_FALSE(window->PageControl1->isEnabled());
        EXPECT_FALSE(window->BitBtn1->isEnabled());
        EXPECT_FALSE(window->BitBtn2->isEnabled());
        EXPECT_FALSE(Operator::closeBox(*window));
        EXPECT_TRUE(window->isVisible());
    };
    backUpTo(path(QStringLiteral("run.bck")));
    EXPECT_GT(looked, 0);
    EXPECT_FALSE(window->busy());
    EXPECT_FALSE(window->isVisible()); // the successful backup closed it
}
