/*
 * Sets zh_CN as the default locale on every call, then loads Qt's own qtbase Chinese translations
 * from Qt's translations directory and installs them on the application once.
 */
#include "forms/Language.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

bool UseChineseLanguage()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Installed once: a second call (the tests' start of every form) changes nothing.
    static QTranslator* qtTexts = nullptr;
    if (qtTexts) {
        return true;
    }
    // The application object owns the translator, so it lives as long as the application does.
    // After a failed load it is deleted and qtTexts stays null, so the next call tries again.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}
