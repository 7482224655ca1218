#pragma once

#include "forms/Dialogs.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class Form;

// The dialog host of the tests. It answers messages from a queue, records every
// message, runs a script inside each form shown modally, and answers file choosers,
// all without a real modal loop. Whatever it could not answer as asked (a question
// without a queued answer, an answer to another text, a form shown modally without
// a script) is answered the safest way (No, Cancel, an empty path, mrCancel) and
// noted in problems(), so that a fixture can fail on it.
//
// Constructing it installs it as the dialog host; destroying it puts back the host
// that was in force before.
class ScriptedDialogHost final : public DialogHost
{
public:
    ScriptedDialogHost();
    ~ScriptedDialogHost() override;
    ScriptedDialogHost(const ScriptedDialogHost&) = delete;
    ScriptedDialogHost& operator=(const ScriptedDialogHost&) = delete;

    // ---- messages
    struct Message {
        QString text;
        QString caption;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        MsgResult answer = MsgResult::Ok;
        bool queued = false; // answered from the queue (not by default)
        bool notice = false; // a notice: it wanted no answer and took no keyboard
    };

    // Queues the answer to the next question (any message with more than an OK
    // button). With a text or caption, the question must carry it, or the answer
    // stays queued and the mismatch is a problem. A message with only an OK button
    // is answered OK without using the queue.
    void answer(MsgResult result, std::optional<QString> text = std::nullopt,
                std::optional<QString> caption = std::nullopt);
    // Answers still queued.
    int pendingAnswers() const { return int(m_answers.size()); }

    const std::vector<Message>& messages() const { return m_messages; }
    QStringList messageTexts() const;
    // The last message; a default one (empty text) when there was none.
    Message lastMessage() const;
    void clearMessages() { m_messages.clear(); }
    // Messages and notices shown on the screen as the real host shows them, each still
    // recorded: a message then takes the operator's answer, not the queue's (a test on a
    // real display that types and clicks as the operator does).
    void showOnScreen(bool on) { m_onScreen = on; }
    // The notices among the messages, in order (ShowNotice).
    QStringList noticeTexts() const;

    // ---- modal forms
    // A script gets the form, already showing (FormShow has run), and drives it.
    // When it returns, a form it left open is closed with the result it returned:
    // mrNone closes it as the window's close box does (mrCancel). A script may show
    // further forms modally; they get their own scripts.
    using Script = std::function<int(Form&)>;

    // The next modal show, whatever form it is (first in, first out; used once).
    void queueModal(Script script);
    // Every modal show of this form, or of forms with this object name or class name.
    void scriptForm(const Form* form, Script script);
    void scriptForm(const QString& name, Script script);
    void clearScripts();

    struct ModalShow {
        QString className;
        QString objectName;
        int result = 0;
        bool scripted = false;
    };
    const std::vector<ModalShow>& modalShows() const { return m_shows; }
    // Class names of the forms shown modally, in order.
    QStringList shownForms() const;
    // The forms showing modally right now, innermost last.
    const std::vector<Form*>& modalStack() const { return m_stack; }

    // ---- file choosers: the next open or save chooser gets the path (first in, first out).
    void answerOpenFile(const QString& path);
    void answerSaveFile(const QString& path);
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }

    // ---- what went wrong: unanswered questions, mismatched answers, unscripted
    // modal shows, unanswered file choosers, forms that would not close.
    const QStringList& problems() const { return m_problems; }
    // problems() plus answers, scripts queued for the next show and file answers
    // that were never used.
    QStringList unmet() const;
    void clearProblems() { m_problems.clear(); }

    // DialogHost
    MsgResult message(const MessageRequest& request) override;
    void notice(const MessageRequest& request) override;
    int showModal(Form& form) override;
    QString openFileName(const FileRequest& request) override;
    QString saveFileName(const FileRequest& request) override;

private:
    struct Answer {
        MsgResult result;
        std::optional<QString> text;
        std::optional<QString> caption;
    };
    struct Keyed {
        const Form* form = nullptr;
        QString name;
        Script script;
    };
    Script findScript(const Form& form);
    QString nextFile(std::deque<QString>& queue, const FileRequest& request, const char* kind);

    DialogHost* m_previous = nullptr;
    std::deque<Answer> m_answers;
    std::vector<Message> m_messages;
    std::deque<Script> m_queued;
    std::vector<Keyed> m_keyed;
    std::vector<ModalShow> m_shows;
    std::vector<Form*> m_stack;
    std::deque<QString> m_openFiles;
    std::deque<QString> m_saveFiles;
    std::vector<FileRequest> m_fileRequests;
    QStringList m_problems;
    bool m_onScreen = false;
};
