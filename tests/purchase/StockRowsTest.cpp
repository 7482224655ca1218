#include "PurchaseTestKit.h"

#include "documents/StockRows.h"

namespace
{

class StockRowsTest : public PurchaseTest
{
protected:
    int stockRows() { return count(QStringLiteral("kcfx")); }
};

// Two receipts of one accessory key merge into one row; unit and note stay the first
// arrival's, discount, number, date and handler become the latest's.
TEST_F(StockRowsTest, TwoReceiptsOfOneKeyMerge)
{
    StockLine first =
        accessory(QStringLiteral("P01"), QStringLiteral("CGRK20240501-1"), 2, yuan(100), 90);
    first.bz = QStringLiteral("首批");
    const qlonglong row = receive(first, header(QStringLiteral("甲"), QStringLiteral("一号仓")));
    StockLine second =
        accessory(QStringLiteral("P01"), QStringLiteral("CGRK20240502-1"), 1, yuan(100));
    second.dw = QStringLiteral("个");
    second.bz = QStringLiteral("二批");
    EXPECT_EQ(receive(second, header(QStringLiteral("甲"), QStringLiteral("一号仓"),
                                     QStringLiteral("2024-05-02"), QStringLiteral("王五"))),
              row);

    ASSERT_EQ(stockRows(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM kcfx")).toDouble(), 3);
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("je"), row), yuan(280));
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"), row), yuan(280).dividedBy(3));
    EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("bz"), row), QStringLiteral("首批"));
    EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("dw"), row), QStringLiteral("块"));
    EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("dh"), row),
              QStringLiteral("CGRK20240502-1"));
    EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("kdrq"), row),
              QStringLiteral("2024-05-02"));
    EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("jsr"), row), QStringLiteral("王五"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT zk FROM kcfx")).toDouble(), 100);
    EXPECT_EQ(count(QStringLiteral("cgfx")), 2);
}

// Any one of the eight key values differing gives a row of its own.
TEST_F(StockRowsTest, EachKeyValueSeparatesRows)
{
    const StockLine base = accessory(QStringLiteral("P01"), QStringLiteral("D1"), 1, yuan(10));
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    struct Case {
        const char* what;
        StockLine line;
        StockHeader header;
    };
    std::vector<Case> cases;
    const auto with = [&](const char* what, auto change) {
        Case c{what, base, h};
        change(c);
        cases.push_back(c);
    };
    with("code", [](Case& c) { c.line.ch = QStringLiteral("P02"); });
    with("colour", [](Case& c) { c.line.ys = QStringLiteral("白色"); });
    with("configuration", [](Case& c) { c.line.pz = QStringLiteral("高配"); });
    with("model", [](Case& c) { c.line.gg = QStringLiteral("BL-4C"); });
    with("supplier", [](Case& c) { c.header.ghs = QStringLiteral("乙"); });
    with("warehouse", [](Case& c) { c.header.ck = QStringLiteral("二号仓"); });
    receive(base, h);
    int expected = 1;
    for (const Case& c : cases) {
        receive(c.line, c.header);
        EXPECT_EQ(stockRows(), ++expected) << c.what;
    }
}

