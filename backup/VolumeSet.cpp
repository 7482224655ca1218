#include "backup/VolumeSet.h"

#include "backup/FileSteps.h"
#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace
{

const QLatin1String kPartMark(".savrel-part");
const QLatin1String kPreviousMark(".savrel-prev");
// Volume names carry three digits; a thousandth volume would be the first again.
constexpr int kLastVolume = 999;

using filesteps::present;
using Plan = VolumeSet::Plan;
using Volume = VolumeSet::Volume;
using Content = VolumeSet::Content;
using filesteps::lineOf;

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

// The digest of a file's bytes: CRC-32 and Adler-32, each cheap beside the writing of a
// volume and each combined from pieces read apart. It tells one volume of an archive from
// another and from a file that happens to take a name; it is no seal against forgery.
struct Sums {
    uLong crc = ::crc32(0, nullptr, 0);
    uLong adler = ::adler32(0, nullptr, 0);
};

// Pieces of a file are summed on threads of their own: large ones are read from the disk
// cache faster than one thread sums them.
constexpr qint64 kPieceSize = qint64(16) << 20;
constexpr unsigned kMaxSumThreads = 4;

// What the regular files `paths` hold, each read whole without following a link: its size
// and digest; not known where it is not a regular file or cannot be read.
std::vector<Content> contentsOf(const QStringList& paths)
{
    struct File {
        int handle = -1;
        qint64 size = -1;
        bool failed = false;
    };
    struct Piece {
        size_t file;
        qint64 from;
        qint64 length;
        Sums sums;
        bool failed = false;
    };
    std::vector<File> files(size_t(paths.size()));
    std::vector<Piece> pieces;
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].handle = ::open(native(paths[qsizetype(i)]).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat info;
        if (files[i].handle < 0 || ::fstat(files[i].handle, &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        files[i].size = info.st_size;
        for (qint64 from = 0; from < info.st_size || from == 0; from += kPieceSize) {
            pieces.push_back({i, from, qMin(kPieceSize, qint64(info.st_size) - from), {}});
        }
    }
    std::atomic<size_t> next{0};
    const auto sum = [&] {
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (size_t p = next++; p < pieces.size(); p = next++) {
            Piece& piece = pieces[p];
            for (qint64 at = 0; at < piece.length;) {
                const ssize_t got =
                    ::pread(files[piece.file].handle, block.data(),
                            size_t(qMin<qint64>(block.size(), piece.length - at)), piece.from + at);
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    piece.failed = true; // an error, or a file cut shorter since
                    break;
                }
                const auto* bytes = reinterpret_cast<const Bytef*>(block.constData());
                piece.sums.crc = ::crc32(piece.sums.crc, bytes, uInt(got));
                piece.sums.adler = ::adler32(piece.sums.adler, bytes, uInt(got));
                at += got;
            }
        }
    };
    const unsigned threads =
        std::min({kMaxSumThreads, unsigned(pieces.size()), std::thread::hardware_concurrency()});
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(sum);
    }
    sum();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    std::vector<Sums> sums(files.size());
    for (const Piece& piece : pieces) {
        File& file = files[piece.file];
        Sums& whole = sums[piece.file];
        file.failed = file.failed || piece.failed;
        whole.crc = ::crc32_combine64(whole.crc, piece.sums.crc, piece.length);
        whole.adler = ::adler32_combine64(whole.adler, piece.sums.adler, piece.length);
    }
    std::vector<Content> contents(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].handle >= 0) {
            ::close(files[i].handle);
        }
        if (files[i].size >= 0 && !files[i].failed) {
            contents[i].size = files[i].size;
            contents[i].digest =
                QByteArray::number(quint64(sums[i].crc) << 32 | quint64(sums[i].adler), 16)
                    .rightJustified(16, '0');
        }
    }
    return contents;
}

Content contentOf(const QString& path)
{
    return contentsOf({path}).front();
}

// What each name holds, each file read at most once in a settle.
class Contents
{
public:
    // Not known: nothing regular there.
    const Content& at(const QString& path)
    {
        auto it = m_seen.find(path);
        if (it == m_seen.end()) {
            it = m_seen.insert(path, contentOf(path));
        }
        return *it;
    }

private:
    QHash<QString, Content> m_seen;
};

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

bool readSize(const QJsonValue& value, qint64& size)
{
    bool ok = false;
    size = value.toString().toLongLong(&ok);
    return ok && value.isString() && size >= 0;
}

