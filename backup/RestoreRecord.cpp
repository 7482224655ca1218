#include "backup/RestoreRecord.h"

#include "backup/FileSteps.h"
#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace
{

const QLatin1String kStagedMark(".savrel-new-");
const QLatin1String kAsideMark(".savrel-old-");
// The journals a restore moves aside with their database.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};
// The random part freeName() gives a name: base 36 of a number below 0x1000000.
constexpr quint32 kRandomRange = 0x1000000u;

using filesteps::present;

bool removeIfPresent(const QString& path)
{
    return !present(path) || filesteps::removeFile(path);
}

QString freeName(const QString& base, QLatin1String mark)
{
    for (;;) {
        const QString name =
            base + mark +
            QString::number(QRandomGenerator::global()->generate() % kRandomRange, 36);
        if (!present(name)) {
            return name;
        }
    }
}

// Whether `name` is `base` with `mark` and a random part exactly as freeName() makes it.
bool hasForm(const QString& name, const QString& base, QLatin1String mark)
{
    if (base.isEmpty() || !name.startsWith(base + mark)) {
        return false;
    }
    const QString random = name.mid(base.size() + mark.size());
    if (random.isEmpty() || random.size() > 5 || (random.size() > 1 && random.at(0) == u'0')) {
        return false;
    }
    for (const QChar c : random) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))) {
            return false;
        }
    }
    bool ok = false;
    return random.toUInt(&ok, 36) < kRandomRange && ok;
}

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

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

