/*
 * Tests the archive component TBackupFile end to end: each test writes files into a fresh
 * temporary folder, backs them up or restores them, and checks the result against the independent
 * archive reader `parse` and the hand-made archives of `Builder` from ArchiveTestKit. The fixture
 * owns the folder, a component `backup` and the list `errors`, into which every OnError call of
 * `backup`, and of the restore components that borrow its handler, is collected as a code and a
 * text. The helpers `segmentBytes` and `joined` read a parsed Layout back into a byte count and
 * into an entry's data. The tests cover the byte layout, volumes and disk prompts, restore modes,
 * damaged input, name containment, progress, streams and worker counts.
 */
#include "ArchiveTestKit.h"

#include "backup/BackupFile.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <utility>
#include <vector>

using namespace archivekit;

namespace
{

// Both the date and the time are fixed, so stored DOS dates and restored file times can be
// compared exactly; 30 seconds is even, which a DOS time can hold without rounding.
const QDateTime kBackupFileDate(QDate(2023, 5, 17), QTime(10, 20, 30));

// Each test gets its own QTemporaryDir, so archives, sources and destinations of one test never
// meet those of another.
class BackupFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid temporary folder every path below would be meaningless, so the test
        // stops here.
        ASSERT_TRUE(m_temp.isValid());
        // Collects errors rather than failing at once, so a test can demand either no error or
        // exactly one with a given code and text.
        backup.OnError = [this](TBackupFile&, int code, const QString& text) {
            errors.emplace_back(code, text);
        };
    }

    QString path(const QString& relative) const { return m_temp.filePath(relative); }
    QString root() const { return m_temp.path(); }
    // The stored form of a path: lower case.
    QByteArray storedName(const QString& relative) const
    {
        // Mirrors the name the component stores for a file: the absolute path, lower-cased, as
        // UTF-8 bytes. It is compared only with the names of the test's own files.
        return QFileInfo(path(relative)).absoluteFilePath().toLower().toUtf8();
    }
    // Collects an archive's volumes in order: the named first one, then the numbered ones beside
    // it.
    std::vector<QByteArray> volumes(const QString& first) const
    {
        std::vector<QByteArray> result{readFile(path(first))};
        // Cuts the extension at the last dot, so ".../a.bck" gives ".../a" and the next volumes
        // are ".../a.002", ".../a.003".
        const QString base = path(first).left(path(first).lastIndexOf(u'.'));
        // The number is padded to three digits (2 gives "002"); the search stops at the first
        // number whose file is missing, so a gap ends the list.
        for (int n = 2; QFileInfo::exists(base + QStringLiteral(".%1").arg(n, 3, 10, QChar(u'0')));
             ++n) {
            result.push_back(readFile(base + QStringLiteral(".%1").arg(n, 3, 10, QChar(u'0'))));
        }
        return result;
    }
    // Backs one file up into "a.bck" and returns the archive's bytes.
    QByteArray archiveOf(const QString& relative, const QByteArray& data)
    {
        // Every call overwrites "a.bck", so a test that calls it again sees only the newest
        // archive.
        writeFile(path(relative), data, kBackupFileDate);
        // EXPECT rather than ASSERT, because an assertion cannot return from a function with a
        // value; a failed backup still returns whatever bytes are on disk.
        EXPECT_TRUE(backup.BackupFiles({path(relative)}, path(QStringLiteral("a.bck"))));
        return readFile(path(QStringLiteral("a.bck")));
    }

    QTemporaryDir m_temp;
    TBackupFile backup;
    std::vector<std::pair<int, QString>> errors;
};

// Adds the bytes of every segment as written, without names, dates or tags: per chunk its bytes
// plus 4 for its length field, per segment 4 for the closing zero. One raw block of 16384 gives
// 16384 + 4 + 4 = 16392.
qint64 segmentBytes(const Layout& layout)
{
    qint64 sum = 0;
    for (const Volume& v : layout.volumes) {
        for (const Entry& e : v.entries) {
            for (const Segment& s : e.segments) {
                sum += 4;
                for (const Chunk& c : s.chunks) {
                    sum += c.bytes.size() + 4;
                }
            }
        }
    }
    return sum;
}

// Rebuilds an entry's data from its chunks over all its segments, so an entry joined over volumes
// by allEntries gives back the whole file.
QByteArray joined(const Entry& entry)
{
    QByteArray data;
    for (const Segment& s : entry.segments) {
        for (const Chunk& c : s.chunks) {
            // A positive length marks a zlib stream, which is inflated; a negative one marks raw
            // bytes, copied as they are.
            data += c.length > 0 ? inflateStream(c.bytes) : c.bytes;
        }
    }
    return data;
}

} // namespace

// A new component has its documented defaults; bmIncremental also sets SetArchiveFlag.
TEST_F(BackupFileTest, PropertiesStartAtTheirDefaults)
{
    // The version reads the same before and after setVersion, so it cannot be changed from
    // outside.
    EXPECT_EQ(backup.Version(), QStringLiteral("5.00"));
    backup.setVersion(QStringLiteral("9.99"));
    EXPECT_EQ(backup.Version(), QStringLiteral("5.00"));
    EXPECT_EQ(backup.BackupMode(), TBackupMode::bmAll);
    EXPECT_EQ(backup.CompressionLevel(), TCompressionLevel::clFastest);
    EXPECT_EQ(backup.RestoreMode(), TRestoreMode::rmAll);
    EXPECT_EQ(backup.MaxSize(), 0);
    EXPECT_FALSE(backup.SetArchiveFlag());
    EXPECT_FALSE(backup.RestoreFullPath());
    EXPECT_FALSE(backup.SaveFileID());
    // Incremental mode turns the archive flag on, and going back to bmAll leaves it on rather than
    // resetting it.
    backup.setBackupMode(TBackupMode::bmIncremental);
    EXPECT_TRUE(backup.SetArchiveFlag());
    backup.setBackupMode(TBackupMode::bmAll);
    EXPECT_TRUE(backup.SetArchiveFlag());
}

