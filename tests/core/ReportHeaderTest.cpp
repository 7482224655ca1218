/*
 * Checks that the shop report header and footer texts come from the one row of the dwsz table.
 * store() inserts a row of six texts and reopens DM1->ATdwsz1. texts() then asks
 * ShopReportHeaderTexts for one footer kind from that dataset, so a test must store before it
 * reads. inForm() queues a handler that drives the Fdwsz1 form while ShowModal blocks, then closes
 * the form with mrCancel. The print test fills SampleReport's labels through ShopReportHeader and
 * reads them back from the previewed page.
 */
#include "AdminTestSupport.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "core/Unitdwsz1.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "report/Report.h"
#include "report/ReportForm.h"

namespace
{

// A report form of the kind the print handlers fill: title label, standard footer.
class SampleReport final : public ReportForm
{
public:
    // The title band gets one label across the page. The page footer gets three 60-wide labels at
    // x 0, 60 and 120, in the same left-to-right order as the xi1, xi2, xi3 texts the print test
    // expects.
    SampleReport()
    {
        report().title().setHeight(12);
        QRLabel1 = &report().title().addLabel(QRectF(0, 0, 180, 10));
        report().pageFooter().setHeight(8);
        xi1 = &report().pageFooter().addLabel(QRectF(0, 0, 60, 8));
        xi2 = &report().pageFooter().addLabel(QRectF(60, 0, 60, 8));
        xi3 = &report().pageFooter().addLabel(QRectF(120, 0, 60, 8));
    }
    // Each pointer keeps the label reference returned by addLabel, so the print test can pass the
    // labels straight to ShopReportHeader.
    ReportLabel* QRLabel1;
    ReportLabel* xi1;
    ReportLabel* xi2;
    ReportLabel* xi3;
};

class ReportHeaderTest : public AdminTest
{
protected:
    // texts.value(i) gives an empty QString past the end of the list, so a shorter list still
    // fills all six columns. The reopen makes ATdwsz1 hold the inserted row before texts() reads
    // it.
    void store(const QStringList& texts)
    {
        db().execute(
            QStringLiteral(
                "INSERT INTO dwsz (dwsz, xi1, xi2, xi3, xi4, xi5) VALUES (?, ?, ?, ?, ?, ?)"),
            {texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4),
             texts.value(5)});
        DM1->ATdwsz1->reopen();
    }

    // The title is the stored name followed by the word passed here. For example, the name 城南手机店
    // gives 城南手机店销售单.
    ShopReportTexts texts(FooterKind kind)
    {
        return ShopReportHeaderTexts(*DM1->ATdwsz1, QStringLiteral("销售单"), kind);
    }

    // The handler is queued before ShowModal blocks and runs while the form is modal. drive is
    // captured by reference, which holds because ShowModal returns before inForm does.
    void inForm(const std::function<void()>& drive)
    {
        dialogs().queueModal([&](Form&) {
            drive();
            return int(mrCancel);
        });
        ShowModal(*Fdwsz1);
    }
};

} // namespace

// Without a stored row: the studio's name in the title, empty footers, the return ticket's design
// texts.
TEST_F(ReportHeaderTest, WithoutSystemInformation)
{
    // With no dwsz row, the title falls back on the built-in studio name.
    const ShopReportTexts standard = texts(FooterKind::Standard);
    EXPECT_EQ(standard.title, QStringLiteral("Talvex软件工作室销售单"));
    EXPECT_TRUE(standard.xi1.isEmpty() && standard.xi2.isEmpty() && standard.xi3.isEmpty());
    const ShopReportTexts ticket = texts(FooterKind::Ticket);
    EXPECT_TRUE(ticket.xi.isEmpty() && ticket.xi4.isEmpty());
    const ShopReportTexts returnTicket = texts(FooterKind::ReturnTicket);
    EXPECT_EQ(returnTicket.xi, QStringLiteral("联系方式"));
    EXPECT_EQ(returnTicket.xi4, QStringLiteral("保修说明：三日保退，七日保换，一年保修"));
}

// With a stored row: name and report word, prefixes with trimmed values, empty values empty.
TEST_F(ReportHeaderTest, WithSystemInformation)
{
    // The columns are dwsz, xi1 to xi5 in order. The address is only blanks, the contact is empty,
    // and the phone and warranty have blanks around them.
    store({QStringLiteral("城南手机店"), QStringLiteral("   "), QString(),
           QStringLiteral(" 0571-88886666 "), QStringLiteral(" 三日保退 "), QString()});
    const ShopReportTexts standard = texts(FooterKind::Standard);
    EXPECT_EQ(standard.title, QStringLiteral("城南手机店销售单"));
    EXPECT_EQ(standard.xi1, QStringLiteral("地址:"));
    EXPECT_EQ(standard.xi2, QString());
    EXPECT_EQ(standard.xi3, QStringLiteral("联系方式:0571-88886666"));
    // Full differs from Standard only in the full-width colon after each prefix.
    EXPECT_EQ(texts(FooterKind::Full).xi3, QStringLiteral("联系方式：0571-88886666"));
    EXPECT_EQ(texts(FooterKind::Full).xi1, QStringLiteral("地址："));
    const ShopReportTexts ticket = texts(FooterKind::Ticket);
    // The address here is three blanks, which still lets the ticket show its lines. The ticket
    // keeps the phone's leading blank and the warranty's trailing blank.
    EXPECT_EQ(ticket.xi, QStringLiteral(" 0571-88886666"));
    EXPECT_EQ(ticket.xi4, QStringLiteral("三日保退 "));
    EXPECT_EQ(texts(FooterKind::ReturnTicket).xi4, QStringLiteral("三日保退 "));
}

