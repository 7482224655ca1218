/*
 * Tests the clearing of chosen tables, called directly as ClearData on DM1 with a list of box
 * numbers and also through the Fsjqk1 form. The fixture builds on AdminTest, whose guard restores
 * the shared datasets after each test, and it seeds one row in each table concerned plus rights
 * rows for a second user. Each test then checks which tables are empty and which keep their rows,
 * whether the datasets were reopened, and that a failing delete rolls back every earlier one.
 */
#include "AdminTestSupport.h"

#include "core/RightsCatalogue.h"
#include "core/Unitdm1.h"
#include "core/Unitsjqk1.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QTabWidget>

namespace
{

class DataClearingTest : public AdminTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so its guard is in place before the test starts re-targeting
        // any dataset.
        AdminTest::SetUp();
        // A little of everything: a supplier with totals and its journals, a receipt with
        // its line, the stock and serial rows it made, a second user, the shop's row.
        db().execute(
            QStringLiteral("INSERT INTO ghs (jc, yfk, jfk, ytk, jtk, yfl, jfl, hje1) "
                           "VALUES ('华强', 10000, 20000, 30000, 40000, 50000, 60000, 70000)"));
        db().execute(QStringLiteral(
            "INSERT INTO kh (jc, ysk, jsk, ytk, jtk, hje1) VALUES ('刘先生', 1, 2, 3, 4, 5)"));
        // Each of the three supplier journals gets the same supplier and receipt number, so the
        // tests can check them one by one.
        for (const char* journal : {"fkmxz", "tkmxz", "flmxz"}) {
            db().execute(
                QStringLiteral("INSERT INTO %1 (ghs, dh) VALUES ('华强', 'CGRK20260101-1')")
                    .arg(QLatin1String(journal)));
        }
        db().execute(
            QStringLiteral("INSERT INTO skmxz (kh, dh) VALUES ('刘先生', 'XSCK20260101-1')"));
        db().execute(
            QStringLiteral("INSERT INTO cgzwz (dh, ghs) VALUES ('CGRK20260101-1', '华强')"));
        db().execute(QStringLiteral(
            "INSERT INTO cgzwc (dh, ch, bj) VALUES ('CGRK20260101-1', 'SN1', 'yz')"));
        db().execute(QStringLiteral("INSERT INTO kcfx (dh, ch) VALUES ('CGRK20260101-1', 'SN1')"));
        db().execute(QStringLiteral(
            "INSERT INTO chgz (gg, ch, dh) VALUES ('A100', 'SN1', 'CGRK20260101-1')"));
        db().execute(QStringLiteral("INSERT INTO dwsz (dwsz) VALUES ('城南手机店')"));
        // Rights rows for a second user, beside the administrator's. After a clearing, each rights
        // table should hold only the administrator's row.
        addRightsRows(QStringLiteral("店员"), QStringLiteral("1"));
    }

    // The modal handler has to be queued before ShowModal, which blocks until the handler returns
    // mrCancel. The handler captures drive by reference, and it runs before inForm returns.
    void inForm(const std::function<void()>& drive)
    {
        dialogs().queueModal([&](Form&) {
            drive();
            return int(mrCancel);
        });
        ShowModal(*Fsjqk1);
    }

    // Switches to the page holding the box before ticking it. A failed ASSERT here returns only
    // from tick, not from the calling test.
    void tick(int number)
    {
        CheckBox* box = Fsjqk1->checkBox(number);
        ASSERT_NE(box, nullptr) << number;
        Fsjqk1->PageControl1->setCurrentWidget(box->parentWidget());
        ASSERT_TRUE(Operator::tick(box)) << number;
    }

    QVariant column(const QString& sql) { return scalar(sql); }
};

} // namespace

