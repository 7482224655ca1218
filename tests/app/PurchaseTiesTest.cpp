#include "BooksCheck.h"
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "core/FileFormat.h"
#include "core/StockValue.h"
#include "core/Unitdm1.h"
#include "core/Unitsjqk1.h"
#include "documents/DocumentDelete.h"
#include "documents/DocumentProtocol.h"
#include "documents/StockRows.h"
#include "documents/SerialStory.h"
#include "purchase/ReceiptSteps.h"
#include "purchase/ReturnSteps.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "stock/AdjustmentSteps.h"
#include "stock/DirectStockIn.h"
#include "stock/TransferSteps.h"

#include "data/Money.h"

#include <QtCore/QDate>

#include <functional>
#include <memory>
#include <optional>
#include <random>

// Named, as the test sources of this folder build as one unit.
namespace purchase_ties
{

QVariant units(double yuan)
{
    return qlonglong(Money::fromDouble(yuan).units());
}

const QString One = QStringLiteral("一号仓");
const QString Two = QStringLiteral("二号仓");
const QString Jia = QStringLiteral("甲供应商");
const QString Yi = QStringLiteral("乙供应商");

// Receipts, purchase returns, transfers, sales and sales returns of one code, driven
// through the kinds' own steps; a document changed later keeps every tie to the goods
// and rows the others left.
class PurchaseTiesTest : public QuendraTest
{
public:
    // The cases' own steps drive the documents too.
    using QuendraTest::db;

    struct Doc {
        DocKind kind;
        qint64 id;
        DocumentHeader header;
    };

