/*
 * Tests of the sales analysis form Fxsfx1 and the return analysis form Fxtfx1, with history rows
 * written straight into xsfx and xtfx. Each test opens a form through inForm, presses buttons
 * through Operator and checks the result dataset, the total edits, the message log, the report
 * preview and, through exported(), the workbook an export writes. Profit visibility depends on the
 * operator: profitShown() reads the grid column and the profit widgets, and the print and export
 * are checked for the same figures.
 */
#include "ReceiptListTestKit.h"

#include "core/Unitdm1.h"
#include "sales/Unitdyxsfx1.h"
#include "sales/Unitdyxtfx1.h"
#include "sales/Unitxsfx1.h"
#include "sales/Unitxtfx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/Report.h"
#include "sheet/WorkbookReader.h"

#include <QtCore/QDir>
#include <QtWidgets/QLabel>

namespace
{

// Rows of the sales and sales-return histories written straight into the file.
class SalesAnalysis : public ReceiptListTest
{
protected:
    // Unlike the summary fixture's row, the price is not a field: sale() derives it from amount
    // and quantity. An empty code means the model plus "-c".
    struct Sale {
        QString model;
        QString code{};
        double quantity = 1;
        double amount = 100;
        double profit = 10;
        QString date = today();
        QString brand = QStringLiteral("诺基亚");
        QString category = QStringLiteral("手机");
        QString customer = QStringLiteral("张三");
        QString warehouse = QStringLiteral("一号仓");
        QString handler = QStringLiteral("李明");
        QString supplier = QStringLiteral("华强通讯");
        QString number = QStringLiteral("XSCK20261215-1");
    };
    // dj is amount / quantity, with 0 when quantity is 0 so that no division by zero happens.
    // Amount 1200 at quantity 1 gives dj 1200.
    qlonglong sale(const Sale& s)
    {
        return insert(
            QStringLiteral("xsfx"),
            {{QStringLiteral("dh"), s.number},
             {QStringLiteral("gg"), s.model},
             {QStringLiteral("ch"), s.code.isEmpty() ? s.model + QStringLiteral("-c") : s.code},
             {QStringLiteral("pp"), s.brand},
             {QStringLiteral("lb"), s.category},
             {QStringLiteral("sl"), s.quantity},
             {QStringLiteral("dj"), units(s.quantity == 0 ? 0 : s.amount / s.quantity)},
             {QStringLiteral("je"), units(s.amount)},
             {QStringLiteral("zk"), 100.0},
             {QStringLiteral("dw"), QStringLiteral("台")},
             {QStringLiteral("lr"), units(s.profit)},
             {QStringLiteral("kdrq"), s.date},
             {QStringLiteral("ghs"), s.customer},
             {QStringLiteral("ck"), s.warehouse},
             {QStringLiteral("jsr"), s.handler},
             {QStringLiteral("yghs"), s.supplier}});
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
    // The shop's name, address, contact and phone, which the reports print in their title and
    // footer.
    void shop()
    {
        insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("通达手机店")},
                                        {QStringLiteral("xi1"), QStringLiteral("人民路1号")},
                                        {QStringLiteral("xi2"), QStringLiteral("王经理")},
                                        {QStringLiteral("xi3"), QStringLiteral("0755-1234")}});
    }
    // Exports the form's grid to a saved workbook and reads it back as rows of texts.
    QList<QStringList> exported(BitBtn* button)
    {
        // ++m_exports gives each export in a test its own file name, 导出1, 导出2 and so on. The
        // workbook is read from that path plus ".xlsx", so the save answer carries no extension.
        const QString path =
            QDir(programFolder()).filePath(QStringLiteral("导出%1").arg(++m_exports));
        // The answers are queued before the click and are taken in order: Yes to the first
        // question, No to the second, then the save path.
        dialogs().answer(MsgResult::Yes);
        dialogs().answer(MsgResult::No);
        dialogs().answerSaveFile(path);
        EXPECT_TRUE(Operator::click(button));
        const WorkbookSheet sheet = ReadWorkbook(path + QStringLiteral(".xlsx"));
        QList<QStringList> rows;
        // Workbook rows are read from 1 through rowCount() inclusive.
        for (int row = 1; row <= sheet.rowCount(); ++row) {
            rows << sheet.rowTexts(row);
        }
        return rows;
    }
    QString printed() { return reports().lastPreview().texts().join(u'|'); }
    // True only when grid column 16 is visible and neither Edit5 nor Label5 is hidden; any one of
    // them hidden counts as not shown.
    static bool profitShown()
    {
        return Fxsfx1->DBGrid1->isColumnVisible(16) && !Fxsfx1->Edit5->isHidden() &&
               !Fxsfx1->Label5->isHidden();
    }