// A removal takes what the row's pair gives its goods (what a line copying the pair puts
// back); the whole row leaving takes all of it; an undone arrival takes its own amount;
// a missing row is no error.
TEST_F(StockRowsTest, RemovalTakesItsShareOfValue)
{
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    // A merged row: 2 at 100 with 90 %, then 1 at 100: 3 units worth 280.
    const StockLine first =
        accessory(QStringLiteral("P01"), QStringLiteral("D1"), 2, yuan(100), 90);
    const StockLine second = accessory(QStringLiteral("P01"), QStringLiteral("D2"), 1, yuan(100));
    const StockKey key = KeyOf(first, h.ghs, h.ck);
    struct Case {
        const char* what;
        double quantity;
        std::optional<Money> own;
        Money taken;
        double left; // 0: row deleted
        Money dj;    // the price that values what is left (at the row's 100 %)
    };
    const Case cases[] = {
        {"share of a merged row", 1, std::nullopt, yuan(280).times(1).dividedBy(3), 2,
         yuan(93.3333)},
        {"two at the row's pair, not two thirds of je", 2, std::nullopt, yuan(186.6666), 1,
         yuan(93.3333)},
        {"undone arrival", 1, yuan(100), yuan(100), 2, yuan(90)},
        {"whole row", 3, std::nullopt, yuan(280), 0, {}},
        {"whole row, own amount given", 3, yuan(100), yuan(280), 0, {}},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM kcfx"));
        postLineToStock(db(), first, h);
        postLineToStock(db(), second, h);
        const StockTaken taken = removeLineFromStock(db(), key, c.quantity, c.own);
        EXPECT_TRUE(taken.found) << c.what;
        EXPECT_EQ(taken.value, c.taken) << c.what;
        EXPECT_EQ(taken.origin.dh, QStringLiteral("D2")) << c.what;
        if (c.left == 0) {
            EXPECT_EQ(stockRows(), 0) << c.what;
            continue;
        }
        const auto row = FindStockRow(db(), key);
        ASSERT_TRUE(row) << c.what;
        EXPECT_DOUBLE_EQ(row->sl, c.left) << c.what;
        EXPECT_EQ(row->je, yuan(280) - c.taken) << c.what;
        EXPECT_EQ(row->dj, c.dj) << c.what;
    }
    StockKey other = key;
    other.ck = QStringLiteral("二号仓");
    EXPECT_FALSE(removeLineFromStock(db(), other, 1).found);
}

// Goods put back: a row made again carries the origin's number, date, handler, note,
// price and discount with the goods' value; a merge adds quantity and value and, as an
// arrival, also takes the origin's discount, number, date and handler.
TEST_F(StockRowsTest, PutBackFromOrigin)
{
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    const StockLine held = accessory(QStringLiteral("P01"), QStringLiteral("D1"), 2, yuan(100));
    StockLine goods = accessory(QStringLiteral("P01"), QStringLiteral("TH1"), 1, yuan(1));
    goods.je = yuan(90);
    const StockOrigin origin{QStringLiteral("CGRK20240401-9"),
                             QStringLiteral("2024-04-01"),
                             QStringLiteral("王五"),
                             yuan(100),
                             90,
                             QStringLiteral("原批"),
                             QStringLiteral("甲")};
    struct Case {
        const char* what;
        bool held;
        PutBackMerge merge;
        double sl;
        Money je;
        const char* dh;
        double zk;
        Money dj; // values je at zk
    };
    const Case cases[] = {
        {"made again", false, PutBackMerge::AmountsOnly, 1, yuan(90), "CGRK20240401-9", 90,
         yuan(100)},
        {"merged, amounts only", true, PutBackMerge::AmountsOnly, 3, yuan(290), "D1", 100,
         yuan(96.6667)},
        {"merged as an arrival", true, PutBackMerge::AsArrival, 3, yuan(290), "CGRK20240401-9", 90,
         yuan(107.4074)},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM kcfx"));
        if (c.held) {
            postLineToStock(db(), held, h);
        }
        const qlonglong row = PutBackFromOrigin(db(), goods, origin, h.ck, c.merge);
        ASSERT_EQ(stockRows(), 1) << c.what;
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM kcfx")).toDouble(), c.sl) << c.what;
        EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("je"), row), c.je) << c.what;
        EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"), row), c.dj) << c.what;
        EXPECT_EQ(text(QStringLiteral("kcfx"), QStringLiteral("dh"), row), QLatin1String(c.dh))
            << c.what;
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT zk FROM kcfx")).toDouble(), c.zk) << c.what;
    }
    // Made again: the origin's date, handler and note, at the warehouse given.
    EXPECT_EQ(OriginValue(origin, 2), yuan(180));
    db().execute(QStringLiteral("DELETE FROM kcfx"));
    const qlonglong row =
        PutBackFromOrigin(db(), goods, origin, QStringLiteral("二号仓"), PutBackMerge::AsArrival);
    for (const auto& [column, value] :
         {std::pair{"kdrq", "2024-04-01"}, {"jsr", "王五"}, {"bz", "原批"}, {"ck", "二号仓"}}) {
        EXPECT_EQ(text(QStringLiteral("kcfx"), QLatin1String(column), row),
                  QString::fromUtf8(value))
            << column;
    }
}

