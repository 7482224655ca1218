#include "StockTestKit.h"

#include "core/Unitdm1.h"
#include "stock/StockAlarm.h"
#include "stock/Unitkcbj1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

class StockAlarm : public StockTest
{
protected:
    void limits(const QString& model, int upper, int lower)
    {
        insert(QStringLiteral("spsz"), {{QStringLiteral("lb"), QStringLiteral("配件")},
                                        {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                                        {QStringLiteral("xh"), model},
                                        {QStringLiteral("sx"), upper},
                                        {QStringLiteral("xx"), lower}});
    }
    // Each kcbj row as listed: xh, ck, xc, verdict.
    QStringList listed()
    {
        QStringList rows;
        Dataset& d = *DM1->AQkcbj1;
        for (int row = 0; row < d.recordCount(); ++row) {
            QStringList cells;
            for (const char* column : {"xh", "ck", "xc", "kcfx"}) {
                cells << d.text(row, d.fieldIndex(QLatin1String(column)));
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
};

const QString Over = QStringLiteral("该商品现存量已大量积压，不易进货！请尽快处理存货！");
const QString Fair = QStringLiteral("该商品现存量适中！");
const QString Short = QStringLiteral("该商品现存量已短缺，请尽快进货！");

} // namespace

// The verdicts in order, a later test that holds overwriting an earlier one: limits
// 20/5 at 21, 20, 5 and 4; limits 0/0; an upper limit below the lower one.
TEST_F(StockAlarm, Verdicts)
{
    struct Case {
        qint64 xc, sx, xx;
        QString verdict;
    };
    const Case cases[] = {{21, 20, 5, Over}, {20, 20, 5, Fair}, {5, 20, 5, Fair}, {4, 20, 5, Short},
                          {1, 0, 0, Over},   {0, 0, 0, Fair},   {7, 5, 10, Short}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlarmVerdict(c.xc, c.sx, c.xx), c.verdict) << c.xc << " " << c.sx << " " << c.xx;
    }
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}

// One model in two warehouses folds with rounding at every store (2.5 → 2, then 2 + 3.5
// → 6, then 6 + 2.5 → 8, where a plain sum gives 9 → 8.5); with the warehouse ticked,
// one row per warehouse (2 + 2.5 → 4, and 3.5 → 4). Limits come from the product,
// listed largest quantity first; a model without a product has limits 0.
TEST_F(StockAlarm, FoldsWithRoundingByWarehouse)
{
    masters();
    limits(QStringLiteral("BL-5C"), 20, 5);
    stockRow({.code = QStringLiteral("A"), .quantity = 2.5, .amount = 25});
    stockRow({.code = QStringLiteral("A"),
              .quantity = 3.5,
              .amount = 35,
              .warehouse = QStringLiteral("二号库")});
    stockRow({.code = QStringLiteral("A"),
              .quantity = 2.5,
              .amount = 20,
              .supplier = QStringLiteral("别家")});
    stockRow({.code = QStringLiteral("B"),
              .model = QStringLiteral("BIG"),
              .quantity = 30,
              .amount = 300});
    inForm(*Fkcbj1, [&] {
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕！"));
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("BIG|不限|30|") + Over,
                                         QStringLiteral("BL-5C|不限|8|") + Fair}));
        EXPECT_EQ(Fkcbj1->Edit3->text(), QStringLiteral("38"));
        EXPECT_EQ(Fkcbj1->Edit4->text(), QStringLiteral("380"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT jj FROM kcbj WHERE xh = 'BL-5C'")).toLongLong(),
                  100000); // 80 / 8

        ASSERT_TRUE(Operator::tick(Fkcbj1->CheckBox3));
        ASSERT_TRUE(Operator::choose(Fkcbj1->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("BIG|一号库|30|") + Over,
                                         QStringLiteral("BL-5C|一号库|4|") + Short}));
        ASSERT_TRUE(Operator::tick(Fkcbj1->CheckBox3, false));
        ASSERT_TRUE(Operator::type(Fkcbj1->Edit2, QStringLiteral("BL")));
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        EXPECT_EQ(listed(), QStringList{QStringLiteral("BL-5C|不限|8|") + Fair});
    });
    // Closing empties the work table.
    EXPECT_EQ(count(QStringLiteral("kcbj")), 0);
}

// A refused check shows only its own message and leaves kcbj as it was.
TEST_F(StockAlarm, RefusalLeavesWorkTable)
{
    stockRow({.code = QStringLiteral("A"), .quantity = 3});
    inForm(*Fkcbj1, [&] {
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        ASSERT_EQ(count(QStringLiteral("kcbj")), 1);
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::tick(Fkcbj1->CheckBox2));
        EXPECT_TRUE(Fkcbj1->CheckBox1->isChecked());
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        EXPECT_EQ(dialogs().messageTexts(), QStringList{QStringLiteral("品牌不可为空，请选择！")});
        EXPECT_EQ(lastCaption(), QStringLiteral("查询提示"));
        EXPECT_EQ(count(QStringLiteral("kcbj")), 1);
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn1));
        EXPECT_EQ(reports().previews.size(), 1u);
    });
    inForm(*Fkcbj1, [&] {
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("没有数据可导出，请执行查询操作！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("导出警告"));
    });
}

// The printed alarm carries "总计" and the quantity total; showing the alarm again
// empties the model edit, unticks the boxes and resets the totals, but keeps the
// category chosen before.
TEST_F(StockAlarm, PrintAndShowAgain)
{
    masters();
    stockRow({.code = QStringLiteral("A"), .quantity = 3});
    inForm(*Fkcbj1, [&] {
        ASSERT_TRUE(Operator::type(Fkcbj1->Edit2, QStringLiteral("BL")));
        ASSERT_TRUE(Operator::choose(Fkcbj1->ComboBox1, QStringLiteral("配件")));
        ASSERT_TRUE(Operator::tick(Fkcbj1->CheckBox3));
        ASSERT_TRUE(Operator::choose(Fkcbj1->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn4));
        ASSERT_EQ(Fkcbj1->Edit3->text(), QStringLiteral("3"));
        ASSERT_TRUE(Operator::click(Fkcbj1->BitBtn1));
        ASSERT_EQ(reports().previews.size(), 1u);
        const QStringList texts = reports().lastPreview().texts();
        for (const char* text : {"总计", "现存数量:3", "BL-5C", "一号库"}) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
        }
    });
    inForm(*Fkcbj1, [&] {
        EXPECT_EQ(Fkcbj1->ComboBox1->text(), QStringLiteral("配件"));
        EXPECT_TRUE(Fkcbj1->Edit2->text().isEmpty());
        EXPECT_FALSE(Fkcbj1->CheckBox1->isChecked());
        EXPECT_FALSE(Fkcbj1->CheckBox3->isChecked());
        EXPECT_EQ(Fkcbj1->Edit3->text(), QStringLiteral("0"));
        EXPECT_EQ(Fkcbj1->Edit4->text(), QStringLiteral("0.00"));
    });
}
