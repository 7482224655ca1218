/*
 * Drives the purchase analysis form Fcgfx1, the summary form Fcghz1, the return analysis form
 * Fctfx1 and the statistics form Fcgfltj1 through the ReceiptListTest kit. Rows are seeded
 * straight into tables such as cgfx and ctfx, and each form is opened inside inForm. Operator
 * calls tick, type, choose and click its controls as a user would, and the checks read the
 * resulting dataset columns, total edits, dialog messages and report previews. The AnalysisForms
 * fixture holds a History record with defaults, so each seeded purchase states only the fields it
 * varies.
 */
#include "ReceiptListTestKit.h"

#include "core/Unitdm1.h"
#include "purchase/Unitcgfltj1.h"
#include "purchase/Unitcgfx1.h"
#include "purchase/Unitcghz1.h"
#include "purchase/Unitctfx1.h"
#include "purchase/Unitdycgfx1.h"
#include "purchase/Unitdycghz1.h"
#include "purchase/Unitdyctfx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/Report.h"

#include <QtWidgets/QLabel>

namespace
{

// Adds purchase seeding, column reading and lookup seeding on top of ReceiptListTest; it keeps no
// state of its own between calls.
class AnalysisForms : public ReceiptListTest
{
protected:
    // Tests fill this with designated initializers, which C++20 requires in declaration order, so
    // a new field must go where no existing initializer list would skip backwards. The string
    // defaults equal the rows masters() seeds, so lookup choices match default purchases.
    struct History {
        QString model;
        QString brand = QStringLiteral("诺基亚");
        QString category = QStringLiteral("手机");
        double quantity = 1;
        double price = 100;  // dj
        double amount = 100; // je
        QString date = today();
        QString supplier = QStringLiteral("华强通讯");
        QString warehouse = QStringLiteral("一号仓");
        QString handler = QStringLiteral("李明");
        double discount = 100;
        QString number = QStringLiteral("CGRK-1");
        // Left empty, purchase() derives ch as model + "-c", for example "A-c", so rows with
        // different models never share a ch unless a code is given.
        QString code{};
    };
    // Writes one cgfx row. Price and amount pass through units() while quantity and discount are
    // stored unchanged, and the unit column is always 台.
    qlonglong purchase(const History& h)
    {
        return insert(
            QStringLiteral("cgfx"),
            {{QStringLiteral("dh"), h.number},
             {QStringLiteral("gg"), h.model},
             {QStringLiteral("pp"), h.brand},
             {QStringLiteral("lb"), h.category},
             {QStringLiteral("ch"), h.code.isEmpty() ? h.model + QStringLiteral("-c") : h.code},
             {QStringLiteral("sl"), h.quantity},
             {QStringLiteral("dj"), units(h.price)},
             {QStringLiteral("je"), units(h.amount)},
             {QStringLiteral("zk"), h.discount},
             {QStringLiteral("dw"), QStringLiteral("台")},
             {QStringLiteral("kdrq"), h.date},
             {QStringLiteral("ghs"), h.supplier},
             {QStringLiteral("ck"), h.warehouse},
             {QStringLiteral("jsr"), h.handler}});
    }
    // Collects a field's text for every record in the dataset's current order, so equality checks
    // on the result also check row order.
    QStringList column(Dataset& d, const char* name)
    {
        QStringList values;
        const int index = d.fieldIndex(QLatin1String(name));
        for (int row = 0; row < d.recordCount(); ++row) {
            values << d.text(row, index);
        }
        return values;
    }
    // Seeds the brand, warehouse, employee and supplier lookup tables with the same values as
    // History's defaults, so a lookup combo can choose what default purchases hold.
    void masters()
    {
        insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                        {QStringLiteral("pp"), QStringLiteral("诺基亚")}});
        insert(QStringLiteral("cksz"), {{QStringLiteral("mc"), QStringLiteral("一号仓")}});
        insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), QStringLiteral("李明")}});
        supplier(1, QStringLiteral("华强通讯"));
    }
    // Expected as the second message after every summary refusal and after a failed summary run.
    QString wait() const { return QStringLiteral("汇总未结束，请耐心等待！"); }
};

} // namespace

