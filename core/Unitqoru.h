#pragma once

#include "forms/Form.h"

#include <QtCore/QString>

#include <map>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class SpeedButton;
struct CommandRoute;

// The main window: the application's main form, created first at start-up. On its
// first showing it runs the login; every rights test reads the operator from Edit1.
class TFmain final : public Form
{
    Q_OBJECT
public:
    explicit TFmain(QWidget* parent = nullptr);

    // Hidden: after the login it holds the operator's user name.
    QLineEdit* Edit1 = nullptr;
    QWidget* ControlBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QLabel* Pbt = nullptr;
    QWidget* Pdht = nullptr;
    QLabel* StatusPanels[3] = {};
    QTimer* Timer1 = nullptr;

    // Controls by their names: menu items (N11 ...), navigation and panel buttons
    // (SpeedButton1 ...), the tool buttons and the six panels (jbgl ...).
    QObject* control(const QString& name) const;
    QWidget* panel(const QString& name) const;
    // The panel shown now; empty while none is chosen.
    QString visiblePanel() const;

    // Runs a command of the menus or panels by its control name, as a click does.
    void runCommand(const QString& control);
    void runCommand(const CommandRoute& route);

    // The work of the first showing: the sales panel, the login, the operator.
    void FirstShowing();
    void Timer1Timer();
    void showPanel(const QString& name);

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void buildToolBars();
    void buildNavigation(QWidget* column);
    void buildPanels(QWidget* content);
    void navigate(const QString& panelName, const QString& table, const QString& flag);
    void showCommandForm(const QString& className);

    std::map<QString, QObject*> m_controls;
    std::map<QString, QWidget*> m_panels;
    bool m_shown = false;
};

extern TFmain* Fmain;

// The product name: the main window's caption and the application title.
QString ProductName();

// Starts the backup tool of the program folder without arguments and ends the main
// program, whatever the start reported.
void StartBackupTool();
