#include "PurchaseTestKit.h"

#include "core/Unitdm1.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"
#include "purchase/Ucgtmx.h"
#include "purchase/Unitcgtk1.h"
#include "purchase/Unitctfk1.h"
#include "purchase/Unithhmx1.h"
#include "purchase/Unitllcgt1.h"
#include "purchase/Unitthmx1.h"
#include "purchase/Unittjcgtk1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSizePolicy>

#include <optional>

namespace
{

const QString Receipt = QStringLiteral("CGRK20240501-1");

// Purchase returns through their forms: the list, the editor, its line form and
// pickers, the refund form. Goods come into stock as a receipt brings them, under
// supplier 甲 in 一号库, handled by 李明 on 2024-05-01.
class ReturnFlow : public PurchaseTest
{
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        Ftjcgtk1->Edit13->setText(administrator());
        supplier(QStringLiteral("甲"));
        supplier(QStringLiteral("乙"));
        warehouse(QStringLiteral("一号库"));
        staff(QStringLiteral("张三"));
        staff(QStringLiteral("李四"));
        insert(QStringLiteral("yssz"), {{QStringLiteral("mc"), QStringLiteral("黑色")}});
        insert(QStringLiteral("pzsz"), {{QStringLiteral("mc"), QStringLiteral("标配")}});
        product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N97"),
                yuan(1500));
        product(QStringLiteral("配件"), QStringLiteral("诺基亚"), QStringLiteral("BL-6C"),
                yuan(40));
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs().problems().isEmpty())
            << dialogs().problems().join(u'\n').toStdString();
        PurchaseTest::TearDown();
    }

    static QString number(const QString& suffix)
    {
        return DocumentNumber::Prefill(QStringLiteral("CGTK"), QDate::currentDate()) + suffix;
    }
    void stockIn(const StockLine& line)
    {
        receive(line, header(QStringLiteral("甲"), QStringLiteral("一号库")));
    }

    void next(const std::function<void()>& steps)
    {
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }
    void inNewReturn(const std::function<void()>& steps)
    {
        next(steps);
        Ftjcgtk1->OpenForNew();
    }
    void inStoredReturn(const QString& dh, const std::function<void()>& steps)
    {
        DM1->AQcgtz->reopenWith(QStringLiteral("SELECT * FROM cgtkz WHERE dh = ?"), {dh});
        next(steps);
        Ftjcgtk1->OpenForModify();
    }
    void fillHeader(const QString& dh)
    {
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox1, QStringLiteral("甲")));
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox3, QStringLiteral("张三")));
        ASSERT_TRUE(Operator::type(Ftjcgtk1->Edit1, dh));
    }

    // What the line form gets for the goods received back.
    struct Exchange {
        QString code;
        QString model;
        QString quantity = {}; // typed when not empty
    };
    // One opening of the line form from 增加明细: the stock row of `code` picked, the
    // quantity typed, an exchange's product picked and its code typed, then 提交.
    void addLine(const QString& code, const QString& quantity = {},
                 const std::optional<Exchange>& exchange = std::nullopt)
    {
        next([&] { enterLine(code, quantity, exchange); });
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn5));
    }
    void enterLine(const QString& code, const QString& quantity,
                   const std::optional<Exchange>& exchange)
    {
        if (exchange) {
            ASSERT_TRUE(Operator::choose(Fcgtmx->ComboBox1, QStringLiteral("退换货")));
        }
        next([&] {
            ASSERT_TRUE(
                Operator::doubleClickRow(Fthmx1->DBGrid1, rowOf(*DM1->AQkcfx1, u"ch", code)));
        });
        ASSERT_TRUE(Operator::click(Fcgtmx->Edit1));
        ASSERT_EQ(Fcgtmx->Edit1->text(), code);
        if (!quantity.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fcgtmx->Edit3, quantity));
        }
        if (exchange) {
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(Fhhmx1->DBGrid1,
                                                     rowOf(*DM1->AQspsz1, u"xh", exchange->model)));
            });
            ASSERT_TRUE(Operator::click(Fcgtmx->Edit14));
            ASSERT_TRUE(Operator::type(Fcgtmx->Edit13, exchange->code));
            if (!exchange->quantity.isEmpty()) {
                ASSERT_TRUE(Operator::type(Fcgtmx->Edit17, exchange->quantity));
            }
            if (Fcgtmx->CheckBox2->isChecked()) {
                ASSERT_TRUE(Operator::choose(Fcgtmx->DBLookupComboBox1, QStringLiteral("黑色")));
            }
            if (Fcgtmx->CheckBox3->isChecked()) {
                ASSERT_TRUE(Operator::choose(Fcgtmx->DBLookupComboBox2, QStringLiteral("标配")));
            }
        }
        ASSERT_TRUE(Operator::click(Fcgtmx->BitBtn1));
    }
    static int rowOf(const Dataset& rows, QStringView column, const QString& value)
    {
        const int c = rows.fieldIndex(column.toString());
        for (int row = 0; row < rows.recordCount(); ++row) {
            if (rows.text(row, c) == value) {
                return row;
            }
        }
        return -1;
    }
    void deleteCurrentLine(const QString& code)
    {
        ASSERT_TRUE(Operator::pickRow(Ftjcgtk1->DBGrid1, rowOf(*DM1->AQcgtc, u"ch", code)));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该退换明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn6));
    }
    void commit()
    {
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn2));
        ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    }

    QString lastText() { return dialogs().lastMessage().text; }
    static QVariant units(double amount) { return qlonglong(Money::fromDouble(amount).units()); }
    QVariantList row(const QString& sql, const QVariantList& params = {})
    {
        const auto rows = db().rows(sql, params);
        return rows.empty() ? QVariantList{} : rows.front();
    }
    // Every row of the tables a return touches, without ids.
    QStringList snapshot()
    {
        QStringList picture;
        for (const char* table :
             {"cgtkz", "cgtkc", "cgfx", "ctfx", "kcfx", "chgz", "ghs", "tkmxz"}) {
            const QString name = QLatin1String(table);
            QStringList columns = db().tableColumns(name);
            columns.removeAll(QStringLiteral("id"));
            for (const QVariantList& r :
                 db().rows(QStringLiteral("SELECT ") + columns.join(u',') +
                           QStringLiteral(" FROM ") + name + QStringLiteral(" ORDER BY id"))) {
                QStringList cells;
                for (const QVariant& cell : r) {
                    cells << cell.toString();
                }
                picture << name + QLatin1Char(':') + cells.join(u'|');
            }
        }
        return picture;
    }
};

} // namespace

