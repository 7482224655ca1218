/*
 * Drives the program from its main window: a clerk logs in through the login form, runs commands
 * by control name, and works in the document lists, editors and line forms they open. Every form
 * here opens modally, so the steps for each form are queued with next() before the click that
 * opens it. A step that opens a further form queues that form's steps first, which gives the
 * nested next() calls. SetUp gives the clerk rights rows, and TearDown fails any test after which
 * the dialog harness recorded problems. The tests cover the operator fields and stored operator,
 * the list after an editor closes, administrator-only actions, and the purchase-price right.
 */
#include "PurchaseTestKit.h"

#include "accounts/Unitygmx1.h"
#include "accounts/Unitygzw.h"
#include "accounts/Unittjygz.h"
#include "core/CommandRoutes.h"
#include "core/FormRegistry.h"
#include "core/OperatorFields.h"
#include "core/Unitdl1.h"
#include "core/Unitdm1.h"
#include "core/Unitqoru.h"
#include "documents/DocumentEditor.h"
#include "documents/DocumentList.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Ucgtmx.h"
#include "purchase/Unitcgtk1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitthmx1.h"
#include "purchase/Unittjcgtk1.h"
#include "purchase/Unittjcgz1.h"
#include "sales/Unitthmx2.h"
#include "sales/Unittjxst1.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxtmx1.h"
#include "sales/Unitxsfx1.h"
#include "sales/Unitxsmx1.h"
#include "sales/Unitxszw.h"
#include "stock/Unitckgl1.h"
#include "stock/Unitjtmx1.h"
#include "stock/Unitjtzw.h"
#include "stock/Unittjjtz1.h"
#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"
#include "stock/Unitwxzw.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <functional>

namespace
{

// The clerk's login name and password. SetUp writes them into the rights rows, and logIn uses
// them.
const QString Clerk = QStringLiteral("赵六");
const QString ClerkPassword = QStringLiteral("z6");

// The whole program driven from its main window: the operator logs in through the
// login form, opens a command, and works in the forms it leads to.
class MainWindowFlow : public PurchaseTest
{
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        addRightsRows(Clerk, QStringLiteral("1"), ClerkPassword);
    }
    void TearDown() override
    {
        // Checked before the base teardown, so problems from any form a test opened still fail
        // that test.
        EXPECT_TRUE(dialogs().problems().isEmpty())
            << dialogs().problems().join(u'\n').toStdString();
        PurchaseTest::TearDown();
    }

    // The first showing of the main window with the login form answered.
    void logIn(const QString& user, const QString& password)
    {
        // Reset because a test may log in more than once, and each login should start from zero
        // attempts.
        Fdl1->LoginAttemptCount = 0;
        // Queued before FirstShowing, which shows the login form. The callback picks the user,
        // types the password and clicks the button, then returns the login form's own modalResult
        // so that form decides the outcome.
        dialogs().queueModal([user, password](Form&) {
            Fdl1->DBLookupComboBox1->chooseTextAsOperator(user);
            Fdl1->Edit1->setText(password);
            Fdl1->SpeedButton1->click();
            return Fdl1->modalResult();
        });
        // Seeded with a placeholder, so the assertion below shows that the login wrote the user
        // name here.
        Fmain->Edit1->setText(QStringLiteral("Edit1"));
        Fmain->FirstShowing();
        ASSERT_EQ(Fmain->Edit1->text(), user);
        // Cleared so that later lastText() calls read only messages raised by the test's own
        // steps.
        dialogs().clearMessages();
    }

    void next(const std::function<void()>& steps)
    {
        // Returning mrNone leaves the form's outcome to the controls the steps click.
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }
    // Runs a main window command whose form `steps` then drive.
    void command(const QString& control, const std::function<void()>& steps)
    {
        // The steps are queued before runCommand because the command's form is modal.
        next(steps);
        Fmain->runCommand(control);
    }
    // A document list opened from the main window, its 新增 clicked, `steps` in the editor.
    void newDocument(const QString& control, const std::function<void()>& steps)
    {
        command(control, [this, steps] {
            // Only the document list should be open at this point.
            ASSERT_EQ(dialogs().modalStack().size(), 1u);
            auto* add = dialogs().modalStack().back()->findChild<QAbstractButton*>(
                QStringLiteral("BitBtn1"));
            ASSERT_NE(add, nullptr);
            // The editor that 新增 opens is a second modal, so its steps are queued before the
            // click.
            next(steps);
            ASSERT_TRUE(Operator::click(add));
        });
    }

