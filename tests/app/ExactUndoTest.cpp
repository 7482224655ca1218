#include "BooksCheck.h"
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "core/StockValue.h"
#include "core/Unitdm1.h"
#include "core/Unitsjqk1.h"
#include "documents/DocumentDelete.h"
#include "documents/DocumentProtocol.h"
#include "documents/PartnerAccounts.h"
#include "documents/StockRows.h"
#include "purchase/ReceiptSteps.h"
#include "purchase/ReturnSteps.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "stock/DirectStockIn.h"
#include "stock/TransferSteps.h"

#include "data/Dataset.h"
#include "data/Money.h"

#include <QtCore/QDate>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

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

// A piece kept as a stock row of its own: a handset ("SN…") or a SIM card ("SIM…").
bool isHandset(const QString& code)
{
    return code.startsWith(u"SN") || code.startsWith(u"SIM");
}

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

    static Money moneyOf(const QVariant& v) { return Money::fromUnits(v.toLongLong()); }
    // The goods of a code, a handset's ("SN…") or the merged goods', their columns named
    // with the suffix ("2" for an exchange item).
    static Values goodsOf(const QString& code, const char* suffix = "")
    {
        const Values handset{{QStringLiteral("ch"), code},
                             {QStringLiteral("gg"), QStringLiteral("N95")},
                             {QStringLiteral("lb"), QStringLiteral("手机")},
                             {QStringLiteral("pp"), QStringLiteral("诺基亚")},
                             {QStringLiteral("ys"), QStringLiteral("黑")},
                             {QStringLiteral("pz"), QStringLiteral("无")},
                             {QStringLiteral("dw"), QStringLiteral("部")}};
        const Values sim{{QStringLiteral("ch"), code},
                         {QStringLiteral("gg"), QStringLiteral("畅聊卡")},
                         {QStringLiteral("lb"), QStringLiteral("SIM卡")},
                         {QStringLiteral("pp"), QStringLiteral("移动")},
                         {QStringLiteral("ys"), QStringLiteral("无")},
                         {QStringLiteral("pz"), QStringLiteral("无")},
                         {QStringLiteral("dw"), QStringLiteral("张")}};
        Values g;
        for (const auto& [column, value] : code.startsWith(u"SIM") ? sim
                                           : isHandset(code)       ? handset
                                                                   : goods()) {
            g.emplace_back(column + QLatin1String(suffix),
                           column == u"ch" ? QVariant(code) : value);
        }
        return g;
    }
    // stock + sold at cost + gone back - came in, in units: 0 while the books hold.
    qlonglong valueEquation()
    {
        const auto sum = [this](const char* sql) {
            return scalar(QString::fromUtf8(sql)).toLongLong();
        };
        qlonglong wentBack = 0;
        for (const QVariantList& l :
             db().rows(QStringLiteral("SELECT ydj, yzk, sl FROM cgtkc WHERE bj = 'yz'"))) {
            wentBack +=
                ValueAtPrice(moneyOf(l.at(0)), moneyOf(l.at(1)).toDouble(), l.at(2).toDouble())
                    .units();
        }
        return sum("SELECT coalesce(sum(je), 0) FROM kcfx") +
               sum("SELECT coalesce(sum(je - lr), 0) FROM xsfx") + wentBack -
               sum("SELECT coalesce(sum(je), 0) FROM cgzwc WHERE bj = 'yz'") -
               sum("SELECT coalesce(sum(je2), 0) FROM cgtkc WHERE bj = 'yz' AND thbz = '退换货'");
    }
    // A sales return line of sl pieces of a sales history row (dh, ch, sl, dj, zk, ck, ydh,
    // ydj, yzk, yghs, kdrq), refunded je.
    static Values returnLineOf(const QString& n, const QVariantList& x, double sl, Money je)
    {
        return with(goodsOf(x.at(1).toString()), {{QStringLiteral("dh"), n},
                                                  {QStringLiteral("sl"), sl},
                                                  {QStringLiteral("dj"), x.at(3)},
                                                  {QStringLiteral("zk"), x.at(4)},
                                                  {QStringLiteral("je"), units(je)},
                                                  {QStringLiteral("yxsdh"), x.at(0)},
                                                  {QStringLiteral("yxsrq"), x.at(10)},
                                                  {QStringLiteral("yxsdj"), x.at(3)},
                                                  {QStringLiteral("yxszk"), x.at(4)},
                                                  {QStringLiteral("tcghs"), x.at(9)},
                                                  {QStringLiteral("tcdh"), x.at(6)},
                                                  {QStringLiteral("tcdj"), x.at(7)},
                                                  {QStringLiteral("tczk"), x.at(8)},
                                                  {QStringLiteral("bj"), QStringLiteral("dz")}});
    }
    // The exchange columns of sl2 pieces given out for je2 from a stock row (stockRows()).
    static Values exchangeGiven(const QVariantList& r, double sl2, Money je2)
    {
        return with(goodsOf(r.at(1).toString(), "2"),
                    {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                     {QStringLiteral("sl2"), qlonglong(sl2)},
                     {QStringLiteral("dj2"), units(je2.dividedBy(sl2))},
                     {QStringLiteral("zk2"), 100.0},
                     {QStringLiteral("je2"), units(je2)},
                     {QStringLiteral("ykcghs"), r.at(10)},
                     {QStringLiteral("ykcdh"), r.at(6)},
                     {QStringLiteral("ykcrq"), r.at(7)},
                     {QStringLiteral("ykcsh"), r.at(8)},
                     {QStringLiteral("ykcdj"), r.at(4)},
                     {QStringLiteral("ykczk"), r.at(5)}});
    }
    // A purchase return line of sl pieces of a stock row (stockRows()) at 1 yuan.
    static Values purchaseReturnLineOf(const QString& n, const QVariantList& r, double sl)
    {
        return with(goodsOf(r.at(1).toString()),
                    {{QStringLiteral("dh"), n},
                     {QStringLiteral("sl"), sl},
                     {QStringLiteral("dj"), units(yuan(1))},
                     {QStringLiteral("zk"), 100.0},
                     {QStringLiteral("je"), units(yuan(1).times(sl))},
                     {QStringLiteral("dhy"), r.at(6)},
                     {QStringLiteral("kdrqy"), r.at(7)},
                     {QStringLiteral("shy"), r.at(8)},
                     {QStringLiteral("ydj"), r.at(4)},
                     {QStringLiteral("yzk"), units(Money::fromDouble(r.at(5).toDouble()))},
                     {QStringLiteral("bj"), QStringLiteral("dz")}});
    }
    // The exchange columns of sl2 pieces of a code received back for je2.
    static Values exchangeReceived(const QString& code, double sl2, Money je2)
    {
        return with(goodsOf(code, "2"), {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                                         {QStringLiteral("sl2"), qlonglong(sl2)},
                                         {QStringLiteral("dj2"), units(je2.dividedBy(sl2))},
                                         {QStringLiteral("zk2"), 100.0},
                                         {QStringLiteral("je2"), units(je2)}});
    }
    // Every stock row: id, ch, ck, sl, dj, zk, dh, kdrq, jsr, je, ghs.
    std::vector<QVariantList> stockRows()
    {
        return db().rows(QStringLiteral("SELECT id, ch, ck, sl, dj, zk, dh, kdrq, jsr, je, ghs "
                                        "FROM kcfx ORDER BY id"));
    }
    // A direct stock-in of the code's goods, as the form enters it.
    static DirectEntry directEntryOf(const QString& code, const QString& supplier,
                                     const QString& warehouse, double sl, Money dj, double zk)
    {
        const Values g = goodsOf(code);
        const auto of = [&g](const char* column) {
            for (const auto& [name, value] : g) {
                if (name == QLatin1String(column)) {
                    return value.toString();
                }
            }
            return QString();
        };
        DirectEntry e;
        e.line.ch = code;
        e.line.ys = of("ys");
        e.line.lb = of("lb");
        e.line.pp = of("pp");
        e.line.gg = of("gg");
        e.line.pz = of("pz");
        e.line.dw = of("dw");
        e.line.sl = sl;
        e.line.dj = dj;
        e.line.zk = zk;
        e.line.je = ValueAtPrice(dj, zk, sl);
        e.line.dh = DirectInNumber.toString();
        e.header = {supplier, warehouse, QStringLiteral("2024-06-01"), QStringLiteral("张三")};
        return e;
    }
};