// Header totals, lower-case names, DOS dates, raw and compressed chunks, end record: byte by byte.
TEST_F(BackupFileTest, WritesTheArchiveLayoutByteByByte)
{
    // 20000 zero bytes split into blocks of 16384 and 3616, hence the two compressed chunks
    // expected below.
    const QByteArray zeros = zeroBytes(20000);
    const QByteArray noise = randomBytes(16384);
    writeFile(path(QStringLiteral("Src/Zero.DAT")), zeros, kBackupFileDate);
    writeFile(path(QStringLiteral("Src/noise.bin")), noise, kBackupFileDate.addSecs(3600));
    writeFile(path(QStringLiteral("Src/empty.txt")), QByteArray(), kBackupFileDate);
    // A title outside ASCII, checked below against the bytes the archive must hold for it.
    backup.setBackupTitle(QStringLiteral("Talvex手机销售管理系统数据备份"));

    ASSERT_TRUE(backup.BackupFiles({path(QStringLiteral("Src/Zero.DAT")),
                                    path(QStringLiteral("Src/noise.bin")),
                                    path(QStringLiteral("Src/empty.txt"))},
                                   path(QStringLiteral("a.bck"))));

    const QByteArray bytes = readFile(path(QStringLiteral("a.bck")));
    const Layout layout = parse({bytes});
    ASSERT_TRUE(layout.ok) << layout.problem.toStdString();
    // The title is compared as the raw bytes stored in the header, not as a decoded string.
    EXPECT_EQ(layout.title.toHex(' '),
              QByteArray("54 61 6c 76 65 78 ca d6 bb fa cf fa ca db b9 dc c0 "
                         "ed cf b5 cd b3 ca fd be dd b1 b8 b7 dd"));
    // The header's total counts input bytes: 20000 + 16384 + 0 = 36384; the empty file adds
    // nothing.
    EXPECT_EQ(layout.total, 20000 + 16384);
    EXPECT_EQ(layout.fileCount, 3);
    ASSERT_EQ(layout.volumes.size(), 1u);
    EXPECT_TRUE(layout.volumes[0].endRecord);
    // The last entry is the empty file, so the archive ends with its closing zero followed by the
    // end record's zero.
    EXPECT_TRUE(
        bytes.endsWith(QByteArray(int32Bytes(0) + int32Bytes(0)))); // end of segment, end record

    const std::vector<Entry>& entries = layout.volumes[0].entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, storedName(QStringLiteral("Src/Zero.DAT")));
    EXPECT_TRUE(entries[0].name.endsWith("/src/zero.dat"));
    // Entries keep the order in which the files were given, so entry 1 is the noise file with its
    // later date.
    EXPECT_EQ(entries[0].date, dosDate(kBackupFileDate));
    EXPECT_EQ(entries[1].date, dosDate(kBackupFileDate.addSecs(3600)));

    // Zero data: two compressed blocks, each a fresh zlib stream at level 1.
    const Segment& zero = entries[0].segments.at(0);
    // Each block is its own fresh level-1 zlib stream, so the first chunk equals zlib's own output
    // for the first 16384 bytes alone.
    ASSERT_EQ(zero.chunks.size(), 2u);
    EXPECT_EQ(zero.chunks[0].bytes, zlibStream(zeros.left(16384), 1));
    // A compressed chunk stores its byte count as a positive length.
    EXPECT_EQ(zero.chunks[0].length, zero.chunks[0].bytes.size());
    EXPECT_EQ(zero.chunks[1].bytes, zlibStream(zeros.mid(16384), 1));
    // Random data does not fit into 16384 bytes once deflated: stored raw.
    const Segment& raw = entries[1].segments.at(0);
    ASSERT_EQ(raw.chunks.size(), 1u);
    // The raw chunk's length is the negative block size, and its bytes are the input unchanged.
    EXPECT_EQ(raw.chunks[0].length, -16384);
    EXPECT_EQ(raw.chunks[0].bytes, noise);
    // An empty file: the tag and the end of segment only.
    EXPECT_TRUE(entries[2].segments.at(0).chunks.empty());

    // FileCount counts the files found and ProcessedCount those stored; the empty file counts in
    // both.
    EXPECT_EQ(backup.FileCount(), 3);
    EXPECT_EQ(backup.ProcessedCount(), 3);
    EXPECT_TRUE(errors.empty());
}

// CompressionPercent is 100 - segment bytes * 100 / input bytes, truncated; 0 without input.
TEST_F(BackupFileTest, CompressionPercentFollowsItsFormula)
{
    // Each case backs up one file and compares CompressionPercent with a fixed value or with the
    // formula applied to the parsed archive.
    struct Case {
        const char* what;
        QByteArray data;
        int expected; // -1: computed from the archive's own segment bytes
    };
    // Percentages can fall below zero: ten random bytes stored raw make 4 + 10 + 4 = 18 segment
    // bytes and 100 - 1800 / 10 = -80.
    const std::vector<Case> cases = {
        {"nothing stored", QByteArray(), 0},
        {"one raw block", randomBytes(16384), 0}, // 16392 * 100 / 16384 = 100
        {"ten random bytes", randomBytes(10), -1},
        {"rows", rowBytes(100000), -1},
        {"zeros", zeroBytes(300000), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray archive = archiveOf(QStringLiteral("data.bin"), c.data);
        const Layout layout = parse({archive});
        ASSERT_TRUE(layout.ok);
        const qint64 written = segmentBytes(layout);
        // Integer division in qint64 truncates; empty input gives 0 instead of a division by zero.
        const int formula = c.data.isEmpty() ? 0 : int(100 - written * 100 / c.data.size());
        EXPECT_EQ(backup.CompressionPercent(), c.expected >= 0 ? c.expected : formula);
        // Checks the formula for every case, including those with a fixed expectation.
        EXPECT_EQ(backup.CompressionPercent(), formula);
    }
    // No file at all.
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("none/*.mdb"))}, path(QStringLiteral("b.bck"))));
    // A pattern in a folder that does not exist matches nothing, yet the backup succeeds with a
    // percent of 0 and no file counted.
    EXPECT_EQ(backup.CompressionPercent(), 0);
    EXPECT_EQ(backup.FileCount(), 0);
}

// A restore gives back contents, names (also Chinese) and dates; RestoreFullPath keeps the path.
TEST_F(BackupFileTest, RestoresWhatItBackedUp)
{
    const QByteArray rows = rowBytes(70000);
    const QByteArray noise = randomBytes(40000, 3);
    writeFile(path(QStringLiteral("src/数据.mdb")), rows, kBackupFileDate);
    writeFile(path(QStringLiteral("src/noise.bin")), noise, kBackupFileDate.addDays(-3));
    writeFile(path(QStringLiteral("src/empty.txt")), QByteArray(), kBackupFileDate);
    // The wildcard takes every file of "src", the empty one included.
    ASSERT_TRUE(backup.BackupFiles({path(QStringLiteral("src/*"))}, path(QStringLiteral("a.bck"))));
    // The Chinese name is stored in code page 936.
    const Layout layout = parse({readFile(path(QStringLiteral("a.bck")))});
    ASSERT_TRUE(layout.ok);
    EXPECT_TRUE(
        layout.volumes[0].entries.back().name.endsWith(QByteArray::fromHex("2fcafdbedd2e6d6462")));

    // A fresh component restores, so nothing carries over from the backup's state.
    TBackupFile restore;
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(restore.FileCount(), 3);
    EXPECT_EQ(restore.ProcessedCount(), 3);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/数据.mdb"))), rows);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/noise.bin"))), noise);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/empty.txt"))), QByteArray());
    // Restored files get their archived modification times back, the three days earlier one
    // included.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dest/数据.mdb"))).lastModified(), kBackupFileDate);
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dest/noise.bin"))).lastModified(),
              kBackupFileDate.addDays(-3));

    // With full paths the stored folder names are recreated below the destination instead of
    // putting files directly into it.
    restore.setRestoreFullPath(true);
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("full"))));
    // The folder below "full" is the source folder's absolute path, lower-cased as stored, with
    // its leading slash dropped: "/tmp/x/src" gives "full/tmp/x/src".
    const QString below =
        path(QStringLiteral("full")) + u'/' +
        QFileInfo(path(QStringLiteral("src"))).absoluteFilePath().toLower().mid(1);
    EXPECT_EQ(readFile(below + QStringLiteral("/数据.mdb")), rows);
}

