#include "ArchiveTestKit.h"
#include "TemporaryFolderAt.h"

#include "backup/BackupFile.h"
#include "backup/RestoreRecord.h"
#include "backup/Tback.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

using namespace archivekit;

namespace
{

// Every name below a folder, as "path" -> bytes, "path/" for a folder, "path@" -> where a
// link points; a link is not followed.
using Tree = QMap<QString, QByteArray>;

Tree treeOf(const QString& root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        const QFileInfo info(path);
        struct stat st;
        ::lstat(QFile::encodeName(path).constData(), &st);
        if (S_ISLNK(st.st_mode)) {
            tree.insert(name + u'@', QFile::encodeName(info.symLinkTarget()));
        } else if (S_ISDIR(st.st_mode)) {
            tree.insert(name + u'/', QByteArray());
        } else if (S_ISFIFO(st.st_mode)) {
            tree.insert(name + u'|', QByteArray());
        } else {
            tree.insert(name, readFile(path));
        }
    }
    return tree;
}

// Runs `work` in a child with a watchdog far beyond what it needs on a loaded machine; the
// child's answer is its exit code, 124 when the watchdog ended it.
int inChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        ::_exit(work());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 124;
}

// The operator's words, the file's path left out, hold no Latin word.
bool chineseMessage(const SettleResult& settled)
{
    QString text = leftoverInTheWayText(settled);
    text.remove(QDir::toNativeSeparators(settled.path));
    return !text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

class LeftoverRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        root = QDir::cleanPath(m_temp.path());
        app = root + QStringLiteral("/app");
        other = root + QStringLiteral("/other");
        writeFile(app + QStringLiteral("/qoru_data.mdb"), "LIVE DATABASE");
        writeFile(app + QStringLiteral("/my notes.savrel-part"), "USER NOTES");
        writeFile(app + QStringLiteral("/report.savrel-new-Q"), "USER REPORT");
        writeFile(other + QStringLiteral("/doc.txt"), "USER DOC");
        writeFile(other + QStringLiteral("/pair-a"), "USER A");
        writeFile(other + QStringLiteral("/pair-b"), "USER B");
        writeFile(other + QStringLiteral("/planned.txt"), "{\"planned\":true}\n");
        QDir().mkpath(other + QStringLiteral("/empty"));
        ASSERT_EQ(::symlink(QFile::encodeName(other).constData(),
                            QFile::encodeName(app + QStringLiteral("/sub")).constData()),
                  0);
        writeFile(root + QStringLiteral("/src/qoru_data.mdb"), rowBytes(20000));
        archive = root + QStringLiteral("/src/a.bck");
        TBackupFile backup;
        ASSERT_TRUE(backup.BackupFiles({root + QStringLiteral("/src/qoru_data.mdb")}, archive));
    }

    QString record() const { return app + QStringLiteral("/.savrel-restore"); }

    // A record of `lines`, with {app} and {other} for the two folders.
    void writeRecord(const QStringList& lines) const
    {
        QByteArray bytes;
        for (QString line : lines) {
            line.replace(QStringLiteral("{app}"), app).replace(QStringLiteral("{other}"), other);
            bytes += line.toUtf8() + '\n';
        }
        writeFile(record(), bytes);
    }

    QTemporaryDir m_temp;
    QString root;
    QString app;
    QString other;
    QString archive;
};

} // namespace

