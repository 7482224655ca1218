/*
 * Tests the purchase analysis helpers against a test database: the filter builder's SQL and bound
 * values, the rows a filter selects, quantity totals and box texts, brand narrowing by category,
 * and the one-pass summary fold. The fixture seeds purchase history rows and reads back the model
 * column of the history dataset after a filter is applied to it. The fold test builds the summary
 * work table twice, first by a row-by-row locate-and-merge search and then with FoldIntoWorkTable.
 * It compares the two results text for text. The range test checks that a group money sum beyond a
 * 64-bit count is refused and leaves the work table empty.
 */
#include "PurchaseTestKit.h"

#include "documents/AnalysisKit.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include <limits>
#include <optional>
#include <vector>

namespace
{

class AnalysisKitTest : public PurchaseTest
{
protected:
    // Seeds one cgfx history row with a serial of the model plus "-c" and a quantity of 1 unless
    // one is given.
    void history(const QString& model, const QString& brand, const QString& date, double sl = 1)
    {
        insert(QStringLiteral("cgfx"),
               {{QStringLiteral("gg"), model},
                {QStringLiteral("pp"), brand},
                {QStringLiteral("ch"), QString(model + QStringLiteral("-c"))},
                {QStringLiteral("kdrq"), date},
                {QStringLiteral("sl"), sl}});
    }
    // Reads gg in the dataset's current row order, so each expected list must follow the filter's
    // order by pp,gg.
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
    // Pieces are added out of order here, and the expected SQL shows them regrouped.
    filter
        .dateRange(QStringLiteral("kdrq"), QStringLiteral("2024-05-01"),
                   QStringLiteral("2024-05-31"))
        .equals(QStringLiteral("pp"), QStringLiteral("诺基亚"))
        .contains(QStringLiteral("gg"), QStringLiteral("N_9%"))
        .equals(QStringLiteral("ck"), QStringLiteral("一号仓"))
        .contains(QStringLiteral("ch"), QString())
        .orderBy(QStringLiteral("order by pp,gg"));
    // The regrouped order is contains pieces, then equality pieces, then the date range, then the
    // order clause, each piece keeping its own call order within its group.
    EXPECT_EQ(filter.sql(),
              QStringLiteral("SELECT * FROM cgfx WHERE gg LIKE ? ESCAPE '\\' and ch LIKE ? "
                             "ESCAPE '\\' and pp = ? and ck = ? and kdrq >= ? and kdrq <= ? "
                             "order by pp,gg"));
    // Values follow the placeholders one for one. "N_9%" becomes "%N\_9\%%": each % and _ gets a
    // backslash, and the whole is wrapped in %. An empty contains becomes "%%".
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
    // Builds a fresh filter on each call, so no piece carries over from one case to the next.
    const auto base = [] {
        return AnalysisFilter(QStringLiteral("cgfx")).orderBy(QStringLiteral("order by pp,gg"));
    };
    // A100% comes first because its brand sorts first under pp. Unescaped, %N_% would also match
    // N95, since _ stands for any one character in LIKE.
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
    // Each case applies its filter to the same dataset, replacing the rows the previous case
    // selected.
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
    // Each quantity rounds before it is added. {0.5, 0.5} gives 0 + 0 = 0, not round(1.0) = 1.
    // Halves go to even: 1.5 gives 2 and 2.5 gives 2. {1, 2.4} gives 1 + 2 = 3.
    const Case cases[] = {{{0.5, 0.5}, 0}, {{1.5}, 2}, {{2.5}, 2}, {{1, 2.4}, 3}, {{}, 0}};
    for (const Case& c : cases) {
        AnalysisTotals t;
        for (double q : c.quantities) {
            // The second argument is an amount added as it stands, not multiplied by the quantity,
            // as the 2.5 below shows.
            t.add(q, 1.25);
        }
        EXPECT_EQ(t.quantity, c.total);
    }
    AnalysisTotals none;
    EXPECT_EQ(none.amountText(), QStringLiteral("0"));
    // A zero quantity still adds its amount.
    none.add(0, 2.5);
    EXPECT_EQ(none.amountText(), QStringLiteral("2.5"));

    EXPECT_EQ(EmptyBoxText(QStringLiteral("供应商")), QStringLiteral("供应商不可为空，请选择！"));
}

// The brand list narrows to one category and widens again.
TEST_F(AnalysisKitTest, BrandByCategory)
{
    // Two brands in different categories, so narrowing to one leaves exactly one row.
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                    {QStringLiteral("pp"), QStringLiteral("诺基亚")}});
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("配件")},
                                    {QStringLiteral("pp"), QStringLiteral("飞毛腿")}});
    Dataset& brands = *DM1->ATppsz1;
    BrandByCategory(brands, QStringLiteral("配件"));
    ASSERT_EQ(brands.recordCount(), 1);
    EXPECT_EQ(brands.field(QStringLiteral("pp")).asString(), QStringLiteral("飞毛腿"));
    // Widens the same dataset back to every brand, undoing the category narrowing.
    AllBrands(brands);
    EXPECT_EQ(brands.recordCount(), 2);
    EXPECT_EQ(GoodsCategories().first(), QStringLiteral("手机"));
    EXPECT_EQ(GoodsCategories().size(), 6);
}

} // namespace

