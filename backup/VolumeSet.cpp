#include "backup/VolumeSet.h"

#include "backup/ArchiveFormat.h"
#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/RunLock.h"
#include "backup/VolumeNames.h"
#include "backup/VolumeTie.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace
{

const QLatin1String kPartMark(".savrel-part");
const QLatin1String kPreviousMark(".savrel-prev");
using volumenames::kLastVolume;

using filecontents::Contents;
using filecontents::contentsOf;
using filesteps::present;
using Plan = VolumeSet::Plan;
using Volume = VolumeSet::Volume;
using Content = VolumeSet::Content;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The file `path` names, without following a link: 0 when the name is not there.
quint64 fileAt(const QString& path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

bool regularAt(const QString& path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// `path` names the regular file `file`, and not another one that took the name since.
bool holds(const QString& path, quint64 file)
{
    struct stat info;
    return file != 0 && ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           quint64(info.st_ino) == file;
}

enum class HandsOn { Yes, No, Unknown };

// Whether the volume `path` ends with the record that hands on to volume `next`: then the
// volume of that number belongs to the same archive. Unknown when its end cannot be read:
// the volumes past it may be the archive's own.
HandsOn handsOnTo(const QString& path, int next)
{
    const QByteArray record = volumenames::handOn(next);
    QByteArray expected(4, '\0');
    qToLittleEndian<qint32>(qint32(record.size()), expected.data());
    expected += record;
    const int handle =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        // Nothing there, or a link (never one of the archive's volumes).
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? HandsOn::No
                                                                     : HandsOn::Unknown;
    }
    HandsOn hands = HandsOn::No;
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        hands = HandsOn::Unknown;
    } else if (S_ISREG(info.st_mode) && info.st_size >= expected.size()) {
        QByteArray tail(expected.size(), '\0');
        if (!filesteps::readAt(handle, path, info.st_size - tail.size(), tail.data(),
                               tail.size())) {
            hands = HandsOn::Unknown;
        } else if (tail == expected) {
            hands = HandsOn::Yes;
        }
    }
    ::close(handle);
    return hands;
}

// Last volume first, each step after a look at what is there, so that an undo stopped
// half-way can be run again: every earlier volume back under its name, every new one gone.
bool undoPlan(const QDir& folder, const Plan& plan)
{
    for (auto v = plan.volumes.rbegin(); v != plan.volumes.rend(); ++v) {
        const QString name = folder.filePath(v->name);
        const QString part = volumeset::partName(name);
        const QString previous = volumeset::previousName(name);
        QString old;
        if (holds(part, v->oldFile)) {
            old = part;
        } else if (holds(previous, v->oldFile)) {
            old = previous;
        }
        if (holds(name, v->newFile)) {
            if (!old.isEmpty()) {
                if (!filesteps::renameFile(old, name)) {
                    return false;
                }
            } else if (v->oldFile != 0 || !filesteps::removeFile(name)) {
                return false; // the earlier volume is gone: the new one is all there is
            }
        } else if (!old.isEmpty() && !present(name) && !filesteps::renameFile(old, name)) {
            return false;
        }
        if (holds(part, v->newFile) && !filesteps::removeFile(part)) {
            return false;
        }
    }
    // Only the parts known to be the new files went, above: once swapped, a part may hold
    // the earlier volume.
    return true;
}

// After the swap, by inodes: each name of each volume holds its new file, its earlier one
// or nothing. Else the files are not the ones the backup saw (a copied folder), and a part
// may hold the earlier volume: none may be taken, and none put back.
bool filesKnown(const QDir& folder, const Plan& plan)
{
    for (const QString& name : plan.parts) {
        const QString at = folder.filePath(name);
        const auto v = std::find_if(plan.volumes.begin(), plan.volumes.end(),
                                    [&](const Volume& volume) { return volume.name == name; });
        for (const QString& path : {at, volumeset::partName(at), volumeset::previousName(at)}) {
            if (present(path) && (v == plan.volumes.end() ||
                                  !(holds(path, v->newFile) || holds(path, v->oldFile)))) {
                return false;
            }
        }
    }
    return true;
}

// Every new volume is in: the earlier ones it replaced go, and the earlier further ones.
bool finishPlan(const QDir& folder, const Plan& plan)
{
    bool finished = true;
    for (const Volume& v : plan.volumes) {
        const QString name = folder.filePath(v.name);
        for (const QString& old : {volumeset::partName(name), volumeset::previousName(name)}) {
            if (holds(old, v.oldFile)) {
                finished = filesteps::removeFile(old) && finished;
            }
        }
    }
    for (const Volume& stale : plan.stale) {
        const QString name = folder.filePath(stale.name);
        if (holds(name, stale.oldFile)) {
            finished = filesteps::removeFile(name) && finished;
        }
    }
    return finished;
}

// What a name of one volume holds, told by its content.
// Unreadable: a file is there that could not be read, and may be the next time.
enum class Holds { Nothing, Old, New, Both, Other, Unreadable };

Holds holdsOf(Contents& contents, const QString& path, const Volume& v)
{
    if (!present(path)) {
        return Holds::Nothing;
    }
    const Content& content = contents.at(path);
    if (content.unreadable) {
        return Holds::Unreadable;
    }
    const bool old = content.known() && v.oldContent.known() && content == v.oldContent;
    const bool fresh = content.known() && content == v.newContent;
    return old && fresh ? Holds::Both : old ? Holds::Old : fresh ? Holds::New : Holds::Other;
}

// One volume's names and what each holds.
struct Look {
    QString name;
    QString part;
    QString previous;
    Holds atName;
    Holds atPart;
    Holds atPrevious;
};

// Damaged: the record is the program's own but does not say all it did (a line on the disk
// fails its check, or it ends before the swap that its files show began).
enum class Settled { Done, Failed, Unmatched, Damaged };

// Every name of every volume is looked at before a step: a file there that the record does
// not know (`inTheWay`), or an earlier volume to be put back that is nowhere, and nothing
// is done; nor where a file there cannot be read.
Settled lookAt(const QDir& folder, const Plan& plan, Contents& contents, std::vector<Look>& looks,
               QString& inTheWay)
{
    bool unreadable = false;
    for (const Volume& v : plan.volumes) {
        Look look;
        look.name = folder.filePath(v.name);
        look.part = volumeset::partName(look.name);
        look.previous = volumeset::previousName(look.name);
        look.atName = holdsOf(contents, look.name, v);
        look.atPart = holdsOf(contents, look.part, v);
        look.atPrevious = holdsOf(contents, look.previous, v);
        for (const auto& [path, holds] :
             {std::pair{look.name, look.atName}, std::pair{look.part, look.atPart},
              std::pair{look.previous, look.atPrevious}}) {
            if (holds == Holds::Other) {
                inTheWay = path;
                return Settled::Unmatched;
            }
            unreadable = unreadable || holds == Holds::Unreadable;
        }
        if (unreadable) {
            continue;
        }
        const auto isOld = [](Holds holds) { return holds == Holds::Old || holds == Holds::Both; };
        if (plan.in ? !(look.atName == Holds::New || look.atName == Holds::Both)
                    : v.oldFile != 0 && !isOld(look.atName) && !isOld(look.atPart) &&
                          !isOld(look.atPrevious)) {
            return Settled::Unmatched;
        }
        looks.push_back(look);
    }
    return unreadable ? Settled::Failed : Settled::Done;
}

// After the swaps began, by content: last volume first, every earlier volume back under its
// name, every new one gone. Each step after a look at what is there, so that an undo
// stopped half-way can be run again.
bool undoByContent(const Plan& plan, const std::vector<Look>& looks)
{
    for (size_t i = looks.size(); i-- > 0;) {
        const Look& look = looks[i];
        const bool hadOld = plan.volumes[i].oldFile != 0;
        const auto isOld = [](Holds holds) { return holds == Holds::Old || holds == Holds::Both; };
        QString old;
        if (hadOld && !isOld(look.atName)) {
            old = isOld(look.atPart) ? look.part : look.previous;
            if (!filesteps::renameFile(old, look.name)) {
                return false;
            }
        } else if (!hadOld && look.atName != Holds::Nothing && !filesteps::removeFile(look.name)) {
            return false;
        }
        // The rest holds the new volume, or a second copy of the earlier one now at its name.
        for (const auto& [path, holds] :
             {std::pair{look.part, look.atPart}, std::pair{look.previous, look.atPrevious}}) {
            if (path != old && holds != Holds::Nothing && !filesteps::removeFile(path)) {
                return false;
            }
        }
    }
    return true;
}

// Every new volume is in, at its name: the earlier ones beside it go, and the earlier
// further ones where they still hold what the record says.
bool finishByContent(const QDir& folder, const Plan& plan, Contents& contents,
                     const std::vector<Look>& looks)
{
    bool finished = true;
    for (const Look& look : looks) {
        for (const auto& [path, holds] :
             {std::pair{look.part, look.atPart}, std::pair{look.previous, look.atPrevious}}) {
            if (holds != Holds::Nothing) {
                finished = filesteps::removeFile(path) && finished;
            }
        }
    }
    for (const Volume& stale : plan.stale) {
        const QString name = folder.filePath(stale.name);
        if (!present(name)) {
            continue;
        }
        // One that cannot be read now may be the earlier volume: tried again next time.
        const Content& content = contents.at(name);
        if (content.unreadable) {
            finished = false;
        } else if (content == stale.oldContent) {
            finished = filesteps::removeFile(name) && finished;
        }
    }
    return finished;
}

enum class Ours { Yes, No, Unreadable };

// What a part's content tells of it alone: it cannot be read, it is no regular file, or it
// holds what a note said. Nothing where its bytes must be looked at.
std::optional<Ours> toldByContent(const Content& content, const std::vector<Content>& notes)
{
    if (content.unreadable) {
        return Ours::Unreadable;
    }
    if (!content.known()) {
        return Ours::No;
    }
    if (std::find(notes.begin(), notes.end(), content) != notes.end()) {
        return Ours::Yes;
    }
    return std::nullopt;
}

// Whether a part holds what the backup wrote there as far as it got, by what the record
// said it would hold (`notes`, in order; none in a record of the earlier forms, which said
// nothing of it but its name): a content said whole, or the last one said before a
// further piece and the start of that piece, which is then the start of a volume of this
// archive (`firstVolume`: its first) to the file's end.
Ours holdsWhatWasWritten(Contents& contents, const QString& part, const std::vector<Content>& notes,
                         bool firstVolume)
{
    const Content& content = contents.at(part);
    if (const std::optional<Ours> told = toldByContent(content, notes)) {
        return *told;
    }
    // Nothing at first, then each line says more: the last that the part holds all of.
    Content before = filecontents::WrittenContent().content();
    for (const Content& said : notes) {
        if (said.size <= content.size) {
            before = said;
        }
    }
    if (before.size > 0) {
        const Content start = filecontents::startOf(part, before.size);
        if (start.unreadable) {
            return Ours::Unreadable;
        }
        if (start != before) {
            return Ours::No;
        }
    }
    const int handle = filesteps::openToRead(part);
    if (handle < 0) {
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Ours::No : Ours::Unreadable;
    }
    const archiveformat::VolumeStart start = archiveformat::volumeStart(handle, part, firstVolume);
    ::close(handle);
    return start == archiveformat::VolumeStart::Yes  ? Ours::Yes
           : start == archiveformat::VolumeStart::No ? Ours::No
                                                     : Ours::Unreadable;
}

// Whether `path` ends as a volume written whole does: with the record that hands on to the
// next volume, or with the last segment's end and the archive's end record. A piece cut
// short never does (`Unknown`: it cannot be read).
HandsOn endsAsAWholeVolume(const QString& path)
{
    const int handle =
        ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        return HandsOn::Unknown;
    }
    HandsOn ends = HandsOn::No;
    struct stat info;
    const QByteArray handOnEnd = volumenames::handOn(2);
    const qint64 tailSize = 4 + handOnEnd.size();
    QByteArray tail(tailSize, '\0');
    if (::fstat(handle, &info) != 0) {
        ends = HandsOn::Unknown;
    } else if (info.st_size >= tailSize) {
        if (!filesteps::readAt(handle, path, info.st_size - tailSize, tail.data(), tailSize)) {
            ends = HandsOn::Unknown;
        } else if (tail.endsWith(QByteArray(8, '\0')) ||
                   (qFromLittleEndian<qint32>(tail.constData()) == handOnEnd.size() &&
                    volumenames::isHandOn(tail.mid(4)))) {
            ends = HandsOn::Yes;
        }
    }
    ::close(handle);
    return ends;
}