// The ticket's address line needs a stored address, whatever contact details there are.
TEST_F(ReportHeaderTest, TicketNeedsAnAddress)
{
    // The address is empty here, so both ticket lines stay empty even though a contact and a phone
    // are stored.
    store({QStringLiteral("店"), QString(), QStringLiteral("王"), QStringLiteral("139"), QString(),
           QString()});
    EXPECT_TRUE(texts(FooterKind::Ticket).xi.isEmpty());
    EXPECT_TRUE(texts(FooterKind::Ticket).xi4.isEmpty());
    EXPECT_EQ(texts(FooterKind::Standard).xi2, QStringLiteral("联系人:王"));
}

// A print: the title and footer on the previewed page; an empty report is refused first.
TEST_F(ReportHeaderTest, PrintShowsHeaderAndFooter)
{
    store({QStringLiteral("城南手机店"), QStringLiteral("解放路8号"), QStringLiteral("王经理"),
           QStringLiteral("139"), QString(), QString()});
    // AQcgzz has no rows, so the call refuses and shows a warning. ATdwsz1 holds the stored row,
    // so the second call shows nothing and the message count stays at 1.
    EXPECT_TRUE(RefuseEmptyReport(*DM1->AQcgzz, QStringLiteral("没有单据可打印！")));
    EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("打印警告"));
    EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
    EXPECT_FALSE(RefuseEmptyReport(*DM1->ATdwsz1, QStringLiteral("没有单据可打印！")));
    EXPECT_EQ(dialogs().messages().size(), 1u);

    SampleReport report;
    ShopReportHeader(report, {report.QRLabel1, report.xi1, report.xi2, report.xi3},
                     QStringLiteral("采购入库帐单"), FooterKind::Standard);
    ASSERT_EQ(reports().previews.size(), 1u);
    const ReportPage& page = reports().lastPreview().page(1);
    EXPECT_EQ(page.texts(BandKind::Title), QStringList{QStringLiteral("城南手机店采购入库帐单")});
    EXPECT_EQ(page.texts(BandKind::PageFooter),
              (QStringList{QStringLiteral("地址:解放路8号"), QStringLiteral("联系人:王经理"),
                           QStringLiteral("联系方式:139")}));
}

// The form: locked until ticked; saves as typed, an empty name removes the row, cancel discards.
TEST_F(ReportHeaderTest, SystemInformationForm)
{
    // Before CheckBox1 is ticked, the edits are locked and a save click only prompts. Ticking
    // unlocks them, and a successful save unticks the box again.
    inForm([&] {
        EXPECT_FALSE(Fdwsz1->CheckBox1->isChecked());
        EXPECT_FALSE(Fdwsz1->Edit1->isEnabled());
        EXPECT_EQ(Fdwsz1->Edit1->color(), EditColor::Light3D);
        ASSERT_TRUE(Operator::click(Fdwsz1->BitBtn1));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("请选择设置系统基本信息！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("设置提示"));
        EXPECT_EQ(count(QStringLiteral("dwsz")), 0);

        ASSERT_TRUE(Operator::tick(Fdwsz1->CheckBox1));
        EXPECT_TRUE(Fdwsz1->Edit1->isEnabled());
        EXPECT_EQ(Fdwsz1->Edit1->color(), EditColor::Window);
        ASSERT_TRUE(Operator::type(Fdwsz1->Edit1, QStringLiteral(" 城南手机店")));
        ASSERT_TRUE(Operator::type(Fdwsz1->Edit2, QStringLiteral("解放路8号")));
        ASSERT_TRUE(Operator::type(Fdwsz1->Edit6, QStringLiteral("一年保修")));
        ASSERT_TRUE(Operator::click(Fdwsz1->BitBtn1));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("恭喜您，系统信息设置成功！"));
        EXPECT_FALSE(Fdwsz1->CheckBox1->isChecked());
        EXPECT_FALSE(Fdwsz1->Edit1->isEnabled());
    });
    EXPECT_EQ(count(QStringLiteral("dwsz")), 1);
    // Joining three columns checks them in one value. The leading blank shows that the name is
    // saved untrimmed.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT dwsz || '|' || xi1 || '|' || xi5 FROM dwsz")).toString(),
        QStringLiteral(" 城南手机店|解放路8号|一年保修"));

    // BitBtn2 discards the changed address, as the next session shows the old one.
    inForm([&] {
        EXPECT_EQ(Fdwsz1->Edit1->text(), QStringLiteral(" 城南手机店"));
        ASSERT_TRUE(Operator::tick(Fdwsz1->CheckBox1));
        Fdwsz1->Edit2->setText(QStringLiteral("改过的地址"));
        ASSERT_TRUE(Operator::click(Fdwsz1->BitBtn2));
    });
    // Clearing the name and saving deletes the row, so the title returns to the built-in name.
    inForm([&] {
        EXPECT_EQ(Fdwsz1->Edit2->text(), QStringLiteral("解放路8号"));
        ASSERT_TRUE(Operator::tick(Fdwsz1->CheckBox1));
        ASSERT_TRUE(Operator::clear(Fdwsz1->Edit1));
        ASSERT_TRUE(Operator::click(Fdwsz1->BitBtn1));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("恭喜您，系统信息设置成功！"));
    });
    EXPECT_EQ(count(QStringLiteral("dwsz")), 0);
    EXPECT_EQ(texts(FooterKind::Standard).title, QStringLiteral("Talvex软件工作室销售单"));

    // An empty name with nothing stored removes nothing and still succeeds.
    SaveSystemInformation(*DM1->ATdwsz1, QStringList(6, QString()));
    // With nothing stored, the empty name deletes nothing and the table stays empty.
    EXPECT_EQ(count(QStringLiteral("dwsz")), 0);
}