    QString lastText() { return dialogs().lastMessage().text; }
    static QString number(const char* prefix)
    {
        // The same prefill the editors use, plus "1": the day's first number for the prefix, which
        // the tests compare against stored dh values.
        return DocumentNumber::Prefill(QString::fromLatin1(prefix), QDate::currentDate()) +
               QStringLiteral("1");
    }
    // Goods as a receipt brought them into 一号库 from supplier 甲.
    void inStock(const QString& code, double quantity)
    {
        // A receipt of the given quantity at 40.00 apiece, which sets up stock that later sales,
        // returns, transfers and revaluations can draw on.
        receive(accessory(code, QStringLiteral("CGRK20240501-1"), quantity, yuan(40)),
                header(QStringLiteral("甲"), QStringLiteral("一号库")));
        // Reopened so the datasets the forms read include the rows just written.
        reopenAll();
    }
    void masters()
    {
        supplier(QStringLiteral("甲"));
        customer(QStringLiteral("甲"));
        warehouse(QStringLiteral("一号库"));
        warehouse(QStringLiteral("二号库"));
        staff(QStringLiteral("张三"));
        product(QStringLiteral("配件"), QStringLiteral("诺基亚"), QStringLiteral("BL-5C"),
                yuan(40));
    }

    // Inside the sales editor: the header, then 增加明细 with `steps` in the line form.
    void salesLine(const std::function<void()>& steps)
    {
        // Fills the sales header with customer, warehouse, handler and the day's number before
        // lines are added.
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox1, QStringLiteral("甲")));
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox3, QStringLiteral("张三")));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit1, number("XSCK")));
        // The line form's steps are queued first, then BitBtn5 opens the line form.
        next(steps);
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
    }
    // One document of each kind: the command of its list, its header table, its number's
    // prefix and the steps in its editor that commit it.
    struct NewKind {
        const char* command;
        const char* table;
        const char* prefix;
        std::function<void()> steps;
    };
    // The goods, staff and lines the steps of everyKind() use, and the login.
    void readyForEveryKind()
    {
        masters();
        insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), QStringLiteral("李四")},
                                        {QStringLiteral("jbgz"), qlonglong(10000000)}});
        // Each kind draws on its own code, so no kind uses up the stock of another.
        inStock(QStringLiteral("P2"), 10); // sold
        inStock(QStringLiteral("P3"), 10); // returned to the supplier
        inStock(QStringLiteral("P4"), 10); // transferred
        inStock(QStringLiteral("P5"), 10); // revalued
        // A pending line under today's receipt number (je 800000 = sl 2 × dj 400000), which the
        // receipt editor commits as its line.
        db().execute(
            QStringLiteral("INSERT INTO cgzwc (dh, gg, sl, dj, je, dw, lb, pp, ys, zk, ch, bj, "
                           "pz, bz) VALUES (?, 'BL-5C', 2, 400000, 800000, '块', '配件', "
                           "'诺基亚', '无', 100, 'P1', 'dz', '无', '')"),
            {number("CGRK")});
        reopenAll();
        // The login comes last, after every reopen, so the operator fields it fills are not
        // followed by further data changes.
        logIn(Clerk, ClerkPassword);
    }
    std::vector<NewKind> everyKind()
    {
        // ASSERT inside the lambda returns only from the lambda; the failure is still recorded for
        // the test.
        const auto commit = [this](QAbstractButton* button) {
            ASSERT_TRUE(Operator::click(button));
            ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
        };
        // The order matters: the sales return looks for P2 among sales records, so the sales entry
        // must run before it.
        return {
            {"N4", "cgzwz", "CGRK",
             [this, commit] {
                 ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox1, QStringLiteral("甲")));
                 ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox2, QStringLiteral("一号库")));
                 ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox3, QStringLiteral("张三")));
                 ASSERT_TRUE(Operator::type(Ftjcgz->Edit1, number("CGRK")));
                 // Recomputes the header money from the pending line before the settlement is
                 // chosen.
                 Ftjcgz->RecomputeMoney();
                 ASSERT_TRUE(Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("付讫")));
                 commit(Ftjcgz->BitBtn2);
             }},
            {"N16", "cgtkz", "CGTK",
             [this, commit] {
                 ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox1, QStringLiteral("甲")));
                 ASSERT_TRUE(
                     Operator::choose(Ftjcgtk1->DBLookupComboBox2, QStringLiteral("一号库")));
                 ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox3, QStringLiteral("张三")));
                 ASSERT_TRUE(Operator::type(Ftjcgtk1->Edit1, number("CGTK")));
                 // The outer step runs in the return's line form. Its click on Edit1 opens the
                 // stock picker, where the inner step, queued first, runs.
                 next([&] {
                     next([&] {
                         const int c = DM1->AQkcfx1->fieldIndex(QStringLiteral("ch"));
                         // The scan finds the picker row whose ch is P3, since the row order of
                         // the dataset is not fixed here.
                         int row = 0;
                         while (row < DM1->AQkcfx1->recordCount() &&
                                DM1->AQkcfx1->text(row, c) != QLatin1String("P3")) {
                             ++row;
                         }
                         ASSERT_TRUE(Operator::doubleClickRow(Fthmx1->DBGrid1, row));
                     });
                     ASSERT_TRUE(Operator::click(Fcgtmx->Edit1));
                     ASSERT_TRUE(Operator::type(Fcgtmx->Edit3, QStringLiteral("1")));
                     ASSERT_TRUE(Operator::click(Fcgtmx->BitBtn1));
                 });
                 ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn5));
                 commit(Ftjcgtk1->BitBtn2);
             }},
            {"N31", "xszwz", "XSCK",
             [this, commit] {
                 salesLine([&] {
                     ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P2")));
                     ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QStringLiteral("1")));
                     ASSERT_TRUE(Operator::type(Fxsmx1->Edit4, QStringLiteral("60")));
                     ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn1));
                 });
                 ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("收讫")));
                 commit(Ftjxsz->BitBtn2);
             }},
            {"N34", "xstkz", "XSTK",
             [this, commit] {
                 ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox1, QStringLiteral("甲")));
                 ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox2, QStringLiteral("一号库")));
                 ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox3, QStringLiteral("张三")));
                 ASSERT_TRUE(Operator::type(Ftjxst->Edit1, number("XSTK")));
                 // Same nesting as the purchase return, but the picker reads the sales records,
                 // where P2 appears after the sales entry committed it.
                 next([&] {
                     next([&] {
                         const int c = DM1->AQxsfx1->fieldIndex(QStringLiteral("ch"));
                         int row = 0;
                         while (row < DM1->AQxsfx1->recordCount() &&
                                DM1->AQxsfx1->text(row, c) != QLatin1String("P2")) {
                             ++row;
                         }
                         ASSERT_TRUE(Operator::doubleClickRow(Fthmx2->DBGrid1, row));
                     });
                     ASSERT_TRUE(Operator::click(Fxtmx1->Edit1));
                     ASSERT_TRUE(Operator::type(Fxtmx1->Edit3, QStringLiteral("1")));
                     ASSERT_TRUE(Operator::click(Fxtmx1->BitBtn1));
                 });
                 ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
                 commit(Ftjxst->BitBtn2);
             }},
            {"N39", "ygzwz", "ZYGZ",
             [this, commit] {
                 ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number("ZYGZ")));
                 ASSERT_TRUE(Operator::choose(Ftjygz->DBLookupComboBox1, QStringLiteral("张三")));
                 // The payroll line form is left through BitBtn2 without entering anything, which
                 // gives a payroll of 0.
                 next([&] { ASSERT_TRUE(Operator::click(Fygmx1->BitBtn2)); });
                 ASSERT_TRUE(Operator::click(Ftjygz->BitBtn5));
                 commit(Ftjygz->BitBtn2);
             }},
            {"N8", "wxzwz", "CHTJ",
             [this, commit] {
                 ASSERT_TRUE(Operator::choose(Ftjwxz->DBLookupComboBox1, QStringLiteral("甲")));
                 ASSERT_TRUE(Operator::choose(Ftjwxz->DBLookupComboBox2, QStringLiteral("张三")));
                 ASSERT_TRUE(Operator::type(Ftjwxz->Edit1, number("CHTJ")));
                 next([&] {
                     ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral("P5")));
                     ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral("35")));
                     ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
                 });
                 ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn5));
                 ASSERT_TRUE(Operator::choose(Ftjwxz->ComboBox1, QStringLiteral("返讫")));
                 commit(Ftjwxz->BitBtn2);
             }},
            {"N5", "jtzwz", "CHTK",
             [this, commit] {
                 ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox1, QStringLiteral("一号库")));
                 ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, QStringLiteral("二号库")));
                 ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox3, QStringLiteral("张三")));
                 ASSERT_TRUE(Operator::type(Ftjjtz->Edit1, number("CHTK")));
                 next([&] {
                     // Transfers 2 of P4 between the two warehouses chosen in the header.
                     ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, QStringLiteral("P4")));
                     ASSERT_TRUE(Operator::type(Fjtmx1->Edit3, QStringLiteral("2")));
                     ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
                 });
                 ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn5));
                 commit(Ftjjtz->BitBtn2);
             }},
        };
    }
};