// Whether the part `part` of a record of this build is the backup's: each note comes before
// its piece, and the part is on the disk before the next note, so that it begins with what
// a note said, and holds no more than the next says (the piece being written when it
// stopped, whatever came back of it); or, before a note said more than nothing was on the
// disk, with no more than the first piece.
Ours holdsWhatWasNoted(Contents& contents, const QString& part, const std::vector<Content>& notes,
                       bool firstVolume)
{
    const Content& content = contents.at(part);
    if (const std::optional<Ours> told = toldByContent(content, notes)) {
        return *told;
    }
    bool torn = false;
    size_t j = notes.size();
    while (j-- > 1 && !torn) {
        if (notes[j].size == 0 || notes[j].size > content.size) {
            continue;
        }
        const Content start = filecontents::startOf(part, notes[j].size);
        if (start.unreadable) {
            return Ours::Unreadable;
        }
        if (start == notes[j]) {
            if (j + 1 >= notes.size() || content.size > notes[j + 1].size) {
                return Ours::No;
            }
            torn = true;
        }
    }
    if (!torn && !(notes.size() >= 2 && content.size <= notes[1].size)) {
        return Ours::No;
    }
    // A volume whole, that the record does not name, is no cut write: an earlier volume
    // swapped in under the part's name, by a record cut short before its swap line.
    const int handle = filesteps::openToRead(part);
    if (handle < 0) {
        return Ours::Unreadable;
    }
    const archiveformat::VolumeStart start = archiveformat::volumeStart(handle, part, firstVolume);
    ::close(handle);
    if (start == archiveformat::VolumeStart::Unreadable) {
        return Ours::Unreadable;
    }
    if (start == archiveformat::VolumeStart::No) {
        return Ours::Yes; // zeros or another file's bytes after what was on the disk
    }
    const HandsOn whole = endsAsAWholeVolume(part);
    return whole == HandsOn::Unknown ? Ours::Unreadable
           : whole == HandsOn::Yes   ? Ours::No
                                     : Ours::Yes;
}

