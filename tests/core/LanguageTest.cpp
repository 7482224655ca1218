#include "Fixture.h"

#include "accounts/Unittjygz.h"
#include "purchase/Unittjcgtk1.h"
#include "purchase/Unittjcgz1.h"
#include "sales/Unittjxst1.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxszw.h"
#include "stock/Unittjjtz1.h"
#include "stock/Unittjwxz1.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "report/Report.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace
{

using Language = QuendraTest;

bool chinese(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("\\p{Han}")));
}

} // namespace

// This program runs on a machine in English: Qt's own dialogs still speak Chinese, and
// the editors' dates, day names and numbers follow the program's Chinese locale.
TEST_F(Language, QtDialogsAndDatesInChinese)
{
    const std::pair<const char*, const char*> qtTexts[] = {{"QPlatformTheme", "Cancel"},
                                                           {"QPrintDialog", "Print"},
                                                           {"QFileDialog", "Look in:"},
                                                           {"QFileDialog", "File &name:"},
                                                           {"QPlatformTheme", "Save"}};
    for (const auto& [context, source] : qtTexts) {
        const QString shown = QCoreApplication::translate(context, source);
        EXPECT_TRUE(chinese(shown)) << context << " " << source << ": " << shown.toStdString();
    }

    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    const QDate day(2026, 12, 15);
    for (DateTimePicker* picker :
         {Ftjcgz->DateTimePicker1, Ftjcgtk1->DateTimePicker1, Ftjxsz->DateTimePicker1,
          Ftjxst->DateTimePicker1, Ftjygz->DateTimePicker1, Ftjwxz->DateTimePicker1,
          Ftjjtz->DateTimePicker1}) {
        picker->setDate(day);
        const QString shown = picker->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("2026年12月15日"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << shown.toStdString();
    }
}

// The print of the sales list proposes its report word as the file name, without the
// shop name; what a file name cannot hold is replaced.
TEST_F(Language, PrintFileNameIsTheReportWord)
{
    insert(QStringLiteral("xszwz"),
           {{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
            {QStringLiteral("kdrq"), QDate::currentDate().toString(Qt::ISODate)}});
    dialogs().queueModal([](Form&) {
        EXPECT_TRUE(Operator::click(Fxszw->BitBtn4));
        return int(mrCancel);
    });
    ShowModal(*Fxszw);
    ASSERT_FALSE(reports().previews.empty());
    EXPECT_EQ(reports().lastPreview().documentName, QStringLiteral("销售出库帐单"));

    EXPECT_EQ(Report::FileNameOf(QStringLiteral(" 采购/退货:单*?\"<>|\\\t1 ")),
              QStringLiteral("采购_退货_单________1"));
}
