/*
 * Drives the staff form Fygsz1 and the product form Fspsz1 through their new and modify modes. It
 * also covers the brand chooser Fxzpp1, the brand list and the price-list form Fkcdy1.
 * staffNewMode and staffModifyMode check the whole visible state of each staff mode at once.
 * chosen fills the category and brand edits directly, and priceBrands stores two brands for the
 * chooser. The tests act through Operator, then read stored rows back through column and text;
 * money columns come back as integers 10000 times the typed value.
 */
#include "BasicTestKit.h"

#include "core/Unitdm1.h"
#include "basic/Unitkcdy1.h"
#include "basic/Unitppsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unitxzpp1.h"
#include "basic/Unitygsz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>

namespace
{

class StaffProductTest : public BasicTest
{
protected:
    // New mode shows the submit, clear and copy controls and hides the save and return buttons.
    // BitBtn6 is disabled and BitBtn5, the switch to modify mode, is enabled.
    bool staffNewMode() const
    {
        return Fygsz1->GroupBox1->title() == QStringLiteral("新增职员资料") &&
               !Fygsz1->BitBtn1->isHidden() && !Fygsz1->BitBtn2->isHidden() &&
               !Fygsz1->CheckBox1->isHidden() && Fygsz1->BitBtn7->isHidden() &&
               Fygsz1->BitBtn8->isHidden() && !Fygsz1->BitBtn6->isEnabled() &&
               Fygsz1->BitBtn5->isEnabled();
    }
    // Modify mode is the exact mirror: every control staffNewMode needs visible is hidden, and the
    // two enabled states are swapped.
    bool staffModifyMode() const
    {
        return Fygsz1->GroupBox1->title() == QStringLiteral("修改职员资料") &&
               Fygsz1->BitBtn1->isHidden() && Fygsz1->BitBtn2->isHidden() &&
               Fygsz1->CheckBox1->isHidden() && !Fygsz1->BitBtn7->isHidden() &&
               !Fygsz1->BitBtn8->isHidden() && Fygsz1->BitBtn6->isEnabled() &&
               !Fygsz1->BitBtn5->isEnabled();
    }
    // What the brand chooser writes, as its "确定" does.
    void chosen(const QString& category, const QString& brand)
    {
        // Sets the edits without showing Fxzpp1, so tests that need no chooser queue no modal for
        // it.
        Fspsz1->Edit1->setText(category);
        Fspsz1->Edit2->setText(brand);
    }
    void priceBrands()
    {
        // The chooser lists SIM卡/联通 as row 1, which choose(1) below relies on.
        insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                        {QStringLiteral("pp"), QStringLiteral("星辰")}});
        insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("SIM卡")},
                                        {QStringLiteral("pp"), QStringLiteral("联通")}});
    }
};

} // namespace