// A file larger than a volume goes on in .002, .003; the disk event asks for each, both ways.
TEST_F(BackupFileTest, SpansVolumesAndRestoresThem)
{
    const QByteArray noise = randomBytes(100000, 11);
    const QByteArray rows = rowBytes(30000);
    writeFile(path(QStringLiteral("src/big.bin")), noise, kBackupFileDate);
    writeFile(path(QStringLiteral("src/rows.txt")), rows, kBackupFileDate);
    std::vector<int> asked;
    // Records which volume numbers the backup asks for and agrees to each, so writing goes on.
    backup.OnNeedDisk = [&](TBackupFile&, quint16 id, bool& go) {
        asked.push_back(id);
        go = true;
    };
    // 100000 raw bytes cannot fit into volumes of 40000, so the file has to span at least three.
    backup.setMaxSize(40000);
    ASSERT_TRUE(backup.BackupFiles(
        {path(QStringLiteral("src/big.bin")), path(QStringLiteral("src/rows.txt"))},
        path(QStringLiteral("a.bck"))));

    const std::vector<QByteArray> parts = volumes(QStringLiteral("a.bck"));
    ASSERT_GE(parts.size(), 3u);
    // One prompt for every volume after the first, numbered from 2 upwards in order.
    EXPECT_EQ(asked.size(), parts.size() - 1);
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i], int(i) + 2);
    }
    for (const QByteArray& part : parts) {
        EXPECT_LE(part.size(), 40000);
    }
    // With MaxSize 40000 the limit in the comment below is 23516 bytes: after one raw chunk of
    // 16388 bytes the first volume is still under it, after two it holds over 32768, so a third
    // chunk must go to the next volume.
    const Layout layout = parse(parts);
    ASSERT_TRUE(layout.ok) << layout.problem.toStdString();
    EXPECT_EQ(layout.volumes[0].continuation, QByteArray("NEXT:DISK002"));
    // A volume record is the length 12 and the twelve characters naming the next volume: 16 bytes
    // at the very end of the volume.
    EXPECT_TRUE(parts[0].endsWith(QByteArray(int32Bytes(12) + "NEXT:DISK002")));
    // The next volume opens straight with a segment tag, the entry going on without repeating its
    // name.
    EXPECT_TRUE(parts[1].startsWith(QByteArray("EC2\0", 4)));
    EXPECT_TRUE(layout.volumes.back().endRecord);
    // No further chunk once a volume holds MaxSize - 16484 bytes.
    EXPECT_EQ(layout.volumes[0].entries[0].segments[0].chunks.size(), 2u);
    const std::vector<Entry> entries = layout.allEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The joined segments over all volumes must give the file back byte for byte.
    EXPECT_EQ(joined(entries[0]), noise);
    EXPECT_EQ(joined(entries[1]), rows);

    TBackupFile restore;
    std::vector<int> restoreAsked;
    int restoredEvents = 0;
    // The restore must ask for the same volumes in the same order as the backup did.
    restore.OnNeedDisk = [&](TBackupFile&, quint16 id, bool& go) {
        restoreAsked.push_back(id);
        go = true;
    };
    restore.OnFileRestored = [&](TBackupFile&, QString&, QIODevice&) { ++restoredEvents; };
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(restoreAsked, asked);
    EXPECT_EQ(restore.ProcessedCount(), 2);
    // big.bin spans every volume, and its restore reports once per volume; rows.txt adds one more.
    EXPECT_EQ(restoredEvents, int(parts.size()) + 1); // once per volume of big.bin, once for rows
    EXPECT_EQ(readFile(path(QStringLiteral("dest/big.bin"))), noise);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/rows.txt"))), rows);
}

// A MaxSize smaller than one block still moves on: every volume takes one chunk.
TEST_F(BackupFileTest, TinyVolumesStillFinish)
{
    const QByteArray noise = randomBytes(40000, 5);
    writeFile(path(QStringLiteral("src/big.bin")), noise, kBackupFileDate);
    backup.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    // A MaxSize far below one block: a chunk is never split, so each volume holds one chunk and
    // grows past the limit.
    backup.setMaxSize(1000);
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("src/big.bin"))}, path(QStringLiteral("a.bck"))));
    // 40000 random bytes make raw blocks of 16384, 16384 and 7232, one per volume, so three
    // volumes.
    EXPECT_EQ(volumes(QStringLiteral("a.bck")).size(), 3u);

    TBackupFile restore;
    restore.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(readFile(path(QStringLiteral("dest/big.bin"))), noise);
}

// A cancelled disk prompt stops a backup (no end record) and a restore (target untouched).
// On disks of their own the volumes before the prompt stay; in one folder nothing of the
// stopped backup does.
TEST_F(BackupFileTest, CancelledDiskPromptStopsBothWays)
{
    writeFile(path(QStringLiteral("src/big.bin")), randomBytes(60000), kBackupFileDate);
    backup.setMaxSize(40000);
    // Refusing every prompt stops the backup at the first volume change, as 60000 raw bytes
    // overflow a volume of 40000.
    backup.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = false; };
    for (const bool removable : {true, false}) {
        SCOPED_TRACE(removable ? "removable disks" : "one folder");
        // Clears what the previous round may have left, so each round starts from a folder that
        // holds only the source.
        QFile::remove(path(QStringLiteral("a.bck")));
        QFile::remove(path(QStringLiteral("a.bck.savrel-tie")));
        backup.setRemovableDisks(removable);
        EXPECT_FALSE(backup.BackupFiles({path(QStringLiteral("src/big.bin"))},
                                        path(QStringLiteral("a.bck"))));
        // The cancelled prompt was for volume 2, so that volume is never created.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.002"))));
        EXPECT_TRUE(errors.empty());
        if (!removable) {
            // In one folder the first volume and its tie file are removed again, leaving only the
            // source.
            EXPECT_EQ(filesBelow(root()), QStringList{QStringLiteral("src/big.bin")});
            continue;
        }
        // The disk written keeps what ties it to its backup.
        EXPECT_EQ(filesBelow(root()),
                  (QStringList{QStringLiteral("a.bck"), QStringLiteral("a.bck.savrel-tie"),
                               QStringLiteral("src/big.bin")}));
        // The kept first volume still parses: it ends with a record naming volume 2 and has no end
        // record.
        const Layout cut = parse({readFile(path(QStringLiteral("a.bck")))});
        ASSERT_TRUE(cut.ok) << cut.problem.toStdString();
        EXPECT_EQ(cut.volumes[0].continuation, QByteArray("NEXT:DISK002"));
        EXPECT_FALSE(cut.volumes[0].endRecord);
    }

    backup.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("src/big.bin"))}, path(QStringLiteral("a.bck"))));
    // A live file in the destination, which a stopped restore must not replace.
    writeFile(path(QStringLiteral("dest/big.bin")), "LIVE", kBackupFileDate);
    TBackupFile restore;
    restore.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = false; };
    EXPECT_FALSE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    // The restore reads the first volume's part of big.bin, then fails at the prompt for volume 2;
    // the partial file never replaces the live one and leaves no file beside it.
    EXPECT_EQ(readFile(path(QStringLiteral("dest/big.bin"))), QByteArray("LIVE"));
    EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))), QStringList{QStringLiteral("big.bin")});
    EXPECT_EQ(restore.ProcessedCount(), 0);
}

