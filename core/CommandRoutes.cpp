/*
 * Holds the static command tables of the main window: six toolbar menus with their popup items,
 * and six side panels whose buttons repeat menu items. Each CommandRoute names a control, its
 * caption, the table and flag its RightTest applies to, the kind of action and, for forms, the
 * class name to create. Panel buttons are built by copying menu items, so CommandPanels() calls
 * CommandMenus() while it initializes, and the menus must list every item a panel names.
 * FindCommandRoute looks up a control name across both tables.
 */
#include "core/CommandRoutes.h"

namespace
{

// Builds a route that opens the form class named by target after testing flag in table. Every form
// route gets RefuseOnDenied as its test.
CommandRoute form(const char* control, const char16_t* caption, const char* table, const char* flag,
                  const char* target)
{
    // Designated initializers must follow CommandRoute's member order; members left out keep their
    // default values.
    return {.control = QString::fromLatin1(control),
            .caption = QString::fromUtf16(caption),
            .table = QString::fromLatin1(table),
            .flag = QString::fromLatin1(flag),
            .test = RightTest::RefuseOnDenied,
            .kind = CommandKind::OpenForm,
            .target = QString::fromLatin1(target)};
}

// Builds a route with no table or flag, for commands such as help, calculator and exit. The test
// keeps CommandRoute's default, and target is empty unless given, as it is for N50's TFgy and N2's
// TFsjpzsz1.
CommandRoute plain(const char* control, const char16_t* caption, CommandKind kind,
                   const char* target = "")
{
    return {.control = QString::fromLatin1(control),
            .caption = QString::fromUtf16(caption),
            .kind = kind,
            .target = QString::fromLatin1(target)};
}

// Backup and restore share table yhsz6 and flag sjbfhf and have no target, so only the control and
// caption tell N10 apart from N45.
CommandRoute backup(const char* control, const char16_t* caption,
                    RightTest test = RightTest::RefuseOnDenied)
{
    return {.control = QString::fromLatin1(control),
            .caption = QString::fromUtf16(caption),
            .table = QStringLiteral("yhsz6"),
            .flag = QStringLiteral("sjbfhf"),
            .test = test,
            .kind = CommandKind::BackupTool};
}

CommandRoute separator()
{
    // A separator carries only its kind; with an empty control, a lookup by an empty name would
    // match the first separator.
    return {.kind = CommandKind::Separator};
}

// A panel button does what its menu item does, under its own name and label.
CommandRoute same(const char* control, const char16_t* label, const char* menuItem,
                  RightTest test = RightTest::RefuseOnDenied)
{
    // Scans every menu without stopping early, so if two menu items shared a name, the last one
    // found would be copied.
    const CommandRoute* item = nullptr;
    for (const CommandMenu& menu : CommandMenus()) {
        for (const CommandRoute& route : menu.items) {
            if (route.control == QLatin1String(menuItem)) {
                item = &route;
            }
        }
    }
    // A panel that names a control absent from every menu trips this assert in debug builds.
    Q_ASSERT(item);
    // The copy keeps the menu item's table, flag, kind and target. Only the name, label and test
    // are replaced, so a button gets RefuseOnDenied even when its menu item was built by plain()
    // with the default test.
    CommandRoute route = *item;
    route.control = QString::fromLatin1(control);
    route.caption = QString::fromUtf16(label);
    route.test = test;
    return route;
}

} // namespace

