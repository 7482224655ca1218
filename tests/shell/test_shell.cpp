#include "shell/ProgramFolder.h"
#include "shell/SafeSave.h"
#include "shell/Settings.h"
#include "shell/ShellHost.h"

#include "PowerCutDisk.h"

#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <cstdio>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <ostream>

#include <csignal>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// What a sync of a folder answers in this program, as a disk that fails there would: 0 for
// the system's own answer.
int folderSyncError = 0;

// A folder whose power a test cuts by the strictest rules a disk keeps: after the cut the
// folder holds the entries it held at its last sync (or when watching began), each file
// with the bytes it held at its own last sync (what was there when watching began counts as
// synced; a file never synced is empty). Syncs are seen through this program's fsync below.
class SimulatedPowerCut final
{
public:
    explicit SimulatedPowerCut(const QString& folder) : m_folder(folder)
    {
        takeAsSynced();
        watching() = this;
    }
    ~SimulatedPowerCut() { watching() = nullptr; }
    SimulatedPowerCut(const SimulatedPowerCut&) = delete;
    SimulatedPowerCut& operator=(const SimulatedPowerCut&) = delete;

    static SimulatedPowerCut*& watching()
    {
        static SimulatedPowerCut* cut = nullptr;
        return cut;
    }

    void synced(int handle)
    {
        struct stat seen {
        };
        if (::fstat(handle, &seen) != 0 || seen.st_dev != m_device) {
            return;
        }
        if (S_ISDIR(seen.st_mode) && seen.st_ino == m_folderNode) {
            m_entries = entries();
        } else if (S_ISREG(seen.st_mode)) {
            m_bytes[seen.st_ino] = bytesOf("/proc/self/fd/" + QByteArray::number(handle));
        }
    }

    // A sync of the whole disk: the folder's entries and every file's bytes.
    void syncedDisk(int handle)
    {
        struct stat seen {
        };
        if (::fstat(handle, &seen) == 0 && seen.st_dev == m_device) {
            takeAsSynced();
        }
    }

    // The folder as the disk holds it after the power comes back.
    bool cutPower()
    {
        std::map<QString, QByteArray> kept;
        for (const auto& [name, node] : m_entries) {
            const auto bytes = m_bytes.find(node);
            kept[name] = bytes != m_bytes.end() ? bytes->second : QByteArray();
        }
        for (const auto& [name, node] : entries()) {
            QFile::remove(QDir(m_folder).filePath(name));
        }
        for (const auto& [name, bytes] : kept) {
            QFile file(QDir(m_folder).filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                return false;
            }
        }
        takeAsSynced();
        return true;
    }

private:
    // The folder's plain files: name and file node.
    std::map<QString, ino_t> entries() const
    {
        std::map<QString, ino_t> found;
        const QDir folder(m_folder);
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            struct stat seen {
            };
            if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &seen) == 0) {
                found[name] = seen.st_ino;
            }
        }
        return found;
    }

    static QByteArray bytesOf(const QByteArray& path)
    {
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void takeAsSynced()
    {
        struct stat seen {
        };
        ::stat(QFile::encodeName(m_folder).constData(), &seen);
        m_device = seen.st_dev;
        m_folderNode = seen.st_ino;
        m_entries = entries();
        m_bytes.clear();
        for (const auto& [name, node] : m_entries) {
            m_bytes[node] = bytesOf(QFile::encodeName(QDir(m_folder).filePath(name)));
        }
    }

    QString m_folder;
    dev_t m_device = 0;
    ino_t m_folderNode = 0;
    std::map<QString, ino_t> m_entries;  // as the disk holds them
    std::map<ino_t, QByteArray> m_bytes; // each file's bytes as the disk holds them
};

} // namespace

// Every sync of this program passes here first, so that a test can see what was synced and
// make the sync of a folder fail as a failing disk does; the sync itself is the system's.
extern "C" int fsync(int handle)
{
    struct stat seen {
    };
    if (folderSyncError != 0 && ::fstat(handle, &seen) == 0 && S_ISDIR(seen.st_mode)) {
        errno = folderSyncError;
        return -1;
    }
    if (SimulatedPowerCut* cut = SimulatedPowerCut::watching()) {
        cut->synced(handle);
    }
    return int(::syscall(SYS_fsync, handle));
}