// Whether the names of a record that ends before its swap line show the swaps began: an
// earlier volume moved aside, where names cannot be swapped at once. Such a record was cut
// short after its swap line was on the disk. (Where they were swapped at once, the part
// holds a whole earlier volume, which is no write of the backup's: see holdsWhatWasNoted.)
bool swapsBegun(const QDir& folder, const Plan& plan)
{
    return std::any_of(plan.parts.begin(), plan.parts.end(), [&](const QString& name) {
        return present(volumeset::previousName(folder.filePath(name)));
    });
}

// Before the swap no part has held an earlier volume: each goes where it holds what the
// record says the backup wrote there, as its own lines or its volume's line say; in a
// record of the earliest form, where it is the new file the volume's line names. A part
// that holds anything else is in the way (`inTheWay`): nothing is done.
Settled dropParts(const QDir& folder, const QString& firstVolume, const Plan& plan,
                  QString& inTheWay)
{
    Contents contents;
    QStringList taken;
    bool unreadable = false;
    for (qsizetype i = 0; i < plan.parts.size(); ++i) {
        const QString part = volumeset::partName(folder.filePath(plan.parts[i]));
        if (!present(part)) {
            continue;
        }
        const auto v =
            std::find_if(plan.volumes.begin(), plan.volumes.end(),
                         [&](const Volume& volume) { return volume.name == plan.parts[i]; });
        const std::vector<Content>& notes = plan.partNotes[size_t(i)];
        Ours ours = Ours::No;
        if (plan.checked) {
            ours = holdsWhatWasNoted(contents, part, notes, plan.parts[i] == firstVolume);
        } else if (!notes.empty() || v == plan.volumes.end()) {
            ours = holdsWhatWasWritten(contents, part, notes, plan.parts[i] == firstVolume);
        } else if (v->newContent.known()) {
            const Content& content = contents.at(part);
            ours = content.unreadable         ? Ours::Unreadable
                   : content == v->newContent ? Ours::Yes
                                              : Ours::No;
        } else if (!plan.byContent && holds(part, v->newFile)) {
            ours = Ours::Yes;
        }
        if (ours == Ours::No) {
            inTheWay = part;
            return Settled::Unmatched;
        }
        unreadable = unreadable || ours == Ours::Unreadable;
        taken.append(part);
    }
    if (unreadable) {
        return Settled::Failed;
    }
    if (plan.byContent && swapsBegun(folder, plan)) {
        return Settled::Damaged;
    }
    bool dropped = true;
    for (const QString& part : std::as_const(taken)) {
        dropped = filesteps::removeFile(part) && dropped;
    }
    // A tie the backup was writing: what is under its name, if not a whole tie, is that
    // write cut short. A whole one ties nothing but the volume that was not named.
    for (const QString& tied : plan.ties) {
        const QString volume = folder.filePath(tied);
        if (volumetie::tieAt(volume) == volumetie::TieAt::Other &&
            regularAt(volumetie::tieName(volume))) {
            dropped = filesteps::removeFile(volumetie::tieName(volume)) && dropped;
        }
    }
    return dropped ? Settled::Done : Settled::Failed;
}

