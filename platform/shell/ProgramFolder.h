#pragma once

#include <QtCore/QString>

// The folder of the running program file. The settings file, the database file, the
// backup tool, the operator's manual and the calculator are all looked for there.
QString ProgramFolder();

// Test hook: from now on ProgramFolder() answers `folder` (a test's temporary folder).
// An empty text goes back to the folder of the program file.
void setProgramFolderForTests(const QString& folder);

// Sets the program folder for the life of a test and puts the previous one back.
class ScopedProgramFolder final
{
public:
    explicit ScopedProgramFolder(const QString& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    QString m_previous;
};
