/*
 * Tests the receipt list form Fcgzw: its opening on today's receipts with totals, its refusals on
 * an empty list, rights applied on show, the pay-now test, queries through Fcxcgz, browsing
 * through Fllcgz1, the main window's commands and the list print. Each test seeds rows with the
 * kit's receipt, line, supplier and employee helpers, then runs steps inside the shown list with
 * inForm. A step given to next runs inside the next form shown modally, so every next is queued
 * before the click that opens that form. After the forms close, the test checks the recorded
 * dialogs, report previews and table rows.
 */
#include "ReceiptListTestKit.h"

#include "core/FormRegistry.h"
#include "core/Unitdm1.h"
#include "core/Unitqoru.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitcxcgz.h"
#include "purchase/Unitllcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QAbstractButton>

namespace
{

// Adds readers for the list's five total fields and the numbers it lists, plus a seed of three
// receipts shared by several tests.
class ReceiptList : public ReceiptListTest
{
protected:
    // The order is total, due, advance, paid and owing, as the five Edit fields hold them; the
    // values are compared as the displayed text.
    QStringList totals() const
    {
        return {Fcgzw->Edit2->text(), Fcgzw->Edit3->text(), Fcgzw->Edit4->text(),
                Fcgzw->Edit5->text(), Fcgzw->Edit6->text()};
    }
    // Reads dh from every row of DM1->AQcgzz in dataset order, so the comparisons check both
    // membership and order.
    QStringList listed() const
    {
        QStringList numbers;
        Dataset& d = *DM1->AQcgzz;
        for (int row = 0; row < d.recordCount(); ++row) {
            numbers << d.text(row, d.fieldIndex(QStringLiteral("dh")));
        }
        return numbers;
    }
    // Two receipts are dated today and one three days back, so today's list holds only two. CGRK-A
    // is inserted after CGRK-B, so listing it first shows ordering by number, not by insertion.
    void threeReceipts()
    {
        receipt({.number = QStringLiteral("CGRK-B"),
                 .total = 1250.5,
                 .due = 1250.5,
                 .advance = 250.25,
                 .paid = 250.25});
        receipt({.number = QStringLiteral("CGRK-A"),
                 .total = 12.25,
                 .due = 12.25,
                 .advance = 12.25,
                 .paid = 12.25,
                 .word = QStringLiteral("付讫")});
        receipt({.number = QStringLiteral("CGRK-OLD"), .date = daysAgo(3), .total = 99, .due = 99});
    }
};

} // namespace

// The list opens on today's receipts ordered by number, with exact totals, and stands
// on its last row; a day without receipts gives five totals of 0.
TEST_F(ReceiptList, ShowsTodayWithTotals)
{
    // Nothing is seeded yet, so the first show meets an empty dataset.
    inForm(*Fcgzw, [&] {
        EXPECT_EQ(totals(), QStringList(5, QStringLiteral("0")));
        EXPECT_TRUE(DM1->AQcgzz->isEmpty());
    });
    threeReceipts();
    inForm(*Fcgzw, [&] {
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("CGRK-A"), QStringLiteral("CGRK-B")}));
        // Worked sums over CGRK-A and CGRK-B: total and due are 12.25 + 1250.5 = 1262.75; advance
        // and paid are 12.25 + 250.25 = 262.5; owing is 0 + (1250.5 − 250.25) = 1000.25. CGRK-OLD
        // adds nothing.
        EXPECT_EQ(totals(), (QStringList{QStringLiteral("1262.75"), QStringLiteral("1262.75"),
                                         QStringLiteral("262.5"), QStringLiteral("262.5"),
                                         QStringLiteral("1000.25")}));
        // recNo counts from zero, so 1 is the second of two rows, the last one.
        EXPECT_EQ(DM1->AQcgzz->recNo(), 1);
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// On an empty list every button that needs a document refuses with its own text;
// 新增, 查询 and 导出 have no such test.
TEST_F(ReceiptList, EmptyListRefusals)
{
    inForm(*Fcgzw, [&] {
        struct Case {
            BitBtn* button;
            const char16_t* text;
            const char16_t* caption;
        };
        // The four buttons are modify, print, browse and pay, each paired with its own warning
        // text and caption.
        const Case cases[] = {
            {Fcgzw->BitBtn2, u"没有单据可修改,请进行查询操作!", u"修改警告"},
            {Fcgzw->BitBtn4, u"没有单据可打印！", u"打印警告"},
            {Fcgzw->BitBtn8, u"没有单据可浏览！", u"浏览警告"},
            {Fcgzw->BitBtn7, u"没有单据可付款！", u"付款警告"},
        };
        for (const Case& c : cases) {
            // Cleared on each pass so that the count of one message belongs to this click alone.
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(c.button)) << c.button->objectName().toStdString();
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(lastText(), QString::fromUtf16(c.text));
            EXPECT_EQ(lastCaption(), QString::fromUtf16(c.caption));
            EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
        }
        // The print refusal must come before any report is rendered.
        EXPECT_TRUE(reports().previews.empty());
        EXPECT_TRUE(dialogs().modalShows().size() == 1u); // only the list itself
    });
}

