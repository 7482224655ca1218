#include "LineFormKit.h"

#include "purchase/Unitcgmx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QApplication>

namespace
{

using LineFormOpening = LineFormTest;

} // namespace

// A click on 取消 leaves the focus on it; the next showing of the line form still opens
// in its code field, empty, so that a scanned code and Enter make the next line, for every
// line form (the returns open at their kind, the payroll in its staff list).
TEST_F(LineFormOpening, EveryShowingOpensInItsCodeField)
{
    readyForEveryLineForm();
    for (const LineFormCase& c : everyLineForm()) {
        SCOPED_TRACE(c.name);
        scanEveryShowing(c, {});
    }
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The receipt's line form starts every showing with no colour or configuration chosen:
// the same entry meets the same refusal each time, whatever was chosen before 取消.
TEST_F(LineFormOpening, ReceiptLinesStartWithNothingChosen)
{
    readyForEveryLineForm();
    db().execute(QStringLiteral("INSERT INTO yssz (mc) VALUES ('黑')"));
    db().execute(QStringLiteral("INSERT INTO pzsz (mc) VALUES ('标配')"));
    reopenAll();
    const LineFormCase receipt = everyLineForm().front();
    QStringList refusals;
    inLineForm(
        receipt, 2,
        [&](int) {
            // The handset: colour and configuration wanted.
            ASSERT_TRUE(Operator::doubleClickRow(Fcgmx1->DBGrid1, 1));
            ASSERT_EQ(Fcgmx1->Edit7->text(), QStringLiteral("手机"));
            EXPECT_TRUE(Fcgmx1->CheckBox2->isChecked());
            EXPECT_TRUE(Fcgmx1->CheckBox5->isChecked());
            EXPECT_EQ(Fcgmx1->DBLookupComboBox1->text(), QString());
            EXPECT_EQ(Fcgmx1->DBLookupComboBox3->text(), QString());
            ASSERT_TRUE(Operator::type(Fcgmx1->Edit1, QStringLiteral("H1")));
            ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn1));
            refusals << dialogs().lastMessage().text;
            // Chosen, then left.
            ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox1, QStringLiteral("黑")));
            ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn2));
        },
        [] {});
    EXPECT_EQ(refusals, QStringList(2, QStringLiteral("颜色不可为空，请补充！")));
    EXPECT_EQ(count(QStringLiteral("cgzwc")), 0);
}