extern "C" int syncfs(int handle)
{
    if (SimulatedPowerCut* cut = SimulatedPowerCut::watching()) {
        cut->syncedDisk(handle);
    }
    return int(::syscall(SYS_syncfs, handle));
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A detached program runs on its own time; wait for the trace it leaves.
void waitForFile(const QString& path)
{
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
}

struct SettingsCase {
    const char* name;
    QByteArray fileText;
    Settings expected;
};

Settings with(QString fileName, QString password, QString address, QString floppy = QString())
{
    return Settings{std::move(fileName), std::move(password), std::move(address),
                    std::move(floppy)};
}

const Settings defaults;

// The settings file: every case below also keeps the defaults of the keys it leaves out.
TEST(ShellSettings, FileOverridesTheKeysItGives)
{
    const SettingsCase cases[] = {
        {"no keys at all", "; only a comment\n", defaults},
        {"one key", "DatabaseFileName=店铺.mdb\n",
         with(QStringLiteral("店铺.mdb"), defaults.DatabasePassword, defaults.SupportPageAddress)},
        {"all keys, blanks, CRLF, section, BOM, any case",
         "\xEF\xBB\xBF[Quendra]\r\n  databasefilename = shop.db \r\n# a note\r\n"
         "DATABASEPASSWORD=p;a=s#s\r\nSupportPageAddress=https://help.example.cn/\r\n",
         with(QStringLiteral("shop.db"), QStringLiteral("p;a=s#s"),
              QStringLiteral("https://help.example.cn/"))},
        {"quoted value keeps inner blanks", "DatabasePassword=\" two words \"\n",
         with(defaults.DatabaseFileName, QStringLiteral(" two words "),
              defaults.SupportPageAddress)},
        {"empty name and address keep defaults, empty password is kept",
         "DatabaseFileName=\nDatabasePassword=\nSupportPageAddress=\n",
         with(defaults.DatabaseFileName, QString(), defaults.SupportPageAddress)},
        {"last of a repeated key wins", "DatabasePassword=first\nDatabasePassword=second\n",
         with(defaults.DatabaseFileName, QStringLiteral("second"), defaults.SupportPageAddress)},
        {"lines without a key are skipped", "garbage\n=orphan\nUnknownKey=1\n", defaults},
        {"the floppy drive's folder", "floppydrivefolder = \"/media/shop/A B\"\n",
         with(defaults.DatabaseFileName, defaults.DatabasePassword, defaults.SupportPageAddress,
              QStringLiteral("/media/shop/A B"))},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        writeFile(SettingsFilePath(folder.path()), c.fileText);
        const Settings read = LoadSettings(folder.path());
        EXPECT_EQ(read.DatabaseFileName, c.expected.DatabaseFileName);
        EXPECT_EQ(read.DatabasePassword, c.expected.DatabasePassword);
        EXPECT_EQ(read.SupportPageAddress, c.expected.SupportPageAddress);
        EXPECT_EQ(read.FloppyDriveFolder, c.expected.FloppyDriveFolder);
    }
}

// Without a settings file both programs take the installation defaults.
TEST(ShellSettings, DefaultsWithoutFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Settings read = LoadSettings(folder.path());
    EXPECT_EQ(read.DatabaseFileName, QStringLiteral("qoru_data.mdb"));
    EXPECT_EQ(read.DatabasePassword, QStringLiteral("Fy1uLq0k"));
    EXPECT_TRUE(read.SupportPageAddress.startsWith(QLatin1String("https://")));
    EXPECT_TRUE(read.FloppyDriveFolder.isEmpty());
    EXPECT_EQ(SettingsFilePath(folder.path()), folder.filePath(QStringLiteral("quendra.ini")));
    EXPECT_EQ(DatabasePath(read, folder.path()), folder.filePath(QStringLiteral("qoru_data.mdb")));
}

// The test hook moves the program folder, and the scope puts the real one back.
TEST(ShellProgramFolder, TestHookSetsAndRestores)
{
    const QString real = ProgramFolder();
    EXPECT_TRUE(QDir(real).exists(QStringLiteral("test_shell")));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        ScopedProgramFolder scope(folder.path());
        EXPECT_EQ(ProgramFolder(), QDir::cleanPath(folder.path()));
    }
    EXPECT_EQ(ProgramFolder(), real);
}

class ShellActions : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString inFolder(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    ScopedProgramFolder m_programFolder{m_folder.path()};
    RecordingShellHost m_host;
    ScopedShellHost m_hostScope{m_host};
};

