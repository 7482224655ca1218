#include "backup/BackupFile.h"

#include "backup/ArchiveText.h"
#include "backup/BlockCodec.h"
#include "backup/BlockPool.h"
#include "backup/DosDate.h"
#include "backup/FileSteps.h"
#include "backup/RestoreRecord.h"
#include "backup/RunLock.h"
#include "backup/VolumeSet.h"
#include "backup/RestoreStaging.h"

#include "forms/Dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryFile>
#include <QtCore/QtEndian>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{

constexpr char kSegmentTag[4] = {'E', 'C', '2', '\0'};
constexpr char kVolumeMark[] = "NEXT:DISK";
constexpr int kVolumeRecordLength = 12;
// A volume takes no further chunk once fewer than a block and its framing remain.
constexpr qint64 kVolumeReserve = kBlockSize + 100;
// A title or name longer than this is damage, not data: no path comes near it.
constexpr qint32 kMaxTextLength = 65535;
// Volume names carry three digits; a thousandth volume would overwrite an earlier one.
constexpr int kMaxVolumes = 999;
// Files beside a database that belong to its previous state.

int zlibLevel(TCompressionLevel level)
{
    switch (level) {
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clNone:
        return 0;
    case TCompressionLevel::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax:
        return 9;
    }
    return 1;
}

bool writeInt32(QIODevice& device, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return device.write(bytes, 4) == 4;
}

bool writeText(QIODevice& device, const QByteArray& text)
{
    return text.size() <= kMaxTextLength && writeInt32(device, qint32(text.size())) &&
           device.write(text) == text.size();
}

// What is left of the archive to read; a sequential stream does not say.
qint64 bytesLeft(QIODevice& device)
{
    return device.isSequential() ? std::numeric_limits<qint64>::max()
                                 : device.size() - device.pos();
}

// A short read is the archive's end; the read itself says so, without asking the size.
void readExactly(QIODevice& device, char* buffer, qint64 count)
{
    if (device.read(buffer, count) != count) {
        throw EBackupError(beCannotReadArchive);
    }
}

qint32 readInt32(QIODevice& device)
{
    char bytes[4];
    readExactly(device, bytes, 4);
    return qFromLittleEndian<qint32>(bytes);
}

QByteArray readText(QIODevice& device)
{
    const qint32 length = readInt32(device);
    if (length < 0 || length > kMaxTextLength) {
        throw EBackupError(beCannotReadArchive);
    }
    QByteArray text(length, Qt::Uninitialized);
    readExactly(device, text.data(), length);
    return text;
}

// Reads a segment's tag; false when the four bytes are something else.
bool readSegmentTag(QIODevice& device)
{
    char tag[4];
    readExactly(device, tag, 4);
    return std::memcmp(tag, kSegmentTag, 4) == 0;
}

void skipBytes(QIODevice& device, qint64 count)
{
    if (count > bytesLeft(device) || device.skip(count) != count) {
        throw EBackupError(beCannotReadArchive);
    }
}

int percentOf(qint64 done, qint64 total)
{
    if (total <= 0) {
        return 0;
    }
    return int(std::clamp<qint64>(done * 100 / total, 0, 100));
}

void processPendingEvents()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

QByteArray volumeDigits(int volume)
{
    return QByteArray::number(volume % 1000).rightJustified(3, '0');
}

// A further volume: the archive name with its extension replaced by the digits.
QString volumeFileName(const QString& archive, const QByteArray& digits)
{
    const qsizetype slash = archive.lastIndexOf(u'/');
    const qsizetype dot = archive.lastIndexOf(u'.');
    const QString base = dot > slash ? archive.left(dot) : archive;
    return base + u'.' + QString::fromLatin1(digits);
}

