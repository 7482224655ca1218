/*
 * Builds the main window: a cream bar of drop-down command menus, a drawn banner, a blue column of
 * navigation buttons, overlapping module panels and a status bar showing the user, the clock and a
 * greeting. Menu actions, navigation buttons, panel buttons and panels are all built from the
 * command catalogue and recorded by name in m_controls. Every command runs through runCommand,
 * which looks up its route, checks the operator's right and then opens a form, starts a tool or
 * closes the window. The first showing picks the start panel, runs the login form and records the
 * operator. Closing asks for confirmation and offers a backup before the program ends.
 */
#include "core/Unitqoru.h"

#include "core/CommandRoutes.h"
#include "core/CurrentOperator.h"
#include "core/FormRegistry.h"
#include "core/OperatorFields.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/RightsCatalogue.h"
#include "core/Unitdl1.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"
#include "shell/ShellHost.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TFmain* Fmain = nullptr;
namespace
{

// The status panel's width measurement and the timer share this pattern, so the panel is sized for
// the same kind of text the timer writes.
const QString ClockFormat = QStringLiteral("yyyy年MM月dd日 dddd HH时mm分ss秒");

const QColor Cream(255, 251, 240);

QPixmap bannerPicture(int width, int height)
{
    // No transparent fill is needed, because the gradient below paints every pixel before the name
    // is drawn on top.
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width, 0);
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(1, QColor(60, 130, 200));
    p.fillRect(picture.rect(), sky);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(20, 0, width - 40, height), Qt::AlignVCenter | Qt::AlignLeft, ProductName());
    return picture;
}

// A module panel: its title and the labels of its commands drawn as tiles, with a
// flat button without caption lying over each label.
class ModulePanel final : public QWidget
{
public:
    // addLabel and addArrow only store their geometry. paintEvent draws it, and the buttons laid
    // over the labels take the clicks.
    ModulePanel(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}
    void addLabel(const QRect& area, const QString& label) { m_labels.push_back({area, label}); }
    void addArrow(const QRect& from, const QRect& to) { m_arrows.push_back({from, to}); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient back(0, 0, 0, height());
        back.setColorAt(0, QColor(236, 244, 255));
        back.setColorAt(1, QColor(205, 224, 250));
        p.fillRect(rect(), back);
        QFont font = p.font();
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 60, 120));
        p.drawText(QRect(0, 10, width(), 36), Qt::AlignCenter, m_title);
        font.setPixelSize(14);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QPen(QColor(70, 120, 190), 2));
        // Arrows are drawn before the tiles so the tiles cover their ends. Each arrow runs at the
        // centre height of its tiles, from 2 px right of the source tile to 2 px left of the
        // target tile, and has a two-stroke head at the target.
        for (const auto& [from, to] : m_arrows) {
            const QPointF a(from.right() + 2, from.center().y());
            const QPointF b(to.left() - 2, to.center().y());
            p.drawLine(a, b);
            p.drawLine(b, b + QPointF(-6, -4));
            p.drawLine(b, b + QPointF(-6, 4));
        }
        for (const auto& [area, label] : m_labels) {
            p.setPen(QPen(QColor(70, 120, 190), 1.5));
            p.setBrush(QColor(255, 255, 255, 210));
            // The tile is inset by one pixel so its 1.5 px outline stays inside the area the
            // overlying button covers.
            p.drawRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
            p.setPen(QColor(20, 50, 100));
            p.drawText(area, Qt::AlignCenter, label);
        }
    }

private:
    QString m_title;
    std::vector<std::pair<QRect, QString>> m_labels;
    std::vector<std::pair<QRect, QRect>> m_arrows;
};

