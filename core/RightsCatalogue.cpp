/*
 * Builds the full list of rights flags for the six rights tables once, on first use, and answers
 * lookups by scanning that fixed list. The list comes from replaying a scripted series of writer
 * calls per table. Each writer remembers the current module, function and form, so every flag
 * learns its parent and the form that holds its button from the calls before it. The calls must
 * therefore run in order: the module first, then each function or task, each followed by its
 * operations. The coupled pairs are a separate fixed list, kept beside the flags.
 */
#include "core/RightsCatalogue.h"

namespace
{

// Writes one table's flags in stored order. A function's operations follow it, so the
// parent of each flag is the module or the function written last.
class TableWriter
{
public:
    // Appends to the caller's vector, which must outlive the writer, and stamps every flag with
    // this table name. Module, function and form start empty, so module() has to come first, or
    // the first function would get an empty parent.
    TableWriter(std::vector<RightFlag>& out, const char* table)
        : m_out(out), m_table(QLatin1String(table))
    {
    }

    // Makes the column the current module, so the functions and tasks written next take it as
    // their parent. The module flag itself has an empty parent and form, and its control is the
    // navigation button. For jbgl the guards text reads: navigation button SpeedButton49: shows
    // the panel jbgl.
    void module(const char* column, const char* caption, const char* navigationButton)
    {
        m_module = QLatin1String(column);
        add(RightLevel::Module, column, caption, QString(), QString(),
            QLatin1String(navigationButton),
            QStringLiteral("navigation button %1: shows the panel %2")
                .arg(QLatin1String(navigationButton), m_module));
    }

    // A function that opens a form from its menu item(s) and panel button(s).
    void function(const char* column, const char* caption, const char* form,
                  const char* formCaption, const char* commands)
    {
        // The function and its form both become current. Every operation written until the next
        // function or task takes this column as its parent and this form as the form holding its
        // button, and OperationFlagsOfForm later finds the operations by that form.
        m_function = QLatin1String(column);
        m_form = QLatin1String(form);
        // For ghsxx the guards text reads: menu item N11; panel buttons SpeedButton2,
        // SpeedButton13: opens TFghsxx1 "供应商资料".
        add(RightLevel::Function, column, caption, m_module, m_form, QString(),
            QStringLiteral("%1: opens %2 \"%3\"")
                .arg(QLatin1String(commands), m_form, QString::fromUtf8(formCaption)));
    }

    // A function that opens no form of its own.
    void task(const char* column, const char* caption, const char* guards)
    {
        m_function = QLatin1String(column);
        // With the form cleared, an operation written after a task would carry an empty form and
        // so appear in no form's operation list.
        m_form.clear();
        add(RightLevel::Function, column, caption, m_module, QString(), QString(),
            QString::fromUtf8(guards));
    }

    // The parent is the last function or task written, and the form is the current one. Button
    // names such as BitBtn1 repeat across many forms, so the form is what tells them apart.
    // Example: ghsz gives the guards text BitBtn1 "新增" of TFghsxx1.
    void operation(const char* column, const char* caption, const char* button,
                   const char* buttonCaption)
    {
        add(RightLevel::Operation, column, caption, m_function, m_form, QLatin1String(button),
            QStringLiteral("%1 \"%2\" of %3")
                .arg(QLatin1String(button), QString::fromUtf8(buttonCaption), m_form));
    }

    // Stored and edited, but no form reads it: the button it names only switches the
    // entry box between adding and changing, and its coupled partner guards the write.
    void unread(const char* column, const char* caption)
    {
        // The empty control makes isRead() false and keeps the flag out of OperationFlagsOfForm.
        // The flag still gets a column, a parent and a check box, like any operation.
        add(RightLevel::Operation, column, caption, m_function, m_form, QString(),
            QStringLiteral("nothing (no form reads it)"));
    }

private:
    // Every flag enters the list only here, so the vector's order is exactly the order of the
    // calls in buildFlags.
    void add(RightLevel level, const char* column, const char* caption, const QString& parent,
             const QString& form, const QString& control, const QString& guards)
    {
        m_out.push_back(RightFlag{.table = m_table,
                                  .column = QLatin1String(column),
                                  .level = level,
                                  .caption = QString::fromUtf8(caption),
                                  .parent = parent,
                                  .form = form,
                                  .control = control,
                                  .guards = guards});
    }

