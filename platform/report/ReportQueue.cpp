#include "report/ReportQueue.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtPrintSupport/QPrinterInfo>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

namespace
{

// How long the print system may take to answer one question. A scheduler that is up
// answers in milliseconds even on a busy machine; one that does not within this will
// not.
constexpr int AnswerBoundMs = 3000;

struct QueueState {
    bool found = false; // the print system knows the queue
    bool accepting = true;
    int state = IPP_PSTATE_IDLE;
    QString message;
    QStringList reasons;
};

struct Asked {
    PrintSystemAnswer answer = PrintSystemAnswer::Absent;
    QueueState queue;
};

struct Question {
    std::string server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    std::string queue; // empty: only whether the print system answers
};

int GiveUp(http_t*, void* timedOut)
{
    *static_cast<bool*>(timedOut) = true;
    return 0;
}

// Runs on a thread of its own, on a connection of its own that gives up after the bound.
Asked Put(const Question& question)
{
    Asked asked;
    int cancel = 0;
    http_t* http = httpConnect2(question.server.c_str(), question.port, nullptr, AF_UNSPEC,
                                question.encryption, 1, AnswerBoundMs, &cancel);
    if (!http) {
        // A socket that takes no connection within the bound is a print system that does
        // not answer; one refused at once is none.
        asked.answer = errno == ETIMEDOUT ? PrintSystemAnswer::Silent : PrintSystemAnswer::Absent;
        return asked;
    }
    bool timedOut = false;
    httpSetTimeout(http, AnswerBoundMs / 1000.0, GiveUp, &timedOut);
    ipp_t* request = nullptr;
    if (question.queue.empty()) {
        request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    } else {
        request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         question.port, "/printers/%s", question.queue.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const wanted[] = {"printer-state", "printer-state-message",
                                             "printer-state-reasons", "printer-is-accepting-jobs"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(wanted)), nullptr, wanted);
    }
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (timedOut) {
        asked.answer = PrintSystemAnswer::Silent;
    } else if (!response) {
        asked.answer = PrintSystemAnswer::Absent;
    } else {
        asked.answer = PrintSystemAnswer::Answers;
        QueueState& queue = asked.queue;
        queue.found =
            !question.queue.empty() && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
            queue.state = ippGetInteger(a, 0);
        }
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
            queue.accepting = ippGetBoolean(a, 0) != 0;
        }
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
            queue.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        }
        if (ipp_attribute_t* a =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                queue.reasons << QString::fromUtf8(ippGetString(a, i, nullptr));
            }
        }
    }
    ippDelete(response);
    httpClose(http);
    return asked;
}

// Asks on a thread of its own and waits for the answer within the bound (and a little
// more, for the connection to give up): the desk waits a few seconds at most. A thread that
// is still waiting then ends by itself when its connection gives up.
Asked Ask(const QString& queue)
{
    Question question;
    // The print client's server and port are this thread's own settings.
    question.server = cupsServer();
    question.port = ippPort();
    question.encryption = cupsEncryption();
    question.queue = queue.toStdString();

    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool answered = false;
        Asked asked;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, question] {
        Asked asked = Put(question);
        const std::lock_guard lock(shared->mutex);
        shared->asked = asked;
        shared->answered = true;
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, std::chrono::milliseconds(AnswerBoundMs + 1000),
                               [&] { return shared->answered; })) {
        Asked silent;
        silent.answer = PrintSystemAnswer::Silent;
        return silent;
    }
    return shared->asked;
}

// The usual reasons a queue gives for its state, as the operator says them.
QString ReasonWords(QString reason)
{
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        if (reason.endsWith(QLatin1String(suffix))) {
            reason.chop(int(qstrlen(suffix)));
            break;
        }
    }
    static const struct {
        const char* reason;
        const char* words;
    } known[] = {
        {"media-empty", "缺纸"},
        {"media-needed", "缺纸"},
        {"media-jam", "卡纸"},
        {"media-low", "纸快用完了"},
        {"toner-empty", "缺墨粉"},
        {"marker-supply-empty", "缺墨"},
        {"door-open", "机盖打开"},
        {"cover-open", "机盖打开"},
        {"offline", "打印机脱机"},
        {"shutdown", "打印机已关机"},
        {"connecting-to-device", "正在连接打印机"},
        {"paused", "打印机已暂停"},
        {"timed-out", "打印机没有响应"},
    };
    for (const auto& k : known) {
        if (reason == QLatin1String(k.reason)) {
            return QString::fromUtf8(k.words);
        }
    }
    return {};
}

