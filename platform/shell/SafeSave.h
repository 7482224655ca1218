#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

// How every file the program writes (a PDF, a workbook) reaches the disk: the bytes go
// into a temporary file of a short name beside the target, every write and the last
// flush are checked, the file is synced, and only then does it take the target's name;
// then the folder is synced, so that a save told done is there after a power loss.
// A failure at any point before the rename, the last bytes included, removes the
// temporary file and leaves a file already of that name as it was. A save holds a lock
// on its temporary file while it lives; a save that died part-way (killed, a power loss)
// leaves its file unlocked, and the next save into that folder removes it. A live save's
// file, in this process or another, is never touched, nor a file of a name no save makes.
//
//     SafeSave save(path);
//     if (!save.open() || !save.write(bytes) || !save.commit()) {
//         tell(save.failure());
//     }
class SafeSave final
{
public:
    explicit SafeSave(const QString& path);
    // An unfinished save removes its temporary file.
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Checks what can be known before a byte is written (the folder, a name that is a
    // folder, a name longer than the disk holds, the right to write there), removes what
    // dead saves left in the folder and makes the temporary file. False, with failure() saying why,
    // when the file cannot be saved.
    bool open();
    // Buffers the bytes and writes them out as the buffer fills. False once any write
    // failed; later writes do nothing.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Writes what is buffered, checks it, syncs the file, gives it the target's name and
    // syncs the folder. False, with failure() saying why, when any of it failed; the old
    // file is kept when it failed before the rename (keptOldFile()). Once the name is the
    // new file's, a failed sync of the folder is told too: after a power loss the old file
    // may be back, or no file of the name.
    bool commit();
    // Gives up the save, as when what was to be written could not be made: removes the
    // temporary file and keeps the old one.
    void cancel();

    // For a writer that writes only to a file name of its own choosing (a library): the
    // save's temporary file, there once open() succeeded, beside the target. The writer
    // replaces its bytes, then tells writtenByName() how it went; commit() goes on from there.
    QString temporaryPath() const { return QFile::decodeName(m_temporary); }
    // What the writer put into temporaryPath() is the save's: `error` is the errno that
    // stopped its writes, 0 when it wrote them all. False, with failure() saying why (the
    // old file kept), when they stopped.
    bool writtenByName(int error);

    // The file saved, as it was given (a link of that name keeps pointing where it did:
    // the file it points to is replaced).
    QString path() const { return m_given; }
    // Why the save failed, in words for the operator naming the cause (no full stop);
    // empty while nothing failed.
    QString failure() const { return m_failure; }
    // True when a file of the name was there before this save and is there as it was.
    bool keptOldFile() const { return m_oldFile && !m_committed; }
    // What the operator is told of a failed save of a `kind` ("PDF文件"): the file, `why`
    // it failed (failure() unless given) and, where so, that the old file stays as it was.
    QString failureMessage(const QString& kind, const QString& why = QString()) const;

private:
    // What the save was doing when the system refused it.
    enum class Step { Reach, Create, Write, Replace };

    bool fail(const QString& why);
    bool failWith(int error, Step step);
    bool flushBuffer();
    void removeTemporary();

    QString m_given;
    QString m_target;
    QString m_folder;
    QByteArray m_temporary; // encoded, beside the target
    QByteArray m_buffer;
    int m_handle = -1;
    int m_lock = -1;         // holds the temporary file's lock until it has the target's name
    bool m_nameHeld = false; // something had the target's name when the save opened
    bool m_oldFile = false;
    bool m_committed = false;
    QString m_failure;
};

// For tests where no small disk can be mounted: from now on the disk takes only `bytes`
// more of what saves write, as a disk that fills does (a write is cut there and fails for
// want of room). A negative count ends it.
void setSaveRoomForTests(qint64 bytes);