// The stock test sums a document's lines of one key and credits removed lines first.
TEST_F(StockRowsTest, StockTestSumsLinesOfOneKey)
{
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    const StockLine goods = accessory(QStringLiteral("P01"), QStringLiteral("D1"), 5, yuan(10));
    postLineToStock(db(), goods, h);
    const StockKey key = KeyOf(goods, h.ghs, h.ck);
    StockKey missing = key;
    missing.ghs = QStringLiteral("乙");

    EXPECT_FALSE(FirstShortStock(db(), {{key, 3}, {key, 2}}));
    EXPECT_TRUE(FirstShortStock(db(), {{key, 3}, {key, 3}}));
    EXPECT_FALSE(FirstShortStock(db(), {{key, 3}, {key, 3}}, {{key, 1}}));
    const auto short_ = FirstShortStock(db(), {{key, 1}, {missing, 1}});
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->ghs, QStringLiteral("乙"));
    EXPECT_TRUE(StockHolds(db(), key, 5));
    EXPECT_FALSE(StockHolds(db(), key, 6));
}

// A handset code in stock anywhere is refused, except the row the edited line brought in.
TEST_F(StockRowsTest, CodeInStockAnywhere)
{
    const qlonglong row = receive(handset(QStringLiteral("IMEI1"), QStringLiteral("D1")),
                                  header(QStringLiteral("乙"), QStringLiteral("二号仓")));
    EXPECT_TRUE(CodeInStock(db(), QStringLiteral(" IMEI1 ")));
    EXPECT_FALSE(CodeInStock(db(), QStringLiteral("IMEI1"), row));
    EXPECT_FALSE(CodeInStock(db(), QStringLiteral("IMEI2")));
    // After the handset left, its serial row still holds the code for a rename.
    removeLineFromStock(
        db(),
        FindStockRow(db(), {QStringLiteral("IMEI1"), QStringLiteral("黑色"), QStringLiteral("手机"),
                            QStringLiteral("诺基亚"), QStringLiteral("N95"), QStringLiteral("标配"),
                            QStringLiteral("乙"), QStringLiteral("二号仓")})
            ->key,
        1);
    EXPECT_FALSE(CodeInStock(db(), QStringLiteral("IMEI1")));
    EXPECT_TRUE(CodeHeld(db(), QStringLiteral("IMEI1")));
}

// A handset bought back gets a second serial row; undo and move touch the row this
// receipt wrote, events the newest row.
TEST_F(StockRowsTest, BoughtBackHandsetRows)
{
    const QString code = QStringLiteral("IMEI9");
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    receive(handset(code, QStringLiteral("CGRK-A")), h);
    ASSERT_TRUE(SerialEvent(db(), code,
                            {SerialSalesOut, QStringLiteral("一号仓"), QStringLiteral("2024-05-03"),
                             QStringLiteral("王五"), QStringLiteral("XSCK-1"), std::nullopt}));
    removeLineFromStock(db(), KeyOf(handset(code, {}), h.ghs, h.ck), 1);
    receive(handset(code, QStringLiteral("CGRK-B")),
            header(QStringLiteral("乙"), QStringLiteral("二号仓")));

    const auto states = [&] {
        QStringList list;
        for (const QVariantList& r : db().rows(
                 QStringLiteral("SELECT xzzt || '/' || dh FROM chgz WHERE ch = ? ORDER BY id"),
                 {code})) {
            list << r.value(0).toString();
        }
        return list;
    };
    EXPECT_EQ(states(), (QStringList{"销售出库(一号仓)/XSCK-1", "采购入库(二号仓)/CGRK-B"}));

    // Moving the second receipt to another warehouse leaves the sold handset's row alone.
    EXPECT_TRUE(MoveSerialArrival(db(), code, QStringLiteral("CGRK-B"), SerialPurchaseIn,
                                  QStringLiteral("三号仓"), QStringLiteral("丙"),
                                  QStringLiteral("赵六")));
    EXPECT_FALSE(MoveSerialArrival(db(), code, QStringLiteral("CGRK-A"), SerialPurchaseIn,
                                   QStringLiteral("三号仓"), QStringLiteral("丙"),
                                   QStringLiteral("赵六")));
    EXPECT_EQ(states(), (QStringList{"销售出库(一号仓)/XSCK-1", "采购入库(三号仓)/CGRK-B"}));

    // An event edits the newest row.
    EXPECT_TRUE(
        SerialEvent(db(), code,
                    {SerialPurchaseOut, QStringLiteral("三号仓"), QStringLiteral("2024-05-04"),
                     QStringLiteral("王五"), QStringLiteral("CGTK-1"), QStringLiteral("丙")}));
    EXPECT_EQ(states(), (QStringList{"销售出库(一号仓)/XSCK-1", "采购退出(三号仓)/CGTK-1"}));

    // Undoing the first receipt finds no row of its own any more: the sold row stays.
    EXPECT_FALSE(RemoveSerialArrival(db(), code, QStringLiteral("CGRK-A")));
    EXPECT_EQ(count(QStringLiteral("chgz")), 2);
    EXPECT_FALSE(
        SerialEvent(db(), QStringLiteral("NONE"), {SerialSalesOut, {}, {}, {}, {}, std::nullopt}));
}