    // Several writers append to this one vector in turn, so each table's flags follow on from the
    // previous table's.
    std::vector<RightFlag>& m_out;
    QString m_table;
    // The current module, function and form are the state carried from call to call that gives
    // each new flag its parent and form.
    QString m_module;
    QString m_function;
    QString m_form;
};

// Runs the tables in the order of RightsTables(). Within a table, the call order is the order
// FlagColumns returns, and rightsTable appends those columns to the schema. So moving a call here
// moves a column of the rights table and changes what MissingSchemaParts expects of an existing
// database.
std::vector<RightFlag> buildFlags()
{
    std::vector<RightFlag> flags;
    flags.reserve(168);

    // Each writer starts with no current module, function or form, so nothing carries over from
    // one table to the next.
    TableWriter t1(flags, "yhsz");
    t1.module("jbgl", "基本管理", "SpeedButton49");
    t1.function("ghsxx", "供应商资料", "TFghsxx1", "供应商资料",
                "menu item N11; panel buttons SpeedButton2, SpeedButton13");
    t1.operation("ghsz", "新增", "BitBtn1", "新增");
    t1.operation("ghsg", "修改", "BitBtn2", "修改");
    t1.operation("ghss", "删除", "BitBtn3", "删除");
    t1.operation("ghsc", "查询", "BitBtn5", "查询");
    t1.operation("ghsd", "打印", "BitBtn4", "打印");
    t1.operation("ghsl", "浏览", "BitBtn8", "浏览");
    t1.function("khxx", "客户资料", "TFkhxx1", "客户资料",
                "menu item N12; panel buttons SpeedButton3, SpeedButton22");
    t1.operation("khz", "新增", "BitBtn1", "新增");
    t1.operation("khg", "修改", "BitBtn2", "修改");
    t1.operation("khs", "删除", "BitBtn3", "删除");
    t1.operation("khc", "查询", "BitBtn5", "查询");
    t1.operation("khd", "打印", "BitBtn4", "打印");
    t1.operation("khl", "浏览", "BitBtn8", "浏览");
    t1.function("ygxx", "员工资料", "TFygsz1", "职员资料",
                "menu item N27; panel buttons SpeedButton4, SpeedButton16, SpeedButton25");
    // ygz and ygg sit in the table between the button-guarding operations. CoupledPairs pairs them
    // with ygt and ygb, which do guard buttons.
    t1.unread("ygz", "新增");
    t1.operation("ygt", "提交", "BitBtn1", "提交");
    t1.unread("ygg", "修改");
    t1.operation("ygb", "保存", "BitBtn7", "保存");
    t1.operation("ygs", "删除", "BitBtn4", "删除");
    t1.function("ckxx", "仓库资料", "TFcksz", "仓库资料",
                "menu item N23; panel buttons SpeedButton6, SpeedButton14, SpeedButton23");
    t1.operation("ckt", "提交", "BitBtn1", "提交");
    t1.operation("cks", "删除", "BitBtn4", "删除");
    t1.function("ppxx", "品牌资料", "TFppsz1", "品牌资料",
                "menu item N28; panel button SpeedButton8");
    t1.operation("ppt", "提交", "BitBtn1", "提交");
    t1.operation("pps", "删除", "BitBtn4", "删除");
    t1.function("spxx", "商品资料", "TFspsz1", "商品资料",
                "menu item N26; panel buttons SpeedButton5, SpeedButton15, SpeedButton24");
    t1.unread("spz", "新增");
    t1.operation("spt", "提交", "BitBtn1", "提交");
    t1.unread("spg", "修改");
    t1.operation("spb", "保存", "BitBtn7", "保存");
    t1.operation("sps", "删除", "BitBtn4", "删除");
    t1.function("ysxx", "颜色资料", "TFyssz1", "颜色资料",
                "menu item N25; panel button SpeedButton7");
    t1.operation("yst", "提交", "BitBtn1", "提交");
    t1.operation("yss", "删除", "BitBtn4", "删除");

    TableWriter t2(flags, "yhsz2");
    t2.module("cggl", "采购管理", "SpeedButton50");
    t2.function("cgrk", "采购入库", "TFcgzw", "采购入库单",
                "menu item N4; panel button SpeedButton1");
    t2.operation("cgrkz", "新增", "BitBtn1", "新增");
    t2.operation("cgrkg", "修改", "BitBtn2", "修改");
    t2.operation("cgrks", "删除", "BitBtn3", "删除");
    t2.operation("cgrkc", "查询", "BitBtn5", "查询");
    t2.operation("cgrkd", "打印", "BitBtn4", "打印");
    t2.operation("cgrkl", "浏览", "BitBtn8", "浏览");
    t2.operation("cgrkk", "付款", "BitBtn7", "现在付款");
    t2.function("cgfx", "采购分析", "TFcgfx1", "采购入库分析",
                "menu item N29; panel button SpeedButton9");
    t2.operation("cgfxf", "分析", "BitBtn4", "分析");
    t2.operation("cgfxd", "打印", "BitBtn1", "打印");
    t2.function("cghz", "采购汇总", "TFcghz1", "采购入库汇总/排行",
                "menu item N30; panel button SpeedButton10");
    t2.operation("cghzh", "汇总", "BitBtn4", "汇总");
    t2.operation("cghzd", "打印", "BitBtn1", "打印");
    t2.function("cgth", "采购退换", "TFcgtk1", "采购退换单",
                "menu item N16; panel button SpeedButton11");
    t2.operation("cgthz", "新增", "BitBtn1", "新增");
    t2.operation("cgthg", "修改", "BitBtn2", "修改");
    t2.operation("cgths", "删除", "BitBtn3", "删除");
    t2.operation("cgthc", "查询", "BitBtn5", "查询");
    t2.operation("cgthd", "打印", "BitBtn4", "打印");
    t2.operation("cgthl", "浏览", "BitBtn8", "浏览");
    t2.operation("cgthk", "退款", "BitBtn7", "现在退款");
    t2.function("ctfx", "退换分析", "TFctfx1", "采购退换分析",
                "menu item N35; panel button SpeedButton12");
    t2.operation("ctfxf", "分析", "BitBtn4", "分析");
    t2.operation("ctfxd", "打印", "BitBtn1", "打印");

    TableWriter t3(flags, "yhsz3");
    t3.module("xsgl", "销售管理", "SpeedButton51");
    t3.function("xsck", "销售出库", "TFxszw", "销售出库单",
                "menu item N31; panel button SpeedButton17");
    t3.operation("xsckz", "新增", "BitBtn1", "新增");
    t3.operation("xsckg", "修改", "BitBtn2", "修改");
    t3.operation("xscks", "删除", "BitBtn3", "删除");
    t3.operation("xsckc", "查询", "BitBtn5", "查询");
    t3.operation("xsckd", "打印", "BitBtn4", "打印");
    t3.operation("xsckl", "浏览", "BitBtn8", "浏览");
    t3.operation("xsckk", "收款", "BitBtn7", "现在收款");
    t3.function("xsfx", "销售分析", "TFxsfx1", "销售出库分析",
                "menu item N32; panel button SpeedButton18");
    t3.operation("xsfxf", "分析", "BitBtn4", "分析");
    t3.operation("xsfxd", "打印", "BitBtn1", "打印");
    t3.function("xshz", "销售汇总", "TFxshz1", "销售出库汇总/排行",
                "menu item N33; panel button SpeedButton19");
    t3.operation("xshzh", "汇总", "BitBtn4", "汇总");
    t3.operation("xshzd", "打印", "BitBtn1", "打印");
    t3.function("xsth", "销售退换", "TFxstk1", "销售退换单",
                "menu item N34; panel button SpeedButton20");
    t3.operation("xsthz", "新增", "BitBtn1", "新增");
    t3.operation("xsthg", "修改", "BitBtn2", "修改");
    t3.operation("xsths", "删除", "BitBtn3", "删除");
    t3.operation("xsthc", "查询", "BitBtn5", "查询");
    t3.operation("xsthd", "打印", "BitBtn4", "打印");
    t3.operation("xsthl", "浏览", "BitBtn8", "浏览");
    t3.operation("xsthk", "退款", "BitBtn7", "现在退款");
    t3.function("xtfx", "退换分析", "TFxtfx1", "销售退换分析",
                "menu item N17; panel button SpeedButton21");
    t3.operation("xtfxf", "分析", "BitBtn4", "分析");
    t3.operation("xtfxd", "打印", "BitBtn1", "打印");

    TableWriter t4(flags, "yhsz4");
    t4.module("ckgl", "仓库管理", "SpeedButton52");
    t4.function("chfx", "存货分析", "TFckgl1", "库存商品分析",
                "menu item N15; panel button SpeedButton26");
    t4.operation("sprk", "商品入库", "BitBtn1", "直接入库");
    t4.operation("xgsp", "修改商品", "BitBtn7", "修改存货");
    t4.operation("scsp", "删除商品", "BitBtn3", "删除存货");
    t4.operation("fxsp", "分析", "BitBtn6", "分析");
    t4.operation("dysp", "打印", "BitBtn5", "打印");
    t4.function("chhz", "存货汇总", "TFkchz1", "仓库存货汇总/排行",
                "menu item N20; panel button SpeedButton27");
    t4.operation("chhzh", "汇总", "BitBtn4", "汇总");
    t4.operation("chhzd", "打印", "BitBtn1", "打印");
    t4.function("kcbj", "库存报警", "TFkcbj1", "仓库存货报警",
                "menu item N44; panel button SpeedButton28");
    t4.operation("kcbjc", "查询", "BitBtn4", "查询");
    t4.operation("kcbjd", "打印", "BitBtn1", "打印");
    t4.function("chtk", "存货调库", "TFjtzw", "存货调库单",
                "menu item N5; panel button SpeedButton32");
    t4.operation("chtkz", "新增", "BitBtn1", "新增");
    t4.operation("chtkg", "修改", "BitBtn2", "修改");
    t4.operation("chtks", "删除", "BitBtn3", "删除");
    t4.operation("chtkc", "查询", "BitBtn5", "查询");
    t4.operation("chtkd", "打印", "BitBtn4", "打印");
    t4.operation("chtkl", "浏览", "BitBtn7", "浏览");
    t4.function("tkfx", "调库分析", "TFdbfx1", "存货调库分析",
                "menu item N42; panel button SpeedButton31");
    t4.operation("tkfxf", "分析", "BitBtn4", "分析");
    t4.operation("tkfxd", "打印", "BitBtn1", "打印");
    t4.function("chtj", "存货调价", "TFwxzw", "存货调价单",
                "menu item N8; panel button SpeedButton30");
    t4.operation("chtjz", "新增", "BitBtn1", "新增");
    t4.operation("chtjg", "修改", "BitBtn2", "修改");
    t4.operation("chtjs", "删除", "BitBtn3", "删除");
    t4.operation("chtjc", "查询", "BitBtn5", "查询");
    t4.operation("chtjd", "打印", "BitBtn4", "打印");
    t4.operation("chtjl", "浏览", "BitBtn8", "浏览");
    t4.operation("chtjk", "返利", "BitBtn7", "现在返利");
    t4.function("tjfx", "调价分析", "TFdjfx1", "存货调价分析",
                "menu item N41; panel button SpeedButton29");
    t4.operation("tjfxf", "分析", "BitBtn4", "分析");
    t4.operation("tjfxd", "打印", "BitBtn1", "打印");
    t4.function("chgz", "串号跟踪", "TFchgz1", "串号跟踪（本模块只适用于手机和CDMA机）",
                "menu item N1");
    t4.operation("chgzg", "跟踪", "BitBtn1", "跟踪");
    t4.operation("chgzd", "打印", "BitBtn3", "打印");

    TableWriter t5(flags, "yhsz5");
    t5.module("zwgl", "帐务管理", "SpeedButton53");
    t5.function("ghszw", "供应商帐（应付/应退/应返利）", "TFyfgl1", "供应商应付/应退/应返帐单管理",
                "menu item N37; panel buttons SpeedButton33, SpeedButton34");
    t5.operation("ghsyf", "应付帐单", "BitBtn1", "应付帐单");
    t5.operation("ghsxf", "现在付款", "BitBtn6", "现在付款");
    t5.operation("ghsfm", "付款明细", "BitBtn9", "付款明细");
    t5.operation("ghsyt", "应退帐单", "BitBtn2", "应退帐单");
    t5.operation("ghsxt", "现在退款", "BitBtn5", "现在退款");
    t5.operation("ghstm", "退款明细", "BitBtn8", "退款明细");
    t5.operation("ghsyfl", "应返帐单", "BitBtn3", "应返帐单");
    t5.operation("ghsxfl", "现在返利", "BitBtn4", "现在返利");
    t5.operation("ghsflm", "返利明细", "BitBtn7", "返利明细");
    t5.operation("ghszwc", "查询", "BitBtn11", "查询");
    t5.operation("ghszwd", "打印", "BitBtn12", "打印");
    t5.operation("ghszws", "删除", "BitBtn13", "删除");
    t5.function("khzw", "客户帐（应收/应退）", "TFysgl1", "客户应收/应退帐单管理",
                "menu item N38; panel buttons SpeedButton35, SpeedButton36");
    t5.operation("khys", "应收帐单", "BitBtn1", "应收帐单");
    t5.operation("khxs", "现在收款", "BitBtn6", "现在收款");
    t5.operation("khsm", "收款明细", "BitBtn9", "收款明细");
    t5.operation("khyt", "应退帐单", "BitBtn2", "应退帐单");
    t5.operation("khxt", "现在退款", "BitBtn5", "现在退款");
    t5.operation("khtm", "退款明细", "BitBtn8", "退款明细");
    t5.operation("khzwc", "查询", "BitBtn11", "查询");
    t5.operation("khzwd", "打印", "BitBtn12", "打印");
    t5.operation("khzws", "删除", "BitBtn13", "删除");
    t5.function("yggz", "员工工资帐", "TFygzw", "职员工资支付单",
                "menu item N39; panel button SpeedButton37");
    t5.operation("yggzz", "新增", "BitBtn1", "新增");
    t5.operation("yggzg", "修改", "BitBtn2", "修改");
    t5.operation("yggzs", "删除", "BitBtn3", "删除");
    t5.operation("yggzc", "查询", "BitBtn5", "查询");
    t5.operation("yggzd", "打印", "BitBtn4", "打印");
    t5.operation("yggzl", "浏览", "BitBtn7", "浏览");

    TableWriter t6(flags, "yhsz6");
    t6.module("xtgl", "系统管理", "SpeedButton54");
    t6.function("yhsz", "用户设置", "TFyhsz", "系统用户设置",
                "menu item N18; panel button SpeedButton38");
    t6.unread("yhszz", "新增");
    t6.operation("yhszt", "提交", "BitBtn1", "提交");
    t6.unread("yhszg", "修改");
    t6.operation("yhszb", "保存", "BitBtn7", "保存");
    t6.operation("yhszs", "删除", "BitBtn3", "删除");
    // xxsz and qxsz get no operations, so ChildrenOf returns nothing for them and their forms add
    // no entries to OperationFlagsOfForm.
    t6.function("xxsz", "信息设置", "TFdwsz1", "系统基本信息设置",
                "menu item N22; panel button SpeedButton48");
    t6.function("qxsz", "权限设置", "TFqxsz1", "用户权限设置",
                "menu item N21; panel button SpeedButton46");
    // A task has the module as its parent but no form. Its guards text names its menu items and
    // buttons directly, instead of being built from a form.
    t6.task("sjbfhf", "数据备份与恢复",
            "menu items N10, N45; panel buttons SpeedButton39, SpeedButton40: the question, then "
            "the backup tool");
    t6.function("sjqk", "数据清空", "TFsjqk1", "数据清空",
                "menu item N46; panel button SpeedButton41");
    // xsjj is the last flag written, so no operation inherits the form cleared by this task.
    t6.task("xsjj", "销售时显示进价",
            "the price choice 进价 of the sales line form TFxsmx1 and of the sales-return line "
            "form TFxtmx1");
    return flags;
}

} // namespace

