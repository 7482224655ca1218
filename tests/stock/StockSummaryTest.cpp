#include "StockTestKit.h"

#include "core/Unitdm1.h"
#include "stock/Unitkcfltj1.h"
#include "stock/Unitkchz1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QLabel>

namespace
{

class StockSummary : public StockTest
{
};

} // namespace

// One model at two prices (1 at 100, 3 at 80) folds into one row: sl 4, je 340, 均价 85,
// "不限" in every unticked column; the category statistics of the current rows count
// nothing, since no row names a category. Closing empties kchz.
TEST_F(StockSummary, OneModelAtTwoPrices)
{
    stockRow({.code = QStringLiteral("A"), .quantity = 1, .amount = 100});
    stockRow({.code = QStringLiteral("B"),
              .quantity = 3,
              .amount = 240,
              .warehouse = QStringLiteral("二号库")});
    inForm(*Fkchz1, [&] {
        EXPECT_EQ(Fkchz1->Edit3->text(), QStringLiteral("0"));
        ASSERT_TRUE(Operator::click(Fkchz1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("汇总完毕！"));
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT gg || '/' || sl || '/' || je || '/' || dj || '/' || "
                                  "lb || pp || ghs || ck || jsr || kdrq FROM kchz"))
                .toString(),
            QStringLiteral("BL-5C/4.0/3400000/850000/不限不限不限不限不限不限"));
        EXPECT_EQ(Fkchz1->Edit3->text(), QStringLiteral("4"));
        EXPECT_EQ(Fkchz1->Edit4->text(), QStringLiteral("340"));
        next([&] {
            EXPECT_EQ(Fkcfltj1->tj6->text(), QStringLiteral("0"));
            EXPECT_EQ(Fkcfltj1->ST5->text(), QStringLiteral("统计当前库存记录"));
        });
        ASSERT_TRUE(Operator::click(Fkchz1->BitBtn6));
    });
    EXPECT_EQ(count(QStringLiteral("kchz")), 0);
}

// A refused check shows its own message and then "汇总未结束，请耐心等待！".
TEST_F(StockSummary, RefusedCheckEndsUnfinished)
{
    stockRow({.code = QStringLiteral("A")});
    inForm(*Fkchz1, [&] {
        ASSERT_TRUE(Operator::tick(Fkchz1->CheckBox2));
        ASSERT_TRUE(Operator::click(Fkchz1->BitBtn4));
        EXPECT_EQ(dialogs().messageTexts(),
                  (QStringList{QStringLiteral("存货仓库不可为空，请选择！"),
                               QStringLiteral("汇总未结束，请耐心等待！")}));
        EXPECT_EQ(count(QStringLiteral("kchz")), 0);
    });
}