// A handset sold, bought back and sold again under the same number has two rows of that
// number: the undo of its lines takes them in the order they were written, an event and
// the direct edit take the newest, and a labelled change holds only on the state it names.
TEST_F(StockRowsTest, TwoRowsOfOneDocument)
{
    const QString code = QStringLiteral("IMEI7");
    const QString sale = QStringLiteral("XSCK-7");
    const SerialEventData sold{SerialSalesOut,
                               QStringLiteral("一号仓"),
                               QStringLiteral("2024-06-01"),
                               QStringLiteral("王五"),
                               sale,
                               std::nullopt};
    receive(handset(code, QStringLiteral("CGRK-A")),
            header(QStringLiteral("甲"), QStringLiteral("一号仓")));
    ASSERT_TRUE(SerialEvent(db(), code, sold));
    receive(handset(code, QStringLiteral("CGRK-B")),
            header(QStringLiteral("乙"), QStringLiteral("一号仓")));
    ASSERT_TRUE(SerialEvent(db(), code, sold));
    const auto ids =
        db().rows(QStringLiteral("SELECT id FROM chgz WHERE ch = ? ORDER BY id"), {code});
    ASSERT_EQ(ids.size(), 2u);
    const qlonglong first = ids[0].value(0).toLongLong();
    const qlonglong second = ids[1].value(0).toLongLong();
    EXPECT_EQ(NewestSerialRow(db(), code), second);
    EXPECT_EQ(SerialRowOfDocument(db(), code, sale), first);
    EXPECT_EQ(SerialRowOfDocument(db(), code, QStringLiteral("NONE")), std::nullopt);
    EXPECT_EQ(NewestSerialRow(db(), QStringLiteral("NONE")), std::nullopt);

    const auto rowText = [&](qlonglong id) {
        return db()
            .scalar(QStringLiteral("SELECT xzzt || '/' || dh || '/' || jsr FROM chgz WHERE id = ?"),
                    {id})
            .toString();
    };
    // The undo of each line puts back the stock-in data of the row it sold.
    for (const QString& arrival : {QStringLiteral("CGRK-A"), QStringLiteral("CGRK-B")}) {
        const std::optional<qlonglong> row = SerialRowOfDocument(db(), code, sale);
        ASSERT_TRUE(row);
        UpdateSerialRow(db(), *row,
                        SerialChangeOf({SerialPurchaseIn, QStringLiteral("一号仓"),
                                        QStringLiteral("2024-05-01"), QStringLiteral("李四"),
                                        arrival, std::nullopt}));
    }
    EXPECT_EQ(rowText(first), QStringLiteral("采购入库(一号仓)/CGRK-A/李四"));
    EXPECT_EQ(rowText(second), QStringLiteral("采购入库(一号仓)/CGRK-B/李四"));

    // whileState: a row in another state is left as it is.
    const SerialChange relabel{.xzzt =
                                   SerialState(SerialSalesExchangeOut, QStringLiteral("一号仓")),
                               .whileState = SerialState(SerialSalesOut, QStringLiteral("一号仓"))};
    UpdateSerialRow(db(), second, relabel);
    EXPECT_EQ(rowText(second), QStringLiteral("采购入库(一号仓)/CGRK-B/李四"));

    // Goods and header columns given are written; the rest stay.
    StockLine goods = handset(QStringLiteral("IMEI8"), {});
    goods.ys = QStringLiteral("蓝");
    UpdateSerialRow(db(), second,
                    {.xzzt = SerialState(SerialDirectIn, QStringLiteral("二号仓")),
                     .ghs = QStringLiteral("丙"),
                     .goods = &goods});
    const auto row =
        db().rows(QStringLiteral("SELECT ch, ys, xzzt, ghs, dh FROM chgz WHERE id = ?"), {second});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0], (QVariantList{QStringLiteral("IMEI8"), QStringLiteral("蓝"),
                                    QStringLiteral("直接入库(二号仓)"), QStringLiteral("丙"),
                                    QStringLiteral("CGRK-B")}));
}

