#include "ArchiveTestKit.h"
#include "PowerCut.h"

#include "backup/ArchiveText.h"
#include "backup/BackupFile.h"
#include "backup/RestoreRecord.h"
#include "backup/Tback.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <vector>

using namespace archivekit;

namespace
{

const QDateTime kDate(QDate(2023, 5, 17), QTime(10, 20, 30));
// Above one block and its framing, small enough that the first file spans two volumes.
constexpr qint32 kVolumeSize = 40000;

// What a restore may change: the live files of the program folder.
using FolderState = QMap<QString, QByteArray>;

// A clean backup of three files over two volumes, restored into "dest" over live files.
// The first file is two stored (raw) chunks and compressed rows, larger than a volume;
// the second is compressed rows only; the third is empty.
class RestoreSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_data = {
            {QStringLiteral("qoru_data.mdb"), randomBytes(32768, 21) + rowBytes(30000)},
            {QStringLiteral("notes.txt"), rowBytes(20000).replace("yz", "NT")},
            {QStringLiteral("empty.txt"), QByteArray()},
        };
        QStringList sources;
        for (const auto& [name, bytes] : m_data) {
            writeFile(path(QStringLiteral("src/") + name), bytes, kDate);
            sources.append(path(QStringLiteral("src/") + name));
        }
        QDir().mkpath(path(QStringLiteral("clean")));
        TBackupFile backup;
        backup.setMaxSize(kVolumeSize);
        backup.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        ASSERT_TRUE(backup.BackupFiles(sources, path(QStringLiteral("clean/a.bck"))));
        m_clean = {readFile(path(QStringLiteral("clean/a.bck"))),
                   readFile(path(QStringLiteral("clean/a.002")))};
        ASSERT_FALSE(QFileInfo::exists(path(QStringLiteral("clean/a.003"))));
        m_layout = parse(m_clean);
        ASSERT_TRUE(m_layout.ok) << m_layout.problem.toStdString();
        // The shape the cases below rely on.
        ASSERT_EQ(m_layout.volumes.size(), 2u);
        ASSERT_EQ(m_layout.volumes[0].entries.size(), 1u);
        ASSERT_EQ(m_layout.volumes[0].entries[0].segments[0].chunks[0].length, -16384);
        ASSERT_EQ(m_layout.volumes[1].entries.size(), 3u); // continued segment, notes, empty
        ASSERT_GT(m_layout.volumes[1].entries[1].segments[0].chunks.size(), 1u);
        ASSERT_GT(m_layout.volumes[1].entries[1].segments[0].chunks[0].length, 0);
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    QString dest() const { return path(QStringLiteral("dest")); }

    // Live files with their journals, as a shop's program folder holds them; `lean` leaves
    // out the second journal and the file of no entry, for speed where many rounds run.
    FolderState liveFolder(bool lean = false) const
    {
        QDir(dest()).removeRecursively();
        FolderState live = {
            {QStringLiteral("qoru_data.mdb"), "LIVE DATABASE"},
            {QStringLiteral("qoru_data.mdb-journal"), "LIVE JOURNAL"},
            {QStringLiteral("notes.txt"), "LIVE NOTES"},
            {QStringLiteral("empty.txt"), "NOT EMPTY YET"},
        };
        if (!lean) {
            live.insert(QStringLiteral("qoru_data.mdb-wal"), "LIVE WAL");
            live.insert(QStringLiteral("other.txt"), "NOT IN THE ARCHIVE");
        }
        for (auto it = live.cbegin(); it != live.cend(); ++it) {
            writeFile(dest() + u'/' + it.key(), it.value(), kDate.addDays(-1));
        }
        return live;
    }

    FolderState folderState() const
    {
        FolderState state;
        for (const QString& name : filesBelow(dest())) {
            state.insert(name, readFile(dest() + u'/' + name));
        }
        return state;
    }

    // The files and, as "name/", the folders below the destination.
    FolderState treeState() const
    {
        FolderState state = folderState();
        for (const QString& folder : foldersBelow(dest())) {
            state.insert(folder + u'/', QByteArray());
        }
        return state;
    }

