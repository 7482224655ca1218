#include "backup/VolumeSet.h"

#include "backup/FileSteps.h"
#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

const QLatin1String kPartMark(".savrel-part");
const QLatin1String kPreviousMark(".savrel-prev");
// Volume names carry three digits; a thousandth volume would be the first again.
constexpr int kLastVolume = 999;

using filesteps::present;
using Plan = VolumeSet::Plan;
using Volume = VolumeSet::Volume;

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

QString digits(int number)
{
    return QString::number(number % 1000).rightJustified(3, u'0');
}

enum class HandsOn { Yes, No, Unknown };

// Whether the volume `path` ends with the record that hands on to volume `next`: then the
// volume of that number belongs to the same archive. Unknown when its end cannot be read:
// the volumes past it may be the archive's own.
HandsOn handsOnTo(const QString& path, int next)
{
    QByteArray expected(4, '\0');
    qToLittleEndian<qint32>(12, expected.data());
    expected += "NEXT:DISK" + digits(next).toLatin1();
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

QByteArray lineOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString idText(quint64 file)
{
    return QString::number(file);
}

bool readId(const QJsonValue& value, quint64& file)
{
    bool ok = false;
    file = value.toString().toULongLong(&ok);
    return ok && value.isString();
}

// Only the archive's own volume names, in its own folder.
class NameRule
{
public:
    explicit NameRule(const QString& archiveFile) : m_first(archiveFile)
    {
        const qsizetype dot = archiveFile.lastIndexOf(u'.');
        const QString base = dot >= 0 ? archiveFile.left(dot) : archiveFile;
        m_further = QRegularExpression(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(base) + QStringLiteral("\\.[0-9]{3}")));
    }
    bool volume(const QString& name) const
    {
        return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) &&
               (name == m_first || m_further.match(name).hasMatch());
    }

private:
    QString m_first;
    QRegularExpression m_further;
};

// Lines are only appended: one cut short by a stop is not a line, and is passed over. Any
// other line that is not one this program writes makes the whole record foreign.
bool parsePlan(const QByteArray& bytes, const QString& archiveFile, Plan& plan)
{
    const NameRule rule(archiveFile);
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(lines[i], &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            return false;
        }
        const QJsonObject line = document.object();
        const QString key = line.size() >= 1 ? line.constBegin().key() : QString();
        if (line.size() == 1 && key == QLatin1String("part") && !plan.swap) {
            const QString name = line.value(key).toString();
            if (!rule.volume(name)) {
                return false;
            }
            plan.parts.append(name);
        } else if (line.size() == 3 && line.contains(QLatin1String("volume")) && !plan.swap) {
            Volume volume;
            volume.name = line.value(QLatin1String("volume")).toString();
            if (!rule.volume(volume.name) || !plan.parts.contains(volume.name) ||
                !readId(line.value(QLatin1String("new")), volume.newFile) || volume.newFile == 0 ||
                !readId(line.value(QLatin1String("old")), volume.oldFile)) {
                return false;
            }
            plan.volumes.push_back(volume);
        } else if (line.size() == 2 && line.contains(QLatin1String("stale")) && !plan.swap) {
            Volume stale;
            stale.name = line.value(QLatin1String("stale")).toString();
            if (!rule.volume(stale.name) ||
                !readId(line.value(QLatin1String("old")), stale.oldFile)) {
                return false;
            }
            plan.stale.push_back(stale);
        } else if (line.size() == 1 && key == QLatin1String("swap") && line.value(key).toBool() &&
                   !plan.swap && !plan.volumes.empty()) {
            plan.swap = true;
        } else if (line.size() == 1 && key == QLatin1String("in") && line.value(key).toBool() &&
                   plan.swap && !plan.in) {
            plan.in = true;
        } else {
            return false;
        }
    }
    return true;
}

// Before the swap: the parts that were made go, whatever they hold.
bool dropParts(const QDir& folder, const Plan& plan)
{
    bool dropped = true;
    for (const QString& name : plan.parts) {
        const QString part = volumeset::partName(folder.filePath(name));
        if (regularAt(part)) {
            dropped = filesteps::removeFile(part) && dropped;
        }
    }
    return dropped;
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
    return dropParts(folder, plan);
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

// The record goes last, after what it names is settled and, for an undo, on the disk.
bool settlePlan(const QDir& folder, const Plan& plan)
{
    if (plan.in) {
        return finishPlan(folder, plan);
    }
    if (plan.swap) {
        return undoPlan(folder, plan) && filesteps::syncFolder(folder.path());
    }
    return dropParts(folder, plan);
}

} // namespace

namespace volumeset
{

QString volumeName(const QString& archive, int number)
{
    if (number <= 1) {
        return archive;
    }
    const qsizetype slash = archive.lastIndexOf(u'/');
    const qsizetype dot = archive.lastIndexOf(u'.');
    const QString base = dot > slash ? archive.left(dot) : archive;
    return base + u'.' + digits(number);
}

QString partName(const QString& volume)
{
    return volume + kPartMark;
}

QString previousName(const QString& volume)
{
    return volume + kPreviousMark;
}

} // namespace volumeset

bool VolumeSet::settle(const QString& archive, bool* foreign)
{
    const QString record = archive + QLatin1String(kMark);
    if (!present(record)) {
        return true;
    }
    const QFileInfo info(archive);
    // A backup or restore running there keeps what it has made: nothing is wrong.
    const RunLock lock(info.absolutePath());
    if (lock.busy()) {
        return true;
    }
    QByteArray bytes;
    Plan plan;
    if (filesteps::readRecordFile(record, bytes) != filesteps::RecordRead::Read ||
        !parsePlan(bytes, info.fileName(), plan)) {
        if (foreign != nullptr) {
            *foreign = true;
        }
        return false;
    }
    return settlePlan(info.absoluteDir(), plan) && filesteps::removeFile(record);
}

