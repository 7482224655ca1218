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
#include <QtGui/QAction>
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

QStringList* CapturedCriticals = nullptr;
void captureCritical(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg && CapturedCriticals) {
        *CapturedCriticals << message;
    }
}

// A command whose form does not exist is a fault of the program: it is logged and the
// operator is told, never passed over in silence.
TEST_F(MainWindowTest, MissingFormIsReported)
{
    const CommandRoute route{.control = QStringLiteral("N99"),
                             .caption = QStringLiteral("无"),
                             .kind = CommandKind::OpenForm,
                             .target = QStringLiteral("TFnone")};
    QStringList criticals;
    CapturedCriticals = &criticals;
    const QtMessageHandler previous = qInstallMessageHandler(captureCritical);
    Fmain->runCommand(route);
    qInstallMessageHandler(previous);
    CapturedCriticals = nullptr;
    ASSERT_EQ(criticals.size(), 1);
    EXPECT_TRUE(criticals.front().contains(QLatin1String("TFnone")));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().lastMessage().text.contains(QLatin1String("TFnone")));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("程序错误"));
    EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Error);
    EXPECT_TRUE(dialogs().shownForms().isEmpty());
}

// The caption of the form each menu item opens, and the menu item each panel button
// stands for.
struct MenuForm {
    const char* item;
    const char16_t* caption;
};
const MenuForm MenuForms[] = {
    {"N11", u"供应商资料"},
    {"N12", u"客户资料"},
    {"N27", u"职员资料"},
    {"N23", u"仓库资料"},
    {"N25", u"颜色资料"},
    {"N2", u"配置资料"},
    {"N28", u"品牌资料"},
    {"N26", u"商品资料"},
    {"N4", u"采购入库单"},
    {"N29", u"采购入库分析"},
    {"N30", u"采购入库汇总/排行"},
    {"N16", u"采购退换单"},
    {"N35", u"采购退换分析"},
    {"N31", u"销售出库单"},
    {"N32", u"销售出库分析"},
    {"N33", u"销售出库汇总/排行"},
    {"N34", u"销售退换单"},
    {"N17", u"销售退换分析"},
    {"N15", u"库存商品分析"},
    {"N20", u"仓库存货汇总/排行"},
    {"N44", u"仓库存货报警"},
    {"N1", u"串号跟踪（本模块只适用于手机和CDMA机）"},
    {"N5", u"存货调库单"},
    {"N42", u"存货调库分析"},
    {"N8", u"存货调价单"},
    {"N41", u"存货调价分析"},
    {"N37", u"供应商应付/应退/应返帐单管理"},
    {"N38", u"客户应收/应退帐单管理"},
    {"N39", u"职员工资支付单"},
    {"N18", u"系统用户设置"},
    {"N21", u"用户权限设置"},
    {"N22", u"系统基本信息设置"},
    {"N46", u"数据清空"},
    {"N50", u"关于本系统"},
};
const std::pair<const char*, const char*> PanelForms[] = {
    {"SpeedButton2", "N11"},  {"SpeedButton3", "N12"},  {"SpeedButton4", "N27"},
    {"SpeedButton6", "N23"},  {"SpeedButton5", "N26"},  {"SpeedButton7", "N25"},
    {"SpeedButton8", "N28"},  {"SpeedButton1", "N4"},   {"SpeedButton9", "N29"},
    {"SpeedButton10", "N30"}, {"SpeedButton11", "N16"}, {"SpeedButton12", "N35"},
    {"SpeedButton13", "N11"}, {"SpeedButton14", "N23"}, {"SpeedButton15", "N26"},
    {"SpeedButton16", "N27"}, {"SpeedButton17", "N31"}, {"SpeedButton18", "N32"},
    {"SpeedButton19", "N33"}, {"SpeedButton20", "N34"}, {"SpeedButton21", "N17"},
    {"SpeedButton22", "N12"}, {"SpeedButton23", "N23"}, {"SpeedButton24", "N26"},
    {"SpeedButton25", "N27"}, {"SpeedButton26", "N15"}, {"SpeedButton27", "N20"},
    {"SpeedButton28", "N44"}, {"SpeedButton32", "N5"},  {"SpeedButton31", "N42"},
    {"SpeedButton30", "N8"},  {"SpeedButton29", "N41"}, {"SpeedButton33", "N37"},
    {"SpeedButton34", "N37"}, {"SpeedButton35", "N38"}, {"SpeedButton36", "N38"},
    {"SpeedButton37", "N39"}, {"SpeedButton38", "N18"}, {"SpeedButton48", "N22"},
    {"SpeedButton46", "N21"}, {"SpeedButton41", "N46"}, {"SpeedButton43", "N50"},
};