// New mode: a name that differs from a stored one only by spaces is refused; with the
// copy box ticked every value stays, so a colleague is entered by changing the name.
TEST_F(StaffProductTest, StaffNewModeAddsAndCopies)
{
    employee(QStringLiteral("张三"));
    inForm(*Fygsz1, [&] {
        EXPECT_TRUE(staffNewMode());
        // The name is trimmed for the duplicate check, so " 张三 " is refused.
        ASSERT_TRUE(Operator::type(Fygsz1->Edit1, QStringLiteral(" 张三 ")));
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该职员已存在,请重新输入！"));

        ASSERT_TRUE(Operator::type(Fygsz1->Edit1, QStringLiteral("王五")));
        ASSERT_TRUE(Operator::choose(Fygsz1->ComboBox1, QStringLiteral("女")));
        ASSERT_TRUE(Operator::type(Fygsz1->Edit2, QStringLiteral("财务部")));
        // A wage of 2500.5 is stored as 25005000, the typed value times 10000.
        ASSERT_TRUE(Operator::type(Fygsz1->Edit7, QStringLiteral("2500.5")));
        ASSERT_TRUE(Operator::typeDate(Fygsz1->DateTimePicker1, QDate(2023, 5, 6)));
        // The copy box keeps every value after the submit. 赵六 therefore gets 王五's department, sex
        // and hire date with only the name changed.
        ASSERT_TRUE(Operator::tick(Fygsz1->CheckBox1));
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该职员提交成功！"));
        EXPECT_EQ(Fygsz1->Edit2->text(), QStringLiteral("财务部"));
        ASSERT_TRUE(Operator::type(Fygsz1->Edit1, QStringLiteral("赵六")));
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn1));

        // BitBtn2 resets the defaults: empty name, wage "0.00" and sex 男.
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn2));
        EXPECT_TRUE(Fygsz1->Edit1->text().isEmpty());
        EXPECT_EQ(Fygsz1->Edit7->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Fygsz1->ComboBox1->text(), QStringLiteral("男"));
    });
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("xm")),
              (QStringList{"张三", "王五", "赵六"}));
    // 张三 came from the builder with an empty department.
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("bm")),
              (QStringList{"", "财务部", "财务部"}));
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("xb")),
              (QStringList{"男", "女", "女"}));
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("rzrq")).at(2),
              QStringLiteral("2023-05-06"));
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("jbgz")).at(1),
              QStringLiteral("25005000"));
}

// Modify mode: the entry shows the selected row whether it was reached by the navigator
// or by a single click, so "保存" writes the shown values into the row they came from.
TEST_F(StaffProductTest, StaffModifyModeFollowsTheSelectedRow)
{
    employee(QStringLiteral("张三"), QStringLiteral("销售部"));
    employee(QStringLiteral("李四"), QStringLiteral("维修部"));
    inForm(*Fygsz1, [&] {
        // In new mode a double-click only warns and loads nothing into the entry.
        ASSERT_TRUE(Operator::doubleClickRow(Fygsz1->DBGrid1, 0));
        EXPECT_EQ(lastText(), QStringLiteral("只有修改状态下，才可双击数据表，录入修改信息！"));
        EXPECT_TRUE(Fygsz1->Edit1->text().isEmpty());

        // BitBtn5 switches to modify mode on the current grid row, the first employee.
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn5));
        EXPECT_TRUE(staffModifyMode());
        EXPECT_EQ(Fygsz1->Edit1->text(), QStringLiteral("张三"));
        EXPECT_EQ(Fygsz1->DateTimePicker1->dateText(), QStringLiteral("2024-03-01"));
        // The entry follows both the navigator and a single grid click, so the save below writes
        // to 张三, the row picked last.
        ASSERT_TRUE(Operator::clickNavigator(Fygsz1->DBNavigator1, NavButton::Next));
        EXPECT_EQ(Fygsz1->Edit1->text(), QStringLiteral("李四"));
        EXPECT_EQ(Fygsz1->Edit2->text(), QStringLiteral("维修部"));
        ASSERT_TRUE(Operator::pickRow(Fygsz1->DBGrid1, 0));
        EXPECT_EQ(Fygsz1->Edit2->text(), QStringLiteral("销售部"));

        ASSERT_TRUE(Operator::type(Fygsz1->Edit3, QStringLiteral("店长")));
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("该职员修改成功！"));
        EXPECT_TRUE(staffModifyMode());
        // 李四's row shows no position, so the save did not spill into the other row.
        ASSERT_TRUE(Operator::pickRow(Fygsz1->DBGrid1, 1));
        EXPECT_TRUE(Fygsz1->Edit3->text().isEmpty());

        // BitBtn8 returns to new mode with an emptied entry.
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn8));
        EXPECT_TRUE(staffNewMode());
        EXPECT_TRUE(Fygsz1->Edit1->text().isEmpty());
    });
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("zw")), (QStringList{"店长", ""}));
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("xm")), (QStringList{"张三", "李四"}));
}

