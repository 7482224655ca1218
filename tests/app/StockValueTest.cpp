#include "PurchaseTestKit.h"

#include "accounts/PayrollRules.h"
#include "core/DocumentKinds.h"
#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"

#include "core/Unitdm1.h"
#include "data/Dataset.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <ostream>

static void PrintTo(const Money& value, std::ostream* out)
{
    *out << value.toText().toStdString();
}

namespace
{

// Where the sold goods came into stock: 20 pieces at 100 with discount 90 (worth 1800),
// either one receipt of which a first sale took 5, or two receipts of 10 that merged.
enum class Stock { PartlySold, Merged };
// How the sales line was entered: the line form's own line or its batch.
enum class Entry { Single, Batch };
// What the sales return then does with the goods of that sale.
enum class Path { Commit, ChangeSave, RemoveSave, Exchange };

struct Case {
    Stock stock;
    Entry entry;
    Path path;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    const char* stock[] = {"partly sold row", "merged row"};
    const char* entry[] = {"single entry", "batch entry"};
    const char* path[] = {"return committed", "return changed by a modify-save",
                          "returned whole, then removed by a modify-save",
                          "return and exchange, returned side"};
    return out << stock[int(c.stock)] << ", " << entry[int(c.entry)] << ", " << path[int(c.path)];
}

const QString Code = QStringLiteral("P1");
const QString Supplier = QStringLiteral("华强");
const QString Warehouse = QStringLiteral("一号库");
const QString Customer = QStringLiteral("甲");
const QString Seller = QStringLiteral("李四");
const QString Sale = QStringLiteral("XSCK20240601-1");
const QString Return = QStringLiteral("XSTK20240602-1");

// Goods sold from a discounted row that a removal or a merge has already changed come back
// at what the sale took for them, what stays sold keeps its profit over that value, and
// the line's profit shown at entry and the commission that sums the profits agree: the
// row's value and the cost of what stays sold always add up to the 1800 that came in.
class StockValueTest : public PurchaseTest, public ::testing::WithParamInterface<Case>
{
protected:
    // The stock row, and the sale under test (handler 李四, with commission): 2 pieces
    // from the partly sold row, 5 from the merged row, at 150.
    void SetUp() override
    {
        PurchaseTest::SetUp();
        const Case& c = GetParam();
        if (c.stock == Stock::PartlySold) {
            receive(accessory(Code, QStringLiteral("CGRK-1"), 20, yuan(100), 90), into());
            sell(QStringLiteral("XSCK20240520-1"), QStringLiteral("张三"), 5, Entry::Single);
            sold = 2;
        } else {
            receive(accessory(Code, QStringLiteral("CGRK-1"), 10, yuan(100), 90), into());
            receive(accessory(Code, QStringLiteral("CGRK-2"), 10, yuan(100), 90), into());
            sold = 5;
        }
        sell(Sale, Seller, sold, c.entry);
    }

    static StockHeader into() { return header(Supplier, Warehouse); }