// The record goes last, after what it names is settled and, for an undo, on the disk.
Settled settlePlan(const QDir& folder, const QString& firstVolume, const Plan& plan,
                   QString& inTheWay)
{
    const auto result = [](bool done) { return done ? Settled::Done : Settled::Failed; };
    if (plan.byContent && plan.swap) {
        Contents contents;
        std::vector<Look> looks;
        if (const Settled looked = lookAt(folder, plan, contents, looks, inTheWay);
            looked != Settled::Done) {
            return looked;
        }
        if (plan.in) {
            return result(finishByContent(folder, plan, contents, looks));
        }
        return result(undoByContent(plan, looks) && filesteps::syncFolder(folder.path()));
    }
    if (plan.in) {
        return result(finishPlan(folder, plan));
    }
    if (plan.swap) {
        if (!filesKnown(folder, plan)) {
            return Settled::Unmatched;
        }
        return result(undoPlan(folder, plan) && filesteps::syncFolder(folder.path()));
    }
    return dropParts(folder, firstVolume, plan, inTheWay);
}

} // namespace

namespace volumeset
{

QString partName(const QString& volume)
{
    return volume + kPartMark;
}

QString previousName(const QString& volume)
{
    return volume + kPreviousMark;
}

} // namespace volumeset

bool VolumeSet::settle(const QString& archive, bool* foreign, QString* inTheWay, bool* damaged)
{
    const QString record = SetRecord::pathOf(archive);
    if (!present(record)) {
        return true;
    }
    const QFileInfo info(archive);
    // A backup or restore running there keeps what it has made: nothing is wrong.
    const RunLock lock(info.absolutePath());
    if (lock.busy()) {
        return true;
    }
    Plan plan;
    bool unreadable = false;
    bool cut = false;
    QString file;
    const Settled settled = SetRecord::load(archive, plan, &unreadable, &cut)
                                ? settlePlan(info.absoluteDir(), info.fileName(), plan, file)
                            : unreadable ? Settled::Failed
                            : cut        ? Settled::Damaged
                                         : Settled::Unmatched;
    if (settled == Settled::Unmatched && foreign != nullptr) {
        *foreign = true;
    }
    if (settled == Settled::Damaged && damaged != nullptr) {
        *damaged = true;
    }
    if (settled == Settled::Unmatched && inTheWay != nullptr) {
        *inTheWay = file;
    }
    return settled == Settled::Done && filesteps::removeFile(record);
}

