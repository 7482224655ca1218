/*
 * Drives the sales return list form Fxstk1 against rows inserted straight into the xstkz header
 * and xstkc line tables. It checks which returns the list shows, its six total boxes, the refusals
 * of its buttons, the query form Fcxxst, the browse form Fllxst1 and the printed list. Each test
 * inserts its rows first and then opens the list with inForm. Actions meant for a form that the
 * list opens are queued with next before the click that opens it. Messages, shown forms and
 * previews are read back through dialogs() and reports().
 */
#include "ReceiptListTestKit.h"

#include "core/Unitdm1.h"
#include "sales/Unitcxxst.h"
#include "sales/Unitllxst1.h"
#include "sales/Unitxstk1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/ReportHost.h"

namespace
{

// Return headers and lines written straight into the file.
class SalesReturnList : public ReceiptListTest
{
protected:
    // Header values for one return. Unset fields default to today's date, customer 甲 and the 欠款
    // flag, and each amount is given in money and passed through units() when written.
    struct Return {
        QString number;
        QString date = today();
        QString customer = QStringLiteral("甲");
        double total = 0; // hjje, Σ thcj: negative when the exchange is dearer
        double tax = 0;   // shje
        double due = 0;   // ygtk
        double advance = 0;
        double paid = 0;
        QString word = QStringLiteral("欠款");
    };
    // Writes one xstkz header and returns what insert gives back. qk is derived as due − paid: due
    // 210 with paid 210 stores 0, and due −525.75 with paid −100 stores −425.75. Warehouse,
    // discount 100, checker and invoice flag are the same for every row.
    qlonglong salesReturn(const Return& r)
    {
        return insert(QStringLiteral("xstkz"), {{QStringLiteral("dh"), r.number},
                                                {QStringLiteral("kdrq"), r.date},
                                                {QStringLiteral("kh"), r.customer},
                                                {QStringLiteral("ck"), QStringLiteral("一号库")},
                                                {QStringLiteral("hjje"), units(r.total)},
                                                {QStringLiteral("shje"), units(r.tax)},
                                                {QStringLiteral("zk"), 100.0},
                                                {QStringLiteral("ygtk"), units(r.due)},
                                                {QStringLiteral("tkrq"), r.date},
                                                {QStringLiteral("ybsk"), units(r.advance)},
                                                {QStringLiteral("yjtk"), units(r.paid)},
                                                {QStringLiteral("qk"), units(r.due - r.paid)},
                                                {QStringLiteral("zd"), administrator()},
                                                {QStringLiteral("sh"), QStringLiteral("张三")},
                                                {QStringLiteral("sfkp"), QStringLiteral("否")},
                                                {QStringLiteral("tkfs"), r.word}});
    }
    // Writes one xstkc line of quantity 1 and amount 100. With no exchanged code it is 仅退货 with
    // thcj 100; otherwise it is 退换货 with ch2 set and thcj −50. marker goes into bj, which the
    // browse test uses to tell committed yz lines from the others.
    void returnLine(const QString& number, const QString& code, const QString& marker,
                    const QString& exchanged = {})
    {
        insert(QStringLiteral("xstkc"),
               {{QStringLiteral("dh"), number},
                {QStringLiteral("ch"), code},
                {QStringLiteral("sl"), 1.0},
                {QStringLiteral("je"), units(100)},
                {QStringLiteral("thbz"),
                 exchanged.isEmpty() ? QStringLiteral("仅退货") : QStringLiteral("退换货")},
                {QStringLiteral("ch2"), exchanged},
                {QStringLiteral("thcj"), units(exchanged.isEmpty() ? 100 : -50)},
                {QStringLiteral("bj"), marker}});
    }
    // Reads dh from each row of DM1->AQxstz in its current order, so comparisons check both which
    // returns are listed and their order.
    QStringList listed() const
    {
        QStringList numbers;
        Dataset& d = *DM1->AQxstz;
        for (int row = 0; row < d.recordCount(); ++row) {
            numbers << d.text(row, d.fieldIndex(QStringLiteral("dh")));
        }
        return numbers;
    }
    // By the sums in ShowsTodayWithTotals, Edit2 holds the total, Edit7 the tax, Edit3 the due
    // amount and Edit6 the amount owed; Edit4 and Edit5 both sum to 110 there.
    QStringList totals() const
    {
        return {Fxstk1->Edit2->text(), Fxstk1->Edit7->text(), Fxstk1->Edit3->text(),
                Fxstk1->Edit4->text(), Fxstk1->Edit5->text(), Fxstk1->Edit6->text()};
    }
    // Two returns dated today with opposite signs, plus one two days old that the list's default
    // view leaves out. B owes −525.75 − (−100) = −425.75, and A owes 210 − 210 = 0.
    void threeReturns()
    {
        // An exchange for a dearer phone: the shop is owed (negative amounts).
        salesReturn({.number = QStringLiteral("XSTK-B"),
                     .total = -500.5,
                     .tax = -25.25,
                     .due = -525.75,
                     .advance = -100,
                     .paid = -100});
        salesReturn({.number = QStringLiteral("XSTK-A"),
                     .total = 200,
                     .tax = 10,
                     .due = 210,
                     .advance = 210,
                     .paid = 210,
                     .word = QStringLiteral("退讫")});
        salesReturn({.number = QStringLiteral("XSTK-OLD"), .date = daysAgo(2), .due = 99});
    }
};

} // namespace

