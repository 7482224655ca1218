#include "sheet/Workbook.h"
#include "sheet/WorkbookReader.h"
#include "shell/ShellHost.h"

#include "PrivateDisk.h"
#include "TemporaryFolderAt.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const SheetCell& cell, std::ostream* out)
{
    switch (cell.kind) {
    case CellKind::Empty:
        *out << "empty";
        break;
    case CellKind::Number:
        *out << "number " << cell.number;
        break;
    case CellKind::Text:
        *out << "text \"" << cell.text.toStdString() << '"';
        break;
    }
}

namespace
{

SheetCell text(const char* utf8)
{
    return SheetCell::ofText(QString::fromUtf8(utf8));
}

SheetCell number(double value)
{
    return SheetCell::ofNumber(value);
}

// A grid as an export hands it over: codes and dates as text, amounts as numbers.
SheetModel stockModel()
{
    SheetModel model;
    model.titles =
        QStringList{QStringLiteral("串号"), QStringLiteral("型号"), QStringLiteral("数量"),
                    QStringLiteral("单价"), QStringLiteral("入库日期")};
    model.rows = {
        {text("0012345"), text("华为 Mate60（黑色）"), number(3), number(1250), text("2026-12-15")},
        {text("358240051111110"), SheetCell{}, number(0), number(-12.5), text("2026-01-02")},
        {text("&<\"'>"), text("  两端空格  ")},
    };
    return model;
}

class SheetFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString inFolder(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

// Titles land in row 2 and data from row 3, with numbers as numbers and codes, dates and
// Chinese text kept as the same text; row 1 and unfilled cells stay empty.
TEST_F(SheetFiles, WrittenWorkbookReadsBack)
{
    const SheetModel model = stockModel();
    const QString path = inFolder(QStringLiteral("库存.xlsx"));
    WriteWorkbook(model, path);

    const WorkbookSheet sheet = ReadWorkbook(path);
    ASSERT_EQ(sheet.rowCount(), 5);
    EXPECT_TRUE(sheet.rowTexts(1).isEmpty());
    EXPECT_EQ(sheet.rowTexts(2), model.titles);
    for (std::size_t r = 0; r < model.rows.size(); ++r) {
        for (std::size_t c = 0; c < model.rows[r].size(); ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r + 3 << " column " << c + 1);
            EXPECT_EQ(sheet.cell(int(r) + 3, int(c) + 1), model.rows[r][c]);
        }
    }
    EXPECT_EQ(sheet.cell(3, 1), text("0012345"));
    EXPECT_EQ(sheet.cell(3, 4), number(1250));
    EXPECT_EQ(sheet.rowTexts(4),
              (QStringList{QStringLiteral("358240051111110"), QString(), QStringLiteral("0"),
                           QStringLiteral("-12.5"), QStringLiteral("2026-01-02")}));
}

// An export of an empty grid holds its titles alone; empty titles and numbers that are
// not finite leave blank cells rather than a broken file.
TEST_F(SheetFiles, TitlesAloneAndBlankCells)
{
    const QString path = inFolder(QStringLiteral("empty.xlsx"));
    SheetModel model;
    model.titles = QStringList{QStringLiteral("名称"), QString(), QStringLiteral("备注")};
    WriteWorkbook(model, path);
    WorkbookSheet sheet = ReadWorkbook(path);
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.rowTexts(2),
              (QStringList{QStringLiteral("名称"), QString(), QStringLiteral("备注")}));

    model.rows = {{number(std::numeric_limits<double>::quiet_NaN()),
                   number(std::numeric_limits<double>::infinity()), number(7)}};
    WriteWorkbook(model, path);
    sheet = ReadWorkbook(path);
    EXPECT_EQ(sheet.rowTexts(3), (QStringList{QString(), QString(), QStringLiteral("7")}));
}

