#include "backup/ArchiveFormat.h"

#include "backup/BackupFile.h"

#include <QtCore/QIODevice>
#include <QtCore/QtEndian>

#include <cstring>
#include <limits>

namespace archiveformat
{

namespace
{

// What is left of the archive to read; a sequential stream does not say.
qint64 bytesLeft(QIODevice& device)
{
    return device.isSequential() ? std::numeric_limits<qint64>::max()
                                 : device.size() - device.pos();
}

} // namespace

bool writeInt32(QIODevice& device, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return device.write(bytes, 4) == 4;
}

bool writeText(QIODevice& device, const QByteArray& text)
{
    return text.size() <= kMaxTextLength && writeInt32(device, qint32(text.size())) &&
           device.write(text) == text.size();
}

// A short read is the archive's end; the read itself says so, without asking the size.
void readExactly(QIODevice& device, char* buffer, qint64 count)
{
    if (device.read(buffer, count) != count) {
        throw EBackupError(beCannotReadArchive);
    }
}

qint32 readInt32(QIODevice& device)
{
    char bytes[4];
    readExactly(device, bytes, 4);
    return qFromLittleEndian<qint32>(bytes);
}

QByteArray readText(QIODevice& device)
{
    const qint32 length = readInt32(device);
    if (length < 0 || length > kMaxTextLength) {
        throw EBackupError(beCannotReadArchive);
    }
    QByteArray text(length, Qt::Uninitialized);
    readExactly(device, text.data(), length);
    return text;
}

bool readSegmentTag(QIODevice& device)
{
    char tag[4];
    readExactly(device, tag, 4);
    return std::memcmp(tag, kSegmentTag, 4) == 0;
}

void skipBytes(QIODevice& device, qint64 count)
{
    if (count > bytesLeft(device) || device.skip(count) != count) {
        throw EBackupError(beCannotReadArchive);
    }
}

} // namespace archiveformat
