#include "TransferFixture.h"

#include "stock/TransferSteps.h"

#include "core/DocumentKinds.h"

namespace
{

using CommitTest = TransferTest;

} // namespace

// Part of an accessory row goes to a warehouse that already holds the code: that row
// takes the quantity and value and keeps its own number, date and handler; the source
// keeps the rest at its unit cost; the history row and the header record the move.
TEST_F(CommitTest, AccessoryMergesIntoTheReceivingRow)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("P1"),
           .ck = QStringLiteral("二号库"),
           .sl = 2,
           .je = 150,
           .dh = QStringLiteral("CGRK20240301-9"),
           .kdrq = QStringLiteral("2024-03-01"),
           .jsr = QStringLiteral("赵六")});
    commitTransfer(QStringLiteral("1"), {{QStringLiteral("P1"), QStringLiteral("4")}});

    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("一号库")),
              (QVariantList{6.0, units(600), "CGRK20240101-1", "2024-01-01", "王五"}));
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("二号库")),
              (QVariantList{6.0, units(550), "CGRK20240301-9", "2024-03-01", "赵六"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dj FROM kcfx WHERE ck = '二号库'")), units(91.6667));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT dh, kdrq, dcck, drck, hjje, zd, sh, bz FROM jtzwz")),
              (std::vector<QVariantList>{{number(QStringLiteral("1")), today(), "一号库", "二号库",
                                          units(400), administrator(), "张三", "补货"}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, sl, je, ghs, dcck, drck, jsr, kdrq, dbyy "
                                       "FROM dbfx")),
              (std::vector<QVariantList>{
                  {"P1", 4.0, units(400), "甲", "一号库", "二号库", "张三", today(), "补货"}}));
    EXPECT_EQ(
        db().rows(QStringLiteral("SELECT bj, ydh, ykdrq, ysh, ybz FROM jtzwc")),
        (std::vector<QVariantList>{{"yz", "CGRK20240101-1", "2024-01-01", "王五", "原摘要"}}));
    // The editor is ready for the next document.
    inNewTransfer([&] {
        EXPECT_EQ(Ftjjtz->Edit1->text(), number(QString()));
        EXPECT_EQ(Ftjjtz->Edit7->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Ftjjtz->DBGrid1->rowCount(), 0);
    });
}