// Every menu item and panel button that opens a form, clicked by four operators: one
// granted every flag, one denied every flag, one without rights rows, and one whose
// flags are empty (neither "1" nor "2"). A granted command shows its form modally and
// nothing else; a refused one warns and opens nothing. Commands without a flag open
// for everyone; SpeedButton38 refuses unless its flag is "1".
TEST_F(MainWindowTest, EveryFormCommandOpensItsFormOrRefuses)
{
    addRightsRows(QStringLiteral("禁止"), QStringLiteral("2"));
    addRightsRows(QStringLiteral("空白"), QString());
    std::vector<std::pair<QString, QString>> commands; // control, caption of its form
    for (const MenuForm& item : MenuForms) {
        commands.emplace_back(QString::fromLatin1(item.item), QString::fromUtf16(item.caption));
    }
    for (const auto& [button, item] : PanelForms) {
        for (const MenuForm& menu : MenuForms) {
            if (qstrcmp(menu.item, item) == 0) {
                commands.emplace_back(QString::fromLatin1(button),
                                      QString::fromUtf16(menu.caption));
            }
        }
    }
    // The table above holds every form command of the window, no more.
    QStringList routed;
    const auto collect = [&](const std::vector<CommandRoute>& routes) {
        for (const CommandRoute& route : routes) {
            if (route.kind == CommandKind::OpenForm || route.kind == CommandKind::About) {
                routed << route.control;
            }
        }
    };
    for (const CommandMenu& menu : CommandMenus()) {
        collect(menu.items);
    }
    for (const CommandPanel& panel : CommandPanels()) {
        collect(panel.buttons);
    }
    QStringList tabled;
    for (const auto& [control, caption] : commands) {
        tabled << control;
    }
    routed.sort();
    tabled.sort();
    ASSERT_EQ(tabled, routed);

    for (const auto& [control, caption] : commands) {
        const CommandRoute* route = FindCommandRoute(control);
        ASSERT_NE(route, nullptr);
        const bool flagged = !route->table.isEmpty();
        const bool strict = route->test == RightTest::RefuseUnlessGranted;
        const struct {
            QString user;
            bool opens;
        } operators[] = {{administrator(), true},
                         {QStringLiteral("禁止"), !flagged},
                         {QStringLiteral("无名"), !flagged},
                         {QStringLiteral("空白"), !strict}};
        for (const auto& [user, opens] : operators) {
            SCOPED_TRACE(control.toStdString() + " " + user.toStdString());
            setOperator(user);
            dialogs().clearMessages();
            const auto before = dialogs().modalShows().size();
            QString shownCaption;
            if (opens) {
                dialogs().queueModal([&shownCaption](Form& form) {
                    shownCaption = form.windowTitle();
                    return int(mrOk);
                });
            }
            if (auto* action = qobject_cast<QAction*>(Fmain->control(control))) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
            } else {
                click(control);
            }
            const auto& shows = dialogs().modalShows();
            if (opens) {
                ASSERT_EQ(shows.size(), before + 1);
                EXPECT_EQ(shows.back().className, route->target);
                EXPECT_EQ(shownCaption, caption);
                EXPECT_TRUE(dialogs().messages().empty())
                    << dialogs().lastMessage().text.toStdString();
            } else {
                EXPECT_EQ(shows.size(), before);
                ASSERT_EQ(dialogs().messages().size(), 1u);
                EXPECT_EQ(dialogs().lastMessage().text, Warning);
                EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("友情提醒"));
                EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
            }
        }
    }
}

} // namespace