// The chosen parts go, in work order; what the documents produced elsewhere stays.
TEST_F(DataClearingTest, ClearsChosenTablesOnly)
{
    // Narrows AQcgzz to a filtered query, so the check below can show that ClearData reopens it on
    // the whole table.
    DM1->AQcgzz->reopenWith(QStringLiteral("SELECT * FROM cgzwz WHERE dh = ?"),
                            {QStringLiteral("x")});
    // Boxes 9, 27 and 30 empty the purchase tables and the supplier journals, and zero the
    // supplier totals without deleting the supplier. Stock, serial, customer and shop rows are
    // left alone.
    ClearData(*DM1, {9, 27, 30});

    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
    EXPECT_EQ(count(QStringLiteral("cgzwc")), 0);
    EXPECT_EQ(count(QStringLiteral("kcfx")), 1);
    EXPECT_EQ(count(QStringLiteral("chgz")), 1);
    EXPECT_EQ(count(QStringLiteral("ghs")), 1);
    EXPECT_EQ(count(QStringLiteral("ghs"),
                    QStringLiteral("yfk = 0 AND jfk = 0 AND ytk = 0 AND jtk = 0 AND "
                                   "yfl = 0 AND jfl = 0 AND hje1 = 0")),
              1);
    for (const char* journal : {"fkmxz", "tkmxz", "flmxz"}) {
        EXPECT_EQ(count(QLatin1String(journal)), 0) << journal;
    }
    EXPECT_EQ(count(QStringLiteral("kh"), QStringLiteral("ysk = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("skmxz")), 1);
    EXPECT_EQ(count(QStringLiteral("dwsz")), 1);
    // Each rights table keeps exactly one row, the administrator's, so the second user's rows are
    // gone.
    for (const QString& table : RightsTables()) {
        EXPECT_EQ(count(table), 1) << table.toStdString();
        EXPECT_EQ(count(table, QStringLiteral("yhm = ?"), {administrator()}), 1)
            << table.toStdString();
    }
    // The datasets show the whole tables as they now are.
    EXPECT_EQ(DM1->AQcgzz->sql(), QStringLiteral("SELECT * FROM cgzwz"));
    EXPECT_TRUE(DM1->AQcgzz->active());
    EXPECT_TRUE(DM1->AQcgzz->isEmpty());
    EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("hje1")).asMoney(), Money());
    EXPECT_EQ(DM1->ATtjyh3->recordCount(), 1);
    EXPECT_TRUE(DM1->ATtjyh3->filterColumn().isEmpty());
}

// Suppliers and their accounts together: the suppliers go first, the journals with the accounts.
TEST_F(DataClearingTest, SuppliersWithTheirAccounts)
{
    // Box 32 is the one that empties dwsz, and ATdwsz1 shows that empty table.
    ClearData(*DM1, {1, 27, 32});
    EXPECT_EQ(count(QStringLiteral("ghs")), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_EQ(count(QStringLiteral("dwsz")), 0);
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 1);
    EXPECT_TRUE(DM1->ATdwsz1->isEmpty());
}

// A failure at a later table leaves everything, the earlier tables included.
TEST_F(DataClearingTest, OneTransaction)
{
    // This trigger aborts any delete from dwsz, so box 32's step fails last. The rows deleted for
    // boxes 1, 9 and 30 come back, and yhsz6 still holds both users.
    db().execute(QStringLiteral("CREATE TRIGGER keep_dwsz BEFORE DELETE ON dwsz BEGIN SELECT "
                                "RAISE(ABORT, '写入失败'); END"));
    EXPECT_THROW(ClearData(*DM1, {1, 9, 30, 32}), DataError);
    EXPECT_EQ(count(QStringLiteral("ghs")), 1);
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 1);
    EXPECT_EQ(count(QStringLiteral("yhsz6")), 2);
    EXPECT_EQ(count(QStringLiteral("dwsz")), 1);
    EXPECT_FALSE(DM1->AQghs1->isEmpty());
}

// The form: "全选" then "清空" empties all it names, reports it and unticks every box;
// showing unticks every box too. A failure is told and changes nothing.
TEST_F(DataClearingTest, Form)
{
    // The first showing leaves boxes 8 and 22 ticked and page 5 current. The second showing then
    // proves that both are reset when the form is shown.
    inForm([&] {
        EXPECT_EQ(Fsjqk1->PageControl1->currentIndex(), 0);
        ASSERT_TRUE(Operator::click(Fsjqk1->BitBtn1));
        for (const ClearingChoice& choice : ClearingChoices()) {
            EXPECT_TRUE(Fsjqk1->checkBox(choice.box)->isChecked()) << choice.box;
        }
        ASSERT_TRUE(Operator::click(Fsjqk1->BitBtn2));
        tick(8);
        tick(22);
        Fsjqk1->PageControl1->setCurrentIndex(5);
    });
    inForm([&] {
        EXPECT_EQ(Fsjqk1->PageControl1->currentIndex(), 0);
        EXPECT_FALSE(Fsjqk1->checkBox(22)->isChecked());
        tick(22);
        tick(19);
        // Clears only what boxes 22 and 19 name: chgz and kcfx are emptied, cgzwz keeps its row,
        // and the box is unticked afterwards.
        ASSERT_TRUE(Operator::click(Fsjqk1->BitBtn3));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("数据清空成功！"));
        EXPECT_FALSE(Fsjqk1->checkBox(22)->isChecked());
        EXPECT_EQ(count(QStringLiteral("chgz")), 0);
        EXPECT_EQ(count(QStringLiteral("kcfx")), 0);
        EXPECT_EQ(count(QStringLiteral("cgzwz")), 1);

        // This trigger blocks deletes from ghs, so the full clearing fails. The form shows exactly
        // one error message and leaves the boxes ticked.
        db().execute(QStringLiteral("CREATE TRIGGER keep_ghs BEFORE DELETE ON ghs BEGIN SELECT "
                                    "RAISE(ABORT, '写入失败'); END"));
        ASSERT_TRUE(Operator::click(Fsjqk1->BitBtn1));
        dialogs().clearMessages();
        ASSERT_TRUE(Operator::click(Fsjqk1->BitBtn3));
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Error);
        EXPECT_TRUE(Fsjqk1->checkBox(1)->isChecked());
    });
    // After the failed clearing, the purchase row and both users' rows are still there.
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 1);
    EXPECT_EQ(count(QStringLiteral("yhsz")), 2);
    // The form offers 31 choices, which is every box that the 全选 button ticked.
    EXPECT_EQ(ClearingChoices().size(), 31u);
}
