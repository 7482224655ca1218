/*
 * Runs the database backup and restore window, which has a tab for backing the database up into a
 * compressed archive, a tab for restoring an archive into the program folder, and an about tab.
 * Paths come only from the save and open dialogs. The backup button checks the archive's name,
 * settles what a stopped run left beside it, and hands the database to BackupFile1. The restore
 * button does the same checks and also settles a restore's leftovers in the program folder.
 * TabSheet1Show must run before either button, since it sets m_programFolder and FileListBox2,
 * which the settings lookups and the backup read; FormShow makes that happen.
 */
#include "backup/Tback.h"

#include "backup/FileSteps.h"
#include "backup/FloppyDrive.h"
#include "backup/RestoreSettle.h"
#include "backup/VolumeTie.h"

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "shell/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <sys/stat.h>

#include <utility>

namespace
{

// Without following a link.
bool isRegularFile(const QString& path)
{
    // lstat looks at the name itself, so a symbolic link counts as not regular even when it points
    // at a regular file; a failing lstat, as for a missing name, also gives false.
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

const QString kBackupFilter = QStringLiteral("Talvex手机销售管理系统备份文件（*.bck）|*.bck");
const QString kBackupTitle = QStringLiteral("Talvex手机销售管理系统数据备份");
// Largest volume size handed to BackupFile1 when the archive goes to the floppy drive folder; any
// other target gets 0.
constexpr qint32 kFloppySize = 1400000;
// Paths are longer than the 50 characters an edit takes by default.
constexpr int kPathLength = 32767;
const QString kOtherRunText = QStringLiteral("另一个数据库备份或恢复正在进行，请等它完成后再试！");

} // namespace

// The branches are tried in order: a foreign record with a named file is told by that file, then a
// damaged restore record, then a damaged backup record, then a foreign record with no file.
// Anything else, such as Failed, gets the text asking for a writable disk. So Block::Foreign with
// an empty file falls through to the fourth branch, which names the record itself.
QString leftoverInTheWayText(const SettleResult& settled)
{
    const QString path = QDir::toNativeSeparators(settled.path);
    // Whose record it is: a backup's set of volumes, or a restore's.
    const QString run = settled.record == SettleResult::Record::VolumeSet ? QStringLiteral("备份")
                                                                          : QStringLiteral("恢复");
    if (settled.block == SettleResult::Block::Foreign && !settled.file.isEmpty()) {
        // Said as far as it is known: what the file holds may not show whose it is.
        return QStringLiteral("程序无法确认文件“%1”是上次中断的数据库%3写下的，没有改动它，也没有"
                              "按记录文件“%2”改动任何文件。请检查该文件，确认无用后将其删除或移走，"
                              "然后再试。")
            .arg(QDir::toNativeSeparators(settled.file), path, run);
    }
    // A damaged record gets different words depending on whose it is: a restore's warns about the
    // temporary files its steps leave, and a backup's says the earlier volumes stay but the
    // archive cannot be restored from.
    if (settled.block == SettleResult::Block::Damaged &&
        settled.record == SettleResult::Record::Restore) {
        return QStringLiteral("上次中断的数据库恢复留下的记录文件“%1”已损坏，程序无法确认它所记下的"
                              "每一步，没有按它改动任何文件（包括该文件夹中名称含“.savrel-new-”或"
                              "“.savrel-old-”的文件）。请先将该文件夹中的文件复制到别处保存，确认"
                              "要保留的文件后删除该记录文件，然后再试。")
            .arg(path);
    }
    if (settled.block == SettleResult::Block::Damaged) {
        return QStringLiteral("上次中断的数据库备份留下的记录文件“%1”已损坏，程序无法确认它所记下的"
                              "每一步，没有按它改动任何文件，之前的备份仍完整地留在原处（包括该"
                              "文件夹中以“.savrel-part”或“.savrel-prev”结尾的文件），但这份备份"
                              "现在不能直接用来恢复。请不要删除或改动该记录文件和这些文件，以免"
                              "恢复出两次备份混合的数据；请另选一个备份文件名重新备份，需要恢复时"
                              "请改用其他备份文件。")
            .arg(path);
    }
    if (settled.block == SettleResult::Block::Foreign) {
        return QStringLiteral("文件“%1”不是本程序留下的%2记录，或其内容无法识别，程序没有按它改动"
                              "任何文件。请检查该文件，确认无用后将其删除或移走，然后再试。")
            .arg(path, run);
    }
    return QStringLiteral("上次中断的数据库%2未能处理完毕，其记录文件“%1”仍在。请确认该文件所在"
                          "的磁盘可以写入，然后再试。")
        .arg(path, run);
}

// Used when a name that a volume tie file needs holds a file this program did not write;
// BitBtn1Click shows only the first such name.
QString tieInTheWayText(const QString& path)
{
    return QStringLiteral("文件“%1”占用了备份卷标记文件的名称，但不是本程序写下的，程序没有改动"
                          "它。请检查该文件，确认无用后将其删除或移走，然后再试。")
        .arg(QDir::toNativeSeparators(path));
}

// Adds the cause after the fixed failure line, with write protection told in preference to a file
// in the way; with neither, only the fixed line is shown.
QString backupFailedText(const TBackupFile& component)
{
    QString text = QStringLiteral("数据库备份失败！");
    if (component.WriteProtected()) {
        text += QStringLiteral("磁盘处于写保护状态，请取消写保护后再试。");
    } else if (!component.InTheWay().isEmpty()) {
        text +=
            QStringLiteral("文件“%1”占用了备份要写入的文件名，程序没有改动它。它可能是上次中断的"
                           "备份留下的，请将它移到别处保存，然后再试。")
                .arg(QDir::toNativeSeparators(component.InTheWay()));
    }
    return text;
}

// The backup flag chooses between the "not backed up" and "not restored" wording. ByOtherRun
// shares the text told() shows for a run blocked by another, and None yields an empty string.
QString databaseRefusedText(DatabaseHold::Refusal refusal, const QString& database, bool backup)
{
    const QString file = QDir::toNativeSeparators(database);
    const QString nothing = backup ? QStringLiteral("没有备份") : QStringLiteral("没有恢复");
    switch (refusal) {
    case DatabaseHold::Refusal::ByProgram:
        return QStringLiteral("《Talvex手机销售管理系统》主程序正在使用数据库文件“%1”，%2。请先退出"
                              "主程序，然后再试！")
            .arg(file, nothing);
    case DatabaseHold::Refusal::ByOtherProgram:
        return QStringLiteral("另一个程序正在读写数据库文件“%1”，%2。请先关闭使用该文件的程序，"
                              "然后再试！")
            .arg(file, nothing);
    case DatabaseHold::Refusal::NotOpened:
        return QStringLiteral("数据库文件“%1”无法按本系统的设置打开并写入（文件不可写入、设置中的"
                              "数据库密码与它不符，或它不是本系统的数据库文件），%2：备份只收存"
                              "数据库引擎打开的完整数据库。请检查该文件和设置，然后再试！")
            .arg(file, nothing);
    case DatabaseHold::Refusal::ByOtherRun:
        return kOtherRunText;
    case DatabaseHold::Refusal::None:
        break;
    }
    return QString();
}

QString notARegularFileText(const QString& path)
{
    return QStringLiteral("“%1”不是普通文件，不能用作备份文件，请另选文件名！")
        .arg(QDir::toNativeSeparators(path));
}

// Disables the window's controls for the length of a backup or restore.
class Tback::BusyScope
{
public:
    // The window is disabled on construction and enabled again in the destructor, so any return or
    // exception that leaves the scope re-enables it; copying is deleted so that the reset runs
    // once.
    explicit BusyScope(Tback& window) : m_window(window) { m_window.setBusy(true); }
    ~BusyScope() { m_window.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Tback& m_window;
};

// m_folder keeps the program folder as given; TabSheet1Show makes its absolute form with a
// trailing slash.
Tback::Tback(const QString& programFolder, QWidget* parent) : Form(parent), m_folder(programFolder)
{
    setup();
}

Tback::~Tback() = default;

// Builds the widgets, layouts and connections once. The BackupFile1 values set here are only
// defaults: BitBtn1Click sets the size, removable-disk, mode and compression values again, and
// BitBtn4Click sets the restore mode and removable-disk flag again, before each run.
void Tback::setup()
{
    setObjectName(QStringLiteral("back"));
    setWindowTitle(QStringLiteral("Talvex数据备份/恢复工具"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    // Clicking a tab takes the focus, so that a page change never moves it into a path
    // field (whose entering opens a dialog).
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    TabSheet1 = new QWidget;
    Label1 = new QLabel(QStringLiteral("数据备份到"), TabSheet1);
    Edit1 = new Edit(TabSheet1);
    SpeedButton2 = new SpeedButton(QStringLiteral("创建..."), TabSheet1);
    BitBtn1 = new BitBtn(QStringLiteral("备份"), TabSheet1);
    // FileListBox2 is the list of files to back up; it holds the database path once TabSheet1Show
    // has run.
    FileListBox2.clear();

    TabSheet2 = new QWidget;
    Label2 = new QLabel(QStringLiteral("恢复文件"), TabSheet2);
    Edit2 = new Edit(TabSheet2);
    SpeedButton1 = new SpeedButton(QStringLiteral("打开..."), TabSheet2);
    BitBtn4 = new BitBtn(QStringLiteral("恢复"), TabSheet2);

    TabSheet3 = new QWidget;
    auto* about = new QLabel(QStringLiteral("Talvex数据库备份-恢复工具\n\n版本 %1\n\n"
                                            "把数据库文件备份为压缩的备份文件，或从备份文件恢复。")
                                 .arg(BackupFile1.Version()),
                             TabSheet3);
    about->setAlignment(Qt::AlignCenter);

    BitBtn2 = new BitBtn(QStringLiteral("退出"), this);
    Label3 = new QLabel(QStringLiteral("强烈提醒："), this);
    Label4 = new QLabel(
        QStringLiteral("使用本工具之前，必须关闭《Talvex手机销售管理系统》主程序！"), this);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label3->setStyleSheet(QStringLiteral("color: red"));

    // Every key typed into a path field is dropped: paths come from the dialogs only.
    for (Edit* path : {Edit1, Edit2}) {
        path->setMaxLength(kPathLength);
        path->setReadOnly(true);
        path->setMinimumWidth(300);
    }

    SaveDialog1.title = QStringLiteral("备份数据库文件");
    SaveDialog1.filter = kBackupFilter;
    SaveDialog1.defaultSuffix = QStringLiteral("bck");
    OpenDialog1.title = QStringLiteral("恢复数据库文件");
    OpenDialog1.filter = kBackupFilter;

    BackupFile1.setBackupMode(TBackupMode::bmAll);
    BackupFile1.setCompressionLevel(TCompressionLevel::clFastest);
    BackupFile1.setRestoreMode(TRestoreMode::rmAll);
    BackupFile1.setMaxSize(0);
    BackupFile1.setSetArchiveFlag(false);
    BackupFile1.setRestoreFullPath(false);
    BackupFile1.setSaveFileID(false);

    // Lays out one path page: the label sits above the path field, the dialog button beside it,
    // and the run button under the dialog button. A stretching row below them and a wide field
    // column take the extra space.
    const auto pathRow = [](QWidget* page, QLabel* label, Edit* edit, SpeedButton* choose,
                            BitBtn* run) {
        auto* grid = new QGridLayout(page);
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 1, 0);
        grid->addWidget(choose, 1, 1);
        grid->addWidget(run, 2, 1);
        grid->setRowStretch(3, 1);
        grid->setColumnStretch(0, 1);
    };
    pathRow(TabSheet1, Label1, Edit1, SpeedButton2, BitBtn1);
    pathRow(TabSheet2, Label2, Edit2, SpeedButton1, BitBtn4);
    auto* aboutLayout = new QVBoxLayout(TabSheet3);
    aboutLayout->addWidget(about);

    PageControl1->addTab(TabSheet1, QStringLiteral("数据备份"));
    PageControl1->addTab(TabSheet2, QStringLiteral("数据恢复"));
    PageControl1->addTab(TabSheet3, QStringLiteral("关于本工具"));

    auto* bottom = new QHBoxLayout;
    auto* warning = new QVBoxLayout;
    warning->addWidget(Label3);
    warning->addWidget(Label4);
    bottom->addLayout(warning, 1);
    bottom->addWidget(BitBtn2, 0, Qt::AlignBottom);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(bottom);
    // A single border: the window keeps the size its contents ask for.
    main->setSizeConstraint(QLayout::SetFixedSize);
    setCancelButton(BitBtn2);

    // The filter sees the fields' focus-in events, so that Edit1Enter and Edit2Enter can tell a
    // focus set by code from one set by the user.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // Showing the backup or restore page clears its path field; the about page (index 2) triggers
    // nothing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            TabSheet1Show();
        } else if (index == 1) {
            TabSheet2Show();
        }
    });
    connect(Edit1, &Edit::entered, this, &Tback::Edit1Enter);
    connect(Edit2, &Edit::entered, this, &Tback::Edit2Enter);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &Tback::SpeedButton2Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &Tback::SpeedButton1Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &Tback::BitBtn1Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &Tback::BitBtn4Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &Tback::BitBtn2Click);
}