    static Values goods(const QString& code, const QString& category, const char* suffix = "")
    {
        const Values plain{{QStringLiteral("ch"), code},
                           {QStringLiteral("gg"), QStringLiteral("X1")},
                           {QStringLiteral("lb"), category},
                           {QStringLiteral("pp"), QStringLiteral("通用")},
                           {QStringLiteral("ys"), QStringLiteral("黑")},
                           {QStringLiteral("pz"), QStringLiteral("无")},
                           {QStringLiteral("dw"),
                            category == u"配件" ? QStringLiteral("个") : QStringLiteral("台")}};
        Values named;
        for (const auto& [column, value] : plain) {
            named.emplace_back(column + QLatin1String(suffix), value);
        }
        return named;
    }
    static Values with(Values values, const Values& more)
    {
        values.insert(values.end(), more.begin(), more.end());
        return values;
    }
    // The date the next documents are typed with.
    QString date = QStringLiteral("2024-06-01");
    DocumentHeader header(const Values& values) const
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("kdrq"), date}, {QStringLiteral("sh"), QStringLiteral("张三")}};
        h.values.insert(h.values.end(), values.begin(), values.end());
        return h;
    }
    Doc commit(DocKind kind, const QString& table, const Values& line, const DocumentHeader& h)
    {
        insert(table, with(line, {{QStringLiteral("dh"), h.text(QStringLiteral("dh"))},
                                  {QStringLiteral("bj"), QStringLiteral("dz")}}));
        const auto steps = StepsOf(kind);
        return {kind, CommitDocument(db(), Kind(kind), *steps, h), h};
    }
    // The first stock row of a code in a warehouse: its number, date, handler, price,
    // discount and value.
    QVariantList stockRow(const QString& code, const QString& warehouse)
    {
        const auto rows = db().rows(QStringLiteral("SELECT dh, kdrq, jsr, dj, zk, je, ghs FROM "
                                                   "kcfx WHERE ch = ? AND ck = ? ORDER BY id"),
                                    {code, warehouse});
        EXPECT_FALSE(rows.empty()) << code.toStdString() << " in " << warehouse.toStdString();
        return rows.empty() ? QVariantList(7) : rows.front();
    }

    Doc receipt(const QString& number, const QString& supplier, const QString& warehouse,
                const QString& code, const QString& category, double sl, double dj)
    {
        return commit(DocKind::PurchaseReceipt, QStringLiteral("cgzwc"),
                      with(goods(code, category), {{QStringLiteral("sl"), sl},
                                                   {QStringLiteral("dj"), units(dj)},
                                                   {QStringLiteral("zk"), 100.0},
                                                   {QStringLiteral("je"), units(dj * sl)}}),
                      header({{QStringLiteral("dh"), number},
                              {QStringLiteral("ghs"), supplier},
                              {QStringLiteral("ck"), warehouse}}));
    }
    Doc transfer(const QString& number, const QString& code, const QString& category,
                 const QString& from, const QString& to, double sl)
    {
        const QVariantList r = stockRow(code, from);
        return commit(DocKind::Transfer, QStringLiteral("jtzwc"),
                      with(goods(code, category),
                           {{QStringLiteral("ghs"), r.at(6)},
                            {QStringLiteral("sl"), sl},
                            {QStringLiteral("dj"), r.at(3)},
                            {QStringLiteral("zk"), r.at(4)},
                            {QStringLiteral("je"),
                             qlonglong(ValueAtPrice(Money::fromUnits(r.at(3).toLongLong()),
                                                    r.at(4).toDouble(), sl)
                                           .units())},
                            {QStringLiteral("ydh"), r.at(0)},
                            {QStringLiteral("ykdrq"), r.at(1)},
                            {QStringLiteral("ysh"), r.at(2)}}),
                      header({{QStringLiteral("dh"), number},
                              {QStringLiteral("dcck"), from},
                              {QStringLiteral("drck"), to}}));
    }
    // A purchase return at the row's own price, with a handset (or goods of
    // `exchangeCategory`) received back when `exchange` names one.
    Doc purchaseReturn(const QString& number, const QString& supplier, const QString& warehouse,
                       const QString& code, const QString& category, double sl,
                       const QString& exchange = {},
                       const QString& exchangeCategory = QStringLiteral("手机"))
    {
        const QVariantList r = stockRow(code, warehouse);
        const Money dj = Money::fromUnits(r.at(3).toLongLong());
        const Money je = ValueAtPrice(dj, r.at(4).toDouble(), sl);
        Values line = with(
            goods(code, category),
            {{QStringLiteral("sl"), sl},
             {QStringLiteral("dj"), r.at(3)},
             {QStringLiteral("zk"), r.at(4)},
             {QStringLiteral("je"), qlonglong(je.units())},
             {QStringLiteral("dhy"), r.at(0)},
             {QStringLiteral("kdrqy"), r.at(1)},
             {QStringLiteral("shy"), r.at(2)},
             {QStringLiteral("ydj"), r.at(3)},
             {QStringLiteral("yzk"), qlonglong(Money::fromDouble(r.at(4).toDouble()).units())}});
        Money thcj = je;
        if (exchange.isEmpty()) {
            line.emplace_back(QStringLiteral("thbz"), QStringLiteral("仅退货"));
        } else {
            line = with(with(line, goods(exchange, exchangeCategory, "2")),
                        {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                         {QStringLiteral("sl2"), 1},
                         {QStringLiteral("dj2"), units(500)},
                         {QStringLiteral("zk2"), 100.0},
                         {QStringLiteral("je2"), units(500)}});
            thcj -= Money::fromInt(500);
        }
        line.emplace_back(QStringLiteral("thcj"), qlonglong(thcj.units()));
        return commit(DocKind::PurchaseReturn, QStringLiteral("cgtkc"), line,
                      header({{QStringLiteral("dh"), number},
                              {QStringLiteral("ghs"), supplier},
                              {QStringLiteral("ck"), warehouse}}));
    }
    Doc sale(const QString& number, const QString& warehouse, const QString& code,
             const QString& category, double sl)
    {
        const QVariantList r = stockRow(code, warehouse);
        return commit(DocKind::Sales, QStringLiteral("xszwc"),
                      with(goods(code, category), {{QStringLiteral("ghs"), r.at(6)},
                                                   {QStringLiteral("sl"), sl},
                                                   {QStringLiteral("dj"), units(900)},
                                                   {QStringLiteral("zk"), 100.0},
                                                   {QStringLiteral("je"), units(900 * sl)},
                                                   {QStringLiteral("ydh"), r.at(0)},
                                                   {QStringLiteral("ykdrq"), r.at(1)},
                                                   {QStringLiteral("ysh"), r.at(2)},
                                                   {QStringLiteral("ydj"), r.at(3)},
                                                   {QStringLiteral("yzk"), r.at(4)}}),
                      header({{QStringLiteral("dh"), number},
                              {QStringLiteral("kh"), QStringLiteral("客")},
                              {QStringLiteral("tcbj"), QStringLiteral("否")},
                              {QStringLiteral("ck"), warehouse}}));
    }
    // `exchange`: the columns of goods given out in exchange, when any.
    Doc salesReturn(const QString& number, const Doc& sold, const QString& code,
                    const QString& category, const Values& exchange = {})
    {
        const auto rows =
            db().rows(QStringLiteral(
                          "SELECT ydh, ydj, yzk, yghs, sl, kdrq FROM xsfx WHERE dh = ? AND ch = ?"),
                      {sold.header.text(QStringLiteral("dh")), code});
        EXPECT_EQ(rows.size(), 1u);
        const QVariantList x = rows.empty() ? QVariantList(6) : rows.front();
        const double sl = x.at(4).toDouble();
        return commit(DocKind::SalesReturn, QStringLiteral("xstkc"),
                      with(with(goods(code, category), exchange),
                           {{QStringLiteral("thbz"), exchange.empty() ? QStringLiteral("仅退货")
                                                                      : QStringLiteral("退换货")},
                            {QStringLiteral("sl"), sl},
                            {QStringLiteral("dj"), units(900)},
                            {QStringLiteral("zk"), 100.0},
                            {QStringLiteral("je"), units(900 * sl)},
                            {QStringLiteral("thcj"), units(900 * sl)},
                            {QStringLiteral("yxsdh"), sold.header.text(QStringLiteral("dh"))},
                            {QStringLiteral("yxsrq"), x.at(5)},
                            {QStringLiteral("yxsdj"), units(900)},
                            {QStringLiteral("yxszk"), 100.0},
                            {QStringLiteral("tcghs"), x.at(3)},
                            {QStringLiteral("tcdh"), x.at(0)},
                            {QStringLiteral("tcdj"), x.at(1)},
                            {QStringLiteral("tczk"), x.at(2)}}),
                      header({{QStringLiteral("dh"), number},
                              {QStringLiteral("kh"), QStringLiteral("客")},
                              {QStringLiteral("ck"), sold.header.text(QStringLiteral("ck"))}}));
    }

    // A delete, which leaves stock as it is.
    void remove(const Doc& d) { DocumentDelete(Kind(d.kind)).deleteDocument(db(), d.id); }

    // A modify-save: the lines of `removed` codes marked "ds" (every line when empty and
    // `removeAll`), the header's columns changed; the refusal's text, if any.
    std::optional<QString> modify(const Doc& d, const Values& changes,
                                  const std::optional<QString>& removedCode = std::nullopt,
                                  const Values& addedLine = {})
    {
        const QString table = Kind(d.kind).lineTable.toString();
        const QString number = d.header.text(QStringLiteral("dh"));
        if (removedCode) {
            db().execute(
                QStringLiteral("UPDATE %1 SET bj = 'ds' WHERE dh = ? AND ch = ?").arg(table),
                {number, *removedCode});
        }
        if (!addedLine.empty()) {
            insert(table, with(addedLine, {{QStringLiteral("dh"), number},
                                           {QStringLiteral("bj"), QStringLiteral("dz")}}));
        }
        DocumentHeader edited = d.header;
        for (const auto& [column, value] : changes) {
            edited.set(column, value);
        }
        const auto steps = StepsOf(d.kind);
        try {
            ModifySaveDocument(db(), Kind(d.kind), *steps, d.id, edited);
            return std::nullopt;
        } catch (const DocumentRefusal& e) {
            db().execute(
                QStringLiteral("UPDATE %1 SET bj = 'yz' WHERE dh = ? AND bj = 'ds'").arg(table),
                {number});
            db().execute(QStringLiteral("DELETE FROM %1 WHERE dh = ? AND bj = 'dz'").arg(table),
                         {number});
            return e.text();
        }
    }

    // The rows of a table as text, in id order, without ids.
    QStringList rowsOf(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (const QVariantList& r : db().rows(sql, params)) {
            QStringList cells;
            for (const QVariant& v : r) {
                cells << v.toString();
            }
            out << cells.join(u' ');
        }
        return out;
    }
    // Every row of the tables the documents write.
    QStringList snapshot()
    {
        QStringList picture;
        for (const char* table : {"kcfx", "chgz", "cgfx", "ctfx", "xsfx", "xtfx", "dbfx", "cgzwc",
                                  "cgtkc", "cgtkz", "jtzwc", "xszwc", "xstkc"}) {
            const QString name = QLatin1String(table);
            for (const QString& r : rowsOf(QStringLiteral("SELECT * FROM ") + name)) {
                picture << name + u':' + r;
            }
        }
        return picture;
    }
    QStringList stock()
    {
        return rowsOf(QStringLiteral("SELECT ch, ghs, ck, sl, je FROM kcfx ORDER BY id"));
    }
    QStringList history()
    {
        return rowsOf(QStringLiteral("SELECT dh, ghs, ck, sl, je FROM cgfx ORDER BY id"));
    }
    // Every table the cases write, emptied for the next case.
    void clear()
    {
        for (const char* table : {"kcfx",  "chgz",  "cgzwz", "cgzwc", "cgfx",  "cgtkz", "cgtkc",
                                  "ctfx",  "xszwz", "xszwc", "xsfx",  "xstkz", "xstkc", "xtfx",
                                  "jtzwz", "jtzwc", "dbfx",  "wxzwz", "wxzwc", "djfx",  "chsj"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
    static QString money(double yuan) { return QString::number(Money::fromDouble(yuan).units()); }
};

// A purchase return's supplier or warehouse changed while a kept line's goods came from
// the stored supplier's row in the stored warehouse is refused, writing nothing; the
// change goes through with the lines removed in the same save, their goods going back
// into the row they left. Undone either way, the goods stand on 乙's row as received,
// the receipt's history row is whole again, and the receipt's line can be removed.
TEST_F(PurchaseTiesTest, PurchaseReturnKeepsTheSupplierAndWarehouseItsGoodsCameFrom)
{
    struct Case {
        const char* what;
        QString column, value;
        bool removeInTheSameSave;
    };
    const Case cases[] = {
        {"supplier changed", QStringLiteral("ghs"), Jia, false},
        {"warehouse changed", QStringLiteral("ck"), Two, false},
        {"supplier changed, line removed", QStringLiteral("ghs"), Jia, true},
        {"warehouse changed, line removed", QStringLiteral("ck"), Two, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("PJ-A");
        const Doc r =
            receipt(QStringLiteral("CGRK-1"), Yi, One, code, QStringLiteral("配件"), 3, 10);
        Doc p = purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, code, QStringLiteral("配件"), 2);
        const QStringList before = snapshot();
        const std::optional<QString> refusal = modify(
            p, {{c.column, c.value}}, c.removeInTheSameSave ? std::optional(code) : std::nullopt);
        if (c.removeInTheSameSave) {
            EXPECT_FALSE(refusal) << refusal->toStdString();
            p.header.set(c.column, c.value);
        } else {
            EXPECT_EQ(refusal, ReturnSteps::PartnerChangedText(code, Yi, One));
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(modify(p, {}, code), std::nullopt);
        }
        EXPECT_EQ(stock(), QStringList{QStringLiteral("PJ-A 乙供应商 一号仓 3 ") + money(30)});
        EXPECT_EQ(history(), QStringList{QStringLiteral("CGRK-1 乙供应商 一号仓 3 ") + money(30)});
        EXPECT_EQ(modify(r, {}, code), std::nullopt);
        EXPECT_EQ(stock(), QStringList{});
        clear();
    }
}

// A purchase return from the warehouse a transfer moved the goods to reduces the
// receipt's history row where it stands, and its undo gives them back to that row (or
// makes it again there), never a second row; a receipt deleted before gets none back.
TEST_F(PurchaseTiesTest, PurchaseReturnAfterATransferReducesTheReceiptsHistory)
{
    struct Case {
        const char* what;
        double returned;
        bool receiptDeleted;
        QStringList returnedHistory; // after the return
        QStringList undoneHistory;   // after its line is removed
    };
    const QString whole = QStringLiteral("CGRK-1 乙供应商 一号仓 3 ") + money(30);
    const Case cases[] = {
        {"part returned",
         2,
         false,
         {QStringLiteral("CGRK-1 乙供应商 一号仓 1 ") + money(10)},
         {whole}},
        {"all returned", 3, false, {}, {whole}},
        {"receipt deleted", 2, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("PJ-A");
        const Doc r =
            receipt(QStringLiteral("CGRK-1"), Yi, One, code, QStringLiteral("配件"), 3, 10);
        transfer(QStringLiteral("DB-1"), code, QStringLiteral("配件"), One, Two, 3);
        if (c.receiptDeleted) {
            DocumentDelete(Kind(DocKind::PurchaseReceipt)).deleteDocument(db(), r.id);
        }
        const Doc p = purchaseReturn(QStringLiteral("CGTK-1"), Yi, Two, code,
                                     QStringLiteral("配件"), c.returned);
        EXPECT_EQ(history(), c.returnedHistory);
        EXPECT_EQ(modify(p, {}, code), std::nullopt);
        EXPECT_EQ(history(), c.undoneHistory);
        EXPECT_EQ(stock(), QStringList{QStringLiteral("PJ-A 乙供应商 二号仓 3 ") + money(30)});
        clear();
    }
}

// A purchase return's line removed after the receipt its goods came from changed supplier
// (the goods taken from a row the receipt merged into; an earlier receipt of the row was
// deleted, or the row's goods are the receipt's own): the purchase history keeps no row
// under that receipt's number for the old supplier.
TEST_F(PurchaseTiesTest, PurchaseReturnUndoneAfterItsReceiptChangedSupplier)
{
    struct Case {
        const char* what;
        double deletedBefore; // pieces of a deleted earlier receipt the row still holds
    };
    const Case cases[] = {{"merged with a deleted receipt's goods", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("PJ-A");
        const Doc earlier = receipt(QStringLiteral("CGRK-0"), Yi, One, code, QStringLiteral("配件"),
                                    c.deletedBefore, 10);
        DocumentDelete(Kind(DocKind::PurchaseReceipt)).deleteDocument(db(), earlier.id);
        const Doc r =
            receipt(QStringLiteral("CGRK-1"), Yi, One, code, QStringLiteral("配件"), 3, 10);
        const Doc p =
            purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, code, QStringLiteral("配件"), 1);
        EXPECT_EQ(modify(r, {{QStringLiteral("ghs"), Jia}}), std::nullopt);
        EXPECT_EQ(modify(p, {}, code), std::nullopt);
        EXPECT_EQ(history(), QStringList{QStringLiteral("CGRK-1 甲供应商 一号仓 2 ") + money(20)});
        clear();
    }
}

// ---- the callers of a handset's story: a return holding a return, direct stock-in,
// goods counted by quantity, and the words that name what to undo first.

// A handset put in by direct stock-in, as the form enters it.
DirectEntry directEntry(const QString& code, const QString& supplier, const QString& warehouse,
                        double dj, const QString& category = QStringLiteral("手机"), double sl = 1)
{
    const bool counted = IsCountedCategory(category);
    return {.line = {.ch = code,
                     .ys = QStringLiteral("黑"),
                     .lb = category,
                     .pp = QStringLiteral("通用"),
                     .gg = QStringLiteral("X1"),
                     .pz = QStringLiteral("无"),
                     .dw = counted ? QStringLiteral("个") : QStringLiteral("台"),
                     .bz = {},
                     .sl = sl,
                     .dj = Money::fromDouble(dj),
                     .zk = 100,
                     .je = Money::fromDouble(dj * sl),
                     .dh = DirectInNumber.toString()},
            .header = {supplier, warehouse, QStringLiteral("2024-06-01"), QStringLiteral("张三")}};
}

// A return X1 takes H1 back and gives H2 out in exchange; X2 takes H2 back. X1 is held by
// X2 as a sale by its return: its delete and the removal of its line are refused naming
// X2, and the sale's naming X1; undone in order, each goes.
TEST_F(PurchaseTiesTest, ReturnHeldByALaterReturnNamesIt)
{
    const QString phone = QStringLiteral("手机");
    receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("H1"), phone, 1, 1000);
    receipt(QStringLiteral("CGRK-2"), Yi, One, QStringLiteral("H2"), phone, 1, 1000);
    const Doc s = sale(QStringLiteral("XSCK-1"), One, QStringLiteral("H1"), phone, 1);
    const QVariantList r = stockRow(QStringLiteral("H2"), One);
    const Doc x1 = salesReturn(
        QStringLiteral("XSTK-1"), s, QStringLiteral("H1"), phone,
        with(goods(QStringLiteral("H2"), phone, "2"), {{QStringLiteral("sl2"), 1},
                                                       {QStringLiteral("dj2"), units(900)},
                                                       {QStringLiteral("zk2"), 100.0},
                                                       {QStringLiteral("je2"), units(900)},
                                                       {QStringLiteral("ykcghs"), r.at(6)},
                                                       {QStringLiteral("ykcdh"), r.at(0)},
                                                       {QStringLiteral("ykcrq"), r.at(1)},
                                                       {QStringLiteral("ykcsh"), r.at(2)},
                                                       {QStringLiteral("ykcdj"), r.at(3)},
                                                       {QStringLiteral("ykczk"), r.at(4)}}));
    const Doc x2 = salesReturn(QStringLiteral("XSTK-2"), x1, QStringLiteral("H2"), phone);
    const auto deleted = [this](const Doc& d) -> std::optional<QString> {
        try {
            DocumentDelete(Kind(d.kind)).deleteDocument(db(), d.id);
            return std::nullopt;
        } catch (const DocumentRefusal& refused) {
            return refused.text();
        }
    };
    const QStringList before = snapshot();
    EXPECT_EQ(deleted(x1), QStringLiteral("单据“XSTK-1”中换出的串号/条码/编码“H2”已由退货单据"
                                          "“XSTK-2”退回，不可删除该单据！请先撤回该退货明细。"));
    EXPECT_EQ(modify(x1, {}, QStringLiteral("H1")),
              SalesLineReturnedText({QStringLiteral("H2"), QStringLiteral("XSTK-2")}));
    EXPECT_EQ(deleted(s), QStringLiteral("单据“XSCK-1”中串号/条码/编码“H1”的明细已由退货单据"
                                         "“XSTK-1”退回，不可删除该单据！请先撤回该退货明细。"));
    EXPECT_EQ(modify(s, {}, QStringLiteral("H1")),
              SalesLineReturnedText({QStringLiteral("H1"), QStringLiteral("XSTK-1")}));
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(modify(x2, {}, QStringLiteral("H2")), std::nullopt);
    EXPECT_EQ(deleted(x1), std::nullopt);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM xstkz WHERE dh = 'XSTK-1'")).toInt(),
              0);
}

// A handset put in by direct stock-in and moved since: an edit of its row's key (warehouse,
// supplier, goods) is refused naming the move, nothing written; a price alone goes through
// and the serial row keeps telling the move.
TEST_F(PurchaseTiesTest, DirectEntryEditUnderALaterEventIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(DirectEntry&)> change;
        bool refused;
    };
    const Case cases[] = {
        {"warehouse", [](DirectEntry& e) { e.header.ck = One; }, true},
        {"supplier", [](DirectEntry& e) { e.header.ghs = Jia; }, true},
        {"code", [](DirectEntry& e) { e.line.ch = QStringLiteral("H9"); }, true},
        {"price",
         [](DirectEntry& e) {
             e.line.dj = Money::fromInt(1200);
             e.line.je = Money::fromInt(1200);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommitDirectEntry(db(), directEntry(QStringLiteral("H1"), Yi, One, 1000));
        transfer(QStringLiteral("DB-1"), QStringLiteral("H1"), QStringLiteral("手机"), One, Two, 1);
        const qlonglong row =
            db().scalar(QStringLiteral("SELECT id FROM kcfx WHERE ch = 'H1'")).toLongLong();
        DirectEntry edited = directEntry(QStringLiteral("H1"), Yi, Two, 1000);
        c.change(edited);
        const QStringList before = snapshot();
        std::optional<QString> refusal;
        try {
            EXPECT_TRUE(SaveDirectEntry(db(), row, edited));
        } catch (const DocumentRefusal& refused) {
            refusal = refused.text();
        }
        if (c.refused) {
            EXPECT_EQ(refusal, LaterSerialEventText(
                                   QStringLiteral("H1"),
                                   {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)}));
            EXPECT_EQ(snapshot(), before);
        } else {
            EXPECT_EQ(refusal, std::nullopt);
            EXPECT_EQ(stock(), QStringList{QStringLiteral("H1 乙供应商 二号仓 1 ") + money(1200)});
        }
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz")),
                  QStringList{QStringLiteral("存货调库(二号仓) DB-1")});
        clear();
    }
}

