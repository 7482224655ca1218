/*
 * Tests of a summary form. Each test writes sale rows straight into xsfx with sale(), opens Fxshz1
 * through inForm, presses its buttons through Operator and then checks several things: the work
 * dataset DM1->AQxshz1, the total edits, the logged messages and the last report preview. column()
 * turns one field of a dataset into a list of texts, so that whole columns compare in one
 * expectation. Across tests the run button is BitBtn4 and the statistics button is BitBtn6. The
 * xshz table holds a run's rows only while the form is open.
 */
#include "ReceiptListTestKit.h"

#include "core/Unitdm1.h"
#include "sales/Unitdyxshz1.h"
#include "sales/Unitxsfltj1.h"
#include "sales/Unitxshz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/Report.h"
#include "report/ReportPages.h"
#include "report/ReportText.h"

#include <QtWidgets/QLabel>

namespace
{

// Fixture adding a builder for xsfx rows and a column reader to the receipt-list test kit.
class SalesSummary : public ReceiptListTest
{
protected:
    // Defaults describe one unit at 100 with profit 10, so each test names only the fields that
    // differ. Here price, amount and profit are passed as given and never derived from one
    // another. Every default row shares the same number dh.
    struct Sale {
        QString model;
        double quantity = 1;
        double price = 100;
        double amount = 100;
        double profit = 10;
        QString customer = QStringLiteral("张三");
        QString category = QStringLiteral("手机");
        QString handler = QStringLiteral("李明");
        QString number = QStringLiteral("XSCK20261215-1");
        QString date = today();
    };
    // Writes one xsfx row and returns what insert returns. The code ch is the model plus "-c", the
    // money fields go through units(), and zk, pp, dw, ck and yghs are fixed.
    qlonglong sale(const Sale& s)
    {
        return insert(QStringLiteral("xsfx"),
                      {{QStringLiteral("dh"), s.number},
                       {QStringLiteral("gg"), s.model},
                       {QStringLiteral("ch"), QString(s.model + QStringLiteral("-c"))},
                       {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                       {QStringLiteral("lb"), s.category},
                       {QStringLiteral("sl"), s.quantity},
                       {QStringLiteral("dj"), units(s.price)},
                       {QStringLiteral("je"), units(s.amount)},
                       {QStringLiteral("zk"), 100.0},
                       {QStringLiteral("dw"), QStringLiteral("台")},
                       {QStringLiteral("lr"), units(s.profit)},
                       {QStringLiteral("kdrq"), s.date},
                       {QStringLiteral("ghs"), s.customer},
                       {QStringLiteral("ck"), QStringLiteral("一号仓")},
                       {QStringLiteral("jsr"), s.handler},
                       {QStringLiteral("yghs"), QStringLiteral("华强通讯")}});
    }
    // Reads field name at each row from 0 to recordCount() - 1. An empty dataset gives an empty
    // list.
    static QStringList column(const Dataset& d, const char* name)
    {
        QStringList values;
        const int index = d.fieldIndex(QLatin1String(name));
        for (int row = 0; row < d.recordCount(); ++row) {
            values << d.text(row, index);
        }
        return values;
    }
    // The second message the form shows after each refusal and after a failed run.
    QString wait() const { return QStringLiteral("汇总未结束，请耐心等待！"); }
};

} // namespace

// Without the customer box one row per model with 不限 in every unticked column, the
// profit summed, a merged price je / sl; ticking the customer splits the rows by the
// customer's short name. The report carries the profit and the half-width footer.
TEST_F(SalesSummary, CustomerTickedAndUnticked)
{
    // The shop's name and address, which the report prints as its title and footer.
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("通达手机店")},
                                    {QStringLiteral("xi1"), QStringLiteral("人民路1号")}});
    // A customer with short name 李四, so the lookup combo can offer it further down.
    insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("李四")}});
    // The first two sales share model N95, so without the customer box they merge into one row.
    // That row has sl 2 + 1 = 3, je 2000 + 1200 = 3200, lr 150 + 100.5 = 250.5 and dj 3200 / 3 =
    // 1066.6667. E71 stays a row of its own.
    sale({.model = QStringLiteral("N95"),
          .quantity = 2,
          .price = 1000,
          .amount = 2000,
          .profit = 150});
    sale({.model = QStringLiteral("N95"),
          .price = 1200,
          .amount = 1200,
          .profit = 100.5,
          .customer = QStringLiteral("李四"),
          .number = QStringLiteral("XSCK20261215-2")});
    sale({.model = QStringLiteral("E71"), .price = 900, .amount = 900, .profit = 50});
    // A non-administrator who holds only a rights row, so the totals checked below are those any
    // permitted operator sees.
    addRightsRows(QStringLiteral("销售员"), QStringLiteral("1"));
    setOperator(QStringLiteral("销售员"));
    inForm(*Fxshz1, [&] {
        // Before any run the profit edit reads 0.00 and the work dataset is empty.
        EXPECT_EQ(Fxshz1->Edit5->text(), QStringLiteral("0.00"));
        EXPECT_TRUE(DM1->AQxshz1->isEmpty());
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("汇总完毕！"));
        const Dataset& work = *DM1->AQxshz1;
        EXPECT_EQ(column(work, "gg"), (QStringList{"E71", "N95"}));
        EXPECT_EQ(column(work, "sl"), (QStringList{"1", "3"}));
        EXPECT_EQ(column(work, "je"), (QStringList{"900", "3200"}));
        EXPECT_EQ(column(work, "lr"), (QStringList{"50", "250.5"}));
        EXPECT_EQ(column(work, "dj"), (QStringList{"900", "1066.6667"}));
        for (const char* name : {"pp", "lb", "ghs", "ck", "jsr", "kdrq"}) {
            EXPECT_EQ(column(work, name), (QStringList{"不限", "不限"})) << name;
        }
        // Every operator who may open the form sees the summed profit.
        EXPECT_EQ(Fxshz1->Edit3->text(), QStringLiteral("4"));
        // The totals over all three sales: quantity 2 + 1 + 1 = 4, amount 2000 + 1200 + 900 =
        // 4100, profit 150 + 100.5 + 50 = 300.5.
        EXPECT_EQ(Fxshz1->Edit4->text(), QStringLiteral("4100"));
        EXPECT_EQ(Fxshz1->Edit5->text(), QStringLiteral("300.5"));

        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn1));
        const QString page = reports().lastPreview().texts().join(u'|');
        for (const char* text : {"通达手机店销售汇总报表", "利润额", "250.5", "毛利润:300.5",
                                 "数量:4", "金额:4100", "地址:人民路1号", "页码:"}) {
            EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
        }

        // With the customer box ticked and 李四 chosen, only the second N95 sale remains, so the
        // merged price is 1200 / 1.
        Operator::tick(Fxshz1->CheckBox1);
        Operator::choose(Fxshz1->DBLookupComboBox3, QStringLiteral("李四"));
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        EXPECT_EQ(column(work, "gg"), QStringList{"N95"});
        EXPECT_EQ(column(work, "ghs"), QStringList{"李四"});
        EXPECT_EQ(column(work, "dj"), QStringList{"1200"});
        EXPECT_EQ(column(work, "lr"), QStringList{"100.5"});
    });
    // After the form closes the xshz table is empty, and a fresh opening starts with no rows and a
    // quantity of 0.
    EXPECT_EQ(count(QStringLiteral("xshz")), 0);
    inForm(*Fxshz1, [&] {
        EXPECT_TRUE(DM1->AQxshz1->isEmpty());
        EXPECT_EQ(Fxshz1->Edit3->text(), QStringLiteral("0"));
    });
}

