/*
 * Writes, reads and judges the one-line tie files beside volumes. write() builds a Tie into a JSON
 * line through tieLine(), clears an earlier tie of this format, then creates, writes and syncs the
 * file and its folder. readTie() accepts only bytes that tieLine() would give back unchanged, and
 * soundTie() also needs the volume to hold the content the tie names. tieAt() and tieForm() sort
 * whatever stands under a tie's name, and dropTies() and tiesInTheWay() use them over the tie
 * names in an archive's folder. TieCheck carries the first volume's content and the backup id from
 * firstVolume() into each further() call, so firstVolume() must come first.
 */
#include "backup/VolumeTie.h"

#include "backup/FileContents.h"
#include "backup/FileSteps.h"
#include "backup/VolumeNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <unistd.h>

#include <cerrno>

#include <array>

namespace volumetie
{

namespace
{

const QLatin1String kTieMark(".savrel-tie");

struct Tie {
    QByteArray backup;
    int volume = 0;
    SetContent own;
    SetContent first;
};

bool readTieContent(const QJsonObject& line, const char* sizeKey, const char* digestKey,
                    SetContent& content)
{
    // The digest must be 16 lowercase hex digits, and the size a JSON string of decimal digits
    // that is not negative. A number stored as a JSON number, as in "size":12, gives an empty
    // toString() and so fails.
    static const QRegularExpression digestForm(QStringLiteral("^[0-9a-f]{16}$"));
    const QJsonValue size = line.value(QLatin1String(sizeKey));
    const QJsonValue digest = line.value(QLatin1String(digestKey));
    bool ok = false;
    content.size = size.toString().toLongLong(&ok);
    content.digest = digest.toString().toLatin1();
    return ok && size.isString() && content.size >= 0 && digest.isString() &&
           digestForm.match(digest.toString()).hasMatch();
}

QJsonObject tieLine(const Tie& tie)
{
    return QJsonObject{{QStringLiteral("backup"), QString::fromLatin1(tie.backup)},
                       {QStringLiteral("volume"), QString::number(tie.volume)},
                       {QStringLiteral("size"), QString::number(tie.own.size)},
                       {QStringLiteral("digest"), QString::fromLatin1(tie.own.digest)},
                       {QStringLiteral("firstSize"), QString::number(tie.first.size)},
                       {QStringLiteral("firstDigest"), QString::fromLatin1(tie.first.digest)}};
}

// The tie beside `volume`, exactly as write() makes it; anything else ties nothing.
bool readTie(const QString& volume, Tie& tie)
{
    QByteArray bytes;
    if (filesteps::readRecordFile(tieName(volume), bytes) != filesteps::RecordRead::Read) {
        return false;
    }
    const QJsonObject line = QJsonDocument::fromJson(bytes).object();
    static const QRegularExpression backupForm(QStringLiteral("^[0-9a-f]{32}$"));
    const QString backup = line.value(QLatin1String("backup")).toString();
    bool numbered = false;
    tie.volume = line.value(QLatin1String("volume")).toString().toInt(&numbered);
    tie.backup = backup.toLatin1();
    // All six keys and nothing else. Writing the parsed tie out again must also give back the
    // exact bytes read. For example, "volume":"02" parses to 2, tieLine() writes "2", the bytes
    // differ, and the tie is refused.
    return line.size() == 6 && backupForm.match(backup).hasMatch() && numbered &&
           readTieContent(line, "size", "digest", tie.own) &&
           readTieContent(line, "firstSize", "firstDigest", tie.first) &&
           filesteps::lineOf(tieLine(tie)) == bytes;
}

// A tie that names what `volume` holds now; one left from what was there before ties nothing.
bool soundTie(const QString& volume, Tie& tie)
{
    // The volume's content is measured now. A tie written for bytes that were later overwritten no
    // longer matches own and ties nothing.
    return readTie(volume, tie) && filecontents::contentOf(volume) == tie.own;
}

// The bytes of a tie as write() makes them, or their start: what a stop during the write
// leaves.
bool tieForm(const QByteArray& bytes)
{
    // The keys are in alphabetical order, as QJsonObject keeps them, and the line is compact with
    // a final newline.
    static const QRegularExpression form(QStringLiteral(
        R"re(^\{"backup":"[0-9a-f]{32}","digest":"[0-9a-f]{16}","firstDigest":"[0-9a-f]{16}",)re"
        R"re("firstSize":"(0|[1-9][0-9]*)","size":"(0|[1-9][0-9]*)","volume":"[1-9][0-9]*"\}\n$)re"));
    // An empty file, which a stop just after the create leaves, still counts as a tie of this
    // format.
    if (bytes.isEmpty()) {
        return true;
    }
    // A prefix of the form also counts. For example, {"backup":"ab is a partial match and gives
    // Ours, while plain text gives Other.
    const QRegularExpressionMatch match =
        form.match(QString::fromLatin1(bytes), 0, QRegularExpression::PartialPreferCompleteMatch);
    return match.hasMatch() || match.hasPartialMatch();
}

} // namespace

QString tieName(const QString& volume)
{
    return volume + kTieMark;
}

QByteArray newBackupId()
{
    // Four 32-bit words make 16 bytes, which give 32 hex digits, the form readTie() requires of a
    // backup id.
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex();
}

TieAt tieAt(const QString& volume)
{
    const QString path = tieName(volume);
    if (!filesteps::present(path)) {
        return TieAt::Nothing;
    }
    // A link, a folder or a file too large to be one is not read.
    QByteArray bytes;
    // Bytes that cannot be read as a record file, or that are no prefix of the form, make the name
    // Other. Other is never removed.
    return filesteps::readRecordFile(path, bytes) == filesteps::RecordRead::Read && tieForm(bytes)
               ? TieAt::Ours
               : TieAt::Other;
}

bool tiesContent(const QString& volume, const SetContent& content)
{
    Tie tie;
    return readTie(volume, tie) && tie.own == content;
}

bool write(const QString& volume, const QByteArray& backup, int number, const SetContent& own,
           SetContent& first)
{
    if (!own.known()) {
        return false;
    }
    Tie tie{backup, number, own, first};
    // Volume 1 writes its own content as first and stores it in the caller's `first`. The caller
    // passes that same variable to the later volumes' writes.
    if (number == 1) {
        first = own;
        tie.first = own;
    }
    const QByteArray line = filesteps::lineOf(tieLine(tie));
    const QString path = tieName(volume);
    // An earlier backup's tie goes first; one cut short by a stop ties nothing.
    switch (tieAt(volume)) {
    case TieAt::Other:
        // errno tells the caller that a foreign file holds the name.
        errno = EEXIST;
        return false;
    case TieAt::Ours:
        if (!filesteps::removeFile(path)) {
            return false;
        }
        break;
    case TieAt::Nothing:
        break;
    }
    const int handle = filesteps::createFile(path);
    if (handle < 0) {
        return false;
    }
    bool written = filesteps::writeAll(handle, path, line.constData(), line.size()) &&
                   filesteps::syncHandle(handle, path);
    // errno is kept from the write or sync because close() may overwrite it. close() runs even
    // after a failed write, so the handle is never leaked.
    const int writeError = errno;
    written = ::close(handle) == 0 && written;
    if (!written) {
        // A tie that is not whole ties nothing; the next write replaces it.
        errno = writeError;
        return false;
    }
    // The folder is synced so the new name survives a stop. A failure here returns false even
    // though the file is whole.
    return filesteps::syncFolder(QFileInfo(path).absolutePath());
}

namespace
{

// The tie names beside the volumes of `archive` in its folder, as paths of their volumes.
QStringList tiedVolumes(const QString& archive)
{
    // Every entry ending in the tie suffix is listed, hidden and system ones included. With the
    // suffix cut off, only names the first volume's rule matches are kept, as volume paths.
    const QFileInfo first(archive);
    const volumenames::VolumeNameRule rule(first.fileName());
    const QDir folder = first.absoluteDir();
    QStringList volumes;
    for (const QString& name :
         folder.entryList({QLatin1String("*") + kTieMark},
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (rule.matches(name.chopped(kTieMark.size()))) {
            volumes.append(folder.filePath(name.chopped(kTieMark.size())));
        }
    }
    return volumes;
}

} // namespace

QStringList dropTies(const QString& archive)
{
    QStringList left;
    // Ties of this format are removed. Anything else under a tie name is only reported.
    for (const QString& volume : tiedVolumes(archive)) {
        if (tieAt(volume) == TieAt::Ours) {
            filesteps::removeFile(tieName(volume));
        } else {
            left.append(tieName(volume));
        }
    }
    return left;
}

QStringList tiesInTheWay(const QString& archive, bool removableDisks)
{
    // With removable disks only the first volume's tie name is looked at. The others are on disks
    // not present.
    const QStringList volumes =
        removableDisks ? QStringList{QFileInfo(archive).absoluteFilePath()} : tiedVolumes(archive);
    QStringList inTheWay;
    for (const QString& volume : volumes) {
        if (tieAt(volume) == TieAt::Other) {
            inTheWay.append(tieName(volume));
        }
    }
    return inTheWay;
}

bool TieCheck::firstVolume(const QString& volume)
{
    // An unmeasurable first volume returns false and leaves m_backup empty.
    m_first = filecontents::contentOf(volume);
    if (!m_first.known()) {
        return false;
    }
    Tie tie;
    // The backup id is only learned from a sound tie that says volume 1 and whose first matches
    // the content just measured. Otherwise the archive is treated as untied so far.
    if (soundTie(volume, tie) && tie.volume == 1 && tie.first == m_first) {
        m_backup = tie.backup;
    }
    return true;
}

TieCheck::Verdict TieCheck::further(const QString& volume, int number)
{
    Tie tie;
    // An untied volume is taken only while no tie has been seen. That fact is remembered for the
    // Fail case below.
    if (!soundTie(volume, tie)) {
        // An archive with ties takes no volume without one.
        if (!m_backup.isEmpty()) {
            return Verdict::Refuse;
        }
        m_untiedTaken = true;
        return Verdict::Take;
    }
    // A wrong number, a different first volume, or another backup's id is refused. For example, a
    // disk offered as volume 3 whose tie says 2 gives Refuse. With m_first unknown, every tied
    // volume is refused.
    if (tie.volume != number || !m_first.known() || tie.first != m_first ||
        (!m_backup.isEmpty() && tie.backup != m_backup)) {
        return Verdict::Refuse;
    }
    // The first volume's tie was lost, and a volume without one was taken before this one.
    if (m_untiedTaken) {
        return Verdict::Fail;
    }
    // The first tied further volume sets the backup id when the first volume gave none. Every
    // later volume must then carry the same id.
    m_backup = tie.backup;
    return Verdict::Take;
}

} // namespace volumetie
