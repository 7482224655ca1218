#include "SalesEditorKit.h"

#include "sales/SalesSteps.h"
#include "sales/Unitllxsz1.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"
#include "sales/Unitscxsz.h"
#include "sales/Unitxssk1.h"
#include "sales/Unitxszw.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "data/Dataset.h"
#include "forms/OperatorActions.h"
#include "report/ReportPages.h"

#include <QtWidgets/QRadioButton>

namespace
{

QStringList moneyEdits()
{
    return {Ftjxsz->Edit7->text(), Ftjxsz->Edit14->text(), Ftjxsz->Edit5->text(),
            Ftjxsz->Edit6->text(), Ftjxsz->Edit3->text(),  Ftjxsz->Edit2->text()};
}

} // namespace

// Tax on a frozen base: ticking takes the total as the base, lines added later change
// the due amount but not the tax, unticking leaves the tax out and ticking again takes
// the new total; the header, the customer and the journal get the same amounts.
TEST_F(SalesEditorTest, TaxedDiscountedSalePaidInPart)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 5, 250);
    const QString dh = number(QStringLiteral("1"));
    inNewSale([&] {
        EXPECT_TRUE(Ftjxsz->CheckBox2->isChecked());
        fillHeader(dh);
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1));
        EXPECT_EQ(lastText(), QStringLiteral("销售明细不可为空，请输入！"));
        EXPECT_FALSE(Ftjxsz->CheckBox1->isChecked());
        addLine(QStringLiteral("P1"), QStringLiteral("10"), QStringLiteral("100"));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1));
        EXPECT_EQ(moneyEdits(), (QStringList{"1000", "50", "1050", "1050", "1050", "0.00"}));
        addLine(QStringLiteral("P2"), QStringLiteral("1"), QStringLiteral("100"));
        EXPECT_EQ(moneyEdits(), (QStringList{"1100", "50", "1150", "1150", "1150", "0.00"}));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit4, QStringLiteral("90")));
        EXPECT_EQ(Ftjxsz->Edit5->text(), QStringLiteral("1040"));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1, false));
        EXPECT_EQ(Ftjxsz->Edit5->text(), QStringLiteral("990"));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1));
        EXPECT_EQ(Ftjxsz->Edit13->text(), QStringLiteral("1100"));
        EXPECT_EQ(Ftjxsz->Edit5->text(), QStringLiteral("1045"));
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit6, QStringLiteral("300")));
        EXPECT_EQ(moneyEdits(), (QStringList{"1100", "55", "1045", "300", "300", "745"}));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
        // The next document starts afresh, with the commission ticked.
        EXPECT_TRUE(Ftjxsz->CheckBox2->isChecked());
        EXPECT_FALSE(Ftjxsz->CheckBox1->isChecked());
        EXPECT_EQ(Ftjxsz->ComboBox1->text(), QStringLiteral("收讫"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT hjje, zk, ygsk, ybsk, yjsk, qk, sfkp, shje, shuil, tcbj "
                                 "FROM xszwz WHERE dh = ?"),
                  {dh}),
              (QVariantList{units(1100), 90.0, units(1045), units(300), units(300), units(745),
                            "是", units(55), 5.0, "是"}));
    EXPECT_EQ(row(QStringLiteral("SELECT ysk, jsk, hje1 FROM kh WHERE jc = '甲'")),
              (QVariantList{units(1045), units(300), units(745)}));
    EXPECT_EQ(row(QStringLiteral("SELECT kh, skje, jsr FROM skmxz WHERE dh = ?"), {dh}),
              (QVariantList{"甲", units(300), "张三"}));
    EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("bj = 'yz'")), 2);
}

