/*
 * Packs a QDateTime into the 32-bit DOS date-time of archives and unpacks it, and reads a file's
 * modification time in that form.
 */
#include "backup/DosDate.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

qint32 toDosDate(const QDateTime& local)
{
    // The packed fields are local-time fields.
    QDateTime when = local.toLocalTime();
    const QDateTime first(QDate(1980, 1, 1), QTime(0, 0));
    // The year field has 7 bits (1980 + 127 = 2107) and seconds are stored halved, so 58 is the
    // last even second.
    const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58));
    if (when < first) {
        when = first;
    } else if (when > last) {
        when = last;
    }
    const QDate d = when.date();
    const QTime t = when.time();
    const quint32 date =
        (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | quint32(d.day());
    const quint32 time =
        (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    // E.g. 2024-03-15 10:30:45 packs date (44<<9)|(3<<5)|15 and time (10<<11)|(30<<5)|22, which
    // reads back as 10:30:44.
    return static_cast<qint32>((date << 16) | time);
}

QDateTime fromDosDate(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    const quint32 date = v >> 16;
    const quint32 time = v & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int((date >> 5) & 0x0F), int(date & 0x1F));
    const QTime t(int(time >> 11), int((time >> 5) & 0x3F), int(time & 0x1F) * 2);
    // A month or day of 0, as in the value 0, is no date; an invalid QDateTime comes back.
    if (!d.isValid() || !t.isValid()) {
        return {};
    }
    return QDateTime(d, t);
}

qint32 fileDosDate(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? toDosDate(modified) : 0;
}
