#include "TestForms.h"

#include "data/DataError.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace
{

FileRequest titled(const QString& title)
{
    FileRequest request;
    request.title = title;
    return request;
}

struct DialogsTest : ::testing::Test {
    ScriptedDialogHost host;
};

// The plain message box is captioned with the application title and needs no answer.
TEST_F(DialogsTest, PlainMessageUsesApplicationTitle)
{
    setApplicationTitle(QStringLiteral("进销存"));
    ShowMessage(QStringLiteral("搜索完毕！"));
    ASSERT_EQ(host.messages().size(), 1u);
    const auto m = host.lastMessage();
    EXPECT_EQ(m.text, QStringLiteral("搜索完毕！"));
    EXPECT_EQ(m.caption, QStringLiteral("进销存"));
    EXPECT_EQ(m.icon, MsgIcon::None);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_TRUE(host.unmet().isEmpty());
}

// Questions take the queued answers in order, checked against the expected text and caption.
TEST_F(DialogsTest, QuestionsTakeQueuedAnswers)
{
    host.answer(MsgResult::Yes, QStringLiteral("确实要删除该用户吗？"), QStringLiteral("删除提示"));
    host.answer(MsgResult::Cancel);
    EXPECT_EQ(MessageBox(QStringLiteral("确实要删除该用户吗？"), QStringLiteral("删除提示"),
                         MsgIcon::Question, MsgButtons::YesNo),
              MsgResult::Yes);
    // An OK-only message in between leaves the queue alone.
    EXPECT_EQ(
        MessageBox(QStringLiteral("删除成功！"), QStringLiteral("提示"), MsgIcon::Information),
        MsgResult::Ok);
    EXPECT_EQ(MessageBox(QStringLiteral("确实要退出本系统吗？"), QString(), MsgIcon::Question,
                         MsgButtons::OkCancel),
              MsgResult::Cancel);
    ASSERT_EQ(host.messages().size(), 3u);
    EXPECT_EQ(host.messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(host.messages()[0].answer, MsgResult::Yes);
    EXPECT_TRUE(host.messages()[0].queued);
    EXPECT_FALSE(host.messages()[1].queued);
    EXPECT_EQ(host.messageTexts(),
              (QStringList{QStringLiteral("确实要删除该用户吗？"), QStringLiteral("删除成功！"),
                           QStringLiteral("确实要退出本系统吗？")}));
    EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
}

// A question that cannot be answered as scripted gets the safest answer and is a problem.
TEST_F(DialogsTest, UnansweredQuestionsAreSafeAndReported)
{
    struct Case {
        MsgButtons buttons;
        MsgResult safest;
    };
    for (const Case c :
         {Case{MsgButtons::YesNo, MsgResult::No}, Case{MsgButtons::OkCancel, MsgResult::Cancel},
          Case{MsgButtons::YesNoCancel, MsgResult::Cancel},
          Case{MsgButtons::RetryCancel, MsgResult::Cancel}}) {
        host.clearProblems();
        EXPECT_EQ(
            MessageBox(QStringLiteral("问"), QStringLiteral("题"), MsgIcon::Question, c.buttons),
            c.safest);
        EXPECT_EQ(host.problems().size(), 1);
    }

    // Waiting for another text: the answer stays queued for the right question.
    host.clearProblems();
    host.answer(MsgResult::Yes, QStringLiteral("确实要删除该采购明细吗？"));
    EXPECT_EQ(MessageBox(QStringLiteral("确实要删除该用户吗？"), QString(), MsgIcon::Question,
                         MsgButtons::YesNo),
              MsgResult::No);
    EXPECT_EQ(host.problems().size(), 1);
    EXPECT_EQ(host.pendingAnswers(), 1);
    EXPECT_EQ(MessageBox(QStringLiteral("确实要删除该采购明细吗？"), QString(), MsgIcon::Question,
                         MsgButtons::YesNo),
              MsgResult::Yes);

    // An answer that is not one of the buttons offered.
    host.clearProblems();
    host.answer(MsgResult::Yes);
    EXPECT_EQ(
        MessageBox(QStringLiteral("确定？"), QString(), MsgIcon::Question, MsgButtons::OkCancel),
        MsgResult::Cancel);
    EXPECT_EQ(host.problems().size(), 1);

    // Left-over answers are unmet.
    host.clearProblems();
    host.answer(MsgResult::Ok, QStringLiteral("never asked"));
    EXPECT_EQ(host.unmet().size(), 1);
    EXPECT_TRUE(host.problems().isEmpty());
}

// A script drives the form shown modally; its result is the modal result, and FormShow and
// FormClose run once per showing.
TEST_F(DialogsTest, ModalShowRunsScriptAndHooksOncePerShowing)
{
    TFcount form;
    form.setObjectName(QStringLiteral("Fcount"));
    int seenShows = -1;
    host.scriptForm(&form, [&](Form& f) {
        EXPECT_EQ(&f, &form);
        EXPECT_TRUE(f.isVisible());
        seenShows = form.shows;
        return int(mrOk);
    });
    EXPECT_EQ(ShowModal(form), mrOk);
    EXPECT_EQ(seenShows, 1);
    EXPECT_EQ(form.closes, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.modalResult(), mrOk);

    EXPECT_EQ(ShowModal(form), mrOk);
    EXPECT_EQ(form.shows, 2);
    EXPECT_EQ(form.closes, 2);
    ASSERT_EQ(host.modalShows().size(), 2u);
    EXPECT_EQ(host.modalShows()[0].className, QStringLiteral("TFcount"));
    EXPECT_EQ(host.modalShows()[0].objectName, QStringLiteral("Fcount"));
    EXPECT_TRUE(host.unmet().isEmpty());
}

// A script that leaves the form open closes it as the close box does; one that sets the
// modal result itself closes it there; without a script the show is a problem.
TEST_F(DialogsTest, ModalShowEndings)
{
    TFcount form;
    host.queueModal([](Form&) { return int(mrNone); });
    EXPECT_EQ(ShowModal(form), mrCancel);
    EXPECT_EQ(form.closes, 1);

    host.queueModal([&](Form& f) {
        f.setModalResult(mrYes);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(form.closes, 2);
        return int(mrNo); // the form is closed already: its own result stands
    });
    EXPECT_EQ(ShowModal(form), mrYes);
    EXPECT_EQ(form.closes, 2);

    EXPECT_EQ(ShowModal(form), mrCancel);
    EXPECT_EQ(form.shows, 3);
    EXPECT_EQ(form.closes, 3);
    EXPECT_EQ(host.problems().size(), 1);
    EXPECT_FALSE(host.modalShows().back().scripted);
}

// Scripts are found by the queue first, then by the form, its object name, its class name.
TEST_F(DialogsTest, ScriptLookupOrder)
{
    TFcount a;
    a.setObjectName(QStringLiteral("Fa"));
    TFcount b;
    b.setObjectName(QStringLiteral("Fb"));
    TFcount c;
    host.scriptForm(QStringLiteral("TFcount"), [](Form&) { return 10; });
    host.scriptForm(QStringLiteral("Fb"), [](Form&) { return 20; });
    host.scriptForm(&a, [](Form&) { return 30; });
    EXPECT_EQ(ShowModal(a), 30);
    EXPECT_EQ(ShowModal(b), 20);
    EXPECT_EQ(ShowModal(c), 10);
    host.queueModal([](Form&) { return 40; });
    EXPECT_EQ(ShowModal(a), 40);
    EXPECT_EQ(ShowModal(a), 30);
    EXPECT_TRUE(host.unmet().isEmpty());
}

// A scripted form may click a button that shows another form modally; both get their
// scripts and hooks in the right order, and the outer form keeps working afterwards.
TEST_F(DialogsTest, NestedModalShow)
{
    QStringList log;
    TFline outer;
    outer.setObjectName(QStringLiteral("outer"));
    outer.log = &log;
    TFcount inner;
    inner.setObjectName(QStringLiteral("inner"));
    inner.log = &log;
    QObject::connect(outer.BitBtn1, &QAbstractButton::clicked, &outer,
                     [&] { log << QStringLiteral("inner result %1").arg(ShowModal(inner)); });

    host.scriptForm(&inner, [&](Form&) {
        EXPECT_EQ(host.modalStack().size(), 2u);
        log << QStringLiteral("inner script");
        return int(mrOk);
    });
    host.scriptForm(&outer, [&](Form&) {
        EXPECT_TRUE(Operator::type(outer.Edit1, QStringLiteral("A1")));
        EXPECT_TRUE(Operator::click(outer.BitBtn1));
        // Back in the outer form: the operator goes on typing there.
        EXPECT_TRUE(Operator::type(outer.Edit4, QStringLiteral("备注")));
        EXPECT_TRUE(outer.Edit4->hasFocus());
        return int(mrOk);
    });
    EXPECT_EQ(ShowModal(outer), mrOk);
    EXPECT_EQ(log, (QStringList{QStringLiteral("show outer"), QStringLiteral("show inner"),
                                QStringLiteral("inner script"), QStringLiteral("close inner"),
                                QStringLiteral("inner result 1"), QStringLiteral("close outer")}));
    EXPECT_EQ(outer.Edit4->text(), QStringLiteral("备注"));
    EXPECT_EQ(host.shownForms(),
              (QStringList{QStringLiteral("TFline"), QStringLiteral("TFcount")}));
    EXPECT_TRUE(host.modalStack().empty());
    EXPECT_TRUE(host.unmet().isEmpty());
}

// Every way of closing runs FormClose once; FormCloseQuery can refuse each of them.
TEST_F(DialogsTest, EveryWayOfClosingRunsTheCloseHook)
{
    struct Case {
        const char* way;
        std::function<void(TFline&)> close;
        int result;
    };
    const std::vector<Case> cases = {
        {"modal result", [](TFline& f) { f.setModalResult(mrOk); }, mrOk},
        {"close()", [](TFline& f) { f.close(); }, mrCancel},
        {"close box", [](TFline& f) { Operator::closeBox(f); }, mrCancel},
        {"Esc on the cancel button", [](TFline& f) { Operator::pressEsc(f); }, mrCancel},
        {"cancel button", [](TFline& f) { Operator::click(f.BitBtn2); }, mrCancel},
        {"reject()", [](TFline& f) { f.reject(); }, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        TFline form;
        form.refuseClose = true;
        host.queueModal([&](Form&) {
            c.close(form);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.modalResult(), mrNone);
            EXPECT_EQ(form.closes, 0);
            form.refuseClose = false;
            c.close(form);
            EXPECT_FALSE(form.isVisible());
            return int(mrNone);
        });
        EXPECT_EQ(ShowModal(form), c.result);
        EXPECT_EQ(form.closes, 1);
    }
    EXPECT_TRUE(host.unmet().isEmpty());
}

// A form shown plainly (the main window) runs FormShow on each showing and FormClose on
// each close, as a modal one does.
TEST_F(DialogsTest, PlainShowRunsTheHooks)
{
    TFcount form;
    form.show();
    form.show();
    EXPECT_EQ(form.shows, 1);
    EXPECT_TRUE(form.showing());
    EXPECT_TRUE(Operator::closeBox(form));
    EXPECT_EQ(form.closes, 1);
    EXPECT_FALSE(form.showing());
    form.show();
    EXPECT_EQ(form.shows, 2);
    form.refuseClose = true;
    EXPECT_FALSE(Operator::closeBox(form));
    EXPECT_EQ(form.closes, 1);
    form.refuseClose = false;
    form.close();
    EXPECT_EQ(form.closes, 2);
}

// With key preview the form sees keys before its controls and may use them up.
TEST_F(DialogsTest, KeyPreviewSeesKeysFirst)
{
    TFkeys form;
    form.setKeyPreview(true);
    host.queueModal([&](Form&) {
        EXPECT_TRUE(Operator::pressEnter(form.Edit3));
        EXPECT_TRUE(form.Edit3->hasFocus()); // the edit never saw the Enter
        EXPECT_TRUE(Operator::pressEsc(form));
        EXPECT_TRUE(form.isVisible()); // nor the cancel button the Esc
        EXPECT_TRUE(Operator::type(form.Edit3, QStringLiteral("12")));
        EXPECT_EQ(form.Edit3->text(), QStringLiteral("12"));
        return int(mrOk);
    });
    EXPECT_EQ(ShowModal(form), mrOk);
    EXPECT_EQ(form.keys, (QStringList{QStringLiteral("enter"), QStringLiteral("esc")}));
}

// Esc closes a form only where the form says so.
TEST_F(DialogsTest, EscClosesOnlyWhereTheFormSaysSo)
{
    TFcount plain;
    host.queueModal([&](Form& f) {
        Operator::pressEsc(f);
        EXPECT_TRUE(f.isVisible());
        f.setEscCloses(true);
        Operator::pressEsc(f);
        EXPECT_FALSE(f.isVisible());
        return int(mrNone);
    });
    EXPECT_EQ(ShowModal(plain), mrCancel);
    EXPECT_EQ(plain.closes, 1);
}

// A form that refuses to close after its script is a problem, and is hidden all the same.
TEST_F(DialogsTest, FormThatWillNotCloseIsReported)
{
    TFcount form;
    form.refuseClose = true;
    host.queueModal([](Form&) { return int(mrNone); });
    ShowModal(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(host.problems().size(), 1);
    EXPECT_EQ(form.closes, 0);
}

// File choosers take their answers in order; an unanswered one is cancelled and reported.
TEST_F(DialogsTest, FileChoosers)
{
    host.answerSaveFile(QStringLiteral("/tmp/a.xlsx"));
    host.answerOpenFile(QStringLiteral("/tmp/b.bck"));
    const FileRequest save{
        QStringLiteral("保存"), QStringLiteral("Excel (*.xlsx)"), {}, QStringLiteral("xlsx")};
    EXPECT_EQ(ChooseSaveFile(save), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(ChooseOpenFile(titled(QStringLiteral("打开"))), QStringLiteral("/tmp/b.bck"));
    EXPECT_EQ(ChooseOpenFile(titled(QStringLiteral("打开"))), QString());
    ASSERT_EQ(host.fileRequests().size(), 3u);
    EXPECT_EQ(host.fileRequests()[0].defaultSuffix, QStringLiteral("xlsx"));
    EXPECT_EQ(host.problems().size(), 1);
}

// A file dialog shows each filter's label once: a label and pattern given apart show
// the label alone and filter on the pattern; Qt's own form shows as it stands.
TEST(RealFileDialog, FiltersShowTheirLabelOnce)
{
    struct Case {
        QString filter;
        QStringList shown;
        QStringList given; // what the dialog filters on
    };
    const Case cases[] = {
        {QStringLiteral("Talvex手机销售管理系统备份文件（*.bck）|*.bck"),
         {QStringLiteral("Talvex手机销售管理系统备份文件（*.bck）")},
         {QStringLiteral("Talvex手机销售管理系统备份文件（*.bck） (*.bck)")}},
        {QStringLiteral("备份文件|*.bck;*.002|全部文件|*.*"),
         {QStringLiteral("备份文件"), QStringLiteral("全部文件")},
         {QStringLiteral("备份文件 (*.bck *.002)"), QStringLiteral("全部文件 (*.*)")}},
        {QStringLiteral("Microsoft Excel 文件(*.xlsx)"),
         {QStringLiteral("Microsoft Excel 文件(*.xlsx)")},
         {QStringLiteral("Microsoft Excel 文件(*.xlsx)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        PrepareFileDialog(dialog, FileRequest{QStringLiteral("恢复数据库文件"), c.filter, {}, {}});
        const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i) {
            shown << types->itemText(i);
        }
        EXPECT_EQ(shown.join(u'/').toStdString(), c.shown.join(u'/').toStdString());
        EXPECT_EQ(dialog.nameFilters().join(u'/').toStdString(), c.given.join(u'/').toStdString());
    }
}

// The host goes back to the one before it when the test's host ends.
TEST(DialogHostTest, ScriptedHostRestoresThePreviousOne)
{
    DialogHost* before = &dialogHost();
    {
        ScriptedDialogHost outer;
        {
            ScriptedDialogHost inner;
            EXPECT_EQ(&dialogHost(), &inner);
        }
        EXPECT_EQ(&dialogHost(), &outer);
    }
    EXPECT_EQ(&dialogHost(), before);
}

QStringList* g_warnings = nullptr;
void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && g_warnings) {
        *g_warnings << message;
    }
}

// On the offscreen platform the real host refuses to block: it warns and answers safely.
TEST(DialogHostTest, RealHostNeverBlocksHeadless)
{
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    QtDialogHost real;
    const MsgResult answer = real.message(MessageRequest{
        QStringLiteral("确实要删除吗？"), QString(), MsgIcon::Question, MsgButtons::YesNo});
    TFcount form;
    const int result = real.showModal(form);
    const QString path = real.saveFileName(titled(QStringLiteral("保存")));
    qInstallMessageHandler(previous);
    g_warnings = nullptr;

    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(warnings.size(), 3);
    EXPECT_EQ(form.shows, 0);
}

// A notice wants no answer: it stands over the active window's controls with its words,
// the focus stays where it was, a later notice takes its place, and the window's next key
// that types goes on to the focused edit and ends it (a lone Shift does not); its 确定 and
// the window's hiding end it too.
TEST(DialogHostTest, NoticeStandsWithoutTakingTheKeyboard)
{
    QWidget window;
    auto* code = new Edit(&window);
    window.resize(400, 300);
    window.show();
    Operator::activate(&window);
    code->setFocus();
    QtDialogHost real;
    const auto notice = [&](const char16_t* text) {
        real.notice(MessageRequest{QString::fromUtf16(text), QStringLiteral("提示")});
        return NoticeShownIn(&window);
    };
    const auto words = [](const QWidget* shown) {
        return shown->findChild<QLabel*>(QStringLiteral("NoticeText"))->text();
    };
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(code, &down);
    };

    ASSERT_NE(notice(u"本次明细增加成功！"), nullptr);
    QWidget* shown = notice(u"明细单个录入成功！");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(words(shown), QStringLiteral("明细单个录入成功！"));
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_TRUE(window.rect().contains(shown->geometry()));
    press(Qt::Key_Shift, Qt::ShiftModifier, QString());
    EXPECT_EQ(NoticeShownIn(&window), shown);
    press(Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
    EXPECT_EQ(NoticeShownIn(&window), nullptr);
    EXPECT_EQ(code->text(), QStringLiteral("8"));

    shown = notice(u"本次明细增加成功！");
    ASSERT_NE(shown, nullptr);
    shown->findChild<QPushButton*>()->click();
    EXPECT_EQ(NoticeShownIn(&window), nullptr);
    ASSERT_NE(notice(u"本次明细增加成功！"), nullptr);
    window.hide();
    EXPECT_EQ(NoticeShownIn(&window), nullptr);
}

// A test host records a notice as a message and tells the notices apart.
TEST(DialogHostTest, ScriptedHostRecordsNotices)
{
    ScriptedDialogHost host;
    ShowNotice(QStringLiteral("本次明细增加成功！"));
    ShowMessage(QStringLiteral("搜索完毕！"));
    EXPECT_EQ(host.messageTexts(),
              (QStringList{QStringLiteral("本次明细增加成功！"), QStringLiteral("搜索完毕！")}));
    EXPECT_EQ(host.noticeTexts(), QStringList{QStringLiteral("本次明细增加成功！")});
    EXPECT_TRUE(host.problems().isEmpty());
}

} // namespace

namespace
{

// A handler that throws, as one reading an amount beyond the range did.
class ThrowingObject final : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            throw NumberRangeError(QStringLiteral("金额超出可保存的范围"));
        }
        return QObject::event(e);
    }
};

// An exception that reaches the event loop is shown as an error message and the program
// goes on (it used to end the program with the operator's work).
TEST_F(DialogsTest, ExceptionReachingTheEventLoopIsShownNotFatal)
{
    ThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.lastMessage().text, QStringLiteral("操作未能完成：金额超出可保存的范围"));
    EXPECT_EQ(host.lastMessage().icon, MsgIcon::Error);
}

} // namespace

// The real host's message box: only a close button in its title bar, and as wide as its
// caption needs, however short its text.
TEST(RealMessageBox, CloseButtonOnlyAndWideAsItsCaption)
{
    const QString caption = QStringLiteral("Talvex进销存管理软件 - 系统提示");
    MessageBoxShown shown({QStringLiteral("好"), caption, MsgIcon::Information, MsgButtons::YesNo},
                          nullptr);
    QMessageBox& box = *shown.box;
    box.show();
    QApplication::processEvents();
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_GE(box.width(), MessageBoxShown::CaptionWidth(caption));
    ASSERT_EQ(shown.buttons.size(), 2u);
    EXPECT_EQ(shown.buttons[0].first->text(), QStringLiteral("是"));
    shown.buttons[1].first->click();
    EXPECT_EQ(shown.answer(), MsgResult::No);
}
