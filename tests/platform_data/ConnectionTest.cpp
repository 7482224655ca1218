#include "FileHolder.h"
#include "PowerCutDisk.h"
#include "ReadOnlyFile.h"
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Engine.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <functional>
#include <string_view>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

// What a sync of a folder answers in this program, as a disk that takes none would: 0 for
// the system's own answer.
static int folderSyncAnswer = 0;

namespace
{

bool answeredForFolder(int handle)
{
    struct stat seen {
    };
    if (folderSyncAnswer != 0 && ::fstat(handle, &seen) == 0 && S_ISDIR(seen.st_mode)) {
        errno = folderSyncAnswer;
        return true;
    }
    return false;
}

} // namespace

// Every sync of this program passes here first: the engine's (which syncs data only) too.
extern "C" int fsync(int handle)
{
    return answeredForFolder(handle) ? -1 : int(::syscall(SYS_fsync, handle));
}

extern "C" int fdatasync(int handle)
{
    return answeredForFolder(handle) ? -1 : int(::syscall(SYS_fdatasync, handle));
}

namespace
{

const FieldDefs Fields = {{QStringLiteral("id"), FieldType::AutoNumber},
                          {QStringLiteral("mc"), FieldType::Text}};

TestDatabase makeDatabase()
{
    return TestDatabase(
        {QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT)"),
         QStringLiteral("INSERT INTO t (mc) VALUES ('one')")});
}

// The engine the programs load at run time is the one whose header they were built with.
TEST(Connection, EngineLoadedIsTheHeadersVersion)
{
    EXPECT_STREQ(sqlite3_libversion(), SQLITE_VERSION);
    EXPECT_EQ(sqlite3_libversion_number(), SQLITE_VERSION_NUMBER);
}

// A commit told done is in the file after a power cut a moment later: the journal whose
// removal ends the commit does not come back to undo it. On a disk of the test's own whose
// power it cuts.
TEST(Connection, ACommitIsThereAfterAPowerCut)
{
    TestDatabase db = makeDatabase();
    const QString folder = db.dir.filePath(QStringLiteral("盘"));
    ASSERT_TRUE(QDir().mkpath(folder));
    PowerCutDisk disk(folder);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this test may not mount a disk of its own";
    }
    const QString path = QDir(folder).filePath(QStringLiteral("账本.db"));
    ASSERT_TRUE(QFile::copy(db.path, path));
    {
        Connection c;
        c.open(path, TestDatabase::Key);
        // What the opening did is on the disk before the commit the test is about.
        const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(::syncfs(handle), 0);
        ::close(handle);
        Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO t (mc) VALUES (?)"), {QStringLiteral("two")});
        t.commit();
        ASSERT_TRUE(disk.cutPower());
    }
    Connection after;
    after.open(path, TestDatabase::Key);
    EXPECT_EQ(after.scalar(QStringLiteral("SELECT group_concat(mc) FROM t")).toString(),
              QStringLiteral("one,two"));
}

