#pragma once

#include "forms/Form.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

// Whether the display test runs under a window manager (its launcher says so).
inline bool UnderWindowManager()
{
    return !qEnvironmentVariable("QUENDRA_WINDOW_MANAGER").isEmpty();
}

// How long a wait for the window system may last before it counts as never coming: long
// enough for a machine that builds beside the test.
constexpr int WindowSystemBound = 60000;

// Lets the window system show a window. Under a window manager the window's size and
// place arrive late (the manager frames and places it): it has settled once it is exposed,
// its frame is known (it has one) and its size is no less than its least. False when that never
// came within the bound.
inline bool SettleOnScreen(QWidget& window)
{
    QApplication::processEvents();
    if (!UnderWindowManager()) {
        return true;
    }
    const bool framed = !(window.windowFlags() & Qt::FramelessWindowHint);
    const auto settled = [&] {
        const QWindow* handle = window.windowHandle();
        return handle && handle->isExposed() && (!framed || !handle->frameMargins().isNull()) &&
               window.width() >= window.minimumWidth() && window.height() >= window.minimumHeight();
    };
    const QDeadlineTimer bound(WindowSystemBound);
    while (!settled() && !bound.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return settled();
}