// A handset returned to its supplier and put in again by direct stock-in is bought back:
// its first life's serial row keeps telling the return, the entry gets a row of its own,
// and the return's undo is refused naming the entry.
TEST_F(PurchaseTiesTest, DirectEntryBuysBackAHandsetReturnedToItsSupplier)
{
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        std::function<void(PurchaseTiesTest&)> bringIn;
    };
    const Case cases[] = {
        {"received",
         [&phone](PurchaseTiesTest& t) {
             t.receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("H1"), phone, 1, 1000);
         }},
        {"entered directly",
         [](PurchaseTiesTest& t) {
             CommitDirectEntry(t.db(), directEntry(QStringLiteral("H1"), Yi, One, 1000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.bringIn(*this);
        const Doc p =
            purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, QStringLiteral("H1"), phone, 1);
        CommitDirectEntry(db(), directEntry(QStringLiteral("H1"), Jia, Two, 800));
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh, ghs FROM chgz ORDER BY id")),
                  (QStringList{QStringLiteral("采购退出(一号仓) CGTK-1 乙供应商"),
                               QStringLiteral("直接入库(二号仓) 直接入库 甲供应商")}));
        EXPECT_EQ(modify(p, {}, QStringLiteral("H1")),
                  LaterSerialEventText(QStringLiteral("H1"), {DirectInNumber.toString(),
                                                              SerialState(SerialDirectIn, Two)}));
        clear();
    }
}

// Direct stock-in returned to its supplier, the return undone: the serial row tells the
// entry again in its own word, and the entry's purchase history row the return took is
// given back where it stood, also for goods moved since.
TEST_F(PurchaseTiesTest, DirectEntryReturnedToItsSupplierAndUndone)
{
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        bool moved;
        QString serialAfter;
    };
    const Case cases[] = {
        {"in place", false, QStringLiteral("直接入库(一号仓) 直接入库 2024-06-01 张三")},
        {"moved", true, QStringLiteral("存货调库(二号仓) DB-1 2024-06-01 张三")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommitDirectEntry(db(), directEntry(QStringLiteral("H1"), Yi, One, 1000));
        const QString from = c.moved ? Two : One;
        if (c.moved) {
            transfer(QStringLiteral("DB-1"), QStringLiteral("H1"), phone, One, Two, 1);
        }
        const QStringList before = history();
        const Doc p =
            purchaseReturn(QStringLiteral("CGTK-1"), Yi, from, QStringLiteral("H1"), phone, 1);
        EXPECT_EQ(history(), QStringList());
        EXPECT_EQ(modify(p, {}, QStringLiteral("H1")), std::nullopt);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh, kdrq, jsr FROM chgz")),
                  QStringList{c.serialAfter});
        EXPECT_EQ(history(), before);
        EXPECT_EQ(stock(),
                  QStringList{QStringLiteral("H1 乙供应商 ") + from + u" 1 " + money(1000)});
        clear();
    }
}

// A receipt line that can no longer be taken back as it came is refused in words that
// say what happened to its goods: how many are still in stock, that the row was
// revalued, or the warehouse they stand in now.
TEST_F(PurchaseTiesTest, ReceiptLineRefusalSaysWhereItsGoodsAre)
{
    struct Case {
        const char* what;
        QString code, category;
        double received, price;
        std::function<void(PurchaseTiesTest&)> since;
        Values changedLine; // empty: the line is removed
        QString refusal;
    };
    const auto cut = [](const QString& code, double sl, double dj) {
        return with(goods(code, QStringLiteral("配件")), {{QStringLiteral("sl"), sl},
                                                          {QStringLiteral("dj"), units(dj)},
                                                          {QStringLiteral("zk"), 100.0},
                                                          {QStringLiteral("je"), units(dj * sl)}});
    };
    const Case cases[] = {
        {"changed in place 4 to 6, 1 of 4 in stock", QStringLiteral("PJ-B"), QStringLiteral("配件"),
         4, 100,
         [](PurchaseTiesTest& t) {
             t.sale(QStringLiteral("XSCK-1"), One, QStringLiteral("PJ-B"), QStringLiteral("配件"),
                    3);
         },
         cut(QStringLiteral("PJ-B"), 6, 10),
         QStringLiteral("串号/条码/编码“PJ-B”的商品已部分出库（本明细4个，库存中仅剩1个），"
                        "不可修改本单据！")},
        {"removed, 5 of 10 in stock after a price adjustment",
         QStringLiteral("WF6R01"),
         QStringLiteral("配件"),
         10,
         200,
         [](PurchaseTiesTest& t) {
             t.sale(QStringLiteral("XSCK-1"), One, QStringLiteral("WF6R01"), QStringLiteral("配件"),
                    5);
             t.commit(DocKind::PriceAdjustment, QStringLiteral("wxzwc"),
                      with(goods(QStringLiteral("WF6R01"), QStringLiteral("配件")),
                           {{QStringLiteral("ck"), One},
                            {QStringLiteral("sl"), 5.0},
                            {QStringLiteral("dj"), units(200)},
                            {QStringLiteral("zk"), 100.0},
                            {QStringLiteral("je"), units(1000)},
                            {QStringLiteral("dj2"), units(180)},
                            {QStringLiteral("zk2"), 100.0},
                            {QStringLiteral("je2"), units(900)},
                            {QStringLiteral("cje"), units(-100)}}),
                      t.header({{QStringLiteral("dh"), QStringLiteral("TJ-1")},
                                {QStringLiteral("ghs"), Yi}}));
         },
         {},
         QStringLiteral("串号/条码/编码“WF6R01”的商品已部分出库（本明细10个，库存中仅剩5个），"
                        "且其库存行已调价，不可修改本单据！")},
        {"removed, standing in another warehouse after a deleted transfer",
         QStringLiteral("SN0004"),
         QStringLiteral("手机"),
         1,
         1000,
         [](PurchaseTiesTest& t) {
             const Doc d = t.transfer(QStringLiteral("DB-1"), QStringLiteral("SN0004"),
                                      QStringLiteral("手机"), One, Two, 1);
             DocumentDelete(Kind(DocKind::Transfer)).deleteDocument(t.db(), d.id);
         },
         {},
         LaterSerialEventText(QStringLiteral("SN0004"),
                              {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two), true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Doc r =
            receipt(QStringLiteral("CGRK-1"), Yi, One, c.code, c.category, c.received, c.price);
        c.since(*this);
        const QStringList before = snapshot();
        EXPECT_EQ(modify(r, {}, c.code, c.changedLine), c.refusal);
        EXPECT_EQ(snapshot(), before);
        clear();
    }
}

// A handset's serial row tells the last event that still stands: the undo of a
// transfer (or a change of its receiving warehouse), or of a purchase return's goods
// received back, is refused while a sale and its return made since stand on the
// handset; once they are undone, the change goes through and the serial row agrees with
// the stock row.
TEST_F(PurchaseTiesTest, SerialRowKeepsTheLastEventThatStands)
{
    const auto receiptAndTransfer = [](PurchaseTiesTest& t) {
        t.receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("H1"), QStringLiteral("手机"),
                  1, 1000);
        return t.transfer(QStringLiteral("DB-1"), QStringLiteral("H1"), QStringLiteral("手机"), One,
                          Two, 1);
    };
    struct Case {
        const char* what;
        // The document changed, after the handset came in through it.
        std::function<Doc(PurchaseTiesTest&)> bringIn;
        QString code, soldIn;
        Values change;                  // its header
        std::optional<QString> removed; // the code of its line removed
        QStringList serialAfter;        // xzzt, dh
        QStringList stockAfter;
    };
    const Case cases[] = {
        {"transfer's line removed",
         receiptAndTransfer,
         QStringLiteral("H1"),
         Two,
         {},
         QStringLiteral("H1"),
         {QStringLiteral("采购入库(一号仓) CGRK-1")},
         {QStringLiteral("H1 乙供应商 一号仓 1 ") + money(1000)}},
        {"transfer's receiving warehouse changed",
         receiptAndTransfer,
         QStringLiteral("H1"),
         Two,
         {{QStringLiteral("drck"), QStringLiteral("三号仓")}},
         std::nullopt,
         {QStringLiteral("存货调库(三号仓) DB-1")},
         {QStringLiteral("H1 乙供应商 三号仓 1 ") + money(1000)}},
        {"purchase return's exchange line removed",
         [](PurchaseTiesTest& t) {
             t.receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("PJ-A"),
                       QStringLiteral("配件"), 3, 10);
             return t.purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, QStringLiteral("PJ-A"),
                                     QStringLiteral("配件"), 1, QStringLiteral("H2"));
         },
         QStringLiteral("H2"),
         One,
         {},
         QStringLiteral("PJ-A"),
         {},
         {QStringLiteral("PJ-A 乙供应商 一号仓 3 ") + money(30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Doc in = c.bringIn(*this);
        const Doc s = sale(QStringLiteral("XSCK-1"), c.soldIn, c.code, QStringLiteral("手机"), 1);
        const Doc t = salesReturn(QStringLiteral("XSTK-1"), s, c.code, QStringLiteral("手机"));
        const QStringList before = snapshot();
        EXPECT_EQ(modify(in, c.change, c.removed),
                  LaterSerialEventText(
                      c.code, {QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, c.soldIn)}));
        EXPECT_EQ(snapshot(), before);

        EXPECT_EQ(modify(t, {}, c.code), std::nullopt);
        EXPECT_EQ(modify(s, {}, c.code), std::nullopt);
        EXPECT_EQ(modify(in, c.change, c.removed), std::nullopt);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {c.code}),
                  c.serialAfter);
        EXPECT_EQ(stock(), c.stockAfter);
        clear();
    }
}