// The purchase analysis opens on today's rows only, with the per-row rounded totals;
// the return analysis on today and later.
TEST_F(AnalysisForms, OpeningRangesAndTotals)
{
    // A and B are dated today with quantities 0.5 each, and their amounts 10.25 + 0.5 give the
    // 10.75 in Edit4.
    purchase({.model = QStringLiteral("A"), .quantity = 0.5, .amount = 10.25});
    purchase({.model = QStringLiteral("B"), .quantity = 0.5, .amount = 0.5});
    // OLD is one day back and NEXT one day ahead (daysAgo(-1)); both must be missing from the
    // opening list, which shows only today.
    purchase({.model = QStringLiteral("OLD"), .quantity = 7, .date = daysAgo(1)});
    purchase({.model = QStringLiteral("NEXT"), .quantity = 7, .date = daysAgo(-1)});
    inForm(*Fcgfx1, [&] {
        EXPECT_EQ(column(*DM1->AQcgfx1, "gg"), (QStringList{"A", "B"}));
        EXPECT_EQ(Fcgfx1->Edit3->text(), QStringLiteral("0")); // 0.5 -> 0, 0 + 0.5 -> 0
        EXPECT_EQ(Fcgfx1->Edit4->text(), QStringLiteral("10.75"));
        // On opening, CheckBox5 starts ticked and CheckBox6 unticked.
        EXPECT_TRUE(Fcgfx1->CheckBox5->isChecked());
        EXPECT_FALSE(Fcgfx1->CheckBox6->isChecked());
    });
    // Inserted oldest first, yet the form lists R-LATER before R-TODAY, and the row dated
    // yesterday is left out.
    const std::pair<QString, const char*> returns[] = {
        {daysAgo(1), "R-OLD"}, {today(), "R-TODAY"}, {daysAgo(-3), "R-LATER"}};
    for (const auto& [date, model] : returns) {
        insert(QStringLiteral("ctfx"), {{QStringLiteral("gg"), QString::fromUtf8(model)},
                                        {QStringLiteral("ch"), QStringLiteral("c")},
                                        {QStringLiteral("sl"), 1.5},
                                        {QStringLiteral("kdrq"), date}});
    }
    inForm(*Fctfx1, [&] {
        EXPECT_EQ(column(*DM1->AQctfx1, "gg"), (QStringList{"R-LATER", "R-TODAY"}));
        EXPECT_EQ(Fctfx1->Edit3->text(), QStringLiteral("4")); // 1.5 -> 2, 3.5 -> 4
        // No row sets the second-item fields, so both of their totals stay 0.
        EXPECT_EQ(Fctfx1->Edit5->text(), QStringLiteral("0"));
        EXPECT_EQ(Fctfx1->Edit6->text(), QStringLiteral("0"));
    });
    // Opening either form raises no dialog.
    EXPECT_TRUE(dialogs().messages().empty());
}