bool VolumeSet::settleFolder(const QString& folder, QString* blocked, bool* foreign)
{
    const RunLock lock(folder);
    if (lock.busy()) {
        return true;
    }
    const QDir dir(folder);
    const QLatin1String mark(kMark);
    bool settled = true;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.endsWith(mark) || name.size() <= mark.size()) {
            continue;
        }
        bool notOurs = false;
        if (!settle(dir.filePath(name.chopped(mark.size())), &notOurs) && settled) {
            settled = false;
            if (blocked != nullptr) {
                *blocked = dir.filePath(name);
            }
            if (foreign != nullptr) {
                *foreign = notOurs;
            }
        }
    }
    return settled;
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

bool VolumeSet::appendSynced(const QByteArray& line)
{
    return m_record.write(line) == line.size() &&
           filesteps::syncHandle(m_record.handle(), m_recordPath);
}

int VolumeSet::createPart(int number)
{
    const QString name = volumeset::volumeName(m_archive, number);
    const QString part = volumeset::partName(name);
    // What is there already is an unsettled backup's or someone else's: never taken.
    if (number > kLastVolume || present(part)) {
        return -1;
    }
    if (!m_record.isOpen()) {
        // Before the record is made, and until it is gone: no settle takes it for a stopped
        // backup's.
        m_lock = std::make_unique<RunLock>(m_folder);
        if (m_lock->busy()) {
            return -1;
        }
        const QString record = m_archive + QLatin1String(kMark);
        const int handle = filesteps::createFile(record);
        if (handle < 0) {
            return -1;
        }
        m_recordPath = record;
        // Unbuffered: a line written is a line the record holds, even if the process stops.
        if (!m_record.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                           QFileDevice::AutoCloseHandle)) {
            ::close(handle);
            filesteps::removeFile(record);
            return -1;
        }
        m_settled = false;
        if (!filesteps::syncFolder(m_folder)) {
            return -1;
        }
    }
    const QString relative = QFileInfo(name).fileName();
    if (!appendSynced(lineOf(QJsonObject{{QStringLiteral("part"), relative}}))) {
        return -1;
    }
    m_plan.parts.append(relative);
    const int handle = filesteps::createFile(part);
    if (handle < 0) {
        return -1;
    }
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        ::close(handle);
        filesteps::removeFile(part);
        return -1;
    }
    m_plan.volumes.push_back({relative, quint64(info.st_ino), 0});
    return handle;
}

bool VolumeSet::commit()
{
    const QDir folder(m_folder);
    for (Volume& v : m_plan.volumes) {
        v.oldFile = fileAt(folder.filePath(v.name));
    }
    if (m_replaceOthers) {
        // The earlier archive's volumes past the new last one, as far as each hands on.
        int number = int(m_plan.volumes.size());
        QString at = folder.filePath(m_plan.volumes.back().name);
        HandsOn hands = HandsOn::No;
        while (number < kLastVolume && (hands = handsOnTo(at, number + 1)) == HandsOn::Yes) {
            ++number;
            at = volumeset::volumeName(m_archive, number);
            struct stat info;
            if (::lstat(native(at).constData(), &info) != 0 && errno != ENOENT) {
                hands = HandsOn::Unknown; // the volume handed on to may be there
            }
            if (hands == HandsOn::Unknown || !regularAt(at)) {
                break;
            }
            m_plan.stale.push_back({QFileInfo(at).fileName(), 0, fileAt(at)});
        }
        if (hands == HandsOn::Unknown) {
            // Never a new set beside earlier volumes that nothing would remove: the earlier
            // archive stays, and the backup says it failed.
            return undo();
        }
    }
    QByteArray plan;
    for (const Volume& v : m_plan.volumes) {
        plan += lineOf(QJsonObject{{QStringLiteral("volume"), v.name},
                                   {QStringLiteral("new"), idText(v.newFile)},
                                   {QStringLiteral("old"), idText(v.oldFile)}});
    }
    for (const Volume& stale : m_plan.stale) {
        plan += lineOf(QJsonObject{{QStringLiteral("stale"), stale.name},
                                   {QStringLiteral("old"), idText(stale.oldFile)}});
    }
    if (!appendSynced(plan) || !appendSynced(lineOf(QJsonObject{{QStringLiteral("swap"), true}})) ||
        !filesteps::syncFolder(m_folder)) {
        // The lines may be there: the record is settled as it reads.
        return undo();
    }
    m_plan.swap = true;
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
            return undo();
        }
    }
    const qint64 before = m_record.size();
    const QByteArray in = lineOf(QJsonObject{{QStringLiteral("in"), true}});
    if (!filesteps::syncFolder(m_folder)) {
        return undo();
    }
    if (!appendSynced(in)) {
        // Unsaid again, or else the set can only be finished, and is.
        if (m_record.resize(before)) {
            return undo();
        }
    }
    m_plan.in = true;
    m_settled = true;
    // What cannot be removed now the next backup of this name or the tool's start removes.
    if (finishPlan(folder, m_plan)) {
        removeRecord();
    }
    return true;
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
    if (m_recordPath.isEmpty()) {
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
    if (m_recordPath.isEmpty()) {
        return true;
    }
    m_record.close();
    return filesteps::removeFile(m_recordPath);
}
