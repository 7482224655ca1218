/*
 * Drives the supplier and customer forms the way an operator would. Each test stores rows through
 * the BasicTest builders and opens a list form with inForm. Inside it, next queues the steps for
 * the nested form before the list button that shows that form is clicked. The assertions then read
 * back message texts, table rows, dataset queries and rows, and the rendered report previews.
 */
#include "BasicTestKit.h"

#include "basic/Unitcxghs.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitkhxx1.h"
#include "basic/Unitllghs1.h"
#include "basic/Unitllkh1.h"
#include "basic/Unitscghs.h"
#include "basic/Unitsckh.h"
#include "basic/Unittjghs1.h"
#include "basic/Unittjkh1.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace
{

// Adds a queue helper for nested forms, a three-supplier dataset and a reader for the names a
// dataset currently lists.
class PartnerFormTest : public BasicTest
{
protected:
    // The next modal show runs `steps` inside it.
    void next(const std::function<void()>& steps)
    {
        // steps is captured by value, which copies the std::function. The queued callback runs
        // only later, when the nested form is shown, after next has already returned.
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }
    // The codes 1, 2 and 7 leave a gap, so "新增" must propose 8, the highest code plus one, and not
    // the row count plus one. The third name holds a literal % for the query test.
    void threeSuppliers()
    {
        supplier(1, QStringLiteral("华南通讯"));
        supplier(2, QStringLiteral("华北电子"));
        supplier(7, QStringLiteral("50%折扣"));
    }
    // Reads jc through the dataset's current rows, not the table. The result therefore reflects
    // whatever query or filter the list form last applied.
    QStringList listed(Dataset& partners)
    {
        QStringList names;
        for (int row = 0; row < partners.recordCount(); ++row) {
            names << partners.text(row, partners.fieldIndex(QStringLiteral("jc")));
        }
        return names;
    }
};

} // namespace

// "新增" proposes one more than the highest code; a submit stores the row with its
// totals at 0 and proposes the next code; an empty short name is refused.
TEST_F(PartnerFormTest, NewSupplierGetsTheNextCode)
{
    threeSuppliers();
    inForm(*Fghsxx1, [&] {
        next([&] {
            EXPECT_EQ(Ftjghs1->windowTitle(), QStringLiteral("新增供应商资料"));
            EXPECT_EQ(Ftjghs1->EditorMode(), QStringLiteral("新增供应商资料"));
            EXPECT_EQ(Ftjghs1->Edit1->text(), QStringLiteral("8"));
            EXPECT_TRUE(Ftjghs1->DBN1->isHidden());
            EXPECT_TRUE(Ftjghs1->BitBtn5->isHidden());
            // A short name made only of spaces counts as empty.
            ASSERT_TRUE(Operator::type(Ftjghs1->Edit2, QStringLiteral("  ")));
            ASSERT_TRUE(Operator::click(Ftjghs1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("供应商简称不可为空，请补充！"));
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交提示"));
            ASSERT_TRUE(Operator::type(Ftjghs1->Edit2, QStringLiteral("新供")));
            ASSERT_TRUE(Operator::type(Ftjghs1->Edit6, QStringLiteral("刘备")));
            ASSERT_TRUE(Operator::click(Ftjghs1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("该供应商资料提交成功！"));
            // After 8 is stored, the editor stays in new mode and proposes the next code, 9.
            EXPECT_EQ(Ftjghs1->Edit1->text(), QStringLiteral("9"));
            EXPECT_TRUE(Ftjghs1->Edit2->text().isEmpty());
        });
        // BitBtn1 on the list opens Ftjghs1 in new mode, and the callback queued by next runs
        // inside that showing.
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn1));
    });
    // The new row's yfk and jfl totals must be stored as 0.
    EXPECT_EQ(
        count(QStringLiteral("ghs"),
              QStringLiteral("bm = 8 AND jc = '新供' AND lxr = '刘备' AND yfk = 0 AND jfl = 0")),
        1);
    // After the submit, the list's dataset is back on the unfiltered table query.
    EXPECT_EQ(DM1->AQghs1->sql(), QStringLiteral("SELECT * FROM ghs"));
}

