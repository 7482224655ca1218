/*
 * Tests for the reference lists: colours, brands, warehouses and the configuration list. They use
 * the buttons these forms share: BitBtn1 submits, BitBtn4 deletes and BitBtn5 exports. The rows
 * come from the BasicTest builders or direct inserts. The checks read back message texts and
 * captions, table columns, dataset filters and button states. ListRightsTest repeats the same
 * rights check over five parameter rows, one for each list and missing flag.
 */
#include "BasicTestKit.h"

#include "basic/Unitcksz.h"
#include "basic/Unitppsz1.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unityssz1.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"

#include <ostream>

namespace
{

using ReferenceListTest = BasicTest;

} // namespace

// A colour that differs from a stored one only by surrounding spaces is refused; a new
// one is stored exactly as typed, spaces included.
TEST_F(ReferenceListTest, ColourDuplicateComparesTrimmedTexts)
{
    insert(QStringLiteral("yssz"), {{QStringLiteral("mc"), QStringLiteral("红色")}});
    inForm(*Fyssz1, [&] {
        // The typed text is trimmed only for the duplicate check, so "  红色 " hits the stored "红色"
        // and is refused with a warning icon.
        ASSERT_TRUE(Operator::type(Fyssz1->Edit1, QStringLiteral("  红色 ")));
        ASSERT_TRUE(Operator::click(Fyssz1->BitBtn1));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("该颜色已存在,请重新输入！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);

        // The new colour is stored with its spaces, and the edit is emptied after the submit.
        ASSERT_TRUE(Operator::type(Fyssz1->Edit1, QStringLiteral(" 蓝色 ")));
        ASSERT_TRUE(Operator::click(Fyssz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该颜色提交成功！"));
        EXPECT_TRUE(Fyssz1->Edit1->text().isEmpty());

        ASSERT_TRUE(Operator::type(Fyssz1->Edit1, QStringLiteral("   ")));
        ASSERT_TRUE(Operator::click(Fyssz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("颜色不可为空，请输入！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交提示"));
    });
    EXPECT_EQ(column(QStringLiteral("yssz"), QStringLiteral("mc")),
              (QStringList{"红色", " 蓝色 "}));
}

// A brand is unique per category; with the copy box ticked the category and brand stay
// for the next entry, and every clear unticks the box.
TEST_F(ReferenceListTest, BrandIsUniquePerCategoryAndCopyKeepsTheEntry)
{
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                    {QStringLiteral("pp"), QStringLiteral("星辰")}});
    inForm(*Fppsz1, [&] {
        EXPECT_EQ(Fppsz1->ComboBox1->text(), QStringLiteral("手机"));
        // "星辰 " trimmed matches the brand stored under 手机, so it is refused.
        ASSERT_TRUE(Operator::type(Fppsz1->Edit1, QStringLiteral("星辰 ")));
        ASSERT_TRUE(Operator::click(Fppsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该品牌已存在,请重新输入！"));

        // The same "星辰 " under another category is accepted and stored as typed. Without the copy
        // box, the category then returns to 手机.
        ASSERT_TRUE(Operator::choose(Fppsz1->ComboBox1, QStringLiteral("CDMA机")));
        ASSERT_TRUE(Operator::click(Fppsz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("该品牌提交成功！"));
        EXPECT_EQ(Fppsz1->ComboBox1->text(), QStringLiteral("手机"));

        ASSERT_TRUE(Operator::choose(Fppsz1->ComboBox1, QStringLiteral("配件")));
        // With the box ticked, category and brand both survive the submit, so the next brand needs
        // only a new name.
        ASSERT_TRUE(Operator::tick(Fppsz1->CheckBox1));
        ASSERT_TRUE(Operator::type(Fppsz1->Edit1, QStringLiteral("甲")));
        ASSERT_TRUE(Operator::click(Fppsz1->BitBtn1));
        EXPECT_EQ(Fppsz1->ComboBox1->text(), QStringLiteral("配件"));
        EXPECT_EQ(Fppsz1->Edit1->text(), QStringLiteral("甲"));
        ASSERT_TRUE(Operator::type(Fppsz1->Edit1, QStringLiteral("乙")));
        ASSERT_TRUE(Operator::click(Fppsz1->BitBtn1));

        // BitBtn2 clears the entry, unticks the box and puts the category back on 手机.
        ASSERT_TRUE(Operator::click(Fppsz1->BitBtn2));
        EXPECT_FALSE(Fppsz1->CheckBox1->isChecked());
        EXPECT_EQ(Fppsz1->ComboBox1->text(), QStringLiteral("手机"));
    });
    EXPECT_EQ(column(QStringLiteral("ppsz"), QStringLiteral("lb")),
              (QStringList{"手机", "CDMA机", "配件", "配件"}));
    EXPECT_EQ(column(QStringLiteral("ppsz"), QStringLiteral("pp")),
              (QStringList{"星辰", "星辰 ", "甲", "乙"}));
}

// The list shows every row whatever filter another form left, and the close leaves the
// table unfiltered for the others.
TEST_F(ReferenceListTest, ShowAndCloseClearTheFilter)
{
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                    {QStringLiteral("pp"), QStringLiteral("甲")}});
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("配件")},
                                    {QStringLiteral("pp"), QStringLiteral("乙")}});
    // Another form's filter on the shared table leaves one visible row before the list opens.
    DM1->ATppsz1->setFilter(QStringLiteral("lb"), QStringLiteral("配件"));
    DM1->ATppsz1->setFiltered(true);
    ASSERT_EQ(DM1->ATppsz1->recordCount(), 1);
    inForm(*Fppsz1, [&] { EXPECT_EQ(Fppsz1->DBGrid1->rowCount(), 2); });
    EXPECT_EQ(DM1->ATppsz1->recordCount(), 2);
}

