/*
 * Shared helpers for backup tests. They make test data (seeded random, zero and row-like text
 * bytes, encrypted database files), write files with set modification times and list folders as
 * sorted relative paths. The filesteps hook is used three ways: StepFault fails the n-th counted
 * step in process, stoppedAt forks a child and kills it at the n-th step, and PausedChild forks a
 * child that halts at a chosen step until the parent resumes it over a pipe. `parse` reads archive
 * volumes into a Layout, and `Builder` writes the same record format. The zlib and restore
 * wrappers turn failures into marker values.
 */
#include "ArchiveTestKit.h"

#include "data/Connection.h"
#include "data/Engine.h"

#include "backup/BackupFile.h"
#include "backup/FileContents.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <utility>

namespace archivekit
{

// The same seed always gives the same bytes; each byte is the low eight bits of one mt19937 draw.
QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 generator(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data) {
        c = char(generator() & 0xFF);
    }
    return data;
}

QByteArray zeroBytes(int size)
{
    return QByteArray(size, '\0');
}

// Builds compressible text from repeating lines; for example, row 3 carries the numbers 3 and 111.
QByteArray rowBytes(int size)
{
    QByteArray data;
    int row = 0;
    while (data.size() < size) {
        data += "XSCK20230517-" + QByteArray::number(row % 977) + "|NK1100|" +
                QByteArray::number(row * 37 % 10000) + ".00|yz\n";
        ++row;
    }
    // The last line usually overruns, so the result is cut to exactly `size` bytes.
    data.truncate(size);
    return data;
}

void setModified(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(modified, QFileDevice::FileModificationTime)) {
        throw std::runtime_error("cannot set the date of " + path.toStdString());
    }
}

// Writes `content` into table t of a new keyed database in 1000-byte blobs inside one transaction;
// 2500 bytes become rows of 1000, 1000 and 500. The file is read back before the temporary folder
// is removed.
QByteArray databaseBytes(const QByteArray& content, const QByteArray& key)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("made.mdb"));
    sqlite3* db = nullptr;
    // Each step is chained with &&, so the first failure leaves `made` false and skips the later
    // steps.
    bool made = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                KeyHandle(db, key, Connection::PageSize) &&
                sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, v BLOB); BEGIN;", nullptr,
                             nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    made = made &&
           sqlite3_prepare_v2(db, "INSERT INTO t(v) VALUES (?)", -1, &insert, nullptr) == SQLITE_OK;
    for (qsizetype at = 0; made && at < content.size(); at += 1000) {
        const QByteArray row = content.mid(at, 1000);
        made = sqlite3_bind_blob(insert, 1, row.constData(), int(row.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK &&
               sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    // Finalize and close run whether or not the steps succeeded, and only then is a failure
    // thrown.
    sqlite3_finalize(insert);
    made = made && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!made) {
        throw std::runtime_error("cannot make a database");
    }
    return readFile(path);
}

// Missing parent folders are created; the file is closed before its time is set, so the write does
// not change that time afterwards.
void writeFile(const QString& path, const QByteArray& data, const QDateTime& modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    file.close();
    setModified(path, modified);
}

// A missing file gives the marker "<missing>" instead of an error, so comparisons show it as a
// value.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<missing>");
    }
    return file.readAll();
}

// Gives two lines for `volume`: the size and digest before any bytes are added, then the same
// after `bytes` are added.
QByteArray partLines(const QString& volume, const QByteArray& bytes)
{
    filecontents::WrittenContent written;
    const auto line = [&] {
        const SetContent content = written.content();
        return filesteps::lineOf({{QStringLiteral("part"), volume},
                                  {QStringLiteral("size"), QString::number(content.size)},
                                  {QStringLiteral("digest"), QString::fromLatin1(content.digest)}});
    };
    const QByteArray made = line();
    written.add(bytes.constData(), bytes.size());
    return made + line();
}

// Includes hidden and system files in every subfolder; paths are relative to `folder` and sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        result.append(base.relativeFilePath(it.next()));
    }
    result.sort();
    return result;
}

QStringList foldersBelow(const QString& folder)
{
    QStringList result;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        result.append(base.relativeFilePath(it.next()));
    }
    result.sort();
    return result;
}

// The hook records every step's kind and fails the failAt-th counted step; when `only` is set,
// only steps of that kind are counted. A failAt of 0 or below never fails, because the counter
// starts at 1.
StepFault::StepFault(int failAt, std::optional<filesteps::Step> only) : m_failAt(failAt)
{
    filesteps::setHook([this, only, counted = 0](filesteps::Step step, const QString&) mutable {
        m_kinds.push_back(step);
        if ((!only || step == *only) && ++counted == m_failAt) {
            m_failedIndex = steps() - 1;
            return false;
        }
        return true;
    });
}