// The refusals in order, each followed by the second message; nothing is written.
TEST_F(SalesSummary, RefusalsInOrder)
{
    // One sale, so the first run leaves exactly one xshz row; the check at the end shows that the
    // refusals did not touch it.
    sale({.model = QStringLiteral("A")});
    inForm(*Fxshz1, [&] {
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        for (CheckBox* box :
             {Fxshz1->CheckBox1, Fxshz1->CheckBox2, Fxshz1->CheckBox3, Fxshz1->CheckBox4}) {
            Operator::tick(box);
        }
        // Each press reports only the first ticked box whose lookup is empty, checked in the order
        // 4, 3, 2, 1. Unticking that box after its message lets the next press reach the following
        // box.
        const std::pair<CheckBox*, const char16_t*> steps[] = {
            {Fxshz1->CheckBox4, u"经手人不可为空，请选择！"},
            {Fxshz1->CheckBox3, u"品牌不可为空，请选择！"},
            {Fxshz1->CheckBox2, u"发货仓库不可为空，请选择！"},
            {Fxshz1->CheckBox1, u"客户不可为空，请选择！"}};
        for (const auto& [box, text] : steps) {
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
            EXPECT_EQ(dialogs().messageTexts(), (QStringList{QString::fromUtf16(text), wait()}));
            EXPECT_EQ(dialogs().messages().front().caption, QStringLiteral("汇总提示"));
            EXPECT_EQ(dialogs().messages().front().icon, MsgIcon::Information);
            Operator::tick(box, false);
        }
        // The earlier run's rows stand.
        EXPECT_EQ(count(QStringLiteral("xshz")), 1);
    });
}

