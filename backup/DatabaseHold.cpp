#include "backup/DatabaseHold.h"

#include "data/Connection.h"

#include <QtCore/QFileInfo>

#include <cstdio>

namespace
{

DatabaseHold::Refusal refusalOf(DatabaseClaim::State state)
{
    switch (state) {
    case DatabaseClaim::State::HeldByProgram:
        return DatabaseHold::Refusal::ByProgram;
    case DatabaseClaim::State::HeldByTool:
        return DatabaseHold::Refusal::ByOtherRun;
    case DatabaseClaim::State::Held:
    case DatabaseClaim::State::Unavailable:
        break;
    }
    return DatabaseHold::Refusal::None;
}

} // namespace

DatabaseHold::~DatabaseHold() = default;

DatabaseHold::Refusal DatabaseHold::forBackup(const QString& path, const QByteArray& key)
{
    // The main program lets go of the file as it starts the tool: it is waited for a moment.
    if (const Refusal refused = refusalOf(m_claim.take(path, DatabaseClaim::Kind::Alone, WaitMs));
        refused != Refusal::None) {
        return refused;
    }
    Connection db;
    db.setBusyTimeout(WaitMs);
    try {
        // The engine's first read rolls back a journal a stopped commit left hot.
        db.open(path, key);
        // No other program is in the file: the engine's own lock taken alone, at once let go.
        db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        db.execute(QStringLiteral("COMMIT"));
        // A reader's lock, under which the file is whole (a journal made hot meanwhile is
        // rolled back at its read); a lock of the hold's own keeps writers out from there on,
        // also once the connection is closed. The engine's lock alone would go as soon as any
        // handle of the file in this process closes, the archive's reading ones among them.
        db.execute(QStringLiteral("BEGIN"));
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        const bool kept = !m_claim.held() || m_claim.keepWritersOut();
        db.execute(QStringLiteral("COMMIT"));
        if (!kept) {
            return Refusal::ByOtherProgram;
        }
    } catch (const EngineError& error) {
        m_why = error.message();
        return error.fileBusy() ? Refusal::ByOtherProgram : Refusal::NotOpened;
    } catch (const DatabaseInUse&) {
        return Refusal::ByOtherRun;
    } catch (const DataError& error) {
        m_why = error.message();
        std::fprintf(stderr, "The database did not open for the backup: %s\n",
                     error.message().toUtf8().constData());
        return Refusal::NotOpened;
    }
    return Refusal::None;
}

DatabaseHold::Refusal DatabaseHold::forRestore(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return Refusal::None;
    }
    const DatabaseClaim::State state = m_claim.take(path, DatabaseClaim::Kind::Alone, WaitMs);
    if (const Refusal refused = refusalOf(state); refused != Refusal::None) {
        return refused;
    }
    // The live file need not be a database at all (it may be what the restore mends): the
    // engine's lock bytes are taken without the engine.
    if (state == DatabaseClaim::State::Held && !m_claim.keepEnginesOut(WaitMs)) {
        return Refusal::ByOtherProgram;
    }
    return Refusal::None;
}

void DatabaseHold::alsoHold(const QString& path)
{
    auto claim = std::make_unique<DatabaseClaim>();
    if (claim->take(path, DatabaseClaim::Kind::Alone) == DatabaseClaim::State::Held) {
        m_more.push_back(std::move(claim));
    }
}
