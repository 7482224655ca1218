#pragma once

#include <QtCore/QString>

// Where the shop's floppy drive is: a path on a floppy disk gets volumes of a floppy's size,
// one disk each, wherever the desktop mounted the disk.
namespace floppydrive
{

// The largest file system taken for a floppy disk's: a 2.88 MB disk's, with room to spare.
inline constexpr qint64 kLargestFloppy = qint64(3) << 20;

// Whether `path` (a file that need not be there yet) lies on a floppy disk: in the folder
// `driveFolder` names (the drive's, where the desktop mounts its disks; empty: none), or on a
// file system of the floppy drive's device or of no more than a floppy's size.
bool onFloppyDisk(const QString& path, const QString& driveFolder);

} // namespace floppydrive
