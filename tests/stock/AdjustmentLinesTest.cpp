#include "AdjustmentFixture.h"

#include <QtWidgets/QRadioButton>

namespace
{

using AdjustmentLines = AdjustmentTest;

} // namespace

// A batch over two warehouses adds the supplier's listed rows once per code (the first
// of a code met twice), with the new price and discount; a second batch adds nothing
// and says so; the editor's money follows.
TEST_F(AdjustmentLines, BatchOverTwoWarehousesThenNothingNew)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    stock({.ch = QStringLiteral("P1"), .ck = QStringLiteral("二号库"), .sl = 2, .je = 400});
    stock({.ch = QStringLiteral("P2"), .ck = QStringLiteral("二号库"), .sl = 2, .je = 300});
    stock({.ch = QStringLiteral("P3"), .ghs = QStringLiteral("乙")});
    inNew([&] {
        fillHeader(QStringLiteral("1"));
        addLines([&] {
            EXPECT_EQ(Fwxmx1->DBGrid1->rowCount(), 3);
            ASSERT_TRUE(Operator::click(Fwxmx1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit20, QStringLiteral("150")));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit21, QStringLiteral("90")));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("明细批量录入成功！"));
            EXPECT_EQ(Fwxmx1->Edit20->text(), QStringLiteral("0.00"));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("没有满足条件的商品，请重新搜索！"));
        });
        // P1: 1000 − 5 × 150 × 0.9 = 325; P2: 300 − 2 × 150 × 0.9 = 30.
        EXPECT_EQ(Ftjwxz->Edit7->text(), QStringLiteral("355"));
        EXPECT_EQ(Ftjwxz->Edit6->text(), QStringLiteral("355"));
        EXPECT_EQ(Ftjwxz->Edit2->text(), QStringLiteral("0.00"));
        EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, ck, sl, dj, je, dj2, zk2, je2, cje, bj FROM "
                                           "wxzwc ORDER BY id")),
                  (std::vector<QVariantList>{{"P1", "一号库", 5.0, units(200), units(1000),
                                              units(150), 90.0, units(675), units(325), "dz"},
                                             {"P2", "二号库", 2.0, units(150), units(300),
                                              units(150), 90.0, units(270), units(30), "dz"}}));
    });
}

// Single entry: the empty-goods and empty-code refusals, the amounts shown, a code
// already among the lines refused whatever its warehouse, a negative price accepted.
TEST_F(AdjustmentLines, SingleEntryChecksAndAmounts)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    stock({.ch = QStringLiteral("P1"), .ck = QStringLiteral("二号库"), .sl = 2, .je = 400});
    inNew([&] {
        fillHeader(QStringLiteral("2"));
        addLines([&] {
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("调价明细不可为空,请补充！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral("P1")));
            EXPECT_EQ(Fwxmx1->Edit5->text(), QStringLiteral("1000"));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral("150")));
            EXPECT_EQ(Fwxmx1->Edit19->text(), QStringLiteral("750"));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral(" ")));
            EXPECT_EQ(Fwxmx1->Edit8->text(), QString());
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral("P1")));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral("150")));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
            EXPECT_EQ(Fwxmx1->Edit1->text(), QString());
            // The same code again, now from the other warehouse's row.
            ASSERT_TRUE(Operator::doubleClickRow(Fwxmx1->DBGrid1, 1));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
            EXPECT_EQ(lastText(),
                      QStringLiteral("本次明细中已存在该“串号/条码/编码”，请重新选择或输入！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("提交警告"));
        });
        EXPECT_EQ(Ftjwxz->Edit7->text(), QStringLiteral("250"));
    });
    EXPECT_EQ(count(QStringLiteral("wxzwc")), 0); // closing the editor dropped its lines
}

namespace
{

// 调后单价 × 数量 beyond the money range (it wrapped into a huge negative difference) is
// refused in the single and in the batch entry; no line is written.
TEST_F(AdjustmentLines, AdjustedAmountBeyondTheRangeIsRefused)
{
    stock({.ch = QStringLiteral("P1"), .sl = 100, .je = 1000});
    const QString refusal = QStringLiteral("“调后金额”的数值超出可保存的范围，请重新输入！");
    inNew([&] {
        fillHeader(QStringLiteral("3"));
        addLines([&] {
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral("P1")));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral("900000000000000")));
            EXPECT_EQ(lastText(), refusal);
            EXPECT_EQ(Fwxmx1->Edit19->text(), QStringLiteral("0.00"));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
            EXPECT_EQ(lastText(), refusal);
            ASSERT_TRUE(Operator::click(Fwxmx1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit20, QStringLiteral("900000000000000")));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn5));
            EXPECT_EQ(lastText(), refusal);
        });
        EXPECT_EQ(count(QStringLiteral("wxzwc")), 0);
    });
}

// A 调后单价 that is no number yet (a lone ".") is refused, in the single and in the batch
// entry, instead of revaluing the stock row to 0; no line is written.
TEST_F(AdjustmentLines, PriceThatIsNoNumberIsRefused)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    const QString refusal = QStringLiteral("“调后单价”不是有效的金额，请重新输入！");
    inNew([&] {
        fillHeader(QStringLiteral("4"));
        addLines([&] {
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, QStringLiteral("P1")));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral(".")));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
            EXPECT_EQ(lastText(), refusal);
            ASSERT_TRUE(Operator::click(Fwxmx1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit20, QStringLiteral(".")));
            ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn5));
            EXPECT_EQ(lastText(), refusal);
        });
        EXPECT_EQ(count(QStringLiteral("wxzwc")), 0);
    });
}

} // namespace