// A receipt changed under its handset's later events: its warehouse or supplier, or its
// line removed, after the handset was sold and returned, or moved: refused before
// anything is written, naming the newest event and what to undo first.
TEST_F(PurchaseTiesTest, ReceiptChangeUnderALaterEventOfItsHandsetIsRefused)
{
    const auto soldAndReturned = [](PurchaseTiesTest& t) {
        const Doc s =
            t.sale(QStringLiteral("XSCK-1"), One, QStringLiteral("SN1"), QStringLiteral("手机"), 1);
        t.salesReturn(QStringLiteral("XSTK-1"), s, QStringLiteral("SN1"), QStringLiteral("手机"));
        return SerialStanding{QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, One)};
    };
    const auto moved = [](PurchaseTiesTest& t) {
        t.transfer(QStringLiteral("DB-1"), QStringLiteral("SN1"), QStringLiteral("手机"), One, Two,
                   1);
        return SerialStanding{QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)};
    };
    struct Case {
        const char* what;
        std::function<SerialStanding(PurchaseTiesTest&)> since;
        Values change;
        bool removed;
    };
    const Case cases[] = {
        {"sold and returned, warehouse changed",
         soldAndReturned,
         {{QStringLiteral("ck"), Two}},
         false},
        {"sold and returned, supplier changed",
         soldAndReturned,
         {{QStringLiteral("ghs"), Jia}},
         false},
        {"sold and returned, line removed", soldAndReturned, {}, true},
        {"moved, supplier changed", moved, {{QStringLiteral("ghs"), Jia}}, false},
        {"moved, line removed", moved, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Doc r = receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("SN1"),
                              QStringLiteral("手机"), 1, 1000);
        const SerialStanding later = c.since(*this);
        const QStringList before = snapshot();
        EXPECT_EQ(modify(r, c.change,
                         c.removed ? std::optional<QString>(QStringLiteral("SN1")) : std::nullopt),
                  LaterSerialEventText(QStringLiteral("SN1"), later));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        clear();
    }
}

// An undone event leaves the serial row telling the event that stood before it, with that
// event's own word, warehouse, number, date and handler; that event can then be undone in
// turn.
TEST_F(PurchaseTiesTest, UndoTellsTheEventThatStoodBefore)
{
    const QString code = QStringLiteral("SN1");
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        // The handset's documents after the receipt CGRK-1 into 一号仓, in order: the last
        // is undone, then the one before it.
        std::function<std::vector<Doc>(PurchaseTiesTest&)> story;
        QString serialAfter; // xzzt dh kdrq jsr
        QString serialAtLast;
    };
    const Case cases[] = {
        {"a sale after a return and a transfer",
         [&](PurchaseTiesTest& t) {
             const Doc s1 = t.sale(QStringLiteral("XSCK-1"), One, code, phone, 1);
             const Doc t1 = t.salesReturn(QStringLiteral("XSTK-1"), s1, code, phone);
             const Doc d1 = t.transfer(QStringLiteral("DB-1"), code, phone, One, Two, 1);
             return std::vector<Doc>{s1, t1, d1,
                                     t.sale(QStringLiteral("XSCK-2"), Two, code, phone, 1)};
         },
         QStringLiteral("存货调库(二号仓) DB-1 2024-06-02 李四"),
         QStringLiteral("销售退回(一号仓) XSTK-1 2024-06-01 张三")},
        {"a transfer after a transfer",
         [&](PurchaseTiesTest& t) {
             const Doc d1 = t.transfer(QStringLiteral("DB-1"), code, phone, One, Two, 1);
             return std::vector<Doc>{d1, t.transfer(QStringLiteral("DB-2"), code, phone, Two,
                                                    QStringLiteral("三号仓"), 1)};
         },
         QStringLiteral("存货调库(二号仓) DB-1 2024-06-02 李四"),
         QStringLiteral("采购入库(一号仓) CGRK-1 2024-06-01 张三")},
        {"a purchase return after a sale and its return",
         [&](PurchaseTiesTest& t) {
             const Doc s1 = t.sale(QStringLiteral("XSCK-1"), One, code, phone, 1);
             const Doc t1 = t.salesReturn(QStringLiteral("XSTK-1"), s1, code, phone);
             return std::vector<Doc>{
                 s1, t1, t.purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, code, phone, 1)};
         },
         QStringLiteral("销售退回(一号仓) XSTK-1 2024-06-01 张三"),
         QStringLiteral("销售出库(一号仓) XSCK-1 2024-06-01 张三")},
    };
    const auto serial = [&] {
        return rowsOf(QStringLiteral("SELECT xzzt, dh, kdrq, jsr FROM chgz WHERE ch = ?"), {code});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receipt(QStringLiteral("CGRK-1"), Yi, One, code, phone, 1, 1000);
        const std::vector<Doc> docs = c.story(*this);
        // The transfer DB-1 is dated and handled apart, so that the row shows whose columns
        // it took: the story's record of the event.
        db().execute(QStringLiteral("UPDATE jtzwz SET kdrq = '2024-06-02', sh = '李四' "
                                    "WHERE dh = 'DB-1'"));
        db().execute(QStringLiteral("UPDATE chsj SET kdrq = '2024-06-02', jsr = '李四' "
                                    "WHERE dh = 'DB-1'"));
        EXPECT_EQ(modify(docs.back(), {}, code), std::nullopt);
        EXPECT_EQ(serial(), QStringList{c.serialAfter});
        EXPECT_EQ(modify(docs.at(docs.size() - 2), {}, code), std::nullopt);
        EXPECT_EQ(serial(), QStringList{c.serialAtLast});
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        clear();
    }
}

// A transfer line removed, or its receiving warehouse changed, after a sale from the
// receiving warehouse: refused naming the sale, before anything is written.
TEST_F(PurchaseTiesTest, TransferChangeUnderALaterSaleNamesTheSale)
{
    const QString code = QStringLiteral("SN4");
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        Values change;
        bool removed;
    };
    const Case cases[] = {
        {"line removed", {}, true},
        {"receiving warehouse changed",
         {{QStringLiteral("drck"), QStringLiteral("三号仓")}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receipt(QStringLiteral("CGRK-1"), Yi, One, code, phone, 1, 1000);
        const Doc d = transfer(QStringLiteral("DB-1"), code, phone, One, Two, 1);
        sale(QStringLiteral("XSCK-1"), Two, code, phone, 1);
        const QStringList before = snapshot();
        EXPECT_EQ(modify(d, c.change, c.removed ? std::optional<QString>(code) : std::nullopt),
                  LaterSerialEventText(
                      code, {QStringLiteral("XSCK-1"), SerialState(SerialSalesOut, Two)}));
        EXPECT_EQ(snapshot(), before);
        clear();
    }
}

// A delete leaves stock as it is, and the deleted document's events in the handset's
// story: an undo tells where the handset stands, in the words of the event that left it
// there, and a move under a deleted document's later event is refused, saying so.
TEST_F(PurchaseTiesTest, GapOfADeletedDocumentLeavesTheSerialRowWhereTheHandsetIs)
{
    const QString code = QStringLiteral("SN1");
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        // After the receipt CGRK-1 into 一号仓: the documents, then the change checked.
        std::function<std::optional<QString>(PurchaseTiesTest&)> story;
        QString serial; // xzzt dh
        QString warehouse;
        std::optional<QString> refusal = std::nullopt;
    };
    const Case cases[] = {
        {"a sale from where a deleted transfer left the handset, removed",
         [&](PurchaseTiesTest& t) {
             t.remove(t.transfer(QStringLiteral("DB-1"), code, phone, One, Two, 1));
             return t.modify(t.sale(QStringLiteral("XSCK-1"), Two, code, phone, 1), {}, code);
         },
         QStringLiteral("存货调库(二号仓) DB-1"), Two},
        {"a return moved after a later sale and its return were deleted",
         [&](PurchaseTiesTest& t) {
             const Doc t1 =
                 t.salesReturn(QStringLiteral("XSTK-1"),
                               t.sale(QStringLiteral("XSCK-1"), One, code, phone, 1), code, phone);
             const Doc s2 = t.sale(QStringLiteral("XSCK-2"), One, code, phone, 1);
             t.remove(t.salesReturn(QStringLiteral("XSTK-2"), s2, code, phone));
             t.remove(s2);
             return t.modify(t1, {{QStringLiteral("ck"), Two}});
         },
         QStringLiteral("销售退回(一号仓) XSTK-2"), One,
         LaterSerialEventText(code,
                              {QStringLiteral("XSTK-2"), SerialState(SerialSalesBack, One), true})},
        {"a purchase return removed after a deleted return between two transfers",
         [&](PurchaseTiesTest& t) {
             t.transfer(QStringLiteral("DB-1"), code, phone, One, Two, 1);
             t.remove(t.salesReturn(QStringLiteral("XSTK-1"),
                                    t.sale(QStringLiteral("XSCK-1"), Two, code, phone, 1), code,
                                    phone));
             t.transfer(QStringLiteral("DB-2"), code, phone, Two, One, 1);
             return t.modify(t.purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, code, phone, 1),
                             {}, code);
         },
         QStringLiteral("存货调库(一号仓) DB-2"), One},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receipt(QStringLiteral("CGRK-1"), Yi, One, code, phone, 1, 1000);
        EXPECT_EQ(c.story(*this), c.refusal);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {code}),
                  QStringList{c.serial});
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT ck FROM kcfx WHERE ch = ? AND sl > 0"), {code}),
                  QStringList{c.warehouse});
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        clear();
    }
}