    // Where the targets are replaced: the live files of a program folder with their
    // journals, or an empty folder that the stored paths lead below, so that the restore
    // makes several folders, one inside the other.
    struct Place {
        const char* what;
        bool fullPath;
    };
    static constexpr Place kPlaces[] = {{"over the live files", false},
                                        {"into folders the restore makes", true}};
    FolderState prepare(const Place& place) const
    {
        if (place.fullPath) {
            QDir(dest()).removeRecursively();
            QDir().mkpath(dest());
        } else {
            liveFolder();
        }
        return treeState();
    }

    // The clean volumes restored as the tool restores them, without assertions, so that it
    // can run in a child process.
    bool restoreClean(bool fullPath, const TBackupFile::TProgressEvent& progress = {}) const
    {
        TBackupFile restore;
        restore.OnError = [](TBackupFile&, int, const QString&) {};
        restore.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        restore.OnProgress = progress;
        restore.setRestoreFullPath(fullPath);
        try {
            return restore.RestoreArchive(path(QStringLiteral("bad/a.bck")), dest());
        } catch (const EBackupError&) {
            return false;
        }
    }

    // Lays the volumes out as "bad/a.bck", "bad/a.002".
    void lay(const std::vector<QByteArray>& parts) const
    {
        QDir().mkpath(path(QStringLiteral("bad")));
        for (size_t i = 0; i < 2; ++i) {
            QFile file(i == 0 ? path(QStringLiteral("bad/a.bck"))
                              : path(QStringLiteral("bad/a.%1").arg(i + 1, 3, 10, QChar(u'0'))));
            if (i >= parts.size()) {
                file.remove();
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(parts[i]), parts[i].size());
        }
    }

    struct Outcome {
        bool succeeded = false;
        int raised = 0;
    };
    Outcome restore(const std::function<void(TBackupFile&)>& setUp = {}) const
    {
        TBackupFile restore;
        restore.OnError = [](TBackupFile&, int, const QString&) {};
        int asked = 0;
        // A volume that is not there is asked for a few times, then given up.
        restore.OnNeedDisk = [&asked](TBackupFile&, quint16, bool& go) { go = ++asked < 3; };
        if (setUp) {
            setUp(restore);
        }
        Outcome outcome;
        try {
            outcome.succeeded = restore.RestoreArchive(path(QStringLiteral("bad/a.bck")), dest());
        } catch (const EBackupError& e) {
            outcome.raised = e.code();
        }
        if (!outcome.succeeded) {
            EXPECT_EQ(restore.ProcessedCount(), 0);
        }
        return outcome;
    }

    // Offset of the int32 length of chunk `chunk` of entry `entry` in volume `volume`,
    // found by walking the clean layout.
    qsizetype chunkAt(size_t volume, size_t entry, size_t chunk) const
    {
        qsizetype at = 0;
        if (volume == 0) {
            at = 4 + m_layout.title.size() + 8;
        }
        const std::vector<Entry>& entries = m_layout.volumes[volume].entries;
        for (size_t e = 0; e < entries.size(); ++e) {
            const bool continued = volume > 0 && e == 0;
            if (!continued) {
                at += 4 + entries[e].name.size() + 4;
            }
            at += 4; // tag
            const std::vector<Chunk>& chunks = entries[e].segments[0].chunks;
            for (size_t c = 0; c < chunks.size(); ++c) {
                if (e == entry && c == chunk) {
                    return at;
                }
                at += 4 + chunks[c].bytes.size();
            }
            at += 4; // end of segment
        }
        ADD_FAILURE() << "no such chunk";
        return 0;
    }

    QTemporaryDir m_temp;
    std::vector<std::pair<QString, QByteArray>> m_data;
    std::vector<QByteArray> m_clean;
    Layout m_layout;
};

// What is left of a stopped restore is known by its names.
FolderState withoutLeftovers(FolderState state)
{
    state.removeIf([](const auto& file) {
        return file.key().contains(QLatin1String(".savrel-")) ||
               file.key().endsWith(QLatin1String(".savrel-restore"));
    });
    return state;
}

// The journal beside the database is its own: the live journal beside the live file, none
// beside the restored one, which the archive brings without a journal.
void expectOwnJournal(const FolderState& state)
{
    const QString database = QStringLiteral("qoru_data.mdb");
    if (state.value(database) == "LIVE DATABASE") {
        EXPECT_EQ(state.value(database + QStringLiteral("-journal")), "LIVE JOURNAL");
    } else {
        EXPECT_FALSE(state.contains(database + QStringLiteral("-journal")));
        EXPECT_FALSE(state.contains(database + QStringLiteral("-wal")));
    }
}

QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

QByteArray bitFlipped(QByteArray bytes, qsizetype at, int bit = 3)
{
    bytes[at] = char(bytes[at] ^ (1 << bit));
    return bytes;
}

qint32 int32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// What a successful restore of `parts` must leave, read by the test kit's own reader:
// each entry's bytes under its file name (an existing file of that name in another
// case is the one replaced), the stale journals of replaced files gone, the rest as
// it was. Empty when the kit does not read the archive.
std::optional<FolderState> expectedAfter(const std::vector<QByteArray>& parts,
                                         const FolderState& before)
{
    const Layout layout = parse(parts);
    if (!layout.ok) {
        return std::nullopt;
    }
    FolderState after = before;
    QStringList targets;
    for (const Entry& entry : layout.allEntries()) {
        if (entry.name == "FILE:LIST" || entry.name.contains('\0')) {
            continue;
        }
        QString name = fromArchiveText(entry.name);
        name.replace(u'\\', u'/');
        name = name.mid(name.lastIndexOf(u'/') + 1);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            continue;
        }
        QStringList spelled;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                spelled.append(it.key());
            }
        }
        if (!before.contains(name) && spelled.size() == 1) {
            name = spelled.front();
        }
        QByteArray data;
        for (const Segment& s : entry.segments) {
            for (const Chunk& c : s.chunks) {
                data += c.length > 0 ? inflateStream(c.bytes) : c.bytes;
            }
        }
        after.insert(name, data);
        targets.append(name);
    }
    for (const QString& target : std::as_const(targets)) {
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            if (!targets.contains(target + QLatin1String(suffix))) {
                after.remove(target + QLatin1String(suffix));
            }
        }
    }
    return after;
}

} // namespace