// Built once, on the first call; the vector is const and never changed afterwards, so pointers
// into it that FindCommandRoute returns stay valid for the rest of the run.
const std::vector<CommandMenu>& CommandMenus()
{
    // Each menu gives its tool button, its caption, its popup menu and a number (1 for every menu
    // but the system menu, which has 2), then its items in display order, separators included.
    static const std::vector<CommandMenu> menus = {
        {QStringLiteral("ToolButton1"),
         QStringLiteral("基本管理"),
         QStringLiteral("PopupMenu1"),
         1,
         {
             form("N11", u"供应商资料", "yhsz", "ghsxx", "TFghsxx1"),
             form("N12", u"客户资料", "yhsz", "khxx", "TFkhxx1"),
             form("N27", u"员工资料", "yhsz", "ygxx", "TFygsz1"),
             separator(),
             form("N23", u"仓库资料", "yhsz", "ckxx", "TFcksz"),
             form("N25", u"颜色资料", "yhsz", "ysxx", "TFyssz1"),
             plain("N2", u"配置资料", CommandKind::OpenForm, "TFsjpzsz1"),
             form("N28", u"品牌资料", "yhsz", "ppxx", "TFppsz1"),
             form("N26", u"商品资料", "yhsz", "spxx", "TFspsz1"),
         }},
        {QStringLiteral("ToolButton2"),
         QStringLiteral("采购管理"),
         QStringLiteral("PopupMenu2"),
         1,
         {
             form("N4", u"采购入库", "yhsz2", "cgrk", "TFcgzw"),
             form("N29", u"采购分析", "yhsz2", "cgfx", "TFcgfx1"),
             form("N30", u"采购汇总", "yhsz2", "cghz", "TFcghz1"),
             separator(),
             form("N16", u"采购退换货", "yhsz2", "cgth", "TFcgtk1"),
             form("N35", u"采购退换分析", "yhsz2", "ctfx", "TFctfx1"),
         }},
        {QStringLiteral("ToolButton3"),
         QStringLiteral("销售管理"),
         QStringLiteral("PopupMenu3"),
         1,
         {
             form("N31", u"销售出库", "yhsz3", "xsck", "TFxszw"),
             form("N32", u"销售分析", "yhsz3", "xsfx", "TFxsfx1"),
             form("N33", u"销售汇总", "yhsz3", "xshz", "TFxshz1"),
             separator(),
             form("N34", u"销售退换货", "yhsz3", "xsth", "TFxstk1"),
             form("N17", u"销售退换分析", "yhsz3", "xtfx", "TFxtfx1"),
         }},
        {QStringLiteral("ToolButton6"),
         QStringLiteral("仓库管理"),
         QStringLiteral("PopupMenu5"),
         1,
         {
             form("N15", u"存货分析", "yhsz4", "chfx", "TFckgl1"),
             form("N20", u"存货汇总", "yhsz4", "chhz", "TFkchz1"),
             form("N44", u"库存报警", "yhsz4", "kcbj", "TFkcbj1"),
             form("N1", u"串号跟踪", "yhsz4", "chgz", "TFchgz1"),
             separator(),
             form("N5", u"存货调库", "yhsz4", "chtk", "TFjtzw"),
             form("N42", u"调库分析", "yhsz4", "tkfx", "TFdbfx1"),
             separator(),
             form("N8", u"存货调价", "yhsz4", "chtj", "TFwxzw"),
             form("N41", u"调价分析", "yhsz4", "tjfx", "TFdjfx1"),
         }},
        {QStringLiteral("ToolButton7"),
         QStringLiteral("帐务管理"),
         QStringLiteral("PopupMenu7"),
         1,
         {
             form("N37", u"供应商应付/应退/应返利帐", "yhsz5", "ghszw", "TFyfgl1"),
             form("N38", u"客户应收/应退帐", "yhsz5", "khzw", "TFysgl1"),
             form("N39", u"职员工资帐", "yhsz5", "yggz", "TFygzw"),
         }},
        {QStringLiteral("ToolButton4"),
         QStringLiteral("系统管理"),
         QStringLiteral("PopupMenu4"),
         2,
         {
             form("N18", u"系统用户设置", "yhsz6", "yhsz", "TFyhsz"),
             form("N21", u"系统权限设置", "yhsz6", "qxsz", "TFqxsz1"),
             form("N22", u"系统信息设置", "yhsz6", "xxsz", "TFdwsz1"),
             separator(),
             backup("N10", u"数据备份"),
             backup("N45", u"数据恢复"),
             form("N46", u"数据清空", "yhsz6", "sjqk", "TFsjqk1"),
             separator(),
             plain("N48", u"系统帮助", CommandKind::Help),
             plain("N50", u"关于系统", CommandKind::About, "TFgy"),
             plain("N3", u"服务中心", CommandKind::SupportPage),
             separator(),
             plain("N52", u"计算器", CommandKind::Calculator),
             separator(),
             plain("N54", u"退出系统", CommandKind::Exit),
         }},
    };
    return menus;
}