// Switching to page 0 emits currentChanged, which already runs TabSheet1Show, so the direct call
// happens only when page 0 is already current; either way it runs once. Focus then goes to the tab
// bar rather than a path field, whose entering would open a dialog.
void Tback::FormShow()
{
    if (PageControl1->currentIndex() != 0) {
        PageControl1->setCurrentIndex(0); // runs TabSheet1Show
    } else {
        TabSheet1Show();
    }
    PageControl1->tabBar()->setFocus();
}

// Refuses to close the window while a BusyScope has m_busy set.
bool Tback::FormCloseQuery()
{
    return !m_busy;
}

bool Tback::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::FocusIn) {
        // setFocus() without a reason gives Qt::OtherFocusReason, so a focus set by code is marked
        // and the next Enter handler skips its prompt. A click or tab key sets the mark back to
        // false.
        m_focusFromCode = static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason;
    }
    // The event is passed on either way, so the field still takes the focus.
    return Form::eventFilter(watched, event);
}

// Makes m_programFolder absolute with a trailing slash, then takes the database path from the
// settings there, trimmed of surrounding spaces, as the only file to back up. Clearing Edit1 means
// a path picked before a page change must be picked again.
void Tback::TabSheet1Show()
{
    Edit1->clear();
    m_programFolder = QDir(m_folder).absolutePath() + u'/';
    FileListBox2.clear();
    FileListBox2.append(databasePath().trimmed());
}

