// The number fields of every form, found by walking the forms as start-up made them, so
// that a field added later is held to the same rule without being listed here.
#include "Fixture.h"
#include "ReceiptEditorKit.h"

#include "purchase/Unitcgmx1.h"
#include "purchase/Unittjcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Form.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QApplication>

#include <string>

namespace
{

using NumberFieldsTest = QuendraTest;

std::string where(const QWidget* form, const Edit* edit, const QString& text)
{
    const QString shown =
        form->objectName() + u'.' + edit->objectName() + QStringLiteral(" <- \"") + text + u'"';
    return shown.toStdString();
}

// A numeric edit takes only what the strict number rule allows, set from code or pasted
// (typed keys go through the same rule): what it refuses leaves the text it had, and no
// handler sees it.
TEST_F(NumberFieldsTest, NumericEditsTakeOnlyStrictNumbers)
{
    const char16_t* refused[] = {u"1e5", u"1E2",   u"0x10",   u"inf", u"nan",  u" 5",
                                 u"5 ",  u"1,000", u"\uFF15", u"+5",  u"1.2.3"};
    bool anyEdit = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!qobject_cast<Form*>(top)) {
            continue;
        }
        for (Edit* edit : top->findChildren<Edit*>()) {
            if (!edit->isNumeric()) {
                continue;
            }
            anyEdit = true;
            const QString before = edit->text();
            int changes = 0;
            const QMetaObject::Connection seen =
                QObject::connect(edit, &Edit::changed, [&changes] { ++changes; });
            for (const char16_t* text : refused) {
                const QString t = QString::fromUtf16(text);
                SCOPED_TRACE(where(top, edit, t));
                edit->setText(t);
                EXPECT_EQ(edit->text(), before);
                // A paste replaces the selection through the edit's rule (an edit read-only
                // for now takes no paste).
                if (!edit->isReadOnly()) {
                    edit->selectAll();
                    edit->insert(t);
                    EXPECT_EQ(edit->text(), before);
                }
            }
            QObject::disconnect(seen);
            EXPECT_EQ(changes, 0) << where(top, edit, QString());
        }
    }
    EXPECT_TRUE(anyEdit);
}

// The receipt line form's discount takes any key; a text that is no number by the strict
// rule refuses the line with the discount's message when it is submitted, nothing written.
TEST_F(ReceiptEditorTest, DiscountThatIsNoStrictNumberRefusesTheLine)
{
    masters();
    const char16_t* refused[] = {u"1e5", u"1E2", u"0x10",  u"inf",   u"nan",
                                 u" 5",  u"5 ",  u"1,000", u"\uFF15"};
    inNewReceipt([&] {
        fillHeader(number(QStringLiteral("1")));
        for (const char16_t* text : refused) {
            const QString t = QString::fromUtf16(text);
            SCOPED_TRACE(t.toStdString());
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(Fcgmx1->DBGrid1, 1));
                ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox1, QStringLiteral("黑")));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit1, QStringLiteral("P1")));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit3, QStringLiteral("2")));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit4, QStringLiteral("20")));
                // As pasted or set: the edit takes any text.
                Fcgmx1->Edit6->setText(t);
                ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn1));
                EXPECT_EQ(lastText(), QStringLiteral("“折扣”不是有效的数值，请重新输入！"));
            });
            ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn5));
            EXPECT_EQ(count(QStringLiteral("cgzwc")), 0);
        }
    });
}

} // namespace