// A path that cannot be written fails with a message naming it, and leaves nothing behind.
TEST_F(SheetFiles, UnwritablePathFailsCleanly)
{
    QFile plain(inFolder(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir(m_folder.path()).mkdir(QStringLiteral("folder.xlsx"));
    const struct {
        QString path;
        QString why;
    } paths[] = {
        {inFolder(QStringLiteral("no such folder/a.xlsx")), QStringLiteral("不存在")},
        {inFolder(QStringLiteral("plain/a.xlsx")), QStringLiteral("不是文件夹")},
        {inFolder(QStringLiteral("folder.xlsx")), QStringLiteral("“folder.xlsx”是一个文件夹")},
    };
    for (const auto& [path, why] : paths) {
        SCOPED_TRACE(path.toStdString());
        try {
            WriteWorkbook(stockModel(), path);
            ADD_FAILURE() << "written";
        } catch (const SheetError& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path)) &&
                        error.message().contains(why))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("原有的文件保持不变")));
        }
        const SheetResult saved = SaveWorkbook(stockModel(), path);
        EXPECT_EQ(saved.status, SheetResult::Status::WriteFailed);
        EXPECT_FALSE(saved.error.isEmpty());
    }
    EXPECT_THROW(WriteWorkbook(stockModel(), QString()), SheetError);
    EXPECT_EQ(SaveWorkbook(stockModel(), QStringLiteral(" ")).status,
              SheetResult::Status::WriteFailed);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{QStringLiteral("folder.xlsx"), QStringLiteral("plain")}));
}

