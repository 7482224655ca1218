#include "PrivateDisk.h"
#include "ReportTestData.h"

#include "report/Report.h"
#include "report/ReportHost.h"
#include "report/ReportOutput.h"
#include "report/ReportText.h"

#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include <sys/fsuid.h>
#include <sys/stat.h>

namespace
{

const QDateTime SavedAt(QDate(2024, 3, 5), QTime(9, 7, 30));

// A price list of the products with a remark of many characters, so that its file holds
// a font subset of the size a shop's prints have (some hundred kilobytes).
void buildPriceList(Report& r, DataSource& source)
{
    QString remark;
    for (char16_t c = 0x4E00; c < 0x4E00 + 500; ++c) {
        remark += QChar(c);
    }
    ReportBand& title = r.title();
    title.setHeight(200);
    title.addLabel({0, 0, 190, 10}, QStringLiteral("小店商品进价表"),
                   {.pointSize = 16, .bold = true, .align = TextAlign::Center});
    title.addLabel({0, 12, 190, 188}, remark, {.pointSize = 6, .wordWrap = true});
    r.columnHeader().setHeight(8);
    r.detail().setHeight(6);
    r.addColumn(QStringLiteral("名称+型号"), QStringLiteral("xh"), 0, 90, {.bold = true});
    r.addColumn(QStringLiteral("品牌"), QStringLiteral("pp"), 90, 50, {.bold = true});
    r.addColumn(QStringLiteral("进价"), QStringLiteral("jj"), 150, 40,
                {.bold = true, .align = TextAlign::Right}, {.align = TextAlign::Right});
    r.setDataSource(&source);
}

// The two roads a report takes to a PDF file: the export, and the preview window's print
// to a file, which says nothing of how it went.
enum class Road { Export, Preview };
constexpr Road Roads[] = {Road::Export, Road::Preview};

const char* nameOf(Road road)
{
    return road == Road::Export ? "exported" : "printed from the preview";
}

void saveBy(Road road, const Report& report, const RenderedReport& pages, const QString& path)
{
    if (road == Road::Export) {
        SaveReportPdf(pages, path);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(pages.pageLayout);
    PaintPreviewRequest(printer, report, pages);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What an operator sees in a folder; the file that fills a small disk is left out.
QStringList entriesOf(const QString& folder)
{
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(PrivateDisk::fillerFileName());
    return entries;
}

// A PDF file whole to its end: cairo ends every file it completes with its end mark.
bool wholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// For the life of the scope this thread reaches the files as an operator without root's
// rights: folders on the way are opened for reading, the write bits stay as they are.
class AsOtherUser final
{
public:
    explicit AsOtherUser(const QStringList& folders)
    {
        for (const QString& folder : folders) {
            struct stat seen {
            };
            ::stat(QFile::encodeName(folder).constData(), &seen);
            m_modes.emplace_back(folder, seen.st_mode & 07777);
            ::chmod(QFile::encodeName(folder).constData(), (seen.st_mode & 07777) | 0555);
        }
        m_previous = setfsuid(NobodyUid);
    }
    ~AsOtherUser()
    {
        setfsuid(uid_t(m_previous));
        for (const auto& [folder, mode] : m_modes) {
            ::chmod(QFile::encodeName(folder).constData(), mode);
        }
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;

private:
    static constexpr uid_t NobodyUid = 65534;
    std::vector<std::pair<QString, mode_t>> m_modes;
    int m_previous = 0;
};

class ReportSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.addNumbered(800);
        data.open();
        buildPriceList(report, data.source());
        pages = report.render(SavedAt);
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("文件夹"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    ProductData data;
    Report report;
    RenderedReport pages;
    QTemporaryDir dir;
    QString folder;
};

const QByteArray OldPdf = "%PDF-1.5 an older print";

} // namespace

// A disk that fills while a PDF is written, at any point of its last buffered bytes or
// before, is told, keeps the old file byte for byte and leaves nothing beside it; the
// file is said to be kept only where there was one. Given the room the file takes, it is
// written whole.
TEST_F(ReportSave, ADiskThatFillsBeforeTheLastByteKeepsTheOldFile)
{
    const QString reference = dir.filePath(QStringLiteral("参照.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, reference));
    const qint64 size = QFileInfo(reference).size();
    ASSERT_GT(size, 100000);

    ShortDisk disk(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("价目表.pdf"));
    struct Case {
        qint64 shortBy; // bytes the disk lacks for the new file; 0: room for it all
        bool oldFile;
    };
    std::vector<Case> cases = {{0, true}, {0, false}, {6000, false}};
    for (const qint64 shortBy : {1, 100, 4095, 4097, 6000, 8193, 10000, 12289, 14000, 16385, 20481,
                                 32769, 49153, 65537, 98305}) {
        cases.push_back({shortBy, true});
    }
    for (const Road road : Roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(road) << ", " << c.shortBy << " bytes short"
                                            << (c.oldFile ? "" : ", no old file"));
            QFile::remove(path);
            if (c.oldFile) {
                writeFile(path, OldPdf);
            }
            disk.leaveRoom(disk.roomFor(size) - c.shortBy);
            const ScriptedDialogHost dialogs;
            saveBy(road, report, pages, path);
            disk.leaveRoom(-1);

            if (c.shortBy == 0) {
                EXPECT_TRUE(dialogs.messages().empty());
                const QByteArray written = contentsOf(path);
                EXPECT_EQ(written.size(), size);
                EXPECT_TRUE(wholePdf(written));
                EXPECT_EQ(entriesOf(folder), QStringList{QFileInfo(path).fileName()});
                continue;
            }
            EXPECT_EQ(dialogs.messages().size(), 1u);
            if (dialogs.messages().empty()) {
                EXPECT_EQ(contentsOf(path), c.oldFile ? OldPdf : QByteArray())
                    << "a file of " << contentsOf(path).size() << " bytes";
                continue;
            }
            const ScriptedDialogHost::Message told = dialogs.lastMessage();
            EXPECT_EQ(told.caption.toStdString(), "打印警告");
            EXPECT_EQ(told.icon, MsgIcon::Warning);
            EXPECT_TRUE(told.text.contains(QStringLiteral("磁盘已满"))) << told.text.toStdString();
            EXPECT_EQ(told.text.contains(QStringLiteral("原有的文件保持不变")), c.oldFile)
                << told.text.toStdString();
            if (c.oldFile) {
                EXPECT_EQ(contentsOf(path), OldPdf);
                EXPECT_EQ(entriesOf(folder), QStringList{QFileInfo(path).fileName()});
            } else {
                EXPECT_EQ(entriesOf(folder), QStringList());
            }
        }
    }
    if (!disk.mounted()) {
        std::printf("no disk could be mounted: a full disk was made by the save's own hook\n");
    }
}

// A PDF file that cannot be written is told to the operator, on the direct write and on
// the preview's print to a file, in words that name the cause, under the caption of every
// print error; a file of that name keeps what it held and is said to, and nothing else is
// left behind. A page whose text would print without its font is not written either.
TEST_F(ReportSave, AFileThatCannotBeWrittenIsToldByItsCause)
{
    enum class Way {
        MissingFolder,
        UnderAFile,
        NameOfAFolder,
        ReadOnlyDisk,
        FullDisk,
        NoFilesLeft,
        NoRightInFolder,
        ReadOnlyFile,
        NoFont,
    };
    struct Case {
        Way way;
        const char* name;
        QString words; // what the message says of why
        bool oldFile;  // a file of the name is there before
    };
    const Case cases[] = {
        {Way::MissingFolder, "a folder that is not there", QStringLiteral("不存在"), false},
        {Way::UnderAFile, "a folder that is a file", QStringLiteral("不是文件夹"), false},
        {Way::NameOfAFolder, "the name of a folder", QStringLiteral("是一个文件夹"), false},
        {Way::ReadOnlyDisk, "a read-only disk", QStringLiteral("只能读，不能写入"), true},
        {Way::FullDisk, "a full disk", QStringLiteral("磁盘已满"), true},
        {Way::NoFilesLeft, "a disk out of files", QStringLiteral("放不下更多的文件"), true},
        {Way::NoRightInFolder, "a folder without the right to write",
         QStringLiteral("中写入文件的权限"), true},
        {Way::ReadOnlyFile, "a file without the right to change it",
         QStringLiteral("没有改写文件“价目表.pdf”的权限"), true},
        {Way::NoFont, "a text without a font", QStringLiteral("找不到可以嵌入文件的字体"), true},
    };
    QStringList unmounted;
    for (const Case& c : cases) {
        for (const Road road : Roads) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(road));
            const QString here =
                dir.filePath(QStringLiteral("%1-%2").arg(int(c.way)).arg(int(road)));
            ASSERT_TRUE(QDir().mkpath(here));
            QString path = QDir(here).filePath(QStringLiteral("价目表.pdf"));
            TroubledDisk disk(here, c.way == Way::ReadOnlyDisk ? DiskTrouble::ReadOnly
                                    : c.way == Way::FullDisk   ? DiskTrouble::Full
                                    : c.way == Way::NoFilesLeft ? DiskTrouble::NoFilesLeft
                                                                : DiskTrouble::None);
            if (!disk.possible()) {
                unmounted << QString::fromLatin1(c.name);
                continue;
            }
            if (c.oldFile) {
                writeFile(path, OldPdf);
            }
            ASSERT_TRUE(disk.bringAbout());
            std::optional<AsOtherUser> other;
            if (c.way == Way::MissingFolder) {
                path = dir.filePath(QStringLiteral("没有这个文件夹/价目表.pdf"));
            } else if (c.way == Way::UnderAFile) {
                writeFile(QDir(here).filePath(QStringLiteral("文件")), "x");
                path = QDir(here).filePath(QStringLiteral("文件/价目表.pdf"));
            } else if (c.way == Way::NameOfAFolder) {
                ASSERT_TRUE(QDir(here).mkdir(QStringLiteral("价目表.pdf")));
            } else if (c.way == Way::NoRightInFolder) {
                // The file itself may be changed by anyone; the folder takes no new file.
                ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadGroup | QFile::WriteGroup |
                                                            QFile::ReadOther | QFile::WriteOther));
                other.emplace(QStringList{dir.path(), here});
            } else if (c.way == Way::ReadOnlyFile) {
                ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup |
                                                            QFile::ReadOther));
                ::chmod(QFile::encodeName(here).constData(), 0777);
                other.emplace(QStringList{dir.path()});
            } else if (c.way == Way::NoFont) {
                setPdfFacelessFamily(reportFontFamily());
            }
            const QStringList before = entriesOf(here);
            const ScriptedDialogHost dialogs;
            saveBy(road, report, pages, path);
            setPdfFacelessFamily(QString());
            other.reset();

            ASSERT_EQ(dialogs.messages().size(), 1u);
            const ScriptedDialogHost::Message told = dialogs.lastMessage();
            EXPECT_EQ(told.caption.toStdString(), "打印警告");
            EXPECT_EQ(told.icon, MsgIcon::Warning);
            EXPECT_TRUE(told.text.contains(QFileInfo(path).fileName()) &&
                        told.text.contains(c.words))
                << told.text.toStdString();
            EXPECT_EQ(told.text.contains(QStringLiteral("原有的文件保持不变")), c.oldFile)
                << told.text.toStdString();
            if (c.oldFile) {
                EXPECT_EQ(contentsOf(path), OldPdf);
            }
            EXPECT_EQ(entriesOf(here), before);
        }
    }
    if (!unmounted.isEmpty()) {
        std::printf("not tried, as this test may not mount a disk: %s\n",
                    qPrintable(unmounted.join(QStringLiteral(", "))));
    }
}

