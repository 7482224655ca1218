#include "forms/Dialogs.h"

#include "forms/EditRules.h"
#include "forms/Form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace
{

DialogHost* g_host = nullptr;
QString g_title;

QtDialogHost& realHost()
{
    static QtDialogHost host;
    return host;
}

// A real modal loop on the offscreen platform would wait for ever: no one is there
// to answer it. Tests install their own host; one that forgot must fail, not hang.
bool cannotBlock(const char* what, const QString& detail)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        return false;
    }
    qWarning("%s without a test dialog host: %s", what, qPrintable(detail));
    return true;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    MsgResult result;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> buttonSpecs(MsgButtons buttons)
{
    const ButtonSpec ok{MsgResult::Ok, u"确定", QMessageBox::AcceptRole};
    const ButtonSpec cancel{MsgResult::Cancel, u"取消", QMessageBox::RejectRole};
    const ButtonSpec yes{MsgResult::Yes, u"是", QMessageBox::YesRole};
    const ButtonSpec no{MsgResult::No, u"否", QMessageBox::NoRole};
    const ButtonSpec retry{MsgResult::Retry, u"重试", QMessageBox::AcceptRole};
    switch (buttons) {
    case MsgButtons::Ok:
        return {ok};
    case MsgButtons::OkCancel:
        return {ok, cancel};
    case MsgButtons::YesNo:
        return {yes, no};
    case MsgButtons::YesNoCancel:
        return {yes, no, cancel};
    case MsgButtons::RetryCancel:
        return {retry, cancel};
    }
    return {ok};
}

QString runFileDialog(const FileRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    PrepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

// Keeps a message box up against a scanner's Enter: a barcode scanner types its code and
// Enter into whatever window is active, and a box that such an Enter answered would go
// unread. The Enter that ends a scan (ScanRun: typed at a scanner's pace) is used up; every
// other key, the operator's Enter, Space and Esc among them, does what it does in a box.
class ScanProof final : public QObject
{
public:
    explicit ScanProof(QWidget* box) : m_box(box) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != m_box) {
            return false;
        }
        // Each key once, at its first delivery: to the box's focused button, or the box.
        const QWidget* first = m_box->focusWidget() ? m_box->focusWidget() : m_box;
        if (watched != first) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool scanEnds = m_run.endsScan(key, 1);
        m_run.key(key);
        return scanEnds;
    }

private:
    QWidget* m_box;
    ScanRun m_run;
};

