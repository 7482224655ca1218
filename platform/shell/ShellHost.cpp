/*
 * Sends the program's desktop requests through one replaceable host. shellHost() returns the
 * installed host, or a function-local desktop host when none is installed. OpenDocument,
 * OpenAddress and StartProgram first check and normalise their argument and call perform() only
 * when it passes, so a refused argument never reaches any host. ScopedShellHost saves the
 * installed pointer and restores it on destruction, so scopes nest when they end in reverse order.
 */
#include "shell/ShellHost.h"

#include "shell/ProgramFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace
{

class DesktopShellHost final : public ShellHost
{
public:
    bool perform(const ShellRequest& request) override
    {
        switch (request.action) {
        case ShellAction::OpenDocument:
            return QDesktopServices::openUrl(QUrl::fromLocalFile(request.target));
        case ShellAction::OpenAddress:
            return QDesktopServices::openUrl(QUrl(request.target));
        case ShellAction::StartProgram:
            return QProcess::startDetached(request.target, QStringList());
        }
        // Reached only for a value outside the three enumerators.
        return false;
    }
};

DesktopShellHost& desktopHost()
{
    static DesktopShellHost host;
    return host;
}

// Returns a reference to the function-local pointer so setShellHost can assign through it; null
// stands for the desktop host.
ShellHost*& installedHost()
{
    static ShellHost* host = nullptr;
    return host;
}

} // namespace

ShellHost& shellHost()
{
    ShellHost* host = installedHost();
    return host != nullptr ? *host : desktopHost();
}

void setShellHost(ShellHost* host)
{
    installedHost() = host;
}

ScopedShellHost::ScopedShellHost(ShellHost& host) : m_previous(installedHost())
{
    setShellHost(&host);
}

ScopedShellHost::~ScopedShellHost()
{
    setShellHost(m_previous);
}

bool RecordingShellHost::perform(const ShellRequest& request)
{
    requests.push_back(request);
    const auto found = m_results.find(request.action);
    // An action never given to setResult answers true.
    return found == m_results.end() || found->second;
}

bool OpenDocument(const QString& path)
{
    const QFileInfo file(path);
    // isFile() is false for a folder as well as a missing path; the host always gets the absolute
    // path.
    if (path.isEmpty() || !file.isFile()) {
        return false;
    }
    return shellHost().perform({ShellAction::OpenDocument, file.absoluteFilePath()});
}

bool OpenAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    QUrl url(trimmed, QUrl::StrictMode);
    if (url.scheme().isEmpty()) {
        url = QUrl::fromUserInput(trimmed);
    }
    // file: URLs are refused, so a local path such as "/tmp/x", which fromUserInput turns into a
    // file URL, never reaches the browser.
    if (!url.isValid() || url.scheme().isEmpty() || url.isLocalFile()) {
        return false;
    }
    return shellHost().perform({ShellAction::OpenAddress, url.toString()});
}

bool StartProgram(const QString& name)
{
    // Refusing '/', "." and ".." keeps the joined path a file directly inside the program folder.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        return false;
    }
    const QFileInfo file(QDir(ProgramFolder()).filePath(name));
    if (!file.isFile()) {
        return false;
    }
    return shellHost().perform({ShellAction::StartProgram, file.absoluteFilePath()});
}
