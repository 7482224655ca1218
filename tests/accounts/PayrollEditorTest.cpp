#include "PayrollTestKit.h"

#include "accounts/PayrollRules.h"
#include "accounts/Unitgsfk1.h"
#include "accounts/Unitygjk1.h"
#include "accounts/Unityghk1.h"
#include "accounts/Unitygmx1.h"
#include "accounts/Unittjygz.h"

#include "core/Unitdm1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QRadioButton>

#include <optional>
#include <utility>

// 批量录入 enters every staff member once with the wage parts copied; a second run adds
// nothing and says so. 单个录入 refuses a staff member already entered.
TEST_F(PayrollTest, BatchEntryTwiceAddsEachStaffMemberOnce)
{
    staff(QStringLiteral("张三"), 3000, 500, 200);
    staff(QStringLiteral("李四"), 2000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        EXPECT_EQ(lastText(), QStringLiteral("批量录入成功! "));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3700/0/3700/0/0/dz"});
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/0/2000/0/0/dz"});
        EXPECT_EQ(DM1->AQygzc->recordCount(), 2);

        enterAllStaff();
        EXPECT_EQ(lastText(), QStringLiteral("没有可录入的员工，当前员工都已在支付明细中！"));
        EXPECT_EQ(count(QStringLiteral("ygzwc")), 2);

        next([&] {
            ASSERT_TRUE(Operator::pickRow(Fygmx1->DBGrid1, 1));
            ASSERT_TRUE(Operator::click(Fygmx1->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn5));
        EXPECT_EQ(lastText(), QStringLiteral("该员工已存在，请重新选择！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwc")), 0) << "closing deletes the entered lines";
}

// Payments: a batch "欠款" payment on every line, the rest of one line paid singly, a
// refused payment on that settled line, then "发讫" on every line; the editor's total
// follows each, and the commit writes it as the header's total.
TEST_F(PayrollTest, PaymentsBatchOwingSingleRestRefusedThenSettled)
{
    staff(QStringLiteral("张三"), 3000);
    staff(QStringLiteral("李四"), 2000);
    commitPayroll(QStringLiteral("1"), [&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Fgsfk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::choose(Fgsfk1->ComboBox1, QStringLiteral("欠款")));
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit2, QStringLiteral("500")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn3));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lastText(), QStringLiteral("批量发款成功!"));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/500/2500/0/0/dz"});
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("1000"));

        next([&] {
            ASSERT_TRUE(Operator::clickNavigator(Fgsfk1->DBNavigator1, NavButton::Last));
            EXPECT_EQ(Fgsfk1->DBEdit1->text(), QStringLiteral("李四"));
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit1, QStringLiteral("1500")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单个发款成功!"));
            EXPECT_EQ(Fgsfk1->DBEdit1->text(), QStringLiteral("李四"));
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit1, QStringLiteral("1")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("公司未欠款，不可发款！请重新选择支付明细！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("发款提示"));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/2000/0/0/0/dz"});
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("2500"));

        next([&] {
            ASSERT_TRUE(Operator::click(Fgsfk1->RadioGroup1->button(1)));
            EXPECT_TRUE(Fgsfk1->Edit2->isReadOnly());
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn3));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/3000/0/0/0/dz"});
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("5000"));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwz"),
                    QStringLiteral("dh = ? AND hjje = 50000000 AND sh = "
                                   "'张三' AND zd = ?"),
                    {number(QStringLiteral("1")), administrator()}),
              1);
    EXPECT_EQ(count(QStringLiteral("ygzwc"), QStringLiteral("bj = 'yz'")), 2);
}