// Ranking by quantity and its undo; an empty summary refuses ranking, print and export.
TEST_F(SalesSummary, RankingAndUndo)
{
    // Quantities 1, 3 and 2, so ranking by quantity gives B, C, A, and undoing it gives back the
    // model order A, B, C.
    sale({.model = QStringLiteral("A"), .quantity = 1});
    sale({.model = QStringLiteral("B"), .quantity = 3});
    sale({.model = QStringLiteral("C"), .quantity = 2});
    inForm(*Fxshz1, [&] {
        dialogs().clearMessages();
        // Before any run, ranking, print and export each refuse with their own message; only the
        // first one's caption is checked.
        for (BitBtn* button : {Fxshz1->BitBtn3, Fxshz1->BitBtn1, Fxshz1->BitBtn5}) {
            ASSERT_TRUE(Operator::click(button));
        }
        EXPECT_EQ(dialogs().messageTexts(),
                  (QStringList{QStringLiteral("没有数据可排行，请执行汇总操作！"),
                               QStringLiteral("没有报表可打印，请执行汇总操作！"),
                               QStringLiteral("没有数据可导出，请执行汇总操作！")}));
        EXPECT_EQ(dialogs().messages()[0].caption, QStringLiteral("排行警告"));

        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("排行完毕！"));
        // The ranking button toggles its caption between 排行 and 撤消排行, and the next press does the
        // opposite step.
        EXPECT_EQ(Fxshz1->BitBtn3->text(), QStringLiteral("撤消排行"));
        EXPECT_EQ(column(*DM1->AQxshz1, "gg"), (QStringList{"B", "C", "A"}));
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("撤消排行完毕！"));
        EXPECT_EQ(Fxshz1->BitBtn3->text(), QStringLiteral("排行"));
        EXPECT_EQ(column(*DM1->AQxshz1, "gg"), (QStringList{"A", "B", "C"}));
    });
}

// Statistics of the current groups: a row of category 不限 counts nowhere; with the
// category box the groups count; every record counts whatever the summary filtered.
TEST_F(SalesSummary, CategoryStatisticsWithNoLimitRows)
{
    // A is a 手机 sale of 1.5 for 10, and B is a 配件 sale of 3 for 2.5. The all-records figures 2, 3,
    // 10 and 2.5 further down are these per category, with the 1.5 shown as 2.
    sale({.model = QStringLiteral("A"), .quantity = 1.5, .amount = 10});
    sale({.model = QStringLiteral("B"),
          .quantity = 3,
          .amount = 2.5,
          .category = QStringLiteral("配件")});
    // The statistics form's heading and its four figures, read while that form is open.
    const auto shown = [] {
        return QStringList{Fxsfltj1->ST5->text(), Fxsfltj1->tj1->text(), Fxsfltj1->tj6->text(),
                           Fxsfltj1->tj11->text(), Fxsfltj1->tj16->text()};
    };
    inForm(*Fxshz1, [&] {
        // The steps passed to next run against the form that the following BitBtn6 press brings
        // up. With no run made, it reports that there is nothing to count.
        next([&] {
            EXPECT_EQ(shown(), (QStringList{"没有销售记录可统计", "0", "0", "0.00", "0.00"}));
            EXPECT_EQ(lastText(), QStringLiteral("没有销售记录可统计！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("统计警告"));
        });
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn6));

        // Edit2 limits the run to model A, and with the category box unticked its row carries 不限,
        // so the current statistics count it nowhere and show zeros.
        Operator::type(Fxshz1->Edit2, QStringLiteral("A"));
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        ASSERT_EQ(column(*DM1->AQxshz1, "lb"), QStringList{"不限"});
        dialogs().clearMessages();
        next([&] {
            EXPECT_EQ(shown(), (QStringList{"统计当前销售记录", "0", "0", "0", "0"}));
            EXPECT_TRUE(dialogs().messages().empty());
            // BitBtn2 counts every xsfx record, ignoring the summary's model filter.
            ASSERT_TRUE(Operator::click(Fxsfltj1->BitBtn2));
            EXPECT_EQ(shown(), (QStringList{"统计所有销售记录", "2", "3", "10", "2.5"}));
        });
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn6));

        // With the category box ticked, A's row carries 手机, so the current statistics count it: 2
        // and 10 in that category, 0 in the other.
        Operator::tick(Fxshz1->CheckBox6);
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        next([&] { EXPECT_EQ(shown(), (QStringList{"统计当前销售记录", "2", "0", "10", "0"})); });
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn6));
    });
    // The statistics form was opened once per BitBtn6 press, three times.
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFxsfltj1")), 3);
}

