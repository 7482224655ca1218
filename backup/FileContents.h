#pragma once

#include "backup/SetRecord.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace filecontents
{

// What the regular files `paths` hold, each read whole without following a link: its size
// and digest; not known where it is not a regular file or cannot be read. Large files are
// read in pieces on several threads.
// A file that is there but cannot be opened or read is `unreadable`.
std::vector<SetContent> contentsOf(const QStringList& paths);
SetContent contentOf(const QString& path);
// What the first `length` bytes of the regular file `path` hold; not known where it is
// shorter, and `unreadable` where it cannot be read.
SetContent startOf(const QString& path, qint64 length);

// The content of bytes as they are written one piece after another: what contentOf() then
// reads of the file they fill.
class WrittenContent
{
public:
    WrittenContent();
    void add(const char* bytes, qint64 count);
    SetContent content() const;

private:
    qint64 m_size = 0;
    unsigned long m_crc;
    unsigned long m_adler;
};

// What each name holds, each file read at most once in a settle.
class Contents
{
public:
    // Not known: nothing regular there.
    const SetContent& at(const QString& path);

private:
    QHash<QString, SetContent> m_seen;
};

} // namespace filecontents
