#pragma once

#include <QtWidgets/QApplication>

#include <exception>

// Sets the process's allocator to keep the memory it frees for its next use, up to the
// ceilings glibc's own adaptive thresholds grow to, instead of handing it back to the system
// at once: a PDF write copies each embedded font's whole outline table (some 16 MB for the
// CJK faces) more than once, and taking those pages from the system again costs more than
// drawing a page. The application object calls it; a program without one calls it first.
void KeepFreedMemoryForReuse();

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