// Delete asks first and removes the selected row; an empty list refuses; rows that
// name a deleted warehouse are left as they are.
TEST_F(ReferenceListTest, DeleteAsksAndRemovesTheSelectedRow)
{
    insert(QStringLiteral("cksz"), {{QStringLiteral("mc"), QStringLiteral("总仓")}});
    insert(QStringLiteral("cksz"), {{QStringLiteral("mc"), QStringLiteral("分仓")},
                                    {QStringLiteral("sm"), QStringLiteral("二楼")}});
    insert(QStringLiteral("kcfx"), {{QStringLiteral("ck"), QStringLiteral("分仓")}});
    inForm(*Fcksz, [&] {
        // Row 1 is 分仓. A No answer keeps both rows, and Yes deletes the selected row.
        ASSERT_TRUE(Operator::pickRow(Fcksz->DBGrid1, 1));
        dialogs().answer(MsgResult::No, QStringLiteral("确实要删除该仓库吗？"));
        ASSERT_TRUE(Operator::click(Fcksz->BitBtn4));
        EXPECT_EQ(DM1->ATcksz1->recordCount(), 2);
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该仓库吗？"));
        ASSERT_TRUE(Operator::click(Fcksz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("删除成功！"));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该仓库吗？"));
        // A third Yes deletes 总仓. The fourth click meets an empty list and refuses with "删除警告"
        // without asking, so no answer is queued for it.
        ASSERT_TRUE(Operator::click(Fcksz->BitBtn4));
        ASSERT_TRUE(Operator::click(Fcksz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("没有仓库可删除！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("删除警告"));
    });
    EXPECT_EQ(count(QStringLiteral("cksz")), 0);
    // Deleting a warehouse leaves the kcfx row that names it unchanged.
    EXPECT_EQ(column(QStringLiteral("kcfx"), QStringLiteral("ck")), QStringList{"分仓"});
}

namespace
{

// One parameter row: the form to open, the flag to deny and the expected enabled state of "提交" and
// "删除".
struct ListRights {
    const char* name;
    // A function, not a Form*, so the form global is read when the test body calls it, not when
    // the parameter list is built.
    Form* (*form)();
    const char* denied; // the flag set to "2"; empty: none
    bool submitEnabled;
    bool deleteEnabled;
};

// A plain static_cast with no check. Every form passed here must really be a TReferenceList.
TReferenceList* listOf(Form* form)
{
    return static_cast<TReferenceList*>(form);
}

// googletest prints a parameter through this overload, so failures show the row's name.
void PrintTo(const ListRights& c, std::ostream* out)
{
    *out << c.name;
}

class ListRightsTest : public BasicTest, public ::testing::WithParamInterface<ListRights>
{
};

} // namespace

// The lists enable "提交" and "删除" by their flags; the configuration list has none and
// allows both even to an operator denied everything.
TEST_P(ListRightsTest, ButtonsFollowTheirFlags)
{
    const ListRights& c = GetParam();
    // A non-empty denied string denies just that flag. An empty one makes a new operator whose
    // rights rows are all "2".
    if (*c.denied) {
        operatorWithout(QLatin1String(c.denied));
    } else {
        addRightsRows(QStringLiteral("新人"), QStringLiteral("2"));
        setOperator(QStringLiteral("新人"));
    }
    TReferenceList* list = listOf(c.form());
    inForm(*list, [&] {
        EXPECT_EQ(list->BitBtn1->isEnabled(), c.submitEnabled);
        EXPECT_EQ(list->BitBtn4->isEnabled(), c.deleteEnabled);
        EXPECT_TRUE(list->BitBtn5->isEnabled());
    });
}

// The test names come from ListRights::name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListRightsTest,
    ::testing::Values(ListRights{"ColoursWithoutDelete", [] { return static_cast<Form*>(Fyssz1); },
                                 "yss", true, false},
                      ListRights{"ColoursWithoutSubmit", [] { return static_cast<Form*>(Fyssz1); },
                                 "yst", false, true},
                      ListRights{"BrandsWithoutDelete", [] { return static_cast<Form*>(Fppsz1); },
                                 "pps", true, false},
                      ListRights{"WarehousesWithoutSubmit",
                                 [] { return static_cast<Form*>(Fcksz); }, "ckt", false, true},
                      ListRights{"ConfigurationsForEveryone",
                                 [] { return static_cast<Form*>(Fsjpzsz1); }, "", true, true}),
    [](const auto& param) { return std::string(param.param.name); });

// The colour list exports even when empty; the other lists refuse an empty export.
TEST_F(ReferenceListTest, EmptyExportIsRefusedExceptForColours)
{
    inForm(*Fyssz1, [&] {
        // The empty colour list does not refuse. It goes on to a message mentioning Excel, whose
        // question is answered No.
        dialogs().answer(MsgResult::No);
        ASSERT_TRUE(Operator::click(Fyssz1->BitBtn5));
        EXPECT_TRUE(lastText().contains(QStringLiteral("Excel")));
    });
    // The other three lists refuse an empty export with "没有数据可导出！" under "导出警告".
    for (TReferenceList* list :
         {static_cast<TReferenceList*>(Fppsz1), static_cast<TReferenceList*>(Fsjpzsz1),
          static_cast<TReferenceList*>(Fcksz)}) {
        inForm(*list, [&] {
            ASSERT_TRUE(Operator::click(list->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("没有数据可导出！"));
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("导出警告"));
        });
    }
}
