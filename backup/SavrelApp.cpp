#include "backup/SavrelApp.h"

#include "backup/BackupFile.h"
#include "backup/Tback.h"

#include "forms/Dialogs.h"
#include "forms/Language.h"
#include "shell/ProgramFolder.h"

#include <QtWidgets/QApplication>

int RunSavrel(QApplication& app)
{
    UseChineseLanguage();
    QApplication::setApplicationName(QStringLiteral("Savrel"));
    setApplicationTitle(QStringLiteral("Talvex数据库备份-恢复工具"));
    // A restore stopped part-way is finished or undone before anything reads the folder;
    // what cannot be settled now is told, and tried again by the next start or restore.
    if (const SettleResult settled = TBackupFile::CleanUpLeftovers(ProgramFolder()); !settled) {
        MessageBox(leftoverInTheWayText(settled), applicationTitle(), MsgIcon::Warning);
    }
    Tback back(ProgramFolder());
    QObject::connect(&back, &QDialog::finished, &app, &QCoreApplication::quit);
    back.show();
    return app.exec();
}
