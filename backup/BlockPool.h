#pragma once

#include "backup/BlockCodec.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// Deflates or inflates the independent blocks of an archive on several threads while the
// caller hands them in and takes them back in archive order. At most capacity() blocks
// are in flight, a bounded number per worker, so memory stays bounded whatever the file's size.
// Each worker keeps its own zlib stream; a block's stream does not depend on which
// worker made it, so the archive's bytes are those of one thread.
class BlockPool final
{
public:
    enum class Work { Deflate, Inflate, None };

    struct Block {
        std::vector<unsigned char> input = std::vector<unsigned char>(kBlockSize);
        std::vector<unsigned char> output = std::vector<unsigned char>(kBlockSize);
        int inputSize = 0;
        Work work = Work::None;
        // Deflate: the result and the stream's length when Compressed.
        BlockDeflater::Result deflated = BlockDeflater::Result::Failed;
        // Inflate: the output length, or -1 when the chunk is not one stream that fits.
        int outputSize = 0;
        // Set by the caller for a block that stands for a failure met while reading ahead:
        // it is reported when its turn comes, after the blocks before it.
        int failure = 0;
        bool done = false;
    };

    // `level`: the zlib level for Deflate. `workers` 0 means one per core this process
    // may run on.
    BlockPool(int level, int workers);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    std::size_t capacity() const { return m_slots.size(); }
    std::size_t pending() const { return m_tail - m_head; }
    bool full() const { return pending() == capacity(); }
    bool empty() const { return pending() == 0; }

    // The next free block to fill; only while not full. submit() hands it to the workers.
    Block& next();
    void submit();
    // The oldest block, once its work is done; only while not empty. pop() frees it.
    Block& front();
    void pop();
    // Waits for the blocks in flight and drops them.
    void clear();

private:
    void run();
    Block& slot(std::size_t index) { return m_slots[index % m_slots.size()]; }

    std::vector<Block> m_slots;
    // Workers start as blocks come, so that a small restore starts few threads.
    std::size_t m_maxThreads = 1;
    std::size_t m_idle = 0;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_blockDone;
    // Counters over all blocks so far: oldest not popped, next to be claimed, next free.
    std::size_t m_head = 0;
    std::size_t m_claimed = 0;
    std::size_t m_tail = 0;
    bool m_stopping = false;
    int m_level = 1;
};
