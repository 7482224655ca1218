#include "core/FreshDatabase.h"
#include "core/Passwords.h"
#include "core/RightsCatalogue.h"
#include "core/Schema.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include <gtest/gtest.h>

#include "data/Engine.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

namespace
{

const QByteArray Key = QByteArrayLiteral("Fy1uLq0k");
const QString AdminPassword = QStringLiteral("安装时的口令 1");

// A raw handle on a database file, opened read-write without create.
class Db final
{
public:
    Db(const QString& path, const QByteArray& key, int pageSize = Connection::PageSize,
       int flags = SQLITE_OPEN_READWRITE)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK && !key.isEmpty()) {
            m_rc = sqlite3_key(m_db, key.constData(), int(key.size()));
        }
        for (const QString& statement : FileFormatStatements(pageSize)) {
            if (m_rc == SQLITE_OK && !key.isEmpty()) {
                m_rc = run(statement);
            }
        }
    }
    ~Db() { sqlite3_close_v2(m_db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return m_db; }
    bool opened() const { return m_rc == SQLITE_OK; }

    // Runs a statement with text parameters; returns its result code and the first column of its
    // first row.
    int run(const QString& sql, const QStringList& params = {}, QString* first = nullptr)
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QByteArray value = params[i].toUtf8();
            sqlite3_bind_text(statement, int(i) + 1, value.constData(), int(value.size()),
                              SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && first) {
            *first =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_ROW ? SQLITE_OK : rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    QString value(const QString& sql, const QStringList& params = {})
    {
        QString result;
        EXPECT_EQ(run(sql, params, &result), SQLITE_OK)
            << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

// The engine's command-line client installed on the machine.
QString InstalledClient()
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    EXPECT_FALSE(client.isEmpty()) << "the sqlcipher client is not installed";
    return client;
}

// A client in the folder that answers as the 4.x client does, over the installed one: the
// key answers "ok", and the shops' files read only when compatibility 3 comes after the key
// and before the page size (the compatibility resets the page size).
QString Version4Client(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("sqlcipher-4"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Refused the way the 4.x client refuses a file it reads in its own format.
    script.write(QByteArrayLiteral(R"(#!/bin/sh
input=$(cat)
if ! printf '%s\n' "$input" | awk '
  /^PRAGMA key / { if (!key) key = NR }
  /^PRAGMA cipher_compatibility = 3;$/ { if (key && !page) compat = NR }
  /^PRAGMA cipher_page_size / { if (!page) page = NR }
  END { exit !(key && compat && page) }'; then
  echo 'Error: in prepare, file is not a database (26)' >&2
  exit 1
fi
echo ok
printf '%s\n' "$input" | exec ')") +
                 QFile::encodeName(InstalledClient()) + QByteArrayLiteral("' \"$@\"\n"));
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Runs a command-line client of the engine on a file with the key and the statements the
// program opens files with, on its input before the script. Returns what the client printed.
QString ClientOutput(const QString& client, const QString& path, const QString& script)
{
    QString input = QStringLiteral("PRAGMA key = '%1';\n").arg(QString::fromLatin1(Key));
    for (const QString& statement : FileFormatStatements(Connection::PageSize)) {
        input += statement + QStringLiteral(";\n");
    }
    QProcess process;
    process.start(client, {QStringLiteral("-batch"), path});
    process.write((input + script).toUtf8());
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(-1));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What `client` prints for the key and the statements alone: the 4.x client answers the key
// with a row "ok", 3.x says nothing, and each stand-in over a client adds a row of its own.
QString KeyAnswer(const QString& client, const QDir& folder)
{
    return ClientOutput(client, folder.filePath(QStringLiteral("answer.mdb")), QString());
}

// What the script printed: the client's output without its answer to the key, which it must
// begin with.
QString RunClient(const QString& client, const QString& path, const QString& script,
                  const QString& keyAnswer)
{
    const QString output = ClientOutput(client, path, script);
    EXPECT_TRUE(output.startsWith(keyAnswer)) << output.toStdString();
    return output.mid(keyAnswer.size()).trimmed();
}

class FreshDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("qoru_data.mdb"));
    }
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace

// A fresh database opens with its key, has every table of the catalogue, and holds only the
// administrator's rows.
TEST_F(FreshDatabaseTest, HoldsEveryTableAndOnlyTheAdministrator)
{
    CreateFreshDatabase(m_path, Key, AdminPassword);
    Db db(m_path, Key);
    ASSERT_TRUE(db.opened());
    EXPECT_TRUE(MissingSchemaParts(db.handle()).isEmpty());
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA journal_mode")), QLatin1String("delete"));
    // Only the lookup indexes of the documents and the record of handset events, no others.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                      "AND name NOT LIKE 'sqlite_autoindex%'")),
              QString::number(DocumentIndexes().size() + 1));
    // The record the file adds of its own, empty, beside the 46 tables.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM chsj")), QLatin1String("0"));

    const QString admin = QString::fromUtf8(AdministratorName);
    for (const TableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.table.toStdString());
        const QString count = db.value(QLatin1String("SELECT count(*) FROM ") + table.table);
        if (!RightsTables().contains(table.table)) {
            EXPECT_EQ(count, QLatin1String("0"));
            continue;
        }
        EXPECT_EQ(count, QLatin1String("1"));
        EXPECT_EQ(db.value(QLatin1String("SELECT yhm FROM ") + table.table), admin);
        for (const QString& flag : FlagColumns(table.table)) {
            EXPECT_EQ(
                db.value(QLatin1String("SELECT ") + flag + QLatin1String(" FROM ") + table.table),
                QLatin1String(RightGranted))
                << flag.toStdString();
        }
    }
    const QString stored = db.value(QStringLiteral("SELECT mm FROM yhsz WHERE yhm = ?"), {admin});
    EXPECT_TRUE(PasswordIsHashed(stored));
    EXPECT_TRUE(PasswordCheck(AdminPassword, stored));
    EXPECT_FALSE(PasswordCheck(QStringLiteral("安装时的口令"), stored));
}

// Without the key or with another key the file does not read.
TEST_F(FreshDatabaseTest, NeedsItsKey)
{
    CreateFreshDatabase(m_path, Key, AdminPassword);
    for (const QByteArray& key : {QByteArray(), QByteArrayLiteral("Fy1uLq0K")}) {
        SCOPED_TRACE(key.toStdString());
        Db db(m_path, key);
        EXPECT_EQ(db.run(QStringLiteral("SELECT count(*) FROM sqlite_master")), SQLITE_NOTADB);
        EXPECT_THROW(MissingSchemaParts(db.handle()), DataError);
    }
    // The data module's connection opens it with the same key and no other.
    Connection connection;
    EXPECT_THROW(connection.open(m_path, QByteArrayLiteral("Fy1uLq0K")), DataError);
    connection.open(m_path, Key);
    EXPECT_TRUE(MissingSchemaParts(connection).isEmpty());
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM yhsz6")).toInt(), 1);
}

// New files have pages of 4 KiB; a file made before, with the engine's former 1 KiB
// pages, still opens, and with its key only.
TEST_F(FreshDatabaseTest, FilesOfEitherPageSizeOpen)
{
    CreateFreshDatabase(m_path, Key, AdminPassword);
    EXPECT_EQ(QFileInfo(m_path).size() % Connection::PageSize, 0);
    {
        Db former(m_path, Key, Connection::FormerPageSize);
        EXPECT_EQ(former.run(QStringLiteral("SELECT count(*) FROM sqlite_master")), SQLITE_NOTADB);
    }
    const QString old = m_dir.filePath(QStringLiteral("old.mdb"));
    {
        Db made(old, Key, Connection::FormerPageSize, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(made.opened());
        ASSERT_EQ(made.run(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, mc TEXT)")),
                  SQLITE_OK);
        ASSERT_EQ(made.run(QStringLiteral("INSERT INTO t (mc) VALUES ('旧文件')")), SQLITE_OK);
    }
    {
        Db now(old, Key);
        ASSERT_EQ(now.run(QStringLiteral("SELECT count(*) FROM sqlite_master")), SQLITE_NOTADB);
    }
    Connection connection;
    EXPECT_THROW(connection.open(old, QByteArrayLiteral("Fy1uLq0K")), DataError);
    connection.open(old, Key);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT mc FROM t")).toString(),
              QStringLiteral("旧文件"));
    connection.execute(QStringLiteral("INSERT INTO t (mc) VALUES ('再写')"));
    connection.close();
    connection.open(m_path, Key);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM yhsz6")).toInt(), 1);
}

// The files are the engine's own format: one the command-line client makes, given the
// statements the program opens files with, opens and takes writes here, and a fresh database
// and what the connection wrote read in the client; so with the installed client and with
// one that answers as the 4.x client does.
TEST_F(FreshDatabaseTest, FilesReadTheSameInTheEnginesClient)
{
    const QDir folder(m_dir.path());
    const QStringList clients = {InstalledClient(), Version4Client(folder)};
    // Whatever client is installed, 3.x or 4.x, the stand-in answers the key once more.
    const QString installedAnswer = KeyAnswer(clients[0], folder);
    EXPECT_TRUE(installedAnswer.isEmpty() || installedAnswer == QLatin1String("ok\n"))
        << installedAnswer.toStdString();
    const QStringList answers = {installedAnswer, QStringLiteral("ok\n") + installedAnswer};
    EXPECT_EQ(KeyAnswer(clients[1], folder), answers[1]);
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const QString& client = clients[i];
        SCOPED_TRACE(client.toStdString());
        const QString made = folder.filePath(QFileInfo(client).fileName() + QLatin1String(".mdb"));
        EXPECT_EQ(RunClient(client, made,
                            QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, mc TEXT);\n"
                                           "INSERT INTO t (mc) VALUES ('客户端');\n"),
                            answers[i]),
                  QString());
        ASSERT_EQ(QFileInfo(made).size() % Connection::PageSize, 0);
        Connection connection;
        connection.open(made, Key);
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT mc FROM t")).toString(),
                  QStringLiteral("客户端"));
        connection.execute(QStringLiteral("INSERT INTO t (mc) VALUES (?)"),
                           {QStringLiteral("本程序")});
        connection.close();
        EXPECT_EQ(
            RunClient(client, made, QStringLiteral("SELECT mc FROM t ORDER BY id;\n"), answers[i]),
            QStringLiteral("客户端\n本程序"));
    }

    CreateFreshDatabase(m_path, Key, AdminPassword);
    for (qsizetype i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i].toStdString());
        EXPECT_EQ(
            RunClient(clients[i], m_path, QStringLiteral("SELECT yhm FROM yhsz;\n"), answers[i]),
            QString::fromUtf8(AdministratorName));
    }
}