// Every damage of a two-volume archive, a missing volume and a cancel fail the restore, and
// then no live file, journal included, has changed and no temporary is left.
TEST_F(RestoreSafetyTest, FailedRestoreChangesNoLiveFile)
{
    const QByteArray& v1 = m_clean[0];
    const QByteArray& v2 = m_clean[1];
    // Volume 2: the first file's continued segment (entry 0), the notes (1), the empty file (2).
    const qsizetype continuedChunk = chunkAt(1, 0, 0);
    const qsizetype notesFirst = chunkAt(1, 1, 0);
    const qsizetype notesSecond = chunkAt(1, 1, 1);
    const qsizetype storedChunk = chunkAt(0, 0, 0);
    const qint32 notesLength = int32At(v2, notesFirst);
    const qint32 continuedLength = int32At(v2, continuedChunk);
    ASSERT_EQ(int32At(v1, storedChunk), -16384);
    const QByteArray damagedEnd = patched(v2, v2.size() - 4, int32Bytes(7));

    struct Case {
        const char* what;
        std::vector<QByteArray> parts;
        std::function<void(TBackupFile&)> setUp = {};
    };
    const std::vector<Case> cases = {
        {"the stored chunk's length negated", {patched(v1, storedChunk, int32Bytes(16384)), v2}},
        {"a compressed length negated, then a flipped bit further on",
         {v1, bitFlipped(patched(v2, notesFirst, int32Bytes(-notesLength)),
                         notesSecond + 4 + int32At(v2, notesSecond) / 2)}},
        {"a chunk length enlarged past the volume",
         {v1, patched(v2, notesSecond, int32Bytes(16384))}},
        {"a flipped bit in a compressed chunk of the second file",
         {v1, bitFlipped(v2, notesFirst + 4 + notesLength / 2)}},
        {"a flipped bit in a stored chunk of the first file, then a damaged end record",
         {bitFlipped(v1, storedChunk + 4 + 5000), damagedEnd}},
        {"the second volume missing", {v1}},
        {"the last volume cut short", {v1, v2.left(v2.size() - 3)}},
        {"the last volume cut inside the second file", {v1, v2.left(notesSecond + 10)}},
        {"the continued segment cut", {v1, v2.left(continuedChunk + 4 + continuedLength / 2)}},
        {"bytes after the end record", {v1, v2 + "x"}},
        {"a cancel at the disk prompt",
         {v1, v2},
         [](TBackupFile& r) {
             r.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = false; };
         }},
        {"a progress event stops in the second file",
         {v1, v2},
         [](TBackupFile& r) {
             r.OnProgress = [](TBackupFile&, const QString& name, int, bool& go) {
                 go = !name.endsWith(QLatin1String("notes.txt"));
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c.parts);
        const FolderState before = liveFolder();
        const Outcome outcome = restore(c.setUp);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(folderState(), before);
        EXPECT_EQ(filesBelow(dest()), QStringList(before.keys()));
    }

    // The same volumes intact replace every file and drop the stale journals.
    lay(m_clean);
    const FolderState before = liveFolder();
    ASSERT_TRUE(restore().succeeded);
    FolderState expected = {
        {QStringLiteral("other.txt"), before.value(QStringLiteral("other.txt"))}};
    for (const auto& [name, bytes] : m_data) {
        expected.insert(name, bytes);
    }
    EXPECT_EQ(folderState(), expected);
    EXPECT_EQ(QFileInfo(dest() + QStringLiteral("/qoru_data.mdb")).lastModified(), kDate);
}

// A file refused by OnRestoreFile stays as it was while the others are replaced.
TEST_F(RestoreSafetyTest, RefusedFileIsTheOnlyOneLeft)
{
    lay(m_clean);
    const FolderState before = liveFolder();
    const Outcome outcome = restore([](TBackupFile& r) {
        r.OnRestoreFile = [](TBackupFile&, QString& name, qint32, bool& doRestore) {
            doRestore = !name.endsWith(QLatin1String("notes.txt"));
        };
    });
    ASSERT_TRUE(outcome.succeeded);
    FolderState expected = before;
    expected.insert(QStringLiteral("qoru_data.mdb"), m_data[0].second);
    expected.insert(QStringLiteral("empty.txt"), QByteArray());
    expected.remove(QStringLiteral("qoru_data.mdb-journal"));
    expected.remove(QStringLiteral("qoru_data.mdb-wal"));
    EXPECT_EQ(folderState(), expected);
}

// Thousands of seeded damages of the two volumes. A failed restore leaves every live file as
// it was. A successful one gives each file its archived bytes, or else the damaged archive is
// itself a well-formed archive of other bytes, which the format cannot tell from a sound one:
// it has no checksum over stored chunks, names, dates, the header, or a chunk length's sign
// (a compressed chunk read as stored). Then the files are exactly what that archive holds.
TEST_F(RestoreSafetyTest, SeededDamageNeverMakesALiveFileWorse)
{
    std::mt19937 random(20231215);
    const auto below = [&](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };
    int failed = 0;
    int archived = 0;
    int otherBytes = 0;
    // A failed restore leaves the folder as it was; only a successful one needs it anew.
    FolderState before = liveFolder(true);
    for (int round = 0; round < 2000; ++round) {
        std::vector<QByteArray> parts = m_clean;
        const int damages = 1 + int(below(3));
        for (int d = 0; d < damages; ++d) {
            QByteArray& part = parts[size_t(below(2))];
            if (part.isEmpty()) {
                continue;
            }
            const qsizetype at = below(part.size());
            switch (below(6)) {
            case 0:
            case 1:
                part = bitFlipped(part, at, int(below(8)));
                break;
            case 2:
                part[at] = char(below(256));
                break;
            case 3: // a length or count changed: negated, zeroed, near a bound
                if (at + 4 <= part.size()) {
                    const qint32 values[] = {-int32At(part, at),   0, 16384, -16385, 12,
                                             int32At(part, at) + 1};
                    part = patched(part, at, int32Bytes(values[below(6)]));
                }
                break;
            case 4:
                part.truncate(at);
                break;
            case 5:
                part.insert(at, char(below(256)));
                break;
            }
        }
        if (below(50) == 0) {
            parts.resize(1); // the second volume missing
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        lay(parts);
        const Outcome outcome = restore();
        const FolderState after = folderState();
        if (!outcome.succeeded) {
            ++failed;
            ASSERT_EQ(after, before);
            continue;
        }
        const std::optional<FolderState> expected = expectedAfter(parts, before);
        ASSERT_TRUE(expected.has_value()) << "a restore accepted what the kit cannot read";
        ASSERT_EQ(after, *expected);
        bool asArchived = true;
        for (const auto& [name, bytes] : m_data) {
            asArchived = asArchived && after.value(name) == bytes;
        }
        ++(asArchived ? archived : otherBytes);
        before = liveFolder(true);
    }
    RecordProperty("failed", failed);
    RecordProperty("archived", archived);
    RecordProperty("otherBytes", otherBytes);
    // The damage reached both outcomes often enough to mean something.
    EXPECT_GT(failed, 800);
    EXPECT_GT(archived + otherBytes, 100);
}

// A failure at any rename, sync or removal of the replacement fails the restore and leaves
// every live file as it was; only a removal, once every target is in place, may fail
// after every one has been restored. The tool's next start removes what such a failure
// left. A failed restore leaves none of the folders it made.
TEST_F(RestoreSafetyTest, FailedStepLeavesEveryFileOldOrEveryFileRestored)
{
    lay(m_clean);
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.what);
        const FolderState before = prepare(place);
        int steps = 0;
        {
            const StepFault count;
            ASSERT_TRUE(restoreClean(place.fullPath));
            steps = count.steps();
            // The renames reach the disk before the restore says it is done.
            const auto& kinds = count.kinds();
            const auto lastRename =
                std::find(kinds.rbegin(), kinds.rend(), filesteps::Step::Rename);
            EXPECT_NE(std::find(kinds.rbegin(), lastRename, filesteps::Step::SyncFolder),
                      lastRename);
        }
        const FolderState restored = treeState();
        ASSERT_NE(restored, before);
        if (!place.fullPath) {
            ASSERT_EQ(restored, *expectedAfter(m_clean, before));
        }
        int failed = 0;
        for (int k = 1; k <= steps; ++k) {
            SCOPED_TRACE(testing::Message() << "step " << k << " of " << steps << " fails");
            prepare(place);
            bool succeeded = false;
            {
                const StepFault fault(k);
                succeeded = restoreClean(place.fullPath);
                if (!fault.failedRemoving()) {
                    EXPECT_FALSE(succeeded);
                }
            }
            failed += succeeded ? 0 : 1;
            EXPECT_EQ(withoutLeftovers(treeState()), succeeded ? restored : before);
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(dest()));
            const FolderState after = treeState();
            EXPECT_EQ(after, succeeded ? restored : before);
            expectOwnJournal(after);
        }
    }
}