// A workbook that cannot be completed leaves the file already at the path as it was.
TEST_F(SheetFiles, FailedWriteKeepsExistingFile)
{
    const QString path = inFolder(QStringLiteral("kept.xlsx"));
    WriteWorkbook(stockModel(), path);
    SheetModel tooLong;
    tooLong.titles = QStringList{QStringLiteral("备注")};
    tooLong.rows = {{SheetCell::ofText(QString(40000, u'长'))}};
    EXPECT_THROW(WriteWorkbook(tooLong, path), SheetError);
    EXPECT_EQ(ReadWorkbook(path).rowTexts(2), stockModel().titles);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disk that fills while a workbook is saved, at any point of its last buffered bytes or
// before, is told in words that say so, and the workbook already of that name stays byte
// for byte; given the room the file takes, it is written whole. On a small disk of the
// test's own, where it may mount one, and through the save's hook, byte by byte.
TEST_F(SheetFiles, ADiskThatFillsBeforeTheLastByteKeepsTheOldWorkbook)
{
    SheetModel large = stockModel();
    for (int n = 0; n < 6000; ++n) {
        large.rows.push_back(
            {SheetCell::ofText(QStringLiteral("35824%1").arg(n * 7919, 10, 10, QLatin1Char('0'))),
             SheetCell::ofText(QStringLiteral("型号%1").arg(n)), number(n % 7), number(n * 1.25),
             text("2026-12-15")});
    }
    const QString reference = inFolder(QStringLiteral("参照.xlsx"));
    WriteWorkbook(large, reference);
    const qint64 size = QFileInfo(reference).size();
    ASSERT_GT(size, 70000);

    const QString folder = inFolder(QStringLiteral("盘"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("库存.xlsx"));
    // The workbook stamps the time it was made: a second that ticks between two writes can
    // make its packed size differ by a byte or two, so "short" is short by more than that.
    constexpr qint64 clockSlack = 16;
    for (const ShortDisk::Kind kind : {ShortDisk::Kind::Mounted, ShortDisk::Kind::Hook}) {
        ShortDisk disk(folder, kind);
        for (const qint64 shortBy :
             {qint64(0), clockSlack + 1, qint64(100), qint64(4097), qint64(6000), qint64(10000),
              qint64(14000), qint64(16385), qint64(32769), qint64(65537)}) {
            SCOPED_TRACE(testing::Message() << (disk.mounted() ? "on a small disk" : "by the hook")
                                            << ", " << shortBy << " bytes short");
            WriteWorkbook(stockModel(), path);
            const QByteArray old = contentsOf(path);
            disk.leaveRoom(disk.roomFor(size + (shortBy == 0 ? clockSlack : 0)) - shortBy);
            std::optional<SheetError> failed;
            try {
                WriteWorkbook(large, path);
            } catch (const SheetError& error) {
                failed = error;
            }
            disk.leaveRoom(-1);
            QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            files.removeAll(PrivateDisk::fillerFileName());
            EXPECT_EQ(files, QStringList{QStringLiteral("库存.xlsx")});
            if (shortBy == 0) {
                EXPECT_FALSE(failed) << failed->message().toStdString();
                EXPECT_EQ(ReadWorkbook(path).rowCount(), int(large.rows.size()) + 2);
                continue;
            }
            ASSERT_TRUE(failed);
            EXPECT_TRUE(failed->message().contains(QStringLiteral("磁盘已满")) &&
                        failed->message().contains(QStringLiteral("原有的文件保持不变")))
                << failed->message().toStdString();
            EXPECT_EQ(contentsOf(path), old);
        }
    }
}

// A workbook whose scratch files fill their disk is never told done cut short: with the
// temporary folder and the chosen folder each on a small disk of the test's own, the
// temporary one the roomier but without room for the scratch of a large export, the save
// names the full temporary folder in the words of a full disk and keeps the old workbook.
TEST_F(SheetFiles, ScratchThatFillsItsDiskIsToldAndKeepsTheOldWorkbook)
{
    SheetModel large = stockModel();
    for (int n = 0; n < 6000; ++n) {
        large.rows.push_back(
            {SheetCell::ofText(QStringLiteral("3582%1").arg(n, 11, 10, QLatin1Char('0'))),
             number(n * 1.25)});
    }
    const QString temporary = inFolder(QStringLiteral("临时"));
    const QString chosen = inFolder(QStringLiteral("选定"));
    ASSERT_TRUE(QDir().mkpath(temporary) && QDir().mkpath(chosen));
    PrivateDisk temporaryDisk(temporary, "size=1m");
    PrivateDisk chosenDisk(chosen, "size=1m");
    if (!temporaryDisk.mounted() || !chosenDisk.mounted()) {
        std::printf("not tried, as this test may not mount a disk of its own\n");
        return;
    }
    const QString path = QDir(chosen).filePath(QStringLiteral("库存.xlsx"));
    WriteWorkbook(stockModel(), path);
    const QByteArray old = contentsOf(path);
    const TemporaryFolderAt temporaryFolder(temporary);
    temporaryDisk.leaveRoom(160 * 1024);
    chosenDisk.leaveRoom(120 * 1024);

    std::optional<SheetError> failed;
    try {
        WriteWorkbook(large, path);
    } catch (const SheetError& error) {
        failed = error;
    }
    ASSERT_TRUE(failed) << "told done, " << ReadWorkbook(path).rowCount() << " rows";
    EXPECT_EQ(
        failed->message(),
        QStringLiteral("Excel文件“%1”未能保存：临时文件夹“%2”所在的磁盘已满。原有的文件保持不变。")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(temporary)));
    EXPECT_EQ(contentsOf(path), old);
    for (const QString& folder : {temporary, chosen}) {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(PrivateDisk::fillerFileName());
        EXPECT_EQ(files,
                  folder == chosen ? QStringList{QStringLiteral("库存.xlsx")} : QStringList());
    }
}

// A name as long as the disk holds (254 bytes: 83 Chinese characters and ".xlsx") is
// saved and saved over again; one longer than the disk holds is told as too long before
// the workbook is built (here one that would fail for a text too long for its cell).
TEST_F(SheetFiles, ALongNameSavesAgainAndOneTooLongIsToldFirst)
{
    const QString longest = inFolder(QString(83, u'库') + QStringLiteral(".xlsx"));
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const SheetResult saved = SaveWorkbook(stockModel(), longest);
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        EXPECT_EQ(ReadWorkbook(longest).rowTexts(2), stockModel().titles);
    }
    SheetModel tooLongText;
    tooLongText.rows = {{SheetCell::ofText(QString(40000, u'长'))}};
    const SheetResult refused =
        SaveWorkbook(tooLongText, inFolder(QString(86, u'库') + QStringLiteral(".xlsx")));
    EXPECT_EQ(refused.status, SheetResult::Status::WriteFailed);
    EXPECT_TRUE(refused.error.contains(
        QStringLiteral("文件名太长：有 263 个字节，这个磁盘上的文件名最多 255 个字节")))
        << refused.error.toStdString();
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(longest).fileName()});
}

