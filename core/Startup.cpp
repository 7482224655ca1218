#include "core/Startup.h"

#include "core/AdminForms.h"
#include "core/FormRegistry.h"
#include "core/Unitdm1.h"
#include "core/Unitdl1.h"
#include "core/Unitgy.h"
#include "core/Unitlxxz1.h"
#include "core/Unitqoru.h"
#include "core/Unitqt.h"

#include "forms/Application.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "forms/Language.h"

#include <QtCore/QTimer>

void RegisterCoreForms(FormFactories& factories)
{
    // Two handsets differ only in their codes: every grid shows a 15-digit serial whole.
    DBGrid::setFieldWidestText(QStringLiteral("ch"), QStringLiteral("000000000000000"));
    RegisterAdminForms(factories);
    factories.add(QStringLiteral("TFmain"), Fmain);
    factories.add(QStringLiteral("TFlxxz1"), Flxxz1);
    factories.add(QStringLiteral("TDM1"), [](FormRegistry& registry) {
        registry.adopt(new TDM1(), DM1);
        return DM1->DataModuleCreate();
    });
    factories.add(QStringLiteral("TFgy"), Fgy);
    factories.add(QStringLiteral("TFdl1"), Fdl1);
}

void NameQuendra()
{
    // No application display name: the window system would append it to every title,
    // and a message box sized for its caption would cut it. The main window carries the
    // program's name as its own caption.
    QApplication::setApplicationName(QStringLiteral("Quendra"));
    setApplicationTitle(ProductName());
}

int RunQuendra(int argc, char** argv, void (*registerForms)(FormFactories&))
{
    Application app(argc, argv);
    UseChineseLanguage();
    NameQuendra();

    FormFactories factories;
    registerForms(factories);
    const QStringList missing = MissingFactories(factories);
    if (!missing.isEmpty()) {
        // Every form exists from start-up on; a program built without one is faulty.
        qCritical("No factory for the forms %s", qPrintable(missing.join(u' ')));
        MessageBox(
            QStringLiteral("程序不完整，缺少窗体：%1").arg(missing.join(QStringLiteral("、"))),
            QStringLiteral("程序错误"), MsgIcon::Error);
        return 1;
    }

    auto splash = std::make_unique<TFqt>();
    splash->show();
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    FormRegistry registry;
    const bool created =
        CreateForms(factories, registry, [&](int position) { splash->setProgress(position); });
    splash->hide();
    splash->repaint();
    splash.reset();
    if (!created || !Fmain) {
        return 1;
    }
    // The main window shows (and logs in) once the message loop runs, so that the
    // login can end the loop.
    QTimer::singleShot(0, Fmain, [] { Fmain->show(); });
    const int code = app.exec();
    registry.clear();
    return code;
}
