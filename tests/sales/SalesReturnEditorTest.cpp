#include "SalesEditorKit.h"

#include "documents/DocumentProtocol.h"
#include "sales/SalesSteps.h"
#include "sales/Unithhmx22.h"
#include "sales/Unitthmx2.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unittjxst1.h"
#include "sales/Unitllxst1.h"
#include "sales/Unitxstk1.h"
#include "sales/Unitxsmx1.h"
#include "sales/Unitxtmx1.h"

#include "core/AmountInCapitals.h"
#include "core/OperatorFields.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "report/ReportHost.h"
#include "report/ReportPages.h"

#include <QtCore/QDate>
#include <QtWidgets/QGroupBox>

namespace
{

// Sales returns through their forms: the editor, its line form and the two pickers,
// over sales committed through the sales editor to customer 甲 from 一号库: handset H1
// (stock-in 2500, sold at 3000) and the accessories P1 (3 sold at 150) and P2 (2 at 150).
// H2, a dearer handset of another supplier, is in stock for an exchange.
class SalesReturnEditor : public SalesEditorTest
{
protected:
    void SetUp() override
    {
        SalesEditorTest::SetUp();
        FillOperatorFields(administrator());
        masters();
        stockRow(QStringLiteral("H1"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2500);
        serialRow(QStringLiteral("H1"), QStringLiteral("一号库"));
        stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
        stockRow(QStringLiteral("P2"), QStringLiteral("配件"), QStringLiteral("一号库"), 10, 100);
        commitSale(number(QStringLiteral("1")), [&] {
            addLine(QStringLiteral("H1"));
            addLine(QStringLiteral("P1"), QStringLiteral("3"));
            addLine(QStringLiteral("P2"), QStringLiteral("2"));
        });
        stockRow(QStringLiteral("H2"), QStringLiteral("手机"), QStringLiteral("一号库"), 1, 2600,
                 100, QStringLiteral("赛格"));
        serialRow(QStringLiteral("H2"), QStringLiteral("一号库"));
        dialogs().clearMessages();
    }

    static QString returnNumber(const QString& suffix)
    {
        return DocumentNumber::Prefill(QStringLiteral("XSTK"), QDate::currentDate()) + suffix;
    }

    void inNewReturn(const std::function<void()>& steps)
    {
        next(steps);
        Ftjxst->OpenForNew();
    }
    void inStoredReturn(const QString& dh, const std::function<void()>& steps)
    {
        DM1->AQxstz->reopenWith(QStringLiteral("SELECT * FROM xstkz WHERE dh = ?"), {dh});
        next(steps);
        Ftjxst->OpenForModify();
    }
    void fillReturnHeader(const QString& dh)
    {
        ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox1, QStringLiteral("甲")));
        ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::choose(Ftjxst->DBLookupComboBox3, QStringLiteral("张三")));
        ASSERT_TRUE(Operator::type(Ftjxst->Edit1, dh));
    }

    static int rowOf(const Dataset& rows, const char* column, const QString& value)
    {
        const int field = rows.fieldIndex(QLatin1String(column));
        for (int row = 0; row < rows.recordCount(); ++row) {
            if (rows.text(row, field) == value) {
                return row;
            }
        }
        return -1;
    }

    // Inside the line form: the sold row of `code` picked (and its quantity typed), for
    // an exchange the stock row of `exchange` picked at `exchangePrice`.
    void pickLine(const QString& code, const QString& quantity = {}, const QString& exchange = {},
                  const QString& exchangePrice = {})
    {
        if (!exchange.isEmpty()) {
            ASSERT_TRUE(Operator::choose(Fxtmx1->ComboBox1, QStringLiteral("退换货")));
        }
        next([&] {
            ASSERT_TRUE(
                Operator::doubleClickRow(Fthmx2->DBGrid1, rowOf(*DM1->AQxsfx1, "ch", code)));
        });
        ASSERT_TRUE(Operator::click(Fxtmx1->Edit1));
        ASSERT_EQ(Fxtmx1->Edit1->text(), code);
        if (!quantity.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fxtmx1->Edit3, quantity));
        }
        if (!exchange.isEmpty()) {
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(Fhhmx22->DBGrid1,
                                                     rowOf(*DM1->AQkcfx1, "ch", exchange)));
            });
            ASSERT_TRUE(Operator::click(Fxtmx1->Edit13));
            ASSERT_EQ(Fxtmx1->Edit13->text(), exchange);
            if (!exchangePrice.isEmpty()) {
                ASSERT_TRUE(Operator::type(Fxtmx1->Edit23, exchangePrice));
            }
        }
    }
    // One opening of the line form from 增加明细 that adds the line.
    void addReturnLine(const QString& code, const QString& quantity = {},
                       const QString& exchange = {}, const QString& exchangePrice = {})
    {
        next([&] {
            pickLine(code, quantity, exchange, exchangePrice);
            ASSERT_TRUE(Operator::click(Fxtmx1->BitBtn1));
            ASSERT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
    }
    void commitReturn(const QString& dh, const std::function<void()>& lines)
    {
        inNewReturn([&] {
            fillReturnHeader(dh);
            lines();
            ASSERT_TRUE(Operator::click(Ftjxst->BitBtn2));
            ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
        });
    }
};

// A return only and an exchange for a dearer phone, each committed through the editor:
// the operator from the hidden field is stored, the exchange's negative difference is
// the total, and the print reads "负" before its capitals.
TEST_F(SalesReturnEditor, ReturnOnlyAndExchangeForADearerPhone)
{
    EXPECT_EQ(Ftjxst->Edit16->text(), administrator());
    const QString first = returnNumber(QStringLiteral("1"));
    commitReturn(first, [&] {
        EXPECT_EQ(Ftjxst->Edit8->text(), administrator());
        addReturnLine(QStringLiteral("P1"), QStringLiteral("2"));
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("300"));
        EXPECT_EQ(Ftjxst->Edit6->text(), QStringLiteral("300"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT hjje, ygtk, ybsk, qk, zd, kh, ck, sh FROM xstkz "
                                 "WHERE dh = ?"),
                  {first}),
              (QVariantList{units(300), units(300), units(300), units(0), administrator(), "甲",
                            "一号库", "张三"}));
    EXPECT_EQ(
        row(QStringLiteral("SELECT thbz, ch2, thcj, bj, yxsdh, tcghs FROM xstkc WHERE dh = ?"),
            {first}),
        (QVariantList{"仅退货", "", units(300), "yz", number(QStringLiteral("1")), "华强"}));

    const QString second = returnNumber(QStringLiteral("2"));
    commitReturn(second, [&] {
        addReturnLine(QStringLiteral("H1"), {}, QStringLiteral("H2"), QStringLiteral("3300"));
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("-300"));
        reports().previews.clear();
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn3));
        ASSERT_EQ(reports().previews.size(), 1u);
        const QString page = reports().lastPreview().page(1).lines().join(u'\n');
        EXPECT_TRUE(page.contains(QStringLiteral("负") + AmountInCapitals(300.0)))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("H1 N95 3000 H2 N95 3300"))) << page.toStdString();
    });
    EXPECT_EQ(row(QStringLiteral("SELECT hjje, ygtk, yjtk, zd FROM xstkz WHERE dh = ?"), {second}),
              (QVariantList{units(-300), units(-300), units(-300), administrator()}));
    EXPECT_EQ(
        row(QStringLiteral("SELECT thbz, ch2, sl2, je2, thcj, ykcghs FROM xstkc WHERE dh = ?"),
            {second}),
        (QVariantList{"退换货", "H2", 1, units(3300), units(-300), "赛格"}));
    EXPECT_EQ(row(QStringLiteral("SELECT dh, ghs, je FROM xsfx WHERE ch = 'H2'")),
              (QVariantList{second, "甲", units(3300)}));
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1'")), 1);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H2'")), 0);
}

