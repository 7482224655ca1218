#include "backup/RestoreRecord.h"

#include "backup/FileSteps.h"
#include "backup/RestoreSettle.h"
#include "backup/RestoreSteps.h"
#include "backup/RunLock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace
{

using namespace restoresteps;

QJsonObject targetLine(const RestoreTarget& target)
{
    QJsonArray companions;
    for (const RestoreTarget::Moved& c : target.companions) {
        companions.append(QJsonArray{c.live, c.aside});
    }
    return QJsonObject{{QStringLiteral("target"), target.target},
                       {QStringLiteral("new"), target.staged},
                       {QStringLiteral("old"), target.aside},
                       {QStringLiteral("companions"), companions}};
}

} // namespace

// The record of one folder and what it names.
struct RestoreRecord::Sheet {
    // Held from before the record is made; let go last.
    std::unique_ptr<RunLock> lock;
    QString folder;
    QString path;
    int handle = -1;
    QStringList staged;
    QStringList folders;
    std::vector<RestoreTarget> targets;
    bool failed = false;
    // Each line's check is made with it.
    QByteArray salt = filesteps::newRecordSalt();

    ~Sheet()
    {
        if (handle >= 0) {
            ::close(handle);
        }
    }

    bool append(const QByteArray& line)
    {
        if (handle < 0) {
            // A destination that is not there yet is made first and named first.
            const QStringList missing = filesteps::missingFolders(folder);
            for (const QString& made : missing) {
                if (!QDir().mkdir(made)) {
                    return false;
                }
            }
            lock = std::make_unique<RunLock>(folder);
            if (lock->busy()) {
                removeFolders(missing);
                return false;
            }
            path = QDir(folder).filePath(QLatin1String(kFileName));
            // Written straight to the file: a line written is a line the record holds, even
            // if the process stops. Never through a link, never over what is there.
            handle = ::open(QFile::encodeName(path).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (handle < 0) {
                path.clear();
                removeFolders(missing);
                return false;
            }
            // The salt on the disk, and the record's name with it, before anything is noted.
            if (!write(firstLine(salt)) || !sync()) {
                return false;
            }
            for (const QString& made : missing) {
                if (!note(QJsonObject{{QStringLiteral("folder"), made}})) {
                    return false;
                }
                folders.append(made);
            }
        }
        return write(line);
    }

    bool append(const QJsonObject& object) { return append(recordLine(object, salt)); }

    // A note on the disk before what it names is made, so that a power cut never leaves a
    // file the record does not name.
    bool note(const QJsonObject& object)
    {
        return append(object) && filesteps::syncHandle(handle, path);
    }

    bool write(const QByteArray& line)
    {
        // A line written in part is taken back, so that the next one does not glue onto it.
        const off_t before = ::lseek(handle, 0, SEEK_END);
        if (::write(handle, line.constData(), size_t(line.size())) == line.size()) {
            return true;
        }
        if (before >= 0 && ::ftruncate(handle, before) == 0) {
            ::lseek(handle, before, SEEK_SET);
        }
        return false;
    }

    bool sync() { return filesteps::syncHandle(handle, path) && filesteps::syncFolder(folder); }

    bool undo()
    {
        if (!undoTargets(targets) || !removeTemporaries(staged)) {
            return false;
        }
        removeFolders(folders, folder);
        return syncFolders(folder, targets, staged, folders) && removeRecord();
    }

    bool drop()
    {
        if (!removeTemporaries(staged)) {
            return false;
        }
        removeFolders(folders, folder);
        return removeRecord();
    }

    bool finish()
    {
        // The folders made hold restored files now.
        return removeAsides(targets) && removeTemporaries(staged) && removeRecord();
    }

    // Last: the record's folder itself when the restore made it.
    bool removeRecord()
    {
        if (path.isEmpty()) {
            return true; // none was made
        }
        ::close(handle);
        handle = -1;
        if (!filesteps::removeFile(path)) {
            return false;
        }
        path.clear();
        if (folders.contains(folder)) {
            QDir().rmdir(folder);
        }
        return true;
    }
};

RestoreRecord::RestoreRecord(const QString& folder)
    : m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
}

RestoreRecord::~RestoreRecord() = default;