// The browse form prints a stored sale as its editor printed it before the commit: the
// same header, money and tax line, read back through the kind's columns.
TEST_F(SalesEditorTest, BrowsePrintsWhatTheEditorPrinted)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    const QString dh = number(QStringLiteral("9"));
    QStringList fromEditor;
    inNewSale([&] {
        fillHeader(dh);
        addLine(QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("100"));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit4, QStringLiteral("90")));
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjxsz->Edit6, QStringLiteral("100")));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn3));
        ASSERT_EQ(reports().previews.size(), 1u);
        fromEditor = reports().lastPreview().page(1).lines();
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz"));
    next([&] {
        next([&] { ASSERT_TRUE(Operator::click(Fllxsz1->BitBtn5)); });
        ASSERT_TRUE(Operator::click(Fxszw->BitBtn8));
    });
    ShowModal(*Fxszw);
    ASSERT_EQ(reports().previews.size(), 2u);
    EXPECT_EQ(reports().lastPreview().page(1).lines().join(u'\n').toStdString(),
              withStoredDates(fromEditor).toStdString());
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// Two stock rows of one code: the row double-clicked in the search list is the one the
// line takes from, though the code typed into the form lists both.
TEST_F(SalesEditorTest, DoubleClickedStockRowOfASharedCodeIsTaken)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 5, 500);
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 5, 500, 100,
             QStringLiteral("赛格"));
    commitSale(number(QStringLiteral("3")), [&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn3));
            Dataset& listed = *DM1->AQkcfx1;
            ASSERT_TRUE(listed.locate(QStringLiteral("ghs"), QStringLiteral("赛格")));
            ASSERT_TRUE(Operator::doubleClickRow(Fxsmx1->DBGrid1, listed.recNo()));
            EXPECT_EQ(Fxsmx1->Edit1->text(), QStringLiteral("P1"));
            EXPECT_EQ(Fxsmx1->Edit18->text(), QStringLiteral("赛格"));
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QStringLiteral("2")));
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit4, QStringLiteral("100")));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT ghs, yghs FROM xsfx")), (QVariantList{"甲", "赛格"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sl FROM kcfx WHERE ghs = '赛格'")).toDouble(), 3.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sl FROM kcfx WHERE ghs = '华强'")).toDouble(), 5.0);
}

// Unticked, the header stores "否", 0 and 0 whatever the tax fields still hold.
TEST_F(SalesEditorTest, UntickedInvoiceStoresNoTax)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 20, 1000);
    const QString dh = number(QStringLiteral("2"));
    commitSale(dh, [&] {
        addLine(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("100"));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1));
        ASSERT_TRUE(Operator::tick(Ftjxsz->CheckBox1, false));
        ASSERT_TRUE(Operator::click(Ftjxsz->CheckBox2));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT ygsk, sfkp, shje, shuil, tcbj FROM xszwz")),
              (QVariantList{units(200), "否", 0, 0.0, "否"}));
    EXPECT_EQ(row(QStringLiteral("SELECT tcbj, ghs, yghs FROM xsfx")),
              (QVariantList{"否", "甲", "华强"}));
}

