#include "SalesEditorKit.h"

#include "documents/DocumentProtocol.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "sales/Unitscxsz.h"
#include "sales/Unittjxsz1.h"
#include "documents/DocumentDelete.h"
#include "documents/StockRows.h"
#include "documents/SerialStory.h"
#include "sales/Unitscxst.h"
#include "sales/Unitxtsk1.h"

#include "core/Unitdm1.h"
#include "core/Unitsjqk1.h"
#include "forms/Form.h"
#include "forms/OperatorActions.h"

#include "core/DocumentKinds.h"

#include <QtCore/QDate>

// The return's effects through the document protocol, over sales committed through the
// sales editor; the return lines are written as the return line form writes them from
// the picked sale row and the picked stock row.
class SalesReturnStepsTest : public SalesEditorTest
{
protected:
    const DocumentKind& kind() const { return Kind(DocKind::SalesReturn); }

    QString returnNumber(const QString& suffix) const
    {
        return DocumentNumber::Prefill(QStringLiteral("XSTK"), QDate::currentDate()) + suffix;
    }

    // A "dz" return line of `quantity` from the sale row of `saleNumber` holding `code`,
    // at the sale's price; with `exchangeStock` the stock row given out in exchange at
    // `exchangePrice`.
    void returnLine(const QString& dh, const QString& saleNumber, const QString& code,
                    double quantity, qlonglong exchangeStock = 0, double exchangeQuantity = 0,
                    double exchangePrice = 0, const QString& warehouse = QStringLiteral("一号库"))
    {
        const QVariantList s =
            row(QStringLiteral("SELECT id, dj, zk FROM xsfx WHERE dh = ? AND ch = ?"),
                {saleNumber, code});
        ASSERT_FALSE(s.isEmpty());
        ReturnLineEntry entry{.number = dh,
                              .thbz = exchangeStock ? QStringLiteral("退换货")
                                                    : QStringLiteral("仅退货"),
                              .thyy = {},
                              .customer = QStringLiteral("甲"),
                              .warehouse = warehouse,
                              .saleRow = s.at(0).toLongLong(),
                              .sl = quantity,
                              .dj = Money::fromUnits(s.at(1).toLongLong()),
                              .zk = s.at(2).toDouble(),
                              .stockRow = exchangeStock,
                              .sl2 = exchangeQuantity,
                              .dj2 = Money::fromDouble(exchangePrice),
                              .zk2 = 100,
                              .bz2 = {}};
        AppendReturnLine(db(), entry);
    }

    DocumentHeader header(const QString& dh, const QString& warehouse = QStringLiteral("一号库"),
                          const QString& handler = QStringLiteral("张三"))
    {
        const Money total = Money::fromUnits(
            scalar(QStringLiteral("SELECT coalesce(sum(thcj), 0) FROM xstkc WHERE dh = ? AND "
                                  "bj <> 'ds'"),
                   {dh})
                .toLongLong());
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), dh},
                    {QStringLiteral("kdrq"), QDate::currentDate().toString(Qt::ISODate)},
                    {QStringLiteral("kh"), QStringLiteral("甲")},
                    {QStringLiteral("ck"), warehouse},
                    {QStringLiteral("tkrq"), QDate::currentDate().toString(Qt::ISODate)},
                    {QStringLiteral("tkfs"), QStringLiteral("退讫")},
                    {QStringLiteral("zk"), 100.0},
                    {QStringLiteral("ygtk"), MoneyValue(total)},
                    {QStringLiteral("ybsk"), MoneyValue(total)},
                    {QStringLiteral("yjtk"), MoneyValue(total)},
                    {QStringLiteral("qk"), MoneyValue(Money())},
                    {QStringLiteral("hjje"), MoneyValue(total)},
                    {QStringLiteral("zd"), administrator()},
                    {QStringLiteral("sh"), handler},
                    {QStringLiteral("sfkp"), QStringLiteral("否")},
                    {QStringLiteral("shje"), MoneyValue(Money())},
                    {QStringLiteral("shuil"), 0.0}};
        return h;
    }

    qint64 commitReturn(const QString& dh)
    {
        SalesReturnSteps steps;
        return CommitDocument(db(), kind(), steps, header(dh));
    }

    void modifySave(qint64 id, const DocumentHeader& edited)
    {
        SalesReturnSteps steps;
        ModifySaveDocument(db(), kind(), steps, id, edited);
    }

    QString refusal(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const DocumentRefusal& refused) {
            return refused.text();
        }
        return {};
    }

    // A "dz" return line of `quantity` picked from the sale row `saleRow`, at its price or
    // at the one typed.
    void returnLineFrom(const QString& dh, qlonglong saleRow, double quantity,
                        std::optional<std::pair<Money, double>> typed = std::nullopt)
    {
        QVariantList s = row(QStringLiteral("SELECT dj, zk FROM xsfx WHERE id = ?"), {saleRow});
        ASSERT_FALSE(s.isEmpty());
        if (typed) {
            s = {qlonglong(typed->first.units()), typed->second};
        }
        AppendReturnLine(db(), {.number = dh,
                                .thbz = QStringLiteral("仅退货"),
                                .thyy = {},
                                .customer = QStringLiteral("甲"),
                                .warehouse = QStringLiteral("一号库"),
                                .saleRow = saleRow,
                                .sl = quantity,
                                .dj = Money::fromUnits(s.at(0).toLongLong()),
                                .zk = s.at(1).toDouble()});
    }

    // The modify-save that removes the return's lines of `code`.
    void removeReturnLines(qint64 id, const QString& dh, const QString& code)
    {
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'ds' WHERE dh = ? AND ch = ?"),
                     {dh, code});
        modifySave(id, header(dh));
    }

    // What the books hold at cost: the stock's value and the cost of what stays sold.
    qlonglong booksAtCost()
    {
        return scalar(QStringLiteral("SELECT (SELECT coalesce(sum(je), 0) FROM kcfx) + "
                                     "(SELECT coalesce(sum(je - lr), 0) FROM xsfx)"))
            .toLongLong();
    }

    void handsetInStock(const QString& code, double value)
    {
        stockRow(code, QStringLiteral("手机"), QStringLiteral("一号库"), 1, value);
        serialRow(code, QStringLiteral("一号库"));
    }
};