// A partial move out of a merged row carries the value the row's pair gives it, not
// quantity × unit price again; the new row at the receiving warehouse is made again
// from the line's stock origin.
TEST_F(CommitTest, PartialMoveCarriesTheValueShare)
{
    stock({.ch = QStringLiteral("P1"), .sl = 3, .je = 1000});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("2"));
        addLines([&] {
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, QStringLiteral("P1")));
            EXPECT_EQ(Fjtmx1->Edit5->text(), QStringLiteral("1000"));
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit3, QStringLiteral("1")));
            EXPECT_EQ(Fjtmx1->Edit5->text(), QStringLiteral("333.3333"));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
        });
        EXPECT_EQ(Ftjjtz->Edit7->text(), QStringLiteral("333.3333"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("一号库")),
              (QVariantList{2.0, units(666.6667), "CGRK20240101-1", "2024-01-01", "王五"}));
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("二号库")),
              (QVariantList{1.0, units(333.3333), "CGRK20240101-1", "2024-01-01", "王五"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT bz FROM kcfx WHERE ck = '二号库'")), "原摘要");
}

// A handset moved and then taken off the transfer: the commit moves its row and sets
// its serial state to the receiving warehouse under the transfer's number; the save
// that removes the line makes the row again at the source with its origin, and the
// serial row reads "采购入库(source)" with the origin's date, handler and number.
TEST_F(CommitTest, HandsetMovedThenRemovedFromTheTransfer)
{
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    const QString dh = number(QStringLiteral("3"));
    commitTransfer(QStringLiteral("3"), {{QStringLiteral("H1"), QString()},
                                         {QStringLiteral("P1"), QStringLiteral("2")}});
    EXPECT_EQ(stockAt(QStringLiteral("H1"), QStringLiteral("一号库")), QVariantList{});
    EXPECT_EQ(stockAt(QStringLiteral("H1"), QStringLiteral("二号库")),
              (QVariantList{1.0, units(2000), "CGRK20240101-1", "2024-01-01", "王五"}));
    EXPECT_EQ(serialOf(QStringLiteral("H1")),
              (QVariantList{"存货调库(二号库)", today(), "张三", dh}));

    inStoredTransfer(dh, [&] {
        ASSERT_EQ(Ftjjtz->DBGrid1->rowCount(), 2);
        ASSERT_TRUE(Operator::pickRow(Ftjjtz->DBGrid1, 0));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该调库明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn6));
        EXPECT_EQ(Ftjjtz->DBGrid1->rowCount(), 1);
        EXPECT_EQ(Ftjjtz->Edit7->text(), QStringLiteral("200"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
        EXPECT_FALSE(Ftjjtz->showing());
    });
    EXPECT_EQ(stockAt(QStringLiteral("H1"), QStringLiteral("二号库")), QVariantList{});
    EXPECT_EQ(stockAt(QStringLiteral("H1"), QStringLiteral("一号库")),
              (QVariantList{1.0, units(2000), "CGRK20240101-1", "2024-01-01", "王五"}));
    EXPECT_EQ(serialOf(QStringLiteral("H1")),
              (QVariantList{"采购入库(一号库)", "2024-01-01", "王五", "CGRK20240101-1"}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch FROM dbfx")),
              (std::vector<QVariantList>{{"P1"}}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, bj FROM jtzwc")),
              (std::vector<QVariantList>{{"P1", "yz"}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT hjje FROM jtzwz")), units(200));
}

// A changed receiving warehouse moves only the line's own quantity and amount out of a
// row that held other stock; the serial row and the history follow the new warehouse.
TEST_F(CommitTest, ChangedReceivingWarehouseMovesOnlyTheLinesOwnGoods)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("P1"), .ck = QStringLiteral("二号库"), .sl = 2, .je = 150});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    const QString dh = number(QStringLiteral("4"));
    commitTransfer(QStringLiteral("4"), {{QStringLiteral("P1"), QStringLiteral("4")},
                                         {QStringLiteral("H1"), QString()}});

    inStoredTransfer(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjjtz->Edit10));
        // The lookup opens on the stored value.
        EXPECT_EQ(Ftjjtz->DBLookupComboBox2->text(), QStringLiteral("二号库"));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, QStringLiteral("三号库")));
        ASSERT_TRUE(Operator::click(Ftjjtz->Edit9));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox3, QStringLiteral("李四")));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("二号库")).mid(0, 2),
              (QVariantList{2.0, units(150)}));
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("三号库")),
              (QVariantList{4.0, units(400), "CGRK20240101-1", "2024-01-01", "李四"}));
    EXPECT_EQ(stockAt(QStringLiteral("H1"), QStringLiteral("三号库")).mid(0, 2),
              (QVariantList{1.0, units(2000)}));
    EXPECT_EQ(serialOf(QStringLiteral("H1")),
              (QVariantList{"存货调库(三号库)", today(), "李四", dh}));
    EXPECT_EQ(db().rows(QStringLiteral("SELECT ch, drck, jsr FROM dbfx ORDER BY id")),
              (std::vector<QVariantList>{{"P1", "三号库", "李四"}, {"H1", "三号库", "李四"}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT drck || sh FROM jtzwz")), "三号库李四");
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("一号库")).mid(0, 2),
              (QVariantList{6.0, units(600)}));
}

