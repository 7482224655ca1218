#include "backup/BackupFile.h"

#include "backup/ArchiveFormat.h"
#include "backup/ArchiveText.h"
#include "backup/BlockPool.h"
#include "backup/DosDate.h"
#include "backup/FileSteps.h"
#include "backup/RestoreRecord.h"
#include "backup/RestoreSettle.h"
#include "backup/RestoreStaging.h"
#include "backup/RunLock.h"
#include "backup/VolumeNames.h"
#include "backup/SetSettle.h"
#include "backup/VolumeSet.h"
#include "backup/VolumeTie.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

// The archive reader: RestoreArchive and its steps.

using namespace archiveformat;

namespace
{

// A stored name differs from the file on disk only in case: names are stored in lower
// case. Prefer the file that is there, in its own spelling.
QString existingSpelling(const QString& target)
{
    const QFileInfo info(target);
    if (info.exists()) {
        return target;
    }
    const QDir folder = info.absoluteDir();
    QString found;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
            if (!found.isEmpty()) {
                return target;
            }
            found = name;
        }
    }
    return found.isEmpty() ? target : folder.filePath(found);
}

} // namespace

// A restore takes pending window messages every few chunks, not after each: a pass
// through the event loop costs more than writing an inflated chunk, and a Stop pressed
// in the window still reaches the progress handler within a few milliseconds.
class TBackupFile::MessagePace
{
public:
    void chunkDone()
    {
        if (++m_chunks < kChunksPerPass && m_since.isValid() && m_since.elapsed() < kMaxWaitMs) {
            return;
        }
        m_chunks = 0;
        processPendingEvents();
        m_since.start();
    }

private:
    static constexpr int kChunksPerPass = 16;
    // A slow target (a full disk cache, a network share) still lets the window breathe.
    static constexpr qint64 kMaxWaitMs = 50;
    int m_chunks = 0;
    QElapsedTimer m_since;
};

struct TBackupFile::RestoreRun {
    // Let go last, once the record is gone.
    DatabaseHold database;
    QString archiveName; // first volume; empty on a stream
    QString folder;      // the destination with its trailing '/'; empty: the stored paths
    // Held for the whole run; the archive's is let go while a disk of its own is changed.
    std::unique_ptr<RunLock> archiveLock;
    std::unique_ptr<RunLock> destinationLock;
    QIODevice* archive = nullptr;
    std::unique_ptr<QFile> volume;
    int volumeNumber = 1; // the volume being read
    // Whether each further volume offered is the backup's own.
    volumetie::TieCheck ties;
    // The file being written; it stays open until the record after its segment has
    // proved to be a sound entry or the end, so that no further volume continues it.
    std::unique_ptr<StagedFile> target;
    QString targetName;
    qint32 targetDate = 0;
    // Complete files waiting for the whole archive to prove sound, in archive order; one
    // per target, the last entry of a name.
    std::vector<std::unique_ptr<StagedFile>> staged;
    int stagedEntries = 0;
    // Names what the restore makes and does; removed with it.
    std::unique_ptr<RestoreRecord> record;
    int workers = 0;
    std::unique_ptr<BlockPool> pool; // made for the first segment written
    MessagePace messages;
};

bool TBackupFile::resolveTarget(const QString& stored, const QString& destination,
                                QString& target) const
{
    // Archives from the shop's machines separate folders with '\'.
    QString name = stored;
    name.replace(u'\\', u'/');
    if (name.contains(QChar(0))) {
        return false;
    }
    const auto climbs = [](const QStringList& parts) {
        for (const QString& part : parts) {
            if (part == QLatin1String(".") || part == QLatin1String("..")) {
                return true;
            }
        }
        return false;
    };
    if (destination.isEmpty()) {
        const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
        if (!QDir::isAbsolutePath(name) || parts.isEmpty() || climbs(parts)) {
            return false;
        }
        target = name;
        return true;
    }
    QString relative;
    if (m_restoreFullPath) {
        // The stored path below its root: a drive "c:/" or the root folder "/".
        if (name.size() >= 3 && name.at(0).isLetter() && name.at(1) == u':' && name.at(2) == u'/') {
            relative = name.mid(3);
        } else {
            relative = name;
        }
    } else {
        relative = name.mid(name.lastIndexOf(u'/') + 1);
    }
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || climbs(parts)) {
        return false;
    }
    target = destination + parts.join(u'/');
    return true;
}

