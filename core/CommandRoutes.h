#pragma once

#include "core/Rights.h"

#include <QtCore/QString>

#include <vector>

// Every command of the main window's menus and panels: what the operator clicks,
// which right it tests, and what it does.

enum class CommandKind {
    OpenForm,    // show the target form modally
    BackupTool,  // the backup question, then start the backup tool and end
    Help,        // the operator's manual
    About,       // the about box
    SupportPage, // the support web page
    Calculator,  // the calculator
    Exit,        // close the main window (with its exit questions)
    Separator,   // a menu separator line
};

struct CommandRoute {
    QString control{}; // N11, SpeedButton2 ...
    QString caption{}; // menu item caption, or the panel label
    QString table{};   // rights table; empty: no rights test
    QString flag{};
    RightTest test = RightTest::RefuseOnDenied;
    CommandKind kind = CommandKind::OpenForm;
    QString target{}; // the class of the form opened (OpenForm)
};

struct CommandMenu {
    QString toolButton; // ToolButton1 ...
    QString caption;    // 基本管理 ...
    QString popup;      // PopupMenu1 ...
    int toolBar = 1;    // ToolBar1 or ToolBar2
    std::vector<CommandRoute> items;
};

struct CommandPanel {
    QString name;             // jbgl ...
    QString title;            // 基本管理操作选项 ...
    QString navigationButton; // SpeedButton49 ...
    QString navigationLabel;
    QString navigationHint;
    QString table; // the module's rights table
    QString moduleFlag;
    std::vector<CommandRoute> buttons;
};

// The six drop-down menus in tool-bar order.
const std::vector<CommandMenu>& CommandMenus();
// The six module panels in navigation order.
const std::vector<CommandPanel>& CommandPanels();
// A menu item or panel button by its control name; nullptr when there is none.
const CommandRoute* FindCommandRoute(const QString& control);