// A sale moved to another warehouse, or its line removed, while a later event of its
// handset stands (a deleted return of it, a sale after that) is refused naming that event,
// writing nothing: the handset left from where the sale found it, and every event since
// started there.
TEST_F(PurchaseTiesTest, SaleMovedUnderALaterEventOfItsHandsetIsRefused)
{
    const QString code = QStringLiteral("SN7");
    const QString phone = QStringLiteral("手机");
    struct Case {
        const char* what;
        // After the receipt into 一号仓 and the sale XSCK-1 from there: the events since.
        std::function<void(PurchaseTiesTest&, const Doc&)> since;
        SerialStanding later;
    };
    const Case cases[] = {
        {"its return deleted",
         [&](PurchaseTiesTest& t, const Doc& sold) {
             t.remove(t.salesReturn(QStringLiteral("XSTK-1"), sold, code, phone));
         },
         {QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, One), true}},
        {"sold again after its return was deleted",
         [&](PurchaseTiesTest& t, const Doc& sold) {
             t.remove(t.salesReturn(QStringLiteral("XSTK-1"), sold, code, phone));
             t.sale(QStringLiteral("XSCK-2"), One, code, phone, 1);
         },
         {QStringLiteral("XSCK-2"), SerialState(SerialSalesOut, One)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receipt(QStringLiteral("CGRK-1"), Yi, One, code, phone, 1, 1000);
        receipt(QStringLiteral("CGRK-2"), Yi, Two, QStringLiteral("P1"), QStringLiteral("配件"), 5,
                10);
        const Doc sold = sale(QStringLiteral("XSCK-1"), One, code, phone, 1);
        c.since(*this, sold);
        const QStringList before = snapshot();
        const QStringList record = rowsOf(QStringLiteral("SELECT * FROM chsj ORDER BY id"));
        EXPECT_EQ(modify(sold, {{QStringLiteral("ck"), Two}}), LaterSerialEventText(code, c.later));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM chsj ORDER BY id")), record);
        EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
        // Its line removed is the sale undone: refused alike.
        EXPECT_EQ(modify(sold, {}, code), LaterSerialEventText(code, c.later));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM chsj ORDER BY id")), record);
        clear();
    }
}

// A shop's day booked on one date, and yesterday's paper typed later: the handset's story
// keeps the order in which its events were booked, whatever the dates say. Receipt, sale,
// its return, a transfer out and one back, a second sale; the second sale's line removed
// tells the transfer back, whose undo goes through while the return's is refused naming it.
TEST_F(PurchaseTiesTest, ADayOnOneDateKeepsTheOrderOfBooking)
{
    const QString h = QStringLiteral("H1");
    const QString phone = QStringLiteral("手机");
    const auto serial = [&] {
        return rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {h});
    };
    // Each document's date, in the order booked: R, S1, X1, T, T', S2.
    const std::vector<QStringList> dated = {
        {"2024-06-01", "2024-06-01", "2024-06-01", "2024-06-01", "2024-06-01", "2024-06-01"},
        {"2024-06-06", "2024-06-05", "2024-06-04", "2024-06-03", "2024-06-02", "2024-06-01"},
        {"2024-06-01", "2024-06-03", "2024-06-03", "2024-06-02", "2024-06-02", "2024-06-03"},
    };
    for (const QStringList& dates : dated) {
        SCOPED_TRACE(dates.join(u' ').toStdString());
        date = dates[0];
        receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
        date = dates[1];
        const Doc s1 = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
        date = dates[2];
        const Doc x1 = salesReturn(QStringLiteral("XSTK-1"), s1, h, phone);
        date = dates[3];
        const Doc t = transfer(QStringLiteral("DB-1"), h, phone, One, Two, 1);
        date = dates[4];
        const Doc back = transfer(QStringLiteral("DB-2"), h, phone, Two, One, 1);
        date = dates[5];
        const Doc s2 = sale(QStringLiteral("XSCK-2"), One, h, phone, 1);

        EXPECT_EQ(modify(s2, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("存货调库(一号仓) DB-2")});
        const QStringList before = snapshot();
        EXPECT_EQ(modify(x1, {}, h), LaterSerialEventText(h, {QStringLiteral("DB-2"),
                                                              SerialState(SerialTransfer, One)}));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(modify(back, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("存货调库(二号仓) DB-1")});
        EXPECT_EQ(modify(x1, {}, h), LaterSerialEventText(h, {QStringLiteral("DB-1"),
                                                              SerialState(SerialTransfer, Two)}));
        EXPECT_EQ(modify(t, {}, h), std::nullopt);
        EXPECT_EQ(modify(x1, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("销售出库(一号仓) XSCK-1")});
        date = QStringLiteral("2024-06-01");
        clear();
    }
}

// A purchase return dated later than the sales that follow it takes the handset back in
// exchange; sold, returned and sold again, the second sale undone tells the return, whose
// undo then goes through.
TEST_F(PurchaseTiesTest, ADateTypedOutOfOrderKeepsTheOrderOfBooking)
{
    const QString h = QStringLiteral("H2");
    const QString phone = QStringLiteral("手机");
    const auto serial = [&] {
        return rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {h});
    };
    // Each document's date, in the order booked: R, P, S1, X, S2.
    const std::vector<QStringList> dated = {
        {"2024-05-01", "2024-05-04", "2024-05-02", "2024-05-03", "2024-05-03"},
        {"2024-05-01", "2024-05-01", "2024-05-01", "2024-05-01", "2024-05-01"},
        {"2024-05-09", "2024-05-08", "2024-05-07", "2024-05-06", "2024-05-05"},
    };
    for (const QStringList& dates : dated) {
        SCOPED_TRACE(dates.join(u' ').toStdString());
        date = dates[0];
        receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("H0"), phone, 1, 1000);
        date = dates[1];
        const Doc p =
            purchaseReturn(QStringLiteral("CGTK-1"), Yi, One, QStringLiteral("H0"), phone, 1, h);
        date = dates[2];
        const Doc s1 = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
        date = dates[3];
        const Doc x = salesReturn(QStringLiteral("XSTK-1"), s1, h, phone);
        date = dates[4];
        const Doc s2 = sale(QStringLiteral("XSCK-2"), One, h, phone, 1);

        EXPECT_EQ(modify(s2, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("销售退回(一号仓) XSTK-1")});
        const QStringList before = snapshot();
        EXPECT_EQ(
            modify(p, {}, QStringLiteral("H0")),
            LaterSerialEventText(h, {QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, One)}));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(modify(x, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("销售出库(一号仓) XSCK-1")});
        EXPECT_EQ(modify(s1, {}, h), std::nullopt);
        EXPECT_EQ(serial(), QStringList{QStringLiteral("采购换回(一号仓) CGTK-1")});
        EXPECT_EQ(modify(p, {}, QStringLiteral("H0")), std::nullopt);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H0'")),
                  QStringList{QStringLiteral("采购入库(一号仓) CGRK-1")});
        EXPECT_TRUE(serial().isEmpty());
        date = QStringLiteral("2024-06-01");
        clear();
    }
}

// A file of an earlier build keeps no record of its handsets' events: the conversion at
// open makes it from the standing documents, in the order they can have happened, so that
// the shop's handsets go on telling their newest event.
TEST_F(PurchaseTiesTest, AnEarlierFileGetsItsRecordOfHandsetEventsAtOpen)
{
    const QString h = QStringLiteral("H1");
    const QString phone = QStringLiteral("手机");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    const Doc s1 = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    const Doc x1 = salesReturn(QStringLiteral("XSTK-1"), s1, h, phone);
    const Doc t = transfer(QStringLiteral("DB-1"), h, phone, One, Two, 1);
    const auto recorded = [&] {
        return rowsOf(QStringLiteral("SELECT dh, zt, ck, kdrq, jsr FROM chsj ORDER BY id"));
    };
    const QStringList booked = recorded();
    ASSERT_EQ(booked.size(), 4);
    db().execute(QStringLiteral("DROP TABLE chsj"));
    db().execute(QStringLiteral("PRAGMA user_version = 1"));
    ConvertOlderFile(db());
    EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
    EXPECT_EQ(recorded(), booked);
    // Converted once: opened again, the record stays as the program left it.
    ConvertOlderFile(db());
    EXPECT_EQ(recorded(), booked);
    EXPECT_EQ(modify(x1, {}, h),
              LaterSerialEventText(h, {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)}));
    EXPECT_EQ(modify(t, {}, h), std::nullopt);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ?"), {h}),
              QStringList{QStringLiteral("销售退回(一号仓) XSTK-1")});
}

// The file as the build before the record left it: the same documents, stock and serial
// rows, no record of handset events.
void asFileOfThePreviousBuild(Connection& db)
{
    db.execute(QStringLiteral("DROP TABLE chsj"));
    db.execute(QStringLiteral("PRAGMA user_version = 1"));
}

// A return typed with a date before its own sale's (R 05-10, S 05-12, X typed 05-01,
// T 05-15): converted at open, the record puts every event on the one before it, so the
// transfer, the return, the sale and the receipt are undone in that order, each going
// through, and the handset is gone as if never received.
TEST_F(PurchaseTiesTest, AReturnTypedBeforeItsSaleConvertsAfterIt)
{
    const QString h = QStringLiteral("H1");
    const QString phone = QStringLiteral("手机");
    date = QStringLiteral("2024-05-10");
    const Doc r = receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    date = QStringLiteral("2024-05-12");
    const Doc s = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    date = QStringLiteral("2024-05-01");
    const Doc x = salesReturn(QStringLiteral("XSTK-1"), s, h, phone);
    date = QStringLiteral("2024-05-15");
    const Doc t = transfer(QStringLiteral("DB-1"), h, phone, One, Two, 1);
    asFileOfThePreviousBuild(db());
    ConvertOlderFile(db());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT dh FROM chsj ORDER BY id")),
              (QStringList{QStringLiteral("CGRK-1"), QStringLiteral("XSCK-1"),
                           QStringLiteral("XSTK-1"), QStringLiteral("DB-1")}));
    EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
    EXPECT_EQ(modify(r, {}, h),
              LaterSerialEventText(h, {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)}));
    for (const Doc* undone : {&t, &x, &s, &r}) {
        SCOPED_TRACE(undone->header.text(QStringLiteral("dh")).toStdString());
        EXPECT_EQ(modify(*undone, {}, h), std::nullopt);
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
    }
    EXPECT_EQ(stock(), QStringList());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT xzzt FROM chgz")), QStringList());
}

