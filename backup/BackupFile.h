#pragma once

#include "backup/DatabaseHold.h"
#include "backup/RestoreRecord.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <stdexcept>

class QIODevice;

enum class TBackupMode { bmAll, bmIncremental };
enum class TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

// The error codes of an operation; ErrorText gives their texts.
enum BackupErrorCode : int {
    beNone = 0,
    beCannotReadFile = 1,
    beOverwriteFailed = 2,
    beCannotReadArchive = 3,
    beCannotWriteArchive = 4,
    beInvalidArchiveType = 5,
    beCompressionError = 6,
    beCannotCreateFileList = 7,
};

QString ErrorText(int code);

// An error raised to the caller: an archive that cannot be read where nothing is being
// written (header, names, a skipped segment), or a failed write of an entry name.
// The archive is closed and temporary files are gone when it reaches the caller.
class EBackupError : public std::runtime_error
{
public:
    explicit EBackupError(int code);
    int code() const { return m_code; }
    QString text() const { return ErrorText(m_code); }

private:
    int m_code;
};

// The archive component of the backup tool: writes a list of files into one compressed
// archive, optionally split into volumes of at most MaxSize bytes, and restores the
// archived files into a folder.
//
// An archive is little-endian 32-bit integers and length-prefixed 8-bit text:
//   header   title length, title, total input bytes, file count
//   entry    name length (> 0), name, DOS date, segment      (repeated)
//   volume   12, "NEXT:DISK" + three digits (where a file goes on in the next volume)
//   end      0
// A segment is "EC2\0", then chunks of one 16 KB block each (n > 0: a complete zlib
// stream of n bytes; n < 0: -n bytes stored as they are), then 0. A further volume is
// the archive name with the extension replaced by the volume's three digits.
//
// Failures record one error code, stop the operation and are reported once at its end
// through OnError or an error box of the dialog host; see EBackupError for those
// raised instead. The component's texts are in English.
class TBackupFile final
{
public:
    // The archive name that means BackupStream or RestoreStream instead of a file.
    static constexpr const char* kStreamName = ":STREAM";
    // The name of the list of stored files, the first entry when SaveFileID is set.
    static constexpr const char* kFileListName = "FILE:LIST";

    using TProgressEvent = std::function<void(TBackupFile& sender, const QString& fileName,
                                              int percent, bool& continueOn)>;
    using TNeedDiskEvent =
        std::function<void(TBackupFile& sender, quint16 diskId, bool& continueOn)>;
    using TRestoreFileEvent = std::function<void(TBackupFile& sender, QString& fileName,
                                                 qint32 fileDate, bool& doRestore)>;
    using TFileRestoredEvent =
        std::function<void(TBackupFile& sender, QString& fileName, QIODevice& stream)>;
    using TBackupErrorEvent =
        std::function<void(TBackupFile& sender, int error, const QString& errString)>;

    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    // Properties.
    QString Version() const { return QStringLiteral("5.00"); }
    void setVersion(const QString&) {}
    QString BackupTitle() const { return m_backupTitle; }
    void setBackupTitle(const QString& title) { m_backupTitle = title; }
    TBackupMode BackupMode() const { return m_backupMode; }
    // bmIncremental also sets SetArchiveFlag; bmAll leaves it.
    void setBackupMode(TBackupMode mode);
    TCompressionLevel CompressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(TCompressionLevel level) { m_compressionLevel = level; }
    TRestoreMode RestoreMode() const { return m_restoreMode; }
    void setRestoreMode(TRestoreMode mode) { m_restoreMode = mode; }
    // Volume size limit in bytes; 0 means one volume of any size.
    qint32 MaxSize() const { return m_maxSize; }
    void setMaxSize(qint32 bytes) { m_maxSize = bytes; }
    // This platform keeps no archive attribute: every file counts as changed, and
    // clearing the attribute after storing a file does nothing.
    bool SetArchiveFlag() const { return m_setArchiveFlag; }
    void setSetArchiveFlag(bool on) { m_setArchiveFlag = on; }
    bool RestoreFullPath() const { return m_restoreFullPath; }
    void setRestoreFullPath(bool on) { m_restoreFullPath = on; }
    bool SaveFileID() const { return m_saveFileId; }
    void setSaveFileID(bool on) { m_saveFileId = on; }
    // Whether each volume goes on a disk of its own, changed at the disk prompt (floppies).
    // Then each volume takes its name as soon as it is complete, before the next disk is
    // asked for; otherwise the volumes are written into one folder and replace the earlier
    // archive of the name whole, once the last is written. A restore lets go of each disk
    // while it asks for the next. Each volume on a disk of its own gets a tie beside it
    // (see volumetie) before the next disk is asked for. False by default.
    bool RemovableDisks() const { return m_removableDisks; }
    void setRemovableDisks(bool on) { m_removableDisks = on; }
    // The floppy drive's folder, where the desktop mounts its disks (empty: none). On disks of
    // their own a volume for a path in it is written only while a disk is mounted there;
    // until then the prompt says there is no disk in the drive.
    QString DriveFolder() const { return m_driveFolder; }
    void setDriveFolder(const QString& folder) { m_driveFolder = folder; }

