/*
 * Checks that moving a committed sale to another warehouse recosts its line from the new
 * warehouse's stock row. Two stock rows of the same goods are set up at different costs, and one
 * sale line is committed against the first warehouse. The same document is then modify-saved with
 * only the header's warehouse changed. The profit in the sale history and on the line must both
 * match the new cost, and the books check must report nothing.
 */
#include "BooksCheck.h"
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "documents/DocumentProtocol.h"

#include "data/Money.h"

namespace moved_sale
{

using Values = std::vector<std::pair<QString, QVariant>>;

// Money columns are stored as whole units in a qlonglong, so amounts are converted through Money
// rather than stored as doubles.
QVariant yuan(double amount)
{
    return qlonglong(Money::fromDouble(amount).units());
}

Values goods()
{
    return {{QStringLiteral("ch"), QStringLiteral("P1")},
            {QStringLiteral("gg"), QStringLiteral("耳机")},
            {QStringLiteral("lb"), QStringLiteral("配件")},
            {QStringLiteral("pp"), QStringLiteral("通用")},
            {QStringLiteral("ys"), QStringLiteral("黑")},
            {QStringLiteral("pz"), QStringLiteral("无")},
            {QStringLiteral("dw"), QStringLiteral("只")}};
}

// Appends rather than merges: a column given twice stays twice in the result.
Values with(Values values, const Values& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

class MovedSaleTest : public QuendraTest
{
protected:
    // Both warehouses' rows carry the same receipt number, supplier, date and handler. Only `ck`
    // and the price tell them apart, so the sale must pick its row by warehouse.
    void stockRow(const QString& ck, double dj)
    {
        insert(QStringLiteral("kcfx"),
               with(goods(), {{QStringLiteral("sl"), 10.0},
                              {QStringLiteral("dj"), yuan(dj)},
                              {QStringLiteral("zk"), 100.0},
                              {QStringLiteral("je"), yuan(dj * 10)},
                              {QStringLiteral("ghs"), QStringLiteral("甲")},
                              {QStringLiteral("ck"), ck},
                              {QStringLiteral("dh"), QStringLiteral("CGRK-1")},
                              {QStringLiteral("kdrq"), QStringLiteral("2024-05-01")},
                              {QStringLiteral("jsr"), QStringLiteral("李明")}}));
    }
    // The header's `dh` matches the line's `dh`, and commit and modify differ only in `ck`.
    static DocumentHeader sale(const QString& ck)
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
                    {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("sh"), QStringLiteral("张三")},
                    {QStringLiteral("kh"), QStringLiteral("客")},
                    {QStringLiteral("tcbj"), QStringLiteral("否")},
                    {QStringLiteral("ck"), ck}};
        return h;
    }
};

// A sale moved to another warehouse takes its goods from that warehouse's row, at that
// row's cost: the line's profit follows its history row's, so the two still agree.
TEST_F(MovedSaleTest, LineProfitFollowsTheGoodsOfTheNewWarehouse)
{
    stockRow(QStringLiteral("一号库"), 10);
    stockRow(QStringLiteral("二号库"), 12);
    // The line's original-row columns name the first warehouse's row at cost 10. Its `bj` of "dz"
    // marks it as a new line for the commit to take.
    insert(QStringLiteral("xszwc"),
           with(goods(), {{QStringLiteral("dh"), QStringLiteral("XSCK-1")},
                          {QStringLiteral("sl"), 2.0},
                          {QStringLiteral("dj"), yuan(20)},
                          {QStringLiteral("zk"), 100.0},
                          {QStringLiteral("je"), yuan(40)},
                          {QStringLiteral("ghs"), QStringLiteral("甲")},
                          {QStringLiteral("ydh"), QStringLiteral("CGRK-1")},
                          {QStringLiteral("ykdrq"), QStringLiteral("2024-05-01")},
                          {QStringLiteral("ysh"), QStringLiteral("李明")},
                          {QStringLiteral("ydj"), yuan(10)},
                          {QStringLiteral("yzk"), 100.0},
                          {QStringLiteral("bj"), QStringLiteral("dz")}}));
    const qint64 id = CommitDocument(db(), Kind(DocKind::Sales), *StepsOf(DocKind::Sales),
                                     sale(QStringLiteral("一号库")));
    ModifySaveDocument(db(), Kind(DocKind::Sales), *StepsOf(DocKind::Sales), id,
                       sale(QStringLiteral("二号库")));
    // Sale amount 40 minus 2 pieces at the new row's cost 12 gives 16; the first row's cost of 10
    // would have given 20.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lr FROM xsfx")), yuan(16));
    EXPECT_EQ(scalar(QStringLiteral("SELECT lr FROM xszwc")), yuan(16));
    // An empty result means the history check found no row out of agreement.
    EXPECT_EQ(books::HistoryRows(db()).join(u'\n').toStdString(), "");
}

} // namespace moved_sale