// A record put there by hand, or anything else at the record's name, is not this program's:
// neither the start's clean-up nor a restore into the folder renames, removes or writes a
// thing, nor hangs on it; both report the record, and the operator is told in Chinese.
TEST_F(LeftoverRecordTest, ForeignRecordIsLeftAsItIsAndReported)
{
    const QString db = QStringLiteral("{app}/qoru_data.mdb");
    const QString planned = QStringLiteral("{\"planned\":true}");
    const QString done = QStringLiteral("{\"done\":true}");
    const auto target = [](const QString& t, const QString& fresh, const QString& old,
                           const QString& companions = QStringLiteral("[]")) {
        return QStringLiteral("{\"companions\":%4,\"new\":\"%2\",\"old\":\"%3\",\"target\":\"%1\"}")
            .arg(t, fresh, old, companions);
    };
    const auto stage = [](const QString& path) {
        return QStringLiteral("{\"stage\":\"%1\"}").arg(path);
    };
    struct Case {
        const char* what;
        std::function<void()> lay;
    };
    const Case cases[] = {
        {"a temporary named elsewhere",
         [&] { writeRecord({stage(QStringLiteral("{other}/doc.txt"))}); }},
        {"a temporary's form elsewhere",
         [&] { writeRecord({stage(QStringLiteral("{other}/doc.txt.savrel-new-1"))}); }},
        {"a temporary through ..",
         [&] { writeRecord({stage(QStringLiteral("{app}/../other/doc.txt"))}); }},
        {"a relative temporary", [&] { writeRecord({stage(QStringLiteral("../other/doc.txt"))}); }},
        {"a temporary through a linked folder",
         [&] { writeRecord({stage(QStringLiteral("{app}/sub/doc.txt.savrel-new-1"))}); }},
        {"a user's file of the temporary's name, not in the record's form",
         [&] { writeRecord({stage(QStringLiteral("{app}/report.savrel-new-Q"))}); }},
        {"a planned target elsewhere, no old file",
         [&] {
             writeRecord({stage(QStringLiteral("{other}/doc.txt.savrel-new-1")),
                          target(QStringLiteral("{other}/doc.txt"),
                                 QStringLiteral("{other}/doc.txt.savrel-new-1"), QString()),
                          planned});
         }},
        {"a planned target through a linked folder",
         [&] {
             writeRecord({stage(QStringLiteral("{app}/sub/doc.txt.savrel-new-1")),
                          target(QStringLiteral("{app}/sub/doc.txt"),
                                 QStringLiteral("{app}/sub/doc.txt.savrel-new-1"), QString()),
                          planned});
         }},
        {"a companion pair elsewhere",
         [&] {
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"), QString(),
                                 QStringLiteral("[[\"{other}/pair-a\",\"{other}/pair-b\"]]")),
                          planned});
         }},
        {"an old file elsewhere, done",
         [&] {
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 QStringLiteral("{other}/doc.txt")),
                          planned, done});
         }},
        {"a made folder elsewhere",
         [&] { writeRecord({QStringLiteral("{\"folder\":\"{other}/empty\"}")}); }},
        {"a companion whose aside is the live database",
         [&] {
             writeRecord({stage(QStringLiteral("{app}/x.db.savrel-new-1")),
                          target(QStringLiteral("{app}/x.db"),
                                 QStringLiteral("{app}/x.db.savrel-new-1"), QString(),
                                 QStringLiteral("[[\"{app}/x.db-journal\",\"") + db +
                                     QStringLiteral("\"]]")),
                          planned, done});
         }},
        {"a companion with an empty name",
         [&] {
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"), QString(),
                                 QStringLiteral("[[\"\",\"\"]]")),
                          planned});
         }},
        {"a line of no shape this program writes",
         [&] { writeRecord({QStringLiteral("{\"remove\":\"{other}/doc.txt\"}")}); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(record()).constData(), 0600), 0); }},
        {"a folder", [&] { QDir().mkpath(record()); }},
        {"a dangling link",
         [&] { ASSERT_EQ(::symlink("nowhere", QFile::encodeName(record()).constData()), 0); }},
        {"a link to a user's file",
         [&] {
             ASSERT_EQ(::symlink(QFile::encodeName(other + QStringLiteral("/planned.txt")),
                                 QFile::encodeName(record()).constData()),
                       0);
         }},
        {"above 1 MiB",
         [&] { writeFile(record(), QByteArray(filesteps::kRecordLimit + 1, '\n')); }},
        {"two lines of ordinary text",
         [&] { writeFile(record(), "remember the backup\nevery friday\n"); }},
        {"300 random bytes with line ends", [&] { writeFile(record(), randomBytes(300, 1)); }},
        {"300 random bytes without one",
         [&] {
             QByteArray bytes = randomBytes(300, 2);
             bytes.replace('\n', 'n');
             writeFile(record(), bytes);
         }},
        {"a garbage record beside a user's file of an aside's form",
         [&] {
             writeFile(app + QStringLiteral("/keep.mdb.savrel-old-x"), "USER KEEP");
             writeFile(record(), "not a record\n");
         }},
        // Every file in place and the old one aside: a record of its own would be finished.
        {"a damaged failed line",
         [&] {
             writeFile(app + QStringLiteral("/qoru_data.mdb.savrel-old-1"), "OLD DATABASE");
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 db + QStringLiteral(".savrel-old-1")),
                          planned, QStringLiteral("{\"failed\":tru}")});
         }},
        {"a foreign line in the middle",
         [&] {
             writeFile(app + QStringLiteral("/qoru_data.mdb.savrel-old-1"), "OLD DATABASE");
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")), QStringLiteral("hello"),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 db + QStringLiteral(".savrel-old-1")),
                          planned});
         }},
        {"an empty line",
         [&] {
             writeFile(app + QStringLiteral("/qoru_data.mdb.savrel-old-1"), "OLD DATABASE");
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")), QString(),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 db + QStringLiteral(".savrel-old-1")),
                          planned});
         }},
        {"a line of its own spaced otherwise",
         [&] {
             writeFile(app + QStringLiteral("/qoru_data.mdb.savrel-old-1"), "OLD DATABASE");
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 db + QStringLiteral(".savrel-old-1")),
                          QStringLiteral("{\"planned\": true}")});
         }},
        {"a cut tail of no line's shape",
         [&] {
             writeFile(app + QStringLiteral("/qoru_data.mdb.savrel-old-1"), "OLD DATABASE");
             writeRecord({stage(db + QStringLiteral(".savrel-new-1")),
                          target(db, db + QStringLiteral(".savrel-new-1"),
                                 db + QStringLiteral(".savrel-old-1")),
                          planned});
             QFile file(record());
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("rm -rf");
         }},
    };
    for (const Case& c : cases) {
        for (const bool byRestore : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (byRestore ? ", by a restore" : ", at the start"));
            filesteps::removeFile(record());
            QDir().rmdir(record());
            for (const QString& laid : {QStringLiteral("/keep.mdb.savrel-old-x"),
                                        QStringLiteral("/qoru_data.mdb.savrel-old-1")}) {
                QFile::remove(app + laid);
            }
            c.lay();
            const Tree before = treeOf(root);
            const int answer = inChild([&] {
                const SettleResult settled = TBackupFile::CleanUpLeftovers(app);
                if (settled || settled.block != SettleResult::Block::Foreign ||
                    settled.path != record() || !chineseMessage(settled)) {
                    return 1;
                }
                if (byRestore) {
                    TBackupFile restore;
                    restore.OnError = [](TBackupFile&, int, const QString&) {};
                    if (restore.RestoreArchive(archive, app)) {
                        return 2;
                    }
                }
                return 0;
            });
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(treeOf(root), before);
        }
    }
}

