/*
 * Drives ExportGridToExcel over a grid bound to the stock dataset. The test dialog host answers
 * its questions, and the shell records open requests instead of launching anything. SetUp adds two
 * stock rows and binds a six-column grid whose profit column is hidden. Each test queues an answer
 * to the export question, then one to the open-or-save question, and a path when saving.
 * expectStockSheet reads the workbook back and checks that only the visible columns appear, as
 * text or numbers. Disk-failure cases run only where the machine can mount the needed disks, and
 * otherwise print what was not tried.
 */
#include "AdminTestSupport.h"

#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"

#include "data/Dataset.h"
#include "forms/DataControls.h"
#include "sheet/WorkbookReader.h"

#include "PrivateDisk.h"
#include "TemporaryFolderAt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace
{

// Each queued answer is passed with its question's exact text, tying the answer to that question.
const QString AskExport = QStringLiteral(
    "请确定您的电脑上装有 Excel 软件，否则导出会出错！确实要导出该数据到 Excel 文件吗？");
const QString AskOpen = QStringLiteral(
    "当前数据正在导出到 Excel 文件！打开导出文件，请选择[是]；保存导出文件，请选择[否]");

class ExportTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Reopening from the kcfx table gives each test a known set of rows before the two rows
        // are added.
        Dataset& stock = *DM1->AQkcfx1;
        stock.reopenWith(QStringLiteral("SELECT * FROM kcfx"));
        // The leading zero in the code and the price given as text show that codes stay text while
        // prices become numbers in the sheet.
        addStock(stock, QStringLiteral("0012345"), QStringLiteral("A100"), 2,
                 QStringLiteral("1250.5"), QStringLiteral("2026-12-15"));
        // The second row has an empty model, a fractional quantity and a negative price.
        addStock(stock, QStringLiteral("860001"), QString(), 0.5, QStringLiteral("-3"),
                 QStringLiteral("2026-01-02"));
        // The grid is made per test, and TearDown resets it before the base fixture tears down.
        grid = std::make_unique<DBGrid>();
        grid->setDataSource(DM1->DSkcfx1);
        // The third column, je, has false after its width and is the one left out of the workbook,
        // so five titles reach the sheet.
        grid->setColumns({{QStringLiteral("ch"), QStringLiteral("串号"), 90, true},
                          {QStringLiteral("gg"), QStringLiteral("型号"), 90, true},
                          {QStringLiteral("je"), QStringLiteral("利润"), 60, false},
                          {QStringLiteral("sl"), QStringLiteral("数量"), 60, true},
                          {QStringLiteral("dj"), QStringLiteral("单价"), 60, true},
                          {QStringLiteral("kdrq"), QStringLiteral("日期"), 80, true}});
    }

    void TearDown() override
    {
        grid.reset();
        // Workbooks handed to the recording shell are real files, so they are removed here.
        for (const ShellRequest& request : shell().requests) {
            QFile::remove(request.target);
        }
        AdminTest::TearDown();
    }

    static void addStock(Dataset& stock, const QString& code, const QString& model, double quantity,
                         const QString& price, const QString& date)
    {
        stock.append();
        stock.field(QStringLiteral("dh")).setAsString(QStringLiteral("CGRK20260101-1"));
        stock.field(QStringLiteral("ch")).setAsString(code);
        stock.field(QStringLiteral("gg")).setAsString(model);
        stock.field(QStringLiteral("sl")).setAsFloat(quantity);
        stock.field(QStringLiteral("dj")).setAsString(price);
        // je is 999 in every row, so its absence from the sheet can be checked by value as well as
        // by title.
        stock.field(QStringLiteral("je")).setAsString(QStringLiteral("999"));
        stock.field(QStringLiteral("kdrq")).setAsString(date);
        stock.post();
    }

    // What a reader finds in the workbook: titles in row 2, values from row 3.
    void expectStockSheet(const QString& path)
    {
        const WorkbookSheet sheet = ReadWorkbook(path);
        // The four rows are an empty first row, the titles, and the two stock rows.
        ASSERT_EQ(sheet.rowCount(), 4);
        EXPECT_TRUE(sheet.rowTexts(1).join(QString()).isEmpty());
        EXPECT_EQ(sheet.rowTexts(2), (QStringList{QStringLiteral("串号"), QStringLiteral("型号"),
                                                  QStringLiteral("数量"), QStringLiteral("单价"),
                                                  QStringLiteral("日期")}));
        // Codes and dates stay text, and quantities and prices become numbers; 0012345 keeps its
        // leading zero.
        EXPECT_EQ(sheet.cell(3, 1), SheetCell::ofText(QStringLiteral("0012345")));
        EXPECT_EQ(sheet.cell(3, 2), SheetCell::ofText(QStringLiteral("A100")));
        EXPECT_EQ(sheet.cell(3, 3), SheetCell::ofNumber(2));
        EXPECT_EQ(sheet.cell(3, 4), SheetCell::ofNumber(1250.5));
        EXPECT_EQ(sheet.cell(3, 5), SheetCell::ofText(QStringLiteral("2026-12-15")));
        // As texts, the numbers read 0.5 and -3, and the empty model reads as an empty string.
        EXPECT_EQ(sheet.rowTexts(4),
                  (QStringList{QStringLiteral("860001"), QString(), QStringLiteral("0.5"),
                               QStringLiteral("-3"), QStringLiteral("2026-01-02")}));
        // The hidden profit column is nowhere in the workbook.
        for (int row = 1; row <= sheet.rowCount(); ++row) {
            EXPECT_FALSE(sheet.rowTexts(row).contains(QStringLiteral("利润")));
            EXPECT_FALSE(sheet.rowTexts(row).contains(QStringLiteral("999")));
        }
    }

    std::unique_ptr<DBGrid> grid;
};

} // namespace

