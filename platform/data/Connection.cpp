#include "data/Connection.h"

#include "data/Dataset.h"
#include "data/EngineFiles.h"
#include "data/Money.h"
#include "data/SqlStatement.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstdio>
#include <iterator>

QString SqliteError(sqlite3* db, const QString& what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "no database");
}

EngineError EngineFailure(sqlite3* db, const QString& statement)
{
    // A handle outside autocommit is inside a transaction that began (its BEGIN did not
    // fail); a failed statement on its own changed nothing.
    return EngineError(db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE, statement,
                       QString::fromUtf8(db ? sqlite3_errmsg(db) : "no database"),
                       db && sqlite3_get_autocommit(db) == 0);
}

namespace
{

// More distinct texts than one operation runs; past it the kept statements start over.
constexpr qsizetype MaxKeptStatements = 256;

sqlite3_stmt* prepareStatement(sqlite3* db, const QString& sql)
{
    if (!db) {
        throw DataError(QStringLiteral("数据库未连接"));
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // The engine's text is read before the statement goes.
        EngineError error = EngineFailure(db, sql);
        sqlite3_finalize(statement);
        throw error;
    }
    return statement;
}

} // namespace

SqlStatement::SqlStatement(sqlite3* db, const QString& sql, const QVariantList& params)
    : m_db(db), m_sql(sql)
{
    m_stmt = prepareStatement(db, sql);
    bind(params);
}

SqlStatement::SqlStatement(Connection& connection, const QString& sql, const QVariantList& params)
    : m_db(connection.handle()), m_sql(sql), m_connection(&connection)
{
    m_stmt = connection.takeStatement(sql);
    bind(params);
}

void SqlStatement::bind(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int slot = i + 1;
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(m_stmt, slot);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, slot, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, slot, v.toDouble());
            break;
        default:
            if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>()) {
                rc = sqlite3_bind_int64(m_stmt, slot, v.value<Money>().units());
            } else {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, slot, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
            break;
        }
        if (rc != SQLITE_OK) {
            // The constructor fails: nothing else gives the statement back.
            EngineError error = EngineFailure(m_db, m_sql);
            release();
            throw error;
        }
    }
}

void SqlStatement::release()
{
    if (!m_stmt) {
        return;
    }
    if (m_connection) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_connection->keepStatement(m_sql, m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
}

SqlStatement::~SqlStatement()
{
    release();
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw EngineFailure(m_db, m_sql);
}

QVariant SqlStatement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                 sqlite3_column_bytes(m_stmt, index));
    }
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

QStringList FileFormatStatements(int pageSize)
{
    // The shops' files are in the 3.x engine's format. The 4.x engine changed its defaults
    // (key derivation rounds, digest algorithms, page size): without the first statement
    // it opens none of these files and makes files 3.x cannot open. To 3.x the statement
    // is unknown and does nothing. It resets the page size, so that comes after it.
    return {QStringLiteral("PRAGMA cipher_compatibility = 3"),
            QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize)};
}

bool KeyHandle(sqlite3* db, const QByteArray& key, int pageSize)
{
    // An empty key is a file without one (the engine refuses a key of no bytes).
    if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
        return false;
    }
    for (const QString& statement : FileFormatStatements(pageSize)) {
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            return false;
        }
    }
    // A wrong key, page size or a file that is not a database fails on the first read.
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