// The stock test reads the line's own stock row: the same code in another warehouse
// does not count, at the line form and again at commit.
TEST_F(SalesEditorTest, SaleBeyondTheLinesOwnStockRowIsRefused)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("二号库"), 10, 1000);
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 200);
    const QString dh = number(QStringLiteral("3"));
    inNewSale([&] {
        fillHeader(dh);
        addLine(QStringLiteral("P1"), QStringLiteral("5"));
        EXPECT_EQ(lastText(), SalesShortStockText());
        EXPECT_EQ(Ftjxsz->DBGrid1->rowCount(), 0);
        addLine(QStringLiteral("P1"), QStringLiteral("2"));
        ASSERT_EQ(Ftjxsz->DBGrid1->rowCount(), 1);
        // Another sale took the row meanwhile: the commit refuses, naming the code.
        db().execute(QStringLiteral("UPDATE kcfx SET sl = 1 WHERE ck = '一号库'"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        EXPECT_EQ(lastText(), SalesShortStockText(QStringLiteral("P1")));
        EXPECT_TRUE(Ftjxsz->showing());
    });
    EXPECT_EQ(count(QStringLiteral("xszwz")), 0);
    EXPECT_EQ(count(QStringLiteral("xsfx")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(sl) FROM kcfx")).toDouble(), 11.0);
}

// Goods from a merged row take the value its pair gives them (dj × quantity × zk / 100,
// the pair valuing the row), so the discount of its last arrival is not applied twice;
// the profit is the amount less that value.
TEST_F(SalesEditorTest, CostAndProfitOfASaleFromAMergedRow)
{
    masters();
    // Merged: 10 at a value of 900, last arrival at 90 %.
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 900, 90);
    const QString dh = number(QStringLiteral("4"));
    commitSale(dh,
               [&] { addLine(QStringLiteral("P1"), QStringLiteral("3"), QStringLiteral("150")); });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dj FROM kcfx")),
              (QVariantList{7.0, units(630), units(100)}));
    EXPECT_EQ(row(QStringLiteral("SELECT je, lr FROM xsfx")),
              (QVariantList{units(450), units(180)}));
    EXPECT_EQ(row(QStringLiteral("SELECT lr FROM xszwc")), (QVariantList{units(180)}));
}

// A handset sold: its stock row goes, its serial row takes the sale. Then modified:
// a handler change relabels; a warehouse change is refused naming the code (the
// handset is in the stored warehouse); the line removed puts it back.
TEST_F(SalesEditorTest, HandsetSoldThenModified)
{
    masters();
    stockRow(QStringLiteral("H1"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2500);
    serialRow(QStringLiteral("H1"), QStringLiteral("一号库"));
    const QString dh = number(QStringLiteral("5"));
    commitSale(dh, [&] { addLine(QStringLiteral("H1")); });
    EXPECT_EQ(count(QStringLiteral("kcfx")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh, jsr FROM chgz")),
              (QVariantList{"销售出库(一号库)", dh, "张三"}));
    EXPECT_EQ(row(QStringLiteral("SELECT je, lr FROM xsfx")),
              (QVariantList{units(3000), units(500)}));

    inStoredSale(dh, [&] {
        // The lookup opens on the stored handler, not on its last choice.
        Ftjxsz->DBLookupComboBox3->setKeyValue(QStringLiteral("李四"));
        ASSERT_TRUE(Operator::click(Ftjxsz->Edit9));
        EXPECT_EQ(Ftjxsz->DBLookupComboBox3->text(), QStringLiteral("张三"));
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox3, QStringLiteral("李四")));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, jsr FROM chgz")),
              (QVariantList{"销售出库(一号库)", "李四"}));
    EXPECT_EQ(row(QStringLiteral("SELECT jsr, sl FROM xsfx")), (QVariantList{"李四", 1.0}));

    const QStringList before = snapshot();
    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->Edit15));
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox2, QStringLiteral("二号库")));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_TRUE(lastText().contains(QStringLiteral("“H1”"))) << lastText().toStdString();
    });
    EXPECT_EQ(snapshot(), before);

    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 1, 10);
    inStoredSale(dh, [&] {
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该销售明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        addLine(QStringLiteral("P1"), QStringLiteral("1"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dj, ck, dh, jsr FROM kcfx WHERE ch = 'H1'")),
              (QVariantList{1.0, units(2500), units(2500), "一号库", "CGRK20240501-1", "王五"}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh FROM chgz")),
              (QVariantList{"采购入库(一号库)", "CGRK20240501-1"}));
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'P1'")), 1);
}

// A sale partly returned (its history row reduced) and then modify-saved: the kept
// row is relabelled in place with its reductions; its quantity cannot be edited in
// place, nor can the line be removed.
TEST_F(SalesEditorTest, PartlyReturnedSaleModifySaved)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 1000);
    const QString dh = number(QStringLiteral("6"));
    commitSale(dh,
               [&] { addLine(QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("200")); });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, lr FROM xsfx")),
              (QVariantList{5.0, units(1000), units(500)}));
    // A return of 2 took back 2 × 200 with their profit.
    db().execute(QStringLiteral("UPDATE xsfx SET sl = 3, je = ?, lr = ?"),
                 {units(600), units(300)});
    returnHolds(dh, QStringLiteral("P1"), 2);

    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->Edit9));
        ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox3, QStringLiteral("李四")));
        next([&] {
            // A line being changed takes no batch entry.
            ASSERT_TRUE(Operator::click(Fxsmx1->RadioGroup1->button(1)));
            EXPECT_EQ(lastText(), QStringLiteral("修改状态下，不可批量录入明细！"));
            EXPECT_EQ(Fxsmx1->RadioGroup1->itemIndex(), 0);
            EXPECT_FALSE(Fxsmx1->GroupBox1->isHidden());
            EXPECT_TRUE(Fxsmx1->GroupBox3->isHidden());
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, QStringLiteral("4")));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn5));
            EXPECT_TRUE(lastText().contains(QStringLiteral("已有退货")))
                << lastText().toStdString();
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn9));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, lr, jsr FROM xsfx")),
              (QVariantList{3.0, units(600), units(300), "李四"}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx")), (QVariantList{5.0, units(500)}));

    // Nor can it be removed: the return would find no row to go back to.
    const QStringList before = snapshot();
    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        EXPECT_EQ(lastText(),
                  SalesLineReturnedText({QStringLiteral("P1"), QStringLiteral("XSTK20240601-1")}));
    });
    EXPECT_EQ(snapshot(), before);
}