// A return of 4 of 10 accessories beside an exchange of a handset for a dearer one:
// the total is Σ thcj (200 + 1000 − 1500 = −300), printed with "负" before the
// capitals; the commit takes the returned goods off stock and purchase history,
// brings the exchange-in phone in with its serial row and a purchase history row
// under the return's number, and books −300 refunded to the supplier.
TEST_F(ReturnFlow, ReturnAndDearerExchange)
{
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    stockIn(handset(QStringLiteral("H1"), Receipt, yuan(1000)));
    const QString dh = number(QStringLiteral("1"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("A1"), QStringLiteral("4"));
        addLine(QStringLiteral("H1"), {}, Exchange{QStringLiteral("H9"), QStringLiteral("N97")});
        ASSERT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 2);
        EXPECT_EQ(Ftjcgtk1->Edit7->text(), QStringLiteral("-300"));
        EXPECT_EQ(Ftjcgtk1->Edit6->text(), QStringLiteral("-300"));
        EXPECT_EQ(Ftjcgtk1->Edit2->text(), QStringLiteral("0.00"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn3));
        ASSERT_EQ(reports().previews.size(), 1u);
        const QStringList texts = reports().lastPreview().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("负叁佰圆整"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(dh));
        commit();
    });

    EXPECT_EQ(row(QStringLiteral("SELECT hjje, ygtk, ybtk, yjtk, qk, tkfs FROM cgtkz")),
              (QVariantList{units(-300), units(-300), units(-300), units(-300), 0, "退讫"}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = 'A1'")),
              (QVariantList{6.0, units(300)}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je FROM cgfx WHERE ch = 'A1'")),
              (QVariantList{6.0, units(300)}));
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("ch = 'H1'")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H1'")),
              (QVariantList{"采购退出(一号库)", dh}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, ghs, ck, dh FROM kcfx WHERE ch = 'H9'")),
              (QVariantList{1.0, units(1500), "甲", "一号库", dh}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, ys, pz FROM chgz WHERE ch = 'H9'")),
              (QVariantList{"采购换回(一号库)", "黑色", "标配"}));
    EXPECT_EQ(row(QStringLiteral("SELECT dh, je FROM cgfx WHERE ch = 'H9'")),
              (QVariantList{dh, units(1500)}));
    EXPECT_EQ(row(QStringLiteral("SELECT ch2, thcj FROM ctfx WHERE ch = 'H1'")),
              (QVariantList{"H9", units(-500)}));
    EXPECT_EQ(row(QStringLiteral("SELECT ch2, thcj FROM ctfx WHERE ch = 'A1'")),
              (QVariantList{"", units(200)}));
    EXPECT_EQ(row(QStringLiteral("SELECT ytk, jtk, hje1 FROM ghs WHERE jc = '甲'")),
              (QVariantList{units(-300), units(-300), 0}));
    EXPECT_EQ(row(QStringLiteral("SELECT tkje FROM tkmxz")), (QVariantList{units(-300)}));
    EXPECT_EQ(count(QStringLiteral("cgtkc"), QStringLiteral("bj = 'yz'")), 2);

    // The browse form from the list shows both halves of the exchange and prints the
    // negative total with "负", without a quantity total.
    next([&] {
        next([&] {
            EXPECT_EQ(Fllcgt1->DBGrid1->rowCount(), 2);
            ASSERT_TRUE(Operator::click(Fllcgt1->BitBtn5));
        });
        ASSERT_TRUE(Operator::click(Fcgtk1->BitBtn8));
    });
    ShowModal(*Fcgtk1);
    ASSERT_EQ(reports().previews.size(), 2u);
    const QStringList texts = reports().lastPreview().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("负叁佰圆整"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("H9")));
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("数量")));
}