// A handset returned for a dearer one: the return goes back at its stock-in cost under
// its supplier, its sale row is used up, the dearer one leaves as a sale of the return
// with its profit; the difference is owed by the customer.
TEST_F(SalesReturnStepsTest, ExchangeForADearerPhone)
{
    masters();
    handsetInStock(QStringLiteral("H1"), 2500);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("H1")); });
    const qlonglong dearer =
        stockRow(QStringLiteral("H2"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2600,
                 100, QStringLiteral("赛格"));
    serialRow(QStringLiteral("H2"), QStringLiteral("一号库"));

    const QString dh = returnNumber(QStringLiteral("1"));
    EXPECT_EQ(refusal([&] { returnLine(dh, sale, QStringLiteral("H1"), 1, dearer, 0.5, 3300); }),
              FractionalExchangeText());
    returnLine(dh, sale, QStringLiteral("H1"), 1, dearer, 1, 3300);
    // A second return picks the same handset before the first is committed.
    const QString twice = returnNumber(QStringLiteral("2"));
    returnLine(twice, sale, QStringLiteral("H1"), 1);
    commitReturn(dh);

    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, ghs, ck, dh FROM kcfx")),
              (QVariantList{1.0, units(2500), "华强", "一号库", "CGRK20240501-1"}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H1'")),
              (QVariantList{"销售退回(一号库)", dh}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H2'")),
              (QVariantList{"销售换出(一号库)", dh}));
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT dh, ghs, tcbj, yghs, je, lr FROM xsfx WHERE ch = 'H2'")),
              (QVariantList{dh, "甲", "否", "赛格", units(3300), units(700)}));
    EXPECT_EQ(row(QStringLiteral("SELECT thbz, ch, ch2, thcj, kh, ck FROM xtfx")),
              (QVariantList{"退换货", "H1", "H2", units(-300), "甲", "一号库"}));
    EXPECT_EQ(row(QStringLiteral("SELECT ytk, jtk FROM kh WHERE jc = '甲'")),
              (QVariantList{units(-300), units(-300)}));
    EXPECT_EQ(row(QStringLiteral("SELECT tkje FROM txmxz")), (QVariantList{units(-300)}));
    EXPECT_EQ(count(QStringLiteral("xstkc"), QStringLiteral("bj = 'yz'")), 1);

    // The handset cannot come back into stock twice.
    const QStringList before = snapshot();
    EXPECT_EQ(refusal([&] { commitReturn(twice); }), ReturnExceedsSaleText(QStringLiteral("H1")));
    EXPECT_EQ(snapshot(), before);
}

// Two sales of one accessory to one customer: the return reduces the sale it was picked
// from, tested against that row alone.
TEST_F(SalesReturnStepsTest, ReturnFromTheSecondOfTwoSales)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    const QString first = number(QStringLiteral("1"));
    const QString second = number(QStringLiteral("2"));
    commitSale(first, [&] { addLine(QStringLiteral("P1"), QStringLiteral("5"), "15"); });
    commitSale(second, [&] { addLine(QStringLiteral("P1"), QStringLiteral("3"), "15"); });

    const QString dh = returnNumber(QStringLiteral("1"));
    // Only the picked sale's 3 count, never the first sale's 5.
    EXPECT_EQ(refusal([&] { returnLine(dh, second, QStringLiteral("P1"), 4); }),
              ReturnExceedsSaleText());
    EXPECT_EQ(count(QStringLiteral("xstkc")), 0);

    returnLine(dh, second, QStringLiteral("P1"), 2);
    commitReturn(dh);
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, lr FROM xsfx WHERE dh = ?"), {first}),
              (QVariantList{5.0, units(75), units(25)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dj, lr FROM xsfx WHERE dh = ?"), {second}),
              (QVariantList{1.0, units(15), units(15), units(5)}));
    // Back at stock-in cost, never at the price sold.
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx")), (QVariantList{4.0, units(40)}));
}

// A return modify-saved: a line added, the exchange line removed, the warehouse switched.
// The exchange item comes back as far as its sale still holds it; the removed handset
// leaves stock again and its sale row is made again; the kept line moves its own goods.
TEST_F(SalesReturnStepsTest, ModifySaveAddsRemovesAndSwitchesWarehouse)
{
    masters();
    handsetInStock(QStringLiteral("H1"), 2500);
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] {
        addLine(QStringLiteral("H1"));
        addLine(QStringLiteral("P1"), QStringLiteral("6"), "15");
        addLine(QStringLiteral("P2"), QStringLiteral("2"), "15");
    });
    const qlonglong other =
        stockRow(QStringLiteral("H2"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2600);
    serialRow(QStringLiteral("H2"), QStringLiteral("一号库"));

    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("H1"), 1, other, 1, 3100);
    returnLine(dh, sale, QStringLiteral("P1"), 2);
    const qint64 id = commitReturn(dh);
    EXPECT_EQ(row(QStringLiteral("SELECT sl FROM kcfx WHERE ch = 'P1'")), (QVariantList{6.0}));

    db().execute(QStringLiteral("UPDATE xstkc SET bj = 'ds' WHERE ch = 'H1'"));
    returnLine(dh, sale, QStringLiteral("P2"), 1);
    // A customer change is refused while committed lines remain.
    DocumentHeader toOther = header(dh, QStringLiteral("二号库"));
    toOther.set(QStringLiteral("kh"), QStringLiteral("乙"));
    const QStringList before = snapshot();
    EXPECT_FALSE(refusal([&] { modifySave(id, toOther); }).isEmpty());
    EXPECT_EQ(snapshot(), before);

    modifySave(id, header(dh, QStringLiteral("二号库")));
    // H1 out again, its sale row made again; H2 back where it came from.
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT sl, dh, ghs FROM xsfx WHERE ch = 'H1'")),
              (QVariantList{1.0, sale, "甲"}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H1'")),
              (QVariantList{"销售出库(一号库)", sale}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, ck FROM kcfx WHERE ch = 'H2'")),
              (QVariantList{1.0, units(2600), "一号库"}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt FROM chgz WHERE ch = 'H2'")),
              (QVariantList{"采购入库(一号库)"}));
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'H2'")), 0);
    // The kept accessory moved its own 2 (at cost 20); the added one arrived in 二号库
    // and reduced its sale row.
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'P1' AND ck = '一号库'")),
              (QVariantList{4.0, units(40)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'P1' AND ck = '二号库'")),
              (QVariantList{2.0, units(20)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'P2' AND ck = '二号库'")),
              (QVariantList{1.0, units(10)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl FROM xsfx WHERE ch = 'P1'")), (QVariantList{4.0}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl FROM xsfx WHERE ch = 'P2'")), (QVariantList{1.0}));
    EXPECT_EQ(count(QStringLiteral("xtfx"), QStringLiteral("ck = '二号库'")), 2);
    EXPECT_EQ(count(QStringLiteral("xtfx")), 2);
    EXPECT_EQ(row(QStringLiteral("SELECT ytk FROM kh WHERE jc = '甲'")), (QVariantList{units(45)}));
}

// A failed write half-way leaves nothing; the same commit then succeeds.
TEST_F(SalesReturnStepsTest, FailureHalfWayLeavesNothing)
{
    masters();
    handsetInStock(QStringLiteral("H1"), 2500);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("H1")); });
    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("H1"), 1);
    const QStringList before = snapshot();
    failInsertsInto(QStringLiteral("txmxz"));
    EXPECT_THROW(commitReturn(dh), std::exception);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count(QStringLiteral("xstkz")), 0);
    EXPECT_EQ(count(QStringLiteral("xtfx")), 0);
    db().execute(QStringLiteral("DROP TRIGGER fail_txmxz"));
    commitReturn(dh);
    EXPECT_EQ(count(QStringLiteral("xtfx")), 1);
}