// Built on the first call. Its initialization calls same(), which in turn calls CommandMenus(), so
// the menu table is created first if it does not exist yet.
const std::vector<CommandPanel>& CommandPanels()
{
    // Each panel gives a name, a caption, its speed button, a title, a hint, the table its own
    // menu's forms use and a key equal to its name, then its buttons. SpeedButton33 and 34 copy
    // the same route (N37), as do 35 and 36 (N38); only their labels differ. SpeedButton38 and 39
    // use RefuseUnlessGranted, unlike their menu items.
    static const std::vector<CommandPanel> panels = {
        {QStringLiteral("jbgl"),
         QStringLiteral("基本管理操作选项"),
         QStringLiteral("SpeedButton49"),
         QStringLiteral("基本管理"),
         QStringLiteral("点击“基本管理”，可进行供应商、客户、员工、仓库等资料的设置"),
         QStringLiteral("yhsz"),
         QStringLiteral("jbgl"),
         {
             same("SpeedButton2", u"供应商资料", "N11"),
             same("SpeedButton3", u"客户资料", "N12"),
             same("SpeedButton4", u"员工资料", "N27"),
             same("SpeedButton6", u"仓库资料", "N23"),
             same("SpeedButton5", u"商品资料", "N26"),
             same("SpeedButton7", u"颜色资料", "N25"),
             same("SpeedButton8", u"品牌资料", "N28"),
         }},
        {QStringLiteral("cggl"),
         QStringLiteral("采购管理操作选项"),
         QStringLiteral("SpeedButton50"),
         QStringLiteral("采购管理"),
         QStringLiteral("点击“采购管理”，可进行入库、分析、汇总、退换等采购操作"),
         QStringLiteral("yhsz2"),
         QStringLiteral("cggl"),
         {
             same("SpeedButton1", u"采购入库", "N4"),
             same("SpeedButton9", u"采购分析", "N29"),
             same("SpeedButton10", u"采购汇总", "N30"),
             same("SpeedButton11", u"采购退货", "N16"),
             same("SpeedButton12", u"退货分析", "N35"),
             same("SpeedButton13", u"供应商资料", "N11"),
             same("SpeedButton14", u"仓库资料", "N23"),
             same("SpeedButton15", u"商品资料", "N26"),
             same("SpeedButton16", u"员工资料", "N27"),
         }},
        {QStringLiteral("xsgl"),
         QStringLiteral("销售管理操作选项"),
         QStringLiteral("SpeedButton51"),
         QStringLiteral("销售管理"),
         QStringLiteral("点击“销售管理”，可进行出库、分析、汇总、退换等销售操作"),
         QStringLiteral("yhsz3"),
         QStringLiteral("xsgl"),
         {
             same("SpeedButton17", u"销售出库", "N31"),
             same("SpeedButton18", u"销售分析", "N32"),
             same("SpeedButton19", u"销售汇总", "N33"),
             same("SpeedButton20", u"销售退货", "N34"),
             same("SpeedButton21", u"退货分析", "N17"),
             same("SpeedButton22", u"客户资料", "N12"),
             same("SpeedButton23", u"仓库资料", "N23"),
             same("SpeedButton24", u"商品资料", "N26"),
             same("SpeedButton25", u"员工资料", "N27"),
         }},
        {QStringLiteral("ckgl"),
         QStringLiteral("仓库管理操作选项"),
         QStringLiteral("SpeedButton52"),
         QStringLiteral("仓库管理"),
         QStringLiteral("点击“仓库管理”，可进行调价、调库、报警、汇总等仓储操作"),
         QStringLiteral("yhsz4"),
         QStringLiteral("ckgl"),
         {
             same("SpeedButton26", u"存货分析", "N15"),
             same("SpeedButton27", u"存货汇总", "N20"),
             same("SpeedButton28", u"库存报警", "N44"),
             same("SpeedButton32", u"存货调库", "N5"),
             same("SpeedButton31", u"调库分析", "N42"),
             same("SpeedButton30", u"存货调价", "N8"),
             same("SpeedButton29", u"调价分析", "N41"),
         }},
        {QStringLiteral("zwgl"),
         QStringLiteral("帐务管理操作选项"),
         QStringLiteral("SpeedButton53"),
         QStringLiteral("帐务管理"),
         QStringLiteral("点击“帐务管理”，可进行应付款、应收款、应退款等帐务操作"),
         QStringLiteral("yhsz5"),
         QStringLiteral("zwgl"),
         {
             same("SpeedButton33", u"供应商应付帐", "N37"),
             same("SpeedButton34", u"供应商应退帐", "N37"),
             same("SpeedButton35", u"客户应收帐", "N38"),
             same("SpeedButton36", u"客户应退帐", "N38"),
             same("SpeedButton37", u"员工工资帐", "N39"),
         }},
        {QStringLiteral("xtgl"),
         QStringLiteral("系统管理操作选项"),
         QStringLiteral("SpeedButton54"),
         QStringLiteral("系统管理"),
         QStringLiteral("点击“系统管理”，可进行操作员授权、数据备份、数据恢复等系统操作"),
         QStringLiteral("yhsz6"),
         QStringLiteral("xtgl"),
         {
             same("SpeedButton38", u"系统用户设置", "N18", RightTest::RefuseUnlessGranted),
             same("SpeedButton39", u"数据备份", "N10", RightTest::RefuseUnlessGranted),
             same("SpeedButton40", u"数据恢复", "N45"),
             same("SpeedButton41", u"数据清空", "N46"),
             same("SpeedButton42", u"退出系统", "N54"),
             same("SpeedButton47", u"计算器", "N52"),
             same("SpeedButton48", u"系统信息设置", "N22"),
             same("SpeedButton46", u"系统权限设置", "N21"),
             same("SpeedButton45", u"系统帮助", "N48"),
             same("SpeedButton43", u"关于系统", "N50"),
         }},
    };
    return panels;
}

// Returns the first route whose control matches exactly, or nullptr when none does. The returned
// pointer refers into one of the two static tables.
const CommandRoute* FindCommandRoute(const QString& control)
{
    // Menus are searched first, so a menu item would win over a panel button of the same name; the
    // names in these tables never overlap.
    for (const CommandMenu& menu : CommandMenus()) {
        for (const CommandRoute& route : menu.items) {
            if (route.control == control) {
                return &route;
            }
        }
    }
    // Panel buttons are separate copies, so the route found here can differ from its menu item in
    // caption and test.
    for (const CommandPanel& panel : CommandPanels()) {
        for (const CommandRoute& route : panel.buttons) {
            if (route.control == control) {
                return &route;
            }
        }
    }
    // Unknown names give nullptr rather than a default route, so callers must check the result
    // before using it.
    return nullptr;
}
