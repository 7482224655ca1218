#include "StockTestKit.h"

#include "core/Unitdm1.h"
#include "stock/SerialRename.h"
#include "stock/Unitckgl1.h"
#include "stock/Unitxgch1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QLabel>

namespace
{

class StockAnalysis : public StockTest
{
};

} // namespace

// The form opens on the rows stocked in today, with the whole-number quantity total
// (1.4 + 1.4 gives 2) and the amount total; an analysis over every date lists all.
TEST_F(StockAnalysis, OpensOnTodayWithTotals)
{
    stockRow({.code = QStringLiteral("A1"), .quantity = 1.4, .amount = 10.5});
    stockRow({.code = QStringLiteral("A2"), .quantity = 1.4, .amount = 2});
    stockRow({.code = QStringLiteral("OLD"), .date = QStringLiteral("2020-01-01")});
    inForm(*Fckgl1, [&] {
        EXPECT_EQ(DM1->AQkcfx1->recordCount(), 2);
        EXPECT_EQ(Fckgl1->Edit3->text(), QStringLiteral("2"));
        EXPECT_EQ(Fckgl1->Edit4->text(), QStringLiteral("12.5"));
        ASSERT_TRUE(Operator::tick(Fckgl1->CheckBox5, false));
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn6));
        EXPECT_EQ(lastText(), QStringLiteral("分析完毕！"));
        EXPECT_EQ(DM1->AQkcfx1->recordCount(), 3);
        ASSERT_TRUE(Operator::tick(Fckgl1->CheckBox2));
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn6));
        EXPECT_EQ(lastText(), QStringLiteral("仓库不可为空，请选择！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("分析提示"));
        EXPECT_EQ(DM1->AQkcfx1->recordCount(), 3);
    });
}

// The table's title 库存商品分析表 stands above the grid, the totals below it.
TEST_F(StockAnalysis, TitleAboveTheGrid)
{
    inForm(*Fckgl1, [&] {
        const QLabel* title = nullptr;
        for (const QLabel* label : Fckgl1->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("库存商品分析表") && label->isVisible()) {
                title = label;
            }
        }
        ASSERT_NE(title, nullptr);
        const int gridTop = Fckgl1->DBGrid1->mapTo(Fckgl1, QPoint(0, 0)).y();
        EXPECT_LT(title->mapTo(Fckgl1, QPoint(0, title->height())).y(), gridTop + 1);
        EXPECT_GT(Fckgl1->Edit3->mapTo(Fckgl1, QPoint(0, 0)).y(),
                  gridTop + Fckgl1->DBGrid1->height() - 1);
    });
}

// 删除存货 deletes the stock row only: its serial and history rows stay.
TEST_F(StockAnalysis, DeleteTakesStockRowOnly)
{
    receive(handset(QStringLiteral("H1"), QStringLiteral("CGRK-1")),
            header(QStringLiteral("华强通讯"), QStringLiteral("一号库"), today()));
    inForm(*Fckgl1, [&] {
        dialogs().answer(MsgResult::Yes, QStringLiteral("一旦删除不可恢复，确实要删除该存货吗？"));
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("删除完毕！"));
        EXPECT_EQ(Fckgl1->Edit3->text(), QStringLiteral("0"));
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("没有存货可删除！"));
    });
    EXPECT_EQ(count(QStringLiteral("kcfx")), 0);
    EXPECT_EQ(count(QStringLiteral("chgz")), 1);
    EXPECT_EQ(count(QStringLiteral("cgfx")), 1);
}

// 修改存货 takes only directly entered rows.
TEST_F(StockAnalysis, ModifyOnlyDirectRows)
{
    stockRow({.code = QStringLiteral("A1"), .number = QStringLiteral("CGRK20240101-1")});
    inForm(*Fckgl1, [&] {
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn7));
        const auto m = dialogs().lastMessage();
        EXPECT_EQ(m.text, QStringLiteral("只有“直接入库”的存货才可使用本方法修改！"));
        EXPECT_EQ(m.caption, QStringLiteral("修改警告"));
        EXPECT_EQ(m.icon, MsgIcon::Information);
    });
    EXPECT_TRUE(dialogs().shownForms() == QStringList{QStringLiteral("TFckgl1")});
}

