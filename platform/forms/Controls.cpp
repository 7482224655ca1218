#include "forms/Controls.h"

#include "forms/FormHelpers.h"

#include "data/FieldDef.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace
{

// The least scan a code field replaces its text with: a hand's quick two or three keys and
// Enter are the operator's own.
constexpr int MinScanLength = 4;

// Refuses every edit whose whole text breaks the edit's key rule, so typing, pasting
// and dropping follow the same rule.
class KeyRuleValidator final : public QValidator
{
public:
    KeyRuleValidator(bool numeric, MinusSign minus, QString refused, QObject* parent)
        : QValidator(parent), m_numeric(numeric), m_minus(minus), m_refused(std::move(refused))
    {
    }

    State validate(QString& input, int&) const override
    {
        for (const QChar c : m_refused) {
            if (input.contains(c)) {
                return Invalid;
            }
        }
        if (m_numeric && !NumericTextAllowed(input, m_minus)) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_numeric;
    MinusSign m_minus;
    QString m_refused;
};

// Whether a focus change is the operator (or code) moving between controls of one
// form, as opposed to the window losing the focus or a popup opening.
bool movesWithinForm(const QWidget* left, Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason) {
        return false;
    }
    const QWidget* now = QApplication::focusWidget();
    return now && now->window() == left->window();
}

// A press on a control whose focus an exit handler just refused is dropped.
bool pressRefused(QWidget* control)
{
    return TakeFocusRefusal(control) && !control->hasFocus();
}

} // namespace

// ---------------------------------------------------------------- Edit

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(MaxTextLength);
    connect(this, &QLineEdit::textChanged, this, &Edit::onTextChanged);
    // setText() puts the cursor at the end even when the text stays as it was (a picked
    // row filling its fields again), and no textChanged() tells of it: a cursor moved by
    // the program is taken back to the start of a text only shown.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (now != 0 && !m_operatorMoves) {
            showStart();
        }
    });
}

void Edit::showStart()
{
    if (isReadOnly() && cursorPosition() != 0) {
        home(false);
    }
}

Edit::Edit(const QString& text, QWidget* parent) : Edit(parent)
{
    setText(text);
}

void Edit::setNumeric(const QString& refill, MinusSign minus)
{
    m_numeric = true;
    m_minus = minus;
    m_refill = refill;
    updateValidator();
    if (NumericTextAllowed(QLineEdit::text(), MinusSign::Leading)) {
        m_accepted = QLineEdit::text();
    }
}

bool Edit::refuseChange()
{
    if (!m_emitting) {
        return true;
    }
    m_refusedNow = true;
    const QString refusedText = QLineEdit::text();
    const bool told = refusedText == m_lastRefused;
    m_lastRefused = refusedText;
    return !told;
}

void Edit::setRefill(const QString& refill)
{
    m_refill = refill;
}

void Edit::setRefusedChars(const QString& chars)
{
    m_refused = chars;
    updateValidator();
}

void Edit::updateValidator()
{
    setValidator(nullptr);
    delete m_validator;
    m_validator = new KeyRuleValidator(m_numeric, m_minus, m_refused, this);
    setValidator(m_validator);
}

void Edit::setEnterAction(std::function<void()> action)
{
    m_enter = EnterRule{EnterKey::RunAction, std::move(action)};
}

void Edit::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor Edit::color() const
{
    return palette().color(QPalette::Base);
}

void Edit::setGreyReadOnly(bool on)
{
    setReadOnly(on);
    setColor(on ? EditColor::Light3D : EditColor::Window);
}

void Edit::setHoldsCode()
{
    m_holdsCode = true;
    updateCodeWidth();
}

void Edit::setTakesScans()
{
    m_takesScans = true;
    // A code cut at the column's length would be another code: the whole scan stays for
    // the refusal to name.
    setMaxLength(32767);
}

void Edit::updateCodeWidth()
{
    // Fifteen of the font's widest digit, with the room the edit keeps round its text.
    const QFontMetrics metrics = fontMetrics();
    int digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    }
    constexpr int codeLength = 15;
    constexpr int innerMargin = 2; // the edit's own free pixels either side of its text
    const QMargins margins = textMargins();
    const QSize text(digit * codeLength + 2 * innerMargin + margins.left() + margins.right() + 1,
                     metrics.height());
    QStyleOptionFrame option;
    initStyleOption(&option);
    setMinimumWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width());
}

void Edit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (m_holdsCode &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        updateCodeWidth();
    }
    switch (event->type()) {
    case QEvent::ToolTipChange:
        if (!m_settingTip) {
            m_ownTip = toolTip();
            m_tipShown = false;
            updateTextTip();
        }
        break;
    case QEvent::ReadOnlyChange:
        // Where the operator may type, the caret waits at the end of the text; a text
        // only shown reads from its start.
        if (!isReadOnly()) {
            end(false);
        } else {
            showStart();
        }
        m_scrollUnsure = true;
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        updateTextTip();
        break;
    default:
        break;
    }
}

