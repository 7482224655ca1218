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
    return line.size() == 6 && backupForm.match(backup).hasMatch() && numbered &&
           readTieContent(line, "size", "digest", tie.own) &&
           readTieContent(line, "firstSize", "firstDigest", tie.first) &&
           filesteps::lineOf(tieLine(tie)) == bytes;
}

// A tie that names what `volume` holds now; one left from what was there before ties nothing.
bool soundTie(const QString& volume, Tie& tie)
{
    return readTie(volume, tie) && filecontents::contentOf(volume) == tie.own;
}

} // namespace

QString tieName(const QString& volume)
{
    return volume + kTieMark;
}

QByteArray newBackupId()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex();
}

bool write(const QString& volume, const QByteArray& backup, int number, SetContent& first)
{
    Tie tie{backup, number, filecontents::contentOf(volume), first};
    if (!tie.own.known()) {
        return false;
    }
    if (number == 1) {
        first = tie.own;
        tie.first = tie.own;
    }
    const QByteArray line = filesteps::lineOf(tieLine(tie));
    const QString path = tieName(volume);
    // An earlier backup's tie goes first; one cut short by a stop ties nothing.
    if (!filesteps::removeFile(path)) {
        return false;
    }
    const int handle = filesteps::createFile(path);
    if (handle < 0) {
        return false;
    }
    bool written = ::write(handle, line.constData(), size_t(line.size())) == line.size() &&
                   filesteps::syncHandle(handle, path);
    written = ::close(handle) == 0 && written;
    return written && filesteps::syncFolder(QFileInfo(path).absolutePath());
}

void dropTies(const QString& archive)
{
    const QFileInfo first(archive);
    const volumenames::VolumeNameRule rule(first.fileName());
    const QDir folder = first.absoluteDir();
    for (const QString& name : folder.entryList({QLatin1String("*") + kTieMark}, QDir::Files)) {
        if (rule.matches(name.chopped(kTieMark.size()))) {
            filesteps::removeFile(folder.filePath(name));
        }
    }
}

bool TieCheck::firstVolume(const QString& volume)
{
    m_first = filecontents::contentOf(volume);
    if (!m_first.known()) {
        return false;
    }
    Tie tie;
    if (soundTie(volume, tie) && tie.volume == 1 && tie.first == m_first) {
        m_backup = tie.backup;
    }
    return true;
}

TieCheck::Verdict TieCheck::further(const QString& volume, int number)
{
    Tie tie;
    if (!soundTie(volume, tie)) {
        // An archive with ties takes no volume without one.
        if (!m_backup.isEmpty()) {
            return Verdict::Refuse;
        }
        m_untiedTaken = true;
        return Verdict::Take;
    }
    if (tie.volume != number || !m_first.known() || tie.first != m_first ||
        (!m_backup.isEmpty() && tie.backup != m_backup)) {
        return Verdict::Refuse;
    }
    // The first volume's tie was lost, and a volume without one was taken before this one.
    if (m_untiedTaken) {
        return Verdict::Fail;
    }
    m_backup = tie.backup;
    return Verdict::Take;
}

} // namespace volumetie