// Files booked by the build before the record, a shop's work on handsets bought, bought
// back, sold, returned, moved and sent back to their suppliers: on one date, with dates
// spread over three months as booked, and with a third of the documents typed with an
// earlier date. Converted at open, every code's record can have happened (each event on
// the one before it), ends at the event its serial row tells, and, dates spread as
// booked, is the order of booking; every undo the record then allows goes through, newest
// first, until each handset is gone or stands at its direct stock-in.
TEST_F(PurchaseTiesTest, EveryConvertedRecordCanHaveHappened)
{
    const QString phone = QStringLiteral("手机");
    const QString warehouses[] = {One, Two, QStringLiteral("三号仓")};
    enum class Dating { OneDate, Spread, TypedEarly };
    for (const Dating dating : {Dating::OneDate, Dating::Spread, Dating::TypedEarly}) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(testing::Message() << "dating " << int(dating) << ", seed " << seed);
            std::mt19937 random(seed);
            const auto pick = [&random](int low, int high) {
                return std::uniform_int_distribution<int>(low, high)(random);
            };
            struct Handset {
                QString code;
                enum { Out, In, Sold } where = Out;
                QString warehouse;
                std::optional<Doc> sale{};
            };
            std::vector<Handset> handsets;
            for (int i = 1; i <= 4; ++i) {
                handsets.push_back({.code = QStringLiteral("H%1").arg(i), .warehouse = {}});
            }
            QHash<QString, Doc> documents;
            QStringList log;
            for (int step = 0; step < 30; ++step) {
                const QDate booked = QDate(2024, 3, 1).addDays(2 * step);
                date = dating == Dating::OneDate ? QStringLiteral("2024-06-01")
                       : dating == Dating::TypedEarly && pick(0, 2) == 0
                           ? booked.addDays(-pick(3, 20)).toString(Qt::ISODate)
                           : booked.toString(Qt::ISODate);
                Handset& h = handsets[std::size_t(pick(0, 3))];
                const QString n = QString::number(step);
                const QString other = warehouses[pick(0, 2)];
                std::optional<Doc> made;
                const int what = pick(0, 2);
                if (h.where == Handset::Out) {
                    if (what == 0) {
                        DirectEntry entry = directEntry(h.code, Yi, other, 800);
                        entry.header.kdrq = date;
                        CommitDirectEntry(db(), entry);
                        log << date + QStringLiteral(" direct ") + h.code + u' ' + other;
                    } else {
                        made = receipt(QStringLiteral("CGRK-") + n, what == 1 ? Yi : Jia, other,
                                       h.code, phone, 1, 1000);
                    }
                    h.where = Handset::In;
                    h.warehouse = other;
                } else if (h.where == Handset::In) {
                    if (what == 0) {
                        made = sale(QStringLiteral("XSCK-") + n, h.warehouse, h.code, phone, 1);
                        h.where = Handset::Sold;
                        h.sale = made;
                    } else if (what == 1 && other != h.warehouse) {
                        made = transfer(QStringLiteral("DB-") + n, h.code, phone, h.warehouse,
                                        other, 1);
                        h.warehouse = other;
                    } else if (what == 2) {
                        const QString supplier = stockRow(h.code, h.warehouse).at(6).toString();
                        made = purchaseReturn(QStringLiteral("CGTK-") + n, supplier, h.warehouse,
                                              h.code, phone, 1);
                        h.where = Handset::Out;
                    }
                } else {
                    made = salesReturn(QStringLiteral("XSTK-") + n, *h.sale, h.code, phone);
                    h.where = Handset::In;
                    h.warehouse = h.sale->header.text(QStringLiteral("ck"));
                }
                if (made) {
                    const QString dh = made->header.text(QStringLiteral("dh"));
                    documents.insert(dh, *made);
                    log << date + u' ' + dh + u' ' + h.code;
                }
            }
            const auto trail = [&log] { return log.join(u'\n').toStdString(); };
            ASSERT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "") << trail();
            const QStringList booked =
                rowsOf(QStringLiteral("SELECT ch, dh, zt, ck FROM chsj ORDER BY ch, id"));
            asFileOfThePreviousBuild(db());
            ConvertOlderFile(db());
            ASSERT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "") << trail();
            EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "") << trail();
            if (dating == Dating::Spread) {
                EXPECT_EQ(rowsOf(QStringLiteral("SELECT ch, dh, zt, ck FROM chsj ORDER BY ch, id"))
                              .join(u'\n')
                              .toStdString(),
                          booked.join(u'\n').toStdString())
                    << trail();
            }
            for (const Handset& h : handsets) {
                for (;;) {
                    const QString newest =
                        scalar(QStringLiteral("SELECT dh FROM chsj WHERE ch = ? ORDER BY id DESC "
                                              "LIMIT 1"),
                               {h.code})
                            .toString();
                    if (newest.isEmpty() || !documents.contains(newest)) {
                        break;
                    }
                    ASSERT_EQ(modify(documents.value(newest), {}, h.code).value_or(QString()),
                              QString())
                        << h.code.toStdString() << " " << newest.toStdString() << "\n"
                        << rowsOf(QStringLiteral("SELECT dh, zt, ck FROM chsj WHERE ch = ?"),
                                  {h.code})
                               .join(u'\n')
                               .toStdString()
                        << "\n"
                        << trail();
                    ASSERT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "") << trail();
                }
                if (count(QStringLiteral("chsj"), QStringLiteral("ch = ?"), {h.code}) == 0) {
                    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = ?"), {h.code}), 0)
                        << trail();
                    EXPECT_EQ(count(QStringLiteral("chgz"), QStringLiteral("ch = ?"), {h.code}), 0)
                        << trail();
                }
            }
            date = QStringLiteral("2024-06-01");
            clear();
        }
    }
}

// ---- every change of a code, every cleared table and every piece kept as a stock row of
// its own keep the record true.

// The record of a code: number, word and warehouse of each event, oldest first.
QStringList recordOf(PurchaseTiesTest& t, const QString& code)
{
    QStringList out;
    for (const QVariantList& r : t.db().rows(
             QStringLiteral("SELECT dh, zt, ck FROM chsj WHERE ch = ? ORDER BY id"), {code})) {
        out << r.at(0).toString() + u' ' + SerialState(r.at(1).toString(), r.at(2).toString());
    }
    return out;
}

qlonglong stockRowOf(PurchaseTiesTest& t, const QString& code)
{
    return t.db().scalar(QStringLiteral("SELECT id FROM kcfx WHERE ch = ?"), {code}).toLongLong();
}

// A directly entered handset whose code is corrected takes its event along: the new
// code's story starts with the entry, so a later move refuses a key change naming the
// move, and an undone sale tells the entry again. Where the entry had rewritten the row
// of a handset sold before, that handset keeps its row telling its sale.
TEST_F(PurchaseTiesTest, CorrectedDirectEntryCodeTakesItsEventAlong)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    const QString corrected = QStringLiteral("H2");
    const auto serialOf = [this](const QString& code) {
        return rowsOf(QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = ? ORDER BY id"), {code});
    };
    struct Case {
        const char* what;
        bool soldBefore; // H1 received and sold before it was entered again
    };
    for (const Case c : {Case{"new code", false}, Case{"entered again after a sale", true}}) {
        SCOPED_TRACE(c.what);
        if (c.soldBefore) {
            receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
            sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
        }
        CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
        const qlonglong row = stockRowOf(*this, h);
        EXPECT_TRUE(SaveDirectEntry(db(), row, directEntry(corrected, Yi, One, 1000)));
        const QString entered = DirectInNumber.toString() + u' ' + SerialState(SerialDirectIn, One);
        EXPECT_EQ(recordOf(*this, corrected), QStringList{entered});
        EXPECT_EQ(serialOf(corrected),
                  QStringList{SerialState(SerialDirectIn, One) + u' ' + DirectInNumber.toString()});
        if (c.soldBefore) {
            EXPECT_EQ(recordOf(*this, h), (QStringList{QStringLiteral("CGRK-1 采购入库(一号仓)"),
                                                       QStringLiteral("XSCK-1 销售出库(一号仓)")}));
            EXPECT_EQ(serialOf(h), QStringList{QStringLiteral("销售出库(一号仓) XSCK-1")});
        } else {
            EXPECT_EQ(recordOf(*this, h), QStringList());
            EXPECT_EQ(serialOf(h), QStringList());
        }
        EXPECT_EQ(books::SerialRows(db()), QStringList());

        // Sold and undone: the entry stands again.
        const Doc s = sale(QStringLiteral("XSCK-2"), One, corrected, phone, 1);
        EXPECT_EQ(modify(s, {}, corrected), std::nullopt);
        EXPECT_EQ(serialOf(corrected),
                  QStringList{SerialState(SerialDirectIn, One) + u' ' + DirectInNumber.toString()});
        // Moved: the entry's key no longer changes, and the move can be undone.
        const Doc t = transfer(QStringLiteral("DB-1"), corrected, phone, One, Two, 1);
        DirectEntry moved = directEntry(corrected, Yi, Two, 1000);
        moved.header.ghs = Jia;
        try {
            SaveDirectEntry(db(), stockRowOf(*this, corrected), moved);
            ADD_FAILURE() << "the key changed under the transfer";
        } catch (const DocumentRefusal& refused) {
            EXPECT_EQ(refused.text(),
                      LaterSerialEventText(
                          corrected, {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)}));
        }
        EXPECT_EQ(modify(t, {}, corrected), std::nullopt);
        EXPECT_EQ(serialOf(corrected),
                  QStringList{SerialState(SerialDirectIn, One) + u' ' + DirectInNumber.toString()});
        EXPECT_EQ(recordOf(*this, corrected), QStringList{entered});
        clear();
    }
}

// A directly entered row's category changed between a handset and goods counted by
// quantity: the handset's event and serial row go with the handset, or come with it.
TEST_F(PurchaseTiesTest, DirectEntryCategoryChangeMovesTheRecord)
{
    const QString h = QStringLiteral("H1");
    const QString part = QStringLiteral("配件");
    const QString entered = DirectInNumber.toString() + u' ' + SerialState(SerialDirectIn, One);
    const QString serialRows = QStringLiteral("SELECT xzzt, dh FROM chgz WHERE ch = 'H1'");

    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    EXPECT_TRUE(SaveDirectEntry(db(), stockRowOf(*this, h), directEntry(h, Yi, One, 1000, part)));
    EXPECT_EQ(recordOf(*this, h), QStringList());
    EXPECT_EQ(rowsOf(serialRows), QStringList());

    EXPECT_TRUE(SaveDirectEntry(db(), stockRowOf(*this, h), directEntry(h, Yi, One, 1000)));
    EXPECT_EQ(recordOf(*this, h), QStringList{entered});
    EXPECT_EQ(rowsOf(serialRows),
              QStringList{SerialState(SerialDirectIn, One) + u' ' + DirectInNumber.toString()});
    EXPECT_EQ(books::SerialRows(db()), QStringList());
}

