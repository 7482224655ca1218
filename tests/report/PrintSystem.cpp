#include "PrintSystem.h"

#include "PdfTextReader.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <cups/cups.h>

#include <signal.h>

namespace
{

// Generous: the scheduler and its filters share the machine with a whole test run.
constexpr int BoundMs = 60000;

// A PDF printer: the job's PDF goes to the device as the print system's page filter made it
// (each page on the job's paper), on the papers it names and, where it takes them, papers of
// any size.
const char* const PrinterHead = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFTEST.PPD"
*Manufacturer: "Generic"
*Product: "(PDF Printer)"
*ModelName: "PDF Printer"
*ShortNickName: "PDF Printer"
*NickName: "PDF Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "10"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
)ppd";

// Appended after the paper groups only when addQueue's anySize is true; it allows custom page
// sizes from 36 to 100000 points on each side, on top of the listed papers.
const char* const AnySize = R"ppd(*MaxMediaWidth: "100000"
*MaxMediaHeight: "100000"
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 100000
*ParamCustomPageSize Height: 2 points 36 100000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
)ppd";

// One paper the PPD can offer: name is the option keyword that addQueue's lists match, text is its
// shown label, and size is width then height in points, written verbatim into the PPD (A4 is "595
// 842").
struct Paper {
    const char* name;
    const char* text;
    const char* size; // points
};
// A ticket printer's roll is 80 mm wide; a page of it is cut at 297 mm.
const Paper Papers[] = {
    {"A4", "A4", "595 842"},
    {"A5", "A5", "420 595"},
    {"B5", "B5", "499 709"},
    {"Letter", "US Letter", "612 792"},
    {"Roll80", "80 mm Roll", "226.77 841.89"},
};

// Only entries of Papers whose name is in `papers` are written, in the order of Papers; unknown
// names are dropped without notice, and defaultPaper is inserted as given without being checked
// against the list. With papers {"Letter"}, the PageSize group holds one line: Letter/US Letter
// with PageSize[612 792]; the ImageableArea is "0 0 612 792".
QString describe(const QString& defaultPaper, const QStringList& papers, bool anySize)
{
    QString sizes, regions, areas, dimensions;
    for (const Paper& paper : Papers) {
        if (!papers.contains(QLatin1String(paper.name))) {
            continue;
        }
        const QString entry = QStringLiteral("%1/%2: \"<</PageSize[%3]>>setpagedevice\"\n")
                                  .arg(QLatin1String(paper.name), QLatin1String(paper.text),
                                       QLatin1String(paper.size));
        sizes += QStringLiteral("*PageSize ") + entry;
        regions += QStringLiteral("*PageRegion ") + entry;
        areas += QStringLiteral("*ImageableArea %1/%2: \"0 0 %3\"\n")
                     .arg(QLatin1String(paper.name), QLatin1String(paper.text),
                          QLatin1String(paper.size));
        dimensions += QStringLiteral("*PaperDimension %1/%2: \"%3\"\n")
                          .arg(QLatin1String(paper.name), QLatin1String(paper.text),
                               QLatin1String(paper.size));
    }
    // Each %1 occurrence takes defaultPaper, so the four Default lines name the same paper; zero
    // HWMargins match the full-sheet imageable areas written above.
    return QString::fromLatin1(PrinterHead) +
           QStringLiteral("*OpenUI *PageSize/Media Size: PickOne\n"
                          "*OrderDependency: 10 AnySetup *PageSize\n"
                          "*DefaultPageSize: %1\n%2*CloseUI: *PageSize\n"
                          "*OpenUI *PageRegion/Media Size: PickOne\n"
                          "*OrderDependency: 10 AnySetup *PageRegion\n"
                          "*DefaultPageRegion: %1\n%3*CloseUI: *PageRegion\n"
                          "*DefaultImageableArea: %1\n%4"
                          "*DefaultPaperDimension: %1\n%5"
                          "*HWMargins: 0 0 0 0\n")
               .arg(defaultPaper, sizes, regions, areas, dimensions) +
           (anySize ? QString::fromLatin1(AnySize) : QString());
}

// Returns false when the file cannot be opened or fewer bytes were written than the UTF-8 text
// holds; an existing file is truncated first.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