// True only when a step has failed and that step was a Remove.
bool StepFault::failedRemoving() const
{
    return m_failedIndex >= 0 && m_kinds[size_t(m_failedIndex)] == filesteps::Step::Remove;
}

// Clearing the hook keeps the failure from reaching later tests.
StepFault::~StepFault()
{
    filesteps::setHook({});
}

namespace
{

// The child's exit code when it reaches the stop point, kept apart from 0 for work that ran to the
// end.
constexpr int kStoppedAtStep = 42;

} // namespace

// Runs `work` in a forked child that calls _exit at the stopAt-th counted step, skipping every
// destructor and cleanup, as if the process had been killed there. With `withoutExchange`, each
// Exchange step fails with EINVAL. Returns true only if the child exited at that point.
bool stoppedAt(int stopAt, const std::function<void()>& work, std::optional<filesteps::Step> only,
               bool withoutExchange)
{
    // The child has no threads but this one: whatever would paint a window there waits
    // for drawing threads it does not have. What is pending is done here first.
    QCoreApplication::processEvents();
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        ::alarm(20); // a child that hangs fails the test instead of stopping it
        int steps = 0;
        filesteps::setHook(
            [&steps, stopAt, only, withoutExchange](filesteps::Step step, const QString&) {
                if ((!only || step == *only) && ++steps == stopAt) {
                    ::_exit(kStoppedAtStep);
                }
                if (withoutExchange && step == filesteps::Step::Exchange) {
                    errno = EINVAL;
                    return false;
                }
                return true;
            });
        work();
        ::_exit(0);
    }
    return childExit(child) == kStoppedAtStep;
}

