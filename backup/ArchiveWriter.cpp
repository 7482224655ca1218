#include "backup/BackupFile.h"

#include "backup/ArchiveFormat.h"
#include "backup/ArchiveText.h"
#include "backup/BlockPool.h"
#include "backup/DosDate.h"
#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/FloppyDrive.h"
#include "backup/RunLock.h"
#include "backup/VolumeNames.h"
#include "backup/SetSettle.h"
#include "backup/VolumeSet.h"
#include "backup/VolumeTie.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryFile>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The archive writer: BackupFiles and its steps.

using namespace archiveformat;

namespace
{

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

bool noRoomLeft(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

} // namespace

// A volume's part, telling what it will hold before it is written: its bytes go into the
// file a few MB at a time, and before each time the set's record says what the file will
// then hold, so that a backup stopped at any step leaves a part that the next start knows
// by its content.
class PartFile final : public QFile
{
public:
    // Says what the file will hold; false when it cannot.
    using Note = std::function<bool(const SetContent&)>;
    PartFile(Note note, QString path) : m_note(std::move(note)), m_path(std::move(path)) {}
    // Frees room on a full disk: true when it did, and the write goes on.
    using MakeRoom = std::function<bool()>;
    void setMakeRoom(MakeRoom makeRoom) { m_makeRoom = std::move(makeRoom); }
    // Everything written so far into the part, noted before it goes into the file.
    bool writeOut()
    {
        if (m_pending.empty()) {
            return true;
        }
        const qint64 pending = qint64(m_pending.size());
        filecontents::WrittenContent after = m_written;
        after.add(m_pending.data(), pending);
        if (!m_note(after.content())) {
            return false;
        }
        // Room made on a full disk lets the piece go on from where the disk stopped it; the
        // record already says what the part will hold.
        const qint64 start = qint64(m_written.content().size);
        for (qint64 at = 0;
             !filesteps::writeAll(handle(), m_path, m_pending.data() + at, pending - at);) {
            m_full = noRoomLeft(errno);
            const off_t reached = ::lseek(handle(), 0, SEEK_CUR);
            if (!m_full || reached < start || !m_makeRoom || !m_makeRoom()) {
                return false;
            }
            m_full = false;
            at = qint64(reached) - start;
        }
        // On the disk before the record says more: after a power cut the part begins with
        // what the record said last but one, whatever came back of the piece after it.
        if (!filesteps::syncHandle(handle(), m_path)) {
            return false;
        }
        m_written = after;
        m_pending.clear(); // its memory is kept for the next bytes
        return true;
    }
    SetContent content() const { return m_written.content(); }
    // The last write found the disk full.
    bool full() const { return m_full; }
    // Every byte written so far, while none is in the file yet (empty once some are): what
    // the volume is written again from on another disk.
    QByteArray unwritten() const
    {
        return m_written.content().size == 0
                   ? QByteArray(m_pending.data(), qsizetype(m_pending.size()))
                   : QByteArray();
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_pending.capacity() == 0) {
            m_pending.reserve(size_t(kNoteEvery) + (size_t(1) << 16));
        }
        m_pending.insert(m_pending.end(), data, data + length);
        if (qint64(m_pending.size()) >= kNoteEvery && !(writeOut() && m_note(content()))) {
            return -1;
        }
        return length;
    }

private:
    static constexpr qint64 kNoteEvery = qint64(4) << 20;
    Note m_note;
    QString m_path;
    MakeRoom m_makeRoom;
    bool m_full = false;
    std::vector<char> m_pending;
    filecontents::WrittenContent m_written;
};

struct TBackupFile::CollectRun {
    QString archivePath; // lower case; never stored
    QStringList files;
    QSet<QString> seen;        // lower-case paths already listed
    QSet<QString> visitedDirs; // canonical folder and mask already searched with " /s"
};

struct TBackupFile::BackupRun {
    BackupRun(int level, int workers) : pool(level, workers) {}

    // The volume's part written out and closed, said in the record before the part goes to
    // the disk: a stop at any step after leaves a part that the next start tells for this
    // backup's by what it holds. False when it is not on the disk (`full`: for want of room).
    bool writeVolumeOut(SetContent& content, bool& full)
    {
        const std::unique_ptr<PartFile> part = std::move(volume);
        archive = nullptr;
        bool written = part->writeOut() && set->noteWhole(part->content()) &&
                       filesteps::syncHandle(part->handle(), volumePart);
        full = part->full() || (!written && noRoomLeft(errno));
        part->close();
        content = part->content();
        return written && part->error() == QFileDevice::NoError;
    }

