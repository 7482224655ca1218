#pragma once

#include <QtCore/QString>

// The settings of the installation, shared by Quendra and Savrel. They come from the
// optional file quendra.ini in the program folder: plain "Key=Value" lines in UTF-8,
// for example
//
//     DatabaseFileName=qoru_data.mdb
//     DatabasePassword="a pass phrase"
//     SupportPageAddress=https://www.quendra.cn/support
//     FloppyDriveFolder=/media/shop/FLOPPY
//
// Keys are matched without regard to case; blanks around key and value are dropped,
// and a value in double quotes keeps its inner blanks. Lines starting with ';' or '#'
// are comments, "[section]" lines are ignored, and a key given twice takes its last
// value. An absent file or key keeps the default.
struct Settings {
    // A name in the program folder (an absolute path is used as it stands). An empty
    // value keeps the default: a database file needs a name.
    QString DatabaseFileName = QStringLiteral("qoru_data.mdb");
    // The database key. Never write it to a log or show it. An empty value is kept:
    // it means a database without a key.
    QString DatabasePassword = QStringLiteral("Fy1uLq0k");
    // Opened by the support-page command. An empty value keeps the default.
    QString SupportPageAddress = QStringLiteral("https://www.quendra.cn/support");
    // The folder where the desktop mounts the floppy drive's disks, for Savrel: a backup
    // there is written onto floppies. Empty: floppies are known by their file system alone.
    QString FloppyDriveFolder;
};

inline constexpr const char* SettingsFileName = "quendra.ini";

// The settings file of `folder`.
QString SettingsFilePath(const QString& folder);

// Reads the settings file of `folder`. A missing or unreadable file gives the defaults;
// reading never fails.
Settings LoadSettings(const QString& folder);

// The full path of the database file: `folder` joined with DatabaseFileName.
QString DatabasePath(const Settings& settings, const QString& folder);
