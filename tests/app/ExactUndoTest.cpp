#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "core/StockValue.h"
#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"
#include "purchase/ReceiptSteps.h"
#include "purchase/ReturnSteps.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"

#include "data/Money.h"

#include <cmath>
#include <functional>
#include <optional>
#include <random>

// Named, as the test sources of this folder build as one unit.
namespace exact_undo
{

Money yuan(double amount)
{
    return Money::fromDouble(amount);
}

QVariant units(Money value)
{
    return qlonglong(value.units());
}

const QString Code = QStringLiteral("P1");
const QString Supplier = QStringLiteral("华强");
const QString Warehouse = QStringLiteral("一号库");
const QString Customer = QStringLiteral("客");

// Documents of every kind that move goods of one merged stock row, driven through the
// kinds' own steps: an undone movement takes off or puts back exactly what it moved.
class ExactUndoTest : public QuendraTest
{
protected:
    static Values goods()
    {
        return {{QStringLiteral("ch"), Code},
                {QStringLiteral("gg"), QStringLiteral("耳机")},
                {QStringLiteral("lb"), QStringLiteral("配件")},
                {QStringLiteral("pp"), QStringLiteral("通用")},
                {QStringLiteral("ys"), QStringLiteral("黑")},
                {QStringLiteral("pz"), QStringLiteral("无")},
                {QStringLiteral("dw"), QStringLiteral("只")}};
    }
    static Values with(Values values, const Values& more)
    {
        values.insert(values.end(), more.begin(), more.end());
        return values;
    }
    static DocumentHeader header(const Values& values)
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("sh"), QStringLiteral("张三")},
                    {QStringLiteral("ck"), Warehouse}};
        h.values.insert(h.values.end(), values.begin(), values.end());
        return h;
    }
    static DocumentHeader receiptHeader(const QString& number)
    {
        return header({{QStringLiteral("dh"), number}, {QStringLiteral("ghs"), Supplier}});
    }
    static DocumentHeader saleHeader(const QString& number)
    {
        return header({{QStringLiteral("dh"), number},
                       {QStringLiteral("kh"), Customer},
                       {QStringLiteral("tcbj"), QStringLiteral("否")}});
    }

    static DocumentHeader returnHeader(const QString& number)
    {
        return header({{QStringLiteral("dh"), number}, {QStringLiteral("kh"), Customer}});
    }

    static StockKey key()
    {
        return {Code,
                QStringLiteral("黑"),
                QStringLiteral("配件"),
                QStringLiteral("通用"),
                QStringLiteral("耳机"),
                QStringLiteral("无"),
                Supplier,
                Warehouse};
    }
    std::optional<StockRow> row() { return FindStockRow(db(), key()); }

    // A receipt of quantity at price and discount, committed; its id.
    qint64 receipt(const QString& number, double sl, Money dj, double zk = 100)
    {
        insert(QStringLiteral("cgzwc"),
               with(goods(), {{QStringLiteral("dh"), number},
                              {QStringLiteral("sl"), sl},
                              {QStringLiteral("dj"), units(dj)},
                              {QStringLiteral("zk"), zk},
                              {QStringLiteral("je"), units(ValueAtPrice(dj, zk, sl))},
                              {QStringLiteral("bj"), QStringLiteral("dz")}}));
        ReceiptSteps steps;
        return CommitDocument(db(), Kind(DocKind::PurchaseReceipt), steps, receiptHeader(number));
    }

    // A sale of quantity at 2 yuan from the row, its line copying the row's pair; its id.
    qint64 sale(const QString& number, double sl)
    {
        const std::optional<StockRow> r = row();
        EXPECT_TRUE(r);
        insert(QStringLiteral("xszwc"),
               with(goods(), {{QStringLiteral("dh"), number},
                              {QStringLiteral("sl"), sl},
                              {QStringLiteral("dj"), units(yuan(2))},
                              {QStringLiteral("zk"), 100.0},
                              {QStringLiteral("je"), units(yuan(2).times(sl))},
                              {QStringLiteral("ghs"), Supplier},
                              {QStringLiteral("ydh"), r->origin.dh},
                              {QStringLiteral("ykdrq"), r->origin.kdrq},
                              {QStringLiteral("ysh"), r->origin.jsr},
                              {QStringLiteral("ydj"), units(r->dj)},
                              {QStringLiteral("yzk"), r->zk},
                              {QStringLiteral("bj"), QStringLiteral("dz")}}));
        SalesSteps steps;
        return CommitDocument(db(), Kind(DocKind::Sales), steps, saleHeader(number));
    }

    // A return of quantity of the sale's goods, at the pair its sale row keeps; its id.
    qint64 salesReturn(const QString& number, const QString& saleNumber, double sl)
    {
        const auto sold = db().rows(
            QStringLiteral("SELECT ydh, ydj, yzk FROM xsfx WHERE dh = ? ORDER BY id LIMIT 1"),
            {saleNumber});
        EXPECT_EQ(sold.size(), 1u);
        insert(QStringLiteral("xstkc"),
               with(goods(), {{QStringLiteral("dh"), number},
                              {QStringLiteral("thbz"), QStringLiteral("仅退货")},
                              {QStringLiteral("sl"), sl},
                              {QStringLiteral("dj"), units(yuan(2))},
                              {QStringLiteral("zk"), 100.0},
                              {QStringLiteral("je"), units(yuan(2).times(sl))},
                              {QStringLiteral("thcj"), units(yuan(2).times(sl))},
                              {QStringLiteral("yxsdh"), saleNumber},
                              {QStringLiteral("yxsdj"), units(yuan(2))},
                              {QStringLiteral("yxszk"), 100.0},
                              {QStringLiteral("tcghs"), Supplier},
                              {QStringLiteral("tcdh"), sold.front().at(0)},
                              {QStringLiteral("tcdj"), sold.front().at(1)},
                              {QStringLiteral("tczk"), sold.front().at(2)},
                              {QStringLiteral("bj"), QStringLiteral("dz")}}));
        SalesReturnSteps steps;
        return CommitDocument(db(), Kind(DocKind::SalesReturn), steps, returnHeader(number));
    }

    // A purchase return of quantity at 1 yuan, its line copying the row's pair; its id.
    qint64 purchaseReturn(const QString& number, double sl)
    {
        const std::optional<StockRow> r = row();
        EXPECT_TRUE(r);
        insert(QStringLiteral("cgtkc"),
               with(goods(), {{QStringLiteral("dh"), number},
                              {QStringLiteral("thbz"), QStringLiteral("仅退货")},
                              {QStringLiteral("sl"), sl},
                              {QStringLiteral("dj"), units(yuan(1))},
                              {QStringLiteral("zk"), 100.0},
                              {QStringLiteral("je"), units(yuan(1).times(sl))},
                              {QStringLiteral("thcj"), units(yuan(1).times(sl))},
                              {QStringLiteral("dhy"), r->origin.dh},
                              {QStringLiteral("kdrqy"), r->origin.kdrq},
                              {QStringLiteral("shy"), r->origin.jsr},
                              {QStringLiteral("ydj"), units(r->dj)},
                              {QStringLiteral("yzk"), units(Money::fromDouble(r->zk))},
                              {QStringLiteral("bj"), QStringLiteral("dz")}}));
        ReturnSteps steps;
        return CommitDocument(
            db(), Kind(DocKind::PurchaseReturn), steps,
            header({{QStringLiteral("dh"), number}, {QStringLiteral("ghs"), Supplier}}));
    }

    // The modify-save that removes every line of the document.
    void removeLines(DocKind kind, qint64 id, const DocumentHeader& h)
    {
        db().execute(QStringLiteral("UPDATE %1 SET bj = 'ds' WHERE dh = ?")
                         .arg(Kind(kind).lineTable.toString()),
                     {h.text(QStringLiteral("dh"))});
        std::unique_ptr<DocumentSteps> steps;
        switch (kind) {
        case DocKind::PurchaseReceipt:
            steps = std::make_unique<ReceiptSteps>();
            break;
        case DocKind::PurchaseReturn:
            steps = std::make_unique<ReturnSteps>();
            break;
        case DocKind::Sales:
            steps = std::make_unique<SalesSteps>();
            break;
        default:
            steps = std::make_unique<SalesReturnSteps>();
            break;
        }
        ModifySaveDocument(db(), Kind(kind), *steps, id, h);
    }

    // Every stock row: code, quantity, value, price, discount.
    QStringList stock()
    {
        QStringList rows;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT ch, sl, je, dj, zk FROM kcfx ORDER BY id"))) {
            rows << r.at(0).toString() + u' ' + r.at(1).toString() + u' ' +
                        Money::fromUnits(r.at(2).toLongLong()).toText() + u' ' +
                        Money::fromUnits(r.at(3).toLongLong()).toText() + u' ' + r.at(4).toString();
        }
        return rows;
    }
    // Every stock row's quantity and value.
    QStringList values()
    {
        QStringList rows;
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT ch, sl, je FROM kcfx ORDER BY ch"))) {
            rows << r.at(0).toString() + u' ' + r.at(1).toString() + u' ' +
                        Money::fromUnits(r.at(2).toLongLong()).toText();
        }
        return rows;
    }
};

