/*
 * File steps of the backup, each passed first through allowed(): an installed hook may refuse a
 * step, and a folder held through HeldFolder must still be the same device and inode under its
 * name before a step acts in it. Creation inside a held folder goes through the folder's handle.
 * Record files are read up to a size limit and parsed as newline-ended JSON lines, either plain
 * lines exactly as lineOf() writes them or checked lines carrying a CRC-32 over a salt and the
 * object. readRecord() tells an empty, earlier, checked, damaged or foreign record apart.
 */
#include "backup/FileSteps.h"

#include "disk/FolderSync.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

namespace filesteps
{

namespace
{

Hook& hook()
{
    // An empty Hook means no step is refused by it.
    static Hook installed;
    return installed;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The folders held (HeldFolder), by their clean absolute paths: the handle each was opened
// as, and the file system and inode it was.
struct Held {
    int handle = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

std::mutex& heldLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, Held>& heldFolders()
{
    // Shared by every thread, only under heldLock().
    static QHash<QString, Held> folders;
    return folders;
}

bool anyHeld()
{
    const std::lock_guard<std::mutex> guard(heldLock());
    // Lets allowed() skip cleaning a path when no folder is held.
    return !heldFolders().isEmpty();
}

QString cleanFolder(const QString& folder)
{
    // Keys are clean absolute paths, so a relative name or one with "." or ".." finds the same
    // entry.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The folder held under the name `folder`, if one is.
std::optional<Held> heldAt(const QString& folder)
{
    const std::lock_guard<std::mutex> guard(heldLock());
    if (heldFolders().isEmpty()) {
        return std::nullopt;
    }
    const auto at = heldFolders().constFind(cleanFolder(folder));
    if (at == heldFolders().constEnd()) {
        return std::nullopt;
    }
    return at.value();
}

// Whether the name `folder` still names the held folder `held`.
bool stillThere(const QString& folder, const Held& held)
{
    struct stat info;
    // stat follows a link at the name; only the same device and inode count as the folder opened.
    return ::stat(native(folder).constData(), &info) == 0 && info.st_dev == held.device &&
           info.st_ino == held.inode;
}

// The folder a step on `path` acts in.
QString folderOf(Step step, const QString& path)
{
    // A folder sync acts on the folder itself, every other step in the folder holding the path.
    return step == Step::SyncFolder ? path : QFileInfo(path).absolutePath();
}

bool allowed(Step step, const QString& path)
{
    if (hook()) {
        // Cleared so an errno the hook sets is kept; a refusal with none set reports EIO.
        errno = 0;
        if (!hook()(step, path)) {
            if (errno == 0) {
                errno = EIO;
            }
            return false;
        }
    }
    if (!anyHeld()) {
        return true;
    }
    const QString folder = folderOf(step, path);
    // Only held folders are checked; a name that now leads elsewhere fails with ENODEV.
    if (const std::optional<Held> held = heldAt(folder); held && !stillThere(folder, *held)) {
        errno = ENODEV;
        return false;
    }
    return true;
}

} // namespace

void setHook(Hook installed)
{
    hook() = std::move(installed);
}

HeldFolder::HeldFolder(const QString& folder) : m_folder(cleanFolder(folder))
{
    // O_DIRECTORY fails on anything but a folder; a handle of -1 registers nothing and the
    // destructor then does nothing.
    m_handle = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (m_handle >= 0 && ::fstat(m_handle, &info) != 0) {
        ::close(m_handle);
        m_handle = -1;
    }
    if (m_handle < 0) {
        return;
    }
    const std::lock_guard<std::mutex> guard(heldLock());
    // An outer HeldFolder for the same folder keeps its entry and this one holds nothing.
    if (heldFolders().contains(m_folder)) {
        ::close(m_handle); // held already, by an outer run
        m_handle = -1;
        return;
    }
    heldFolders().insert(m_folder, Held{m_handle, info.st_dev, info.st_ino});
}

HeldFolder::~HeldFolder()
{
    if (m_handle < 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(heldLock());
        // The entry goes under the lock before the handle is closed.
        heldFolders().remove(m_folder);
    }
    ::close(m_handle);
}

bool present(const QString& path)
{
    struct stat info;
    // lstat: a link counts as present, even one pointing nowhere.
    return ::lstat(native(path).constData(), &info) == 0;
}

quint64 fileAt(const QString& path)
{
    struct stat info;
    // 0 for nothing there; holdsFile() refuses 0.
    return ::lstat(native(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

bool regularAt(const QString& path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool holdsFile(const QString& path, quint64 file)
{
    struct stat info;
    // True only for a regular file with that same inode.
    return file != 0 && ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           quint64(info.st_ino) == file;
}

QStringList missingFolders(const QString& folder)
{
    QStringList missing;
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Walks up while nothing is there, prepending, so the outermost missing folder comes first:
    // with "/a" there, "/a/b/c" gives "/a/b", "/a/b/c"; at the root the parent is itself and the
    // walk stops.
    while (!present(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at) {
            break;
        }
        at = parent;
    }
    return missing;
}

bool renameFile(const QString& from, const QString& to)
{
    // Checked against the destination's folder; rename replaces a file already at `to`.
    return allowed(Step::Rename, to) &&
           std::rename(native(from).constData(), native(to).constData()) == 0;
}

bool linkFile(const QString& from, const QString& to)
{
    return allowed(Step::Link, to) &&
           ::linkat(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), 0) == 0;
}

bool cannotLink(int error)
{
    // Errors where the file system cannot make this link, apart from other failures.
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV ||
           error == EMLINK;
}

bool sameFile(const QString& one, const QString& other)
{
    struct stat a;
    struct stat b;
    return ::lstat(native(one).constData(), &a) == 0 &&
           ::lstat(native(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool exchangeFiles(const QString& from, const QString& to)
{
    // RENAME_EXCHANGE swaps the two names at once; both must exist.
    return allowed(Step::Exchange, to) && ::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD,
                                                      native(to).constData(), RENAME_EXCHANGE) == 0;
}

bool cannotExchange(int error)
{
    // Errors where the kernel or file system offers no exchange.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

int createFile(const QString& path)
{
    if (!allowed(Step::Create, path)) {
        return -1;
    }
    // O_EXCL fails when the name exists, O_NOFOLLOW when it is a link.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    const QString folder = folderOf(Step::Create, path);
    const std::optional<Held> held = heldAt(folder);
    if (!held) {
        return ::open(native(path).constData(), flags, 0666);
    }
    // Made in the folder that was checked, whatever the name shows now; and given up where
    // the name shows another folder after all: the next steps by name would not find it.
    const QByteArray name = native(QFileInfo(path).fileName());
    // Made through the held folder's handle, not by the name.
    const int handle = ::openat(held->handle, name.constData(), flags, 0666);
    // If the name now leads to another folder, the new file is unlinked through the handle and
    // creation fails with ENODEV.
    if (handle >= 0 && !stillThere(folder, *held)) {
        ::close(handle);
        ::unlinkat(held->handle, name.constData(), 0);
        errno = ENODEV;
        return -1;
    }
    return handle;
}

bool writeAll(int handle, const QString& path, const char* bytes, qint64 size)
{
    if (!allowed(Step::Write, path)) {
        return false;
    }
    for (qint64 at = 0; at < size;) {
        // write() may put fewer bytes than asked; the loop goes on from where it stopped.
        const ssize_t put = ::write(handle, bytes + at, size_t(size - at));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                // Nothing written without an error is reported as a full disk.
                errno = ENOSPC;
            }
            return false;
        }
        at += put;
    }
    return true;
}

bool removeFile(const QString& path)
{
    if (!allowed(Step::Remove, path)) {
        return false;
    }
    // A name already gone counts as removed.
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

bool syncFile(const QString& path)
{
    if (!allowed(Step::OpenForSync, path)) {
        return false;
    }
    // Opened only to fsync it.
    const int handle = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    const bool synced = syncHandle(handle, path);
    ::close(handle);
    return synced;
}

bool syncHandle(int handle, const QString& path)
{
    return allowed(Step::Sync, path) && ::fsync(handle) == 0;
}

bool syncFolder(const QString& folder)
{
    if (!allowed(Step::SyncFolder, folder)) {
        return false;
    }
    // SyncFolder returns an error number, 0 on success; it is passed on through errno.
    const int error = SyncFolder(native(folder).constData());
    errno = error;
    return error == 0;
}

int openToRead(const QString& path)
{
    if (!allowed(Step::Read, path)) {
        return -1;
    }
    // O_NONBLOCK keeps the open of a pipe from waiting; O_NOFOLLOW refuses a link with ELOOP.
    return ::open(native(path).constData(),
                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool readAt(int handle, const QString& path, qint64 offset, char* buffer, qint64 size)
{
    if (!allowed(Step::Read, path)) {
        return false;
    }
    qint64 filled = 0;
    while (filled < size) {
        const ssize_t got =
            ::pread(handle, buffer + filled, size_t(size - filled), offset + filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // 0 means the file ended before `size` bytes.
            return false;
        }
        filled += got;
    }
    return true;
}

RecordRead readRecordFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const int handle =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        if (errno == ENOENT) {
            return RecordRead::Absent;
        }
        // O_NOFOLLOW refuses a link with ELOOP, whatever it points at.
        return errno == ELOOP ? RecordRead::NotRegular : RecordRead::Unreadable;
    }
    RecordRead result = RecordRead::Read;
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        result = RecordRead::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = RecordRead::NotRegular;
    } else if (info.st_size > kRecordLimit) {
        result = RecordRead::TooLarge;
    } else {
        // One byte past the limit tells a file that grew since the look at its size.
        bytes.resize(kRecordLimit + 1);
        qint64 filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(handle, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result = RecordRead::Unreadable;
                break;
            }
            if (got == 0) {
                break;
            }
            filled += got;
        }
        if (result == RecordRead::Read && filled > kRecordLimit) {
            result = RecordRead::TooLarge;
        }
        // Nothing is handed back unless the read succeeded.
        bytes.resize(result == RecordRead::Read ? filled : 0);
    }
    ::close(handle);
    return result;
}

QByteArray lineOf(const QJsonObject& object)
{
    // The exact bytes every reader here compares a line against.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

namespace
{

const QLatin1String kCheckKey("check");

QByteArray checkOf(const QJsonObject& object, const QByteArray& salt)
{
    // The CRC covers the salt followed by the compact object without its check, as 8 hex digits.
    const QByteArray text = salt + QJsonDocument(object).toJson(QJsonDocument::Compact);
    const uLong crc = ::crc32(::crc32(0, nullptr, 0),
                              reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size()));
    return QByteArray::number(qulonglong(crc), 16).rightJustified(8, '0');
}

} // namespace

QByteArray checkedLineOf(QJsonObject object, const QByteArray& salt)
{
    const QByteArray check = checkOf(object, salt);
    // QJsonObject keeps its keys sorted, so "check" leads a line when every other key sorts after
    // it, the form checkedForm() looks for.
    object.insert(kCheckKey, QString::fromLatin1(check));
    return lineOf(object);
}

bool readCheckedLine(const QByteArray& line, const QByteArray& salt, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Only the exact bytes lineOf() writes pass: other spacing, key order or a second value fail.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        lineOf(document.object()) != line + '\n') {
        return false;
    }
    object = document.object();
    const QJsonValue check = object.take(kCheckKey);
    // With no salt given, the object's own "run" value is the key; an empty key refuses the line.
    const QByteArray key =
        salt.isEmpty() ? object.value(QLatin1String("run")).toString().toLatin1() : salt;
    return check.isString() && !key.isEmpty() &&
           check.toString().toLatin1() == checkOf(object, key);
}

QByteArray newRecordSalt()
{
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    // 8 random bytes as 16 hex digits, the form saltForm accepts.
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

bool checkedForm(const QByteArray& bytes)
{
    // How a checked line begins: its check comes first.
    static const QByteArray opening("{\"check\":\"");
    // The second test accepts a record cut inside its opening, e.g. the bytes {"ch.
    return bytes.startsWith(opening) || (!bytes.isEmpty() && opening.startsWith(bytes));
}

CheckedRecord readCheckedRecord(const QByteArray& bytes,
                                const std::function<bool(const QJsonObject&)>& sameAppend,
                                CheckedLines& read)
{
    static const QRegularExpression saltForm(QStringLiteral("^[0-9a-f]{16}$"));
    read = CheckedLines();
    QList<QByteArray> pieces = bytes.split('\n');
    // "a\nb" splits to "a", "b" and "a\n" to "a", "" (an empty last element), so the last element
    // is always what follows the last '\n'.
    pieces.removeLast(); // not ended by '\n': cut short, whatever it holds
    QJsonObject first;
    if (pieces.isEmpty() || !readCheckedLine(pieces[0], {}, first) ||
        !saltForm.match(first.value(QLatin1String(kSaltKey)).toString()).hasMatch()) {
        return CheckedRecord::FirstCut;
    }
    // Every later line must check with this salt and carry no salt of its own.
    read.salt = first.take(QLatin1String(kSaltKey)).toString().toLatin1();
    read.lines.append(first);
    // `standing` counts the bytes of the sound leading lines, each with its '\n'.
    read.standing = pieces[0].size() + 1;
    bool cut = false;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QJsonObject line;
        const bool sound =
            readCheckedLine(pieces[i], read.salt, line) && !line.contains(QLatin1String(kSaltKey));
        if (!cut) {
            if (sound) {
                read.lines.append(line);
                read.standing += pieces[i].size() + 1;
            }
            // From the first unsound line on nothing is kept; a later sound line is allowed only
            // where sameAppend accepts it, else the record is Damaged.
            cut = !sound;
        } else if (sound && !sameAppend(line)) {
            return CheckedRecord::Damaged;
        }
    }
    return CheckedRecord::Read;
}

namespace
{

// A piece of a record (without its '\n') exactly as lineOf() writes an object.
bool exactLine(const QByteArray& piece, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(piece, &error);
    // Anything but the exact bytes the program writes: an empty line, other spacing,
    // another order, a second object.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        lineOf(document.object()) != piece + '\n') {
        return false;
    }
    object = document.object();
    return true;
}

} // namespace

bool readEarlierLines(const QByteArray& bytes, const QList<QByteArray>& openings,
                      QList<QJsonObject>& lines, qsizetype& standing)
{
    if (readRecordLines(bytes, openings, lines)) {
        standing = wholeLinesLength(bytes);
        // Exact lines read: `standing` runs to the last '\n'. It still counts when no line was
        // read, but only if bytes is empty or has no '\n'.
        return !lines.isEmpty() || bytes.isEmpty() || standing == 0;
    }
    lines.clear();
    standing = 0;
    QList<QByteArray> pieces = bytes.split('\n');
    pieces.removeLast(); // not ended by '\n': part of the append cut short
    bool cut = false;
    for (const QByteArray& piece : std::as_const(pieces)) {
        QJsonObject line;
        const bool whole = exactLine(piece, line);
        // A whole line after a broken one is not a cut-short append.
        if (cut && whole) {
            return false; // a line written after one that is not
        }
        if (!cut && whole) {
            lines.append(line);
            standing += piece.size() + 1;
        }
        cut = cut || !whole;
    }
    return !lines.isEmpty();
}

RecordForm readRecord(const QByteArray& bytes, qsizetype firstLength,
                      const std::function<bool(const QJsonObject&)>& sameAppend,
                      const QList<QByteArray>& openings, bool earlierSynced, CheckedLines& read)
{
    read = CheckedLines();
    if (checkedForm(bytes)) {
        switch (readCheckedRecord(bytes, sameAppend, read)) {
        case CheckedRecord::FirstCut:
            // More than the first line is there only once the first was on the disk.
            return bytes.size() <= firstLength ? RecordForm::Empty : RecordForm::Damaged;
        case CheckedRecord::Damaged:
            return RecordForm::Damaged;
        case CheckedRecord::Read:
            return RecordForm::Checked;
        }
    }
    // With the earlier record synced, readEarlierLines() allows a broken tail of lines; otherwise
    // every line must be exact.
    if (earlierSynced ? readEarlierLines(bytes, openings, read.lines, read.standing)
                      : readRecordLines(bytes, openings, read.lines)) {
        if (!earlierSynced) {
            read.standing = wholeLinesLength(bytes);
        }
        return read.lines.isEmpty() ? RecordForm::Empty : RecordForm::Earlier;
    }
    read = CheckedLines();
    // This build's first line, come back zeroed or with another file's bytes: nothing was
    // noted yet.
    const bool zeroed = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    // With `firstLength` 100: any 100 bytes, or 60 zero bytes, give Empty; 60 other bytes give
    // Foreign.
    return bytes.size() == firstLength || (zeroed && bytes.size() < firstLength)
               ? RecordForm::Empty
               : RecordForm::Foreign;
}

qsizetype wholeLinesLength(const QByteArray& bytes)
{
    // No '\n' gives -1 + 1 = 0.
    return bytes.lastIndexOf('\n') + 1;
}

bool readRecordLines(const QByteArray& bytes, const QList<QByteArray>& openings,
                     QList<QJsonObject>& lines)
{
    lines.clear();
    const qsizetype whole = wholeLinesLength(bytes);
    const QByteArray tail = bytes.mid(whole);
    // A tail after the last '\n' passes only when it is the start of one of `openings` or begins
    // with one.
    if (!tail.isEmpty() && std::none_of(openings.begin(), openings.end(), [&](const QByteArray& o) {
            return o.startsWith(tail) || tail.startsWith(o);
        })) {
        return false;
    }
    qsizetype at = 0;
    while (at < whole) {
        const qsizetype end = bytes.indexOf('\n', at);
        const QByteArray line = bytes.mid(at, end - at);
        at = end + 1;
        QJsonObject object;
        // One line that is not exact fails the whole record.
        if (!exactLine(line, object)) {
            return false;
        }
        lines.append(object);
    }
    return true;
}

} // namespace filesteps
