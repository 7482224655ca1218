#include "forms/Application.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Dialogs.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // A block under this size comes from the heap rather than a mapping of its own (one
    // font table), and the heap keeps up to twice that free at its top before giving it
    // back (both faces' tables and what is built from them): the values glibc's adaptive
    // thresholds reach at most on a 64-bit system, held from the start.
    constexpr int BlockOnHeap = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, BlockOnHeap);
    mallopt(M_TRIM_THRESHOLD, 2 * BlockOnHeap);
#endif
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    KeepFreedMemoryForReuse();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportEscaped(std::current_exception());
    }
    return false;
}

void Application::ReportEscaped(const std::exception_ptr& error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const DataError& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("未知错误");
    }
    // Logged plainly: a Qt warning would count as a fault of the message itself.
    std::fprintf(stderr, "Unhandled error in an event handler: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    // A row the handler began to edit or append stays unwritten: left in that state, its
    // buffer would go into the file with the next move or post, over whatever row is
    // current then. Cancelled before the message, whose modal loop runs other handlers.
    try {
        Dataset::CancelEveryEdit();
    } catch (...) {
        std::fprintf(stderr, "Cancelling the edits left open failed\n");
        std::fflush(stderr);
    }
    try {
        MessageBox(QStringLiteral("操作未能完成：") + text, QStringLiteral("错误"), MsgIcon::Error,
                   MsgButtons::Ok);
    } catch (...) {
        // The message itself failed: the log above is all that is left.
    }
}