// After the login every hidden operator field of the document editors holds the user
// name, and each document list opened from the main window hands it to its editor's
// operator edit for a new document.
TEST_F(MainWindowFlow, OperatorFieldsAfterTheLogin)
{
    // The login must fill every operator field before any editor is opened.
    logIn(Clerk, ClerkPassword);
    for (const QString& name : OperatorFieldNames()) {
        // Each name is "Form.Field". The form is found as "T" plus the part before the dot, and
        // the field by the object name after it.
        const QString form = QStringLiteral("T") + name.section(u'.', 0, 0);
        QObject* editor = FindForm(form);
        ASSERT_NE(editor, nullptr) << name.toStdString();
        auto* field = editor->findChild<QLineEdit*>(name.section(u'.', 1));
        ASSERT_NE(field, nullptr) << name.toStdString();
        EXPECT_EQ(field->text(), Clerk) << name.toStdString();
        EXPECT_TRUE(field->isHidden()) << name.toStdString();
    }
    // One list per document kind, the same commands everyKind() uses.
    for (const char* list : {"N4", "N16", "N31", "N34", "N39", "N8", "N5"}) {
        SCOPED_TRACE(list);
        QString shown;
        newDocument(QString::fromLatin1(list), [&] {
            // Edit8 is read as the editor shows it, before any entry, to see what the list handed
            // over.
            auto* edit =
                dialogs().modalStack().back()->findChild<QLineEdit*>(QStringLiteral("Edit8"));
            ASSERT_NE(edit, nullptr);
            shown = edit->text();
        });
        EXPECT_EQ(shown, Clerk);
    }
}

