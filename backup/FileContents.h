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
std::vector<SetContent> contentsOf(const QStringList& paths);
SetContent contentOf(const QString& path);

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
