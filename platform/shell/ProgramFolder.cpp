/*
 * Answers the program folder, preferring a folder set for tests, then the application's directory,
 * then the running file's folder read from /proc.
 */
#include "shell/ProgramFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace
{

QString& folderOverride()
{
    // Created on first use; empty means no test folder is set.
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty()) {
        return folderOverride();
    }
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Before the application object exists (a tool's early set-up), the kernel still
    // knows which file is running.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

void setProgramFolderForTests(const QString& folder)
{
    // Stored cleaned, so "a//b/" is answered as "a/b".
    folderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

// Keeps the previous value as it was, empty included, so nested scopes restore in reverse order.
ScopedProgramFolder::ScopedProgramFolder(const QString& folder) : m_previous(folderOverride())
{
    setProgramFolderForTests(folder);
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    folderOverride() = m_previous;
}
