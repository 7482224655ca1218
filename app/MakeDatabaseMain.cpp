// Makes a fresh database in the program folder (or the folder given), asking the
// person installing for the administrator's password. Does nothing when the file
// is already there: an existing database is never overwritten.
#include "core/FreshDatabase.h"

#include "data/DataError.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{

// Turns echo off only when stdin is a terminal whose settings could be read. The saved settings
// come back after one line, followed by a newline, since the typed Enter was not echoed.
std::string readHidden(const char* prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

// A non-empty environment variable gives the password without prompting. Otherwise each of three
// attempts needs a non-empty entry typed the same twice. After three failures the result is empty,
// which main treats as no password.
QString askPassword()
{
    const QByteArray fromEnvironment = qgetenv("QUENDRA_ADMIN_PASSWORD");
    if (!fromEnvironment.isEmpty()) {
        return QString::fromUtf8(fromEnvironment);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string first = readHidden("系统管理员的口令: ");
        if (first.empty()) {
            std::fputs("口令不可为空。\n", stderr);
            continue;
        }
        const std::string second = readHidden("再输入一次: ");
        if (first == second) {
            return QString::fromStdString(first);
        }
        std::fputs("两次输入的口令不同。\n", stderr);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A folder given as the first argument is made absolute. Without one, the program folder is
    // used for both the settings and the database path.
    const QString folder = args.size() > 1 ? QDir(args[1]).absolutePath() : ProgramFolder();
    const Settings settings = LoadSettings(folder);
    const QString path = DatabasePath(settings, folder);
    // An existing file ends with status 0, not an error, so running this again is harmless.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "数据库已存在：%s\n", qPrintable(path));
        return 0;
    }
    const QString password = askPassword();
    if (password.isEmpty()) {
        std::fputs("没有口令，未建立数据库。\n", stderr);
        // Status 2 means no password, apart from 1 for a failed creation.
        return 2;
    }
    try {
        // The database's own password comes from the settings as UTF-8 bytes, separate from the
        // administrator password just asked for.
        CreateFreshDatabase(path, settings.DatabasePassword.toUtf8(), password);
    } catch (const DataError& error) {
        std::fprintf(stderr, "建立数据库失败：%s\n", qPrintable(error.message()));
        return 1;
    }
    std::fprintf(stderr, "已建立新数据库：%s\n", qPrintable(path));
    return 0;
}