// Refusals come in each form's order, focus on the empty lookup, nothing queried; the
// summary follows each with the second message.
TEST_F(AnalysisForms, RefusalsInOrder)
{
    purchase({.model = QStringLiteral("A")});
    inForm(*Fcgfx1, [&] {
        Operator::tick(Fcgfx1->CheckBox4); // handler
        Operator::tick(Fcgfx1->CheckBox1); // supplier
        struct Step {
            CheckBox* untick; // after the refusal
            const char16_t* text;
        };
        // Ticking brand also ticks CheckBox6, as the next check confirms.
        ASSERT_TRUE(Operator::tick(Fcgfx1->CheckBox3)); // brand (ticks the category too)
        EXPECT_TRUE(Fcgfx1->CheckBox6->isChecked());
        Operator::tick(Fcgfx1->CheckBox2); // warehouse
        // The order here (brand, warehouse, supplier, handler) differs from the tick order above,
        // so it is the form's own check order. After each refusal the reported box is unticked,
        // which lets the next click reach the following check.
        const Step steps[] = {{Fcgfx1->CheckBox3, u"品牌不可为空，请选择！"},
                              {Fcgfx1->CheckBox2, u"仓库不可为空，请选择！"},
                              {Fcgfx1->CheckBox1, u"供应商不可为空，请选择！"},
                              {Fcgfx1->CheckBox4, u"经手人不可为空，请选择！"}};
        for (const Step& step : steps) {
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fcgfx1->BitBtn4));
            // Exactly one message per click: the analysis form adds nothing after its refusal.
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(lastText(), QString::fromUtf16(step.text));
            EXPECT_EQ(lastCaption(), QStringLiteral("分析提示"));
            EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);
            Operator::tick(step.untick, false);
        }
        // The list still holds only the opening row A, showing no refused click ran a query.
        EXPECT_EQ(column(*DM1->AQcgfx1, "gg"), QStringList{"A"});
    });

    inForm(*Fcghz1, [&] {
        for (CheckBox* box :
             {Fcghz1->CheckBox1, Fcghz1->CheckBox2, Fcghz1->CheckBox3, Fcghz1->CheckBox4}) {
            Operator::tick(box);
        }
        // The summary checks handler first and warehouse third, with its own warehouse wording,
        // unlike the analysis form.
        const std::pair<CheckBox*, const char16_t*> steps[] = {
            {Fcghz1->CheckBox4, u"经手人不可为空，请选择！"},
            {Fcghz1->CheckBox3, u"品牌不可为空，请选择！"},
            {Fcghz1->CheckBox2, u"收货仓库不可为空，请选择！"},
            {Fcghz1->CheckBox1, u"供应商不可为空，请选择！"}};
        for (const auto& [box, text] : steps) {
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
            // Each summary refusal produces two messages: the refusal text, then wait().
            EXPECT_EQ(dialogs().messageTexts(), (QStringList{QString::fromUtf16(text), wait()}));
            EXPECT_EQ(dialogs().messages().front().caption, QStringLiteral("汇总提示"));
            Operator::tick(box, false);
        }
        // No refused run wrote anything to cghz.
        EXPECT_EQ(count(QStringLiteral("cghz")), 0);
    });
}