// On a disk that takes no sync of a folder (the system answers EINVAL) the file opens, a
// commit in a transaction and one of a statement alone are told done, and both are there
// when the file is opened again: after a power cut too, on a disk of the test's own whose
// power it cuts, where it may mount one.
TEST(Connection, ACommitOnADiskThatTakesNoFolderSyncIsToldDoneAndKept)
{
    TestDatabase db = makeDatabase();
    const QString folder = db.dir.filePath(QStringLiteral("盘"));
    ASSERT_TRUE(QDir().mkpath(folder));
    PowerCutDisk disk(folder);
    if (!disk.mounted()) {
        std::printf("the power cut not tried, as this test may not mount a disk of its own\n");
    }
    const QString path = QDir(folder).filePath(QStringLiteral("账本.db"));
    ASSERT_TRUE(QFile::copy(db.path, path));
    {
        const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(::syncfs(handle), 0);
        ::close(handle);
    }
    folderSyncAnswer = EINVAL;
    const struct Answered {
        ~Answered() { folderSyncAnswer = 0; }
    } answered;
    try {
        Connection c;
        c.open(path, TestDatabase::Key);
        Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO t (mc) VALUES (?)"), {QStringLiteral("two")});
        t.commit();
        c.execute(QStringLiteral("UPDATE t SET mc = ? WHERE mc = 'one'"), {QStringLiteral("uno")});
        if (disk.mounted()) {
            ASSERT_TRUE(disk.cutPower());
        }
    } catch (const DataError& error) {
        FAIL() << error.what();
    }
    Connection after;
    after.open(path, TestDatabase::Key);
    EXPECT_EQ(after.scalar(QStringLiteral("SELECT group_concat(mc) FROM t")).toString(),
              QStringLiteral("uno,two"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

// A missing file, a wrong key and a file that is not a database all fail at open,
// and a missing file is not created.
TEST(Connection, OpenFailures)
{
    TestDatabase db = makeDatabase();
    Connection c;
    const QString missing = db.dir.filePath(QStringLiteral("missing.db"));
    EXPECT_THROW(c.open(missing, TestDatabase::Key), DataError);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(c.isOpen());

    EXPECT_THROW(c.open(db.path, "wrong"), DataError);
    EXPECT_FALSE(c.isOpen());

    const QString junk = db.dir.filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_THROW(c.open(junk, TestDatabase::Key), DataError);

    EXPECT_NO_THROW(c.open(db.path, TestDatabase::Key));
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    // A page cache of a desktop program, not the engine's 2 MB (a size in KiB is negative).
    EXPECT_LE(c.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -64 * 1024);
}

// A file that may be read but not written fails at open instead of opening read-only,
// and is left exactly as it was.
TEST(Connection, ReadOnlyFileFailsTheOpen)
{
    TestDatabase db = makeDatabase();
    QFile file(db.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Connection c;
    {
        ReadOnlyFile readOnly(db.path);
        ASSERT_TRUE(readOnly.readableButNotWritable());
        EXPECT_THROW(c.open(db.path, TestDatabase::Key), DataError);
        EXPECT_FALSE(c.isOpen());
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QFileInfo::exists(db.path + QStringLiteral("-journal")));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The engine opens and reads a file whose folder cannot take the journal; only the
// first write would fail. The open proves the write and refuses, changing nothing.
TEST(Connection, FolderThatCannotTakeTheJournalFailsTheOpen)
{
    TestDatabase db = makeDatabase();
    const QString journal = db.path + QStringLiteral("-journal");
    // A directory where the journal goes: not even root can make the journal there.
    ASSERT_TRUE(QDir().mkdir(journal));
    const QByteArray before = fileBytes(db.path);
    Connection c;
    EXPECT_THROW(c.open(db.path, TestDatabase::Key), DataError);
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(fileBytes(db.path), before);
    ASSERT_TRUE(QDir().rmdir(journal));
    EXPECT_NO_THROW(c.open(db.path, TestDatabase::Key));
}

const char* const ReadOnlyFolderVariable = "QUENDRA_READONLY_FOLDER_DATABASE";

// Run by the next test as the unprivileged user, on a writable file in a folder that
// user may not write.
TEST(Connection, DISABLED_OpenInAReadOnlyFolder)
{
    const QString path = qEnvironmentVariable(ReadOnlyFolderVariable);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(QFile(path).open(QIODevice::ReadWrite)) << "the file itself stays writable";
    Connection c;
    EXPECT_THROW(c.open(path, TestDatabase::Key), DataError);
    EXPECT_FALSE(c.isOpen());
}

TEST(Connection, ReadOnlyFolderFailsTheOpen)
{
    TestDatabase db = makeDatabase();
    db.connection().close();
    const QString folder = QFileInfo(db.path).absolutePath();
    const QFile::Permissions folderPermissions = QFile::permissions(folder);
    const QFile::Permissions filePermissions = QFile::permissions(db.path);
    const QFile::Permissions everyone =
        QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(folder, everyone | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                                      QFile::ExeOther);
    QFile::setPermissions(db.path, everyone | QFile::WriteOwner | QFile::WriteUser |
                                       QFile::WriteGroup | QFile::WriteOther);
    const QByteArray before = fileBytes(db.path);
    struct Restore {
        QString folder, file;
        QFile::Permissions folderPermissions, filePermissions;
        ~Restore()
        {
            QFile::setPermissions(folder, folderPermissions);
            QFile::setPermissions(file, filePermissions);
        }
    } restore{folder, db.path, folderPermissions, filePermissions};

    if (geteuid() != 0) {
        Connection c;
        EXPECT_THROW(c.open(db.path, TestDatabase::Key), DataError);
    } else {
        // Root writes any folder: the open runs again as the unprivileged user.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ReadOnlyFolderVariable), db.path);
        // Nothing of root's own may reach the other user's run.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"),
                     QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                     QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=Connection.DISABLED_OpenInAReadOnlyFolder")});
        if (!child.waitForStarted() || !child.waitForFinished(60000)) {
            GTEST_SKIP() << "setpriv cannot be run here: " << child.errorString().toStdString();
        }
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        if (!output.contains(
                QStringLiteral("[ RUN      ] Connection.DISABLED_OpenInAReadOnlyFolder"))) {
            GTEST_SKIP() << "this machine does not let setpriv change the user: "
                         << QString::fromLocal8Bit(child.readAllStandardError()).toStdString();
        }
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
    EXPECT_EQ(fileBytes(db.path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(db.path).fileName()});
}

// A dataset whose table lacks a declared column fails at open.
TEST(Connection, MissingColumnFailsTheOpen)
{
    TestDatabase db = makeDatabase();
    Connection c;
    c.open(db.path, TestDatabase::Key);
    Dataset ds(
        c, QStringLiteral("ATt"), DatasetKind::Table, QStringLiteral("t"),
        {{QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("sm"), FieldType::Text}});
    EXPECT_THROW(ds.open(), DataError);
    EXPECT_FALSE(ds.active());
    Dataset missing(c, QStringLiteral("ATx"), DatasetKind::Table, QStringLiteral("x"), Fields);
    EXPECT_THROW(missing.open(), DataError);
}

// A transaction that does not commit leaves the file as it was, and the datasets
// that wrote inside it show the file's rows again.
TEST(Connection, TransactionRollsBackAndReopensTouchedDatasets)
{
    TestDatabase db = makeDatabase();
    Connection c;
    c.open(db.path, TestDatabase::Key);
    Dataset ds(c, QStringLiteral("ATt"), DatasetKind::Table, QStringLiteral("t"), Fields);
    ds.open();
    try {
        Transaction tx(c);
        ds.append();
        ds.field(QStringLiteral("mc")).setAsString(QStringLiteral("two"));
        ds.post();
        ds.first();
        ds.edit();
        ds.field(QStringLiteral("mc")).setAsString(QStringLiteral("changed"));
        ds.post();
        EXPECT_EQ(ds.recordCount(), 2);
        throw DataError(QStringLiteral("half-way failure"));
    } catch (const DataError&) {
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("mc")).asString(), QStringLiteral("one"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);

    {
        Transaction outer(c);
        ds.append();
        ds.field(QStringLiteral("mc")).setAsString(QStringLiteral("kept"));
        ds.post();
        {
            Transaction inner(c);
            c.execute(QStringLiteral("INSERT INTO t (mc) VALUES (?)"), {QStringLiteral("dropped")});
        }
        outer.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(mc) FROM t")).toString(),
              QStringLiteral("one,kept"));
}

} // namespace

namespace
{

// The columns of a table come in stored order; a missing table has none.
TEST(Connection, TableColumns)
{
    TestDatabase db = makeDatabase();
    Connection c;
    c.open(db.path, TestDatabase::Key);
    EXPECT_EQ(c.tableColumns(QStringLiteral("t")),
              (QStringList{QStringLiteral("id"), QStringLiteral("mc")}));
    EXPECT_TRUE(c.tableColumns(QStringLiteral("x\" ; DROP TABLE t; --")).isEmpty());
    EXPECT_EQ(c.tableColumns(QStringLiteral("t")).size(), 2);
}

} // namespace

namespace
{

// A statement run again by its text binds its new values, starts from its first row,
// holds no read lock between runs, follows a change of the table and survives a reopen.
TEST(Connection, StatementsRunAgainByText)
{
    TestDatabase db = makeDatabase();
    Connection c;
    c.open(db.path, TestDatabase::Key);
    const QString insert = QStringLiteral("INSERT INTO t (mc) VALUES (?)");
    const QString firstName = QStringLiteral("SELECT mc FROM t ORDER BY id");
    for (const char* name : {"a", "b"}) {
        c.execute(insert, {QString::fromLatin1(name)});
        EXPECT_EQ(c.scalar(firstName).toString(), QStringLiteral("one"));
    }
    // A second connection writes while the first keeps its statements.
    Connection other;
    other.open(db.path, TestDatabase::Key);
    EXPECT_NO_THROW(other.execute(insert, {QStringLiteral("c")}));
    EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO missing VALUES (1)")), DataError);
    const QString all = QStringLiteral("SELECT * FROM t WHERE mc = ?");
    EXPECT_EQ(c.rows(all, {QStringLiteral("c")}).front().size(), 2);
    c.execute(QStringLiteral("ALTER TABLE t ADD COLUMN sm TEXT"));
    EXPECT_EQ(c.rows(all, {QStringLiteral("c")}).front().size(), 3);
    c.close();
    c.open(db.path, TestDatabase::Key);
    EXPECT_EQ(c.rows(all, {QStringLiteral("a")}).size(), 1u);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(mc) FROM t")).toString(),
              QStringLiteral("one,a,b,c"));
}

} // namespace

namespace
{

using namespace std::chrono_literals;

// While another program holds the file for a moment, every handle waits for it: the
// open (its key's read and its write probe), a reading handle, and a transaction.
TEST(Connection, HandlesWaitForAFileHeldForAMoment)
{
    struct Case {
        const char* what;
        FileHolder::Hold hold;
        std::function<void(const TestDatabase&, Connection&)> run;
    };
    const Case cases[] = {
        {"open", FileHolder::Hold::Writers,
         [](const TestDatabase& db, Connection& c) { c.open(db.path, TestDatabase::Key); }},
        {"reading handle", FileHolder::Hold::Everyone,
         [](const TestDatabase&, Connection& c) {
             ReadingConnection reader(c, TestDatabase::Key);
         }},
        {"transaction", FileHolder::Hold::Writers,
         [](const TestDatabase&, Connection& c) {
             Transaction transaction(c);
             c.execute(QStringLiteral("INSERT INTO t (mc) VALUES ('two')"));
             transaction.commit();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TestDatabase db = makeDatabase();
        Connection c;
        if (std::string_view(test.what) != "open") {
            c.open(db.path, TestDatabase::Key);
        }
        {
            FileHolder holder(db.path, TestDatabase::Key, test.hold);
            holder.releaseAfter(300ms);
            EXPECT_NO_THROW(test.run(db, c));
        }
        EXPECT_TRUE(c.isOpen());
    }
}

// A hold that outlasts the wait fails the statement with words that say so; the
// statement and the engine's text are not in them.
TEST(Connection, AHoldOutlastingTheWaitIsToldInWords)
{
    TestDatabase db = makeDatabase();
    Connection c;
    c.open(db.path, TestDatabase::Key);
    c.setBusyTimeout(20);
    FileHolder holder(db.path, TestDatabase::Key, FileHolder::Hold::Everyone);
    const QString words = QStringLiteral("数据库文件正被其他程序使用，请稍后再试！");
    try {
        c.execute(QStringLiteral("INSERT INTO t (mc) VALUES ('two')"));
        ADD_FAILURE() << "the write went through";
    } catch (const EngineError& error) {
        EXPECT_TRUE(error.fileBusy());
        EXPECT_TRUE(error.writing());
        EXPECT_EQ(error.message(), words);
    }
    try {
        c.scalar(QStringLiteral("SELECT count(*) FROM t"));
        ADD_FAILURE() << "the read went through";
    } catch (const EngineError& error) {
        EXPECT_FALSE(error.writing());
        EXPECT_EQ(error.message(), words);
    }
    holder.release();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

// An open that a hold outlasts fails as held, whether the holder lets others read or
// not, after one wait: a held file says nothing of its page size, so the other size is
// not waited for again.
TEST(Connection, AnOpenOutlastedByAHoldWaitsOnceAndSaysSo)
{
    for (const FileHolder::Hold hold : {FileHolder::Hold::Writers, FileHolder::Hold::Everyone}) {
        SCOPED_TRACE(hold == FileHolder::Hold::Writers ? "writers wait" : "everyone waits");
        TestDatabase db = makeDatabase();
        Connection c;
        c.setBusyTimeout(20);
        FileHolder holder(db.path, TestDatabase::Key, hold);
        try {
            c.open(db.path, TestDatabase::Key);
            ADD_FAILURE() << "the open went through";
        } catch (const EngineError& error) {
            EXPECT_TRUE(error.fileBusy());
        } catch (const DataError& error) {
            ADD_FAILURE() << "not told as held: " << error.message().toStdString();
        }
        EXPECT_EQ(c.busyWaitsRunOut(), 1);
        EXPECT_FALSE(c.isOpen());
    }
}

} // namespace
