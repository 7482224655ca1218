#include "data/EngineFiles.h"

#include "data/Engine.h"
#include "disk/FolderSync.h"

#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr const char* FileLayerName = "quendra";

sqlite3_vfs& systemFiles()
{
    static sqlite3_vfs* const files = sqlite3_vfs_find(nullptr);
    return *files;
}

std::string folderOf(const char* path)
{
    const std::string file(path);
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : file.substr(0, slash);
}

// The engine removes a journal with `syncFolder` set where the removal ends a commit
// (synchronous=EXTRA). Its own sync of the folder takes a disk that takes no such sync
// for a failed commit, though the commit is in the file.
int removeFile(sqlite3_vfs*, const char* path, int syncFolder)
{
    sqlite3_vfs& files = systemFiles();
    if ((syncFolder & 1) == 0) {
        return files.xDelete(&files, path, 0);
    }
    // Opened before the removal: a folder that cannot be opened for its own sync has the
    // disk synced through it.
    const int onItsDisk = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    int result = files.xDelete(&files, path, 0);
    if (result == SQLITE_OK && SyncFolder(folderOf(path).c_str(), onItsDisk) != 0) {
        result = SQLITE_IOERR_DIR_FSYNC;
    }
    if (onItsDisk >= 0) {
        ::close(onItsDisk);
    }
    return result;
}

sqlite3_vfs layer;

const char* registeredLayer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The system's layer in every other call, its own data and file size included.
        layer = systemFiles();
        layer.pNext = nullptr;
        layer.zName = FileLayerName;
        layer.xDelete = &removeFile;
        sqlite3_vfs_register(&layer, 0);
    });
    return FileLayerName;
}

} // namespace

sqlite3_vfs* EngineFileLayer()
{
    registeredLayer();
    return &layer;
}

int OpenEngineHandle(const char* path, sqlite3** db, int flags)
{
    return sqlite3_open_v2(path, db, flags, registeredLayer());
}
