#include "AdjustmentFixture.h"

#include "stock/AdjustmentSteps.h"

#include "report/ReportHost.h"
#include "report/ReportPages.h"

namespace
{

using AdjustmentCommit = AdjustmentTest;

} // namespace

// A commit revalues the line's stock row and books the rebate; a modify-save that
// replaces the line puts the old row back, revalues the new one, and leaves the
// supplier's totals, the journal and the history as if only the new line was ever there.
TEST_F(AdjustmentCommit, CommitThenModifySaveReplacingALine)
{
    const qlonglong p1 = stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    const qlonglong p2 = stock({.ch = QStringLiteral("P2"), .sl = 2, .je = 400});
    commitAdjustment(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("150")}});
    const QString dh = number(QStringLiteral("1"));

    EXPECT_EQ(stockRow(p1), (QVariantList{units(150), 100.0, units(750), "甲", "王五"}));
    EXPECT_EQ(supplier(), (QVariantList{units(250), units(250), units(0)}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT dh, ghs, flje, jsr FROM flmxz")),
              (std::vector<QVariantList>{{dh, "甲", units(250), "张三"}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, ghs, jsr, cje FROM djfx")),
              (std::vector<QVariantList>{{"P1", "甲", "张三", units(250)}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT hjje, ygfl, ybfl, yjfl, qk, flfs FROM wxzwz")),
              (std::vector<QVariantList>{
                  {units(250), units(250), units(250), units(250), units(0), "返讫"}}));

    inStored(dh, [&] {
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该调价明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn6));
        EXPECT_EQ(Ftjwxz->Edit7->text(), QStringLiteral("0"));
        addLines([&] { enter(QStringLiteral("P2"), QStringLiteral("100")); });
        EXPECT_EQ(Ftjwxz->Edit7->text(), QStringLiteral("200"));
        EXPECT_EQ(Ftjwxz->Edit3->text(), QStringLiteral("200"));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(stockRow(p1), (QVariantList{units(200), 100.0, units(1000), "甲", "王五"}));
    EXPECT_EQ(stockRow(p2), (QVariantList{units(100), 100.0, units(200), "甲", "王五"}));
    EXPECT_EQ(supplier(), (QVariantList{units(200), units(200), units(0)}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT dh, flje FROM flmxz")),
              (std::vector<QVariantList>{{dh, units(200)}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, cje FROM djfx")),
              (std::vector<QVariantList>{{"P2", units(200)}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, bj FROM wxzwc")),
              (std::vector<QVariantList>{{"P2", "yz"}}));
}

// A new price above the old one: a negative difference is booked as it is (negative
// rebate due and, settled, received), and the print writes "负" before the capitals.
TEST_F(AdjustmentCommit, NegativeDifference)
{
    stock({.ch = QStringLiteral("P1"), .sl = 1, .je = 100});
    commitAdjustment(QStringLiteral("2"), {{QStringLiteral("P1"), QStringLiteral("220.5")}});
    EXPECT_EQ(supplier(), (QVariantList{units(-120.5), units(-120.5), units(0)}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT flje FROM flmxz")), units(-120.5));
    EXPECT_EQ(scalar(QStringLiteral("SELECT flfs FROM wxzwz")), "返讫");

    inStored(number(QStringLiteral("2")), [&] {
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn3));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("负壹佰贰拾圆伍角整")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("-120.5")));
    });
}

// A line whose stock row is gone (sold, merged or re-priced since it was picked)
// refuses the commit, naming the code; nothing is written and the editor stays open.
TEST_F(AdjustmentCommit, StockRowGoneRefusesTheCommit)
{
    const qlonglong p1 = stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    inNew([&] {
        fillHeader(QStringLiteral("3"));
        addLines([&] { enter(QStringLiteral("P1"), QStringLiteral("150")); });
        db().execute(QStringLiteral("UPDATE kcfx SET sl = 4, je = 800 WHERE id = ?"), {p1});
        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn2));
        EXPECT_EQ(lastText(), AdjustmentStockGoneText(QStringLiteral("P1")));
        EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjwxz->showing());
    });
    EXPECT_EQ(count(QStringLiteral("wxzwz")), 0);
}

// A write that fails half-way (the second line's history row) leaves nothing and keeps
// the editor open; once the fault is gone the same press commits.
TEST_F(AdjustmentCommit, FailureHalfWayLeavesNothing)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    stock({.ch = QStringLiteral("P2"), .sl = 2, .je = 400});
    inNew([&] {
        fillHeader(QStringLiteral("4"));
        addLines([&] {
            enter(QStringLiteral("P1"), QStringLiteral("150"));
            enter(QStringLiteral("P2"), QStringLiteral("100"));
        });
        const QStringList before = snapshot();
        db().execute(QStringLiteral("CREATE TRIGGER fail_djfx BEFORE INSERT ON djfx WHEN NEW.ch = "
                                    "'P2' BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn2));
        EXPECT_TRUE(lastText().contains(QStringLiteral("写入失败"))) << lastText().toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjwxz->showing());
        EXPECT_EQ(Ftjwxz->DBGrid1->rowCount(), 2);

        db().execute(QStringLiteral("DROP TRIGGER fail_djfx"));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("djfx")), 2);
    EXPECT_EQ(supplier(), (QVariantList{units(450), units(450), units(0)}));
}

// Modify-save: a changed supplier is refused while committed lines remain (their stock
// rows keep their supplier); a removed line whose revalued row is gone is taken off
// without touching stock.
TEST_F(AdjustmentCommit, ModifySaveSupplierAndGoneRow)
{
    const qlonglong p1 = stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 1000});
    const qlonglong p2 = stock({.ch = QStringLiteral("P2"), .sl = 2, .je = 400});
    commitAdjustment(QStringLiteral("5"),
                     {{QStringLiteral("P1"), QStringLiteral("150")},
                      {QStringLiteral("P2"), QStringLiteral("100")}},
                     QStringLiteral("欠款"), QStringLiteral("100"));
    const QString dh = number(QStringLiteral("5"));
    EXPECT_EQ(supplier(), (QVariantList{units(450), units(100), units(-350)}));

    inStored(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjwxz->Edit10));
        ASSERT_TRUE(Operator::choose(Ftjwxz->DBLookupComboBox1, QStringLiteral("乙")));
        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn4));
        EXPECT_EQ(lastText(), AdjustmentSupplierChangedText());
        EXPECT_EQ(snapshot(), before);
    });

    db().execute(QStringLiteral("DELETE FROM kcfx WHERE id = ?"), {p1}); // sold since
    inStored(dh, [&] {
        ASSERT_TRUE(Operator::pickRow(Ftjwxz->DBGrid1, 0));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该调价明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn6));
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(stockRow(p2), (QVariantList{units(100), 100.0, units(200), "甲", "王五"}));
    EXPECT_EQ(supplier(), (QVariantList{units(200), units(100), units(-100)}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch FROM djfx")),
              (std::vector<QVariantList>{{"P2"}}));
}
