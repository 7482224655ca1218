#include "backup/RestoreSettle.h"

#include "backup/FileSteps.h"
#include "backup/RestoreSteps.h"
#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace
{

using filesteps::present;
using namespace restoresteps;

// `path` names something inside `folder` (absolute, clean, a folder not a link), reached
// without passing through a link or anything but a folder.
bool insideWithoutLinks(const QString& folder, const QString& path)
{
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path) {
        return false;
    }
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix) || path.size() == prefix.size()) {
        return false;
    }
    const QStringList parts = path.mid(prefix.size()).split(u'/');
    QString at = prefix.chopped(1);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        at += u'/' + parts[i];
        struct stat info;
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0) {
            return errno == ENOENT; // nothing further is there to act on
        }
        if (!S_ISDIR(info.st_mode)) {
            return false;
        }
    }
    return true;
}

// Every target holds its restored file and everything moved aside is still there.
bool allInPlace(const std::vector<RestoreTarget>& targets)
{
    for (const RestoreTarget& t : targets) {
        if (present(t.staged) || !present(t.target) || (!t.aside.isEmpty() && !present(t.aside))) {
            return false;
        }
        for (const RestoreTarget::Moved& c : t.companions) {
            if (!present(c.aside)) {
                return false;
            }
        }
    }
    return true;
}

// The one aside of `live` in its folder, of the exact form; empty when none or several.
QString soleAside(const QString& live)
{
    const QFileInfo info(live);
    const QDir folder = info.dir();
    const QStringList names = folder.entryList({info.fileName() + kAsideMark + u'*'},
                                               QDir::AllEntries | QDir::Hidden | QDir::System);
    QString found;
    for (const QString& name : names) {
        if (hasForm(name, info.fileName(), kAsideMark)) {
            if (!found.isEmpty()) {
                return QString();
            }
            found = folder.filePath(name);
        }
    }
    return found;
}

// The database a journal's name belongs to; empty for any other name.
QString journalOwner(const QString& path)
{
    for (const char* suffix : kCompanionSuffixes) {
        if (path.endsWith(QLatin1String(suffix))) {
            return path.chopped(qsizetype(qstrlen(suffix)));
        }
    }
    return QString();
}

// A record cut before its plan cannot say what was moved: a target that is missing while
// an aside of it is there gets the aside back, and its journals with it. A journal goes
// back only with its own file, never beside one that may be the restored one.
bool putBackMissing(const QStringList& targets)
{
    for (const QString& target : targets) {
        const QString owner = journalOwner(target);
        if (present(target) ||
            (!owner.isEmpty() && (present(owner) || !soleAside(owner).isEmpty()))) {
            continue;
        }
        const QString aside = soleAside(target);
        if (aside.isEmpty()) {
            continue;
        }
        for (const char* suffix : kCompanionSuffixes) {
            const QString companion = target + QLatin1String(suffix);
            const QString companionAside = present(companion) ? QString() : soleAside(companion);
            if (!companionAside.isEmpty() && !filesteps::renameFile(companionAside, companion)) {
                return false;
            }
        }
        if (!filesteps::renameFile(aside, target)) {
            return false;
        }
    }
    return true;
}

// The lines of the earlier build's records, which carry no check.
const QByteArray kPlannedLine = filesteps::lineOf(plannedLine());
const QByteArray kDoneLine = filesteps::lineOf(doneLine());
const QByteArray kFailedLine = filesteps::lineOf(failedLine());

struct Recorded {
    QStringList staged;
    QStringList folders;
    std::vector<RestoreTarget> targets;
    bool planned = false;
    bool done = false;
    bool failed = false;
    // The salt of a record of checked lines; empty for one of the earlier form.
    QByteArray salt;
    // Where the lines that stand end: where a line the settle says goes.
    qsizetype standing = 0;
};

bool stringField(const QJsonObject& line, const char* key, QString& value)
{
    const QJsonValue field = line.value(QLatin1String(key));
    if (!field.isString()) {
        return false;
    }
    value = field.toString();
    return true;
}

bool readTarget(const QJsonObject& line, RestoreTarget& target)
{
    if (line.size() != 4 || !stringField(line, "target", target.target) ||
        !stringField(line, "new", target.staged) || !stringField(line, "old", target.aside) ||
        !line.value(QLatin1String("companions")).isArray()) {
        return false;
    }
    for (const QJsonValue c : line.value(QLatin1String("companions")).toArray()) {
        const QJsonArray pair = c.toArray();
        if (pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString()) {
            return false;
        }
        target.companions.push_back({pair.at(0).toString(), pair.at(1).toString()});
    }
    return true;
}

// How each line the restore writes begins, for a last line cut short by a stop.
const QList<QByteArray> kOpenings{
    "{\"companions\":", "{\"stage\":", "{\"folder\":", kPlannedLine, kDoneLine, kFailedLine};