// The returned quantity is held against the stock row: more than it holds is refused
// by the line form; a header supplier changed after the pick is refused at commit,
// which writes nothing.
TEST_F(ReturnFlow, StockLimitsAndSupplierChangedAfterPicking)
{
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    stockIn(handset(QStringLiteral("H1"), Receipt));
    const QString dh = number(QStringLiteral("2"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("A1"), QStringLiteral("11"));
        EXPECT_EQ(lastText(), QStringLiteral("“退出数量”不可大于“库存量”，请重新输入！"));
        EXPECT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 0);
        addLine(QStringLiteral("A1"), QStringLiteral("10"));
        addLine(QStringLiteral("H1"));
        ASSERT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 2);

        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox1, QStringLiteral("乙")));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn2));
        EXPECT_EQ(lastText(),
                  QStringLiteral("该仓库没有该供应商的库存商品，请重新选择供应商或仓库！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交提示"));
        EXPECT_EQ(snapshot(), before);

        ASSERT_TRUE(Operator::choose(Ftjcgtk1->DBLookupComboBox1, QStringLiteral("甲")));
        commit();
    });
    EXPECT_EQ(count(QStringLiteral("kcfx")), 0);
}

// The exchange code is tested against the document's lines (also those of an earlier
// opening of the line form) and against stock anywhere, except the unit the same line
// sends back; an exchange quantity must be whole.
TEST_F(ReturnFlow, ExchangeCodesAndQuantities)
{
    stockIn(handset(QStringLiteral("H1"), Receipt));
    stockIn(handset(QStringLiteral("H2"), Receipt));
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    receive(handset(QStringLiteral("H5"), Receipt),
            header(QStringLiteral("乙"), QStringLiteral("一号库")));
    const QString dh = number(QStringLiteral("3"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("H1"), {}, Exchange{QStringLiteral("N1"), QStringLiteral("N97")});
        ASSERT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));

        const struct {
            QString returned;
            Exchange exchange;
            QString refusal;
        } refused[] = {
            {QStringLiteral("H2"),
             {QStringLiteral("N1"), QStringLiteral("N97")},
             QStringLiteral("换回商品的“串号/条码/编码”已存在，请重新输入！")},
            {QStringLiteral("H2"),
             {QStringLiteral("H5"), QStringLiteral("N97")},
             QStringLiteral("库存里已存在该串号/条码/编码，请重输入！")},
            {QStringLiteral("A1"),
             {QStringLiteral("B1"), QStringLiteral("BL-6C"), QStringLiteral("1.5")},
             QStringLiteral("换回商品“数量”必须为整数，请重新输入！")},
        };
        for (const auto& c : refused) {
            addLine(c.returned, c.returned == u"A1" ? QStringLiteral("2") : QString(), c.exchange);
            EXPECT_EQ(lastText(), c.refusal) << c.exchange.code.toStdString();
            EXPECT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 1);
        }
        // A repaired unit comes back under its own code.
        addLine(QStringLiteral("H2"), {}, Exchange{QStringLiteral("H2"), QStringLiteral("N97")});
        EXPECT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));
        commit();
    });
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*), MIN(dh) FROM kcfx WHERE ch = 'H2'")),
              (QVariantList{1, dh}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt FROM chgz WHERE ch = 'H2'")),
              (QVariantList{"采购换回(一号库)"}));
}