bool TBackupFile::RestoreArchive(const QString& archiveName, const QString& destination)
{
    m_errorCode = beNone;
    m_diskFull = false;
    m_processedCount = 0;
    m_continue = true;

    RestoreRun run;
    run.workers = m_workerCount;
    const bool onStream = archiveName.compare(QLatin1String(kStreamName), Qt::CaseInsensitive) == 0;
    m_blockedByOtherRun = false;
    m_databaseRefused = DatabaseHold::Refusal::None;
    m_inTheWay.clear();
    if (onStream && m_restoreStream == nullptr) {
        return false;
    }
    run.folder = destination;
    if (!run.folder.isEmpty() && !run.folder.endsWith(u'/')) {
        run.folder += u'/';
    }
    run.archiveName = onStream ? QString() : archiveName;
    if (!beginRestore(run, onStream)) {
        return false;
    }
    try {
        readArchive(run);
    } catch (const EBackupError& error) {
        m_errorCode = error.code();
        dropStaged(run);
        throw;
    }
    return endRestore(run);
}

bool TBackupFile::beginRestore(RestoreRun& run, bool onStream)
{
    // Held for the whole run: beside the archive, so that no backup of it changes its volumes
    // meanwhile, and in the destination, where the restore keeps its record. Without a
    // destination each folder that gets a target is locked when its record is made.
    const QString archiveFolder = onStream ? QString() : QFileInfo(run.archiveName).absolutePath();
    run.archiveLock = std::make_unique<RunLock>(archiveFolder);
    if (!run.archiveLock->busy()) {
        run.destinationLock = std::make_unique<RunLock>(run.folder);
    }
    if (run.archiveLock->busy() || run.destinationLock->busy()) {
        m_blockedByOtherRun = true;
        return false;
    }
    // Volumes of a backup stopped while they took their names are a mix of two archives
    // until the set is settled; one stopped in between has no first volume until then.
    if (!onStream && !setsettle::settle(run.archiveName)) {
        m_errorCode = beCannotReadArchive;
        ReportError(m_errorCode);
        return false;
    }
    if (!onStream && !QFileInfo(run.archiveName).isFile()) {
        return false;
    }
    // A part or an earlier volume beside the volumes, with no record to say whose: a backup
    // stopped in its swap whose record is gone, and the volumes under their names may be of
    // two backups. Never restored as if they were one.
    if (!onStream && !m_removableDisks) {
        m_inTheWay = setsettle::strayLeftover(run.archiveName);
        if (!m_inTheWay.isEmpty()) {
            m_errorCode = beCannotReadArchive;
            ReportError(m_errorCode);
            return false;
        }
    }
    // No program has the database open while it is replaced, nor while what an earlier
    // restore left is settled; the file then under its name is held too.
    if (!m_databasePath.isEmpty()) {
        m_databaseRefused = run.database.forRestore(m_databasePath);
        if (m_databaseRefused != DatabaseHold::Refusal::None) {
            return false;
        }
    }
    // What an earlier restore stopped here left is settled first; a restore that cannot be
    // settled must not be overlaid by another. Another archive's set of volumes here is
    // that archive's business, and refuses only its own backups and restores. Without a
    // destination each folder that gets a target is settled when the record there is made.
    if (!run.folder.isEmpty() && !restoresettle::settleLeftovers(run.folder)) {
        m_errorCode = beCannotReadFile;
        ReportError(m_errorCode);
        return false;
    }
    if (!m_databasePath.isEmpty()) {
        run.database.alsoHold(m_databasePath);
    }
    run.record = std::make_unique<RestoreRecord>(run.folder);

    if (onStream) {
        run.archive = m_restoreStream;
        return true;
    }
    run.volume = std::make_unique<QFile>(run.archiveName);
    if (!run.volume->open(QIODevice::ReadOnly)) {
        m_errorCode = beCannotReadArchive;
        throw EBackupError(beCannotReadArchive);
    }
    run.archive = run.volume.get();
    return true;
}