void Tback::TabSheet2Show()
{
    // Only Edit2 is emptied, and FileListBox1 keeps the last opened file. Because BitBtn4Click
    // checks Edit2 first, that old name is never restored without being chosen again.
    Edit2->clear();
}

// Reads the settings anew from m_programFolder on each call, so a changed floppy drive folder
// takes effect on the next click.
bool Tback::onFloppyDisk(const QString& path) const
{
    return floppydrive::onFloppyDisk(path, LoadSettings(m_programFolder).FloppyDriveFolder);
}

QString Tback::databasePath() const
{
    return QDir::cleanPath(DatabasePath(LoadSettings(m_programFolder), m_programFolder));
}

void Tback::Edit1Enter()
{
    // std::exchange reads and clears the mark in one step, so only the first entry after a
    // code-set focus is skipped; a user's entry shows a hint and opens the dialog, since typing is
    // dropped.
    if (std::exchange(m_focusFromCode, false)) {
        return;
    }
    MessageBox(QStringLiteral("请“创建”数据备份路径！"), QStringLiteral("备份提示"),
               MsgIcon::Information);
    SpeedButton2Click();
}

void Tback::Edit2Enter()
{
    if (std::exchange(m_focusFromCode, false)) {
        return;
    }
    MessageBox(QStringLiteral("请“打开”数据备份文件！"), QStringLiteral("恢复提示"),
               MsgIcon::Information);
    SpeedButton1Click();
}