// A new document of each kind, entered from the main window after the login, stores
// the user as its operator zd.
TEST_F(MainWindowFlow, NewDocumentsStoreTheOperator)
{
    readyForEveryKind();
    for (const NewKind& kind : everyKind()) {
        SCOPED_TRACE(kind.command);
        newDocument(QString::fromLatin1(kind.command), kind.steps);
        // The stored header is found by today's number, the number its steps typed.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT zd FROM %1 WHERE dh = ?").arg(QLatin1String(kind.table)),
                   {number(kind.prefix)})
                .toString(),
            Clerk);
    }
}

// After 提交单据 the editor waits in the number field; leaving it for 关闭 keeps the
// committed document in the list, and a later 新增 → 单号 → Tab → 关闭 does too. A new
// document cancelled after its number was typed leaves the list as it showed: its rows,
// its totals, and 打印 prints them.
TEST_F(MainWindowFlow, TheListKeepsTheCommittedDocumentAfterClose)
{
    readyForEveryKind();
    for (const NewKind& kind : everyKind()) {
        SCOPED_TRACE(kind.command);
        const QString dh = number(kind.prefix);
        // What the list shows: its numbers, its totals and the totals its rows give.
        struct Shown {
            QStringList numbers;
            QStringList totals;
            QStringList ofRows;
        };
        // Reads the list three ways: the numbers in its grid rows, the text of its total edits,
        // and the totals recomputed from the rows. The recount runs on a copy of the totals
        // pointed at scratch edits, so the list's own edits keep what they showed.
        const auto shown = [](TDocumentList& list) {
            Shown s;
            DBGrid& grid = *list.grid();
            Dataset& rows = *grid.dataset();
            for (int row = 0; row < grid.rowCount(); ++row) {
                s.numbers << rows.text(row, rows.fieldIndex(QStringLiteral("dh")));
            }
            // Sized before any pointer into it is taken and never resized afterwards, so the
            // pointers stored in recount stay valid.
            std::vector<QLineEdit> sums(list.totals().size());
            std::vector<ListTotal> recount = list.totals();
            for (std::size_t i = 0; i < recount.size(); ++i) {
                s.totals << recount[i].edit->text();
                recount[i].edit = &sums[i];
            }
            RefreshListTotals(rows, recount);
            for (const QLineEdit& sum : sums) {
                s.ofRows << sum.text();
            }
            return s;
        };
        command(QString::fromLatin1(kind.command), [&] {
            // The list is the only modal open when the command's steps run.
            auto* list = dynamic_cast<TDocumentList*>(dialogs().modalStack().back());
            ASSERT_NE(list, nullptr);
            auto* add = list->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
            // The editor is looked up from the list's own kind, so the close button and number
            // edit belong to the form that 新增 opens.
            auto* editor = dynamic_cast<TDocumentEditor*>(
                FindForm(list->setup().kind().editorForm.toString()));
            ASSERT_NE(editor, nullptr);
            auto* close = editor->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
            auto* numberEdit = editor->roles().number;

            // First visit: the kind's steps commit, the focus must then rest in the number field,
            // and 关闭 leaves the editor.
            next([&] {
                kind.steps();
                ASSERT_EQ(QApplication::focusWidget(), numberEdit);
                ASSERT_TRUE(Operator::click(close));
            });
            ASSERT_TRUE(Operator::click(add));
            Shown after = shown(*list);
            // Each kind has its own header table, so the list holds exactly the one committed
            // document.
            EXPECT_EQ(after.numbers, QStringList{dh});
            EXPECT_EQ(after.totals, after.ofRows);
            // A payroll of 0 is excluded because its totals are legitimately all zero.
            if (QLatin1String(kind.command) != QLatin1String("N39")) { // a payroll of 0 here
                EXPECT_NE(after.totals, QStringList(after.totals.size(), QStringLiteral("0")));
            }

            // Second visit: the number edit is clicked, left with Tab and closed without entry.
            next([&] {
                ASSERT_TRUE(Operator::click(numberEdit));
                ASSERT_TRUE(Operator::pressKey(numberEdit, Qt::Key_Tab));
                ASSERT_TRUE(Operator::click(close));
            });
            ASSERT_TRUE(Operator::click(add));
            after = shown(*list);
            EXPECT_EQ(after.numbers, QStringList{dh});
            EXPECT_EQ(after.totals, after.ofRows);

            // Third visit: "99" is appended to the prefilled number and the editor is closed
            // uncommitted. The rows and totals must match the second visit.
            const Shown before = after;
            next([&] {
                ASSERT_TRUE(Operator::typeMore(numberEdit, QStringLiteral("99")));
                ASSERT_TRUE(Operator::click(close));
            });
            ASSERT_TRUE(Operator::click(add));
            after = shown(*list);
            EXPECT_EQ(after.numbers, before.numbers);
            EXPECT_EQ(after.totals, before.totals);
            EXPECT_EQ(after.totals, after.ofRows);

            QAbstractButton* print = nullptr;
            // The print button is found by its caption; if several match, the last one wins.
            for (auto* button : list->findChildren<QAbstractButton*>()) {
                if (button->text() == QStringLiteral("打印")) {
                    print = button;
                }
            }
            ASSERT_NE(print, nullptr);
            dialogs().clearMessages();
            // Counted before the click, so exactly one new preview with no message means the list
            // printed.
            const std::size_t previews = reports().previews.size();
            ASSERT_TRUE(Operator::click(print));
            EXPECT_EQ(dialogs().messageTexts(), QStringList());
            EXPECT_EQ(reports().previews.size(), previews + 1);
        });
    }
}