bool VolumeSet::settleFolder(const QString& folder, QString* blocked, bool* foreign,
                             QString* inTheWay, bool* damaged)
{
    const RunLock lock(folder);
    if (lock.busy()) {
        return true;
    }
    const QDir dir(folder);
    const QLatin1String mark(kMark);
    bool settled = true;
    // A record of any shape: a folder or a link at a record's name stands in the way too.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.endsWith(mark)) {
            continue;
        }
        // A record of no archive's name is no backup's.
        bool notOurs = name.size() == mark.size();
        bool cut = false;
        QString file;
        if ((notOurs || !settle(dir.filePath(name.chopped(mark.size())), &notOurs, &file, &cut)) &&
            settled) {
            settled = false;
            if (blocked != nullptr) {
                *blocked = dir.filePath(name);
            }
            if (foreign != nullptr) {
                *foreign = notOurs;
            }
            if (inTheWay != nullptr) {
                *inTheWay = file;
            }
            if (damaged != nullptr) {
                *damaged = cut;
            }
        }
    }
    return settled;
}

bool VolumeSet::settleForReading(const QString& archive, bool* unfinished)
{
    if (!present(SetRecord::pathOf(archive))) {
        return true;
    }
    Plan plan;
    // One that cannot be read may say the names are changing: the disk is not read.
    if (!SetRecord::load(archive, plan)) {
        return false;
    }
    if (plan.swap) {
        return settle(archive);
    }
    if (unfinished != nullptr) {
        *unfinished = true;
    }
    return true;
}