// Save: the workbook is written where the operator chose, ".xlsx" added, and reads back.
TEST_F(ExportTest, SaveWritesTheVisibleColumns)
{
    // The cursor is put on the first row so that the final recNo check shows where the export
    // leaves it.
    DM1->AQkcfx1->first();
    dialogs().answer(MsgResult::Yes, AskExport, QStringLiteral("导出提示"));
    dialogs().answer(MsgResult::No, AskOpen, QStringLiteral("导出提示"));
    // The chosen name has no extension; the workbook is expected at the same path with .xlsx
    // added.
    const QString chosen = QDir(programFolder()).filePath(QStringLiteral("库存"));
    dialogs().answerSaveFile(chosen);
    ExportGridToExcel(*grid);

    ASSERT_EQ(dialogs().fileRequests().size(), 1u);
    EXPECT_EQ(dialogs().fileRequests()[0].title, QStringLiteral("保存导出数据为EXCEL文件"));
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("保存导出数据成功！"));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("导出提示"));
    // The three messages are the two questions and the success report.
    EXPECT_EQ(dialogs().messages().size(), 3u);
    // Saving opens nothing through the shell.
    EXPECT_TRUE(shell().requests.empty());
    expectStockSheet(chosen + QStringLiteral(".xlsx"));
    EXPECT_EQ(DM1->AQkcfx1->recNo(), 0);
}

// Show: a temporary workbook opened through the desktop; nothing to open it gives the message.
TEST_F(ExportTest, ShowOpensTheWorkbook)
{
    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::Yes, AskOpen);
    ExportGridToExcel(*grid);
    ASSERT_EQ(shell().requests.size(), 1u);
    EXPECT_EQ(shell().requests[0].action, ShellAction::OpenDocument);
    EXPECT_TRUE(shell().requests[0].target.endsWith(QStringLiteral(".xlsx")));
    expectStockSheet(shell().requests[0].target);
    // Only the two questions are shown; a successful open through the shell adds no report.
    EXPECT_EQ(dialogs().messages().size(), 2u);

    // When the shell fails to open the document, the export gives the error about Excel not being
    // installed.
    shell().setResult(ShellAction::OpenDocument, false);
    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::Yes, AskOpen);
    ExportGridToExcel(*grid);
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("你的电脑里可能未安装 Excel 软件!"));
    EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Error);
}

// No to the first question, a closed dataset or a cancelled chooser do nothing more.
TEST_F(ExportTest, RefusedOrCancelled)
{
    dialogs().answer(MsgResult::No, AskExport);
    ExportGridToExcel(*grid);
    // Refusing the first question ends the export after that single message.
    EXPECT_EQ(dialogs().messages().size(), 1u);

    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::No, AskOpen);
    // An empty name from the save chooser ends the export after the two questions, with no report,
    // bringing the total to three.
    dialogs().answerSaveFile(QString());
    ExportGridToExcel(*grid);
    EXPECT_EQ(dialogs().messages().size(), 3u);

    // With the dataset closed the export asks nothing, so the count stays at three and nothing is
    // opened.
    DM1->AQkcfx1->close();
    ExportGridToExcel(*grid);
    EXPECT_EQ(dialogs().messages().size(), 3u);
    EXPECT_TRUE(shell().requests.empty());
}

