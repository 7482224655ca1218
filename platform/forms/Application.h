#pragma once

#include <QtWidgets/QApplication>

#include <exception>

// The application object of both programs: an exception that a handler let through to
// the event loop is shown as an error message and logged, and the program goes on with
// the operator's work instead of ending.
class Application final : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What the net does with an exception that reached it: log it (stderr), show it, and
    // cancel every dataset edit or append it left open.
    static void ReportEscaped(const std::exception_ptr& error);
};