// A filtered analysis: model and serial parts, ticked boxes, the range; then 分析完毕！.
TEST_F(AnalysisForms, AnalysisFilters)
{
    // Needed so DBLookupComboBox1 can choose 一号仓.
    masters();
    // Only 3581 passes every filter. 3582 matches model and code but sits in 二号仓, and 3583 fails
    // the "N9" model part and the five-day range (it is ten days back).
    purchase({.model = QStringLiteral("N95"), .date = daysAgo(3), .code = QStringLiteral("3581")});
    purchase({.model = QStringLiteral("N95"),
              .date = daysAgo(3),
              .warehouse = QStringLiteral("二号仓"),
              .code = QStringLiteral("3582")});
    purchase({.model = QStringLiteral("N73"), .date = daysAgo(10), .code = QStringLiteral("3583")});
    inForm(*Fcgfx1, [&] {
        Operator::type(Fcgfx1->Edit2, QStringLiteral("N9"));
        Operator::type(Fcgfx1->Edit1, QStringLiteral("358"));
        Operator::tick(Fcgfx1->CheckBox2);
        Operator::choose(Fcgfx1->DBLookupComboBox1, QStringLiteral("一号仓"));
        Operator::typeDate(Fcgfx1->DateTimePicker1, QDate::currentDate().addDays(-5));
        ASSERT_TRUE(Operator::click(Fcgfx1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("分析完毕！"));
        EXPECT_EQ(column(*DM1->AQcgfx1, "ch"), QStringList{"3581"});
        // One matching row of quantity 1.
        EXPECT_EQ(Fcgfx1->Edit3->text(), QStringLiteral("1"));
    });
}

// The return analysis filters the item sent back only: a model received back is not
// found; its totals keep the sent-back and received-back items apart.
TEST_F(AnalysisForms, ReturnAnalysisActsOnTheItemSentBack)
{
    // Carries both an item sent back (gg, ch) and an item received back (gg2, ch2); the row at 203
    // has only the first.
    insert(QStringLiteral("ctfx"), {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                                    {QStringLiteral("gg"), QStringLiteral("N95")},
                                    {QStringLiteral("ch"), QStringLiteral("111")},
                                    {QStringLiteral("sl"), 1.0},
                                    {QStringLiteral("je"), units(900)},
                                    {QStringLiteral("gg2"), QStringLiteral("E71")},
                                    {QStringLiteral("ch2"), QStringLiteral("222")},
                                    {QStringLiteral("sl2"), 1},
                                    {QStringLiteral("je2"), units(950.5)},
                                    {QStringLiteral("kdrq"), today()}});
    insert(QStringLiteral("ctfx"), {{QStringLiteral("thbz"), QStringLiteral("仅退货")},
                                    {QStringLiteral("gg"), QStringLiteral("E71")},
                                    {QStringLiteral("ch"), QStringLiteral("333")},
                                    {QStringLiteral("sl"), 2.0},
                                    {QStringLiteral("je"), units(100)},
                                    {QStringLiteral("kdrq"), today()}});
    inForm(*Fctfx1, [&] {
        // Edit3 = 1 + 2 and Edit4 = 900 + 100 sum the sent-back items across both rows; Edit5 and
        // Edit6 come from the one row with a second item.
        EXPECT_EQ(Fctfx1->Edit3->text(), QStringLiteral("3"));
        EXPECT_EQ(Fctfx1->Edit4->text(), QStringLiteral("1000"));
        EXPECT_EQ(Fctfx1->Edit5->text(), QStringLiteral("1"));
        EXPECT_EQ(Fctfx1->Edit6->text(), QStringLiteral("950.5"));
        // Only the row whose gg is E71 matches (ch 333); the first row's gg2 of E71 is not
        // searched.
        Operator::type(Fctfx1->Edit2, QStringLiteral("E71"));
        ASSERT_TRUE(Operator::click(Fctfx1->BitBtn4));
        EXPECT_EQ(column(*DM1->AQctfx1, "ch"), QStringList{"333"});
        Operator::type(Fctfx1->Edit2, QString());
        // 222 exists only as ch2, so the code filter finds nothing and the amount total drops to
        // 0.
        Operator::type(Fctfx1->Edit1, QStringLiteral("222"));
        ASSERT_TRUE(Operator::click(Fctfx1->BitBtn4));
        EXPECT_TRUE(DM1->AQctfx1->isEmpty());
        EXPECT_EQ(Fctfx1->Edit4->text(), QStringLiteral("0"));

        // Print and export refuse the empty result.
        dialogs().clearMessages();
        // On an empty result, BitBtn1 and BitBtn3 each give their warning in that order, and no
        // preview is created.
        ASSERT_TRUE(Operator::click(Fctfx1->BitBtn1));
        ASSERT_TRUE(Operator::click(Fctfx1->BitBtn3));
        EXPECT_EQ(dialogs().messageTexts(),
                  (QStringList{QStringLiteral("没有报表可打印，请执行分析操作！"),
                               QStringLiteral("没有数据可导出，请执行分析操作！")}));
        EXPECT_EQ(dialogs().messages().front().caption, QStringLiteral("打印警告"));
        EXPECT_EQ(dialogs().messages().back().caption, QStringLiteral("导出警告"));
        EXPECT_TRUE(reports().previews.empty());
    });
}

// The return analysis prints both items and its four totals.
TEST_F(AnalysisForms, ReturnReportShowsBothItems)
{
    insert(QStringLiteral("ctfx"), {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                                    {QStringLiteral("gg"), QStringLiteral("N95")},
                                    {QStringLiteral("ch"), QStringLiteral("111")},
                                    {QStringLiteral("sl"), 1.0},
                                    {QStringLiteral("je"), units(900)},
                                    {QStringLiteral("gg2"), QStringLiteral("E71")},
                                    {QStringLiteral("ch2"), QStringLiteral("222")},
                                    {QStringLiteral("sl2"), 1},
                                    {QStringLiteral("je2"), units(950)},
                                    {QStringLiteral("kdrq"), today()}});
    inForm(*Fctfx1, [&] { ASSERT_TRUE(Operator::click(Fctfx1->BitBtn1)); });
    ASSERT_EQ(reports().previews.size(), 1u);
    // Joining every text item of the preview with '|' lets each expected label or value be found
    // with contains().
    const QString page = reports().lastPreview().texts().join(u'|');
    for (const char* text : {"采购退换分析报表", "111", "N95", "222", "E71", "退出数量:1",
                             "退出金额:900", "换回数量:1", "换回金额:950"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    }
}

// A summary of two models over a date range: the period in every group, one group per
// model, "不限" in the unticked columns; a one-row group keeps its own price and
// discount, a merged one shows je / sl; the groups come by brand and model.
TEST_F(AnalysisForms, SummaryGroups)
{
    // The first three rows fall in the five-day range: two N95 under different brands and one E71
    // with discount 90. The fourth, twenty days back, is excluded by the range but counts again in
    // the brand run below, where no date box is ticked.
    purchase({.model = QStringLiteral("N95"), .price = 100, .amount = 100, .date = daysAgo(2)});
    purchase({.model = QStringLiteral("E71"),
              .quantity = 1,
              .price = 80,
              .amount = 72,
              .date = daysAgo(2),
              .discount = 90,
              .number = QStringLiteral("CGRK-E")});
    purchase({.model = QStringLiteral("N95"),
              .brand = QStringLiteral("其他"),
              .price = 120,
              .amount = 120,
              .date = daysAgo(1),
              .number = QStringLiteral("CGRK-2")});
    purchase({.model = QStringLiteral("N95"), .date = daysAgo(20)}); // out of the range
    inForm(*Fcghz1, [&] {
        EXPECT_EQ(Fcghz1->Edit3->text(), QStringLiteral("0"));
        // Before any run the amount total reads "0.00", not "0".
        EXPECT_EQ(Fcghz1->Edit4->text(), QStringLiteral("0.00"));
        EXPECT_FALSE(Fcghz1->CheckBox5->isChecked());
        // CheckBox5 starts unticked here and must be ticked for the date range to apply.
        Operator::tick(Fcghz1->CheckBox5);
        const QDate from = QDate::currentDate().addDays(-5);
        Operator::typeDate(Fcghz1->DateTimePicker1, from);
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("汇总完毕！"));
        Dataset& work = *DM1->AQcghz1;
        EXPECT_EQ(column(work, "gg"), (QStringList{"E71", "N95"}));
        // Groups show the period as yyyyMMdd + 至 + yyyyMMdd, for example 20240101至20240106, in
        // every row.
        const QString period = from.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("至") +
                               QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        EXPECT_EQ(column(work, "kdrq"), (QStringList{period, period}));
        // N95 merges two rows: sl 1 + 1 = 2, je 100 + 120 = 220, and dj = 220 / 2 = 110. E71
        // stands alone and keeps dj 80 and zk 90.
        EXPECT_EQ(column(work, "sl"), (QStringList{"1", "2"}));
        EXPECT_EQ(column(work, "je"), (QStringList{"72", "220"}));
        EXPECT_EQ(column(work, "dj"), (QStringList{"80", "110"}));
        EXPECT_EQ(column(work, "zk"), (QStringList{"90", "100"}));
        // The merged N95 group carries CGRK-1, not CGRK-2.
        EXPECT_EQ(column(work, "dh"), (QStringList{"CGRK-E", "CGRK-1"}));
        for (const char* name : {"pp", "lb", "ghs", "ck", "jsr"}) {
            EXPECT_EQ(column(work, name), (QStringList{"不限", "不限"})) << name;
        }
        EXPECT_EQ(Fcghz1->Edit3->text(), QStringLiteral("3"));
        // 292 = 72 + 220; the row twenty days back is excluded.
        EXPECT_EQ(Fcghz1->Edit4->text(), QStringLiteral("292"));

        // By brand: the two brands of N95 fall apart, each group keeps its own price.
        Operator::tick(Fcghz1->CheckBox5, false);
        // masters() was not called here, so the brand must be inserted before DBLookupComboBox2
        // can offer it.
        insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                        {QStringLiteral("pp"), QStringLiteral("诺基亚")}});
        Operator::tick(Fcghz1->CheckBox3);
        Operator::choose(Fcghz1->DBLookupComboBox2, QStringLiteral("诺基亚"));
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        EXPECT_EQ(column(work, "gg"), (QStringList{"E71", "N95"}));
        EXPECT_EQ(column(work, "pp"), (QStringList{"诺基亚", "诺基亚"}));
        EXPECT_EQ(column(work, "lb"), (QStringList{"手机", "手机"}));
        EXPECT_EQ(column(work, "kdrq"), (QStringList{"不限", "不限"}));
        EXPECT_EQ(column(work, "sl"), (QStringList{"1", "2"}));
        // With brand 诺基亚 and no date limit, N95 joins the row two days back and the one twenty
        // days back, both at 100, so dj = 200 / 2 = 100.
        EXPECT_EQ(column(work, "dj"), (QStringList{"80", "100"}));
    });
    // Closing the summary form leaves cghz empty.
    EXPECT_EQ(count(QStringLiteral("cghz")), 0); // emptied on close
}