// A file name mask: '*' and '?' are wildcards, everything else stands for itself.
QRegularExpression maskExpression(const QString& mask)
{
    QString pattern;
    for (const QChar c : mask) {
        if (c == u'*') {
            pattern += QStringLiteral(".*");
        } else if (c == u'?') {
            pattern += u'.';
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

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

QString ErrorText(int code)
{
    switch (code) {
    case beCannotReadFile:
        return QStringLiteral("Cannot read file");
    case beOverwriteFailed:
        return QStringLiteral("Overwriting file failed");
    case beCannotReadArchive:
        return QStringLiteral("Cannot read archive");
    case beCannotWriteArchive:
        return QStringLiteral("Cannot write to archive");
    case beInvalidArchiveType:
        return QStringLiteral("Invalid archive type");
    case beCompressionError:
        return QStringLiteral("Compression error");
    case beCannotCreateFileList:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    default:
        return QString();
    }
}

EBackupError::EBackupError(int code)
    : std::runtime_error(ErrorText(code).toStdString()), m_code(code)
{
}

struct TBackupFile::CollectRun {
    QString archivePath; // lower case; never stored
    QStringList files;
    QSet<QString> seen;        // lower-case paths already listed
    QSet<QString> visitedDirs; // canonical folder and mask already searched with " /s"
};

struct TBackupFile::BackupRun {
    BackupRun(int level, int workers) : pool(level, workers) {}

    QString archiveName; // first volume; empty on a stream
    QIODevice* archive = nullptr;
    // The lock of the archive's folder, held for the whole run.
    std::unique_ptr<RunLock> lock;
    // The volumes written so far, under their part names until the set is in.
    std::unique_ptr<VolumeSet> set;
    std::unique_ptr<QFile> volume; // the part of volume volumeNumber
    QString volumePart;
    int volumeNumber = 1;
    bool chunkInVolume = false;
    QFile* source = nullptr;
    QString sourceName;
    qint64 remaining = 0; // bytes of the source not yet in the archive
    qint64 unread = 0;    // bytes of the source not yet read ahead into the pool
    bool readFailed = false;
    // Blocks read ahead of the archive: a volume full or a stop drops the ones not written.
    BlockPool pool;
};

// A restore takes pending window messages every few chunks, not after each: a pass
// through the event loop costs more than writing an inflated chunk, and a Stop pressed
// in the window still reaches the progress handler within a few milliseconds.
// Outside the unnamed namespace: RestoreRun holds one.
class MessagePace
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
    QString archiveName; // first volume; empty on a stream
    // Held for the whole run; the archive's is let go while a disk of its own is changed.
    std::unique_ptr<RunLock> archiveLock;
    std::unique_ptr<RunLock> destinationLock;
    QIODevice* archive = nullptr;
    std::unique_ptr<QFile> volume;
    int volumeNumber = 1; // the volume being read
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

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::setBackupMode(TBackupMode mode)
{
    m_backupMode = mode;
    if (mode == TBackupMode::bmIncremental) {
        m_setArchiveFlag = true;
    }
}

int TBackupFile::CompressionPercent() const
{
    if (m_totalBytes <= 0) {
        return 0;
    }
    return int(100 - m_bytesWritten * 100 / m_totalBytes);
}

void TBackupFile::fail(int code)
{
    m_errorCode = code;
    m_continue = false;
}

void TBackupFile::progress(const QString& fileName, qint64 done, qint64 total)
{
    if (!OnProgress) {
        return;
    }
    bool go = m_continue;
    OnProgress(*this, fileName, percentOf(done, total), go);
    if (!go) {
        m_continue = false;
    }
}

bool TBackupFile::askForDisk(quint16 diskId)
{
    bool go = true;
    if (OnNeedDisk) {
        OnNeedDisk(*this, diskId, go);
        return go;
    }
    const QString prompt =
        QStringLiteral("Please insert disk %1 and click OK to continue.").arg(diskId);
    return MessageBox(prompt, QStringLiteral("Information"), MsgIcon::Information,
                      MsgButtons::OkCancel) == MsgResult::Ok;
}

void TBackupFile::ReportError(int code)
{
    const QString text = ErrorText(code);
    if (OnError) {
        OnError(*this, code, text);
        return;
    }
    MessageBox(text, QStringLiteral("Error"), MsgIcon::Error, MsgButtons::Ok);
}

void TBackupFile::CollectFiles(const QString& pattern, CollectRun& run)
{
    QString wanted = pattern.trimmed();
    // " /s" is an option only at the end: "/s" also starts many folder names here.
    bool subfolders = false;
    if (wanted.size() > 2 && wanted.endsWith(QLatin1String("/s"), Qt::CaseInsensitive) &&
        wanted.at(wanted.size() - 3).isSpace()) {
        subfolders = true;
        wanted = wanted.left(wanted.size() - 2).trimmed();
    }
    const qsizetype slash = wanted.lastIndexOf(u'/');
    const QString folderPath = slash < 0    ? QStringLiteral(".")
                               : slash == 0 ? QStringLiteral("/")
                                            : wanted.left(slash);
    const QString mask = wanted.mid(slash + 1);
    const QDir folder(folderPath);

    if (subfolders) {
        // A folder linked back to one of its parents is searched once.
        const QString canonical = QFileInfo(folder.absolutePath()).canonicalFilePath();
        const QString visit = canonical + u'\n' + mask.toLower();
        if (canonical.isEmpty() || run.visitedDirs.contains(visit)) {
            return;
        }
        run.visitedDirs.insert(visit);
        const QStringList subs = folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                  QDir::Name | QDir::IgnoreCase);
        for (const QString& sub : subs) {
            CollectFiles(folder.absoluteFilePath(sub) + u'/' + mask + QLatin1String(" /s"), run);
        }
    }
    if (mask.isEmpty()) {
        return;
    }
    const QRegularExpression matcher = maskExpression(mask);
    const QFileInfoList found =
        folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : found) {
        if (!matcher.match(file.fileName()).hasMatch()) {
            continue;
        }
        const QString path = file.absoluteFilePath();
        const QString key = path.toLower();
        if (run.seen.contains(key) || key == run.archivePath) {
            continue;
        }
        // Without an archive attribute every file counts as changed, also for bmIncremental.
        run.seen.insert(key);
        run.files.append(path);
    }
}

bool TBackupFile::BackupFiles(const QStringList& patterns, const QString& archiveName)
{
    m_errorCode = beNone;
    const bool onStream = archiveName.compare(QLatin1String(kStreamName), Qt::CaseInsensitive) == 0;
    // Held for the whole run, from before anything beside the archive is settled or made.
    std::unique_ptr<RunLock> lock;
    m_blockedByOtherRun = false;
    if (!onStream) {
        lock = std::make_unique<RunLock>(QFileInfo(archiveName).absolutePath());
        if (lock->busy()) {
            m_blockedByOtherRun = true;
            return false;
        }
    }
    CollectRun collect;
    if (!onStream) {
        collect.archivePath = QFileInfo(archiveName).absoluteFilePath().toLower();
        // What a backup of this name stopped part-way left; what cannot be settled now is
        // tried again next time, and is never taken for a volume.
        VolumeSet::settle(archiveName);
    }
    for (const QString& pattern : patterns) {
        CollectFiles(pattern, collect);
    }
    QStringList files = collect.files;

    m_continue = true;
    if (OnProgress) {
        bool go = true;
        OnProgress(*this, QString(), 0, go);
        m_continue = go;
    }

    m_totalBytes = 0;
    m_processedCount = 0;
    QByteArray listText;
    for (const QString& path : files) {
        QFile probe(path);
        // A file left out of the total would be stored uncounted: the header and the
        // compression rate would both be wrong.
        if (!probe.open(QIODevice::ReadOnly)) {
            fail(beCannotReadFile);
            break;
        }
        m_totalBytes += probe.size();
        if (m_saveFileId) {
            listText += toArchiveText(lowerAscii(path)) + '\t' +
                        QByteArray::number(fileDosDate(path)) + '=' +
                        QByteArray::number(probe.size()) + "\r\n";
        }
    }

    std::unique_ptr<QTemporaryFile> listFile;
    if (m_saveFileId && m_continue) {
        listFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QLatin1String("/FIDXXXXXX"));
        if (listFile->open() && listFile->write(listText) == listText.size() && listFile->flush()) {
            listFile->close();
            files.prepend(listFile->fileName());
            m_totalBytes += listText.size();
        } else {
            fail(beCannotCreateFileList);
        }
    }

    BackupRun run(zlibLevel(m_compressionLevel), m_workerCount);
    run.lock = std::move(lock);
    bool result = false;
    if (m_continue) {
        if (onStream) {
            run.archive = m_backupStream;
            if (run.archive == nullptr || !run.archive->isWritable()) {
                fail(beCannotWriteArchive);
            }
        } else {
            run.archiveName = archiveName;
            if (!openVolume(run)) {
                fail(beCannotWriteArchive);
            }
        }
        m_fileCount = int(files.size()) - (listFile ? 1 : 0);
        if (m_continue && !(writeText(*run.archive, toArchiveText(m_backupTitle)) &&
                            writeInt32(*run.archive, qint32(m_totalBytes)) &&
                            writeInt32(*run.archive, qint32(m_fileCount)))) {
            fail(beCannotWriteArchive);
        }
    }
    m_bytesDone = 0;
    m_bytesWritten = 0;

    for (const QString& path : std::as_const(files)) {
        if (!m_continue) {
            break;
        }
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const bool isList = listFile && path == listFile->fileName();
        const QByteArray name =
            isList ? QByteArray(kFileListName) : toArchiveText(lowerAscii(path).trimmed());
        if (!writeText(*run.archive, name)) {
            m_errorCode = beCannotWriteArchive;
            dropVolume(run);
            throw EBackupError(beCannotWriteArchive);
        }
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            !writeInt32(*run.archive, fileDosDate(path))) {
            fail(beCannotReadFile);
            break;
        }
        m_currentFile = path;
        run.source = &source;
        run.sourceName = path;
        run.remaining = source.size();
        run.unread = run.remaining;
        run.readFailed = false;
        do {
            WriteSegment(run);
        } while (run.remaining > 0 && m_continue);
        run.pool.clear();
        run.source = nullptr;
        source.close();
        if (m_continue && !isList) {
            ++m_processedCount;
        }
    }

    if (m_continue) {
        if (writeInt32(*run.archive, 0) && (onStream || completeVolume(run, true))) {
            result = true;
        } else {
            fail(beCannotWriteArchive);
        }
    }
    dropVolume(run);
    listFile.reset();
    if (OnProgress) {
        bool go = m_continue;
        OnProgress(*this, QString(), 100, go);
    }
    if (m_errorCode != beNone) {
        ReportError(m_errorCode);
    }
    return result;
}