void Edit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_scrollUnsure = true;
    updateTextTip();
}

bool Edit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A click or the focus coming and going: keys typed after it are a run of their own.
        m_scan.clear();
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::FocusIn: {
        // The operator may move the cursor of a read-only edit to read or select its text.
        const bool outer = m_operatorMoves;
        m_operatorMoves = true;
        const bool used = QLineEdit::event(event);
        m_operatorMoves = outer;
        return used;
    }
    default:
        return QLineEdit::event(event);
    }
}

void Edit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // The line edit scrolls from where its last painting left the text: after a much
    // longer text the operator had scrolled to its end, a text that does not fit comes
    // out showing its end though the cursor stands at the start. Painted once more, it
    // scrolls from there to the start.
    if (m_scrollUnsure && isReadOnly() && cursorPosition() == 0 && !showsWholeText()) {
        update();
    }
    m_scrollUnsure = false;
}

bool Edit::showsWholeText() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    constexpr int innerMargin = 2; // the edit's own free pixels either side of its text
    const int room = contents.width() - margins.left() - margins.right() - 2 * innerMargin;
    return fontMetrics().horizontalAdvance(displayText()) <= room;
}

void Edit::updateTextTip()
{
    const bool whole = text().isEmpty() || showsWholeText();
    if (whole && !m_tipShown) {
        return;
    }
    m_settingTip = true;
    setToolTip(whole ? m_ownTip : displayText());
    m_settingTip = false;
    m_tipShown = !whole;
}

void Edit::onTextChanged(const QString& text)
{
    // A text only shown reads from its start, however narrow the edit.
    showStart();
    m_scrollUnsure = true;
    updateTextTip();
    // A text set from code is a number by the strict rule, or the edit keeps the text it
    // accepted last. The program's own negative value may go where no minus is typed.
    if (m_numeric && !NumericTextAllowed(text, MinusSign::Leading)) {
        // Never seen by the handlers: the text in force did not change.
        const QSignalBlocker quiet(this);
        setText(m_accepted);
        return;
    }
    const QString refill = RefillFor(text, m_refill, m_minus);
    if (refill.isEmpty()) {
        const QString previous = m_accepted;
        const bool reverting = m_reverting;
        const bool outerRefused = m_refusedNow;
        const bool outerEmitting = m_emitting;
        m_refusedNow = false;
        m_emitting = true;
        Q_EMIT changed();
        m_emitting = outerEmitting;
        const bool refused = m_refusedNow;
        m_refusedNow = outerRefused;
        if (refused) {
            // A handler refused the value: back to the text accepted before it.
            m_reverting = true;
            setText(previous);
            m_reverting = reverting;
            return;
        }
        // A handler may have set another text meanwhile: that one is in force.
        m_accepted = QLineEdit::text();
        if (!m_reverting) {
            m_lastRefused.clear();
        }
        return;
    }
    // The emptied text is never seen: the refill's own change runs the handler.
    setText(refill);
    if (hasFocus()) {
        // The next key replaces the refill (after a kept minus sign).
        const int from = refill.startsWith(QLatin1Char('-')) && refill != m_refill ? 1 : 0;
        setSelection(from, int(refill.size()) - from);
    }
}

void Edit::keyPressEvent(QKeyEvent* event)
{
    if (m_takesScans) {
        if (m_scan.endsScan(event, MinScanLength)) {
            // The scanner's code alone: what the edit held before it, kept from the last line
            // or typed, and wherever the cursor stood, goes.
            const QString scanned = m_scan.text();
            int at = 0;
            QString checked = scanned;
            if (!validator() || validator()->validate(checked, at) != QValidator::Invalid) {
                setText(scanned);
            }
        }
        m_scan.key(event);
    }
    if (m_takesScans && IsEnterKey(event) && text().trimmed().size() > MaxTextLength) {
        event->accept();
        Refuse(this,
               QStringLiteral("串号/条码/编码不可超过%1个字符，请重新输入！").arg(MaxTextLength),
               QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void Edit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_hasFocus = true;
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        Q_EMIT entered();
    }
}

void Edit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        showStart(); // where the operator left it, or all of it that a Tab selected
    }
    // An edit that lost the focus back at once (a refused exit elsewhere) never had it.
    const bool had = m_hasFocus;
    m_hasFocus = false;
    if (!had || !movesWithinForm(this, event->reason())) {
        return;
    }
    QWidget* target = QApplication::focusWidget();
    Q_EMIT exited();
    if (QApplication::focusWidget() != target && event->reason() == Qt::MouseFocusReason) {
        NoteFocusRefused(target);
    }
}

// ---------------------------------------------------------------- buttons