// Each restore mode decides by the target's existence and its date against the archived one.
TEST_F(BackupFileTest, RestoreModesDecideByExistenceAndDate)
{
    // One archive, with f.txt dated kBackupFileDate, serves every mode and state below.
    archiveOf(QStringLiteral("src/f.txt"), "ARCHIVED");
    enum State { Missing, Older, Same, Newer };
    struct Case {
        TRestoreMode mode;
        bool restored[4]; // Missing, Older, Same, Newer
    };
    // Each row gives, per target state, whether the archived bytes end up in the target.
    const Case cases[] = {
        {TRestoreMode::rmAll, {true, true, true, true}},
        {TRestoreMode::rmNoOverwrite, {true, false, false, false}},
        {TRestoreMode::rmNewer, {true, true, false, false}},
        {TRestoreMode::rmExisting, {false, true, true, true}},
        {TRestoreMode::rmExistingNewer, {false, true, false, false}},
    };
    int run = 0;
    for (const Case& c : cases) {
        for (int state = Missing; state <= Newer; ++state) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " state " << state);
            // A new destination per run ("dest0", "dest1", ...), so one run's target never meets
            // the next.
            const QString dest = path(QStringLiteral("dest%1").arg(run++));
            QDir().mkpath(dest);
            const QString target = dest + QStringLiteral("/f.txt");
            if (state != Missing) {
                // A DOS time counts seconds in steps of two, so two seconds earlier is the nearest
                // time still told apart from the archived date.
                const QDateTime when = state == Older  ? kBackupFileDate.addSecs(-2)
                                       : state == Same ? kBackupFileDate
                                                       : kBackupFileDate.addDays(1);
                writeFile(target, "LIVE", when);
            }
            TBackupFile restore;
            restore.setRestoreMode(c.mode);
            // Every mode returns true, whether it restores or skips the file.
            ASSERT_TRUE(restore.RestoreArchive(path(QStringLiteral("a.bck")), dest));
            // A skipped missing target stays missing, and "<missing>" is what readFile is expected
            // to give for it; a skipped existing one keeps "LIVE".
            const QByteArray expected = c.restored[state]  ? QByteArray("ARCHIVED")
                                        : state == Missing ? QByteArray("<missing>")
                                                           : QByteArray("LIVE");
            EXPECT_EQ(readFile(target), expected);
            EXPECT_EQ(restore.ProcessedCount(), c.restored[state] ? 1 : 0);
        }
    }
}

// OnRestoreFile may send a file elsewhere or refuse it; the refused one is read past.
TEST_F(BackupFileTest, RestoreEventCanRedirectOrRefuse)
{
    writeFile(path(QStringLiteral("src/a.txt")), "A", kBackupFileDate);
    writeFile(path(QStringLiteral("src/b.txt")), "B", kBackupFileDate);
    writeFile(path(QStringLiteral("src/c.txt")), "C", kBackupFileDate);
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("src/*.txt"))}, path(QStringLiteral("a.bck"))));
    TBackupFile restore;
    std::vector<qint32> dates;
    // The handler sees each entry's target path and its stored DOS date, and may change both where
    // the file goes and whether it is restored.
    restore.OnRestoreFile = [&](TBackupFile&, QString& name, qint32 date, bool& doRestore) {
        dates.push_back(date);
        if (name.endsWith(QLatin1String("a.txt"))) {
            // An absolute path outside the destination is accepted from the event, unlike a stored
            // name.
            name = path(QStringLiteral("elsewhere/renamed.txt"));
        } else if (name.endsWith(QLatin1String("b.txt"))) {
            // The refused entry is read past, so c.txt after it is still restored.
            doRestore = false;
        }
    };
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(dates, (std::vector<qint32>{dosDate(kBackupFileDate), dosDate(kBackupFileDate),
                                          dosDate(kBackupFileDate)}));
    EXPECT_EQ(readFile(path(QStringLiteral("elsewhere/renamed.txt"))), QByteArray("A"));
    // a.txt went elsewhere and b.txt was refused, so only c.txt lands in dest.
    EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))), QStringList{QStringLiteral("c.txt")});
    // Counts the two files written, the redirected one included.
    EXPECT_EQ(restore.ProcessedCount(), 2);
}

// Damaged or truncated archives give a clear error; live file, journal and folder stay as they
// were.
TEST_F(BackupFileTest, DamagedArchivesLeaveTheLiveFileAlone)
{
    const QByteArray rows = rowBytes(40000);
    const QByteArray good = archiveOf(QStringLiteral("src/db.mdb"), rows);
    const Layout layout = parse({good});
    ASSERT_TRUE(layout.ok);
    // Offsets in the archive: header, entry name, date, tag, first chunk.
    const qsizetype nameAt = 4 + layout.title.size() + 8;
    // The tag follows the name's 4-byte length, the name and the 4-byte date.
    const qsizetype tagAt = nameAt + 4 + layout.volumes[0].entries[0].name.size() + 4;
    // The first chunk's length field comes right after the 4-byte tag.
    const qsizetype chunkAt = tagAt + 4;
    // The rows data deflates, so the first chunk is compressed and its length positive.
    const qint32 firstChunk = layout.volumes[0].entries[0].segments[0].chunks[0].length;
    ASSERT_GT(firstChunk, 0);

    // Overwrites bytes in place, so the archive keeps its size and only the chosen field changes.
    const auto patched = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray archive;
        TRestoreMode mode;
        int raised;   // code of EBackupError, or 0
        int reported; // code given to OnError, or 0
    };
    // Damage in the archive's structure raises EBackupError, while damage met while restoring a
    // file is reported to OnError. Under rmNoOverwrite the live db.mdb makes the file a skipped
    // one, and damage met while reading past it raises instead.
    const std::vector<Case> cases = {
        {"header cut short", good.left(6), TRestoreMode::rmAll, beCannotReadArchive, 0},
        {"name length beyond bounds", patched(nameAt, int32Bytes(0x7fffffff)), TRestoreMode::rmAll,
         beCannotReadArchive, 0},
        {"negative name length", patched(nameAt, int32Bytes(-5)), TRestoreMode::rmAll,
         beCannotReadArchive, 0},
        {"cut inside a chunk", good.left(chunkAt + 100), TRestoreMode::rmAll, 0,
         beCannotReadArchive},
        {"cut before the end record", good.left(good.size() - 4), TRestoreMode::rmAll,
         beCannotReadArchive, 0},
        {"chunk length beyond 16384", patched(chunkAt, int32Bytes(20000)), TRestoreMode::rmAll, 0,
         beCannotReadArchive},
        {"compressed bytes damaged", patched(chunkAt + 4 + firstChunk / 2, QByteArray(8, '\x55')),
         TRestoreMode::rmAll, 0, beCompressionError},
        {"segment tag damaged", patched(tagAt, "EC3"), TRestoreMode::rmAll, 0, beCannotReadFile},
        {"segment tag damaged, skipped file", patched(tagAt, "EC3"), TRestoreMode::rmNoOverwrite,
         beInvalidArchiveType, 0},
        {"chunk length beyond bounds, skipped file", patched(chunkAt, int32Bytes(-16385)),
         TRestoreMode::rmNoOverwrite, beCannotReadArchive, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(QStringLiteral("bad.bck")), c.archive, kBackupFileDate);
        // The live file and its journal are rewritten every round, so each case starts from the
        // same state.
        writeFile(path(QStringLiteral("dest/db.mdb")), "LIVE", kBackupFileDate);
        writeFile(path(QStringLiteral("dest/db.mdb-journal")), "JOURNAL", kBackupFileDate);
        errors.clear();
        TBackupFile restore;
        // Shares the fixture's handler, so this component's reports also land in `errors`.
        restore.OnError = backup.OnError;
        restore.setRestoreMode(c.mode);
        int raised = 0;
        bool result = false;
        // A raised error is caught, so `raised` stays 0 only where nothing was thrown.
        try {
            result = restore.RestoreArchive(path(QStringLiteral("bad.bck")),
                                            path(QStringLiteral("dest")));
        } catch (const EBackupError& e) {
            raised = e.code();
            // The exception's text must be the same text ErrorText gives for its code.
            EXPECT_EQ(QString::fromUtf8(e.what()), ErrorText(e.code()));
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_FALSE(result);
        if (c.reported != 0) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].first, c.reported);
            EXPECT_EQ(errors[0].second, ErrorText(c.reported));
        } else {
            EXPECT_TRUE(errors.empty());
        }
        // Whatever failed, the live file, its journal and the folder's listing stay as they were,
        // and nothing counts as processed.
        EXPECT_EQ(readFile(path(QStringLiteral("dest/db.mdb"))), QByteArray("LIVE"));
        EXPECT_EQ(readFile(path(QStringLiteral("dest/db.mdb-journal"))), QByteArray("JOURNAL"));
        EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))),
                  (QStringList{QStringLiteral("db.mdb"), QStringLiteral("db.mdb-journal")}));
        EXPECT_EQ(restore.ProcessedCount(), 0);
    }
    EXPECT_EQ(ErrorText(beCannotReadArchive), QStringLiteral("Cannot read archive"));
    EXPECT_EQ(ErrorText(beInvalidArchiveType), QStringLiteral("Invalid archive type"));
    EXPECT_EQ(ErrorText(beCannotReadFile), QStringLiteral("Cannot read file"));
    EXPECT_EQ(ErrorText(beCompressionError), QStringLiteral("Compression error"));
}

