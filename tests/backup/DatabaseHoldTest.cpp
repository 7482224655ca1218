#include "ArchiveTestKit.h"
#include "PowerCut.h"
#include "StoppedCommit.h"

#include "backup/BackupFile.h"
#include "backup/Tback.h"

#include "data/Connection.h"
#include "data/DatabaseClaim.h"
#include "data/Engine.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <unistd.h>

#include <memory>

using namespace archivekit;

namespace
{

const QByteArray kShopKey = "shop-key";

// A file in the shop's format with `rows` rows of one table.
void makeBooks(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(KeyHandle(db, kShopKey, Connection::PageSize));
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT NOT NULL);"
                           "BEGIN;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO t(v) VALUES (?)", -1, &insert, nullptr),
              SQLITE_OK);
    for (int row = 0; row < rows; ++row) {
        const QByteArray text =
            "row " + QByteArray::number(row) + ' ' + QByteArray(240, 'a' + row % 26);
        sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// What the program's own open finds: the engine's check, then every row.
QString booksOf(const QString& path)
{
    try {
        Connection db;
        db.open(path, kShopKey);
        QString books = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        for (const QVariantList& row : db.rows(QStringLiteral("SELECT id, v FROM t ORDER BY id"))) {
            books += u'\n' + row.value(0).toString() + u' ' + row.value(1).toString();
        }
        return books;
    } catch (const DataError& error) {
        return QStringLiteral("NOT OPENED: ") + error.message();
    }
}

// A commit of the program, killed at its `killAt`-th write into the database file: every row
// changed, a part of them deleted, many added. True when it was killed there.
bool stopCommitAt(const QString& path, int killAt)
{
    return stoppedMidWrite(killAt, [&] {
        Connection db;
        db.open(path, kShopKey);
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
        db.execute(QStringLiteral("UPDATE t SET v = 'changed ' || v"));
        db.execute(QStringLiteral("DELETE FROM t WHERE id % 7 = 0"));
        db.execute(QStringLiteral("INSERT INTO t(v) SELECT 'added ' || v FROM t"));
        db.execute(QStringLiteral("COMMIT"));
    });
}

class DatabaseHoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        folder = m_temp.filePath(QStringLiteral("app"));
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/quendra.ini"), "DatabasePassword=" + kShopKey + '\n');
        database = folder + QStringLiteral("/qoru_data.mdb");
        makeBooks(database, 3000);
        before = booksOf(database);
        ASSERT_TRUE(before.startsWith(QStringLiteral("ok\n")));
        setApplicationTitle(QStringLiteral("Talvex数据库备份-恢复工具"));
    }
    void TearDown() override
    {
        window.reset();
        EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
        setApplicationTitle(QString());
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    void openWindow()
    {
        window = std::make_unique<Tback>(folder);
        window->show();
        host.clearMessages();
    }
    void backUpTo(const QString& archive)
    {
        openWindow();
        host.answerSaveFile(archive);
        ASSERT_TRUE(Operator::click(window->SpeedButton2));
        ASSERT_TRUE(Operator::click(window->BitBtn1));
    }
    void restoreFrom(const QString& archive)
    {
        openWindow();
        window->PageControl1->setCurrentIndex(1);
        host.answerOpenFile(archive);
        ASSERT_TRUE(Operator::click(window->SpeedButton1));
        ASSERT_TRUE(Operator::click(window->BitBtn4));
    }
    QString backupDone() const
    {
        return QStringLiteral("数据库备份成功！压缩率为：%1 %")
            .arg(window->BackupFile1.CompressionPercent());
    }

    QTemporaryDir m_temp;
    ScriptedDialogHost host;
    QString folder;
    QString database;
    QString before;
    std::unique_ptr<Tback> window;
};

const QString kRestored = QStringLiteral("数据库恢复成功！共1个文件1个被释放！");

} // namespace

// A commit killed while it wrote the database file leaves its journal hot beside a file half
// old, half new. The backup holds the database the engine opens, the journal rolled back:
// restored, it opens to its check and to the rows as they were before the commit.
TEST_F(DatabaseHoldTest, CommitStoppedMidWriteIsBackedUpAsTheEngineOpensIt)
{
    const QString journal = database + QStringLiteral("-journal");
    const QString fileAlone = path(QStringLiteral("alone.mdb"));
    for (const int killAt : {2, 40, 150}) {
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(stopCommitAt(database, killAt));
        ASSERT_TRUE(QFileInfo::exists(journal));
        // What the file alone holds is no longer the books.
        QFile::remove(fileAlone);
        ASSERT_TRUE(QFile::copy(database, fileAlone));
        EXPECT_NE(booksOf(fileAlone), before);

        const QString archive = path(QStringLiteral("stopped-%1.bck").arg(killAt));
        backUpTo(archive);
        EXPECT_EQ(host.messageTexts(), QStringList{backupDone()});
        EXPECT_FALSE(QFileInfo::exists(journal));

        writeFile(database, "DAMAGED LATER");
        restoreFrom(archive);
        EXPECT_EQ(host.messageTexts(), QStringList{kRestored});
        EXPECT_EQ(booksOf(database), before);
    }
}