// Amount texts are read strictly: a text that is not an amount is refused before any
// line changes, in the single and in the batch run.
TEST_F(PayrollTest, AmountsThatAreNotNumbersChangeNothing)
{
    staff(QStringLiteral("张三"), 3000);
    staff(QStringLiteral("李四"), 2000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        next([&] {
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit1, QStringLiteral("1e3")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("“本次发款”不是有效的金额，请重新输入！"));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        next([&] {
            ASSERT_TRUE(Operator::click(Fygjk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox1));
            ASSERT_TRUE(Operator::type(Fygjk1->Edit1, QStringLiteral("5")));
            ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox2));
            ASSERT_TRUE(Operator::type(Fygjk1->Edit2, QStringLiteral("1..5")));
            ASSERT_TRUE(Operator::click(Fygjk1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("“提成率”不是有效的金额，请重新输入！"));
        });
        sale(QStringLiteral("张三"), day(0), 1, 100, 10);
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn7));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/dz"});
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/0/2000/0/0/dz"});
    });
}

// Commission by unit and by rate over a date range: only "是" sales of the handler in the
// range count, the quantity rounded to a whole number after each row; a staff member
// without sales is left as he was; the editor's total does not move.
TEST_F(PayrollTest, CommissionByUnitAndRateOverRange)
{
    staff(QStringLiteral("张三"), 3000);
    staff(QStringLiteral("李四"), 2000);
    sale(QStringLiteral("张三"), day(-2), 2.5, 1000, 300, QStringLiteral("是"),
         QStringLiteral("A"));
    sale(QStringLiteral("张三"), day(-1), 1, 500, 100, QStringLiteral("是"), QStringLiteral("B"));
    sale(QStringLiteral("张三"), day(-1), 9, 9000, 900, QStringLiteral("否"), QStringLiteral("C"));
    sale(QStringLiteral("张三"), day(-9), 9, 9000, 900, QStringLiteral("是"), QStringLiteral("D"));
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        next([&] {
            ASSERT_TRUE(Operator::click(Fygjk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox1));
            ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox2));
            ASSERT_TRUE(Operator::click(Fygjk1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("请输入提成额！"));
            ASSERT_TRUE(Operator::type(Fygjk1->Edit1, QStringLiteral("10")));
            ASSERT_TRUE(Operator::click(Fygjk1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("请输入提成率！"));
            ASSERT_TRUE(Operator::type(Fygjk1->Edit2, QStringLiteral("12.5")));
            ASSERT_TRUE(
                Operator::pickDate(Fygjk1->DateTimePicker1, QDate::currentDate().addDays(-3)));
            ASSERT_TRUE(Operator::click(Fygjk1->BitBtn3));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("批量录入提成成功！"));
        // Q: 2.5 rounds to 2, then 3; C = 10 × 3 + 12.5% × 1500 = 217.5.
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3217.5/0/3217.5/217.5/0/dz"});
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/0/2000/0/0/dz"});
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("0"));

        // The single run on a staff member without sales changes nothing.
        next([&] {
            ASSERT_TRUE(Operator::clickNavigator(Fygjk1->DBNavigator1, NavButton::Last));
            ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox3));
            ASSERT_TRUE(Operator::type(Fygjk1->Edit3, QStringLiteral("10")));
            ASSERT_TRUE(Operator::click(Fygjk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("该员工没提成可结算，请重新选择员工或结算范围！"));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn7));
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/0/2000/0/0/dz"});
    });
}

// The per-unit, sales and profit parts add up exactly and round once.
TEST(PayrollMoney, CommissionIsExactAndRoundedOnce)
{
    SalesSums sums;
    sums.add(0.5, Money::fromDouble(0.01), Money::fromDouble(0.01));
    sums.add(0.5, Money(), Money());
    EXPECT_EQ(sums.quantity, 0) << "0.5 rounds to 0 and 0 + 0.5 to 0 again, halves to even";
    sums.add(1.5, Money(), Money());
    EXPECT_EQ(sums.quantity, 2);
    const CommissionRates rates{.perUnit = Money::fromDouble(1.25),
                                .salesRate = Money::fromDouble(0.5),
                                .profitRate = Money::fromDouble(0.5)};
    // 1.25 × 2 + 0.00005 + 0.00005: two halves rounded apart would give 2.5002.
    EXPECT_EQ(Commission(sums, rates).units(), 25001);
    CommissionRates salesOnly;
    salesOnly.salesRate = Money::fromDouble(0.5);
    EXPECT_EQ(Commission(sums, salesOnly).units(), 1) << "a half rounds away from zero";
}

