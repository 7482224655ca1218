#include "PurchaseTestKit.h"

#include "core/DocumentKinds.h"
#include "core/FileFormat.h"
#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"
#include "purchase/ReturnSteps.h"

#include <ostream>

static void PrintTo(const Money& value, std::ostream* out)
{
    *out << value.toText().toStdString();
}

namespace
{

const QString Supplier = QStringLiteral("甲");
const QString Warehouse = QStringLiteral("一号库");
const QString Number = QStringLiteral("CGTK20240601-1");

// A file made before it kept its format: its stock rows' dj was je / sl after a merge or
// a removal, and a committed purchase return line's yzk held either the origin's
// discount or, as one build wrote it, the value its goods took out of stock. Opened, the
// file is converted once to this format, and removing such a line in a modify-save puts
// the goods back at what they were worth, never a discount read as a value.
class FileFormatTest : public PurchaseTest
{
protected:
    static StockHeader in() { return header(Supplier, Warehouse); }

    static DocumentHeader returnHeader()
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), Number},
                    {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("ghs"), Supplier},
                    {QStringLiteral("ck"), Warehouse},
                    {QStringLiteral("sh"), QStringLiteral("李明")}};
        return h;
    }

    // A return of `quantity` of the goods, picked from their row as the line form picks.
    qint64 commitReturn(const StockLine& goods, double quantity)
    {
        const std::optional<StockRow> row = FindStockRow(db(), KeyOf(goods, Supplier, Warehouse));
        EXPECT_TRUE(row);
        if (!row) {
            return 0;
        }
        PurchaseReturnEntry entry;
        entry.number = Number;
        entry.thbz = QStringLiteral("仅退货");
        entry.supplier = Supplier;
        entry.warehouse = Warehouse;
        entry.out = goods;
        entry.out.dh = Number;
        entry.out.sl = quantity;
        entry.out.je = goods.dj.times(quantity * goods.zk / 100);
        entry.dhy = row->origin.dh;
        entry.kdrqy = row->origin.kdrq;
        entry.shy = row->origin.jsr;
        entry.ydj = row->dj;
        entry.yzk = Money::fromDouble(row->zk);
        DocumentLine line = PurchaseReturnLineOf(entry);
        line.set(QStringLiteral("bj"), QStringLiteral("dz"));
        AppendLineRow(db(), Kind(DocKind::PurchaseReturn), line);
        ReturnSteps steps;
        qint64 id = 0;
        EXPECT_NO_THROW(
            id = CommitDocument(db(), Kind(DocKind::PurchaseReturn), steps, returnHeader()));
        return id;
    }

    // The file as an older build left it, opened again by the data module.
    void reopenAsFormat0()
    {
        db().execute(QStringLiteral("PRAGMA user_version = 0"));
        ASSERT_TRUE(DM1->DataModuleCreate());
    }

    void removeLine(qint64 id)
    {
        db().execute(QStringLiteral("UPDATE cgtkc SET bj = 'ds' WHERE dh = ?"), {Number});
        ReturnSteps steps;
        ASSERT_NO_THROW(
            ModifySaveDocument(db(), Kind(DocKind::PurchaseReturn), steps, id, returnHeader()));
    }

    Money lineMoney(const char* column)
    {
        return Money::fromUnits(
            scalar(QStringLiteral("SELECT %1 FROM cgtkc WHERE dh = ?").arg(QLatin1String(column)),
                   {Number})
                .toLongLong());
    }
};

TEST_F(FileFormatTest, AFreshFileHasTheFormat)
{
    EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
}

