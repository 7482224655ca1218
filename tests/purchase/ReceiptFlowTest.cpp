#include "ReceiptEditorKit.h"

#include "core/Unitdm1.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitllcgz1.h"
#include "purchase/Unittjcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

// A receipt's way through the forms: the list, its editor, the payment and the browse.
class ReceiptFlow : public ReceiptEditorTest
{
protected:
    // The receipt list shown modally with `steps` acting in it.
    void inList(const std::function<void()>& steps)
    {
        next(steps);
        ShowModal(*Fcgzw);
    }
    QStringList listTotals() const
    {
        return {Fcgzw->Edit2->text(), Fcgzw->Edit3->text(), Fcgzw->Edit4->text(),
                Fcgzw->Edit5->text(), Fcgzw->Edit6->text()};
    }
    // The supplier 甲's payable, paid and balance, in units.
    QVariantList supplierTotals()
    {
        return db().rows(QStringLiteral("SELECT yfk, jfk, hje1 FROM ghs WHERE jc = '甲'")).at(0);
    }
    QVariantList receiptMoney(const QString& dh)
    {
        return db()
            .rows(QStringLiteral("SELECT ygfk, ybfk, yjfk, qk, fkfs FROM cgzwz WHERE dh = ?"), {dh})
            .at(0);
    }
    // The journal's amounts of a receipt, smallest first.
    QVariantList journal(const QString& dh)
    {
        QVariantList amounts;
        for (const QVariantList& row :
             db().rows(QStringLiteral("SELECT fkje FROM fkmxz WHERE dh = ? ORDER BY fkje"), {dh})) {
            amounts << row[0];
        }
        return amounts;
    }
    static QVariant units(double amount) { return qlonglong(Money::fromDouble(amount).units()); }
};

} // namespace

// 新增 shows the editor in new mode; its commit lists the receipt and rewrites the
// list's totals; 修改 opens the current row in modify mode and its save does the same.
TEST_F(ReceiptFlow, ListOpensTheEditorInBothModes)
{
    masters();
    const QString dh = number(QStringLiteral("1"));
    line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 10, 100);
    inList([&] {
        EXPECT_EQ(listTotals(), QStringList(5, QStringLiteral("0")));
        next([&] {
            EXPECT_EQ(Ftjcgz->windowTitle(), QStringLiteral("新增采购入库单"));
            EXPECT_EQ(Ftjcgz->mode(), EditorMode::New);
            EXPECT_EQ(Ftjcgz->Edit1->text(), number(QString()));
            fillHeader(dh);
            Ftjcgz->RecomputeMoney();
            ASSERT_TRUE(Operator::type(Ftjcgz->Edit12, QStringLiteral("90")));
            ASSERT_TRUE(Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("欠款")));
            ASSERT_TRUE(Operator::type(Ftjcgz->Edit6, QStringLiteral("300")));
            ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
            EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
            EXPECT_EQ(listTotals(), (QStringList{"1000", "900", "300", "300", "600"}));
        });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn1));
        EXPECT_FALSE(Ftjcgz->showing());
        ASSERT_EQ(DM1->AQcgzz->recordCount(), 1);
        EXPECT_EQ(DM1->AQcgzz->field(QStringLiteral("dh")).asString(), dh);

        next([&] {
            EXPECT_EQ(Ftjcgz->windowTitle(), QStringLiteral("修改采购入库单"));
            EXPECT_EQ(Ftjcgz->mode(), EditorMode::Modify);
            EXPECT_EQ(Ftjcgz->Edit11->text(), dh);
            EXPECT_EQ(Ftjcgz->DBGrid1->rowCount(), 1);
            ASSERT_TRUE(Operator::type(Ftjcgz->Edit6, QStringLiteral("400")));
            ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
            EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
        });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn2));
        EXPECT_EQ(listTotals(), (QStringList{"1000", "900", "400", "400", "500"}));
    });
    EXPECT_EQ(dialogs().shownForms(), (QStringList{"TFcgzw", "TFtjcgz", "TFtjcgz"}));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// 1000 at 90 % owing with 300 paid at once, 200 paid later through the payment form,
// then modified twice: keeping the owing word (settled = paid now + 200), then taking
// the settled word (paid now = due − 200). The later payment's journal row stays, the
// advance's row is replaced, and the supplier counts nothing twice.
TEST_F(ReceiptFlow, LaterPaymentSurvivesModifications)
{
    masters();
    const QString dh = number(QStringLiteral("2"));
    commitReceipt(
        dh, [&] { line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 10, 100); },
        QStringLiteral("欠款"), QStringLiteral("300"), QStringLiteral("90"));
    inList([&] {
        next([&] {
            ASSERT_TRUE(Operator::choose(Fcgfk1->DBLookupComboBox1, QStringLiteral("李四")));
            ASSERT_TRUE(Operator::type(Fcgfk1->Edit1, QStringLiteral("200")));
            ASSERT_TRUE(Operator::click(Fcgfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次付款成功!"));
        });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn7));
    });
    EXPECT_EQ(receiptMoney(dh),
              (QVariantList{units(900), units(300), units(500), units(400), "欠款"}));
    EXPECT_EQ(supplierTotals(), (QVariantList{units(900), units(500), units(400)}));
    EXPECT_EQ(journal(dh), (QVariantList{units(200), units(300)}));

    inStoredReceipt(dh, [&] {
        EXPECT_EQ(Ftjcgz->ComboBox1->text(), QStringLiteral("欠款"));
        ASSERT_TRUE(Operator::type(Ftjcgz->Edit6, QStringLiteral("100")));
        EXPECT_EQ(Ftjcgz->Edit3->text(), QStringLiteral("300"));
        EXPECT_EQ(Ftjcgz->Edit2->text(), QStringLiteral("600"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(receiptMoney(dh),
              (QVariantList{units(900), units(100), units(300), units(600), "欠款"}));
    EXPECT_EQ(supplierTotals(), (QVariantList{units(900), units(300), units(600)}));
    EXPECT_EQ(journal(dh), (QVariantList{units(100), units(200)}));
    EXPECT_EQ(
        count(QStringLiteral("fkmxz"), QStringLiteral("fkje = ? AND jsr = '李四'"), {units(200)}),
        1);

    inStoredReceipt(dh, [&] {
        ASSERT_TRUE(Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("付讫")));
        EXPECT_EQ(Ftjcgz->Edit6->text(), QStringLiteral("700"));
        EXPECT_EQ(Ftjcgz->Edit2->text(), QStringLiteral("0"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(receiptMoney(dh), (QVariantList{units(900), units(700), units(900), 0, "付讫"}));
    EXPECT_EQ(supplierTotals(), (QVariantList{units(900), units(900), 0}));
    EXPECT_EQ(journal(dh), (QVariantList{units(200), units(700)}));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// 打印本单 on the browse form renders the receipt with its number and its total in capitals.
TEST_F(ReceiptFlow, BrowsePrintsTheReceipt)
{
    masters();
    const QString dh = number(QStringLiteral("3"));
    commitReceipt(dh, [&] { line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 10, 100); });
    inList([&] {
        next([&] { ASSERT_TRUE(Operator::click(Fllcgz1->BitBtn5)); });
        ASSERT_TRUE(Operator::click(Fcgzw->BitBtn8));
    });
    ASSERT_EQ(reports().previews.size(), 1u);
    const QStringList texts = reports().lastPreview().texts();
    EXPECT_TRUE(texts.contains(dh)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("壹仟圆整"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("1000"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}
