#include "Fixture.h"

#include <QtWidgets/QAbstractButton>

#include "core/CommandRoutes.h"
#include "core/CurrentOperator.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/Unitdl1.h"
#include "core/Unitdm1.h"
#include "core/Unitqoru.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace
{

const QString Warning = QString::fromUtf16(NoRightText);

class MainWindowTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        Fdl1->LoginAttemptCount = 0;
        Fmain->showPanel(QString());
    }

    void makeSavrel()
    {
        QFile tool(QDir(programFolder()).filePath(QStringLiteral("Savrel")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    }

    void click(const QString& control)
    {
        auto* button = qobject_cast<QAbstractButton*>(Fmain->control(control));
        ASSERT_NE(button, nullptr) << control.toStdString();
        button->click();
    }

    bool startedSavrel() const
    {
        for (const ShellRequest& r : const_cast<MainWindowTest*>(this)->shell().requests) {
            if (r.action == ShellAction::StartProgram &&
                r.target.endsWith(QLatin1String("/Savrel"))) {
                return true;
            }
        }
        return false;
    }
};

// Among rows with the same name the last one decides; no row at all refuses.
TEST_F(MainWindowTest, RightsTestUsesTheLastRowOfTheName)
{
    addRightsRows(QStringLiteral("王五"), QStringLiteral("2"));
    addRightsRows(QStringLiteral("王五"), QStringLiteral("1"));
    setOperator(QStringLiteral("王五"));
    EXPECT_TRUE(RequireRight(QStringLiteral("yhsz2"), QStringLiteral("cgrk")));
    EXPECT_TRUE(dialogs().messages().empty());

    setFlag(QStringLiteral("yhsz2"), QStringLiteral("王五"), QStringLiteral("cgrk"),
            QStringLiteral("2"));
    EXPECT_FALSE(RequireRight(QStringLiteral("yhsz2"), QStringLiteral("cgrk")));

    setOperator(QStringLiteral("王五 ")); // a trailing blank matches no row
    EXPECT_FALSE(RequireRight(QStringLiteral("yhsz2"), QStringLiteral("cgfx")));
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(dialogs().lastMessage().text, Warning);
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("友情提醒"));
    EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
}

// A form's guarded buttons follow its operation flags, exactly "1"; no row disables all.
TEST_F(MainWindowTest, OperationRightsEnableOnlyOnGranted)
{
    QWidget form;
    std::vector<QPushButton*> buttons;
    for (const char* name :
         {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn7", "BitBtn8"}) {
        auto* b = new QPushButton(&form);
        b->setObjectName(QString::fromLatin1(name));
        buttons.push_back(b);
    }
    auto* exportButton = new QPushButton(&form);
    exportButton->setObjectName(QStringLiteral("BitBtn6"));

    ApplyOperationRights(form, QStringLiteral("TFcgzw"));
    for (QPushButton* b : buttons) {
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
    setFlag(QStringLiteral("yhsz2"), administrator(), QStringLiteral("cgrkz"),
            QStringLiteral("1 "));
    setFlag(QStringLiteral("yhsz2"), administrator(), QStringLiteral("cgrks"), QStringLiteral("2"));
    ApplyOperationRights(form, QStringLiteral("TFcgzw"));
    EXPECT_FALSE(buttons[0]->isEnabled()); // BitBtn1 新增: "1 " is not "1"
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled()); // BitBtn3 删除

    setOperator(QStringLiteral("无名"));
    ApplyOperationRights(form, QStringLiteral("TFcgzw"));
    for (QPushButton* b : buttons) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(exportButton->isEnabled()); // no flag guards the export
    EXPECT_TRUE(dialogs().messages().empty());
}

// A flag that is neither "1" nor "2": the two strict panel buttons refuse, the rest ask.
TEST_F(MainWindowTest, StrictPanelButtonsRefuseUnlessGranted)
{
    setFlag(QStringLiteral("yhsz6"), administrator(), QStringLiteral("sjbfhf"), QString());
    click(QStringLiteral("SpeedButton39"));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().lastMessage().text, Warning);

    dialogs().answer(
        MsgResult::No,
        QStringLiteral("“数据备份-恢复”之前必须关闭正在运行的主程序！确实要“数据备份-恢复”吗？"));
    click(QStringLiteral("SpeedButton40"));
    dialogs().answer(MsgResult::No);
    Fmain->runCommand(QStringLiteral("N10"));
    EXPECT_EQ(dialogs().messages().size(), 3u);
    EXPECT_FALSE(ProgramEnding());
    EXPECT_TRUE(shell().requests.empty());
}

// Yes at the backup question starts the tool and ends the program, even without the tool.
TEST_F(MainWindowTest, BackupQuestionYesStartsTheToolAndEnds)
{
    makeSavrel();
    dialogs().answer(MsgResult::Yes);
    Fmain->runCommand(QStringLiteral("N45"));
    EXPECT_TRUE(startedSavrel());
    EXPECT_TRUE(ProgramEnding());

    ResetProgramEndingForTests();
    QFile::remove(QDir(programFolder()).filePath(QStringLiteral("Savrel")));
    shell().requests.clear();
    dialogs().answer(MsgResult::Yes);
    click(QStringLiteral("SpeedButton40"));
    EXPECT_FALSE(startedSavrel());
    EXPECT_TRUE(ProgramEnding());
}