// Listed in the order the writers run in buildFlags, so index i here and index i of ModuleCaptions
// refer to the same module.
const QStringList& RightsTables()
{
    static const QStringList tables{QStringLiteral("yhsz"),  QStringLiteral("yhsz2"),
                                    QStringLiteral("yhsz3"), QStringLiteral("yhsz4"),
                                    QStringLiteral("yhsz5"), QStringLiteral("yhsz6")};
    return tables;
}

// A fixed list that is not read from the catalogue: it has to be kept equal to the captions passed
// to module() in buildFlags, in the same order.
const QStringList& ModuleCaptions()
{
    static const QStringList captions{QStringLiteral("基本管理"), QStringLiteral("采购管理"),
                                      QStringLiteral("销售管理"), QStringLiteral("仓库管理"),
                                      QStringLiteral("帐务管理"), QStringLiteral("系统管理")};
    return captions;
}

// Unlike ModuleCaptions, this reads the caption from the catalogue itself. For yhsz3 it gives
// 销售管理; for a name that is not a rights table, the null module flag yields an empty string.
QString ModuleCaption(const QString& table)
{
    const RightFlag* module = ModuleFlag(table);
    return module ? module->caption : QString();
}

const std::vector<RightFlag>& AllRightFlags()
{
    // Built on the first call. A function-local static is initialised exactly once even with
    // concurrent callers, and the vector never changes afterwards, so every pointer handed out by
    // the lookups below stays valid for the rest of the program.
    static const std::vector<RightFlag> flags = buildFlags();
    return flags;
}