// A refund made later through the refund operation stays through a modify-save that
// changes the handler only: the account and its journal row are as before.
TEST_F(SalesReturnStepsTest, LaterRefundKeptThroughHandlerChange)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("P1"), QStringLiteral("5"), "15"); });
    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("P1"), 4);
    DocumentHeader owing = header(dh);
    owing.set(QStringLiteral("tkfs"), QStringLiteral("欠款"));
    owing.set(QStringLiteral("ybsk"), MoneyValue(Money()));
    owing.set(QStringLiteral("yjtk"), MoneyValue(Money()));
    owing.set(QStringLiteral("qk"), owing.value(QStringLiteral("ygtk")));
    SalesReturnSteps steps;
    const qint64 id = CommitDocument(db(), kind(), steps, owing);
    EXPECT_EQ(count(QStringLiteral("txmxz")), 0);

    DM1->AQxstz->reopenWith(QStringLiteral("SELECT * FROM xstkz"));
    next([&] {
        ASSERT_TRUE(Operator::choose(Fxtsk1->DBLookupComboBox1, QStringLiteral("李四")));
        ASSERT_TRUE(Operator::type(Fxtsk1->Edit1, QStringLiteral("20")));
        ASSERT_TRUE(Operator::click(Fxtsk1->BitBtn1));
    });
    ShowModal(*Fxtsk1);
    const QVariantList account =
        row(QStringLiteral("SELECT ytk, jtk, hje1 FROM kh WHERE jc = '甲'"));
    EXPECT_EQ(account.at(1), units(20));

    DocumentHeader handler;
    handler.values = {{QStringLiteral("sh"), QStringLiteral("李四")}};
    modifySave(id, handler);
    EXPECT_EQ(row(QStringLiteral("SELECT ytk, jtk, hje1 FROM kh WHERE jc = '甲'")), account);
    EXPECT_EQ(row(QStringLiteral("SELECT yjtk, sh FROM xstkz")), (QVariantList{units(20), "李四"}));
    EXPECT_EQ(row(QStringLiteral("SELECT count(*), sum(tkje) FROM txmxz")),
              (QVariantList{1, units(20)}));
    EXPECT_EQ(row(QStringLiteral("SELECT jsr, kh FROM xtfx")), (QVariantList{"李四", "甲"}));
}

// Deleting a settled exchange removes its lines, refund and return history; the
// exchange's sales history row and the returned goods in stock stay.
TEST_F(SalesReturnStepsTest, DeleteOfASettledExchange)
{
    masters();
    handsetInStock(QStringLiteral("H1"), 2500);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("H1")); });
    const qlonglong other =
        stockRow(QStringLiteral("H2"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2000);
    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("H1"), 1, other, 1, 2400);
    commitReturn(dh);
    ASSERT_EQ(count(QStringLiteral("txmxz")), 1);

    DM1->AQxstz->reopenWith(QStringLiteral("SELECT * FROM xstkz"));
    next([&] {
        dialogs().answer(MsgResult::Yes);
        ASSERT_TRUE(Operator::click(Fscxst->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    ShowModal(*Fscxst);
    for (const char* table : {"xstkz", "xstkc", "xtfx", "txmxz"}) {
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    }
    EXPECT_EQ(row(QStringLiteral("SELECT ytk, jtk, hje1 FROM kh WHERE jc = '甲'")),
              (QVariantList{0, 0, 0}));
    EXPECT_EQ(row(QStringLiteral("SELECT dh, sl FROM xsfx WHERE ch = 'H2'")),
              (QVariantList{dh, 1.0}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'H1'")),
              (QVariantList{1.0, units(2500)}));
}

// A discounted sale returned in two returns, the last one's line then removed: the sale
// row is made again with what that return took (the amount 87 at the sale's discount,
// cost 50), never priced again from the sale's price and discount.
TEST_F(SalesReturnStepsTest, UndoOfTheLastReturnMakesTheRowAsTheReturnLeftIt)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 500);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("P1"), QStringLiteral("2"), "100"); });
    // Sold at 87 %: 174, goods worth 50 each.
    db().execute(QStringLiteral("UPDATE xsfx SET zk = 87, je = ?, lr = ?"),
                 {units(174), units(74)});
    db().execute(QStringLiteral("UPDATE xszwc SET zk = 87, je = ?, lr = ?"),
                 {units(174), units(74)});
    const qlonglong books = booksAtCost();

    const QString first = returnNumber(QStringLiteral("1"));
    returnLine(first, sale, QStringLiteral("P1"), 1);
    commitReturn(first);
    const QString sold = QStringLiteral("SELECT sl, je, dj, zk, lr FROM xsfx WHERE dh = ?");
    const QVariantList afterFirst{1.0, units(87), units(87), 87.0, units(37)};
    EXPECT_EQ(row(sold, {sale}), afterFirst);
    // The last piece at the price and discount it was sold at.
    const QString last = returnNumber(QStringLiteral("2"));
    returnLineFrom(last, scalar(QStringLiteral("SELECT id FROM xsfx")).toLongLong(), 1,
                   std::pair{Money::fromDouble(100), 87.0});
    const qint64 id = commitReturn(last);
    EXPECT_EQ(count(QStringLiteral("xsfx")), 0);
    EXPECT_EQ(booksAtCost(), books);

    removeReturnLines(id, last, QStringLiteral("P1"));
    EXPECT_EQ(row(sold, {sale}), afterFirst);
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx")), (QVariantList{9.0, units(450)}));
    EXPECT_EQ(booksAtCost(), books);
}

