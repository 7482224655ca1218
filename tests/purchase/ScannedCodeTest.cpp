#include "LineFormKit.h"

#include "forms/Controls.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace
{

using ScannedCode = LineFormTest;

} // namespace

// A scan longer than a code column holds is never cut to another code: Enter refuses it in
// words, no line is written, and the whole scan stands selected in the code field, so the
// next scan replaces it and makes its line. The same in the receipt's line form and in a
// line form that picks from stock (the sale's).
TEST_F(ScannedCode, ACodeLongerThanItsColumnIsRefusedNotCut)
{
    readyForEveryLineForm();
    const QString tooLong = QStringLiteral("861000000000012").repeated(4);
    for (const LineFormCase& c : everyLineForm()) {
        if (QLatin1String(c.name) != QLatin1String("receipt") &&
            QLatin1String(c.name) != QLatin1String("sale")) {
            continue;
        }
        SCOPED_TRACE(c.name);
        inLineForm(
            c, 1,
            [&](int) {
                scan(tooLong);
                EXPECT_EQ(dialogs().lastMessage().text,
                          QStringLiteral("串号/条码/编码不可超过50个字符，请重新输入！"));
                EXPECT_EQ(c.code->text(), tooLong);
                EXPECT_EQ(c.code->selectedText(), tooLong);
                EXPECT_EQ(QApplication::focusWidget(), c.code);
                EXPECT_EQ(linesWith(c, tooLong), 0);
                scan(c.codes.at(0));
                EXPECT_EQ(linesWith(c, c.codes.at(0)), 1);
            },
            [] {});
        EXPECT_EQ(
            count(Kind(c.kind).lineTable.toString(), QStringLiteral("dh = ?"), {numberOf(c.kind)}),
            0); // the editor closed without a commit: its entered lines went
    }
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}