// The staff buttons that write follow ygt, ygb, ygs; without the save right a
// double-click in modify mode loads nothing.
TEST_F(StaffProductTest, StaffRightsGuardTheWritingButtons)
{
    employee(QStringLiteral("张三"));
    // With only ygb denied, BitBtn1 and BitBtn4 stay enabled while modify mode's BitBtn7 is
    // disabled. The double-click still warns.
    operatorWithout(QStringLiteral("ygb"));
    inForm(*Fygsz1, [&] {
        EXPECT_TRUE(Fygsz1->BitBtn1->isEnabled());
        EXPECT_TRUE(Fygsz1->BitBtn4->isEnabled());
        ASSERT_TRUE(Operator::click(Fygsz1->BitBtn5));
        EXPECT_FALSE(Fygsz1->BitBtn7->isEnabled());
        ASSERT_TRUE(Operator::doubleClickRow(Fygsz1->DBGrid1, 0));
        EXPECT_EQ(lastText(), QStringLiteral("只有修改状态下，才可双击数据表，录入修改信息！"));
    });
    // Denying ygs as well disables BitBtn4. BitBtn6 stays shown and BitBtn5 enabled.
    setFlag(QStringLiteral("yhsz"), QStringLiteral("营业员"), QStringLiteral("ygs"),
            QStringLiteral("2"));
    inForm(*Fygsz1, [&] {
        EXPECT_FALSE(Fygsz1->BitBtn4->isEnabled());
        EXPECT_TRUE(Fygsz1->BitBtn6->isHidden() == false && Fygsz1->BitBtn5->isEnabled());
    });
}

// The brand chooser fills category and brand; in new mode the category sets the unit
// ("SIM卡": "张"), an emptied unit is refilled ("个"); in modify mode the unit stays;
// "取消" puts the prompt back.
TEST_F(StaffProductTest, ProductCategorySetsTheUnitInNewModeOnly)
{
    priceBrands();
    product(QStringLiteral("手机"), QStringLiteral("星辰"), QStringLiteral("X1"));
    // Queues one chooser showing that picks the given row and confirms with BitBtn1.
    const auto choose = [&](int row) {
        dialogs().queueModal([row](Form&) {
            EXPECT_TRUE(Operator::pickRow(Fxzpp1->DBGrid1, row));
            EXPECT_TRUE(Operator::click(Fxzpp1->BitBtn1));
            return int(mrNone);
        });
    };
    inForm(*Fspsz1, [&] {
        EXPECT_EQ(Fspsz1->Edit1->text(), TFspsz1::CategoryPrompt());
        choose(1);
        // A click on the category edit opens the chooser.
        ASSERT_TRUE(Operator::click(Fspsz1->Edit1));
        EXPECT_EQ(Fspsz1->Edit1->text(), QStringLiteral("SIM卡"));
        EXPECT_EQ(Fspsz1->Edit2->text(), QStringLiteral("联通"));
        // In new mode the category SIM卡 sets the unit to 张, and emptying the unit refills it with
        // 个.
        EXPECT_EQ(Fspsz1->Edit4->text(), QStringLiteral("张"));
        ASSERT_TRUE(Operator::clear(Fspsz1->Edit4));
        EXPECT_EQ(Fspsz1->Edit4->text(), QStringLiteral("个"));

        // The chooser is cancelled with BitBtn2. Enter on the category also opens it, and the
        // cancel restores the prompt and empties the brand.
        dialogs().queueModal([](Form&) {
            EXPECT_TRUE(Operator::click(Fxzpp1->BitBtn2));
            return int(mrNone);
        });
        ASSERT_TRUE(Operator::pressEnter(Fspsz1->Edit1));
        EXPECT_EQ(Fspsz1->Edit1->text(), TFspsz1::CategoryPrompt());
        EXPECT_TRUE(Fspsz1->Edit2->text().isEmpty());

        // Modify mode loads the stored product, unit 台. Choosing SIM卡 there changes the category
        // but not the unit.
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn5));
        EXPECT_EQ(Fspsz1->Edit4->text(), QStringLiteral("台"));
        choose(1);
        ASSERT_TRUE(Operator::click(Fspsz1->Edit1));
        EXPECT_EQ(Fspsz1->Edit1->text(), QStringLiteral("SIM卡"));
        EXPECT_EQ(Fspsz1->Edit4->text(), QStringLiteral("台"));
    });
    // Three chooser showings, one for each click or Enter above, and none for the cancel's return.
    EXPECT_EQ(dialogs().shownForms(), (QStringList{"TFspsz1", "TFxzpp1", "TFxzpp1", "TFxzpp1"}));
}