// A restore killed at any of those steps, or while it reads the archive, is finished or
// undone by the tool's next start or by the next restore: every live file old or every one
// restored, no journal beside a file that is not its own, nothing the restore made left.
TEST_F(RestoreSafetyTest, KilledRestoreIsSettledByTheNextStartOrRestore)
{
    lay(m_clean);
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.what);
        const FolderState before = prepare(place);
        int steps = 0;
        {
            const StepFault count;
            ASSERT_TRUE(restoreClean(place.fullPath));
            steps = count.steps();
        }
        const FolderState restored = treeState();
        // Stop 0: killed while the second file is read; the last stop comes after every step.
        // The folders made are recorded as the files are: a few stops show it.
        std::vector<int> stops;
        for (int k = 0; k <= steps; k += place.fullPath ? 4 : 1) {
            stops.push_back(k);
        }
        stops.push_back(steps + 1);
        for (size_t i = 0; i < stops.size(); ++i) {
            const int k = stops[i];
            const bool byStart = i % 2 == 0;
            SCOPED_TRACE(testing::Message() << "killed before step " << k << " of " << steps
                                            << (byStart ? ", then started" : ", then restored"));
            prepare(place);
            const bool stopped = stoppedAt(k, [&] {
                restoreClean(place.fullPath, [k](TBackupFile&, const QString& name, int, bool&) {
                    if (k == 0 && name.endsWith(QLatin1String("notes.txt"))) {
                        ::_exit(0);
                    }
                });
            });
            EXPECT_EQ(stopped, k >= 1 && k <= steps);
            if (byStart) {
                EXPECT_TRUE(TBackupFile::CleanUpLeftovers(dest()));
            } else {
                EXPECT_TRUE(restoreClean(place.fullPath));
            }
            const FolderState after = treeState();
            if (k == 0) {
                EXPECT_EQ(after, before);
            } else if (byStart && after != restored) {
                EXPECT_EQ(after, before);
            } else {
                EXPECT_EQ(after, restored);
            }
            expectOwnJournal(after);
        }
    }
}

