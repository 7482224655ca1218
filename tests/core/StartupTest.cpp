#include "FileHolder.h"
#include "Fixture.h"
#include "ReadOnlyFile.h"

#include <QtWidgets/QAbstractButton>

#include "app/AllForms.h"
#include "core/FormRegistry.h"
#include "core/FreshDatabase.h"
#include "core/Unitdm1.h"
#include "data/DatabaseClaim.h"

#include "forms/ScriptedDialogHost.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <chrono>

#include <sys/wait.h>
#include <unistd.h>
#include <set>

namespace
{

// The creation table lists every form once, and the bar passes 1..100 but 59.
TEST(CreationTable, EveryFormOnceAndTheBarPositions)
{
    std::set<QString> classes;
    std::vector<int> positions;
    int count = 0;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& c : row.classes) {
            classes.insert(c);
            ++count;
        }
        positions.push_back(row.barPosition);
    }
    EXPECT_EQ(count, 156); // 155 forms and the data module
    EXPECT_EQ(classes.size(), 156u);
    std::vector<int> expected;
    for (int p = 1; p <= 100; ++p) {
        if (p != 59) {
            expected.push_back(p);
        }
    }
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(CreationTable()[0].classes,
              (QStringList{QStringLiteral("TFmain"), QStringLiteral("TFlxxz1")}));
    EXPECT_EQ(CreationTable()[1].classes.first(), QStringLiteral("TDM1"));
}

// A factory that fails (the data module) stops creation: nothing after it is made.
TEST(CreationTable, FailureStopsTheStart)
{
    QStringList made;
    FormFactories factories;
    for (const char* name : {"TFmain", "TFlxxz1", "TFsjdc1", "TFcgfltj1"}) {
        factories.add(QString::fromLatin1(name), [&made, name](FormRegistry&) {
            made << QString::fromLatin1(name);
            return true;
        });
    }
    factories.add(QStringLiteral("TDM1"), [&made](FormRegistry&) {
        made << QStringLiteral("TDM1");
        return false;
    });
    FormRegistry registry;
    std::vector<int> bar;
    EXPECT_FALSE(CreateForms(factories, registry, [&](int p) { bar.push_back(p); }));
    EXPECT_EQ(made, (QStringList{QStringLiteral("TFmain"), QStringLiteral("TFlxxz1"),
                                 QStringLiteral("TDM1")}));
    EXPECT_EQ(bar, std::vector<int>{1});
}

// Creation walks the table row by row and sets the bar to each row's position.
TEST(CreationTable, CreatesInOrderAndSetsTheBarPerRow)
{
    QStringList made;
    QStringList table;
    std::vector<int> positions;
    FormFactories factories;
    for (const CreationRow& row : CreationTable()) {
        positions.push_back(row.barPosition);
        for (const QString& className : row.classes) {
            table << className;
            factories.add(className, [&made, className](FormRegistry&) {
                made << className;
                return true;
            });
        }
    }
    EXPECT_TRUE(MissingFactories(factories).isEmpty());
    FormRegistry registry;
    std::vector<int> bar;
    ASSERT_TRUE(CreateForms(factories, registry, [&](int p) { bar.push_back(p); }));
    EXPECT_EQ(made, table);
    EXPECT_EQ(bar, positions);
}

using StartupForms = QuendraTest;

// The program registers a factory for every class of the table, and start-up made each
// form once, in the table's order, under its global instance's name.
TEST_F(StartupForms, EveryClassOfTheTableIsCreated)
{
    FormFactories factories;
    RegisterAllForms(factories);
    EXPECT_EQ(MissingFactories(factories).join(u' ').toStdString(), "");

    QStringList table;
    for (const CreationRow& row : CreationTable()) {
        for (const QString& className : row.classes) {
            table << className;
        }
    }
    ASSERT_NE(FormRegistry::current(), nullptr);
    EXPECT_EQ(FormRegistry::current()->createdClasses().join(u' ').toStdString(),
              table.join(u' ').toStdString());
    for (const QString& className : table) {
        const QObject* form = FindForm(className);
        ASSERT_NE(form, nullptr) << className.toStdString();
        const QString instance =
            className == QLatin1String("TDM1") ? QStringLiteral("DM1") : className.mid(1);
        EXPECT_EQ(form->objectName(), instance) << className.toStdString();
    }
}

