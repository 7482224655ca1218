/*
 * Checks a sale, two kinds of sales return, a transfer, a price adjustment and a purchase return
 * with exchange. Each document must move stock when committed, and a modify-save after its line is
 * flagged away must put the kcfx rows back exactly as they were. The fixture seeds three merged
 * receipt rows in SetUp. Each case runs its before step, snapshots stock, inserts its "dz" line,
 * commits through fresh steps, flips the line table's bj to "ds", modify-saves the same id and
 * compares against the snapshot. Between cases every touched table is emptied and the merged rows
 * are seeded again.
 */
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "documents/DocumentProtocol.h"
#include "purchase/ReturnSteps.h"
#include "sales/SalesReturnSteps.h"
#include "sales/SalesSteps.h"
#include "stock/AdjustmentSteps.h"
#include "stock/TransferSteps.h"

#include "data/Money.h"

#include <functional>
#include <memory>

namespace
{

// Money columns are compared as integer units (see stock). Amounts therefore pass through Money
// and are stored as a qlonglong QVariant rather than as a raw double.
QVariant yuan(double amount)
{
    return qlonglong(Money::fromDouble(amount).units());
}

// Every movement a document makes on stock, undone by removing its line in a
// modify-save, leaves the stock rows exactly as they were: the goods come back (or go
// again) at the value they moved with, also on rows whose dj is already je / sl
// because receipts at a discount merged into them.
class PutBackTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        // The base setup runs before the seeding, so every test starts from the three merged rows.
        QuendraTest::SetUp();
        mergedRows();
    }

    // Receipts of 10 at 100, discount 90, merged: dj at zk 90 values each piece at je / sl.
    void mergedRows()
    {
        // Two rows in 一号库 hold 20 at 1800, which is 90 a piece. One row in 二号库 holds 10 at 850,
        // which is 85 a piece, so goods moved into 二号库 land on a row with a different unit value.
        mergedRow(QStringLiteral("A1"), QStringLiteral("一号库"), 20, 1800);
        mergedRow(QStringLiteral("B1"), QStringLiteral("一号库"), 20, 1800);
        mergedRow(QStringLiteral("A1"), QStringLiteral("二号库"), 10, 850);
    }

    void mergedRow(const QString& ch, const QString& ck, double sl, double je)
    {
        // dj is derived back from the merged value. For 1800 over 20 it is 90 / 0.9 = 100. For 850
        // over 10 it comes to about 94.44, a price that stands only for the merge.
        insert(QStringLiteral("kcfx"), {{QStringLiteral("dh"), QStringLiteral("CGRK-2")},
                                        {QStringLiteral("ch"), ch},
                                        {QStringLiteral("gg"), QStringLiteral("耳机")},
                                        {QStringLiteral("lb"), QStringLiteral("配件")},
                                        {QStringLiteral("pp"), QStringLiteral("通用")},
                                        {QStringLiteral("ys"), QStringLiteral("黑")},
                                        {QStringLiteral("pz"), QStringLiteral("无")},
                                        {QStringLiteral("dw"), QStringLiteral("只")},
                                        {QStringLiteral("sl"), sl},
                                        {QStringLiteral("je"), yuan(je)},
                                        {QStringLiteral("dj"), yuan(je / sl * 100 / 90)},
                                        {QStringLiteral("zk"), 90.0},
                                        {QStringLiteral("ghs"), QStringLiteral("甲")},
                                        {QStringLiteral("ck"), ck},
                                        {QStringLiteral("kdrq"), QStringLiteral("2024-05-02")},
                                        {QStringLiteral("jsr"), QStringLiteral("李明")}});
    }

    // The goods columns of a line of A1 (or B1 with the suffix "2" for an exchange).
    static Values goods(const QString& suffix = {})
    {
        // Appends the suffix to each column name, so "2" yields gg2, lb2 and so on for the
        // exchange columns of the same goods.
        const auto c = [&suffix](const char* name) -> QString {
            return QString::fromLatin1(name) + suffix;
        };
        return {{c("gg"), QStringLiteral("耳机")}, {c("lb"), QStringLiteral("配件")},
                {c("pp"), QStringLiteral("通用")}, {c("ys"), QStringLiteral("黑")},
                {c("pz"), QStringLiteral("无")},   {c("dw"), QStringLiteral("只")}};
    }
    static Values with(Values values, const Values& more)
    {
        // Works on a copy and appends more after the existing entries, so the caller's list is
        // untouched and order is kept.
        values.insert(values.end(), more.begin(), more.end());
        return values;
    }

    static DocumentHeader header(const Values& values)
    {
        DocumentHeader h;
        // Every header starts with the same kdrq and sh, and the caller's values (dh plus parties
        // or warehouses) follow them.
        h.values = {{QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("sh"), QStringLiteral("张三")}};
        h.values.insert(h.values.end(), values.begin(), values.end());
        return h;
    }

    // The sale of 5 A1 to 客 that the returns pick from.
    void sale(SalesSteps& steps)
    {
        // The sale line names receipt CGRK-2 at 100 with discount 90 in its y fields. The return
        // lines below name the same source in their tc fields.
        insert(QStringLiteral("xszwc"),
               with(goods(), {{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
                              {QStringLiteral("ch"), QStringLiteral("A1")},
                              {QStringLiteral("sl"), 5.0},
                              {QStringLiteral("dj"), yuan(150)},
                              {QStringLiteral("zk"), 100.0},
                              {QStringLiteral("je"), yuan(750)},
                              {QStringLiteral("ghs"), QStringLiteral("甲")},
                              {QStringLiteral("ydh"), QStringLiteral("CGRK-2")},
                              {QStringLiteral("ykdrq"), QStringLiteral("2024-05-02")},
                              {QStringLiteral("ysh"), QStringLiteral("李明")},
                              {QStringLiteral("ydj"), yuan(100)},
                              {QStringLiteral("yzk"), 90.0},
                              {QStringLiteral("bj"), QStringLiteral("dz")}}));
        // Committed right away, so the snapshot taken after it already includes the sale's
        // movement and only the return's own movement is measured.
        CommitDocument(db(), Kind(DocKind::Sales), steps, saleHeader());
    }
    static DocumentHeader saleHeader()
    {
        return header({{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
                       {QStringLiteral("kh"), QStringLiteral("客")},
                       {QStringLiteral("ck"), QStringLiteral("一号库")},
                       {QStringLiteral("tcbj"), QStringLiteral("否")}});
    }
    // A sales return line of 2 A1 from that sale; with an exchange, 1 B1 given out.
    void salesReturnLine(bool exchange)
    {
        // 2 of the 5 sold pieces come back at the sale price 150, so je is 300. The tc fields
        // repeat the receipt the sale line came from.
        Values line = with(goods(), {{QStringLiteral("dh"), QStringLiteral("XSTK-1")},
                                     {QStringLiteral("ch"), QStringLiteral("A1")},
                                     {QStringLiteral("sl"), 2.0},
                                     {QStringLiteral("dj"), yuan(150)},
                                     {QStringLiteral("zk"), 100.0},
                                     {QStringLiteral("je"), yuan(300)},
                                     {QStringLiteral("yxsdh"), QStringLiteral("XSCK-1")},
                                     {QStringLiteral("yxsdj"), yuan(150)},
                                     {QStringLiteral("yxszk"), 100.0},
                                     {QStringLiteral("tcghs"), QStringLiteral("甲")},
                                     {QStringLiteral("tcdh"), QStringLiteral("CGRK-2")},
                                     {QStringLiteral("tcdj"), yuan(100)},
                                     {QStringLiteral("tczk"), 90.0},
                                     {QStringLiteral("bj"), QStringLiteral("dz")}});
        if (!exchange) {
            // Without an exchange, thcj equals je here, 300.
            line = with(line, {{QStringLiteral("thbz"), QStringLiteral("仅退货")},
                               {QStringLiteral("thcj"), yuan(300)}});
        } else {
            // The exchange gives out 1 B1 worth 300 against the 300 returned, so thcj comes to 300
            // − 300 = 0. The ykc fields name CGRK-2 as the source for B1.
            line = with(with(line, goods(QStringLiteral("2"))),
                        {{QStringLiteral("thbz"), QStringLiteral("退换货")},
                         {QStringLiteral("ch2"), QStringLiteral("B1")},
                         {QStringLiteral("sl2"), 1},
                         {QStringLiteral("dj2"), yuan(300)},
                         {QStringLiteral("zk2"), 100.0},
                         {QStringLiteral("je2"), yuan(300)},
                         {QStringLiteral("thcj"), yuan(0)},
                         {QStringLiteral("ykcghs"), QStringLiteral("甲")},
                         {QStringLiteral("ykcdh"), QStringLiteral("CGRK-2")},
                         {QStringLiteral("ykcdj"), yuan(100)},
                         {QStringLiteral("ykczk"), 90.0}});
        }
        // Only inserted, not committed; the loop commits it through SalesReturnSteps.
        insert(QStringLiteral("xstkc"), line);
    }

    // The stock rows as the test compares them: code, warehouse, quantity, value.
    QStringList stock()
    {
        QStringList rows;
        // Ordering by ch then ck keeps two snapshots comparable no matter in which order rows were
        // inserted.
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT ch, ck, sl, je FROM kcfx ORDER BY ch, ck"))) {
            // je is turned back into Money text, so a failing comparison shows readable amounts.
            rows << r.at(0).toString() + u' ' + r.at(1).toString() + u' ' + r.at(2).toString() +
                        u' ' + Money::fromUnits(r.at(3).toLongLong()).toText();
        }
        return rows;
    }
};