void TBackupFile::readArchive(RestoreRun& run)
{
    Q_ASSERT(run.archive != nullptr && run.record);
    readText(*run.archive); // the title
    m_totalBytes = readInt32(*run.archive);
    m_fileCount = readInt32(*run.archive);
    m_bytesDone = 0;

    bool ended = false;
    while (m_continue) {
        const QByteArray name = readText(*run.archive);
        if (name.isEmpty()) {
            ended = true;
            break;
        }
        if (volumenames::isHandOn(name)) {
            nextVolume(run, name);
        } else {
            readEntry(run, name);
        }
    }
    // The end record closes the last volume; bytes after it mean a damaged record.
    if (ended && run.volume && run.volume->pos() != run.volume->size()) {
        throw EBackupError(beCannotReadArchive);
    }
    if (ended && m_continue) {
        finishFile(run);
    }
}

void TBackupFile::readEntry(RestoreRun& run, const QByteArray& name)
{
    // A damaged volume record reads as a name too: only an entry whose date and segment tag
    // follow shows that no further volume continues the previous file.
    const qint32 date = readInt32(*run.archive);
    const bool tagged = readSegmentTag(*run.archive);
    if (tagged) {
        finishFile(run);
        if (!m_continue) {
            return;
        }
    } else {
        run.target.reset();
    }
    QString target;
    bool doRestore = name != kFileListName &&
                     resolveTarget(fromArchiveText(name), run.folder, target) &&
                     restoreWanted(target, date);
    if (doRestore) {
        doRestore = makeTargetFolder(run, target);
        if (!m_continue) {
            return;
        }
    }
    if (!doRestore) {
        if (!tagged) {
            throw EBackupError(beInvalidArchiveType);
        }
        ReadSegment(run, false, true);
        return;
    }
    if (!tagged) {
        fail(beCannotReadFile);
        return;
    }
    run.target = std::make_unique<StagedFile>(target);
    run.targetName = target;
    run.targetDate = date;
    if (!run.target->create(*run.record)) {
        run.target.reset();
        fail(beCannotReadFile);
        return;
    }
    m_currentFile = target;
    restorePart(run, true);
}

bool TBackupFile::restoreWanted(QString& target, qint32 date)
{
    target = existingSpelling(target);
    const bool exists = QFileInfo::exists(target);
    const bool older = exists && fileDosDate(target) < date;
    bool doRestore = false;
    switch (m_restoreMode) {
    case TRestoreMode::rmAll:
        doRestore = true;
        break;
    case TRestoreMode::rmNoOverwrite:
        doRestore = !exists;
        break;
    case TRestoreMode::rmNewer:
        doRestore = !exists || older;
        break;
    case TRestoreMode::rmExisting:
        doRestore = exists;
        break;
    case TRestoreMode::rmExistingNewer:
        doRestore = older;
        break;
    }
    if (OnRestoreFile) {
        OnRestoreFile(*this, target, date, doRestore);
    }
    return doRestore;
}

bool TBackupFile::makeTargetFolder(RestoreRun& run, const QString& target)
{
    const QString targetFolder = QFileInfo(target).absolutePath();
    for (const QString& missing : filesteps::missingFolders(targetFolder)) {
        if (!run.record->noteFolder(missing)) {
            fail(beCannotReadFile);
            return false;
        }
        // The record, made by the first note, may have made the folder already.
        if (!QDir().mkdir(missing) && !QFileInfo(missing).isDir()) {
            break;
        }
    }
    return QFileInfo(targetFolder).isDir();
}