// A click on the category with no brand stored warns and opens the brand list instead.
TEST_F(StaffProductTest, ProductWithoutBrandsOpensTheBrandList)
{
    inForm(*Fspsz1, [&] {
        // The empty queued callback answers the brand list Fppsz1, which opens in place of the
        // chooser.
        dialogs().queueModal([](Form&) { return int(mrNone); });
        ASSERT_TRUE(Operator::click(Fspsz1->Edit1));
        EXPECT_EQ(lastText(), QStringLiteral("没有品牌可选择，请先增加品牌！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("选择警告"));
    });
    EXPECT_EQ(dialogs().shownForms(), (QStringList{"TFspsz1", "TFppsz1"}));
}

// The same model, brand and category is refused, also typed with spaces; another brand is
// accepted and stored as typed; afterwards the grid lists products in stored order.
TEST_F(StaffProductTest, ProductDuplicateAndRequiredFields)
{
    product(QStringLiteral("手机"), QStringLiteral("星辰"), QStringLiteral("X1"));
    inForm(*Fspsz1, [&] {
        ASSERT_TRUE(Operator::type(Fspsz1->Edit3, QStringLiteral(" X1 ")));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn1));
        // A model alone is refused because the category and brand are still missing.
        EXPECT_EQ(lastText(), QStringLiteral("必填信息不完整，请补充！"));

        chosen(QStringLiteral("手机"), QStringLiteral("星辰"));
        EXPECT_EQ(Fspsz1->Edit4->text(), QStringLiteral("台"));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn1));
        // 手机/星辰/" X1 " matches the stored X1 after trimming.
        EXPECT_EQ(lastText(), QStringLiteral("该型号商品已存在,请重新输入！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交警告"));

        chosen(QStringLiteral("手机"), QStringLiteral("海燕"));
        ASSERT_TRUE(Operator::type(Fspsz1->Edit5, QStringLiteral("1250")));
        // The stock limit edit keeps "25" from "2.5": the dot is dropped, and 25 is what gets
        // stored.
        ASSERT_TRUE(Operator::type(Fspsz1->Edit8, QStringLiteral("2.5")));
        EXPECT_EQ(Fspsz1->Edit8->text(), QStringLiteral("25"));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该商品提交成功！"));
        // After the submit, the dataset is back on the full table and the category on its prompt.
        EXPECT_EQ(DM1->AQspsz1->sql(), QStringLiteral("SELECT * FROM spsz"));
        EXPECT_EQ(Fspsz1->Edit1->text(), TFspsz1::CategoryPrompt());

        chosen(QStringLiteral("配件"), QStringLiteral("星辰"));
        ASSERT_TRUE(Operator::type(Fspsz1->Edit3, QStringLiteral("耳机")));
        // A lone "." is refused for 销价1, and the耳机 row is never written, as the two-row check
        // below shows.
        ASSERT_TRUE(Operator::type(Fspsz1->Edit6, QStringLiteral(".")));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("“销价1”不是有效的数值，请重新输入！"));
    });
    EXPECT_EQ(column(QStringLiteral("spsz"), QStringLiteral("xh")), (QStringList{"X1", " X1 "}));
    // A price of 1250 is stored as 12500000, the typed value times 10000.
    EXPECT_EQ(column(QStringLiteral("spsz"), QStringLiteral("jj")), (QStringList{"0", "12500000"}));
    EXPECT_EQ(column(QStringLiteral("spsz"), QStringLiteral("sx")), (QStringList{"0", "25"}));
    EXPECT_EQ(DM1->AQspsz1->sql(), QStringLiteral("SELECT * FROM spsz"));
}