    // The database file among the files (`path`, opened with `key`): a backup stores it as
    // the engine would open it (what a stopped commit left rolled back first) and keeps
    // every writer out of it while it is read; a restore that replaces it keeps every other
    // program out of it. Either is refused at once (see DatabaseRefused) while another
    // program holds the file. Empty (the default): every file is read as it stands.
    void setDatabase(const QString& path, const QByteArray& key)
    {
        m_databasePath = path;
        m_databaseKey = key;
    }
    QString Database() const { return m_databasePath; }

    // Threads that deflate and inflate blocks; 0, the default, means one per core the
    // process may use. The archive's bytes are the same for any count.
    int WorkerCount() const { return m_workerCount; }
    void setWorkerCount(int workers) { m_workerCount = workers < 0 ? 0 : workers; }

    // Streams used for the archive name ":STREAM". The caller opens and closes them;
    // no volumes are made on a stream.
    void setBackupStream(QIODevice* stream) { m_backupStream = stream; }
    void setRestoreStream(QIODevice* stream) { m_restoreStream = stream; }

    // Stores every file matched by `patterns` (a path with a file name or mask,
    // optionally followed by " /s" for its subfolders too) into the archive `archiveName`.
    // True when the end record was written. Each volume is written beside its name; in one
    // folder they all take their names once the last is written, replacing the earlier
    // archive of that name whole (its further volumes too), so a backup that fails or
    // stops leaves that archive as it was. With RemovableDisks each volume takes its name
    // when complete. What a killed backup left is settled by the next backup of the name,
    // a restore of it, or CleanUpLeftovers. While it runs no other backup or restore of the
    // archive's folder can (see BlockedByOtherRun). Throws EBackupError only when an entry
    // name cannot be written.
    bool BackupFiles(const QStringList& patterns, const QString& archiveName);

    // Restores the archive whose first volume is `archiveName` into `destination` (a
    // folder; empty means the stored paths). True when no error occurred and nothing
    // stopped it. A missing archive gives false with no message. Each file is written
    // to a temporary file beside its target; only when the whole archive has been read
    // to its end record are the targets replaced: every one, or none. The old files and
    // their stale -journal, -wal and -shm files are moved aside first and put back on any
    // failure, so no restored file ever lies beside a journal not its own. A restore that
    // fails or is stopped replaces nothing and leaves no temporary; one that is killed is
    // finished or undone by CleanUpLeftovers. ProcessedCount counts the files replaced.
    // Names that would lead outside the destination are skipped. A further volume is read
    // only when its tie shows it to be the next of the first volume's backup, or when the
    // archive has no ties; another is asked for again, so that no disk of another backup is
    // restored. A stopped backup of the
    // archive is settled before its first volume is looked for. While it runs no other
    // backup or restore of the archive's folder or the destination can (see
    // BlockedByOtherRun). Throws EBackupError when the archive is unreadable outside a file
    // being written.
    bool RestoreArchive(const QString& archiveName, const QString& destination);

    // Finishes or undoes a restore or a backup into `folder` that was stopped part-way (the
    // process killed, the machine off), and removes what stopped restores and backups left
    // there and their records name. Every restore does it first; the tool does it at its
    // start. A folder where a backup or restore is running is passed over: what that one
    // keeps is not a stopped run's. False, with the record in the way, when one could not be
    // settled: a record
    // that is not this program's is left as it is; one of its own is tried again the next
    // time.
    static SettleResult CleanUpLeftovers(const QString& folder);
    // Finishes or undoes a backup into `archiveName` (its first volume) that was stopped
    // part-way, from the record beside it; the record in the way when it cannot. Every
    // backup and restore of the archive does it first.
    static SettleResult SettleArchive(const QString& archiveName);

    // 100 - segment bytes * 100 / input bytes (truncated), 0 when nothing was read.
    int CompressionPercent() const;
    // Files in the archive: written into the header by a backup, read from it by a restore.
    int FileCount() const { return m_fileCount; }
    // Files stored or restored by the last operation.
    int ProcessedCount() const { return m_processedCount; }
    // The code of the last operation's error, beNone when there was none.
    int ErrorCode() const { return m_errorCode; }
    // The last backup or restore was refused at once, because another one runs beside the
    // archive or in the destination folder: it changed nothing and reported nothing.
    bool BlockedByOtherRun() const { return m_blockedByOtherRun; }
    // Why the last backup or restore was refused at once for the database (see
    // setDatabase): it changed nothing and reported nothing. None when it was not.
    DatabaseHold::Refusal DatabaseRefused() const { return m_databaseRefused; }
    // The last backup could not write a volume: a file stood under a name it needs (told
    // with the error), or the disk was write-protected. The last restore refused an archive
    // in one folder beside which a stopped backup left a part or an earlier volume that no
    // record names: its volumes may be of two backups.
    QString InTheWay() const { return m_inTheWay; }
    bool WriteProtected() const { return m_writeProtected; }

    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;

private:
    struct CollectRun;
    struct BackupRun;
    struct RestoreRun;
    class MessagePace;