// Enter in the colour of the goods received back moves on; right after the refusal of an
// unchosen colour left the focus there, the colour chosen, Enter submits the line.
TEST_F(ReturnFlow, EnterInTheExchangeColourSubmitsOnlyAfterItsRefusal)
{
    stockIn(handset(QStringLiteral("H1"), Receipt));
    inNewReturn([&] {
        fillHeader(number(QStringLiteral("4")));
        next([&] {
            TFcgtmx& f = *Fcgtmx;
            ASSERT_TRUE(Operator::choose(f.ComboBox1, QStringLiteral("退换货")));
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(
                    Fthmx1->DBGrid1, rowOf(*DM1->AQkcfx1, u"ch", QStringLiteral("H1"))));
            });
            ASSERT_TRUE(Operator::click(f.Edit1));
            next([&] {
                ASSERT_TRUE(Operator::doubleClickRow(
                    Fhhmx1->DBGrid1, rowOf(*DM1->AQspsz1, u"xh", QStringLiteral("N97"))));
            });
            ASSERT_TRUE(Operator::click(f.Edit14));
            ASSERT_TRUE(Operator::type(f.Edit13, QStringLiteral("N1")));
            ASSERT_TRUE(f.CheckBox2->isChecked());
            if (f.CheckBox3->isChecked()) {
                ASSERT_TRUE(Operator::choose(f.DBLookupComboBox2, QStringLiteral("标配")));
            }
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::pressEnter(f.DBLookupComboBox1));
            EXPECT_NE(QApplication::focusWidget(), f.DBLookupComboBox1);
            EXPECT_EQ(lastText(), QString());

            ASSERT_TRUE(Operator::click(f.BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("换回商品“颜色”不可为空，请输入！"));
            ASSERT_EQ(QApplication::focusWidget(), f.DBLookupComboBox1);
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
            ASSERT_TRUE(Operator::pressEnter(f.DBLookupComboBox1));
            EXPECT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn5));
        EXPECT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 1);
    });
}

// The "dz" row a 提交 writes: the goods sent back with the stock-in data of the row they
// were picked from, the goods received back with a configuration not wanted as "无" and
// their quantity whole, and the price difference.
TEST_F(ReturnFlow, EnteredLineRow)
{
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    inNewReturn([&] {
        fillHeader(number(QStringLiteral("7")));
        addLine(QStringLiteral("A1"), QStringLiteral("4"),
                Exchange{QStringLiteral("B1"), QStringLiteral("BL-6C"), QStringLiteral("2")});
        ASSERT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));
        EXPECT_EQ(
            row(QStringLiteral("SELECT ch, thbz, sl, dj, zk, je, lb, pp, gg, ys, pz, dw, dhy, "
                               "kdrqy, shy, ydj, yzk, bj FROM cgtkc")),
            (QVariantList{"A1", "退换货", 4.0, units(50), 100.0, units(200), "配件", "诺基亚",
                          "BL-5C", "无", "无", "块", Receipt, "2024-05-01", "李明", units(50),
                          units(100), "dz"}));
        EXPECT_EQ(row(QStringLiteral("SELECT ch2, lb2, pp2, gg2, dw2, sl2, dj2, zk2, je2, ys2, "
                                     "pz2, thcj FROM cgtkc")),
                  (QVariantList{"B1", "配件", "诺基亚", "BL-6C", "台", 2, units(40), 100.0,
                                units(80), "黑色", "无", units(120)}));
        commit();
    });
}

