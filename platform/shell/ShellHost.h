#pragma once

#include <QtCore/QString>

#include <map>
#include <vector>

// What the program asks of the desktop: open a document or a web address with the
// handler the desktop associates with it, or start a program file. Every request goes
// through one host, which tests replace to see what was asked and to choose the answer.

enum class ShellAction { OpenDocument, OpenAddress, StartProgram };

struct ShellRequest {
    ShellAction action = ShellAction::OpenDocument;
    // OpenDocument and StartProgram: the absolute path of the file; OpenAddress: the URL.
    QString target;

    bool operator==(const ShellRequest&) const = default;
};

class ShellHost
{
public:
    virtual ~ShellHost() = default;
    // Carries the request out and reports whether the desktop took it. A started
    // program is not waited for.
    virtual bool perform(const ShellRequest& request) = 0;
};

// The host in force: the real desktop unless a test installed its own.
ShellHost& shellHost();
// Installs a host (nullptr goes back to the real one). The caller keeps ownership.
void setShellHost(ShellHost* host);

// Installs a host for the life of a test and puts the previous one back.
class ScopedShellHost final
{
public:
    explicit ScopedShellHost(ShellHost& host);
    ~ScopedShellHost();
    ScopedShellHost(const ScopedShellHost&) = delete;
    ScopedShellHost& operator=(const ScopedShellHost&) = delete;

private:
    ShellHost* m_previous;
};

// A host for tests: keeps every request in order and answers each with the result set
// for its action (true unless a test said otherwise).
class RecordingShellHost final : public ShellHost
{
public:
    bool perform(const ShellRequest& request) override;
    void setResult(ShellAction action, bool result) { m_results[action] = result; }

    std::vector<ShellRequest> requests;

private:
    std::map<ShellAction, bool> m_results;
};

// Opens the local file `path` with the desktop's handler for its type. A file that
// is not there fails without asking the desktop.
bool OpenDocument(const QString& path);

// Opens a web address with the desktop's browser; an address without a scheme is
// taken as a web address ("www.example.cn"). An empty or malformed address fails
// without asking the desktop.
bool OpenAddress(const QString& address);

// Starts the program file `name` of the program folder, without arguments and without
// waiting for it ("Savrel"; on this platform program files have no suffix). `name` is
// a bare file name; a name with a folder in it, or a file that is not there, fails
// without trying. The result says whether the start worked, not how the program ended.
bool StartProgram(const QString& name);