// An existing file is never overwritten, an empty administrator password is refused, and neither
// leaves a file.
TEST_F(FreshDatabaseTest, Refusals)
{
    {
        QFile existing(m_path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    EXPECT_THROW(CreateFreshDatabase(m_path, Key, AdminPassword), DataError);
    QFile kept(m_path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArrayLiteral("keep me"));

    const QString other = m_dir.filePath(QStringLiteral("other.mdb"));
    EXPECT_THROW(CreateFreshDatabase(other, Key, QString()), DataError);
    EXPECT_THROW(CreateFreshDatabase(other, QByteArray(), AdminPassword), DataError);
    EXPECT_THROW(CreateFreshDatabase(m_dir.filePath(QStringLiteral("no/such/folder.mdb")), Key,
                                     AdminPassword),
                 DataError);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("qoru_data.mdb")});
}

// The column definitions: text at most 50 characters (not bytes) and never NULL, numbers 0 by
// default, money an integer.
TEST_F(FreshDatabaseTest, ColumnRules)
{
    CreateFreshDatabase(m_path, Key, AdminPassword);
    Db db(m_path, Key);
    const QString fifty(50, QChar(0x9ED1)); // 50 Chinese characters, 150 bytes
    EXPECT_EQ(db.run(QStringLiteral("INSERT INTO yssz (mc) VALUES (?)"), {fifty}), SQLITE_OK);
    EXPECT_EQ(
        db.run(QStringLiteral("INSERT INTO yssz (mc) VALUES (?)"), {fifty + QLatin1Char('x')}),
        SQLITE_CONSTRAINT);
    EXPECT_EQ(db.run(QStringLiteral("INSERT INTO yssz (mc) VALUES (NULL)")), SQLITE_CONSTRAINT);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM yssz")), QLatin1String("1"));

    ASSERT_EQ(db.run(QStringLiteral("INSERT INTO kcfx (dh) VALUES (?)"),
                     {QStringLiteral("CGRK20240101-1")}),
              SQLITE_OK);
    EXPECT_EQ(db.value(QStringLiteral("SELECT typeof(gg) || '/' || gg || '/' || typeof(sl) || '/' "
                                      "|| typeof(dj) || '/' || dj FROM kcfx")),
              QLatin1String("text//real/integer/0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT id FROM kcfx")), QLatin1String("1"));
}

// The check at open names a missing table and a missing column, and nothing else.
TEST_F(FreshDatabaseTest, SchemaCheckNamesWhatIsMissing)
{
    CreateFreshDatabase(m_path, Key, AdminPassword);
    Db db(m_path, Key);
    ASSERT_EQ(db.run(QStringLiteral("DROP TABLE cghz")), SQLITE_OK);
    ASSERT_EQ(db.run(QStringLiteral("DROP TABLE ygzwz")), SQLITE_OK);
    ASSERT_EQ(db.run(QStringLiteral(
                  "CREATE TABLE ygzwz (id INTEGER PRIMARY KEY, dh TEXT, kdrq TEXT, zcrq TEXT, "
                  "bz TEXT, zd TEXT, sh TEXT)")),
              SQLITE_OK);
    EXPECT_EQ(MissingSchemaParts(db.handle()),
              (QStringList{QStringLiteral("表 cghz"), QStringLiteral("字段 ygzwz.hjje")}));
}
