#include "FileHolder.h"
#include "SalesEditorKit.h"

#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"
#include "shell/Settings.h"

#include <QtCore/QRegularExpression>

#include <chrono>
#include <functional>
#include <memory>

namespace
{

using namespace std::chrono_literals;

// The sales editor while a second program holds the database file.
class HeldFileTest : public SalesEditorTest
{
protected:
    std::unique_ptr<FileHolder> hold(FileHolder::Hold how = FileHolder::Hold::Writers)
    {
        return std::make_unique<FileHolder>(
            db().path(), LoadSettings(programFolder()).DatabasePassword.toUtf8(), how);
    }
};

// Another program that holds the file until the operator has read the first message:
// whatever the step does after that message finds the file free.
class FreedAtFirstMessage final : public DialogHost
{
public:
    FreedAtFirstMessage(ScriptedDialogHost& inner, std::unique_ptr<FileHolder> holder)
        : m_inner(inner), m_holder(std::move(holder))
    {
        setDialogHost(this);
    }
    ~FreedAtFirstMessage() override { setDialogHost(&m_inner); }
    FreedAtFirstMessage(const FreedAtFirstMessage&) = delete;
    FreedAtFirstMessage& operator=(const FreedAtFirstMessage&) = delete;
    MsgResult message(const MessageRequest& request) override
    {
        const MsgResult answer = m_inner.message(request);
        m_holder.reset();
        return answer;
    }
    int showModal(Form& form) override { return m_inner.showModal(form); }
    QString openFileName(const FileRequest& request) override
    {
        return m_inner.openFileName(request);
    }
    QString saveFileName(const FileRequest& request) override
    {
        return m_inner.saveFileName(request);
    }

private:
    ScriptedDialogHost& m_inner;
    std::unique_ptr<FileHolder> m_holder;
};

// A commit while another program holds the file for a moment waits for it, and is made.
TEST_F(HeldFileTest, CommitWaitsForAFileHeldForAMoment)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    inNewSale([&] {
        fillHeader(number(QStringLiteral("1")));
        addLine(QStringLiteral("P1"), QStringLiteral("1"));
        ASSERT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("收讫")));
        {
            const auto holder = hold();
            holder->releaseAfter(300ms);
            ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        }
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("xszwz")), 1);
    EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("bj = 'yz'")), 1);
}

// What the file's holder refuses for longer than the wait is told in words, a write as
// the write failure, a read as a failed read; no statement or engine text reaches the
// operator, and nothing is written. A write refused before anything was written (the
// commit's transaction could not begin, a line is one row) claims no rollback.
TEST_F(HeldFileTest, RefusalsWhileTheFileIsHeldAreToldInWords)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    const QString busy = QStringLiteral("数据库文件正被其他程序使用，请稍后再试！");
    const QString writeFailed = QStringLiteral("数据写入失败，数据未作任何修改！\n") + busy;
    const QString readFailed = QStringLiteral("数据读取失败！\n") + busy;
    struct Case {
        const char* what;
        FileHolder::Hold hold;
        std::function<void()> before, act;
        QString text;
    };
    inNewSale([&] {
        fillHeader(number(QStringLiteral("2")));
        addLine(QStringLiteral("P1"), QStringLiteral("1"));
        ASSERT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        DM1->ADOC1.setBusyTimeout(20);
        const Case cases[] = {
            {"commit", FileHolder::Hold::Writers,
             [&] { ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("收讫"))); },
             [&] { ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2)); }, writeFailed},
            {"adding a line", FileHolder::Hold::Writers, [] {},
             [&] { addLine(QStringLiteral("P2"), QStringLiteral("1")); }, writeFailed},
            {"the number's header reload", FileHolder::Hold::Everyone,
             [&] { ASSERT_TRUE(Operator::type(Ftjxsz->Edit1, number(QStringLiteral("3")))); },
             [&] { ASSERT_TRUE(Operator::focus(Ftjxsz->Edit6)); }, readFailed},
            {"the stock list of 增加明细", FileHolder::Hold::Everyone, [] {},
             [&] { ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5)); }, readFailed},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.before();
            const std::size_t shown = dialogs().messages().size();
            {
                const auto holder = hold(c.hold);
                c.act();
            }
            ASSERT_GT(dialogs().messages().size(), shown);
            for (std::size_t m = shown; m < dialogs().messages().size(); ++m) {
                const QString& text = dialogs().messages()[m].text;
                EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))))
                    << text.toStdString();
            }
            EXPECT_EQ(lastText(), c.text);
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据库错误"));
            EXPECT_EQ(count(QStringLiteral("xszwz")), 0);
            EXPECT_EQ(count(QStringLiteral("xszwc")), 1);
            EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("sl = 2")), 2);
        }
    });
}

