#include "basic/BasicUi.h"

#include "forms/ScriptedDialogHost.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace
{

struct NumberTextCase {
    FieldType column;
    const char* text;
    const char* refusal; // empty: accepted
};

} // namespace

// Each numeric column type takes the numbers it can hold and refuses the rest by name; a
// real column (quantities, discounts) holds fractions and numbers beyond 32 bits.
TEST(NumberTextTest, EachColumnTypeTakesWhatItHolds)
{
    const NumberTextCase cases[] = {
        {FieldType::Real, "2.5", ""},
        {FieldType::Real, "3000000000", ""},
        {FieldType::Real, "-0.125", ""},
        {FieldType::Real, "abc", "“数量”不是有效的数值，请重新输入！"},
        {FieldType::Real, "", "“数量”不是有效的数值，请重新输入！"},
        {FieldType::Integer, "12", ""},
        {FieldType::Integer, "3000000000", "“数量”的数值超出可保存的范围，请重新输入！"},
        {FieldType::Money, "12.3456", ""},
        {FieldType::Money, "1000000000000000", "“数量”的数值超出可保存的范围，请重新输入！"},
        {FieldType::Money, "-", "“数量”不是有效的数值，请重新输入！"},
    };
    for (const NumberTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedDialogHost dialogs;
        QLineEdit edit;
        const QString text = QString::fromUtf8(c.text);
        const bool ok =
            NumberTextOk(&edit, text, QStringLiteral("数量"), QStringLiteral("提示"), c.column);
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(ok, refusal.isEmpty());
        EXPECT_EQ(dialogs.lastMessage().text, refusal);
    }
}