// A sale line from which goods were returned cannot be removed or replaced by the sale's
// modify-save, nor the sale deleted; the return's undo then makes its row again at its
// own origin and amount, beside goods of another supplier under the same code.
TEST_F(SalesReturnStepsTest, ReturnedSaleLineStaysUntilTheReturnIsUndone)
{
    masters();
    stockRow(QStringLiteral("PA"), QStringLiteral("配件"), QStringLiteral("一号库"), 1, 10);
    stockRow(QStringLiteral("Q1"), QStringLiteral("配件"), QStringLiteral("一号库"), 5, 50);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("PA"), QStringLiteral("1"), "150"); });
    stockRow(QStringLiteral("PA"), QStringLiteral("配件"), QStringLiteral("一号库"), 2, 200, 100,
             QStringLiteral("赛格"));
    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("PA"), 1);
    const qint64 id = commitReturn(dh);
    const qlonglong books = booksAtCost();

    const QStringList before = snapshot();
    inStoredSale(sale, [&] {
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn6));
        EXPECT_EQ(lastText(), SalesLineReturnedText({QStringLiteral("PA"), dh}));
    });
    EXPECT_EQ(snapshot(), before);
    // The modify-save that removes the line and adds another refuses, naming the code.
    db().execute(QStringLiteral("UPDATE xszwc SET bj = 'ds'"));
    db().execute(
        QStringLiteral("INSERT INTO xszwc (dh, ch, gg, dw, sl, dj, zk, je, lb, pp, ys, pz, "
                       "ghs, ydh, ykdrq, ydj, yzk, ysh, ybz, bz, bj, lr) SELECT dh, 'Q1', "
                       "gg, dw, 1, dj, zk, dj, lb, pp, ys, pz, ghs, ydh, ykdrq, ?, 100, "
                       "ysh, ybz, bz, 'dz', 0 FROM xszwc"),
        {units(10)});
    const QVariant saleId = scalar(QStringLiteral("SELECT id FROM xszwz"));
    EXPECT_EQ(refusal([&] {
                  SalesSteps steps;
                  DocumentHeader h;
                  h.values = {{QStringLiteral("sh"), QStringLiteral("张三")}};
                  ModifySaveDocument(db(), Kind(DocKind::Sales), steps, saleId.toLongLong(), h);
              }),
              SalesLineReturnedText({QStringLiteral("PA"), dh}));
    db().execute(QStringLiteral("DELETE FROM xszwc WHERE bj = 'dz'"));
    db().execute(QStringLiteral("UPDATE xszwc SET bj = 'yz'"));
    EXPECT_EQ(snapshot(), before);
    DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz"));
    next([&] {
        dialogs().answer(MsgResult::Yes);
        ASSERT_TRUE(Operator::click(Fscxsz->BitBtn1));
        EXPECT_EQ(lastText(),
                  QStringLiteral("单据“%1”中串号/条码/编码“PA”的明细已由退货单据“%2”退回，"
                                 "不可删除该单据！请先撤回该退货明细。")
                      .arg(sale, dh));
        ASSERT_TRUE(Operator::click(Fscxsz->BitBtn2));
    });
    ShowModal(*Fscxsz);
    EXPECT_EQ(snapshot(), before);

    removeReturnLines(id, dh, QStringLiteral("PA"));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, lr, yghs, ck FROM xsfx WHERE ch = 'PA'")),
              (QVariantList{1.0, units(150), units(140), "华强", "一号库"}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, ghs FROM kcfx WHERE ch = 'PA'")),
              (QVariantList{2.0, units(200), "赛格"}));
    EXPECT_EQ(booksAtCost(), books);
}