// A program of the folder is asked for by its full path, and the host's answer is reported.
TEST_F(ShellActions, StartProgramOfTheFolder)
{
    writeFile(inFolder(QStringLiteral("Savrel")), "#!/bin/sh\n");
    EXPECT_TRUE(StartProgram(QStringLiteral("Savrel")));
    m_host.setResult(ShellAction::StartProgram, false);
    EXPECT_FALSE(StartProgram(QStringLiteral("Savrel")));
    const ShellRequest expected{ShellAction::StartProgram, inFolder(QStringLiteral("Savrel"))};
    EXPECT_EQ(m_host.requests, (std::vector<ShellRequest>{expected, expected}));
}

// A missing program, or a name reaching outside the folder, fails without a start.
TEST_F(ShellActions, StartOfMissingProgramFailsWithoutTrying)
{
    writeFile(inFolder(QStringLiteral("tool")), "#!/bin/sh\n");
    for (const char* name : {"Savrel", "", "..", "../tool", "./tool"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(StartProgram(QString::fromUtf8(name)));
    }
    EXPECT_TRUE(m_host.requests.empty());
}

// Documents must exist before the desktop is asked; addresses must be web addresses.
TEST_F(ShellActions, OpenDocumentAndAddress)
{
    const QString manual = inFolder(QStringLiteral("用户手册.doc"));
    EXPECT_FALSE(OpenDocument(manual));
    EXPECT_FALSE(OpenDocument(QString()));
    EXPECT_FALSE(OpenAddress(QStringLiteral("  ")));
    EXPECT_FALSE(OpenAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(m_host.requests.empty());

    writeFile(manual, "doc");
    m_host.setResult(ShellAction::OpenDocument, false);
    EXPECT_FALSE(OpenDocument(manual));
    EXPECT_TRUE(OpenAddress(QStringLiteral("https://www.example.cn/help?a=1")));
    EXPECT_TRUE(OpenAddress(QStringLiteral("www.example.cn")));
    EXPECT_EQ(m_host.requests,
              (std::vector<ShellRequest>{
                  {ShellAction::OpenDocument, manual},
                  {ShellAction::OpenAddress, QStringLiteral("https://www.example.cn/help?a=1")},
                  {ShellAction::OpenAddress, QStringLiteral("http://www.example.cn")}}));
}

// The desktop host starts a program without arguments and does not wait for it; a file
// that cannot be run is reported as a failed start.
TEST(ShellDesktopHost, StartsProgramWithoutArgumentsAndWithoutWaiting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScopedProgramFolder scope(folder.path());
    const QString marker = folder.filePath(QStringLiteral("started"));
    const QString release = folder.filePath(QStringLiteral("release"));
    const QString finished = folder.filePath(QStringLiteral("finished"));
    // The program records its argument count, then stays until the test releases it.
    const QString script = folder.filePath(QStringLiteral("tool"));
    writeFile(script, QStringLiteral("#!/bin/sh\necho $# > '%1.part' && mv '%1.part' '%1'\n"
                                     "n=0\nwhile [ ! -e '%2' ] && [ $n -lt 400 ]; do\n"
                                     "  sleep 0.05; n=$((n+1))\ndone\n: > '%3'\n")
                          .arg(marker, release, finished)
                          .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(folder.filePath(QStringLiteral("not-runnable")), "#!/bin/sh\n");

    EXPECT_FALSE(StartProgram(QStringLiteral("not-runnable")));
    ASSERT_TRUE(StartProgram(QStringLiteral("tool")));
    EXPECT_FALSE(QFile::exists(finished));
    waitForFile(marker);
    writeFile(release, "");
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), QByteArray("0"));
    // Let the program end before its folder goes.
    waitForFile(finished);
}

} // namespace