// Another transfer took the goods after the lines were entered: the commit refuses
// with the stock message and writes nothing; the lines stay to be corrected.
TEST_F(CommitTest, StaleSourceIsRefusedAtCommit)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("5"));
        addLines([&] { enter(QStringLiteral("P1"), QStringLiteral("4")); });
        // Meanwhile another transfer takes three of the five.
        const QString other = number(QStringLiteral("other"));
        db().execute(QStringLiteral("INSERT INTO jtzwc (dh, ch, gg, dw, sl, dj, zk, je, lb, pp, "
                                    "ys, pz, ghs, bj, ydh, ykdrq, ysh, ybz, bz) VALUES (?, 'P1', "
                                    "'耳机', '只', 3, ?, 100, ?, '配件', '通用', '黑', '无', '甲', "
                                    "'dz', '', '', '', '', '')"),
                     {other, units(100), units(300)});
        DocumentHeader h;
        for (const auto& [c, v] :
             std::vector<std::pair<const char*, QVariant>>{{"dh", other},
                                                           {"kdrq", today()},
                                                           {"dcck", "一号库"},
                                                           {"drck", "三号库"},
                                                           {"hjje", units(300)},
                                                           {"zd", ""},
                                                           {"sh", "李四"},
                                                           {"bz", ""}}) {
            h.set(QLatin1String(c), v);
        }
        TransferSteps steps(QStringLiteral("提交警告"));
        CommitDocument(db(), Kind(DocKind::Transfer), steps, h);
        const QStringList before = snapshot();

        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_EQ(lastText(), TransferStockShortText());
        EXPECT_EQ(lastCaption(), QStringLiteral("提交警告"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjjtz->showing());
    });
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("一号库")).mid(0, 2),
              (QVariantList{2.0, units(200)}));
    EXPECT_EQ(count(QStringLiteral("jtzwz")), 1);
}

// A write that fails half-way (the history insert) leaves nothing and keeps the
// editor open; once the fault is gone the same press commits.
TEST_F(CommitTest, FailureHalfWayLeavesNothing)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("6"));
        addLines([&] {
            enter(QStringLiteral("P1"), QStringLiteral("4"));
            enter(QStringLiteral("H1"));
        });
        const QStringList before = snapshot();
        db().execute(QStringLiteral("CREATE TRIGGER fail_dbfx BEFORE INSERT ON dbfx WHEN NEW.ch = "
                                    "'H1' BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_TRUE(lastText().contains(QStringLiteral("写入失败"))) << lastText().toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjjtz->showing());
        EXPECT_EQ(Ftjjtz->DBGrid1->rowCount(), 2);

        db().execute(QStringLiteral("DROP TRIGGER fail_dbfx"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("dbfx")), 2);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ck = '二号库'")), 2);
}

// The refusals of the save: equal warehouses (a choice, also at commit), a changed
// source while committed lines remain, and goods no longer at the receiving warehouse.
TEST_F(CommitTest, ModifySaveRefusals)
{
    stock({.ch = QStringLiteral("P1"), .sl = 10, .je = 1000});
    const QString dh = number(QStringLiteral("7"));
    commitTransfer(QStringLiteral("7"), {{QStringLiteral("P1"), QStringLiteral("4")}});
    const QStringList before = snapshot();
    struct Case {
        const char* name;
        std::function<void()> change;
        QString text;
    };
    const Case cases[] = {
        {"same warehouses",
         [] {
             ASSERT_TRUE(Operator::click(Ftjjtz->Edit10));
             ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, QStringLiteral("一号库")));
         },
         QStringLiteral("调出仓库不可与调入仓库相同，请重新选择！")},
        {"source changed",
         [] {
             ASSERT_TRUE(Operator::click(Ftjjtz->Edit4));
             ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox1, QStringLiteral("三号库")));
         },
         TransferSourceChangedText()},
        {"goods gone",
         [this] {
             db().execute(QStringLiteral("UPDATE kcfx SET sl = 1 WHERE ck = '二号库'"));
             ASSERT_TRUE(Operator::pickRow(Ftjjtz->DBGrid1, 0));
             dialogs().answer(MsgResult::Yes);
             ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn6));
             // A line must remain for the save to run.
             db().execute(QStringLiteral("INSERT INTO jtzwc (dh, ch, sl, je, bj) VALUES (?, "
                                         "'Q', 0, 0, 'dz')"),
                          {number(QStringLiteral("7"))});
             Ftjjtz->selectLinesInForce();
         },
         QStringLiteral("串号/条码/编码“P1”的商品已不在调入仓库“二号库”中，不可修改本单据！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inStoredTransfer(dh, [&] {
            c.change();
            const QStringList shown = snapshot();
            ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn4));
            EXPECT_EQ(lastText(), c.text);
            EXPECT_EQ(lastCaption(), QStringLiteral("保存提示"));
            EXPECT_EQ(snapshot(), shown);
            EXPECT_TRUE(Ftjjtz->showing());
        });
        db().execute(QStringLiteral("UPDATE kcfx SET sl = 4 WHERE ck = '二号库'"));
        EXPECT_EQ(snapshot(), before);
    }
}