// A receipt line removed, or changed in place, after a sale took goods of its row: the
// change is judged by what it takes back (a cut by k takes back k pieces at the line's
// pair), and a refusal says why: the goods are gone, only part of them is still in
// stock, or the row's value no longer covers them (part of a merged row left).
TEST_F(ExactUndoTest, ChangedReceiptLineJudgedByWhatItTakesBack)
{
    enum class Outcome { Saved, GoodsGone, PartGone, ValueShort };
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> receipts; // quantity, price; the last is changed
        double sold;
        std::optional<double> reducedTo; // nullopt: the line is removed
        Outcome outcome;
        const char* left; // the row after a save
    };
    const Case cases[] = {
        // 5 @ 10 and 3 @ 100 merge into 8 pieces worth 350, 43.75 a piece.
        {"merged, 3 sold, removed", {{5, 10}, {3, 100}}, 3, std::nullopt, Outcome::ValueShort, ""},
        {"merged, 5 sold, removed", {{5, 10}, {3, 100}}, 5, std::nullopt, Outcome::ValueShort, ""},
        {"merged, 5 sold, cut to 1", {{5, 10}, {3, 100}}, 5, 1.0, Outcome::ValueShort, ""},
        {"merged, 6 sold, cut to 2", {{5, 10}, {3, 100}}, 6, 2.0, Outcome::PartGone, ""},
        {"merged, 8 sold, cut to 2", {{5, 10}, {3, 100}}, 8, 2.0, Outcome::GoodsGone, ""},
        {"merged, none sold, removed",
         {{5, 10}, {3, 100}},
         0,
         std::nullopt,
         Outcome::Saved,
         "P1 5 50 10 100"},
        {"merged, 1 sold, removed",
         {{5, 10}, {3, 100}},
         1,
         std::nullopt,
         Outcome::Saved,
         "P1 4 6.25 1.5625 100"},
        // 5 @ 10 in a row of its own.
        {"own row, 1 sold, cut to 4", {{5, 10}}, 1, 4.0, Outcome::Saved, "P1 3 30 10 100"},
        {"own row, 1 sold, raised to 7", {{5, 10}}, 1, 7.0, Outcome::Saved, "P1 6 60 10 100"},
        {"own row, 5 sold, raised to 6", {{5, 10}}, 5, 6.0, Outcome::Saved, "P1 1 10 10 100"},
        {"own row, 1 sold, removed", {{5, 10}}, 1, std::nullopt, Outcome::PartGone, ""},
        {"own row, 5 sold, cut to 4", {{5, 10}}, 5, 4.0, Outcome::GoodsGone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 changed = 0;
        QString number;
        for (std::size_t i = 0; i < c.receipts.size(); ++i) {
            number = QStringLiteral("CGRK-%1").arg(i + 1);
            changed = receipt(number, c.receipts[i].first, yuan(c.receipts[i].second));
        }
        const Money price = yuan(c.receipts.back().second);
        if (c.sold > 0) {
            sale(QStringLiteral("XSCK-1"), c.sold);
        }
        const QStringList before = stock();
        const double held = row() ? row()->sl : 0;
        const auto lines = [&] {
            return count(QStringLiteral("cgzwc"), QStringLiteral("dh = ?"), {number});
        };
        if (c.reducedTo) {
            // An in-place edit: the committed line "ds", its copy with the new quantity "dz".
            db().execute(QStringLiteral("INSERT INTO cgzwc (dh, ch, gg, lb, pp, ys, pz, dw, sl, "
                                        "dj, zk, je, bj) SELECT dh, ch, gg, lb, pp, ys, pz, dw, "
                                        "?, dj, zk, ?, 'dz' FROM cgzwc WHERE dh = ?"),
                         {*c.reducedTo, units(price.times(*c.reducedTo)), number});
            db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds' WHERE dh = ? AND bj = 'yz'"),
                         {number});
        } else {
            db().execute(QStringLiteral("UPDATE cgzwc SET bj = 'ds' WHERE dh = ?"), {number});
        }
        const int linesBefore = lines();
        ReceiptSteps steps;
        std::optional<QString> refusal;
        try {
            ModifySaveDocument(db(), Kind(DocKind::PurchaseReceipt), steps, changed,
                               receiptHeader(number));
        } catch (const DocumentRefusal& e) {
            refusal = e.text();
        }
        switch (c.outcome) {
        case Outcome::Saved:
            EXPECT_FALSE(refusal) << refusal->toStdString();
            EXPECT_EQ(stock(), QStringList{QString::fromUtf8(c.left)});
            break;
        case Outcome::GoodsGone:
        case Outcome::PartGone:
        case Outcome::ValueShort:
            EXPECT_EQ(refusal, c.outcome == Outcome::GoodsGone ? NotInStockText(Code)
                               : c.outcome == Outcome::PartGone
                                   ? ReceiptSteps::PartGoneText(Code, c.receipts.back().first, held,
                                                                QStringLiteral("只"))
                                   : ValueNoLongerCoversText(Code));
            EXPECT_EQ(stock(), before);
            EXPECT_EQ(lines(), linesBefore);
            break;
        }
        for (const char* table : {"kcfx", "cgzwz", "cgzwc", "cgfx", "xszwz", "xszwc", "xsfx"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

// A row made again from its pair after a purchase return of all of it (1 @ 10.00 and
// 2 @ 10.01 merged, back at 30.0201): its receipts' lines come off in turn, the last one
// taking the row's last goods whole though the rounding of the pair left a unit more;
// a row revalued since refuses, saying so.
TEST_F(ExactUndoTest, LastGoodsOfARowMadeAgainFromItsPair)
{
    struct Case {
        const char* what;
        Money revaluedBy;
        bool refused;
    };
    const Case cases[] = {
        {"as made again", Money(), false},
        {"revalued by 1.00", yuan(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 first = receipt(QStringLiteral("CGRK-1"), 1, yuan(10));
        const qint64 second = receipt(QStringLiteral("CGRK-2"), 2, yuan(10.01));
        const DocumentHeader back = header(
            {{QStringLiteral("dh"), QStringLiteral("CGTK-1")}, {QStringLiteral("ghs"), Supplier}});
        removeLines(DocKind::PurchaseReturn, purchaseReturn(QStringLiteral("CGTK-1"), 3), back);
        ASSERT_EQ(row()->je, yuan(30.0201));
        if (!c.revaluedBy.isZero()) {
            RevalueStockRow(db(), row()->id, row()->dj, row()->zk, row()->je + c.revaluedBy);
        }
        removeLines(DocKind::PurchaseReceipt, first, receiptHeader(QStringLiteral("CGRK-1")));
        const QStringList before = stock();
        std::optional<QString> refusal;
        try {
            removeLines(DocKind::PurchaseReceipt, second, receiptHeader(QStringLiteral("CGRK-2")));
        } catch (const DocumentRefusal& e) {
            refusal = e.text();
        }
        if (c.refused) {
            EXPECT_EQ(refusal, ValueNoLongerCoversText(Code));
            EXPECT_EQ(stock(), before);
        } else {
            EXPECT_FALSE(refusal);
            EXPECT_FALSE(row());
        }
        for (const char* table : {"kcfx", "cgzwz", "cgzwc", "cgfx", "cgtkz", "cgtkc", "ctfx"}) {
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

// Random work on two codes in two warehouses through the kinds' own steps: receipts,
// sales, sales returns with and without exchange goods, purchase returns with and
// without goods received back, transfers, and modify-saves of the returns and transfers
// that remove their lines or change their warehouse. After every operation, accepted or
// refused, the books hold to the unit: the stock's value, the cost of what stays sold
// and what went back to the supplier are what came in.
TEST_F(ExactUndoTest, RandomReturnsTransfersAndExchangesKeepTheBooks)
{
    std::mt19937 random(46);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QString warehouses[] = {Warehouse, QStringLiteral("二号库"), QStringLiteral("三号库")};
    // Another warehouse than the given ones.
    const auto other = [&](const QString& a, const QString& b) {
        std::vector<QString> left;
        for (const QString& w : warehouses) {
            if (w != a && w != b) {
                left.push_back(w);
            }
        }
        return left.at(std::size_t(pick(0, int(left.size()) - 1)));
    };
    const QString codes[] = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    const double discounts[] = {100, 90, 85, 73.5};
    struct Stored {
        DocKind kind;
        qint64 id;
        DocumentHeader header;
    };
    std::vector<Stored> stored;
    int number = 0;
    int refused = 0;
    int saved = 0;
    int movedExchanges = 0;
    int handsets = 0;
    // Each committed document's place in the run: the order the checker tells a handset's
    // newest event by.
    QHash<QString, int> committed;
    const auto commit = [&](DocKind kind, DocumentSteps& steps, const DocumentHeader& h) {
        const qint64 id = CommitDocument(db(), Kind(kind), steps, h);
        stored.push_back({kind, id, h});
        committed.insert(h.text(QStringLiteral("dh")), int(committed.size()));
    };
    for (int step = 0; step < 160; ++step) {
        const auto rows = stockRows();
        const int what = rows.empty() ? 0 : pick(0, 6);
        const QString n = QStringLiteral("D%1").arg(++number);
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << what);
        const QStringList before = stock();
        try {
            if (what == 0) {
                // Merged goods, or now and then a handset never seen before.
                const QString code = pick(0, 3) == 0 ? QStringLiteral("SN%1").arg(++handsets, 3, 10,
                                                                                  QLatin1Char('0'))
                                                     : codes[pick(0, 1)];
                const double sl = isHandset(code) ? 1 : pick(1, 12);
                const Money dj = Money::fromUnits(pick(5000, 300000));
                const double zk = isHandset(code) ? 100 : discounts[pick(0, 3)];
                insert(QStringLiteral("cgzwc"),
                       with(goodsOf(code), {{QStringLiteral("dh"), n},
                                            {QStringLiteral("sl"), sl},
                                            {QStringLiteral("dj"), units(dj)},
                                            {QStringLiteral("zk"), zk},
                                            {QStringLiteral("je"), units(ValueAtPrice(dj, zk, sl))},
                                            {QStringLiteral("bj"), QStringLiteral("dz")}}));
                ReceiptSteps steps;
                commit(DocKind::PurchaseReceipt, steps, receiptHeader(n));
            } else if (what == 1 || what == 2) {
                // A sale, or a transfer, from a stock row.
                const QVariantList& r = rows.at(std::size_t(pick(0, int(rows.size()) - 1)));
                // A sale leaves a row's last goods, which a return would bring back at
                // their pair, within its rounding; a transfer takes any part.
                const double held = r.at(3).toDouble();
                const bool handset = isHandset(r.at(1).toString());
                if (what == 1 && !handset && held < 2) {
                    continue;
                }
                const double sl = handset ? 1 : pick(1, int(held) - (what == 1 ? 1 : 0));
                const QString ck = r.at(2).toString();
                const Values origin{{QStringLiteral("ghs"), Supplier},
                                    {QStringLiteral("ydh"), r.at(6)},
                                    {QStringLiteral("ykdrq"), r.at(7)},
                                    {QStringLiteral("ysh"), r.at(8)}};
                if (what == 1) {
                    const Money dj = Money::fromUnits(pick(10000, 400000));
                    insert(QStringLiteral("xszwc"),
                           with(with(goodsOf(r.at(1).toString()), origin),
                                {{QStringLiteral("dh"), n},
                                 {QStringLiteral("sl"), sl},
                                 {QStringLiteral("dj"), units(dj)},
                                 {QStringLiteral("zk"), 100.0},
                                 {QStringLiteral("je"), units(dj.times(sl))},
                                 {QStringLiteral("ydj"), r.at(4)},
                                 {QStringLiteral("yzk"), r.at(5)},
                                 {QStringLiteral("bj"), QStringLiteral("dz")}}));
                    SalesSteps steps;
                    DocumentHeader h = saleHeader(n);
                    h.set(QStringLiteral("ck"), ck);
                    commit(DocKind::Sales, steps, h);
                } else {
                    insert(QStringLiteral("jtzwc"),
                           with(with(goodsOf(r.at(1).toString()), origin),
                                {{QStringLiteral("dh"), n},
                                 {QStringLiteral("sl"), sl},
                                 {QStringLiteral("dj"), r.at(4)},
                                 {QStringLiteral("zk"), r.at(5)},
                                 {QStringLiteral("je"),
                                  units(ValueAtPrice(moneyOf(r.at(4)), r.at(5).toDouble(), sl))},
                                 {QStringLiteral("bj"), QStringLiteral("dz")}}));
                    TransferSteps steps(QStringLiteral("提示"));
                    DocumentHeader h;
                    h.values = {{QStringLiteral("dh"), n},
                                {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                                {QStringLiteral("sh"), QStringLiteral("张三")},
                                {QStringLiteral("dcck"), ck},
                                {QStringLiteral("drck"), other(ck, ck)}};
                    commit(DocKind::Transfer, steps, h);
                }
            } else if (what == 3) {
                // A sales return from a sale row, half of them with an exchange item.
                const auto sold =
                    db().rows(QStringLiteral("SELECT dh, ch, sl, dj, zk, ck, ydh, ydj, yzk, yghs, "
                                             "kdrq FROM xsfx WHERE sl > 0 "
                                             "ORDER BY id"));
                if (sold.empty()) {
                    continue;
                }
                const QVariantList& x = sold.at(std::size_t(pick(0, int(sold.size()) - 1)));
                const double sl = pick(1, int(x.at(2).toDouble()));
                const QString ck = x.at(5).toString();
                const Money je = moneyOf(x.at(3)).times(sl * x.at(4).toDouble() / 100.0);
                Values line = returnLineOf(n, x, sl, je);
                std::vector<QVariantList> here;
                for (const QVariantList& r : stockRows()) {
                    if (r.at(2).toString() == ck) {
                        here.push_back(r);
                    }
                }
                Money je2;
                if (!here.empty() && pick(0, 1) == 1) {
                    const QVariantList& r = here.at(std::size_t(pick(0, int(here.size()) - 1)));
                    const double sl2 = pick(1, int(r.at(3).toDouble()));
                    je2 = Money::fromUnits(pick(10000, 400000)).times(sl2);
                    line = with(line, exchangeGiven(r, sl2, je2));
                } else {
                    line.emplace_back(QStringLiteral("thbz"), QStringLiteral("仅退货"));
                }
                line.emplace_back(QStringLiteral("thcj"), units(je - je2));
                insert(QStringLiteral("xstkc"), line);
                SalesReturnSteps steps;
                DocumentHeader h = returnHeader(n);
                h.set(QStringLiteral("ck"), ck);
                commit(DocKind::SalesReturn, steps, h);
            } else if (what == 4) {
                // A purchase return of part of a row, half of them receiving goods back.
                const QVariantList& r = rows.at(std::size_t(pick(0, int(rows.size()) - 1)));
                const bool handset = isHandset(r.at(1).toString());
                if (!handset && r.at(3).toDouble() < 2) {
                    continue;
                }
                const double sl = handset ? 1 : pick(1, int(r.at(3).toDouble()) - 1);
                Values line = with(purchaseReturnLineOf(n, r, sl),
                                   {{QStringLiteral("thcj"), units(yuan(1).times(sl))}});
                if (pick(0, 1) == 1) {
                    const double sl2 = pick(1, 3);
                    const Money je2 = Money::fromUnits(pick(5000, 300000)).times(sl2);
                    line = with(line, exchangeReceived(codes[pick(0, 2)], sl2, je2));
                } else {
                    line.emplace_back(QStringLiteral("thbz"), QStringLiteral("仅退货"));
                }
                insert(QStringLiteral("cgtkc"), line);
                ReturnSteps steps;
                DocumentHeader h =
                    header({{QStringLiteral("dh"), n}, {QStringLiteral("ghs"), Supplier}});
                h.set(QStringLiteral("ck"), r.at(2));
                commit(DocKind::PurchaseReturn, steps, h);
            } else {
                // A modify-save: its lines removed, or its warehouse changed; half of them
                // undo a handset's event out of order (a later document took the handset
                // on since).
                std::vector<std::size_t> changeable;
                std::vector<std::size_t> passed;
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    changeable.push_back(i);
                    const QString dh = stored[i].header.text(QStringLiteral("dh"));
                    if (count(
                            Kind(stored[i].kind).lineTable.toString(),
                            QStringLiteral("dh = ? AND ch IN (SELECT ch FROM chgz WHERE dh <> ?)"),
                            {dh, dh}) > 0) {
                        passed.push_back(i);
                    }
                }
                if (!passed.empty() && pick(0, 1) == 1) {
                    changeable = passed;
                }
                if (changeable.empty()) {
                    continue;
                }
                Stored& d = stored[changeable[std::size_t(pick(0, int(changeable.size()) - 1))]];
                const QString dh = d.header.text(QStringLiteral("dh"));
                const QString table = Kind(d.kind).lineTable.toString();
                DocumentHeader edited = d.header;
                const bool remove = what == 5;
                const char* column = d.kind == DocKind::Transfer ? "drck" : "ck";
                if (remove) {
                    db().execute(QStringLiteral("UPDATE %1 SET bj = 'ds' WHERE dh = ?").arg(table),
                                 {dh});
                } else {
                    // A transfer never goes back to its sending warehouse.
                    const QString ck = edited.text(QLatin1String(column));
                    edited.set(QLatin1String(column),
                               other(ck, d.kind == DocKind::Transfer
                                             ? edited.text(QStringLiteral("dcck"))
                                             : ck));
                }
                const std::unique_ptr<DocumentSteps> steps = StepsOf(d.kind);
                const bool exchange = d.kind == DocKind::SalesReturn && !remove &&
                                      count(QStringLiteral("xstkc"),
                                            QStringLiteral("dh = ? AND thbz = '退换货'"), {dh}) > 0;
                try {
                    ModifySaveDocument(db(), Kind(d.kind), *steps, d.id, edited);
                    d.header = edited;
                    ++saved;
                    movedExchanges += exchange ? 1 : 0;
                } catch (const DocumentRefusal&) {
                    db().execute(QStringLiteral("UPDATE %1 SET bj = 'yz' WHERE dh = ? AND "
                                                "bj = 'ds'")
                                     .arg(table),
                                 {dh});
                    throw;
                }
            }
        } catch (const DocumentRefusal& e) {
            ++refused;
            EXPECT_EQ(stock(), before) << e.text().toStdString();
            for (const QString& t :
                 {QStringLiteral("cgzwc"), QStringLiteral("xszwc"), QStringLiteral("jtzwc"),
                  QStringLiteral("xstkc"), QStringLiteral("cgtkc")}) {
                db().execute(QStringLiteral("DELETE FROM %1 WHERE dh = ? AND bj = 'dz'").arg(t),
                             {n});
            }
        }
        ASSERT_EQ(valueEquation(), 0)
            << before.join(u';').toStdString() << " => " << stock().join(u';').toStdString();
        const QStringList breaks = books::SerialRows(db(), committed);
        ASSERT_TRUE(breaks.isEmpty()) << breaks.join(u'\n').toStdString();
    }
    // The run reached the refusals as well as the saves, and moved exchanges.
    EXPECT_GT(refused, 0);
    EXPECT_GT(saved, 0);
    EXPECT_GT(movedExchanges, 0);
    EXPECT_GT(count(QStringLiteral("xtfx")), 0);
    // Every document deletes (a sale returns took from stays); stock is not touched.
    const QStringList before = stock();
    for (auto d = stored.rbegin(); d != stored.rend(); ++d) {
        try {
            DocumentDelete(Kind(d->kind)).deleteDocument(db(), d->id);
        } catch (const DocumentRefusal&) {
            EXPECT_EQ(d->kind, DocKind::Sales);
        }
    }
    EXPECT_EQ(stock(), before);
}

// Random work of every kind through the kinds' own steps, with two suppliers, two
// customers, three warehouses, merged goods and handsets: receipts, sales, transfers,
// sales returns and purchase returns with exchange goods, modify-saves that remove the
// lines or change the partner, the warehouse or the amount paid, account operations,
// deletes and batch deletes. After every operation the value equation holds to the unit
// and the books agree with themselves (partner totals, journal rows, serial rows,
// history rows); a refused operation leaves every table as it was.
class RandomBooksTest : public ExactUndoTest, public testing::WithParamInterface<unsigned>
{
protected:
    // One seed's run. `extended` adds SIM cards, direct stock-in and its corrections, and
    // data clearings of the tables the documents write (a seed's plain run walks the same
    // operations as before).
    void walk(unsigned seed, bool extended);
};

TEST_P(RandomBooksTest, RandomWorkOfEveryKindKeepsEveryTie)
{
    walk(GetParam(), false);
}

// Beside documents, SIM cards, direct stock-in entered and corrected (its code, its
// warehouse, its price; onto a code another handset holds, refused) and data clearings
// of each table mid-run: the record keeps telling each code's story.
class RandomBooksWithEntriesTest : public RandomBooksTest
{
};

TEST_P(RandomBooksWithEntriesTest, SimCardsDirectEntriesAndClearingsKeepTheRecord)
{
    walk(GetParam(), true);
}

void RandomBooksTest::walk(unsigned seed, bool extended)
{
    const int operations = 180;
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QString suppliers[] = {QStringLiteral("甲供应商"), QStringLiteral("乙供应商")};
    const QString customers[] = {QStringLiteral("客户甲"), QStringLiteral("客户乙")};
    const QString warehouses[] = {Warehouse, QStringLiteral("二号库"), QStringLiteral("三号库")};
    // The date a document is typed with: half of them the day's own, as a shop books the
    // day's paper, the others a day before or after it, typed out of order. Drawn apart
    // from the operations, so that each seed walks the same operations whatever the dates.
    std::mt19937 dating(seed ^ 0x5eedu);
    const auto typedDate = [&dating] {
        const int day = std::uniform_int_distribution<int>(-6, 6)(dating);
        return std::uniform_int_distribution<int>(0, 1)(dating) == 0
                   ? QStringLiteral("2024-06-01")
                   : QDate(2024, 6, 1).addDays(day).toString(Qt::ISODate);
    };
    for (int i = 0; i < 2; ++i) {
        insert(QStringLiteral("ghs"),
               {{QStringLiteral("jc"), suppliers[i]}, {QStringLiteral("bm"), i + 1}});
        insert(QStringLiteral("kh"),
               {{QStringLiteral("jc"), customers[i]}, {QStringLiteral("bm"), i + 1}});
    }
    const auto otherOf = [&](const QString& a, const QString& b) {
        std::vector<QString> left;
        for (const QString& w : warehouses) {
            if (w != a && w != b) {
                left.push_back(w);
            }
        }
        return left.at(std::size_t(pick(0, int(left.size()) - 1)));
    };
    const QString codes[] = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    const double discounts[] = {100, 90, 85, 73.5};
    int handsets = 0;
    // A new code: merged goods of three codes, or a handset never seen before.
    const auto newCode = [&] {
        const int kind = pick(0, extended ? 3 : 2);
        return kind == 0   ? QStringLiteral("SN%1").arg(++handsets, 3, 10, QLatin1Char('0'))
               : kind == 3 ? QStringLiteral("SIM%1").arg(++handsets, 3, 10, QLatin1Char('0'))
                           : codes[pick(0, 2)];
    };
    // Half the time a handset's row, so that its story goes on: sold, returned, moved.
    const auto pickRow = [&](const std::vector<QVariantList>& from, int code) {
        std::vector<std::size_t> handsetRows;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (isHandset(from[i].at(code).toString())) {
                handsetRows.push_back(i);
            }
        }
        if (!handsetRows.empty() && pick(0, 1) == 1) {
            return std::cref(
                from.at(handsetRows[std::size_t(pick(0, int(handsetRows.size()) - 1))]));
        }
        return std::cref(from.at(std::size_t(pick(0, int(from.size()) - 1))));
    };
    // A price for goods of the code: handsets at whole yuan, so that a row's pair is its
    // value.
    const auto priceOf = [&](const QString& code) {
        return isHandset(code) ? Money::fromInt(pick(300, 3000))
                               : Money::fromUnits(pick(5000, 300000));
    };
    // What deletes took out of the value equation's sums (a delete leaves stock as it is)
    // is written off.
    qlonglong writtenOff = 0;
    // The money of a new document: due, and nothing, part or all of it paid with it.
    const auto withMoney = [&](DocumentHeader& h, const DocumentKind& kind, Money due) {
        const int how = pick(0, 2);
        const Money paid = how == 0 ? Money() : how == 1 ? Money::fromUnits(due.units() / 2) : due;
        h.set(kind.totalColumn.toString(), units(due));
        h.set(kind.dueColumn.toString(), units(due));
        h.set(kind.paidNowColumn.toString(), units(paid));
        h.set(kind.settledColumn.toString(), units(paid));
        h.set(kind.owedColumn.toString(), units(due - paid));
        h.set(kind.paymentDateColumn.toString(), QStringLiteral("2024-06-01"));
        h.set(kind.settlementColumn.toString(),
              (due - paid).isZero() ? kind.settledWord.toString() : OwingWord.toString());
    };

    struct Stored {
        DocKind kind;
        qint64 id;
        QString number;
    };
    std::vector<Stored> stored;
    QSet<QString> salesWithDeletedReturns;
    // The codes that deleted documents held: a delete may leave a gap in their story.
    QSet<QString> codesOfDeleted;
    // Each committed document's step: the order the checker tells a handset's newest
    // event by (no modify-save adds a line).
    QHash<QString, int> committed;
    // Codes a direct entry or its correction touched, and those a data clearing emptied
    // a table of: the documents no longer tell their whole story.
    QSet<QString> codesOffDocuments;
    QSet<QString> codesCleared;
    std::vector<qlonglong> stockClearedAfter;
    bool clearedAny = false;
    int entries = 0;
    int corrections = 0;
    int clearings = 0;
    int simEvents = 0;
    std::vector<std::string> log;
    const auto trail = [&] {
        std::ostringstream out;
        out << "seed " << seed << ", operations:\n";
        for (const std::string& line : log) {
            out << "  " << line << "\n";
        }
        return out.str();
    };
    int refused = 0;
    int settlements = 0;
    int partnerChanges = 0;
    int batches = 0;
    int number = 0;
    // The kinds of operation the run has not reached yet: after its operations, the run
    // goes on with those alone until it has reached every kind (a seed's first
    // operations stay as they were).
    const auto owed = [&] {
        std::vector<int> kinds;
        if (partnerChanges == 0) {
            kinds.push_back(6);
        }
        if (batches == 0) {
            kinds.push_back(10);
        }
        if (extended && corrections == 0) {
            kinds.push_back(count(QStringLiteral("kcfx"), QStringLiteral("dh = ?"),
                                  {DirectInNumber.toString()}) > 0
                                ? 12
                                : 11);
        }
        if (extended && clearings == 0) {
            kinds.push_back(13);
        }
        return kinds;
    };
    for (int step = 0; step < operations + 120; ++step) {
        const std::vector<int> due = step < operations ? std::vector<int>() : owed();
        if (step >= operations && due.empty()) {
            break;
        }
        const auto rows = stockRows();
        const int what = rows.empty()  ? 0
                         : due.empty() ? pick(0, extended ? 13 : 10)
                                       : due[std::size_t(pick(0, int(due.size()) - 1))];
        const bool partnerDue = !due.empty() && what == 6;
        const QString n = QStringLiteral("D%1").arg(++number);
        std::ostringstream op;
        op << "#" << step << " ";
        // What an operation does, staged as its editor or form leaves it, then run.
        std::function<void()> run;
        std::function<void()> undoStaging = [] {};
        std::function<void()> afterwards = [] {};
        if (what <= 1) {
            const QString code = newCode();
            const double sl = isHandset(code) ? 1 : pick(1, 12);
            const Money dj = priceOf(code);
            const double zk = isHandset(code) ? 100 : discounts[pick(0, 3)];
            const Money je = ValueAtPrice(dj, zk, sl);
            const QString supplier = suppliers[pick(0, 1)];
            const QString ck = warehouses[pick(0, 2)];
            insert(QStringLiteral("cgzwc"),
                   with(goodsOf(code), {{QStringLiteral("dh"), n},
                                        {QStringLiteral("sl"), sl},
                                        {QStringLiteral("dj"), units(dj)},
                                        {QStringLiteral("zk"), zk},
                                        {QStringLiteral("je"), units(je)},
                                        {QStringLiteral("bj"), QStringLiteral("dz")}}));
            DocumentHeader h = receiptHeader(n);
            h.set(QStringLiteral("kdrq"), typedDate());
            h.set(QStringLiteral("ghs"), supplier);
            h.set(QStringLiteral("ck"), ck);
            withMoney(h, Kind(DocKind::PurchaseReceipt), je);
            op << "receipt " << n.toStdString() << " from " << supplier.toStdString() << " into "
               << ck.toStdString() << ": " << code.toStdString() << " " << sl << " @ "
               << dj.toText().toStdString() << " at " << zk;
            run = [&, h] {
                stored.push_back({DocKind::PurchaseReceipt,
                                  CommitDocument(db(), Kind(DocKind::PurchaseReceipt),
                                                 *StepsOf(DocKind::PurchaseReceipt), h),
                                  n});
            };
        } else if (what == 2 || what == 3) {
            // A sale, or a transfer, from a stock row. A sale leaves a merged row's last
            // goods, which a return would bring back at their pair, within its rounding.
            const QVariantList& r = pickRow(rows, 1);
            const QString code = r.at(1).toString();
            const double held = r.at(3).toDouble();
            if (what == 2 && !isHandset(code) && held < 2) {
                continue;
            }
            const double sl = isHandset(code) ? 1 : pick(1, int(held) - (what == 2 ? 1 : 0));
            const QString ck = r.at(2).toString();
            const Values origin{{QStringLiteral("ghs"), r.at(10)},
                                {QStringLiteral("ydh"), r.at(6)},
                                {QStringLiteral("ykdrq"), r.at(7)},
                                {QStringLiteral("ysh"), r.at(8)}};
            if (what == 2) {
                const Money dj = Money::fromUnits(pick(10000, 400000));
                const QString customer = customers[pick(0, 1)];
                insert(QStringLiteral("xszwc"),
                       with(with(goodsOf(code), origin),
                            {{QStringLiteral("dh"), n},
                             {QStringLiteral("sl"), sl},
                             {QStringLiteral("dj"), units(dj)},
                             {QStringLiteral("zk"), 100.0},
                             {QStringLiteral("je"), units(dj.times(sl))},
                             {QStringLiteral("ydj"), r.at(4)},
                             {QStringLiteral("yzk"), r.at(5)},
                             {QStringLiteral("bj"), QStringLiteral("dz")}}));
                DocumentHeader h = saleHeader(n);
                h.set(QStringLiteral("kdrq"), typedDate());
                h.set(QStringLiteral("kh"), customer);
                h.set(QStringLiteral("ck"), ck);
                withMoney(h, Kind(DocKind::Sales), dj.times(sl));
                op << "sale " << n.toStdString() << " to " << customer.toStdString() << " from "
                   << ck.toStdString() << ": " << code.toStdString() << " " << sl << " of row "
                   << r.at(0).toLongLong();
                run = [&, h] {
                    stored.push_back(
                        {DocKind::Sales,
                         CommitDocument(db(), Kind(DocKind::Sales), *StepsOf(DocKind::Sales), h),
                         n});
                };
            } else {
                insert(QStringLiteral("jtzwc"),
                       with(with(goodsOf(code), origin),
                            {{QStringLiteral("dh"), n},
                             {QStringLiteral("sl"), sl},
                             {QStringLiteral("dj"), r.at(4)},
                             {QStringLiteral("zk"), r.at(5)},
                             {QStringLiteral("je"),
                              units(ValueAtPrice(moneyOf(r.at(4)), r.at(5).toDouble(), sl))},
                             {QStringLiteral("bj"), QStringLiteral("dz")}}));
                DocumentHeader h;
                h.values = {{QStringLiteral("dh"), n},
                            {QStringLiteral("kdrq"), typedDate()},
                            {QStringLiteral("sh"), QStringLiteral("张三")},
                            {QStringLiteral("dcck"), ck},
                            {QStringLiteral("drck"), otherOf(ck, ck)}};
                op << "transfer " << n.toStdString() << " from " << ck.toStdString() << " to "
                   << h.text(QStringLiteral("drck")).toStdString() << ": " << code.toStdString()
                   << " " << sl << " of row " << r.at(0).toLongLong();
                run = [&, h] {
                    stored.push_back({DocKind::Transfer,
                                      CommitDocument(db(), Kind(DocKind::Transfer),
                                                     *StepsOf(DocKind::Transfer), h),
                                      n});
                };
            }
        } else if (what == 4) {
            // A sales return from a sale row, half of them with an exchange item.
            const auto sold = db().rows(
                QStringLiteral("SELECT dh, ch, sl, dj, zk, ck, ydh, ydj, yzk, yghs, kdrq, ghs "
                               "FROM xsfx WHERE sl > 0 ORDER BY id"));
            if (sold.empty()) {
                continue;
            }
            const QVariantList& x = pickRow(sold, 1);
            const QString code = x.at(1).toString();
            const double sl = isHandset(code) ? 1 : pick(1, int(x.at(2).toDouble()));
            const QString ck = x.at(5).toString();
            const Money je = moneyOf(x.at(3)).times(sl * x.at(4).toDouble() / 100.0);
            Values line = returnLineOf(n, x, sl, je);
            std::vector<QVariantList> here;
            for (const QVariantList& r : rows) {
                if (r.at(2).toString() == ck && r.at(1).toString() != code) {
                    here.push_back(r);
                }
            }
            Money je2;
            QString exchanged;
            const QVariantList* given =
                here.empty() ? nullptr : &here.at(std::size_t(pick(0, int(here.size()) - 1)));
            // Like a sale, goods given out leave a merged row's last goods.
            if (given && !isHandset(given->at(1).toString()) && given->at(3).toDouble() < 2) {
                given = nullptr;
            }
            if (given && pick(0, 1) == 1) {
                const QVariantList& r = *given;
                exchanged = r.at(1).toString();
                const double sl2 = isHandset(exchanged) ? 1 : pick(1, int(r.at(3).toDouble()) - 1);
                je2 = Money::fromUnits(pick(10000, 400000)).times(sl2);
                line = with(line, exchangeGiven(r, sl2, je2));
            } else {
                line.emplace_back(QStringLiteral("thbz"), QStringLiteral("仅退货"));
            }
            line.emplace_back(QStringLiteral("thcj"), units(je - je2));
            insert(QStringLiteral("xstkc"), line);
            DocumentHeader h = returnHeader(n);
            h.set(QStringLiteral("kdrq"), typedDate());
            h.set(QStringLiteral("kh"), x.at(11));
            h.set(QStringLiteral("ck"), ck);
            withMoney(h, Kind(DocKind::SalesReturn), je - je2);
            op << "sales return " << n.toStdString() << " of " << x.at(11).toString().toStdString()
               << " into " << ck.toStdString() << ": " << code.toStdString() << " " << sl << " of "
               << x.at(0).toString().toStdString()
               << (exchanged.isEmpty() ? "" : ", exchanged for ") << exchanged.toStdString();
            run = [&, h] {
                stored.push_back({DocKind::SalesReturn,
                                  CommitDocument(db(), Kind(DocKind::SalesReturn),
                                                 *StepsOf(DocKind::SalesReturn), h),
                                  n});
            };
        } else if (what == 5) {
            // A purchase return of part of a row (a handset whole), half of them receiving
            // goods back.
            const QVariantList& r = rows.at(std::size_t(pick(0, int(rows.size()) - 1)));
            const QString code = r.at(1).toString();
            if (!isHandset(code) && r.at(3).toDouble() < 2) {
                continue;
            }
            const double sl = isHandset(code) ? 1 : pick(1, int(r.at(3).toDouble()) - 1);
            const QString ck = r.at(2).toString();
            Values line = purchaseReturnLineOf(n, r, sl);
            Money je2;
            QString received;
            if (pick(0, 1) == 1) {
                received = newCode();
                const double sl2 = isHandset(received) ? 1 : pick(1, 3);
                je2 = priceOf(received).times(sl2);
                line = with(line, exchangeReceived(received, sl2, je2));
            } else {
                line.emplace_back(QStringLiteral("thbz"), QStringLiteral("仅退货"));
            }
            line.emplace_back(QStringLiteral("thcj"), units(yuan(1).times(sl) - je2));
            insert(QStringLiteral("cgtkc"), line);
            DocumentHeader h =
                header({{QStringLiteral("dh"), n}, {QStringLiteral("ghs"), r.at(10)}});
            h.set(QStringLiteral("kdrq"), typedDate());
            h.set(QStringLiteral("ck"), ck);
            withMoney(h, Kind(DocKind::PurchaseReturn), yuan(1).times(sl) - je2);
            op << "purchase return " << n.toStdString() << " to "
               << r.at(10).toString().toStdString() << " from " << ck.toStdString() << ": "
               << code.toStdString() << " " << sl << " of row " << r.at(0).toLongLong()
               << (received.isEmpty() ? "" : ", receiving ") << received.toStdString();
            run = [&, h] {
                stored.push_back({DocKind::PurchaseReturn,
                                  CommitDocument(db(), Kind(DocKind::PurchaseReturn),
                                                 *StepsOf(DocKind::PurchaseReturn), h),
                                  n});
            };
        } else if (what <= 7) {
            // A modify-save: the lines removed, the partner or the warehouse changed, or
            // another amount paid with the document; later settlements are carried.
            if (stored.empty()) {
                continue;
            }
            // A third of them undo a handset's event out of order: a document one of whose
            // handsets a later document took on since (sold, returned, moved); a third change
            // a document that holds a handset.
            std::vector<Stored> passed;
            std::vector<Stored> holding;
            for (const Stored& d : stored) {
                const QString table = Kind(d.kind).lineTable.toString();
                const bool exchanges =
                    d.kind == DocKind::SalesReturn || d.kind == DocKind::PurchaseReturn;
                if (count(table,
                          QStringLiteral("dh = ? AND (ch LIKE 'SN%' OR ch LIKE 'SIM%'%1)")
                              .arg(exchanges
                                       ? QStringLiteral(" OR ch2 LIKE 'SN%' OR ch2 LIKE 'SIM%'")
                                       : QString()),
                          {d.number}) > 0) {
                    holding.push_back(d);
                }
                if (count(table,
                          QStringLiteral("dh = ? AND (ch IN (SELECT ch FROM chgz c WHERE c.dh <> "
                                         "?)%1)")
                              .arg(exchanges ? QStringLiteral(" OR ch2 IN (SELECT ch FROM chgz c "
                                                              "WHERE c.dh <> ?)")
                                             : QString()),
                          exchanges ? QVariantList{d.number, d.number, d.number}
                                    : QVariantList{d.number, d.number}) > 0) {
                    passed.push_back(d);
                }
            }
            const int which = pick(0, 2);
            const std::vector<Stored>& from = which == 0 && !passed.empty()    ? passed
                                              : which == 1 && !holding.empty() ? holding
                                                                               : stored;
            std::vector<Stored> withPartner;
            for (const Stored& d : stored) {
                if (Kind(d.kind).partner != PartnerSide::None) {
                    withPartner.push_back(d);
                }
            }
            const std::vector<Stored>& among =
                partnerDue && !withPartner.empty() ? withPartner : from;
            const Stored d = among[std::size_t(pick(0, int(among.size()) - 1))];
            const DocumentKind& kind = Kind(d.kind);
            const QString table = kind.lineTable.toString();
            const int change = partnerDue ? 1 : pick(0, 3);
            DocumentHeader edited = ReadHeader(db(), kind, d.id);
            const bool partner = change == 1 && kind.partner != PartnerSide::None;
            const bool remove = change == 0;
            const bool moves = change == 2 || (change == 1 && !partner);
            op << "modify-save " << d.number.toStdString() << ": ";
            if (remove) {
                db().execute(QStringLiteral("UPDATE %1 SET bj = 'ds' WHERE dh = ?").arg(table),
                             {d.number});
                undoStaging = [&, table, d] {
                    db().execute(
                        QStringLiteral("UPDATE %1 SET bj = 'yz' WHERE dh = ? AND bj = 'ds'")
                            .arg(table),
                        {d.number});
                };
                op << "lines removed";
            } else if (partner) {
                const QString column = kind.partnerColumn.toString();
                const QString* names =
                    kind.partner == PartnerSide::Supplier ? suppliers : customers;
                const QString to = edited.text(column) == names[0] ? names[1] : names[0];
                edited.set(column, to);
                op << "partner " << to.toStdString();
                ++partnerChanges;
            } else if (moves) {
                const bool transfer = d.kind == DocKind::Transfer;
                const QString column = transfer ? QStringLiteral("drck") : QStringLiteral("ck");
                // A transfer never goes back to its sending warehouse.
                const QString ck = edited.text(column);
                const QString to = otherOf(ck, transfer ? edited.text(QStringLiteral("dcck")) : ck);
                edited.set(column, to);
                op << "warehouse " << to.toStdString();
            } else {
                op << "paid now changed";
            }
            if (kind.hasMoney()) {
                // The editor's money: the total of the lines kept; settlements made later
                // are carried.
                const bool returns =
                    d.kind == DocKind::SalesReturn || d.kind == DocKind::PurchaseReturn;
                const Money total =
                    remove ? Money()
                           : moneyOf(scalar(
                                 QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2 "
                                                "WHERE dh = ? AND bj = 'yz'")
                                     .arg(returns ? QStringLiteral("thcj") : QStringLiteral("je"),
                                          table),
                                 {d.number}));
                const Money later = LaterSettlements(edited.money(kind.settledColumn.toString()),
                                                     edited.money(kind.paidNowColumn.toString()));
                bool settledWord =
                    edited.text(kind.settlementColumn.toString()) == kind.settledWord.toString();
                Money typed = edited.money(kind.paidNowColumn.toString());
                if (change == 3) {
                    settledWord = pick(0, 1) == 1;
                    typed = Money::fromUnits(qlonglong(pick(0, 20)) * 50000);
                }
                const CarriedMoney m = CarryOver(total, later, typed, settledWord);
                edited.set(kind.totalColumn.toString(), units(total));
                edited.set(kind.dueColumn.toString(), units(total));
                edited.set(kind.paidNowColumn.toString(), units(m.paidNow));
                edited.set(kind.settledColumn.toString(), units(m.settled));
                edited.set(kind.owedColumn.toString(), units(m.owed));
                edited.set(kind.settlementColumn.toString(),
                           settledWord ? kind.settledWord.toString() : OwingWord.toString());
            }
            run = [&, d, edited] {
                ModifySaveDocument(db(), Kind(d.kind), *StepsOf(d.kind), d.id, edited);
            };
        } else if (what == 8) {
            // An account operation on a document still owing.
            std::vector<Stored> owing;
            for (const Stored& d : stored) {
                const DocumentKind& kind = Kind(d.kind);
                if (kind.hasMoney() &&
                    count(
                        kind.headerTable.toString(),
                        QStringLiteral("id = ? AND %1 <> ?").arg(kind.settlementColumn.toString()),
                        {d.id, kind.settledWord.toString()}) > 0) {
                    owing.push_back(d);
                }
            }
            if (owing.empty()) {
                continue;
            }
            const Stored d = owing[std::size_t(pick(0, int(owing.size()) - 1))];
            const Money amount = Money::fromUnits(qlonglong(pick(-2, 20)) * 50000 + 10000);
            op << "account operation on " << d.number.toStdString() << ": "
               << amount.toText().toStdString();
            run = [&, d, amount] {
                ApplyAccountOperation(db(), Kind(d.kind), d.id, amount, QStringLiteral("王五"),
                                      QStringLiteral("2024-06-02"));
                ++settlements;
            };
        } else if (what == 11) {
            // Direct stock-in of a new code, or of a piece sold before, entered again.
            QString code = newCode();
            if (pick(0, 1) == 1) {
                const auto sold = db().rows(QStringLiteral(
                    "SELECT DISTINCT s.ch FROM chsj s WHERE NOT EXISTS (SELECT 1 FROM kcfx k "
                    "WHERE k.ch = s.ch) ORDER BY s.ch"));
                if (!sold.empty()) {
                    code = sold.at(std::size_t(pick(0, int(sold.size()) - 1))).front().toString();
                }
            }
            DirectEntry entry = directEntryOf(code, suppliers[pick(0, 1)], warehouses[pick(0, 2)],
                                              isHandset(code) ? 1 : pick(1, 12), priceOf(code),
                                              isHandset(code) ? 100 : discounts[pick(0, 3)]);
            entry.header.kdrq = typedDate();
            // The form refuses a piece's code already in stock.
            if (CodeTaken(db(), code, entry.line.lb)) {
                continue;
            }
            op << "direct stock-in into " << entry.header.ck.toStdString() << ": "
               << code.toStdString() << " " << entry.line.sl;
            run = [&, entry] {
                const qlonglong before = valueEquation();
                CommitDirectEntry(db(), entry);
                writtenOff += before - valueEquation();
                ++entries;
                codesOffDocuments.insert(entry.line.ch);
            };
        } else if (what == 12) {
            // A directly entered row corrected: its code (to a new one, or onto one another
            // piece holds), its warehouse or its price.
            std::vector<QVariantList> direct;
            for (const QVariantList& r : rows) {
                if (r.at(6).toString() == DirectInNumber) {
                    direct.push_back(r);
                }
            }
            if (direct.empty()) {
                continue;
            }
            const QVariantList& r = direct.at(std::size_t(pick(0, int(direct.size()) - 1)));
            const QString code = r.at(1).toString();
            DirectEntry entry =
                directEntryOf(code, r.at(10).toString(), r.at(2).toString(), r.at(3).toDouble(),
                              moneyOf(r.at(4)), r.at(5).toDouble());
            entry.line.je = moneyOf(r.at(9));
            entry.header.kdrq = r.at(7).toString();
            entry.header.jsr = r.at(8).toString();
            const int change = pick(0, 3);
            if (change == 0 && isHandset(code)) {
                entry.line.ch =
                    (code.startsWith(u"SIM") ? QStringLiteral("SIM%1") : QStringLiteral("SN%1"))
                        .arg(++handsets, 3, 10, QLatin1Char('0'));
            } else if (change == 1 && isHandset(code)) {
                const auto held = db().rows(
                    QStringLiteral("SELECT DISTINCT ch FROM chsj WHERE ch <> ? AND ch LIKE ? "
                                   "ORDER BY ch"),
                    {code,
                     code.startsWith(u"SIM") ? QStringLiteral("SIM%") : QStringLiteral("SN%")});
                if (held.empty()) {
                    continue;
                }
                entry.line.ch =
                    held.at(std::size_t(pick(0, int(held.size()) - 1))).front().toString();
            } else if (change == 2) {
                entry.header.ck = otherOf(entry.header.ck, entry.header.ck);
            } else {
                entry.line.dj = priceOf(code);
                entry.line.je = ValueAtPrice(entry.line.dj, entry.line.zk, entry.line.sl);
            }
            const qlonglong id = r.at(0).toLongLong();
            if (CodeTaken(db(), entry.line.ch, entry.line.lb, id)) {
                continue;
            }
            op << "direct stock-in row " << id << " corrected: " << code.toStdString() << " -> "
               << entry.line.ch.toStdString() << " in " << entry.header.ck.toStdString() << " @ "
               << entry.line.dj.toText().toStdString();
            run = [&, entry, id, code] {
                const qlonglong before = valueEquation();
                codesOffDocuments.insert(code);
                codesOffDocuments.insert(entry.line.ch);
                // A row a clearing took goes on missing under the corrected code.
                if (codesCleared.contains(code)) {
                    codesCleared.insert(entry.line.ch);
                }
                SaveDirectEntry(db(), id, entry);
                writtenOff += before - valueEquation();
                ++corrections;
            };
        } else if (what == 13) {
            // The administrator's data clearing of one table the documents write.
            const int boxes[] = {9, 10, 12, 13, 14, 15, 17, 18, 19, 22, 23, 24};
            const int box = boxes[pick(0, int(std::size(boxes)) - 1)];
            op << "data clearing of box " << box;
            run = [&, box] {
                // The stock and serial tables hold the ties of stock, serial row and
                // record; a document table's clearing is a delete of its documents (their
                // events stay recorded, stock as it is); a history table's takes no tie.
                if (box == 19 || box == 22) {
                    for (const char* sql :
                         {"SELECT ch FROM chsj", "SELECT ch FROM kcfx", "SELECT ch FROM chgz"}) {
                        for (const QVariantList& c : db().rows(QString::fromUtf8(sql))) {
                            codesCleared.insert(c.front().toString());
                        }
                    }
                }
                if (box == 19) {
                    stockClearedAfter.push_back(
                        scalar(QStringLiteral("SELECT coalesce(max(id), 0) FROM chsj"))
                            .toLongLong());
                }
                const std::map<int, std::vector<const char*>> lineCodes{
                    {9, {"SELECT ch FROM cgzwc"}},
                    {12, {"SELECT ch FROM cgtkc", "SELECT ch2 FROM cgtkc"}},
                    {14, {"SELECT ch FROM xszwc"}},
                    {17, {"SELECT ch FROM xstkc", "SELECT ch2 FROM xstkc"}},
                    {23, {"SELECT ch FROM jtzwc"}}};
                if (const auto lines = lineCodes.find(box); lines != lineCodes.end()) {
                    for (const char* sql : lines->second) {
                        for (const QVariantList& c : db().rows(QString::fromUtf8(sql))) {
                            codesOfDeleted.insert(c.front().toString());
                        }
                    }
                }
                const qlonglong before = valueEquation();
                ClearData(*DM1, {box});
                writtenOff += before - valueEquation();
                clearedAny = true;
                ++clearings;
                std::vector<Stored> left;
                for (const Stored& d : stored) {
                    if (count(Kind(d.kind).headerTable.toString(), QStringLiteral("id = ?"),
                              {d.id}) > 0) {
                        left.push_back(d);
                    }
                }
                stored = left;
            };
        } else {
            // A delete of one document, or a batch of up to three of one kind through
            // the list's dataset.
            if (stored.empty()) {
                continue;
            }
            const Stored first = stored[std::size_t(pick(0, int(stored.size()) - 1))];
            std::vector<Stored> chosen{first};
            const bool batch = what == 10;
            if (batch) {
                for (const Stored& d : stored) {
                    if (d.kind == first.kind && d.id != first.id && chosen.size() < 3 &&
                        pick(0, 1) == 1) {
                        chosen.push_back(d);
                    }
                }
            }
            const bool includeOwing = pick(0, 1) == 1;
            op << (batch ? "batch delete" : "delete");
            for (const Stored& d : chosen) {
                op << " " << d.number.toStdString();
            }
            if (batch) {
                op << (includeOwing ? " with owing ones" : " without owing ones");
            }
            run = [&, chosen, batch, includeOwing] {
                const DocumentKind& kind = Kind(chosen.front().kind);
                QStringList returnedFrom;
                QHash<QString, QStringList> codesOf;
                for (const Stored& d : chosen) {
                    const bool exchanges =
                        d.kind == DocKind::SalesReturn || d.kind == DocKind::PurchaseReturn;
                    for (const QVariantList& c :
                         db().rows(QStringLiteral("SELECT ch%1 FROM %2 WHERE dh = ?")
                                       .arg(exchanges ? QStringLiteral(", ch2") : QString(),
                                            Kind(d.kind).lineTable.toString()),
                                   {d.number})) {
                        for (const QVariant& code : c) {
                            codesOf[d.number] << code.toString();
                        }
                    }
                    if (d.kind == DocKind::SalesReturn) {
                        for (const QVariantList& t :
                             db().rows(QStringLiteral("SELECT yxsdh FROM xstkc WHERE dh = ?"),
                                       {d.number})) {
                            returnedFrom << t.front().toString();
                        }
                    }
                }
                const qlonglong before = valueEquation();
                if (batch) {
                    Dataset& headers = *(DM1->*kind.headerDataset);
                    QStringList marks;
                    QVariantList numbers;
                    for (const Stored& d : chosen) {
                        marks << QStringLiteral("?");
                        numbers << d.number;
                    }
                    headers.reopenWith(
                        QStringLiteral("SELECT * FROM %1 WHERE dh IN (%2) ORDER BY id")
                            .arg(kind.headerTable.toString(), marks.join(u',')),
                        numbers);
                    DocumentDelete(kind).deleteListed(headers, includeOwing);
                    ++batches;
                } else {
                    DocumentDelete(kind).deleteDocument(db(), chosen.front().id);
                }
                writtenOff += before - valueEquation();
                std::vector<Stored> left;
                for (const Stored& d : stored) {
                    if (d.kind != kind.kind ||
                        count(kind.headerTable.toString(), QStringLiteral("id = ?"), {d.id}) > 0) {
                        left.push_back(d);
                    } else {
                        for (const QString& code : codesOf.value(d.number)) {
                            codesOfDeleted.insert(code);
                        }
                    }
                }
                if (left.size() < stored.size()) {
                    for (const QString& sale : returnedFrom) {
                        salesWithDeletedReturns.insert(sale);
                    }
                }
                stored = left;
            };
        }
        log.push_back(op.str());
        const QString before = books::Dump(db());
        try {
            run();
        } catch (const DocumentRefusal& e) {
            ++refused;
            log.back() += " -> refused: " + e.text().toStdString();
            ASSERT_EQ(books::Dump(db()), before) << "a refusal wrote\n" << trail();
            undoStaging();
            for (const QString& t :
                 {QStringLiteral("cgzwc"), QStringLiteral("xszwc"), QStringLiteral("jtzwc"),
                  QStringLiteral("xstkc"), QStringLiteral("cgtkc")}) {
                db().execute(QStringLiteral("DELETE FROM %1 WHERE dh = ? AND bj = 'dz'").arg(t),
                             {n});
            }
        }
        if (!stored.empty() && stored.back().number == n) {
            committed.insert(n, step);
        }
        // A clearing takes away rows the equation sums (sold at cost, came in) while the
        // goods they tell of may still come back by a later undo: it holds until then.
        if (!clearedAny) {
            ASSERT_EQ(valueEquation() + writtenOff, 0) << "stock value\n" << trail();
        }
        simEvents =
            std::max(simEvents, count(QStringLiteral("chsj"), QStringLiteral("ch LIKE 'SIM%'")));
        // After a data clearing, the ties of the other tables to what was cleared are gone;
        // the record's stand.
        const QStringList breaks =
            clearedAny ? books::SerialRows(db(), committed,
                                           codesOfDeleted + codesOffDocuments + codesCleared,
                                           codesCleared) +
                             books::RecordOrder(db(), stockClearedAfter)
                       : books::Breaks(db(), salesWithDeletedReturns, committed,
                                       codesOfDeleted + codesOffDocuments);
        ASSERT_TRUE(breaks.isEmpty()) << breaks.join(u'\n').toStdString() << "\n" << trail();
    }
    // The run reached every kind of operation.
    EXPECT_GT(refused, 0) << trail();
    EXPECT_GT(settlements, 0) << trail();
    EXPECT_GT(partnerChanges, 0) << trail();
    EXPECT_GT(batches, 0) << trail();
    if (!extended) {
        EXPECT_GT(count(QStringLiteral("chgz")), 0) << trail();
    } else {
        EXPECT_GT(entries, 0) << trail();
        EXPECT_GT(corrections, 0) << trail();
        EXPECT_GT(clearings, 0) << trail();
        EXPECT_GT(simEvents, 1) << trail();
    }
}

// Fixed seeds, each of which once broke a tie: a receipt changed or its line removed after
// its handset was sold and returned (1053 line removed, 1177 supplier, 25 warehouse); a
// sale removed after a return and a transfer (559, and 2047 beside deletes); a transfer
// removed after a return (2050); where a deleted document left a gap in a handset's story,
// a sale removed (116), a return moved (284), a return moved under a later event the gap
// hid (317), a purchase return's goods received back removed (510), a receipt's line
// removed (723); with dates typed out of order, a purchase return that took a handset back
// in exchange, a transfer, a sale and its return, then the return's goods sent back to the
// supplier removed: the story told the transfer where the return stood newest (228).
// QUENDRA_RANDOM_SEEDS=FIRST-LAST runs that range instead, to look for new ones.
std::vector<unsigned> RandomSeeds()
{
    const QStringList range = qEnvironmentVariable("QUENDRA_RANDOM_SEEDS").split(u'-');
    if (range.size() == 2) {
        std::vector<unsigned> seeds;
        for (unsigned seed = range[0].toUInt(); seed <= range[1].toUInt(); ++seed) {
            seeds.push_back(seed);
        }
        return seeds;
    }
    return {25u, 116u, 228u, 284u, 317u, 510u, 559u, 723u, 1053u, 1141u, 1177u, 2047u, 2050u};
}
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBooksTest, testing::ValuesIn(RandomSeeds()));
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBooksWithEntriesTest,
                         testing::ValuesIn(qEnvironmentVariableIsSet("QUENDRA_RANDOM_SEEDS")
                                               ? RandomSeeds()
                                               : std::vector<unsigned>{3u, 7u, 11u}));

} // namespace exact_undo
