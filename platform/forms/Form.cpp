#include "forms/Form.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QStyle>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

#include <algorithm>

Form::Form(QWidget* parent) : QDialog(parent)
{
    // No "?" button; the forms have a close box and, where described, a minimise box.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form() = default;

void Form::setModalResult(int result)
{
    if (result == mrNone || !isVisible()) {
        m_modalResult = result;
        return;
    }
    done(result);
}

void Form::setClientSize(int width, int height)
{
    m_clientSize = QSize(width, height);
    resize(width, height);
}

void Form::runShowHook()
{
    if (m_showing) {
        return;
    }
    m_showing = true;
    m_modalResult = mrNone;
    FormShow();
}

bool Form::runCloseHook()
{
    if (!FormCloseQuery()) {
        return false;
    }
    FormClose();
    return true;
}

void Form::setCancelButton(QAbstractButton* button)
{
    m_cancelButton = button;
}

QAbstractButton* Form::cancelButton() const
{
    return m_cancelButton;
}

void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview) {
        return;
    }
    m_keyPreview = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool Form::FormKeyDown(QKeyEvent*)
{
    return false;
}

bool Form::event(QEvent* event)
{
    const bool used = QDialog::event(event);
    // The layout has taken in the controls a mode switch shows or hides: the form fits them.
    if (event->type() == QEvent::LayoutRequest && m_showing && isVisible()) {
        fitToShownControls(false);
        // Once framed, pos() is the frame's; before, the showing has placed the client.
        const QWindow* handle = windowHandle();
        if (handle && !handle->frameMargins().isNull()) {
            keepFrameOnScreen();
        }
    }
    return used;
}

void Form::showEvent(QShowEvent* event)
{
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    runShowHook();
    fitToShownControls(true);
    QDialog::showEvent(event); // centres a form that nothing placed
    keepFrameOnScreen();
    m_frameChecked = false;
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
}

void Form::fitToShownControls(bool remeasure)
{
    QLayout* shape = layout();
    if (!shape || m_clientSize.isEmpty() || (windowState() & Qt::WindowMaximized)) {
        return;
    }
    if (remeasure) {
        // The layout grew the window for every control before FormShow hid some of them.
        shape->invalidate();
        shape->activate();
    }
    const QSize least =
        m_clientSize.expandedTo(shape->totalMinimumSize()).expandedTo(minimumSize());
    const QSize before = size();
    if (!remeasure && !m_fitted.isEmpty()) {
        // Larger than the controls needed, before the change and after: the operator sized it.
        const QSize bound = m_fitted.expandedTo(least);
        if (before.width() > bound.width() || before.height() > bound.height()) {
            return;
        }
    }
    m_fitted = least;
    const QSize fitted = before.boundedTo(least);
    if (fitted == before) {
        return;
    }
    resize(fitted);
    if (remeasure && testAttribute(Qt::WA_Moved)) {
        // Placed by FormShow (centred): it keeps its centre.
        move(pos() + QPoint((before.width() - fitted.width()) / 2,
                            (before.height() - fitted.height()) / 2));
    }
}

namespace
{

// The frame the manager last gave a window of the program that is neither maximized nor
// frameless.
QMargins& LastFrameSeen()
{
    static QMargins seen;
    return seen;
}

bool FramedPlainly(const QWindow* window)
{
    return !(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           !(window->flags() & Qt::FramelessWindowHint) && !window->frameMargins().isNull();
}

// The frame the window manager gives `window`: its own once it is framed; before that
// another window's, since the manager frames the program's windows alike (a maximized one
// has lost its borders); before any window is framed, the style's title bar.
QMargins FrameOf(const QWindow* window, const QWidget& widget)
{
    if (window && !window->frameMargins().isNull()) {
        if (FramedPlainly(window)) {
            LastFrameSeen() = window->frameMargins();
        }
        return window->frameMargins();
    }
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isVisible() && FramedPlainly(other)) {
            LastFrameSeen() = other->frameMargins();
            return other->frameMargins();
        }
    }
    if (!LastFrameSeen().isNull()) {
        return LastFrameSeen();
    }
    const int border = widget.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return QMargins(border, widget.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border,
                    border, border);
}

} // namespace

void Form::keepFrameOnScreen()
{
    const QScreen* shownOn = screen();
    if (!shownOn || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
        (windowFlags() & Qt::FramelessWindowHint)) {
        return;
    }
    // pos() is where the frame's top left is meant to stand, whether or not the manager has
    // framed the window yet; but a move() before it has would place the client there and the
    // title bar above it. So the client is placed itself, inside the frame it will get, and
    // the form stands at the same place on every showing.
    const QMargins frame = FrameOf(windowHandle(), *this);
    const QRect area = shownOn->availableGeometry();
    const QSize whole = size().grownBy(frame);
    const QPoint at = pos();
    const QPoint inside(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
    const QRect client(inside + QPoint(frame.left(), frame.top()), size());
    if (client != geometry()) {
        setGeometry(client);
    }
}

void Form::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        m_showing = false;
    }
    QDialog::hideEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    // QDialog turns a close into reject(), which reaches done() and the hooks.
    QDialog::closeEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        if (m_cancelButton && m_cancelButton->isVisible() && m_cancelButton->isEnabled()) {
            m_cancelButton->click();
        } else if (m_escCloses) {
            close();
        }
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // No default button: Enter that no control took is dropped.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // On the screen at last, framed: the frame is known, not guessed, and the form stands
    // on the screen in it.
    if (event->type() == QEvent::Expose && watched == windowHandle() && m_showing &&
        !m_frameChecked && !windowHandle()->frameMargins().isNull()) {
        m_frameChecked = true;
        keepFrameOnScreen();
    }
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only the first delivery of a key: to the focused control, or to the form itself.
        const QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (widget == target && widget->window() == this &&
            FormKeyDown(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::done(int result)
{
    if (m_closing) {
        return; // FormClose or FormCloseQuery closed the form again
    }
    const int closing = result == QDialog::Rejected ? int(mrCancel) : result;
    if (!isVisible()) {
        // Nothing is showing, so there is nothing to close.
        m_modalResult = closing;
        QDialog::done(closing);
        return;
    }
    m_closing = true;
    const bool closed = runCloseHook();
    m_closing = false;
    if (!closed) {
        m_modalResult = mrNone;
        return;
    }
    m_modalResult = closing;
    m_showing = false;
    QDialog::done(closing);
}