// Two history rows of one sale and code (as an older build's undo left them): a return
// applies to the row it was picked from and its undo goes back to that row; an undo
// whose sale line is gone is refused.
TEST_F(SalesReturnStepsTest, ReturnAppliesToThePickedRow)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("P1"), QStringLiteral("1"), "150"); });
    const qlonglong first = scalar(QStringLiteral("SELECT id FROM xsfx")).toLongLong();
    db().execute(
        QStringLiteral("INSERT INTO xsfx (dh, ch, gg, dw, sl, dj, zk, je, ys, pz, pp, lb, "
                       "bz, ck, kdrq, jsr, ghs, yghs, ydj, yzk, ydh, ykdrq, ybz, ysh, lr, "
                       "tcbj) SELECT dh, ch, gg, dw, 3, dj, zk, ?, ys, pz, pp, lb, bz, ck, "
                       "kdrq, jsr, ghs, '赛格', ?, 100, 'CGRK-B', ykdrq, ybz, ysh, ?, tcbj "
                       "FROM xsfx WHERE id = ?"),
        {units(450), units(100), units(150), first});
    const qlonglong second = scalar(QStringLiteral("SELECT max(id) FROM xsfx")).toLongLong();
    const QString sold = QStringLiteral("SELECT sl, je, lr FROM xsfx WHERE id = ?");
    const QVariantList firstRow = row(sold, {first});
    const qlonglong books = booksAtCost();

    const QString dh = returnNumber(QStringLiteral("1"));
    returnLineFrom(dh, second, 1);
    const qint64 id = commitReturn(dh);
    EXPECT_EQ(row(sold, {first}), firstRow);
    EXPECT_EQ(row(sold, {second}), (QVariantList{2.0, units(300), units(100)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ghs = '赛格'")),
              (QVariantList{1.0, units(100)}));
    EXPECT_EQ(booksAtCost(), books);
    removeReturnLines(id, dh, QStringLiteral("P1"));
    EXPECT_EQ(row(sold, {first}), firstRow);
    EXPECT_EQ(row(sold, {second}), (QVariantList{3.0, units(450), units(150)}));
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ghs = '赛格'")), 0);
    EXPECT_EQ(booksAtCost(), books);

    // The first row returned whole: its undo would make a second row of the sale and
    // code beside the other; and with that one gone too, the sale line is gone.
    const QString whole = returnNumber(QStringLiteral("2"));
    returnLineFrom(whole, first, 1);
    const qint64 wholeId = commitReturn(whole);
    const auto undoRefused = [&] {
        const QStringList before = snapshot();
        EXPECT_EQ(refusal([&] { removeReturnLines(wholeId, whole, QStringLiteral("P1")); }),
                  SaleLineGoneText(QStringLiteral("P1")));
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'yz'"));
        EXPECT_EQ(snapshot(), before);
    };
    undoRefused();
    db().execute(QStringLiteral("DELETE FROM xsfx"));
    db().execute(QStringLiteral("DELETE FROM xszwc"));
    undoRefused();
}

// A return with an exchange line walked through commit, a modify-save that moves it to
// another warehouse (its goods and the exchange item's sale move, the line keeps the
// stock-in data of the row the item now comes from), a modify-save that removes it, and
// the delete: every statement runs on the engine the program links.
TEST_F(SalesReturnStepsTest, ExchangeReturnMovedRemovedAndDeleted)
{
    masters();
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
    const QString sale = number(QStringLiteral("1"));
    commitSale(sale, [&] { addLine(QStringLiteral("P1"), QStringLiteral("3"), "15"); });
    const qlonglong out =
        stockRow(QStringLiteral("E1"), QStringLiteral("配件"), QStringLiteral("一号库"), 5, 250);
    stockRow(QStringLiteral("E1"), QStringLiteral("配件"), QStringLiteral("二号库"), 5, 300);
    const qlonglong books = booksAtCost();

    const QString dh = returnNumber(QStringLiteral("1"));
    returnLine(dh, sale, QStringLiteral("P1"), 2, out, 1, 80);
    const qint64 id = commitReturn(dh);
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'E1' AND ck = '一号库'")),
              (QVariantList{4.0, units(200)}));
    EXPECT_EQ(booksAtCost(), books);

    modifySave(id, header(dh, QStringLiteral("二号库")));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'E1' AND ck = '一号库'")),
              (QVariantList{5.0, units(250)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'E1' AND ck = '二号库'")),
              (QVariantList{4.0, units(240)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'P1' AND ck = '二号库'")),
              (QVariantList{2.0, units(20)}));
    EXPECT_EQ(row(QStringLiteral("SELECT ck, ydj, lr FROM xsfx WHERE ch = 'E1'")),
              (QVariantList{"二号库", units(60), units(20)}));
    EXPECT_EQ(row(QStringLiteral("SELECT ykcdj, ck FROM xstkc, xtfx USING (dh)")),
              (QVariantList{units(60), "二号库"}));
    EXPECT_EQ(booksAtCost(), books);

    removeReturnLines(id, dh, QStringLiteral("P1"));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'E1' AND ck = '二号库'")),
              (QVariantList{5.0, units(300)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM xsfx WHERE ch = 'P1'")),
              (QVariantList{3.0, units(45)}));
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'E1'")), 0);
    EXPECT_EQ(booksAtCost(), books);

    DocumentDelete(kind()).deleteDocument(db(), id);
    EXPECT_EQ(count(QStringLiteral("xstkz")), 0);
    EXPECT_EQ(booksAtCost(), books);
}

// The sale-side steps the tests below take through the sales protocol.
class SaleAfterReturnTest : public SalesReturnStepsTest
{
protected:
    qint64 saleId(const QString& sale)
    {
        return scalar(QStringLiteral("SELECT id FROM xszwz WHERE dh = ?"), {sale}).toLongLong();
    }

    void modifySale(const QString& sale, const DocumentHeader& edited)
    {
        SalesSteps steps;
        ModifySaveDocument(db(), Kind(DocKind::Sales), steps, saleId(sale), edited);
    }

    void removeSaleLines(const QString& sale, const QString& code)
    {
        db().execute(QStringLiteral("UPDATE xszwc SET bj = 'ds' WHERE dh = ? AND ch = ?"),
                     {sale, code});
        modifySale(sale, {});
    }

    qint64 returnId(const QString& dh)
    {
        return scalar(QStringLiteral("SELECT id FROM xstkz WHERE dh = ?"), {dh}).toLongLong();
    }

    QVariantList serial(const QString& code)
    {
        return row(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {code});
    }

    // A stock row of 10 pieces worth 10 each in 一号库 and a sale of `quantity` of them at
    // 15, under a number of its own; returns the sale's number.
    QString saleOfTen(const QString& code, const QString& quantity)
    {
        stockRow(code, QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
        const QString sale = number(nextSuffix());
        commitSale(sale, [&] { addLine(code, quantity, "15"); });
        return sale;
    }

    QString nextSuffix() { return QString::number(++m_numbers); }

private:
    int m_numbers = 0;
};

// A sale of 2 at 15 (goods worth 10 each) returned at 20, in one return or in two, the
// returns' lines then removed in either order: the sale's history row comes back at the
// sale's own amount and profit, never at the refund, and each undo in turn gives back
// the row as it stood before.
TEST_F(SaleAfterReturnTest, ReturnsUndoneGiveTheSaleItsOwnAmountAndProfit)
{
    struct Case {
        const char* code;
        std::vector<double> returns;
        std::vector<int> undoOrder;
    };
    const Case cases[] = {
        {"PA", {2}, {0}},
        {"PB", {1, 1}, {1, 0}},
        {"PC", {1, 1}, {0, 1}},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const QString sale = saleOfTen(code, QStringLiteral("2"));
        const QString sold = QStringLiteral("SELECT sl, je, lr FROM xsfx WHERE dh = ? AND ch = ?");
        const QVariantList whole = row(sold, {sale, code});
        ASSERT_EQ(whole, (QVariantList{2.0, units(30), units(10)}));
        const qlonglong books = booksAtCost();

        std::vector<std::pair<QString, qint64>> returns;
        std::vector<QVariantList> before;
        for (const double quantity : c.returns) {
            before.push_back(row(sold, {sale, code}));
            const QString dh = returnNumber(nextSuffix());
            const qlonglong picked =
                scalar(QStringLiteral("SELECT id FROM xsfx WHERE dh = ? AND ch = ?"), {sale, code})
                    .toLongLong();
            returnLineFrom(dh, picked, quantity, std::pair{Money::fromDouble(20), 100.0});
            returns.emplace_back(dh, commitReturn(dh));
        }
        ASSERT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = ?"), {code}), 0);
        int standing = int(returns.size());
        for (const int undo : c.undoOrder) {
            removeReturnLines(returns[std::size_t(undo)].second, returns[std::size_t(undo)].first,
                              code);
            EXPECT_EQ(booksAtCost(), books);
            // Undone last first, the row is the one that stood before that return.
            if (undo == --standing) {
                EXPECT_EQ(row(sold, {sale, code}), before[std::size_t(undo)]);
            }
        }
        EXPECT_EQ(row(sold, {sale, code}), whole);
        EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = ?"), {code}),
                  (QVariantList{8.0, units(80)}));
    }
}

// A sale's customer or warehouse changed while a return holds its line (part of it or
// all of it returned): refused before anything is written, naming the code and the
// return to undo first; once the return is undone the same change goes through.
TEST_F(SaleAfterReturnTest, CustomerOrWarehouseChangeRefusedWhileAReturnHoldsTheSale)
{
    struct Case {
        const char* code;
        double returned;
        const char* customer;
        const char* warehouse;
        bool inEditor = false; // saved through the sales editor
    };
    const Case cases[] = {
        {"PA", 2, "乙", "一号库", true},
        {"PB", 2, "甲", "二号库"},
        {"PC", 5, "乙", "一号库"},
        {"PD", 5, "乙", "二号库"},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const QString customer = QString::fromUtf8(c.customer);
        const QString warehouse = QString::fromUtf8(c.warehouse);
        stockRow(code, QStringLiteral("配件"), QStringLiteral("二号库"), 10, 100);
        const QString sale = saleOfTen(code, QStringLiteral("5"));
        const QString dh = returnNumber(nextSuffix());
        returnLine(dh, sale, code, c.returned);
        const qint64 id = commitReturn(dh);

        DocumentHeader change;
        change.values = {{QStringLiteral("kh"), customer}, {QStringLiteral("ck"), warehouse}};
        const QStringList before = snapshot();
        const QString refused = SaleChangeHeldText({code, dh}, customer != QStringLiteral("甲"),
                                                   warehouse != QStringLiteral("一号库"));
        if (c.inEditor) {
            inStoredSale(sale, [&] {
                ASSERT_TRUE(Operator::click(Ftjxsz->Edit10));
                ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox1, customer));
                ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn4));
                EXPECT_EQ(lastText(), refused);
            });
        } else {
            EXPECT_EQ(refusal([&] { modifySale(sale, change); }), refused);
        }
        EXPECT_EQ(snapshot(), before);

        removeReturnLines(id, dh, code);
        modifySale(sale, change);
        EXPECT_EQ(row(QStringLiteral("SELECT sl, ghs, ck FROM xsfx WHERE dh = ?"), {sale}),
                  (QVariantList{5.0, customer, warehouse}));
        EXPECT_EQ(row(QStringLiteral("SELECT sum(sl) FROM kcfx WHERE ch = ?"), {code}),
                  (QVariantList{15.0}));
    }
}