// The browse form prints a stored return as its editor printed it before the commit:
// the same header, refund amounts and tax line, read back through the kind's columns.
TEST_F(SalesReturnEditor, BrowsePrintsWhatTheEditorPrinted)
{
    const QString dh = returnNumber(QStringLiteral("5"));
    QStringList fromEditor;
    commitReturn(dh, [&] {
        addReturnLine(QStringLiteral("P1"), QStringLiteral("2"));
        ASSERT_TRUE(Operator::tick(Ftjxst->CheckBox1));
        ASSERT_TRUE(Operator::choose(Ftjxst->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjxst->Edit6, QStringLiteral("100")));
        reports().previews.clear();
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn3));
        ASSERT_EQ(reports().previews.size(), 1u);
        fromEditor = reports().lastPreview().page(1).lines();
    });
    DM1->AQxstz->reopenWith(QStringLiteral("SELECT * FROM xstkz"));
    next([&] {
        next([&] { ASSERT_TRUE(Operator::click(Fllxst1->BitBtn5)); });
        ASSERT_TRUE(Operator::click(Fxstk1->BitBtn8));
    });
    ShowModal(*Fxstk1);
    ASSERT_EQ(reports().previews.size(), 2u);
    EXPECT_EQ(reports().lastPreview().page(1).lines().join(u'\n').toStdString(),
              withStoredDates(fromEditor).toStdString());
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// 进价 shows the purchase price only to an operator whose rights row grants it: with
// no row (another operator, or the rights table emptied) it is refused as a denied
// flag is, in the sales line form and for the sales return's exchange item alike.
TEST_F(SalesReturnEditor, PurchasePriceNeedsTheOperatorsRow)
{
    struct Form {
        const char* what;
        std::function<void(const std::function<void()>&)> priceChosen;
        std::function<QString()> price;
    };
    const std::vector<Form> forms{
        {"sales line",
         [&](const std::function<void()>& check) {
             inNewSale([&] {
                 fillHeader(number(QStringLiteral("2")));
                 next([&] {
                     ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, QStringLiteral("P2")));
                     ASSERT_TRUE(Operator::choose(Fxsmx1->ComboBox1, QStringLiteral("进价")));
                     check();
                 });
                 ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
             });
         },
         [] { return Fxsmx1->Edit4->text(); }},
        {"return exchange",
         [&](const std::function<void()>& check) {
             inNewReturn([&] {
                 fillReturnHeader(returnNumber(QStringLiteral("1")));
                 next([&] {
                     pickLine(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P2"));
                     ASSERT_TRUE(Operator::choose(Fxtmx1->ComboBox2, QStringLiteral("进价")));
                     check();
                 });
                 ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
             });
         },
         [] { return Fxtmx1->Edit23->text(); }},
    };
    struct Case {
        const char* what;
        QString operatorName;
        bool emptied;
        bool shown;
    };
    const std::vector<Case> cases{
        {"administrator granted", administrator(), false, true},
        {"operator without a row", QStringLiteral("店员"), false, false},
        {"rights table emptied", administrator(), true, false},
    };
    for (const Case& c : cases) {
        if (c.emptied) {
            db().execute(QStringLiteral("DELETE FROM yhsz6"));
            reopenAll();
        }
        FillOperatorFields(c.operatorName);
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(c.what) + " / " + form.what);
            dialogs().clearMessages();
            form.priceChosen([&] {
                if (c.shown) {
                    EXPECT_TRUE(dialogs().messages().empty()) << lastText().toStdString();
                    EXPECT_EQ(form.price(), QStringLiteral("80"));
                } else {
                    EXPECT_EQ(lastText(), QStringLiteral("对不起，你无权限查看采购价格！"));
                    EXPECT_EQ(form.price(), QStringLiteral("0.00"));
                }
            });
        }
    }
}

