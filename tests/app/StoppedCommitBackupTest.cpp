#include "BooksCheck.h"
#include "Fixture.h"
#include "StoppedCommit.h"

#include "backup/Tback.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"
#include "purchase/ReceiptSteps.h"

#include "data/Connection.h"
#include "forms/OperatorActions.h"
#include "shell/Settings.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <memory>

// Named, as the test sources of this folder build as one unit.
namespace stopped_commit_backup
{

class StoppedCommitBackupTest : public QuendraTest
{
protected:
    // The backup tool's window on the program folder: `archive` chosen, then 备份 or 恢复.
    QStringList runTool(const QString& archive, bool backup)
    {
        dialogs().clearMessages();
        Tback window(programFolder());
        window.show();
        if (backup) {
            dialogs().answerSaveFile(archive);
            EXPECT_TRUE(Operator::click(window.SpeedButton2));
            EXPECT_TRUE(Operator::click(window.BitBtn1));
        } else {
            window.PageControl1->setCurrentIndex(1);
            dialogs().answerOpenFile(archive);
            EXPECT_TRUE(Operator::click(window.SpeedButton1));
            EXPECT_TRUE(Operator::click(window.BitBtn4));
        }
        return dialogs().messageTexts();
    }
};

// A receipt of 500 lines whose commit was killed while it wrote the database file leaves its
// journal hot beside a file half old, half new. The tool backs up the books as they stood
// before the receipt; restored, the program opens them so, whole.
TEST_F(StoppedCommitBackupTest, ReceiptKilledMidWriteIsBackedUpAsTheBooksBeforeIt)
{
    {
        Transaction lines(db());
        for (int n = 0; n < 500; ++n) {
            db().execute(
                QStringLiteral("INSERT INTO cgzwc (ch, gg, lb, pp, ys, pz, dw, dh, sl, dj, "
                               "zk, je, bj) VALUES (?, '耳机', '配件', '通用', '黑', '无', "
                               "'只', 'CGRK-1', 2, 100000, 100, 200000, 'dz')"),
                {QStringLiteral("P%1").arg(n, 4, 10, QChar(u'0'))});
        }
        lines.commit();
    }
    const QString path = db().path();
    const QByteArray key = LoadSettings(programFolder()).DatabasePassword.toUtf8();
    // The books before the receipt as the program opens them: its start drops lines that
    // no commit took, these too.
    QTemporaryDir aside;
    const QString beforePath = aside.filePath(QStringLiteral("before.mdb"));
    ASSERT_TRUE(QFile::copy(path, beforePath));
    QString before;
    {
        Connection copy;
        copy.open(beforePath, key);
        RepairLeftOverLines(copy);
        before = books::Dump(copy);
    }
    ASSERT_TRUE(stoppedMidWrite(20, [&] {
        Connection writer;
        writer.open(path, key);
        DocumentHeader header;
        header.values = {{QStringLiteral("dh"), QStringLiteral("CGRK-1")},
                         {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                         {QStringLiteral("sh"), QStringLiteral("张三")},
                         {QStringLiteral("ck"), QStringLiteral("一号库")},
                         {QStringLiteral("ghs"), QStringLiteral("华强")}};
        ReceiptSteps steps;
        CommitDocument(writer, Kind(DocKind::PurchaseReceipt), steps, header);
    }));
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));

    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("shop.bck"));
    const QStringList backedUp = runTool(archive, true);
    ASSERT_EQ(backedUp.size(), 1);
    EXPECT_TRUE(backedUp.first().startsWith(QStringLiteral("数据库备份成功！")))
        << backedUp.first().toStdString();

    // Whatever the file holds now, the archive's books come back.
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("DAMAGED SINCE");
    }
    EXPECT_EQ(runTool(archive, false),
              QStringList{QStringLiteral("数据库恢复成功！共1个文件1个被释放！")});
    ASSERT_TRUE(DM1->DataModuleCreate());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(books::Dump(db()), before);
    EXPECT_EQ(books::Breaks(db()), QStringList());
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
}

} // namespace stopped_commit_backup
