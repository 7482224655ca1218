/*
 * Shared keyboard rules for editing controls: how Enter moves focus, runs an action or is left to
 * the control; the one rule for a number's text and the refill for an empty or minus-only field;
 * and telling keys typed at a scanner's pace from a hand's. Two pieces of global state link calls
 * together. NoteRefusalFocus marks a control, and ApplyEnterRule uses that mark once, on its next
 * Enter. NoteFocusRefused marks a target that TakeFocusRefusal reports once. ScanRun must be given
 * every key through key() before endsScan can judge an Enter.
 */
#include "forms/EditRules.h"

#include "data/Money.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace
{

// QPointer, so a deleted control reads as null instead of dangling.
QPointer<QWidget> g_refusedTarget;
QPointer<QWidget> g_refusalFocus;

// The refusal's focus goes once another control of its window has the focus.
void followRefusalFocus()
{
    // The focusChanged connection is made once; each further NoteRefusalFocus call would otherwise
    // add another handler.
    static bool following = false;
    if (following) {
        return;
    }
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        const QWidget* refused = g_refusalFocus;
        // Focus moving into a child of the marked control keeps the mark, and focus in another
        // window leaves it too.
        if (refused && now && now->window() == refused->window() && now != refused &&
            !refused->isAncestorOf(now)) {
            g_refusalFocus = nullptr;
        }
    });
}

// A typed character: text that prints, without Ctrl or Alt.
bool typesCharacter(const QKeyEvent* event)
{
    const auto chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event->text().isEmpty() && event->text().at(0).isPrint() &&
           !(event->modifiers() & chord);
}

// Keys that only change modifiers are skipped by ScanRun::key, so a Shift held for a capital does
// not break a run.
bool loneModifier(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Keys the window system brought, with its time; the program's own have none.
bool fromWindowSystem(const QKeyEvent* event)
{
    return event->spontaneous() && event->timestamp() != 0;
}

bool takesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled() && !widget->focusProxy();
}

} // namespace

bool IsEnterKey(const QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           mods == Qt::NoModifier;
}

bool ApplyEnterRule(QWidget* control, QKeyEvent* event, const EnterRule& rule)
{
    if (!IsEnterKey(event)) {
        return false;
    }
    // The Enter after a refusal goes to afterRefusal once: the mark is cleared first, so the next
    // Enter follows rule.key.
    if (rule.afterRefusal && RefusalFocusStands(control)) {
        g_refusalFocus = nullptr;
        rule.afterRefusal();
        event->accept();
        return true;
    }
    switch (rule.key) {
    case EnterKey::MoveNext:
        MoveToNextControl(control);
        event->accept();
        return true;
    case EnterKey::RunAction:
        if (rule.action) {
            rule.action();
        }
        event->accept();
        return true;
    // Returning false leaves the Enter to the control's own handling.
    case EnterKey::Own:
        break;
    }
    return false;
}

bool MoveToNextControl(QWidget* from)
{
    QWidget* window = from->window();
    // One pass round the focus chain, stopping back at from, so a window with no other candidate
    // gives false. Children of from are skipped so that focus leaves the control.
    for (QWidget* next = from->nextInFocusChain(); next && next != from;
         next = next->nextInFocusChain()) {
        if (next->window() == window && next != window && takesTabFocus(next) &&
            !from->isAncestorOf(next)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool NumericTextAllowed(QStringView text, MinusSign minus)
{
    // The one rule of a number's text; a field without a minus refuses a leading one too.
    return NumberTextStrict(text) && (minus == MinusSign::Leading || !text.startsWith(u'-'));
}

// Example: with refill "0", text "" gives "0"; with a leading minus, "-" gives "-0"; "5" gives an
// empty text, meaning no refill.
QString RefillFor(QStringView text, const QString& refill, MinusSign minus)
{
    if (refill.isEmpty()) {
        return {};
    }
    if (text.isEmpty()) {
        return refill;
    }
    if (minus == MinusSign::Leading && text == u"-") {
        return QLatin1Char('-') + refill;
    }
    return {};
}

void NoteRefusalFocus(QWidget* control)
{
    followRefusalFocus();
    g_refusalFocus = control;
}

bool RefusalFocusStands(const QWidget* control)
{
    return control && g_refusalFocus == control && control->hasFocus();
}

void ScanRun::key(const QKeyEvent* event)
{
    if (loneModifier(event)) {
        return;
    }
    if (!typesCharacter(event) || !fromWindowSystem(event)) {
        m_keys.clear();
        return;
    }
    const unsigned long time = event->timestamp();
    // A time that goes backwards, or a gap over RunBreak, drops the run, and this key starts a new
    // one alone.
    if (!m_keys.empty() && (time < m_keys.back().time || time - m_keys.back().time > RunBreak)) {
        m_keys.clear();
    }
    m_keys.push_back({time, event->text()});
}

bool ScanRun::endsScan(const QKeyEvent* event, int least) const
{
    if (!IsEnterKey(event) || !fromWindowSystem(event)) {
        return false;
    }
    std::vector<unsigned long> times;
    for (const Key& k : m_keys) {
        times.push_back(k.time);
    }
    return ScanPace(times, event->timestamp(), least);
}

bool ScanRun::ScanPace(const std::vector<unsigned long>& keys, unsigned long enter, int least)
{
    // A least below 1 counts as 1, so an Enter with no keys before it never ends a scan. The Enter
    // must also come within RunBreak of the last key.
    if (int(keys.size()) < std::max(least, 1) || enter < keys.back() ||
        enter - keys.back() > RunBreak) {
        return false;
    }
    std::vector<unsigned long> gaps;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        gaps.push_back(keys[i] - keys[i - 1]);
    }
    gaps.push_back(enter - keys.back());
    // The middle gap, the longer of two: a stall or two of a busy machine leave it a
    // scanner's, and a hand's quick pair among slow keys leaves it a hand's.
    const auto middle = gaps.begin() + std::ptrdiff_t(gaps.size() / 2);
    // Example: keys at 0, 20 and 40 with Enter at 300 give gaps 20, 20 and 260. The middle one, at
    // index 1, is 20, so one slow gap does not spoil the pace.
    std::nth_element(gaps.begin(), middle, gaps.end());
    return *middle <= ScanKeyGap;
}

QString ScanRun::text() const
{
    QString text;
    for (const Key& k : m_keys) {
        text += k.text;
    }
    return text;
}

void NoteFocusRefused(QWidget* target)
{
    // A later refusal replaces an earlier one. TakeFocusRefusal answers true only once, and only
    // for this target.
    g_refusedTarget = target;
}

bool TakeFocusRefusal(QWidget* target)
{
    if (!target || g_refusedTarget != target) {
        return false;
    }
    g_refusedTarget = nullptr;
    return true;
}
