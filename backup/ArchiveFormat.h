#pragma once

#include "backup/BlockCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QIODevice;

// The archive's own bytes, read and written the same by the writer and the reader: the
// layout TBackupFile describes. Little-endian 32-bit integers and length-prefixed text.
namespace archiveformat
{

// What begins every segment.
inline constexpr char kSegmentTag[4] = {'E', 'C', '2', '\0'};
// A volume takes no further chunk once fewer than a block and its framing remain.
inline constexpr qint64 kVolumeReserve = kBlockSize + 100;
// A title or name longer than this is damage, not data: no path comes near it.
inline constexpr qint32 kMaxTextLength = 65535;

bool writeInt32(QIODevice& device, qint32 value);
// False for a text longer than kMaxTextLength, written or not.
bool writeText(QIODevice& device, const QByteArray& text);

// The readers raise EBackupError(beCannotReadArchive) where the archive ends early or
// holds what no writer makes.
qint32 readInt32(QIODevice& device);
void readExactly(QIODevice& device, char* buffer, qint64 count);
QByteArray readText(QIODevice& device);
// Reads a segment's tag; false when the four bytes are something else.
bool readSegmentTag(QIODevice& device);
void skipBytes(QIODevice& device, qint64 count);

// What the file `path` (open as `handle`) holds, read as the start of a volume: the first
// (its header first) or a further one (a segment first). Yes where every byte of it is
// one the writer puts there, in its order, as far as it goes (it may end at any byte);
// Unreadable where it cannot be read, and may be next time.
enum class VolumeStart { Yes, No, Unreadable };
VolumeStart volumeStart(int handle, const QString& path, bool firstVolume);

} // namespace archiveformat