// A rename through the editor reaches the documents, leaves the customer column of the
// sales history alone, and leaves an open document editor's header dataset on its own
// query and row, showing the new name.
TEST_F(PartnerFormTest, SupplierRenameKeepsTheDocumentEditorsHeader)
{
    supplier(1, QStringLiteral("甲"));
    supplier(2, QStringLiteral("乙"));
    const qlonglong receipt =
        insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), QStringLiteral("CGRK20240102-1")},
                                         {QStringLiteral("ghs"), QStringLiteral("乙")}});
    const qlonglong sale =
        insert(QStringLiteral("xsfx"), {{QStringLiteral("ghs"), QStringLiteral("乙")},
                                        {QStringLiteral("yghs"), QStringLiteral("乙")}});
    const QString editorSql = QStringLiteral("SELECT * FROM cgzwz WHERE dh = ?");
    // AQcgzz is reopened on its own parameterised query, as an open document editor would leave
    // it. The last three checks prove the rename kept that query and row.
    DM1->AQcgzz->reopenWith(editorSql, {QStringLiteral("CGRK20240102-1")});

    inForm(*Fghsxx1, [&] {
        // The editor opens on the picked row (甲). The navigator then moves it to 乙, so the save
        // must write to the row the navigator reached.
        ASSERT_TRUE(Operator::pickRow(Fghsxx1->DBGrid1, 0));
        next([&] {
            EXPECT_EQ(Ftjghs1->Edit2->text(), QStringLiteral("甲"));
            ASSERT_TRUE(Operator::clickNavigator(Ftjghs1->DBN1, NavButton::Next));
            EXPECT_EQ(Ftjghs1->Edit1->text(), QStringLiteral("2"));
            EXPECT_EQ(Ftjghs1->Edit2->text(), QStringLiteral("乙"));
            ASSERT_TRUE(Operator::type(Ftjghs1->Edit2, QStringLiteral("乙方")));
            ASSERT_TRUE(Operator::click(Ftjghs1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("该供应商资料修改成功！"));
        });
        // BitBtn2 opens the editor in modify mode. The grid, read right after, shows the new name
        // in row 1, column 1.
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn2));
        EXPECT_EQ(Fghsxx1->DBGrid1->cellText(1, 1), QStringLiteral("乙方"));
    });
    EXPECT_EQ(text(QStringLiteral("cgzwz"), QStringLiteral("ghs"), receipt),
              QStringLiteral("乙方"));
    // For a supplier rename, only yghs in xsfx is rewritten. Its ghs column keeps the old name,
    // which is the reverse of the customer case below.
    EXPECT_EQ(text(QStringLiteral("xsfx"), QStringLiteral("yghs"), sale), QStringLiteral("乙方"));
    EXPECT_EQ(text(QStringLiteral("xsfx"), QStringLiteral("ghs"), sale), QStringLiteral("乙"));
    EXPECT_EQ(column(QStringLiteral("ghs"), QStringLiteral("jc")), (QStringList{"甲", "乙方"}));
    EXPECT_EQ(DM1->AQcgzz->sql(), editorSql);
    ASSERT_EQ(DM1->AQcgzz->recordCount(), 1);
    EXPECT_EQ(DM1->AQcgzz->field(QStringLiteral("ghs")).asString(), QStringLiteral("乙方"));
}

