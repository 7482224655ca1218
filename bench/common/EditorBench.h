#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <string>
#include <utility>

class Connection;
class QAbstractButton;
class StepTimes;
class ScriptedDialogHost;
struct DocumentKind;

// The document benchmarks' layer side as the operator drives it: the program's forms,
// headless (offscreen platform, the scripted dialog host, no modal loop), over a work
// file, as the form tests drive them.

// Before the application object: the offscreen platform unless one is named, and its
// missing window calls kept quiet.
void UseOffscreenPlatform();

// The forms over a work file for the life of the object: the file is moved into a
// program folder beside it under the settings' file name and the data module starts
// on it (the forms are made at the first one, as start-up makes them); at the end
// the data module lets go of it and it goes back to `work`. Exits when the data module
// does not open it.
class FormsOnFile
{
public:
    FormsOnFile(const QString& work, const QByteArray& key);
    ~FormsOnFile();
    FormsOnFile(const FormsOnFile&) = delete;
    FormsOnFile& operator=(const FormsOnFile&) = delete;

    ScriptedDialogHost& dialogs();

private:
    QString m_work;
    QString m_inFolder;
};

// The list's header dataset as the list shows it when its editor opens for new (today's
// documents), or with the one document `number` current, as the operator picks it for
// 修改.
void ListToday(const DocumentKind& kind);
void ListDocument(const DocumentKind& kind, const QString& number);

// Opens an editor (`open` shows it modally), runs `fill` inside it, then times the
// click of `button` (the handler under test) and checks that the last message is
// `success`. Returns the milliseconds of the click; exits when the handler did not
// answer `success`.
double TimedEditorClick(ScriptedDialogHost& dialogs, const std::function<void()>& open,
                        const std::function<void()>& fill,
                        const std::function<QAbstractButton*()>& button, const QString& success);

// A document entered anew through its editor and committed with 提交单据, then, once
// `changeLines` has done to its lines what the line form would, opened for 修改 and
// saved with 保存单据: each click timed as one step of the layer side. `fillNew` and
// `fillModify` are what the operator does in the editor before each click.
struct EditorRound {
    std::function<void()> openNew;
    std::function<void()> fillNew;
    std::function<QAbstractButton*()> commit;
    std::function<void(Connection&)> changeLines;
    std::function<void()> openModify;
    std::function<void()> fillModify;
    std::function<QAbstractButton*()> save;
};
void TimeCommitAndModify(ScriptedDialogHost& dialogs, const DocumentKind& kind,
                         const QString& number, const EditorRound& round, StepTimes& times,
                         const std::string& commitStep, const std::string& modifyStep);

// The same for an editor whose 提交单据 is BitBtn2 and 保存单据 BitBtn4, as every kind's.
template <class Editor>
void TimeCommitAndModify(ScriptedDialogHost& dialogs, Editor* editor, const QString& number,
                         std::function<void()> fillNew,
                         std::function<void(Connection&)> changeLines,
                         std::function<void()> fillModify, StepTimes& times,
                         const std::string& commitStep, const std::string& modifyStep)
{
    TimeCommitAndModify(dialogs, editor->kind(), number,
                        {.openNew = [editor] { editor->OpenForNew(); },
                         .fillNew = std::move(fillNew),
                         .commit = [editor] { return editor->BitBtn2; },
                         .changeLines = std::move(changeLines),
                         .openModify = [editor] { editor->OpenForModify(); },
                         .fillModify = std::move(fillModify),
                         .save = [editor] { return editor->BitBtn4; }},
                        times, commitStep, modifyStep);
}