bool readLines(const QList<QJsonObject>& lines, Recorded& recorded)
{
    for (const QJsonObject& line : lines) {
        QString path;
        if (line.contains(QLatin1String("target"))) {
            RestoreTarget target;
            if (!readTarget(line, target)) {
                return false;
            }
            recorded.targets.push_back(target);
        } else if (line.size() != 1) {
            return false;
        } else if (stringField(line, "stage", path)) {
            recorded.staged.append(path);
        } else if (stringField(line, "folder", path)) {
            recorded.folders.append(path);
        } else if (line.value(QLatin1String("planned")) == QJsonValue(true)) {
            recorded.planned = true;
        } else if (line.value(QLatin1String("done")) == QJsonValue(true)) {
            recorded.done = true;
        } else if (line.value(QLatin1String("failed")) == QJsonValue(true)) {
            recorded.failed = true;
        } else {
            return false;
        }
    }
    return true;
}

enum class Parsed { Read, Foreign, Damaged };

// Every line one the restore writes, the last alone perhaps cut short. Each line of this
// build's records is on the disk before the next is written (a note before what it names is
// made, the plan before the first rename), so no line shares its append with another. The
// earlier build's records, without checks, are read as they were; its settle said a planned
// restore over with '\n' and the done line, after whole lines or a cut one: that record is
// read as what it was, and done.
Parsed parseRecord(const QByteArray& bytes, Recorded& recorded)
{
    filesteps::CheckedLines read;
    switch (filesteps::readRecord(
        bytes, firstLineLength(), [](const QJsonObject&) { return false; }, kOpenings, false,
        read)) {
    case filesteps::RecordForm::Checked:
        // The first line holds the salt alone.
        if (!read.lines.first().isEmpty() || !readLines(read.lines.mid(1), recorded)) {
            return Parsed::Foreign;
        }
        recorded.salt = read.salt;
        recorded.standing = read.standing;
        return Parsed::Read;
    case filesteps::RecordForm::Earlier:
        recorded.standing = read.standing;
        return readLines(read.lines, recorded) ? Parsed::Read : Parsed::Foreign;
    case filesteps::RecordForm::Empty:
        return Parsed::Read;
    case filesteps::RecordForm::Damaged:
        return Parsed::Damaged;
    case filesteps::RecordForm::Foreign:
        break;
    }
    QList<QJsonObject> lines;
    const QByteArray mended = '\n' + kDoneLine;
    if (bytes.endsWith(mended) &&
        filesteps::readRecordLines(bytes.chopped(mended.size()), kOpenings, lines) &&
        readLines(lines, recorded) && recorded.planned) {
        recorded.done = true;
        return Parsed::Read;
    }
    return Parsed::Foreign;
}

// The whole record before any of it is done: every path inside `folder` without a link on
// the way, each temporary and aside of its target's exact form, no name twice.
bool ownRecord(const QString& folder, const Recorded& r)
{
    QSet<QString> named;
    const auto fresh = [&](const QString& path) {
        if (named.contains(path) || !insideWithoutLinks(folder, path)) {
            return false;
        }
        named.insert(path);
        return true;
    };
    const auto stagedFormOf = [&](const QString& path) {
        const qsizetype mark = path.lastIndexOf(kStagedMark);
        return mark > 0 && hasForm(path, path.left(mark), kStagedMark) &&
               insideWithoutLinks(folder, path.left(mark));
    };
    for (const QString& path : r.folders) {
        // The record's own folder when the restore made it, or one inside it.
        if (path != folder && !insideWithoutLinks(folder, path)) {
            return false;
        }
    }
    for (const QString& path : r.staged) {
        if (!stagedFormOf(path) || !insideWithoutLinks(folder, path)) {
            return false;
        }
    }
    const QString record = QDir(folder).filePath(QLatin1String(RestoreRecord::kFileName));
    named.insert(record);
    for (const RestoreTarget& t : r.targets) {
        if (!fresh(t.target) || !hasForm(t.staged, t.target, kStagedMark) ||
            !r.staged.contains(t.staged) || !fresh(t.staged)) {
            return false;
        }
        if (!t.aside.isEmpty() && (!hasForm(t.aside, t.target, kAsideMark) || !fresh(t.aside))) {
            return false;
        }
        for (const RestoreTarget::Moved& c : t.companions) {
            const bool companion = std::any_of(
                std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                [&](const char* suffix) { return c.live == t.target + QLatin1String(suffix); });
            if (!companion || !fresh(c.live) || !hasForm(c.aside, c.live, kAsideMark) ||
                !fresh(c.aside)) {
                return false;
            }
        }
    }
    return true;
}

