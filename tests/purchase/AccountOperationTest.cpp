#include "ReceiptListTestKit.h"

#include "core/Schema.h"
#include "core/Unitdm1.h"
#include "documents/AccountOperation.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgzw.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

class PaymentTest : public ReceiptListTest
{
protected:
    // A discounted receipt paid in part: 1000 at 90 % is 900 due, 300 paid at once.
    void SetUp() override
    {
        ReceiptListTest::SetUp();
        m_supplier = supplier(1, QStringLiteral("华强通讯"), 900, 300);
        m_receipt = receipt({.number = QStringLiteral("CGRK-1"),
                             .total = 1000,
                             .discount = 90,
                             .due = 900,
                             .advance = 300,
                             .paid = 300});
        employee(QStringLiteral("张三"));
    }
    // Pays on the receipt list's current document through its 现在付款.
    void payOn(const std::function<void()>& steps)
    {
        inForm(*Fcgzw, [&] {
            ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("id"), m_receipt));
            next([&] {
                ASSERT_TRUE(Operator::choose(Fcgfk1->DBLookupComboBox1, QStringLiteral("张三")));
                steps();
            });
            ASSERT_TRUE(Operator::click(Fcgzw->BitBtn7));
        });
    }
    void pay(const QString& amount)
    {
        ASSERT_TRUE(Operator::type(Fcgfk1->Edit1, amount));
        ASSERT_TRUE(Operator::click(Fcgfk1->BitBtn1));
    }
    double money(const QString& table, const QString& column, qlonglong id)
    {
        return value(table, column, id).toLongLong() / 10000.0;
    }
    qlonglong m_supplier = 0;
    qlonglong m_receipt = 0;
};

} // namespace

// Paying the rest in two steps: the owed amount reaches exactly 0 and takes the settled
// word; the supplier, the journal and the list's totals follow; the advance stays.
TEST_F(PaymentTest, PartPaymentThenSettled)
{
    payOn([&] {
        EXPECT_EQ(Fcgfk1->Edit1->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Fcgfk1->DateTimePicker1->date(), QDate::currentDate());
        pay(QStringLiteral("200.5"));
        EXPECT_EQ(lastText(), QStringLiteral("本次付款成功!"));
        EXPECT_EQ(lastCaption(), QStringLiteral("付款提示"));
        EXPECT_EQ(Fcgfk1->Edit1->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Fcgfk1->DBEdit8->text(), QStringLiteral("399.5"));
        EXPECT_EQ(Fcgzw->Edit4->text(), QStringLiteral("500.5"));
        EXPECT_EQ(Fcgzw->Edit6->text(), QStringLiteral("399.5"));
        EXPECT_EQ(Fcgzw->Edit5->text(), QStringLiteral("300"));

        pay(QStringLiteral("399.5"));
        EXPECT_EQ(Fcgfk1->DBEdit3->text(), QStringLiteral("付讫"));
        EXPECT_EQ(Fcgzw->Edit6->text(), QStringLiteral("0"));
        EXPECT_EQ(Fcgfk1->DBLookupComboBox1->text(), QStringLiteral("张三")); // kept

        dialogs().clearMessages();
        pay(QStringLiteral("1"));
        EXPECT_EQ(lastText(), QStringLiteral("本帐单已付讫，不可再付款！请重新选择帐单！"));
    });
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), m_receipt), 900);
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("qk"), m_receipt), 0);
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("ybfk"), m_receipt), 300);
    EXPECT_EQ(value(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), m_receipt).toString(),
              QStringLiteral("付讫"));
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 900);
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("hje1"), m_supplier), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz"),
                    QStringLiteral("ghs = ? AND dh = ? AND jsr = ? AND fkrq = ?"),
                    {QStringLiteral("华强通讯"), QStringLiteral("CGRK-1"), QStringLiteral("张三"),
                     today()}),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(fkje) FROM fkmxz")).toLongLong(), units(600));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The refusals write nothing: zero (also "", "-" and "."), a text that is no number,
// no handler.
TEST_F(PaymentTest, RefusalsWriteNothing)
{
    payOn([&] {
        struct Case {
            const char16_t* amount;
            const char16_t* text;
        };
        const Case cases[] = {
            {u"0", u"\"本次付款\"不可为\"0\"，请重新输入！"},
            {u"-", u"\"本次付款\"不可为\"0\"，请重新输入！"},
            {u"0.0000", u"\"本次付款\"不可为\"0\"，请重新输入！"},
            {u"12a", u"\"本次付款\"不是有效的金额，请重新输入！"},
        };
        for (const Case& c : cases) {
            pay(QString::fromUtf16(c.amount));
            EXPECT_EQ(lastText(), QString::fromUtf16(c.text))
                << QString::fromUtf16(c.amount).toStdString();
            EXPECT_EQ(lastCaption(), QStringLiteral("付款提示"));
            EXPECT_TRUE(Fcgfk1->Edit1->hasFocus());
        }
        // An emptied amount shows 0.00 again.
        ASSERT_TRUE(Operator::clear(Fcgfk1->Edit1));
        EXPECT_EQ(Fcgfk1->Edit1->text(), QStringLiteral("0.00"));

        Fcgfk1->DBLookupComboBox1->clearValue();
        pay(QStringLiteral("5"));
        EXPECT_EQ(lastText(), QStringLiteral("经手人不可为空，请选择！"));
    });
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), m_receipt), 300);
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 300);
}

