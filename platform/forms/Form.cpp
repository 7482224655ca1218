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
#include <map>

Form::Form(QWidget* parent) : QDialog(parent)
{
    // No "?" button; the forms have a close box and, where described, a minimise box.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form() = default;

namespace
{

QPointer<Form>& MainForm()
{
    static QPointer<Form> form;
    return form;
}

} // namespace

void Form::setMainForm(Form* form)
{
    MainForm() = form;
}

Form* Form::mainForm()
{
    return MainForm();
}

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
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !event->spontaneous()) {
        m_requested = geometry(); // the program's own, not the window system's report
    }
    if (event->type() == QEvent::Resize && event->spontaneous() && m_showing) {
        // A size the program did not ask for is the operator's (through the window
        // manager); the window system's report of the program's own size is none.
        m_operatorSize = size() == m_requested.size() ? QSize() : size();
    }
    if (m_showing && isVisible()) {
        switch (event->type()) {
        case QEvent::LayoutRequest: {
            // The layout has taken in the controls a mode switch shows or hides: the form
            // fits them. Not yet framed, it has not been seen: it is placed anew. Once
            // seen, it stays where the operator has it: a text changed on it moves
            // nothing, and a form that grew is only kept on the screen it stood on.
            const QRect before = geometry();
            const bool wasInside = frameOnScreen();
            fitToShownControls(false);
            if (!m_frameChecked) {
                placeOnScreen();
            } else if (geometry().size() != before.size() && wasInside) {
                keepFrameOnScreen();
            }
            break;
        }
        case QEvent::Move:
            // The manager reports where it put the window it has framed.
            placeInKnownFrame();
            break;
        default:
            break;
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
    if (m_openingFocus && m_openingFocus->isEnabled()) {
        // Not where the focus was when the form closed (a clicked 取消): that is what
        // Qt gives a window back when it is shown again.
        m_openingFocus->setFocus(Qt::OtherFocusReason);
    }
    fitToShownControls(true);
    QDialog::showEvent(event);
    m_frameChecked = false;
    placeOnScreen();
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    watchScreen();
}

void Form::watchScreen()
{
    QWindow* handle = windowHandle();
    if (!handle) {
        return;
    }
    // Moving to another screen is the operator's: the form only follows the new screen's
    // area from then on.
    disconnect(m_screenMoved);
    m_screenMoved = connect(handle, &QWindow::screenChanged, this, [this] { watchScreen(); });
    disconnect(m_areaChanged);
    if (QScreen* under = handle->screen()) {
        m_areaChanged = connect(under, &QScreen::availableGeometryChanged, this,
                                [this] { keepOnChangedScreen(); });
    }
    if (!m_screenRemoved) {
        // The window system moves the windows of a lost screen to another one after it has
        // told of the loss: the form is kept on that one once it stands there.
        m_screenRemoved = connect(qApp, &QGuiApplication::screenRemoved, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { keepOnChangedScreen(); }, Qt::QueuedConnection);
        });
    }
}

void Form::keepOnChangedScreen()
{
    if (!m_showing || !isVisible()) {
        return;
    }
    // A screen made smaller may no longer hold the size asked for; an operator's size stays.
    fitToShownControls(false);
    keepFrameOnScreen();
}

namespace
{

// The frames the manager last gave the program's windows that are neither maximized nor
// frameless, one for each kind of window (a tool window may get a slimmer one).
std::map<int, QMargins>& FramesSeen()
{
    static std::map<int, QMargins> seen;
    return seen;
}

// The frame the window manager has drawn round `window` once it shows it; null before. While
// the manager takes a window in, its frame reads from a window half rebuilt: a frame with a
// side less than nothing is none yet.
QMargins KnownFrame(const QWindow* window)
{
    if (!window || !window->isExposed()) {
        return {};
    }
    const QMargins frame = window->frameMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
        return {};
    }
    return frame;
}

bool FramedPlainly(const QWindow* window)
{
    return !(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
           !(window->flags() & Qt::FramelessWindowHint) && !KnownFrame(window).isNull();
}

// The frame the window manager gives `widget`'s window: its own once it shows framed; before
// that the one it gave a window of the same kind, since the manager frames the program's
// windows alike (a maximized one has lost its borders); then any other window's; before any
// window is framed, the style's title bar.
QMargins FrameOf(const QWindow* window, const QWidget& widget)
{
    const int kind = int(widget.windowType());
    const QMargins own = KnownFrame(window);
    if (!own.isNull()) {
        if (FramedPlainly(window)) {
            FramesSeen()[kind] = own;
        }
        return own;
    }
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isVisible() && FramedPlainly(other)) {
            const int otherKind = int(other->type());
            FramesSeen()[otherKind] = KnownFrame(other);
            if (otherKind == kind) {
                return FramesSeen()[otherKind];
            }
        }
    }
    const auto same = FramesSeen().find(kind);
    if (same != FramesSeen().end()) {
        return same->second;
    }
    if (!FramesSeen().empty()) {
        return FramesSeen().begin()->second;
    }
    const int border = widget.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return QMargins(border, widget.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
                    border);
}