    // A sale of `quantity` at 150, its line entered as the line form enters it from the
    // stock row, committed.
    void sell(const QString& number, const QString& handler, double quantity, Entry entry)
    {
        const std::optional<StockRow> row = FindStockRow(db(), stockKey());
        ASSERT_TRUE(row);
        if (entry == Entry::Single) {
            DocumentLine line;
            line.set(QStringLiteral("dh"), number);
            SetLineGoods(line, accessory(Code, number, quantity, yuan(150)));
            line.set(QStringLiteral("ghs"), Supplier);
            line.set(QStringLiteral("ydh"), row->origin.dh);
            line.set(QStringLiteral("ykdrq"), row->origin.kdrq);
            line.set(QStringLiteral("ysh"), row->origin.jsr);
            SetSalesLineMoney(line, {.sl = quantity,
                                     .dj = yuan(150),
                                     .zk = 100,
                                     .ydj = row->origin.dj,
                                     .yzk = row->origin.zk});
            line.set(QStringLiteral("bj"), QStringLiteral("dz"));
            AppendLineRow(db(), Kind(DocKind::Sales), line);
        } else {
            Dataset& stock = *DM1->AQkcfx1;
            stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE id = ?"), {row->id});
            QSet<QString> present;
            BatchPrice batch;
            batch.price = yuan(150);
            ASSERT_EQ(AppendBatchLines(db(), stock, number, batch, present), 1);
            // The batch takes the row's whole quantity,
            EXPECT_EQ(lineMoney(QStringLiteral("xszwc"), QStringLiteral("lr"), number),
                      yuan(150).times(row->sl) - row->je)
                << "profit at batch entry of " << number.toStdString();
            // then the line is edited to the sale's share, its profit recomputed as entered.
            const auto stored =
                db().rows(QStringLiteral("SELECT ydj, yzk FROM xszwc WHERE dh = ?"), {number});
            ASSERT_EQ(stored.size(), 1u);
            const Money amount = yuan(150).times(quantity);
            const Money profit =
                SalesLineProfit(amount, Money::fromUnits(stored.front().at(0).toLongLong()),
                                quantity, stored.front().at(1).toDouble());
            db().execute(QStringLiteral("UPDATE xszwc SET sl = ?, je = ?, lr = ? WHERE dh = ?"),
                         {quantity, qlonglong(amount.units()), qlonglong(profit.units()), number});
        }
        // The profit the line shows at entry: its amount less the goods at their value.
        const Money amount = yuan(150).times(quantity);
        EXPECT_EQ(lineMoney(QStringLiteral("xszwc"), QStringLiteral("lr"), number),
                  amount - row->je.times(quantity).dividedBy(row->sl))
            << "profit at entry of " << number.toStdString();
        SalesSteps steps;
        ASSERT_NO_THROW(
            CommitDocument(db(), Kind(DocKind::Sales), steps, salesHeader(number, handler)));
    }

    static DocumentHeader salesHeader(const QString& number, const QString& handler)
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), number},
                    {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("kh"), Customer},
                    {QStringLiteral("ck"), Warehouse},
                    {QStringLiteral("sh"), handler},
                    {QStringLiteral("tcbj"), QStringLiteral("是")}};
        return h;
    }
    static DocumentHeader returnHeader()
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), Return},
                    {QStringLiteral("kdrq"), QStringLiteral("2024-06-02")},
                    {QStringLiteral("kh"), Customer},
                    {QStringLiteral("ck"), Warehouse},
                    {QStringLiteral("sh"), QStringLiteral("张三")}};
        return h;
    }

    static StockKey stockKey() { return KeyOf(accessory(Code, {}, 0, {}), Supplier, Warehouse); }

    Money lineMoney(const QString& table, const QString& column, const QString& number)
    {
        return Money::fromUnits(
            scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE dh = ?")
                       .arg(column, table),
                   {number})
                .toLongLong());
    }

    // A return line of `quantity` from the sale's history row; with an exchange, one piece
    // of another row given out.
    void returnLine(double quantity, bool exchange = false)
    {
        ReturnLineEntry entry;
        entry.number = Return;
        entry.thbz = exchange ? QStringLiteral("退换货") : QStringLiteral("仅退货");
        entry.customer = Customer;
        entry.warehouse = Warehouse;
        entry.saleRow =
            scalar(QStringLiteral("SELECT id FROM xsfx WHERE dh = ?"), {Sale}).toLongLong();
        entry.sl = quantity;
        entry.dj = yuan(150);
        if (exchange) {
            entry.stockRow = receive(
                accessory(QStringLiteral("X1"), QStringLiteral("CGRK-3"), 10, yuan(50)), into());
            entry.sl2 = 1;
            entry.dj2 = yuan(60);
        }
        ASSERT_NO_THROW(AppendReturnLine(db(), entry));
    }

    qint64 commitReturn()
    {
        SalesReturnSteps steps;
        qint64 id = 0;
        EXPECT_NO_THROW(
            id = CommitDocument(db(), Kind(DocKind::SalesReturn), steps, returnHeader()));
        return id;
    }

    void modifySave(qint64 id)
    {
        SalesReturnSteps steps;
        ASSERT_NO_THROW(
            ModifySaveDocument(db(), Kind(DocKind::SalesReturn), steps, id, returnHeader()));
    }

    // The committed line edited in place: marked "ds", its copy with the new quantity "dz".
    void changeReturnedQuantity(double quantity)
    {
        const qlonglong id =
            scalar(QStringLiteral("SELECT id FROM xstkc WHERE dh = ?"), {Return}).toLongLong();
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'ds' WHERE id = ?"), {id});
        const QStringList columns = db().tableColumns(QStringLiteral("xstkc")).mid(1);
        db().execute(QStringLiteral("INSERT INTO xstkc (%1) SELECT %1 FROM xstkc WHERE id = ?")
                         .arg(columns.join(u',')),
                     {id});
        const Money je = yuan(150).times(quantity);
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'dz', sl = ?, je = ?, thcj = ? WHERE "
                                    "id = last_insert_rowid()"),
                     {quantity, qlonglong(je.units()), qlonglong(je.units())});
    }

    double sold = 0;
};