// Only "系统管理员" renames, whatever rights another operator holds.
TEST_F(StockAnalysis, RenameOnlyForAdministrator)
{
    stockRow({.code = QStringLiteral("A1")});
    addRightsRows(QStringLiteral("张三"), QStringLiteral("1"));
    setOperator(QStringLiteral("张三"));
    inForm(*Fckgl1, [&] {
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn8));
        EXPECT_EQ(lastText(), QStringLiteral("只有“系统管理员”才可修改“串/条码/编码”！"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
    });
    EXPECT_EQ(dialogs().shownForms(), QStringList{QStringLiteral("TFckgl1")});
}

// A new code that a stock row or a serial row already holds is refused; nothing changes.
TEST_F(StockAnalysis, RenameRefusesCodeInUse)
{
    stockRow({.code = QStringLiteral("H1"), .category = QStringLiteral("手机")});
    insert(QStringLiteral("chgz"), {{QStringLiteral("ch"), QStringLiteral("H2")}});
    stockRow(
        {.code = QStringLiteral("H3"), .category = QStringLiteral("手机"), .date = "2020-01-01"});
    inForm(*Fckgl1, [&] {
        next([&] {
            for (const char* code : {"H2", " H3 "}) {
                ASSERT_TRUE(Operator::type(Fxgch1->Edit1, QString::fromLatin1(code)));
                ASSERT_TRUE(Operator::click(Fxgch1->BitBtn1));
                EXPECT_EQ(lastText(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
                EXPECT_EQ(lastCaption(), QStringLiteral("修改提示"));
            }
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn8));
    });
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1'")), 1);
    EXPECT_EQ(count(QStringLiteral("chgz"), QStringLiteral("ch = 'H1'")), 0);
}

// The rename rewrites the code in all 17 table and column pairs and the record of handset events
// and on the stock row shown, not on another stock row of the same code; the datasets over the
// changed tables show the new code at once.
TEST_F(StockAnalysis, RenameRewritesEveryPair)
{
    for (const CodeColumn& c : SerialCodeColumns()) {
        insert(c.table.toString(), {{c.column.toString(), QStringLiteral("A1")}});
    }
    const qlonglong shown = stockRow({.code = QStringLiteral("A1")});
    const qlonglong other = stockRow({.code = QStringLiteral("A1"),
                                      .warehouse = QStringLiteral("二号库"),
                                      .date = "2020-01-01"});
    inForm(*Fckgl1, [&] {
        next([&] {
            ASSERT_TRUE(Operator::type(Fxgch1->Edit1, QStringLiteral(" B7 ")));
            ASSERT_TRUE(Operator::click(Fxgch1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("修改成功!"));
            EXPECT_EQ(Fxgch1->DBEdit3->text(), QStringLiteral("B7"));
            EXPECT_TRUE(Fxgch1->Edit1->text().isEmpty());
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn8));
    });
    for (const CodeColumn& c : SerialCodeColumns()) {
        const QString where = c.column.toString() + QStringLiteral(" = 'B7'");
        EXPECT_EQ(count(c.table.toString(), where), 1)
            << where.toStdString() << " in " << c.table.toString().toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("kcfx"), QStringLiteral("ch"), shown).toString(),
              QStringLiteral("B7"));
    EXPECT_EQ(value(QStringLiteral("kcfx"), QStringLiteral("ch"), other).toString(),
              QStringLiteral("A1"));
    EXPECT_TRUE(DM1->AQchgz1->locate(QStringLiteral("ch"), QStringLiteral("B7")));
    // No open dataset over a renamed column still shows the old code.
    for (Dataset* d : DM1->datasets()) {
        for (const CodeColumn& c : SerialCodeColumns()) {
            if (d->active() && c.table == d->tableName()) {
                EXPECT_FALSE(d->locate(c.column.toString(), QStringLiteral("A1")))
                    << d->name().toStdString() << "." << c.column.toString().toStdString();
            }
        }
    }
    ASSERT_TRUE(DM1->AQkcfx1->locate(QStringLiteral("id"), shown));
    EXPECT_EQ(DM1->AQkcfx1->field(QStringLiteral("ch")).asString(), QStringLiteral("B7"));
}