private:
    // Counts the exports made in this test, naming each file.
    int m_exports = 0;
};

// Matches whole cells only: a cell must equal text exactly, so a figure embedded in a longer cell
// is not found.
bool anyContains(const QList<QStringList>& rows, const QString& text)
{
    for (const QStringList& row : rows) {
        if (row.contains(text)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The administrator sees the profit on screen after 查看利润, in the export and always on
// the printed report; the column is hidden again on the next showing.
TEST_F(SalesAnalysis, AdministratorSeesProfit)
{
    shop();
    // Edit5 holds 321.5 + 45 = 366.5 even while profitShown() is false.
    sale({.model = QStringLiteral("N95"), .amount = 1200, .profit = 321.5});
    sale({.model = QStringLiteral("E71"), .amount = 800, .profit = 45});
    inForm(*Fxsfx1, [&] {
        EXPECT_FALSE(profitShown());
        EXPECT_EQ(Fxsfx1->Edit5->text(), QStringLiteral("366.5"));
        // The report prints the profit even while the screen hides it.
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn1));
        // This test's first print, so exactly one preview is logged.
        ASSERT_EQ(reports().previews.size(), 1u);
        for (const char* text :
             {"通达手机店销售分析报表", "利润额", "321.5", "毛利润:366.5", "数量:2", "金额:2000",
              "地址：人民路1号", "联系人：王经理", "联系方式：0755-1234"}) {
            EXPECT_TRUE(printed().contains(QString::fromUtf8(text))) << text;
        }

        dialogs().clearMessages();
        // For the administrator, 查看利润 shows no message and reveals the profit column and widgets.
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn3));
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_TRUE(profitShown());
        const QList<QStringList> rows = exported(Fxsfx1->BitBtn9);
        EXPECT_TRUE(anyContains(rows, QStringLiteral("毛利润")));
        EXPECT_TRUE(anyContains(rows, QStringLiteral("321.5")));
    });
    // A fresh opening of the form hides the profit again.
    inForm(*Fxsfx1, [&] { EXPECT_FALSE(profitShown()); });
}

// Any other operator is warned, and gets no profit on screen, in the export or on paper.
TEST_F(SalesAnalysis, OtherOperatorGetsNoProfit)
{
    shop();
    sale({.model = QStringLiteral("N95"), .amount = 1200, .profit = 321.5});
    // A rights row lets 销售员 open the form as a non-administrator.
    addRightsRows(QStringLiteral("销售员"), QStringLiteral("1"));
    setOperator(QStringLiteral("销售员"));
    inForm(*Fxsfx1, [&] {
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn3));
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_EQ(lastText(), QStringLiteral("只有系统管理员才可查看利润！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("查看警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
        EXPECT_FALSE(profitShown());

        // The export still carries the sale's row, but neither the profit heading nor its figure.
        const QList<QStringList> rows = exported(Fxsfx1->BitBtn9);
        ASSERT_GE(rows.size(), 3);
        EXPECT_TRUE(anyContains(rows, QStringLiteral("N95")));
        EXPECT_FALSE(anyContains(rows, QStringLiteral("毛利润")));
        EXPECT_FALSE(anyContains(rows, QStringLiteral("321.5")));

        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn1));
        ASSERT_EQ(reports().previews.size(), 1u);
        EXPECT_TRUE(printed().contains(QStringLiteral("数量:1")));
        EXPECT_TRUE(printed().contains(QStringLiteral("N95")));
        EXPECT_FALSE(printed().contains(QStringLiteral("毛利润")));
        EXPECT_FALSE(printed().contains(QStringLiteral("321.5")));
    });
    // The administrator's next print has the profit back.
    setOperator(administrator());
    inForm(*Fxsfx1, [&] { ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn1)); });
    EXPECT_TRUE(printed().contains(QStringLiteral("321.5")));
}