// A save keeps what an edit of the file would: its permissions, and a link of that name
// pointing where it did; a save given up, or cut short by the disk, leaves no file beside
// the target.
TEST(ShellSafeSave, KeepsPermissionsAndLinksAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("真的.pdf"));
    writeFile(real, "old");
    // Not what a new file gets: the group may read, the others may not.
    ASSERT_TRUE(
        QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = dir.filePath(QStringLiteral("链接.pdf"));
    ASSERT_TRUE(QFile::link(real, link));
    const auto filesIn = [&dir] {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    };
    const QStringList both{QStringLiteral("真的.pdf"), QStringLiteral("链接.pdf")};

    {
        SafeSave save(link);
        ASSERT_TRUE(save.open()) << save.failure().toStdString();
        ASSERT_TRUE(save.write(QByteArray("new")));
        ASSERT_TRUE(save.commit()) << save.failure().toStdString();
    }
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    QFile read(real);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), "new");
    const QFile::Permissions modes = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(real) & modes,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(filesIn(), both);

    {
        SafeSave save(real);
        ASSERT_TRUE(save.open());
        save.write(QByteArray(200000, 'x'));
        save.cancel();
        EXPECT_TRUE(save.keptOldFile());
    }
    {
        setSaveRoomForTests(70000);
        SafeSave save(real);
        ASSERT_TRUE(save.open());
        EXPECT_FALSE(save.write(QByteArray(100000, 'x')) && save.commit());
        setSaveRoomForTests(-1);
        EXPECT_TRUE(save.failure().contains(QStringLiteral("磁盘已满")))
            << save.failure().toStdString();
        EXPECT_TRUE(save.keptOldFile());
    }
    EXPECT_EQ(filesIn(), both);
    read.seek(0);
    EXPECT_EQ(read.readAll(), "new");
}

namespace
{

// A save run by a program of its own beside this one: it opens and writes, then waits
// until it is told to commit, or is killed as a power loss would stop it.
class SaveInOtherProgram final
{
public:
    SaveInOtherProgram(const QString& path, const QByteArray& bytes)
    {
        int up[2];
        int down[2];
        if (::pipe2(up, O_CLOEXEC) != 0 || ::pipe2(down, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::alarm(60); // a program left waiting fails the test instead of stopping it
            SafeSave save(path);
            const char written = save.open() && save.write(bytes) ? 'w' : 'f';
            char go = 0;
            if (::write(up[1], &written, 1) != 1 || ::read(down[0], &go, 1) != 1) {
                ::_exit(125);
            }
            ::_exit(save.commit() ? 0 : 1);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_toChild = down[1];
        char written = 0;
        m_written = m_pid > 0 && ::read(up[0], &written, 1) == 1 && written == 'w';
        ::close(up[0]);
    }
    ~SaveInOtherProgram() { kill(); }
    SaveInOtherProgram(const SaveInOtherProgram&) = delete;
    SaveInOtherProgram& operator=(const SaveInOtherProgram&) = delete;

    // The save is open and its bytes written (the program holds them).
    bool written() const { return m_written; }
    bool commit()
    {
        const char go = 'c';
        return ::write(m_toChild, &go, 1) == 1 && end() == 0;
    }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            end();
        }
    }

private:
    int end()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        ::close(m_toChild);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t m_pid = -1;
    int m_toChild = -1;
    bool m_written = false;
};

QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                 QDir::NoDotAndDotDot | QDir::System);
    entries.sort();
    return entries;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in `after` that were not in `before`.
QStringList newIn(const QStringList& after, const QStringList& before)
{
    QStringList added;
    for (const QString& name : after) {
        if (!before.contains(name)) {
            added += name;
        }
    }
    return added;
}

bool save(const QString& path, const QByteArray& bytes)
{
    SafeSave save(path);
    return save.open() && save.write(bytes) && save.commit();
}

} // namespace