// The exit asks two questions: Cancel keeps the program; OK then Yes or No ends it.
TEST_F(MainWindowTest, ExitQuestions)
{
    makeSavrel();
    dialogs().answer(MsgResult::Cancel, QStringLiteral("确实要退出本系统吗？"));
    EXPECT_FALSE(Fmain->runCloseHook());
    EXPECT_EQ(dialogs().messages().size(), 1u);
    EXPECT_FALSE(ProgramEnding());

    dialogs().answer(MsgResult::Ok, QStringLiteral("确实要退出本系统吗？"));
    dialogs().answer(MsgResult::No, QStringLiteral("友情提醒：退出时需要备份数据吗？？？"));
    EXPECT_TRUE(Fmain->runCloseHook());
    EXPECT_TRUE(ProgramEnding());
    EXPECT_FALSE(startedSavrel());

    ResetProgramEndingForTests();
    dialogs().answer(MsgResult::Ok);
    dialogs().answer(MsgResult::Yes);
    EXPECT_TRUE(Fmain->runCloseHook());
    EXPECT_TRUE(startedSavrel());
    EXPECT_EQ(dialogs().messages().back().icon, MsgIcon::Question);
}

// A navigation button refused by its module flag leaves the panel; the menu still runs.
TEST_F(MainWindowTest, NavigationFollowsTheModuleFlag)
{
    click(QStringLiteral("SpeedButton52"));
    EXPECT_EQ(Fmain->visiblePanel(), QStringLiteral("ckgl"));
    setFlag(QStringLiteral("yhsz"), administrator(), QStringLiteral("jbgl"), QStringLiteral("2"));
    click(QStringLiteral("SpeedButton49"));
    EXPECT_EQ(Fmain->visiblePanel(), QStringLiteral("ckgl"));
    EXPECT_EQ(dialogs().lastMessage().text, Warning);
}

// The first showing: the sales panel follows the first row of yhsz3, then the login,
// then the operator goes into Edit1 and the status bar.
TEST_F(MainWindowTest, FirstShowingPanelRuleAndLogin)
{
    addRightsRows(QStringLiteral("赵六"), QStringLiteral("2"), QStringLiteral("z6"));
    dialogs().scriptForm(QStringLiteral("TFdl1"), [](Form&) {
        Fdl1->DBLookupComboBox1->chooseTextAsOperator(QStringLiteral("赵六"));
        Fdl1->Edit1->setText(QStringLiteral("z6"));
        Fdl1->SpeedButton1->click();
        return Fdl1->modalResult();
    });
    Fmain->Edit1->setText(QStringLiteral("Edit1"));
    Fmain->FirstShowing();
    // The first row (the administrator) grants xsgl, so the panel shows for 赵六 too.
    EXPECT_EQ(Fmain->visiblePanel(), QStringLiteral("xsgl"));
    EXPECT_EQ(Fmain->Edit1->text(), QStringLiteral("赵六"));
    EXPECT_EQ(CurrentOperatorName, QStringLiteral("赵六"));
    EXPECT_EQ(Fmain->StatusPanels[0]->text(), QStringLiteral("当前用户：赵六"));
    EXPECT_TRUE(dialogs().messages().empty());
    // ...but 赵六's own row refuses the sales navigation button.
    click(QStringLiteral("SpeedButton51"));
    EXPECT_EQ(dialogs().lastMessage().text, Warning);

    // A first row that denies the panel: the warning comes before the login, no panel.
    Fmain->showPanel(QString());
    dialogs().clearMessages();
    setFlag(QStringLiteral("yhsz3"), administrator(), QStringLiteral("xsgl"), QStringLiteral("2"));
    Fmain->FirstShowing();
    EXPECT_EQ(Fmain->visiblePanel(), QString());
    ASSERT_FALSE(dialogs().messages().empty());
    EXPECT_EQ(dialogs().messages().front().text, Warning);
    EXPECT_EQ(dialogs().shownForms().last(), QStringLiteral("TFdl1"));
}

// The clock shows the date and time in the fixed pattern.
TEST_F(MainWindowTest, ClockText)
{
    Fmain->Timer1Timer();
    const QString text = Fmain->StatusPanels[1]->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("现在时刻："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("年")) && text.contains(QStringLiteral("秒")));
    EXPECT_TRUE(text.contains(QStringLiteral("星期")));
}

// Commands without a rights flag run for everyone: the help opens the manual, a
// missing manual gets its warning, a missing calculator is ignored.
TEST_F(MainWindowTest, SmallCommands)
{
    setOperator(QStringLiteral("无名"));
    Fmain->runCommand(QStringLiteral("N48"));
    EXPECT_EQ(dialogs().lastMessage().text,
              QStringLiteral("本帮助文档必须运行于Offices系列WINDOWS平台！"));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("运行警告"));
    dialogs().clearMessages();
    Fmain->runCommand(QStringLiteral("N52"));
    EXPECT_TRUE(dialogs().messages().empty());
    shell().setResult(ShellAction::OpenAddress, false);
    Fmain->runCommand(QStringLiteral("N3"));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("Talvex友情提醒"));
    dialogs().queueModal([](Form&) { return int(mrOk); });
    Fmain->runCommand(QStringLiteral("N50"));
    EXPECT_EQ(dialogs().shownForms(), QStringList{QStringLiteral("TFgy")});
}

} // namespace