VolumeSet::VolumeSet(const QString& archive, bool replaceOthers)
    : m_archive(QFileInfo(archive).absoluteFilePath()), m_folder(QFileInfo(archive).absolutePath()),
      m_replaceOthers(replaceOthers)
{
}

VolumeSet::~VolumeSet()
{
    if (!m_settled) {
        drop();
    }
}

int VolumeSet::createPart(int number)
{
    const QString name = volumenames::volumeName(m_archive, number);
    const QString part = volumeset::partName(name);
    // What is there already is an unsettled backup's or someone else's: never taken; nor
    // is a volume name that a link, a folder or anything but a regular file holds.
    m_inTheWay.clear();
    if (number > kLastVolume) {
        return -1;
    }
    for (const QString& needed : {part, name}) {
        if (present(needed) && (needed == part || !regularAt(needed))) {
            m_inTheWay = needed;
            errno = EEXIST;
            return -1;
        }
    }
    if (!m_record.isOpen()) {
        // Before the record is made, and until it is gone: no settle takes it for a stopped
        // backup's.
        m_lock = std::make_unique<RunLock>(m_folder);
        if (m_lock->busy()) {
            return -1;
        }
        if (!m_record.create(m_archive)) {
            if (errno == EEXIST) {
                m_inTheWay = SetRecord::pathOf(m_archive);
            }
            return -1;
        }
        m_settled = false;
        if (!filesteps::syncFolder(m_folder)) {
            return -1;
        }
    }
    const QString relative = QFileInfo(name).fileName();
    if (!m_record.notePart(relative)) {
        return -1;
    }
    m_plan.parts.append(relative);
    const int handle = filesteps::createFile(part);
    if (handle < 0) {
        if (errno == EEXIST) {
            m_inTheWay = part;
        }
        return -1;
    }
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        ::close(handle);
        filesteps::removeFile(part);
        return -1;
    }
    m_plan.volumes.push_back({relative, quint64(info.st_ino), 0, {}, {}});
    m_partSaid = filecontents::WrittenContent().content();
    return handle;
}

bool VolumeSet::notePiece(const Content& content)
{
    if (m_plan.volumes.empty() || m_plan.volumes.back().newContent.known() || !content.known() ||
        content.size < m_partSaid.size) {
        return false;
    }
    if (content == m_partSaid) {
        return true;
    }
    if (!m_record.notePartContent(m_plan.volumes.back().name, content)) {
        return false;
    }
    m_partSaid = content;
    return true;
}

bool VolumeSet::noteTie()
{
    return !m_plan.volumes.empty() && m_record.noteTie(m_plan.volumes.back().name);
}

bool VolumeSet::noteWhole(const Content& content)
{
    if (!notePiece(content)) {
        return false;
    }
    m_plan.volumes.back().newContent = content;
    return true;
}

bool VolumeSet::commit()
{
    // Only a set whose parts were all made: it has its record and at least one volume.
    if (!m_record.isOpen() || m_plan.volumes.empty() ||
        m_plan.parts.size() != qsizetype(m_plan.volumes.size()) || m_plan.swap ||
        std::any_of(m_plan.volumes.begin(), m_plan.volumes.end(),
                    [](const Volume& v) { return !v.newContent.known(); })) {
        return undo();
    }
    m_plan.byContent = true;
    if (!lookAtEarlierVolumes() || (m_replaceOthers && !collectStale()) || !measure() ||
        !writePlan() || !swapVolumes() || !markIn()) {
        return undo();
    }
    m_plan.in = true;
    m_settled = true;
    // What cannot be removed now the next backup of this name or the tool's start removes.
    if (finishPlan(QDir(m_folder), m_plan)) {
        removeRecord();
    }
    return true;
}

// The earlier volume at each new one's name, if any.
bool VolumeSet::lookAtEarlierVolumes()
{
    const QDir folder(m_folder);
    for (Volume& v : m_plan.volumes) {
        const QString name = folder.filePath(v.name);
        // A link, a folder or anything but a regular file at a volume's name is never renamed.
        if (present(name) && !regularAt(name)) {
            return false;
        }
        v.oldFile = fileAt(name);
    }
    return true;
}

