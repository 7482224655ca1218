/*
 * Tests of the transfer list form and the forms it opens: the editor, the query form, the browse
 * form and the delete form. ListTest::inList queues its steps with next and then shows the list
 * modally, so they run inside it. Within those steps, each nested next queues steps for the form
 * that the following click opens. Documents are set up through the fixture's stock and
 * commitTransfer and checked in the database tables afterwards.
 */
#include "TransferFixture.h"

#include "stock/Unitcxjtz.h"
#include "stock/Unitjtzw.h"
#include "stock/Unitlljtz1.h"
#include "stock/Unitscjtz.h"

#include "report/ReportHost.h"
#include "report/ReportPages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace
{

// The transfer fixture plus a way into the list form and a joiner for failure output.
class ListTest : public TransferTest
{
protected:
    void inList(const std::function<void()>& steps)
    {
        // ShowModal does not return until the list closes, so the steps must be queued before it
        // to run while the list is shown.
        next(steps);
        ShowModal(*Fjtzw);
    }
    // Joining with '|' puts every text of a failed expectation on one line of the failure message.
    QString joined(const QStringList& texts) { return texts.join(u'|'); }
};

} // namespace

// The list opens its editor in both modes and rewrites its total after each write;
// 修改 on an empty list is refused.
TEST_F(ListTest, ListOpensTheEditorAndKeepsItsTotal)
{
    // Ten pieces worth 1000, so a piece is worth 100 in the totals below.
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    // The number the header filled with "1" receives, taken before any commit so the modify
    // editor's Edit2 can be compared with it.
    const QString dh = number(QStringLiteral("1"));
    inList([&] {
        EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("0"));
        // With no document listed, BitBtn2 (modify) is refused with a warning and opens nothing.
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("当前没有单据可修改,请进行查询操作!"));
        EXPECT_EQ(lastCaption(), QStringLiteral("修改警告"));
        // Queued for the click on BitBtn1 below, which opens the editor in new mode; after its
        // commit the list total reads 3 × 100 = 300.
        next([&] {
            EXPECT_EQ(Ftjjtz->windowTitle(), QStringLiteral("新增存货调库单"));
            EXPECT_EQ(Ftjjtz->Edit8->text(), administrator());
            fillHeader(QStringLiteral("1"));
            addLines([&] { enter(QStringLiteral("P1"), QStringLiteral("3")); });
            ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
            EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("300"));
        });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn1));
        // Queued for the click on BitBtn2, which now has a document to modify; this mode hides the
        // source warehouse box and locks the date.
        next([&] {
            EXPECT_EQ(Ftjjtz->windowTitle(), QStringLiteral("修改存货调库单"));
            EXPECT_EQ(Ftjjtz->Edit2->text(), dh);
            EXPECT_EQ(Ftjjtz->Edit4->text(), QStringLiteral("一号库"));
            EXPECT_TRUE(Ftjjtz->DBLookupComboBox1->isHidden());
            EXPECT_FALSE(Ftjjtz->DateTimePicker1->isEnabled());
            // P1 is already a stored line of this document, so entering it again is refused as a
            // duplicate.
            addLines([&] { enter(QStringLiteral("P1"), QStringLiteral("2")); });
            EXPECT_EQ(lastText(),
                      QStringLiteral("本次明细中已存在该“串号/条码/编码”，请重新选择或输入！"));
            ASSERT_TRUE(Operator::type(Ftjjtz->Edit3, QStringLiteral("改")));
            ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn4));
        });
        // Only the memo changed, so the total stays 300 after the modification is saved.
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn2));
        EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("300"));
    });
    // The memo is written both to the header and to the history row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT bz FROM jtzwz")), "改");
    EXPECT_EQ(scalar(QStringLiteral("SELECT dbyy FROM dbfx")), "改");
    EXPECT_TRUE(dialogs().problems().isEmpty()) << joined(dialogs().problems()).toStdString();
}

// The query form: a warehouse box ticked with nothing chosen is refused; the located
// documents become the list and its total.
TEST_F(ListTest, QueryByWarehouses)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    commitTransfer(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("1")}});
    // Transfer 2 goes to 三号库; transfer 1 takes the fixture's default warehouses.
    commitTransfer(QStringLiteral("2"), {{QStringLiteral("P1"), QStringLiteral("2")}},
                   QStringLiteral("一号库"), QStringLiteral("三号库"));
    inList([&] {
        // Queued for BitBtn5, which opens the query form.
        next([&] {
            // Ticking the source box with no warehouse chosen is refused.
            ASSERT_TRUE(Operator::tick(Fcxjtz->CheckBox3));
            ASSERT_TRUE(Operator::click(Fcxjtz->BitBtn2));
            EXPECT_EQ(lastText(), QStringLiteral("调出仓库不可为空，请选择！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("查询提示"));
            ASSERT_TRUE(Operator::choose(Fcxjtz->DBLookupComboBox2, QStringLiteral("一号库")));
            // Source 一号库 and receiving 三号库 together match transfer 2 only, so the list holds one
            // row whose total is 2 × 100 = 200.
            ASSERT_TRUE(Operator::tick(Fcxjtz->CheckBox2));
            ASSERT_TRUE(Operator::choose(Fcxjtz->DBLookupComboBox1, QStringLiteral("三号库")));
            ASSERT_TRUE(Operator::click(Fcxjtz->BitBtn2));
            EXPECT_EQ(lastText(), QStringLiteral("查询完毕!"));
        });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn5));
        ASSERT_EQ(DM1->AQjtzz->recordCount(), 1);
        EXPECT_EQ(DM1->AQjtzz->field(QStringLiteral("dh")).asString(), number(QStringLiteral("2")));
        EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("200"));
    });
}

