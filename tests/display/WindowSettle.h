#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

// Whether the display test runs under a window manager (its launcher says so).
inline bool UnderWindowManager()
{
    return !qEnvironmentVariable("QUENDRA_WINDOW_MANAGER").isEmpty();
}

// Lets the window system show a window. Under a window manager the window's size and
// place arrive late (the manager frames and places it, and may pass on an older size
// first): until its frame is known, its size no less than its least, and both have stood
// still for a moment.
inline void SettleOnScreen(QWidget& window)
{
    QApplication::processEvents();
    if (!UnderWindowManager()) {
        return;
    }
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer still;
    QRect last;
    while (timer.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const QWindow* handle = window.windowHandle();
        const QRect frame = window.frameGeometry();
        const bool pending =
            window.width() < window.minimumWidth() || window.height() < window.minimumHeight();
        if (!handle || !handle->isExposed() || handle->frameMargins().isNull() || pending ||
            frame != last) {
            last = frame;
            still.start();
        } else if (still.elapsed() >= 30) {
            return;
        }
        QThread::msleep(2);
    }
}
