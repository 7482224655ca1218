#pragma once

#include "backup/RestoreRecord.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <memory>
#include <vector>

// A restored file's bytes in a temporary file beside its target. The target is untouched
// until the whole archive has been read; the restore's record names the temporary before
// it is made, and removes it with the rest of what the restore made.
class StagedFile final
{
public:
    explicit StagedFile(const QString& target) : m_target(target) {}
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary; a new file of that name, never one that is there.
    bool create(RestoreRecord& record);

    // The file with every byte written so far in it.
    QFile& file();
    const QString& target() const { return m_target; }
    QString path() const { return m_file.fileName(); }

    // Gathers the bytes into large writes, and hands what has come so far to the disk
    // now and then, so that the sync before the rename finds little left to write.
    bool write(const char* data, qint64 size);

    // Gives the complete file its date and closes it.
    bool seal(const QDateTime& date);

private:
    static constexpr qint64 kWriteSize = qint64(1) << 20;
    static constexpr qint64 kWritebackStep = qint64(8) << 20;

    bool writeBuffered();

    std::vector<char> m_buffer; // bytes not yet written
    bool m_failed = false;
    QString m_target;
    QFile m_file;
    qint64 m_written = 0;
    qint64 m_handed = 0; // bytes whose writing to the disk has been started
};

namespace staging
{

// Gives every staged file its target's name, all or none: each target's old file and its
// journals go aside first (a journal the archive itself brings back excepted) and come
// back on any failure, under the record's plan. True when every target holds its restored
// file; false when they are all as they were, or will be when the tool next settles.
bool replaceTargets(RestoreRecord& record, const std::vector<std::unique_ptr<StagedFile>>& staged);

} // namespace staging