// A customer rename rewrites the customer column of the sales history and leaves the
// item supplier there alone.
TEST_F(PartnerFormTest, CustomerRenameThroughTheEditor)
{
    customer(1, QStringLiteral("老王"));
    const qlonglong sale =
        insert(QStringLiteral("xsfx"), {{QStringLiteral("ghs"), QStringLiteral("老王")},
                                        {QStringLiteral("yghs"), QStringLiteral("老王")}});
    const qlonglong receipt =
        insert(QStringLiteral("skmxz"), {{QStringLiteral("kh"), QStringLiteral("老王")}});
    inForm(*Fkhxx1, [&] {
        next([&] {
            // With one customer stored, BitBtn2 opens the editor on that row in modify mode.
            EXPECT_EQ(Ftjkh1->windowTitle(), QStringLiteral("修改客户资料"));
            ASSERT_TRUE(Operator::type(Ftjkh1->Edit2, QStringLiteral("王记")));
            ASSERT_TRUE(Operator::click(Ftjkh1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("该客户资料修改成功！"));
        });
        ASSERT_TRUE(Operator::click(Fkhxx1->BitBtn2));
    });
    // Here xsfx.ghs takes the new customer name while yghs stays, and the receipt's kh column in
    // skmxz is rewritten too.
    EXPECT_EQ(text(QStringLiteral("xsfx"), QStringLiteral("ghs"), sale), QStringLiteral("王记"));
    EXPECT_EQ(text(QStringLiteral("xsfx"), QStringLiteral("yghs"), sale), QStringLiteral("老王"));
    EXPECT_EQ(text(QStringLiteral("skmxz"), QStringLiteral("kh"), receipt), QStringLiteral("王记"));
}

// A single delete of a partner that documents name says it was kept; with the force box
// it goes; a batch keeps only the named ones.
TEST_F(PartnerFormTest, DeleteFormKeepsNamedPartnersAndSaysSo)
{
    threeSuppliers();
    // One purchase document names 华南通讯, so only a forced delete may remove it.
    insert(QStringLiteral("cgzwz"), {{QStringLiteral("ghs"), QStringLiteral("华南通讯")}});
    // option picks the radio button: 0 deletes the selected row and 1 runs the batch. Each showing
    // first checks that the box is unticked and the group is back on 0. The lambda captures by
    // value because the queued callback outlives this call, and it needs this to reach dialogs().
    const auto deleting = [&](int option, bool force, const QString& question) {
        next([=, this] {
            EXPECT_FALSE(Fscghs->CheckBox1->isChecked());
            EXPECT_EQ(Fscghs->RadioGroup1->itemIndex(), 0);
            EXPECT_TRUE(Operator::click(Fscghs->RadioGroup1->button(option)));
            EXPECT_TRUE(Operator::tick(Fscghs->CheckBox1, force));
            // The Yes answer is queued before BitBtn1, so the confirmation with exactly this text
            // receives it.
            dialogs().answer(MsgResult::Yes, question);
            EXPECT_TRUE(Operator::click(Fscghs->BitBtn1));
        });
    };
    inForm(*Fghsxx1, [&] {
        ASSERT_TRUE(Operator::pickRow(Fghsxx1->DBGrid1, 0));
        deleting(0, false, QStringLiteral("确实要删除该供应商吗？"));
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("该供应商已发生往来业务，未删除！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("删除警告"));

        deleting(1, false, QStringLiteral("确实要删除该供应商吗？"));
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("供应商删除成功！"));
        // The batch removed codes 2 and 7 and kept only the supplier a document names.
        EXPECT_EQ(listed(*DM1->AQghs1), QStringList{"华南通讯"});

        // With the force box ticked, the single delete removes the named supplier too, which
        // empties the list.
        deleting(0, true, QStringLiteral("确实要删除该供应商吗？"));
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("供应商删除成功！"));
        // On the empty list BitBtn3 refuses without showing Fscghs. That is why the form count
        // below is 3, not 4.
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("没有供应商可删除！"));
    });
    EXPECT_EQ(count(QStringLiteral("ghs")), 0);
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFscghs")), 3);
}