// A save killed part-way, before a byte or after many, leaves the old file as it was and
// its temporary file beside it; the next save into the folder removes those and nothing
// else: not a hidden file of the operator's named much like them, nor a link.
TEST(ShellSafeSave, TheNextSaveRemovesWhatKilledSavesLeft)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("价目.pdf"));
    writeFile(target, "old");
    // Saves at the same time, each opened while the others live, so that none sweeps
    // another's file; all three are killed as the block ends.
    const QStringList before = entriesOf(dir.path());
    {
        SaveInOtherProgram nothingWritten(target, QByteArray());
        SaveInOtherProgram someWritten(target, QByteArray(100000, 'x'));
        SaveInOtherProgram moreWritten(target, QByteArray(200000, 'y'));
        ASSERT_TRUE(nothingWritten.written() && someWritten.written() && moreWritten.written());
    }
    QStringList leftovers = newIn(entriesOf(dir.path()), before);
    ASSERT_EQ(leftovers.size(), 3);
    EXPECT_EQ(contentsOf(target), "old");

    // The operator's own: names of another shape, and a link where a save's file was.
    const QString last = leftovers.takeLast();
    ASSERT_EQ(::unlink(QFile::encodeName(dir.filePath(last)).constData()), 0);
    writeFile(dir.filePath(QStringLiteral("备注.txt")), "note");
    ASSERT_TRUE(QFile::link(QStringLiteral("备注.txt"), dir.filePath(last)));
    QString otherCheck = last;
    otherCheck.back() = otherCheck.back() == u'a' ? u'b' : u'a';
    const QStringList operators{QStringLiteral(".~qsfoo"), QStringLiteral(".~qsab12cd"), otherCheck,
                                last.toUpper(), last + u'x'};
    for (const QString& name : operators) {
        writeFile(dir.filePath(name), name.toUtf8());
    }

    ASSERT_TRUE(save(target, "new"));
    QStringList expected =
        operators + QStringList{QStringLiteral("价目.pdf"), QStringLiteral("备注.txt"), last};
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
    EXPECT_EQ(contentsOf(target), "new");
    for (const QString& name : operators) {
        EXPECT_EQ(contentsOf(dir.filePath(name)), name.toUtf8()) << name.toStdString();
    }
    EXPECT_EQ(QFileInfo(dir.filePath(last)).symLinkTarget(),
              dir.filePath(QStringLiteral("备注.txt")));
    EXPECT_EQ(contentsOf(dir.filePath(QStringLiteral("备注.txt"))), "note");
}

// A save still being written, in another program or in this one, keeps its temporary
// file through the sweep of a save beside it, and then commits as it would have.
TEST(ShellSafeSave, ALiveSaveKeepsItsFileThroughASweep)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char16_t* name) {
        return dir.filePath(QString::fromUtf16(name));
    };
    auto killed = std::make_unique<SaveInOtherProgram>(path(u"甲.pdf"), "killed");
    ASSERT_TRUE(killed->written());
    const QStringList killedLeft = entriesOf(dir.path());
    ASSERT_EQ(killedLeft.size(), 1);

    const QByteArray many(100000, 'x');
    SaveInOtherProgram other(path(u"乙.pdf"), many);
    ASSERT_TRUE(other.written());
    SafeSave here(path(u"丙.pdf"));
    ASSERT_TRUE(here.open());
    ASSERT_TRUE(here.write(many + "here"));
    const QStringList live = newIn(entriesOf(dir.path()), killedLeft);
    ASSERT_EQ(live.size(), 2);
    killed.reset();
    ASSERT_EQ(entriesOf(dir.path()).size(), 3);

    ASSERT_TRUE(save(path(u"甲.pdf"), "swept"));
    QStringList keptLive = live + QStringList{QStringLiteral("甲.pdf")};
    keptLive.sort();
    EXPECT_EQ(entriesOf(dir.path()), keptLive);

    EXPECT_TRUE(here.commit()) << here.failure().toStdString();
    EXPECT_TRUE(other.commit());
    EXPECT_EQ(entriesOf(dir.path()),
              (QStringList{QStringLiteral("丙.pdf"), QStringLiteral("乙.pdf"),
                           QStringLiteral("甲.pdf")}));
    EXPECT_EQ(contentsOf(path(u"甲.pdf")), "swept");
    EXPECT_EQ(contentsOf(path(u"乙.pdf")), many);
    EXPECT_EQ(contentsOf(path(u"丙.pdf")), many + "here");
}

namespace
{

// Writes a file and syncs its whole disk, as a file long on the disk is.
void writeOnDisk(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(::syncfs(folder), 0);
    ::close(folder);
}

} // namespace

