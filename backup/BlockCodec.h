#pragma once

#include <zlib.h>

// Every block of an archive is its own complete zlib stream, so that each chunk is
// decompressed alone. One z_stream is kept and reset between blocks: a reset stream
// writes the same bytes as a fresh one and saves zlib's allocations per block.
inline constexpr int kBlockSize = 16384;

class BlockDeflater final
{
public:
    // `level` is a zlib level: 1, 0, Z_DEFAULT_COMPRESSION or 9.
    explicit BlockDeflater(int level);
    ~BlockDeflater();
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    enum class Result { Compressed, DoesNotFit, Failed };
    // Deflates `size` bytes of `input` into `output` (kBlockSize bytes) as one stream;
    // `outSize` gets the stream's length when the result is Compressed.
    Result compress(const unsigned char* input, int size, unsigned char* output, int& outSize);

private:
    z_stream m_stream{};
    int m_level;
    bool m_ready = false;
};

class BlockInflater final
{
public:
    BlockInflater();
    ~BlockInflater();
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // Inflates one complete stream of `size` bytes into `output` (kBlockSize bytes);
    // the output length, or -1 when the data is not one stream that fits.
    int decompress(const unsigned char* input, int size, unsigned char* output);

private:
    z_stream m_stream{};
    bool m_ready = false;
};