// Ranking orders by quantity (ties in order of first appearance) and back; a new run
// resets the caption; an empty summary refuses ranking, print and export.
TEST_F(AnalysisForms, RankingToggle)
{
    // B and A tie on quantity 2, and B is inserted first, which decides their ranked order.
    purchase({.model = QStringLiteral("B"), .quantity = 2});
    purchase({.model = QStringLiteral("C"), .quantity = 1});
    purchase({.model = QStringLiteral("A"), .quantity = 2});
    inForm(*Fcghz1, [&] {
        dialogs().clearMessages();
        // Before any run, ranking, print and export each refuse with their own message.
        for (BitBtn* button : {Fcghz1->BitBtn3, Fcghz1->BitBtn1, Fcghz1->BitBtn5}) {
            ASSERT_TRUE(Operator::click(button));
        }
        EXPECT_EQ(dialogs().messageTexts(),
                  (QStringList{QStringLiteral("没有数据可排行，请执行汇总操作！"),
                               QStringLiteral("没有报表可打印，请执行汇总操作！"),
                               QStringLiteral("没有数据可导出，请执行汇总操作！")}));
        EXPECT_EQ(dialogs().messages()[0].caption, QStringLiteral("排行警告"));
        EXPECT_EQ(dialogs().messages()[0].icon, MsgIcon::Warning);

        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        // A plain run lists groups by model: A, B, C.
        EXPECT_EQ(column(*DM1->AQcghz1, "gg"), (QStringList{"A", "B", "C"}));
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("排行完毕！"));
        EXPECT_EQ(Fcghz1->BitBtn3->text(), QStringLiteral("撤消排行"));
        // Equal quantities keep the order of first appearance.
        EXPECT_EQ(column(*DM1->AQcghz1, "gg"), (QStringList{"B", "A", "C"}));
        // 5 = 2 + 1 + 2.
        EXPECT_EQ(Fcghz1->Edit3->text(), QStringLiteral("5"));

        // The print follows the ranked order.
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn1));
        ASSERT_EQ(reports().previews.size(), 1u);
        const QString page = reports().lastPreview().texts().join(u'|');
        EXPECT_TRUE(page.contains(QStringLiteral("采购汇总报表")));
        EXPECT_TRUE(page.contains(QStringLiteral("数量:5")));
        // Cells are joined with '|', so "|B|" matches only a whole cell and confirms the print
        // follows the ranked order.
        EXPECT_LT(page.indexOf(QStringLiteral("|B|")), page.indexOf(QStringLiteral("|A|")));

        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("撤消排行完毕！"));
        EXPECT_EQ(Fcghz1->BitBtn3->text(), QStringLiteral("排行"));
        // Ranking again and then running a new summary resets the caption and returns to model
        // order.
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn3));
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        EXPECT_EQ(Fcghz1->BitBtn3->text(), QStringLiteral("排行"));
        EXPECT_EQ(column(*DM1->AQcghz1, "gg"), (QStringList{"A", "B", "C"}));
    });
}

