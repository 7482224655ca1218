#include "PurchaseTestKit.h"

#include "purchase/AnalysisKit.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

namespace
{

class AnalysisKitTest : public PurchaseTest
{
protected:
    void history(const QString& model, const QString& brand, const QString& date, double sl = 1)
    {
        insert(QStringLiteral("cgfx"),
               {{QStringLiteral("gg"), model},
                {QStringLiteral("pp"), brand},
                {QStringLiteral("ch"), QString(model + QStringLiteral("-c"))},
                {QStringLiteral("kdrq"), date},
                {QStringLiteral("sl"), sl}});
    }
    QStringList models()
    {
        QStringList list;
        Dataset& d = *DM1->AQcgfx1;
        for (int r = 0; r < d.recordCount(); ++r) {
            list << d.text(r, d.fieldIndex(QStringLiteral("gg")));
        }
        return list;
    }
};

// Pieces come in the fixed order whatever order they were added in, all bound.
TEST_F(AnalysisKitTest, FilterPiecesInFixedOrder)
{
    AnalysisFilter filter(QStringLiteral("cgfx"));
    filter
        .dateRange(QStringLiteral("kdrq"), QStringLiteral("2024-05-01"),
                   QStringLiteral("2024-05-31"))
        .equals(QStringLiteral("pp"), QStringLiteral("诺基亚"))
        .contains(QStringLiteral("gg"), QStringLiteral("N_9%"))
        .equals(QStringLiteral("ck"), QStringLiteral("一号仓"))
        .contains(QStringLiteral("ch"), QString())
        .orderBy(QStringLiteral("order by pp,gg"));
    EXPECT_EQ(filter.sql(),
              QStringLiteral("SELECT * FROM cgfx WHERE gg LIKE ? ESCAPE '\\' and ch LIKE ? "
                             "ESCAPE '\\' and pp = ? and ck = ? and kdrq >= ? and kdrq <= ? "
                             "order by pp,gg"));
    EXPECT_EQ(filter.params(),
              (QVariantList{QStringLiteral("%N\\_9\\%%"), QStringLiteral("%%"),
                            QStringLiteral("诺基亚"), QStringLiteral("一号仓"),
                            QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31")}));
}

// Contains escapes % and _; date ranges include both ends; a range typed backwards
// finds nothing.
TEST_F(AnalysisKitTest, FilterResults)
{
    history(QStringLiteral("N95"), QStringLiteral("诺基亚"), QStringLiteral("2024-05-01"));
    history(QStringLiteral("N_95"), QStringLiteral("诺基亚"), QStringLiteral("2024-05-02"));
    history(QStringLiteral("A100%"), QStringLiteral("摩托罗拉"), QStringLiteral("2024-05-03"));
    struct Case {
        const char* what;
        AnalysisFilter filter;
        QStringList expected;
    };
    const auto base = [] {
        return AnalysisFilter(QStringLiteral("cgfx")).orderBy(QStringLiteral("order by pp,gg"));
    };
    const Case cases[] = {
        {"everything", base().contains(QStringLiteral("gg"), {}), {"A100%", "N95", "N_95"}},
        {"underscore is itself",
         base().contains(QStringLiteral("gg"), QStringLiteral("N_")),
         {"N_95"}},
        {"percent is itself",
         base().contains(QStringLiteral("gg"), QStringLiteral("0%")),
         {"A100%"}},
        {"equality",
         base().equals(QStringLiteral("pp"), QStringLiteral("诺基亚")),
         {"N95", "N_95"}},
        {"one day",
         base().dateRange(QStringLiteral("kdrq"), QDate(2024, 5, 2), QDate(2024, 5, 2)),
         {"N_95"}},
        {"both ends",
         base().dateRange(QStringLiteral("kdrq"), QDate(2024, 5, 1), QDate(2024, 5, 3)),
         {"A100%", "N95", "N_95"}},
        {"backwards",
         base().dateRange(QStringLiteral("kdrq"), QDate(2024, 5, 3), QDate(2024, 5, 1)),
         {}},
    };
    for (const Case& c : cases) {
        c.filter.applyTo(*DM1->AQcgfx1);
        EXPECT_EQ(models(), c.expected) << c.what;
    }
}

// Quantity totals round after each row, halves to even; ticked boxes with empty lookups.
TEST_F(AnalysisKitTest, TotalsAndBoxes)
{
    struct Case {
        std::vector<double> quantities;
        qint64 total;
    };
    const Case cases[] = {{{0.5, 0.5}, 0}, {{1.5}, 2}, {{2.5}, 2}, {{1, 2.4}, 3}, {{}, 0}};
    for (const Case& c : cases) {
        AnalysisTotals t;
        for (double q : c.quantities) {
            t.add(q, 1.25);
        }
        EXPECT_EQ(t.quantity, c.total);
    }
    AnalysisTotals none;
    EXPECT_EQ(none.amountText(), QStringLiteral("0"));
    none.add(0, 2.5);
    EXPECT_EQ(none.amountText(), QStringLiteral("2.5"));

    const std::vector<FilterBox> boxes = {{false, {}, QStringLiteral("类别")},
                                          {true, QStringLiteral("诺基亚"), QStringLiteral("品牌")},
                                          {true, {}, QStringLiteral("供应商")},
                                          {true, {}, QStringLiteral("仓库")}};
    EXPECT_EQ(FirstEmptyTickedBox(boxes), std::optional<std::size_t>(2));
    EXPECT_EQ(EmptyBoxText(QStringLiteral("供应商")), QStringLiteral("供应商不可为空，请选择！"));
    EXPECT_FALSE(FirstEmptyTickedBox({boxes[0], boxes[1]}));
}

// The brand list narrows to one category and widens again.
TEST_F(AnalysisKitTest, BrandByCategory)
{
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                    {QStringLiteral("pp"), QStringLiteral("诺基亚")}});
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("配件")},
                                    {QStringLiteral("pp"), QStringLiteral("飞毛腿")}});
    Dataset& brands = *DM1->ATppsz1;
    BrandByCategory(brands, QStringLiteral("配件"));
    ASSERT_EQ(brands.recordCount(), 1);
    EXPECT_EQ(brands.field(QStringLiteral("pp")).asString(), QStringLiteral("飞毛腿"));
    AllBrands(brands);
    EXPECT_EQ(brands.recordCount(), 2);
    EXPECT_EQ(GoodsCategories().first(), QStringLiteral("手机"));
    EXPECT_EQ(GoodsCategories().size(), 6);
}

} // namespace
