#pragma once

#include <QtCore/QProcess>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <vector>

// A print system of the test's own: a scheduler on a configuration folder, spool, cache,
// logs and a local socket inside a temporary folder, nothing shared with the machine's own
// or with another test run beside it. Its queues are PDF printers that write each job into a
// file of that folder. While it lives, the print clients of this process (Qt's print support,
// the print system's tools) talk to it; the previous server comes back when it ends.
class PrintSystem final
{
public:
    PrintSystem();
    ~PrintSystem();
    PrintSystem(const PrintSystem&) = delete;
    PrintSystem& operator=(const PrintSystem&) = delete;

    // Whether the scheduler runs; failure() says why it does not (with its log).
    bool ok() const { return m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }

    // Adds a queue that prints on the named papers (PPD names: "A4", "A5", "Letter", "B5")
    // and papers of any size, with defaultPaper as its default, and makes it the default
    // destination. False (and failure() says why) when the scheduler refused it.
    bool addQueue(const QString& name, const QString& defaultPaper);
    // The same, with only the papers named (as "Roll80", a ticket printer's 80 mm roll cut
    // at 297 mm) and, unless anySize is false, papers of any size.
    bool addQueue(const QString& name, const QString& defaultPaper, const QStringList& papers,
                  bool anySize);
    // Stops the scheduler where it is (it keeps its socket and takes connections, and answers
    // nothing) and lets it go on.
    void stop();
    void resume();
    // Runs one of the print system's administration tools (cupsreject, cupsdisable, ...)
    // on this scheduler; false when it failed.
    bool admin(const QString& tool, const QStringList& arguments);

    struct Job {
        int id = 0;
        int state = 0; // the print system's job state
    };
    // The queue's jobs, in every state.
    std::vector<Job> jobs(const QString& queue) const;
    // Waits until the queue holds `count` jobs and every one has printed; false when one
    // stopped otherwise or the bound passed first.
    bool waitUntilPrinted(const QString& queue, int count) const;
    // The PDF file the queue wrote its last job into.
    QString output(const QString& queue) const;

private:
    QString tool(const QString& name) const;
    bool run(const QString& tool, const QStringList& arguments);
    QString log() const;
    void signal(int which);

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_scheduler;
    QString m_failure;
    QByteArray m_previousServer;
    QByteArray m_previousPrinter;
};

// The pages of a PDF file as a reader holds them to read their lines across: each page's
// size in points, a sheet whose lines run along its long side held long side across (as a
// printer prints a landscape page on a sheet fed upright). Empty when the file cannot be read.
std::vector<QSizeF> PdfPagesAsRead(const QString& path);