bool TBackupFile::endRestore(RestoreRun& run)
{
    run.target.reset();
    if (run.volume) {
        run.volume->close();
    }
    // Only an archive read whole to its end record replaces anything; otherwise every
    // target, and whatever lies beside it, stays as it was.
    if (m_errorCode == beNone && m_continue) {
        replaceTargets(run);
    } else {
        dropStaged(run);
    }
    const bool result = m_errorCode == beNone && m_continue;
    endOperation();
    return result;
}

void TBackupFile::restorePart(RestoreRun& run, bool tagRead)
{
    try {
        ReadSegment(run, true, tagRead);
    } catch (const EBackupError& error) {
        // Damage inside the archive keeps its own text; anything else failed the target.
        fail(error.code() == beCannotReadArchive ? beCannotReadArchive : beCannotReadFile);
    }
    if (m_errorCode != beNone) {
        run.target.reset();
        return;
    }
    if (OnFileRestored && run.target) {
        QString name = run.targetName;
        OnFileRestored(*this, name, run.target->file());
    }
}

void TBackupFile::nextVolume(RestoreRun& run, const QByteArray& record)
{
    // Only the next volume may follow; any other number would restore a volume twice,
    // skip one, or ask for the same disk forever.
    const int number = volumenames::handOnVolume(record);
    if (run.volumeNumber >= volumenames::kLastVolume || number != run.volumeNumber + 1 ||
        run.archiveName.isEmpty()) {
        throw EBackupError(beCannotReadArchive);
    }
    run.volume->close();
    if (run.volumeNumber == 1 && !run.ties.firstVolume(run.archiveName)) {
        throw EBackupError(beCannotReadArchive);
    }
    const quint16 diskId = quint16(number);
    const QString next = volumenames::volumeName(run.archiveName, number);
    bool found = false;
    // Why the disk offered last was not taken: said when it is asked for again.
    QString why;
    while (!found && m_continue) {
        // A disk of its own is let go while it is changed, as the backup does.
        if (m_removableDisks) {
            run.archiveLock.reset();
        }
        if (!askForDisk(diskId, why)) {
            m_continue = false;
            return;
        }
        bool unfinished = false;
        if (m_removableDisks) {
            // The next disk is locked, and a set whose names a backup stopped on it left
            // changing settled, before its volume is looked for. Nothing else on it is
            // changed: what a stopped backup wrote there is left as it is.
            run.archiveLock = std::make_unique<RunLock>(QFileInfo(run.archiveName).absolutePath());
            if (run.archiveLock->busy() ||
                !setsettle::settleForReading(run.archiveName, &unfinished)) {
                fail(beCannotReadArchive);
                return;
            }
        }
        if (!QFileInfo::exists(next)) {
            why = unfinished ? QStringLiteral("The disk in the drive holds only a volume of a "
                                              "backup that did not finish; it is left as it is.")
                             : QStringLiteral("The disk in the drive holds no disk %1 of this "
                                              "backup.")
                                   .arg(diskId);
            continue;
        }
        // Only a volume shown to be this backup's is read: the targets are replaced once the
        // last is, so another backup's disk is asked again before anything is restored.
        switch (run.ties.further(next, number)) {
        case volumetie::TieCheck::Verdict::Take:
            found = true;
            break;
        case volumetie::TieCheck::Verdict::Refuse:
            why =
                QStringLiteral("The disk in the drive is not disk %1 of this backup.").arg(diskId);
            break;
        case volumetie::TieCheck::Verdict::Fail:
            fail(beCannotReadArchive);
            return;
        }
    }
    if (!m_continue) {
        return;
    }
    run.volume = std::make_unique<QFile>(next);
    if (!run.volume->open(QIODevice::ReadOnly)) {
        throw EBackupError(beCannotReadArchive);
    }
    run.archive = run.volume.get();
    ++run.volumeNumber;
    if (run.target) {
        restorePart(run, false);
    } else {
        ReadSegment(run, false, false);
    }
}