// Statistics: before any run a warning with zeros; of the current groups (zero
// everywhere without the category box, no warning); of every record whatever the
// summary's filters; lb must equal a category word exactly.
TEST_F(AnalysisForms, CategoryStatistics)
{
    purchase({.model = QStringLiteral("A"), .quantity = 1.5, .amount = 10});
    purchase({.model = QStringLiteral("B"),
              .category = QStringLiteral("配件"),
              .quantity = 3,
              .amount = 2.5});
    // The category "手机 " has a trailing space, so C never counts toward 手机.
    purchase({.model = QStringLiteral("C"), .category = QStringLiteral("手机 "), .quantity = 9});
    // Reads the statistics form's heading and six value labels in a fixed order for list
    // comparison.
    const auto shown = [] {
        QStringList texts{Fcgfltj1->ST5->text()};
        for (QLabel* label : {Fcgfltj1->tj1, Fcgfltj1->tj6, Fcgfltj1->tj11, Fcgfltj1->tj16,
                              Fcgfltj1->tj2, Fcgfltj1->tj12}) {
            texts << label->text();
        }
        return texts;
    };
    inForm(*Fcghz1, [&] {
        // The callback is registered before BitBtn6 is clicked, so its checks run against the
        // statistics form that click opens.
        next([&] {
            EXPECT_EQ(shown(),
                      (QStringList{"没有采购记录可统计", "0", "0", "0.00", "0.00", "0", "0.00"}));
            EXPECT_EQ(lastText(), QStringLiteral("没有采购记录可统计！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("统计警告"));
        });
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn6));

        Operator::type(Fcghz1->Edit2, QStringLiteral("A"));
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        dialogs().clearMessages();
        next([&] {
            // The run filtered to model A leaves CheckBox6 unticked, and every current-group
            // figure reads 0 with no warning.
            EXPECT_EQ(shown(), (QStringList{"统计当前采购记录", "0", "0", "0", "0", "0", "0"}));
            EXPECT_TRUE(dialogs().messages().empty());
            ASSERT_TRUE(Operator::click(Fcgfltj1->BitBtn2));
            // Across all records A's quantity 1.5 shows as 2, B's 3 and 2.5 appear, and C adds
            // nothing, so the model filter has no effect here.
            EXPECT_EQ(shown(), (QStringList{"统计所有采购记录", "2", "3", "10", "2.5", "0", "0"}));
        });
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn6));

        // With CheckBox6 ticked, the group for A contributes 2 (from 1.5) and 10.
        Operator::tick(Fcghz1->CheckBox6);
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        next([&] {
            EXPECT_EQ(shown(), (QStringList{"统计当前采购记录", "2", "0", "10", "0", "0", "0"}));
        });
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn6));
    });
    // One statistics form was opened for each of the three BitBtn6 clicks.
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFcgfltj1")), 3);
}