// Appends a line to the record at `path` only while it is a regular file, never through a
// link: after its first `whole` bytes, so that a piece cut short by a stop is dropped
// rather than glued onto.
bool appendToRecord(const QString& path, qsizetype whole, const QByteArray& line)
{
    const int handle = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        return false;
    }
    struct stat info;
    bool written =
        ::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_size == whole || (info.st_size > whole && ::ftruncate(handle, whole) == 0)) &&
        ::write(handle, line.constData(), size_t(line.size())) == line.size();
    written = written && filesteps::syncHandle(handle, path);
    ::close(handle);
    return written;
}

// Whether the files show a step the record of this build does not say was taken: a line
// that was on the disk came back failing its check, and was taken for the append a power
// cut stopped. Each note is on the disk before its step, so: names changed before the plan
// was said whole (an old file with a second name, a restored file gone from where it was
// staged), or the old files' removal begun before the restore was said over or failed.
bool stepsBeyondTheRecord(const Recorded& r)
{
    if (!r.planned) {
        return std::any_of(r.targets.begin(), r.targets.end(), [](const RestoreTarget& t) {
            return (!t.aside.isEmpty() && present(t.aside)) || !present(t.staged);
        });
    }
    if (r.done || r.failed) {
        return false;
    }
    return std::any_of(r.targets.begin(), r.targets.end(), [](const RestoreTarget& t) {
        return !t.aside.isEmpty() && !present(t.aside) && present(t.target) && !present(t.staged);
    });
}

SettleResult blockedBy(SettleResult::Block block, const QString& path)
{
    SettleResult result;
    result.block = block;
    result.path = path;
    return result;
}

// Finishes the restore the record tells of when every target holds its restored file and
// it was not reported failed, and undoes it otherwise. The record names absolute paths.
SettleResult settleRecord(const QString& folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(RestoreRecord::kFileName));
    QByteArray bytes;
    const filesteps::RecordRead read = filesteps::readRecordFile(path, bytes);
    if (read == filesteps::RecordRead::Absent) {
        return {};
    }
    Recorded r;
    const Parsed parsed =
        read == filesteps::RecordRead::Read ? parseRecord(bytes, r) : Parsed::Foreign;
    if (parsed == Parsed::Damaged) {
        return blockedBy(SettleResult::Block::Damaged, path);
    }
    if (parsed != Parsed::Read || !ownRecord(folder, r)) {
        return blockedBy(SettleResult::Block::Foreign, path);
    }
    if (!r.salt.isEmpty() && stepsBeyondTheRecord(r)) {
        return blockedBy(SettleResult::Block::Damaged, path);
    }
    const SettleResult failed = blockedBy(SettleResult::Block::Failed, path);
    if (!r.failed && (r.done || (r.planned && allInPlace(r.targets)))) {
        // Over before it could say so: said now, before anything old is removed.
        if (!r.done && !appendToRecord(path, r.standing, recordLine(doneLine(), r.salt))) {
            return failed;
        }
        // The folders made hold restored files now.
        if (!removeAsides(r.targets) || !removeTemporaries(r.staged) ||
            !filesteps::removeFile(path)) {
            return failed;
        }
        return {};
    }
    QStringList named;
    for (const RestoreTarget& t : r.targets) {
        named.append(t.target);
    }
    for (const QString& staged : std::as_const(r.staged)) {
        named.append(staged.left(staged.lastIndexOf(kStagedMark)));
    }
    if (!r.planned) {
        // Cut before it could name them: the asides of this program's form in the folder.
        const QDir dir(folder);
        const QStringList names = dir.entryList({u'*' + kAsideMark + u'*'},
                                                QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            const QString live = name.left(name.lastIndexOf(kAsideMark));
            if (hasForm(name, live, kAsideMark)) {
                named.append(dir.filePath(live));
            }
        }
    }
    named.removeDuplicates();
    // A planned restore of this build is said failed before the undo begins, so that an undo
    // stopped half-way is never taken for a finish begun (see stepsBeyondTheRecord).
    if (r.planned && !r.failed && !r.salt.isEmpty() &&
        !appendToRecord(path, r.standing, recordLine(failedLine(), r.salt))) {
        return failed;
    }
    if (!(r.planned ? undoTargets(r.targets) : putBackMissing(named)) ||
        !removeTemporaries(r.staged)) {
        return failed;
    }
    removeFolders(r.folders, folder);
    if (!syncFolders(folder, r.targets, r.staged, r.folders) || !filesteps::removeFile(path)) {
        return failed;
    }
    if (r.folders.contains(folder)) {
        QDir().rmdir(folder);
    }
    return {};
}

} // namespace

namespace restoresettle
{

SettleResult settleLeftovers(const QString& folder)
{
    // A restore running there keeps what it has made: nothing is wrong.
    const RunLock lock(folder);
    if (lock.busy()) {
        return {};
    }
    return settleRecord(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

} // namespace restoresettle