// A notice over a window's controls. It never takes the focus, so the window's keys keep
// going to its focused control; the first of them ends the notice.
class NoticePanel final : public QFrame
{
public:
    NoticePanel(const MessageRequest& request, QWidget* window) : QFrame(window), m_window(window)
    {
        setObjectName(QStringLiteral("Notice"));
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(2);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(16, 10, 16, 10);
        auto* title = new QLabel(request.caption, this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        grid->addWidget(title, 0, 0, 1, 2);
        if (request.icon != MsgIcon::None) {
            // The picture a box of the icon shows.
            QMessageBox box;
            box.setIcon(boxIcon(request.icon));
            auto* picture = new QLabel(this);
            picture->setPixmap(box.iconPixmap());
            grid->addWidget(picture, 1, 0);
        }
        auto* text = new QLabel(request.text, this);
        text->setObjectName(QStringLiteral("NoticeText"));
        grid->addWidget(text, 1, 1);
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(ok, 2, 0, 1, 2, Qt::AlignHCenter);
        connect(ok, &QPushButton::clicked, this, &NoticePanel::dismiss);
        qApp->installEventFilter(this);
        adjustSize();
        place();
        show();
        raise();
    }

    QWidget* shownIn() const { return m_window; }

    void dismiss()
    {
        if (m_dismissed) {
            return;
        }
        m_dismissed = true;
        qApp->removeEventFilter(this);
        hide();
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_dismissed || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A key that types (not a lone Shift) ends the notice and goes on where the focus
            // stands, as the next scan does; a key that answers or closes the notice does that
            // alone, as in a box.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (widget->window() != m_window || key->text().isEmpty()) {
                break;
            }
            dismiss();
            return answersNotice(key);
        }
        case QEvent::MouseButtonPress:
            if (widget->window() == m_window && widget != this && !isAncestorOf(widget)) {
                dismiss();
            }
            break;
        case QEvent::Hide:
            if (widget == m_window) {
                dismiss();
            }
            break;
        case QEvent::Resize:
            if (widget == m_window) {
                place();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool answersNotice(const QKeyEvent* key)
    {
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        return mods == Qt::NoModifier &&
               (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
    }

    void place()
    {
        move(std::max(0, (m_window->width() - width()) / 2),
             std::max(0, (m_window->height() - height()) / 2));
    }

    QWidget* m_window;
    bool m_dismissed = false;
};

QPointer<NoticePanel> g_notice;

} // namespace

MsgResult SafestAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

bool AnswerFits(MsgButtons buttons, MsgResult answer)
{
    for (const ButtonSpec& choice : buttonSpecs(buttons)) {
        if (choice.result == answer) {
            return true;
        }
    }
    return false;
}

MessageBoxShown::MessageBoxShown(const MessageRequest& request, QWidget* parent)
    : box(std::make_unique<QMessageBox>(parent))
{
    // A message is answered, not minimised or enlarged: the title bar has only its
    // close button.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setIcon(boxIcon(request.icon));
    for (const ButtonSpec& choice : buttonSpecs(request.buttons)) {
        QPushButton* button = box->addButton(QString::fromUtf16(choice.text), choice.role);
        buttons.emplace_back(button, choice.result);
        if (choice.result == SafestAnswer(request.buttons)) {
            box->setEscapeButton(button);
        }
    }
    box->setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    // The box sizes itself to its text; a spanning strut keeps it as wide as the
    // title in the title bar, with room for the bar's icon and close button.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = CaptionWidth(ShownTitle(request.caption));
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

MessageBoxShown::~MessageBoxShown() = default;

int MessageBoxShown::CaptionWidth(const QString& caption)
{
    // Window managers draw their titles bold in the desktop's title font.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(caption) + 120;
}

QString MessageBoxShown::ShownTitle(const QString& caption)
{
    // Qt appends an application display name, where one is set, to every window title
    // that does not already end in it; an empty title shows the program's name.
    const QString program = QGuiApplication::applicationDisplayName();
    const bool appended = program != QCoreApplication::applicationName();
    if (caption.isEmpty()) {
        return program;
    }
    if (!appended || caption.endsWith(program)) {
        return caption;
    }
    return caption + QStringLiteral(" \u2014 ") + program;
}

MsgResult MessageBoxShown::answer() const
{
    for (const auto& [button, result] : buttons) {
        if (box->clickedButton() == button) {
            return result;
        }
    }
    return MsgResult::Cancel;
}

MsgResult QtDialogHost::message(const MessageRequest& request)
{
    if (cannotBlock("A message box", request.text)) {
        return SafestAnswer(request.buttons);
    }
    MessageBoxShown shown(request, QApplication::activeWindow());
    const ScanProof standing(shown.box.get());
    shown.box->exec();
    return shown.box->clickedButton() ? shown.answer() : SafestAnswer(request.buttons);
}

void QtDialogHost::notice(const MessageRequest& request)
{
    QWidget* window = QApplication::activeWindow();
    if (!window && QApplication::focusWidget()) {
        window = QApplication::focusWidget()->window();
    }
    if (g_notice) {
        g_notice->dismiss();
    }
    if (!window) {
        // No window to stand in: a box it is, as any message.
        message(request);
        return;
    }
    g_notice = new NoticePanel(request, window);
}

QWidget* NoticeShownIn(const QWidget* window)
{
    return g_notice && g_notice->shownIn() == window && g_notice->isVisible() ? g_notice.data()
                                                                              : nullptr;
}

int QtDialogHost::showModal(Form& form)
{
    if (cannotBlock("A modal form", form.windowTitle())) {
        return mrCancel;
    }
    return form.exec();
}

QString QtDialogHost::openFileName(const FileRequest& request)
{
    if (cannotBlock("A file chooser", request.title)) {
        return {};
    }
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

QString QtDialogHost::saveFileName(const FileRequest& request)
{
    if (cannotBlock("A file chooser", request.title)) {
        return {};
    }
    return runFileDialog(request, QFileDialog::AcceptSave);
}

void PrepareFileDialog(QFileDialog& dialog, const FileRequest& request)
{
    const QStringList parts = request.filter.split(u'|');
    if (parts.size() >= 2 && parts.size() % 2 == 0) {
        // Qt shows a filter with its pattern after it; a label that already names its
        // pattern is shown alone.
        QStringList filters;
        for (qsizetype i = 0; i < parts.size(); i += 2) {
            QString pattern = parts[i + 1];
            pattern.replace(u';', u' ');
            filters << parts[i] + QStringLiteral(" (") + pattern + u')';
        }
        dialog.setNameFilters(filters);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    } else if (!request.filter.isEmpty()) {
        dialog.setNameFilter(request.filter);
    }
    if (!request.defaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(request.defaultSuffix);
    }
}

DialogHost& dialogHost()
{
    return g_host ? *g_host : realHost();
}

void setDialogHost(DialogHost* host)
{
    g_host = host;
}

QString applicationTitle()
{
    return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title;
}

void setApplicationTitle(const QString& title)
{
    g_title = title;
}

MsgResult MessageBox(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    return dialogHost().message(MessageRequest{text, caption, icon, buttons});
}

void ShowMessage(const QString& text)
{
    dialogHost().message(MessageRequest{text, applicationTitle(), MsgIcon::None, MsgButtons::Ok});
}

void ShowNotice(const QString& text)
{
    dialogHost().notice(MessageRequest{text, applicationTitle(), MsgIcon::None, MsgButtons::Ok});
}

int ShowModal(Form& form)
{
    return dialogHost().showModal(form);
}

QString ChooseOpenFile(const FileRequest& request)
{
    return dialogHost().openFileName(request);
}

QString ChooseSaveFile(const FileRequest& request)
{
    return dialogHost().saveFileName(request);
}
