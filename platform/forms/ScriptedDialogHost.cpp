/*
 * Implements the test dialog host: messages, modal forms and file choosers are answered from
 * queues the test fills in advance, and every request is recorded. message() either shows the real
 * dialog (with showOnScreen) or takes the front queued answer when its text, caption and buttons
 * fit. showModal looks up a script, runs it while the form sits on a stack of showing forms, and
 * then makes sure the form ends closed. Anything unanswered, mismatched or refused lands in
 * m_problems. unmet() adds whatever was queued but never used, for a fixture to check at the end.
 */
#include "forms/ScriptedDialogHost.h"

#include "forms/Form.h"
#include "forms/OperatorActions.h"

#include <QtCore/QPointer>

#include <algorithm>

namespace
{

// Gives names for problem texts; a value outside the switch gives an empty name.
QString resultName(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok:
        return QStringLiteral("Ok");
    case MsgResult::Cancel:
        return QStringLiteral("Cancel");
    case MsgResult::Yes:
        return QStringLiteral("Yes");
    case MsgResult::No:
        return QStringLiteral("No");
    case MsgResult::Retry:
        return QStringLiteral("Retry");
    }
    return {};
}

QString describe(const QString& text, const QString& caption)
{
    return QStringLiteral("\"%1\" (caption \"%2\")").arg(text, caption);
}

QString className(const Form& form)
{
    return QString::fromLatin1(form.metaObject()->className());
}

} // namespace

// Remembers the host in force before installing itself. The destructor restores that host, so
// hosts nest correctly only when they are destroyed in reverse order of construction.
ScriptedDialogHost::ScriptedDialogHost() : m_previous(&dialogHost())
{
    setDialogHost(this);
}

ScriptedDialogHost::~ScriptedDialogHost()
{
    setDialogHost(m_previous);
}

// ---------------------------------------------------------------- messages

void ScriptedDialogHost::answer(MsgResult result, std::optional<QString> text,
                                std::optional<QString> caption)
{
    m_answers.push_back(Answer{result, std::move(text), std::move(caption)});
}

QStringList ScriptedDialogHost::messageTexts() const
{
    QStringList texts;
    for (const Message& m : m_messages) {
        texts << m.text;
    }
    return texts;
}

ScriptedDialogHost::Message ScriptedDialogHost::lastMessage() const
{
    return m_messages.empty() ? Message{} : m_messages.back();
}

QStringList ScriptedDialogHost::noticeTexts() const
{
    QStringList texts;
    for (const Message& m : m_messages) {
        if (m.notice) {
            texts << m.text;
        }
    }
    return texts;
}

void ScriptedDialogHost::notice(const MessageRequest& request)
{
    // A notice is recorded as answered Ok. It never uses a queued answer.
    m_messages.push_back(Message{request.text, request.caption, request.icon, request.buttons,
                                 MsgResult::Ok, false, true});
    // With showOnScreen, the real host shows the notice too, through a temporary QtDialogHost.
    if (m_onScreen) {
        QtDialogHost().notice(request);
    }
}