TEST_F(ExactUndoTest, UndoneArrivalRefusedWhenTheMergedRowNoLongerHoldsIt)
{
    // 5 @ 10 and 3 @ 100 merge into 8 pieces worth 350; a sale takes some; the second
    // receipt's line is then removed or reduced.
    struct Case {
        double sold;
        std::optional<double> reducedTo; // nullopt: the line is removed
        bool refused;
        const char* left; // the row after an accepted save
    };
    const Case cases[] = {
        {3, std::nullopt, true, ""}, // 5 left worth 218.75 < 300
        {5, std::nullopt, true, ""}, // the 3 left are worth 131.25, not 300
        {5, 1.0, true, ""},          // taking 2 back (200) from 131.25
        {6, 2.0, true, ""},          // 2 left of the 3 the line brought
        {0, std::nullopt, false, "P1 5 50 10 100"},
        {1, std::nullopt, false, "P1 4 6.25 1.5625 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sold " << c.sold << ", reduced to " << c.reducedTo.value_or(0));
        receipt(QStringLiteral("CGRK-1"), 5, yuan(10));
        const qint64 second = receipt(QStringLiteral("CGRK-2"), 3, yuan(100));
        if (c.sold > 0) {
            sale(QStringLiteral("XSCK-1"), c.sold);
        }
        const QStringList before = stock();
        const auto lines = [this] {
            return count(QStringLiteral("cgzwc"), QStringLiteral("dh = 'CGRK-2'"));
        };
        if (c.reducedTo) {
            // An in-place edit: the committed line "ds", its copy with the new quantity "dz".
            db().execute(QStringLiteral("INSERT INTO cgzwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, "
                                        "dj, zk, je, bj) SELECT dh, ch, gg, lb, pp, ys, pz, dw, "
                                        "?, dj, zk, ?, 'dz' FROM cgzwc WHERE dh = 'CGRK-2'"),
                         {*c.reducedTo, units(yuan(100).times(*c.reducedTo))});
            db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds' WHERE dh = 'CGRK-2' AND "
                                        "bj = 'yz'"));
        } else {
            db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds' WHERE dh = 'CGRK-2'"));
        }
        const int linesBefore = lines();
        ReceiptSteps steps;
        std::optional<QString> refusal;
        try {
            ModifySaveDocument(db(), Kind(DocKind::PurchaseReceipt), steps, second,
                               receiptHeader(QStringLiteral("CGRK-2")));
        } catch (const DocumentRefusal& e) {
            refusal = e.text();
        }
        if (c.refused) {
            EXPECT_EQ(refusal, NotInStockText(Code));
            EXPECT_EQ(stock(), before);
            EXPECT_EQ(lines(), linesBefore);
        } else {
            EXPECT_FALSE(refusal);
            EXPECT_EQ(stock(), QStringList{QString::fromUtf8(c.left)});
        }
        for (const char* table : {"kcfx", "cgzwz", "cgzwc", "cgfx", "xszwz", "xszwc", "xsfx"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

TEST_F(ExactUndoTest, CommitAndUndoLeaveTheRowToTheUnit)
{
    // 5000 @ 1.00 at 90 % and 5000 @ 1.03 at 85 % merge to 10000 pieces worth 8877.50,
    // dj 1.0444 at 85 %: a pair worth 8877.40 for the whole row, 0.88774 a piece.
    struct Case {
        const char* what;
        std::function<void()> run; // movements, then their undo in reverse order
    };
    const Money merged = yuan(8877.50);
    const auto valueIs = [this](Money je) {
        const std::optional<StockRow> r = row();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sl, 10000);
        EXPECT_EQ(r->je, je);
    };
    const Case cases[] = {
        {"purchase return of half the row",
         [&] {
             const qint64 id = purchaseReturn(QStringLiteral("CGTK-1"), 5000);
             removeLines(DocKind::PurchaseReturn, id,
                         header({{QStringLiteral("dh"), QStringLiteral("CGTK-1")},
                                 {QStringLiteral("ghs"), Supplier}}));
             valueIs(merged);
         }},
        {"purchase returns of 1 and 3, undone in turn",
         [&] {
             const qint64 a = purchaseReturn(QStringLiteral("CGTK-1"), 1);
             const qint64 b = purchaseReturn(QStringLiteral("CGTK-2"), 3);
             removeLines(DocKind::PurchaseReturn, b,
                         header({{QStringLiteral("dh"), QStringLiteral("CGTK-2")},
                                 {QStringLiteral("ghs"), Supplier}}));
             removeLines(DocKind::PurchaseReturn, a,
                         header({{QStringLiteral("dh"), QStringLiteral("CGTK-1")},
                                 {QStringLiteral("ghs"), Supplier}}));
             valueIs(merged);
         }},
        {"sale of 3, undone",
         [&] {
             const qint64 id = sale(QStringLiteral("XSCK-1"), 3);
             removeLines(DocKind::Sales, id, saleHeader(QStringLiteral("XSCK-1")));
             valueIs(merged);
         }},
        {"sale of 2 returned in two returns of 1",
         [&] {
             sale(QStringLiteral("XSCK-1"), 2);
             salesReturn(QStringLiteral("XSTK-1"), QStringLiteral("XSCK-1"), 1);
             salesReturn(QStringLiteral("XSTK-2"), QStringLiteral("XSCK-1"), 1);
             valueIs(merged);
         }},
        {"sale of 2, return of 1 undone, then the sale undone",
         [&] {
             const qint64 s = sale(QStringLiteral("XSCK-1"), 2);
             const Money afterSale = row()->je;
             const qint64 r = salesReturn(QStringLiteral("XSTK-1"), QStringLiteral("XSCK-1"), 1);
             removeLines(DocKind::SalesReturn, r, returnHeader(QStringLiteral("XSTK-1")));
             EXPECT_EQ(row()->je, afterSale);
             removeLines(DocKind::Sales, s, saleHeader(QStringLiteral("XSCK-1")));
             valueIs(merged);
         }},
        {"sale of 3, returns of 1 and 1, undone in turn, the sale undone",
         [&] {
             const qint64 s = sale(QStringLiteral("XSCK-1"), 3);
             const qint64 a = salesReturn(QStringLiteral("XSTK-1"), QStringLiteral("XSCK-1"), 1);
             const Money afterFirst = row()->je;
             const qint64 b = salesReturn(QStringLiteral("XSTK-2"), QStringLiteral("XSCK-1"), 1);
             removeLines(DocKind::SalesReturn, b, returnHeader(QStringLiteral("XSTK-2")));
             EXPECT_EQ(row()->je, afterFirst);
             removeLines(DocKind::SalesReturn, a, returnHeader(QStringLiteral("XSTK-1")));
             removeLines(DocKind::Sales, s, saleHeader(QStringLiteral("XSCK-1")));
             valueIs(merged);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receipt(QStringLiteral("CGRK-1"), 5000, yuan(1), 90);
        receipt(QStringLiteral("CGRK-2"), 5000, yuan(1.03), 85);
        ASSERT_EQ(stock(), QStringList{QStringLiteral("P1 10000 8877.5 1.0444 85")});
        ASSERT_NO_THROW(c.run());
        for (const char* table : {"kcfx", "cgzwz", "cgzwc", "cgfx", "xszwz", "xszwc", "xsfx",
                                  "xstkz", "xstkc", "xtfx", "cgtkz", "cgtkc", "ctfx"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

// A row whose goods all left is made again from the pair its last line copied: the
// value travels as that pair, off the row's je by at most half a unit of the price on
// each piece at the discount, and half a unit of the product.
TEST_F(ExactUndoTest, RowMadeAgainIsWithinThePairsRounding)
{
    receipt(QStringLiteral("CGRK-1"), 5000, yuan(1), 90);
    receipt(QStringLiteral("CGRK-2"), 5000, yuan(1.03), 85);
    const qint64 id = purchaseReturn(QStringLiteral("CGTK-1"), 10000);
    EXPECT_FALSE(row());
    removeLines(DocKind::PurchaseReturn, id,
                header({{QStringLiteral("dh"), QStringLiteral("CGTK-1")},
                        {QStringLiteral("ghs"), Supplier}}));
    const std::optional<StockRow> r = row();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sl, 10000);
    EXPECT_EQ(r->je, yuan(8877.40));
    const double bound = 0.5 * 10000 * 85 / 100.0 + 0.5;
    EXPECT_LE(std::fabs(double((r->je - yuan(8877.50)).units())), bound);
    EXPECT_TRUE(PriceValues(r->dj, r->zk, r->sl, yuan(8877.50)));
}

// Long random work through the kinds' own steps: receipts at four-place prices and
// discounts, sales, partial purchase returns and sales returns on one merged row. Each
// movement is committed, undone by a modify-save that removes its line, and committed
// again under a new number: every undo leaves the row exactly as the commit found it.
TEST_F(ExactUndoTest, RandomMovementsUndoToTheUnit)
{
    std::mt19937 random(39);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const double discounts[] = {100, 90, 85, 73.5};
    receipt(QStringLiteral("CGRK-0"), 50, yuan(1.0333), 85);
    int number = 0;
    for (int step = 0; step < 60; ++step) {
        const std::optional<StockRow> r = row();
        const auto sold = db().rows(QStringLiteral("SELECT dh, sl FROM xsfx WHERE ghs = ? AND "
                                                   "sl > 0 ORDER BY id"),
                                    {Customer});
        const int kind = pick(0, 3);
        // One movement under a new number: its kind, id and header.
        std::function<std::tuple<DocKind, qint64, DocumentHeader>()> move;
        if (kind == 0 || !r || r->sl < 2) {
            const double sl = pick(1, 20);
            const Money dj = Money::fromUnits(pick(5000, 30000));
            const double zk = discounts[pick(0, 3)];
            move = [=, this, &number] {
                const QString n = QStringLiteral("CGRK-R%1").arg(++number);
                return std::tuple{DocKind::PurchaseReceipt, receipt(n, sl, dj, zk),
                                  receiptHeader(n)};
            };
        } else if (kind == 1) {
            const double sl = pick(1, int(r->sl));
            move = [=, this, &number] {
                const QString n = QStringLiteral("XSCK-R%1").arg(++number);
                return std::tuple{DocKind::Sales, sale(n, sl), saleHeader(n)};
            };
        } else if (kind == 2 || sold.empty()) {
            const double sl = pick(1, int(r->sl) - 1);
            move = [=, this, &number] {
                const QString n = QStringLiteral("CGTK-R%1").arg(++number);
                return std::tuple{
                    DocKind::PurchaseReturn, purchaseReturn(n, sl),
                    header({{QStringLiteral("dh"), n}, {QStringLiteral("ghs"), Supplier}})};
            };
        } else {
            const QVariantList& s = sold.at(std::size_t(pick(0, int(sold.size()) - 1)));
            const QString saleNumber = s.at(0).toString();
            const double sl = pick(1, int(s.at(1).toDouble()));
            move = [=, this, &number] {
                const QString n = QStringLiteral("XSTK-R%1").arg(++number);
                return std::tuple{DocKind::SalesReturn, salesReturn(n, saleNumber, sl),
                                  returnHeader(n)};
            };
        }
        const QStringList before = values();
        const auto [docKind, id, h] = move();
        SCOPED_TRACE(h.text(QStringLiteral("dh")).toStdString());
        ASSERT_NO_THROW(removeLines(docKind, id, h));
        ASSERT_EQ(values(), before);
        move();
    }
}

} // namespace exact_undo
