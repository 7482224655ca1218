/*
 * Tests for the payroll document list. They write ygzwz headers and ygzwc lines straight into the
 * database, then drive the list form through inList. Each step inside a sub-form is queued with
 * next before the list button that opens that sub-form is clicked. The checks then read the list
 * query DM1->AQygzz, the total in Fygzw->Edit1, the print previews and the row counts left in both
 * tables.
 */
#include "PayrollTestKit.h"

#include "accounts/Unitcxygz.h"
#include "accounts/Unitllygz1.h"
#include "accounts/Unitscygz.h"
#include "accounts/Unittjygz.h"
#include "accounts/Unitygzw.h"

#include "core/Unitdm1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/ReportHost.h"

#include <QtWidgets/QRadioButton>

namespace
{

// Fixture that adds direct seeding of payroll headers and lines, and a modal run of the list form,
// to PayrollTest.
class PayrollListTest : public PayrollTest
{
protected:
    // Writes one header with a fixed note, the administrator as zd and 张三 as sh. hjje is stored as
    // Money units, not as the double, so 1500 is saved as the units of Money::fromDouble(1500).
    // Returns whatever insert returns.
    qlonglong document(const QString& dh, const QString& kdrq, const QString& zcrq, double hjje)
    {
        return insert(QStringLiteral("ygzwz"),
                      {{QStringLiteral("dh"), dh},
                       {QStringLiteral("kdrq"), kdrq},
                       {QStringLiteral("zcrq"), zcrq},
                       {QStringLiteral("bz"), QStringLiteral("五月工资")},
                       {QStringLiteral("hjje"), qlonglong(Money::fromDouble(hjje).units())},
                       {QStringLiteral("zd"), administrator()},
                       {QStringLiteral("sh"), QStringLiteral("张三")}});
    }
    // The base wage, the amount due and the amount paid all get the same units, and the line is
    // marked yz as a committed line.
    void line(const QString& dh, const QString& name, double paid)
    {
        const qlonglong u = qlonglong(Money::fromDouble(paid).units());
        insert(QStringLiteral("ygzwc"), {{QStringLiteral("dh"), dh},
                                         {QStringLiteral("ygxm"), name},
                                         {QStringLiteral("jbgz"), u},
                                         {QStringLiteral("yjje"), u},
                                         {QStringLiteral("sjje"), u},
                                         {QStringLiteral("bj"), QStringLiteral("yz")}});
    }
    // The handler has to be queued before ShowModal, because it runs while the form is shown. It
    // runs the steps and then closes the form with mrCancel. Capturing steps by reference is fine
    // because ShowModal returns before this call ends.
    void inList(const std::function<void()>& steps)
    {
        dialogs().queueModal([&](Form&) {
            steps();
            return int(mrCancel);
        });
        ShowModal(*Fygzw);
    }
};

} // namespace

// The list opens on today's documents with its total; 定位查询 by payment date finds the
// documents paid in the range, 查询全部 every one, each with the list's total.
TEST_F(PayrollListTest, ListTodayAndQueries)
{
    // Only A is paid today. B was paid 3 days ago and C 30 days ago, and both have a 2020 issue
    // date, so the date filter has to act on the payment date (zcrq).
    document(number(QStringLiteral("A")), day(0), day(0), 1500);
    document(QStringLiteral("ZYGZ20200101-B"), QStringLiteral("2020-01-01"), day(-3), 1234.5);
    document(QStringLiteral("ZYGZ20200101-C"), QStringLiteral("2020-01-01"), day(-30), 10);
    inList([&] {
        // The opening list holds only today's document, so the total is A's 1500.
        EXPECT_EQ(DM1->AQygzz->recordCount(), 1);
        EXPECT_EQ(Fygzw->Edit1->text(), QStringLiteral("1500"));
        // A payment range from 5 days ago takes A (0 days) and B (-3 days) but not C (-30 days):
        // 1500 + 1234.5 = 2734.5.
        next([&] {
            ASSERT_TRUE(Operator::tick(Fcxygz->CheckBox2));
            ASSERT_TRUE(
                Operator::pickDate(Fcxygz->DateTimePicker3, QDate::currentDate().addDays(-5)));
            ASSERT_TRUE(Operator::click(Fcxygz->BitBtn2));
        });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn5));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕!"));
        EXPECT_EQ(DM1->AQygzz->recordCount(), 2);
        EXPECT_EQ(Fygzw->Edit1->text(), QStringLiteral("2734.5"));
        // 查询全部 adds C's 10: 2734.5 + 10 = 2744.5.
        next([&] { ASSERT_TRUE(Operator::click(Fcxygz->BitBtn1)); });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn5));
        EXPECT_EQ(DM1->AQygzz->recordCount(), 3);
        EXPECT_EQ(Fygzw->Edit1->text(), QStringLiteral("2744.5"));
    });
}