// A damaged volume record ends the restore before the file it interrupts replaces the live one.
TEST_F(BackupFileTest, DamagedVolumeRecordsLeaveTheLiveFileAlone)
{
    // Noise is stored raw: two blocks (32768 bytes) fill a volume of 40000 bytes.
    backup.setMaxSize(40000);
    backup.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
    // Backs data up into volumes of 40000, returns them and deletes the numbered ones, so
    // volumes() of a later call cannot pick up a volume left by an earlier, longer archive.
    const auto backUp = [&](const QByteArray& data) {
        writeFile(path(QStringLiteral("src/db.mdb")), data, kBackupFileDate);
        EXPECT_TRUE(backup.BackupFiles({path(QStringLiteral("src/db.mdb"))},
                                       path(QStringLiteral("a.bck"))));
        std::vector<QByteArray> parts = volumes(QStringLiteral("a.bck"));
        for (size_t i = 1; i < parts.size(); ++i) {
            QFile::remove(path(QStringLiteral("a.%1").arg(i + 1, 3, 10, QChar(u'0'))));
        }
        return parts;
    };
    // 40000 random bytes make two volumes (32768 raw bytes, then the rest); 80000 make three.
    const QByteArray twoData = randomBytes(40000, 3);
    const QByteArray threeData = randomBytes(80000, 4);
    const std::vector<QByteArray> two = backUp(twoData);
    const std::vector<QByteArray> three = backUp(threeData);
    ASSERT_EQ(two.size(), 2u);
    ASSERT_EQ(three.size(), 3u);
    const Layout twoLayout = parse(two);
    ASSERT_TRUE(twoLayout.ok) << twoLayout.problem.toStdString();
    // Confirms the first volume holds exactly two raw blocks before the volume record the cases
    // damage.
    ASSERT_EQ(joined(twoLayout.volumes[0].entries[0]).size(), 32768);

    // Puts the volumes into "bad/" with the record at the end of volume `at` replaced.
    const auto lay = [&](const std::vector<QByteArray>& parts, size_t at,
                         const QByteArray& record) {
        // Rebuilds "bad/" from scratch, so no volume of an earlier case stays behind.
        QDir(path(QStringLiteral("bad"))).removeRecursively();
        for (size_t i = 0; i < parts.size(); ++i) {
            QByteArray bytes = parts[i];
            if (i == at) {
                // The record written for volume i names volume i + 2, as volume numbers count from
                // 1: index 0 names "002".
                const QByteArray written = int32Bytes(12) + QByteArray("NEXT:DISK") +
                                           QByteArray::number(int(i) + 2).rightJustified(3, '0');
                EXPECT_TRUE(bytes.endsWith(written));
                // The 16 bytes cut are the length field 12 and the twelve characters of the
                // record.
                bytes = bytes.left(bytes.size() - 16) + record;
            }
            writeFile(i == 0 ? path(QStringLiteral("bad/a.bck"))
                             : path(QStringLiteral("bad/a.%1").arg(i + 1, 3, 10, QChar(u'0'))),
                      bytes, kBackupFileDate);
        }
    };
    struct Case {
        const char* what;
        const std::vector<QByteArray>& parts;
        size_t volume; // whose record is damaged
        QByteArray record;
    };
    // Every case breaks the link from one volume to the next: a wrong length, wrong text, or a
    // volume number other than the next one.
    const std::vector<Case> cases = {
        {"length field 8", two, 0, int32Bytes(8) + "NEXT:DISK002"},
        {"length field 0", two, 0, int32Bytes(0) + "NEXT:DISK002"},
        {"text changed", two, 0, int32Bytes(12) + "NEXT:DISX002"},
        {"names its own volume", two, 0, int32Bytes(12) + "NEXT:DISK001"},
        {"names a later volume", two, 0, int32Bytes(12) + "NEXT:DISK003"},
        {"names an earlier volume", two, 0, int32Bytes(12) + "NEXT:DISK000"},
        {"skips a volume that is there", three, 0, int32Bytes(12) + "NEXT:DISK003"},
        {"second names its own volume", three, 1, int32Bytes(12) + "NEXT:DISK002"},
        {"second names the first", three, 1, int32Bytes(12) + "NEXT:DISK001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c.parts, c.volume, c.record);
        writeFile(path(QStringLiteral("dest/db.mdb")), "LIVE", kBackupFileDate);
        writeFile(path(QStringLiteral("dest/db.mdb-journal")), "JOURNAL", kBackupFileDate);
        errors.clear();
        TBackupFile restore;
        restore.OnError = backup.OnError;
        int asked = 0;
        // A prompt asked again and again gives up rather than hang the test.
        restore.OnNeedDisk = [&](TBackupFile&, quint16, bool& go) { go = ++asked < 5; };
        int raised = 0;
        bool result = false;
        try {
            result = restore.RestoreArchive(path(QStringLiteral("bad/a.bck")),
                                            path(QStringLiteral("dest")));
        } catch (const EBackupError& e) {
            raised = e.code();
        }
        EXPECT_EQ(raised, beCannotReadArchive);
        EXPECT_FALSE(result);
        EXPECT_TRUE(errors.empty());
        // A record damaged at volume 0 is found before any prompt; at volume 1 the prompt for
        // volume 2 has been asked once.
        EXPECT_EQ(asked, int(c.volume));
        EXPECT_EQ(readFile(path(QStringLiteral("dest/db.mdb"))), QByteArray("LIVE"));
        EXPECT_EQ(readFile(path(QStringLiteral("dest/db.mdb-journal"))), QByteArray("JOURNAL"));
        EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))),
                  (QStringList{QStringLiteral("db.mdb"), QStringLiteral("db.mdb-journal")}));
        EXPECT_EQ(restore.ProcessedCount(), 0);
    }

    // Intact, both archives still replace the live file.
    const std::vector<std::pair<const std::vector<QByteArray>*, QByteArray>> intact = {
        {&two, twoData}, {&three, threeData}};
    for (const auto& [parts, data] : intact) {
        // An index equal to the number of volumes matches none, so every volume is written
        // unchanged.
        lay(*parts, parts->size(), QByteArray());
        writeFile(path(QStringLiteral("dest/db.mdb")), "LIVE", kBackupFileDate);
        TBackupFile restore;
        restore.OnError = backup.OnError;
        restore.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        errors.clear();
        EXPECT_TRUE(restore.RestoreArchive(path(QStringLiteral("bad/a.bck")),
                                           path(QStringLiteral("dest"))));
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(restore.ProcessedCount(), 1);
        EXPECT_EQ(readFile(path(QStringLiteral("dest/db.mdb"))), data);
        // The journal left by the last damaged case is gone: a replaced file loses its stale
        // companions.
        EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))), QStringList{QStringLiteral("db.mdb")});
    }
}

