#include "core/FreshDatabase.h"

#include "core/FileFormat.h"
#include "core/HandsetRecord.h"
#include "core/Passwords.h"
#include "core/RightsCatalogue.h"
#include "core/Schema.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/EngineFiles.h"

#include "data/Engine.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <exception>

namespace
{

// Owns the file being made: closes the handle and, unless the file was completed,
// removes what was written, so that a failure leaves no half-made database behind.
class NewFile final
{
public:
    explicit NewFile(const QString& path) : m_path(path) {}
    // Runs on every exit, including exceptions. sqlite3_close_v2 does not fail over statements
    // still open, and closing rolls back a transaction a throw left open.
    ~NewFile()
    {
        if (m_db) {
            sqlite3_close_v2(m_db);
        }
        if (!m_done) {
            QFile::remove(m_path);
            QFile::remove(m_path + QLatin1String("-journal"));
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Returns the member by reference so the open call writes the handle straight into the guard,
    // which then owns it on every path.
    sqlite3*& db() { return m_db; }
    void close()
    {
        const int rc = sqlite3_close(m_db);
        // Nulled before the check so that, when closing fails and throws, the destructor does not
        // close the handle again; the file is still removed, since done() was not reached.
        m_db = nullptr;
        if (rc != SQLITE_OK) {
            throw DataError(QStringLiteral("无法关闭新数据库文件"));
        }
    }
    void done() { m_done = true; }

private:
    QString m_path;
    sqlite3* m_db = nullptr;
    bool m_done = false;
};

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    throw DataError(what + QStringLiteral("：") + QString::fromUtf8(sqlite3_errmsg(db)));
}

void exec(sqlite3* db, const QString& sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db, QStringLiteral("创建数据库失败"));
    }
}

QString freshQuoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// One row of a rights table for the administrator: the name, the password in yhsz,
// and every flag granted.
void insertAdministratorRow(sqlite3* db, const TableDef& table, const QString& passwordHash)
{
    QStringList columns;
    QStringList values;
    for (const FieldDef& field : table.fields) {
        // Auto-number columns are left out so the engine assigns the key. For example, fields id
        // (auto), yhm, mm and a flag give INSERT INTO "table" ("yhm","mm","flag") VALUES (?,?,?).
        if (field.type == FieldType::AutoNumber) {
            continue;
        }
        columns.append(freshQuoted(field.name));
        if (field.name == QLatin1String("yhm")) {
            values.append(QString::fromUtf8(AdministratorName));
        } else if (field.name == QLatin1String("mm")) {
            values.append(passwordHash);
        } else {
            values.append(QLatin1String(RightGranted));
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        marks.append(QStringLiteral("?"));
    }
    const QByteArray sql =
        (QLatin1String("INSERT INTO ") + freshQuoted(table.table) + QLatin1String(" (") +
         columns.join(QLatin1Char(',')) + QLatin1String(") VALUES (") +
         marks.join(QLatin1Char(',')) + QLatin1Char(')'))
            .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        fail(db, QStringLiteral("写入系统管理员失败"));
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        // SQLITE_TRANSIENT makes the engine take its own copy, since text is destroyed at the end
        // of each iteration.
        const QByteArray text = values.at(i).toUtf8();
        sqlite3_bind_text(statement, int(i) + 1, text.constData(), int(text.size()),
                          SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        fail(db, QStringLiteral("写入系统管理员失败"));
    }
}

} // namespace

void CreateFreshDatabase(const QString& path, const QByteArray& key, const QString& adminPassword)
{
    if (adminPassword.isEmpty()) {
        throw DataError(QStringLiteral("系统管理员的密码不能为空！"));
    }
    if (key.isEmpty()) {
        throw DataError(QStringLiteral("数据库密码不能为空！"));
    }
    // QFileInfo::exists follows links, so a dangling symbolic link reports false; the isSymLink
    // test refuses that case too.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        throw DataError(QStringLiteral("数据库文件已存在，不能覆盖：") + path);
    }
    // Claim the name before anything else, so that a file appearing meanwhile is never
    // opened and overwritten; an empty file is an empty database to the engine.
    {
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw DataError(QStringLiteral("无法创建数据库文件：") + path + QStringLiteral("（") +
                            claim.errorString() + QStringLiteral("）"));
        }
    }
    // Made only after the claim succeeded; had it existed earlier, a failed claim would have made
    // its destructor delete a file this call did not create.
    NewFile file(path);
    const QString passwordHash = PasswordHash(adminPassword);

    if (OpenEngineHandle(QFile::encodeName(path).constData(), &file.db(),
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
        fail(file.db(), QStringLiteral("无法创建数据库文件"));
    }
    // The key is set right after opening, before any statement touches the file, so every page is
    // written encrypted.
    if (sqlite3_key(file.db(), key.constData(), int(key.size())) != SQLITE_OK) {
        fail(file.db(), QStringLiteral("无法设置数据库密码"));
    }
    // Pages of 4 KiB halve the time of a batch delete over the history tables.
    for (const QString& statement : FileFormatStatements(Connection::PageSize)) {
        exec(file.db(), statement);
    }
    exec(file.db(), QStringLiteral("PRAGMA journal_mode=DELETE"));
    // The file is there after a power loss once made, as a commit of the program's is.
    exec(file.db(), QStringLiteral("PRAGMA synchronous=EXTRA"));

    exec(file.db(), QStringLiteral("BEGIN"));
    for (const QString& statement : CreateSchemaSql()) {
        exec(file.db(), statement);
    }
    for (const QString& statement : CreateIndexSql()) {
        exec(file.db(), statement);
    }
    for (const QString& statement : HandsetRecordSql()) {
        exec(file.db(), statement);
    }
    for (const QString& table : RightsTables()) {
        insertAdministratorRow(file.db(), *FindTable(table), passwordHash);
    }
    // Written inside the same transaction, so a committed file always carries both its schema and
    // its format number.
    exec(file.db(), QStringLiteral("PRAGMA user_version = %1").arg(FileFormatVersion));
    // Checked before COMMIT: a missing part throws with the transaction still open, and the guard
    // then discards the whole file.
    const QStringList missing = MissingSchemaParts(file.db());
    if (!missing.isEmpty()) {
        throw DataError(QStringLiteral("创建数据库失败，缺少：") +
                        missing.join(QStringLiteral("、")));
    }
    exec(file.db(), QStringLiteral("COMMIT"));
    file.close();
    file.done();
}