// A digest as contentOf() writes it: 16 lower-case hexadecimal digits.
bool readDigest(const QJsonValue& value, QByteArray& digest)
{
    digest = value.toString().toLatin1();
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{16}$"));
    return value.isString() && form.match(value.toString()).hasMatch();
}

bool readContent(const QJsonObject& line, const char* sizeKey, const char* digestKey,
                 Content& content)
{
    return readSize(line.value(QLatin1String(sizeKey)), content.size) &&
           readDigest(line.value(QLatin1String(digestKey)), content.digest);
}

// How each line a backup writes begins, for a last line cut short by a stop.
const QList<QByteArray> kOpenings{
    "{\"part\":", "{\"digest\":", "{\"new\":", "{\"old\":", "{\"swap\":true}\n", "{\"in\":true}\n"};

// Every line one a backup writes (the last alone perhaps cut short by a stop), each in its
// order; any other makes the whole record foreign. Lines of the earlier form, with inodes
// alone, are read as they were; a record of both forms is no record of the program's.
bool parsePlan(const QByteArray& bytes, const QString& archiveFile, Plan& plan)
{
    const NameRule rule(archiveFile);
    QList<QJsonObject> lines;
    if (!filesteps::readRecordLines(bytes, kOpenings, lines)) {
        return false;
    }
    bool earlierForm = false;
    const auto form = [&](bool byContent) {
        if (byContent ? earlierForm : plan.byContent) {
            return false;
        }
        (byContent ? plan.byContent : earlierForm) = true;
        return true;
    };
    for (const QJsonObject& line : std::as_const(lines)) {
        const QString key = line.size() >= 1 ? line.constBegin().key() : QString();
        if (line.size() == 1 && key == QLatin1String("part") && !plan.swap) {
            const QString name = line.value(key).toString();
            if (!rule.volume(name)) {
                return false;
            }
            plan.parts.append(name);
        } else if ((line.size() == 3 || line.size() == 7) &&
                   line.contains(QLatin1String("volume")) && !plan.swap) {
            Volume volume;
            volume.name = line.value(QLatin1String("volume")).toString();
            if (!rule.volume(volume.name) || !plan.parts.contains(volume.name) ||
                !readId(line.value(QLatin1String("new")), volume.newFile) || volume.newFile == 0 ||
                !readId(line.value(QLatin1String("old")), volume.oldFile)) {
                return false;
            }
            if (line.size() == 7) {
                if (!form(true) || !readContent(line, "size", "digest", volume.newContent)) {
                    return false;
                }
                // No earlier volume: its size and digest are empty.
                if (volume.oldFile == 0) {
                    if (line.value(QLatin1String("oldSize")) != QJsonValue(QStringLiteral("0")) ||
                        line.value(QLatin1String("oldDigest")) != QJsonValue(QString())) {
                        return false;
                    }
                } else if (!readContent(line, "oldSize", "oldDigest", volume.oldContent)) {
                    return false;
                }
            } else if (!form(false)) {
                return false;
            }
            plan.volumes.push_back(volume);
        } else if ((line.size() == 2 || line.size() == 4) &&
                   line.contains(QLatin1String("stale")) && !plan.swap) {
            Volume stale;
            stale.name = line.value(QLatin1String("stale")).toString();
            if (!rule.volume(stale.name) ||
                !readId(line.value(QLatin1String("old")), stale.oldFile)) {
                return false;
            }
            if (line.size() == 4
                    ? !form(true) || !readContent(line, "size", "digest", stale.oldContent)
                    : !form(false)) {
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

// The parts that were made go, whatever they hold: sound only before the swap, while no
// part has held an earlier volume.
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
    // Once swapped, a part may hold the earlier volume: only the new ones went, above.
    return plan.swap || dropParts(folder, plan);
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
enum class Holds { Nothing, Old, New, Both, Other };

Holds holdsOf(Contents& contents, const QString& path, const Volume& v)
{
    if (!present(path)) {
        return Holds::Nothing;
    }
    const Content& content = contents.at(path);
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

// Every name of every volume is looked at before a step: a file there that the record does
// not know, or an earlier volume to be put back that is nowhere, and nothing is done.
bool lookAt(const QDir& folder, const Plan& plan, Contents& contents, std::vector<Look>& looks)
{
    for (const Volume& v : plan.volumes) {
        Look look;
        look.name = folder.filePath(v.name);
        look.part = volumeset::partName(look.name);
        look.previous = volumeset::previousName(look.name);
        look.atName = holdsOf(contents, look.name, v);
        look.atPart = holdsOf(contents, look.part, v);
        look.atPrevious = holdsOf(contents, look.previous, v);
        for (const Holds holds : {look.atName, look.atPart, look.atPrevious}) {
            if (holds == Holds::Other) {
                return false;
            }
        }
        const auto isOld = [](Holds holds) { return holds == Holds::Old || holds == Holds::Both; };
        if (plan.in ? !(look.atName == Holds::New || look.atName == Holds::Both)
                    : v.oldFile != 0 && !isOld(look.atName) && !isOld(look.atPart) &&
                          !isOld(look.atPrevious)) {
            return false;
        }
        looks.push_back(look);
    }
    return true;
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
        if (present(name) && contents.at(name) == stale.oldContent) {
            finished = filesteps::removeFile(name) && finished;
        }
    }
    return finished;
}

enum class Settled { Done, Failed, Unmatched };

// The record goes last, after what it names is settled and, for an undo, on the disk.
Settled settlePlan(const QDir& folder, const Plan& plan)
{
    const auto result = [](bool done) { return done ? Settled::Done : Settled::Failed; };
    if (plan.byContent && plan.swap) {
        Contents contents;
        std::vector<Look> looks;
        if (!lookAt(folder, plan, contents, looks)) {
            return Settled::Unmatched;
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
    return result(dropParts(folder, plan));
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
    const Settled settled =
        filesteps::readRecordFile(record, bytes) == filesteps::RecordRead::Read &&
                parsePlan(bytes, info.fileName(), plan)
            ? settlePlan(info.absoluteDir(), plan)
            : Settled::Unmatched;
    if (settled == Settled::Unmatched && foreign != nullptr) {
        *foreign = true;
    }
    return settled == Settled::Done && filesteps::removeFile(record);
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
    // A record of any shape: a folder or a link at a record's name stands in the way too.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.endsWith(mark)) {
            continue;
        }
        // A record of no archive's name is no backup's.
        bool notOurs = name.size() == mark.size();
        if ((notOurs || !settle(dir.filePath(name.chopped(mark.size())), &notOurs)) && settled) {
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
    // What is there already is an unsettled backup's or someone else's: never taken; nor
    // is a volume name that a link, a folder or anything but a regular file holds.
    if (number > kLastVolume || present(part) || (present(name) && !regularAt(name))) {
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
    m_plan.volumes.push_back({relative, quint64(info.st_ino), 0, {}, {}});
    return handle;
}

bool VolumeSet::commit()
{
    const QDir folder(m_folder);
    m_plan.byContent = true;
    for (Volume& v : m_plan.volumes) {
        const QString name = folder.filePath(v.name);
        // A link, a folder or anything but a regular file at a volume's name is never renamed.
        if (present(name) && !regularAt(name)) {
            return undo();
        }
        v.oldFile = fileAt(name);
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
            m_plan.stale.push_back({QFileInfo(at).fileName(), 0, fileAt(at), {}, {}});
        }
        if (hands == HandsOn::Unknown) {
            // Never a new set beside earlier volumes that nothing would remove: the earlier
            // archive stays, and the backup says it failed.
            return undo();
        }
    }
    // What each file holds, read all at once; what cannot be read could not be told again.
    QStringList read;
    std::vector<Content*> into;
    for (Volume& v : m_plan.volumes) {
        const QString name = folder.filePath(v.name);
        read.append(volumeset::partName(name));
        into.push_back(&v.newContent);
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
            return undo();
        }
        *into[i] = contents[i];
    }
    QByteArray plan;
    for (const Volume& v : m_plan.volumes) {
        plan += lineOf(QJsonObject{
            {QStringLiteral("volume"), v.name},
            {QStringLiteral("new"), idText(v.newFile)},
            {QStringLiteral("size"), QString::number(v.newContent.size)},
            {QStringLiteral("digest"), QString::fromLatin1(v.newContent.digest)},
            {QStringLiteral("old"), idText(v.oldFile)},
            {QStringLiteral("oldSize"), QString::number(qMax<qint64>(v.oldContent.size, 0))},
            {QStringLiteral("oldDigest"), QString::fromLatin1(v.oldContent.digest)}});
    }
    for (const Volume& stale : m_plan.stale) {
        plan += lineOf(
            QJsonObject{{QStringLiteral("stale"), stale.name},
                        {QStringLiteral("old"), idText(stale.oldFile)},
                        {QStringLiteral("size"), QString::number(stale.oldContent.size)},
                        {QStringLiteral("digest"), QString::fromLatin1(stale.oldContent.digest)}});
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