// Every cause of a failed connection gets the one message, and no file is made.
class DataModuleFailure : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    ScopedProgramFolder scope{folder.path()};
    ScriptedDialogHost dialogs;
    QString databasePath() const
    {
        return DatabasePath(LoadSettings(folder.path()), folder.path());
    }

    void expectFailure(int fetchThreads = 0)
    {
        TDM1 dm;
        dm.setFetchThreads(fetchThreads);
        EXPECT_FALSE(dm.DataModuleCreate());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const auto& m = dialogs.messages().front();
        EXPECT_EQ(m.text, QString::fromUtf16(DatabaseMissingText));
        EXPECT_EQ(m.caption, QStringLiteral("数据库连接错误"));
        EXPECT_EQ(m.icon, MsgIcon::Error);
        EXPECT_FALSE(dm.ADOC1.isOpen());
        for (Dataset* d : dm.datasets()) {
            EXPECT_FALSE(d->active()) << d->name().toStdString();
        }
    }
};

TEST_F(DataModuleFailure, MissingFile)
{
    expectFailure();
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
}

// A restore of the backup tool stopped beside the database, the name without a file or
// with one: the operator is sent to the backup tool, which settles it, never told to
// reinstall; nothing is opened or made.
TEST_F(DataModuleFailure, StoppedRestoreSendsTheOperatorToTheBackupTool)
{
    const QString record =
        QFileInfo(databasePath()).absoluteDir().filePath(QStringLiteral(".savrel-restore"));
    QFile marker(record);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a database there" : "no database there");
        if (withFile) {
            CreateFreshDatabase(databasePath(),
                                LoadSettings(folder.path()).DatabasePassword.toUtf8(),
                                QStringLiteral("pw"));
        }
        dialogs.clearMessages();
        TDM1 dm;
        EXPECT_FALSE(dm.DataModuleCreate());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages().front().text, QString::fromUtf16(StoppedRestoreText));
        EXPECT_TRUE(dialogs.messages().front().text.contains(QStringLiteral("数据备份程序")));
        EXPECT_FALSE(dm.ADOC1.isOpen());
        EXPECT_EQ(QFileInfo::exists(databasePath()), withFile);
    }
}

TEST_F(DataModuleFailure, WrongPassword)
{
    CreateFreshDatabase(databasePath(), "another key", QStringLiteral("pw"));
    expectFailure();
}

TEST_F(DataModuleFailure, NotADatabase)
{
    QFile f(databasePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is a text file, not a ledger\n");
    f.close();
    expectFailure();
}

TEST_F(DataModuleFailure, MissingColumn)
{
    const QByteArray key = LoadSettings(folder.path()).DatabasePassword.toUtf8();
    CreateFreshDatabase(databasePath(), key, QStringLiteral("pw"));
    {
        Connection c;
        c.open(databasePath(), key);
        c.execute(QStringLiteral("DROP TABLE pzsz"));
        c.execute(QStringLiteral("CREATE TABLE pzsz (id INTEGER PRIMARY KEY AUTOINCREMENT)"));
    }
    expectFailure();
}

// A table that fails while other threads fetch (the first one busy with a large table)
// gives the same one message, and nothing is left open.
TEST_F(DataModuleFailure, MissingColumnWhileFetchingOnSeveralThreads)
{
    const QByteArray key = LoadSettings(folder.path()).DatabasePassword.toUtf8();
    CreateFreshDatabase(databasePath(), key, QStringLiteral("pw"));
    {
        Connection c;
        c.open(databasePath(), key);
        c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 30000) INSERT INTO xsfx (dh, gg) SELECT 'X' || i, "
                                 "'N95' FROM n"));
        c.execute(QStringLiteral("DROP TABLE pzsz"));
        c.execute(QStringLiteral("CREATE TABLE pzsz (id INTEGER PRIMARY KEY AUTOINCREMENT)"));
    }
    expectFailure(4);
}

// A file the operator may read but not write gets the same message; nothing in it changes.
TEST_F(DataModuleFailure, ReadOnlyFile)
{
    CreateFreshDatabase(databasePath(), LoadSettings(folder.path()).DatabasePassword.toUtf8(),
                        QStringLiteral("pw"));
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        ReadOnlyFile readOnly(databasePath());
        ASSERT_TRUE(readOnly.readableButNotWritable());
        expectFailure();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QFileInfo(databasePath()).fileName()});
}

