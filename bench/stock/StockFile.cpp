/*
 * Builds the stock benchmarks' encrypted file. It creates a fresh database and builds its indexes,
 * then fills the tables through the engine's own calls inside one transaction: product settings
 * first, then stock rows with their purchase history, serial rows and sales rows. StockFileRows
 * and StockFileProducts set the sizes the generator loops over. StockFileMaker pairs
 * GenerateStockFile with its name for the bench kit.
 */
#include "StockFile.h"

#include "BenchKit.h"

#include "core/FreshDatabase.h"
#include "core/Schema.h"

#include "data/Connection.h"

#include "data/Engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

const char* const StockFileCategories[] = {"手机", "CDMA机", "小灵通", "电话机", "SIM卡", "配件"};

// Never returns a null statement: a failed prepare prints the SQL with the engine's message and
// ends the process.
sqlite3_stmt* prepareStockFile(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return stmt;
}

void stepStockFile(sqlite3_stmt* s)
{
    const int rc = sqlite3_step(s);
    // Any other code, such as a constraint failure, ends the process with the statement's own
    // text.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", sqlite3_sql(s), sqlite3_errmsg(sqlite3_db_handle(s)));
        std::exit(1);
    }
}

void bindStockFileText(sqlite3_stmt* s, int i, const std::string& text)
{
    // SQLITE_TRANSIENT makes the engine copy the text, which callers need because they pass
    // temporaries such as "品牌" + std::to_string(...) that are gone before the step.
    sqlite3_bind_text(s, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

std::string StockFileCode(int row)
{
    char buffer[16];
    // Zero-padded to seven digits, so row 1200 gives "C0001200"; the 16-byte buffer fits any int.
    std::snprintf(buffer, sizeof buffer, "C%07d", row);
    return buffer;
}

void GenerateStockFile(const QString& path, const QByteArray& key)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench-admin"));
    {
        Connection c;
        c.open(path, key);
        EnsureIndexes(c);
    }
    sqlite3* db = OpenPlain({path, key});
    // One transaction around every insert, so the engine writes the file once at COMMIT rather
    // than per row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* product = prepareStockFile(
        db, "INSERT INTO spsz (lb, pp, xh, dw, jj, sx, xx) VALUES (?, ?, ?, '个', ?, ?, ?)");
    for (int i = 0; i < StockFileProducts(); ++i) {
        sqlite3_reset(product);
        // Categories cycle every six products and brands every forty; jj is 1000000 + i, sx runs
        // 10 to 39 and xx 0 to 11.
        bindStockFileText(product, 1, StockFileCategories[i % 6]);
        bindStockFileText(product, 2, "品牌" + std::to_string(i % 40));
        bindStockFileText(product, 3, "型号" + std::to_string(i));
        sqlite3_bind_int64(product, 4, 1000000 + i);
        sqlite3_bind_int64(product, 5, 10 + i % 30);
        sqlite3_bind_int64(product, 6, i % 12);
        stepStockFile(product);
    }
    sqlite3_finalize(product);
    const char* columns = "(dh, gg, sl, dj, je, bz, dw, lb, pp, ys, ghs, zk, ch, ck, kdrq, jsr, "
                          "pz) VALUES (?, ?, ?, ?, ?, '', '个', ?, ?, '黑色', ?, 100, ?, ?, ?, "
                          "'李明', '标配')";
    sqlite3_stmt* stock =
        prepareStockFile(db, (std::string("INSERT INTO kcfx ") + columns).c_str());
    sqlite3_stmt* history =
        prepareStockFile(db, (std::string("INSERT INTO cgfx ") + columns).c_str());
    sqlite3_stmt* serial = prepareStockFile(
        db, "INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) "
            "VALUES (?, ?, ?, '黑色', ?, ?, ?, '李明', '采购入库(一号仓)', ?, '标配')");
    sqlite3_stmt* sale =
        prepareStockFile(db, "INSERT INTO xsfx (dh, gg, sl, dj, je, lb, pp, ch, ck, kdrq, jsr) "
                             "VALUES (?, ?, 1, 0, 0, ?, ?, ?, ?, ?, '李明')");
    for (int row = 0; row < StockFileRows(); ++row) {
        // Scatters rows over the products: with 5,000 products, row 1 takes product 2919 and row 2
        // takes product 838.
        const int i = (row * 7919) % StockFileProducts();
        // Categories 0, 1 and 4 are counted whole, so they always get quantity 1.
        const bool serialGoods = i % 6 == 0 || i % 6 == 1 || i % 6 == 4;
        // Quantity goods in halves, so that rounding at every store matters.
        const double sl = serialGoods ? 1 : 0.5 + (row % 9) * 0.5;
        const long long dj = 1000000 + i;
        // Fifty rows share a receipt number: rows 0 to 49 end in "-0", and row 50 starts "-1".
        const std::string number = "CGRK20260101-" + std::to_string(row / 50);
        const std::string date = row % 20 == 0 ? "2026-05-01" : "2026-01-01";
        // The stock row and its purchase-history row are bound identically.
        for (sqlite3_stmt* s : {stock, history}) {
            sqlite3_reset(s);
            bindStockFileText(s, 1, number);
            bindStockFileText(s, 2, "型号" + std::to_string(i));
            sqlite3_bind_double(s, 3, sl);
            sqlite3_bind_int64(s, 4, dj);
            // Rounded to the nearest whole amount: 1.5 at dj 1000003 gives 1500004.5, which
            // llround makes 1500005.
            sqlite3_bind_int64(s, 5, std::llround(dj * sl));
            bindStockFileText(s, 6, StockFileCategories[i % 6]);
            bindStockFileText(s, 7, "品牌" + std::to_string(i % 40));
            bindStockFileText(s, 8, "供应商" + std::to_string(row % 10));
            bindStockFileText(s, 9, StockFileCode(row));
            bindStockFileText(s, 10, "仓库" + std::to_string(row % 4));
            bindStockFileText(s, 11, date);
            stepStockFile(s);
        }
        // Only categories 0 and 1 get a serial row.
        if (i % 6 <= 1) {
            sqlite3_reset(serial);
            bindStockFileText(serial, 1, "型号" + std::to_string(i));
            bindStockFileText(serial, 2, StockFileCategories[i % 6]);
            bindStockFileText(serial, 3, "品牌" + std::to_string(i % 40));
            bindStockFileText(serial, 4, "供应商" + std::to_string(row % 10));
            bindStockFileText(serial, 5, StockFileCode(row));
            bindStockFileText(serial, 6, date);
            bindStockFileText(serial, 7, number);
            stepStockFile(serial);
        }
        // Every tenth row gets a one-unit sale at price 0, its number grouped by fifty like the
        // receipt's.
        if (row % 10 == 0) {
            sqlite3_reset(sale);
            bindStockFileText(sale, 1, "XSCK20260201-" + std::to_string(row / 50));
            bindStockFileText(sale, 2, "型号" + std::to_string(i));
            bindStockFileText(sale, 3, StockFileCategories[i % 6]);
            bindStockFileText(sale, 4, "品牌" + std::to_string(i % 40));
            bindStockFileText(sale, 5, StockFileCode(row));
            bindStockFileText(sale, 6, "仓库" + std::to_string(row % 4));
            bindStockFileText(sale, 7, date);
            stepStockFile(sale);
        }
    }
    // Statements are finalized before COMMIT, so none is still open when the transaction ends.
    for (sqlite3_stmt* s : {stock, history, serial, sale}) {
        sqlite3_finalize(s);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int StockFileRows()
{
    return BenchSize(200000, 4000);
}

int StockFileProducts()
{
    return BenchSize(5000, 500);
}

BenchMaker StockFileMaker()
{
    return {SmallRun() ? "stock file, small" : "stock file", GenerateStockFile};
}