void TBackupFile::finishFile(RestoreRun& run)
{
    if (!run.target) {
        return;
    }
    std::unique_ptr<StagedFile> file = std::move(run.target);
    if (!file->seal(fromDosDate(run.targetDate))) {
        fail(beCannotReadFile);
        return;
    }
    // A later entry of the same name replaces what an earlier one restored.
    std::erase_if(run.staged, [&](const std::unique_ptr<StagedFile>& earlier) {
        return earlier->target() == file->target();
    });
    run.staged.push_back(std::move(file));
    ++run.stagedEntries;
}

void TBackupFile::replaceTargets(RestoreRun& run)
{
    if (run.staged.empty()) {
        dropStaged(run);
        return;
    }
    // A restored database is held before it takes the name: no program opens it until the
    // restore is done.
    for (const std::unique_ptr<StagedFile>& file : run.staged) {
        if (!databaseAmong({file->target()}).isEmpty()) {
            run.database.alsoHold(file->path());
        }
    }
    const bool placed = staging::replaceTargets(*run.record, run.staged);
    run.staged.clear();
    if (!placed) {
        fail(beCannotReadFile);
        return;
    }
    m_processedCount = run.stagedEntries;
}

void TBackupFile::dropStaged(RestoreRun& run)
{
    run.target.reset();
    run.staged.clear();
    if (run.record) {
        run.record->drop();
    }
}

void TBackupFile::ReadSegment(RestoreRun& run, bool write, bool tagRead)
{
    QIODevice& archive = *run.archive;
    if (!tagRead && !readSegmentTag(archive)) {
        throw EBackupError(beInvalidArchiveType);
    }
    if (!write) {
        while (m_continue) {
            const qint32 n = readInt32(archive);
            if (n == 0) {
                break;
            }
            if (n > kBlockSize || n < -kBlockSize) {
                throw EBackupError(beCannotReadArchive);
            }
            skipBytes(archive, n < 0 ? -n : n);
            run.messages.chunkDone();
        }
        return;
    }
    if (!run.pool) {
        run.pool = std::make_unique<BlockPool>(1, run.workers);
    }
    BlockPool& pool = *run.pool;
    // Chunks are read ahead and inflated on the workers; the target gets them, and the
    // progress events come, in archive order. Damage met while reading ahead counts
    // only once every chunk before it has been written.
    bool segmentEnded = false;
    int damage = beNone;
    while (m_continue) {
        while (!segmentEnded && damage == beNone && !pool.full()) {
            try {
                const qint32 n = readInt32(archive);
                if (n == 0) {
                    segmentEnded = true;
                    break;
                }
                if (n > kBlockSize || n < -kBlockSize) {
                    throw EBackupError(beCannotReadArchive);
                }
                BlockPool::Block& block = pool.next();
                block.inputSize = n < 0 ? -n : n;
                readExactly(archive, reinterpret_cast<char*>(block.input.data()), block.inputSize);
                block.work = n > 0 ? BlockPool::Work::Inflate : BlockPool::Work::None;
                pool.submit();
            } catch (const EBackupError& error) {
                damage = error.code();
            }
        }
        if (pool.empty()) {
            if (damage != beNone) {
                throw EBackupError(damage);
            }
            break;
        }
        const BlockPool::Block& block = pool.front();
        const unsigned char* data = block.input.data();
        int size = block.inputSize;
        if (block.work == BlockPool::Work::Inflate) {
            size = block.outputSize;
            if (size < 0) {
                pool.clear();
                fail(beCompressionError);
                return;
            }
            data = block.output.data();
        }
        if (!run.target->write(reinterpret_cast<const char*>(data), size)) {
            pool.clear();
            throw EBackupError(beCannotReadFile);
        }
        pool.pop();
        m_bytesDone += size;
        run.messages.chunkDone();
        progress(run.targetName, m_bytesDone, m_totalBytes);
    }
    pool.clear();
}