// A run that fails half-way leaves the work table as before the run, the grid enabled
// and listing it, the ranking caption as the run's first step left it.
TEST_F(AnalysisForms, FailedSummaryChangesNothing)
{
    purchase({.model = QStringLiteral("A")});
    purchase({.model = QStringLiteral("B")});
    inForm(*Fcghz1, [&] {
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn3));
        EXPECT_EQ(Fcghz1->BitBtn3->text(), QStringLiteral("撤消排行"));
        // Aborts any cghz insert for model B, so the next run fails partway through after C has
        // been added.
        db().execute(
            QStringLiteral("CREATE TRIGGER fail_b BEFORE INSERT ON cghz "
                           "WHEN NEW.gg = 'B' BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
        purchase({.model = QStringLiteral("C")});
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        // The failure text comes first and wait() last.
        ASSERT_EQ(dialogs().messages().size(), 2u);
        EXPECT_TRUE(dialogs().messages().front().text.contains(QStringLiteral("写入失败")));
        EXPECT_EQ(lastText(), wait());
        // cghz and the grid still hold the previous run's A and B, and C is absent.
        EXPECT_EQ(count(QStringLiteral("cghz")), 2);
        EXPECT_EQ(column(*DM1->AQcghz1, "gg"), (QStringList{"A", "B"}));
        EXPECT_TRUE(Fcghz1->DBGrid1->isEnabled());
        EXPECT_EQ(Fcghz1->DBGrid1->rowCount(), 2);
        // The caption is reset to 排行 even though the run failed.
        EXPECT_EQ(Fcghz1->BitBtn3->text(), QStringLiteral("排行"));

        db().execute(QStringLiteral("DROP TRIGGER fail_b"));
        // Once the trigger is dropped, the same run completes and includes C.
        ASSERT_TRUE(Operator::click(Fcghz1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("汇总完毕！"));
        EXPECT_EQ(column(*DM1->AQcghz1, "gg"), (QStringList{"A", "B", "C"}));
    });
    EXPECT_EQ(count(QStringLiteral("cghz")), 0);
}

// The action and print buttons follow the operator's flags on show; export, ranking,
// statistics and close never.
TEST_F(AnalysisForms, ButtonsFollowRights)
{
    // Adds rights rows for 采购员 and sets three flags to "2" before that operator is selected; the
    // forms read them when shown.
    addRightsRows(QStringLiteral("采购员"), QStringLiteral("1"));
    for (const char* flag : {"cgfxd", "cghzh", "ctfxf"}) {
        setFlag(QStringLiteral("yhsz2"), QStringLiteral("采购员"), QLatin1String(flag),
                QStringLiteral("2"));
    }
    setOperator(QStringLiteral("采购员"));
    inForm(*Fcgfx1, [&] {
        EXPECT_TRUE(Fcgfx1->BitBtn4->isEnabled());
        EXPECT_FALSE(Fcgfx1->BitBtn1->isEnabled());
        // BitBtn9 stays enabled whatever these flags hold.
        EXPECT_TRUE(Fcgfx1->BitBtn9->isEnabled());
    });
    inForm(*Fcghz1, [&] {
        EXPECT_FALSE(Fcghz1->BitBtn4->isEnabled());
        EXPECT_TRUE(Fcghz1->BitBtn1->isEnabled());
        // Export, ranking, statistics and close stay enabled while action and print follow the
        // flags.
        for (BitBtn* button :
             {Fcghz1->BitBtn3, Fcghz1->BitBtn5, Fcghz1->BitBtn6, Fcghz1->BitBtn2}) {
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        }
    });
    inForm(*Fctfx1, [&] {
        EXPECT_FALSE(Fctfx1->BitBtn4->isEnabled());
        EXPECT_TRUE(Fctfx1->BitBtn1->isEnabled());
    });
}