// The editor's refusals: an empty document can be neither invoiced nor printed, and
// the refund typed as text that is not an amount is refused before anything is written.
TEST_F(SalesReturnEditor, EditorRefusals)
{
    struct Case {
        const char* what;
        std::function<void()> press;
        const char16_t* text;
    };
    const std::vector<Case> empties{
        {"invoice", [] { (void)Operator::tick(Ftjxst->CheckBox1); }, u"退换明细不可为空，请输入！"},
        {"print", [] { EXPECT_TRUE(Operator::click(Ftjxst->BitBtn3)); },
         u"退换明细不可为空，请输入！"},
        {"ticket", [] { EXPECT_TRUE(Operator::click(Ftjxst->BitBtn10)); },
         u"销售退换明细不可为空，请输入！"},
    };
    const QString dh = returnNumber(QStringLiteral("1"));
    inNewReturn([&] {
        fillReturnHeader(dh);
        for (const Case& c : empties) {
            SCOPED_TRACE(c.what);
            c.press();
            EXPECT_EQ(lastText(), QString::fromUtf16(c.text));
        }
        EXPECT_FALSE(Ftjxst->CheckBox1->isChecked());
        EXPECT_TRUE(Ftjxst->GroupBox2->isHidden());

        // Committing an empty document opens the line form after the refusal.
        next([] {});
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn2));
        EXPECT_EQ(dialogs().shownForms().last(), QStringLiteral("TFxtmx1"));
        EXPECT_TRUE(
            dialogs().messageTexts().contains(QStringLiteral("销售退换明细不可为空，请输入！")));

        addReturnLine(QStringLiteral("P1"), QStringLiteral("1"));
        ASSERT_TRUE(Operator::choose(Ftjxst->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjxst->Edit6, QStringLiteral("1O")));
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn2));
        EXPECT_TRUE(lastText().contains(QStringLiteral("本次退款"))) << lastText().toStdString();
        EXPECT_EQ(count(QStringLiteral("xstkz")), 0);
        EXPECT_EQ(count(QStringLiteral("xstkc"), QStringLiteral("bj = 'dz'")), 1);

        ASSERT_TRUE(Operator::type(Ftjxst->Edit6, QStringLiteral("10")));
        EXPECT_EQ(Ftjxst->Edit2->text(), QStringLiteral("140"));
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT tkfs, ybsk, yjtk, qk FROM xstkz")),
              (QVariantList{"欠款", units(10), units(10), units(140)}));
}

