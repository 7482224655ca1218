/*
 * Runs the program's real forms headless for the benchmarks. UseOffscreenPlatform must come before
 * the application object. FormsOnFile moves the work file into a "-forms" program folder beside
 * it, checks that folder's key, and opens the data module on the file. The forms are made at the
 * first instance only; later instances reset DM1's datasets and run DataModuleCreate again, and
 * each destructor moves the file back. TimedEditorClick queues a script on the shared dialog host,
 * opens the editor and times just the button click, which TimeCommitAndModify uses for a commit
 * followed by a modify of one document.
 */
#include "EditorBench.h"

#include "BenchKit.h"

#include "app/AllForms.h"
#include "core/DocumentKinds.h"
#include "core/FormRegistry.h"
#include "core/Unitdm1.h"
#include "core/Unitqoru.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QAbstractButton>

#include <cstdio>
#include <cstdlib>

namespace
{

// Made once per program, as start-up makes them.
struct Forms {
    FormRegistry registry;
    bool created = false;
};

// Shared by every FormsOnFile: once created is true, later instances reuse this registry and the
// forms in it instead of making them again.
Forms& forms()
{
    static auto* f = new Forms; // lives to the end of the program, as the forms do
    return *f;
}

ScriptedDialogHost& host()
{
    // One dialog host for the whole program; the constructor reaches it before the forms are made,
    // and the destructor clears its messages so one run's last message is not checked in the next.
    static auto* h = new ScriptedDialogHost;
    return *h;
}

// The offscreen platform's missing window calls and a machine without a runtime folder
// are facts of the machine; anything else Qt says goes to stderr.
void quietOffscreen(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug and info messages are dropped whatever they say; other types are dropped only when
    // they match one of the three texts.
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("This plugin does not support")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR"))) {
        return;
    }
    std::fprintf(stderr, "Qt message: %s\n", qPrintable(message));
}

} // namespace

void UseOffscreenPlatform()
{
    qInstallMessageHandler(quietOffscreen);
    // Empty counts as unset, so only a platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

FormsOnFile::FormsOnFile(const QString& work, const QByteArray& key) : m_work(work)
{
    const QFileInfo file(work);
    // For example, a work file /tmp/run/work.db gives the folder /tmp/run/work-forms, since
    // completeBaseName drops only the last suffix.
    const QString folder =
        file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("-forms");
    QDir().mkpath(folder);
    const Settings settings = LoadSettings(folder);
    m_inFolder = DatabasePath(settings, folder);
    // Checked before anything moves, so on a mismatch the process exits with the file still at
    // `work`.
    if (settings.DatabasePassword.toUtf8() != key) {
        std::fprintf(stderr, "the program folder %s has another key\n", qPrintable(folder));
        std::exit(1);
    }
    // A file left at the settings' database path would make the rename fail, so it is removed
    // first.
    QFile::remove(m_inFolder);
    if (!QFile::rename(work, m_inFolder)) {
        std::fprintf(stderr, "cannot move %s into %s\n", qPrintable(work), qPrintable(folder));
        std::exit(1);
    }
    setProgramFolderForTests(folder);
    host();
    Forms& f = forms();
    bool open = false;
    if (!f.created) {
        FormFactories factories;
        RegisterAllForms(factories);
        // Fails when creation fails or leaves DM1 null; created is set either way, because a
        // failure exits below.
        open = CreateForms(factories, f.registry) && DM1;
        f.created = true;
    } else {
        // Forms re-target the shared datasets; every run starts from the defaults.
        for (Dataset* d : DM1->datasets()) {
            d->restoreDefaults();
        }
        open = DM1->DataModuleCreate();
    }
    // A data module that starts but leaves ADOC1 closed also counts as a failure.
    if (!open || !DM1->ADOC1.isOpen()) {
        std::fprintf(stderr, "the data module did not open %s\n", qPrintable(m_inFolder));
        std::exit(1);
    }
    Fmain->Edit1->setText(QStringLiteral("系统管理员"));
}

FormsOnFile::~FormsOnFile()
{
    // The datasets close before ADOC1; then anything at `work` is removed so the file can be
    // renamed back there.
    for (Dataset* d : DM1->datasets()) {
        d->close();
    }
    DM1->ADOC1.close();
    host().clearMessages();
    QFile::remove(m_work);
    QFile::rename(m_inFolder, m_work);
}

ScriptedDialogHost& FormsOnFile::dialogs()
{
    return host();
}

void ListToday(const DocumentKind& kind)
{
    (DM1->*kind.headerDataset)
        ->reopenWith(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY dh, id")
                         .arg(kind.headerTable, kind.dateColumn),
                     {DateText(QDate::currentDate())});
}

void ListDocument(const DocumentKind& kind, const QString& number)
{
    (DM1->*kind.headerDataset)
        ->reopenWith(QStringLiteral("SELECT * FROM %1 WHERE dh = ?").arg(kind.headerTable),
                     {number});
}

double TimedEditorClick(ScriptedDialogHost& dialogs, const std::function<void()>& open,
                        const std::function<void()>& fill,
                        const std::function<QAbstractButton*()>& button, const QString& success)
{
    // Stays -1 when the queued script never runs (the editor did not show modally), which the
    // check below treats as failure.
    double ms = -1;
    dialogs.queueModal([&](Form&) {
        fill();
        // The timer starts after fill, so only the click's handler is measured, converted from
        // nanoseconds to milliseconds.
        QElapsedTimer timer;
        timer.start();
        Operator::click(button());
        ms = double(timer.nsecsElapsed()) / 1e6;
        return int(mrNone);
    });
    open();
    if (ms < 0 || dialogs.lastMessage().text != success) {
        std::fprintf(stderr, "the editor answered \"%s\", not \"%s\"\n",
                     qPrintable(dialogs.lastMessage().text), qPrintable(success));
        // Exit code 2 marks a wrong answer from the editor, apart from the code 1 used for setup
        // failures.
        std::exit(2);
    }
    return ms;
}

void TimeCommitAndModify(ScriptedDialogHost& dialogs, const DocumentKind& kind,
                         const QString& number, const EditorRound& round, StepTimes& times,
                         const std::string& commitStep, const std::string& modifyStep)
{
    // The list is set to today's documents before opening for new; after the commit the document
    // `number` is made current and its lines changed through ADOC1 before opening for modify.
    ListToday(kind);
    times.add(StepTimes::Side::Layer, commitStep,
              TimedEditorClick(dialogs, round.openNew, round.fillNew, round.commit,
                               QStringLiteral("该单据提交成功!")));
    ListDocument(kind, number);
    round.changeLines(DM1->ADOC1);
    times.add(StepTimes::Side::Layer, modifyStep,
              TimedEditorClick(dialogs, round.openModify, round.fillModify, round.save,
                               QStringLiteral("该单据修改成功!")));
}