void TBackupFile::readAhead(BackupRun& run)
{
    // The file's blocks are cut the same wherever its segments end, so they may be read
    // and deflated before the writer knows which volume takes them.
    while (!run.pool.full() && run.unread > 0 && !run.readFailed) {
        BlockPool::Block& block = run.pool.next();
        const qint64 wanted = qMin<qint64>(run.unread, kBlockSize);
        const qint64 got = run.source->read(reinterpret_cast<char*>(block.input.data()), wanted);
        if (got <= 0) {
            // Reported when the writer comes to it, after the blocks before it.
            block.failure = beCannotWriteArchive;
            run.readFailed = true;
        } else {
            block.inputSize = int(got);
            block.work = BlockPool::Work::Deflate;
            run.unread -= got;
        }
        run.pool.submit();
    }
}

void TBackupFile::WriteSegment(BackupRun& run)
{
    QIODevice& archive = *run.archive;
    if (archive.write(kSegmentTag, 4) != 4) {
        fail(beCannotWriteArchive);
        return;
    }
    m_bytesWritten += 4;
    const bool limited = m_maxSize > 0 && run.volume != nullptr;
    // A fresh volume always takes a chunk, so that a small MaxSize still moves on.
    while (run.remaining > 0 && m_continue &&
           (!limited || archive.pos() < qint64(m_maxSize) - kVolumeReserve || !run.chunkInVolume)) {
        readAhead(run);
        const BlockPool::Block& block = run.pool.front();
        if (block.failure != beNone) {
            fail(block.failure);
            return;
        }
        const qint64 got = block.inputSize;
        run.remaining -= got;
        m_bytesDone += got;
        switch (block.deflated) {
        case BlockDeflater::Result::Compressed:
            if (!writeInt32(archive, block.outputSize) ||
                archive.write(reinterpret_cast<const char*>(block.output.data()),
                              block.outputSize) != block.outputSize) {
                fail(beCannotWriteArchive);
                return;
            }
            m_bytesWritten += block.outputSize + 4;
            break;
        case BlockDeflater::Result::DoesNotFit:
            if (!writeInt32(archive, -qint32(got)) ||
                archive.write(reinterpret_cast<const char*>(block.input.data()), got) != got) {
                fail(beCannotWriteArchive);
                return;
            }
            m_bytesWritten += got + 4;
            break;
        case BlockDeflater::Result::Failed:
            fail(beCompressionError);
            return;
        }
        run.pool.pop();
        run.chunkInVolume = true;
        processPendingEvents();
        progress(run.sourceName, m_bytesDone, m_totalBytes);
    }
    if (!writeInt32(archive, 0)) {
        fail(beCannotWriteArchive);
        return;
    }
    if (run.remaining <= 0 || !m_continue) {
        return;
    }

    // The volume is full.
    if (run.volumeNumber >= kMaxVolumes) {
        fail(beCannotWriteArchive);
        return;
    }
    ++run.volumeNumber;
    const QByteArray record = QByteArray(kVolumeMark) + volumeDigits(run.volumeNumber);
    // The volume is complete before the operator is asked to change the disk.
    if (!writeText(archive, record) || !completeVolume(run, false)) {
        fail(beCannotWriteArchive);
        return;
    }
    // A volume on a disk of its own is in and leaves no record: the disk is let go while it
    // is changed, and the next one is locked before anything on it is settled or made.
    if (m_removableDisks) {
        run.lock.reset();
    }
    if (!askForDisk(quint16(run.volumeNumber))) {
        m_continue = false;
        return;
    }
    if (m_removableDisks) {
        run.lock = std::make_unique<RunLock>(QFileInfo(run.archiveName).absolutePath());
        if (run.lock->busy()) {
            fail(beCannotWriteArchive);
            return;
        }
        // A disk that another backup of this name stopped on.
        VolumeSet::settle(run.archiveName);
    }
    if (!openVolume(run)) {
        fail(beCannotWriteArchive);
        return;
    }
    run.chunkInVolume = false;
}

