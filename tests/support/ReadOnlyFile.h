#pragma once

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include <sys/fsuid.h>
#include <unistd.h>

// Makes a file readable but not writable for the running thread, as an operator without
// write permission sees it: the write bits go, and a test run as root (which ignores
// file modes) takes an unprivileged file-system user for this thread, which drops root's
// override of the modes. The folder is opened for reading so that user can reach the
// file. Everything is put back on destruction.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString& path)
        : m_path(path), m_folder(QFileInfo(path).absolutePath()),
          m_filePermissions(QFile::permissions(path)),
          m_folderPermissions(QFile::permissions(m_folder))
    {
        QFile::setPermissions(m_folder, m_folderPermissions | QFile::ReadGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup |
                                          QFile::ReadOther);
        if (geteuid() == 0) {
            m_previousFsuid = setfsuid(NobodyUid);
        }
    }
    ~ReadOnlyFile()
    {
        if (m_previousFsuid >= 0) {
            setfsuid(uid_t(m_previousFsuid));
        }
        QFile::setPermissions(m_path, m_filePermissions);
        QFile::setPermissions(m_folder, m_folderPermissions);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // What the test relies on: the file opens for reading and not for writing.
    bool readableButNotWritable() const
    {
        QFile reading(m_path);
        QFile writing(m_path);
        return reading.open(QIODevice::ReadOnly) && !writing.open(QIODevice::ReadWrite);
    }

private:
    static constexpr uid_t NobodyUid = 65534;
    QString m_path;
    QString m_folder;
    QFile::Permissions m_filePermissions;
    QFile::Permissions m_folderPermissions;
    int m_previousFsuid = -1;
};