// A save told done is there after a power cut a moment later, under a new name and over an
// old file alike, and nothing of the save is left beside it: on a disk of the test's own
// whose power it cuts, where it may mount one, and by the strictest rules a disk keeps; on
// a disk that syncs folders and on one that takes no sync of a folder (EINVAL) alike.
TEST(ShellSafeSave, ASaveToldDoneIsThereAfterAPowerCut)
{
    const struct Answered {
        ~Answered() { folderSyncError = 0; }
    } answered;
    for (const auto& [mounted, folderAnswer] :
         {std::pair(true, 0), std::pair(false, 0), std::pair(true, EINVAL),
          std::pair(false, EINVAL)}) {
        SCOPED_TRACE(mounted ? "on a disk of the test's own" : "by the strictest rules");
        SCOPED_TRACE(folderAnswer == 0 ? "a disk that syncs folders"
                                       : "a disk that takes no sync of a folder");
        folderSyncError = 0;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("盘"));
        ASSERT_TRUE(QDir().mkpath(folder));
        std::optional<PowerCutDisk> disk;
        std::optional<SimulatedPowerCut> simulated;
        QStringList names{QStringLiteral("价目.pdf")};
        if (mounted) {
            disk.emplace(folder);
            if (!disk->mounted()) {
                std::printf("not tried, as this test may not mount a disk of its own\n");
                continue;
            }
            names += QStringLiteral("lost+found");
        }
        const QString old = QDir(folder).filePath(QStringLiteral("价目.pdf"));
        const QString fresh = QDir(folder).filePath(QStringLiteral("新的.pdf"));
        writeOnDisk(old, "old");
        if (!mounted) {
            simulated.emplace(folder);
        }
        const auto cutPower = [&] { return disk ? disk->cutPower() : simulated->cutPower(); };
        ASSERT_TRUE(cutPower());
        ASSERT_EQ(contentsOf(old), "old");
        folderSyncError = folderAnswer;
        const struct {
            const char* name;
            QString path;
            QByteArray bytes;
        } saves[] = {
            {"over an old file", old, QByteArray(300000, 'n')},
            {"under a new name", fresh, "fresh"},
        };
        for (const auto& [name, path, bytes] : saves) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(save(path, bytes));
            ASSERT_TRUE(cutPower());
            const QByteArray found = contentsOf(path);
            EXPECT_TRUE(found == bytes)
                << "holds " << found.size() << " bytes: " << found.left(8).constData();
            if (!names.contains(QFileInfo(path).fileName())) {
                names += QFileInfo(path).fileName();
            }
            names.sort();
            EXPECT_EQ(entriesOf(folder), names);
        }
    }
}

// A folder whose sync fails after the new file took the name is told as a failed save: the
// disk may lose the new name, so the save is not told done, nor the old file kept.
TEST(ShellSafeSave, AFolderThatCannotBeSyncedFailsTheSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("价目.pdf"));
    writeFile(path, "old");
    SafeSave failing(path);
    ASSERT_TRUE(failing.open());
    ASSERT_TRUE(failing.write(QByteArray("new")));
    folderSyncError = EIO;
    const bool committed = failing.commit();
    folderSyncError = 0;
    EXPECT_FALSE(committed);
    EXPECT_EQ(
        failing.failure(),
        QStringLiteral("文件夹“%1”所在的磁盘读写出错").arg(QDir::toNativeSeparators(dir.path())));
    EXPECT_FALSE(failing.keptOldFile());
    EXPECT_EQ(failing.failureMessage(QStringLiteral("PDF文件")),
              QStringLiteral("PDF文件“%1”未能保存：%2。")
                  .arg(QDir::toNativeSeparators(path), failing.failure()));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("价目.pdf")});
}

// A folder that refuses the new file its name when no file had it is told as the folder
// that takes no new file, not as a file that may not be changed; where a file had the name,
// that file's.
TEST(ShellSafeSave, ARefusalAtTheRenameNamesWhatRefused)
{
    const struct {
        const char* name;
        bool oldFile;
        QString words;
    } cases[] = {
        {"no file of the name", false, QStringLiteral("没有在文件夹“%1”中写入文件的权限")},
        {"a file of the name", true, QStringLiteral("没有改写文件“价目.pdf”的权限")},
    };
    for (const auto& [name, oldFile, words] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("文件夹"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray encoded = QFile::encodeName(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("价目.pdf"));
        if (oldFile) {
            writeFile(path, "old");
        }
        // Root may write anywhere: the folder is given to another user, who saves into it.
        const bool asRoot = ::geteuid() == 0;
        if (asRoot) {
            constexpr uid_t Nobody = 65534;
            ASSERT_EQ(::chown(encoded.constData(), Nobody, Nobody), 0);
            if (oldFile) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
            }
            ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
            ::setfsuid(Nobody);
        }
        SafeSave refused(path);
        const bool opened = refused.open() && refused.write(QByteArray("new"));
        // The folder stops taking files between the save's start and its end.
        ::chmod(encoded.constData(), 0555);
        const bool committed = opened && refused.commit();
        ::chmod(encoded.constData(), 0755);
        refused.cancel();
        if (asRoot) {
            ::setfsuid(0);
        }
        ASSERT_TRUE(opened);
        EXPECT_FALSE(committed);
        EXPECT_EQ(refused.failure(), oldFile ? words : words.arg(QDir::toNativeSeparators(folder)));
    }
}