// A commission beyond the money range is refused (NumberRangeError), whichever part takes
// it there, never narrowed into some other amount; parts of opposite signs still round once.
TEST(PayrollMoney, CommissionBeyondTheRangeIsRefused)
{
    const auto money = [](const char16_t* text) { return Money::fromText(text); };
    const auto sums = [](double quantity, Money amount, Money profit) {
        SalesSums s;
        s.add(quantity, amount, profit);
        return s;
    };
    const std::optional<Money> none;
    const auto rates = [](std::optional<Money> perUnit, std::optional<Money> salesRate,
                          std::optional<Money> profitRate) {
        return CommissionRates{perUnit, salesRate, profitRate};
    };
    const Money big = money(u"900000000000000");
    struct Case {
        const char* what;
        SalesSums sums;
        CommissionRates rates;
        std::optional<qint64> units; // nullopt: refused
    };
    const Case cases[] = {
        {"200% of the sales", sums(1, big, Money()), rates(none, money(u"200"), none),
         std::nullopt},
        {"200% of a loss", sums(1, Money(), -big), rates(none, none, money(u"200")), std::nullopt},
        {"both rates", sums(1, big, big), rates(none, money(u"60"), money(u"60")), std::nullopt},
        {"per unit", sums(100000, Money(), Money()), rates(money(u"100000000000000"), none, none),
         std::nullopt},
        {"a quantity beyond 64 bits", sums(1e30, Money(), Money()),
         rates(money(u"0.0001"), none, none), std::nullopt},
        {"100% of the top", sums(1, Money::max(), Money()), rates(none, money(u"100"), none),
         Money::max().units()},
        {"per unit less a rate", sums(1, Money::fromUnits(-1), Money()),
         rates(Money::fromUnits(1), money(u"50"), none), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.units) {
            EXPECT_THROW(Commission(c.sums, c.rates), NumberRangeError);
        } else {
            EXPECT_EQ(Commission(c.sums, c.rates).units(), *c.units);
        }
    }
}

