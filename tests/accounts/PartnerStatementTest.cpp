/*
 * Tests the supplier payable statement (Fyfzd1), opened from the payable overview, and the payment
 * list (Ffkmx1), against a fixed set of receipts. The fixture makes 乙 with 1000 payable and 300
 * paid, plus a second supplier 甲. It adds four receipts: CGRK-A owing 400 of 500, CGRK-B settled,
 * CGRK-C three days old, and CGRK-D of 甲. inStatement puts 乙 current and runs the given steps
 * inside the statement that the BitBtn1 click opens.
 */
#include "PartnerAccountsKit.h"

#include "accounts/Unitfkmx1.h"
#include "accounts/Unityfgl1.h"
#include "accounts/Unityfzd1.h"
#include "core/Unitdm1.h"
#include "purchase/Unitllcgz1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

class PartnerStatementTest : public PartnerAccountsTest
{
protected:
    void SetUp() override
    {
        PartnerAccountsTest::SetUp();
        employee(QStringLiteral("张三"));
        m_supplier = partner(QStringLiteral("ghs"), 1, QStringLiteral("乙"),
                             {{QStringLiteral("yfk"), 1000}, {QStringLiteral("jfk"), 300}});
        partner(QStringLiteral("ghs"), 2, QStringLiteral("甲"));
        // m_owing keeps CGRK-A, today's receipt that still owes, for the browse and delete tests.
        m_owing = receipt({.number = QStringLiteral("CGRK-A"),
                           .supplier = QStringLiteral("乙"),
                           .due = 500,
                           .paid = 100});
        receipt({.number = QStringLiteral("CGRK-B"),
                 .supplier = QStringLiteral("乙"),
                 .due = 300,
                 .paid = 300,
                 .word = QStringLiteral("付讫")});
        // Dated three days back, CGRK-C falls outside the statement's opening day and shows only
        // once the dates are widened.
        receipt({.number = QStringLiteral("CGRK-C"),
                 .date = daysAgo(3),
                 .supplier = QStringLiteral("乙"),
                 .due = 200});
        receipt({.number = QStringLiteral("CGRK-D"), .supplier = QStringLiteral("甲"), .due = 9});
    }
    // Opens the payable statement from the overview on the supplier.
    void inStatement(const std::function<void()>& steps)
    {
        inForm(*Fyfgl1, [&] {
            ASSERT_TRUE(DM1->AQghs1->locate(QStringLiteral("id"), m_supplier));
            // The steps are queued before the click so that they run inside the statement it
            // opens.
            next(steps);
            ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn1));
        });
    }
    QStringList numbers()
    {
        QStringList shown;
        for (int row = 0; row < Fyfzd1->DBGrid1->rowCount(); ++row) {
            shown << Fyfzd1->DBGrid1->cellText(row, 0);
        }
        return shown;
    }
    qlonglong m_supplier = 0;
    qlonglong m_owing = 0;
};

} // namespace

// The statement opens on the partner's documents of today; the settlement word and the
// widened dates narrow and widen it, with the three totals.
TEST_F(PartnerStatementTest, TodayThenOwing)
{
    inStatement([&] {
        // Today only A and B show: due 500 + 300 = 800, paid 100 + 300 = 400, owing 400.
        EXPECT_EQ(numbers(), (QStringList{QStringLiteral("CGRK-A"), QStringLiteral("CGRK-B")}));
        EXPECT_EQ(Fyfzd1->Edit2->text(), QStringLiteral("800"));
        EXPECT_EQ(Fyfzd1->Edit3->text(), QStringLiteral("400"));
        EXPECT_EQ(Fyfzd1->Edit4->text(), QStringLiteral("400"));

        // Unticking CheckBox1 widens the dates. With 欠款 chosen, A and C remain, owing 400 + 200 =
        // 600.
        ASSERT_TRUE(Operator::tick(Fyfzd1->CheckBox1, false));
        ASSERT_TRUE(Operator::choose(Fyfzd1->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕!"));
        EXPECT_EQ(numbers(), (QStringList{QStringLiteral("CGRK-A"), QStringLiteral("CGRK-C")}));
        EXPECT_EQ(Fyfzd1->Edit4->text(), QStringLiteral("600"));

        // Index 0 clears the settlement word. K- appears in every number, so all three of 乙's
        // receipts show while 甲's stays out.
        ASSERT_TRUE(Operator::choose(Fyfzd1->ComboBox1, 0));
        ASSERT_TRUE(Operator::type(Fyfzd1->Edit1, QStringLiteral("K-")));
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn1));
        EXPECT_EQ(numbers().size(), 3);
    });
    expectNoProblems();
}