// Modify mode: closing without saving takes back a removed and an added line; a
// removed exchange line whose goods received back have left refuses the save; the
// save restores a removed return line from its stock origin (stock, purchase history
// and serial state "采购入库(一号库)") and takes a removed exchange line's goods off,
// while an added line takes its goods only after the removed ones gave theirs back.
TEST_F(ReturnFlow, ModifyCancelAndSave)
{
    // The receipt the goods came from stands, so a returned line undone makes its
    // purchase history row again.
    insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), Receipt},
                                     {QStringLiteral("ghs"), QStringLiteral("甲")},
                                     {QStringLiteral("ck"), QStringLiteral("一号库")}});
    stockIn(handset(QStringLiteral("H1"), Receipt, yuan(1000)));
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    const QString dh = number(QStringLiteral("4"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("H1"));
        addLine(QStringLiteral("A1"), QStringLiteral("2"),
                Exchange{QStringLiteral("N1"), QStringLiteral("N97")});
        commit();
    });
    ASSERT_EQ(row(QStringLiteral("SELECT sl FROM kcfx WHERE ch = 'A1'")), (QVariantList{8.0}));
    const QStringList committed = snapshot();

    inStoredReturn(dh, [&] {
        ASSERT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 2);
        deleteCurrentLine(QStringLiteral("A1"));
        addLine(QStringLiteral("A1"), QStringLiteral("1"));
        ASSERT_EQ(Ftjcgtk1->DBGrid1->rowCount(), 2);
    });
    EXPECT_EQ(snapshot(), committed);

    db().execute(QStringLiteral("UPDATE kcfx SET ck = '二号库' WHERE ch = 'N1'"));
    const QStringList moved = snapshot();
    inStoredReturn(dh, [&] {
        deleteCurrentLine(QStringLiteral("A1"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn4));
        EXPECT_EQ(lastText(), NotInStockText(QStringLiteral("N1")));
        EXPECT_TRUE(Ftjcgtk1->showing());
    });
    EXPECT_EQ(snapshot(), moved);
    db().execute(QStringLiteral("UPDATE kcfx SET ck = '一号库' WHERE ch = 'N1'"));

    inStoredReturn(dh, [&] {
        deleteCurrentLine(QStringLiteral("H1"));
        deleteCurrentLine(QStringLiteral("A1"));
        addLine(QStringLiteral("A1"), QStringLiteral("10"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dj, dh, ghs, ck FROM kcfx WHERE ch = 'H1'")),
              (QVariantList{1.0, units(1000), units(1000), dh, "甲", "一号库"}));
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dh, kdrq, jsr FROM cgfx WHERE ch = 'H1'")),
              (QVariantList{1.0, units(1000), Receipt, "2024-05-01", "李明"}));
    EXPECT_EQ(row(QStringLiteral("SELECT xzzt, dh, kdrq, jsr FROM chgz WHERE ch = 'H1'")),
              (QVariantList{"采购入库(一号库)", Receipt, "2024-05-01", "李明"}));
    for (const char* table : {"kcfx", "chgz", "cgfx"}) {
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("ch = 'N1'")), 0) << table;
    }
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'A1'")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT COUNT(*), SUM(sl) FROM ctfx")), (QVariantList{1, 10.0}));
    EXPECT_EQ(row(QStringLiteral("SELECT hjje, ygtk FROM cgtkz")),
              (QVariantList{units(500), units(500)}));
}

