#include "data/DatasetFetch.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/SqlStatement.h"
#include "shell/Processors.h"

#include "data/Engine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

// Past four the fetches wait on the memory more than they gain.
constexpr int MaxFetchThreads = 4;

// The rows a table holds, roughly: its last row id, found without a scan. A table that
// cannot be asked counts nothing; its fetch gives the error.
qint64 rowEstimate(Connection& connection, const QString& table)
{
    try {
        // Not kept by the connection: asked once per start.
        SqlStatement statement(connection.handle(),
                               QStringLiteral("SELECT max(rowid) FROM ") + table);
        return statement.step() ? statement.column(0).toLongLong() : 0;
    } catch (const DataError&) {
        return 0;
    }
}

} // namespace

int FetchThreadCount()
{
    if (sqlite3_threadsafe() == 0) {
        return 1;
    }
    return std::min(ProcessorsAvailable(), MaxFetchThreads);
}

void FetchDatasets(Connection& connection, const QByteArray& key,
                   const std::vector<Dataset*>& datasets, int threads)
{
    std::vector<std::pair<qint64, Dataset*>> sized;
    sized.reserve(datasets.size());
    for (Dataset* dataset : datasets) {
        sized.emplace_back(threads > 1 ? rowEstimate(connection, dataset->tableName()) : 0,
                           dataset);
    }
    // The longest first, so that no thread is left with a large table at the end.
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    const auto work = [&](sqlite3* db) {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1);
            if (i >= sized.size()) {
                return;
            }
            try {
                sized[i].second->fetchRows(db);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) {
                    error = std::current_exception();
                }
                failed = true;
            }
        }
    };

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&] {
                std::unique_ptr<ReadingConnection> reader;
                try {
                    reader = std::make_unique<ReadingConnection>(connection, key);
                } catch (...) {
                    return;
                }
                work(reader->handle());
            });
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones there do the rest
        }
    }
    work(connection.handle());
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (error) {
        for (Dataset* dataset : datasets) {
            dataset->close();
        }
        std::rethrow_exception(error);
    }
}