// Where each panel's buttons lie, in the order of the panel's list.
std::vector<QRect> panelLayout(const QString& panel, int count)
{
    // Every area is 130 by 38. columns(left) puts the first left items at x 80, stepping down by
    // 56 from y 70, and puts the rest at x 290 starting again from the top. For example, count 5
    // with left 3 gives (80,70), (80,126), (80,182), (290,70) and (290,126).
    std::vector<QRect> areas;
    const int w = 130;
    const int h = 38;
    auto columns = [&](int left) {
        for (int i = 0; i < count; ++i) {
            const bool right = i >= left;
            const int row = right ? i - left : i;
            areas.emplace_back(right ? 290 : 80, 70 + row * 56, w, h);
        }
    };
    if (panel == QLatin1String("jbgl")) {
        columns(3);
    } else if (panel == QLatin1String("ckgl")) {
        columns(3);
    } else if (panel == QLatin1String("xtgl")) {
        // Five items on the left and the rest on the right, with rows 60 apart from y 60. The
        // sixth item (i 5) therefore sits at (290,60).
        for (int i = 0; i < count; ++i) {
            const bool right = i >= 5;
            const int row = right ? i - 5 : i;
            areas.emplace_back(right ? 290 : 80, 60 + row * 60, w, h);
        }
    } else if (panel == QLatin1String("zwgl")) {
        // A diagonal staircase in which each item sits 80 px right of and 60 px below the one
        // before it. The third item (i 2) is at (110,180).
        for (int i = 0; i < count; ++i) {
            areas.emplace_back(30 + i * 80, 60 + i * 60, w, h);
        }
    } else {
        // Four steps joined by arrows, the fifth beside the last step, four shortcuts below.
        const bool below = panel == QLatin1String("cggl");
        // The four steps are 108 wide at y 140, with x at 10, 133, 256 and 379. The fifth item
        // shares the fourth's x, at y 200 for cggl and y 80 for any other panel. Items from the
        // sixth on run along y 300 starting at x 10.
        for (int i = 0; i < 4 && i < count; ++i) {
            areas.emplace_back(10 + i * 123, 140, 108, h);
        }
        if (count > 4) {
            areas.emplace_back(10 + 3 * 123, below ? 200 : 80, 108, h);
        }
        for (int i = 5; i < count; ++i) {
            areas.emplace_back(10 + (i - 5) * 123, 300, 108, h);
        }
    }
    // Every branch yields exactly count areas. buildPanels reads areas[i] for each button, and for
    // cggl and xsgl it also reads areas 0 to 3, so those two panels need at least four buttons.
    return areas;
}

} // namespace

QString ProductName()
{
    return QStringLiteral("Talvex手机进销存软件");
}

void StartBackupTool()
{
    // The main program ends whatever the start reports, so the file is free.
    StartProgram(QStringLiteral("Savrel"));
    EndProgram();
    if (Fmain) {
        Fmain->close();
    }
}

TFmain::TFmain(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fmain"));
    setWindowTitle(ProductName());
    // The program's other forms stand centred on this one; it stands centred on the screen.
    setMainForm(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(608, 503);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ControlBar1 = new QWidget(this);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    ControlBar1->setAutoFillBackground(true);
    QPalette cream = ControlBar1->palette();
    cream.setColor(QPalette::Window, Cream);
    ControlBar1->setPalette(cream);
    // ControlBar1 must exist first, because buildToolBars lays both tool bars into it.
    buildToolBars();
    layout->addWidget(ControlBar1);

    Pbt = new QLabel(this);
    Pbt->setObjectName(QStringLiteral("Pbt"));
    Pbt->setFixedHeight(73);
    // The banner is drawn once at 608 by 73, the window's fixed width and the label's fixed
    // height, so the scaled contents are not stretched.
    Pbt->setPixmap(bannerPicture(608, 73));
    Pbt->setScaledContents(true);
    layout->addWidget(Pbt);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    Pdht = new QWidget(this);
    Pdht->setObjectName(QStringLiteral("Pdht"));
    Pdht->setFixedWidth(116);
    buildNavigation(Pdht);
    middle->addWidget(Pdht);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Each panel is placed at 0,0 inside content without a layout, so all panels overlap and
    // showPanel keeps at most one of them visible.
    buildPanels(content);
    middle->addWidget(content, 1);
    layout->addLayout(middle, 1);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setAutoFillBackground(true);
    status->setPalette(cream);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 1, 2, 1);
    const int widths[3] = {130, 280, 80};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setFixedWidth(widths[i]);
    }
    // The clock's panel holds its longest text whole, in whatever font the display has.
    const QString longestClock =
        QStringLiteral("现在时刻：") +
        QLocale(QLocale::Chinese, QLocale::China)
            .toString(QDateTime(QDate(2026, 12, 30), QTime(23, 58, 58)), ClockFormat);
    StatusPanels[1]->setFixedWidth(
        std::max(widths[1], StatusPanels[1]->fontMetrics().horizontalAdvance(longestClock) +
                                2 * StatusPanels[1]->frameWidth() + 12));
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        statusLayout->addWidget(StatusPanels[i]);
    }
    StatusPanels[2]->setText(QStringLiteral("欢迎使用"));
    statusLayout->addStretch();
    layout->addWidget(status);

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    SetOperatorEdit(Edit1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Hidden: it only carries the operator's name, which FirstShowing writes and then copies into
    // the first status panel.
    Edit1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks come every 10 ms, but Timer1Timer writes only when the text has changed. With a clock
    // in whole seconds, most ticks change nothing.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFmain::Timer1Timer);
    Timer1->start();
}