// Rights are read on show: each guarded button follows its flag, the export never;
// 删除 stays off while its delete form is not built.
TEST_F(ReceiptList, ButtonsFollowRightsOnShow)
{
    // The role's rights rows are created first, then two flags are set to "2". The test expects
    // exactly the pay and browse buttons to be off, while query, BitBtn9 and BitBtn3 stay on.
    addRightsRows(QStringLiteral("采购员"), QStringLiteral("1"));
    setFlag(QStringLiteral("yhsz2"), QStringLiteral("采购员"), QStringLiteral("cgrkk"),
            QStringLiteral("2"));
    setFlag(QStringLiteral("yhsz2"), QStringLiteral("采购员"), QStringLiteral("cgrkl"),
            QStringLiteral("2"));
    setOperator(QStringLiteral("采购员"));
    threeReceipts();
    inForm(*Fcgzw, [&] {
        EXPECT_FALSE(Fcgzw->BitBtn7->isEnabled());
        EXPECT_FALSE(Fcgzw->BitBtn8->isEnabled());
        EXPECT_TRUE(Fcgzw->BitBtn5->isEnabled());
        EXPECT_TRUE(Fcgzw->BitBtn9->isEnabled());
        EXPECT_TRUE(Fcgzw->BitBtn3->isEnabled());
        // Without the browse right a double click opens nothing.
        ASSERT_TRUE(Operator::doubleClickRow(Fcgzw->DBGrid1, 0));
        // The count stays at one, because the list itself is the only modal show.
        EXPECT_EQ(dialogs().modalShows().size(), 1u);
    });
}

// 现在付款 tests the owed amount, not the word: qk = 0 under "欠款" is refused, qk ≠ 0
// under "付讫" opens the payment form, which refuses the settled word itself.
TEST_F(ReceiptList, PayNowTestsTheOwedAmount)
{
    // CGRK-1 has due 100 and paid 100, so its qk is 0 under the default word. CGRK-2 has paid 40,
    // so qk = 60, yet it carries 付讫.
    receipt({.number = QStringLiteral("CGRK-1"), .due = 100, .paid = 100});
    receipt({.number = QStringLiteral("CGRK-2"),
             .due = 100,
             .paid = 40,
             .word = QStringLiteral("付讫")});
    employee(QStringLiteral("张三"));
    inForm(*Fcgzw, [&] {
        // The first row is CGRK-1. With qk = 0 its click ends at an information message, and no
        // form opens.
        DM1->AQcgzz->first();
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("本单据已付讫！请重新选择单据！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("付款提示"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);

        // The last row is CGRK-2. Because its qk ≠ 0, the payment form opens, and the steps queued
        // just below run there.
        DM1->AQcgzz->last();
        next([&] {
            EXPECT_EQ(Fcgfk1->DBEdit1->text(), QStringLiteral("CGRK-2"));
            ASSERT_TRUE(Operator::type(Fcgfk1->Edit1, QStringLiteral("60")));
            ASSERT_TRUE(Operator::choose(Fcgfk1->DBLookupComboBox1, QStringLiteral("张三")));
            ASSERT_TRUE(Operator::click(Fcgfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本帐单已付讫，不可再付款！请重新选择帐单！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("付款提示"));
        });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn7));
    });
    // Neither refusal writes a journal row, and the payment form was shown only once.
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFcgfk1")), 1);
}

