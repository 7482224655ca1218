/*
 * Holds the file from construction: it opens its own connection and starts a write transaction at
 * once, which a ROLLBACK ends from release, the destructor or the releaseAfter thread.
 */
#include "FileHolder.h"

FileHolder::FileHolder(const QString& path, const QByteArray& key, Hold hold)
{
    m_connection.open(path, key);
    m_connection.execute(hold == Hold::Everyone ? QStringLiteral("BEGIN EXCLUSIVE")
                                                : QStringLiteral("BEGIN IMMEDIATE"));
    m_holding = true;
}

FileHolder::~FileHolder()
{
    // The join comes first, so the thread's rollback finishes before the destructor's own release
    // reads m_holding.
    if (m_releaser.joinable()) {
        m_releaser.join();
    }
    release();
}

void FileHolder::releaseAfter(std::chrono::milliseconds wait)
{
    m_releaser = std::thread([this, wait] {
        std::this_thread::sleep_for(wait);
        release();
    });
}

void FileHolder::release()
{
    if (m_holding) {
        m_holding = false;
        m_connection.execute(QStringLiteral("ROLLBACK"));
    }
}