// A folder that cannot take the journal (here a directory stands where it goes) gets
// the same message; nothing in the file changes.
TEST_F(DataModuleFailure, FolderThatCannotTakeTheJournal)
{
    CreateFreshDatabase(databasePath(), LoadSettings(folder.path()).DatabasePassword.toUtf8(),
                        QStringLiteral("pw"));
    QFile file(databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(QDir().mkdir(databasePath() + QStringLiteral("-journal")));
    expectFailure();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QFileInfo(databasePath()).fileName()});
}

using DataModuleTest = QuendraTest;

// A fresh database opens with all 46 datasets; only the administrator's rows exist.
TEST_F(DataModuleTest, FreshDatabaseOpensEveryDataset)
{
    ASSERT_EQ(DM1->datasets().size(), 46u);
    for (Dataset* d : DM1->datasets()) {
        EXPECT_TRUE(d->active()) << d->name().toStdString();
    }
    EXPECT_EQ(DM1->datasets()[11]->name(), QStringLiteral("AQspsz1"));
    EXPECT_EQ(DM1->datasets()[12]->name(), QStringLiteral("ATygsz1"));
    EXPECT_EQ(DM1->AQcgzz->sql(), QStringLiteral("select*from cgzwz"));
    EXPECT_EQ(DM1->ATtjyh1->recordCount(), 1);
    EXPECT_EQ(DM1->ATtjyh1->field(QStringLiteral("yhm")).asString(), administrator());
    EXPECT_TRUE(DM1->AQkcfx1->isEmpty());
    EXPECT_EQ(DM1->DScgzz->dataset(), DM1->AQcgzz);
}

// Line rows left by an editor that never closed are put right at the next start.
TEST_F(DataModuleTest, LeftOverLinesAreRepairedAtStart)
{
    for (const QString& table : LineTables()) {
        for (const char* mark : {"dz", "ds", "yz"}) {
            db().execute(QStringLiteral("INSERT INTO %1 (dh, bj) VALUES ('D1', ?)").arg(table),
                         {QString::fromLatin1(mark)});
        }
    }
    ASSERT_TRUE(DM1->DataModuleCreate());
    for (const QString& table : LineTables()) {
        EXPECT_EQ(count(table, QStringLiteral("bj = 'dz'")), 0) << table.toStdString();
        EXPECT_EQ(count(table, QStringLiteral("bj = 'ds'")), 0) << table.toStdString();
        EXPECT_EQ(count(table, QStringLiteral("bj = 'yz'")), 2) << table.toStdString();
    }
    EXPECT_EQ(DM1->AQcgzc->recordCount(), 2);
}

// Fetched on several threads, every dataset holds the rows a start on one thread gives
// it, and the left-over lines are mended as ever.
TEST_F(DataModuleTest, SeveralThreadsGiveTheRowsOfOne)
{
    for (const char* table : {"xsfx", "cgfx", "chgz", "kcfx"}) {
        db().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 3000) INSERT INTO %1 (dh, ch, gg) SELECT "
                                    "'D' || (i % 300), 'C' || i, CASE i % 3 WHEN 0 THEN 'N95' "
                                    "WHEN 1 THEN '' ELSE '诺基亚' END FROM n")
                         .arg(QLatin1String(table)));
    }
    db().execute(QStringLiteral("INSERT INTO cgzwc (dh, bj) VALUES ('D1', 'dz'), ('D1', 'ds')"));
    TDM1 several;
    several.setFetchThreads(4);
    ASSERT_TRUE(several.DataModuleCreate());
    EXPECT_EQ(count(QStringLiteral("cgzwc"), QStringLiteral("bj = 'yz'")), 1);
    EXPECT_EQ(several.AQcgzc->recordCount(), 1);
    ASSERT_TRUE(DM1->DataModuleCreate());
    ASSERT_EQ(several.datasets().size(), DM1->datasets().size());
    for (std::size_t i = 0; i < DM1->datasets().size(); ++i) {
        const Dataset& mine = *several.datasets()[i];
        const Dataset& one = *DM1->datasets()[i];
        SCOPED_TRACE(one.name().toStdString());
        ASSERT_TRUE(mine.active());
        ASSERT_EQ(mine.recordCount(), one.recordCount());
        for (int r = 0; r < one.recordCount(); ++r) {
            for (int c = 0; c < int(one.fields().size()); ++c) {
                ASSERT_EQ(mine.isNull(r, c), one.isNull(r, c));
                ASSERT_EQ(mine.text(r, c), one.text(r, c)) << r << " " << c;
            }
        }
    }
    EXPECT_EQ(several.AQxsfx1->recordCount(), 3000);
}

