#pragma once

#include <QtCore/QString>

#include <functional>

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

// Whether a disk is in the drive for `path`: true unless `path` lies in `driveFolder`, the
// drive's folder, and no file system other than that of the folder's parent is mounted on it
// (then what would be written there goes onto the disk that holds the folder, hidden once a
// floppy is mounted over it).
bool diskInDrive(const QString& path, const QString& driveFolder);
// Where no disk can be mounted, a stand-in tells whether one is in the drive's folder.
using DiskProbe = std::function<bool(const QString& driveFolder)>;
void setDiskProbe(DiskProbe probe);

} // namespace floppydrive
