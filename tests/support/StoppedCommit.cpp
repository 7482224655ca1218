#include "StoppedCommit.h"

#include "data/DataError.h"
#include "data/Engine.h"
#include "data/EngineFiles.h"

#include <QtCore/QCoreApplication>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The engine's own files, each passing its calls on, but for the count of writes into a main
// database file.
namespace
{

int writesLeft = 0;
sqlite3_vfs* base = nullptr;
sqlite3_vfs below;

struct File {
    sqlite3_file file;
    sqlite3_file* real;
    bool database;
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int onClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int onRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int onWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    const int rc = real(f)->pMethods->xWrite(real(f), data, amount, offset);
    if (reinterpret_cast<File*>(f)->database && --writesLeft == 0) {
        ::kill(::getpid(), SIGKILL);
    }
    return rc;
}
int onTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int onSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int onLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int onUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReserved(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int characteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// The first version's calls only: no shared memory, no mapping.
sqlite3_io_methods makeMethods()
{
    sqlite3_io_methods m = {};
    m.iVersion = 1;
    m.xClose = onClose;
    m.xRead = onRead;
    m.xWrite = onWrite;
    m.xTruncate = onTruncate;
    m.xSync = onSync;
    m.xFileSize = fileSize;
    m.xLock = onLock;
    m.xUnlock = onUnlock;
    m.xCheckReservedLock = checkReserved;
    m.xFileControl = fileControl;
    m.xSectorSize = sectorSize;
    m.xDeviceCharacteristics = characteristics;
    return m;
}
const sqlite3_io_methods methods = makeMethods();

int onOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = base->xOpen(base, name, f->real, flags, outFlags);
    f->file.pMethods = rc == SQLITE_OK ? &methods : nullptr;
    return rc;
}

void install(int killAt)
{
    writesLeft = killAt;
    // Every handle of the program opens through its own layer by name: the count stands
    // in that layer, what it did before below it.
    sqlite3_vfs* layer = EngineFileLayer();
    below = *layer;
    base = &below;
    layer->szOsFile = int(sizeof(File)) + below.szOsFile;
    layer->xOpen = &onOpen;
}

} // namespace

bool stoppedMidWrite(int killAt, const std::function<void()>& commit)
{
    // As the other children of the tests: what is pending is done here, not in a child
    // without drawing threads.
    QCoreApplication::processEvents();
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20); // a child that hangs fails the test instead of stopping it
        install(killAt);
        try {
            commit();
        } catch (const DataError&) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
    }
    return child > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