// Opening lists today's and later sales; the refusals come in the form's order with
// focus on the empty lookup; with the date box unticked every sale is found, filtered
// on the item's supplier and the customer.
TEST_F(SalesAnalysis, OpeningRangeRefusalsAndFilters)
{
    // OLD is three days old, NOW is today and LATER is two days ahead. Opening lists only today
    // and later, in model order, so OLD is missing until the date box is unticked.
    sale({.model = QStringLiteral("OLD"), .date = daysAgo(3), .customer = QStringLiteral("李四")});
    sale({.model = QStringLiteral("NOW")});
    sale({.model = QStringLiteral("LATER"),
          .date = daysAgo(-2),
          .supplier = QStringLiteral("南方电子")});
    insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("李四")}});
    // Registers 华强通讯 so the supplier lookup can choose it. LATER's supplier is 南方电子; the other
    // sales keep the default 华强通讯.
    supplier(1, QStringLiteral("华强通讯"));
    inForm(*Fxsfx1, [&] {
        EXPECT_EQ(column(*DM1->AQxsfx1, "gg"), (QStringList{"LATER", "NOW"}));
        EXPECT_TRUE(Fxsfx1->CheckBox5->isChecked());
        EXPECT_EQ(Fxsfx1->ComboBox1->text(), QStringLiteral("手机"));

        // Ticking five filter boxes with every lookup still empty.
        for (CheckBox* box : {Fxsfx1->CheckBox7, Fxsfx1->CheckBox4, Fxsfx1->CheckBox1,
                              Fxsfx1->CheckBox2, Fxsfx1->CheckBox3}) {
            Operator::tick(box);
        }
        EXPECT_TRUE(Fxsfx1->CheckBox6->isChecked()); // ticked with the brand
        // Each press reports only the first empty lookup in the order brand, warehouse, customer,
        // handler, supplier. Unticking that box after its message lets the next press reach the
        // following one.
        const std::pair<CheckBox*, const char16_t*> steps[] = {
            {Fxsfx1->CheckBox3, u"品牌不可为空，请选择！"},
            {Fxsfx1->CheckBox2, u"仓库不可为空，请选择！"},
            {Fxsfx1->CheckBox1, u"客户不可为空，请选择！"},
            {Fxsfx1->CheckBox4, u"经手人不可为空，请选择！"},
            {Fxsfx1->CheckBox7, u"供应商不可为空，请选择！"}};
        for (const auto& [box, text] : steps) {
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn4));
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(lastText(), QString::fromUtf16(text));
            EXPECT_EQ(lastCaption(), QStringLiteral("分析提示"));
            EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);
            Operator::tick(box, false);
        }
        // The refusals left the listing as it was when the form opened.
        Operator::tick(Fxsfx1->CheckBox6, false);
        EXPECT_EQ(column(*DM1->AQxsfx1, "gg"), (QStringList{"LATER", "NOW"}));

        // With the date box unticked every sale is found, OLD included.
        Operator::tick(Fxsfx1->CheckBox5, false);
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("分析完毕！"));
        EXPECT_EQ(column(*DM1->AQxsfx1, "gg"), (QStringList{"LATER", "NOW", "OLD"}));

        // Supplier 华强通讯 drops LATER, and customer 李四 leaves only OLD.
        Operator::tick(Fxsfx1->CheckBox7);
        Operator::choose(Fxsfx1->DBLookupComboBox5, QStringLiteral("华强通讯"));
        Operator::tick(Fxsfx1->CheckBox1);
        Operator::choose(Fxsfx1->DBLookupComboBox3, QStringLiteral("李四"));
        ASSERT_TRUE(Operator::click(Fxsfx1->BitBtn4));
        EXPECT_EQ(column(*DM1->AQxsfx1, "gg"), QStringList{"OLD"});
    });
}