// A price or limit beyond what its column holds is refused by "提交" and "保存" before
// anything is written; the largest values that fit are stored exactly.
TEST_F(StaffProductTest, ProductNumbersBeyondTheirColumnsAreRefused)
{
    struct Case {
        Edit* TFspsz1::*edit;
        const char* text;
        const char16_t* label;
    };
    // A money value times 10000 must fit in a signed 64-bit integer. 922337203685477.5807 gives
    // 9223372036854775807, the largest that fits, so 922337203685477.5808, 922337203685478 and
    // 1000000000000000 are each out of range. The stock limits are 32-bit: 2147483647 fits and
    // 2147483648 does not.
    const Case cases[] = {
        {&TFspsz1::Edit5, "99999999999999999999", u"进价"},
        {&TFspsz1::Edit5, "922337203685478", u"进价"},
        {&TFspsz1::Edit6, "922337203685477.5808", u"销价1"},
        {&TFspsz1::Edit7, "1000000000000000", u"销价2"},
        {&TFspsz1::Edit8, "99999999999999999999", u"库存上限"},
        {&TFspsz1::Edit9, "2147483648", u"库存下限"},
    };
    const qlonglong stored =
        product(QStringLiteral("手机"), QStringLiteral("星辰"), QStringLiteral("X1"));
    inForm(*Fspsz1, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const QString refusal = QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！")
                                        .arg(QString::fromUtf16(c.label));
            // Each case runs twice. The first run uses new mode from a cleared entry and submits.
            // The second uses modify mode on X1 and saves. BitBtn8 then returns the form to new
            // mode for the next case.
            ASSERT_TRUE(Operator::click(Fspsz1->BitBtn2));
            chosen(QStringLiteral("手机"), QStringLiteral("海燕"));
            ASSERT_TRUE(Operator::type(Fspsz1->Edit3, QStringLiteral("Y2")));
            ASSERT_TRUE(Operator::type(Fspsz1->*c.edit, QString::fromLatin1(c.text)));
            ASSERT_TRUE(Operator::click(Fspsz1->BitBtn1));
            EXPECT_EQ(lastText(), refusal);
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交提示"));

            ASSERT_TRUE(Operator::click(Fspsz1->BitBtn5));
            ASSERT_TRUE(Operator::type(Fspsz1->*c.edit, QString::fromLatin1(c.text)));
            ASSERT_TRUE(Operator::click(Fspsz1->BitBtn7));
            EXPECT_EQ(lastText(), refusal);
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("保存提示"));
            ASSERT_TRUE(Operator::click(Fspsz1->BitBtn8));
        }
        // No refused submit or save wrote a row. X1 is still the only product.
        EXPECT_EQ(column(QStringLiteral("spsz"), QStringLiteral("xh")), QStringList{"X1"});

        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn5));
        // The largest values that fit go through "保存" and are stored exactly.
        ASSERT_TRUE(Operator::type(Fspsz1->Edit5, QStringLiteral("922337203685477.5807")));
        ASSERT_TRUE(Operator::type(Fspsz1->Edit8, QStringLiteral("2147483647")));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("该商品修改成功！"));
    });
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("jj"), stored),
              QStringLiteral("9223372036854775807"));
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("sx"), stored),
              QStringLiteral("2147483647"));
    // The lower limit was never typed, so it stays 0.
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("xx"), stored), QStringLiteral("0"));
}