// A negative amount goes the other way; a payment past the owed amount leaves it
// negative under "欠款", and coming back to exactly 0 writes the settled word.
TEST_F(PaymentTest, NegativeAndOverpayment)
{
    payOn([&] {
        pay(QStringLiteral("-100"));
        EXPECT_EQ(Fcgfk1->DBEdit8->text(), QStringLiteral("700"));
        pay(QStringLiteral("750"));
        EXPECT_EQ(Fcgfk1->DBEdit8->text(), QStringLiteral("-50"));
        EXPECT_EQ(Fcgfk1->DBEdit3->text(), QStringLiteral("欠款"));
        pay(QStringLiteral("-50"));
        EXPECT_EQ(Fcgfk1->DBEdit3->text(), QStringLiteral("付讫"));
    });
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 900);
    EXPECT_EQ(count(QStringLiteral("fkmxz"), QStringLiteral("fkje < 0")), 2);
}

// A document whose supplier matches no row is paid without touching any supplier;
// with two rows of that short name only the lowest id takes the payment.
TEST_F(PaymentTest, PartnerRowFoundByItsOwnQuery)
{
    const qlonglong twin = supplier(9, QStringLiteral("华强通讯"), 0, 0);
    const qlonglong orphan = receipt(
        {.number = QStringLiteral("CGRK-2"), .supplier = QStringLiteral("已改名"), .due = 50});
    inForm(*Fcgzw, [&] {
        ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("id"), orphan));
        next([&] {
            ASSERT_TRUE(Operator::choose(Fcgfk1->DBLookupComboBox1, QStringLiteral("张三")));
            pay(QStringLiteral("50"));
            EXPECT_EQ(lastText(), QStringLiteral("本次付款成功!"));
            // The navigator stays on the document it booked against.
            EXPECT_EQ(DM1->AQcgzz->rowId(DM1->AQcgzz->recNo()), orphan);
            DM1->AQcgzz->locate(QStringLiteral("id"), m_receipt);
            pay(QStringLiteral("10"));
        });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn7));
    });
    EXPECT_EQ(value(QStringLiteral("cgzwz"), QStringLiteral("fkfs"), orphan).toString(),
              QStringLiteral("付讫"));
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 310);
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), twin), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 2);
    // The supplier list was read again in full, in code order.
    EXPECT_EQ(DM1->AQghs1->recordCount(), 2);
}

// A failure half-way (the journal refuses the row) leaves nothing written and the
// form open on the same document; the same press then succeeds.
TEST_F(PaymentTest, FailureHalfWayLeavesNothing)
{
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON fkmxz BEGIN "
                                "SELECT RAISE(ABORT, 'journal refused'); END"));
    payOn([&] {
        pay(QStringLiteral("100"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Error);
        // The engine's refusal is told in words; its own text goes to the log only.
        EXPECT_EQ(lastText(), QStringLiteral("数据写入失败，本次操作的修改已全部撤销！\n"
                                             "数据库拒绝了这次写入！"));
        EXPECT_TRUE(Fcgfk1->showing());
        EXPECT_EQ(Fcgfk1->DBEdit1->text(), QStringLiteral("CGRK-1"));
        EXPECT_EQ(Fcgfk1->DBEdit8->text(), QStringLiteral("600"));
        EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), m_receipt), 300);
        EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 300);

        db().execute(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_TRUE(Operator::click(Fcgfk1->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("本次付款成功!"));
    });
    EXPECT_EQ(money(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), m_receipt), 400);
    EXPECT_EQ(money(QStringLiteral("ghs"), QStringLiteral("jfk"), m_supplier), 400);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 1);
}

// The five operations stand on the five money kinds of the catalogue, each on the
// data source of its kind's header dataset, and the texts follow their words.
TEST_F(PaymentTest, OperationsStandOnTheMoneyKinds)
{
    ASSERT_EQ(AccountOperationKinds().size(), 5u);
    TDM1& dm = *DM1;
    std::vector<DocKind> seen;
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        const DocumentKind& kind = op->kind();
        const std::string name = op->className.toStdString();
        seen.push_back(kind.kind);
        EXPECT_TRUE(kind.hasMoney() && kind.hasJournal()) << name;
        EXPECT_EQ((dm.*op->headerSource)->dataset(), dm.*kind.headerDataset) << name;
        EXPECT_EQ(FindTable(kind.headerTable.toString())->field(kind.discountColumn.toString()) !=
                      nullptr,
                  !kind.discountColumn.isEmpty())
            << name;
    }
    EXPECT_EQ(seen, (std::vector<DocKind>{DocKind::PurchaseReceipt, DocKind::PurchaseReturn,
                                          DocKind::PriceAdjustment, DocKind::Sales,
                                          DocKind::SalesReturn}));
    EXPECT_EQ(SettledRefusalText(*AccountOperationKinds()[2]),
              QStringLiteral("本帐单已返讫，不可再返利！请重新选择帐单！"));
    EXPECT_EQ(ZeroAmountText(*AccountOperationKinds()[3]),
              QStringLiteral("\"本次收款\"不可为\"0\"，请重新输入！"));
}
