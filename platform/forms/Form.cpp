#include "forms/Form.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QAbstractButton>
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

void Form::showEvent(QShowEvent* event)
{
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    runShowHook();
    fitToShownControls();
    QDialog::showEvent(event); // centres a form that nothing placed
    keepFrameOnScreen();
}

void Form::fitToShownControls()
{
    QLayout* shape = layout();
    if (!shape || m_clientSize.isEmpty() || (windowState() & Qt::WindowMaximized)) {
        return;
    }
    // The layout grew the window for every control before FormShow hid some of them.
    shape->invalidate();
    shape->activate();
    const QSize least =
        m_clientSize.expandedTo(shape->totalMinimumSize()).expandedTo(minimumSize());
    const QSize fitted = size().boundedTo(least);
    if (fitted == size()) {
        return;
    }
    const QSize before = size();
    resize(fitted);
    if (testAttribute(Qt::WA_Moved)) {
        // Placed by FormShow (centred): it keeps its centre.
        move(pos() + QPoint((before.width() - fitted.width()) / 2,
                            (before.height() - fitted.height()) / 2));
    }
}

void Form::keepFrameOnScreen()
{
    const QScreen* shownOn = screen();
    if (!shownOn || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    // The window manager's frame, as it framed this window or, before it did, another.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        for (const QWindow* other : QGuiApplication::topLevelWindows()) {
            if (other->isVisible() && !other->frameMargins().isNull()) {
                frame = other->frameMargins();
                break;
            }
        }
    }
    const QRect area = shownOn->availableGeometry();
    const QSize whole = size().grownBy(frame);
    const QPoint at = pos(); // the frame's top left
    const QPoint inside(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
    if (inside != at) {
        move(inside);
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
