// Times the stock summary (the fold of the stock rows into kchz) over the stock
// benchmark's file of 200,000 stock rows and 5,000 products: with no box ticked (every
// model, the summary's heaviest run), grouped by warehouse and category over a date
// range, and with every box ticked; each beside one INSERT INTO kchz ... SELECT ...
// GROUP BY of the same groups through the engine's own calls, on the same encrypted
// file with the same indexes. The fold must give exactly the rows of the search once
// per stock row, and the groups and sums of the GROUP BY.
//
//   bench_stocksummary [folder]   generates the file once into folder, then runs
//   bench_stocksummary --small   once at a small size in a temporary folder, for the outcome only

#include "BenchKit.h"
#include "StockFile.h"
#include "SummaryBench.h"

#include "core/Schema.h"
#include "documents/AnalysisKit.h"

#include "data/Connection.h"

#include <QtCore/QCoreApplication>

#include "data/Engine.h"

namespace
{

// The form's dimensions in its order: handler, category, brand, warehouse, supplier.
SummaryRequest stockRequest(bool handler, bool category, bool brand, bool warehouse, bool supplier)
{
    SummaryRequest r;
    r.dimensions = {{QStringLiteral("jsr"), handler, QStringLiteral("李明")},
                    {QStringLiteral("lb"), category, QStringLiteral("配件")},
                    {QStringLiteral("pp"), brand, QStringLiteral("品牌19")},
                    {QStringLiteral("ck"), warehouse, QStringLiteral("仓库1")},
                    {QStringLiteral("ghs"), supplier, QStringLiteral("供应商1")}};
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchFile file = PrepareBenchFile(BenchFolder(QStringLiteral("quendra-bench-stocksum")),
                                            QStringLiteral("stock-summary.mdb"), StockFileMaker());
    Connection c;
    c.open(file.path, file.key);
    EnsureIndexes(c);
    sqlite3* plain = OpenPlain(file);

    SummaryRequest dated = stockRequest(false, true, false, true, false);
    dated.dateTicked = true;
    dated.from = QDate(2026, 1, 1);
    dated.to = QDate(2026, 3, 31);
    const SummaryBenchSpec benchSetup{
        .what = "stock summary",
        .workTable = QStringLiteral("kchz"),
        .workLayout = {.historyTable = QStringLiteral("kcfx"), .columns = PurchaseSummaryColumns()},
    };
    const bool identical =
        RunSummaryBench(c, plain, benchSetup,
                        {{"", stockRequest(false, false, false, false, false)},
                         {"warehouse, category and dates", dated},
                         {"all boxes", stockRequest(true, true, true, true, true)}});
    c.execute(QStringLiteral("DELETE FROM kchz"));
    sqlite3_close(plain);
    return identical ? 0 : 1;
}