// A restore over the live files cut by a power failure at each of its file steps, with the
// bytes each file had not synced lost, zeroed, garbled or half kept and the names not synced
// lost: every live file keeps its name throughout, old or restored; the next start leaves
// every live file old or every one restored, nothing the restore
// made left beside them, and a restore then runs, never stopped by its own record.
TEST_F(RestoreSafetyTest, PowerCutAtAnyStepLeavesEveryFileOldOrEveryFileRestored)
{
    lay(m_clean);
    const FolderState before = liveFolder(true);
    const int steps = int(cutSteps([&] { ASSERT_TRUE(restoreClean(false)); }).size());
    const FolderState restored = treeState();
    ASSERT_NE(restored, before);
    for (int k = 1; k <= steps; ++k) {
        // The four losses with the names as the last syncs left them, then one with every
        // name change kept.
        for (int variant = 0; variant < 5; ++variant) {
            const Loss loss = variant < 4 ? kLosses[variant] : Loss::Garbled;
            const bool namesKept = variant == 4;
            SCOPED_TRACE(testing::Message() << "cut at step " << k << " of " << steps << ", "
                                            << lossName(loss) << (namesKept ? ", names kept" : ""));
            liveFolder(true);
            const Cut cut = cutAt(
                k, loss, {dest()}, [&] { restoreClean(false); }, {}, namesKept);
            ASSERT_NE(cut, Cut::NotReached);
            // Before anything settles it: every file that had a name still has one, old or
            // restored, the database above all.
            for (const QString& name : {QStringLiteral("qoru_data.mdb"),
                                        QStringLiteral("notes.txt"), QStringLiteral("empty.txt")}) {
                const QByteArray held = readFile(dest() + u'/' + name);
                EXPECT_TRUE(held == before.value(name) || held == restored.value(name))
                    << name.toStdString();
            }
            const SettleResult started = TBackupFile::CleanUpLeftovers(dest());
            EXPECT_TRUE(bool(started)) << leftoverInTheWayText(started).toStdString();
            const FolderState after = treeState();
            if (after != restored) {
                EXPECT_EQ(after, before);
            }
            expectOwnJournal(after);
            EXPECT_TRUE(restoreClean(false));
            EXPECT_EQ(treeState(), restored);
            if (cut == Cut::NothingUnsynced && !namesKept) {
                variant = 3;
            }
        }
    }
}

// A restore record whose line before the last (on the disk before the next was written)
// fails its check, or whose last line fails it while the files show the step after it taken,
// does not say all the restore did: it is left as it is, nothing changed by it, and the
// words name it.
TEST_F(RestoreSafetyTest, RecordWhoseSyncedLineFailsItsCheckIsLeftAloneAndNamed)
{
    lay(m_clean);
    const QString record = dest() + u'/' + QLatin1String(RestoreRecord::kFileName);
    // Where the restore stopped, and the line of the record damaged there: a target line
    // before the last; the last line itself, when the files show the step after it taken
    // (the plan, once a restored file took its name; the done line, once an old file went).
    const struct {
        const char* what;
        filesteps::Step step;
        int nth;
        const char* line;
        bool last;
    } cases[] = {
        {"a target line", filesteps::Step::Rename, 3, "qoru_data.mdb\"", false},
        {"the plan", filesteps::Step::Rename, 3, "\"planned\":true", true},
        {"the done line", filesteps::Step::Remove, 2, "\"done\":true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderState before = liveFolder(true);
        ASSERT_TRUE(stoppedAt(
            c.nth, [&] { restoreClean(false); }, c.step));
        QByteArray lines = readFile(record);
        const qsizetype at = c.last ? lines.lastIndexOf(c.line)
                                    : lines.lastIndexOf(c.line, lines.indexOf("\"planned\":true"));
        ASSERT_GT(at, 0);
        if (c.last) {
            ASSERT_EQ(lines.indexOf('\n', at), lines.size() - 1);
        }
        // A byte of the line, which still reads as one the restore writes.
        lines[at + 4] = char(lines[at + 4] ^ 1);
        writeFile(record, lines);
        const FolderState left = treeState();
        ASSERT_NE(withoutLeftovers(left), before);
        const SettleResult settled = TBackupFile::CleanUpLeftovers(dest());
        EXPECT_EQ(settled.block, SettleResult::Block::Damaged);
        EXPECT_EQ(settled.path, record);
        EXPECT_EQ(treeState(), left);
        EXPECT_FALSE(restoreClean(false));
        EXPECT_EQ(treeState(), left);
        const QString words = leftoverInTheWayText(settled);
        EXPECT_TRUE(words.contains(QDir::toNativeSeparators(record))) << words.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("恢复"))) << words.toStdString();
        filesteps::removeFile(record);
    }
}