    QString archiveName; // first volume; empty on a stream
    QIODevice* archive = nullptr;
    // The lock of the archive's folder, held for the whole run.
    std::unique_ptr<RunLock> lock;
    // The volumes written so far, under their part names until the set is in.
    std::unique_ptr<VolumeSet> set;
    // On disks of their own: the drive's folder as it was when the disk in it was checked,
    // so that nothing is written onto another disk (the machine's own, under the bare
    // folder) should the disk's file system go away.
    std::unique_ptr<filesteps::HeldFolder> disk;
    std::unique_ptr<PartFile> volume; // the part of volume volumeNumber
    QString volumePart;
    QString volumeFile; // the name the part takes
    QString inTheWay;   // a file that kept the disk from taking the volume
    // The last volume could not be written for a file in the way, or a write-protected disk.
    QString failedInTheWay;
    bool writeProtected = false;
    int partNumber = 1;
    // On disks of their own each volume is tied to this run, and to what its first holds.
    QByteArray backupId = volumetie::newBackupId();
    SetContent firstContent;
    int volumeNumber = 1;
    // The operator cancelled a disk prompt; a disk was found full.
    bool cancelled = false;
    bool diskFull = false;
    bool chunkInVolume = false;
    QFile* source = nullptr;
    QString sourceName;
    qint64 remaining = 0; // bytes of the source not yet in the archive
    qint64 unread = 0;    // bytes of the source not yet read ahead into the pool
    bool readFailed = false;
    // Blocks read ahead of the archive: a volume full or a stop drops the ones not written.
    BlockPool pool;
};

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
    m_diskFull = false;
    m_inTheWay.clear();
    m_writeProtected = false;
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
        setsettle::settle(archiveName);
    }
    for (const QString& pattern : patterns) {
        CollectFiles(pattern, collect);
    }
    QStringList files = collect.files;
    // Held until every file is closed: from before the database's size is taken, its bytes
    // are the whole database the engine opens.
    DatabaseHold database;
    m_databaseRefused = DatabaseHold::Refusal::None;
    if (const QString held = databaseAmong(files); !held.isEmpty()) {
        m_databaseRefused = database.forBackup(held, m_databaseKey);
        if (m_databaseRefused != DatabaseHold::Refusal::None) {
            return false;
        }
    }

    m_continue = true;
    if (OnProgress) {
        bool go = true;
        OnProgress(*this, QString(), 0, go);
        m_continue = go;
    }

    m_processedCount = 0;
    const QByteArray listText = measureFiles(files);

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
        if (!onStream) {
            run.archiveName = archiveName;
        }
        startArchive(run, onStream, int(files.size()) - (listFile ? 1 : 0));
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
        storeFile(run, path, isList);
    }

    if (m_continue) {
        if (writeInt32(*run.archive, 0) && (onStream || completeVolume(run, true))) {
            result = true;
        } else {
            volumeFailed(run);
        }
    }
    m_diskFull = run.diskFull || (run.volume && run.volume->full());
    m_inTheWay = run.failedInTheWay;
    m_writeProtected = run.writeProtected;
    dropVolume(run);
    listFile.reset();
    endOperation();
    return result;
}

QByteArray TBackupFile::measureFiles(const QStringList& files)
{
    m_totalBytes = 0;
    QByteArray listText;
    for (const QString& path : files) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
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
    return listText;
}

void TBackupFile::startArchive(BackupRun& run, bool onStream, int fileCount)
{
    if (onStream) {
        run.archive = m_backupStream;
        if (run.archive == nullptr || !run.archive->isWritable()) {
            fail(beCannotWriteArchive);
        }
    } else if (!openVolumeAsking(run, 1)) {
        volumeFailed(run);
    }
    m_fileCount = fileCount;
    if (m_continue && !(writeText(*run.archive, toArchiveText(m_backupTitle)) &&
                        writeInt32(*run.archive, qint32(m_totalBytes)) &&
                        writeInt32(*run.archive, qint32(m_fileCount)))) {
        fail(beCannotWriteArchive);
    }
}

void TBackupFile::storeFile(BackupRun& run, const QString& path, bool isList)
{
    Q_ASSERT(run.archive != nullptr && run.source == nullptr);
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
        return;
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
    if (run.volumeNumber >= volumenames::kLastVolume) {
        fail(beCannotWriteArchive);
        return;
    }
    ++run.volumeNumber;
    const QByteArray record = volumenames::handOn(run.volumeNumber);
    // The volume is complete before the operator is asked to change the disk.
    if (!writeText(archive, record) || !completeVolume(run, false)) {
        volumeFailed(run);
        return;
    }
    if (!changeDisk(run, run.volumeNumber, QString()) || !openVolumeAsking(run, run.volumeNumber)) {
        volumeFailed(run);
        return;
    }
    run.chunkInVolume = false;
}

