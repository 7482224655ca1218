#include "sheet/Workbook.h"
#include "sheet/WorkbookReader.h"
#include "shell/ShellHost.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <xlsxwriter.h>

#include <limits>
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
    const QString paths[] = {
        inFolder(QStringLiteral("no such folder/a.xlsx")),
        inFolder(QStringLiteral("plain/a.xlsx")),
        inFolder(QStringLiteral("folder.xlsx")),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        try {
            WriteWorkbook(stockModel(), path);
            ADD_FAILURE() << "written";
        } catch (const SheetError& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path)));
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