// Two deductions of 100 on a wage of 3000: kjje 200, yjje 2800, the note of the last.
TEST_F(PayrollTest, DeductionsLowerTheWageDue)
{
    staff(QStringLiteral("张三"), 3000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        next([&] {
            ASSERT_TRUE(Operator::click(Fyghk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次扣款不可为0！请重新输入！"));
            ASSERT_TRUE(Operator::type(Fyghk1->Edit1, QStringLiteral("100")));
            ASSERT_TRUE(Operator::type(Fyghk1->Edit2, QStringLiteral("迟到")));
            ASSERT_TRUE(Operator::click(Fyghk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("单个扣款成功!"));
            EXPECT_EQ(Fyghk1->Edit1->text(), QStringLiteral("0.00"));
            ASSERT_TRUE(Operator::click(Fyghk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::type(Fyghk1->Edit3, QStringLiteral("100")));
            ASSERT_TRUE(Operator::type(Fyghk1->Edit4, QStringLiteral("早退")));
            ASSERT_TRUE(Operator::click(Fyghk1->BitBtn3));
            EXPECT_EQ(lastText(), QStringLiteral("批量扣款成功!"));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn9));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"2800/0/2800/0/200/dz"});
        EXPECT_EQ(scalar(QStringLiteral("SELECT kjbz FROM ygzwc")).toString(),
                  QStringLiteral("早退"));
    });
}

// In modify mode a payment on a committed line is an in-place edit: closing the editor
// gives the line back as it was; paying again and saving keeps it, and the header's
// total follows.
TEST_F(PayrollTest, ModifyModePaymentCancelledByCloseThenSaved)
{
    staff(QStringLiteral("张三"), 3000);
    commitPayroll(QStringLiteral("1"));
    const QString dh = number(QStringLiteral("1"));
    const auto payThousand = [this] {
        next([&] {
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit1, QStringLiteral("1000")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("1000"));
    };
    inStoredPayroll(dh, [&] {
        payThousand();
        EXPECT_EQ(lines(QStringLiteral("张三")),
                  (QStringList{"3000/0/3000/0/0/ds", "3000/1000/2000/0/0/dz"}));
        EXPECT_EQ(DM1->AQygzc->recordCount(), 1);
    });
    EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/yz"});

    inStoredPayroll(dh, [&] {
        payThousand();
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/1000/2000/0/0/yz"});
    EXPECT_EQ(count(QStringLiteral("ygzwz"), QStringLiteral("hjje = 10000000")), 1);
}

// A commit that fails half-way (the line markers cannot be written) leaves no header and
// the lines as they were; the same press succeeds once the fault is gone.
TEST_F(PayrollTest, CommitFailingHalfWayLeavesNothing)
{
    staff(QStringLiteral("张三"), 3000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        ASSERT_TRUE(Operator::choose(Ftjygz->DBLookupComboBox1, QStringLiteral("张三")));
        enterAllStaff();
        db().execute(QStringLiteral("CREATE TRIGGER fail_bj BEFORE UPDATE OF bj ON ygzwc "
                                    "BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        EXPECT_NE(lastText(), QStringLiteral("该单据提交成功!"));
        EXPECT_EQ(count(QStringLiteral("ygzwz")), 0);
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/dz"});
        EXPECT_EQ(Ftjygz->Edit1->text(), number(QStringLiteral("1")));

        db().execute(QStringLiteral("DROP TRIGGER fail_bj"));
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwz")), 1);
    EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/yz"});
}

// The commit's refusals in order, the empty-lines one opening the line form.
TEST_F(PayrollTest, CommitRefusals)
{
    staff(QStringLiteral("张三"), 3000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("单号不完整，请补充！"));
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        Ftjygz->DBLookupComboBox1->clearValue();
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("经手人不可为空，请选择！"));
        ASSERT_TRUE(Operator::choose(Ftjygz->DBLookupComboBox1, QStringLiteral("张三")));
        next([&] {});
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        EXPECT_EQ(dialogs().messages().back().text,
                  QStringLiteral("工资支付明细不可为空，请输入！"));
        EXPECT_EQ(dialogs().shownForms().back(), QStringLiteral("TFygmx1"));
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lastText(), QStringLiteral("支付明细不可为空，请输入！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("发款警告"));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwz")), 0);
}

// In modify mode a deleted committed line is "ds" until the save deletes it; the total
// follows the lines shown, and the saved header keeps its number and date.
TEST_F(PayrollTest, ModifyDeletesALineOnSave)
{
    staff(QStringLiteral("张三"), 3000);
    staff(QStringLiteral("李四"), 2000);
    commitPayroll(QStringLiteral("1"), [&] {
        next([&] {
            ASSERT_TRUE(Operator::click(Fgsfk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn3));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
    });
    EXPECT_EQ(count(QStringLiteral("ygzwz"), QStringLiteral("hjje = 50000000")), 1);
    inStoredPayroll(number(QStringLiteral("1")), [&] {
        EXPECT_EQ(Ftjygz->Edit2->text(), number(QStringLiteral("1")));
        EXPECT_EQ(Ftjygz->Edit9->text(), QStringLiteral("张三"));
        ASSERT_TRUE(Operator::clickNavigator(Ftjygz->DBNavigator1, NavButton::Last));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该支付明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn6));
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/2000/0/0/0/ds"});
        EXPECT_EQ(Ftjygz->Edit7->text(), QStringLiteral("3000"));
        ASSERT_TRUE(Operator::type(Ftjygz->Edit10, QStringLiteral("六月")));
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_TRUE(lines(QStringLiteral("李四")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("ygzwz"),
                    QStringLiteral("dh = ? AND kdrq = ? AND hjje = 30000000 AND bz = '六月' AND "
                                   "sh = '张三'"),
                    {number(QStringLiteral("1")), day(0)}),
              1);
}

namespace
{

const QString PayrollRangeText = QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！");

// A batch payment whose lines each fit but whose total does not, and a second payment
// beyond the range on one line, are refused with the range message; the lines stay.
TEST_F(PayrollTest, PaymentsBeyondTheRangeAreRefused)
{
    staff(QStringLiteral("张三"), 3000);
    staff(QStringLiteral("李四"), 2000);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        next([&] {
            ASSERT_TRUE(Operator::click(Fgsfk1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::choose(Fgsfk1->ComboBox1, QStringLiteral("欠款")));
            ASSERT_TRUE(Operator::type(Fgsfk1->Edit2, QStringLiteral("900000000000000")));
            ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn3));
            EXPECT_EQ(lastText(), PayrollRangeText.arg(QStringLiteral("本次发款")));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/dz"});
        EXPECT_EQ(lines(QStringLiteral("李四")), QStringList{"2000/0/2000/0/0/dz"});
        next([&] {
            for (int payment = 0; payment < 2; ++payment) {
                ASSERT_TRUE(Operator::type(Fgsfk1->Edit1, QStringLiteral("900000000000000")));
                ASSERT_TRUE(Operator::click(Fgsfk1->BitBtn1));
            }
            EXPECT_EQ(lastText(), PayrollRangeText.arg(QStringLiteral("本次发款")));
        });
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn8));
        EXPECT_EQ(lines(QStringLiteral("张三")),
                  QStringList{"3000/900000000000000/-899999999997000/0/0/dz"});
    });
}

// A commission beyond the money range (200% of sales of 900000000000000) is refused with
// the range message in the single and in the batch run; no line changes.
TEST_F(PayrollTest, CommissionBeyondTheRangeIsRefused)
{
    staff(QStringLiteral("张三"), 3000);
    sale(QStringLiteral("张三"), day(0), 1, 900000000000000, 0);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        const std::pair<int, BitBtn * TFygjk1::*> runs[] = {{0, &TFygjk1::BitBtn1},
                                                            {1, &TFygjk1::BitBtn3}};
        for (const auto& [way, button] : runs) {
            SCOPED_TRACE(way);
            next([&] {
                ASSERT_TRUE(Operator::click(Fygjk1->RadioGroup1->button(way)));
                ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox2));
                ASSERT_TRUE(Operator::type(Fygjk1->Edit2, QStringLiteral("200")));
                dialogs().clearMessages();
                ASSERT_TRUE(Operator::click(Fygjk1->*button));
                EXPECT_EQ(dialogs().messageTexts(),
                          QStringList{PayrollRangeText.arg(QStringLiteral("提成额"))});
            });
            ASSERT_TRUE(Operator::click(Ftjygz->BitBtn7));
            EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/dz"});
        }
    });
}