// A run that fails half-way leaves the work table as before it, the grid enabled.
TEST_F(SalesSummary, FailedRunChangesNothing)
{
    sale({.model = QStringLiteral("A")});
    sale({.model = QStringLiteral("B")});
    inForm(*Fxshz1, [&] {
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        // The trigger aborts any xshz insert whose gg is 'B', carrying its own text, so the next
        // run fails at B's row.
        db().execute(
            QStringLiteral("CREATE TRIGGER fail_b BEFORE INSERT ON xshz "
                           "WHEN NEW.gg = 'B' BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
        // C is added so that a run which did succeed would differ from the first run's A, B.
        sale({.model = QStringLiteral("C")});
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        // Two messages: the first carries the trigger's text and the second is the wait message.
        ASSERT_EQ(dialogs().messages().size(), 2u);
        EXPECT_TRUE(dialogs().messages().front().text.contains(QStringLiteral("写入失败")));
        EXPECT_EQ(lastText(), wait());
        EXPECT_EQ(column(*DM1->AQxshz1, "gg"), (QStringList{"A", "B"}));
        EXPECT_TRUE(Fxshz1->DBGrid1->isEnabled());
        db().execute(QStringLiteral("DROP TRIGGER fail_b"));
        // With the trigger dropped, the same run writes all three models.
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        EXPECT_EQ(column(*DM1->AQxshz1, "gg"), (QStringList{"A", "B", "C"}));
    });
}

// The summary's print, its eight columns drawn 200 mm wide, comes inside the A4 page's
// 190 mm: every heading, figure and rule within the printable width, taken from room the
// texts do not need, so that each text still prints whole on one line in its own size.
TEST_F(SalesSummary, PrintStaysInsideThePrintableWidth)
{
    // A long model name and large figures, which put the widest texts into the model, quantity and
    // money columns.
    sale({.model = QStringLiteral("iPhone15 Pro Max 256G"),
          .quantity = 12,
          .price = 8999,
          .amount = 107988,
          .profit = 6500.5});
    sale({.model = QStringLiteral("N95")});
    inForm(*Fxshz1, [&] {
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn4));
        ASSERT_TRUE(Operator::click(Fxshz1->BitBtn1));
    });
    const RenderedReport& pages = reports().lastPreview();
    // The printable width of the page layout, in millimetres.
    const double width = pages.pageLayout.paintRect(QPageLayout::Millimeter).width();
    ASSERT_DOUBLE_EQ(width, 190);
    // Every detail band keeps the height the report defines, so fitting the texts never makes a
    // row taller.
    const double detailHeight = Fdyxshz1->report().detail().height();
    ReportTextFitter fitter;
    QStringList texts;
    for (const ReportPage& page : pages.pages) {
        for (const PlacedBand& band : page.bands) {
            if (band.kind == BandKind::Detail) {
                EXPECT_DOUBLE_EQ(band.height, detailHeight);
            }
        }
        for (const ReportItem& item : page.items) {
            SCOPED_TRACE(item.text.toStdString());
            // Every item, rules included, must lie between 0 and the printable width; the
            // tolerance absorbs floating-point error.
            EXPECT_GE(item.rect.left(), -1e-9);
            EXPECT_LE(item.rect.right(), width + 1e-9);
            // Only non-empty text items go on to the single-line, fit and font-size checks.
            if (item.kind != ItemKind::Text || item.text.isEmpty()) {
                continue;
            }
            texts << item.text;
            EXPECT_FALSE(item.text.contains(u'\n'));
            // The text, measured in the item's own style, must fit its rect, so it prints whole
            // without shrinking or wrapping.
            EXPECT_LE(fitter.width(item.text, item.style), item.rect.width() + 1e-6);
            if (item.band == BandKind::ColumnHeader || item.band == BandKind::Detail) {
                EXPECT_DOUBLE_EQ(item.style.pointSize, 9.0);
            }
        }
    }
    // Headings and figures from both rows, including the 不限 of unticked columns, must appear among
    // the printed texts.
    for (const char* text : {"型号", "利润额", "类别", "品牌", "发货仓库", "iPhone15 Pro Max 256G",
                             "N95", "107988", "6500.5", "不限"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
}