// Stored names never lead outside the destination; the entries after a skipped one still restore.
TEST_F(BackupFileTest, StoredNamesStayInsideTheDestination)
{
    struct Case {
        QByteArray name;
        bool fullPath;
        QString expected; // below dest, or empty when skipped
    };
    // Without full paths only the file name is kept; with them a drive letter and a leading slash
    // are dropped and backslashes make folders. A name with ".." under full paths, or one whose
    // file name is ".." or empty, is skipped.
    const std::vector<Case> cases = {
        {"c:\\talvex\\qoru_data.mdb", false, QStringLiteral("qoru_data.mdb")},
        {"c:\\talvex\\qoru_data.mdb", true, QStringLiteral("talvex/qoru_data.mdb")},
        {"/home/shop/qoru_data.mdb", true, QStringLiteral("home/shop/qoru_data.mdb")},
        {"../outside.txt", false, QStringLiteral("outside.txt")},
        {"/home/shop/../../../outside.txt", true, QString()},
        {"c:\\..\\outside.txt", true, QString()},
        {"../outside.txt", true, QString()},
        {"/home/shop/..", false, QString()},
        {"/home/shop/", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir box;
        // The destination sits two levels below the box, so a name that climbed out would still
        // show up in the box's listing.
        const QString dest = box.filePath(QStringLiteral("a/dest"));
        QDir().mkpath(dest);
        // The header's total 6 is the 4 bytes of "DATA" plus the 2 of "OK", and the count 2 is the
        // two entries.
        const QByteArray archive = Builder()
                                       .header("t", 6, 2)
                                       .entry(c.name, dosDate(kBackupFileDate), "DATA")
                                       .entry("c:\\ok.txt", dosDate(kBackupFileDate), "OK")
                                       .end()
                                       .bytes();
        writeFile(box.filePath(QStringLiteral("x.bck")), archive, kBackupFileDate);
        TBackupFile restore;
        restore.setRestoreFullPath(c.fullPath);
        // Skipping an unsafe name is not a failure: the restore still returns true.
        ASSERT_TRUE(restore.RestoreArchive(box.filePath(QStringLiteral("x.bck")), dest));
        QStringList expected{QStringLiteral("a/dest/ok.txt"), QStringLiteral("x.bck")};
        if (!c.expected.isEmpty()) {
            expected.append(QStringLiteral("a/dest/") + c.expected);
        }
        expected.sort();
        EXPECT_EQ(filesBelow(box.path()), expected);
        // Only the files actually written count, so a skipped name leaves 1.
        EXPECT_EQ(restore.ProcessedCount(), c.expected.isEmpty() ? 1 : 2);
    }
}

// A replaced file loses its stale -journal/-wal/-shm; a lower-case name finds its file in any case.
TEST_F(BackupFileTest, ReplacedFileLosesItsStaleCompanions)
{
    // The stored name is lower case, while the live file below has capitals.
    archiveOf(QStringLiteral("src/Qoru_Data.mdb"), rowBytes(5000));
    writeFile(path(QStringLiteral("dest/Qoru_Data.mdb")), "LIVE", kBackupFileDate);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        writeFile(path(QStringLiteral("dest/Qoru_Data.mdb") + QLatin1String(suffix)), "STALE",
                  kBackupFileDate);
    }
    // A journal of another database, which must survive.
    writeFile(path(QStringLiteral("dest/other.mdb-journal")), "NOT OURS", kBackupFileDate);
    TBackupFile restore;
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(readFile(path(QStringLiteral("dest/Qoru_Data.mdb"))), rowBytes(5000));
    // The restore wrote into the existing mixed-case file instead of creating a lower-case second
    // one, and removed only that file's companions.
    EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))),
              (QStringList{QStringLiteral("Qoru_Data.mdb"), QStringLiteral("other.mdb-journal")}));
}

// Collecting: subfolders first with " /s", each file once, never the archive, "/s" inside a path.
TEST_F(BackupFileTest, CollectsEachFileOnce)
{
    writeFile(path(QStringLiteral("shop/a.txt")), "a", kBackupFileDate);
    writeFile(path(QStringLiteral("shop/notes.doc")), "n", kBackupFileDate);
    writeFile(path(QStringLiteral("shop/sub/b.txt")), "b", kBackupFileDate);
    writeFile(path(QStringLiteral("shop/sub/deeper/c.txt")), "c", kBackupFileDate);
    writeFile(path(QStringLiteral("shop/.hidden.txt")), "h", kBackupFileDate);
    const QString archive = path(QStringLiteral("shop/arch.txt"));
    writeFile(archive, "old archive", kBackupFileDate);

    // The archive lies inside the folder and matches "*.txt", and a.txt and sub/b.txt match twice;
    // each must still be stored once at most.
    ASSERT_TRUE(backup.BackupFiles(
        {path(QStringLiteral("shop/*.txt /s")), path(QStringLiteral("shop/a.txt")),
         path(QStringLiteral("shop/sub/*.txt")), path(QStringLiteral("shop/*.doc"))},
        archive));
    const Layout layout = parse({readFile(archive)});
    ASSERT_TRUE(layout.ok) << layout.problem.toStdString();
    QStringList names;
    for (const Entry& e : layout.volumes[0].entries) {
        // Strips the stored folder name and its slash, leaving paths relative to "shop".
        names.append(
            QString::fromUtf8(e.name).mid(int(storedName(QStringLiteral("shop")).size()) + 1));
    }
    // Files of subfolders come before the folder's own, the deeper ones first; the hidden file is
    // included and the archive is not.
    EXPECT_EQ(names, (QStringList{QStringLiteral("sub/deeper/c.txt"), QStringLiteral("sub/b.txt"),
                                  QStringLiteral(".hidden.txt"), QStringLiteral("a.txt"),
                                  QStringLiteral("notes.doc")}));
    EXPECT_EQ(layout.fileCount, 5);

    // "/shop" begins with "/s", yet it is no option: the folder's subfolders stay out.
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("shop/*.txt"))}, path(QStringLiteral("b.bck"))));
    // Without the option the deeper files stay out, while arch.txt is now an ordinary source,
    // since the archive is b.bck.
    EXPECT_EQ(backup.FileCount(), 3); // a.txt, .hidden.txt, arch.txt
}