// The line form refuses more than the picked sale row holds, a picked row that has
// gone since, and an exchange item beyond its stock, each with its own text exactly
// (one line is entered, so no code is named); no line is written.
TEST_F(SalesReturnEditor, LineFormRefusals)
{
    struct Case {
        const char* what;
        QString code;
        QString quantity;
        QString exchangeQuantity;
        std::function<void()> beforeSubmit;
        const char16_t* text;
    };
    const std::vector<Case> cases{
        {"more than sold",
         QStringLiteral("P1"),
         QStringLiteral("4"),
         {},
         [] {},
         u"“退回数量”不可大于“销售量”，请重新输入！"},
        {"row gone",
         QStringLiteral("H1"),
         {},
         {},
         [this] { db().execute(QStringLiteral("DELETE FROM xsfx WHERE ch = 'H1'")); },
         u"“退回数量”不可大于“销售量”，请重新输入！"},
        {"exchange beyond stock", QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("9"),
         [] {}, u"“换出数量”不可大于“库存量”，请重新输入！"},
    };
    const QString dh = returnNumber(QStringLiteral("1"));
    inNewReturn([&] {
        fillReturnHeader(dh);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            next([&] {
                if (c.exchangeQuantity.isEmpty()) {
                    pickLine(c.code, c.quantity);
                } else {
                    pickLine(c.code, c.quantity, QStringLiteral("P2"));
                    ASSERT_TRUE(Operator::type(Fxtmx1->Edit17, c.exchangeQuantity));
                }
                c.beforeSubmit();
                ASSERT_TRUE(Operator::click(Fxtmx1->BitBtn1));
            });
            ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
            const auto& message = dialogs().messages().back();
            EXPECT_EQ(message.text, QString::fromUtf16(c.text));
            EXPECT_EQ(message.caption, QStringLiteral("提交警告"));
            EXPECT_EQ(count(QStringLiteral("xstkc")), 0);
        }
    });
}