// The customer delete form keeps what sales headers name and says so.
TEST_F(PartnerFormTest, CustomerDeleteSaysWhenKept)
{
    customer(1, QStringLiteral("老王"));
    insert(QStringLiteral("xstkz"), {{QStringLiteral("kh"), QStringLiteral("老王")}});
    inForm(*Fkhxx1, [&] {
        next([&] {
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该客户吗？"));
            EXPECT_TRUE(Operator::click(Fsckh->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Fkhxx1->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("该客户已发生往来业务，未删除！"));
    });
    // The header in xstkz names 老王, so the customer row stays.
    EXPECT_EQ(count(QStringLiteral("kh")), 1);
}

// "定位查询" keeps the partners whose every column contains its text (% as itself, the
// code as digits); "查询全部" lists everyone; "取消" leaves the list alone.
TEST_F(PartnerFormTest, QueryReplacesTheListedSuppliers)
{
    threeSuppliers();
    // field indexes Fcxghs->Edits, where 0 is the code and 1 the short name, and -1 types nothing.
    // button is the query form's member to click: BitBtn2 runs "定位查询", BitBtn1 "查询全部" and BitBtn3
    // "取消".
    const auto query = [&](int field, const QString& value, BitBtn* TPartnerQuery::*button) {
        next([=, this] {
            if (field >= 0) {
                EXPECT_TRUE(Operator::type(Fcxghs->Edits[std::size_t(field)], value));
            }
            EXPECT_TRUE(Operator::click(Fcxghs->*button));
        });
        EXPECT_TRUE(Operator::click(Fghsxx1->BitBtn5));
    };
    inForm(*Fghsxx1, [&] {
        query(1, QStringLiteral("华"), &TPartnerQuery::BitBtn2);
        EXPECT_EQ(listed(*DM1->AQghs1), (QStringList{"华南通讯", "华北电子"}));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕！"));
        // The second query returns a row the first had filtered out, so each query searches the
        // whole table. The % is matched as a literal character, not as a wildcard for every row.
        query(1, QStringLiteral("%"), &TPartnerQuery::BitBtn2);
        EXPECT_EQ(listed(*DM1->AQghs1), QStringList{"50%折扣"});
        query(-1, {}, &TPartnerQuery::BitBtn3);
        EXPECT_EQ(listed(*DM1->AQghs1), QStringList{"50%折扣"});
        // The code field matches as digits. "7" finds only code 7.
        query(0, QStringLiteral("7"), &TPartnerQuery::BitBtn2);
        EXPECT_EQ(listed(*DM1->AQghs1), QStringList{"50%折扣"});
        query(-1, {}, &TPartnerQuery::BitBtn1);
        EXPECT_EQ(listed(*DM1->AQghs1), (QStringList{"华南通讯", "华北电子", "50%折扣"}));
        // The last query leaves all three suppliers listed.
        query(-1, {}, &TPartnerQuery::BitBtn2);
        EXPECT_EQ(DM1->AQghs1->recordCount(), 3);
    });
}

// The browse form walks the list's rows and its buttons show where it stands; its card
// prints the stored values under the shop's title, on A4 small paper.
TEST_F(PartnerFormTest, BrowseWalksAndPrintsTheSupplierCard)
{
    shopInfo(QStringLiteral("华联通讯"), QStringLiteral("中山路1号"), QStringLiteral("王经理"),
             QStringLiteral("0571-1234"));
    threeSuppliers();
    // The direct UPDATE bypasses the datasets, so reopenAll is needed for the forms to see the new
    // lxr and yhzh.
    db().execute(QStringLiteral("UPDATE ghs SET lxr = '张经理', yhzh = '6222 0001' WHERE bm = 2"));
    reopenAll();
    inForm(*Fghsxx1, [&] {
        next([&] {
            EXPECT_EQ(Fllghs1->DBEdits[1]->text(), QStringLiteral("华南通讯"));
            // The enabled states show the browse buttons' roles: BitBtn4 goes to the first row,
            // BitBtn3 back one row, BitBtn2 forward one row and BitBtn1 to the last. BitBtn5
            // prints the card of the current row, 华北电子.
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn4));
            EXPECT_FALSE(Fllghs1->BitBtn3->isEnabled());
            EXPECT_FALSE(Fllghs1->BitBtn4->isEnabled());
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn2));
            EXPECT_TRUE(Fllghs1->BitBtn3->isEnabled());
            EXPECT_EQ(Fllghs1->DBEdits[1]->text(), QStringLiteral("华北电子"));
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn2));
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn2));
            EXPECT_FALSE(Fllghs1->BitBtn1->isEnabled());
            EXPECT_FALSE(Fllghs1->BitBtn2->isEnabled());
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn3));
            ASSERT_TRUE(Operator::click(Fllghs1->BitBtn5));
        });
        ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn8));
        // The browse form moved the list's own dataset, which is still on the row it printed.
        EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("jc")).asString(), QStringLiteral("华北电子"));
    });
    ASSERT_EQ(reports().previews.size(), 1u);
    const RenderedReport& card = reports().previews[0].pages;
    EXPECT_TRUE(card.pageLayout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4Small)));
    ASSERT_EQ(card.pageCount(), 1);
    const QStringList lines = card.page(1).lines();
    EXPECT_TRUE(card.page(1).contains(QStringLiteral("华联通讯供应商资料")));
    EXPECT_TRUE(lines.contains(QStringLiteral("编码 2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("供应商简称 华北电子")));
    EXPECT_TRUE(lines.contains(QStringLiteral("联系人 张经理")));
    EXPECT_TRUE(lines.contains(QStringLiteral("银行帐号 6222 0001")));
    // The supplier card has no address footer, while the address book below does.
    EXPECT_FALSE(card.page(1).contains(QStringLiteral("地址:中山路1号")));
}

// The editor's card prints what the editor shows, saved or not; the customer card is A4.
TEST_F(PartnerFormTest, EditorCardPrintsTheUnsavedValues)
{
    inForm(*Fkhxx1, [&] {
        next([&] {
            // With an empty short name, BitBtn3 refuses to print under the caption "打印提示".
            ASSERT_TRUE(Operator::click(Ftjkh1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("客户简称不可为空，请补充！"));
            EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("打印提示"));
            ASSERT_TRUE(Operator::type(Ftjkh1->Edit2, QStringLiteral("未存客户")));
            ASSERT_TRUE(Operator::click(Ftjkh1->BitBtn3));
        });
        // No customer is stored, so new mode proposes code 1, and the printed card shows it.
        ASSERT_TRUE(Operator::click(Fkhxx1->BitBtn1));
    });
    // Printing from the editor stores nothing.
    EXPECT_EQ(count(QStringLiteral("kh")), 0);
    ASSERT_EQ(reports().previews.size(), 1u);
    const RenderedReport& card = reports().previews[0].pages;
    EXPECT_TRUE(card.pageLayout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_TRUE(card.page(1).lines().contains(QStringLiteral("客户简称 未存客户")));
    EXPECT_TRUE(card.page(1).lines().contains(QStringLiteral("编码 1")));
    // Without a dwsz row, the card title falls back to a fixed name.
    EXPECT_TRUE(card.page(1).contains(QStringLiteral("Talvex软件工作室客户资料")));
}

// The address book prints the listed suppliers in list order with the footer lines.
TEST_F(PartnerFormTest, AddressBookPrintsTheList)
{
    shopInfo(QStringLiteral("华联通讯"), QStringLiteral("中山路1号"), QString(),
             QStringLiteral("0571-1234"));
    threeSuppliers();
    inForm(*Fghsxx1, [&] { ASSERT_TRUE(Operator::click(Fghsxx1->BitBtn4)); });
    ASSERT_EQ(reports().previews.size(), 1u);
    const ReportPage& page = reports().previews[0].pages.page(1);
    EXPECT_TRUE(page.contains(QStringLiteral("华联通讯供应商通讯录")));
    const QStringList lines = page.lines();
    // Detail lines follow the heading directly, in list order: codes 1, 2, 7.
    const qsizetype heading = lines.indexOf(
        QStringLiteral("编码 供应商简称 联系人 电话号码 传真号码 手机号码 地址 开户银行 银行帐号"));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines.mid(heading + 1, 3), (QStringList{"1 华南通讯", "2 华北电子", "7 50%折扣"}));
    EXPECT_TRUE(page.contains(QStringLiteral("地址:中山路1号")));
    EXPECT_TRUE(page.contains(QStringLiteral("联系方式:0571-1234")));
    EXPECT_TRUE(page.contains(QStringLiteral("NO：1")));
}

// The list's refusals on an empty list, each with its caption.
TEST_F(PartnerFormTest, EmptyListRefusesEachButton)
{
    inForm(*Fghsxx1, [&] {
        // Each button is tried in turn on the same empty list. The last message must be that
        // button's own refusal.
        const std::pair<BitBtn*, const char*> cases[] = {
            {Fghsxx1->BitBtn2, "没有供应商可修改！"},
            {Fghsxx1->BitBtn8, "没有供应商可浏览！"},
            {Fghsxx1->BitBtn3, "没有供应商可删除！"},
            {Fghsxx1->BitBtn4, "没有供应商资料可打印！"},
            {Fghsxx1->BitBtn7, "没有数据可导出，请执行查询操作！"},
        };
        for (const auto& [button, message] : cases) {
            ASSERT_TRUE(Operator::click(button));
            EXPECT_EQ(lastText(), QString::fromUtf8(message));
        }
    });
    // None of these buttons opened a nested form.
    EXPECT_EQ(dialogs().shownForms(), QStringList{"TFghsxx1"});
}

// The list's buttons follow their operation flags also when the form is opened without
// its function flag (as the document editors' "..." buttons do); export and exit always.
TEST_F(PartnerFormTest, ListButtonsFollowOperationFlagsOnly)
{
    // ghsz, ghsxx and khs are all denied. Of the buttons checked, the supplier list disables only
    // BitBtn1 and the customer list only BitBtn3, even though the function flag ghsz is also
    // denied.
    operatorWithout(QStringLiteral("ghsz"));
    setFlag(QStringLiteral("yhsz"), QStringLiteral("营业员"), QStringLiteral("ghsxx"),
            QStringLiteral("2"));
    setFlag(QStringLiteral("yhsz"), QStringLiteral("营业员"), QStringLiteral("khs"),
            QStringLiteral("2"));
    inForm(*Fghsxx1, [&] {
        EXPECT_FALSE(Fghsxx1->BitBtn1->isEnabled());
        for (BitBtn* b : {Fghsxx1->BitBtn2, Fghsxx1->BitBtn3, Fghsxx1->BitBtn5, Fghsxx1->BitBtn4,
                          Fghsxx1->BitBtn8, Fghsxx1->BitBtn7, Fghsxx1->BitBtn6}) {
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        }
    });
    inForm(*Fkhxx1, [&] {
        EXPECT_TRUE(Fkhxx1->BitBtn1->isEnabled());
        EXPECT_FALSE(Fkhxx1->BitBtn3->isEnabled());
    });
}