bool TBackupFile::openVolume(BackupRun& run)
{
    if (!run.set) {
        run.set = std::make_unique<VolumeSet>(run.archiveName, !m_removableDisks);
    }
    run.volumePart = volumeset::partName(
        volumeset::volumeName(QFileInfo(run.archiveName).absoluteFilePath(), run.volumeNumber));
    const int handle = run.set->createPart(run.volumeNumber);
    run.volume = std::make_unique<QFile>();
    if (handle < 0 ||
        !run.volume->open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (handle >= 0) {
            ::close(handle);
        }
        run.volume.reset();
        run.archive = nullptr;
        return false;
    }
    run.archive = run.volume.get();
    return true;
}

bool TBackupFile::completeVolume(BackupRun& run, bool last)
{
    std::unique_ptr<QFile> part = std::move(run.volume);
    run.archive = nullptr;
    bool written = part->flush() && filesteps::syncHandle(part->handle(), run.volumePart);
    part->close();
    written = written && part->error() == QFileDevice::NoError;
    if (!written) {
        return false; // the set is dropped with the run
    }
    // Volumes in one folder stay parts until the last is written; a volume on a disk of
    // its own takes its name before the next disk is asked for.
    if (!last && !m_removableDisks) {
        return true;
    }
    const bool in = run.set->commit();
    run.set.reset();
    return in;
}

