#include "forms/Application.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Dialogs.h"

#include <cstdio>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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
