#include "ReceiptEditorKit.h"

#include "purchase/Unitcgmx1.h"
#include "purchase/Unittjcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

const QString RangeText = QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！");

// The receipt's line form refuses a line whose amount leaves the money range (it was
// stored as a huge negative amount), and a negative discount; no line is written.
TEST_F(ReceiptEditorTest, LineBeyondTheRangeOrWithANegativeDiscountIsRefused)
{
    masters();
    struct Case {
        const char* quantity;
        const char* price;
        const char* discount;
        QString refusal;
    };
    const Case cases[] = {
        {"9999999999999", "1000000", "100", RangeText.arg(QStringLiteral("金额"))},
        {"1", "900000000000000", "1000", RangeText.arg(QStringLiteral("金额"))},
        {"200", "7000000000000", "100", RangeText.arg(QStringLiteral("金额"))},
        {"1", "20", "-3", QStringLiteral("“折扣”不可小于0，请重新输入！")},
    };
    inNewReceipt([&] {
        fillHeader(number(QStringLiteral("1")));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.quantity) + " x " + c.price + " x " + c.discount);
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(Fcgmx1->DBGrid1, 1));
                ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox1, QStringLiteral("黑")));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit1, QStringLiteral("P1")));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit3, QString::fromLatin1(c.quantity)));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit4, QString::fromLatin1(c.price)));
                ASSERT_TRUE(Operator::type(Fcgmx1->Edit6, QString::fromLatin1(c.discount)));
                ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn1));
                EXPECT_EQ(lastText(), c.refusal);
            });
            ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn5));
            EXPECT_EQ(count(QStringLiteral("cgzwc")), 0);
            EXPECT_EQ(Ftjcgz->Edit7->text(), QStringLiteral("0"));
        }
    });
}

// A supplier total that the receipt would carry beyond the range refuses the commit
// (it was stored as a real beyond the 64 bits); nothing is written.
TEST_F(ReceiptEditorTest, PartnerTotalBeyondTheRangeRefusesTheCommit)
{
    masters();
    db().execute(QStringLiteral("UPDATE ghs SET yfk = ? WHERE jc = '甲'"),
                 {qlonglong(Money::max().units() - 10)});
    const QString dh = number(QStringLiteral("2"));
    line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 1, 20);
    inNewReceipt([&] {
        fillHeader(dh);
        Ftjcgz->RecomputeMoney();
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
        EXPECT_EQ(lastText(), RangeText.arg(QStringLiteral("合计金额")));
    });
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(yfk) FROM ghs WHERE jc = '甲'")).toString(),
              QStringLiteral("integer"));
}

} // namespace
