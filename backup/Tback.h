#pragma once

#include "backup/BackupFile.h"

#include "forms/Form.h"

#include <QtWidgets/QAbstractButton>

#include <QtCore/QString>
#include <QtCore/QStringList>

class BitBtn;
class Edit;
class QLabel;
class QTabWidget;
class QWidget;
class SpeedButton;

// What the operator is told of a record that stands in the way of settling a folder:
// which file it is and what to do about it.
QString leftoverInTheWayText(const SettleResult& settled);
// What the operator is told of a file under a tie's name (see volumetie) that is not a tie.
QString tieInTheWayText(const QString& path);
// What the operator is told of a backup that failed, with why where the component knows it.
QString backupFailedText(const TBackupFile& component);
// What the operator is told of a backup (`backup`) or restore refused for the database file
// `database` (see TBackupFile::setDatabase).
QString databaseRefusedText(DatabaseHold::Refusal refusal, const QString& database, bool backup);
// What the operator is told of an archive name that is not a regular file.
QString notARegularFileText(const QString& path);

// The window of the backup tool: backs the database file of the program folder up into
// an archive the operator names, and restores it from one. While either runs, its
// controls are disabled and it cannot be closed. A successful run closes it.
class Tback final : public Form
{
    Q_OBJECT
public:
    // `programFolder` holds the database file and receives what a restore writes.
    explicit Tback(const QString& programFolder, QWidget* parent = nullptr);
    ~Tback() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // 数据备份
    QWidget* TabSheet2 = nullptr; // 数据恢复
    QWidget* TabSheet3 = nullptr; // 关于本工具
    QLabel* Label1 = nullptr;
    Edit* Edit1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;
    BitBtn* BitBtn1 = nullptr;
    QLabel* Label2 = nullptr;
    Edit* Edit2 = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    BitBtn* BitBtn4 = nullptr;
    BitBtn* BitBtn2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    // The hidden file lists: what a backup stores, and the archive a restore reads.
    QStringList FileListBox2;
    QString FileListBox1;
    TBackupFile BackupFile1;
    FileRequest SaveDialog1;
    FileRequest OpenDialog1;

    // The program folder, taken when the backup tab is shown.
    const QString& programFolder() const { return m_programFolder; }
    // Whether a backup or restore is running.
    bool busy() const { return m_busy; }

    void TabSheet1Show();
    void TabSheet2Show();
    void Edit1Enter();
    void Edit2Enter();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class BusyScope;
    void setup();
    void setBusy(bool on);
    QString databasePath() const;
    // The component told of the database, from the settings.
    void nameDatabase();
    // False, with the operator told in words, when the last run was refused for the
    // database or for another run.
    bool told(bool backup);
    // Whether the archive `path` goes onto floppies: on a floppy disk, or in the folder of the
    // floppy drive that the settings name.
    bool onFloppyDisk(const QString& path) const;
    // False, with the operator told in words under `caption`, when the archive's name is not
    // a regular file or a record of its volumes stands in the way.
    bool archiveNameUsable(const QString& archive, const QString& caption);
    // An error the component raises to its caller, in the program's standard error box.
    void showRaisedError(const EBackupError& error);

    QString m_folder; // as given to the window
    QString m_programFolder;
    bool m_busy = false;
    // A page change moves the focus into a path field from code; only the operator's
    // entering (a click, Tab) asks for a path.
    bool m_focusFromCode = false;
};