// SaveFileID stores "FILE:LIST" first, in the total but not in FileCount; restores never write it.
TEST_F(BackupFileTest, FileListComesFirstAndIsNotRestored)
{
    writeFile(path(QStringLiteral("src/a.txt")), "alpha", kBackupFileDate);
    writeFile(path(QStringLiteral("src/b.txt")), rowBytes(3000), kBackupFileDate.addSecs(60));
    backup.setSaveFileID(true);
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("src/*.txt"))}, path(QStringLiteral("a.bck"))));
    const Layout layout = parse({readFile(path(QStringLiteral("a.bck")))});
    ASSERT_TRUE(layout.ok);
    const std::vector<Entry>& entries = layout.volumes[0].entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, QByteArray("FILE:LIST"));
    const QByteArray list = joined(entries[0]);
    // One line per file: stored name, tab, decimal DOS date, "=", size in bytes, CR LF.
    const QByteArray expected = storedName(QStringLiteral("src/a.txt")) + '\t' +
                                QByteArray::number(dosDate(kBackupFileDate)) + "=5\r\n" +
                                storedName(QStringLiteral("src/b.txt")) + '\t' +
                                QByteArray::number(dosDate(kBackupFileDate.addSecs(60))) +
                                "=3000\r\n";
    EXPECT_EQ(list, expected);
    // The total counts the list's own bytes, while the file count below leaves the list out.
    EXPECT_EQ(layout.total, 5 + 3000 + expected.size());
    EXPECT_EQ(layout.fileCount, 2);
    EXPECT_EQ(backup.ProcessedCount(), 2);
    // No temporary file whose name starts with "FID" is left in the system's temporary folder.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("FID*")}, QDir::Files).isEmpty());

    TBackupFile restore;
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    // The list entry is read past; only the two real files are written.
    EXPECT_EQ(filesBelow(path(QStringLiteral("dest"))),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(restore.ProcessedCount(), 2);
}

// Progress runs from ("", 0) to ("", 100) within bounds, survives a zero total, and can stop a
// restore.
TEST_F(BackupFileTest, ProgressStaysWithinBounds)
{
    writeFile(path(QStringLiteral("src/a.bin")), rowBytes(60000), kBackupFileDate);
    writeFile(path(QStringLiteral("src/b.bin")), randomBytes(30000), kBackupFileDate);
    std::vector<std::pair<QString, int>> seen;
    const auto record = [&](TBackupFile&, const QString& name, int percent, bool&) {
        seen.emplace_back(name, percent);
    };
    backup.OnProgress = record;
    ASSERT_TRUE(
        backup.BackupFiles({path(QStringLiteral("src/*.bin"))}, path(QStringLiteral("a.bck"))));
    // At least the start, the end and some per-file events for the two files.
    ASSERT_GE(seen.size(), 8u);
    EXPECT_EQ(seen.front(), std::make_pair(QString(), 0));
    EXPECT_EQ(seen.back(), std::make_pair(QString(), 100));
    // Between the start and the end event every name is one of the two sources, and percentages
    // never fall and never pass 100.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].first == path(QStringLiteral("src/a.bin")) ||
                    seen[i].first == path(QStringLiteral("src/b.bin")));
        EXPECT_GE(seen[i].second, seen[i - 1].second);
        EXPECT_LE(seen[i].second, 100);
    }

    seen.clear();
    TBackupFile restore;
    restore.OnProgress = record;
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(seen.back(), std::make_pair(QString(), 100));
    // The restore's last file event already reports 100 before the closing event.
    EXPECT_EQ(seen[seen.size() - 2].second, 100);

    // A header that claims no input at all.
    seen.clear();
    // A total of 0 in the header with a 40000-byte entry: percentages must not divide by it.
    writeFile(path(QStringLiteral("zero.bck")),
              Builder()
                  .header("", 0, 1)
                  .entry("/x/z.txt", dosDate(kBackupFileDate), rowBytes(40000))
                  .end()
                  .bytes(),
              kBackupFileDate);
    ASSERT_TRUE(
        restore.RestoreArchive(path(QStringLiteral("zero.bck")), path(QStringLiteral("dest"))));
    // Every event but the last stays at 0.
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, 0);
    }

    // Continue false in a progress event stops the restore; the file is not replaced.
    writeFile(path(QStringLiteral("dest/a.bin")), "LIVE", kBackupFileDate);
    // Goes on at the start event, whose name is empty, and stops at the first event that names a
    // file.
    restore.OnProgress = [](TBackupFile&, const QString& name, int, bool& go) {
        go = name.isEmpty();
    };
    EXPECT_FALSE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    EXPECT_EQ(readFile(path(QStringLiteral("dest/a.bin"))), QByteArray("LIVE"));
}

// A Stop pressed in the window while a restore runs (an event the progress handler
// hears of through the event loop) ends it within a few chunks; nothing is replaced.
TEST_F(BackupFileTest, StopPressedDuringRestoreIsSeenSoon)
{
    // 200 blocks give the restore enough chunks for the stop to arrive long before the end.
    const int chunks = 200;
    archiveOf(QStringLiteral("src/a.bin"), rowBytes(16384 * chunks));
    writeFile(path(QStringLiteral("dest/a.bin")), "LIVE", kBackupFileDate);
    TBackupFile restore;
    int written = 0;
    int pressedAt = -1;
    int seenAt = -1;
    bool stop = false;
    // The start and end events carry no name and are not counted; `written` counts file events
    // only.
    restore.OnProgress = [&](TBackupFile&, const QString& name, int, bool& go) {
        if (name.isEmpty()) {
            return;
        }
        ++written;
        if (written == 20) {
            pressedAt = written;
            // Queued, so `stop` turns true only once the component lets the event loop run, which
            // is the delay measured here.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { stop = true; }, Qt::QueuedConnection);
        }
        if (stop && seenAt < 0) {
            seenAt = written;
        }
        go = !stop;
    };
    EXPECT_FALSE(
        restore.RestoreArchive(path(QStringLiteral("a.bck")), path(QStringLiteral("dest"))));
    ASSERT_GT(seenAt, 0);
    // At most 16 file events may pass between posting the stop and seeing it.
    EXPECT_LE(seenAt - pressedAt, 16);
    EXPECT_LT(written, chunks);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/a.bin"))), QByteArray("LIVE"));
}

// ":STREAM" uses the caller's streams whole whatever MaxSize says; a missing archive is a quiet
// false.
TEST_F(BackupFileTest, StreamsAndMissingArchives)
{
    const QByteArray noise = randomBytes(50000);
    writeFile(path(QStringLiteral("src/a.bin")), noise, kBackupFileDate);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The caller's buffer is the archive; MaxSize 20000 below is ignored for it.
    backup.setBackupStream(&out);
    backup.setMaxSize(20000);
    // 50000 raw bytes would overflow 20000, yet the stream holds one volume with an end record and
    // stays open afterwards.
    ASSERT_TRUE(backup.BackupFiles({path(QStringLiteral("src/a.bin"))}, QStringLiteral(":STREAM")));
    EXPECT_TRUE(out.isOpen());
    const Layout layout = parse({out.data()});
    ASSERT_TRUE(layout.ok);
    EXPECT_TRUE(layout.volumes[0].endRecord);

    // A copy of the written bytes, read back through a second buffer the restore does not own.
    QByteArray bytes = out.data();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TBackupFile restore;
    restore.setRestoreStream(&in);
    ASSERT_TRUE(restore.RestoreArchive(QStringLiteral(":STREAM"), path(QStringLiteral("dest"))));
    EXPECT_TRUE(in.isOpen());
    EXPECT_EQ(readFile(path(QStringLiteral("dest/a.bin"))), noise);

    restore.OnError = backup.OnError;
    // A missing archive gives false without calling OnError.
    EXPECT_FALSE(
        restore.RestoreArchive(path(QStringLiteral("nothing.bck")), path(QStringLiteral("dest"))));
    EXPECT_TRUE(errors.empty());
}