namespace
{

// The folder of the print system: a local socket's path holds at most 107 bytes.
QString folderTemplate()
{
    // The system temp path is kept only when it is at most 60 bytes long: 60 + 1 + 20 for the
    // folder name + 7 for "/socket" comes to 88, under the 107-byte socket limit.
    const QString base =
        QDir::tempPath().toUtf8().size() <= 60 ? QDir::tempPath() : QStringLiteral("/tmp");
    return QDir(base).filePath(QStringLiteral("quendra-print-XXXXXX"));
}

} // namespace

// Each failing step stores a message in m_failure and returns early, so ok() is false and no
// environment variable has been touched yet.
PrintSystem::PrintSystem() : m_dir(folderTemplate())
{
    const QString cupsd = tool(QStringLiteral("cupsd"));
    if (!m_dir.isValid() || cupsd.isEmpty()) {
        m_failure = QStringLiteral("no scheduler (cupsd) on this machine: scripts/install-deps.sh "
                                   "installs it");
        return;
    }
    const QDir dir(m_dir.path());
    // These folders are the ones cups-files.conf names below; out receives the queues' PDF files.
    for (const char* sub : {"spool/temp", "cache", "state", "log", "out"}) {
        dir.mkpath(QString::fromLatin1(sub));
    }
    // The scheduler runs the filters as its own user when it runs as root: they reach the
    // spool through this folder.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    // Group and others may also write to out, so a process running as another user can create the
    // queues' PDF files there.
    QFile::setPermissions(dir.filePath(QStringLiteral("out")),
                          QFile::permissions(dir.filePath(QStringLiteral("out"))) |
                              QFile::WriteGroup | QFile::WriteOther | QFile::ExeOther);
    m_socket = dir.filePath(QStringLiteral("socket"));
    const QString files = dir.filePath(QStringLiteral("cups-files.conf"));
    const QString server = dir.filePath(QStringLiteral("cupsd.conf"));
    const bool written =
        writeText(files, QStringLiteral("FileDevice Yes\n"
                                        "ServerRoot %1\n"
                                        "StateDir %1/state\n"
                                        "CacheDir %1/cache\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/spool/temp\n"
                                        "AccessLog %1/log/access_log\n"
                                        "ErrorLog %1/log/error_log\n"
                                        "PageLog %1/log/page_log\n")
                             .arg(m_dir.path())) &&
        writeText(server, QStringLiteral("LogLevel warn\n"
                                         "Listen %1\n"
                                         "Browsing No\n"
                                         "WebInterface No\n"
                                         "DefaultAuthType None\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n"
                                         "<Policy default>\n"
                                         "  JobPrivateAccess all\n  JobPrivateValues none\n"
                                         "  SubscriptionPrivateAccess all\n"
                                         "  SubscriptionPrivateValues none\n"
                                         "  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                         "  </Limit>\n"
                                         "</Policy>\n")
                              .arg(m_socket));
    if (!written) {
        m_failure =
            QStringLiteral("the scheduler's configuration could not be written in ") + m_dir.path();
        return;
    }
    // Scheduler errors appear in the test's own error output; its standard output is discarded.
    m_scheduler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_scheduler.setStandardOutputFile(QProcess::nullDevice());
    // -f keeps cupsd in the foreground as this QProcess's child, so terminate() and signal() reach
    // the scheduler itself; -c and -s name the two files just written.
    m_scheduler.start(
        cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), server, QStringLiteral("-s"), files});
    if (!m_scheduler.waitForStarted(BoundMs)) {
        m_failure =
            QStringLiteral("the scheduler (cupsd) did not start: ") + m_scheduler.errorString();
        return;
    }
    // It listens once the socket is there; until then the clients would find no server.
    const QDeadlineTimer bound(BoundMs);
    // Polls in 20 ms steps until the socket appears, the scheduler exits, or 60 s pass;
    // waitForFinished both sleeps and notices an early exit.
    while (!QFileInfo::exists(m_socket) && m_scheduler.state() == QProcess::Running &&
           !bound.hasExpired()) {
        m_scheduler.waitForFinished(20);
    }
    if (!QFileInfo::exists(m_socket)) {
        m_failure = QStringLiteral("the scheduler (cupsd) did not come up:\n") + log();
        return;
    }
    // The old values are saved before being overwritten; a null QByteArray marks an unset
    // variable, which the destructor unsets again rather than setting it empty.
    m_previousServer = qgetenv("CUPS_SERVER");
    m_previousPrinter = qgetenv("PRINTER");
    qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
    // The print client keeps the server it first found for the life of the process.
    cupsSetServer(QFile::encodeName(m_socket).constData());
}