// The query: a number part matched anywhere (its % as itself), the supplier, the
// date range inclusive at both ends, the flag; the totals follow; 查询全部 resets.
TEST_F(ReceiptList, QueryCriteria)
{
    // Seeds for the query cases. "1015" ends the first number and also sits inside "21015", so a
    // match anywhere finds both. Only the third number holds a literal %. The first and third
    // share a supplier. The dates lie 10, 5 and 1 days back.
    receipt({.number = QStringLiteral("CGRK20260101-1015"),
             .date = daysAgo(10),
             .supplier = QStringLiteral("华强通讯"),
             .due = 10});
    receipt({.number = QStringLiteral("CGRK20260102-21015"),
             .date = daysAgo(5),
             .supplier = QStringLiteral("南方电子"),
             .due = 20,
             .paid = 20,
             .word = QStringLiteral("付讫")});
    receipt({.number = QStringLiteral("CGRK20260103-7%"),
             .date = daysAgo(1),
             .supplier = QStringLiteral("华强通讯"),
             .due = 40});
    // Registered so that the supplier lookup on the query form has entries to choose.
    supplier(1, QStringLiteral("华强通讯"));
    supplier(2, QStringLiteral("南方电子"));

    struct Case {
        const char* what;
        std::function<void()> criteria;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"defaults",
         [] {},
         {QStringLiteral("CGRK20260101-1015"), QStringLiteral("CGRK20260102-21015"),
          QStringLiteral("CGRK20260103-7%")}},
        {"number part",
         [] { Operator::type(Fcxcgz->Edit1, QStringLiteral("1015")); },
         {QStringLiteral("CGRK20260101-1015"), QStringLiteral("CGRK20260102-21015")}},
        {"percent sign",
         [] { Operator::type(Fcxcgz->Edit1, QStringLiteral("%")); },
         {QStringLiteral("CGRK20260103-7%")}},
        {"supplier",
         [] {
             Operator::tick(Fcxcgz->CheckBox2);
             Operator::choose(Fcxcgz->DBLookupComboBox1, QStringLiteral("华强通讯"));
         },
         {QStringLiteral("CGRK20260101-1015"), QStringLiteral("CGRK20260103-7%")}},
        {"dates inclusive",
         [] {
             Operator::tick(Fcxcgz->CheckBox1);
             Operator::pickDate(Fcxcgz->DateTimePicker1, QDate::currentDate().addDays(-10));
             Operator::pickDate(Fcxcgz->DateTimePicker2, QDate::currentDate().addDays(-5));
         },
         {QStringLiteral("CGRK20260101-1015"), QStringLiteral("CGRK20260102-21015")}},
        {"flag",
         [] { Operator::choose(Fcxcgz->ComboBox1, QStringLiteral("付讫")); },
         {QStringLiteral("CGRK20260102-21015")}},
    };
    inForm(*Fcgzw, [&] {
        // Each pass clicks query (BitBtn5) and, inside Fcxcgz, applies the criteria and confirms.
        // The expected lists hold only if every show of Fcxcgz starts from its defaults. Otherwise
        // the % or supplier from an earlier case would narrow the later ones.
        for (const Case& c : cases) {
            next([&] {
                c.criteria();
                ASSERT_TRUE(Operator::click(Fcxcgz->BitBtn2));
            });
            ASSERT_TRUE(Operator::click(Fcgzw->BitBtn5));
            EXPECT_EQ(listed(), c.expected) << c.what;
            EXPECT_EQ(lastText(), QStringLiteral("查询完毕!")) << c.what;
        }
        // The flag case was last, leaving only the receipt due 20.
        EXPECT_EQ(Fcgzw->Edit3->text(), QStringLiteral("20")); // the last result's totals

        // A ticked supplier box with nothing chosen is refused and the form stays open.
        next([&] {
            // Clearing the lookup first makes the ticked box meet an empty supplier.
            Fcxcgz->DBLookupComboBox1->clearValue();
            ASSERT_TRUE(Operator::tick(Fcxcgz->CheckBox2));
            ASSERT_TRUE(Operator::click(Fcxcgz->BitBtn2));
            EXPECT_EQ(lastText(), QStringLiteral("供应商不可为空，请选择！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("查询提示"));
            EXPECT_TRUE(Fcxcgz->showing());
            // 查询全部 resets the criteria and lists everything.
            ASSERT_TRUE(Operator::click(Fcxcgz->BitBtn1));
            EXPECT_FALSE(Fcxcgz->CheckBox2->isChecked());
        });
        // After 查询全部 all three receipts are listed, and their dues give 10 + 20 + 40 = 70.
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn5));
        EXPECT_EQ(listed().size(), 3);
        EXPECT_EQ(Fcgzw->Edit3->text(), QStringLiteral("70"));
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The browse form walks the header dataset and shows only committed lines; the
// moving buttons report the ends as the list reports them.
TEST_F(ReceiptList, BrowseWalksTheHeaders)
{
    // Every receipt gets one line of kind yz and one of kind dz, and CGRK-2 gets a second yz line.
    // Only the yz lines are expected in the browse grid.
    for (const char* number : {"CGRK-1", "CGRK-2", "CGRK-3"}) {
        receipt({.number = QLatin1String(number), .due = 10});
        line(QLatin1String(number), QLatin1String(number) + QStringLiteral("-a"),
             QStringLiteral("yz"));
        line(QLatin1String(number), QLatin1String(number) + QStringLiteral("-dz"),
             QStringLiteral("dz"));
    }
    line(QStringLiteral("CGRK-2"), QStringLiteral("CGRK-2-b"), QStringLiteral("yz"));
    // Collects column 0 of each browse grid row, which holds the line codes seeded above.
    const auto codes = [] {
        QStringList shown;
        for (int row = 0; row < Fllcgz1->DBGrid1->rowCount(); ++row) {
            shown << Fllcgz1->DBGrid1->cellText(row, 0);
        }
        return shown;
    };
    inForm(*Fcgzw, [&] {
        // Row 1 is CGRK-2. The double click below opens the browse form on it, where the queued
        // steps run.
        ASSERT_TRUE(Operator::pickRow(Fcgzw->DBGrid1, 1));
        next([&] {
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-2"));
            EXPECT_EQ(codes(),
                      (QStringList{QStringLiteral("CGRK-2-a"), QStringLiteral("CGRK-2-b")}));
            // BitBtn1 to BitBtn4 act as first, prior, next and last. An end is flagged only after
            // a move that fails at it. So the first prior lands on CGRK-1 with its buttons still
            // on, and only the second prior turns them off.
            ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn2)); // to the first: not yet bof
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-1"));
            EXPECT_TRUE(Fllcgz1->BitBtn1->isEnabled());
            EXPECT_TRUE(Fllcgz1->BitBtn2->isEnabled());
            ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn2)); // on the first: stays, bof
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-1"));
            EXPECT_EQ(codes(), QStringList{QStringLiteral("CGRK-1-a")});
            EXPECT_FALSE(Fllcgz1->BitBtn1->isEnabled());
            EXPECT_FALSE(Fllcgz1->BitBtn2->isEnabled());
            ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn3));
            EXPECT_TRUE(Fllcgz1->BitBtn1->isEnabled());
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-2"));
            ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn4));
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-3"));
            EXPECT_FALSE(Fllcgz1->BitBtn3->isEnabled());
            EXPECT_FALSE(Fllcgz1->BitBtn4->isEnabled());
            ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn1));
            EXPECT_TRUE(Fllcgz1->BitBtn4->isEnabled());
        });
        ASSERT_TRUE(Operator::doubleClickRow(Fcgzw->DBGrid1, 1));
        // The list shows the last browsed document as current.
        EXPECT_EQ(DM1->AQcgzz->recNo(), 0);
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// 采购入库 (menu and panel) tests cgrk before it opens the list modally.
TEST_F(ReceiptList, CommandOpensTheListAfterItsRightsTest)
{
    // Under the default rights, the menu item and the panel button each open the list. The queued
    // step records whether it was showing.
    for (const char* control : {"N4", "SpeedButton1"}) {
        auto* command = Fmain->control(QLatin1String(control));
        ASSERT_NE(command, nullptr);
        if (auto* widget = qobject_cast<QWidget*>(command)) {
            EXPECT_TRUE(widget->isEnabled()) << control;
        }
        bool shown = false;
        next([&] { shown = Fcgzw->showing(); });
        Fmain->runCommand(QLatin1String(control));
        EXPECT_TRUE(shown) << control;
    }
    // With cgrk set to "2" for this role, N4 refuses. The list's show count stays at the two from
    // the loop.
    addRightsRows(QStringLiteral("营业员"), QStringLiteral("1"));
    setFlag(QStringLiteral("yhsz2"), QStringLiteral("营业员"), QStringLiteral("cgrk"),
            QStringLiteral("2"));
    setOperator(QStringLiteral("营业员"));
    Fmain->runCommand(QStringLiteral("N4"));
    EXPECT_EQ(lastText(), QStringLiteral("你无权使用本功能模块，请与系统管理员联系！"));
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFcgzw")), 2);
}