// A commission amount that is no number ("." and "-", which a recompute counts as 0, and
// a lone sign "-0") is refused in the batch run; nothing is added.
TEST_F(PayrollTest, CommissionTextThatIsNoNumberIsRefusedInTheBatch)
{
    staff(QStringLiteral("张三"), 3000);
    sale(QStringLiteral("张三"), day(0), 1, 100, 10);
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(QStringLiteral("1"))));
        enterAllStaff();
        for (const char* text : {".", "-", "-0"}) {
            SCOPED_TRACE(text);
            next([&] {
                ASSERT_TRUE(Operator::click(Fygjk1->RadioGroup1->button(1)));
                ASSERT_TRUE(Operator::tick(Fygjk1->CheckBox1));
                ASSERT_TRUE(Operator::type(Fygjk1->Edit1, QString::fromLatin1(text)));
                ASSERT_TRUE(Operator::click(Fygjk1->BitBtn3));
                EXPECT_EQ(lastText(), QStringLiteral("“提成额”不是有效的金额，请重新输入！"));
            });
            ASSERT_TRUE(Operator::click(Ftjygz->BitBtn7));
            EXPECT_EQ(lines(QStringLiteral("张三")), QStringList{"3000/0/3000/0/0/dz"});
        }
    });
}

} // namespace
