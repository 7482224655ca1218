/*
 * Holds what TBackupFile's backup and restore share: error texts and the exception built from
 * them, property setters, progress and error reporting, and settling what stopped runs left
 * behind. A run records one error with fail, which also clears m_continue, and OnProgress handlers
 * can clear that flag too. endOperation then sends a last progress event at 100 and reports the
 * recorded error once, through OnError or a message box. CleanUpLeftovers holds the folder's run
 * lock while it settles volume sets first and then restore records.
 */
#include "backup/BackupFile.h"

#include "backup/RestoreRecord.h"
#include "backup/RestoreSettle.h"
#include "backup/RunLock.h"
#include "backup/SetSettle.h"
#include "backup/VolumeSet.h"

#include "forms/Dialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

// What the backup and the restore share: the component's properties, its events and its
// messages, and the clean-up of what stopped runs left. The archive writer is in
// ArchiveWriter.cpp, the reader in ArchiveReader.cpp, the bytes they share in ArchiveFormat.

namespace
{

// The percentage of done over total, clamped to 0..100, and 0 for a total of 0 or less: for
// example, 3000 of 12000 gives 25, and a done past total gives 100.
int percentOf(qint64 done, qint64 total)
{
    if (total <= 0) {
        return 0;
    }
    return int(std::clamp<qint64>(done * 100 / total, 0, 100));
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
    // Unknown codes, beNone among them, give an empty text.
    default:
        return QString();
    }
}

// what() carries the English text of the code, empty for an unknown one.
EBackupError::EBackupError(int code)
    : std::runtime_error(ErrorText(code).toStdString()), m_code(code)
{
}

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

QString TBackupFile::databaseAmong(const QStringList& files) const
{
    if (m_databasePath.isEmpty()) {
        return QString();
    }
    // Both sides are made absolute and cleaned, then compared without regard to case, so
    // differently spelled paths to the same name match; the file is returned as the caller spelled
    // it.
    const QString database = QDir::cleanPath(QFileInfo(m_databasePath).absoluteFilePath());
    for (const QString& file : files) {
        if (QDir::cleanPath(QFileInfo(file).absoluteFilePath())
                .compare(database, Qt::CaseInsensitive) == 0) {
            return file;
        }
    }
    return QString();
}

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
    // For example, 10000 input bytes written as 4000 segment bytes give 60; writing more than was
    // read gives a negative value.
    return int(100 - m_bytesWritten * 100 / m_totalBytes);
}

void TBackupFile::processPendingEvents()
{
    // processEvents needs an application object; without one the call is skipped.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

void TBackupFile::endOperation()
{
    if (OnProgress) {
        // The handler gets a copy of the flag, so whatever it sets at this last event is ignored.
        bool go = m_continue;
        OnProgress(*this, QString(), 100, go);
    }
    if (m_errorCode != beNone) {
        ReportError(m_errorCode);
    }
}

void TBackupFile::fail(int code)
{
    m_errorCode = code;
    // Clearing m_continue is what stops the running operation; the code stays for the single
    // report at endOperation.
    m_continue = false;
}

void TBackupFile::progress(const QString& fileName, qint64 done, qint64 total)
{
    if (!OnProgress) {
        return;
    }
    bool go = m_continue;
    OnProgress(*this, fileName, percentOf(done, total), go);
    // A handler can only stop a run, never resume one. If m_continue is already false, go starts
    // false, and a true set by the handler changes nothing.
    if (!go) {
        m_continue = false;
    }
}

bool TBackupFile::askForDisk(quint16 diskId, const QString& why)
{
    bool go = true;
    // With a handler set, its answer decides and no box is shown; its flag starts true.
    if (OnNeedDisk) {
        OnNeedDisk(*this, diskId, go);
        return go;
    }
    QString prompt = QStringLiteral("Please insert disk %1 and click OK to continue.").arg(diskId);
    if (!why.isEmpty()) {
        // The reason goes on its own line above the request.
        prompt.prepend(why + u'\n');
    }
    return MessageBox(prompt, QStringLiteral("Information"), MsgIcon::Information,
                      MsgButtons::OkCancel) == MsgResult::Ok;
}

void TBackupFile::ReportError(int code)
{
    QString text = ErrorText(code);
    // Only one detail is added, chosen in order: a full disk before write protection, before a
    // file in the way. A read error gets a detail only for a file in the way.
    if (code == beCannotWriteArchive && m_diskFull) {
        text += QStringLiteral(": the disk is full");
    } else if (code == beCannotWriteArchive && m_writeProtected) {
        text += QStringLiteral(": the disk is write-protected");
    } else if (code == beCannotWriteArchive && !m_inTheWay.isEmpty()) {
        text += QStringLiteral(": the file \"%1\" stands under a name the backup must write; "
                               "move it elsewhere and try again")
                    .arg(QDir::toNativeSeparators(m_inTheWay));
    } else if (code == beCannotReadArchive && !m_inTheWay.isEmpty()) {
        text += QStringLiteral(": the file \"%1\" beside it was left by a backup that stopped, "
                               "so its volumes may be of two backups")
                    .arg(QDir::toNativeSeparators(m_inTheWay));
    }
    // With a handler set, it gets the code and the full text, and no box is shown.
    if (OnError) {
        OnError(*this, code, text);
        return;
    }
    MessageBox(text, QStringLiteral("Error"), MsgIcon::Error, MsgButtons::Ok);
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
    bool damaged = false;
    // On failure, damaged outranks foreign, and neither being set gives Failed; settleFolder fills
    // the record's path and file.
    if (!setsettle::settleFolder(folder, &settled.path, &foreign, &settled.file, &damaged)) {
        settled.block = damaged   ? SettleResult::Block::Damaged
                        : foreign ? SettleResult::Block::Foreign
                                  : SettleResult::Block::Failed;
    }
    return settled;
}

} // namespace

SettleResult TBackupFile::CleanUpLeftovers(const QString& folder)
{
    // Held across every record, so that no run starts between two of them.
    const RunLock lock(folder);
    // Another run holds the folder, so it is passed over with a default result, the same one
    // returned when every record settled.
    if (lock.busy()) {
        return {};
    }
    // Each record a stopped run leaves is settled on its own, whatever stands in the way of
    // another; the first in the way is told.
    SettleResult first;
    // Both settlers always run; a failure of the first does not skip the second.
    for (const auto settle : {&settleVolumeSets, &restoresettle::settleLeftovers}) {
        const SettleResult settled = settle(folder);
        // first stays truthy only until a failure is stored, so later failures are dropped:
        // Damaged volume sets followed by a Foreign restore record return Damaged.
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
    bool damaged = false;
    if (!setsettle::settle(archiveName, &foreign, &settled.file, &damaged)) {
        settled.block = damaged   ? SettleResult::Block::Damaged
                        : foreign ? SettleResult::Block::Foreign
                                  : SettleResult::Block::Failed;
        // The path is set only on failure: the archive's absolute name with VolumeSet::kMark
        // appended, naming the record that is in the way.
        settled.path = QFileInfo(archiveName).absoluteFilePath() + QLatin1String(VolumeSet::kMark);
    }
    return settled;
}
