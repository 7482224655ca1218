#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QFileDialog;
class QMessageBox;
class QWidget;
class Form;

// Message boxes, modal show and file choosers all go through one host, which
// tests replace: a test queues the answers, sees every message with its caption
// and icon, and scripts what happens inside a form shown modally.

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// Modal results of forms.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

// The answer that changes nothing: No for Yes/No, Cancel where there is one, else Ok.
MsgResult SafestAnswer(MsgButtons buttons);
// Whether an answer is one of the buttons offered.
bool AnswerFits(MsgButtons buttons, MsgResult answer);

struct FileRequest {
    QString title;
    // Qt's form, "备份文件 (*.bck)", shown as it stands; or label and pattern apart,
    // "备份文件（*.bck）|*.bck" (pairs joined by "|"), where the label alone is shown.
    QString filter;
    QString directory;
    QString defaultSuffix; // "bck", without the dot
};

class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual MsgResult message(const MessageRequest& request) = 0;
    // A notice that wants no answer (a line added): it tells its words and returns at
    // once, without taking the keyboard, so that what is typed next goes where the
    // focus stands. A host that has no such thing shows it as a message.
    virtual void notice(const MessageRequest& request) { message(request); }
    // Shows the form modally and returns its modal result. The form's show hook
    // runs on every showing, its close hook on every way of closing.
    virtual int showModal(Form& form) = 0;
    // The chosen path, or an empty text when the operator cancelled.
    virtual QString openFileName(const FileRequest& request) = 0;
    virtual QString saveFileName(const FileRequest& request) = 0;
};

// The message box the real host shows for a request, made but not shown: its buttons
// with their answers, only a close button in its title bar, at least as wide as the
// title it shows needs.
struct MessageBoxShown {
    MessageBoxShown(const MessageRequest& request, QWidget* parent);
    ~MessageBoxShown();
    // The width a title needs in a title bar (its bold text in the title font, the icon
    // and the close button).
    static int CaptionWidth(const QString& caption);
    // The title the window system shows for a caption.
    static QString ShownTitle(const QString& caption);
    // The answer of the button clicked.
    MsgResult answer() const;

    std::unique_ptr<QMessageBox> box;
    std::vector<std::pair<QAbstractButton*, MsgResult>> buttons;
};

// The real host: QMessageBox with Chinese button texts, the form's own modal loop,
// QFileDialog. On the offscreen platform (tests) it refuses to block: it warns and
// gives the safest answer instead, so a test that forgot its host fails at once.
// A message box stands against a scanner: the Enter that ends a scan (a code and Enter
// typed at a scanner's pace while the box is up, ScanRun) does not answer it; every other
// key does what it does in a box, the operator's own Enter, Space and Esc answer it.
// A notice stands inside the active window over its controls, never taking the focus:
// it goes at the window's next key that types (which goes on to the focused control, so
// the next scan lands whole), at Enter, Space or Esc (which answer the notice alone), at a
// click on its 确定 or elsewhere in the window, when the window hides, or at the next notice.
class QtDialogHost final : public DialogHost
{
public:
    MsgResult message(const MessageRequest& request) override;
    void notice(const MessageRequest& request) override;
    int showModal(Form& form) override;
    QString openFileName(const FileRequest& request) override;
    QString saveFileName(const FileRequest& request) override;
};

// Gives a file dialog the request's filter, and its default suffix.
void PrepareFileDialog(QFileDialog& dialog, const FileRequest& request);

// The host in force: the real one unless a test installed its own.
DialogHost& dialogHost();
// Installs a host (nullptr goes back to the real one). The caller keeps ownership.
void setDialogHost(DialogHost* host);

// The application title, used as the caption of the plain message box.
QString applicationTitle();
void setApplicationTitle(const QString& title);

MsgResult MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                     MsgButtons buttons = MsgButtons::Ok);
// The plain notice: the text under the application title, with an OK button, that takes
// neither an answer nor the keyboard (DialogHost::notice).
void ShowNotice(const QString& text);
// The notice standing in a window now (nullptr: none), as the real host shows it.
QWidget* NoticeShownIn(const QWidget* window);
// The plain message box: the text, an OK button, the application title as caption.
void ShowMessage(const QString& text);
int ShowModal(Form& form);
QString ChooseOpenFile(const FileRequest& request);
QString ChooseSaveFile(const FileRequest& request);