TEST_F(FileFormatTest, OlderReturnLinesAreReadByWhatTheyHold)
{
    struct Case {
        const char* what;
        StockLine goods; // received once, twice when merged
        bool merged;     // the row as older builds merged it: dj := je / sl
        double returned;
        bool valueWritten; // the build that wrote the value taken into yzk
        Money ydj, yzk;    // the line's origin pair once converted
        double sl;         // the row after the line is removed
        Money je;
    };
    const StockLine handset = PurchaseTest::handset(QStringLiteral("H1"), QStringLiteral("CGRK-1"));
    StockLine discounted = handset;
    discounted.zk = 90;
    discounted.je = yuan(900);
    const StockLine pieces =
        accessory(QStringLiteral("A1"), QStringLiteral("CGRK-1"), 10, yuan(100), 90);
    const Case cases[] = {
        {"handset, its discount kept", handset, false, 1, false, yuan(1000), yuan(100), 1,
         yuan(1000)},
        {"handset, the value written", handset, false, 1, true, yuan(1000), yuan(100), 1,
         yuan(1000)},
        {"discounted handset, the value written", discounted, false, 1, true, yuan(1000), yuan(90),
         1, yuan(900)},
        {"discounted pieces, their discount kept", pieces, false, 5, false, yuan(100), yuan(90), 10,
         yuan(900)},
        {"discounted pieces, the value written", pieces, false, 5, true, yuan(100), yuan(90), 10,
         yuan(900)},
        {"merged pieces, the value written", pieces, true, 5, true, yuan(90), yuan(100), 20,
         yuan(1800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receive(c.goods, in());
        if (c.merged) {
            StockLine again = c.goods;
            again.dh = QStringLiteral("CGRK-2");
            receive(again, in());
        }
        const StockKey key = KeyOf(c.goods, Supplier, Warehouse);
        if (c.merged) {
            // As older builds left a merged row: its price the value of a piece.
            db().execute(QStringLiteral("UPDATE kcfx SET dj = ? WHERE ch = ?"),
                         {qlonglong(yuan(90).units()), c.goods.ch});
        }
        const qint64 id = commitReturn(c.goods, c.returned);
        const Money taken = c.goods.je.times(c.returned / c.goods.sl);
        if (c.valueWritten) {
            // That build's line also kept the row's own price, whether or not it valued it.
            const Money rowPrice = c.merged ? yuan(90) : c.goods.dj;
            db().execute(QStringLiteral("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE dh = ?"),
                         {qlonglong(rowPrice.units()), qlonglong(taken.units()), Number});
        }
        if (c.merged) {
            db().execute(QStringLiteral("UPDATE kcfx SET dj = ? WHERE ch = ?"),
                         {qlonglong(yuan(90).units()), c.goods.ch});
        }
        reopenAsFormat0();
        EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
        EXPECT_EQ(lineMoney("ydj"), c.ydj);
        EXPECT_EQ(lineMoney("yzk"), c.yzk);
        if (const auto row = FindStockRow(db(), key)) {
            // What is left of the row is valued by its price at its discount.
            EXPECT_EQ(row->dj.times(row->sl * row->zk / 100), row->je);
        }

        removeLine(id);
        const auto row = FindStockRow(db(), key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sl, c.sl);
        EXPECT_EQ(row->je, c.je);
        EXPECT_EQ(row->dj.times(row->sl * row->zk / 100), row->je);

        for (const char* table : {"kcfx", "cgfx", "ctfx", "chgz", "cgtkz", "cgtkc"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

// Converted once: a file of the format is left as it is, whatever its rows hold.
TEST_F(FileFormatTest, AConvertedFileIsNotConvertedAgain)
{
    receive(accessory(QStringLiteral("A1"), QStringLiteral("CGRK-1"), 10, yuan(100), 90), in());
    db().execute(QStringLiteral("UPDATE kcfx SET dj = ?"), {qlonglong(yuan(90).units())});
    ConvertOlderFile(db());
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"),
                    scalar(QStringLiteral("SELECT id FROM kcfx")).toLongLong()),
              yuan(90));
    db().execute(QStringLiteral("PRAGMA user_version = 0"));
    ConvertOlderFile(db());
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"),
                    scalar(QStringLiteral("SELECT id FROM kcfx")).toLongLong()),
              yuan(100));
}

} // namespace