void TBackupFile::volumeFailed(BackupRun& run)
{
    if (run.cancelled) {
        m_continue = false;
    } else {
        fail(beCannotWriteArchive);
    }
}

namespace
{

// Room for volume `volume` on a full disk of its own: the earlier volume of its name, which
// the new one replaces anyway, goes now, with its tie. True when anything went.
bool makeRoomFor(const QString& volume)
{
    bool freed = false;
    struct stat info;
    if (::lstat(QFile::encodeName(volume).constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        freed = filesteps::removeFile(volume);
    }
    if (volumetie::tieAt(volume) == volumetie::TieAt::Ours) {
        freed = filesteps::removeFile(volumetie::tieName(volume)) || freed;
    }
    return freed && filesteps::syncFolder(QFileInfo(volume).absolutePath());
}

} // namespace

TBackupFile::DiskTaken TBackupFile::openVolume(BackupRun& run, int number)
{
    run.volumeFile = volumenames::volumeName(QFileInfo(run.archiveName).absoluteFilePath(), number);
    run.volumePart = volumeset::partName(run.volumeFile);
    run.partNumber = number;
    run.inTheWay.clear();
    // A drive's folder with no disk in it is the disk that holds the folder.
    if (m_removableDisks) {
        run.disk.reset();
        if (!floppydrive::diskInDrive(run.volumeFile, m_driveFolder)) {
            return DiskTaken::NoDisk;
        }
        run.disk =
            std::make_unique<filesteps::HeldFolder>(QFileInfo(run.volumeFile).absolutePath());
    }
    // A disk whose tie name holds what is not a tie cannot take the volume: the volume would
    // take its name untied.
    if (m_removableDisks && volumetie::tieAt(run.volumeFile) == volumetie::TieAt::Other) {
        run.inTheWay = volumetie::tieName(run.volumeFile);
        return DiskTaken::InTheWay;
    }
    for (bool roomMade = false;; roomMade = true) {
        if (!run.set) {
            run.set = std::make_unique<VolumeSet>(run.archiveName, !m_removableDisks);
        }
        errno = 0;
        const int handle = run.set->createPart(number);
        const int error = errno;
        if (handle < 0 && !run.set->inTheWay().isEmpty()) {
            run.inTheWay = run.set->inTheWay();
            run.set.reset();
            return DiskTaken::InTheWay;
        }
        if (handle < 0 && error == EROFS) {
            run.set.reset();
            return DiskTaken::WriteProtected;
        }
        VolumeSet* set = run.set.get();
        run.volume = std::make_unique<PartFile>(
            [set](const SetContent& content) { return set->notePiece(content); }, run.volumePart);
        if (handle >= 0 && run.volume->open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                            QFileDevice::AutoCloseHandle)) {
            break;
        }
        if (handle >= 0) {
            ::close(handle);
        }
        run.volume.reset();
        run.archive = nullptr;
        if (!noRoomLeft(error)) {
            return DiskTaken::Failed;
        }
        if (!m_removableDisks) {
            return DiskTaken::Full;
        }
        // What the set made is gone before the disk is looked at again.
        run.set.reset();
        if (roomMade || !makeRoomFor(run.volumeFile)) {
            return DiskTaken::Full;
        }
    }
    if (m_removableDisks) {
        const QString volume = run.volumeFile;
        run.volume->setMakeRoom([volume] { return makeRoomFor(volume); });
    }
    run.archive = run.volume.get();
    return DiskTaken::Yes;
}

bool TBackupFile::openVolumeAsking(BackupRun& run, int number)
{
    for (;;) {
        const DiskTaken taken = openVolume(run, number);
        if (taken == DiskTaken::Yes) {
            return true;
        }
        // Volumes into one folder have no other disk to go to.
        if (!m_removableDisks) {
            run.diskFull = taken == DiskTaken::Full;
            run.failedInTheWay = taken == DiskTaken::InTheWay ? run.inTheWay : QString();
            run.writeProtected = taken == DiskTaken::WriteProtected;
            return false;
        }
        if (taken == DiskTaken::Failed || !changeDisk(run, number, whyNotTaken(run, taken))) {
            return false;
        }
    }
}