// A save that cannot be written says why, in the words of a failed PDF save, keeps the
// workbook already of that name, and opens the new one to be saved by hand: on the disks
// and folders an operator meets.
TEST_F(ExportTest, AFailedSaveIsToldByItsCauseAndOpensForManualSave)
{
    // The target fails through a missing folder, a folder bearing the workbook's name, a name too
    // long for the disk, or trouble with the disk itself.
    enum class Way { MissingFolder, NameOfAFolder, NameTooLong, OnTheDisk };
    const struct {
        Way way;
        DiskTrouble trouble;
        const char* name;
        QString words; // what the message says of why
        bool oldFile;  // a workbook of the name is there before
    } cases[] = {
        {Way::MissingFolder, DiskTrouble::None, "a folder that is gone", QStringLiteral("不存在"),
         false},
        {Way::NameOfAFolder, DiskTrouble::None, "the name of a folder",
         QStringLiteral("是一个文件夹，不能存为文件"), false},
        {Way::NameTooLong, DiskTrouble::None, "a name too long for the disk",
         QStringLiteral("文件名太长"), false},
        {Way::OnTheDisk, DiskTrouble::ReadOnly, "a read-only disk",
         QStringLiteral("只能读，不能写入"), true},
        {Way::OnTheDisk, DiskTrouble::Full, "a full disk", QStringLiteral("磁盘已满"), true},
        {Way::OnTheDisk, DiskTrouble::NoFilesLeft, "a disk out of files",
         QStringLiteral("放不下更多的文件"), true},
    };
    // These bytes are written as a prior workbook and compared after the failed save, to show the
    // file was left as it was.
    const QByteArray oldWorkbook = "an older export";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList unmounted;
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered folder, so one case's disk trouble does not reach the
        // next.
        const QString here = dir.filePath(QString::number(++made));
        ASSERT_TRUE(QDir().mkpath(here));
        TroubledDisk disk(here, c.trouble);
        // A case the machine cannot set up is listed and reported at the end instead of failing
        // the test.
        if (!disk.possible()) {
            unmounted << QString::fromLatin1(c.name);
            continue;
        }
        QString path = QDir(here).filePath(QStringLiteral("库存.xlsx"));
        // The older workbook is written before bringAbout, while the disk can still take it.
        if (c.oldFile) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(oldWorkbook);
        }
        ASSERT_TRUE(disk.bringAbout());
        if (c.way == Way::MissingFolder) {
            path = QDir(here).filePath(QStringLiteral("没有的文件夹/库存.xlsx"));
        } else if (c.way == Way::NameOfAFolder) {
            ASSERT_TRUE(QDir(here).mkdir(QStringLiteral("库存.xlsx")));
        } else if (c.way == Way::NameTooLong) {
            // 86 copies of a character that takes three bytes in UTF-8, plus .xlsx, make a
            // 263-byte name, over the 255-byte name limit of common Linux file systems.
            path = QDir(here).filePath(QString(86, u'库') + QStringLiteral(".xlsx"));
        }
        // The folder listing is compared after the export, so any stray partial or temporary file
        // would show.
        QStringList before =
            QDir(here).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const std::size_t told = dialogs().messages().size();
        const std::size_t opened = shell().requests.size();
        dialogs().answer(MsgResult::Yes, AskExport);
        dialogs().answer(MsgResult::No, AskOpen);
        dialogs().answerSaveFile(path);
        ExportGridToExcel(*grid);

        // The three new messages are the two questions and the failure report.
        ASSERT_EQ(dialogs().messages().size(), told + 3);
        const QString text = dialogs().lastMessage().text;
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据导出"));
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("保存失败，请人工保存文件。\n")) &&
            text.contains(
                QStringLiteral("Excel文件“%1”未能保存：").arg(QDir::toNativeSeparators(path))) &&
            text.contains(c.words))
            << text.toStdString();
        // The note that the older file is unchanged appears only when such a file existed.
        EXPECT_EQ(text.contains(QStringLiteral("原有的文件保持不变。")), c.oldFile)
            << text.toStdString();
        if (c.oldFile) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), oldWorkbook);
        }
        EXPECT_EQ(QDir(here).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  before);
        // The new workbook is still opened through the shell so it can be saved by hand, and it
        // holds the whole sheet.
        ASSERT_EQ(shell().requests.size(), opened + 1);
        expectStockSheet(shell().requests.back().target);
    }
    if (!unmounted.isEmpty()) {
        std::printf("not tried, as this test may not mount a disk: %s\n",
                    qPrintable(unmounted.join(QStringLiteral(", "))));
    }
}

