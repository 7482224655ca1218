#include "StockTestKit.h"

#include "core/HandsetRecord.h"
#include "core/Unitdm1.h"
#include "documents/SerialStory.h"
#include "documents/StockRows.h"
#include "stock/Unitckgl1.h"
#include "stock/Unitsprk1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

class DirectStockIn : public StockTest
{
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        masters();
    }

    // Double-clicks the product of that model in the product grid.
    void pick(const QString& model)
    {
        Dataset& products = *DM1->AQspsz1;
        const int column = products.fieldIndex(QStringLiteral("xh"));
        for (int row = 0; row < products.recordCount(); ++row) {
            if (products.text(row, column) == model) {
                ASSERT_TRUE(Operator::doubleClickRow(Fsprk1->DBGrid1, row));
                return;
            }
        }
        FAIL() << "no product " << model.toStdString();
    }
    // Code, supplier, warehouse, handler, and colour and configuration where ticked.
    void fill(const QString& code, const QString& warehouseName = QStringLiteral("一号库"))
    {
        TFsprk1& f = *Fsprk1;
        ASSERT_TRUE(Operator::type(f.Edit1, code));
        ASSERT_TRUE(Operator::choose(f.DBLookupComboBox5, QStringLiteral("华强通讯")));
        ASSERT_TRUE(Operator::choose(f.DBLookupComboBox3, warehouseName));
        ASSERT_TRUE(Operator::choose(f.DBLookupComboBox4, QStringLiteral("李明")));
        if (f.CheckBox2->isChecked()) {
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
        }
        if (f.CheckBox5->isChecked()) {
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox6, QStringLiteral("标配")));
        }
    }
    void newEntry(const std::function<void()>& steps)
    {
        next(steps);
        Fsprk1->OpenForNew({});
    }
    // Rows of the tables a direct stock-in writes.
    QList<int> counts()
    {
        return {count(QStringLiteral("kcfx")), count(QStringLiteral("chgz")),
                count(QStringLiteral("cgfx"))};
    }
};

} // namespace