RestoreRecord::Sheet* RestoreRecord::sheetFor(const QString& path)
{
    QString folder = m_folder;
    if (folder.isEmpty()) {
        // Beside what it names: a folder the restore makes is named where it is made.
        const QString parent = QDir::cleanPath(parentOf(QFileInfo(path).absoluteFilePath()));
        for (const auto& sheet : m_sheets) {
            if (sheet->folders.contains(parent)) {
                return sheet.get();
            }
        }
        folder = parent;
    }
    for (const auto& sheet : m_sheets) {
        if (sheet->folder == folder) {
            return sheet.get();
        }
    }
    if (m_folder.isEmpty()) {
        // A folder not settled by the restore's start: settled now, before a record in it.
        const SettleResult settled = restoresettle::settleLeftovers(folder);
        if (!settled) {
            m_blocked = settled;
            return nullptr;
        }
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->folder = folder;
    m_sheets.push_back(std::move(sheet));
    return m_sheets.back().get();
}

bool RestoreRecord::noteStaged(const QString& path)
{
    Sheet* sheet = sheetFor(path);
    if (!sheet || !sheet->note(QJsonObject{{QStringLiteral("stage"), path}})) {
        return false;
    }
    sheet->staged.append(path);
    return true;
}

bool RestoreRecord::noteFolder(const QString& path)
{
    Sheet* sheet = sheetFor(path);
    if (!sheet || !sheet->note(QJsonObject{{QStringLiteral("folder"), path}})) {
        return false;
    }
    sheet->folders.append(path);
    return true;
}

bool RestoreRecord::notePlan(const std::vector<RestoreTarget>& targets)
{
    for (const RestoreTarget& target : targets) {
        Sheet* sheet = sheetFor(target.target);
        if (!sheet) {
            return false;
        }
        sheet->targets.push_back(target);
        if (!sheet->note(targetLine(target))) {
            return false;
        }
    }
    for (const auto& sheet : m_sheets) {
        if (!sheet->targets.empty() && (!sheet->append(plannedLine()) || !sheet->sync())) {
            return false;
        }
    }
    return true;
}

bool RestoreRecord::noteDone(bool& undoable)
{
    undoable = true;
    // Each record's size before, so that a done line said where another failed is taken back.
    std::vector<std::pair<Sheet*, off_t>> said;
    const auto takeBack = [&] {
        for (const auto& [sheet, before] : said) {
            undoable = ::ftruncate(sheet->handle, before) == 0 && undoable;
        }
        return false;
    };
    for (const auto& sheet : m_sheets) {
        if (sheet->targets.empty()) {
            continue;
        }
        struct stat info;
        if (::fstat(sheet->handle, &info) != 0) {
            return takeBack();
        }
        said.emplace_back(sheet.get(), info.st_size);
        // A line cut short is no line; one not on the disk is unsaid again, or else the
        // restore can only be finished.
        if (!sheet->append(doneLine()) || !filesteps::syncHandle(sheet->handle, sheet->path)) {
            return takeBack();
        }
    }
    return true;
}

bool RestoreRecord::noteFailed()
{
    bool noted = true;
    for (const auto& sheet : m_sheets) {
        if (sheet->targets.empty()) {
            continue;
        }
        // Said even where the sync fails: a later start that reads it undoes.
        const bool written = sheet->append(failedLine());
        sheet->failed = written;
        noted = written && filesteps::syncHandle(sheet->handle, sheet->path) && noted;
    }
    return noted;
}

QStringList RestoreRecord::madeFolders() const
{
    QStringList folders;
    for (const auto& sheet : m_sheets) {
        folders += sheet->folders;
    }
    return folders;
}

bool RestoreRecord::undo()
{
    bool undone = true;
    for (auto sheet = m_sheets.rbegin(); sheet != m_sheets.rend(); ++sheet) {
        undone = (*sheet)->undo() && undone;
    }
    return undone;
}

bool RestoreRecord::finish()
{
    bool finished = true;
    for (const auto& sheet : m_sheets) {
        finished = sheet->finish() && finished;
    }
    return finished;
}

bool RestoreRecord::drop()
{
    bool dropped = true;
    for (auto sheet = m_sheets.rbegin(); sheet != m_sheets.rend(); ++sheet) {
        dropped = (*sheet)->drop() && dropped;
    }
    return dropped;
}