// A direct stock-in row's code corrected onto the code of a handset a serial row or the
// record holds (sold before, or a SIM card sold) is refused, writing nothing.
TEST_F(PurchaseTiesTest, DirectEntryCodeOntoAHeldCodeIsRefused)
{
    receipt(QStringLiteral("CGRK-1"), Yi, One, QStringLiteral("H1"), QStringLiteral("手机"), 1,
            1000);
    sale(QStringLiteral("XSCK-1"), One, QStringLiteral("H1"), QStringLiteral("手机"), 1);
    receipt(QStringLiteral("CGRK-2"), Yi, One, QStringLiteral("S1"), QStringLiteral("SIM卡"), 1,
            50);
    sale(QStringLiteral("XSCK-2"), One, QStringLiteral("S1"), QStringLiteral("SIM卡"), 1);
    struct Case {
        const char* held;
        QString category;
    };
    for (const Case& c :
         {Case{"H1", QStringLiteral("手机")}, Case{"S1", QStringLiteral("SIM卡")}}) {
        SCOPED_TRACE(c.held);
        CommitDirectEntry(db(), directEntry(QStringLiteral("N1"), Yi, One, 1000, c.category));
        const QStringList before = snapshot();
        const QStringList recorded = recordOf(*this, QLatin1String(c.held));
        try {
            SaveDirectEntry(db(), stockRowOf(*this, QStringLiteral("N1")),
                            directEntry(QLatin1String(c.held), Yi, One, 1000, c.category));
            ADD_FAILURE() << "saved onto a held code";
        } catch (const DocumentRefusal& refused) {
            EXPECT_EQ(refused.text(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(recordOf(*this, QLatin1String(c.held)), recorded);
        db().execute(QStringLiteral("DELETE FROM kcfx WHERE ch = 'N1'"));
    }
}

// A SIM card keeps a story as a handset does, and a handset keeps its story after the
// serial table alone was cleared: received, moved, sold and returned, the move's undo is
// refused naming the return, and undone in order, every event goes.
TEST_F(PurchaseTiesTest, StoryWithoutASerialRowRefusesUndoUnderALaterEvent)
{
    struct Case {
        const char* what;
        QString code, category;
        bool clearSerialTable;
    };
    const Case cases[] = {
        {"SIM card", QStringLiteral("S1"), QStringLiteral("SIM卡"), false},
        {"handset, serial table cleared", QStringLiteral("H1"), QStringLiteral("手机"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Doc r = receipt(QStringLiteral("CGRK-1"), Yi, One, c.code, c.category, 1, 100);
        const Doc t = transfer(QStringLiteral("DB-1"), c.code, c.category, One, Two, 1);
        const Doc s = sale(QStringLiteral("XSCK-1"), Two, c.code, c.category, 1);
        const Doc x = salesReturn(QStringLiteral("XSTK-1"), s, c.code, c.category);
        if (c.clearSerialTable) {
            ClearData(*DM1, {22});
            ASSERT_EQ(count(QStringLiteral("chgz")), 0);
        }
        EXPECT_EQ(recordOf(*this, c.code).size(), 4);
        const QStringList before = snapshot();
        EXPECT_EQ(modify(t, {}, c.code),
                  LaterSerialEventText(
                      c.code, {QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, Two)}));
        EXPECT_EQ(modify(r, {{QStringLiteral("ck"), Two}}),
                  LaterSerialEventText(
                      c.code, {QStringLiteral("XSTK-1"), SerialState(SerialSalesBack, Two)}));
        EXPECT_EQ(snapshot(), before);
        for (const Doc* d : {&x, &s, &t, &r}) {
            EXPECT_EQ(modify(*d, {}, c.code), std::nullopt)
                << d->header.text(QStringLiteral("dh")).toStdString();
        }
        EXPECT_EQ(stock(), QStringList());
        EXPECT_EQ(recordOf(*this, c.code), QStringList());
        EXPECT_EQ(count(QStringLiteral("chgz")), 0);
        clear();
    }
}

// A SIM card entered directly and then moved: the entry's key is kept under the move.
TEST_F(PurchaseTiesTest, DirectlyEnteredSimCardKeepsItsKeyUnderAMove)
{
    const QString sim = QStringLiteral("SIM卡");
    CommitDirectEntry(db(), directEntry(QStringLiteral("S1"), Yi, One, 50, sim));
    transfer(QStringLiteral("DB-1"), QStringLiteral("S1"), sim, One, Two, 1);
    try {
        SaveDirectEntry(db(), stockRowOf(*this, QStringLiteral("S1")),
                        directEntry(QStringLiteral("S2"), Yi, Two, 50, sim));
        ADD_FAILURE() << "the code changed under the transfer";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(),
                  LaterSerialEventText(QStringLiteral("S1"),
                                       {QStringLiteral("DB-1"), SerialState(SerialTransfer, Two)}));
    }
}

// A handset sold, entered again directly and sold again: the first sale's undo would put
// it back into stock while the second sale stands; it is refused naming that sale.
TEST_F(PurchaseTiesTest, SaleUndoUnderALaterSaleOfTheSameHandsetIsRefused)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    const Doc s1 = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    sale(QStringLiteral("XSCK-2"), One, h, phone, 1);
    const QStringList before = snapshot();
    const QString refusal =
        LaterSerialEventText(h, {QStringLiteral("XSCK-2"), SerialState(SerialSalesOut, One)});
    EXPECT_EQ(modify(s1, {}, h), refusal);
    EXPECT_EQ(modify(s1, {{QStringLiteral("ck"), Two}}), refusal);
    EXPECT_EQ(snapshot(), before);
}

// A handset sold and entered again directly is in stock: a return of the sale would make
// it stand in stock twice, and is refused writing nothing.
TEST_F(PurchaseTiesTest, ReturnOfAHandsetBackInStockIsRefused)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    const Doc s = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    CommitDirectEntry(db(), directEntry(h, Yi, Two, 1000));
    const QStringList before = snapshot();
    try {
        salesReturn(QStringLiteral("XSTK-1"), s, h, phone);
        ADD_FAILURE() << "the return was taken";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), PieceInStockText(h));
    }
    db().execute(QStringLiteral("DELETE FROM xstkc WHERE dh = 'XSTK-1'"));
    EXPECT_EQ(snapshot(), before);
}

// Every event a line writes is told alike on the serial row and in the record: a kept
// transfer line moved to another warehouse under a header of another date tells that
// date on both, and an undone sale after it writes it again.
TEST_F(PurchaseTiesTest, MovedTransferTellsOneDateToRowAndRecord)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    const QString three = QStringLiteral("三号仓");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    const Doc t = transfer(QStringLiteral("DB-1"), h, phone, One, Two, 1);
    const auto told = [this] {
        return rowsOf(QStringLiteral("SELECT xzzt, dh, kdrq FROM chgz")) +
               rowsOf(QStringLiteral("SELECT zt, ck, dh, kdrq FROM chsj WHERE dh = 'DB-1'"));
    };
    const QStringList moved{QStringLiteral("存货调库(三号仓) DB-1 2024-06-05"),
                            QStringLiteral("存货调库 三号仓 DB-1 2024-06-05")};
    DocumentHeader edited = ReadHeader(db(), Kind(DocKind::Transfer), t.id);
    const DocumentHeader stored = edited;
    edited.set(QStringLiteral("drck"), three);
    edited.set(QStringLiteral("kdrq"), QStringLiteral("2024-06-05"));
    {
        Transaction transaction(db());
        TransferSteps steps(QStringLiteral("提示"));
        for (const DocumentLine& line : ReadLines(db(), Kind(DocKind::Transfer),
                                                  QStringLiteral("DB-1"), LineStatus::Committed)) {
            steps.keepLine(db(), stored, edited, line);
        }
        transaction.commit();
    }
    EXPECT_EQ(told(), moved);
    const Doc s = sale(QStringLiteral("XSCK-1"), three, h, phone, 1);
    EXPECT_EQ(modify(s, {}, h), std::nullopt);
    EXPECT_EQ(told(), moved);
}

// A SIM card keeps no serial row, and the builds before this one kept no record of it: the
// conversion at open gives it its story from the standing documents, so that its undo is
// refused under a later event as a handset's is; a file that recorded its handsets keeps
// every event it recorded as it stands.
TEST_F(PurchaseTiesTest, AnEarlierFilesSimCardsGetTheirRecordAtOpen)
{
    struct Case {
        const char* what;
        int format;
    };
    for (const Case& c : {Case{"before the record", 1}, Case{"handsets recorded", 2}}) {
        SCOPED_TRACE(c.what);
        const QString sim = QStringLiteral("SIM卡");
        const QString s1 = QStringLiteral("S1");
        const QString h = QStringLiteral("H1");
        const Doc r = receipt(QStringLiteral("CGRK-1"), Yi, One, s1, sim, 1, 100);
        receipt(QStringLiteral("CGRK-2"), Yi, One, h, QStringLiteral("手机"), 1, 1000);
        const Doc t = transfer(QStringLiteral("DB-1"), s1, sim, One, Two, 1);
        const Doc s = sale(QStringLiteral("XSCK-1"), Two, s1, sim, 1);
        const auto record = [&] {
            return rowsOf(QStringLiteral("SELECT id, ch, dh, zt, ck FROM chsj ORDER BY id"));
        };
        const QStringList handsetRecord =
            rowsOf(QStringLiteral("SELECT id, dh, zt FROM chsj WHERE ch = ? ORDER BY id"), {h});
        ASSERT_EQ(recordOf(*this, s1).size(), 3);
        if (c.format == 1) {
            asFileOfThePreviousBuild(db());
        } else {
            db().execute(QStringLiteral("DELETE FROM chsj WHERE ch = ?"), {s1});
            db().execute(QStringLiteral("PRAGMA user_version = 2"));
        }
        ConvertOlderFile(db());
        EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
        EXPECT_EQ(recordOf(*this, s1),
                  (QStringList{u"CGRK-1 " + SerialState(SerialPurchaseIn, One),
                               u"DB-1 " + SerialState(SerialTransfer, Two),
                               u"XSCK-1 " + SerialState(SerialSalesOut, Two)}));
        if (c.format == 2) {
            EXPECT_EQ(rowsOf(QStringLiteral("SELECT id, dh, zt FROM chsj WHERE ch = ? ORDER BY "
                                            "id"),
                             {h}),
                      handsetRecord);
        }
        const QStringList converted = record();
        ConvertOlderFile(db());
        EXPECT_EQ(record(), converted);
        EXPECT_EQ(modify(t, {}, s1), LaterSerialEventText(s1, {QStringLiteral("XSCK-1"),
                                                               SerialState(SerialSalesOut, Two)}));
        for (const Doc* d : {&s, &t, &r}) {
            EXPECT_EQ(modify(*d, {}, s1), std::nullopt)
                << d->header.text(QStringLiteral("dh")).toStdString();
        }
        EXPECT_EQ(recordOf(*this, s1), QStringList());
        clear();
    }
}

// ---- one code, one piece