// A SIM card is a serial category without a serial row; the two category sets.
TEST_F(StockRowsTest, Categories)
{
    for (const char* lb : {"手机", "CDMA机", "SIM卡"}) {
        EXPECT_TRUE(IsSerialCategory(QString::fromUtf8(lb))) << lb;
    }
    for (const char* lb : {"小灵通", "电话机", "配件", ""}) {
        EXPECT_FALSE(IsSerialCategory(QString::fromUtf8(lb))) << lb;
    }
    EXPECT_TRUE(IsTrackedCategory(QStringLiteral("CDMA机")));
    EXPECT_FALSE(IsTrackedCategory(QStringLiteral("SIM卡")));
    StockLine sim = handset(QStringLiteral("SIM1"), QStringLiteral("D1"));
    sim.lb = QStringLiteral("SIM卡");
    receive(sim, header(QStringLiteral("甲"), QStringLiteral("一号仓")));
    EXPECT_EQ(count(QStringLiteral("kcfx")), 1);
    EXPECT_EQ(count(QStringLiteral("chgz")), 0);
}

// History rows: reduced like stock, rewritten in place to the header in force, and
// a line's own row deleted.
TEST_F(StockRowsTest, HistoryRows)
{
    const StockHeader h = header(QStringLiteral("甲"), QStringLiteral("一号仓"));
    const StockLine goods = accessory(QStringLiteral("P01"), QStringLiteral("D1"), 4, yuan(25));
    const StockLine phone = handset(QStringLiteral("IMEI1"), QStringLiteral("D1"));
    receive(goods, h);
    receive(phone, h);
    const StockKey key = KeyOf(goods, h.ghs, h.ck);

    EXPECT_TRUE(ReduceHistoryRow(db(), u"cgfx", key, 1, yuan(25)));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT sl FROM cgfx WHERE ch = 'P01'")).toDouble(), 3);
    EXPECT_EQ(Money::fromUnits(
                  scalar(QStringLiteral("SELECT dj FROM cgfx WHERE ch = 'P01'")).toLongLong()),
              yuan(25));
    EXPECT_TRUE(ReduceHistoryRow(db(), u"cgfx", key, 3, yuan(75)));
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("ch = 'P01'")), 0);
    EXPECT_FALSE(ReduceHistoryRow(db(), u"cgfx", key, 1, yuan(25)));

    UpdateHistoryRows(db(), u"cgfx", QStringLiteral("D1"),
                      {{QStringLiteral("ck"), QStringLiteral("二号仓")},
                       {QStringLiteral("ghs"), QStringLiteral("乙")}});
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ck || ghs || sl FROM cgfx WHERE ch = 'IMEI1'")).toString(),
        QStringLiteral("二号仓乙1.0"));
    EXPECT_TRUE(
        DeleteHistoryRowOfLine(db(), u"cgfx", QStringLiteral("D1"), QStringLiteral("IMEI1")));
    EXPECT_EQ(count(QStringLiteral("cgfx")), 0);
}

} // namespace