// A committed return modify-saved: its exchange line removed and a line added. The
// exchanged handset is back in stock, the returned one has left again; the total follows.
TEST_F(SalesReturnEditor, ModifySaveAddsALineAndRemovesTheExchange)
{
    const QString dh = returnNumber(QStringLiteral("1"));
    commitReturn(dh, [&] {
        addReturnLine(QStringLiteral("P1"), QStringLiteral("1"));
        addReturnLine(QStringLiteral("H1"), {}, QStringLiteral("H2"), QStringLiteral("3300"));
    });
    inStoredReturn(dh, [&] {
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("-150"));
        Dataset& lines = *DM1->AQxstc;
        lines.setRecNo(rowOf(lines, "ch", QStringLiteral("H1")));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该退换明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn6));
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("150"));
        addReturnLine(QStringLiteral("P2"), QStringLiteral("2"));
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("450"));
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, bj FROM xstkc WHERE dh = ? ORDER BY ch"), {dh}),
              (std::vector<QVariantList>{{"P1", "yz"}, {"P2", "yz"}}));
    EXPECT_EQ(row(QStringLiteral("SELECT hjje, ygtk FROM xstkz WHERE dh = ?"), {dh}),
              (QVariantList{units(450), units(450)}));
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H2'")), 1);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'H1'")), 1);
    EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("ch = 'H2'")), 0);
}

// A line whose exchange goods a later return took back stays in the editor, the words
// naming that return: its undo would find no row to go back to.
TEST_F(SalesReturnEditor, ExchangeLineHeldByALaterReturnStays)
{
    const QString dh = returnNumber(QStringLiteral("1"));
    commitReturn(dh, [&] {
        addReturnLine(QStringLiteral("H1"), {}, QStringLiteral("H2"), QStringLiteral("3300"));
    });
    returnHolds(dh, QStringLiteral("H2"), 1);
    const QStringList before = snapshot();
    inStoredReturn(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn6));
        EXPECT_EQ(lastText(),
                  SalesLineReturnedText({QStringLiteral("H2"), QStringLiteral("XSTK20240601-1")}));
        EXPECT_EQ(count(QStringLiteral("xstkc"), QStringLiteral("bj = 'ds'")), 0);
    });
    EXPECT_EQ(snapshot(), before);
}