QString TBackupFile::whyNotTaken(const BackupRun& run, DiskTaken taken)
{
    if (taken == DiskTaken::Full) {
        return QStringLiteral("The disk in the drive is full.");
    }
    if (taken == DiskTaken::WriteProtected) {
        return QStringLiteral("The disk in the drive is write-protected.");
    }
    if (taken == DiskTaken::NoDisk) {
        return QStringLiteral("There is no disk in the drive.");
    }
    if (!run.inTheWay.endsWith(QLatin1String(".savrel-tie"))) {
        return QStringLiteral("The file \"%1\" on the disk in the drive stands under a name this "
                              "backup must write; it is left as it is. Move it to another disk "
                              "or insert another disk.")
            .arg(QDir::toNativeSeparators(run.inTheWay));
    }
    return QStringLiteral("The file \"%1\" on the disk in the drive is not one this program "
                          "wrote; it is left as it is.")
        .arg(QDir::toNativeSeparators(run.inTheWay));
}

bool TBackupFile::changeDisk(BackupRun& run, int number, const QString& why)
{
    // A volume on a disk of its own is in and leaves no record: the disk is let go while it
    // is changed, and the next one is locked before anything on it is settled or made.
    if (m_removableDisks) {
        dropVolume(run);
        run.disk.reset();
        run.lock.reset();
    }
    if (!askForDisk(quint16(number), why)) {
        run.cancelled = true;
        return false;
    }
    if (m_removableDisks) {
        run.lock = std::make_unique<RunLock>(QFileInfo(run.archiveName).absolutePath());
        if (run.lock->busy()) {
            return false;
        }
        // A disk that another backup of this name stopped on.
        setsettle::settle(run.archiveName);
    }
    return true;
}

bool TBackupFile::completeVolume(BackupRun& run, bool last)
{
    if (!m_removableDisks) {
        SetContent content;
        bool full = false;
        if (!run.writeVolumeOut(content, full)) {
            run.diskFull = run.diskFull || full;
            return false; // the set is dropped with the run
        }
        // Volumes in one folder stay parts until the last is written.
        if (!last) {
            return true;
        }
        const bool in = run.set->commit();
        run.set.reset();
        if (in) {
            volumetie::dropTies(run.archiveName);
        }
        return in;
    }
    // A disk that cannot take the volume is told at the prompt, and the volume written again
    // on the disk put in its place.
    const QByteArray bytes = run.volume->unwritten();
    for (;;) {
        const DiskTaken taken = placeVolume(run);
        if (taken == DiskTaken::Yes) {
            return true;
        }
        // A volume partly in the file already cannot be written again elsewhere.
        run.diskFull = run.diskFull || (taken == DiskTaken::Full && bytes.isEmpty());
        const QString why = taken == DiskTaken::Failed ? QString() : whyNotTaken(run, taken);
        if (taken == DiskTaken::Failed || bytes.isEmpty() ||
            !changeDisk(run, run.partNumber, why) || !openVolumeAsking(run, run.partNumber)) {
            return false;
        }
        if (run.volume->write(bytes) != bytes.size()) {
            return false;
        }
    }
}

TBackupFile::DiskTaken TBackupFile::placeVolume(BackupRun& run)
{
    SetContent content;
    bool full = false;
    if (!run.writeVolumeOut(content, full)) {
        return full ? DiskTaken::Full : DiskTaken::Failed;
    }
    // What ties the volume to this backup is on the disk before the volume takes its name,
    // so that no volume of this backup is ever named untied; it ties nothing until then.
    // The record says it is being written first: a tie a power cut left torn is the set's.
    if (volumetie::tieAt(run.volumeFile) == volumetie::TieAt::Other) {
        run.inTheWay = volumetie::tieName(run.volumeFile);
        return DiskTaken::InTheWay;
    }
    if (!run.set->noteTie()) {
        return noRoomLeft(errno) ? DiskTaken::Full : DiskTaken::Failed;
    }
    bool tied =
        volumetie::write(run.volumeFile, run.backupId, run.partNumber, content, run.firstContent);
    if (!tied && noRoomLeft(errno) && makeRoomFor(run.volumeFile)) {
        tied = volumetie::write(run.volumeFile, run.backupId, run.partNumber, content,
                                run.firstContent);
    }
    if (!tied) {
        if (errno == EEXIST) {
            run.inTheWay = volumetie::tieName(run.volumeFile);
            return DiskTaken::InTheWay;
        }
        return noRoomLeft(errno) ? DiskTaken::Full : DiskTaken::Failed;
    }
    const bool in = run.set->commit();
    run.set.reset();
    return in ? DiskTaken::Yes : DiskTaken::Failed;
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
