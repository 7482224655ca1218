#include "forms/EditRules.h"

#include "data/Money.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace
{

QPointer<QWidget> g_refusedTarget;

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
    case EnterKey::Own:
        break;
    }
    return false;
}

bool MoveToNextControl(QWidget* from)
{
    QWidget* window = from->window();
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
    return NumberTextStrict(text) &&
           (minus == MinusSign::Leading || !text.startsWith(u'-'));
}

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

void NoteFocusRefused(QWidget* target)
{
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