TEST_P(StockValueTest, ReturnsPutBackWhatTheSaleTook)
{
    const Case& c = GetParam();
    const bool partly = c.stock == Stock::PartlySold;
    // Stock and the profit that stays with the sale (none when it was returned whole).
    double sl = 0;
    Money je;
    Money lr;
    switch (c.path) {
    case Path::Commit:
    case Path::Exchange:
        returnLine(partly ? 1 : 2, c.path == Path::Exchange);
        commitReturn();
        sl = partly ? 14 : 17;
        je = yuan(partly ? 1260 : 1530);
        lr = yuan(partly ? 60 : 180);
        break;
    case Path::ChangeSave: {
        returnLine(partly ? 1 : 2);
        const qint64 id = commitReturn();
        changeReturnedQuantity(partly ? 2 : 1);
        modifySave(id);
        sl = partly ? 15 : 16;
        je = yuan(partly ? 1350 : 1440);
        lr = yuan(partly ? 0 : 240);
        break;
    }
    case Path::RemoveSave: {
        returnLine(sold);
        const qint64 id = commitReturn();
        EXPECT_EQ(count(QStringLiteral("xsfx"), QStringLiteral("dh = ?"), {Sale}), 0);
        db().execute(QStringLiteral("UPDATE xstkc SET bj = 'ds' WHERE dh = ?"), {Return});
        modifySave(id);
        sl = partly ? 13 : 15;
        je = yuan(partly ? 1170 : 1350);
        lr = yuan(partly ? 120 : 300);
        break;
    }
    }

    const std::optional<StockRow> row = FindStockRow(db(), stockKey());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sl, sl);
    EXPECT_EQ(row->je, je);
    EXPECT_EQ(lineMoney(QStringLiteral("xsfx"), QStringLiteral("lr"), Sale), lr);
    // The commission over the seller's sales sums that profit.
    EXPECT_EQ(SalesOf(db(), Seller, QDate(2024, 1, 1), QDate(2024, 12, 31)).profit, lr);
    // What came in is in stock or the cost of what stays sold.
    const Money soldCost = Money::fromUnits(
        scalar(QStringLiteral("SELECT COALESCE(SUM(je - lr), 0) FROM xsfx WHERE ch = ?"), {Code})
            .toLongLong());
    EXPECT_EQ(row->je + soldCost, yuan(1800));
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Stock stock : {Stock::PartlySold, Stock::Merged}) {
        for (const Entry entry : {Entry::Single, Entry::Batch}) {
            for (const Path path :
                 {Path::Commit, Path::ChangeSave, Path::RemoveSave, Path::Exchange}) {
                cases.push_back({stock, entry, path});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, StockValueTest, ::testing::ValuesIn(allCases()));

} // namespace