// The profit of the sales analysis is for the built-in administrator alone.
TEST_F(MainWindowFlow, SalesProfitOnlyForTheAdministrator)
{
    // As the clerk, the profit button is refused with a warning and the profit edit stays hidden.
    logIn(Clerk, ClerkPassword);
    command(QStringLiteral("N32"), [&] {
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn3));
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_EQ(lastText(), QStringLiteral("只有系统管理员才可查看利润！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("查看警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
        EXPECT_TRUE(Fxsfx1->Edit5->isHidden());
    });

    // The administrator sees the profit edit with no message.
    logIn(administrator(), QString::fromLatin1(AdminPassword));
    command(QStringLiteral("N32"), [&] {
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn3));
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_FALSE(Fxsfx1->Edit5->isHidden());
    });
}

// The serial rename of the stock analysis is for the built-in administrator alone, and
// needs an analysis result.
TEST_F(MainWindowFlow, SerialRenameOnlyForTheAdministrator)
{
    logIn(Clerk, ClerkPassword);
    // As the clerk, the rename is refused before anything else is checked.
    command(QStringLiteral("N15"), [&] {
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn8));
        EXPECT_EQ(lastText(), QStringLiteral("只有“系统管理员”才可修改“串/条码/编码”！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("修改警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
    });

    logIn(administrator(), QString::fromLatin1(AdminPassword));
    // Reached through another control for the same stock form. Because no analysis has run, the
    // dataset is empty and the refusal is informational.
    command(QStringLiteral("SpeedButton26"), [&] {
        ASSERT_TRUE(DM1->AQkcfx1->isEmpty());
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn8));
        EXPECT_EQ(lastText(), QStringLiteral("当前没有数据可修改，请执行“分析”操作！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("修改警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);
    });
    // The rename form must not have been shown in either case.
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFxgch1")), 0);
}