// A name as long as the disk holds (253 bytes: 83 Chinese characters and ".pdf") is saved
// and saved over again; a name longer than the disk holds is told as too long before a
// page is drawn (so a page that could not be drawn is not what it is told of).
TEST_F(ReportSave, ALongNameSavesAgainAndOneTooLongIsToldFirst)
{
    const QString longest = QString(83, u'价') + QStringLiteral(".pdf");
    ASSERT_EQ(QFile::encodeName(longest).size(), 253);
    const QString path = QDir(folder).filePath(longest);
    for (const Road road : Roads) {
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(testing::Message() << nameOf(road) << ", time " << time);
            const ScriptedDialogHost dialogs;
            saveBy(road, report, pages, path);
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.lastMessage().text.toStdString();
            EXPECT_TRUE(wholePdf(contentsOf(path)));
            EXPECT_EQ(entriesOf(folder), QStringList{longest});
        }
    }

    const QString tooLong = QDir(folder).filePath(QString(86, u'价') + QStringLiteral(".pdf"));
    for (const Road road : Roads) {
        SCOPED_TRACE(nameOf(road));
        setPdfFacelessFamily(reportFontFamily());
        const ScriptedDialogHost dialogs;
        saveBy(road, report, pages, tooLong);
        setPdfFacelessFamily(QString());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const ScriptedDialogHost::Message told = dialogs.lastMessage();
        EXPECT_EQ(told.caption.toStdString(), "打印警告");
        EXPECT_TRUE(told.text.contains(
            QStringLiteral("文件名太长：有 262 个字节，这个磁盘上的文件名最多 255 个字节")))
            << told.text.toStdString();
        EXPECT_FALSE(told.text.contains(QStringLiteral("原有的文件保持不变")));
        EXPECT_EQ(entriesOf(folder), QStringList{longest});
    }
}
