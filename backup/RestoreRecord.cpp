#include "backup/RestoreRecord.h"

#include "backup/FileSteps.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace
{

const QLatin1String kStagedMark(".savrel-new-");
const QLatin1String kAsideMark(".savrel-old-");

using filesteps::present;

bool removeIfPresent(const QString& path)
{
    return !present(path) || filesteps::removeFile(path);
}

QString freeName(const QString& base, QLatin1String mark)
{
    for (;;) {
        const QString name =
            base + mark + QString::number(QRandomGenerator::global()->generate() % 0x1000000u, 36);
        if (!present(name)) {
            return name;
        }
    }
}

// The restored bytes may be at the target's name: it had no file, or its old file is aside.
bool mayHoldRestored(const RestoreTarget& target)
{
    return target.aside.isEmpty() ? !present(target.staged) && present(target.target)
                                  : present(target.aside);
}

// Every target holds its restored file and everything moved aside is still there.
bool allInPlace(const std::vector<RestoreTarget>& targets)
{
    for (const RestoreTarget& t : targets) {
        if (present(t.staged) || !present(t.target) || (!t.aside.isEmpty() && !present(t.aside))) {
            return false;
        }
        for (const RestoreTarget::Moved& c : t.companions) {
            if (!present(c.aside)) {
                return false;
            }
        }
    }
    return true;
}

// Last target first: its restored file goes before its journals come back, so that no
// journal ever lies beside a file that is not its own; then the old file takes its name.
// Each step looks at what is there, so an undo stopped half-way can be run again.
bool undoTargets(const std::vector<RestoreTarget>& targets)
{
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        const bool aside = !t->aside.isEmpty() && present(t->aside);
        if (mayHoldRestored(*t) && !removeIfPresent(t->target)) {
            return false;
        }
        for (auto c = t->companions.rbegin(); c != t->companions.rend(); ++c) {
            if (present(c->aside) && !filesteps::renameFile(c->aside, c->live)) {
                return false;
            }
        }
        if (aside && !filesteps::renameFile(t->aside, t->target)) {
            return false;
        }
        if (!removeIfPresent(t->staged)) {
            return false;
        }
    }
    return true;
}

bool removeAsides(const std::vector<RestoreTarget>& targets)
{
    bool removed = true;
    for (const RestoreTarget& t : targets) {
        if (!t.aside.isEmpty()) {
            removed = removeIfPresent(t.aside) && removed;
        }
        for (const RestoreTarget::Moved& c : t.companions) {
            removed = removeIfPresent(c.aside) && removed;
        }
    }
    return removed;
}

bool removeTemporaries(const QStringList& staged)
{
    for (const QString& path : staged) {
        if (!removeIfPresent(path)) {
            return false;
        }
    }
    return true;
}

// Deepest first, each only when empty; the record may be in one, so it goes before.
void removeFolders(const QStringList& folders)
{
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        QDir().rmdir(*folder);
    }
}

QByteArray lineOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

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

const QByteArray kPlannedLine = lineOf(QJsonObject{{QStringLiteral("planned"), true}});
const QByteArray kDoneLine = lineOf(QJsonObject{{QStringLiteral("done"), true}});

struct Recorded {
    QStringList staged;
    QStringList folders;
    std::vector<RestoreTarget> targets;
    bool planned = false;
    bool done = false;
};

// Lines are only appended: one cut short by a stop is not a line, and is passed over.
bool readRecord(const QString& path, Recorded& recorded)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        if (line.contains(QLatin1String("stage"))) {
            recorded.staged.append(line.value(QLatin1String("stage")).toString());
        } else if (line.contains(QLatin1String("folder"))) {
            recorded.folders.append(line.value(QLatin1String("folder")).toString());
        } else if (line.contains(QLatin1String("target"))) {
            RestoreTarget target;
            target.target = line.value(QLatin1String("target")).toString();
            target.staged = line.value(QLatin1String("new")).toString();
            target.aside = line.value(QLatin1String("old")).toString();
            for (const QJsonValue c : line.value(QLatin1String("companions")).toArray()) {
                target.companions.push_back(
                    {c.toArray().at(0).toString(), c.toArray().at(1).toString()});
            }
            recorded.targets.push_back(target);
        } else if (line.value(QLatin1String("planned")).toBool()) {
            recorded.planned = true;
        } else if (line.value(QLatin1String("done")).toBool()) {
            recorded.done = true;
        }
    }
    return true;
}