// Saving adds ".xlsx" when the chosen name lacks it and replaces an earlier export.
TEST_F(SheetFiles, SaveWhereTheOperatorChose)
{
    const struct {
        const char* chosen;
        const char* saved;
    } names[] = {
        {"导出", "导出.xlsx"},
        {"a.XLSX", "a.XLSX"},
        {"a.xls", "a.xls.xlsx"},
        {"v1.2", "v1.2.xlsx"},
    };
    for (const auto& name : names) {
        EXPECT_EQ(WorkbookSavePath(QString::fromUtf8(name.chosen)), QString::fromUtf8(name.saved));
    }

    RecordingShellHost host;
    ScopedShellHost scope(host);
    SheetModel model = stockModel();
    ASSERT_TRUE(SaveWorkbook(model, inFolder(QStringLiteral("导出"))).ok());
    model.rows.resize(1);
    const SheetResult saved = SaveWorkbook(model, inFolder(QStringLiteral("导出")));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.path, inFolder(QStringLiteral("导出.xlsx")));
    EXPECT_EQ(ReadWorkbook(saved.path).rowCount(), 3);
    EXPECT_TRUE(host.requests.empty());
}

// Showing writes a temporary workbook and asks the desktop to open it; when nothing opens
// it the caller hears so and the file is gone.
TEST(SheetShow, OpensTemporaryWorkbookThroughTheShell)
{
    RecordingShellHost host;
    ScopedShellHost scope(host);
    const SheetResult shown = ShowWorkbook(stockModel());
    ASSERT_TRUE(shown.ok()) << shown.error.toStdString();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0], (ShellRequest{ShellAction::OpenDocument, shown.path}));
    EXPECT_TRUE(shown.path.endsWith(QLatin1String(".xlsx")));
    EXPECT_EQ(ReadWorkbook(shown.path).cell(3, 2), text("华为 Mate60（黑色）"));
    QFile::remove(shown.path);

    host.setResult(ShellAction::OpenDocument, false);
    const SheetResult refused = ShowWorkbook(stockModel());
    EXPECT_EQ(refused.status, SheetResult::Status::OpenFailed);
    EXPECT_EQ(host.requests.size(), 2u);
    EXPECT_FALSE(QFile::exists(refused.path));
}

// The reader also takes shared strings, as spreadsheet programs write them, and refuses
// a file that is not a whole workbook.
TEST_F(SheetFiles, ReaderTakesSharedStringsAndRefusesDamage)
{
    const QString path = inFolder(QStringLiteral("shared.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 1, "编码", nullptr);
    worksheet_write_string(sheet, 1, 0, "007", nullptr);
    worksheet_write_string(sheet, 1, 1, "编码", nullptr);
    worksheet_write_number(sheet, 2, 2, 0.1, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    const WorkbookSheet read = ReadWorkbook(path);
    EXPECT_EQ(read.rowTexts(1), (QStringList{QString(), QStringLiteral("编码")}));
    EXPECT_EQ(read.rowTexts(2), (QStringList{QStringLiteral("007"), QStringLiteral("编码")}));
    EXPECT_EQ(read.cell(3, 3), number(0.1));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString damaged = inFolder(QStringLiteral("damaged.xlsx"));
    for (const QByteArray& bytes : {QByteArray("not a workbook"), whole.left(whole.size() / 2),
                                    whole.left(whole.size() - 30)}) {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        EXPECT_THROW(ReadWorkbook(damaged), SheetError);
    }
    EXPECT_THROW(ReadWorkbook(inFolder(QStringLiteral("missing.xlsx"))), SheetError);
}

} // namespace