// A full temporary folder (a small disk of the test's own, filled) stops no save where the
// operator chose a roomy folder, and nothing of the export is left in it. Where the chosen
// disk is full too, the failed save is told in the words of a full disk with the full
// temporary folder named as well, and no save by hand is offered, as no workbook can open;
// showing the workbook names the full temporary folder in the same words.
TEST_F(ExportTest, AFullTemporaryFolderIsNamedAndStopsNoSaveElsewhere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString temporary = dir.filePath(QStringLiteral("临时"));
    const QString chosen = dir.filePath(QStringLiteral("选定"));
    ASSERT_TRUE(QDir().mkpath(temporary) && QDir().mkpath(chosen));
    // A disk of the test's own holds the temporary folder, so it can be filled without touching
    // the machine's real temporary space.
    PrivateDisk temporaryDisk(temporary);
    if (!temporaryDisk.mounted()) {
        std::printf("not tried, as this test may not mount a disk of its own\n");
        return;
    }
    temporaryDisk.fill();
    // The temporary path points at the filled disk for the rest of the test, as the next assert
    // confirms.
    const TemporaryFolderAt temporaryFolder(temporary);
    ASSERT_EQ(QDir::tempPath(), temporary);
    const QString full = QStringLiteral("文件夹“%1”所在的磁盘已满");
    // Lists what the export left in the temporary folder, ignoring the file that fills the disk.
    const auto leftInTemporary = [&] {
        QStringList files = QDir(temporary).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(PrivateDisk::fillerFileName());
        return files;
    };

    // Saved where the operator chose.
    const QString path = QDir(chosen).filePath(QStringLiteral("导出.xlsx"));
    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::No, AskOpen);
    dialogs().answerSaveFile(path);
    ExportGridToExcel(*grid);
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("保存导出数据成功！"));
    expectStockSheet(path);
    // A save to the roomy chosen folder succeeds even though the temporary disk is full, and
    // leaves nothing in the temporary folder.
    EXPECT_EQ(leftInTemporary(), QStringList());

    // The chosen disk full too: nothing can open for a save by hand.
    ASSERT_TRUE(QFile::remove(path));
    PrivateDisk chosenDisk(chosen);
    ASSERT_TRUE(chosenDisk.mounted());
    chosenDisk.fill();
    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::No, AskOpen);
    dialogs().answerSaveFile(path);
    ExportGridToExcel(*grid);
    const QString told = dialogs().lastMessage().text;
    // The message first names the full disk of the chosen folder, then, further on, the full
    // temporary folder where a workbook for saving by hand would have gone.
    EXPECT_TRUE(
        told.startsWith(
            QStringLiteral("Excel文件“%1”未能保存：%2。\n")
                .arg(QDir::toNativeSeparators(path), full.arg(QDir::toNativeSeparators(chosen)))) &&
        told.contains(
            QStringLiteral("未能保存：%1。").arg(full.arg(QDir::toNativeSeparators(temporary)))))
        << told.toStdString();
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据导出"));
    // The message makes no offer of a save by hand and has no doubled full stop where the two
    // reasons join.
    EXPECT_FALSE(told.contains(QStringLiteral("人工保存")) || told.contains(QStringLiteral(".。")))
        << told.toStdString();
    EXPECT_TRUE(shell().requests.empty());
    EXPECT_EQ(leftInTemporary(), QStringList());

    // Shown: the workbook goes into the temporary folder, whose full disk is named.
    dialogs().answer(MsgResult::Yes, AskExport);
    dialogs().answer(MsgResult::Yes, AskOpen);
    // Showing writes into the temporary folder itself, so the failure names that folder and
    // nothing is opened.
    ExportGridToExcel(*grid);
    const QString shown = dialogs().lastMessage().text;
    EXPECT_TRUE(
        shown.startsWith(QStringLiteral("Excel文件“%1").arg(QDir::toNativeSeparators(temporary))) &&
        shown.endsWith(
            QStringLiteral("未能保存：%1。").arg(full.arg(QDir::toNativeSeparators(temporary)))))
        << shown.toStdString();
    EXPECT_TRUE(shell().requests.empty());
    EXPECT_EQ(leftInTemporary(), QStringList());
}

// An empty dataset gives the titles alone.
TEST_F(ExportTest, EmptyDatasetGivesTitles)
{
    // A filter that matches no code leaves the dataset open but empty.
    DM1->AQkcfx1->reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ch = ?"),
                             {QStringLiteral("无")});
    // GridSheetModel builds the titles and rows without writing a file; its five titles are the
    // visible columns.
    const SheetModel model = GridSheetModel(*grid);
    EXPECT_EQ(model.titles.size(), 5);
    EXPECT_TRUE(model.rows.empty());
}