// Finishes the restore the record tells of when every target holds its restored file, and
// undoes it otherwise. The record names absolute paths, so it reads the same from anywhere.
bool settleRecord(const QString& path)
{
    Recorded r;
    if (!readRecord(path, r)) {
        return false;
    }
    if (r.done || (r.planned && allInPlace(r.targets))) {
        if (!r.done) {
            // Over before it could say so: said now, before anything old is removed.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
                file.write('\n' + kDoneLine) != kDoneLine.size() + 1 ||
                !filesteps::syncHandle(file.handle(), path)) {
                return false;
            }
        }
        // The folders made hold restored files now.
        return removeAsides(r.targets) && removeTemporaries(r.staged) &&
               filesteps::removeFile(path);
    }
    if ((r.planned && !undoTargets(r.targets)) || !removeTemporaries(r.staged) ||
        !filesteps::removeFile(path)) {
        return false;
    }
    removeFolders(r.folders);
    return true;
}

} // namespace

namespace leftovers
{

QString stagedName(const QString& target)
{
    return freeName(target, kStagedMark);
}

QString asideName(const QString& live)
{
    return freeName(live, kAsideMark);
}

} // namespace leftovers

bool RestoreRecord::settleLeftovers(const QString& folder)
{
    const QDir dir(folder);
    const QString record = dir.filePath(QLatin1String(kFileName));
    if (present(record) && !settleRecord(record)) {
        return false;
    }
    // Temporaries no record names, of a restore stopped here; a backup's parts are its
    // set's to settle.
    bool settled = true;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.contains(kStagedMark)) {
            settled = filesteps::removeFile(dir.filePath(name)) && settled;
        }
    }
    return settled;
}

RestoreRecord::RestoreRecord(const QString& folder) : m_folder(folder) {}

RestoreRecord::~RestoreRecord() = default;

bool RestoreRecord::append(const QByteArray& line)
{
    if (!m_file.isOpen()) {
        // A destination that is not there yet is made first and named first.
        const QStringList missing = filesteps::missingFolders(m_folder);
        for (const QString& folder : missing) {
            if (!QDir().mkdir(folder)) {
                return false;
            }
        }
        m_file.setFileName(QDir(m_folder).filePath(QLatin1String(kFileName)));
        // Unbuffered: a line written is a line the record holds, even if the process stops.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_file.setFileName(QString());
            removeFolders(missing);
            return false;
        }
        for (const QString& folder : missing) {
            if (!append(lineOf(QJsonObject{{QStringLiteral("folder"), folder}}))) {
                return false;
            }
            m_folders.append(folder);
        }
    }
    return m_file.write(line) == line.size();
}

bool RestoreRecord::noteStaged(const QString& path)
{
    if (!append(lineOf(QJsonObject{{QStringLiteral("stage"), path}}))) {
        return false;
    }
    m_staged.append(path);
    return true;
}

bool RestoreRecord::noteFolder(const QString& path)
{
    if (!append(lineOf(QJsonObject{{QStringLiteral("folder"), path}}))) {
        return false;
    }
    m_folders.append(path);
    return true;
}

bool RestoreRecord::notePlan(const std::vector<RestoreTarget>& targets)
{
    m_targets = targets;
    for (const RestoreTarget& target : targets) {
        if (!append(lineOf(targetLine(target)))) {
            return false;
        }
    }
    return append(kPlannedLine) && filesteps::syncHandle(m_file.handle(), m_file.fileName()) &&
           filesteps::syncFolder(m_folder);
}

bool RestoreRecord::noteDone(bool& undoable)
{
    const qint64 before = m_file.size();
    undoable = true;
    if (!append(kDoneLine)) {
        return false; // a line cut short is no line
    }
    if (filesteps::syncHandle(m_file.handle(), m_file.fileName())) {
        return true;
    }
    // Not on the disk: unsaid again, or else the restore can only be finished.
    undoable = m_file.resize(before);
    return false;
}

bool RestoreRecord::undo()
{
    return undoTargets(m_targets) && drop();
}

bool RestoreRecord::finish()
{
    // The folders made hold restored files now.
    return removeAsides(m_targets) && removeTemporaries(m_staged) && removeRecord();
}

bool RestoreRecord::drop()
{
    if (!removeTemporaries(m_staged) || !removeRecord()) {
        return false;
    }
    removeFolders(m_folders);
    return true;
}

bool RestoreRecord::removeRecord()
{
    if (m_file.fileName().isEmpty()) {
        return true; // none was made
    }
    m_file.close();
    return filesteps::removeFile(m_file.fileName());
}