// A file held past the wait at 提交单据 or 保存单据, readers kept out too: one wait and
// one message per press, and the editor as it was, its grid open on the lines entered
// (which the file still holds), so that the same press, once the file is free, writes
// the document.
TEST_F(HeldFileTest, AWriteRefusedByALongHoldIsMadeByTheNextPress)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 3, 30);
    const QString writeFailed = QStringLiteral(
        "数据写入失败，数据未作任何修改！\n数据库文件正被其他程序使用，请稍后再试！");
    const QString stored = number(QStringLiteral("6"));
    commitSale(stored, [&] { addLine(QStringLiteral("P1"), QStringLiteral("1")); });
    struct Case {
        const char* what;
        std::function<void(const std::function<void()>&)> editor;
        BitBtn* TFtjxsz::*press;
        QString done;
    };
    const Case cases[] = {
        {"commit", [&](const auto& steps) { inNewSale(steps); }, &TFtjxsz::BitBtn2,
         QStringLiteral("该单据提交成功!")},
        {"modify-save", [&](const auto& steps) { inStoredSale(stored, steps); }, &TFtjxsz::BitBtn4,
         QStringLiteral("该单据修改成功!")},
    };
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.editor([&] {
            if (Ftjxsz->Edit1->isVisible()) {
                fillHeader(number(QStringLiteral("7")));
            }
            addLine(QStringLiteral("P2"), QStringLiteral("1"));
            ASSERT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
            ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("收讫")));
            const int lines = DM1->AQxszc->recordCount();
            DM1->ADOC1.setBusyTimeout(50);
            {
                const auto holder = hold(FileHolder::Hold::Everyone);
                const std::size_t shown = dialogs().messages().size();
                const int waits = DM1->ADOC1.busyWaitsRunOut();
                ASSERT_TRUE(Operator::click(Ftjxsz->*c.press));
                EXPECT_EQ(DM1->ADOC1.busyWaitsRunOut(), waits + 1);
                ASSERT_EQ(dialogs().messages().size(), shown + 1)
                    << dialogs().messageTexts().join(u'|').toStdString();
                EXPECT_EQ(lastText(), writeFailed);
                EXPECT_TRUE(Ftjxsz->isVisible());
                EXPECT_TRUE(DM1->AQxszc->active());
                EXPECT_EQ(DM1->AQxszc->recordCount(), lines);
                EXPECT_EQ(Ftjxsz->DBGrid1->rowCount(), lines);
            }
            DM1->ADOC1.setBusyTimeout(Connection::BusyTimeoutMs);
            // The line entered is still in the file, still entered.
            EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("ch = 'P2' AND bj = 'dz'")), 1);
            ASSERT_TRUE(Operator::click(Ftjxsz->*c.press));
            EXPECT_EQ(lastText(), c.done);
        });
        ++written;
        EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("ch = 'P2' AND bj = 'yz'")),
                  written);
        EXPECT_EQ(
            count(QStringLiteral("kcfx"), QStringLiteral("ch = 'P2' AND sl = %1").arg(3 - written)),
            1);
    }
}

// A line step whose read is refused stops there: picking a stock row, whose code search
// the holder refuses, tells it once and picks nothing, so the 提交 that follows (the file
// free again by then) writes no line and tells no success.
TEST_F(HeldFileTest, ALineStepStopsAtARefusedRead)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    const QString readFailed =
        QStringLiteral("数据读取失败！\n数据库文件正被其他程序使用，请稍后再试！");
    inNewSale([&] {
        fillHeader(number(QStringLiteral("4")));
        DM1->ADOC1.setBusyTimeout(20);
        next([&] {
            ASSERT_EQ(DM1->AQkcfx1->recordCount(), 1);
            const std::size_t shown = dialogs().messages().size();
            {
                FreedAtFirstMessage holder(dialogs(), hold(FileHolder::Hold::Everyone));
                ASSERT_TRUE(Operator::doubleClickRow(Fxsmx1->DBGrid1, 0));
            }
            ASSERT_EQ(dialogs().messages().size(), shown + 1)
                << dialogs().messageTexts().join(u'|').toStdString();
            EXPECT_EQ(lastText(), readFailed);
            EXPECT_EQ(Fxsmx1->Edit8->text(), QString());
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QStringLiteral("1")));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn1));
            EXPECT_NE(lastText(), QStringLiteral("明细单个录入成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
    });
    EXPECT_EQ(count(QStringLiteral("xszwc")), 0);
}

} // namespace
