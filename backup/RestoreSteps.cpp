#include "backup/RestoreSteps.h"

#include "backup/FileSteps.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

namespace
{

// The random part freeName() gives a name: base 36 of a number below 0x1000000.
constexpr quint32 kRandomRange = 0x1000000u;

using filesteps::present;
using restoresteps::removeIfPresent;

QString freeName(const QString& base, QLatin1String mark)
{
    for (;;) {
        const QString name =
            base + mark +
            QString::number(QRandomGenerator::global()->generate() % kRandomRange, 36);
        if (!present(name)) {
            return name;
        }
    }
}

} // namespace

namespace leftovers
{

QString stagedName(const QString& target)
{
    return freeName(target, restoresteps::kStagedMark);
}

QString asideName(const QString& live)
{
    return freeName(live, restoresteps::kAsideMark);
}

} // namespace leftovers

namespace restoresteps
{

bool removeIfPresent(const QString& path)
{
    return !present(path) || filesteps::removeFile(path);
}

// Whether `name` is `base` with `mark` and a random part exactly as freeName() makes it.
bool hasForm(const QString& name, const QString& base, QLatin1String mark)
{
    if (base.isEmpty() || !name.startsWith(base + mark)) {
        return false;
    }
    const QString random = name.mid(base.size() + mark.size());
    if (random.isEmpty() || random.size() > 5 || (random.size() > 1 && random.at(0) == u'0')) {
        return false;
    }
    for (const QChar c : random) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))) {
            return false;
        }
    }
    bool ok = false;
    return random.toUInt(&ok, 36) < kRandomRange && ok;
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

// Last target first: its restored file goes before its journals come back, so that no
// journal ever lies beside a file that is not its own; then the old file takes its name.
// Each step looks at what is there, so an undo stopped half-way can be run again.
bool undoTargets(const std::vector<RestoreTarget>& targets)
{
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        const bool aside = !t->aside.isEmpty() && present(t->aside);
        if (aside) {
            // The old file takes its name back in one rename, over the restored one; where
            // it still holds its name too (a second name), the second name goes.
            if (filesteps::sameFile(t->aside, t->target)
                    ? !filesteps::removeFile(t->aside)
                    : !filesteps::renameFile(t->aside, t->target)) {
                return false;
            }
        } else if (t->aside.isEmpty() && !present(t->staged) && present(t->target) &&
                   !filesteps::removeFile(t->target)) {
            return false; // the restored file where none was
        }
        // Journals come back only with their own file, after it: never beside a restored one
        // whose old file is gone (a record that lost its last line).
        const bool oldComesBack = t->aside.isEmpty() || aside;
        for (auto c = t->companions.rbegin(); c != t->companions.rend() && oldComesBack; ++c) {
            if (present(c->aside) && !filesteps::renameFile(c->aside, c->live)) {
                return false;
            }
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

// Deepest first, each only when empty; `keep` (the record's own folder) is left for last.
void removeFolders(const QStringList& folders, const QString& keep)
{
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (*folder != keep) {
            QDir().rmdir(*folder);
        }
    }
}

// The folders whose names an undo changed, so that the changes are on the disk.
bool syncFolders(const QString& recordFolder, const std::vector<RestoreTarget>& targets,
                 const QStringList& staged, const QStringList& folders)
{
    QStringList touched{recordFolder};
    for (const RestoreTarget& t : targets) {
        touched.append(parentOf(t.target));
    }
    for (const QString& path : staged + folders) {
        touched.append(parentOf(path));
    }
    touched.removeDuplicates();
    for (const QString& folder : std::as_const(touched)) {
        if (QFileInfo(folder).isDir() && !filesteps::syncFolder(folder)) {
            return false;
        }
    }
    return true;
}

QJsonObject plannedLine()
{
    return {{QStringLiteral("planned"), true}};
}

QJsonObject doneLine()
{
    return {{QStringLiteral("done"), true}};
}

QJsonObject failedLine()
{
    return {{QStringLiteral("failed"), true}};
}

// The line of `object` in a record checked with `salt`; the earlier form without one.
QByteArray recordLine(const QJsonObject& object, const QByteArray& salt)
{
    return salt.isEmpty() ? filesteps::lineOf(object) : filesteps::checkedLineOf(object, salt);
}

// A record's first line: its salt alone, on the disk before anything is noted.
QByteArray firstLine(const QByteArray& salt)
{
    return filesteps::checkedLineOf(
        QJsonObject{{QLatin1String(filesteps::kSaltKey), QString::fromLatin1(salt)}}, salt);
}

qsizetype firstLineLength()
{
    return firstLine(QByteArray(16, '0')).size();
}

} // namespace restoresteps
