#pragma once

#include "BenchKit.h"

#include "data/Connection.h"

#include <sqlcipher/sqlite3.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The plain side of the document benchmarks: the engine's own calls on the same
// encrypted file, each statement prepared once and bound per use.
using PlainValue = std::variant<std::monostate, long long, double, std::string>;
using PlainRow = std::vector<PlainValue>;

class PlainStatements
{
public:
    // The engine's page cache as the layer's connection sets it, unless `cacheKiB` says.
    PlainStatements(const QString& path, const QByteArray& key, int cacheKiB = Connection::CacheKiB)
        : m_db(OpenPlainHandle(path, key, cacheKiB))
    {
    }
    ~PlainStatements()
    {
        for (auto& [sql, stmt] : m_cache) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(m_db);
    }
    PlainStatements(const PlainStatements&) = delete;
    PlainStatements& operator=(const PlainStatements&) = delete;

    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
            std::exit(1);
        }
    }

    std::vector<PlainRow> run(const std::string& sql, const std::vector<PlainValue>& params)
    {
        sqlite3_stmt*& stmt = m_cache[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        sqlite3_reset(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int slot = int(i) + 1;
            const PlainValue& v = params[i];
            if (const auto* n = std::get_if<long long>(&v)) {
                sqlite3_bind_int64(stmt, slot, *n);
            } else if (const auto* d = std::get_if<double>(&v)) {
                sqlite3_bind_double(stmt, slot, *d);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                sqlite3_bind_text(stmt, slot, s->data(), int(s->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_null(stmt, slot);
            }
        }
        std::vector<PlainRow> rows;
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            PlainRow row;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    row.emplace_back(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                    std::size_t(sqlite3_column_bytes(stmt, c))));
                    break;
                default:
                    row.emplace_back();
                }
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(m_db));
            std::exit(1);
        }
        sqlite3_clear_bindings(stmt);
        return rows;
    }
    long long count(const std::string& sql) { return integer(run(sql, {})[0][0]); }
    long long lastId() const { return sqlite3_last_insert_rowid(m_db); }

    static double number(const PlainValue& v)
    {
        return std::holds_alternative<double>(v) ? std::get<double>(v)
                                                 : double(std::get<long long>(v));
    }
    static long long integer(const PlainValue& v) { return std::get<long long>(v); }
    static const std::string& text(const PlainValue& v) { return std::get<std::string>(v); }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_cache;
};