// A receipt booked later through 现在收款 is kept by a modify-save: settled so far is
// the advance plus the receipt, and the settled word asks only for the rest.
TEST_F(SalesEditorTest, ReceiptOperationThenModifySaveKeepsIt)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 500);
    const QString dh = number(QStringLiteral("7"));
    commitSale(
        dh, [&] { addLine(QStringLiteral("P1"), QStringLiteral("10"), QStringLiteral("100")); },
        QStringLiteral("欠款"), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("skmxz")), 0);
    DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz"));
    next([&] {
        EXPECT_EQ(Fxszw->Edit6->text(), QStringLiteral("1000"));
        next([&] {
            ASSERT_TRUE(Operator::choose(Fxssk1->DBLookupComboBox1, QStringLiteral("李四")));
            ASSERT_TRUE(Operator::type(Fxssk1->Edit1, QStringLiteral("200")));
            ASSERT_TRUE(Operator::click(Fxssk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次收款成功!"));
        });
        DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz"));
        ASSERT_TRUE(Operator::click(Fxszw->BitBtn7));
        EXPECT_EQ(Fxszw->Edit6->text(), QStringLiteral("800"));
    });
    ShowModal(*Fxszw);
    EXPECT_EQ(row(QStringLiteral("SELECT yjsk, qk FROM xszwz")),
              (QVariantList{units(200), units(800)}));

    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, QStringLiteral("收讫")));
        EXPECT_EQ(Ftjxsz->Edit6->text(), QStringLiteral("800"));
        EXPECT_EQ(Ftjxsz->Edit3->text(), QStringLiteral("1000"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT ybsk, yjsk, qk, skfs FROM xszwz")),
              (QVariantList{units(800), units(1000), 0, "收讫"}));
    EXPECT_EQ(row(QStringLiteral("SELECT ysk, jsk, hje1 FROM kh WHERE jc = '甲'")),
              (QVariantList{units(1000), units(1000), 0}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(skje) FROM (SELECT skje FROM skmxz "
                                    "ORDER BY skje)"))
                  .toString(),
              QStringLiteral("2000000,8000000"));
}

// The ticket shows the customer's telephone and address, and blanks when no customer
// row of that name is left: never the previous ticket's values.
TEST_F(SalesEditorTest, TicketForACustomerThatNoLongerExists)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 500);
    const QString dh = number(QStringLiteral("8"));
    commitSale(dh, [&] {
        addLine(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("120.5"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn10));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("0755-1234"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("壹佰贰拾圆伍角整")))
            << texts.join(u'|').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("数量")));
    });
    db().execute(QStringLiteral("DELETE FROM kh WHERE jc = '甲'"));
    reopenAll();
    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn10));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("甲")));
        EXPECT_FALSE(texts.contains(QStringLiteral("0755-1234")));
        EXPECT_FALSE(texts.contains(QStringLiteral("深圳市华强北")));
    });
}

