#pragma once

#include "data/DataError.h"
#include "data/DatabaseClaim.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Dataset;

// The one connection to the database file. Opened read-write without create: a
// missing file, a file that may not be written (or whose folder cannot take its
// journal), a wrong key or a file that is not a database fails in open(). While open it
// holds the file's claim shared (see DatabaseClaim), so that the backup tool does not
// work on the file meanwhile; a file the tool holds fails with DatabaseInUse.
class Connection final
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The bound of the engine's page cache of a connection, in KiB (pages are taken only
    // as they are read). The engine's default of 2 MB made a batch delete over the
    // history tables read the same pages again and again.
    static constexpr int CacheKiB = 64 * 1024;
    // The encryption's page size of the files made now; files made before have the
    // engine's former 1 KiB pages. The file does not record it: opening tries both.
    static constexpr int PageSize = 4096;
    static constexpr int FormerPageSize = 1024;
    // How long a statement waits for the file while another program holds it (a
    // second copy committing, a backup reading), in milliseconds, before it fails.
    static constexpr int BusyTimeoutMs = 5000;

    // What a caller asks of a file before the connection writes to it: run right after
    // the key is found to read it, before the journal mode is set or a page is written
    // (reads only). What it throws refuses the file, which is left as it was and closed.
    using FileCheck = std::function<void(Connection&)>;

    // Throws DataError. The key goes through the key call, never into SQL text. A file
    // another program holds for longer than the wait fails with an EngineError whose
    // fileBusy() is true, after one wait (not one per page size tried).
    void open(const QString& path, const QByteArray& key, const FileCheck& beforeWriting = {});
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    // The encryption's page size open() found the file to have.
    int pageSize() const { return m_pageSize; }

    // Runs one statement with bound parameters; returns the rows it changed. Throws DataError.
    int execute(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every row of a statement; small reads only (the datasets are for the rest).
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& params = {});
    // Columns of a table in stored order (empty when the table is missing).
    QStringList tableColumns(const QString& table);

    bool inTransaction() const { return !m_scopes.empty(); }

    // The wait for a held file of this handle, of the next open() and of the reading
    // handles made from it (BusyTimeoutMs unless set).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }
    // How many times this connection's handles gave up waiting for a held file.
    int busyWaitsRunOut() const { return m_busyWaitsRunOut; }

private:
    friend class Transaction;
    friend class Dataset;
    friend class SqlStatement;
    // Statements prepared once and kept, reset, by their SQL text: an operation that runs
    // the same statements row after row prepares each only once. A text in use is taken
    // out, so the same text run inside it gets a statement of its own.
    sqlite3_stmt* takeStatement(const QString& sql);
    void keepStatement(const QString& sql, sqlite3_stmt* statement);
    void dropStatements();
    // Whether a page can be written (and its journal made): written and rolled back.
    // Throws the engine's error when the file is held.
    bool journalWritable();
    // The engine's wait for a held file, as its own timeout waits, counting each
    // wait that ran out.
    static int busyWait(void* connection, int count);
    void waitForHeldFile(sqlite3* db);
    QHash<QString, sqlite3_stmt*> m_statements;
    struct Scope {
        bool nested = false;
        std::vector<Dataset*> touched;
    };
    void noteWrite(Dataset* dataset);
    void forgetDataset(Dataset* dataset);

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_pageSize = 0;
    int m_busyTimeout = BusyTimeoutMs;
    int m_busyWaitsRunOut = 0;
    std::vector<Scope> m_scopes;
    // Let go after the engine's handle is closed.
    DatabaseClaim m_claim;
};

// A second handle on the file of an open connection, for reading only, used by one
// thread at a time: a fetch of many datasets at once reads through one per thread. It
// streams through each table once, so its page cache stays small. Throws DataError.
class ReadingConnection final
{
public:
    static constexpr int CacheKiB = 1024;

    ReadingConnection(const Connection& connection, const QByteArray& key);
    ~ReadingConnection();
    ReadingConnection(const ReadingConnection&) = delete;
    ReadingConnection& operator=(const ReadingConnection&) = delete;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// One operation that writes several rows. Rolls back in its destructor unless
// commit() ran; the datasets that wrote inside it are then reopened, so their
// rows show what the file holds again.
class Transaction final
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    void rollback();
    Connection& m_connection;
    std::size_t m_depth = 0;
    bool m_done = false;
};

// The statements that fix how the file is encrypted, run right after the key call and
// before the first read, by every handle that opens or makes a file.
QStringList FileFormatStatements(int pageSize);

// Sets the key and the file's format on an engine handle just opened, and reads the file
// once: false when that read fails (a wrong key or page size, not a database).
bool KeyHandle(sqlite3* db, const QByteArray& key, int pageSize);
