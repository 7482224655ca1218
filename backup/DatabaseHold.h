#pragma once

#include "data/DatabaseClaim.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <vector>

// The backup tool's hold on the database file while it works on it: the file's claim alone
// (see DatabaseClaim), so that no program opens it meanwhile, and the engine's own lock
// bytes, so that no engine writes it (a backup) or reads it (a restore) meanwhile. Let go
// when destroyed. A file system that keeps no locks holds nothing and refuses nothing.
class DatabaseHold final
{
public:
    enum class Refusal {
        None,
        // The main program has the file open.
        ByProgram,
        // Another program is in it through the engine (reading or writing).
        ByOtherProgram,
        // Another backup or restore holds it.
        ByOtherRun,
        // The engine cannot open it with the key (why() says more).
        NotOpened,
    };
    // How long a program that holds the file is waited for, as a held file is.
    static constexpr int WaitMs = 5000;

    DatabaseHold() = default;
    ~DatabaseHold();
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

    // For a backup of the file: holds it, opens it through the engine with `key` (which rolls
    // back what a stopped commit left), shows that no other program is in it, and from then
    // on keeps every writer out, so that its bytes are one whole database until the hold
    // goes.
    Refusal forBackup(const QString& path, const QByteArray& key);
    // For a restore over the file: holds it and keeps every engine out. A missing file has
    // nothing to hold.
    Refusal forRestore(const QString& path);
    // Holds the file `path` is now (a restored file about to take the database's name) as
    // well.
    void alsoHold(const QString& path);
    // The engine's words of why the file did not open (for the log).
    const QString& why() const { return m_why; }

private:
    DatabaseClaim m_claim;
    std::vector<std::unique_ptr<DatabaseClaim>> m_more;
    QString m_why;
};
