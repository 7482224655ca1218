#include "backup/VolumeSet.h"

#include "backup/ArchiveFormat.h"
#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/RunLock.h"
#include "backup/SetSettle.h"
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
        if (present(needed) && (needed == part || !filesteps::regularAt(needed))) {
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
    if (setsettle::finishPlan(QDir(m_folder), m_plan)) {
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
        if (present(name) && !filesteps::regularAt(name)) {
            return false;
        }
        v.oldFile = filesteps::fileAt(name);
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
        if (hands == HandsOn::Unknown || !filesteps::regularAt(at)) {
            break;
        }
        m_plan.stale.push_back({QFileInfo(at).fileName(), 0, filesteps::fileAt(at), {}, {}});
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
    if (setsettle::undoPlan(QDir(m_folder), m_plan) && filesteps::syncFolder(m_folder)) {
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
        if (filesteps::holdsFile(part, v.newFile)) {
            dropped = filesteps::removeFile(part) && dropped;
        }
    }
    return dropped && removeRecord();
}

bool VolumeSet::removeRecord()
{
    return m_record.remove();
}
