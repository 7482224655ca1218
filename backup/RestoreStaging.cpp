#include "backup/RestoreStaging.h"

#include "backup/FileSteps.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <fcntl.h>

#include <utility>

bool StagedFile::create(RestoreRecord& record)
{
    if (QFileInfo(m_target).isDir()) {
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = leftovers::stagedName(m_target);
        if (!record.noteStaged(QFileInfo(name).absoluteFilePath())) {
            break;
        }
        m_file.setFileName(name);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A replaced file keeps its permissions, as an overwritten one would.
            const QFileInfo existing(m_target);
            if (existing.exists()) {
                m_file.setPermissions(existing.permissions());
            }
            return true;
        }
        if (!QFileInfo::exists(name)) {
            break;
        }
    }
    m_file.setFileName(QString());
    return false;
}

QFile& StagedFile::file()
{
    writeBuffered();
    return m_file;
}

bool StagedFile::write(const char* data, qint64 size)
{
    m_buffer.insert(m_buffer.end(), data, data + size);
    if (qint64(m_buffer.size()) >= kWriteSize && !writeBuffered()) {
        return false;
    }
    if (m_written - m_handed >= kWritebackStep) {
        if (!m_file.flush()) {
            m_failed = true;
            return false;
        }
        ::sync_file_range(m_file.handle(), m_handed, m_written - m_handed, SYNC_FILE_RANGE_WRITE);
        m_handed = m_written;
    }
    return !m_failed;
}

bool StagedFile::seal(const QDateTime& date)
{
    if (!writeBuffered() || !m_file.flush()) {
        return false;
    }
    if (date.isValid()) {
        m_file.setFileTime(date, QFileDevice::FileModificationTime);
    }
    m_file.close();
    return m_file.error() == QFileDevice::NoError;
}

bool StagedFile::writeBuffered()
{
    if (m_failed) {
        return false;
    }
    const qint64 size = qint64(m_buffer.size());
    if (size > 0 && m_file.write(m_buffer.data(), size) != size) {
        m_failed = true;
        return false;
    }
    m_written += size;
    m_buffer.clear();
    return true;
}

namespace staging
{

namespace
{

const char* const kStaleCompanions[] = {"-journal", "-wal", "-shm"};

} // namespace

bool replaceTargets(RestoreRecord& record, const std::vector<std::unique_ptr<StagedFile>>& staged)
{
    QSet<QString> targets;
    for (const auto& file : staged) {
        targets.insert(QFileInfo(file->target()).absoluteFilePath());
    }
    // Each target's old file and its journals go aside, a journal the archive itself brings
    // back excepted: a journal left beside the restored file would be played into it.
    std::vector<RestoreTarget> plan;
    QStringList folders;
    for (const auto& file : staged) {
        // Absolute, as the record keeps them.
        RestoreTarget target;
        target.target = QFileInfo(file->target()).absoluteFilePath();
        target.staged = QFileInfo(file->path()).absoluteFilePath();
        if (filesteps::present(target.target)) {
            target.aside = leftovers::asideName(target.target);
        }
        for (const char* suffix : kStaleCompanions) {
            const QString companion = target.target + QLatin1String(suffix);
            if (!targets.contains(companion) && filesteps::present(companion)) {
                target.companions.push_back({companion, leftovers::asideName(companion)});
            }
        }
        plan.push_back(target);
        folders.append(QFileInfo(target.target).absolutePath());
    }
    for (const QString& made : record.madeFolders()) {
        folders.append(QFileInfo(made).path());
    }
    folders.removeDuplicates();

    // The restored bytes are on the disk before any name changes, and the plan before the
    // first rename. Every old name is free before a restored file takes one.
    bool placed = true;
    for (const auto& file : staged) {
        placed = placed && filesteps::syncFile(file->path());
    }
    placed = placed && record.notePlan(plan);
    for (const RestoreTarget& target : plan) {
        // The old file keeps its name until the restored one takes it in one rename: kept by
        // a second name meanwhile, so that the name never goes without a database. Where a
        // file system has no second names, it steps aside as before.
        placed =
            placed &&
            (target.aside.isEmpty() || filesteps::linkFile(target.target, target.aside) ||
             (filesteps::cannotLink(errno) && filesteps::renameFile(target.target, target.aside)));
        for (const RestoreTarget::Moved& companion : target.companions) {
            placed = placed && filesteps::renameFile(companion.live, companion.aside);
        }
    }
    for (const RestoreTarget& target : plan) {
        placed = placed && filesteps::renameFile(target.staged, target.target);
    }
    for (const QString& folder : std::as_const(folders)) {
        placed = placed && filesteps::syncFolder(folder);
    }
    bool undoable = true;
    placed = placed && record.noteDone(undoable);
    if (!placed) {
        // Reported failed, so only ever undone: now, or when the tool starts or restores
        // again. A done line that could not be taken back and no failed line after it
        // leaves the restore to be finished then.
        const bool failedNoted = record.noteFailed();
        if (undoable || failedNoted) {
            record.undo();
        }
        return false;
    }
    // Every target is in place; what is left of the old files goes now or at the next start.
    record.finish();
    return true;
}

} // namespace staging
