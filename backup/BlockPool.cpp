/*
 * Deflates or inflates blocks on worker threads while the caller fills them at the tail of a ring
 * and takes them back at its head, in the order they were handed in. Three counters under one
 * mutex (head, claimed, tail) index the ring modulo its size: workers claim the block at
 * `m_claimed`, run the codec with the mutex released, then mark it done and wake front(). Workers
 * start in submit() only when none is idle, up to the set count. The caller uses next() then
 * submit() while not full, and front() then pop() while not empty.
 */
#include "backup/BlockPool.h"

#include "shell/Processors.h"

#include <algorithm>

namespace
{

// Blocks in flight per worker (32 KiB each): enough that a worker or the writer woken
// late on a busy machine still finds work queued.
constexpr int kBlocksPerWorker = 16;

} // namespace

BlockPool::BlockPool(int level, int workers) : m_level(level)
{
    // A `workers` of 0 or less means one per processor this process may run on.
    const int count = workers > 0 ? workers : ProcessorsAvailable();
    m_maxThreads = std::size_t(count);
    // Capacity is 16 slots per worker, e.g. 4 workers give 64 slots.
    m_slots.resize(std::size_t(count * kBlocksPerWorker));
    m_threads.reserve(m_maxThreads);
}

BlockPool::~BlockPool()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a worker's wait predicate sees it; a worker leaves only once
        // nothing is left to claim, so blocks already submitted are still worked before the join.
        m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

BlockPool::Block& BlockPool::next()
{
    Block& block = slot(m_tail);
    // A slot is reused once the ring wraps around, so the results of its last use are cleared
    // here.
    block.done = false;
    block.failure = 0;
    block.work = Work::None;
    return block;
}

void BlockPool::submit()
{
    Block& block = slot(m_tail);
    // A block with nothing to do is ready at once: no worker need wake for it.
    if (block.work == Work::None) {
        block.done = true;
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The tail moves under the mutex because workers read it in their wait predicate.
        ++m_tail;
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_tail;
        // A thread is added only when no worker is waiting to claim, so a small run starts few
        // threads.
        if (m_idle == 0 && m_threads.size() < m_maxThreads) {
            m_threads.emplace_back([this] { run(); });
        }
    }
    m_workReady.notify_one();
}

BlockPool::Block& BlockPool::front()
{
    Block& block = slot(m_head);
    // A None block was marked done in submit() and is never claimed, so there is nothing to wait
    // for.
    if (block.work == Work::None) {
        return block;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // Workers notify_all after each block, so this wakes and re-checks until its own block is the
    // one done.
    m_blockDone.wait(lock, [&block] { return block.done; });
    return block;
}

void BlockPool::pop()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_head;
    // Blocks with nothing to do are never claimed; no worker may take a freed slot.
    m_claimed = std::max(m_claimed, m_head);
}

void BlockPool::clear()
{
    // front() blocks until the head block's work ends, so clear() returns only when nothing is in
    // flight.
    while (!empty()) {
        front();
        pop();
    }
}

void BlockPool::run()
{
    BlockDeflater deflater(m_level);
    BlockInflater inflater;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_workReady.wait(lock, [this] {
            // None blocks are skipped here, so a worker never claims one.
            while (m_claimed < m_tail && slot(m_claimed).work == Work::None) {
                ++m_claimed;
            }
            return m_stopping || m_claimed < m_tail;
        });
        --m_idle;
        // Woken with nothing to claim means the pool is stopping.
        if (m_claimed == m_tail) {
            return;
        }
        Block& block = slot(m_claimed++);
        // The codec runs unlocked; nothing else touches this block until `done` is set.
        lock.unlock();
        switch (block.work) {
        case Work::Deflate:
            block.deflated = deflater.compress(block.input.data(), block.inputSize,
                                               block.output.data(), block.outputSize);
            break;
        case Work::Inflate:
            block.outputSize =
                inflater.decompress(block.input.data(), block.inputSize, block.output.data());
            break;
        case Work::None:
            break;
        }
        lock.lock();
        // Set under the mutex, which is the one front() reads it under.
        block.done = true;
        m_blockDone.notify_all();
    }
}
