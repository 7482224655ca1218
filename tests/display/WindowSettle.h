#pragma once

#include "forms/Form.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QThread>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

// Whether the display test runs under a window manager (its launcher says so).
inline bool UnderWindowManager()
{
    return !qEnvironmentVariable("QUENDRA_WINDOW_MANAGER").isEmpty();
}

// How long a wait for the window system may last before it counts as never coming: long
// enough for a machine that builds beside the test.
constexpr int WindowSystemBound = 60000;

// Whether the frame the window manager drew round a window is known: while the manager
// still takes the window in, the frame reads as none, or from a window half rebuilt with
// a side less than nothing.
inline bool FrameKnown(const QMargins& frame)
{
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
           frame.bottom() >= 0;
}

// Lets events run until `done` holds, as the display brings it about; false when it never
// did within the bound.
inline bool WaitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer bound(WindowSystemBound);
    while (!done() && !bound.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}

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
        return handle && handle->isExposed() && (!framed || FrameKnown(handle->frameMargins())) &&
               window.width() >= window.minimumWidth() && window.height() >= window.minimumHeight();
    };
    const QDeadlineTimer bound(WindowSystemBound);
    while (!settled() && !bound.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return settled();
}

// The X server's own view of the program's windows, read over a connection of the test's
// own as any tool on the display reads it: where a window's client area stands and the
// frame the manager drew round it.
class ServerView
{
public:
    ServerView() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!ok()) {
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, std::strlen(name), name), nullptr);
        if (atom) {
            m_extents = atom->atom;
            std::free(atom);
        }
    }
    ~ServerView() { xcb_disconnect(m_connection); }
    ServerView(const ServerView&) = delete;
    ServerView& operator=(const ServerView&) = delete;

    bool ok() const { return m_connection && !xcb_connection_has_error(m_connection); }

    // The client area in screen coordinates; empty when the server has no such window.
    QRect client(const QWidget& window) const
    {
        const auto id = xcb_window_t(window.winId());
        xcb_get_geometry_reply_t* size =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr);
        QRect rect;
        if (size && at) {
            rect = QRect(at->dst_x, at->dst_y, size->width, size->height);
        }
        std::free(size);
        std::free(at);
        return rect;
    }
    // The frame the window manager says it drew round the window; null while it has none.
    QMargins frame(const QWidget& window) const
    {
        QMargins margins;
        if (m_extents == XCB_ATOM_NONE) {
            return margins;
        }
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, xcb_window_t(window.winId()),
                                                    m_extents, XCB_ATOM_CARDINAL, 0, 4),
                                   nullptr);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* e = static_cast<const quint32*>(xcb_get_property_value(reply));
            margins = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])); // l, r, t, b
        }
        std::free(reply);
        return margins;
    }
    // The whole window as the operator sees it: the client area and its frame.
    QRect framed(const QWidget& window) const { return client(window).marginsAdded(frame(window)); }

    // Lets the window system show the form where the program last put it: settled on the
    // screen (SettleOnScreen), the server's client area the one the program asked for, and
    // the program told so. False when that never came within the bound.
    bool settle(Form& window) const
    {
        if (!SettleOnScreen(window)) {
            return false;
        }
        const bool framed = !(window.windowFlags() & Qt::FramelessWindowHint);
        const auto settled = [&] {
            const QRect asked = window.requestedGeometry();
            return client(window) == asked && window.geometry() == asked &&
                   (!framed || !frame(window).isNull());
        };
        const QDeadlineTimer bound(WindowSystemBound);
        while (!settled() && !bound.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        return settled();
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};