// A SIM card, entered from the stock analysis: quantity 1 read only, colour and
// configuration "无", a stock row and a history row but no serial row, nothing on the
// supplier's account, the code stored trimmed, and the analysis totals over the new row.
// The cleared form then names no product and refuses the next commit.
TEST_F(DirectStockIn, SimCardAndClearedForm)
{
    product(QStringLiteral("SIM卡"), QStringLiteral("移动"), QStringLiteral("神州行"), yuan(50));
    inForm(*Fckgl1, [&] {
        next([&] {
            TFsprk1& f = *Fsprk1;
            EXPECT_EQ(f.windowTitle(), QStringLiteral("新增库存商品"));
            EXPECT_EQ(f.Edit7->text(), QStringLiteral("SIM卡"));
            EXPECT_EQ(f.Edit3->text(), QStringLiteral("1"));
            EXPECT_TRUE(f.Edit3->isReadOnly());
            EXPECT_FALSE(f.CheckBox2->isChecked());
            EXPECT_FALSE(f.CheckBox5->isChecked());
            fill(QStringLiteral(" 13900001111 "));
            ASSERT_TRUE(Operator::click(f.BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("存货直接入库成功！"));
            EXPECT_EQ(Fckgl1->Edit3->text(), QStringLiteral("1"));
            EXPECT_EQ(Fckgl1->Edit4->text(), QStringLiteral("50"));

            const QList<int> before = counts();
            ASSERT_TRUE(Operator::type(f.Edit1, QStringLiteral("13900002222")));
            ASSERT_TRUE(Operator::pressEnter(f.Edit1));
            EXPECT_EQ(lastText(), QStringLiteral("没有满足条件的商品，请重新查询！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
            EXPECT_EQ(counts(), before);
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn1));
    });
    EXPECT_EQ(counts(), (QList<int>{1, 0, 1}));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ch || ys || pz || dh || sl || je FROM kcfx")).toString(),
        QStringLiteral("13900001111无无直接入库1.0500000"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dh || ch || ghs || ck FROM cgfx")).toString(),
              QStringLiteral("直接入库13900001111华强通讯一号库"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT yfk + jfk + hje1 FROM ghs")).toLongLong(), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
}

// A handset whose code is in stock in another warehouse is refused; nothing is written.
TEST_F(DirectStockIn, HandsetHeldElsewhereRefused)
{
    product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), yuan(1000));
    receive(handset(QStringLiteral("H1"), QStringLiteral("CGRK-1")),
            header(QStringLiteral("华强通讯"), QStringLiteral("二号库")));
    const QList<int> before = counts();
    newEntry([&] {
        EXPECT_TRUE(Fsprk1->CheckBox2->isChecked());
        EXPECT_TRUE(Fsprk1->CheckBox5->isChecked());
        fill(QStringLiteral("H1"));
        ASSERT_TRUE(Operator::click(Fsprk1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
    });
    EXPECT_EQ(counts(), before);
}

// A handset entered again after it was sold: its one serial row is rewritten, not doubled.
TEST_F(DirectStockIn, HandsetBackAfterSaleKeepsOneSerialRow)
{
    product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), yuan(1000));
    insert(QStringLiteral("chgz"), {{QStringLiteral("ch"), QStringLiteral("H2")},
                                    {QStringLiteral("xzzt"), QStringLiteral("销售出库(一号库)")},
                                    {QStringLiteral("dh"), QStringLiteral("XSCK-1")}});
    newEntry([&] {
        fill(QStringLiteral("H2"), QStringLiteral("二号库"));
        ASSERT_TRUE(Operator::click(Fsprk1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("存货直接入库成功！"));
    });
    EXPECT_EQ(count(QStringLiteral("chgz")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT xzzt || dh || gg || ys || pz FROM chgz")).toString(),
              QStringLiteral("直接入库(二号库)直接入库N95黑色标配"));
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H2' AND ck = '二号库'")), 1);
}

// An accessory with the colour box unticked merges into the row of the same code and key
// whatever its colour: sl and je added, dj = je / sl, zk, date and handler from the entry,
// number, note and unit kept; the amount shows quantity × price × discount / 100.
TEST_F(DirectStockIn, AccessoryMerges)
{
    product(QStringLiteral("配件"), QStringLiteral("诺基亚"), QStringLiteral("BL-5C"), yuan(10));
    const qlonglong row = stockRow({.code = QStringLiteral("BL5C"),
                                    .quantity = 2,
                                    .amount = 20,
                                    .number = QStringLiteral("CGRK-9"),
                                    .date = QStringLiteral("2024-01-02"),
                                    .colour = QStringLiteral("黑色"),
                                    .note = QStringLiteral("原备注")});
    newEntry([&] {
        TFsprk1& f = *Fsprk1;
        EXPECT_FALSE(f.Edit3->isReadOnly());
        ASSERT_TRUE(Operator::tick(f.CheckBox2, false));
        fill(QStringLiteral("BL5C"));
        ASSERT_TRUE(Operator::type(f.Edit3, QStringLiteral("2.5")));
        ASSERT_TRUE(Operator::type(f.Edit6, QStringLiteral("80")));
        EXPECT_EQ(f.Edit5->text(), QStringLiteral("20"));
        ASSERT_TRUE(Operator::type(f.Edit10, QStringLiteral("新备注")));
        ASSERT_TRUE(Operator::pressEnter(f.Edit10));
        EXPECT_EQ(lastText(), QStringLiteral("存货直接入库成功！"));
    });
    EXPECT_EQ(count(QStringLiteral("kcfx")), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("kcfx"), QStringLiteral("sl"), row).toDouble(), 4.5);
    EXPECT_EQ(value(QStringLiteral("kcfx"), QStringLiteral("je"), row).toLongLong(), 400000);
    // 40 for 4.5 at the latest discount of 80 %.
    EXPECT_EQ(value(QStringLiteral("kcfx"), QStringLiteral("dj"), row).toLongLong(), 111111);
    EXPECT_EQ(scalar(QStringLiteral("SELECT zk || dh || bz || dw || ys || kdrq || jsr FROM kcfx"))
                  .toString(),
              QStringLiteral("80.0CGRK-9原备注个黑色") + today() + QStringLiteral("李明"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT sl || je || ys || bz FROM cgfx")).toString(),
              QStringLiteral("2.5200000无新备注"));
}

// The modify-save edits only the row's own direct history row, moved by what the save
// adds to the stock row, never a receipt's row of the same key; a code held by another
// stock row is refused.
TEST_F(DirectStockIn, ModifySaveMovesOwnHistoryRow)
{
    product(QStringLiteral("配件"), QStringLiteral("诺基亚"), QStringLiteral("BL-5C"), yuan(10));
    const qlonglong row = stockRow({.code = QStringLiteral("BL5C"), .quantity = 5, .amount = 50});
    const auto history = [&](const QString& number, double quantity, double amount) {
        return insert(QStringLiteral("cgfx"), {{QStringLiteral("dh"), number},
                                               {QStringLiteral("ch"), QStringLiteral("BL5C")},
                                               {QStringLiteral("lb"), QStringLiteral("配件")},
                                               {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                                               {QStringLiteral("gg"), QStringLiteral("BL-5C")},
                                               {QStringLiteral("ys"), QStringLiteral("无")},
                                               {QStringLiteral("pz"), QStringLiteral("无")},
                                               {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                                               {QStringLiteral("ck"), QStringLiteral("一号库")},
                                               {QStringLiteral("sl"), quantity},
                                               {QStringLiteral("je"), qlonglong(amount * 10000)}});
    };
    const qlonglong receipt = history(QStringLiteral("CGRK-1"), 7, 70);
    const qlonglong first = history(QStringLiteral("直接入库"), 2, 20);
    const qlonglong second = history(QStringLiteral("直接入库"), 3, 30);
    inForm(*Fckgl1, [&] {
        ASSERT_EQ(DM1->AQkcfx1->recordCount(), 1);
        next([&] {
            TFsprk1& f = *Fsprk1;
            EXPECT_EQ(f.GroupBox3->title(), QStringLiteral("修改库存商品"));
            EXPECT_TRUE(f.Edit12->isVisible());
            EXPECT_FALSE(f.DBLookupComboBox5->isVisible());
            EXPECT_EQ(f.Edit5->text(), QStringLiteral("50"));
            ASSERT_TRUE(Operator::type(f.Edit3, QStringLiteral("6")));
            EXPECT_EQ(f.Edit5->text(), QStringLiteral("60"));
            ASSERT_TRUE(Operator::type(f.Edit1, QStringLiteral("BL5D")));
            ASSERT_TRUE(Operator::pressEnter(f.Edit1));
            EXPECT_EQ(lastText(), QStringLiteral("存货修改成功！"));
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn7));
        EXPECT_EQ(Fckgl1->Edit3->text(), QStringLiteral("6"));
        EXPECT_EQ(Fckgl1->Edit4->text(), QStringLiteral("60"));
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT sl || '/' || je || ch FROM kcfx WHERE id = ?"), {row})
                  .toString(),
              QStringLiteral("6.0/600000BL5D"));
    const auto historyRow = [&](qlonglong id) {
        return scalar(QStringLiteral("SELECT sl || '/' || je || ch FROM cgfx WHERE id = ?"), {id})
            .toString();
    };
    EXPECT_EQ(historyRow(receipt), QStringLiteral("7.0/700000BL5C"));
    EXPECT_EQ(historyRow(first), QStringLiteral("3.0/300000BL5D"));
    EXPECT_EQ(historyRow(second), QStringLiteral("3.0/300000BL5C"));
}

// A handset row in modify mode: its code may not become one another stock row holds.
TEST_F(DirectStockIn, ModifyRefusesCodeInStock)
{
    stockRow({.code = QStringLiteral("H5"), .category = QStringLiteral("手机")});
    stockRow(
        {.code = QStringLiteral("H6"), .category = QStringLiteral("手机"), .date = "2020-01-01"});
    inForm(*Fckgl1, [&] {
        next([&] {
            EXPECT_TRUE(Fsprk1->Edit3->isReadOnly());
            ASSERT_TRUE(Operator::type(Fsprk1->Edit1, QStringLiteral("H6")));
            ASSERT_TRUE(Operator::click(Fsprk1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("保存提示"));
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn7));
    });
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H5'")), 1);
}

// A handset's code corrected onto the code of a handset no longer in stock but held by a
// serial row (sold before) or by the record alone (a SIM card sold, or a serial table
// cleared) is refused as a code in stock is; nothing is written.
TEST_F(DirectStockIn, ModifyRefusesCodeAnotherHandsetHolds)
{
    const char* held[] = {"chgz", "chsj"};
    for (const char* table : held) {
        SCOPED_TRACE(table);
        const qlonglong row =
            stockRow({.code = QStringLiteral("H5"), .category = QStringLiteral("手机")});
        insert(QLatin1String(table), {{QStringLiteral("ch"), QStringLiteral("H6")}});
        inForm(*Fckgl1, [&] {
            next([&] {
                ASSERT_TRUE(Operator::type(Fsprk1->Edit1, QStringLiteral("H6")));
                ASSERT_TRUE(Operator::click(Fsprk1->BitBtn5));
                EXPECT_EQ(lastText(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
                EXPECT_EQ(lastCaption(), QStringLiteral("保存提示"));
            });
            ASSERT_TRUE(Operator::click(Fckgl1->BitBtn7));
        });
        EXPECT_EQ(value(QStringLiteral("kcfx"), QStringLiteral("ch"), row).toString(),
                  QStringLiteral("H5"));
        db().execute(QStringLiteral("DELETE FROM kcfx"));
        db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
}

// A handset entered directly and moved since by a transfer: its row may not change
// warehouse under the move, the words naming it; nothing is written.
TEST_F(DirectStockIn, ModifyOfAMovedHandsetNamesTheMove)
{
    const QString phone = QStringLiteral("手机");
    stockRow(
        {.code = QStringLiteral("H5"), .category = phone, .warehouse = QStringLiteral("二号库")});
    insert(QStringLiteral("cgfx"), {{QStringLiteral("dh"), QStringLiteral("直接入库")},
                                    {QStringLiteral("ch"), QStringLiteral("H5")},
                                    {QStringLiteral("lb"), phone},
                                    {QStringLiteral("ck"), QStringLiteral("一号库")},
                                    {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                                    {QStringLiteral("sl"), 1},
                                    {QStringLiteral("kdrq"), today()}});
    insert(QStringLiteral("jtzwz"), {{QStringLiteral("dh"), QStringLiteral("DB-1")},
                                     {QStringLiteral("dcck"), QStringLiteral("一号库")},
                                     {QStringLiteral("drck"), QStringLiteral("二号库")},
                                     {QStringLiteral("kdrq"), today()}});
    insert(QStringLiteral("jtzwc"), {{QStringLiteral("dh"), QStringLiteral("DB-1")},
                                     {QStringLiteral("ch"), QStringLiteral("H5")},
                                     {QStringLiteral("lb"), phone},
                                     {QStringLiteral("sl"), 1},
                                     {QStringLiteral("bj"), QStringLiteral("yz")}});
    insert(QStringLiteral("chgz"), {{QStringLiteral("ch"), QStringLiteral("H5")},
                                    {QStringLiteral("xzzt"), QStringLiteral("存货调库(二号库)")},
                                    {QStringLiteral("dh"), QStringLiteral("DB-1")}});
    // The handset's two events, in the order they were booked.
    insert(QStringLiteral("chsj"), {{QStringLiteral("ch"), QStringLiteral("H5")},
                                    {QStringLiteral("ly"), HandsetEventKind(SerialDirectIn)},
                                    {QStringLiteral("dh"), DirectStockInNumber.toString()},
                                    {QStringLiteral("zt"), SerialDirectIn.toString()},
                                    {QStringLiteral("ck"), QStringLiteral("一号库")},
                                    {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                                    {QStringLiteral("kdrq"), today()}});
    insert(QStringLiteral("chsj"), {{QStringLiteral("ch"), QStringLiteral("H5")},
                                    {QStringLiteral("ly"), HandsetEventKind(SerialTransfer)},
                                    {QStringLiteral("dh"), QStringLiteral("DB-1")},
                                    {QStringLiteral("zt"), SerialTransfer.toString()},
                                    {QStringLiteral("ck"), QStringLiteral("二号库")},
                                    {QStringLiteral("kdrq"), today()}});
    inForm(*Fckgl1, [&] {
        next([&] {
            // A click on the stored warehouse swaps its list in.
            ASSERT_TRUE(Operator::click(Fsprk1->Edit15));
            ASSERT_TRUE(Operator::choose(Fsprk1->DBLookupComboBox3, QStringLiteral("一号库")));
            ASSERT_TRUE(Operator::click(Fsprk1->BitBtn5));
            EXPECT_EQ(lastText(), LaterSerialEventText(QStringLiteral("H5"),
                                                       {QStringLiteral("DB-1"),
                                                        QStringLiteral("存货调库(二号库)")}));
            EXPECT_EQ(lastCaption(), QStringLiteral("保存提示"));
        });
        ASSERT_TRUE(Operator::click(Fckgl1->BitBtn7));
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT ck FROM kcfx")).toString(), QStringLiteral("二号库"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ck FROM cgfx")).toString(), QStringLiteral("一号库"));
}

// An accessory under the code of a handset in stock is refused in words; nothing is written.
TEST_F(DirectStockIn, AccessoryUnderAHandsetsCodeRefused)
{
    product(QStringLiteral("配件"), QStringLiteral("诺基亚"), QStringLiteral("BL-5C"), yuan(10));
    stockRow({.code = QStringLiteral("H1"), .category = QStringLiteral("手机")});
    const QList<int> before = counts();
    newEntry([&] {
        fill(QStringLiteral("H1"));
        ASSERT_TRUE(Operator::type(Fsprk1->Edit3, QStringLiteral("2")));
        ASSERT_TRUE(Operator::click(Fsprk1->BitBtn1));
        EXPECT_EQ(lastText(), SerialCodeInStockText(QStringLiteral("H1")));
        EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
    });
    EXPECT_EQ(counts(), before);
}