// Two receipts of one accessory at 90 % merge into one row whose dj at 90 % values it.
// A return takes its share of the row's value off; removing that line in a modify-save
// puts exactly that share back, never the discount a second time.
TEST_F(ReturnFlow, MergedRowValueComesBackWhole)
{
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(100), 90));
    stockIn(accessory(QStringLiteral("A1"), QStringLiteral("CGRK20240502-1"), 10, yuan(100), 90));
    const QString stock = QStringLiteral("SELECT sl, je, dj, zk FROM kcfx WHERE ch = 'A1'");
    ASSERT_EQ(row(stock), (QVariantList{20.0, units(1800), units(100), 90.0}));
    const QString dh = number(QStringLiteral("6"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("A1"), QStringLiteral("5"));
        commit();
    });
    ASSERT_EQ(row(stock), (QVariantList{15.0, units(1350), units(100), 90.0}));

    inStoredReturn(dh, [&] {
        deleteCurrentLine(QStringLiteral("A1"));
        addLine(QStringLiteral("A1"), QStringLiteral("1"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT sl, je, dj FROM kcfx WHERE ch = 'A1'")),
              (QVariantList{19.0, units(1710), units(100)}));
}

// A refund booked later through 现在退款 stays through a modify-save: refunded so far
// is the new refund with the document plus the later one, the later journal row stays,
// and the supplier counts nothing twice; 现在退款 then refuses a document owing 0.
TEST_F(ReturnFlow, LaterRefundKeptThroughModifySave)
{
    stockIn(accessory(QStringLiteral("A1"), Receipt, 10, yuan(50)));
    const QString dh = number(QStringLiteral("5"));
    inNewReturn([&] {
        fillHeader(dh);
        addLine(QStringLiteral("A1"), QStringLiteral("4"));
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->ComboBox1, QStringLiteral("欠款")));
        ASSERT_TRUE(Operator::type(Ftjcgtk1->Edit6, QStringLiteral("50")));
        commit();
    });
    DM1->AQcgtz->reopenWith(QStringLiteral("SELECT * FROM cgtkz"));
    next([&] {
        next([&] {
            ASSERT_TRUE(Operator::choose(Fctfk1->DBLookupComboBox1, QStringLiteral("李四")));
            ASSERT_TRUE(Operator::type(Fctfk1->Edit1, QStringLiteral("100")));
            ASSERT_TRUE(Operator::click(Fctfk1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次退款成功!"));
        });
        ASSERT_TRUE(Operator::click(Fcgtk1->BitBtn7));
        EXPECT_EQ(Fcgtk1->Edit4->text(), QStringLiteral("150"));
    });
    ShowModal(*Fcgtk1);

    inStoredReturn(dh, [&] {
        ASSERT_TRUE(Operator::type(Ftjcgtk1->Edit6, QStringLiteral("20")));
        EXPECT_EQ(Ftjcgtk1->Edit3->text(), QStringLiteral("120"));
        EXPECT_EQ(Ftjcgtk1->Edit2->text(), QStringLiteral("80"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT ygtk, ybtk, yjtk, qk, tkfs FROM cgtkz")),
              (QVariantList{units(200), units(20), units(120), units(80), "欠款"}));
    EXPECT_EQ(row(QStringLiteral("SELECT ytk, jtk FROM ghs WHERE jc = '甲'")),
              (QVariantList{units(200), units(120)}));
    EXPECT_EQ(
        row(QStringLiteral("SELECT group_concat(tkje) FROM (SELECT tkje FROM tkmxz "
                           "ORDER BY tkje)")),
        (QVariantList{
            QStringLiteral("%1,%2").arg(units(20).toLongLong()).arg(units(100).toLongLong())}));

    inStoredReturn(dh, [&] {
        ASSERT_TRUE(Operator::choose(Ftjcgtk1->ComboBox1, QStringLiteral("退讫")));
        EXPECT_EQ(Ftjcgtk1->Edit6->text(), QStringLiteral("100"));
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn4));
    });
    EXPECT_EQ(row(QStringLiteral("SELECT yjtk, qk FROM cgtkz")), (QVariantList{units(200), 0}));
    next([&] {
        ASSERT_TRUE(Operator::click(Fcgtk1->BitBtn7));
        EXPECT_EQ(lastText(), QStringLiteral("本帐单已退讫！请重新选择单据！"));
    });
    ShowModal(*Fcgtk1);
}

// The list print trims its footer values: one of blanks only prints nothing.
TEST_F(ReturnFlow, ListPrintTrimsItsFooter)
{
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), QStringLiteral("华联手机店")},
                                    {QStringLiteral("xi1"), QStringLiteral("   ")},
                                    {QStringLiteral("xi2"), QStringLiteral(" 李四 ")}});
    insert(QStringLiteral("cgtkz"),
           {{QStringLiteral("dh"), QStringLiteral("CGTK-A")},
            {QStringLiteral("kdrq"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("ghs"), QStringLiteral("甲")},
            {QStringLiteral("ygtk"), units(-12.5)},
            {QStringLiteral("qk"), units(-12.5)},
            {QStringLiteral("tkfs"), QStringLiteral("欠款")}});
    next([&] { ASSERT_TRUE(Operator::click(Fcgtk1->BitBtn4)); });
    ShowModal(*Fcgtk1);
    ASSERT_EQ(reports().previews.size(), 1u);
    const QStringList lines = reports().lastPreview().page(1).lines();
    EXPECT_EQ(lines.value(0), QStringLiteral("华联手机店采购退换帐单"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("联系人:李四")))
        << lines.last().toStdString();
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("地址:")));
}