// The browse form prints the stored document with the full-width footer colons and
// refuses a document without lines with its own texts.
TEST_F(PayrollListTest, BrowsePrints)
{
    const QString dh = number(QStringLiteral("A"));
    document(dh, day(0), day(0), 1500);
    line(dh, QStringLiteral("张三"), 1500);
    // The dwsz row gives the shop name and the address that the footer prints.
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("华强店")},
                                    {QStringLiteral("xi1"), QStringLiteral("深圳")}});
    inList([&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Fllygz1->BitBtn5));
            const QStringList texts = reports().lastPreview().texts();
            EXPECT_TRUE(texts.contains(QStringLiteral("地址：深圳")))
                << texts.join(u' ').toStdString();
            EXPECT_TRUE(texts.contains(dh));
            EXPECT_TRUE(texts.contains(QStringLiteral("1500")));
            // The second print button gives a summary report whose footer carries the 总计实结金额
            // label.
            ASSERT_TRUE(Operator::click(Fllygz1->BitBtn7));
            EXPECT_TRUE(reports().lastPreview().texts().contains(QStringLiteral("总计实结金额：")));
            // Reopening the line query with a WHERE 0 clause leaves it with no rows. Both print
            // buttons must then refuse, each with its own message and caption.
            DM1->AQygzc->reopenWith(QStringLiteral("SELECT * FROM ygzwc WHERE 0"));
            ASSERT_TRUE(Operator::click(Fllygz1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("员工帐明细为空，不可打印！"));
            ASSERT_TRUE(Operator::click(Fllygz1->BitBtn7));
            EXPECT_EQ(lastText(), QStringLiteral("员工帐明细不可为空，请输入！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("打印警告"));
        });
        // The queued browse steps run when this button shows the browse form.
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn7));
    });
    // Only the two prints made while lines existed produce previews. The refused prints add none.
    EXPECT_EQ(reports().previews.size(), 2u);
}

// The editor's payment document prints the handler chosen and the standard footer.
TEST_F(PayrollListTest, EditorPrintsThePaymentDocument)
{
    staff(QStringLiteral("张三"), 3000);
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("华强店")},
                                    {QStringLiteral("xi1"), QStringLiteral("深圳")}});
    inNewPayroll([&] {
        // A print on an empty editor is refused before the number or handler is checked.
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("支付明细不可为空，请输入！"));
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        ASSERT_TRUE(Operator::choose(Ftjygz->DBLookupComboBox1, QStringLiteral("张三")));
        enterAllStaff();
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn3));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(number(QStringLiteral("1")))) << texts.join(u' ').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("张三")));
        // The editor's footer uses a half-width colon, unlike the full-width colon on the browse
        // form.
        EXPECT_TRUE(texts.contains(QStringLiteral("地址:深圳")));
    });
}

// 批量删除 after 查询全部 deletes every payroll document with all its lines, whatever
// their markers and what they still owe; 单个删除 only the current one.
TEST_F(PayrollListTest, BatchDeleteAfterQueryAll)
{
    const QString a = number(QStringLiteral("A"));
    document(a, day(0), day(0), 1500);
    line(a, QStringLiteral("张三"), 1500);
    document(QStringLiteral("ZYGZ20200101-B"), QStringLiteral("2020-01-01"), day(-3), 10);
    line(QStringLiteral("ZYGZ20200101-B"), QStringLiteral("李四"), 10);
    document(QStringLiteral("ZYGZ20200101-C"), QStringLiteral("2020-01-01"), day(-3), 0);
    line(QStringLiteral("ZYGZ20200101-C"), QStringLiteral("王五"), 0);
    // Every line present at this point owes gsqk, and 赵六 is added afterwards with the uncommitted
    // marker dz. This checks that deleting ignores both what a line owes and its marker.
    db().execute(QStringLiteral("UPDATE ygzwc SET gsqk = 1000000"));
    line(QStringLiteral("ZYGZ20200101-C"), QStringLiteral("赵六"), 0);
    db().execute(QStringLiteral("UPDATE ygzwc SET bj = 'dz' WHERE ygxm = '赵六'"));
    // This line's X number has no header, so no listed document covers it.
    line(QStringLiteral("ZYGZ20200101-X"), QStringLiteral("孙七"), 0);
    inList([&] {
        next([&] { ASSERT_TRUE(Operator::click(Fcxygz->BitBtn1)); });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn5));
        ASSERT_EQ(DM1->AQygzz->recordCount(), 3);
        // The totals leave the list on its last document.
        ASSERT_EQ(DM1->AQygzz->field(QStringLiteral("dh")).asString(), a);
        next([&] {
            // The confirmation answer is registered before the click that asks for it.
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据单吗？"));
            ASSERT_TRUE(Operator::click(Fscygz->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        // The single delete removes only A and its lines. The total drops to B's 10 plus C's 0.
        EXPECT_EQ(count(QStringLiteral("ygzwz")), 2);
        EXPECT_EQ(count(QStringLiteral("ygzwc"), QStringLiteral("dh = ?"), {a}), 0);
        EXPECT_EQ(Fygzw->Edit1->text(), QStringLiteral("10"));

        // The list is queried again so the batch delete covers both remaining documents. Radio
        // button 1 selects the batch delete.
        next([&] { ASSERT_TRUE(Operator::click(Fcxygz->BitBtn1)); });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn5));
        next([&] {
            ASSERT_TRUE(Operator::click(Fscygz->RadioGroup1->button(1)));
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据单吗？"));
            ASSERT_TRUE(Operator::click(Fscygz->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Fygzw->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        EXPECT_EQ(Fygzw->Edit1->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwz")), 0);
    // The only line left is 孙七's, because no listed document covers it.
    EXPECT_EQ(count(QStringLiteral("ygzwc")), 1) << "only the line of no listed document stays";
}