void TBackupFile::dropVolume(BackupRun& run)
{
    if (run.volume) {
        run.volume->close();
        run.volume.reset();
    }
    run.archive = nullptr;
    run.set.reset();
}

namespace
{

// A backup's volume sets, settled before anything else: until then a part may hold the
// earlier archive.
SettleResult settleVolumeSets(const QString& folder)
{
    SettleResult settled;
    settled.record = SettleResult::Record::VolumeSet;
    bool foreign = false;
    if (!VolumeSet::settleFolder(folder, &settled.path, &foreign)) {
        settled.block = foreign ? SettleResult::Block::Foreign : SettleResult::Block::Failed;
    }
    return settled;
}

} // namespace

SettleResult TBackupFile::CleanUpLeftovers(const QString& folder)
{
    // Held across every record, so that no run starts between two of them.
    const RunLock lock(folder);
    if (lock.busy()) {
        return {};
    }
    // Each record a stopped run leaves is settled on its own, whatever stands in the way of
    // another; the first in the way is told.
    SettleResult first;
    for (const auto settle : {&settleVolumeSets, &RestoreRecord::settleLeftovers}) {
        const SettleResult settled = settle(folder);
        if (!settled && first) {
            first = settled;
        }
    }
    return first;
}

SettleResult TBackupFile::SettleArchive(const QString& archiveName)
{
    SettleResult settled;
    settled.record = SettleResult::Record::VolumeSet;
    bool foreign = false;
    if (!VolumeSet::settle(archiveName, &foreign)) {
        settled.block = foreign ? SettleResult::Block::Foreign : SettleResult::Block::Failed;
        settled.path = QFileInfo(archiveName).absoluteFilePath() + QLatin1String(VolumeSet::kMark);
    }
    return settled;
}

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
    m_processedCount = 0;
    m_continue = true;

    RestoreRun run;
    run.workers = m_workerCount;
    const bool onStream = archiveName.compare(QLatin1String(kStreamName), Qt::CaseInsensitive) == 0;
    m_blockedByOtherRun = false;
    if (onStream && m_restoreStream == nullptr) {
        return false;
    }
    QString folder = destination;
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    // Held for the whole run: beside the archive, so that no backup of it changes its volumes
    // meanwhile, and in the destination, where the restore keeps its record. Without a
    // destination each folder that gets a target is locked when its record is made.
    const QString archiveFolder = onStream ? QString() : QFileInfo(archiveName).absolutePath();
    run.archiveLock = std::make_unique<RunLock>(archiveFolder);
    if (!run.archiveLock->busy()) {
        run.destinationLock = std::make_unique<RunLock>(folder);
    }
    if (run.archiveLock->busy() || run.destinationLock->busy()) {
        m_blockedByOtherRun = true;
        return false;
    }
    // Volumes of a backup stopped while they took their names are a mix of two archives
    // until the set is settled; one stopped in between has no first volume until then.
    if (!onStream && !VolumeSet::settle(archiveName)) {
        m_errorCode = beCannotReadArchive;
        ReportError(m_errorCode);
        return false;
    }
    if (!onStream && !QFileInfo(archiveName).isFile()) {
        return false;
    }
    // What an earlier restore stopped here left is settled first; a restore that cannot be
    // settled must not be overlaid by another. Another archive's set of volumes here is
    // that archive's business, and refuses only its own backups and restores. Without a
    // destination each folder that gets a target is settled when the record there is made.
    if (!folder.isEmpty() && !RestoreRecord::settleLeftovers(folder)) {
        m_errorCode = beCannotReadFile;
        ReportError(m_errorCode);
        return false;
    }
    run.record = std::make_unique<RestoreRecord>(folder);

    if (onStream) {
        run.archive = m_restoreStream;
    } else {
        run.archiveName = archiveName;
        run.volume = std::make_unique<QFile>(archiveName);
        if (!run.volume->open(QIODevice::ReadOnly)) {
            m_errorCode = beCannotReadArchive;
            throw EBackupError(beCannotReadArchive);
        }
        run.archive = run.volume.get();
    }

    try {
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
            if (name.startsWith(kVolumeMark)) {
                nextVolume(run, name);
                continue;
            }
            // A damaged volume record reads as a name too: only an entry whose date and
            // segment tag follow shows that no further volume continues the previous file.
            const qint32 date = readInt32(*run.archive);
            const bool tagged = readSegmentTag(*run.archive);
            if (tagged) {
                finishFile(run);
                if (!m_continue) {
                    break;
                }
            } else {
                run.target.reset();
            }
            bool doRestore = false;
            QString target;
            if (name != kFileListName && resolveTarget(fromArchiveText(name), folder, target)) {
                target = existingSpelling(target);
                const QFileInfo existing(target);
                const bool exists = existing.exists();
                const bool older = exists && fileDosDate(target) < date;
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
            }
            if (doRestore) {
                const QString targetFolder = QFileInfo(target).absolutePath();
                for (const QString& missing : filesteps::missingFolders(targetFolder)) {
                    if (!run.record->noteFolder(missing)) {
                        fail(beCannotReadFile);
                        break;
                    }
                    // The record, made by the first note, may have made the folder already.
                    if (!QDir().mkdir(missing) && !QFileInfo(missing).isDir()) {
                        break;
                    }
                }
                if (!m_continue) {
                    break;
                }
                doRestore = QFileInfo(targetFolder).isDir();
            }
            if (!doRestore) {
                if (!tagged) {
                    throw EBackupError(beInvalidArchiveType);
                }
                ReadSegment(run, false, true);
                continue;
            }
            if (!tagged) {
                fail(beCannotReadFile);
                break;
            }
            run.target = std::make_unique<StagedFile>(target);
            run.targetName = target;
            run.targetDate = date;
            if (!run.target->create(*run.record)) {
                run.target.reset();
                fail(beCannotReadFile);
                break;
            }
            m_currentFile = target;
            restorePart(run, true);
        }
        // The end record closes the last volume; bytes after it mean a damaged record.
        if (ended && run.volume && run.volume->pos() != run.volume->size()) {
            throw EBackupError(beCannotReadArchive);
        }
        if (ended && m_continue) {
            finishFile(run);
        }
    } catch (const EBackupError& error) {
        m_errorCode = error.code();
        dropStaged(run);
        throw;
    }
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
    if (OnProgress) {
        bool go = m_continue;
        OnProgress(*this, QString(), 100, go);
    }
    if (m_errorCode != beNone) {
        ReportError(m_errorCode);
    }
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
    const QByteArray digits = record.mid(int(std::strlen(kVolumeMark)));
    bool numeric = digits.size() == 3;
    for (const char c : digits) {
        numeric = numeric && c >= '0' && c <= '9';
    }
    // Only the next volume may follow; any other number would restore a volume twice,
    // skip one, or ask for the same disk forever.
    const bool following =
        run.volumeNumber < kMaxVolumes && digits == volumeDigits(run.volumeNumber + 1);
    if (record.size() != kVolumeRecordLength || !numeric || !following ||
        run.archiveName.isEmpty()) {
        throw EBackupError(beCannotReadArchive);
    }
    run.volume->close();
    const quint16 diskId = quint16(digits.toInt());
    const QString next = volumeFileName(run.archiveName, digits);
    bool found = false;
    while (!found && m_continue) {
        // A disk of its own is let go while it is changed, as the backup does.
        if (m_removableDisks) {
            run.archiveLock.reset();
        }
        if (!askForDisk(diskId)) {
            m_continue = false;
            return;
        }
        if (m_removableDisks) {
            // The next disk is locked, and what a backup stopped on it left settled, before
            // its volume is looked for.
            run.archiveLock = std::make_unique<RunLock>(QFileInfo(run.archiveName).absolutePath());
            if (run.archiveLock->busy() || !VolumeSet::settle(run.archiveName)) {
                fail(beCannotReadArchive);
                return;
            }
        }
        found = QFileInfo::exists(next);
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