// A backup that fails at any of its file steps, is stopped while it writes, or is killed at
// any step or while it writes, leaves the earlier one-volume archive of its name as it was;
// one past its last step leaves the new archive whole. What a killed one left beside the
// archive is removed by the tool's next start or the next backup of that name.
TEST_F(RestoreSafetyTest, BackupLeavesTheEarlierArchiveUnlessItCompletes)
{
    const QString out = path(QStringLiteral("out"));
    const QString archive = path(QStringLiteral("out/a.bck"));
    const auto backup = [&](const TBackupFile::TProgressEvent& progress = {}) {
        TBackupFile component;
        component.OnError = [](TBackupFile&, int, const QString&) {};
        component.OnProgress = progress;
        try {
            return component.BackupFiles({path(QStringLiteral("src/qoru_data.mdb"))}, archive);
        } catch (const EBackupError&) {
            return false;
        }
    };
    // Stops (or kills) the backup while it writes the database's blocks.
    const auto midway = [](bool kill) -> TBackupFile::TProgressEvent {
        return [kill](TBackupFile&, const QString& name, int, bool& go) {
            if (name.endsWith(QLatin1String("qoru_data.mdb"))) {
                if (kill) {
                    ::_exit(0);
                }
                go = false;
            }
        };
    };
    QDir().mkpath(out);
    {
        TBackupFile earlier;
        ASSERT_TRUE(earlier.BackupFiles({path(QStringLiteral("src/notes.txt"))}, archive));
    }
    const QByteArray old = readFile(archive);
    const auto reset = [&] {
        QDir(out).removeRecursively();
        writeFile(archive, old);
    };
    const QStringList alone{QStringLiteral("a.bck")};

    reset();
    int steps = 0;
    {
        const StepFault count;
        ASSERT_TRUE(backup());
        steps = count.steps();
    }
    const QByteArray complete = readFile(archive);
    ASSERT_TRUE(parse({complete}).ok);
    ASSERT_NE(complete, old);
    EXPECT_EQ(filesBelow(out), alone);

    // Step 0: stopped while writing.
    for (int k = 0; k <= steps; ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k << " of " << steps << " fails");
        reset();
        bool done = false;
        if (k == 0) {
            done = backup(midway(false));
        } else {
            const StepFault fault(k);
            done = backup();
            if (!fault.failedRemoving()) {
                EXPECT_FALSE(done);
            }
        }
        EXPECT_EQ(readFile(archive), done ? complete : old);
        EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out));
        EXPECT_EQ(filesBelow(out), alone);
        EXPECT_EQ(readFile(archive), done ? complete : old);
    }
    // Kill 0: while writing; the last comes after every step.
    for (int k = 0; k <= steps + 1; ++k) {
        const bool byStart = k % 2 == 0;
        SCOPED_TRACE(testing::Message() << "killed before step " << k << " of " << steps
                                        << (byStart ? ", then started" : ", then backed up"));
        reset();
        EXPECT_EQ(
            stoppedAt(k, [&] { backup(k == 0 ? midway(true) : TBackupFile::TProgressEvent()); }),
            k >= 1 && k <= steps);
        const QByteArray left = readFile(archive);
        EXPECT_TRUE(left == old || left == complete);
        if (k == 0) {
            EXPECT_EQ(left, old);
        }
        if (byStart) {
            EXPECT_TRUE(TBackupFile::CleanUpLeftovers(out));
        } else {
            EXPECT_TRUE(backup());
        }
        EXPECT_EQ(filesBelow(out), alone);
        // A start undoes a backup killed before its archive was recorded as in place.
        const QByteArray settled = readFile(archive);
        EXPECT_TRUE(byStart ? settled == old || settled == left : settled == complete);
    }
}