MsgResult ScriptedDialogHost::message(const MessageRequest& request)
{
    Message m{request.text, request.caption, request.icon, request.buttons, MsgResult::Ok, false};
    if (m_onScreen) {
        // Recorded before it is shown: what the test does while it stands can see it.
        m_messages.push_back(m);
        // The code keeps an index rather than a reference. While the real dialog runs, the test's
        // actions may record further messages, and that growth can move the vector's elements.
        const std::size_t at = m_messages.size() - 1;
        const MsgResult answer = QtDialogHost().message(request);
        m_messages[at].answer = answer;
        return answer;
    }
    // A message with only an OK button needs no answer: it stays Ok, not queued, and the queue is
    // untouched.
    if (request.buttons != MsgButtons::Ok) {
        // Starts from what SafestAnswer gives for these buttons. That answer stays unless a
        // fitting queued answer replaces it.
        m.answer = SafestAnswer(request.buttons);
        if (m_answers.empty()) {
            m_problems << QStringLiteral("unanswered question ") +
                              describe(request.text, request.caption);
        } else {
            const Answer& next = m_answers.front();
            // A text or caption given with the answer must equal the question's. On a mismatch the
            // answer stays at the front for the question it was meant for.
            if ((next.text && *next.text != request.text) ||
                (next.caption && *next.caption != request.caption)) {
                m_problems << QStringLiteral("question ") +
                                  describe(request.text, request.caption) +
                                  QStringLiteral(" came while the answer waits for ") +
                                  describe(next.text.value_or(QString()),
                                           next.caption.value_or(QString()));
            } else if (!AnswerFits(request.buttons, next.result)) {
                // An answer the buttons cannot give is dropped, so it does not block later
                // questions. This question keeps the default answer.
                m_problems << QStringLiteral("answer %1 does not fit question ")
                                      .arg(resultName(next.result)) +
                                  describe(request.text, request.caption);
                m_answers.pop_front();
            } else {
                m.answer = next.result;
                m.queued = true;
                m_answers.pop_front();
            }
        }
    }
    // The message is recorded after its answer is settled, whether that answer came from the queue
    // or from the default.
    m_messages.push_back(m);
    return m.answer;
}

// ---------------------------------------------------------------- modal forms

void ScriptedDialogHost::queueModal(Script script)
{
    // Queued scripts are consulted before any keyed script, one per modal show.
    m_queued.push_back(std::move(script));
}

void ScriptedDialogHost::scriptForm(const Form* form, Script script)
{
    // Keyed by the form's address; findScript only compares the pointer and never dereferences it.
    m_keyed.push_back(Keyed{form, QString(), std::move(script)});
}

void ScriptedDialogHost::scriptForm(const QString& name, Script script)
{
    // A null form marks a name key, which findScript matches first against object names and then
    // against class names.
    m_keyed.push_back(Keyed{nullptr, name, std::move(script)});
}

void ScriptedDialogHost::clearScripts()
{
    m_queued.clear();
    m_keyed.clear();
}

ScriptedDialogHost::Script ScriptedDialogHost::findScript(const Form& form)
{
    if (!m_queued.empty()) {
        // A queued script is used once, first in, first out, whatever form is showing.
        Script next = std::move(m_queued.front());
        m_queued.pop_front();
        return next;
    }
    // The most particular key wins: the form itself, then its object name, then its class.
    // The last one given for a key is in force.
    const auto pick = [this](auto matches) -> Script {
        // Searches from the back, so of two scripts for the same key the one given later wins.
        for (auto it = m_keyed.rbegin(); it != m_keyed.rend(); ++it) {
            if (matches(*it)) {
                return it->script;
            }
        }
        // An empty Script converts to false, so the caller moves on to the next, less particular
        // kind of key.
        return {};
    };
    if (Script s = pick([&](const Keyed& k) { return k.form == &form; })) {
        return s;
    }
    // A form without an object name goes straight to the class-name lookup.
    if (!form.objectName().isEmpty()) {
        if (Script s =
                pick([&](const Keyed& k) { return !k.form && k.name == form.objectName(); })) {
            return s;
        }
    }
    // Example: a form of class OrderForm named "orders", with scripts for both "OrderForm" and
    // "orders", gets the "orders" one.
    return pick([&](const Keyed& k) { return !k.form && k.name == className(form); });
}

QStringList ScriptedDialogHost::shownForms() const
{
    QStringList names;
    for (const ModalShow& show : m_shows) {
        names << show.className;
    }
    return names;
}