// A real record cut at any line, or within one, after the restore was killed at any step:
// the live database is never missing while an aside of it is there, its journal lies only
// beside its own file, and nothing outside the folder changes; one cut before a step its
// files show taken is left as it is, told as damaged.
TEST_F(LeftoverRecordTest, CutRecordNeverLeavesTheDatabaseMissing)
{
    // The program folder as `state` has it, the linked folder kept.
    const auto layApp = [&](const Tree& state) {
        QDir folder(app);
        for (const QString& name :
             folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
            folder.remove(name);
        }
        for (auto it = state.cbegin(); it != state.cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("app/")) && !it.key().endsWith(u'@') &&
                !it.key().endsWith(u'/')) {
                writeFile(root + u'/' + it.key(), it.value());
            }
        }
    };
    const Tree start = [&] {
        writeFile(app + QStringLiteral("/qoru_data.mdb-journal"), "LIVE JOURNAL");
        return treeOf(root);
    }();
    const auto live = [&] { layApp(start); };
    const auto restore = [&] {
        TBackupFile component;
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.RestoreArchive(archive, app);
    };
    live();
    int steps = 0;
    {
        const StepFault count;
        restore();
        steps = count.steps();
    }
    ASSERT_GT(steps, 3);
    for (int k = 1; k <= steps; ++k) {
        live();
        ASSERT_TRUE(stoppedAt(k, restore));
        if (!QFileInfo::exists(record())) {
            continue;
        }
        const Tree killed = treeOf(root);
        const QByteArray whole = readFile(record());
        QList<qsizetype> cuts;
        for (qsizetype at = 0; at < whole.size(); ++at) {
            if (whole.at(at) == '\n') {
                cuts << at / 2 << at + 1;
            }
        }
        for (const qsizetype cut : cuts) {
            SCOPED_TRACE(testing::Message() << "killed at step " << k << ", record cut at " << cut
                                            << " of " << whole.size());
            layApp(killed);
            writeFile(record(), whole.left(cut));
            // A record cut short before a step its files show taken does not say all the
            // restore did: left as it is with every file, and told as damaged.
            const Tree cutShort = treeOf(root);
            const SettleResult settled = TBackupFile::CleanUpLeftovers(app);
            if (settled.block == SettleResult::Block::Damaged) {
                EXPECT_EQ(treeOf(root), cutShort);
                EXPECT_TRUE(cutShort.contains(QStringLiteral("app/qoru_data.mdb")));
                continue;
            }
            EXPECT_TRUE(bool(settled)) << leftoverInTheWayText(settled).toStdString();
            const Tree after = treeOf(root);
            ASSERT_TRUE(after.contains(QStringLiteral("app/qoru_data.mdb")));
            const QByteArray database = after.value(QStringLiteral("app/qoru_data.mdb"));
            EXPECT_TRUE(database == "LIVE DATABASE" || database == rowBytes(20000));
            if (after.contains(QStringLiteral("app/qoru_data.mdb-journal"))) {
                EXPECT_EQ(database, QByteArray("LIVE DATABASE"));
            }
            for (auto it = killed.cbegin(); it != killed.cend(); ++it) {
                if (!it.key().startsWith(QStringLiteral("app/"))) {
                    EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
                }
            }
        }
    }
}