// Prints: the editor's print sums the quantities as a whole number, the browse form
// prints the stored document, and the list prints its rows with the total.
TEST_F(ListTest, Prints)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("P2"), .sl = 10, .je = 1000});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("1"));
        // Printing before any line exists is refused with a print warning.
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn3));
        EXPECT_EQ(lastText(), QStringLiteral("调库明细不可为空，请输入！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("打印警告"));
        addLines([&] {
            // 1.5 + 2 = 3.5 pieces are printed as 4, and 150 + 200 = 350 is printed both as a
            // number and in words.
            enter(QStringLiteral("P1"), QStringLiteral("1.5"));
            enter(QStringLiteral("P2"), QStringLiteral("2"));
        });
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn3));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("4"))) << joined(texts).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("350"))) << joined(texts).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("叁佰伍拾圆整"))) << joined(texts).toStdString();
        EXPECT_TRUE(texts.contains(number(QStringLiteral("1")))) << joined(texts).toStdString();
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
    });
    inList([&] {
        // Queued for BitBtn7, which opens the browse form; its BitBtn5 prints the stored document.
        next([&] { ASSERT_TRUE(Operator::click(Flljtz1->BitBtn5)); });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn7));
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("二号库"))) << joined(texts).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("350"))) << joined(texts).toStdString();

        // BitBtn4 prints the list itself, with its total.
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn4));
        const QStringList list = reports().lastPreview().texts();
        EXPECT_TRUE(list.contains(QStringLiteral("总计金额："))) << joined(list).toStdString();
        EXPECT_TRUE(list.contains(number(QStringLiteral("1")))) << joined(list).toStdString();
    });
    // The browse print of a document without committed lines is refused.
    db().execute(QStringLiteral("DELETE FROM jtzwc"));
    // With the stored lines gone, the browse print is refused and adds no preview.
    inList([&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Flljtz1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("调库明细为空，不可打印！"));
        });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn7));
    });
    // The editor print, the browse print and the list print make three previews; the refused print
    // adds none.
    EXPECT_EQ(reports().previews.size(), 3u);
}

// 删除: a single delete takes one transfer's lines, history and header; a batch takes
// every listed transfer; stock rows and serial states stay where the transfers left them.
TEST_F(ListTest, DeleteKeepsStockAndSerialRows)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    stock({.ch = QStringLiteral("H2"), .lb = QStringLiteral("手机"), .je = 2000});
    // Two serial goods at 2000 each and three pieces of P1 at 100, so the list starts at a total
    // of 4300.
    commitTransfer(QStringLiteral("1"), {{QStringLiteral("H1"), QString()}});
    commitTransfer(QStringLiteral("2"), {{QStringLiteral("P1"), QStringLiteral("3")}});
    commitTransfer(QStringLiteral("3"), {{QStringLiteral("H2"), QString()}});
    // Snapshots of the stock rows and the serial states, compared after both deletes to show they
    // were left as the transfers set them.
    const auto goods = [this] {
        return db().rows(QStringLiteral("SELECT ch, ck, sl, je FROM kcfx ORDER BY ch, ck"));
    };
    const auto states = [this] {
        return db().rows(QStringLiteral("SELECT ch, xzzt, dh FROM chgz ORDER BY ch"));
    };
    const auto stockBefore = goods();
    const auto serialBefore = states();
    inList([&] {
        ASSERT_EQ(DM1->AQjtzz->recordCount(), 3);
        // Moves to the first row, which the counts below show is transfer 1.
        ASSERT_TRUE(Operator::clickNavigator(Fjtzw->DBNavigator1, NavButton::First));
        next([&] {
            QStringList notes;
            for (const QLabel* label : Fscjtz->findChildren<QLabel*>()) {
                notes << label->text();
            }
            EXPECT_TRUE(notes.contains(QStringLiteral("说明：删除该单据，与之关联的调库分析")));
            EXPECT_TRUE(notes.contains(QStringLiteral("会相应删除，请勿随便有用的调库单据")));
            // Item 0 deletes only the current document.
            EXPECT_EQ(Fscjtz->RadioGroup1->itemIndex(), 0);
            dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据吗？"));
            ASSERT_TRUE(Operator::click(Fscjtz->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn3));
        EXPECT_EQ(count(QStringLiteral("jtzwz"), QStringLiteral("dh = ?"), {number("1")}), 0);
        EXPECT_EQ(count(QStringLiteral("dbfx"), QStringLiteral("dh = ?"), {number("1")}), 0);
        EXPECT_EQ(count(QStringLiteral("jtzwc"), QStringLiteral("dh = ?"), {number("1")}), 0);
        // Transfers 2 and 3 keep their history rows, and the total drops to 300 + 2000 = 2300.
        EXPECT_EQ(count(QStringLiteral("dbfx")), 2);
        EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("2300"));

        next([&] {
            // Item 1 deletes every listed transfer.
            ASSERT_TRUE(Operator::click(Fscjtz->RadioGroup1->button(1)));
            // Yes is given here without naming the question.
            dialogs().answer(MsgResult::Yes);
            ASSERT_TRUE(Operator::click(Fscjtz->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        });
        ASSERT_TRUE(Operator::click(Fjtzw->BitBtn3));
        // Nothing is left listed, so the total reads 0.
        EXPECT_EQ(Fjtzw->Edit1->text(), QStringLiteral("0"));
    });
    EXPECT_EQ(count(QStringLiteral("jtzwz")), 0);
    EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);
    EXPECT_EQ(count(QStringLiteral("dbfx")), 0);
    EXPECT_EQ(goods(), stockBefore);
    EXPECT_EQ(states(), serialBefore);
}