void Tback::SpeedButton2Click()
{
    QString chosen = ChooseSaveFile(SaveDialog1);
    if (chosen.isEmpty()) {
        return;
    }
    // A name without a suffix gets the default one, so "D:/bak/store" becomes "D:/bak/store.bck";
    // a name with any suffix is kept as chosen.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        chosen += u'.' + SaveDialog1.defaultSuffix;
    }
    Edit1->setText(chosen);
}

void Tback::SpeedButton1Click()
{
    const QString chosen = ChooseOpenFile(OpenDialog1);
    if (chosen.isEmpty()) {
        return;
    }
    Edit2->setText(chosen);
    // The restore reads this absolute path, not the field's text.
    FileListBox1 = QFileInfo(chosen).absoluteFilePath();
}

// Sets the volume options for a floppy or other target, refuses an unusable name or a tie name in
// the way, then backs up the database under a BusyScope.
void Tback::BitBtn1Click()
{
    const QString path = Edit1->text();
    if (path.isEmpty()) {
        MessageBox(QStringLiteral("请“创建”数据备份路径！"), QStringLiteral("备份提示"),
                   MsgIcon::Information);
        SpeedButton2Click();
        return;
    }
    const bool floppy = onFloppyDisk(path);
    if (floppy) {
        MessageBox(QStringLiteral("驱动器 A 是软盘驱动器 - 请插入一张空的软盘！"),
                   QStringLiteral("信息提示"), MsgIcon::Information);
        BackupFile1.setMaxSize(kFloppySize);
        BackupFile1.setRemovableDisks(true);
        BackupFile1.setDriveFolder(LoadSettings(m_programFolder).FloppyDriveFolder);
    } else {
        BackupFile1.setMaxSize(0);
        BackupFile1.setRemovableDisks(false);
    }
    BackupFile1.setBackupTitle(kBackupTitle);
    BackupFile1.setBackupMode(TBackupMode::bmAll);
    BackupFile1.setCompressionLevel(TCompressionLevel::clFastest);
    BackupFile1.setSaveFileID(false);

    // What stands in the way of the archive's name is told in words, before the component
    // reports it.
    if (!archiveNameUsable(path, QStringLiteral("备份错误"))) {
        return;
    }
    if (const QStringList ties = volumetie::tiesInTheWay(path, floppy); !ties.isEmpty()) {
        MessageBox(tieInTheWayText(ties.first()), QStringLiteral("备份错误"), MsgIcon::Error);
        return;
    }
    // An archive without the database is no backup.
    bool stored = false;
    bool refused = false;
    // When the database named in the settings is not a file, BackupFiles is not called at all:
    // stored stays false and the failure message follows.
    if (QFileInfo(FileListBox2.value(0)).isFile()) {
        BusyScope running(*this);
        nameDatabase();
        try {
            // Both must hold, so a call that reports success but processed no file still counts as
            // failed.
            stored =
                BackupFile1.BackupFiles(FileListBox2, path) && BackupFile1.ProcessedCount() > 0;
            // told() shows its own message for a run blocked by another or a refused database, and
            // refused then skips the generic failure text below.
            refused = !told(true);
        } catch (const EBackupError& error) {
            // The message is shown while the window is still disabled; the return then leaves the
            // BusyScope, which enables it again.
            showRaisedError(error);
            return;
        }
    }
    if (refused) {
        return;
    }
    if (!stored) {
        MessageBox(backupFailedText(BackupFile1), QStringLiteral("备份错误"), MsgIcon::Error);
        return;
    }
    ShowMessage(QStringLiteral("数据库备份成功！压缩率为：") +
                QString::number(BackupFile1.CompressionPercent()) + QStringLiteral(" %"));
    // The window closes only after success; every failure path leaves it open for another try.
    close();
}