// A restore over before its record could say so is said done by the settle on a line of its
// own: after a whole record with no empty line before it, after one cut short with the cut
// piece dropped rather than glued onto; when the removal that follows fails, the record
// left is still the program's own and is finished the next time.
TEST_F(LeftoverRecordTest, DoneIsSaidOnALineOfItsOwn)
{
    const QString db = app + QStringLiteral("/qoru_data.mdb");
    const QByteArray whole = "{\"stage\":\"" + QFile::encodeName(db) +
                             ".savrel-new-1\"}\n{\"companions\":[],\"new\":\"" +
                             QFile::encodeName(db) + ".savrel-new-1\",\"old\":\"" +
                             QFile::encodeName(db) + ".savrel-old-1\",\"target\":\"" +
                             QFile::encodeName(db) + "\"}\n{\"planned\":true}\n";
    for (const QByteArray& tail :
         {QByteArray(), QByteArray("{\"do"), QByteArray("{\"failed\":t")}) {
        SCOPED_TRACE(tail.isEmpty() ? "a whole record" : tail.constData());
        writeFile(db + QStringLiteral(".savrel-old-1"), "OLD DATABASE");
        writeFile(record(), whole + tail);
        filesteps::setHook([](filesteps::Step step, const QString& path) {
            return step != filesteps::Step::Remove || !path.endsWith(QLatin1String("-1"));
        });
        const SettleResult failed = TBackupFile::CleanUpLeftovers(app);
        filesteps::setHook({});
        EXPECT_EQ(failed.block, SettleResult::Block::Failed);
        EXPECT_EQ(readFile(record()), whole + "{\"done\":true}\n");
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(app));
        EXPECT_FALSE(filesteps::present(record()));
        EXPECT_FALSE(filesteps::present(db + QStringLiteral(".savrel-old-1")));
        EXPECT_EQ(readFile(db), QByteArray("LIVE DATABASE"));
    }
    // The earlier build's settle said it with '\n' and the done line, after a whole record
    // or a cut one: still finished.
    for (const QByteArray& tail : {QByteArray(), QByteArray("{\"do")}) {
        SCOPED_TRACE(tail.isEmpty() ? "an empty line before done" : "a cut line before done");
        writeFile(db + QStringLiteral(".savrel-old-1"), "OLD DATABASE");
        writeFile(record(), whole + tail + "\n{\"done\":true}\n");
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(app));
        EXPECT_FALSE(filesteps::present(record()));
        EXPECT_FALSE(filesteps::present(db + QStringLiteral(".savrel-old-1")));
        EXPECT_EQ(readFile(db), QByteArray("LIVE DATABASE"));
    }
}

