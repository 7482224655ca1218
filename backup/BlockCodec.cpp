/*
 * Wraps zlib so that each block of up to kBlockSize bytes deflates into, or inflates from, one
 * complete stream of its own. Each class keeps one z_stream, initialised on first use and reset
 * before every later block. The destructor ends the stream only when it was initialised. Both
 * classes route zlib's allocations to calloc and free.
 */
#include "backup/BlockCodec.h"

#include <cstdlib>

namespace
{

// zlib's allocations come from the general heap.
voidpf ZAllocCallback(voidpf, uInt items, uInt size)
{
    // calloc returns null when it cannot allocate, which zlib turns into Z_MEM_ERROR.
    return std::calloc(items, size);
}

void ZFreeCallback(voidpf, voidpf block)
{
    std::free(block);
}

void useHeap(z_stream& stream)
{
    stream.zalloc = ZAllocCallback;
    stream.zfree = ZFreeCallback;
    stream.opaque = nullptr;
}

} // namespace

BlockDeflater::BlockDeflater(int level) : m_level(level)
{
    useHeap(m_stream);
}

BlockDeflater::~BlockDeflater()
{
    if (m_ready) {
        deflateEnd(&m_stream);
    }
}

BlockDeflater::Result BlockDeflater::compress(const unsigned char* input, int size,
                                              unsigned char* output, int& outSize)
{
    // The first call initialises the stream at the level; later calls reset it, and the reset
    // keeps the level.
    if (!m_ready) {
        if (deflateInit(&m_stream, m_level) != Z_OK) {
            return Result::Failed;
        }
        m_ready = true;
    } else if (deflateReset(&m_stream) != Z_OK) {
        return Result::Failed;
    }
    m_stream.next_in = const_cast<unsigned char*>(input);
    m_stream.avail_in = static_cast<uInt>(size);
    m_stream.next_out = output;
    m_stream.avail_out = kBlockSize;
    // The stream is finished in one call into exactly kBlockSize bytes. Input that deflates to
    // more than that, such as already compressed data, gives DoesNotFit, and the archive then
    // stores the block as it is.
    const int rc = deflate(&m_stream, Z_FINISH);
    if (rc == Z_STREAM_END) {
        outSize = kBlockSize - static_cast<int>(m_stream.avail_out);
        return Result::Compressed;
    }
    // The output buffer filled up before the stream ended.
    if (rc == Z_OK || rc == Z_BUF_ERROR) {
        return Result::DoesNotFit;
    }
    return Result::Failed;
}

BlockInflater::BlockInflater()
{
    useHeap(m_stream);
}

BlockInflater::~BlockInflater()
{
    if (m_ready) {
        inflateEnd(&m_stream);
    }
}

int BlockInflater::decompress(const unsigned char* input, int size, unsigned char* output)
{
    if (!m_ready) {
        // inflateInit reads next_in and avail_in, so they are set before it is called.
        m_stream.next_in = nullptr;
        m_stream.avail_in = 0;
        if (inflateInit(&m_stream) != Z_OK) {
            return -1;
        }
        m_ready = true;
    } else if (inflateReset(&m_stream) != Z_OK) {
        return -1;
    }
    m_stream.next_in = const_cast<unsigned char*>(input);
    m_stream.avail_in = static_cast<uInt>(size);
    m_stream.next_out = output;
    m_stream.avail_out = kBlockSize;
    // A block never inflates beyond the buffer, and a chunk holds nothing after its stream.
    if (inflate(&m_stream, Z_FINISH) != Z_STREAM_END || m_stream.avail_in != 0) {
        return -1;
    }
    // For example, a full 16384-byte block leaves avail_out at 0 and returns 16384.
    return kBlockSize - static_cast<int>(m_stream.avail_out);
}