// Restores the opened archive into the program folder after the archive's name and both kinds of
// leftover records are checked.
void Tback::BitBtn4Click()
{
    if (Edit2->text().isEmpty()) {
        MessageBox(QStringLiteral("请“打开”数据备份文件！"), QStringLiteral("恢复提示"),
                   MsgIcon::Information);
        SpeedButton1Click();
        return;
    }
    BackupFile1.setRestoreMode(TRestoreMode::rmAll);
    // Volumes on floppies: each disk is let go while the next is asked for.
    BackupFile1.setRemovableDisks(onFloppyDisk(FileListBox1));
    // A record in the way refuses the restore in words, before the component reports it:
    // the archive's own set of volumes, and a restore's record in the program folder.
    if (!archiveNameUsable(FileListBox1, QStringLiteral("恢复错误"))) {
        return;
    }
    // A restore's record left in the program folder, the folder the restore writes into, is
    // settled before anything is written there; a record that stays refuses the restore with its
    // message.
    if (const SettleResult settled = restoresettle::settleLeftovers(m_programFolder); !settled) {
        MessageBox(leftoverInTheWayText(settled), QStringLiteral("恢复错误"), MsgIcon::Error);
        return;
    }
    bool restored = false;
    {
        BusyScope running(*this);
        nameDatabase();
        try {
            restored = BackupFile1.RestoreArchive(FileListBox1, m_programFolder);
        } catch (const EBackupError& error) {
            showRaisedError(error);
            return;
        }
    }
    // Unlike in the backup, told() runs after the BusyScope ends, so its message is shown with the
    // window enabled again; a refusal shows only that message.
    if (!told(false)) {
        return;
    }
    if (!restored) {
        QString text = QStringLiteral("数据库恢复失败！");
        // InTheWay names a stopped backup's leftover beside the archive, whose volumes may then
        // come from two backups, so no file was restored.
        if (!BackupFile1.InTheWay().isEmpty()) {
            text += QStringLiteral("备份文件旁的“%1”是一次中断的备份留下的，这份备份的各卷可能来自"
                                   "两次备份，程序没有恢复任何文件。请不要删除或移走它后再用这份"
                                   "备份恢复，请改用其他备份文件恢复。")
                        .arg(QDir::toNativeSeparators(BackupFile1.InTheWay()));
        }
        MessageBox(text, QStringLiteral("恢复错误"), MsgIcon::Error);
        return;
    }
    ShowMessage(QStringLiteral("数据库恢复成功！共") +
                QString::number(BackupFile1.ProcessedCount()) + QStringLiteral("个文件") +
                QString::number(BackupFile1.FileCount()) + QStringLiteral("个被释放！"));
    close();
}