// The purchase history gives up a return's quantity over the key's rows in id order,
// each at most its own, at the line's unit amount; a row left at 0 goes, none goes
// negative.
TEST_F(ReturnFlow, HistoryReducedOverArrivals)
{
    const struct {
        double quantity;
        QVariantList left; // sl of the rows that stay
        double notFound;
    } cases[] = {{2, {1.0, 5.0}, 0}, {3, {5.0}, 0}, {6, {2.0}, 0}, {10, {}, 2}};
    for (const auto& c : cases) {
        db().execute(QStringLiteral("DELETE FROM cgfx"));
        for (double sl : {3.0, 5.0}) {
            AppendHistoryRow(
                db(), u"cgfx",
                PurchaseHistoryRow(accessory(QStringLiteral("A1"), Receipt, sl, yuan(10)),
                                   header(QStringLiteral("甲"), QStringLiteral("一号库"))));
        }
        const StockKey key = KeyOf(accessory(QStringLiteral("A1"), Receipt, 1, yuan(10)),
                                   QStringLiteral("甲"), QStringLiteral("一号库"));
        EXPECT_EQ(ReduceHistoryRowsInOrder(db(), u"cgfx", key, c.quantity, yuan(10)), c.notFound);
        QVariantList left;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT sl, je FROM cgfx ORDER BY id"))) {
            left << r[0];
            EXPECT_EQ(r[1], units(10 * r[0].toDouble())) << c.quantity;
        }
        EXPECT_EQ(left, c.left) << c.quantity;
    }
}