// A linear scan of the whole list. A table's flags are written together, so the result keeps their
// stored order. An unknown table gives an empty vector.
std::vector<const RightFlag*> FlagsOfTable(const QString& table)
{
    std::vector<const RightFlag*> result;
    for (const RightFlag& flag : AllRightFlags()) {
        if (flag.table == table) {
            result.push_back(&flag);
        }
    }
    return result;
}

// This is the column list rightsTable appends to a rights table, so a flag added in buildFlags
// becomes a schema column as well.
QStringList FlagColumns(const QString& table)
{
    QStringList columns;
    for (const RightFlag* flag : FlagsOfTable(table)) {
        columns.append(flag->column);
    }
    return columns;
}

// Both names must match, and the first match wins. Returns nullptr for an unknown table or column.
const RightFlag* FindRightFlag(const QString& table, const QString& column)
{
    for (const RightFlag& flag : AllRightFlags()) {
        if (flag.table == table && flag.column == column) {
            return &flag;
        }
    }
    return nullptr;
}

// The module flag is written first in each table, but the test is on the level, not on the
// position.
const RightFlag* ModuleFlag(const QString& table)
{
    for (const RightFlag& flag : AllRightFlags()) {
        if (flag.table == table && flag.level == RightLevel::Module) {
            return &flag;
        }
    }
    return nullptr;
}