// What the queue's state says of why it takes no jobs: its own message, where it has one,
// and the usual reasons.
QString StateWords(const QueueState& queue)
{
    QStringList words;
    // The print system's own placeholder when nobody gave a reason says nothing.
    if (!queue.message.isEmpty() && queue.message != QLatin1String("Reason Unknown") &&
        queue.message != QLatin1String("Rejecting Jobs")) {
        words << queue.message;
    }
    for (const QString& reason : queue.reasons) {
        const QString said = ReasonWords(reason);
        if (!said.isEmpty() && !words.contains(said)) {
            words << said;
        }
    }
    return words.join(QStringLiteral("，"));
}

QString WithState(const QString& cause, const QueueState& queue)
{
    const QString state = StateWords(queue);
    return state.isEmpty() ? cause : cause + QStringLiteral("：") + state;
}

} // namespace

PrintSystemAnswer AskPrintSystem()
{
    return Ask({}).answer;
}

QString PrintSystemSilentText()
{
    return QStringLiteral("打印系统没有响应：打印机列表和打印任务都不能交给它。\n"
                          "请稍后再试；仍不行时请重新启动打印服务或这台电脑。");
}

QueuePaper PaperOnQueue(const QPrinterInfo& queue, const QPageLayout& wanted)
{
    if (queue.isNull()) {
        return {wanted, false};
    }
    const QPageSize own = wanted.pageSize();
    for (const QPageSize& paper : queue.supportedPageSizes()) {
        if (paper.isEquivalentTo(own)) {
            return {wanted, false};
        }
    }
    if (queue.supportsCustomPageSizes()) {
        const QSizeF size = own.size(QPageSize::Point);
        const QSizeF least = queue.minimumPhysicalPageSize().size(QPageSize::Point);
        const QSizeF most = queue.maximumPhysicalPageSize().size(QPageSize::Point);
        const bool fits = [&](QSizeF s) {
            return s.width() >= least.width() - 0.5 && s.height() >= least.height() - 0.5 &&
                   s.width() <= most.width() + 0.5 && s.height() <= most.height() + 0.5;
        }(size);
        if (fits || !least.isValid() || !most.isValid()) {
            return {wanted, false};
        }
    }
    QPageSize paper = queue.defaultPageSize();
    if (!paper.isValid() && !queue.supportedPageSizes().isEmpty()) {
        paper = queue.supportedPageSizes().constFirst();
    }
    if (!paper.isValid()) {
        return {wanted, false};
    }
    QPageLayout layout = wanted;
    layout.setPageSize(paper);
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // A ticket printer's roll: no wider than the widest roll such printers take.
    if (std::min(mm.width(), mm.height()) <= 112.0) {
        layout.setOrientation(QPageLayout::Portrait);
    }
    return {layout, true};
}

QString PaperName(const QPageSize& paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QString size =
        QStringLiteral("%1×%2 毫米")
            .arg(QLocale::c().toString(mm.width(), 'f', 1).remove(QStringLiteral(".0")),
                 QLocale::c().toString(mm.height(), 'f', 1).remove(QStringLiteral(".0")));
    // Qt names a paper of no standard size "Custom (…)": its size says it all.
    if (paper.id() == QPageSize::Custom &&
        (paper.key().isEmpty() || paper.key().startsWith(QLatin1String("Custom")))) {
        return size;
    }
    return QStringLiteral("%1（%2）").arg(paper.name(), size);
}

QString RefusalCause(const QString& queue)
{
    const ipp_status_t status = cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return WithState(QStringLiteral("打印机现在不接收打印任务"), Ask(queue).queue);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("打印系统里已没有这台打印机，它可能已被删除");
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("没有在这台打印机上打印的权限");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("打印机不支持这种文件格式");
    case IPP_STATUS_ERROR_BUSY:
        return QStringLiteral("打印机正忙");
    default:
        break;
    }
    const Asked asked = Ask(queue);
    switch (asked.answer) {
    case PrintSystemAnswer::Silent:
        return QStringLiteral("打印系统没有响应");
    case PrintSystemAnswer::Absent:
        return QStringLiteral("打印系统没有运行");
    case PrintSystemAnswer::Answers:
        break;
    }
    if (!asked.queue.found) {
        return QStringLiteral("打印系统里已没有这台打印机，它可能已被删除");
    }
    if (!asked.queue.accepting || asked.queue.state == IPP_PSTATE_STOPPED) {
        return WithState(QStringLiteral("打印机现在不接收打印任务"), asked.queue);
    }
    return WithState(QStringLiteral("打印系统出错（代码 0x%1）")
                         .arg(QString::number(int(status), 16).rightJustified(4, u'0')),
                     asked.queue);
}