// A wage beyond the money range is refused by "提交" and "保存"; nothing is written.
TEST_F(StaffProductTest, StaffWagesBeyondTheMoneyRangeAreRefused)
{
    const qlonglong stored = employee(QStringLiteral("张三"));
    inForm(*Fygsz1, [&] {
        const std::pair<Edit * TFygsz1::*, const char16_t*> wages[] = {
            {&TFygsz1::Edit7, u"基本工资"},
            {&TFygsz1::Edit8, u"附加工资"},
            {&TFygsz1::Edit9, u"固定补贴"},
        };
        for (const auto& [edit, label] : wages) {
            SCOPED_TRACE(QString::fromUtf16(label).toStdString());
            const QString refusal = QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！")
                                        .arg(QString::fromUtf16(label));
            ASSERT_TRUE(Operator::click(Fygsz1->BitBtn2));
            ASSERT_TRUE(Operator::type(Fygsz1->Edit1, QStringLiteral("王五")));
            // A 20-digit wage is refused by the submit. On the save, 922337203685478 is refused as
            // well, because times 10000 it exceeds the signed 64-bit range.
            ASSERT_TRUE(Operator::type(Fygsz1->*edit, QStringLiteral("99999999999999999999")));
            ASSERT_TRUE(Operator::click(Fygsz1->BitBtn1));
            EXPECT_EQ(lastText(), refusal);

            ASSERT_TRUE(Operator::click(Fygsz1->BitBtn5));
            ASSERT_TRUE(Operator::type(Fygsz1->*edit, QStringLiteral("922337203685478")));
            ASSERT_TRUE(Operator::click(Fygsz1->BitBtn7));
            EXPECT_EQ(lastText(), refusal);
            ASSERT_TRUE(Operator::click(Fygsz1->BitBtn8));
        }
    });
    EXPECT_EQ(column(QStringLiteral("ygsz"), QStringLiteral("xm")), QStringList{"张三"});
    // 张三's three wage columns are still 0.
    for (const char* wage : {"jbgz", "fjgz", "gdbt"}) {
        EXPECT_EQ(text(QStringLiteral("ygsz"), QString::fromLatin1(wage), stored),
                  QStringLiteral("0"));
    }
}

// Modify mode follows the selected row (grid ordered by category, brand and model), and
// "保存" writes the shown values into that row only.
TEST_F(StaffProductTest, ProductModifyModeFollowsTheSelectedRow)
{
    // 耳机 is stored first, yet the grid puts X1 first because it sorts by category.
    const qlonglong second =
        product(QStringLiteral("配件"), QStringLiteral("星辰"), QStringLiteral("耳机"));
    const qlonglong first =
        product(QStringLiteral("手机"), QStringLiteral("星辰"), QStringLiteral("X1"));
    inForm(*Fspsz1, [&] {
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn5));
        EXPECT_EQ(Fspsz1->GroupBox1->title(), QStringLiteral("修改商品"));
        EXPECT_EQ(Fspsz1->Edit3->text(), QStringLiteral("X1"));
        ASSERT_TRUE(Operator::pickRow(Fspsz1->DBGrid1, 1));
        EXPECT_EQ(Fspsz1->Edit3->text(), QStringLiteral("耳机"));
        // 35 is stored as 350000, only on the row picked, which First then shows is untouched.
        ASSERT_TRUE(Operator::type(Fspsz1->Edit6, QStringLiteral("35")));
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("该商品修改成功！"));
        ASSERT_TRUE(Operator::clickNavigator(Fspsz1->DBNavigator1, NavButton::First));
        EXPECT_EQ(Fspsz1->Edit6->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("xj1"), second),
              QStringLiteral("350000"));
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("xj1"), first), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("spsz"), QStringLiteral("xh"), first), QStringLiteral("X1"));
}

