#include "PowerCut.h"

#include "ArchiveTestKit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace archivekit
{

namespace
{

bool counted(filesteps::Step step)
{
    return step != filesteps::Step::Read && step != filesteps::Step::OpenForSync;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint64 inodeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
               ? quint64(info.st_ino)
               : 0;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Another file's bytes, as a reused cluster holds them: text with lines in it.
QByteArray garbage(qsizetype size)
{
    QByteArray bytes(size, '\0');
    quint32 state = quint32(size) * 2654435761u + 12345u;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = i % 37 == 36 ? '\n' : char("{}\":,0123456789abcdef"[(state >> 16) % 21]);
    }
    return bytes;
}

QByteArray unsyncedAfterCut(const QByteArray& written, Loss loss)
{
    switch (loss) {
    case Loss::Lost:
        return {};
    case Loss::Zeroed:
        return QByteArray(written.size(), '\0');
    case Loss::Garbled:
        return garbage(written.size());
    case Loss::HalfKept:
        return written.left(written.size() / 2);
    }
    return {};
}

// What the disk holds of the watched folders, as far as their syncs put it there. Files are
// told apart by an id of their own, as their inodes may be used again once they are gone.
class DiskModel
{
public:
    explicit DiskModel(const QStringList& folders)
    {
        for (const QString& folder : folders) {
            m_folders.append(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
            rescan(m_folders.last());
        }
    }

    void rescan(const QString& folder)
    {
        QHash<QString, quint64>& names = m_names[folder];
        names.clear();
        for (const QString& name : filesIn(folder)) {
            const QString path = folder + u'/' + name;
            const quint64 id = freshId(path);
            m_synced.insert(id, bytesOf(path));
            names.insert(name, id);
        }
    }

    bool watched(const QString& path) const
    {
        return m_folders.contains(QDir::cleanPath(QFileInfo(path).absolutePath()));
    }

    // Before each step: what the step before did, then what this one will put on the disk.
    void before(filesteps::Step step, const QString& path)
    {
        lookAtCreated();
        if (!watched(path) && !m_folders.contains(QDir::cleanPath(path))) {
            return;
        }
        switch (step) {
        case filesteps::Step::Sync: {
            const quint64 id = idAt(path);
            m_synced.insert(id, bytesOf(path));
            // A file's sync puts its own name on the disk too, as journalling and FAT file
            // systems do; other names stay as the folder's last sync left them.
            QHash<QString, quint64>& names =
                m_names[QDir::cleanPath(QFileInfo(path).absolutePath())];
            names.removeIf([&](const auto& entry) { return entry.value() == id; });
            names.insert(QFileInfo(path).fileName(), id);
            break;
        }
        case filesteps::Step::SyncFolder:
            m_names[QDir::cleanPath(path)] = namesNow(QDir::cleanPath(path));
            break;
        case filesteps::Step::Remove:
        case filesteps::Step::Rename:
            // The file that goes with the name (a rename's target is replaced).
            if (inodeOf(path) != 0) {
                const quint64 id = idAt(path);
                m_lastSeen.insert(id, bytesOf(path));
                m_gone.insert(id);
            }
            break;
        case filesteps::Step::Create:
            m_created = path;
            break;
        default:
            break;
        }
    }

    // The folders put back as the disk holds them after a cut; false when no file had bytes
    // it had not synced.
    bool isCut() const { return m_cut; }

    bool cut(Loss loss, bool namesKept)
    {
        m_cut = true;
        bool unsynced = false;
        lookAtCreated();
        for (const QString& folder : std::as_const(m_folders)) {
            QHash<quint64, QByteArray> now;
            for (const QString& name : filesIn(folder)) {
                const QString path = folder + u'/' + name;
                now.insert(idAt(path), bytesOf(path));
            }
            QHash<QString, QByteArray> after;
            // Names kept: a journalling file system that put every name change on the disk
            // with the next sync of any file.
            const QHash<QString, quint64> names = namesKept ? namesNow(folder) : m_names[folder];
            for (auto at = names.begin(); at != names.end(); ++at) {
                const quint64 id = at.value();
                const QByteArray written = now.contains(id) ? now.value(id) : m_lastSeen.value(id);
                const QByteArray synced = m_synced.value(id);
                unsynced = unsynced || written.size() > synced.size();
                after.insert(at.key(),
                             written.size() > synced.size() && written.startsWith(synced)
                                 ? synced + unsyncedAfterCut(written.mid(synced.size()), loss)
                                 : synced);
            }
            for (const QString& name : filesIn(folder)) {
                QFile::remove(folder + u'/' + name);
            }
            for (auto at = after.begin(); at != after.end(); ++at) {
                QFile file(folder + u'/' + at.key());
                if (!file.open(QIODevice::WriteOnly) ||
                    file.write(at.value()) != at.value().size()) {
                    throw std::runtime_error("cannot lay the disk after the cut");
                }
            }
        }
        return unsynced;
    }

private:
    quint64 freshId(const QString& path)
    {
        const quint64 id = m_nextId++;
        m_idOfInode.insert(inodeOf(path), id);
        return id;
    }

    // The file at `path`: one not seen before is taken as on the disk.
    quint64 idAt(const QString& path)
    {
        const quint64 inode = inodeOf(path);
        const auto known = m_idOfInode.constFind(inode);
        if (known != m_idOfInode.constEnd() && !m_gone.contains(known.value())) {
            return known.value();
        }
        const quint64 id = freshId(path);
        m_synced.insert(id, bytesOf(path));
        return id;
    }

    // A file made by the step before holds nothing on the disk yet.
    void lookAtCreated()
    {
        if (m_created.isEmpty()) {
            return;
        }
        const quint64 inode = inodeOf(m_created);
        const auto known = m_idOfInode.constFind(inode);
        if (inode != 0 && (known == m_idOfInode.constEnd() || m_gone.contains(known.value()))) {
            freshId(m_created);
        }
        m_created.clear();
    }

    QHash<QString, quint64> namesNow(const QString& folder)
    {
        QHash<QString, quint64> names;
        for (const QString& name : filesIn(folder)) {
            names.insert(name, idAt(folder + u'/' + name));
        }
        return names;
    }

    QStringList m_folders;
    quint64 m_nextId = 1;
    QHash<quint64, quint64> m_idOfInode;
    QHash<QString, QHash<QString, quint64>> m_names;
    QHash<quint64, QByteArray> m_synced;
    QHash<quint64, QByteArray> m_lastSeen;
    QSet<quint64> m_gone;
    QString m_created;
    bool m_cut = false;
};

DiskModel*& model()
{
    static DiskModel* installed = nullptr;
    return installed;
}

} // namespace

const char* lossName(Loss loss)
{
    switch (loss) {
    case Loss::Lost:
        return "lost";
    case Loss::Zeroed:
        return "zeroed";
    case Loss::Garbled:
        return "garbled";
    case Loss::HalfKept:
        return "half kept";
    }
    return "";
}

void diskChanged(const QString& folder)
{
    if (model() != nullptr) {
        model()->rescan(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    }
}

StepList cutSteps(const std::function<void()>& work, const filesteps::Hook& alsoHook)
{
    StepList steps;
    filesteps::setHook([&](filesteps::Step step, const QString& path) {
        if (counted(step)) {
            steps.emplace_back(step, path);
        }
        return !alsoHook || alsoHook(step, path);
    });
    work();
    filesteps::setHook(alsoHook);
    return steps;
}

int stepNumber(const StepList& list, filesteps::Step step, const QString& path, int nth)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first == step && list[i].second == path && --nth == 0) {
            return int(i) + 1;
        }
    }
    return 0;
}

Cut cutAt(int cutAt, Loss loss, const QStringList& folders, const std::function<void()>& work,
          const filesteps::Hook& alsoHook, bool namesKept)
{
    DiskModel disk(folders);
    model() = &disk;
    int steps = 0;
    Cut cut = Cut::NotReached;
    filesteps::setHook([&](filesteps::Step step, const QString& path) {
        // Once the power is gone no step of the run reaches the disk; the run ends on its own
        // failures, its files (still open, with bytes it may yet write) no longer the ones
        // under the names.
        if (cut != Cut::NotReached) {
            errno = EIO;
            return false;
        }
        if (counted(step) && ++steps == cutAt) {
            cut = disk.cut(loss, namesKept) ? Cut::Cut : Cut::NothingUnsynced;
            errno = EIO;
            return false;
        }
        disk.before(step, path);
        return !alsoHook || alsoHook(step, path);
    });
    work();
    filesteps::setHook(alsoHook);
    model() = nullptr;
    return cut;
}

bool powerIsOff()
{
    return model() != nullptr && model()->isCut();
}

} // namespace archivekit