BitBtn::BitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Enter is the button's own (or its rule's), never a dialog's default button.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void BitBtn::mousePressEvent(QMouseEvent* event)
{
    if (pressRefused(this)) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void BitBtn::keyPressEvent(QKeyEvent* event)
{
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    if (IsEnterKey(event)) {
        if (isEnabled()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

SpeedButton::SpeedButton(const QString& caption, QWidget* parent) : QToolButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QAbstractButton::toggled, this, [this] { Q_EMIT changed(); });
}

void CheckBox::mousePressEvent(QMouseEvent* event)
{
    if (pressRefused(this)) {
        event->accept();
        return;
    }
    QCheckBox::mousePressEvent(event);
}

void CheckBox::keyPressEvent(QKeyEvent* event)
{
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QCheckBox::keyPressEvent(event);
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_leaving) {
            Q_EMIT changed();
        }
    });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Typing into an editable combo; setEditText from code goes through setText.
        if (isEditable() && lineEdit() && lineEdit()->isModified()) {
            lineEdit()->setModified(false);
            Q_EMIT changed();
        }
    });
}

void ComboBox::setText(const QString& text)
{
    const QSignalBlocker block(this);
    const int index = findText(text);
    if (isEditable()) {
        setCurrentIndex(index);
        setEditText(text);
    } else {
        setCurrentIndex(index);
    }
}

void ComboBox::chooseAsOperator(int index)
{
    if (index < 0 || index >= count()) {
        return;
    }
    setCurrentIndex(index);
    Q_EMIT activated(index);
    Q_EMIT textActivated(itemText(index));
}

namespace
{

constexpr int ComboTextMargin = 1; // the style draws the text a pixel inside its field

// The field a combo box's style draws its text in, the box given `width`.
QRect ComboTextField(const QComboBox& combo, int width)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect.setWidth(width);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.currentText = combo.currentText();
    option.subControls = QStyle::SC_All;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}

} // namespace

int ComboTextRoom(const QComboBox& combo)
{
    return ComboTextField(combo, combo.width()).width() - 2 * ComboTextMargin;
}

bool ComboShowsWholeText(const QComboBox& combo)
{
    return combo.fontMetrics().horizontalAdvance(combo.currentText()) <= ComboTextRoom(combo);
}

int ComboWidthShowing(const QComboBox& combo, const QString& text)
{
    constexpr int probe = 400; // the arrow and frame take the same room at any width
    const int chrome = probe - ComboTextField(combo, probe).width() + 2 * ComboTextMargin;
    return combo.fontMetrics().horizontalAdvance(text) + chrome;
}

bool ShowCutText(QComboBox& combo, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || combo.currentText().isEmpty() ||
        ComboShowsWholeText(combo)) {
        return false;
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), combo.currentText(), &combo, combo.rect());
    return true;
}

bool ComboBox::event(QEvent* event)
{
    return ShowCutText(*this, event) || QComboBox::event(event);
}

void ComboBox::mousePressEvent(QMouseEvent* event)
{
    if (pressRefused(this)) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    // Qt finishes the edit here and reports the matching item as activated, also when
    // code hides the form; that is no choice of the operator's.
    m_leaving = true;
    QComboBox::focusOutEvent(event);
    m_leaving = false;
}

// ---------------------------------------------------------------- dates

QString DateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DateFromText(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    calendarWidget()->window()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_fromCode) {
            Q_EMIT changed();
        }
    });
}

void DateTimePicker::setDate(QDate date)
{
    m_fromCode = true;
    QDateEdit::setDate(date);
    m_fromCode = false;
}

void DateTimePicker::setDateText(const QString& text)
{
    const QDate date = DateFromText(text);
    if (date.isValid()) {
        setDate(date);
    }
}

void DateTimePicker::pickAsOperator(QDate date)
{
    QDateEdit::setDate(date);
    Q_EMIT closedUp();
}

void DateTimePicker::typeAsOperator(QDate date)
{
    QDateEdit::setDate(date);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateTimePicker::mousePressEvent(QMouseEvent* event)
{
    if (pressRefused(this)) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    // The drop-down calendar hides once the operator picked a date (or gave up).
    if (event->type() == QEvent::Hide && watched == calendarWidget()->window()) {
        Q_EMIT closedUp();
    }
    return QDateEdit::eventFilter(watched, event);
}

void LinkDatePair(DateTimePicker* from, DateTimePicker* to)
{
    QObject::connect(from, &DateTimePicker::closedUp, to, [from, to] {
        if (from->date() > to->date()) {
            to->setDate(from->date());
        }
    });
    QObject::connect(to, &DateTimePicker::closedUp, from, [from, to] {
        if (to->date() < from->date()) {
            from->setDate(to->date());
        }
    });
}

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, [this] { Q_EMIT changed(); });
}

void RadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        m_group->addButton(radio, i);
        layout()->addWidget(radio);
        radio->show(); // at once, not when the layout gets round to it
    }
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

QRadioButton* RadioGroup::button(int index) const
{
    return static_cast<QRadioButton*>(m_group->button(index));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* radio = m_group->button(index)) {
        radio->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group needs a moment off to clear itself.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}