TEST_F(PutBackTest, RemovedLinesPutBackWhatTheyMoved)
{
    // Declared outside the cases because both sales-return before steps capture it by reference
    // and commit the sale with it.
    SalesSteps salesSteps;
    // lineTable is the table whose bj is flipped to remove the line. steps builds a new steps
    // object each time it is called, so the commit and the modify-save do not share one.
    struct Case {
        const char* what;
        DocKind kind;
        QString lineTable;
        std::function<std::unique_ptr<DocumentSteps>()> steps;
        std::function<void()> before; // what is in place before the document
        std::function<void()> line;   // its "dz" line
        DocumentHeader header;
    };
    const std::vector<Case> cases{
        {"sales put-back", DocKind::Sales, QStringLiteral("xszwc"),
         [] { return std::make_unique<SalesSteps>(); }, [] {},
         [this] {
             // Sells 5 A1 from 一号库. The final check passes only if they come back at 90 a piece
             // (1800 / 20), leaving the row at 20 and 1800 again.
             insert(QStringLiteral("xszwc"),
                    with(goods(), {{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
                                   {QStringLiteral("ch"), QStringLiteral("A1")},
                                   {QStringLiteral("sl"), 5.0},
                                   {QStringLiteral("dj"), yuan(150)},
                                   {QStringLiteral("zk"), 100.0},
                                   {QStringLiteral("je"), yuan(750)},
                                   {QStringLiteral("ghs"), QStringLiteral("甲")},
                                   {QStringLiteral("ydh"), QStringLiteral("CGRK-2")},
                                   {QStringLiteral("ydj"), yuan(100)},
                                   {QStringLiteral("yzk"), 90.0},
                                   {QStringLiteral("bj"), QStringLiteral("dz")}}));
         },
         saleHeader()},
        {"sales return, returned goods", DocKind::SalesReturn, QStringLiteral("xstkc"),
         [] { return std::make_unique<SalesReturnSteps>(); }, [&] { sale(salesSteps); },
         [this] { salesReturnLine(false); },
         header({{QStringLiteral("dh"), QStringLiteral("XSTK-1")},
                 {QStringLiteral("kh"), QStringLiteral("客")},
                 {QStringLiteral("ck"), QStringLiteral("一号库")}})},
        {"sales return, exchange item", DocKind::SalesReturn, QStringLiteral("xstkc"),
         [] { return std::make_unique<SalesReturnSteps>(); }, [&] { sale(salesSteps); },
         [this] { salesReturnLine(true); },
         header({{QStringLiteral("dh"), QStringLiteral("XSTK-1")},
                 {QStringLiteral("kh"), QStringLiteral("客")},
                 {QStringLiteral("ck"), QStringLiteral("一号库")}})},
        {"transfer out of and into merged rows", DocKind::Transfer, QStringLiteral("jtzwc"),
         [] { return std::make_unique<TransferSteps>(QStringLiteral("提交警告")); }, [] {},
         [this] {
             // 5 A1 at 100 with discount 90 is 450, which is 90 a piece as in 一号库's merged row.
             // They go into 二号库, whose A1 row is valued at 85 a piece, and removal must restore
             // both rows.
             insert(QStringLiteral("jtzwc"),
                    with(goods(), {{QStringLiteral("dh"), QStringLiteral("CHTK-1")},
                                   {QStringLiteral("ch"), QStringLiteral("A1")},
                                   {QStringLiteral("sl"), 5.0},
                                   {QStringLiteral("dj"), yuan(100)},
                                   {QStringLiteral("zk"), 90.0},
                                   {QStringLiteral("je"), yuan(450)},
                                   {QStringLiteral("ghs"), QStringLiteral("甲")},
                                   {QStringLiteral("ydh"), QStringLiteral("CGRK-2")},
                                   {QStringLiteral("bj"), QStringLiteral("dz")}}));
         },
         header({{QStringLiteral("dh"), QStringLiteral("CHTK-1")},
                 {QStringLiteral("dcck"), QStringLiteral("一号库")},
                 {QStringLiteral("drck"), QStringLiteral("二号库")}})},
        {"price adjustment of a merged row", DocKind::PriceAdjustment, QStringLiteral("wxzwc"),
         [] { return std::make_unique<AdjustmentSteps>(QStringLiteral("提交提示")); }, [] {},
         [this] {
             // All 20 A1 in 一号库 are repriced from 100 to 80 at discount 90. je goes from 1800 to
             // 80 × 20 × 0.9 = 1440, and cje is the difference, 360.
             insert(QStringLiteral("wxzwc"),
                    with(goods(), {{QStringLiteral("dh"), QStringLiteral("CHTJ-1")},
                                   {QStringLiteral("ch"), QStringLiteral("A1")},
                                   {QStringLiteral("sl"), 20.0},
                                   {QStringLiteral("dj"), yuan(100)},
                                   {QStringLiteral("zk"), 90.0},
                                   {QStringLiteral("je"), yuan(1800)},
                                   {QStringLiteral("dj2"), yuan(80)},
                                   {QStringLiteral("zk2"), 90.0},
                                   {QStringLiteral("je2"), yuan(1440)},
                                   {QStringLiteral("cje"), yuan(360)},
                                   {QStringLiteral("ck"), QStringLiteral("一号库")},
                                   {QStringLiteral("bj"), QStringLiteral("dz")}}));
         },
         header({{QStringLiteral("dh"), QStringLiteral("CHTJ-1")},
                 {QStringLiteral("ghs"), QStringLiteral("甲")}})},
        {"purchase return, returned goods and exchange goods", DocKind::PurchaseReturn,
         QStringLiteral("cgtkc"), [] { return std::make_unique<ReturnSteps>(); }, [] {},
         [this] {
             // 5 A1 go back to 甲 at 90 (450) and 5 B1 come in at 100 (500), so thcj is 450 − 500 =
             // −50. The y fields name the merged receipt.
             insert(QStringLiteral("cgtkc"),
                    with(with(goods(), goods(QStringLiteral("2"))),
                         {{QStringLiteral("dh"), QStringLiteral("CGTK-1")},
                          {QStringLiteral("thbz"), QStringLiteral("退换货")},
                          {QStringLiteral("ch"), QStringLiteral("A1")},
                          {QStringLiteral("sl"), 5.0},
                          {QStringLiteral("dj"), yuan(90)},
                          {QStringLiteral("zk"), 100.0},
                          {QStringLiteral("je"), yuan(450)},
                          {QStringLiteral("ch2"), QStringLiteral("B1")},
                          {QStringLiteral("sl2"), 5},
                          {QStringLiteral("dj2"), yuan(100)},
                          {QStringLiteral("zk2"), 100.0},
                          {QStringLiteral("je2"), yuan(500)},
                          {QStringLiteral("thcj"), yuan(-50)},
                          {QStringLiteral("dhy"), QStringLiteral("CGRK-2")},
                          {QStringLiteral("kdrqy"), QStringLiteral("2024-05-02")},
                          {QStringLiteral("shy"), QStringLiteral("李明")},
                          {QStringLiteral("ydj"), yuan(100)},
                          {QStringLiteral("yzk"), yuan(90)},
                          {QStringLiteral("bj"), QStringLiteral("dz")}}));
         },
         header({{QStringLiteral("dh"), QStringLiteral("CGTK-1")},
                 {QStringLiteral("ghs"), QStringLiteral("甲")},
                 {QStringLiteral("ck"), QStringLiteral("一号库")}})},
    };
    for (const Case& c : cases) {
        // Labels any failure below with the case name, since all cases run inside one test.
        SCOPED_TRACE(c.what);
        // Runs before the snapshot, so only the document under test is measured.
        ASSERT_NO_THROW(c.before());
        const QStringList before = stock();
        c.line();
        const auto steps = c.steps();
        const DocumentKind& kind = Kind(c.kind);
        qint64 id = 0;
        ASSERT_NO_THROW(id = CommitDocument(db(), kind, *steps, c.header));
        // Guards against a vacuous pass: if the commit moved nothing, the final equality would
        // hold trivially.
        EXPECT_NE(stock(), before);
        // With no WHERE clause, every line in the table is flagged. This touches only this
        // document because each case's line table holds just its one line.
        db().execute(QStringLiteral("UPDATE %1 SET bj = 'ds'").arg(c.lineTable));
        // A new steps object for the modify-save, built the same way as for the commit.
        const auto again = c.steps();
        ASSERT_NO_THROW(ModifySaveDocument(db(), kind, *again, id, c.header));
        // Removing the line must restore every stock row, quantity and value alike, to the
        // snapshot.
        EXPECT_EQ(stock(), before);

        // The next case starts from the three merged rows again.
        for (const char* table :
             {"kcfx", "xszwz", "xszwc", "xsfx", "xstkz", "xstkc", "xtfx", "jtzwz", "jtzwc", "dbfx",
              "wxzwz", "wxzwc", "djfx", "cgtkz", "cgtkc", "ctfx", "cgfx", "chgz"}) {
            // kcfx is emptied too, so the seeding below cannot stack onto leftover rows.
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
        // The same rows SetUp inserted, so the next case sees the same starting stock.
        mergedRows();
    }
}

} // namespace
