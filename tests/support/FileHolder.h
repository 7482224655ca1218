#pragma once

#include "data/Connection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>
#include <thread>

// A second program holding the database file: a connection of its own inside a write
// transaction, BEGIN IMMEDIATE (other writers wait) or BEGIN EXCLUSIVE (readers wait
// too). It lets go when released, when destroyed, or after a wait on a thread of its own.
class FileHolder final
{
public:
    enum class Hold { Writers, Everyone };

    FileHolder(const QString& path, const QByteArray& key, Hold hold = Hold::Writers);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // Lets go `wait` from now; the caller goes on at once (and touches the holder no more
    // until it is destroyed).
    void releaseAfter(std::chrono::milliseconds wait);
    void release();

private:
    Connection m_connection;
    std::thread m_releaser;
    bool m_holding = false;
};