// A backup that cannot create its archive reports "Cannot write to archive" and gives false.
TEST_F(BackupFileTest, UnwritableArchiveIsReported)
{
    writeFile(path(QStringLiteral("src/a.bin")), "data", kBackupFileDate);
    // The folder does not exist, so the archive cannot be created.
    EXPECT_FALSE(backup.BackupFiles({path(QStringLiteral("src/a.bin"))},
                                    path(QStringLiteral("no/such/folder/a.bck"))));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              std::make_pair(int(beCannotWriteArchive), QStringLiteral("Cannot write to archive")));
}

// A file that cannot be opened to learn its size, though it opens again by the time it
// would be stored, is a read error: no archive that the header's total does not count.
TEST_F(BackupFileTest, FailedSizeProbeIsAReadError)
{
    const QString file = path(QStringLiteral("src/a.bin"));
    writeFile(file, randomBytes(50000), kBackupFileDate);
    // From the start (the files listed) to the archive's first file step, no file opens:
    // every handle below the limit is taken.
    rlimit before{};
    // The current limits are kept so they can be put back exactly.
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    bool limited = false;
    bool wasLimited = false;
    // Restores the old limit at most once, whichever comes first: the first file step or the end
    // of the backup.
    const auto unlimit = [&] {
        if (limited) {
            ::setrlimit(RLIMIT_NOFILE, &before);
            limited = false;
        }
    };
    // The start event comes after the files are listed, so the limit hits only the opening done to
    // learn each file's size.
    backup.OnProgress = [&](TBackupFile&, const QString& name, int percent, bool&) {
        if (name.isEmpty() && percent == 0) {
            // dup returns the lowest free descriptor; closing it at once leaves every descriptor
            // below it still taken.
            const int lowestFree = ::dup(0);
            ::close(lowestFree);
            rlimit none = before;
            // With the soft limit at the lowest free number, any new open needs a descriptor below
            // it, all taken, so it fails. Example: descriptors 0 to 5 taken gives a limit of 6.
            none.rlim_cur = rlim_t(lowestFree);
            // A result of 0 or -1 from dup sets no limit, and wasLimited stays false.
            limited = lowestFree > 0 && ::setrlimit(RLIMIT_NOFILE, &none) == 0;
            wasLimited = limited;
        }
    };
    // Lifts the limit at the archive's first file step and lets every step go on, so the file can
    // be opened again before it would be stored.
    filesteps::setHook([&](filesteps::Step, const QString&) {
        unlimit();
        return true;
    });
    const bool stored = backup.BackupFiles({file}, path(QStringLiteral("a.bck")));
    // Also lifts the limit where no file step was reached.
    unlimit();
    filesteps::setHook({});
    // Without the limit in place the test proves nothing, so it stops here.
    ASSERT_TRUE(wasLimited);
    EXPECT_FALSE(stored);
    EXPECT_EQ(errors, (std::vector{std::make_pair(int(beCannotReadFile),
                                                  QStringLiteral("Cannot read file"))}));
    // The read error leaves no archive behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.bck"))));
}

// Blocks deflated and inflated on several workers give the bytes, the volumes, the progress
// and the restored files of one worker; each chunk is still zlib's own stream of its block.
TEST_F(BackupFileTest, WorkersChangeNoByte)
{
    QByteArray data;
    // Every third block is random and stored raw; the row pieces have lengths that are not
    // multiples of 16384, so blocks and pieces do not line up.
    for (int i = 0; i < 24; ++i) {
        data += i % 3 == 0 ? randomBytes(16384, unsigned(i)) : rowBytes(16384 + i * 7);
    }
    data += rowBytes(5000);
    writeFile(path(QStringLiteral("src/qoru_data.mdb")), data, kBackupFileDate);
    writeFile(path(QStringLiteral("src/small.txt")), "small", kBackupFileDate);

    struct Run {
        std::vector<QByteArray> volumes;
        std::vector<std::pair<QString, int>> backupProgress;
        std::vector<std::pair<QString, int>> restoreProgress;
        QByteArray restored;
    };
    // Each worker count gets its own folder and component, which backs up and then restores,
    // recording the progress of each.
    const auto runWith = [&](int workers) {
        Run run;
        const QString folder = QStringLiteral("w%1").arg(workers);
        QDir().mkpath(path(folder));
        TBackupFile component;
        component.setWorkerCount(workers);
        component.setMaxSize(60000);
        component.OnNeedDisk = [](TBackupFile&, quint16, bool& go) { go = true; };
        component.OnProgress = [&run](TBackupFile&, const QString& name, int percent, bool&) {
            run.backupProgress.emplace_back(name, percent);
        };
        EXPECT_TRUE(component.BackupFiles(
            {path(QStringLiteral("src/qoru_data.mdb")), path(QStringLiteral("src/small.txt"))},
            path(folder + QStringLiteral("/a.bck"))));
        // Volumes of 60000 split the archive, so volume boundaries are compared between worker
        // counts as well.
        run.volumes = volumes(folder + QStringLiteral("/a.bck"));
        component.OnProgress = [&run](TBackupFile&, const QString& name, int percent, bool&) {
            run.restoreProgress.emplace_back(name, percent);
        };
        EXPECT_TRUE(component.RestoreArchive(path(folder + QStringLiteral("/a.bck")),
                                             path(folder + QStringLiteral("/dest"))));
        run.restored = readFile(path(folder + QStringLiteral("/dest/qoru_data.mdb")));
        // Progress names the restored target; drop the folder that differs between runs.
        for (auto& [name, percent] : run.restoreProgress) {
            // Backup progress names the source paths, the same in every run, so only restore names
            // need trimming.
            name = QFileInfo(name).fileName();
        }
        return run;
    };
    // One worker gives the reference output.
    const Run one = runWith(1);
    ASSERT_GE(one.volumes.size(), 3u);
    const Layout layout = parse(one.volumes);
    ASSERT_TRUE(layout.ok) << layout.problem.toStdString();
    const Segment& first = layout.volumes[0].entries[0].segments[0];
    ASSERT_GE(first.chunks.size(), 2u);
    // Block 0 is random and stored raw.
    EXPECT_EQ(first.chunks[0].length, -16384);
    // Block 1 is rows and compressed, equal to zlib's own level-1 stream of those 16384 bytes
    // alone.
    EXPECT_EQ(first.chunks[1].bytes, zlibStream(data.mid(16384, 16384), 1));
    EXPECT_EQ(joined(layout.allEntries()[0]), data);
    EXPECT_EQ(one.restored, data);

    for (const int workers : {2, 5, 0}) {
        SCOPED_TRACE(workers);
        const Run many = runWith(workers);
        // The volumes must match byte for byte, and the progress sequences and the restored file
        // must match as well.
        EXPECT_TRUE(many.volumes == one.volumes);
        EXPECT_EQ(many.backupProgress, one.backupProgress);
        EXPECT_EQ(many.restoreProgress, one.restoreProgress);
        EXPECT_TRUE(many.restored == data);
    }
}
