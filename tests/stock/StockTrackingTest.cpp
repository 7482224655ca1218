/*
 * Tests the serial tracking form Fchgz1 against rows written through the fixture's receipt and
 * serial-event helpers. The form is driven through Operator inside inForm, and results are read
 * back in three ways: the listed rows of DM1->AQchgz1 as "ch|xzzt" strings from states(), the last
 * message and caption, and the report previews. The chgz states are captured before the form opens
 * and compared after it closes, to show the form only reads.
 */
#include "StockTestKit.h"

#include "core/Unitdm1.h"
#include "stock/Unitchgz1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

class SerialTracking : public StockTest
{
protected:
    // Rows come out in the dataset's current order; with no rows the list is empty, which the
    // category search relies on.
    QStringList states()
    {
        QStringList rows;
        // After each button click this dataset is re-read, so states() shows what that click
        // produced.
        Dataset& d = *DM1->AQchgz1;
        for (int row = 0; row < d.recordCount(); ++row) {
            rows << d.text(row, d.fieldIndex(QStringLiteral("ch"))) + u'|' +
                        d.text(row, d.fieldIndex(QStringLiteral("xzzt")));
        }
        return rows;
    }
};

} // namespace

// A handset bought last month, sold and returned today shows only its last state,
// dated today; part of its code finds it, and a category without serial rows finds
// nothing. The form writes nothing.
TEST_F(SerialTracking, HandsetThroughReceiptSaleAndReturn)
{
    masters();
    // One receipt a month before today and one dated 2024-01-01; the two serials share no
    // four-digit tail, so "0099" can only match the second.
    receive(handset(QStringLiteral("351111110042"), QStringLiteral("CGRK-1")),
            header(QStringLiteral("华强通讯"), QStringLiteral("一号库"),
                   QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-dd"))));
    receive(
        handset(QStringLiteral("352222220099"), QStringLiteral("CGRK-2")),
        header(QStringLiteral("华强通讯"), QStringLiteral("一号库"), QStringLiteral("2024-01-01")));
    // A sale and then a return to 二号库 on the same day leave the first handset reading "销售退回(二号库)".
    SerialEvent(db(), QStringLiteral("351111110042"),
                {SerialSalesOut, QStringLiteral("一号库"), today(), QStringLiteral("李明"),
                 QStringLiteral("XSCK-1"), std::nullopt});
    SerialEvent(db(), QStringLiteral("351111110042"),
                {SerialSalesBack, QStringLiteral("二号库"), today(), QStringLiteral("李明"),
                 QStringLiteral("XSTK-1"), std::nullopt});
    // The rows were written straight to the database, so datasets are reopened before the form
    // reads them.
    reopenAll();
    const QStringList before = {
        scalar(QStringLiteral("SELECT group_concat(xzzt) FROM chgz")).toString()};
    inForm(*Fchgz1, [&] {
        // On opening only the first handset is listed; the 2024-01-01 receipt is not.
        EXPECT_EQ(states(), QStringList{QStringLiteral("351111110042|销售退回(二号库)")});
        // CheckBox5 is cleared before the code search; afterwards the 2024 row is found by its
        // tail "0099".
        ASSERT_TRUE(Operator::tick(Fchgz1->CheckBox5, false));
        ASSERT_TRUE(Operator::type(Fchgz1->Edit1, QStringLiteral("0099")));
        ASSERT_TRUE(Operator::click(Fchgz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("跟踪完毕！"));
        EXPECT_EQ(states(), QStringList{QStringLiteral("352222220099|采购入库(一号库)")});
        ASSERT_TRUE(Operator::clear(Fchgz1->Edit1));
        ASSERT_TRUE(Operator::tick(Fchgz1->CheckBox1));
        ASSERT_TRUE(Operator::choose(Fchgz1->ComboBox1, QStringLiteral("SIM卡")));
        ASSERT_TRUE(Operator::click(Fchgz1->BitBtn1));
        // No serial row has category SIM卡, so the list comes back empty.
        EXPECT_TRUE(states().isEmpty());
        ASSERT_TRUE(Operator::click(Fchgz1->BitBtn3));
        // Printing an empty list gives this warning and no preview.
        EXPECT_EQ(lastText(), QStringLiteral("没有报表可打印，请执行跟踪操作！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("打印警告"));
    });
    EXPECT_EQ(QStringList{scalar(QStringLiteral("SELECT group_concat(xzzt) FROM chgz")).toString()},
              before);
}

// A ticked box without its choice is refused under "跟踪提示"; the list stays.
TEST_F(SerialTracking, Refusals)
{
    inForm(*Fchgz1, [&] {
        ASSERT_TRUE(Operator::tick(Fchgz1->CheckBox3));
        ASSERT_TRUE(Operator::click(Fchgz1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("供应商不可为空，请选择！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("跟踪提示"));
    });
}

// The printed list: the tracking title, a line per listed serial row with its state,
// and an empty summary band (no "总计").
TEST_F(SerialTracking, PrintedList)
{
    masters();
    receive(handset(QStringLiteral("351111110042"), QStringLiteral("CGRK-1")),
            header(QStringLiteral("华强通讯"), QStringLiteral("一号库"), today()));
    reopenAll();
    inForm(*Fchgz1, [&] { ASSERT_TRUE(Operator::click(Fchgz1->BitBtn3)); });
    ASSERT_EQ(reports().previews.size(), 1u);
    const QStringList texts = reports().lastPreview().texts();
    const QString page = texts.join(u'|');
    // These are substring checks on the joined page, so a text split across cells would still fail
    // only if no cell holds it whole.
    for (const char* text : {"串号跟踪报表", "现在状态", "351111110042", "采购入库(一号库)"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    }
    // An exact cell match, so the summary band must have no cell that is just "总计".
    EXPECT_FALSE(texts.contains(QStringLiteral("总计")));
}