// A commit and a modify-save that fail half-way leave nothing; the editor stays open
// and the same press succeeds once the fault is gone.
TEST_F(SalesEditorTest, FailureHalfWayLeavesNothing)
{
    masters();
    stockRow(QStringLiteral("H1"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2500);
    serialRow(QStringLiteral("H1"), QStringLiteral("一号库"));
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 500);
    const QString dh = number(QStringLiteral("9"));
    inNewSale([&] {
        fillHeader(dh);
        addLine(QStringLiteral("H1"));
        addLine(QStringLiteral("P1"), QStringLiteral("2"));
        const QStringList before = snapshot();
        failInsertsInto(QStringLiteral("skmxz"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        EXPECT_NE(lastText(), QStringLiteral("该单据提交成功!"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjxsz->showing());
        db().execute(QStringLiteral("DROP TRIGGER fail_skmxz"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    inStoredSale(dh, [&] {
        dialogs().answer(MsgResult::Yes);
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        const QStringList before = snapshot();
        failInsertsInto(QStringLiteral("skmxz"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_NE(lastText(), QStringLiteral("该单据修改成功!"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjxsz->showing());
        db().execute(QStringLiteral("DROP TRIGGER fail_skmxz"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("xsfx")), 1);
    EXPECT_EQ(count(QStringLiteral("skmxz")), 1);
}

// Batch entry appends each listed row once, skipping codes already in the document;
// with nothing left to append it says so. 进价 needs the xsjj right.
TEST_F(SalesEditorTest, BatchEntryAndPurchasePriceRight)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 4, 400);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 3, 300);
    stockRow(QStringLiteral("P3"), QStringLiteral("配件"), QStringLiteral("二号库"), 3, 300);
    inNewSale([&] {
        fillHeader(number(QStringLiteral("10")));
        addLine(QStringLiteral("P1"), QStringLiteral("1"));
        next([&] {
            ASSERT_TRUE(Operator::click(Fxsmx1->RadioGroup1->button(1)));
            EXPECT_TRUE(Fxsmx1->GroupBox1->isHidden());
            EXPECT_FALSE(Fxsmx1->GroupBox3->isHidden());
            // A double-click fills nothing in batch entry.
            ASSERT_TRUE(Operator::doubleClickRow(Fxsmx1->DBGrid1, 0));
            EXPECT_EQ(lastText(),
                      QStringLiteral("批量录入时不需要双点记录，直接按批量操作步骤进行即可！"));
            EXPECT_TRUE(Fxsmx1->Edit10->text().isEmpty());
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit19, QStringLiteral("20")));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn6));
            EXPECT_EQ(lastText(), QStringLiteral("明细批量录入成功！"));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn6));
            EXPECT_EQ(lastText(), QStringLiteral("没有满足条件的商品，请重新搜索！"));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
        EXPECT_EQ(Ftjxsz->DBGrid1->rowCount(), 2);
        EXPECT_EQ(Ftjxsz->Edit7->text(), QStringLiteral("210"));

        setFlag(QStringLiteral("yhsz6"), administrator(), QStringLiteral("xsjj"),
                QStringLiteral("2"));
        next([&] {
            // A line form just opened shows 销价1 as its price kind.
            EXPECT_EQ(Fxsmx1->ComboBox1->text(), QStringLiteral("销价1"));
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P2")));
            ASSERT_TRUE(Operator::choose(Fxsmx1->ComboBox1, QStringLiteral("进价")));
            EXPECT_EQ(lastText(), QStringLiteral("对不起，你无权限查看采购价格！"));
            EXPECT_EQ(Fxsmx1->Edit4->text(), QStringLiteral("0.00"));
            ASSERT_TRUE(Operator::choose(Fxsmx1->ComboBox1, QStringLiteral("销价2")));
            EXPECT_EQ(Fxsmx1->Edit4->text(), QStringLiteral("120"));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
    });
    EXPECT_EQ(count(QStringLiteral("xszwc")), 0);
}

// Deleting a settled sale takes its amounts off the customer and removes its lines,
// receipt and sales history; the goods stay sold (stock and serial rows untouched).
TEST_F(SalesEditorTest, DeleteOfASettledSale)
{
    masters();
    stockRow(QStringLiteral("H1"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2500);
    serialRow(QStringLiteral("H1"), QStringLiteral("一号库"));
    const QString dh = number(QStringLiteral("11"));
    commitSale(dh, [&] { addLine(QStringLiteral("H1")); });
    ASSERT_EQ(count(QStringLiteral("skmxz")), 1);
    DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz"));
    next([&] {
        next([&] {
            dialogs().answer(MsgResult::Yes);
            ASSERT_TRUE(Operator::click(Fscxsz->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        });
        ASSERT_TRUE(Operator::click(Fxszw->BitBtn3));
        EXPECT_EQ(Fxszw->Edit3->text(), QStringLiteral("0"));
    });
    ShowModal(*Fxszw);
    for (const char* table : {"xszwz", "xszwc", "xsfx", "skmxz", "kcfx"}) {
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }
    EXPECT_EQ(row(QStringLiteral("SELECT ysk, jsk, hje1 FROM kh WHERE jc = '甲'")),
              (QVariantList{0, 0, 0}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt FROM chgz")), (QVariantList{"销售出库(一号库)"}));
}

// A committed line removed and entered again in the same modification is tested against
// its stock row with what it took counted back (it returns at the save).
TEST_F(SalesEditorTest, RemovedLineEnteredAgainInTheSameModification)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 1000);
    const QString dh = number(QStringLiteral("12"));
    commitSale(dh,
               [&] { addLine(QStringLiteral("P1"), QStringLiteral("8"), QStringLiteral("150")); });
    ASSERT_EQ(row(QStringLiteral("SELECT sl FROM kcfx")), (QVariantList{2.0}));
    inStoredSale(dh, [&] {
        dialogs().answer(MsgResult::Yes);
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        addLine(QStringLiteral("P1"), QStringLiteral("11"));
        EXPECT_EQ(lastText(), SalesShortStockText());
        addLine(QStringLiteral("P1"), QStringLiteral("9"));
        EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx")), (QVariantList{1.0, units(100)}));
    EXPECT_EQ(row(QStringLiteral("SELECT count(*), sum(sl) FROM xsfx")), (QVariantList{1, 9.0}));
}

// A line changed in place is tested once against its stock row: an entered line's own
// quantity is not counted beside its new one, a committed line gives back what it took;
// another line's row that has run short since does not refuse this one.
TEST_F(SalesEditorTest, LineChangedInPlaceIsTestedAgainstItsOwnRowOnce)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 1000);
    stockRow(QStringLiteral("Q1"), QStringLiteral("配件"), QStringLiteral("一号库"), 3, 30);
    const QString dh = number(QStringLiteral("13"));
    const auto changeQuantity = [&](const QString& quantity) {
        next([&] {
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, quantity));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn5));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn9));
    };
    const QString changed = QStringLiteral("本明细修改成功！");
    commitSale(dh, [&] {
        addLine(QStringLiteral("Q1"), QStringLiteral("3"));
        addLine(QStringLiteral("P1"), QStringLiteral("4"), QStringLiteral("150"));
        changeQuantity(QStringLiteral("11"));
        EXPECT_EQ(lastText(), SalesShortStockText());
        changeQuantity(QStringLiteral("10"));
        EXPECT_EQ(lastText(), changed);
        changeQuantity(QStringLiteral("8"));
        EXPECT_EQ(lastText(), changed);
    });
    ASSERT_EQ(row(QStringLiteral("SELECT sl FROM kcfx WHERE ch = 'P1'")), (QVariantList{2.0}));
    ASSERT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'Q1'")), 0);

    stockRow(QStringLiteral("R1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::pickRow(Ftjxsz->DBGrid1, 1));
        changeQuantity(QStringLiteral("11"));
        EXPECT_EQ(lastText(), SalesShortStockText());
        changeQuantity(QStringLiteral("10"));
        EXPECT_EQ(lastText(), changed);
        // Now the "dz" copy: the committed row marked "ds" still gives its 8 back.
        changeQuantity(QStringLiteral("9"));
        EXPECT_EQ(lastText(), changed);
        addLine(QStringLiteral("R1"), QStringLiteral("2"));
        // Another sale took R1 meanwhile: a further change of P1 is still tested on P1.
        db().execute(QStringLiteral("UPDATE kcfx SET sl = 1 WHERE ch = 'R1'"));
        ASSERT_TRUE(Operator::pickRow(Ftjxsz->DBGrid1, 1));
        changeQuantity(QStringLiteral("10"));
        EXPECT_EQ(lastText(), changed);
        addLine(QStringLiteral("R1"), QStringLiteral("1"));
        EXPECT_EQ(lastText(), QStringLiteral("本单明细已存在该串号/条码/编码，请重新选择或输入！"));
    });
    // Closed without saving: the committed line is as it was.
    EXPECT_EQ(row(QStringLiteral("SELECT count(*), sum(sl) FROM xszwc WHERE ch = 'P1'")),
              (QVariantList{1, 8.0}));
}

// A committed line some of whose goods a return took back cannot be removed: 删除明细
// refuses it, and a save that finds it removed all the same refuses too, naming the
// code; nothing is written.
TEST_F(SalesEditorTest, PartlyReturnedLineCannotBeRemoved)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 1000);
    const QString dh = number(QStringLiteral("14"));
    commitSale(dh,
               [&] { addLine(QStringLiteral("P1"), QStringLiteral("5"), QStringLiteral("200")); });
    // A return of 2 took them back into stock.
    db().execute(QStringLiteral("UPDATE xsfx SET sl = 3, je = ?, lr = ?"),
                 {units(600), units(300)});
    db().execute(QStringLiteral("UPDATE kcfx SET sl = 7, je = ?"), {units(700)});
    returnHolds(dh, QStringLiteral("P1"), 2);
    const QStringList before = snapshot();
    inStoredSale(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        EXPECT_EQ(lastText(),
                  SalesLineReturnedText({QStringLiteral("P1"), QStringLiteral("XSTK20240601-1")}));
        EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("bj = 'ds'")), 0);
        // Removed by other means, the save refuses it.
        db().execute(QStringLiteral("UPDATE xszwc SET bj = 'ds'"));
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
        EXPECT_EQ(lastText(),
                  SalesLineReturnedText({QStringLiteral("P1"), QStringLiteral("XSTK20240601-1")}));
    });
    EXPECT_EQ(snapshot(), before);
}

// The single entry's refusals in their order, each writing nothing; a batch whose write
// fails is undone whole and says so.
TEST_F(SalesEditorTest, EntryRefusalsAndFailedBatch)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 20);
    inNewSale([&] {
        fillHeader(number(QStringLiteral("21")));
        struct Case {
            QString code, quantity, text;
        };
        const Case cases[] = {
            {QStringLiteral("ZZ"), {}, QStringLiteral("销售明细不可为空,请补充！")},
            {QStringLiteral("P"), QStringLiteral("1"),
             QStringLiteral("库存中没有该串号/条码/编码，请重新选择或输入！")},
            {QStringLiteral("P1"), QStringLiteral("0"),
             QStringLiteral("销售数量不可为0，请补充！")},
            {QStringLiteral("P1"), QStringLiteral("3"), SalesShortStockText()},
        };
        for (const Case& c : cases) {
            addLine(c.code, c.quantity);
            EXPECT_EQ(lastText(), c.text) << c.code.toStdString();
            EXPECT_EQ(count(QStringLiteral("xszwc")), 0);
        }
        failInsertsInto(QStringLiteral("xszwc"));
        next([&] {
            ASSERT_TRUE(Operator::click(Fxsmx1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn3));
            ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn6));
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据库错误"));
        });
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
        EXPECT_EQ(count(QStringLiteral("xszwc")), 0);
        EXPECT_EQ(Ftjxsz->DBGrid1->rowCount(), 0);
    });
}