// The list opens on today's returns by number; its six totals are exact sums, signs kept.
TEST_F(SalesReturnList, ShowsTodayWithTotals)
{
    threeReturns();
    inForm(*Fxstk1, [&] {
        // Today's returns sorted by number, so XSTK-A precedes XSTK-B and XSTK-OLD is absent.
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("XSTK-A"), QStringLiteral("XSTK-B")}));
        // Each total sums A and B: total 200 − 500.5 = −300.5, tax 10 − 25.25 = −15.25, due 210 −
        // 525.75 = −315.75, owed 0 − 425.75 = −425.75.
        EXPECT_EQ(totals(), (QStringList{QStringLiteral("-300.5"), QStringLiteral("-15.25"),
                                         QStringLiteral("-315.75"), QStringLiteral("110"),
                                         QStringLiteral("110"), QStringLiteral("-425.75")}));
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// On an empty list each button that needs a document refuses with the list's own
// words (删除 says 帐单, unlike its delete form); 现在退款 tests qk, not the word.
TEST_F(SalesReturnList, ButtonRefusals)
{
    struct Case {
        // A pointer to member, so one loop can click the button on whichever Fxstk1 is live.
        BitBtn* TFxstk1::*button;
        const char16_t* text;
        const char16_t* caption;
    };
    // No return has been inserted yet, so the list is empty when each of these buttons is clicked.
    const Case empty[] = {
        {&TFxstk1::BitBtn3, u"没有帐单可删除！", u"删除警告"},
        {&TFxstk1::BitBtn4, u"没有单据可打印！", u"打印警告"},
        {&TFxstk1::BitBtn8, u"没有单据可浏览！", u"浏览警告"},
        {&TFxstk1::BitBtn7, u"没有单据可退款！", u"退款警告"},
    };
    inForm(*Fxstk1, [&] {
        for (const Case& c : empty) {
            // Cleared per case, so a count of one proves each click raised exactly one warning.
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(Fxstk1->*c.button));
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(lastText(), QString::fromUtf16(c.text));
            EXPECT_EQ(lastCaption(), QString::fromUtf16(c.caption));
            EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);
        }
    });
    EXPECT_TRUE(reports().previews.empty());
    // Only the list was shown modally, so no refused button opened another form.
    EXPECT_EQ(dialogs().modalShows().size(), 1u); // only the list itself

    // "欠款" with nothing owed is refused; a negative qk (the customer owes) opens the form.
    salesReturn({.number = QStringLiteral("XSTK-0"), .due = 80, .paid = 80});
    // XSTK-0 keeps the 欠款 flag but has qk = 80 − 80 = 0, so its refund is refused. XSTK-1 is
    // flagged 退讫 yet has qk = −80 − 0 = −80, so its refund form opens.
    salesReturn({.number = QStringLiteral("XSTK-1"), .due = -80, .word = QStringLiteral("退讫")});
    inForm(*Fxstk1, [&] {
        // XSTK-0 sorts before XSTK-1, so first() selects the return with nothing owed.
        DM1->AQxstz->first();
        ASSERT_TRUE(Operator::click(Fxstk1->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("本单据已退讫！请重新选择帐单！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("退款提示"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Error); // the stop icon
        DM1->AQxstz->last();
        // An empty action for the form the next click opens; that form is then only counted by
        // name below.
        next([] {});
        ASSERT_TRUE(Operator::click(Fxstk1->BitBtn7));
    });
    EXPECT_EQ(dialogs().shownForms().count(QStringLiteral("TFxtsk1")), 1);
}

// The query: a number part matched anywhere with _ and % as themselves, the customer,
// the date range inclusive at both ends, the flag; the totals follow the result.
TEST_F(SalesReturnList, QueryCriteria)
{
    // Three returns 10, 5 and 1 days old. The first two numbers differ only by _ versus x, so a
    // match treating _ as a wildcard would list both; only the third contains %.
    salesReturn({.number = QStringLiteral("XSTK20260101-1_5"), .date = daysAgo(10), .due = 10});
    salesReturn({.number = QStringLiteral("XSTK20260102-1x5"),
                 .date = daysAgo(5),
                 .customer = QStringLiteral("乙"),
                 .due = 20,
                 .paid = 20,
                 .word = QStringLiteral("退讫")});
    salesReturn({.number = QStringLiteral("XSTK20260103-9%"), .date = daysAgo(1), .due = 40});
    // Customer rows that let the lookup combo offer 甲 and 乙.
    insert(QStringLiteral("kh"),
           {{QStringLiteral("bm"), 1}, {QStringLiteral("jc"), QStringLiteral("甲")}});
    insert(QStringLiteral("kh"),
           {{QStringLiteral("bm"), 2}, {QStringLiteral("jc"), QStringLiteral("乙")}});

    struct Case {
        const char* what;
        std::function<void()> criteria;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"underscore",
         [] { Operator::type(Fcxxst->Edit1, QStringLiteral("1_5")); },
         {QStringLiteral("XSTK20260101-1_5")}},
        {"percent sign",
         [] { Operator::type(Fcxxst->Edit1, QStringLiteral("%")); },
         {QStringLiteral("XSTK20260103-9%")}},
        {"customer",
         [] {
             Operator::tick(Fcxxst->CheckBox2);
             Operator::choose(Fcxxst->DBLookupComboBox1, QStringLiteral("甲"));
         },
         {QStringLiteral("XSTK20260101-1_5"), QStringLiteral("XSTK20260103-9%")}},
        {"dates inclusive",
         [] {
             Operator::tick(Fcxxst->CheckBox1);
             // Both ends equal the first two returns' dates, so listing both shows each end is
             // inclusive.
             Operator::pickDate(Fcxxst->DateTimePicker1, QDate::currentDate().addDays(-10));
             Operator::pickDate(Fcxxst->DateTimePicker2, QDate::currentDate().addDays(-5));
         },
         {QStringLiteral("XSTK20260101-1_5"), QStringLiteral("XSTK20260102-1x5")}},
        {"flag",
         [] { Operator::choose(Fcxxst->ComboBox1, QStringLiteral("退讫")); },
         {QStringLiteral("XSTK20260102-1x5")}},
    };
    inForm(*Fxstk1, [&] {
        for (const Case& c : cases) {
            // Queued before the list's query button opens Fcxxst; clicking BitBtn2 there runs the
            // query.
            next([&] {
                c.criteria();
                ASSERT_TRUE(Operator::click(Fcxxst->BitBtn2));
            });
            ASSERT_TRUE(Operator::click(Fxstk1->BitBtn5));
            EXPECT_EQ(listed(), c.expected) << c.what;
            EXPECT_EQ(lastText(), QStringLiteral("查询完毕!")) << c.what;
        }
        // After the flag case only the 1x5 return remains, so the due total is its 20.
        EXPECT_EQ(Fxstk1->Edit3->text(), QStringLiteral("20"));

        // A ticked customer box with no customer chosen is refused, and BitBtn1 then leaves the
        // query form.
        next([&] {
            Fcxxst->DBLookupComboBox1->clearValue();
            ASSERT_TRUE(Operator::tick(Fcxxst->CheckBox2));
            ASSERT_TRUE(Operator::click(Fcxxst->BitBtn2));
            EXPECT_EQ(lastText(), QStringLiteral("客户不可为空，请选择！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("查询提示"));
            ASSERT_TRUE(Operator::click(Fcxxst->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Fxstk1->BitBtn5));
        // The list then holds all three returns, and the due total is 10 + 20 + 40 = 70.
        EXPECT_EQ(listed().size(), 3);
        EXPECT_EQ(Fxstk1->Edit3->text(), QStringLiteral("70"));
    });
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The browse form shows the current return and only its committed lines, reloads them
// on each move, and refuses to print a return without committed lines.
TEST_F(SalesReturnList, BrowseShowsCommittedLines)
{
    salesReturn({.number = QStringLiteral("XSTK-1"), .total = -50});
    salesReturn({.number = QStringLiteral("XSTK-2"), .total = 100});
    // XSTK-1 gets one yz line exchanging R1 for E1 at thcj −50, plus a dz and a ds line. XSTK-2
    // gets only a dz line.
    returnLine(QStringLiteral("XSTK-1"), QStringLiteral("R1"), QStringLiteral("yz"),
               QStringLiteral("E1"));
    returnLine(QStringLiteral("XSTK-1"), QStringLiteral("R1-dz"), QStringLiteral("dz"));
    returnLine(QStringLiteral("XSTK-1"), QStringLiteral("R1-ds"), QStringLiteral("ds"));
    returnLine(QStringLiteral("XSTK-2"), QStringLiteral("R2-dz"), QStringLiteral("dz"));
    // Joins grid columns 0, 1, 14 and 26 of each row, which for the yz line read thbz, ch, ch2 and
    // thcj.
    const auto shown = [] {
        QStringList rows;
        for (int row = 0; row < Fllxst1->DBGrid1->rowCount(); ++row) {
            rows << Fllxst1->DBGrid1->cellText(row, 0) + u' ' + Fllxst1->DBGrid1->cellText(row, 1) +
                        u' ' + Fllxst1->DBGrid1->cellText(row, 14) + u' ' +
                        Fllxst1->DBGrid1->cellText(row, 26);
        }
        return rows;
    };
    inForm(*Fxstk1, [&] {
        DM1->AQxstz->first();
        // Queued for the browse form that BitBtn8 opens below; that form starts on the current
        // return, XSTK-1.
        next([&] {
            EXPECT_EQ(Fllxst1->DBEdit1->text(), QStringLiteral("XSTK-1"));
            EXPECT_EQ(Fllxst1->DBEdit7->text(), QStringLiteral("-50"));
            EXPECT_EQ(shown(), QStringList{QStringLiteral("退换货 R1 E1 -50")});
            // BitBtn3 moves to the next return and the grid reloads, leaving it empty because
            // XSTK-2's only line is dz.
            ASSERT_TRUE(Operator::click(Fllxst1->BitBtn3));
            EXPECT_EQ(Fllxst1->DBEdit1->text(), QStringLiteral("XSTK-2"));
            EXPECT_EQ(shown(), QStringList());
            ASSERT_TRUE(Operator::click(Fllxst1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("退货明细为空，不可打印！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("打印警告"));
        });
        ASSERT_TRUE(Operator::click(Fxstk1->BitBtn8));
    });
    // The refused print produced no preview.
    EXPECT_TRUE(reports().previews.empty());
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The list print: one line per listed return and the three totals as the list shows them.
TEST_F(SalesReturnList, PrintPageModel)
{
    // Company name and address, used for the print's title and its last line.
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("华联手机店")},
                                    {QStringLiteral("xi1"), QStringLiteral("人民路1号")}});
    threeReturns();
    inForm(*Fxstk1, [&] { ASSERT_TRUE(Operator::click(Fxstk1->BitBtn4)); });
    ASSERT_EQ(reports().previews.size(), 1u);
    // lines[0] is the company name followed by 销售退换帐单, and lines[2] is the column header. One line
    // per listed return follows, without XSTK-OLD. The totals line repeats due −315.75, paid 110
    // and owed −425.75 as the list's boxes show them.
    const QStringList lines = reports().lastPreview().page(1).lines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("华联手机店销售退换帐单"));
    EXPECT_EQ(lines[2],
              QStringLiteral("单号 开单日期 客户 退货仓库 应退款 已退款 欠款 经手人 退款标志"));
    EXPECT_EQ(lines[3], QStringLiteral("XSTK-A ") + today() +
                            QStringLiteral(" 甲 一号库 210 210 0 张三 退讫"));
    EXPECT_EQ(lines[4], QStringLiteral("XSTK-B ") + today() +
                            QStringLiteral(" 甲 一号库 -525.75 -100 -425.75 张三 欠款"));
    EXPECT_EQ(lines[5], QStringLiteral("总计 应退款: -315.75 已退款: 110 欠款: -425.75"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("地址:人民路1号")));
}