// While the main program has the database open (between its commits too), a backup and a
// restore are refused in words and change nothing; a program that lets go of the file as it
// starts the tool is waited for.
TEST_F(DatabaseHoldTest, BackupAndRestoreWaitForTheProgramAndAreRefusedWhileItHoldsTheFile)
{
    const QString archive = path(QStringLiteral("shop.bck"));
    backUpTo(archive);
    ASSERT_EQ(host.messageTexts(), QStringList{backupDone()});
    const QByteArray archiveBytes = readFile(archive);
    {
        PausedChild program([&](const std::function<void()>& pause) {
            Connection db;
            db.open(database, kShopKey);
            pause();
            return 0;
        });
        ASSERT_TRUE(program.paused());
        const QByteArray live = readFile(database);
        backUpTo(archive);
        EXPECT_EQ(host.messageTexts(),
                  QStringList{databaseRefusedText(DatabaseHold::Refusal::ByProgram,
                                                  QDir::cleanPath(database), true)});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(readFile(archive), archiveBytes);
        restoreFrom(archive);
        EXPECT_EQ(host.messageTexts(),
                  QStringList{databaseRefusedText(DatabaseHold::Refusal::ByProgram,
                                                  QDir::cleanPath(database), false)});
        EXPECT_EQ(readFile(database), live);
        EXPECT_EQ(filesBelow(folder),
                  (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("quendra.ini")}));
    }
    {
        // The program ends a moment after the tool has started.
        PausedChild program([&](const std::function<void()>& pause) {
            Connection db;
            db.open(database, kShopKey);
            pause();
            ::usleep(300 * 1000);
            return 0;
        });
        ASSERT_TRUE(program.paused());
        program.resume();
        backUpTo(archive);
        EXPECT_EQ(host.messageTexts(), QStringList{backupDone()});
        EXPECT_EQ(program.result(), 0);
    }
}

// Another program inside the file through the engine (reading it, as the engine's
// command-line client does) refuses a backup and a restore too.
TEST_F(DatabaseHoldTest, AnotherProgramInTheFileRefusesBackupAndRestore)
{
    TBackupFile component;
    component.setDatabase(database, kShopKey);
    const QString archive = path(QStringLiteral("shop.bck"));
    ASSERT_TRUE(component.BackupFiles({database}, archive));
    PausedChild reader([&](const std::function<void()>& pause) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        if (!KeyHandle(db, kShopKey, Connection::PageSize) ||
            sqlite3_exec(db, "BEGIN; SELECT count(*) FROM t;", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            return 1;
        }
        pause();
        return 0;
    });
    ASSERT_TRUE(reader.paused());
    const QString other = path(QStringLiteral("other.bck"));
    EXPECT_FALSE(component.BackupFiles({database}, other));
    EXPECT_EQ(component.DatabaseRefused(), DatabaseHold::Refusal::ByOtherProgram);
    EXPECT_FALSE(QFileInfo::exists(other));
    const QByteArray live = readFile(database);
    EXPECT_FALSE(component.RestoreArchive(archive, folder));
    EXPECT_EQ(component.DatabaseRefused(), DatabaseHold::Refusal::ByOtherProgram);
    EXPECT_EQ(readFile(database), live);
}

// While the tool backs the database up or restores it, the program's open is refused in
// words, also once the restored file has its name; when the tool is done the file opens.
TEST_F(DatabaseHoldTest, TheProgramDoesNotOpenTheFileTheToolWorksOn)
{
    const QString archive = path(QStringLiteral("shop.bck"));
    const QString refused =
        QStringLiteral("备份工具正在备份或恢复数据库文件“qoru_data.mdb”，请等它完成并关闭后再试！");
    const auto opened = [&] {
        Connection db;
        try {
            db.open(database, kShopKey);
            return QStringLiteral("opened");
        } catch (const DatabaseInUse& error) {
            return error.message();
        }
    };
    const auto tool = [&](bool backup) {
        TBackupFile component;
        component.setDatabase(database, kShopKey);
        return (backup ? component.BackupFiles({database}, archive)
                       : component.RestoreArchive(archive, folder))
                   ? 0
                   : 1;
    };
    // Each run is stopped where it makes its first file, once it holds the database.
    const auto firstMade = [](filesteps::Step step, const QString&) {
        return step == filesteps::Step::Create;
    };
    {
        PausedChild backup(firstMade, [&] { return tool(true); });
        ASSERT_TRUE(backup.paused());
        EXPECT_EQ(opened(), refused);
        backup.resume();
        EXPECT_EQ(backup.result(), 0);
    }
    EXPECT_EQ(opened(), QStringLiteral("opened"));
    {
        // Its first step in the program folder.
        PausedChild restore(
            [&](filesteps::Step, const QString& path) { return path.startsWith(folder + u'/'); },
            [&] { return tool(false); });
        ASSERT_TRUE(restore.paused());
        EXPECT_EQ(opened(), refused);
        restore.resume();
        EXPECT_EQ(restore.result(), 0);
    }
    {
        // Paused as the restore's record goes: the restored file has the name already.
        PausedChild restore(
            [](filesteps::Step step, const QString& path) {
                return step == filesteps::Step::Remove &&
                       path.endsWith(QLatin1String("/.savrel-restore"));
            },
            [&] { return tool(false); });
        ASSERT_TRUE(restore.paused());
        EXPECT_EQ(opened(), refused);
        restore.resume();
        EXPECT_EQ(restore.result(), 0);
    }
    EXPECT_EQ(opened(), QStringLiteral("opened"));
    EXPECT_EQ(booksOf(database), before);
}