// A ticked handler box with an empty lookup lists the documents with no handler; it is
// not refused.
TEST_F(PartnerStatementTest, EmptyHandlerMatchesEmptyHandler)
{
    const qlonglong noHandler =
        receipt({.number = QStringLiteral("CGRK-E"), .supplier = QStringLiteral("乙"), .due = 1});
    // The handler is blanked in the file so this document has none; exactly one row must change.
    ASSERT_EQ(db().execute(QStringLiteral("UPDATE cgzwz SET sh = '' WHERE id = ?"), {noHandler}),
              1);
    inStatement([&] {
        // CheckBox2 filters by handler while the lookup is left empty, which matches only CGRK-E.
        ASSERT_TRUE(Operator::tick(Fyfzd1->CheckBox2));
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕!"));
        EXPECT_EQ(numbers(), QStringList{QStringLiteral("CGRK-E")});
    });
    expectNoProblems();
}

// "单据明细" opens the browse form on the chosen document with its committed lines only;
// an empty result is refused.
TEST_F(PartnerStatementTest, BrowseShowsCommittedLines)
{
    // CGRK-A gets three lines marked yz, dz and ds, and CGRK-B gets one. The browse must show only
    // S1, A's yz line.
    line(QStringLiteral("CGRK-A"), QStringLiteral("S1"), QStringLiteral("yz"));
    line(QStringLiteral("CGRK-A"), QStringLiteral("S2"), QStringLiteral("dz"));
    line(QStringLiteral("CGRK-A"), QStringLiteral("S3"), QStringLiteral("ds"));
    line(QStringLiteral("CGRK-B"), QStringLiteral("S4"), QStringLiteral("yz"));
    inStatement([&] {
        ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("id"), m_owing));
        next([&] {
            // Inside the browse form there is one line, and the header box shows the chosen
            // number.
            ASSERT_EQ(DM1->AQcgzc->recordCount(), 1);
            EXPECT_EQ(DM1->AQcgzc->field(QStringLiteral("ch")).asString(), QStringLiteral("S1"));
            EXPECT_EQ(Fllcgz1->DBEdit1->text(), QStringLiteral("CGRK-A"));
        });
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn2));
        EXPECT_EQ(dialogs().shownForms().last(), QStringLiteral("TFllcgz1"));

        // A number that no document holds empties the statement, so the browse button is refused.
        ASSERT_TRUE(Operator::type(Fyfzd1->Edit1, QStringLiteral("不存在")));
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn1));
        ASSERT_TRUE(Operator::click(Fyfzd1->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("没有单据明细可浏览！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("浏览警告"));
    });
    expectNoProblems();
}

// The payment list shows today's rows with their total; its delete takes one journal
// row and leaves the document, the partner and the overview's totals as they were.
TEST_F(PartnerStatementTest, DetailListDeleteReversesNothing)
{
    // Today 乙 has 100 and −20.5 on CGRK-A, so the list opens with two rows totalling 79.5. The 30
    // from two days ago joins once the date box is unticked, making 109.5.
    payment(QStringLiteral("CGRK-A"), QStringLiteral("乙"), 100);
    payment(QStringLiteral("CGRK-A"), QStringLiteral("乙"), -20.5);
    payment(QStringLiteral("CGRK-C"), QStringLiteral("乙"), 30, daysAgo(2));
    payment(QStringLiteral("CGRK-D"), QStringLiteral("甲"), 9);
    inForm(*Fyfgl1, [&] {
        ASSERT_TRUE(DM1->AQghs1->locate(QStringLiteral("id"), m_supplier));
        // The overview's paid total is kept so it can be checked unchanged after the delete.
        const QString paid = Fyfgl1->Edit2->text();
        next([&] {
            EXPECT_EQ(DM1->AQfkmx1->recordCount(), 2);
            EXPECT_EQ(Ffkmx1->Edit2->text(), QStringLiteral("79.5"));

            ASSERT_TRUE(Operator::tick(Ffkmx1->CheckBox1, false));
            ASSERT_TRUE(Operator::click(Ffkmx1->BitBtn1));
            EXPECT_EQ(DM1->AQfkmx1->recordCount(), 3);
            EXPECT_EQ(Ffkmx1->Edit2->text(), QStringLiteral("109.5"));

            // The first row is the 100 payment, so deleting it leaves 109.5 − 100 = 9.5.
            DM1->AQfkmx1->first();
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该明细吗？"));
            ASSERT_TRUE(Operator::click(Ffkmx1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("删除成功！"));
            EXPECT_EQ(Ffkmx1->Edit2->text(), QStringLiteral("9.5"));
        });
        // BitBtn9 opens the payment list where the queued steps run.
        ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn9));
        EXPECT_EQ(Fyfgl1->Edit2->text(), paid);
    });
    // Three of the four journal rows remain, while A's paid 100 and owing 400 and 乙's paid 300 are
    // as inserted.
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 3);
    EXPECT_EQ(yuanOf(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), m_owing), 100);
    EXPECT_EQ(yuanOf(QStringLiteral("cgzwz"), QStringLiteral("qk"), m_owing), 400);
    EXPECT_EQ(yuanOf(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 300);
    expectNoProblems();
}