void Connection::open(const QString& path, const QByteArray& key, const FileCheck& beforeWriting)
{
    close();
    // Read-write without create: a missing file must fail here, not become an empty database.
    if (!QFileInfo(path).isFile()) {
        throw DataError(QStringLiteral("数据库文件不存在：") + path);
    }
    // Before the engine opens it: a file the backup tool works on is neither read nor
    // written (its hot journal rolled back) under the tool's hands.
    if (m_claim.take(path, DatabaseClaim::Kind::Shared) == DatabaseClaim::State::HeldByTool) {
        throw DatabaseInUse(
            QStringLiteral("备份工具正在备份或恢复数据库文件“%1”，请等它完成并关闭后再试！")
                .arg(QFileInfo(path).fileName()));
    }
    const QByteArray file = path.toUtf8();
    QString failure;
    // The page size is not recorded in the file: a file made before has the former one.
    for (const int pageSize : {PageSize, FormerPageSize}) {
        sqlite3* db = nullptr;
        // One thread uses the connection: the engine's own locking is not needed.
        if (OpenEngineHandle(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) !=
            SQLITE_OK) {
            const QString message = SqliteError(db, path);
            sqlite3_close(db);
            m_claim.release();
            throw DataError(message);
        }
        // Set first: the key's read and the write probe below wait for the file too.
        waitForHeldFile(db);
        // A file the operator may read but not write is opened read-only by the engine
        // without a word; every later write would fail, so it is refused here.
        if (sqlite3_db_readonly(db, "main") != 0) {
            sqlite3_close(db);
            m_claim.release();
            throw DataError(QStringLiteral("数据库文件不可写入：") + path);
        }
        if (!KeyHandle(db, key, pageSize)) {
            // A held file says nothing of its page size: the wait is not run again.
            if (const int code = sqlite3_errcode(db);
                code == SQLITE_BUSY || code == SQLITE_LOCKED) {
                EngineError held(code, path, QString::fromUtf8(sqlite3_errmsg(db)));
                sqlite3_close(db);
                m_claim.release();
                throw held;
            }
            if (failure.isEmpty()) {
                failure = SqliteError(db, path);
            }
            sqlite3_close(db);
            continue;
        }
        m_db = db;
        m_pageSize = pageSize;
        break;
    }
    if (!m_db) {
        m_claim.release();
        throw DataError(failure);
    }
    m_path = path;
    try {
        // Before anything below writes: a file the caller refuses keeps its bytes, and
        // its journal mode too.
        if (beforeWriting) {
            beforeWriting(*this);
        }
        // One complete file at all times, for the backup tool.
        scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // A commit ends as its journal is removed: the folder is synced after that too, so
        // that a power loss just after a commit cannot bring the journal back and undo it.
        execute(QStringLiteral("PRAGMA synchronous=EXTRA"));
        execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
        execute(QStringLiteral("PRAGMA cache_size=-%1").arg(CacheKiB));
    } catch (...) {
        close();
        throw;
    }
    // A writable file in a folder that cannot take its journal opens and reads; only a
    // write fails. One page written inside a transaction and rolled back proves it, as
    // BEGIN and ROLLBACK alone would not touch the journal.
    bool writable = false;
    try {
        writable = journalWritable();
    } catch (const DataError&) {
        close();
        throw;
    }
    if (!writable) {
        close();
        throw DataError(QStringLiteral("数据库文件不可写入：") + path);
    }
}

int Connection::busyWait(void* connection, int count)
{
    // The engine's own steps: short sleeps first, then a tenth of a second at a time.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int Totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int Steps = int(std::size(Delays));
    auto* self = static_cast<Connection*>(connection);
    const int delay = count < Steps ? Delays[count] : Delays[Steps - 1];
    const int prior =
        count < Steps ? Totals[count] : Totals[Steps - 1] + (count - (Steps - 1)) * delay;
    const int left = self->m_busyTimeout - prior;
    if (left <= 0) {
        ++self->m_busyWaitsRunOut;
        return 0;
    }
    sqlite3_sleep(std::min(delay, left));
    return 1;
}

void Connection::waitForHeldFile(sqlite3* db)
{
    sqlite3_busy_handler(db, &Connection::busyWait, this);
}

bool Connection::journalWritable()
{
    const auto run = [this](const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            return true;
        }
        // Held by another program: that, not an unwritable file, is the cause.
        if (const int code = sqlite3_errcode(m_db); code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            const EngineError held(code, QString::fromLatin1(sql),
                                   QString::fromUtf8(sqlite3_errmsg(m_db)));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw held;
        }
        // The open's message names no cause (no room for the journal): the engine's goes
        // to the log.
        std::fprintf(stderr, "Write probe: %s\n",
                     SqliteError(m_db, QString::fromLatin1(sql)).toUtf8().constData());
        return false;
    };
    if (!run("BEGIN IMMEDIATE")) {
        return false;
    }
    bool written = false;
    try {
        const QByteArray version =
            QByteArray::number(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
        written = run(QByteArray("PRAGMA user_version = " + version).constData());
    } catch (const DataError&) {
        written = false;
    }
    run("ROLLBACK");
    return written;
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
}

void Connection::close()
{
    dropStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_claim.release();
    m_scopes.clear();
    m_path.clear();
    m_pageSize = 0;
}