    void CollectFiles(const QString& pattern, CollectRun& run);
    // The one of `files` that is the database (see setDatabase); empty when none is.
    QString databaseAmong(const QStringList& files) const;
    // The steps of BackupFiles: the total of the files' sizes (and the text of the file list
    // when SaveFileID is set), the archive's start, and each file stored.
    QByteArray measureFiles(const QStringList& files);
    void startArchive(BackupRun& run, bool onStream, int fileCount);
    void storeFile(BackupRun& run, const QString& path, bool isList);
    void readAhead(BackupRun& run);
    void WriteSegment(BackupRun& run);
    // The steps of RestoreArchive: locks, settles and opens the first volume (false: the
    // restore is refused), reads every entry, then replaces the targets or drops them.
    bool beginRestore(RestoreRun& run, bool onStream);
    void readArchive(RestoreRun& run);
    void readEntry(RestoreRun& run, const QByteArray& name);
    // Whether the entry's target is to be restored; the event may rename it.
    bool restoreWanted(QString& target, qint32 date);
    // False when the target's folder is not there and cannot be made.
    bool makeTargetFolder(RestoreRun& run, const QString& target);
    bool endRestore(RestoreRun& run);
    // `tagRead`: the segment's tag has been read and checked already.
    void ReadSegment(RestoreRun& run, bool write, bool tagRead);
    void restorePart(RestoreRun& run, bool tagRead);
    void nextVolume(RestoreRun& run, const QByteArray& record);
    void finishFile(RestoreRun& run);
    void replaceTargets(RestoreRun& run);
    // Whether the disk in the drive took a volume, and if not, why.
    enum class DiskTaken { Yes, Full, InTheWay, WriteProtected, NoDisk, Failed };
    DiskTaken openVolume(BackupRun& run, int number);
    // openVolume(); on disks of their own, a disk that cannot take the volume is told at the
    // prompt, which asks for another.
    bool openVolumeAsking(BackupRun& run, int number);
    // `last`: the archive's end record is written.
    bool completeVolume(BackupRun& run, bool last);
    // Writes the volume's part out, ties it and names it, on a disk of its own.
    DiskTaken placeVolume(BackupRun& run);
    // The words the prompt starts with for a disk that did not take the volume.
    static QString whyNotTaken(const BackupRun& run, DiskTaken taken);
    // Asks for disk `number` (`why`: what was wrong with the one in the drive); false when the
    // operator cancels or the disk cannot be locked.
    bool changeDisk(BackupRun& run, int number, const QString& why);
    // A volume that could not be written stops the backup: with an error, unless the operator
    // cancelled a prompt.
    void volumeFailed(BackupRun& run);
    void dropVolume(BackupRun& run);
    void dropStaged(RestoreRun& run);
    bool resolveTarget(const QString& stored, const QString& destination, QString& target) const;
    // `why`, when given, starts the prompt: what was wrong with the disk offered last time.
    bool askForDisk(quint16 diskId, const QString& why = QString());
    void ReportError(int code);
    // The operation's last progress event and its one error report.
    void endOperation();
    void progress(const QString& fileName, qint64 done, qint64 total);
    // Lets the window take its pending messages (a Stop pressed among them).
    static void processPendingEvents();
    void fail(int code);

    QString m_backupTitle;
    TBackupMode m_backupMode = TBackupMode::bmAll;
    TCompressionLevel m_compressionLevel = TCompressionLevel::clFastest;
    TRestoreMode m_restoreMode = TRestoreMode::rmAll;
    qint32 m_maxSize = 0;
    bool m_setArchiveFlag = false;
    bool m_restoreFullPath = false;
    bool m_saveFileId = false;
    bool m_removableDisks = false;
    int m_workerCount = 0;
    QIODevice* m_backupStream = nullptr;
    QIODevice* m_restoreStream = nullptr;

    int m_fileCount = 0;
    int m_processedCount = 0;
    qint64 m_totalBytes = 0;
    qint64 m_bytesDone = 0;
    qint64 m_bytesWritten = 0;
    QString m_currentFile;
    bool m_continue = true;
    int m_errorCode = beNone;
    // The last backup's error came of a full disk: its report says so.
    bool m_diskFull = false;
    QString m_inTheWay;
    bool m_writeProtected = false;
    QString m_driveFolder;
    bool m_blockedByOtherRun = false;
    QString m_databasePath;
    QByteArray m_databaseKey;
    DatabaseHold::Refusal m_databaseRefused = DatabaseHold::Refusal::None;
};