// resume() comes first, so a scheduler left stopped by stop() can act on terminate() instead of
// using up the bound; kill() follows only if it does not exit within 60 s.
PrintSystem::~PrintSystem()
{
    resume();
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(BoundMs)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(BoundMs);
        }
    }
    // Restores the environment only when the socket was set and m_failure is empty.
    // cupsSetServer(nullptr) returns the client library to its default server.
    if (!m_socket.isEmpty() && ok()) {
        m_previousServer.isNull() ? qunsetenv("CUPS_SERVER")
                                  : qputenv("CUPS_SERVER", m_previousServer);
        m_previousPrinter.isNull() ? qunsetenv("PRINTER") : qputenv("PRINTER", m_previousPrinter);
        cupsSetServer(nullptr);
    }
}

// The four papers of the Papers table other than Roll80, plus custom sizes.
bool PrintSystem::addQueue(const QString& name, const QString& defaultPaper)
{
    return addQueue(name, defaultPaper,
                    {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"),
                     QStringLiteral("Letter")},
                    true);
}

bool PrintSystem::addQueue(const QString& name, const QString& defaultPaper,
                           const QStringList& papers, bool anySize)
{
    // The PPD sits in the folder's root named after the queue; adding the same name again
    // overwrites it.
    const QString description = QDir(m_dir.path()).filePath(name + QStringLiteral(".ppd"));
    if (!writeText(description, describe(defaultPaper, papers, anySize))) {
        m_failure = QStringLiteral("the printer description could not be written");
        return false;
    }
    // The device file is out/<queue>.pdf, so every job of a queue writes the same file that
    // output() names.
    const QString device = QStringLiteral("file://") + output(name);
    // The first call creates the queue from the PPD and enables it to accept jobs (-E); the second
    // makes it the scheduler's default. On failure, run() has already filled m_failure.
    if (!run(tool(QStringLiteral("lpadmin")),
             {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), name, QStringLiteral("-E"),
              QStringLiteral("-v"), device, QStringLiteral("-P"), description}) ||
        !run(tool(QStringLiteral("lpadmin")),
             {QStringLiteral("-h"), m_socket, QStringLiteral("-d"), name})) {
        return false;
    }
    // A default destination of the account's own would win over the scheduler's.
    qputenv("PRINTER", name.toUtf8());
    return true;
}

void PrintSystem::stop()
{
    signal(SIGSTOP);
}

void PrintSystem::resume()
{
    signal(SIGCONT);
}

void PrintSystem::signal(int which)
{
    // Only the scheduler itself: no id is no process (a zero would be this whole group).
    if (m_scheduler.state() == QProcess::Running && m_scheduler.processId() > 0) {
        ::kill(pid_t(m_scheduler.processId()), which);
    }
}

bool PrintSystem::admin(const QString& name, const QStringList& arguments)
{
    // The tool name is resolved by tool(); a name that cannot be found reaches run() as an empty
    // program, which is reported there.
    return run(tool(name), QStringList{QStringLiteral("-h"), m_socket} + arguments);
}

std::vector<PrintSystem::Job> PrintSystem::jobs(const QString& queue) const
{
    cups_job_t* found = nullptr;
    // CUPS_HTTP_DEFAULT uses the server set in the constructor; myjobs 0 counts every user's jobs,
    // and CUPS_WHICHJOBS_ALL keeps completed jobs, so finished jobs stay counted. A count of zero
    // or less yields an empty vector.
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &found, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> result;
    for (int i = 0; i < count; ++i) {
        result.push_back({found[i].id, int(found[i].state)});
    }
    cupsFreeJobs(count, found);
    return result;
}

bool PrintSystem::waitUntilPrinted(const QString& queue, int count) const
{
    const QDeadlineTimer bound(BoundMs);
    for (;;) {
        const std::vector<Job> now = jobs(queue);
        // Printed needs exactly `count` jobs, all completed, and a non-empty output file;
        // completed jobs remain listed, so after a second print the count to wait for is 2. With
        // count 0 and no jobs, only the file check remains.
        bool printed = int(now.size()) == count;
        for (const Job& job : now) {
            if (job.state > IPP_JSTATE_COMPLETED || job.state == IPP_JSTATE_STOPPED) {
                return false; // cancelled, aborted or stopped: it will not print
            }
            printed = printed && job.state == IPP_JSTATE_COMPLETED;
        }
        if (printed && QFileInfo(output(queue)).size() > 0) {
            return true;
        }
        if (bound.hasExpired()) {
            return false;
        }
        // Re-reads the whole job list every 20 ms until success or the 60 s bound.
        QThread::msleep(20);
    }
}

