/*
 * Drives the adjustment list window Fwxzw over committed documents. inList queues steps and shows
 * the list modally; inside it, a nested next queues steps for the form a list button opens, the
 * rebate form Fwxsk1 or the delete form Fscwxz. Documents are made through the editor by
 * commitAdjustment, so the list reads what a real commit wrote. Checks after inList returns look
 * at the tables once every form is closed.
 */
#include "AdjustmentFixture.h"

#include "stock/Unitscwxz.h"
#include "stock/Unitwxsk1.h"
#include "stock/Unitwxzw.h"

#include <QtWidgets/QRadioButton>

namespace
{

class AdjustmentList : public AdjustmentTest
{
protected:
    // Follows the same order as inNew: the steps are queued first, then the list is shown modally.
    void inList(const std::function<void()>& steps)
    {
        next(steps);
        ShowModal(*Fwxzw);
    }
};

} // namespace

// The rebate now through the list: a negative owed amount opens the form too; its own
// refusals (zero amount, no handler), then the rebate settles the document, raises the
// supplier's received rebate, adds a journal row and rewrites the list's totals; a
// settled document is refused by the list.
TEST_F(AdjustmentList, RebateThroughTheRebateForm)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    stock({.ch = QStringLiteral("P2"), .sl = 1, .je = 100});
    // P1 is 5 × 150 = 750 against 1000, so 250 is owed.
    commitAdjustment(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("150")}},
                     QStringLiteral("欠款"));
    // P2 is 130 against 100, so −30 is owed, which is why the rebate form must accept a negative
    // amount.
    commitAdjustment(QStringLiteral("2"), {{QStringLiteral("P2"), QStringLiteral("130")}},
                     QStringLiteral("欠款"));
    inList([&] {
        EXPECT_EQ(Fwxzw->Edit6->text(), QStringLiteral("220")); // 250 − 30
        // Selects document 2, so BitBtn7 works on it.
        ASSERT_TRUE(DM1->AQwxzz->locate(QStringLiteral("dh"), number(QStringLiteral("2"))));
        // Queued before BitBtn7, so these steps run inside the rebate form it opens.
        next([&] {
            EXPECT_EQ(Fwxsk1->DBEdit8->text(), QStringLiteral("-30"));
            EXPECT_TRUE(Fwxsk1->DBEdit5->isHidden());
            ASSERT_TRUE(Operator::click(Fwxsk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("\"本次返利\"不可为\"0\"，请重新输入！"));
            // Typed before a handler is chosen, so this press meets the handler refusal; the
            // amount is typed again after the choice.
            ASSERT_TRUE(Operator::type(Fwxsk1->Edit1, QStringLiteral("-30")));
            ASSERT_TRUE(Operator::click(Fwxsk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("经手人不可为空，请选择！"));
            ASSERT_TRUE(Operator::choose(Fwxsk1->DBLookupComboBox1, QStringLiteral("张三")));
            ASSERT_TRUE(Operator::type(Fwxsk1->Edit1, QStringLiteral("-30")));
            ASSERT_TRUE(Operator::click(Fwxsk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次返利成功!"));
            // Only document 1 still owes now, so the list total is back to 250.
            EXPECT_EQ(Fwxzw->Edit6->text(), QStringLiteral("250"));
        });
        ASSERT_TRUE(Operator::click(Fwxzw->BitBtn7));
        // Document 2 is located again before the second press, which now finds it settled.
        ASSERT_TRUE(DM1->AQwxzz->locate(QStringLiteral("dh"), number(QStringLiteral("2"))));
        ASSERT_TRUE(Operator::click(Fwxzw->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("本单据已返讫！请重新选择帐单！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("返利提示"));
    });
    EXPECT_EQ(db().rows(QStringLiteral("SELECT qk, flfs FROM wxzwz WHERE dh = ?"),
                        {number(QStringLiteral("2"))}),
              (std::vector<QVariantList>{{units(0), "返讫"}}));
    // yfl 220 = 250 − 30 from the commits; jfl −30 from the rebate; hje1 = −30 − 220 = −250.
    EXPECT_EQ(supplier(), (QVariantList{units(220), units(-30), units(-250)}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT dh, flje, jsr FROM flmxz")),
              (std::vector<QVariantList>{{number(QStringLiteral("2")), units(-30), "张三"}}));
}

// A batch delete with the owing box cleared passes over the owing documents and takes
// everything of the others off: lines, history, journal, the supplier's totals; the stock
// keeps the adjusted prices.
TEST_F(AdjustmentList, BatchDeleteKeepsOwingDocuments)
{
    const qlonglong p1 = stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    stock({.ch = QStringLiteral("P2"), .sl = 1, .je = 100});
    stock({.ch = QStringLiteral("P3"), .sl = 1, .je = 100});
    // Documents: 1 is settled at 250, 2 owes 10 (100 − 90), 3 is settled at 20 (100 − 80).
    commitAdjustment(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("150")}});
    commitAdjustment(QStringLiteral("2"), {{QStringLiteral("P2"), QStringLiteral("90")}},
                     QStringLiteral("欠款"));
    commitAdjustment(QStringLiteral("3"), {{QStringLiteral("P3"), QStringLiteral("80")}});
    inList([&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Fscwxz->RadioGroup1->button(1)));
            // The confirmation is answered Yes before BitBtn1, so the delete goes ahead without a
            // prompt blocking it.
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据吗？"));
            ASSERT_TRUE(Operator::click(Fscwxz->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        });
        ASSERT_TRUE(Operator::click(Fwxzw->BitBtn3));
        // Only document 2 is left, so both list totals show its 10.
        EXPECT_EQ(Fwxzw->Edit2->text(), QStringLiteral("10"));
        EXPECT_EQ(Fwxzw->Edit6->text(), QStringLiteral("10"));
    });
    EXPECT_EQ(db().rows(QStringLiteral("SELECT dh FROM wxzwz")),
              (std::vector<QVariantList>{{number(QStringLiteral("2"))}}));
    EXPECT_EQ(count(QStringLiteral("wxzwc")), 1);
    EXPECT_EQ(count(QStringLiteral("djfx")), 1);
    EXPECT_EQ(count(QStringLiteral("flmxz")), 0);
    // Before the delete, yfl was 280 and jfl 270. Removing documents 1 and 3 takes 270 from both,
    // leaving 10 and 0, and hje1 is −10.
    EXPECT_EQ(supplier(), (QVariantList{units(10), units(0), units(-10)}));
    // P1 keeps the revalued dj 150 and je 750 after its document is gone.
    EXPECT_EQ(stockRow(p1), (QVariantList{units(150), 100.0, units(750), "甲", "王五"}));
}
