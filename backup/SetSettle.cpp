#include "backup/SetSettle.h"

#include "backup/ArchiveFormat.h"
#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/RunLock.h"
#include "backup/VolumeNames.h"
#include "backup/VolumeSet.h"
#include "backup/VolumeTie.h"

#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace
{

using filecontents::Contents;
using filesteps::holdsFile;
using filesteps::present;
using filesteps::regularAt;
using Plan = SetPlan;
using Volume = SetVolume;
using Content = SetContent;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

enum class HandsOn { Yes, No, Unknown };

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
                                  !(holdsFile(path, v->newFile) || holdsFile(path, v->oldFile)))) {
                return false;
            }
        }
    }
    return true;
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

bool isOld(Holds holds)
{
    return holds == Holds::Old || holds == Holds::Both;
}

bool isNew(Holds holds)
{
    return holds == Holds::New || holds == Holds::Both;
}

bool oldSomewhere(const Look& look)
{
    return isOld(look.atName) || isOld(look.atPart) || isOld(look.atPrevious);
}

bool newSomewhere(const Look& look)
{
    return isNew(look.atName) || isNew(look.atPart) || isNew(look.atPrevious);
}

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
        if (plan.in ? !isNew(look.atName)
                    : v.oldFile != 0 && !oldSomewhere(look) && !newSomewhere(look)) {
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

// After the swaps began, with every new volume whole under one of its names: each takes its
// name, whatever the earlier one's state; the earlier volumes go with the rest, as once the
// set is in. Each step after a look at what is there, so that it can be run again.
bool forwardByContent(const QDir& folder, const Plan& plan, Contents& contents,
                      std::vector<Look>& looks)
{
    for (Look& look : looks) {
        if (isNew(look.atName)) {
            continue;
        }
        const bool fromPart = isNew(look.atPart);
        if (!filesteps::renameFile(fromPart ? look.part : look.previous, look.name)) {
            return false;
        }
        look.atName = Holds::New;
        (fromPart ? look.atPart : look.atPrevious) = Holds::Nothing;
    }
    return filesteps::syncFolder(folder.path()) && finishByContent(folder, plan, contents, looks);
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

// The part of a record that ends before its swap line, on a disk of its own (the record
// says its tie was being written), when it holds the whole volume the record noted last:
// the volume is all there, and the disks before hold the same backup. Never dropped: the
// earlier volume of its name may have gone for room. Empty when there is none, and on the
// first disk while its earlier volume is there. `tieWhole`: only one whose tie is whole
// and names it.
QString wholeTiedPart(const QDir& folder, const QString& firstVolume, const Plan& plan,
                      Contents& contents, bool tieWhole)
{
    if (!plan.checked || plan.swap || plan.parts.size() != 1 ||
        !plan.ties.contains(plan.parts.first()) || plan.partNotes.front().empty()) {
        return QString();
    }
    const QString name = folder.filePath(plan.parts.first());
    const QString part = volumeset::partName(name);
    // The first disk's earlier volume, where it is there, keeps the earlier backup whole.
    if (!present(part) || (plan.parts.first() == firstVolume && present(name))) {
        return QString();
    }
    const Content& content = contents.at(part);
    if (content.unreadable || content != plan.partNotes.front().back() ||
        endsAsAWholeVolume(part) != HandsOn::Yes ||
        (tieWhole && !volumetie::tiesContent(name, content))) {
        return QString();
    }
    return part;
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
    const QString whole = wholeTiedPart(folder, firstVolume, plan, contents, false);
    if (!whole.isEmpty()) {
        // Written whole and tied: it takes its name, as its swap would have given it.
        const QString name = folder.filePath(plan.parts.first());
        if (present(name) && !regularAt(name)) {
            inTheWay = name;
            return Settled::Unmatched;
        }
        if (!filesteps::renameFile(whole, name) || !filesteps::syncFolder(folder.path())) {
            return Settled::Failed;
        }
    }
    for (qsizetype i = 0; i < plan.parts.size() && whole.isEmpty(); ++i) {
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
        } else if (!plan.byContent && holdsFile(part, v->newFile)) {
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
        bool earlierWhole = true;
        for (size_t i = 0; i < looks.size(); ++i) {
            earlierWhole = earlierWhole && (plan.volumes[i].oldFile == 0 || oldSomewhere(looks[i]));
        }
        // Back only where that gives the earlier archive whole: a set with its first volume
        // (in one folder, every set) whose earlier volumes are all there. A set of a further
        // disk's volume follows disks that hold the new backup already, and an earlier
        // volume may have gone for room: a swap whose new volumes are whole goes forward.
        const bool withFirst = std::any_of(plan.volumes.begin(), plan.volumes.end(),
                                           [&](const Volume& v) { return v.name == firstVolume; });
        if (!(withFirst && earlierWhole) && std::all_of(looks.begin(), looks.end(), newSomewhere)) {
            return result(forwardByContent(folder, plan, contents, looks));
        }
        // Never an undo that would leave a volume with neither its earlier file nor its new.
        if (!earlierWhole) {
            return Settled::Unmatched;
        }
        return result(undoByContent(plan, looks) && filesteps::syncFolder(folder.path()));
    }
    if (plan.in) {
        return result(setsettle::finishPlan(folder, plan));
    }
    if (plan.swap) {
        if (!filesKnown(folder, plan)) {
            return Settled::Unmatched;
        }
        return result(setsettle::undoPlan(folder, plan) && filesteps::syncFolder(folder.path()));
    }
    return dropParts(folder, firstVolume, plan, inTheWay);
}

} // namespace

namespace setsettle
{

// Last volume first, each step after a look at what is there, so that an undo stopped
// half-way can be run again: every earlier volume back under its name, every new one gone.
bool undoPlan(const QDir& folder, const Plan& plan)
{
    for (auto v = plan.volumes.rbegin(); v != plan.volumes.rend(); ++v) {
        const QString name = folder.filePath(v->name);
        const QString part = volumeset::partName(name);
        const QString previous = volumeset::previousName(name);
        QString old;
        if (holdsFile(part, v->oldFile)) {
            old = part;
        } else if (holdsFile(previous, v->oldFile)) {
            old = previous;
        }
        if (holdsFile(name, v->newFile)) {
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
        if (holdsFile(part, v->newFile) && !filesteps::removeFile(part)) {
            return false;
        }
    }
    // Only the parts known to be the new files went, above: once swapped, a part may hold
    // the earlier volume.
    return true;
}

// Every new volume is in: the earlier ones it replaced go, and the earlier further ones.
bool finishPlan(const QDir& folder, const Plan& plan)
{
    bool finished = true;
    for (const Volume& v : plan.volumes) {
        const QString name = folder.filePath(v.name);
        for (const QString& old : {volumeset::partName(name), volumeset::previousName(name)}) {
            if (holdsFile(old, v.oldFile)) {
                finished = filesteps::removeFile(old) && finished;
            }
        }
    }
    for (const Volume& stale : plan.stale) {
        const QString name = folder.filePath(stale.name);
        if (holdsFile(name, stale.oldFile)) {
            finished = filesteps::removeFile(name) && finished;
        }
    }
    return finished;
}

bool settle(const QString& archive, bool* foreign, QString* inTheWay, bool* damaged)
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

bool settleFolder(const QString& folder, QString* blocked, bool* foreign, QString* inTheWay,
                  bool* damaged)
{
    const RunLock lock(folder);
    if (lock.busy()) {
        return true;
    }
    const QDir dir(folder);
    const QLatin1String mark(SetRecord::kMark);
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

QString strayLeftover(const QString& archive)
{
    if (present(SetRecord::pathOf(archive))) {
        return QString();
    }
    const QFileInfo info(archive);
    const QDir folder = info.absoluteDir();
    const volumenames::VolumeNameRule rule(info.fileName());
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        for (const QString& volume :
             {volumeset::partName(QString()), volumeset::previousName(QString())}) {
            if (name.endsWith(volume) && rule.matches(name.chopped(volume.size()))) {
                return folder.filePath(name);
            }
        }
    }
    return QString();
}

bool settleForReading(const QString& archive, bool* unfinished)
{
    if (!present(SetRecord::pathOf(archive))) {
        return true;
    }
    Plan plan;
    // One that cannot be read may say the names are changing: the disk is not read.
    if (!SetRecord::load(archive, plan)) {
        return false;
    }
    Contents contents;
    const QFileInfo info(archive);
    if (plan.swap ||
        !wholeTiedPart(info.absoluteDir(), info.fileName(), plan, contents, true).isEmpty()) {
        return settle(archive);
    }
    if (unfinished != nullptr) {
        *unfinished = true;
    }
    return true;
}

} // namespace setsettle
