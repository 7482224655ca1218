#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// The file-system steps that make a restore or a backup final: renames, removals and the
// syncs that put them on the disk. They all pass through here, so that a test can fail any
// one of them, or stop the process at it.
namespace filesteps
{

enum class Step {
    Rename,
    Remove,
    OpenForSync,
    Sync,
    SyncFolder,
    Exchange,
    Create,
    Read,
    Write,
    Link
};

// Called before each step with the path it acts on; false makes the step fail without
// doing it, with the errno the hook set, or EIO when it set none. Without a hook every
// step runs.
using Hook = std::function<bool(Step step, const QString& path)>;
void setHook(Hook hook);

// While one lives, every step on a name in `folder` acts on the folder that was there when
// it was made (the disk that was checked): a file made there is made in that folder, and a
// step that finds another folder under the name (a removable disk's file system gone, the
// bare folder it was mounted on showing) fails with ENODEV, before and after it opens.
class HeldFolder
{
public:
    explicit HeldFolder(const QString& folder);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    // False when the folder could not be opened: no step is held to it.
    bool held() const { return m_handle >= 0; }

private:
    QString m_folder;
    int m_handle = -1;
};

// Whether `path` is there as a name, whatever it names (a link is not followed). Not a step.
bool present(const QString& path);

// The file `path` names, without following a link (its inode): 0 when nothing is there.
// Not a step.
quint64 fileAt(const QString& path);
// Whether `path` names a regular file, without following a link. Not a step.
bool regularAt(const QString& path);
// Whether `path` names the regular file `file` (an inode), and not another one that took the
// name since. Not a step.
bool holdsFile(const QString& path, quint64 file);

// The folders that making `folder` would create, outermost first. Not a step.
QStringList missingFolders(const QString& folder);

// Replaces `to` when it exists.
bool renameFile(const QString& from, const QString& to);
// Gives the file `from` names the further name `to` (a hard link), never over anything
// there; false with errno EPERM, EOPNOTSUPP, ENOTSUP, EXDEV or EMLINK where the file system
// cannot (see cannotLink).
bool linkFile(const QString& from, const QString& to);
// Whether `error`, set by a failed linkFile, says only that a second name is not offered.
bool cannotLink(int error);
// Whether the two names name the same file (without following a link). Not a step.
bool sameFile(const QString& one, const QString& other);
// Swaps the files of the two names at once; false with errno EINVAL, ENOSYS, EOPNOTSUPP
// or ENOTSUP where the file system or the kernel cannot (see cannotExchange).
bool exchangeFiles(const QString& from, const QString& to);
// Whether `error`, set by a failed exchangeFiles, says only that swapping is not offered.
bool cannotExchange(int error);
// Makes `path` as a new, empty regular file, never through a link or over anything there,
// and returns its open write handle, or -1.
int createFile(const QString& path);
// Writes `size` bytes at the end of the open file `handle` (named `path`): a volume's piece
// or a record's line. False on a write error or a short write (a full disk).
bool writeAll(int handle, const QString& path, const char* bytes, qint64 size);
// A file that is not there counts as removed.
bool removeFile(const QString& path);
// Opens the closed file `path` and puts its bytes on the disk.
bool syncFile(const QString& path);
// Puts the bytes of the open file `handle` (named `path`) on the disk.
bool syncHandle(int handle, const QString& path);
// Puts the names in `folder` (renames, removals) on the disk.
bool syncFolder(const QString& folder);
// Opens `path` for reading without following a link or blocking on it, and returns its
// handle, or -1 with errno: ENOENT, ELOOP or ENOTDIR where no file is there to read.
int openToRead(const QString& path);
// Reads `size` bytes at `offset` of the open file `handle` (named `path`): what a backup
// reads of an earlier volume before it replaces it. False on a read error or a short read.
bool readAt(int handle, const QString& path, qint64 offset, char* buffer, qint64 size);

// Why a record that a stopped run left could not be read. Not a step.
enum class RecordRead { Read, Absent, NotRegular, TooLarge, Unreadable };
// The largest record read: a real one is a few KB.
inline constexpr qint64 kRecordLimit = 1024 * 1024;
// Reads the record file `path` whole into `bytes`, without blocking on it (a FIFO) and
// without following a link: anything that is not a regular file, or is larger than
// kRecordLimit, is refused before a byte of it is read.
RecordRead readRecordFile(const QString& path, QByteArray& bytes);

// A record grows only by whole lines, each one compact JSON object and '\n', exactly as
// lineOf() writes it. Its lines into `lines`; false when any piece is not one of the
// program's own, which makes the whole record foreign. The last, unterminated piece alone
// may be cut short by a stop: it is passed over when it is the start of a line of the
// record's writer, or begins as one (`openings`: how each of its lines begins). Not a step.
bool readRecordLines(const QByteArray& bytes, const QList<QByteArray>& openings,
                     QList<QJsonObject>& lines);
// Like readRecordLines, but a record of the earlier form whose last append came back zeroed
// or garbled (not only cut short) reads too: after its last whole line, anything but a
// further whole line is that append. `standing`: where the lines that stand end. False
// where no whole line stands, or a whole line follows what is not one.
bool readEarlierLines(const QByteArray& bytes, const QList<QByteArray>& openings,
                      QList<QJsonObject>& lines, qsizetype& standing);
// The length of `bytes` without a cut piece at its end: where the next line goes.
qsizetype wholeLinesLength(const QByteArray& bytes);
// How the program writes `object` as a line of a record.
QByteArray lineOf(const QJsonObject& object);
// The line of `object` with its own check beside: a digest of `salt` and the object's text,
// so that a line that came back from the disk torn, zeroed or with another file's bytes is
// known, and one of another record (another salt) is not taken for one of this.
QByteArray checkedLineOf(QJsonObject object, const QByteArray& salt);
// The object of a line checkedLineOf() wrote with `salt`, without its check; false when the
// line is not one (its check fails). `salt` empty: the salt is the line's own "run" value.
bool readCheckedLine(const QByteArray& line, const QByteArray& salt, QJsonObject& object);

// A record of checked lines: its first line holds, as "run", the salt all its lines are
// checked with, fresh for each record.
inline constexpr const char* kSaltKey = "run";
QByteArray newRecordSalt();
// Whether `bytes` are (or begin as) a record of checked lines rather than one of the
// earlier form, whose lines carry no check.
bool checkedForm(const QByteArray& bytes);
// What reading a record of checked lines found: its lines; or its first line fails its
// check (cut short, or not a record of checked lines at all: the caller knows how long its
// first append was); or a line that was on the disk fails its check.
enum class CheckedRecord { Read, FirstCut, Damaged };
struct CheckedLines {
    // The lines that stand, their checks and the salt taken off; the first line first.
    QList<QJsonObject> lines;
    QByteArray salt;
    // Where the lines that stand end: where the next line goes.
    qsizetype standing = 0;
};
// Each append of such a record is on the disk before the next is written, so only the last
// can have come back cut, zeroed or garbled: from the first line that fails its check on,
// every line is dropped. A line that passes after one that failed was written after the
// failed one was on the disk (the record is damaged), unless `sameAppend` says it is of the
// kind that shares one append with the lines before it. Not a step.
CheckedRecord readCheckedRecord(const QByteArray& bytes,
                                const std::function<bool(const QJsonObject&)>& sameAppend,
                                CheckedLines& read);

// What a record file a stopped run left holds, by the one rule every record follows:
// Checked: lines of this build (see readCheckedRecord); Earlier: lines of the earlier
// builds, without checks, each exactly as lineOf() writes it; Empty: nothing was noted yet
// (the first line, of `firstLength` bytes as this build writes it, came back cut, zeroed or
// with another file's bytes); Foreign: no record of the program's; Damaged: one of its
// own whose line that was on the disk fails its check. In either form, what follows the
// last whole line is the append a power cut stopped, whatever came back of it (cut,
// zeroed, garbled), as long as no whole line follows it; in the earlier form only where
// its writer put each append on the disk before the next (`earlierSynced`), else a tail
// that is no line's start makes it foreign. `openings`: how each line of the earlier form
// begins. Not a step.
enum class RecordForm { Checked, Earlier, Empty, Foreign, Damaged };
RecordForm readRecord(const QByteArray& bytes, qsizetype firstLength,
                      const std::function<bool(const QJsonObject&)>& sameAppend,
                      const QList<QByteArray>& openings, bool earlierSynced, CheckedLines& read);

} // namespace filesteps
