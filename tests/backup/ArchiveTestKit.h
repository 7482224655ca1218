#pragma once

// Small tools of the archive tests: files with known content and dates, an independent
// reader of the archive layout, and a writer of hand-made (also damaged) archives.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "backup/FileSteps.h"

class TBackupFile;

#include "forms/Dialogs.h"

#include <functional>
#include <optional>
#include <vector>

namespace archivekit
{

QByteArray randomBytes(int size, unsigned seed = 7);
QByteArray zeroBytes(int size);
// Text-like rows that deflate well, as database pages do.
QByteArray rowBytes(int size);

// The bytes of a database file in the shop's format, opened with `key` (empty: a file without
// a key, whose pages compress), whose one table holds `content` in rows of 1000 bytes.
QByteArray databaseBytes(const QByteArray& content, const QByteArray& key);

void writeFile(const QString& path, const QByteArray& data,
               const QDateTime& modified = QDateTime(QDate(2023, 5, 17), QTime(10, 20, 30)));
QByteArray readFile(const QString& path);
// A backup of `source` into `archive` by a component the caller set up: false where it
// fails or raises, so that it can run where nothing may assert.
bool backupQuietly(TBackupFile& component, const QString& source, const QString& archive);
// What a restore of `archive` into `dest` gives of its file `name`: its bytes, or "FAILED"
// where the restore failed and "RAISED" where it raised.
QByteArray restoredFile(TBackupFile& restore, const QString& archive, const QString& dest,
                        const QString& name);
void setModified(const QString& path, const QDateTime& modified);
// The lines a backup's set record holds for the part of volume `volume` (a name relative to
// the folder) once it is written, holding `bytes`.
QByteArray partLines(const QString& volume, const QByteArray& bytes);

// Every file below `folder`, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder);

// Every folder below `folder`, as paths relative to it, sorted.
QStringList foldersBelow(const QString& folder);

// Counts the archive component's file steps (renames, removals, syncs) while it lives, and
// makes the `failAt`-th fail (0: none fails), counting only steps of the kind `only` if given.
class StepFault
{
public:
    explicit StepFault(int failAt = 0, std::optional<filesteps::Step> only = std::nullopt);
    ~StepFault();
    StepFault(const StepFault&) = delete;
    StepFault& operator=(const StepFault&) = delete;
    int steps() const { return int(m_kinds.size()); }
    // The kind of each step so far, in order.
    const std::vector<filesteps::Step>& kinds() const { return m_kinds; }
    // Whether the step that failed was a removal, which may come after everything is in place.
    bool failedRemoving() const;

private:
    int m_failAt = 0;
    int m_failedIndex = -1;
    std::vector<filesteps::Step> m_kinds;
};

// Runs `work` in a child process that ends, as a kill would, just before its `stopAt`-th
// file step (of the kind `only` if given), and otherwise when `work` returns (or ends the
// process itself). True when the child ended at that step. No window may be showing.
// `withoutExchange`: the child's file system cannot swap two names (each swap fails with
// EINVAL, and counts as a step).
bool stoppedAt(int stopAt, const std::function<void()>& work,
               std::optional<filesteps::Step> only = std::nullopt, bool withoutExchange = false);

// A child process that runs `work` and stops where `work` calls its `pause` argument (once;
// later calls go on at once), until the parent resumes or kills it. Its answer is the exit
// code `work` returns. The parent waits on the child's state, never for a time. No window
// may be showing when it starts.
class PausedChild
{
public:
    using Work = std::function<int(const std::function<void()>& pause)>;
    explicit PausedChild(const Work& work);
    // Pauses just before the `pauseAt`-th file step (of the kind `only` if given); `failStep`,
    // when given, is the child's hook for the steps themselves (false: the step fails).
    PausedChild(int pauseAt, const std::function<int()>& work,
                std::optional<filesteps::Step> only = std::nullopt, filesteps::Hook failStep = {});
    // Pauses just before the first file step for which `where` is true.
    PausedChild(const filesteps::Hook& where, const std::function<int()>& work,
                filesteps::Hook failStep = {});
    // A child still there is killed.
    ~PausedChild();
    PausedChild(const PausedChild&) = delete;
    PausedChild& operator=(const PausedChild&) = delete;

    // Waits until the child has paused or ended: true when it is paused.
    bool paused();
    void resume();
    // Ends the paused child as a kill does, there and then.
    void kill();
    // Waits for the child's end: the code `work` returned, -1 when it was killed or crashed.
    int result();

private:
    void start(const Work& work);

    int m_pid = -1;
    int m_fromChild = -1;
    int m_toChild = -1;
    int m_status = -1;
};

// Answers the component's own disk prompts while it lives (`answer`, given how many messages
// came so far: true is OK), and keeps the texts of every message.
class PromptAnswers final : public DialogHost
{
public:
    explicit PromptAnswers(std::function<bool(int messages)> answer);
    ~PromptAnswers() override;
    PromptAnswers(const PromptAnswers&) = delete;
    PromptAnswers& operator=(const PromptAnswers&) = delete;

    MsgResult message(const MessageRequest& request) override;
    int showModal(Form&) override { return 0; }
    QString openFileName(const FileRequest&) override { return {}; }
    QString saveFileName(const FileRequest&) override { return {}; }

    QStringList texts;

private:
    std::function<bool(int)> m_answer;
};

// Waits for the end of the child process `child`: its exit code, -1 when it did not exit.
int childExit(int child);

// Every file below `folder` with its bytes, as paths relative to it.
std::vector<std::pair<QString, QByteArray>> contentsBelow(const QString& folder);

// The DOS form of a local date, computed here on its own.
qint32 dosDate(const QDateTime& local);

QByteArray int32Bytes(qint32 value);

struct Chunk {
    qint32 length = 0; // as stored: > 0 compressed, < 0 raw
    QByteArray bytes;  // |length| bytes
};

struct Segment {
    std::vector<Chunk> chunks;
};

struct Entry {
    QByteArray name;
    qint32 date = 0;
    std::vector<Segment> segments; // more than one when the entry spans volumes
};

struct Volume {
    std::vector<Entry> entries;
    QByteArray continuation; // "NEXT:DISK002" when the volume ends with a volume record
    bool endRecord = false;  // int32 0 at the end
    bool startsWithSegment = false;
};

struct Layout {
    QByteArray title;
    qint32 total = 0;
    qint32 fileCount = 0;
    std::vector<Volume> volumes;
    // Entries with their segments joined over volumes.
    std::vector<Entry> allEntries() const;
    bool ok = false;
    QString problem;
};

// Reads the archive whose volumes are `volumes`, in order, strictly by the layout.
Layout parse(const std::vector<QByteArray>& volumes);

// Builds archive bytes by hand.
class Builder
{
public:
    Builder& header(const QByteArray& title, qint32 total, qint32 fileCount);
    Builder& name(const QByteArray& name);
    Builder& int32(qint32 value);
    Builder& raw(const QByteArray& bytes);
    Builder& tag();
    // One compressed chunk of `block` (zlib level 1) or one raw chunk.
    Builder& compressedChunk(const QByteArray& block);
    Builder& rawChunk(const QByteArray& block);
    // name, date, tag, chunks of `data`, end of segment.
    Builder& entry(const QByteArray& name, qint32 date, const QByteArray& data);
    Builder& end();
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// zlib's own one-shot compression of a block at `level`: a fresh stream.
QByteArray zlibStream(const QByteArray& block, int level);
QByteArray inflateStream(const QByteArray& stream);

} // namespace archivekit