// A handset's serial row tells the last event that still stands: sold, returned, sold
// again, the second sale's line removed and then the return's (the return moved to
// another warehouse in between for the second handset).
TEST_F(SaleAfterReturnTest, SerialRowTellsTheLastEventStanding)
{
    masters();
    handsetInStock(QStringLiteral("H1"), 2500);
    handsetInStock(QStringLiteral("H2"), 2500);
    const QString first = number(QStringLiteral("1"));
    commitSale(first, [&] {
        addLine(QStringLiteral("H1"));
        addLine(QStringLiteral("H2"));
    });
    const QString back = returnNumber(QStringLiteral("1"));
    returnLine(back, first, QStringLiteral("H1"), 1);
    returnLine(back, first, QStringLiteral("H2"), 1);
    const qint64 backId = commitReturn(back);
    const QString second = number(QStringLiteral("2"));
    commitSale(second, [&] { addLine(QStringLiteral("H1")); });

    struct Step {
        const char* what;
        std::function<void()> action;
        QString code;
        QVariantList serial;
    };
    const Step steps[] = {
        {"second sale's line removed",
         [&] { removeSaleLines(second, QStringLiteral("H1")); },
         QStringLiteral("H1"),
         {QStringLiteral("销售退回(一号库)"), back}},
        {"return moved",
         [&] { modifySave(backId, header(back, QStringLiteral("二号库"))); },
         QStringLiteral("H2"),
         {QStringLiteral("销售退回(二号库)"), back}},
        {"return's lines removed",
         [&] {
             db().execute(QStringLiteral("UPDATE xstkc SET bj = 'ds' WHERE dh = ?"), {back});
             modifySave(backId, header(back, QStringLiteral("二号库")));
         },
         QStringLiteral("H1"),
         {QStringLiteral("销售出库(一号库)"), first}},
        {"", {}, QStringLiteral("H2"), {QStringLiteral("销售出库(一号库)"), first}},
        {"first sale's line removed",
         [&] { removeSaleLines(first, QStringLiteral("H2")); },
         QStringLiteral("H2"),
         {QStringLiteral("采购入库(一号库)"), "CGRK20240501-1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action) {
            step.action();
        }
        EXPECT_EQ(serial(step.code), step.serial) << step.code.toStdString();
    }
    EXPECT_EQ(row(QStringLiteral("SELECT ck FROM kcfx WHERE ch = 'H2'")), (QVariantList{"一号库"}));
}

// A return deleted through the delete form holds its sale no more: the sale can then be
// deleted (its returned goods stay in stock, as the delete left them) or its line removed,
// which puts back exactly what the sale's history row still holds. Returned whole, the
// line has no row left, which data clearing would leave too: its removal is refused.
TEST_F(SaleAfterReturnTest, DeletedReturnHoldsTheSaleNoMore)
{
    struct Case {
        const char* code;
        double returned;
        bool deleteSale;
        double inStock; // at the end, of the 10 there were
        bool refused = false;
    };
    const Case cases[] = {
        {"PA", 2, true, 7},
        {"PB", 2, false, 10},
        {"PC", 5, true, 10},
        {"PD", 5, false, 10, true},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const QString sale = saleOfTen(code, QStringLiteral("5"));
        const QString dh = returnNumber(nextSuffix());
        returnLine(dh, sale, code, c.returned);
        DocumentDelete(kind()).deleteDocument(db(), commitReturn(dh));

        if (c.deleteSale) {
            DocumentDelete(Kind(DocKind::Sales)).deleteDocument(db(), saleId(sale));
            EXPECT_EQ(count(QStringLiteral("xszwz"), QStringLiteral("dh = ?"), {sale}), 0);
        } else if (c.refused) {
            EXPECT_EQ(refusal([&] { removeSaleLines(sale, code); }),
                      SaleHistoryGoneText(code, sale, HistoryGoneAt::SaleLine));
        } else {
            removeSaleLines(sale, code);
            EXPECT_EQ(count(QStringLiteral("xszwc"), QStringLiteral("dh = ?"), {sale}), 0);
        }
        EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("dh = ?"), {sale}), 0);
        EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = ?"), {code}),
                  (QVariantList{c.inStock, units(c.inStock * 10)}));
    }
}