// A file another program holds for a moment (a second copy committing) is waited for at
// the start; one held for longer than the wait is told as held, not as missing, after one
// wait, whether the holder lets others read or not.
TEST_F(DataModuleTest, StartWaitsForAFileHeldForAMoment)
{
    using namespace std::chrono_literals;
    const QByteArray key = LoadSettings(programFolder()).DatabasePassword.toUtf8();
    const QString path = db().path();
    {
        FileHolder holder(path, key);
        holder.releaseAfter(300ms);
        EXPECT_TRUE(DM1->DataModuleCreate());
    }
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_TRUE(DM1->ATtjyh1->active());

    DM1->ADOC1.setBusyTimeout(20);
    for (const FileHolder::Hold hold : {FileHolder::Hold::Writers, FileHolder::Hold::Everyone}) {
        SCOPED_TRACE(hold == FileHolder::Hold::Writers ? "writers wait" : "everyone waits");
        const std::size_t shown = dialogs().messages().size();
        const int waits = DM1->ADOC1.busyWaitsRunOut();
        FileHolder holder(path, key, hold);
        EXPECT_FALSE(DM1->DataModuleCreate());
        ASSERT_EQ(dialogs().messages().size(), shown + 1);
        EXPECT_EQ(dialogs().lastMessage().text,
                  QStringLiteral("数据库文件正被其他程序使用，请稍后再试！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QString::fromUtf16(DatabaseMissingCaption));
        EXPECT_EQ(DM1->ADOC1.busyWaitsRunOut() - waits, 1);
        EXPECT_FALSE(DM1->ADOC1.isOpen());
    }
}

// While the backup tool holds the file (it backs it up or restores it), the start is refused
// in words that say so, not as a missing file; once the tool is done the file opens.
TEST_F(DataModuleTest, StartIsRefusedWhileTheBackupToolHoldsTheFile)
{
    const QString path = db().path();
    // The program lets go of the file as it starts the tool.
    DM1->ADOC1.close();
    int held[2];
    int done[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t tool = ::fork();
    if (tool == 0) {
        ::alarm(20);
        DatabaseClaim claim;
        const char state =
            claim.take(path, DatabaseClaim::Kind::Alone) == DatabaseClaim::State::Held ? 'h' : 'n';
        char go = 0;
        ::_exit(::write(held[1], &state, 1) == 1 && ::read(done[0], &go, 1) == 1 ? 0 : 1);
    }
    char state = 0;
    ASSERT_EQ(::read(held[0], &state, 1), 1);
    EXPECT_EQ(state, 'h');
    EXPECT_FALSE(DM1->DataModuleCreate());
    ASSERT_FALSE(dialogs().messages().empty());
    EXPECT_EQ(dialogs().lastMessage().text,
              QStringLiteral("备份工具正在备份或恢复数据库文件“%1”，请等它完成并关闭后再试！")
                  .arg(QFileInfo(path).fileName()));
    EXPECT_EQ(dialogs().lastMessage().caption, QString::fromUtf16(DatabaseMissingCaption));
    const char go = 'g';
    ASSERT_EQ(::write(done[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int end : {held[0], held[1], done[0], done[1]}) {
        ::close(end);
    }
    EXPECT_TRUE(DM1->DataModuleCreate());
    EXPECT_TRUE(DM1->ATtjyh1->active());
}

// Groups left by a summary or alarm that ended with the program are gone at the next start.
TEST_F(DataModuleTest, WorkTablesAreEmptiedAtStart)
{
    for (const char* table : {"cghz", "xshz", "kchz"}) {
        db().execute(
            QStringLiteral("INSERT INTO %1 (gg) VALUES ('N95')").arg(QLatin1String(table)));
    }
    db().execute(QStringLiteral("INSERT INTO kcbj (xh) VALUES ('N95')"));
    ASSERT_TRUE(DM1->DataModuleCreate());
    for (const char* table : {"cghz", "xshz", "kchz", "kcbj"}) {
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }
    EXPECT_TRUE(DM1->AQcghz1->isEmpty());
}

} // namespace