namespace
{

// The work rows as texts, in id order, without the id.
std::vector<QStringList> WorkRows(Connection& db)
{
    // Every cghz column but id, as text, in id order, so the comparison covers the order of the
    // groups as well as their values.
    std::vector<QStringList> rows;
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT dh,gg,sl,dj,je,bz,dw,lb,pp,ys,ghs,zk,ck,kdrq,jsr,pz "
                                "FROM cghz ORDER BY id"))) {
        QStringList texts;
        for (const QVariant& value : row) {
            texts << value.toString();
        }
        rows.push_back(texts);
    }
    return rows;
}

} // namespace

// The one-pass fold gives the rows the work-table search gives, row for row: groups in
// order of first appearance, first-row columns, exact sums, dj = je / sl once merged.
TEST_F(AnalysisKitTest, FoldMatchesRowByRowSearch)
{
    struct Row {
        const char* gg;
        const char* pp;
        const char* ck;
        double sl;
        // dj and je are counts of ten-thousandths. With model only, N95 sums sl to 1 + 2 + 3 + 0.3
        // + 0 = 6.3 and je to 1000000 + 2400000 + 30001 + 21000 + 0 = 3451001. E71 sums sl to 0.75
        // and je to 166670.
        qint64 dj; // ten-thousandths
        qint64 je;
        const char* bz;
    };
    const Row rows[] = {
        {"N95", "诺基亚", "一号仓", 1, 1000000, 1000000, "first"},
        {"E71", "诺基亚", "一号仓", 0.5, 333333, 166667, "e"},
        {"N95", "其他", "一号仓", 2, 1200000, 2400000, "other brand"},
        {"N95", "诺基亚", "二号仓", 3, 10000, 30001, "second store"},
        {"N95", "诺基亚", "一号仓", 0.3, 70000, 21000, "merged"},
        {"E71", "诺基亚", "一号仓", 0.25, 1, 3, "merged too"},
        {"N95", "诺基亚", "一号仓", 0, 0, 0, "zero"},
    };
    for (const Row& r : rows) {
        insert(QStringLiteral("cgfx"), {{QStringLiteral("gg"), QString::fromUtf8(r.gg)},
                                        {QStringLiteral("pp"), QString::fromUtf8(r.pp)},
                                        {QStringLiteral("ck"), QString::fromUtf8(r.ck)},
                                        {QStringLiteral("lb"), QStringLiteral("手机")},
                                        {QStringLiteral("sl"), r.sl},
                                        {QStringLiteral("dj"), r.dj},
                                        {QStringLiteral("je"), r.je},
                                        {QStringLiteral("zk"), 95.5},
                                        {QStringLiteral("bz"), QString::fromUtf8(r.bz)},
                                        {QStringLiteral("kdrq"), QStringLiteral("2024-05-02")}});
    }
    struct Case {
        const char* what;
        bool byBrand;
        bool byWarehouse;
        bool dated;
    };
    const Case cases[] = {{"model only", false, false, false},
                          {"brand", true, false, true},
                          {"brand and warehouse", true, true, false}};
    const SummaryWorkSpec workLayout{.historyTable = QStringLiteral("cgfx"),
                                     .columns = PurchaseSummaryColumns()};
    for (const Case& c : cases) {
        SummaryRequest request;
        // jsr is never ticked, so its column always reads 不限. pp and ck split groups only when
        // ticked.
        request.dimensions = {{QStringLiteral("jsr"), false, {}},
                              {QStringLiteral("pp"), c.byBrand, QStringLiteral("诺基亚")},
                              {QStringLiteral("ck"), c.byWarehouse, QStringLiteral("一号仓")}};
        // Chooses whether kdrq holds the period text for the dates or the undated text, through
        // PeriodText.
        request.dateTicked = c.dated;
        request.from = QDate(2024, 5, 1);
        request.to = QDate(2024, 5, 3);

        // The search once per history row, through the work dataset.
        Dataset& history = *DM1->AQcgfx1;
        Dataset& work = *DM1->AQcghz1;
        // Emptied before each case so no groups from the previous case remain.
        EmptyWorkTable(work);
        SelectSummarySource(history, workLayout, request);
        // The group key is the model plus each ticked dimension column, so a ticked brand splits
        // N95 into 诺基亚 and 其他 groups.
        QStringList keys{QStringLiteral("gg")};
        for (const SummaryDimension& d : request.dimensions) {
            if (d.ticked) {
                keys << d.column;
            }
        }
        for (history.first(); !history.eof(); history.next()) {
            QVariantList values;
            for (const QString& key : keys) {
                values << history.field(key).asString();
            }
            // An existing group takes the row's sl and je, and its dj is then recomputed as je /
            // sl. A zero sl total gives dj 0 instead of a division by zero.
            if (work.locate(keys, values)) {
                work.edit();
                work.field(QStringLiteral("sl"))
                    .setAsFloat(work.field(QStringLiteral("sl")).asFloat() +
                                history.field(QStringLiteral("sl")).asFloat());
                work.field(QStringLiteral("je"))
                    .setAsMoney(work.field(QStringLiteral("je")).asMoney() +
                                history.field(QStringLiteral("je")).asMoney());
                const double sl = work.field(QStringLiteral("sl")).asFloat();
                work.field(QStringLiteral("dj"))
                    .setAsFloat(sl == 0 ? 0 : work.field(QStringLiteral("je")).asFloat() / sl);
                work.post();
                continue;
            }
            // A new group copies its first row's columns. Unticked dimensions and lb and ghs are
            // set to 不限 whatever the history says.
            work.append();
            for (const char* name : {"dh", "gg", "dw", "sl", "dj", "zk", "je", "ys", "pz", "bz"}) {
                work.field(QLatin1String(name))
                    .setValue(history.field(QLatin1String(name)).value());
            }
            for (const SummaryDimension& d : request.dimensions) {
                work.field(d.column).setAsString(d.ticked ? history.field(d.column).asString()
                                                          : QStringLiteral("不限"));
            }
            for (const char* name : {"lb", "ghs"}) {
                work.field(QLatin1String(name)).setAsString(QStringLiteral("不限"));
            }
            work.field(QStringLiteral("kdrq"))
                .setAsString(PeriodText(c.dated, request.from, request.to));
            work.post();
        }
        // The search's result, read back before the work table is emptied again.
        const std::vector<QStringList> expected = WorkRows(db());

        // Emptied and reselected so the fold starts from the same state the search started from.
        EmptyWorkTable(work);
        SelectSummarySource(history, workLayout, request);
        // Must give the same rows in one pass as the search above.
        FoldIntoWorkTable(history, work, workLayout, request);
        EXPECT_EQ(WorkRows(db()), expected) << c.what;
    }
}

