#pragma once

// Both programs speak Chinese whatever the machine's language: the default locale
// (dates, day names, numbers) is zh_CN and Qt's own dialogs (print, files, the
// standard buttons) load Qt's Chinese translations. Call once the application object
// exists and before any form is made: a widget keeps the locale it was made with.
// True when Qt's translations were found and loaded.
bool UseChineseLanguage();