ReadingConnection::ReadingConnection(const Connection& connection, const QByteArray& key)
{
    if (!connection.isOpen()) {
        throw DataError(QStringLiteral("数据库未连接"));
    }
    const QString& path = connection.path();
    // The engine's own locking is not needed: one thread uses the handle at a time.
    if (OpenEngineHandle(path.toUtf8().constData(), &m_db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK ||
        sqlite3_busy_timeout(m_db, connection.busyTimeout()) != SQLITE_OK ||
        !KeyHandle(m_db, key, connection.pageSize()) ||
        sqlite3_exec(m_db,
                     QByteArray("PRAGMA cache_size=-" + QByteArray::number(CacheKiB)).constData(),
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString message = SqliteError(m_db, path);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DataError(message);
    }
}

ReadingConnection::~ReadingConnection()
{
    sqlite3_close_v2(m_db);
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    SqlStatement statement(*this, sql, params);
    while (statement.step()) {
    }
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    SqlStatement statement(*this, sql, params);
    if (statement.step()) {
        return statement.column(0);
    }
    return {};
}

std::vector<QVariantList> Connection::rows(const QString& sql, const QVariantList& params)
{
    SqlStatement statement(*this, sql, params);
    std::vector<QVariantList> result;
    while (statement.step()) {
        // Read after the step: a kept statement is prepared again there after a change of
        // the table.
        const int columns = sqlite3_column_count(statement.handle());
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            row.append(statement.column(c));
        }
        result.push_back(std::move(row));
    }
    return result;
}

QStringList Connection::tableColumns(const QString& table)
{
    // The engine takes no bound table name here; the name is quoted as an identifier.
    QString quoted = table;
    quoted.replace(u'"', QStringLiteral("\"\""));
    QStringList columns;
    for (const QVariantList& row :
         rows(QStringLiteral("PRAGMA table_info(\"") + quoted + QStringLiteral("\")"))) {
        columns.append(row.value(1).toString());
    }
    return columns;
}

sqlite3_stmt* Connection::takeStatement(const QString& sql)
{
    const auto kept = m_statements.find(sql);
    if (kept != m_statements.end()) {
        sqlite3_stmt* statement = kept.value();
        m_statements.erase(kept);
        return statement;
    }
    return prepareStatement(m_db, sql);
}

void Connection::keepStatement(const QString& sql, sqlite3_stmt* statement)
{
    // One of a closed or reopened file, or a second of the same text, is not kept.
    if (!m_db || sqlite3_db_handle(statement) != m_db || m_statements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    if (m_statements.size() >= MaxKeptStatements) {
        dropStatements();
    }
    m_statements.insert(sql, statement);
}

void Connection::dropStatements()
{
    for (sqlite3_stmt* statement : std::as_const(m_statements)) {
        sqlite3_finalize(statement);
    }
    m_statements.clear();
}

void Connection::noteWrite(Dataset* dataset)
{
    if (m_scopes.empty()) {
        return;
    }
    auto& touched = m_scopes.back().touched;
    if (std::find(touched.begin(), touched.end(), dataset) == touched.end()) {
        touched.push_back(dataset);
    }
}

void Connection::forgetDataset(Dataset* dataset)
{
    for (Scope& scope : m_scopes) {
        std::erase(scope.touched, dataset);
    }
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    const bool nested = connection.inTransaction();
    const std::size_t depth = connection.m_scopes.size() + 1;
    if (nested) {
        connection.execute(QStringLiteral("SAVEPOINT sp%1").arg(depth));
    } else {
        connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    connection.m_scopes.push_back({nested, {}});
    m_depth = depth;
}

Transaction::~Transaction()
{
    if (!m_done) {
        rollback();
    }
}

void Transaction::commit()
{
    if (m_done) {
        return;
    }
    Connection::Scope scope = m_connection.m_scopes.back();
    if (scope.nested) {
        m_connection.execute(QStringLiteral("RELEASE sp%1").arg(m_depth));
    } else {
        m_connection.execute(QStringLiteral("COMMIT"));
    }
    m_connection.m_scopes.pop_back();
    m_done = true;
    // An inner scope's writes belong to the outer one now: an outer rollback undoes them too.
    if (!m_connection.m_scopes.empty()) {
        for (Dataset* d : scope.touched) {
            m_connection.noteWrite(d);
        }
    }
}

void Transaction::rollback()
{
    m_done = true;
    if (m_connection.m_scopes.size() != m_depth) {
        return; // scopes were closed out of order; nothing sane to do
    }
    Connection::Scope scope = m_connection.m_scopes.back();
    m_connection.m_scopes.pop_back();
    try {
        if (scope.nested) {
            m_connection.execute(QStringLiteral("ROLLBACK TO sp%1").arg(m_depth));
            m_connection.execute(QStringLiteral("RELEASE sp%1").arg(m_depth));
        } else {
            m_connection.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (const DataError&) {
        // The engine may already have rolled back (a failed COMMIT); the file is as it was.
    }
    // The datasets' fetched rows still show what was undone: read them again.
    for (Dataset* d : scope.touched) {
        if (d->active()) {
            try {
                d->reopen();
            } catch (const DataError&) {
                d->close();
            }
        }
    }
}