// Where the frame of `whole` stands: its top left corner, within the screen's available
// `area` as far as it fits.
QPoint WithinArea(QPoint at, QSize whole, const QRect& area)
{
    return QPoint(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
}

bool Placed(const QWidget& form)
{
    return !(form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && form.screen();
}

} // namespace

void Form::fitToShownControls(bool remeasure)
{
    QLayout* shape = layout();
    if (!shape || m_clientSize.isEmpty() || (windowState() & Qt::WindowMaximized)) {
        return;
    }
    // A form of no fixed size sizes itself to the controls shown. Its layout would grow the
    // window on its own as soon as a mode switch shows one group before it hides the other,
    // and leave it at the size of both.
    const bool sized = maximumSize() == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (sized && shape->sizeConstraint() != QLayout::SetNoConstraint) {
        shape->setSizeConstraint(QLayout::SetNoConstraint);
    }
    if (remeasure) {
        // FormShow has shown and hidden controls of its modes.
        shape->invalidate();
        shape->activate();
    }
    const QSize needed = shape->totalMinimumSize();
    if (sized) {
        setMinimumSize(needed);
    }
    QSize least = m_clientSize.expandedTo(needed).expandedTo(minimumSize());
    if (sized && Placed(*this)) {
        // A described size larger than the screen gives way down to what the controls need:
        // the frame stays on a small screen.
        const QSize room = placementArea().size().shrunkBy(frameMargins());
        least = least.boundedTo(room).expandedTo(needed);
    }
    const QSize before = size();
    if (remeasure) {
        m_operatorSize = QSize();
    } else if (!m_operatorSize.isEmpty()) {
        // The operator sized it, larger or smaller: it keeps that size until it opens
        // again, never below what the controls shown now need (its minimum).
        return;
    }
    if (before != least) {
        resize(least);
    }
}

const Form* Form::placementAnchor() const
{
    const Form* anchor = mainForm();
    const bool onAnchor = m_placement == Placement::CentredOnMainForm && anchor && anchor != this &&
                          anchor->isVisible() && !anchor->isMinimized();
    return onAnchor ? anchor : nullptr;
}

QRect Form::placementArea() const
{
    const Form* anchor = placementAnchor();
    return (anchor ? anchor->screen() : screen())->availableGeometry();
}

QMargins Form::frameMargins() const
{
    return (windowFlags() & Qt::FramelessWindowHint) ? QMargins() : FrameOf(windowHandle(), *this);
}

void Form::placeOnScreen()
{
    if (!Placed(*this)) {
        return;
    }
    // A move() before the manager has framed the window would place the client there and
    // the title bar above it. So the client is placed itself, inside the frame it will get.
    const QMargins frame = frameMargins();
    // The window system may still report a size from before the form grew to its least;
    // the manager shows it no smaller than that.
    const QSize shown = size().expandedTo(minimumSize());
    const QSize whole = shown.grownBy(frame);
    const Form* anchor = placementAnchor();
    const bool onAnchor = anchor != nullptr;
    const QRect area = placementArea();
    const QRect around =
        onAnchor ? anchor->geometry().marginsAdded(FrameOf(anchor->windowHandle(), *anchor)) : area;
    const QPoint centred(around.x() + (around.width() - whole.width()) / 2,
                         around.y() + (around.height() - whole.height()) / 2);
    const QRect client(WithinArea(centred, whole, area) + QPoint(frame.left(), frame.top()), shown);
    if (client != geometry()) {
        setGeometry(client);
    } else if (QWindow* handle = windowHandle(); handle && handle->geometry() != client) {
        // The window system's report of a place the window passed through (the manager
        // taking in a frameless window at the corner) may reach the window after the
        // form stood where it is: the form keeps its place, but the window maps its
        // controls from the corner, and a drop-down list opens there. It is told again.
        handle->setGeometry(client);
    }
}

void Form::keepFrameOnScreen()
{
    if (!Placed(*this) || (windowFlags() & Qt::FramelessWindowHint)) {
        return;
    }
    const QRect whole = geometry().marginsAdded(FrameOf(windowHandle(), *this));
    const QPoint inside = WithinArea(whole.topLeft(), whole.size(), screen()->availableGeometry());
    if (inside != whole.topLeft()) {
        setGeometry(geometry().translated(inside - whole.topLeft()));
    }
}

bool Form::frameOnScreen() const
{
    if (!Placed(*this) || (windowFlags() & Qt::FramelessWindowHint)) {
        return true;
    }
    const QRect whole = geometry().marginsAdded(FrameOf(windowHandle(), *this));
    return screen()->availableGeometry().contains(whole);
}

void Form::placeInKnownFrame()
{
    const QWindow* handle = windowHandle();
    if (m_frameChecked || !m_showing || !handle || !handle->isExposed() ||
        (!(windowFlags() & Qt::FramelessWindowHint) && KnownFrame(handle).isNull())) {
        return;
    }
    m_frameChecked = true;
    placeOnScreen();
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
    // in it where its placement says.
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        placeInKnownFrame();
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