// The list print: title, headings, one line per listed receipt, the totals as shown
// after their words, the footer with the page number.
TEST_F(ReceiptList, PrintPageModel)
{
    // This dwsz row supplies the print's title and its footer. The dwsz value leads the title, and
    // xi1 opens the footer as the address.
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("华联手机店")},
                                    {QStringLiteral("xi1"), QStringLiteral("人民路1号")},
                                    {QStringLiteral("xi2"), QStringLiteral("李四")},
                                    {QStringLiteral("xi3"), QStringLiteral("0755-1234")}});
    threeReceipts();
    inForm(*Fcgzw, [&] { ASSERT_TRUE(Operator::click(Fcgzw->BitBtn4)); });
    ASSERT_EQ(reports().previews.size(), 1u);
    const RenderedReport& pages = reports().lastPreview();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList lines = pages.page(1).lines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("华联手机店采购入库帐单"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("金额单位:元 打印日期:")));
    EXPECT_EQ(lines[2],
              QStringLiteral("单号 开单日期 供应商 收货仓库 应付款 已付款 欠款 经手人 付款标志"));
    // Only today's receipts print, one line each in list order, so CGRK-OLD is absent and A
    // precedes B.
    EXPECT_EQ(lines[3], QStringLiteral("CGRK-A ") + today() +
                            QStringLiteral(" 华强通讯 总仓 12.25 12.25 0 张三 付讫"));
    EXPECT_EQ(lines[4], QStringLiteral("CGRK-B ") + today() +
                            QStringLiteral(" 华强通讯 总仓 1250.5 250.25 1000.25 张三 欠款"));
    // The totals are the list's due, paid and owing, printed as the fields display them.
    EXPECT_EQ(lines[5], QStringLiteral("总计 应付款: 1262.75 已付款: 262.5 欠款: 1000.25"));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("页码:1")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("地址:人民路1号")));
}