// Data clearing with 销售分析 ticked empties the sales history. A sale line removed or
// moved then puts back what the sale still holds where something tells it (a handset's
// serial row still naming the sale), and is refused, nothing written, in words that say
// the history is gone where nothing does: never a success that moves nothing.
TEST_F(SaleAfterReturnTest, SaleLineUndoneOrMovedAfterItsHistoryWasCleared)
{
    enum class Change { Remove, Warehouse, Customer };
    struct Case {
        const char* what;
        std::vector<const char*> codes; // "SN…" handsets worth 2500, accessories 2 of 10
        QSet<int> cleared;              // the clearing's boxes: 15 销售分析, 22 串号跟踪
        Change change;
        QString refusal; // the code whose history is gone; "short:" + code: the new warehouse
        double stockGain = 0;
    };
    const Case cases[] = {
        {"handset removed", {"SN1"}, {15}, Change::Remove, {}, 2500},
        {"accessory removed", {"PA"}, {15}, Change::Remove, QStringLiteral("PA")},
        {"both removed", {"PB", "SN2"}, {15}, Change::Remove, QStringLiteral("PB")},
        {"handset without serial rows", {"SN3"}, {15, 22}, Change::Remove, QStringLiteral("SN3")},
        {"accessory moved", {"PC"}, {15}, Change::Warehouse, QStringLiteral("PC")},
        {"handset moved", {"SN4"}, {15}, Change::Warehouse, QStringLiteral("short:SN4")},
        {"customer changed", {"PD"}, {15}, Change::Customer, {}},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sale = number(nextSuffix());
        for (const char* code : c.codes) {
            const QString ch = QLatin1String(code);
            if (ch.startsWith(u"SN")) {
                handsetInStock(ch, 2500);
            } else {
                stockRow(ch, QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
            }
        }
        commitSale(sale, [&] {
            for (const char* code : c.codes) {
                const QString ch = QLatin1String(code);
                ch.startsWith(u"SN") ? addLine(ch) : addLine(ch, QStringLiteral("2"), "15");
            }
        });
        ClearData(*DM1, c.cleared);
        const qlonglong stock = scalar(QStringLiteral("SELECT sum(je) FROM kcfx")).toLongLong();
        const QStringList before = snapshot();

        DocumentHeader edited;
        if (c.change == Change::Warehouse) {
            edited.values = {{QStringLiteral("ck"), QStringLiteral("二号库")}};
        } else if (c.change == Change::Customer) {
            edited.values = {{QStringLiteral("kh"), QStringLiteral("乙")}};
        } else {
            db().execute(QStringLiteral("UPDATE xszwc SET bj = 'ds' WHERE dh = ?"), {sale});
        }
        const QString refused = refusal([&] { modifySale(sale, edited); });
        if (c.refusal.startsWith(u"short:")) {
            EXPECT_EQ(refused, SalesShortStockText(c.refusal.mid(6)));
        } else if (!c.refusal.isEmpty()) {
            EXPECT_EQ(refused, SaleHistoryGoneText(c.refusal, sale, HistoryGoneAt::SaleLine));
        } else {
            EXPECT_EQ(refused, QString());
            EXPECT_EQ(scalar(QStringLiteral("SELECT sum(je) FROM kcfx")).toLongLong(),
                      stock + units(c.stockGain).toLongLong());
            if (c.stockGain != 0) {
                // The handset put back stands where it came from, its serial row telling
                // the arrival.
                const QString ch = QLatin1String(c.codes.front());
                EXPECT_EQ(row(QStringLiteral("SELECT sl, ck FROM kcfx WHERE ch = ?"), {ch}),
                          (QVariantList{1.0, "一号库"}));
                EXPECT_EQ(serial(ch),
                          (QVariantList{QStringLiteral("采购入库(一号库)"), "CGRK20240501-1"}));
            }
            continue;
        }
        db().execute(QStringLiteral("UPDATE xszwc SET bj = 'yz' WHERE dh = ?"), {sale});
        EXPECT_EQ(snapshot(), before);
    }
}

// A return against a sale whose history was cleared: its commit would take from, and its
// undo make again, a row that held what no line tells, and both are refused in words that
// say so. Where the standing returns took the row whole (nothing was left to clear) the
// undo makes it again as before; an exchange item given out goes back while its serial
// row tells it, and is refused like a sale line where nothing does.
TEST_F(SaleAfterReturnTest, ReturnAgainstASaleWhoseHistoryWasCleared)
{
    struct Case {
        const char* code; // "H…" a handset worth 2500, else an accessory, 5 of 10 sold at 15
        double returned;
        const char* exchange; // the item given out: "H…" a handset worth 2600, else 2 accessories
        bool committed;       // the return committed before the clearing, undone after it
        HistoryGoneAt refused;
        bool goesThrough = false;
    };
    const Case cases[] = {
        {"PA", 2, nullptr, true, HistoryGoneAt::ReturnUndo},
        {"PB", 2, nullptr, false, HistoryGoneAt::ReturnCommit},
        {"PC", 5, nullptr, true, {}, true},
        {"H1", 1, "H2", true, {}, true},
        {"H3", 1, "PE", true, HistoryGoneAt::SaleLine},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const bool handset = code.startsWith(u'H');
        const QString sale = number(nextSuffix());
        if (handset) {
            handsetInStock(code, 2500);
            commitSale(sale, [&] { addLine(code); });
        } else {
            stockRow(code, QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
            commitSale(sale, [&] { addLine(code, QStringLiteral("5"), "15"); });
        }
        const QString item = c.exchange ? QLatin1String(c.exchange) : QString();
        qlonglong itemRow = 0;
        if (item.startsWith(u'H')) {
            itemRow = stockRow(item, QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2600);
            serialRow(item, QStringLiteral("一号库"));
        } else if (!item.isEmpty()) {
            itemRow = stockRow(item, QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
        }
        const QString dh = returnNumber(nextSuffix());
        returnLine(dh, sale, code, c.returned, itemRow, item.startsWith(u'H') ? 1 : 2, 15);
        const qint64 id = c.committed ? commitReturn(dh) : 0;
        ClearData(*DM1, {15});
        const QStringList before = snapshot();

        const QString refused = refusal(
            [&] { c.committed ? removeReturnLines(id, dh, code) : void(commitReturn(dh)); });
        if (c.goesThrough) {
            EXPECT_EQ(refused, QString());
            if (!handset) {
                // The whole return's undo makes its row again.
                EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM xsfx WHERE ch = ?"), {code}),
                          (QVariantList{c.returned, units(c.returned * 15)}));
                continue;
            }
            // The handset returned leaves stock; the one given out comes back to its arrival.
            EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = ?"), {code}), 0);
            EXPECT_EQ(row(QStringLiteral("SELECT sl, je, ck FROM kcfx WHERE ch = ?"), {item}),
                      (QVariantList{1.0, units(2600), "一号库"}));
            EXPECT_EQ(serial(item),
                      (QVariantList{QStringLiteral("采购入库(一号库)"), "CGRK20240501-1"}));
            continue;
        }
        const QString of = c.refused == HistoryGoneAt::SaleLine ? item : code;
        EXPECT_EQ(refused, SaleHistoryGoneText(of, of == item ? dh : sale, c.refused));
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'yz' WHERE dh = ? AND bj = 'ds'"), {dh});
        EXPECT_EQ(snapshot(), before);
    }
}

// A merged row whose value is a unit off its pair (3 pieces worth 10.0003 at 3.3334
// each): the return that takes a sale row whole puts back the row's own cost, so the
// books at cost hold through every return and undo; undone, the sale's row and its line
// agree on amount and profit even when a later sale left the row's remainder behind.
TEST_F(SaleAfterReturnTest, WholeReturnPutsBackWhatTheSaleRowCost)
{
    struct Case {
        const char* code;
        const char* sold;
        std::vector<double> returns;
        const char* laterSale; // between the returns and their undo
    };
    const Case cases[] = {
        {"PA", "3", {3}, nullptr},
        {"PB", "3", {1, 2}, nullptr},
        {"PC", "1", {1}, "2"},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        stockRow(code, QStringLiteral("配件"), QStringLiteral("一号库"), 3, 10.0003);
        const QString sale = number(nextSuffix());
        commitSale(sale, [&] { addLine(code, QLatin1String(c.sold), "15"); });
        const qlonglong books = booksAtCost();
        std::vector<std::pair<QString, qint64>> returns;
        for (const double quantity : c.returns) {
            const QString dh = returnNumber(nextSuffix());
            returnLine(dh, sale, code, quantity);
            returns.emplace_back(dh, commitReturn(dh));
            EXPECT_EQ(booksAtCost(), books);
        }
        if (c.laterSale) {
            commitSale(number(nextSuffix()),
                       [&] { addLine(code, QLatin1String(c.laterSale), "15"); });
        }
        const qlonglong later = booksAtCost();
        for (auto r = returns.rbegin(); r != returns.rend(); ++r) {
            removeReturnLines(r->second, r->first, code);
            EXPECT_EQ(booksAtCost(), later);
        }
        EXPECT_EQ(row(QStringLiteral("SELECT sl, je, lr FROM xsfx WHERE dh = ?"), {sale}),
                  row(QStringLiteral("SELECT sl, je, lr FROM xszwc WHERE dh = ?"), {sale}));
    }
}

// A returned handset sold again and returned by a later return (standing, or deleted
// since): the first return's undo or move is refused before anything is written, naming
// the newest event that stands.
TEST_F(SaleAfterReturnTest, ReturnUnderALaterEventOfItsHandsetIsRefused)
{
    struct Case {
        const char* code;
        bool laterDeleted;
        bool move; // else the lines removed
    };
    const Case cases[] = {
        {"H1", false, false},
        {"H2", true, false},
        {"H3", true, true},
    };
    masters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        handsetInStock(code, 2500);
        const QString first = number(nextSuffix());
        commitSale(first, [&] { addLine(code); });
        const QString back = returnNumber(nextSuffix());
        returnLine(back, first, code, 1);
        const qint64 backId = commitReturn(back);
        const QString second = number(nextSuffix());
        commitSale(second, [&] { addLine(code); });
        const QString again = returnNumber(nextSuffix());
        returnLine(again, second, code, 1);
        const qint64 againId = commitReturn(again);
        if (c.laterDeleted) {
            DocumentDelete(kind()).deleteDocument(db(), againId);
        }

        // A deleted return stands no more: the sale it returned is what to undo first.
        const QStringList before = snapshot();
        const SerialStanding standing =
            c.laterDeleted ? SerialStanding{second, QStringLiteral("销售出库(一号库)")}
                           : SerialStanding{again, QStringLiteral("销售退回(一号库)")};
        EXPECT_EQ(refusal([&] {
                      if (c.move) {
                          modifySave(backId, header(back, QStringLiteral("二号库")));
                      } else {
                          removeReturnLines(backId, back, code);
                      }
                  }),
                  LaterSerialEventText(code, standing));
        EXPECT_EQ(snapshot(), before);
    }
}

// A return with exchange goods moved to a warehouse that holds fewer of the item given out
// than it gave (none, or one of two): refused in words that name the exchange, before
// anything is written.
TEST_F(SalesReturnStepsTest, ExchangeMovedWhereTheItemIsShortIsRefused)
{
    struct Case {
        const char* code;
        double there; // pieces of the item in 二号库
    };
    const Case cases[] = {{"E2", 0}, {"E3", 1}};
    masters();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        const QString sold = QStringLiteral("S") + code;
        stockRow(sold, QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
        const QString sale = number(QString::number(++n));
        commitSale(sale, [&] { addLine(sold, QStringLiteral("3"), "15"); });
        const qlonglong out =
            stockRow(code, QStringLiteral("配件"), QStringLiteral("一号库"), 5, 250);
        if (c.there > 0) {
            stockRow(code, QStringLiteral("配件"), QStringLiteral("二号库"), c.there, 60);
        }
        const QString dh = returnNumber(QString::number(n));
        returnLine(dh, sale, sold, 2, out, 2, 80);
        const qint64 id = commitReturn(dh);

        const QStringList before = snapshot();
        EXPECT_EQ(refusal([&] { modifySave(id, header(dh, QStringLiteral("二号库"))); }),
                  ExchangeShortStockText(code));
        EXPECT_EQ(snapshot(), before);
    }
}
