#include "SalesEditorKit.h"

#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"

namespace
{

const QString RangeText = QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！");

// An amount typed beyond the money range never ends the program: the handler that works
// out the amount while the operator types shows the range message instead.
TEST_F(SalesEditorTest, AmountTypedBeyondTheRangeIsRefusedWhileTyping)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    inNewSale([&] {
        fillHeader(number(QStringLiteral("1")));
        addLine(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("100"));
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit6, QStringLiteral("922337203685478")));
        EXPECT_EQ(lastText(), RangeText.arg(QStringLiteral("本次收款")));
        // The commit refuses the text as well; nothing is written.
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        EXPECT_EQ(lastText(), RangeText.arg(QStringLiteral("本次收款")));
        EXPECT_EQ(count(QStringLiteral("xszwz")), 0);

        next([&] {
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P1")));
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QStringLiteral("1")));
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit4, QStringLiteral("999999999999999")));
            EXPECT_EQ(lastText(), RangeText.arg(QStringLiteral("单价")));
            EXPECT_EQ(Fxsmx1->Edit5->text(), QStringLiteral("0.00"));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
    });
}

// The sale's line form refuses a line whose amount, or the sale's total with it, leaves
// the money range; no line is written and the total stays.
TEST_F(SalesEditorTest, LineBeyondTheRangeOrWithANegativeDiscountIsRefused)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    inNewSale([&] {
        fillHeader(number(QStringLiteral("1")));
        addLine(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("500000000000000"));
        EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        struct Case {
            const char* quantity;
            const char* price;
            const char* discount;
            QString refusal;
        };
        const Case cases[] = {
            {"1", "500000000000000", "90", RangeText.arg(QStringLiteral("合计金额"))},
            {"1", "500000000000000", "100", RangeText.arg(QStringLiteral("合计金额"))},
            {"10", "100000000000000", "100", RangeText.arg(QStringLiteral("金额"))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " x " + c.discount);
            next([&] {
                ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P2")));
                ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QString::fromLatin1(c.quantity)));
                ASSERT_TRUE(Operator::type(Fxsmx1->Edit4, QString::fromLatin1(c.price)));
                ASSERT_TRUE(Operator::type(Fxsmx1->Edit7, QString::fromLatin1(c.discount)));
                ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn1));
                EXPECT_EQ(lastText(), c.refusal);
            });
            ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
            EXPECT_EQ(count(QStringLiteral("xszwc")), 1);
        }
        EXPECT_EQ(Ftjxsz->Edit3->text(), QStringLiteral("500000000000000"));
    });
}

} // namespace