// The restored bytes at the target's name: it had no file, or its old file is aside.
bool mayHoldRestored(const RestoreTarget& target)
{
    return target.aside.isEmpty() ? !present(target.staged) && present(target.target)
                                  : present(target.aside);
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

// Last target first: its restored file goes before its journals come back, so that no
// journal ever lies beside a file that is not its own; then the old file takes its name.
// Each step looks at what is there, so an undo stopped half-way can be run again.
bool undoTargets(const std::vector<RestoreTarget>& targets)
{
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        const bool aside = !t->aside.isEmpty() && present(t->aside);
        if (mayHoldRestored(*t) && !removeIfPresent(t->target)) {
            return false;
        }
        // Journals come back only with their own file, never beside a restored one whose
        // old file is gone (a record that lost its last line).
        const bool oldComesBack = t->aside.isEmpty() || aside;
        for (auto c = t->companions.rbegin(); c != t->companions.rend() && oldComesBack; ++c) {
            if (present(c->aside) && !filesteps::renameFile(c->aside, c->live)) {
                return false;
            }
        }
        if (aside && !filesteps::renameFile(t->aside, t->target)) {
            return false;
        }
        if (!removeIfPresent(t->staged)) {
            return false;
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

bool removeAsides(const std::vector<RestoreTarget>& targets)
{
    bool removed = true;
    for (const RestoreTarget& t : targets) {
        if (!t.aside.isEmpty()) {
            removed = removeIfPresent(t.aside) && removed;
        }
        for (const RestoreTarget::Moved& c : t.companions) {
            removed = removeIfPresent(c.aside) && removed;
        }
    }
    return removed;
}

bool removeTemporaries(const QStringList& staged)
{
    for (const QString& path : staged) {
        if (!removeIfPresent(path)) {
            return false;
        }
    }
    return true;
}

// Deepest first, each only when empty; `keep` (the record's own folder) is left for last.
void removeFolders(const QStringList& folders, const QString& keep = QString())
{
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (*folder != keep) {
            QDir().rmdir(*folder);
        }
    }
}

// The folders whose names an undo changed, so that the changes are on the disk.
bool syncFolders(const QString& recordFolder, const std::vector<RestoreTarget>& targets,
                 const QStringList& staged, const QStringList& folders)
{
    QStringList touched{recordFolder};
    for (const RestoreTarget& t : targets) {
        touched.append(parentOf(t.target));
    }
    for (const QString& path : staged + folders) {
        touched.append(parentOf(path));
    }
    touched.removeDuplicates();
    for (const QString& folder : std::as_const(touched)) {
        if (QFileInfo(folder).isDir() && !filesteps::syncFolder(folder)) {
            return false;
        }
    }
    return true;
}

using filesteps::lineOf;

QJsonObject targetLine(const RestoreTarget& target)
{
    QJsonArray companions;
    for (const RestoreTarget::Moved& c : target.companions) {
        companions.append(QJsonArray{c.live, c.aside});
    }
    return QJsonObject{{QStringLiteral("target"), target.target},
                       {QStringLiteral("new"), target.staged},
                       {QStringLiteral("old"), target.aside},
                       {QStringLiteral("companions"), companions}};
}

const QJsonObject kPlanned{{QStringLiteral("planned"), true}};
const QJsonObject kDone{{QStringLiteral("done"), true}};
const QJsonObject kFailed{{QStringLiteral("failed"), true}};
// The lines of the earlier build's records, which carry no check.
const QByteArray kPlannedLine = lineOf(kPlanned);
const QByteArray kDoneLine = lineOf(kDone);
const QByteArray kFailedLine = lineOf(kFailed);

// The line of `object` in a record checked with `salt`; the earlier form without one.
QByteArray recordLine(const QJsonObject& object, const QByteArray& salt)
{
    return salt.isEmpty() ? lineOf(object) : filesteps::checkedLineOf(object, salt);
}

// A record's first line: its salt alone, on the disk before anything is noted.
QByteArray firstLine(const QByteArray& salt)
{
    return filesteps::checkedLineOf(
        QJsonObject{{QLatin1String(filesteps::kSaltKey), QString::fromLatin1(salt)}}, salt);
}

qsizetype firstLineLength()
{
    return firstLine(QByteArray(16, '0')).size();
}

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

// A record of this build: the lines that stand. Each line is on the disk before the next is
// written (a note before what it names is made, the plan before the first rename), so no
// line shares its append with another. A record cut in its first line is one in which
// nothing was noted yet.
Parsed parseChecked(const QByteArray& bytes, Recorded& recorded)
{
    filesteps::CheckedLines read;
    switch (filesteps::readCheckedRecord(
        bytes,
        [](const QJsonObject&) { return false; },
        read)) {
    case filesteps::CheckedRecord::FirstCut:
        return bytes.size() <= firstLineLength() ? Parsed::Read
                                                                           : Parsed::Damaged;
    case filesteps::CheckedRecord::Damaged:
        return Parsed::Damaged;
    case filesteps::CheckedRecord::Read:
        break;
    }
    // The first line holds the salt alone.
    if (!read.lines.first().isEmpty() || !readLines(read.lines.mid(1), recorded)) {
        return Parsed::Foreign;
    }
    recorded.salt = read.salt;
    recorded.standing = read.standing;
    return Parsed::Read;
}

// Every line one the restore writes, the last alone perhaps cut short. The earlier build's
// records, without checks, are read as they were; its settle said a planned restore over
// with '\n' and the done line, after whole lines or a cut one: that record is read as what
// it was, and done.
Parsed parseRecord(const QByteArray& bytes, Recorded& recorded)
{
    if (filesteps::checkedForm(bytes)) {
        return parseChecked(bytes, recorded);
    }
    QList<QJsonObject> lines;
    recorded.standing = filesteps::wholeLinesLength(bytes);
    if (filesteps::readRecordLines(bytes, kOpenings, lines)) {
        return readLines(lines, recorded) ? Parsed::Read : Parsed::Foreign;
    }
    const QByteArray mended = '\n' + kDoneLine;
    if (bytes.endsWith(mended) &&
        filesteps::readRecordLines(bytes.chopped(mended.size()), kOpenings, lines) &&
        readLines(lines, recorded) && recorded.planned) {
        recorded.done = true;
        return Parsed::Read;
    }
    // This build's first line, come back zeroed or with another file's bytes: nothing was
    // noted yet.
    const qsizetype first = firstLineLength();
    const bool zeroed = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    recorded = Recorded();
    return bytes.size() == first || (zeroed && bytes.size() < first) ? Parsed::Read
                                                                     : Parsed::Foreign;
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
    const Parsed parsed = read == filesteps::RecordRead::Read ? parseRecord(bytes, r)
                                                               : Parsed::Foreign;
    if (parsed == Parsed::Damaged) {
        return blockedBy(SettleResult::Block::Damaged, path);
    }
    if (parsed != Parsed::Read || !ownRecord(folder, r)) {
        return blockedBy(SettleResult::Block::Foreign, path);
    }
    const SettleResult failed = blockedBy(SettleResult::Block::Failed, path);
    if (!r.failed && (r.done || (r.planned && allInPlace(r.targets)))) {
        // Over before it could say so: said now, before anything old is removed.
        if (!r.done && !appendToRecord(path, r.standing, recordLine(kDone, r.salt))) {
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

namespace leftovers
{

QString stagedName(const QString& target)
{
    return freeName(target, kStagedMark);
}

QString asideName(const QString& live)
{
    return freeName(live, kAsideMark);
}

} // namespace leftovers

SettleResult RestoreRecord::settleLeftovers(const QString& folder)
{
    // A restore running there keeps what it has made: nothing is wrong.
    const RunLock lock(folder);
    if (lock.busy()) {
        return {};
    }
    return settleRecord(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

// The record of one folder and what it names.
struct RestoreRecord::Sheet {
    // Held from before the record is made; let go last.
    std::unique_ptr<RunLock> lock;
    QString folder;
    QString path;
    int handle = -1;
    QStringList staged;
    QStringList folders;
    std::vector<RestoreTarget> targets;
    bool failed = false;
    // Each line's check is made with it.
    QByteArray salt = filesteps::newRecordSalt();

    ~Sheet()
    {
        if (handle >= 0) {
            ::close(handle);
        }
    }

    bool append(const QByteArray& line)
    {
        if (handle < 0) {
            // A destination that is not there yet is made first and named first.
            const QStringList missing = filesteps::missingFolders(folder);
            for (const QString& made : missing) {
                if (!QDir().mkdir(made)) {
                    return false;
                }
            }
            lock = std::make_unique<RunLock>(folder);
            if (lock->busy()) {
                removeFolders(missing);
                return false;
            }
            path = QDir(folder).filePath(QLatin1String(kFileName));
            // Written straight to the file: a line written is a line the record holds, even
            // if the process stops. Never through a link, never over what is there.
            handle = ::open(QFile::encodeName(path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (handle < 0) {
                path.clear();
                removeFolders(missing);
                return false;
            }
            // The salt on the disk, and the record's name with it, before anything is noted.
            if (!write(firstLine(salt)) || !sync()) {
                return false;
            }
            for (const QString& made : missing) {
                if (!note(QJsonObject{{QStringLiteral("folder"), made}})) {
                    return false;
                }
                folders.append(made);
            }
        }
        return write(line);
    }

    bool append(const QJsonObject& object) { return append(recordLine(object, salt)); }

    // A note on the disk before what it names is made, so that a power cut never leaves a
    // file the record does not name.
    bool note(const QJsonObject& object)
    {
        return append(object) && filesteps::syncHandle(handle, path);
    }

    bool write(const QByteArray& line)
    {
        // A line written in part is taken back, so that the next one does not glue onto it.
        const off_t before = ::lseek(handle, 0, SEEK_END);
        if (::write(handle, line.constData(), size_t(line.size())) == line.size()) {
            return true;
        }
        if (before >= 0 && ::ftruncate(handle, before) == 0) {
            ::lseek(handle, before, SEEK_SET);
        }
        return false;
    }

    bool sync() { return filesteps::syncHandle(handle, path) && filesteps::syncFolder(folder); }

    bool undo()
    {
        if (!undoTargets(targets) || !removeTemporaries(staged)) {
            return false;
        }
        removeFolders(folders, folder);
        return syncFolders(folder, targets, staged, folders) && removeRecord();
    }

    bool drop()
    {
        if (!removeTemporaries(staged)) {
            return false;
        }
        removeFolders(folders, folder);
        return removeRecord();
    }

    bool finish()
    {
        // The folders made hold restored files now.
        return removeAsides(targets) && removeTemporaries(staged) && removeRecord();
    }

    // Last: the record's folder itself when the restore made it.
    bool removeRecord()
    {
        if (path.isEmpty()) {
            return true; // none was made
        }
        ::close(handle);
        handle = -1;
        if (!filesteps::removeFile(path)) {
            return false;
        }
        path.clear();
        if (folders.contains(folder)) {
            QDir().rmdir(folder);
        }
        return true;
    }
};

RestoreRecord::RestoreRecord(const QString& folder)
    : m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
}

RestoreRecord::~RestoreRecord() = default;

RestoreRecord::Sheet* RestoreRecord::sheetFor(const QString& path)
{
    QString folder = m_folder;
    if (folder.isEmpty()) {
        // Beside what it names: a folder the restore makes is named where it is made.
        const QString parent = QDir::cleanPath(parentOf(QFileInfo(path).absoluteFilePath()));
        for (const auto& sheet : m_sheets) {
            if (sheet->folders.contains(parent)) {
                return sheet.get();
            }
        }
        folder = parent;
    }
    for (const auto& sheet : m_sheets) {
        if (sheet->folder == folder) {
            return sheet.get();
        }
    }
    if (m_folder.isEmpty()) {
        // A folder not settled by the restore's start: settled now, before a record in it.
        const SettleResult settled = settleLeftovers(folder);
        if (!settled) {
            m_blocked = settled;
            return nullptr;
        }
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->folder = folder;
    m_sheets.push_back(std::move(sheet));
    return m_sheets.back().get();
}

bool RestoreRecord::noteStaged(const QString& path)
{
    Sheet* sheet = sheetFor(path);
    if (!sheet || !sheet->note(QJsonObject{{QStringLiteral("stage"), path}})) {
        return false;
    }
    sheet->staged.append(path);
    return true;
}

bool RestoreRecord::noteFolder(const QString& path)
{
    Sheet* sheet = sheetFor(path);
    if (!sheet || !sheet->note(QJsonObject{{QStringLiteral("folder"), path}})) {
        return false;
    }
    sheet->folders.append(path);
    return true;
}

bool RestoreRecord::notePlan(const std::vector<RestoreTarget>& targets)
{
    for (const RestoreTarget& target : targets) {
        Sheet* sheet = sheetFor(target.target);
        if (!sheet) {
            return false;
        }
        sheet->targets.push_back(target);
        if (!sheet->note(targetLine(target))) {
            return false;
        }
    }
    for (const auto& sheet : m_sheets) {
        if (!sheet->targets.empty() && (!sheet->append(kPlanned) || !sheet->sync())) {
            return false;
        }
    }
    return true;
}

bool RestoreRecord::noteDone(bool& undoable)
{
    undoable = true;
    // Each record's size before, so that a done line said where another failed is taken back.
    std::vector<std::pair<Sheet*, off_t>> said;
    const auto takeBack = [&] {
        for (const auto& [sheet, before] : said) {
            undoable = ::ftruncate(sheet->handle, before) == 0 && undoable;
        }
        return false;
    };
    for (const auto& sheet : m_sheets) {
        if (sheet->targets.empty()) {
            continue;
        }
        struct stat info;
        if (::fstat(sheet->handle, &info) != 0) {
            return takeBack();
        }
        said.emplace_back(sheet.get(), info.st_size);
        // A line cut short is no line; one not on the disk is unsaid again, or else the
        // restore can only be finished.
        if (!sheet->append(kDone) || !filesteps::syncHandle(sheet->handle, sheet->path)) {
            return takeBack();
        }
    }
    return true;
}

bool RestoreRecord::noteFailed()
{
    bool noted = true;
    for (const auto& sheet : m_sheets) {
        if (sheet->targets.empty()) {
            continue;
        }
        // Said even where the sync fails: a later start that reads it undoes.
        const bool written = sheet->append(kFailed);
        sheet->failed = written;
        noted = written && filesteps::syncHandle(sheet->handle, sheet->path) && noted;
    }
    return noted;
}

QStringList RestoreRecord::madeFolders() const
{
    QStringList folders;
    for (const auto& sheet : m_sheets) {
        folders += sheet->folders;
    }
    return folders;
}

bool RestoreRecord::undo()
{
    bool undone = true;
    for (auto sheet = m_sheets.rbegin(); sheet != m_sheets.rend(); ++sheet) {
        undone = (*sheet)->undo() && undone;
    }
    return undone;
}

bool RestoreRecord::finish()
{
    bool finished = true;
    for (const auto& sheet : m_sheets) {
        finished = sheet->finish() && finished;
    }
    return finished;
}

bool RestoreRecord::drop()
{
    bool dropped = true;
    for (auto sheet = m_sheets.rbegin(); sheet != m_sheets.rend(); ++sheet) {
        dropped = (*sheet)->drop() && dropped;
    }
    return dropped;
}
