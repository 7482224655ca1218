/*
 * Tests the transfer analysis form Fdbfx1 over transfer history built by two committed transfers
 * plus one dbfx row dated 2020-01-01 inserted directly. AnalysisTest adds inAnalysis, which queues
 * the test's steps and then shows the form modally so they run inside it, and models(), which
 * lists the ch column of DM1->AQdbfx1 in row order. The single test checks the opening rows and
 * totals, the refusal for each ticked but empty filter, the warehouse filters, the printed totals
 * and the refusals to print or export an empty result.
 */
#include "TransferFixture.h"

#include "stock/Unitdbfx1.h"

#include "report/ReportHost.h"
#include "report/ReportPages.h"

namespace
{

class AnalysisTest : public TransferTest
{
protected:
    // The steps must be queued before ShowModal; the queued callback is what runs while the modal
    // form is open.
    void inAnalysis(const std::function<void()>& steps)
    {
        next(steps);
        ShowModal(*Fdbfx1);
    }
    QStringList models()
    {
        QStringList values;
        Dataset& d = *DM1->AQdbfx1;
        // The column index is looked up once; an empty dataset gives an empty list.
        const int ch = d.fieldIndex(QStringLiteral("ch"));
        for (int row = 0; row < d.recordCount(); ++row) {
            values << d.text(row, ch);
        }
        return values;
    }
};

} // namespace

// The analysis opens on today's and later transfer lines with their totals; its
// refusals come in their order (brand, source, receiving, supplier, handler); the
// warehouse boxes narrow the rows; the print carries the totals.
TEST_F(AnalysisTest, OpensFiltersAndPrints)
{
    // P1 holds 10 worth 1000, so its unit cost is 100; H1 is a handset holding one worth 2000.
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    commitTransfer(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("1.5")}});
    // Only this transfer goes from 一号库 to 三号库; the first uses the default 一号库 to 二号库.
    commitTransfer(QStringLiteral("2"), {{QStringLiteral("H1"), QString()}},
                   QStringLiteral("一号库"), QStringLiteral("三号库"));
    // Written straight into dbfx with a 2020 date, so it is absent from the opening list.
    insert(QStringLiteral("dbfx"), {{QStringLiteral("dh"), QStringLiteral("CHTK20200101-1")},
                                    {QStringLiteral("ch"), QStringLiteral("OLD")},
                                    {QStringLiteral("gg"), QStringLiteral("X")},
                                    {QStringLiteral("sl"), 5.0},
                                    {QStringLiteral("kdrq"), QStringLiteral("2020-01-01")}});
    inAnalysis([&] {
        EXPECT_EQ(models(), (QStringList{"H1", "P1"}));
        // H1 then P1 in brand order: 1, then 1 + 1.5 rounded to the even 2.
        EXPECT_EQ(Fdbfx1->Edit3->text(), QStringLiteral("2"));
        // 2000 for H1 plus 1.5 × 100 = 150 for P1 gives 2150.
        EXPECT_EQ(Fdbfx1->Edit4->text(), QStringLiteral("2150"));

        for (CheckBox* box : {Fdbfx1->CheckBox3, Fdbfx1->CheckBox6, Fdbfx1->CheckBox2,
                              Fdbfx1->CheckBox1, Fdbfx1->CheckBox4}) {
            ASSERT_TRUE(Operator::tick(box));
        }
        // Each press refuses for the first box still ticked in this order; unticking it then
        // exposes the next one's refusal.
        const std::pair<CheckBox*, const char16_t*> steps[] = {
            {Fdbfx1->CheckBox3, u"品牌不可为空，请选择！"},
            {Fdbfx1->CheckBox6, u"调出仓库不可为空，请选择！"},
            {Fdbfx1->CheckBox2, u"调入仓库不可为空，请选择！"},
            {Fdbfx1->CheckBox1, u"供应商不可为空，请选择！"},
            {Fdbfx1->CheckBox4, u"经手人不可为空，请选择！"}};
        for (const auto& [box, text] : steps) {
            ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn4));
            EXPECT_EQ(lastText(), QString::fromUtf16(text));
            EXPECT_EQ(lastCaption(), QStringLiteral("分析提示"));
            ASSERT_TRUE(Operator::tick(box, false));
        }

        // Ticking the brand box ticked the category box too.
        EXPECT_TRUE(Fdbfx1->CheckBox7->isChecked());
        // With CheckBox7 and CheckBox5 cleared, the 2020 row OLD is included and is listed first.
        ASSERT_TRUE(Operator::tick(Fdbfx1->CheckBox7, false));
        ASSERT_TRUE(Operator::tick(Fdbfx1->CheckBox5, false));
        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("分析完毕！"));
        EXPECT_EQ(models(), (QStringList{"OLD", "H1", "P1"}));

        ASSERT_TRUE(Operator::tick(Fdbfx1->CheckBox2));
        ASSERT_TRUE(Operator::choose(Fdbfx1->DBLookupComboBox4, QStringLiteral("三号库")));
        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn4));
        // 三号库 as receiving warehouse leaves only transfer 2, so the quantity total drops to 1.
        EXPECT_EQ(models(), QStringList{"H1"});
        EXPECT_EQ(Fdbfx1->Edit3->text(), QStringLiteral("1"));

        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn1));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("数量:1"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("金额:2000"))) << texts.join(u'|').toStdString();

        ASSERT_TRUE(Operator::choose(Fdbfx1->DBLookupComboBox4, QStringLiteral("二号库")));
        ASSERT_TRUE(Operator::tick(Fdbfx1->CheckBox6));
        // No transfer left 三号库, so source 三号库 with receiving 二号库 matches nothing.
        ASSERT_TRUE(Operator::choose(Fdbfx1->DBLookupComboBox3, QStringLiteral("三号库")));
        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn4));
        EXPECT_TRUE(models().isEmpty());
        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("没有报表可打印，请执行分析操作！"));
        ASSERT_TRUE(Operator::click(Fdbfx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("没有数据可导出，请执行分析操作！"));
    });
    // Exactly one preview over the whole test shows that the refused print made none.
    EXPECT_EQ(reports().previews.size(), 1u);
}