// The emptiness test matters because the module flag's parent is empty: without it, asking for the
// children of an empty column would return that table's module flag. For ghsxx in yhsz the result
// is its six operations, ghsz through ghsl. For jbgl it is the functions of 基本管理.
std::vector<const RightFlag*> ChildrenOf(const QString& table, const QString& column)
{
    std::vector<const RightFlag*> result;
    for (const RightFlag& flag : AllRightFlags()) {
        if (flag.table == table && flag.parent == column && !column.isEmpty()) {
            result.push_back(&flag);
        }
    }
    return result;
}

// Searches every table, because the form class alone picks out the form. Function flags and unread
// flags are skipped, so for TFygsz1 the result is ygt, ygb and ygs, without ygz and ygg.
std::vector<const RightFlag*> OperationFlagsOfForm(const QString& form)
{
    std::vector<const RightFlag*> result;
    for (const RightFlag& flag : AllRightFlags()) {
        if (flag.level == RightLevel::Operation && flag.form == form && !flag.control.isEmpty()) {
            result.push_back(&flag);
        }
    }
    return result;
}

// Each entry pairs an unread flag (first) with the flag of the same table that guards a button
// (second), and pairs are looked up within their table.
const std::vector<CoupledPair>& CoupledPairs()
{
    static const std::vector<CoupledPair> pairs{
        {QStringLiteral("yhsz"), QStringLiteral("ygz"), QStringLiteral("ygt")},
        {QStringLiteral("yhsz"), QStringLiteral("ygg"), QStringLiteral("ygb")},
        {QStringLiteral("yhsz"), QStringLiteral("spz"), QStringLiteral("spt")},
        {QStringLiteral("yhsz"), QStringLiteral("spg"), QStringLiteral("spb")},
        {QStringLiteral("yhsz6"), QStringLiteral("yhszz"), QStringLiteral("yhszt")},
        {QStringLiteral("yhsz6"), QStringLiteral("yhszg"), QStringLiteral("yhszb")},
    };
    return pairs;
}

// Works in either direction within the table: in yhsz6, yhszg gives yhszb and yhszb gives yhszg. A
// column with no pair, or a paired column asked for under another table, gives an empty string.
QString CoupledPartner(const QString& table, const QString& column)
{
    for (const CoupledPair& pair : CoupledPairs()) {
        if (pair.table != table) {
            continue;
        }
        if (pair.first == column) {
            return pair.second;
        }
        if (pair.second == column) {
            return pair.first;
        }
    }
    return QString();
}