// The price lists print the products in the form's order with the shop's title, the
// headings of the chosen style and the footer (full-width colons on the purchase list).
TEST_F(StaffProductTest, PriceListsReadBackFromThePageModel)
{
    shopInfo(QStringLiteral("华联通讯"), QStringLiteral("中山路1号"), QStringLiteral("王经理"),
             QStringLiteral("0571-1234"));
    product(QStringLiteral("配件"), QStringLiteral("星辰"), QStringLiteral("耳机"));
    // The UPDATE runs before X1 exists, so only 耳机 gets prices. 125000, 200000 and 180000 print as
    // 12.5, 20 and 18.
    db().execute(QStringLiteral("UPDATE spsz SET jj = 125000, xj1 = 200000, xj2 = 180000"));
    product(QStringLiteral("手机"), QStringLiteral("星辰"), QStringLiteral("X1"));
    reopenAll();
    inForm(*Fspsz1, [&] {
        // Fkcdy1 opens on style 0, the purchase list, and prints it. It then prints style 1, the
        // sales list, which gives two previews in that order.
        dialogs().queueModal([](Form&) {
            EXPECT_EQ(Fkcdy1->RadioGroup1->itemIndex(), 0);
            EXPECT_TRUE(Operator::click(Fkcdy1->BitBtn1));
            EXPECT_TRUE(Operator::click(Fkcdy1->RadioGroup1->button(1)));
            EXPECT_TRUE(Operator::click(Fkcdy1->BitBtn1));
            return int(mrNone);
        });
        ASSERT_TRUE(Operator::click(Fspsz1->BitBtn9));
    });
    ASSERT_EQ(reports().previews.size(), 2u);
    const ReportPage& purchase = reports().previews[0].pages.page(1);
    const QStringList lines = purchase.lines();
    EXPECT_TRUE(purchase.contains(QStringLiteral("华联通讯商品进价表")));
    EXPECT_TRUE(lines.contains(QStringLiteral("名称+型号 品牌 类别 计量单位 进价")));
    // The X1 line comes directly before the 耳机 line, following the form's category order.
    EXPECT_EQ(lines.indexOf(QStringLiteral("X1 星辰 手机 台 0")) + 1,
              lines.indexOf(QStringLiteral("耳机 星辰 配件 台 12.5")));
    // The purchase list uses full-width colons in its footer, and the sales list uses ASCII ones.
    EXPECT_TRUE(purchase.contains(QStringLiteral("地址：中山路1号")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("联系人：王经理")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("页码:1")));
    EXPECT_TRUE(purchase.contains(QStringLiteral("金额单位:元")));

    const ReportPage& sales = reports().previews[1].pages.page(1);
    EXPECT_TRUE(sales.contains(QStringLiteral("华联通讯商品销价表")));
    EXPECT_TRUE(sales.lines().contains(QStringLiteral("耳机 星辰 配件 台 20 18")));
    EXPECT_TRUE(sales.contains(QStringLiteral("地址:中山路1号")));
}

// With no products the price list still prints its title, headings and footer.
TEST_F(StaffProductTest, EmptyPriceListPrintsHeadingsOnly)
{
    inForm(*Fkcdy1, [&] {
        // Style 2 prints all three prices. With no products and no dwsz row, the page has a
        // fallback title, the headings and no detail band.
        EXPECT_TRUE(Operator::click(Fkcdy1->RadioGroup1->button(2)));
        EXPECT_TRUE(Operator::click(Fkcdy1->BitBtn1));
    });
    ASSERT_EQ(reports().previews.size(), 1u);
    const ReportPage& page = reports().previews[0].pages.page(1);
    EXPECT_TRUE(page.contains(QStringLiteral("Talvex软件工作室商品价格表")));
    EXPECT_TRUE(
        page.lines().contains(QStringLiteral("名称+型号 品牌 类别 计量单位 进价 销价1 销价2")));
    EXPECT_EQ(page.bandCount(BandKind::Detail), 0);
}
