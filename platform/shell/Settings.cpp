/*
 * Reads a folder's settings file into a Settings value that starts from the defaults, so a missing
 * file or key leaves them as they are. Each meaningful line is split at its first '='. The key and
 * the unquoted value go to apply, which matches known keys without regard to case and skips any
 * other key. Later lines overwrite earlier ones.
 */
#include "shell/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

namespace
{

// Strips exactly one pair of quotes, and only when both ends carry one: "\"a b\"" gives "a b" and
// "\"\"" gives an empty value. A lone "\"" (size 1) or a value quoted at one end only is kept as
// it stands.
QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

void apply(Settings& settings, const QString& key, const QString& value)
{
    if (key.compare(QLatin1String("DatabaseFileName"), Qt::CaseInsensitive) == 0) {
        // An empty value falls back to a freshly built Settings' default. DatabasePassword and
        // FloppyDriveFolder take an empty value as given.
        settings.DatabaseFileName = value.isEmpty() ? Settings{}.DatabaseFileName : value;
    } else if (key.compare(QLatin1String("DatabasePassword"), Qt::CaseInsensitive) == 0) {
        settings.DatabasePassword = value;
    } else if (key.compare(QLatin1String("SupportPageAddress"), Qt::CaseInsensitive) == 0) {
        settings.SupportPageAddress = value.isEmpty() ? Settings{}.SupportPageAddress : value;
    } else if (key.compare(QLatin1String("FloppyDriveFolder"), Qt::CaseInsensitive) == 0) {
        settings.FloppyDriveFolder = value;
    }
}

} // namespace

QString SettingsFilePath(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(SettingsFileName));
}

Settings LoadSettings(const QString& folder)
{
    Settings settings;
    QFile file(SettingsFilePath(folder));
    if (!file.open(QIODevice::ReadOnly)) {
        return settings;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte-order mark is dropped so that the first key still matches.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // Splits on '\n' only; the '\r' of CRLF lines is removed by trimmed() below.
    const QStringList lines = text.split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') ||
            line.startsWith(u'[')) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines with no '=' (-1) and lines whose key would be empty (0). The split is at the
        // first '=', so "A=b=c" gives key "A" and value "b=c".
        if (equals <= 0) {
            continue;
        }
        apply(settings, line.left(equals).trimmed(), unquoted(line.mid(equals + 1).trimmed()));
    }
    return settings;
}

QString DatabasePath(const Settings& settings, const QString& folder)
{
    // QDir::filePath returns an absolute name unchanged. cleanPath then folds "..": folder
    // "/opt/q" with "../d.mdb" gives "/opt/d.mdb".
    return QDir::cleanPath(QDir(folder).filePath(settings.DatabaseFileName));
}