// The earlier archive's volumes past the new last one, as far as each hands on.
bool VolumeSet::collectStale()
{
    Q_ASSERT(!m_plan.volumes.empty() && m_plan.stale.empty());
    int number = int(m_plan.volumes.size());
    QString at = QDir(m_folder).filePath(m_plan.volumes.back().name);
    HandsOn hands = HandsOn::No;
    while (number < kLastVolume && (hands = handsOnTo(at, number + 1)) == HandsOn::Yes) {
        ++number;
        at = volumenames::volumeName(m_archive, number);
        struct stat info;
        if (::lstat(native(at).constData(), &info) != 0 && errno != ENOENT) {
            hands = HandsOn::Unknown; // the volume handed on to may be there
        }
        if (hands == HandsOn::Unknown || !regularAt(at)) {
            break;
        }
        m_plan.stale.push_back({QFileInfo(at).fileName(), 0, fileAt(at), {}, {}});
    }
    // Never a new set beside earlier volumes that nothing would remove: the earlier archive
    // stays, and the backup says it failed.
    return hands != HandsOn::Unknown;
}

// What each earlier file holds, read all at once; what cannot be read could not be told
// again.
bool VolumeSet::measure()
{
    const QDir folder(m_folder);
    QStringList read;
    std::vector<Content*> into;
    for (Volume& v : m_plan.volumes) {
        const QString name = folder.filePath(v.name);
        // Each part's content was taken as it was written.
        Q_ASSERT(v.newContent.known());
        if (v.oldFile != 0) {
            read.append(name);
            into.push_back(&v.oldContent);
        }
    }
    for (Volume& stale : m_plan.stale) {
        read.append(folder.filePath(stale.name));
        into.push_back(&stale.oldContent);
    }
    const std::vector<Content> contents = contentsOf(read);
    for (size_t i = 0; i < contents.size(); ++i) {
        if (!contents[i].known()) {
            return false;
        }
        *into[i] = contents[i];
    }
    return true;
}

// The whole plan and the swap's start, on the disk before the first name changes.
bool VolumeSet::writePlan()
{
    if (!m_record.notePlan(m_plan) || !filesteps::syncFolder(m_folder)) {
        // The lines may be there: the record is settled as it reads.
        return false;
    }
    m_plan.swap = true;
    return true;
}

bool VolumeSet::swapVolumes()
{
    Q_ASSERT(m_plan.swap);
    const QDir folder(m_folder);
    for (const Volume& v : m_plan.volumes) {
        const QString name = folder.filePath(v.name);
        const QString part = volumeset::partName(name);
        bool swapped = false;
        if (v.oldFile == 0) {
            swapped = filesteps::renameFile(part, name);
        } else {
            // Until the set is in, the earlier volume stays under the part's name; where
            // names cannot be swapped, under a name of its own.
            swapped = filesteps::exchangeFiles(part, name);
            if (!swapped && filesteps::cannotExchange(errno)) {
                const QString previous = volumeset::previousName(name);
                swapped = !present(previous) && filesteps::renameFile(name, previous) &&
                          filesteps::renameFile(part, name);
            }
        }
        if (!swapped) {
            return false;
        }
    }
    return true;
}

// Every new name on the disk, then the record says the set is in.
bool VolumeSet::markIn()
{
    return filesteps::syncFolder(m_folder) && m_record.noteIn();
}

bool VolumeSet::undo()
{
    m_settled = true;
    // Each step looks at what is there: sound before any swap too.
    if (undoPlan(QDir(m_folder), m_plan) && filesteps::syncFolder(m_folder)) {
        removeRecord();
    }
    return false;
}

bool VolumeSet::drop()
{
    m_settled = true;
    if (!m_record.isOpen()) {
        return true;
    }
    bool dropped = true;
    const QDir folder(m_folder);
    for (const Volume& v : m_plan.volumes) {
        const QString part = volumeset::partName(folder.filePath(v.name));
        if (holds(part, v.newFile)) {
            dropped = filesteps::removeFile(part) && dropped;
        }
    }
    return dropped && removeRecord();
}

bool VolumeSet::removeRecord()
{
    return m_record.remove();
}