int ScriptedDialogHost::showModal(Form& form)
{
    // A form already on the stack is not shown again. The attempt is recorded as a problem and
    // answered mrCancel without touching the form.
    if (std::find(m_stack.begin(), m_stack.end(), &form) != m_stack.end()) {
        m_problems
            << QStringLiteral("form %1 shown modally while it is showing").arg(className(form));
        return mrCancel;
    }
    Script script = findScript(form);
    // Keeps the record's index, because a nested modal show during the script grows m_shows.
    const std::size_t record = m_shows.size();
    // The result starts as mrNone and is filled in once the form has closed.
    m_shows.push_back(ModalShow{className(form), form.objectName(), mrNone, bool(script)});
    m_stack.push_back(&form);

    // Whatever the script does (a failed check throws), the form ends closed and off the stack.
    const QPointer<Form> guard(&form);
    // Its destructor runs both on return and when the script throws. It hides a form that still
    // exists and shows, pops this form off the stack, and reactivates the form beneath, so nested
    // shows unwind innermost first.
    struct Unwind {
        ScriptedDialogHost* host;
        // Refers to guard, which is declared before unwind and therefore outlives it.
        const QPointer<Form>& form;
        ~Unwind()
        {
            // The QPointer is null when the script deleted the form.
            if (form && form->isVisible()) {
                form->hide();
            }
            host->m_stack.pop_back();
            if (!host->m_stack.empty()) {
                Operator::activate(host->m_stack.back());
            }
        }
    } unwind{this, guard};

    // The form's own show event runs FormShow, as the real modal show does.
    form.show();
    // Activation follows the show, so key-based actions in the script reach this window.
    Operator::activate(&form);

    int result = mrNone;
    // Without a script the form is shown, noted as a problem, and then closed at once below.
    if (script) {
        result = script(form);
    } else {
        m_problems << QStringLiteral("form %1 shown modally without a script").arg(className(form));
    }
    if (guard && form.isVisible()) {
        // A script's result goes through setModalResult, and mrNone goes through close(), as the
        // close box would. Either way, a form still visible afterwards is a problem.
        if (result != mrNone) {
            form.setModalResult(result);
        } else {
            form.close();
        }
        if (form.isVisible()) {
            m_problems
                << QStringLiteral("form %1 refused to close after its script").arg(className(form));
        }
    }
    // A form deleted during the script reports mrCancel. Otherwise the form's own modal result is
    // both recorded and returned.
    const int closed = guard ? form.modalResult() : int(mrCancel);
    m_shows[record].result = closed;
    return closed;
}

// ---------------------------------------------------------------- file choosers

void ScriptedDialogHost::answerOpenFile(const QString& path)
{
    m_openFiles.push_back(path);
}

void ScriptedDialogHost::answerSaveFile(const QString& path)
{
    m_saveFiles.push_back(path);
}

QString ScriptedDialogHost::nextFile(std::deque<QString>& queue, const FileRequest& request,
                                     const char* kind)
{
    // Every chooser request is recorded, whether or not it gets an answer.
    m_fileRequests.push_back(request);
    if (queue.empty()) {
        m_problems << QStringLiteral("unanswered %1 chooser \"%2\"")
                          .arg(QLatin1String(kind), request.title);
        // With no queued path, the chooser returns an empty path and the miss is noted as a
        // problem.
        return {};
    }
    QString path = queue.front();
    queue.pop_front();
    return path;
}

QString ScriptedDialogHost::openFileName(const FileRequest& request)
{
    return nextFile(m_openFiles, request, "open");
}

QString ScriptedDialogHost::saveFileName(const FileRequest& request)
{
    return nextFile(m_saveFiles, request, "save");
}

QStringList ScriptedDialogHost::unmet() const
{
    // Keyed scripts are not listed as unused, since they may apply to any number of shows, or to
    // none.
    QStringList all = m_problems;
    for (const Answer& a : m_answers) {
        all << QStringLiteral("answer %1 never used").arg(resultName(a.result)) +
                   (a.text ? QStringLiteral(" (for \"%1\")").arg(*a.text) : QString());
    }
    if (!m_queued.empty()) {
        all << QStringLiteral("%1 modal script(s) never used").arg(m_queued.size());
    }
    for (const QString& path : m_openFiles) {
        all << QStringLiteral("open file answer \"%1\" never used").arg(path);
    }
    for (const QString& path : m_saveFiles) {
        all << QStringLiteral("save file answer \"%1\" never used").arg(path);
    }
    return all;
}