// Both buttons call this before any run. A name that exists but is not a regular file, such as a
// directory or a link, is refused first. Then a stopped backup's record beside the archive is
// settled, and any record it leaves refuses the run. It returns false after showing exactly one
// message.
bool Tback::archiveNameUsable(const QString& archive, const QString& caption)
{
    if (filesteps::present(archive) && !isRegularFile(archive)) {
        MessageBox(notARegularFileText(archive), caption, MsgIcon::Error);
        return false;
    }
    if (const SettleResult settled = TBackupFile::SettleArchive(archive); !settled) {
        MessageBox(leftoverInTheWayText(settled), caption, MsgIcon::Error);
        return false;
    }
    return true;
}

// Called inside each BusyScope just before the run, so the path and password come from the
// settings as they are at that moment; the password is passed as UTF-8 bytes.
void Tback::nameDatabase()
{
    BackupFile1.setDatabase(databasePath(),
                            LoadSettings(m_programFolder).DatabasePassword.toUtf8());
}

// True when the finished call met no refusal. A block by another run is told before a database
// refusal, so at most one message is shown.
bool Tback::told(bool backup)
{
    const QString caption = backup ? QStringLiteral("备份提示") : QStringLiteral("恢复提示");
    if (BackupFile1.BlockedByOtherRun()) {
        MessageBox(kOtherRunText, caption, MsgIcon::Warning);
        return false;
    }
    if (const DatabaseHold::Refusal refusal = BackupFile1.DatabaseRefused();
        refusal != DatabaseHold::Refusal::None) {
        MessageBox(databaseRefusedText(refusal, BackupFile1.Database(), backup), caption,
                   MsgIcon::Warning);
        return false;
    }
    return true;
}

void Tback::BitBtn2Click()
{
    close();
}

// Disabling the tab widget disables every control on its pages, and the exit button goes off with
// it; m_busy makes FormCloseQuery refuse other close requests.
void Tback::setBusy(bool on)
{
    m_busy = on;
    PageControl1->setEnabled(!on);
    BitBtn2->setEnabled(!on);
}

// Shows the error's own text under the application title; both callers return right after it.
void Tback::showRaisedError(const EBackupError& error)
{
    MessageBox(error.text(), applicationTitle(), MsgIcon::Error);
}
