#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "backup/FileSteps.h"

namespace archivekit
{

// A floppy drive and a box of 1.44 MB disks. Where the test can make and mount file systems
// (as root, with a loop device), each disk is an image of a floppy's size, mounted at the
// drive's folder while it is in the drive: the program knows it by its size, and a full disk
// refuses bytes as a real one does. Elsewhere the drive is a plain folder (which the settings
// then name as the floppy drive's: see settingsLine), a disk's files are copied into it and
// back out at each change, and a disk without room for a volume refuses its part (ENOSPC).
// QUENDRA_TEST_FLOPPY_STAND_IN set in the environment chooses the stand-in.
class FloppyDisks
{
public:
    // What a 1.44 MB disk holds, in the stand-in.
    static constexpr qint64 kRoom = 1457664;

    // `standIn`: the stand-in, also where images could be mounted.
    explicit FloppyDisks(const QString& folder, bool standIn = false);
    ~FloppyDisks();
    FloppyDisks(const FloppyDisks&) = delete;
    FloppyDisks& operator=(const FloppyDisks&) = delete;

    bool mounted() const { return m_mounted; }
    // The stand-in's hook of the file steps (a full disk refuses a part); empty when mounted.
    const filesteps::Hook& hook() const { return m_hook; }
    // The disk in the drive, empty when none.
    const QString& inDrive() const { return m_inDrive; }
    QString drive() const { return m_drive; }
    // The line of quendra.ini that names the drive's folder: only the stand-in needs one.
    QByteArray settingsLine() const;

    // A blank disk called `name`.
    void blank(const QString& name);
    // Ejects the disk in the drive, if any, and puts `name` in.
    void insert(const QString& name);
    void eject();
    // The disk a child process left in the drive, which this one takes for the one there.
    void leftInDrive(const QString& name) { m_inDrive = name; }
    // The folder of the stand-in's disk `name`, what it holds while it is out of the drive.
    QString standInFolder(const QString& name) const { return standIn(name); }
    // Fills the disk in the drive with a file of the operator's, so that about `room` bytes
    // are left.
    void fill(qint64 room);
    // The files on the disk in the drive, relative to it.
    QStringList files() const;

private:
    QString image(const QString& name) const;
    QString standIn(const QString& name) const;

    QString m_folder;
    QString m_drive;
    QString m_inDrive;
    bool m_mounted = false;
    filesteps::Hook m_hook;
};

} // namespace archivekit
