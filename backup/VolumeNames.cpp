/*
 * Builds the names of an archive's volumes and the text of the record that hands on to the next
 * volume, and reads both back. volumeName and handOn share the three-digit form from digits, so
 * handOnVolume parses what handOn writes. VolumeNameRule matches the names volumeName gives for a
 * first volume without its folder.
 */
#include "backup/VolumeNames.h"

namespace volumenames
{

namespace
{

constexpr char kHandOnMark[] = "NEXT:DISK";
constexpr qsizetype kHandOnLength = 12;

QString digits(int number)
{
    // Keeps only the last three digits, zero-padded: 7 gives "007", and 1004 gives "004".
    return QString::number(number % 1000).rightJustified(3, u'0');
}

} // namespace

QString volumeName(const QString& archive, int number)
{
    if (number <= 1) {
        return archive;
    }
    const qsizetype slash = archive.lastIndexOf(u'/');
    const qsizetype dot = archive.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder, so volume 2 of "/a.b/data" is
    // "/a.b/data.002".
    const QString base = dot > slash ? archive.left(dot) : archive;
    return base + u'.' + digits(number);
}

QByteArray handOn(int next)
{
    return QByteArray(kHandOnMark) + digits(next).toLatin1();
}

bool isHandOn(const QByteArray& text)
{
    return text.startsWith(kHandOnMark);
}

int handOnVolume(const QByteArray& text)
{
    if (text.size() != kHandOnLength || !isHandOn(text)) {
        return 0;
    }
    int number = 0;
    // Skips the mark, whose size counts its terminating null: "NEXT:DISK042" yields 42.
    for (const char c : text.mid(qsizetype(sizeof(kHandOnMark)) - 1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

VolumeNameRule::VolumeNameRule(const QString& first) : m_first(first)
{
    const qsizetype dot = first.lastIndexOf(u'.');
    const QString base = dot >= 0 ? first.left(dot) : first;
    m_further = QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(base) + QStringLiteral("\\.[0-9]{3}")));
}

bool VolumeNameRule::matches(const QString& name) const
{
    // A slash or a NUL could never be a file name within the one folder.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) &&
           (name == m_first || m_further.match(name).hasMatch());
}

} // namespace volumenames