void TFmain::buildToolBars()
{
    auto* bar = new QHBoxLayout(ControlBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    ToolBar1 = new QToolBar(ControlBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2 = new QToolBar(ControlBar1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    for (const CommandMenu& menu : CommandMenus()) {
        // toolBar 1 selects ToolBar1, and any other value selects ToolBar2.
        QToolBar* toolBar = menu.toolBar == 1 ? ToolBar1 : ToolBar2;
        auto* button = new QToolButton(toolBar);
        button->setObjectName(menu.toolButton);
        button->setText(menu.caption);
        button->setCursor(Qt::PointingHandCursor);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* popup = new QMenu(button);
        popup->setObjectName(menu.popup);
        for (const CommandRoute& route : menu.items) {
            if (route.kind == CommandKind::Separator) {
                // A separator gets no action, no connection and no entry in m_controls.
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(route.caption);
            action->setObjectName(route.control);
            // The name is captured by value, so the lambda does not depend on how long the
            // catalogue entry lives.
            const QString control = route.control;
            connect(action, &QAction::triggered, this, [this, control] { runCommand(control); });
            // m_controls keeps one object per name, the last one stored. Menus are built first,
            // then navigation, then panels, so a panel button sharing a name with a menu action
            // replaces it in the map, although both still run the same command.
            m_controls[route.control] = action;
        }
        button->setMenu(popup);
        toolBar->addWidget(button);
        m_controls[menu.toolButton] = button;
    }
    bar->addWidget(ToolBar1);
    bar->addWidget(ToolBar2);
    bar->addStretch();
}

void TFmain::buildNavigation(QWidget* column)
{
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    palette.setColor(QPalette::Window, QColor(30, 80, 150));
    column->setPalette(palette);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(6, 12, 6, 12);
    layout->setSpacing(10);
    for (const CommandPanel& panelRoute : CommandPanels()) {
        auto* button = new SpeedButton(panelRoute.navigationLabel, column);
        button->setObjectName(panelRoute.navigationButton);
        button->setToolTip(panelRoute.navigationHint);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoRaise(true);
        button->setMinimumSize(104, 44);
        // White on the column's blue; hovered and pressed the button darkens or lightens
        // the blue instead of turning to the style's light panel, so the label stays.
        button->setStyleSheet(QStringLiteral(
            "QToolButton { color: white; font-size: 15px; font-weight: bold;"
            " background: transparent; border: 1px solid transparent; border-radius: 4px; }"
            "QToolButton:hover { background: rgb(50, 110, 190); border-color: rgb(150, 190, 240); }"
            "QToolButton:pressed { background: rgb(20, 55, 110); }"));
        const QString panelName = panelRoute.name;
        const QString table = panelRoute.table;
        const QString flag = panelRoute.moduleFlag;
        // The navigation button shows its panel only after RequireRight allows the panel's table
        // and module flag.
        connect(button, &QAbstractButton::clicked, this,
                [this, panelName, table, flag] { navigate(panelName, table, flag); });
        layout->addWidget(button);
        m_controls[panelRoute.navigationButton] = button;
    }
    layout->addStretch();
}

void TFmain::buildPanels(QWidget* content)
{
    for (const CommandPanel& panelRoute : CommandPanels()) {
        auto* panelWidget = new ModulePanel(panelRoute.title, content);
        panelWidget->setObjectName(panelRoute.name);
        panelWidget->setGeometry(0, 0, 502, 379);
        const std::vector<QRect> areas =
            panelLayout(panelRoute.name, int(panelRoute.buttons.size()));
        for (std::size_t i = 0; i < panelRoute.buttons.size(); ++i) {
            const CommandRoute& route = panelRoute.buttons[i];
            panelWidget->addLabel(areas[i], route.caption);
            auto* button = new SpeedButton(QString(), panelWidget);
            button->setObjectName(route.control);
            button->setGeometry(areas[i]);
            button->setToolTip(route.caption);
            button->setCursor(Qt::PointingHandCursor);
            button->setAutoRaise(true);
            // The button is transparent so the tile that ModulePanel paints shows through, while
            // the button still takes the clicks.
            button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
            const QString control = route.control;
            connect(button, &QAbstractButton::clicked, this,
                    [this, control] { runCommand(control); });
            m_controls[route.control] = button;
        }
        if (panelRoute.name == QLatin1String("cggl") || panelRoute.name == QLatin1String("xsgl")) {
            // Arrows join steps 0, 1, 2 and 3 of the purchasing and sales flows.
            for (int i = 0; i + 1 < 4; ++i) {
                panelWidget->addArrow(areas[std::size_t(i)], areas[std::size_t(i + 1)]);
            }
        }
        // Every panel starts hidden. FirstShowing shows the sales panel only when the right is
        // granted, so otherwise the content area stays empty.
        panelWidget->hide();
        m_panels[panelRoute.name] = panelWidget;
        m_controls[panelRoute.name] = panelWidget;
    }
}

QObject* TFmain::control(const QString& name) const
{
    const auto it = m_controls.find(name);
    // An unknown name gives nullptr.
    return it == m_controls.end() ? nullptr : it->second;
}

QWidget* TFmain::panel(const QString& name) const
{
    const auto it = m_panels.find(name);
    return it == m_panels.end() ? nullptr : it->second;
}

QString TFmain::visiblePanel() const
{
    // isHidden reflects only explicit hiding, so this works before the window is shown. Since
    // showPanel leaves at most one panel visible, the result is that panel's name, or empty when
    // every panel is hidden.
    for (const auto& [name, widget] : m_panels) {
        if (!widget->isHidden()) {
            return name;
        }
    }
    return {};
}

void TFmain::showPanel(const QString& name)
{
    for (const auto& [panelName, widget] : m_panels) {
        // The named panel is shown and all the others are hidden. An unknown name hides every
        // panel.
        widget->setVisible(panelName == name);
    }
}

void TFmain::navigate(const QString& panelName, const QString& table, const QString& flag)
{
    if (RequireRight(table, flag)) {
        showPanel(panelName);
    }
}

void TFmain::runCommand(const QString& controlName)
{
    if (const CommandRoute* route = FindCommandRoute(controlName)) {
        runCommand(*route);
        return;
    }
    // An unknown name is only logged, and nothing runs.
    qCritical("The main window has no command named %s", qPrintable(controlName));
}

void TFmain::runCommand(const CommandRoute& route)
{
    switch (route.kind) {
    case CommandKind::Separator:
        return;
    case CommandKind::OpenForm: {
        // A route with an empty table opens its form with no right check.
        if (!route.table.isEmpty() && !RequireRight(route.table, route.flag, route.test)) {
            return;
        }
        showCommandForm(route.target);
        return;
    }
    case CommandKind::BackupTool:
        // The backup tool always checks the right, even when the table is empty.
        if (!RequireRight(route.table, route.flag, route.test)) {
            return;
        }
        // Only Yes starts the tool, which also ends this program.
        if (MessageBox(
                QStringLiteral(
                    "“数据备份-恢复”之前必须关闭正在运行的主程序！确实要“数据备份-恢复”吗？"),
                ProductName(), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            StartBackupTool();
        }
        return;
    case CommandKind::Help:
        // The manual is opened from the program folder. Any failure to open it gives the same
        // warning.
        if (!OpenDocument(QDir(ProgramFolder())
                              .filePath(QStringLiteral("Talvex手机销售管理系统用户手册.doc")))) {
            MessageBox(QStringLiteral("本帮助文档必须运行于Offices系列WINDOWS平台！"),
                       QStringLiteral("运行警告"), MsgIcon::Warning);
        }
        return;
    case CommandKind::Calculator:
        StartProgram(QStringLiteral("calc")); // a failure is ignored
        return;
    case CommandKind::SupportPage:
        // The address is read from the settings on every use, so a change made there applies
        // without a restart.
        if (!OpenAddress(LoadSettings(ProgramFolder()).SupportPageAddress)) {
            MessageBox(QStringLiteral("您的网络出现故障，不能连入Internet，请检查！"),
                       QStringLiteral("Talvex友情提醒"), MsgIcon::Warning);
        }
        return;
    case CommandKind::About:
        // The about box opens like OpenForm, but without a right check.
        showCommandForm(route.target);
        return;
    case CommandKind::Exit:
        // close() runs FormCloseQuery, so the exit questions still apply.
        close();
        return;
    }
}

void TFmain::showCommandForm(const QString& className)
{
    // qobject_cast gives null both for a missing form and for an object that is not a Form, and
    // both cases reach the error below.
    if (auto* form = qobject_cast<Form*>(FindForm(className))) {
        ShowModal(*form);
        return;
    }
    // Every form exists from start-up on: a missing one is a fault of the program.
    qCritical("The form %s of a main window command does not exist", qPrintable(className));
    MessageBox(
        QStringLiteral("程序缺少窗体“%1”，本功能无法使用，请与软件供应商联系！").arg(className),
        QStringLiteral("程序错误"), MsgIcon::Error);
}

void TFmain::Timer1Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString text = QStringLiteral("现在时刻：") + chinese.toString(now, ClockFormat);
    // The text is written only when it differs, which avoids repainting the label on each 10 ms
    // tick.
    if (StatusPanels[1]->text() != text) {
        StatusPanels[1]->setText(text);
    }
}

void TFmain::FormShow()
{
    // m_shown makes the login run only on the first showing.
    if (m_shown) {
        return; // only the first showing logs in
    }
    m_shown = true;
    FirstShowing();
}

void TFmain::FirstShowing()
{
    // No operator yet: the sales panel follows the first row of yhsz3.
    Dataset& sales = *DM1->ATtjyh3;
    // The flag is compared as text. Any value other than RightDenied, including an empty one,
    // grants the panel. A closed dataset, no rows or a missing column give the warning, and the
    // login still follows.
    const int flag = sales.fieldIndex(QStringLiteral("xsgl"));
    const bool granted = sales.active() && sales.recordCount() > 0 && flag >= 0 &&
                         sales.text(0, flag) != QLatin1String(RightDenied);
    if (granted) {
        showPanel(QStringLiteral("xsgl"));
    } else {
        MessageBox(QString::fromUtf16(NoRightText), QString::fromUtf16(NoRightCaption),
                   MsgIcon::Warning);
    }

    // When Fdl1 was never created no login runs, and the name below comes from whatever row
    // ATtjyh1 is on.
    if (Fdl1) {
        ShowModal(*Fdl1);
    }
    // If the program is ending by the time the login returns, no operator is recorded.
    if (ProgramEnding()) {
        return;
    }
    // The name is read from the current row of ATtjyh1 as it stands once the login form has
    // returned.
    CurrentOperatorName = DM1->ATtjyh1->field(QStringLiteral("yhm")).asString();
    Edit1->setText(CurrentOperatorName);
    FillOperatorFields(CurrentOperatorName);
    StatusPanels[0]->setText(QStringLiteral("当前用户：") + Edit1->text());
}

bool TFmain::FormCloseQuery()
{
    // Once ProgramEnding() reports true, the window closes without asking anything.
    if (ProgramEnding()) {
        return true;
    }
    if (MessageBox(QStringLiteral("确实要退出本系统吗？"), ProductName(), MsgIcon::Question,
                   MsgButtons::OkCancel) != MsgResult::Ok) {
        // Cancel keeps the window open, and nothing is ended.
        return false;
    }
    if (MessageBox(QStringLiteral("友情提醒：退出时需要备份数据吗？？？"), ProductName(),
                   MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
        // Yes starts the backup tool. With either answer EndProgram runs and the close goes ahead.
        StartProgram(QStringLiteral("Savrel"));
    }
    EndProgram();
    return true;
}
