#include "backup/ArchiveFormat.h"

#include "backup/BackupFile.h"
#include "backup/FileSteps.h"
#include "backup/VolumeNames.h"

#include <QtCore/QIODevice>
#include <QtCore/QtEndian>

#include <sys/stat.h>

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

// Reads a file from its start a buffer at a time; past its end it says so.
class StartReader
{
public:
    enum class Got { Yes, End, Failed };
    StartReader(int handle, const QString& path, qint64 size)
        : m_handle(handle), m_path(path), m_size(size)
    {
    }
    Got take(char* into, qint64 count)
    {
        if (count > m_size - m_at) {
            return Got::End;
        }
        for (qint64 done = 0; done < count;) {
            if (m_from + qint64(m_buffer.size()) <= m_at) {
                m_from = m_at;
                m_buffer.resize(qsizetype(qMin<qint64>(kBuffer, m_size - m_at)));
                if (!filesteps::readAt(m_handle, m_path, m_from, m_buffer.data(), m_buffer.size())) {
                    return Got::Failed;
                }
            }
            const qint64 part = qMin(count - done, m_from + m_buffer.size() - m_at);
            if (into != nullptr) {
                std::memcpy(into + done, m_buffer.constData() + (m_at - m_from), size_t(part));
            }
            done += part;
            m_at += part;
        }
        return Got::Yes;
    }
    Got skip(qint64 count)
    {
        if (count > m_size - m_at) {
            return Got::End;
        }
        if (m_at + count > m_from + m_buffer.size()) {
            m_at += count; // beyond the buffer: read from there next
            m_from = m_at;
            m_buffer.clear();
            return Got::Yes;
        }
        return take(nullptr, count);
    }
    bool atEnd() const { return m_at == m_size; }

private:
    static constexpr qint64 kBuffer = qint64(1) << 16;
    int m_handle;
    QString m_path;
    qint64 m_size;
    qint64 m_at = 0;
    qint64 m_from = 0;
    QByteArray m_buffer;
};

// Thrown by the walk below where the file ends or cannot be read.
struct WalkEnds {
    StartReader::Got got;
};

qint32 walkInt32(StartReader& reader)
{
    char bytes[4];
    if (const StartReader::Got got = reader.take(bytes, 4); got != StartReader::Got::Yes) {
        throw WalkEnds{got};
    }
    return qFromLittleEndian<qint32>(bytes);
}

void walkBytes(StartReader& reader, char* into, qint64 count)
{
    const StartReader::Got got = into != nullptr ? reader.take(into, count) : reader.skip(count);
    if (got != StartReader::Got::Yes) {
        throw WalkEnds{got};
    }
}

// A segment as the writer makes it: its tag, chunks of at most a block each (a deflated
// one begins as a zlib stream does), its end.
bool walkSegment(StartReader& reader)
{
    char tag[4];
    walkBytes(reader, tag, 4);
    if (std::memcmp(tag, kSegmentTag, 4) != 0) {
        return false;
    }
    for (;;) {
        const qint32 n = walkInt32(reader);
        if (n == 0) {
            return true;
        }
        if (n < -qint32(kBlockSize) || n > qint32(kBlockSize)) {
            return false;
        }
        if (n < 0) {
            walkBytes(reader, nullptr, -qint64(n));
            continue;
        }
        unsigned char head[2] = {0, 0};
        walkBytes(reader, reinterpret_cast<char*>(head), qMin<qint64>(n, 2));
        if ((head[0] & 0x0f) != 8 || (n >= 2 && (head[0] * 256 + head[1]) % 31 != 0)) {
            return false;
        }
        if (n > 2) {
            walkBytes(reader, nullptr, n - 2);
        }
    }
}

bool walkVolume(StartReader& reader, bool firstVolume)
{
    if (firstVolume) {
        const qint32 title = walkInt32(reader);
        if (title < 0 || title > kMaxTextLength) {
            return false;
        }
        walkBytes(reader, nullptr, title);
        walkInt32(reader); // the total
        if (walkInt32(reader) < 0) {
            return false;
        }
    } else if (!walkSegment(reader)) {
        return false;
    }
    for (;;) {
        const qint32 length = walkInt32(reader);
        if (length == 0) {
            return reader.atEnd(); // the end of the archive is the end of its last volume
        }
        if (length < 0 || length > kMaxTextLength) {
            return false;
        }
        QByteArray name(length, Qt::Uninitialized);
        walkBytes(reader, name.data(), length);
        if (volumenames::isHandOn(name)) {
            return volumenames::handOnVolume(name) != 0 && reader.atEnd();
        }
        walkInt32(reader); // the date
        if (!walkSegment(reader)) {
            return false;
        }
    }
}

} // namespace

VolumeStart volumeStart(int handle, const QString& path, bool firstVolume)
{
    struct stat info;
    if (::fstat(handle, &info) != 0) {
        return VolumeStart::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        return VolumeStart::No;
    }
    StartReader reader(handle, path, info.st_size);
    try {
        return walkVolume(reader, firstVolume) ? VolumeStart::Yes : VolumeStart::No;
    } catch (const WalkEnds& ends) {
        // Cut short at any byte is how a stopped writer leaves it.
        return ends.got == StartReader::Got::End ? VolumeStart::Yes : VolumeStart::Unreadable;
    }
}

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