// The exchange item's test at entry: a whole quantity, held by its own stock row; in a
// modify the removed exchange line gives its quantity back first, as the save will.
TEST_F(SalesReturnEditor, ExchangeStockTestCreditsTheRemovedLine)
{
    const auto exchangeLine = [&](const QString& quantity, const QString& expected) {
        next([&] {
            pickLine(QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("P2"));
            ASSERT_TRUE(Operator::type(Fxtmx1->Edit17, quantity));
            ASSERT_TRUE(Operator::click(Fxtmx1->BitBtn1));
            EXPECT_EQ(lastText(), expected) << quantity.toStdString();
        });
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
    };
    const QString added = QStringLiteral("本次明细增加成功！");
    const QString dh = returnNumber(QStringLiteral("1"));
    commitReturn(dh, [&] {
        exchangeLine(QStringLiteral("1.5"),
                     QStringLiteral("换出商品“数量”必须为整数，请重新输入！"));
        exchangeLine(QStringLiteral("5"), added);
    });
    // 8 of P2 were in stock, 3 are left.
    inStoredReturn(dh, [&] {
        Dataset& lines = *DM1->AQxstc;
        lines.setRecNo(rowOf(lines, "ch", QStringLiteral("P1")));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该退换明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn6));
        exchangeLine(QStringLiteral("9"),
                     QStringLiteral("“换出数量”不可大于“库存量”，请重新输入！"));
        exchangeLine(QStringLiteral("8"), added);
        ASSERT_TRUE(Operator::click(Ftjxst->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch2, sl2, bj FROM xstkc WHERE dh = ?"), {dh}),
              (std::vector<QVariantList>{{"P2", 8, "yz"}}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(sum(sl), 0) FROM kcfx WHERE ch = 'P2'"))
                  .toDouble(),
              0.0);
}

// Opening a stored return shows its header exactly as stored, the invoice included:
// no money reaction and no empty-document check runs while the fields are filled.
TEST_F(SalesReturnEditor, LoadingShowsTheStoredHeader)
{
    const QString dh = returnNumber(QStringLiteral("1"));
    commitReturn(dh, [&] { addReturnLine(QStringLiteral("P1"), QStringLiteral("2")); });
    // Amounts no recompute would give: any reaction during the load shows.
    db().execute(QStringLiteral("UPDATE xstkz SET zk = 90, ygtk = ?, ybsk = ?, yjtk = ?, qk = ?, "
                                "tkfs = '欠款', sfkp = '是', shje = ?, shuil = 10"),
                 {units(28), units(7), units(9), units(19), units(3)});
    DM1->AQxstc->reopenWith(QStringLiteral("SELECT * FROM xstkc WHERE 0"));
    dialogs().clearMessages();
    inStoredReturn(dh, [&] {
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_EQ(Ftjxst->Edit4->text(), QStringLiteral("90"));
        EXPECT_EQ(Ftjxst->Edit7->text(), QStringLiteral("300"));
        EXPECT_EQ(Ftjxst->Edit5->text(), QStringLiteral("28"));
        EXPECT_EQ(Ftjxst->Edit6->text(), QStringLiteral("7"));
        EXPECT_EQ(Ftjxst->Edit3->text(), QStringLiteral("9"));
        EXPECT_EQ(Ftjxst->Edit2->text(), QStringLiteral("19"));
        EXPECT_EQ(Ftjxst->ComboBox1->text(), QStringLiteral("欠款"));
        EXPECT_TRUE(Ftjxst->CheckBox1->isChecked());
        EXPECT_FALSE(Ftjxst->GroupBox2->isHidden());
        EXPECT_EQ(Ftjxst->Edit14->text(), QStringLiteral("3"));
        EXPECT_EQ(Ftjxst->Edit12->text(), QStringLiteral("10"));
        EXPECT_EQ(Ftjxst->Edit13->text(), QStringLiteral("300"));
        EXPECT_EQ(Ftjxst->Edit10->text(), QStringLiteral("甲"));
        EXPECT_EQ(Ftjxst->Edit11->text(), dh);
    });
}

// Typed key by key, a value whose amount leaves the range is refused once, and the edit
// keeps the last value it took, for the goods back and the goods given out alike.
TEST_F(SalesReturnEditor, ValueBeyondTheRangeIsRefusedOnceAndNotKept)
{
    struct Case {
        const char* what;
        Edit* TFxtmx1::*edit;
        bool exchange;
    };
    const Case cases[] = {
        {"退回数量", &TFxtmx1::Edit3, false},
        {"换出数量", &TFxtmx1::Edit17, true},
        {"换出单价", &TFxtmx1::Edit23, true},
    };
    const QString nines(20, u'9');
    inNewReturn([&] {
        fillReturnHeader(returnNumber(QStringLiteral("9")));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            next([&] {
                pickLine(QStringLiteral("P1"), QStringLiteral("1"),
                         c.exchange ? QStringLiteral("P2") : QString());
                Edit* edit = Fxtmx1->*c.edit;
                const std::size_t shown = dialogs().messages().size();
                ASSERT_TRUE(Operator::type(edit, nines));
                ASSERT_EQ(dialogs().messages().size(), shown + 1)
                    << dialogs().messageTexts().join(u'|').toStdString();
                EXPECT_TRUE(lastText().contains(QStringLiteral("超出可保存的范围")))
                    << lastText().toStdString();
                const QString kept = edit->text();
                EXPECT_LT(kept.size(), nines.size());
                EXPECT_EQ(kept, nines.left(kept.size()));
            });
            ASSERT_TRUE(Operator::click(Ftjxst->BitBtn5));
        }
    });
    EXPECT_EQ(count(QStringLiteral("xstkc")), 0);
}

} // namespace