// A group's money sum beyond the range is refused (NumberRangeError), never wrapped into
// some other amount, and no work row is written; sums at the ends of the range still hold.
TEST_F(AnalysisKitTest, FoldRefusesSumsBeyondTheRange)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    constexpr qint64 Min = std::numeric_limits<qint64>::min();
    struct Case {
        const char* what;
        std::vector<qint64> amounts; // ten-thousandths
        std::optional<qint64> sum;   // nullopt: refused
    };
    // 5000000000000000000 twice exceeds the qint64 maximum of about 9.22e18. Min plus -1 falls
    // below the minimum. Max - 1 + 1 and Min + 1 - 1 land exactly on the ends and must be kept.
    const Case cases[] = {
        {"two of 500000000000000", {5000000000000000000, 5000000000000000000}, std::nullopt},
        {"below the range", {Min, -1}, std::nullopt},
        {"the top of the range", {Max - 1, 1}, Max},
        {"the bottom of the range", {Min + 1, -1}, Min},
    };
    const SummaryWorkSpec workLayout{.historyTable = QStringLiteral("cgfx"),
                                     .columns = PurchaseSummaryColumns()};
    // The default request ticks no dimension, so every inserted N95 row falls into one group and
    // its je is the case's sum.
    const SummaryRequest request;
    Dataset& history = *DM1->AQcgfx1;
    Dataset& work = *DM1->AQcghz1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each case so only this case's amounts form the group.
        db().execute(QStringLiteral("DELETE FROM cgfx"));
        for (const qint64 je : c.amounts) {
            insert(QStringLiteral("cgfx"), {{QStringLiteral("gg"), QStringLiteral("N95")},
                                            {QStringLiteral("sl"), 1},
                                            {QStringLiteral("je"), je}});
        }
        EmptyWorkTable(work);
        SelectSummarySource(history, workLayout, request);
        if (!c.sum) {
            EXPECT_THROW(FoldIntoWorkTable(history, work, workLayout, request), NumberRangeError);
            // The refusal must come before any work row is written.
            EXPECT_EQ(count(QStringLiteral("cghz")), 0);
            continue;
        }
        FoldIntoWorkTable(history, work, workLayout, request);
        // Read as a 64-bit integer so the ends of the range compare exactly, with no rounding
        // through a double.
        EXPECT_EQ(scalar(QStringLiteral("SELECT je FROM cghz")).toLongLong(), *c.sum);
    }
}
