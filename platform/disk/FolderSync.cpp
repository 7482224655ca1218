/*
 * Opens the folder read-only, fsyncs it and closes it, falling back to syncfs in the two cases the
 * header names.
 */
#include "disk/FolderSync.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

int SyncFolder(const char* folder, int fileOnItsDisk)
{
    const int handle = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        // errno is kept at once, since the syncfs call below may overwrite it.
        const int error = errno;
        if ((error == EACCES || error == EPERM) && fileOnItsDisk >= 0) {
            return ::syncfs(fileOnItsDisk) == 0 ? 0 : errno;
        }
        return error;
    }
    int error = 0;
    if (::fsync(handle) != 0) {
        error = errno;
        if (error == EINVAL) {
            error = ::syncfs(handle) == 0 ? 0 : errno;
        }
    }
    ::close(handle);
    return error;
}