// A restore that reported failure is undone by the next start, never finished: here every
// file step fails from the folder sync after the renames on, so its own undo fails too.
TEST_F(LeftoverRecordTest, ReportedFailureIsUndoneLater)
{
    const QString db = app + QStringLiteral("/qoru_data.mdb");
    writeFile(db + QStringLiteral("-journal"), "LIVE JOURNAL");
    const Tree before = treeOf(root);
    bool renamed = false;
    bool failing = false;
    filesteps::setHook([&](filesteps::Step step, const QString&) {
        renamed = renamed || step == filesteps::Step::Rename;
        failing = failing || (renamed && step == filesteps::Step::SyncFolder);
        return !failing;
    });
    TBackupFile restore;
    restore.OnError = [](TBackupFile&, int, const QString&) {};
    EXPECT_FALSE(restore.RestoreArchive(archive, app));
    filesteps::setHook({});
    ASSERT_TRUE(failing);
    EXPECT_TRUE(TBackupFile::CleanUpLeftovers(app));
    EXPECT_EQ(treeOf(root), before);
}

// The undo of a stopped restore removes the folders it made and puts its renames and
// removals on the disk before the record goes, so that a stop never leaves what nothing
// knows of.
TEST_F(LeftoverRecordTest, RecordGoesLast)
{
    const QString dest = root + QStringLiteral("/dest");
    QDir().mkpath(dest);
    const auto restore = [&] {
        TBackupFile component;
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.setRestoreFullPath(true);
        component.RestoreArchive(archive, dest);
    };
    ASSERT_TRUE(stoppedAt(1, restore, filesteps::Step::Rename));
    const QString made = dest + u'/' + root.split(u'/', Qt::SkipEmptyParts).first();
    ASSERT_TRUE(QFileInfo(made).isDir());
    std::vector<filesteps::Step> steps;
    bool madeGoneFirst = false;
    filesteps::setHook([&](filesteps::Step step, const QString& path) {
        if (step == filesteps::Step::Remove && path.endsWith(QLatin1String(".savrel-restore"))) {
            madeGoneFirst = !QFileInfo::exists(made);
        }
        steps.push_back(step);
        return true;
    });
    const SettleResult settled = TBackupFile::CleanUpLeftovers(dest);
    filesteps::setHook({});
    EXPECT_TRUE(settled);
    EXPECT_TRUE(madeGoneFirst);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2], filesteps::Step::SyncFolder);
    EXPECT_TRUE(treeOf(dest).isEmpty());
}

// Without a destination the record lies beside the targets, never in the system's
// temporary folder, whose leftovers of other programs stay where they are.
TEST_F(LeftoverRecordTest, NoRecordInTheTemporaryFolder)
{
    // Names are stored in lower case: the stored path leads back only to a lower-case one.
    const QString base = QDir::tempPath() + QStringLiteral("/savrel-beside-%1").arg(::getpid());
    QDir(base).removeRecursively();
    const QString src = base + QStringLiteral("/src");
    writeFile(src + QStringLiteral("/qoru_data.mdb"), "LIVE DATABASE");
    const QString stored = src + QStringLiteral("/stored.bck");
    {
        TBackupFile backup;
        ASSERT_TRUE(backup.BackupFiles({src + QStringLiteral("/qoru_data.mdb")}, stored));
    }
    const QString tmp = root + QStringLiteral("/tmp");
    writeFile(tmp + QStringLiteral("/x.savrel-part"), "OTHER PROGRAM");
    writeFile(tmp + QStringLiteral("/y.savrel-new-abc"), "OTHER PROGRAM");
    std::optional<TemporaryFolderAt> temporaryFolder(std::in_place, tmp);
    const Tree tmpBefore = treeOf(tmp);
    bool besideTarget = false;
    bool inTmp = false;
    filesteps::setHook([&](filesteps::Step step, const QString&) {
        if (step == filesteps::Step::Rename) {
            besideTarget =
                besideTarget || QFileInfo::exists(src + QStringLiteral("/.savrel-restore"));
            inTmp = inTmp || filesteps::present(tmp + QStringLiteral("/.savrel-restore"));
        }
        return true;
    });
    TBackupFile restore;
    restore.OnError = [](TBackupFile&, int, const QString&) {};
    const bool restored = restore.RestoreArchive(stored, QString());
    filesteps::setHook({});
    temporaryFolder.reset();
    EXPECT_TRUE(restored);
    EXPECT_EQ(restore.ProcessedCount(), 1);
    EXPECT_TRUE(besideTarget);
    EXPECT_FALSE(inTmp);
    EXPECT_EQ(treeOf(tmp), tmpBefore);
    EXPECT_EQ(filesBelow(src),
              (QStringList{QStringLiteral("qoru_data.mdb"), QStringLiteral("stored.bck")}));
    QDir(base).removeRecursively();
}