// The return analysis: four totals where a return without exchange adds nothing to the
// exchange columns; filters act on the item taken back; the report's footer is full-width.
TEST_F(SalesAnalysis, ReturnAnalysisTotalsAndFilters)
{
    shop();
    // A return with exchange: N95 taken back, sl 1.5 for 900, and E71 given out, sl2 1 for 950.5.
    insert(QStringLiteral("xtfx"), {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                                    {QStringLiteral("gg"), QStringLiteral("N95")},
                                    {QStringLiteral("ch"), QStringLiteral("111")},
                                    {QStringLiteral("sl"), 1.5},
                                    {QStringLiteral("je"), units(900)},
                                    {QStringLiteral("gg2"), QStringLiteral("E71")},
                                    {QStringLiteral("ch2"), QStringLiteral("222")},
                                    {QStringLiteral("sl2"), 1},
                                    {QStringLiteral("je2"), units(950.5)},
                                    {QStringLiteral("kh"), QStringLiteral("张三")},
                                    {QStringLiteral("kdrq"), today()}});
    // A return without exchange: the exchange columns as the file leaves them unset.
    insert(QStringLiteral("xtfx"), {{QStringLiteral("thbz"), QStringLiteral("仅退货")},
                                    {QStringLiteral("gg"), QStringLiteral("E71")},
                                    {QStringLiteral("ch"), QStringLiteral("333")},
                                    {QStringLiteral("sl"), 2.0},
                                    {QStringLiteral("je"), units(100)},
                                    {QStringLiteral("kdrq"), daysAgo(-1)}});
    // Dated yesterday, before the opening range of today and later, so opening lists only E71 and
    // N95.
    insert(QStringLiteral("xtfx"), {{QStringLiteral("gg"), QStringLiteral("OLD")},
                                    {QStringLiteral("sl"), 5.0},
                                    {QStringLiteral("kdrq"), daysAgo(1)}});
    inForm(*Fxtfx1, [&] {
        EXPECT_EQ(column(*DM1->AQxtfx1, "gg"), (QStringList{"E71", "N95"}));
        EXPECT_EQ(Fxtfx1->Edit3->text(), QStringLiteral("4")); // 2 -> 2, +1.5 -> 4 (half to even)
        // The amount taken back is 900 + 100 = 1000. The amount given out is only the first row's
        // 950.5, since the return without exchange adds nothing.
        EXPECT_EQ(Fxtfx1->Edit4->text(), QStringLiteral("1000"));
        // The quantity given out is only the first row's 1.
        EXPECT_EQ(Fxtfx1->Edit5->text(), QStringLiteral("1"));
        EXPECT_EQ(Fxtfx1->Edit6->text(), QStringLiteral("950.5"));

        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn1));
        for (const char* text :
             {"通达手机店销售退换分析报表", "退回数量:4", "退回金额:1000", "换出数量:1",
              "换出金额:950.5", "222", "地址：人民路1号", "联系人：王经理"}) {
            EXPECT_TRUE(printed().contains(QString::fromUtf8(text))) << text;
        }

        // The model and serial given out are not found; the customer filter reads kh.
        Operator::tick(Fxtfx1->CheckBox5, false);
        // E71 in Edit2 finds only the row that took E71 back (code 333), not the row that gave E71
        // out.
        Operator::type(Fxtfx1->Edit2, QStringLiteral("E71"));
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn4));
        EXPECT_EQ(column(*DM1->AQxtfx1, "ch"), QStringList{"333"});
        Operator::type(Fxtfx1->Edit2, QString());
        Operator::type(Fxtfx1->Edit1, QStringLiteral("222"));
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn4));
        EXPECT_TRUE(DM1->AQxtfx1->isEmpty());
        // With the result empty, both print and export refuse with their own message.
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn1));
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn3));
        EXPECT_EQ(dialogs().messageTexts(),
                  (QStringList{QStringLiteral("没有报表可打印，请执行分析操作！"),
                               QStringLiteral("没有数据可导出，请执行分析操作！")}));

        Operator::type(Fxtfx1->Edit1, QString());
        // A customer 张三, so the customer lookup can offer it.
        insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("张三")}});
        dialogs().clearMessages();
        // The customer box refuses first; with 张三 chosen, the handler box refuses next.
        Operator::tick(Fxtfx1->CheckBox1);
        Operator::tick(Fxtfx1->CheckBox4);
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("客户不可为空，请选择！"));
        Operator::choose(Fxtfx1->DBLookupComboBox3, QStringLiteral("张三"));
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("经手人不可为空，请选择！"));
        Operator::tick(Fxtfx1->CheckBox4, false);
        // With the date box still unticked, the customer filter keeps only the row whose kh is 张三:
        // N95.
        ASSERT_TRUE(Operator::click(Fxtfx1->BitBtn4));
        EXPECT_EQ(column(*DM1->AQxtfx1, "gg"), QStringList{"N95"});
    });
}