QString PrintSystem::output(const QString& queue) const
{
    // Matches the device path that addQueue gives the queue.
    return QDir(m_dir.path()).filePath(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
}

QString PrintSystem::tool(const QString& name) const
{
    // The administration tools and the scheduler live where an account without root's
    // rights may not have them on its path.
    QString found = QStandardPaths::findExecutable(name);
    // Searches PATH first, then /usr/sbin and /sbin; returns empty when the tool is in neither.
    if (found.isEmpty()) {
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return found;
}

bool PrintSystem::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merged channels put both output streams into the failure message that readAll() collects.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (program.isEmpty()) {
        m_failure = QStringLiteral("a print system tool is missing: ") + arguments.join(u' ');
        return false;
    }
    process.start(program, arguments);
    // A timeout, a crash and a non-zero exit code are all failures; the message holds the command
    // line and what the tool printed.
    if (!process.waitForFinished(BoundMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_failure =
            QStringLiteral("%1 %2 failed: %3")
                .arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAll()));
        // A tool still running after the timeout is killed and reaped before `process` goes out of
        // scope.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return false;
    }
    return true;
}

QString PrintSystem::log() const
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
    // Returns only the last 4000 bytes of error_log; with LogLevel warn, that holds warnings and
    // errors. Gives "(no log)" when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(4000))
                                          : QStringLiteral("(no log)");
}

namespace
{

// Each page's sheet in points, turned as the page says.
std::vector<QSizeF> sheetsOf(const QString& path)
{
    // Pages 1 to 100000 are requested so that pdfinfo prints a size line and a rotation line for
    // every page. A failed or non-zero run gives an empty vector.
    QProcess reader;
    reader.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("100000"), path});
    if (!reader.waitForFinished(BoundMs) || reader.exitCode() != 0) {
        return {};
    }
    const QString info = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression sizeLine(
        QStringLiteral(R"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression turnLine(QStringLiteral(R"(^Page\s+(\d+) rot:\s+(\d+))"),
                                             QRegularExpression::MultilineOption);
    std::vector<QSizeF> pages;
    // Sizes are taken in the order they appear, as width then height in points.
    for (auto match = sizeLine.globalMatch(info); match.hasNext();) {
        const auto page = match.next();
        pages.emplace_back(page.captured(2).toDouble(), page.captured(3).toDouble());
    }
    for (auto match = turnLine.globalMatch(info); match.hasNext();) {
        const auto turn = match.next();
        // Rotation lines are matched to sizes by page number minus one; a page number of 0 wraps
        // to a huge index and fails the range check. A rotation of 90 or 270 swaps the sides: page
        // 2 "595 x 842" with rot 270 becomes 842 × 595.
        const std::size_t index = turn.captured(1).toULongLong() - 1;
        if (index < pages.size() && turn.captured(2).toInt() % 180 == 90) {
            pages[index].transpose();
        }
    }
    return pages;
}

} // namespace

std::vector<QSizeF> PdfPagesAsRead(const QString& path)
{
    // Empty when pdfinfo or the word reader fails, or when they count a different number of pages,
    // so sizes and words are always paired page by page.
    std::vector<QSizeF> pages = sheetsOf(path);
    const auto words = PdfWordsOf(path);
    if (!words || words->size() != pages.size()) {
        return {};
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The longest word shows which way the lines run on the sheet.
        const PdfWord* longest = nullptr;
        // The first word with the most characters wins ties; a page with no words keeps its sheet
        // as is.
        for (const PdfWord& word : (*words)[p]) {
            if (!longest || word.text.size() > longest->text.size()) {
                longest = &word;
            }
        }
        // A longest word taller than wide means the lines run along the sheet's height. Example: a
        // word box 12 wide and 80 high on a 420 × 595 sheet turns the page into 595 × 420.
        if (longest && longest->box.height() > longest->box.width()) {
            pages[p].transpose();
        }
    }
    return pages;
}
