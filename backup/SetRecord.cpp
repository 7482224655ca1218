/*
 * Writes and reads the record a backup keeps beside an archive's first volume, one checked JSON
 * line per step. A SetRecord is made with create(), which opens the file unbuffered and draws a
 * fresh salt. Each note* call appends its line and syncs it, so a line that returned true is on
 * the disk. notePart must come first, since only the record's first line carries the salt. load()
 * reads the file through filesteps::readRecord, which checks each line against the salt and drops
 * a torn last append; interpret() then replays the lines in order into a SetPlan and refuses any
 * line out of order or of a mixed form.
 */
#include "backup/SetRecord.h"

#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/VolumeNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QRegularExpression>

#include <unistd.h>

namespace
{

// Inode numbers are kept as decimal text, which is the form readId accepts; a JSON number would be
// refused there.
QString idText(quint64 file)
{
    return QString::number(file);
}

bool readId(const QJsonValue& value, quint64& file)
{
    bool ok = false;
    // `file` is written even when the check fails. A JSON number, not a string, fails the isString
    // test even if its digits would parse.
    file = value.toString().toULongLong(&ok);
    return ok && value.isString();
}

bool readSize(const QJsonValue& value, qint64& size)
{
    bool ok = false;
    // Like readId but signed, and refuses negatives, so a size of -1 (not known) can never be read
    // back from a record.
    size = value.toString().toLongLong(&ok);
    return ok && value.isString() && size >= 0;
}

// A digest as filecontents writes it: 16 lower-case hexadecimal digits.
bool readDigest(const QJsonValue& value, QByteArray& digest)
{
    // `digest` is assigned before the form is checked, so on failure it holds whatever text was
    // there; every caller returns false then.
    digest = value.toString().toLatin1();
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{16}$"));
    return value.isString() && form.match(value.toString()).hasMatch();
}

bool readContent(const QJsonObject& line, const char* sizeKey, const char* digestKey,
                 SetContent& content)
{
    // Size is read first, so when the digest fails `content.size` is already set; the caller drops
    // `content` on false.
    return readSize(line.value(QLatin1String(sizeKey)), content.size) &&
           readDigest(line.value(QLatin1String(digestKey)), content.digest);
}

// How each line a backup writes begins, for a last line cut short by a stop.
const QList<QByteArray> kOpenings{
    "{\"part\":", "{\"digest\":", "{\"new\":", "{\"old\":", "{\"swap\":true}\n", "{\"in\":true}\n"};

// What a part holds when it is made.
SetContent nothingWritten()
{
    // The content of a file with no bytes yet; every part's first content line must say exactly
    // this.
    return filecontents::WrittenContent().content();
}

QJsonObject partLine(const QString& name, const SetContent& content)
{
    // Sizes go in as strings because readSize refuses JSON numbers.
    return {{QStringLiteral("part"), name},
            {QStringLiteral("size"), QString::number(content.size)},
            {QStringLiteral("digest"), QString::fromLatin1(content.digest)}};
}

using filesteps::kSaltKey;

// How long the first line of a record of `archiveFile` is, as create() and notePart() write it.
qsizetype firstLineLength(const QString& archiveFile)
{
    // Built the same way notePart builds a first line, with a salt of 16 characters, so the length
    // agrees as long as both use partLine and kSaltKey.
    QJsonObject first = partLine(archiveFile, nothingWritten());
    const QByteArray salt(16, '0');
    first.insert(QLatin1String(kSaltKey), QString::fromLatin1(salt));
    return filesteps::checkedLineOf(first, salt).size();
}

// Foreign: lines a backup of this archive never writes, or in the wrong order; Damaged: the
// program's own record with a failed check before a passing line.
enum class Lines { Read, Foreign, Damaged };

// Every line one a backup writes (the last alone perhaps cut short by a stop), each in its
// order; any other makes the whole record foreign. Lines of the earlier form, with inodes
// alone, are read as they were; a record of both forms is no record of the program's.
// `checked`: the lines of this build's record, which are all of the latest form.
bool interpret(const QList<QJsonObject>& lines, bool checked, const QString& archiveFile,
               SetPlan& plan)
{
    // Every part, volume, stale and tie name must be a volume name of this archive, or the record
    // is foreign.
    const volumenames::VolumeNameRule rule(archiveFile);
    plan.checked = checked;
    bool earlierForm = false;
    // Part lines with their content, or (the earlier forms) with the name alone.
    bool partsByContent = false;
    bool bareParts = false;
    // The first content-form volume or stale line sets byContent and the first inode-only one sets
    // earlierForm; from then on the other form returns false. Example: a 7-field volume line, then
    // a 3-field one, makes form(false) see byContent and fail.
    const auto form = [&](bool byContent) {
        if (byContent ? earlierForm : plan.byContent) {
            return false;
        }
        (byContent ? plan.byContent : earlierForm) = true;
        return true;
    };
    for (const QJsonObject& line : lines) {
        // QJsonObject keeps its keys sorted, so for a one-field line this is that field; longer
        // lines are told by contains().
        const QString key = line.size() >= 1 ? line.constBegin().key() : QString();
        // Bare part lines are taken only from unchecked records, before the swap, and never once a
        // content part line was seen.
        if (line.size() == 1 && key == QLatin1String("part") && !plan.swap && !checked) {
            const QString name = line.value(key).toString();
            if (!rule.matches(name) || partsByContent || plan.parts.contains(name)) {
                return false;
            }
            bareParts = true;
            plan.parts.append(name);
            plan.partNotes.emplace_back();
        } else if (line.size() == 3 && line.contains(QLatin1String("part")) && !plan.swap &&
                   plan.volumes.empty() && plan.ties.isEmpty()) {
            // Each part made, holding nothing, then as it grows, the last one alone.
            const QString name = line.value(QLatin1String("part")).toString();
            SetContent content;
            // Content part lines may not follow bare ones, nor any earlier-form volume or stale
            // line; plan.byContent set below also stops later inode-only volumes via form(false).
            if (!rule.matches(name) || bareParts || earlierForm ||
                !readContent(line, "size", "digest", content)) {
                return false;
            }
            partsByContent = true;
            plan.byContent = true;
            // Example: x.002 at 0, then 4096, then 8192 grows in place; a new name must start at
            // nothing; a line for x.002 after x.003 began, or one at 2048 after 4096, fails.
            const qsizetype at = plan.parts.indexOf(name);
            if (at < 0) {
                if (content != nothingWritten()) {
                    return false;
                }
                plan.parts.append(name);
                plan.partNotes.push_back({content});
            } else if (at != plan.parts.size() - 1 ||
                       content.size < plan.partNotes[size_t(at)].back().size) {
                return false; // only the part being written grows
            } else {
                plan.partNotes[size_t(at)].push_back(content);
            }
        } else if (line.size() == 1 && key == QLatin1String("tie") && checked && !plan.swap &&
                   plan.volumes.empty()) {
            const QString name = line.value(key).toString();
            if (!plan.parts.contains(name) || plan.ties.contains(name)) {
                return false;
            }
            plan.ties.append(name);
        } else if ((line.size() == 3 || line.size() == 7) &&
                   line.contains(QLatin1String("volume")) && !plan.swap) {
            // Seven fields is the content form, three the inode-only earliest form, which a
            // checked record never holds. A volume must name a part already noted and a new inode
            // that is not 0.
            SetVolume volume;
            volume.name = line.value(QLatin1String("volume")).toString();
            if (!rule.matches(volume.name) || !plan.parts.contains(volume.name) ||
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
                    // notePlan writes an unknown old size of -1 as "0" and an empty digest, which
                    // is what must stand here when no earlier file was there.
                    if (line.value(QLatin1String("oldSize")) != QJsonValue(QStringLiteral("0")) ||
                        line.value(QLatin1String("oldDigest")) != QJsonValue(QString())) {
                        return false;
                    }
                } else if (!readContent(line, "oldSize", "oldDigest", volume.oldContent)) {
                    return false;
                }
            } else if (checked || !form(false)) {
                return false;
            }
            plan.volumes.push_back(volume);
        } else if ((line.size() == 2 || line.size() == 4) &&
                   line.contains(QLatin1String("stale")) && !plan.swap) {
            SetVolume stale;
            stale.name = line.value(QLatin1String("stale")).toString();
            if (!rule.matches(stale.name) ||
                !readId(line.value(QLatin1String("old")), stale.oldFile)) {
                return false;
            }
            // Four fields is the content form, two the earliest form; the same single-form rule as
            // for volumes holds.
            if (line.size() == 4
                    ? !form(true) || !readContent(line, "size", "digest", stale.oldContent)
                    : checked || !form(false)) {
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

// Only the plan's lines share one append. A record cut short in its first line is one in
// which nothing was made yet. Lines of the earlier builds, without checks, are read as they
// were.
Lines parse(const QByteArray& bytes, const QString& archiveFile, SetPlan& plan)
{
    // The predicate marks volume and stale lines, which notePlan writes in one append, so a
    // passing one may follow a failing one from the same cut write.
    filesteps::CheckedLines read;
    switch (filesteps::readRecord(
        bytes, firstLineLength(archiveFile),
        [](const QJsonObject& line) {
            return line.contains(QLatin1String("volume")) || line.contains(QLatin1String("stale"));
        },
        kOpenings, true, read)) {
    case filesteps::RecordForm::Checked:
    case filesteps::RecordForm::Earlier:
        // A record with no salt is of an earlier build whose lines carry no check.
        return interpret(read.lines, !read.salt.isEmpty(), archiveFile, plan) ? Lines::Read
                                                                              : Lines::Foreign;
    // An empty record, or one cut short in its first line, reads as a plan with nothing made.
    case filesteps::RecordForm::Empty:
        return Lines::Read;
    case filesteps::RecordForm::Damaged:
        return Lines::Damaged;
    case filesteps::RecordForm::Foreign:
        break;
    }
    return Lines::Foreign;
}

} // namespace

QString SetRecord::pathOf(const QString& archive)
{
    return archive + QLatin1String(kMark);
}

bool SetRecord::load(const QString& archive, SetPlan& plan, bool* unreadable, bool* damaged)
{
    QByteArray bytes;
    const filesteps::RecordRead read = filesteps::readRecordFile(pathOf(archive), bytes);
    // `damaged` is only written once the file was read, so callers start their flags false.
    if (unreadable != nullptr) {
        *unreadable = read == filesteps::RecordRead::Unreadable;
    }
    if (read != filesteps::RecordRead::Read) {
        return false;
    }
    // Lines hold names relative to the folder, so the rule is built from the bare file name.
    const Lines lines = parse(bytes, QFileInfo(archive).fileName(), plan);
    if (damaged != nullptr) {
        *damaged = lines == Lines::Damaged;
    }
    return lines == Lines::Read;
}

bool SetRecord::create(const QString& archive)
{
    Q_ASSERT(!isOpen());
    const QString path = pathOf(archive);
    // createFile makes a new file only, so an existing record is never reopened or overwritten.
    const int handle = filesteps::createFile(path);
    if (handle < 0) {
        return false;
    }
    m_path = path;
    m_salt = filesteps::newRecordSalt();
    // Unbuffered: a line written is a line the record holds, even if the process stops.
    if (!m_file.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        // On a failed open the empty file made above is removed, so no record without a salt is
        // left behind.
        filesteps::removeFile(path);
        return false;
    }
    return true;
}

bool SetRecord::append(const QByteArray& line)
{
    Q_ASSERT(isOpen());
    // No sync here; appendSynced adds it, and notePlan uses it to put several lines in one write.
    return filesteps::writeAll(m_file.handle(), m_path, line.constData(), line.size());
}

bool SetRecord::appendSynced(const QByteArray& line)
{
    // The handle is synced only after a write that succeeded; either failure returns false.
    return append(line) && filesteps::syncHandle(m_file.handle(), m_path);
}

QByteArray SetRecord::line(const QJsonObject& object) const
{
    return filesteps::checkedLineOf(object, m_salt);
}

bool SetRecord::notePart(const QString& name)
{
    QJsonObject part = partLine(name, nothingWritten());
    // The record's first line holds its salt.
    if (m_file.size() == 0) {
        part.insert(QLatin1String(kSaltKey), QString::fromLatin1(m_salt));
    }
    return appendSynced(line(part));
}

bool SetRecord::notePartContent(const QString& name, const SetContent& content)
{
    return appendSynced(line(partLine(name, content)));
}

bool SetRecord::noteTie(const QString& name)
{
    return appendSynced(line(QJsonObject{{QStringLiteral("tie"), name}}));
}

bool SetRecord::notePlan(const SetPlan& plan)
{
    // Volume and stale lines are joined into one append and synced; the swap line follows in its
    // own synced append, so the swap is on the disk only after every plan line is.
    QByteArray lines;
    for (const SetVolume& v : plan.volumes) {
        lines += line(QJsonObject{
            {QStringLiteral("volume"), v.name},
            {QStringLiteral("new"), idText(v.newFile)},
            {QStringLiteral("size"), QString::number(v.newContent.size)},
            {QStringLiteral("digest"), QString::fromLatin1(v.newContent.digest)},
            {QStringLiteral("old"), idText(v.oldFile)},
            {QStringLiteral("oldSize"), QString::number(qMax<qint64>(v.oldContent.size, 0))},
            {QStringLiteral("oldDigest"), QString::fromLatin1(v.oldContent.digest)}});
    }
    for (const SetVolume& stale : plan.stale) {
        lines += line(
            QJsonObject{{QStringLiteral("stale"), stale.name},
                        {QStringLiteral("old"), idText(stale.oldFile)},
                        {QStringLiteral("size"), QString::number(stale.oldContent.size)},
                        {QStringLiteral("digest"), QString::fromLatin1(stale.oldContent.digest)}});
    }
    return appendSynced(lines) && appendSynced(line(QJsonObject{{QStringLiteral("swap"), true}}));
}

bool SetRecord::noteIn()
{
    // The size before the in line, so a failed append can be cut back to it.
    const qint64 before = m_file.size();
    if (appendSynced(line(QJsonObject{{QStringLiteral("in"), true}}))) {
        return true;
    }
    // Unsaid again, or else the set can only be finished.
    return !m_file.resize(before);
}

bool SetRecord::remove()
{
    // Nothing was created, so there is nothing to remove.
    if (m_path.isEmpty()) {
        return true;
    }
    m_file.close();
    return filesteps::removeFile(m_path);
}