// Goods counted by quantity under a handset's code: refused at their receipt and their
// direct stock-in whether the handset is in stock or sold, as its story holds the code
// (typed by mistake, the line is corrected to the charger's own code). A file of the
// builds before, where such a line went through, converts with the line no event of the
// handset's (whether that build had recorded it or not): the line removed, the
// handset's sale is undone.
TEST_F(PurchaseTiesTest, AccessoryUnderAHandsetsCodeIsRefusedAndNoEventOfItsStory)
{
    const QString code = QStringLiteral("H1");
    const QString part = QStringLiteral("配件");
    const QString phone = QStringLiteral("手机");
    receipt(QStringLiteral("CGRK-1"), Yi, One, code, phone, 1, 1000);
    try {
        receipt(QStringLiteral("CGRK-2"), Yi, One, code, part, 3, 10);
        ADD_FAILURE() << "the accessory was taken under a handset's code in stock";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), SerialCodeInStockText(code));
    }
    db().execute(QStringLiteral("DELETE FROM cgzwc WHERE dh = 'CGRK-2'"));
    Doc s = sale(QStringLiteral("XSCK-1"), One, code, phone, 1);
    const QStringList before = snapshot();
    try {
        receipt(QStringLiteral("CGRK-2"), Yi, One, code, part, 3, 10);
        ADD_FAILURE() << "the accessory was taken under a sold handset's code";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), SerialCodeInStockText(code));
    }
    db().execute(QStringLiteral("DELETE FROM cgzwc WHERE dh = 'CGRK-2'"));
    try {
        CommitDirectEntry(db(), directEntry(code, Yi, One, 10, part, 3));
        ADD_FAILURE() << "the accessory was entered under a sold handset's code";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), SerialCodeInStockText(code));
    }
    EXPECT_EQ(snapshot(), before);

    for (const int format : {1, 3}) {
        SCOPED_TRACE(format);
        // The accessory as the build before took it: received under its own code, which
        // is then the handset's.
        const Doc a = receipt(QStringLiteral("CGRK-A%1").arg(format), Yi, One, QStringLiteral("A1"),
                              part, 3, 10);
        for (const char* table : {"cgzwc", "kcfx", "cgfx"}) {
            db().execute(
                QStringLiteral("UPDATE %1 SET ch = ? WHERE ch = 'A1'").arg(QLatin1String(table)),
                {code});
        }
        if (format == 1) {
            asFileOfThePreviousBuild(db());
        } else {
            // That build's conversion had taken the line for the handset's arrival.
            db().execute(QStringLiteral("INSERT INTO chsj (ch, ly, dh, hh, zt, ck, kdrq, jsr) "
                                        "SELECT ch, 0, dh, id, '采购入库', ?, '2024-06-01', '张三' "
                                        "FROM cgzwc WHERE dh = 'CGRK-A3'"),
                         {One});
            db().execute(QStringLiteral("PRAGMA user_version = 3"));
        }
        ConvertOlderFile(db());
        EXPECT_EQ(recordOf(*this, code),
                  (QStringList{u"CGRK-1 " + SerialState(SerialPurchaseIn, One),
                               s.header.text(QStringLiteral("dh")) + u' ' +
                                   SerialState(SerialSalesOut, One)}));
        EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
        EXPECT_EQ(modify(a, {}, code), std::nullopt);
        EXPECT_EQ(modify(s, {}, code), std::nullopt);
        EXPECT_EQ(stock(), QStringList{QStringLiteral("H1 乙供应商 一号仓 1 ") + money(1000)});
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        // Sold again for the next round.
        s = sale(QStringLiteral("XSCK-F%1").arg(format), One, code, phone, 1);
    }
}

// Two accessories entered directly under X, one sold: the entry corrected to a handset
// would leave the sold accessory to come back under the handset's code; it is refused,
// writing nothing. Accessories all sold and a handset received under their code since:
// the sale's undo would put them back beside it, and is refused naming the code.
TEST_F(PurchaseTiesTest, ACategoryChangeOrAnUndoKeepsOneCodeToOnePiece)
{
    const QString x = QStringLiteral("X1");
    const QString part = QStringLiteral("配件");
    const QString phone = QStringLiteral("手机");
    CommitDirectEntry(db(), directEntry(x, Yi, One, 10, part, 2));
    const Doc s = sale(QStringLiteral("XSCK-1"), One, x, part, 1);
    const QStringList before = snapshot();
    try {
        SaveDirectEntry(db(), stockRowOf(*this, x), directEntry(x, Yi, One, 10, phone, 1));
        ADD_FAILURE() << "the accessories became a handset";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), QStringLiteral("该串号/条码/编码已存在，请重输入！"));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(modify(s, {}, x), std::nullopt);
    clear();

    receipt(QStringLiteral("CGRK-1"), Yi, One, x, part, 2, 10);
    const Doc all = sale(QStringLiteral("XSCK-1"), One, x, part, 2);
    receipt(QStringLiteral("CGRK-2"), Yi, One, x, phone, 1, 1000);
    const QStringList held = snapshot();
    EXPECT_EQ(modify(all, {}, x), CountedBackUnderAPiecesCodeText(x));
    EXPECT_EQ(snapshot(), held);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = ?"), {x}), 1);
}

// H received, sold (S1), bought back by direct stock-in and sold again (S2): only S2
// took it out last, so a return of it from S1 is refused naming S2, writing nothing, and
// S2's own return goes through.
TEST_F(PurchaseTiesTest, AReturnTakesBackOnlyFromTheSaleThatTookThePieceOutLast)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    const Doc s1 = sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    const Doc s2 = sale(QStringLiteral("XSCK-2"), One, h, phone, 1);
    const QStringList before = snapshot();
    try {
        salesReturn(QStringLiteral("XSTK-1"), s1, h, phone);
        ADD_FAILURE() << "the return of the first sale was taken";
    } catch (const DocumentRefusal& refused) {
        EXPECT_EQ(refused.text(), ReturnUnderLaterEventText(h, QStringLiteral("XSCK-1"),
                                                            {QStringLiteral("XSCK-2"),
                                                             SerialState(SerialSalesOut, One)}));
    }
    db().execute(QStringLiteral("DELETE FROM xstkc WHERE dh = 'XSTK-1'"));
    EXPECT_EQ(snapshot(), before);
    salesReturn(QStringLiteral("XSTK-2"), s2, h, phone);
    EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
    EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
}

// A handset entered directly, sold by a sale since deleted, entered again; 存货分析
// cleared and the handset entered a third time, then that entry's code corrected: the
// handset's serial row tells the entry before the corrected one, as its record does,
// never the deleted sale.
TEST_F(PurchaseTiesTest, ACorrectionAfterAClearingTellsTheEntryBeforeIt)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    remove(sale(QStringLiteral("XSCK-1"), One, h, phone, 1));
    CommitDirectEntry(db(), directEntry(h, Yi, Two, 1000));
    ClearData(*DM1, {19});
    ASSERT_EQ(count(QStringLiteral("kcfx")), 0);
    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    EXPECT_TRUE(SaveDirectEntry(db(), stockRowOf(*this, h),
                                directEntry(QStringLiteral("H2"), Yi, One, 1000)));
    const QString entered = DirectInNumber.toString() + u' ' + SerialState(SerialDirectIn, Two);
    EXPECT_EQ(recordOf(*this, h).last(), entered);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT dh, xzzt FROM chgz WHERE ch = ?"), {h}),
              QStringList{entered});
    EXPECT_EQ(books::SerialRows(db(), {}, {h}, {h}).join(u'\n').toStdString(), "");
}

// A file of the build before, whose direct stock-in of H1 was corrected to H2 and then
// moved: that build left the entry's event under H1 (or, its category corrected from an
// accessory's, recorded none), so H2's record began with the transfer. Converted, the
// event is H2's: the record can have happened, the transfer is undone, and H1 is free
// again.
TEST_F(PurchaseTiesTest, ACorrectedDirectEntryOfThePreviousBuildConvertsUnderItsNewCode)
{
    const QString phone = QStringLiteral("手机");
    for (const bool eventLeftBehind : {true, false}) {
        SCOPED_TRACE(eventLeftBehind);
        CommitDirectEntry(db(), directEntry(QStringLiteral("H1"), Yi, One, 1000));
        ASSERT_TRUE(SaveDirectEntry(db(), stockRowOf(*this, QStringLiteral("H1")),
                                    directEntry(QStringLiteral("H2"), Yi, One, 1000)));
        const Doc t = transfer(QStringLiteral("DB-1"), QStringLiteral("H2"), phone, One, Two, 1);
        const QStringList recorded = recordOf(*this, QStringLiteral("H2"));
        db().execute(eventLeftBehind ? QStringLiteral("UPDATE chsj SET ch = 'H1' WHERE dh = ?")
                                     : QStringLiteral("DELETE FROM chsj WHERE dh = ?"),
                     {DirectInNumber.toString()});
        db().execute(QStringLiteral("PRAGMA user_version = 2"));
        ConvertOlderFile(db());
        EXPECT_EQ(recordOf(*this, QStringLiteral("H2")), recorded);
        EXPECT_EQ(recordOf(*this, QStringLiteral("H1")), QStringList());
        EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
        EXPECT_EQ(modify(t, {}, QStringLiteral("H2")), std::nullopt);
        EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
        clear();
    }
}

// A converted history with no possible order (the direct stock-in that bought the handset
// back is gone from the file): the conversion cannot tell where the second sale took it
// from, so its undo is refused naming the event before, and serial row, stock and record
// keep agreeing.
TEST_F(PurchaseTiesTest, AnUndoOverAGapOfAConvertedHistoryIsRefused)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    sale(QStringLiteral("XSCK-1"), One, h, phone, 1);
    CommitDirectEntry(db(), directEntry(h, Yi, One, 1000));
    const Doc s2 = sale(QStringLiteral("XSCK-2"), One, h, phone, 1);
    db().execute(QStringLiteral("DELETE FROM cgfx WHERE dh = ?"), {DirectInNumber.toString()});
    asFileOfThePreviousBuild(db());
    ConvertOlderFile(db());
    ASSERT_EQ(recordOf(*this, h).size(), 3);
    const QStringList before = snapshot();
    EXPECT_EQ(modify(s2, {}, h), GapBeforeEventText(h, {.dh = QStringLiteral("XSCK-1"),
                                                        .word = SerialSalesOut,
                                                        .warehouse = One,
                                                        .kdrq = {},
                                                        .jsr = {}}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(books::SerialRows(db()).join(u'\n').toStdString(), "");
}

// One handset's day of 38 events on one date, handed back and forth between two
// warehouses, sold and returned, then moved on to a third and sold there, its serial row
// naming its receipt (which cannot come last): a search that finds no order ending there
// leaves the next its whole chance, and the converted record can have happened.
TEST_F(PurchaseTiesTest, ALongDayWhoseSerialRowNamesNoLastEventConvertsInAPossibleOrder)
{
    const QString phone = QStringLiteral("手机");
    const QString h = QStringLiteral("H1");
    const QString three = QStringLiteral("三号仓");
    receipt(QStringLiteral("CGRK-1"), Yi, One, h, phone, 1, 1000);
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        const Doc s = sale(QStringLiteral("XSCK-%1").arg(++n), One, h, phone, 1);
        salesReturn(QStringLiteral("XSTK-%1").arg(n), s, h, phone);
        if (i % 2 == 0) {
            transfer(QStringLiteral("DB-%1").arg(++n), h, phone, One, Two, 1);
            transfer(QStringLiteral("DB-%1").arg(++n), h, phone, Two, One, 1);
        }
    }
    transfer(QStringLiteral("DB-%1").arg(++n), h, phone, One, Two, 1);
    transfer(QStringLiteral("DB-%1").arg(++n), h, phone, Two, three, 1);
    const Doc last = sale(QStringLiteral("XSCK-%1").arg(++n), three, h, phone, 1);
    salesReturn(QStringLiteral("XSTK-%1").arg(n), last, h, phone);
    ASSERT_GE(count(QStringLiteral("chsj")), 28);
    db().execute(QStringLiteral("UPDATE chgz SET dh = 'CGRK-1'"));
    asFileOfThePreviousBuild(db());
    ConvertOlderFile(db());
    EXPECT_EQ(books::RecordOrder(db()).join(u'\n').toStdString(), "");
}

} // namespace purchase_ties