// The sales line form tests the purchase-price right xsjj of the user in the sales
// editors' operator field, which the login filled.
TEST_F(MainWindowFlow, PurchasePriceRightOfTheSalesOperator)
{
    masters();
    inStock(QStringLiteral("P2"), 10);
    // With xsjj at "2" the clerk is refused the purchase price; the second half sets it to "1",
    // where the price is shown.
    setFlag(QStringLiteral("yhsz6"), Clerk, QStringLiteral("xsjj"), QStringLiteral("2"));
    logIn(Clerk, ClerkPassword);
    const auto pickPurchasePrice = [&] {
        ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P2")));
        ASSERT_TRUE(Operator::choose(Fxsmx1->ComboBox1, QStringLiteral("进价")));
    };
    newDocument(QStringLiteral("N31"), [&] {
        salesLine([&] {
            pickPurchasePrice();
            EXPECT_EQ(lastText(), QStringLiteral("对不起，你无权限查看采购价格！"));
            EXPECT_EQ(Fxsmx1->Edit4->text(), QStringLiteral("0.00"));
            // Not the main window's operator: the editor's field decides.
            setOperator(administrator());
            dialogs().clearMessages();
            // Switched away first so that 进价 is chosen anew.
            ASSERT_TRUE(Operator::choose(Fxsmx1->ComboBox1, QStringLiteral("销价1")));
            pickPurchasePrice();
            EXPECT_EQ(lastText(), QStringLiteral("对不起，你无权限查看采购价格！"));
            EXPECT_EQ(Fxsmx1->Edit4->text(), QStringLiteral("0.00"));
        });
    });

    // The flag and the main window's operator are restored before the second document.
    setFlag(QStringLiteral("yhsz6"), Clerk, QStringLiteral("xsjj"), QStringLiteral("1"));
    setOperator(Clerk);
    dialogs().clearMessages();
    // A second route into the sales list, where the price received earlier, 40, now fills the
    // edit.
    newDocument(QStringLiteral("SpeedButton17"), [&] {
        salesLine([&] {
            pickPurchasePrice();
            EXPECT_TRUE(dialogs().messages().empty()) << lastText().toStdString();
            EXPECT_EQ(Fxsmx1->Edit4->text(), QStringLiteral("40"));
        });
    });
}

} // namespace