// Retries waitpid when it is interrupted. A child ended by a signal, such as the alarm, gives -1
// instead of an exit code.
int childExit(int child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for the child");
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Acts as the dialog host until destroyed. Every message text is kept; only OkCancel prompts ask
// `m_answer`, passing the 1-based count of messages so far, so the second message asks answer(2).
PromptAnswers::PromptAnswers(std::function<bool(int)> answer) : m_answer(std::move(answer))
{
    setDialogHost(this);
}

PromptAnswers::~PromptAnswers()
{
    setDialogHost(nullptr);
}

MsgResult PromptAnswers::message(const MessageRequest& request)
{
    texts.append(request.text);
    if (request.buttons != MsgButtons::OkCancel) {
        return MsgResult::Ok;
    }
    return m_answer(int(texts.size())) ? MsgResult::Ok : MsgResult::Cancel;
}

PausedChild::PausedChild(const Work& work)
{
    start(work);
}

// Pauses at the pauseAt-th counted step, of kind `only` when one is given.
PausedChild::PausedChild(int pauseAt, const std::function<int()>& work,
                         std::optional<filesteps::Step> only, filesteps::Hook failStep)
    : PausedChild(
          [pauseAt, only, steps = 0](filesteps::Step step, const QString&) mutable {
              return (!only || step == *only) && ++steps == pauseAt;
          },
          work, std::move(failStep))
{
}

// The child runs `work` before `start` returns, so capturing the constructor's arguments by
// reference reaches live objects. After any pause, `failStep` decides whether the step goes on;
// without it, every step passes.
PausedChild::PausedChild(const filesteps::Hook& where, const std::function<int()>& work,
                         filesteps::Hook failStep)
{
    start([&](const std::function<void()>& pause) {
        filesteps::setHook([&](filesteps::Step step, const QString& path) {
            if (where(step, path)) {
                pause();
            }
            return !failStep || failStep(step, path);
        });
        return work();
    });
}

// `up` carries the child's pause signal to the parent and `down` carries the parent's go-ahead
// back. The child exits with whatever `work` returns.
void PausedChild::start(const Work& work)
{
    int up[2];
    int down[2];
    if (::pipe2(up, O_CLOEXEC) != 0 || ::pipe2(down, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    // As in stoppedAt: what is pending is done here, not in a child without drawing threads.
    QCoreApplication::processEvents();
    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (m_pid == 0) {
        ::alarm(60); // a child left waiting fails the test instead of stopping it
        ::close(up[0]);
        ::close(down[1]);
        bool pausedOnce = false;
        const std::function<void()> pause = [&] {
            // Only the first pause does the handshake; later pause points pass straight through.
            if (std::exchange(pausedOnce, true)) {
                return;
            }
            char c = 'p';
            char go = 0;
            if (::write(up[1], &c, 1) != 1 || ::read(down[0], &go, 1) != 1) {
                ::_exit(125); // the parent is gone
            }
        };
        ::_exit(work(pause));
    }
    ::close(up[1]);
    ::close(down[0]);
    m_fromChild = up[0];
    m_toChild = down[1];
}

// A child that was never reaped is killed and reaped, so no process outlives the object.
PausedChild::~PausedChild()
{
    if (m_pid > 0 && m_status == -1) {
        ::kill(m_pid, SIGKILL);
        result();
    }
    ::close(m_fromChild);
    ::close(m_toChild);
}

// Blocks until the child writes its byte. It returns false on end of file, which means the child
// exited without pausing.
bool PausedChild::paused()
{
    char c = 0;
    ssize_t got = 0;
    do {
        got = ::read(m_fromChild, &c, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

void PausedChild::resume()
{
    const char go = 'g';
    if (::write(m_toChild, &go, 1) != 1) {
        throw std::runtime_error("cannot resume the child");
    }
}

// After this call, `result` returns -1, because the child ends by a signal.
void PausedChild::kill()
{
    ::kill(m_pid, SIGKILL);
    result();
}

// Waits only once and caches the status, so later calls, including the destructor's check, reuse
// it.
int PausedChild::result()
{
    if (m_status == -1) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0) {
            if (errno != EINTR) {
                throw std::runtime_error("cannot wait for the child");
            }
        }
        m_status = status;
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

std::vector<std::pair<QString, QByteArray>> contentsBelow(const QString& folder)
{
    std::vector<std::pair<QString, QByteArray>> contents;
    for (const QString& name : filesBelow(folder)) {
        contents.emplace_back(name, readFile(QDir(folder).filePath(name)));
    }
    return contents;
}

// Packs the date and time in DOS form: year since 1980, month and day, then hour, minute and
// second/2. For example, 13:45:30 gives the time half 13*2048+45*32+15 = 28079, so odd seconds are
// lost.
qint32 dosDate(const QDateTime& local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    const quint32 date = quint32((d.year() - 1980) * 512 + d.month() * 32 + d.day());
    const quint32 time = quint32(t.hour() * 2048 + t.minute() * 32 + t.second() / 2);
    return qint32(date * 65536 + time);
}

QByteArray int32Bytes(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// Joins all volumes into one list. When a later volume starts with a continued segment, that
// segment's parts are added to the last entry so far, so an entry split over two volumes comes out
// as one entry with two segments. If nothing came before, the continued part stays an entry of its
// own.
std::vector<Entry> Layout::allEntries() const
{
    std::vector<Entry> result;
    for (const Volume& volume : volumes) {
        size_t first = 0;
        if (volume.startsWithSegment && !result.empty()) {
            // The first "entry" of a further volume is the continued segment.
            if (!volume.entries.empty()) {
                for (const Segment& s : volume.entries.front().segments) {
                    result.back().segments.push_back(s);
                }
            }
            first = 1;
        }
        for (size_t i = first; i < volume.entries.size(); ++i) {
            result.push_back(volume.entries[i]);
        }
    }
    return result;
}

namespace
{

// Every read is bounds-checked and throws with the offset, so `parse` can report where the data
// ran short.
struct Cursor {
    const QByteArray& data;
    qsizetype pos = 0;

    bool has(qsizetype n) const { return pos + n <= data.size(); }
    qint32 int32()
    {
        if (!has(4)) {
            throw std::runtime_error("int32 past the end at " + std::to_string(pos));
        }
        const qint32 v = qFromLittleEndian<qint32>(data.constData() + pos);
        pos += 4;
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || !has(n)) {
            throw std::runtime_error("bytes past the end at " + std::to_string(pos));
        }
        QByteArray b = data.mid(pos, n);
        pos += n;
        return b;
    }
};

// After the 4-byte tag come length-prefixed chunks until a 0 length. A negative length -n marks n
// stored bytes, and a positive one marks compressed bytes, as Builder writes them; lengths beyond
// ±16384 are rejected.
Segment readSegment(Cursor& c)
{
    if (c.bytes(4) != QByteArray("EC2\0", 4)) {
        throw std::runtime_error("segment tag missing at " + std::to_string(c.pos - 4));
    }
    Segment segment;
    for (;;) {
        const qint32 n = c.int32();
        if (n == 0) {
            return segment;
        }
        if (n > 16384 || n < -16384) {
            throw std::runtime_error("chunk length out of bounds");
        }
        segment.chunks.push_back({n, c.bytes(n < 0 ? -n : n)});
    }
}

} // namespace

// The first volume opens with title, total and file count; later ones open with a continued
// segment. Records run until a 0 (end record) or a name beginning "NEXT:DISK" (continuation), and
// nothing may follow. On any error, `problem` holds the message and `ok` stays false.
Layout parse(const std::vector<QByteArray>& volumes)
{
    Layout layout;
    try {
        for (size_t v = 0; v < volumes.size(); ++v) {
            Cursor c{volumes[v]};
            Volume volume;
            if (v == 0) {
                layout.title = c.bytes(c.int32());
                layout.total = c.int32();
                layout.fileCount = c.int32();
            } else {
                volume.startsWithSegment = true;
                Entry continued;
                continued.segments.push_back(readSegment(c));
                volume.entries.push_back(continued);
            }
            for (;;) {
                const qint32 n = c.int32();
                if (n == 0) {
                    volume.endRecord = true;
                    break;
                }
                const QByteArray name = c.bytes(n);
                if (name.startsWith("NEXT:DISK")) {
                    volume.continuation = name;
                    break;
                }
                Entry entry;
                entry.name = name;
                entry.date = c.int32();
                entry.segments.push_back(readSegment(c));
                volume.entries.push_back(entry);
            }
            if (c.pos != volumes[v].size()) {
                throw std::runtime_error("bytes after the last record of volume " +
                                         std::to_string(v + 1));
            }
            layout.volumes.push_back(volume);
        }
        layout.ok = true;
    } catch (const std::exception& e) {
        layout.problem = QString::fromStdString(e.what());
    }
    return layout;
}

Builder& Builder::header(const QByteArray& title, qint32 total, qint32 fileCount)
{
    return name(title).int32(total).int32(fileCount);
}

Builder& Builder::name(const QByteArray& text)
{
    m_bytes += int32Bytes(qint32(text.size())) + text;
    return *this;
}

Builder& Builder::int32(qint32 value)
{
    m_bytes += int32Bytes(value);
    return *this;
}

Builder& Builder::raw(const QByteArray& bytes)
{
    m_bytes += bytes;
    return *this;
}

Builder& Builder::tag()
{
    m_bytes += QByteArray("EC2\0", 4);
    return *this;
}

Builder& Builder::compressedChunk(const QByteArray& block)
{
    const QByteArray stream = zlibStream(block, 1);
    return int32(qint32(stream.size())).raw(stream);
}

// A negative length marks the chunk as stored, not compressed.
Builder& Builder::rawChunk(const QByteArray& block)
{
    return int32(-qint32(block.size())).raw(block);
}

// Data is cut into 16384-byte blocks, each compressed at level 1, and closed by a 0; 40000 bytes
// give chunks of 16384, 16384 and 7232, and empty data gives only the tag and the 0.
Builder& Builder::entry(const QByteArray& entryName, qint32 date, const QByteArray& data)
{
    name(entryName).int32(date).tag();
    for (qsizetype at = 0; at < data.size(); at += 16384) {
        compressedChunk(data.mid(at, 16384));
    }
    return int32(0);
}

Builder& Builder::end()
{
    return int32(0);
}

// The buffer is sized by compressBound, then cut to the size zlib reports.
QByteArray zlibStream(const QByteArray& block, int level)
{
    uLongf size = compressBound(uLong(block.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(block.constData()), uLong(block.size()),
                  level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.truncate(qsizetype(size));
    return out;
}

// Output is capped at 16384 bytes, one chunk's size; anything larger or invalid gives the marker
// "<not one stream>".
QByteArray inflateStream(const QByteArray& stream)
{
    QByteArray out(16384, Qt::Uninitialized);
    uLongf size = 16384;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK) {
        return QByteArray("<not one stream>");
    }
    out.truncate(qsizetype(size));
    return out;
}

// An EBackupError becomes false, so callers see a single failure result.
bool backupQuietly(TBackupFile& component, const QString& source, const QString& archive)
{
    try {
        return component.BackupFiles({source}, archive);
    } catch (const EBackupError&) {
        return false;
    }
}

// Returns "FAILED" when the restore reports failure and "RAISED" when it throws. Otherwise it
// returns the restored file's bytes, or "<missing>" if the file is absent.
QByteArray restoredFile(TBackupFile& restore, const QString& archive, const QString& dest,
                        const QString& name)
{
    try {
        if (!restore.RestoreArchive(archive, dest)) {
            return "FAILED";
        }
    } catch (const EBackupError&) {
        return "RAISED";
    }
    return readFile(dest + u'/' + name);
}

} // namespace archivekit
