#pragma once

#include <QtCore/QString>

// Which program works on a database file, told between programs by locks the kernel keeps on
// the file itself and drops with the process that holds them (a kill too). A program that
// works in the books holds the file's claim shared for as long as its connection is open,
// between transactions too; the backup tool holds it alone while it backs the file up or
// restores it: neither begins while the other works.
//
// The claim locks a byte just past the engine's own lock bytes, which the engine never
// locks, reads or writes. Its locks belong to the claim's own opening of the file, so that
// the engine's handles closing never drop them; but closing the claim's handle drops the
// locks the engine's handles of this process hold on the file (as closing any handle of a
// file does), so a claim is let go only once the connections beside it are closed or idle.
// Within one process a file's claim is one: a second claim of it holds what the first
// holds (a claim alone is asked of the other programs), and a child process made by fork
// holds none of its parent's.
class DatabaseClaim final
{
public:
    enum class Kind {
        // A program that works in the books: others of its kind may work beside it.
        Shared,
        // The backup tool: no other program works on the file meanwhile.
        Alone,
    };
    enum class State {
        Held,
        // Another program holds the file alone: the backup tool works on it.
        HeldByTool,
        // Another program holds the file shared: a program works in the books.
        HeldByProgram,
        // No file, or one whose file system keeps no such locks: nothing is held, and
        // nothing tells of other programs.
        Unavailable,
    };

    DatabaseClaim() = default;
    ~DatabaseClaim();
    DatabaseClaim(const DatabaseClaim&) = delete;
    DatabaseClaim& operator=(const DatabaseClaim&) = delete;

    // Claims the file `path` (a claim held before is let go first), waiting up to `waitMs`
    // for another program to let go.
    State take(const QString& path, Kind kind, int waitMs = 0);
    void release();
    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }

    // For a claim held alone, on the engine's own lock bytes of the file. keepWritersOut():
    // no engine begins to write the file until letEnginesIn() (as a reader's lock of the
    // engine's does), while readers go on; taken at once or not at all. keepEnginesOut(): no
    // engine reads or writes it (as a writer's lock of the engine's does), waiting up to
    // `waitMs` for the engines in it to leave; false while one stays.
    bool keepWritersOut();
    bool keepEnginesOut(int waitMs);
    void letEnginesIn();

private:
    bool lockEngineBytes(short type, int waitMs);

    State m_state = State::Unavailable;
    Kind m_kind = Kind::Shared;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
    bool m_engineBytes = false;
};
