/*
 * Computes a file's size and a digest of CRC-32 and Adler-32 over its bytes. contentsOf() opens
 * every file, cuts each regular one into 16 MiB pieces, sums the pieces on up to four threads that
 * draw indexes from one atomic counter, then joins each file's piece sums in offset order with
 * zlib's combine functions. WrittenContent keeps the same two sums as bytes are added one piece
 * after another, so startOf() and a writer get the digest contentsOf() would read for those bytes.
 * Contents caches contentOf() per path.
 */
#include "backup/FileContents.h"

#include "backup/FileSteps.h"

#include <QtCore/QFile>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

namespace
{

// The digest of a file's bytes: CRC-32 and Adler-32, each cheap beside the writing of a
// volume and each combined from pieces read apart. It tells one volume of an archive from
// another and from a file that happens to take a name; it is no seal against forgery.
struct Sums {
    // The sums zlib starts from for no bytes.
    uLong crc = ::crc32(0, nullptr, 0);
    uLong adler = ::adler32(0, nullptr, 0);
};

// Pieces of a file are summed on threads of their own: large ones are read from the disk
// cache faster than one thread sums them.
constexpr qint64 kPieceSize = qint64(16) << 20;
constexpr unsigned kMaxSumThreads = 4;

QByteArray digestOf(const Sums& sums)
{
    // CRC in the high 32 bits, Adler in the low, as 16 hex digits: a CRC of 0x1 and an Adler of
    // 0x1 give "0000000100000001".
    return QByteArray::number(quint64(sums.crc) << 32 | quint64(sums.adler), 16)
        .rightJustified(16, '0');
}

} // namespace

namespace filecontents
{

std::vector<SetContent> contentsOf(const QStringList& paths)
{
    struct File {
        int handle = -1;
        qint64 size = -1;
        bool failed = false;
        bool unreadable = false;
    };
    struct Piece {
        size_t file;
        qint64 from;
        qint64 length;
        Sums sums;
        bool failed = false;
    };
    std::vector<File> files(size_t(paths.size()));
    std::vector<Piece> pieces;
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].handle = filesteps::openToRead(paths[qsizetype(i)]);
        if (files[i].handle < 0) {
            // Nothing there, or a link: no file of ours; anything else may read next time.
            files[i].unreadable = errno != ENOENT && errno != ELOOP && errno != ENOTDIR;
            continue;
        }
        struct stat info;
        if (::fstat(files[i].handle, &info) != 0) {
            files[i].unreadable = true;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            // Not regular: no pieces and size stays -1, so its content is not known.
            continue;
        }
        files[i].size = info.st_size;
        // E.g. a 40 MiB file gives pieces at 0, 16 and 32 MiB of 16, 16 and 8 MiB; an empty file
        // still gets one piece of length 0.
        for (qint64 from = 0; from < info.st_size || from == 0; from += kPieceSize) {
            pieces.push_back({i, from, qMin(kPieceSize, qint64(info.st_size) - from), {}});
        }
    }
    std::atomic<size_t> next{0};
    const auto sum = [&] {
        QByteArray block(1 << 20, Qt::Uninitialized);
        // Each index is handed out once by the atomic counter, so every piece is summed by exactly
        // one thread.
        for (size_t p = next++; p < pieces.size(); p = next++) {
            Piece& piece = pieces[p];
            for (qint64 at = 0; at < piece.length;) {
                const ssize_t got =
                    ::pread(files[piece.file].handle, block.data(),
                            size_t(qMin<qint64>(block.size(), piece.length - at)), piece.from + at);
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    // A read of 0 before the piece's length is reached means the file ended early.
                    piece.failed = true; // an error, or a file cut shorter since
                    break;
                }
                const auto* bytes = reinterpret_cast<const Bytef*>(block.constData());
                piece.sums.crc = ::crc32(piece.sums.crc, bytes, uInt(got));
                piece.sums.adler = ::adler32(piece.sums.adler, bytes, uInt(got));
                at += got;
            }
        }
    };
    const unsigned threads =
        std::min({kMaxSumThreads, unsigned(pieces.size()), std::thread::hardware_concurrency()});
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(sum);
    }
    // The calling thread sums too, so `threads` counts it and `threads - 1` helpers start.
    sum();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    std::vector<Sums> sums(files.size());
    for (const Piece& piece : pieces) {
        File& file = files[piece.file];
        Sums& whole = sums[piece.file];
        file.failed = file.failed || piece.failed;
        // Pieces were pushed per file in rising offset, so combining in vector order rebuilds the
        // whole file's sums; the combine takes the length of the piece appended.
        whole.crc = ::crc32_combine64(whole.crc, piece.sums.crc, piece.length);
        whole.adler = ::adler32_combine64(whole.adler, piece.sums.adler, piece.length);
    }
    std::vector<SetContent> contents(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].handle >= 0) {
            ::close(files[i].handle);
        }
        // Size and digest only for a regular file whose every piece was read in full.
        if (files[i].size >= 0 && !files[i].failed) {
            contents[i].size = files[i].size;
            contents[i].digest = digestOf(sums[i]);
        }
        // A read error, or a file cut shorter while it was read.
        contents[i].unreadable = files[i].unreadable || files[i].failed;
    }
    return contents;
}

SetContent contentOf(const QString& path)
{
    return contentsOf({path}).front();
}

SetContent startOf(const QString& path, qint64 length)
{
    SetContent start;
    const int handle = filesteps::openToRead(path);
    if (handle < 0) {
        start.unreadable = errno != ENOENT && errno != ELOOP && errno != ENOTDIR;
        return start;
    }
    struct stat info;
    WrittenContent written;
    if (::fstat(handle, &info) != 0) {
        start.unreadable = true;
    } else if (S_ISREG(info.st_mode) && info.st_size >= length) {
        // Read in blocks of at most 1 MiB.
        QByteArray block(int(qMin<qint64>(length, qint64(1) << 20)), Qt::Uninitialized);
        for (qint64 at = 0; at < length && !start.unreadable;) {
            const qint64 piece = qMin<qint64>(block.size(), length - at);
            if (filesteps::readAt(handle, path, at, block.data(), piece)) {
                written.add(block.constData(), piece);
                at += piece;
            } else {
                start.unreadable = true;
            }
        }
        if (!start.unreadable) {
            // The sums replace the whole result, so it stays readable and gains size and digest.
            start = written.content();
        }
    }
    ::close(handle);
    return start;
}

WrittenContent::WrittenContent()
{
    const Sums nothing;
    m_crc = nothing.crc;
    m_adler = nothing.adler;
}

void WrittenContent::add(const char* bytes, qint64 count)
{
    const auto* data = reinterpret_cast<const Bytef*>(bytes);
    for (qint64 at = 0; at < count;) {
        // The length argument of zlib's sums is a uInt, so input goes in steps of at most 1 GiB.
        const uInt piece = uInt(qMin<qint64>(count - at, qint64(1) << 30));
        m_crc = ::crc32(m_crc, data + at, piece);
        m_adler = ::adler32(m_adler, data + at, piece);
        at += piece;
    }
    m_size += count;
}

SetContent WrittenContent::content() const
{
    Sums sums;
    sums.crc = m_crc;
    sums.adler = m_adler;
    return {m_size, digestOf(sums)};
}

const SetContent& Contents::at(const QString& path)
{
    auto it = m_seen.find(path);
    if (it == m_seen.end()) {
        // Whatever was found, unknown or unreadable included, is kept, so a path is read once per
        // Contents.
        it = m_seen.insert(path, contentOf(path));
    }
    return *it;
}

} // namespace filecontents