// The exchange goods rule, by the kind's data: the picked edits and the prompt, the
// whole quantity, and the colour and configuration only where the line form enters them.
TEST_F(ReturnFlow, ExchangeGoodsRule)
{
    TFcgtmx& f = *Fcgtmx;
    const ExchangeGoodsEdits received{.word = QStringLiteral("换回"),
                                      .picked = {f.Edit18, f.Edit15, f.Edit21},
                                      .pickPrompt = f.Edit14,
                                      .code = f.Edit13,
                                      .price = f.Edit23,
                                      .discount = f.Edit16,
                                      .quantity = f.Edit17,
                                      .colourWanted = f.CheckBox2,
                                      .colour = f.DBLookupComboBox1,
                                      .configWanted = f.CheckBox3,
                                      .config = f.DBLookupComboBox2};
    ExchangeGoodsEdits givenOut = received;
    givenOut.word = QStringLiteral("换出");
    givenOut.colourWanted = givenOut.configWanted = nullptr;
    givenOut.colour = givenOut.config = nullptr;
    const struct {
        const char* what;
        const ExchangeGoodsEdits* goods;
        const char16_t *model, *code, *quantity;
        const char16_t* refusal; // nullptr: accepted
    } cases[] = {
        {"not picked", &received, u"", u"H9", u"1", u"请录入换回货品信息！"},
        {"no code", &givenOut, u"N97", u"", u"1", u"换出商品“串号/条码/编码”不可为空，请输入！"},
        {"zero", &received, u"N97", u"H9", u"0", u"换回商品“数量”不可为0，请输入！"},
        {"fraction", &givenOut, u"N97", u"H9", u"1.5", u"换出商品“数量”必须为整数，请重新输入！"},
        {"beyond the column", &received, u"N97", u"H9", u"3000000000",
         u"换回商品“数量”必须为整数，请重新输入！"},
        {"colour entered here", &received, u"N97", u"H9", u"1",
         u"换回商品“颜色”不可为空，请输入！"},
        {"colour comes with the row", &givenOut, u"N97", u"H9", u"1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().clearMessages();
        f.Edit18->setText(QString::fromUtf16(c.model));
        f.Edit15->setText(QStringLiteral("部"));
        f.Edit21->setText(QStringLiteral("诺基亚"));
        f.Edit13->setText(QString::fromUtf16(c.code));
        f.Edit17->setText(QString::fromUtf16(c.quantity));
        f.CheckBox2->setChecked(true);
        f.DBLookupComboBox1->clearValue();
        f.CheckBox3->setChecked(false);
        const bool accepted = ExchangeGoodsAcceptable(*c.goods, QStringLiteral("提交提示"));
        EXPECT_EQ(accepted, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(lastText(), QString::fromUtf16(c.refusal));
        }
    }
    EXPECT_EQ(f.Edit14->text(), QStringLiteral("点击此处,录入换回货品"));
}

// The kind's choice opens and shuts the exchange group. A new opening shuts it with its tick
// boxes clear; 退换货 opens it with the pick prompt and 复制本条信息 ticked; 仅退货 shuts it
// again, the colour box left ticked by the cleared category.
TEST_F(ReturnFlow, ExchangeGroupFollowsKind)
{
    inNewReturn([&] {
        fillHeader(number(QStringLiteral("1")));
        next([] { ASSERT_TRUE(Operator::choose(Fcgtmx->ComboBox1, QStringLiteral("退换货"))); });
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn5));
        next([] {
            const TFcgtmx& f = *Fcgtmx;
            const struct {
                const char16_t* kind; // nullptr: as the form opens
                bool open;
                const char16_t* prompt;
                bool colour;
            } steps[] = {
                {nullptr, false, u"", false},
                {u"退换货", true, u"点击录入货品", true},
                {u"仅退货", false, u"", true},
            };
            for (const auto& s : steps) {
                SCOPED_TRACE(s.kind ? QString::fromUtf16(s.kind).toStdString() : "opened");
                if (s.kind) {
                    ASSERT_TRUE(Operator::choose(f.ComboBox1, QString::fromUtf16(s.kind)));
                }
                EXPECT_EQ(f.Edit13->isEnabled(), s.open);
                EXPECT_EQ(f.Edit14->isEnabled(), s.open);
                EXPECT_EQ(f.Edit14->text(), QString::fromUtf16(s.prompt));
                EXPECT_EQ(f.CheckBox1->isEnabled(), s.open);
                EXPECT_EQ(f.CheckBox1->isChecked(), s.open);
                EXPECT_EQ(f.CheckBox2->isChecked(), s.colour);
                EXPECT_FALSE(f.CheckBox3->isChecked());
            }
            // The pick edits prompt while empty; the tick boxes keep their texts beside
            // their lookups.
            EXPECT_EQ(f.Edit1->placeholderText(), QStringLiteral("点击录入"));
            EXPECT_EQ(f.Edit14->placeholderText(), QStringLiteral("点击录入"));
            EXPECT_EQ(f.CheckBox2->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            EXPECT_EQ(f.DBLookupComboBox2->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        });
        ASSERT_TRUE(Operator::click(Ftjcgtk1->BitBtn5));
    });
}
