/*
 * Checks the schema catalogue and the rights catalogue against expectations written out by hand.
 * tableChecks gives each table's name, column count and a few spot columns with their stored
 * position and type. TablesColumnsAndTypes walks that list in step with SchemaTables by index, so
 * the two lists must keep the same order. The other tests cover dataset naming and lookups, the
 * generated CREATE TABLE text, flag counts per table and level, the column layout of the six
 * rights tables, the parent links of the rights tree, and the coupled flag pairs.
 */
#include "core/RightsCatalogue.h"
#include "core/Schema.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <algorithm>
#include <ostream>

// Column types by name in failure messages.
static void PrintTo(FieldType type, std::ostream* out)
{
    // Names are indexed by the enum's integer value, so they must follow FieldType's declaration
    // order. Only the five listed values can be printed.
    static const char* const names[] = {"AutoNumber", "Text", "Money", "Real", "Integer"};
    *out << names[int(type)];
}

namespace
{

// One spot check: a column name, where it should sit among the table's fields, and its expected
// type.
struct ColumnCheck {
    const char* column;
    // Counting starts at the id column. For example, yhm in yhsz is at 1 and mm at 2.
    int index; // position in stored order, id = 0
    FieldType type;
};

// One table's expectations: its name, its total column count including id, and its spot checks.
struct TableCheck {
    const char* table;
    std::size_t columns;
    std::vector<ColumnCheck> spots;
};

// The list is built once as a function-local static. Its order must match SchemaTables, because
// the test pairs entries by index.
const std::vector<TableCheck>& tableChecks()
{
    using F = FieldType;
    // The rights tables' counts agree with the flag counts checked below. yhsz has id, yhm, mm
    // plus 36 flags, which makes 39. yhsz2 has id, yhm plus 26 flags, which makes 28. yhsz6 has 2
    // plus 12, which makes 14.
    static const std::vector<TableCheck> checks{
        {"yhsz",
         39,
         {{"yhm", 1, F::Text}, {"mm", 2, F::Text}, {"jbgl", 3, F::Text}, {"yss", 38, F::Text}}},
        {"yhsz2", 28, {{"cggl", 2, F::Text}, {"ctfxd", 27, F::Text}}},
        {"yhsz3", 28, {{"xsgl", 2, F::Text}, {"xtfxd", 27, F::Text}}},
        {"yhsz4", 39, {{"ckgl", 2, F::Text}, {"chgzd", 38, F::Text}}},
        {"yhsz5", 33, {{"zwgl", 2, F::Text}, {"yggzl", 32, F::Text}}},
        {"yhsz6", 14, {{"xtgl", 2, F::Text}, {"yhsz", 3, F::Text}, {"xsjj", 13, F::Text}}},
        {"pzsz", 2, {{"mc", 1, F::Text}}},
        {"dwsz", 7, {{"dwsz", 1, F::Text}, {"xi5", 6, F::Text}}},
        {"cksz", 3, {{"sm", 2, F::Text}}},
        {"yssz", 2, {{"mc", 1, F::Text}}},
        {"ppsz", 3, {{"lb", 1, F::Text}, {"pp", 2, F::Text}}},
        {"spsz",
         11,
         {{"jj", 5, F::Money},
          {"xj2", 7, F::Money},
          {"sx", 8, F::Integer},
          {"qc", 10, F::Integer}}},
        {"ygsz", 12, {{"bm", 3, F::Text}, {"rzrq", 8, F::Text}, {"gdbt", 11, F::Money}}},
        {"ghs",
         24,
         {{"mail", 14, F::Text},
          {"jfl", 21, F::Money},
          {"bm", 22, F::Integer},
          {"hje1", 23, F::Money}}},
        {"kh", 22, {{"ysk", 16, F::Money}, {"bm", 20, F::Integer}, {"hje1", 21, F::Money}}},
        {"cgzwz", 15, {{"fkfs", 3, F::Text}, {"ybfk", 5, F::Money}, {"zk", 14, F::Real}}},
        {"cgzwc",
         15,
         {{"sl", 3, F::Real}, {"dj", 4, F::Money}, {"zk", 11, F::Real}, {"bj", 13, F::Text}}},
        {"cgfx", 18, {{"ghs", 11, F::Text}, {"pz", 17, F::Text}}},
        {"cghz", 17, {{"zk", 12, F::Real}, {"ck", 13, F::Text}}},
        {"cgtkz", 15, {{"ybtk", 5, F::Money}, {"tkfs", 7, F::Text}, {"zk", 14, F::Real}}},
        {"cgtkc",
         35,
         {{"sl2", 17, F::Integer},
          {"zk2", 20, F::Real},
          {"thcj", 26, F::Money},
          {"ydj", 31, F::Money},
          {"yzk", 32, F::Money},
          {"pz", 34, F::Text}}},
        {"ctfx",
         33,
         {{"sl2", 17, F::Integer},
          {"thcj", 26, F::Money},
          {"ghs", 30, F::Text},
          {"pz2", 32, F::Text}}},
        {"xszwz", 19, {{"shje", 14, F::Money}, {"shuil", 15, F::Real}, {"tcbj", 18, F::Text}}},
        {"xszwc",
         23,
         {{"ydj", 17, F::Money}, {"yzk", 18, F::Real}, {"lr", 20, F::Money}, {"ghs", 22, F::Text}}},
        {"xstkz", 18, {{"tkfs", 3, F::Text}, {"ybsk", 5, F::Money}, {"zk", 17, F::Real}}},
        {"xstkc",
         50,
         {{"sl2", 17, F::Integer},
          {"ykcdj", 31, F::Money},
          {"ykczk", 32, F::Real},
          {"tczk", 40, F::Real},
          {"yxsdj", 47, F::Money},
          {"yxszk", 48, F::Real},
          {"yxsbz", 49, F::Text}}},
        {"xsfx",
         27,
         {{"lr", 17, F::Money},
          {"yghs", 18, F::Text},
          {"yzk", 20, F::Real},
          {"tcbj", 25, F::Text}}},
        {"xshz", 18, {{"lr", 16, F::Money}, {"pz", 17, F::Text}}},
        {"xtfx", 33, {{"sl2", 17, F::Integer}, {"kh", 30, F::Text}}},
        {"kcfx",
         18,
         {{"sl", 3, F::Real}, {"je", 5, F::Money}, {"zk", 12, F::Real}, {"pz", 17, F::Text}}},
        {"kchz", 17, {{"ck", 13, F::Text}, {"pz", 16, F::Text}}},
        {"wxzwz", 13, {{"ybfl", 4, F::Money}, {"flfs", 6, F::Text}, {"sh", 12, F::Text}}},
        {"wxzwc", 21, {{"dj2", 13, F::Money}, {"cje", 15, F::Money}, {"zk2", 18, F::Real}}},
        {"jtzwz", 9, {{"hjje", 5, F::Money}, {"bz", 8, F::Text}}},
        {"jtzwc", 20, {{"ghs", 11, F::Text}, {"ybz", 18, F::Text}}},
        {"dbfx", 20, {{"drck", 14, F::Text}, {"dbyy", 18, F::Text}}},
        {"djfx", 23, {{"cje", 16, F::Money}, {"zk2", 20, F::Real}}},
        {"kcbj",
         13,
         {{"jj", 5, F::Money},
          {"kcfx", 6, F::Text},
          {"sx", 8, F::Integer},
          {"xc", 10, F::Integer},
          {"zk", 11, F::Real},
          {"je", 12, F::Money}}},
        {"chgz", 12, {{"xzzt", 9, F::Text}, {"pz", 11, F::Text}}},
        {"fkmxz", 6, {{"fkje", 4, F::Money}, {"jsr", 5, F::Text}}},
        {"tkmxz", 6, {{"tkje", 4, F::Money}}},
        {"flmxz", 6, {{"flje", 4, F::Money}}},
        {"skmxz", 6, {{"kh", 1, F::Text}, {"skje", 4, F::Money}}},
        {"txmxz", 6, {{"kh", 1, F::Text}, {"tkje", 4, F::Money}}},
        {"ygzwz", 8, {{"zcrq", 3, F::Text}, {"hjje", 5, F::Money}}},
        {"ygzwc",
         15,
         {{"ywtc", 7, F::Money},
          {"kjbz", 9, F::Text},
          {"gsqk", 12, F::Money},
          {"bj", 14, F::Text}}},
    };
    // The same static list is returned on every call.
    return checks;
}

} // namespace

// The catalogue holds the 46 tables in the data module's opening order, each with its
// column count and the column types that a slip in transcription would change.
TEST(SchemaTest, TablesColumnsAndTypes)
{
    // Both lists must hold 46 entries, so the index walk below covers every table and neither list
    // runs short.
    const auto& tables = SchemaTables();
    const auto& checks = tableChecks();
    ASSERT_EQ(tables.size(), 46u);
    ASSERT_EQ(checks.size(), 46u);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const TableCheck& check = checks[i];
        const TableDef& table = tables[i];
        SCOPED_TRACE(check.table);
        // The name is compared at the same index, so a table moved in the catalogue fails here.
        EXPECT_EQ(table.table, QLatin1String(check.table)) << "opening order";
        // The count includes the id column, for example 6 for fkmxz.
        EXPECT_EQ(table.fields.size(), check.columns);
        // A fatal assertion here returns from the whole test, which stops the fields[0] access on
        // an empty list.
        ASSERT_FALSE(table.fields.empty());
        EXPECT_EQ(table.fields[0].name, QLatin1String("id"));
        EXPECT_EQ(table.fields[0].type, FieldType::AutoNumber);
        // Collects names already seen, so a repeated column name is reported.
        QSet<QString> names;
        for (const FieldDef& field : table.fields) {
            EXPECT_FALSE(names.contains(field.name))
                << "duplicate column " << field.name.toStdString();
            names.insert(field.name);
            // Only id may be an auto number.
            if (field.name != QLatin1String("id")) {
                EXPECT_NE(field.type, FieldType::AutoNumber);
            }
        }
        // Each spot goes through both fieldIndex and field(name). The ASSERT_NE stops the
        // dereference when the column is missing.
        for (const ColumnCheck& spot : check.spots) {
            SCOPED_TRACE(spot.column);
            EXPECT_EQ(table.fieldIndex(QLatin1String(spot.column)), spot.index);
            const FieldDef* field = table.field(QLatin1String(spot.column));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->type, spot.type);
        }
    }
}

// Dataset names, kinds and data sources follow the data module's table, and both lookups find them.
TEST(SchemaTest, DatasetsAndLookups)
{
    // Counts the datasets of Table kind, expected to be 12 of the 46.
    int tableDatasets = 0;
    for (const TableDef& table : SchemaTables()) {
        SCOPED_TRACE(table.table.toStdString());
        tableDatasets += table.kind == DatasetKind::Table ? 1 : 0;
        // Table kinds start with AT and the rest with AQ. The data source is DS plus the dataset
        // name after its two-letter prefix, so AQspsz1 pairs with DSspsz1.
        EXPECT_TRUE(table.dataset.startsWith(
            table.kind == DatasetKind::Table ? QLatin1String("AT") : QLatin1String("AQ")));
        EXPECT_EQ(table.dataSource, QLatin1String("DS") + table.dataset.mid(2));
        // Both lookups must return a pointer into the same catalogue entry, so identity is
        // compared, not equality.
        EXPECT_EQ(FindTable(table.table), &table);
        EXPECT_EQ(FindDataset(table.dataset), &table);
    }
    EXPECT_EQ(tableDatasets, 12);
    // The product query is opened before the staff table.
    EXPECT_EQ(SchemaTables()[11].dataset, QLatin1String("AQspsz1"));
    EXPECT_EQ(SchemaTables()[12].dataset, QLatin1String("ATygsz1"));
    // A dataset name need not repeat its table's name: AQcgtc belongs to cgtkc.
    EXPECT_EQ(FindDataset(QStringLiteral("AQcgtc"))->table, QLatin1String("cgtkc"));
    EXPECT_EQ(FindDataset(QStringLiteral("ATtjyh6"))->table, QLatin1String("yhsz6"));
    EXPECT_EQ(FindTable(QStringLiteral("txmxz"))->dataSource, QLatin1String("DStxmx1"));
    // An unknown name gives nullptr. FindDataset does not accept a table name, since yhsz is only
    // a table name.
    EXPECT_EQ(FindTable(QStringLiteral("nosuch")), nullptr);
    EXPECT_EQ(FindDataset(QStringLiteral("yhsz")), nullptr);
}

// The table definitions give id the auto number, text the 50-character check and money an integer
// column.
TEST(SchemaTest, CreateTableStatement)
{
    // fkmxz has id then ghs, dh, fkrq, fkje and jsr, in catalogue order. Each name is
    // double-quoted, text columns get an empty default and a length check of 50, and the money
    // column fkje is an INTEGER defaulting to 0.
    const QString sql = CreateTableSql(*FindTable(QStringLiteral("fkmxz")));
    EXPECT_EQ(sql,
              QStringLiteral("CREATE TABLE \"fkmxz\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "\"ghs\" TEXT NOT NULL DEFAULT '' CHECK(length(\"ghs\") <= 50), "
                             "\"dh\" TEXT NOT NULL DEFAULT '' CHECK(length(\"dh\") <= 50), "
                             "\"fkrq\" TEXT NOT NULL DEFAULT '' CHECK(length(\"fkrq\") <= 50), "
                             "\"fkje\" INTEGER NOT NULL DEFAULT 0, "
                             "\"jsr\" TEXT NOT NULL DEFAULT '' CHECK(length(\"jsr\") <= 50))"));
    // Real maps to REAL. Integer maps to INTEGER, the same SQL type as Money.
    EXPECT_TRUE(CreateTableSql(*FindTable(QStringLiteral("cgzwz")))
                    .contains(QLatin1String("\"zk\" REAL NOT NULL DEFAULT 0")));
    EXPECT_TRUE(CreateTableSql(*FindTable(QStringLiteral("spsz")))
                    .contains(QLatin1String("\"qc\" INTEGER NOT NULL DEFAULT 0")));
    // One statement per catalogue table.
    EXPECT_EQ(CreateSchemaSql().size(), 46);
}

// Each rights table holds its number of flags, and the six together the 6 modules, 34 functions and
// 128 operations.
TEST(RightsCatalogueTest, FlagCountsPerTableAndLevel)
{
    // The per-table counts add up to 36+26+26+37+31+12 = 168, the total checked below.
    const std::vector<std::pair<const char*, std::size_t>> counts{
        {"yhsz", 36}, {"yhsz2", 26}, {"yhsz3", 26}, {"yhsz4", 37}, {"yhsz5", 31}, {"yhsz6", 12}};
    ASSERT_EQ(RightsTables().size(), 6);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const QString table = QLatin1String(counts[i].first);
        SCOPED_TRACE(counts[i].first);
        EXPECT_EQ(RightsTables()[qsizetype(i)], table);
        EXPECT_EQ(FlagsOfTable(table).size(), counts[i].second);
        // removeDuplicates returns how many entries it dropped, so 0 means every flag column of
        // the table is distinct.
        EXPECT_EQ(FlagColumns(table).removeDuplicates(), 0);
    }
    EXPECT_EQ(AllRightFlags().size(), 168u);
    // The counters are indexed by the level's integer value, which assumes Module, Function and
    // Operation are 0 to 2. The expected counts add up to 6+34+128 = 168.
    int levels[3] = {0, 0, 0};
    for (const RightFlag& flag : AllRightFlags()) {
        ++levels[int(flag.level)];
    }
    EXPECT_EQ(levels[int(RightLevel::Module)], 6);
    EXPECT_EQ(levels[int(RightLevel::Function)], 34);
    EXPECT_EQ(levels[int(RightLevel::Operation)], 128);
}

// The rights tables' columns are id, yhm, mm (yhsz only), then the catalogue's flags, all text.
TEST(RightsCatalogueTest, RightsTablesFollowTheCatalogue)
{
    // The whole ordered column list is compared, not just the set. A reordered flag column fails
    // here even if the count is right.
    for (const QString& name : RightsTables()) {
        SCOPED_TRACE(name.toStdString());
        const TableDef* table = FindTable(name);
        ASSERT_NE(table, nullptr);
        QStringList expected{QStringLiteral("id"), QStringLiteral("yhm")};
        if (name == QLatin1String("yhsz")) {
            expected.append(QStringLiteral("mm"));
        }
        expected += FlagColumns(name);
        QStringList actual;
        for (const FieldDef& field : table->fields) {
            actual.append(field.name);
            if (field.name != QLatin1String("id")) {
                EXPECT_EQ(field.type, FieldType::Text);
            }
        }
        EXPECT_EQ(actual, expected);
    }
}

// The tree: one module first in each table, functions under it, operations under a function of the
// same table.
TEST(RightsCatalogueTest, TreeShape)
{
    // For each rights table, the first flag must be the module. Each other flag must find its
    // parent in the same table, one level up, and must appear among that parent's children, so
    // parent links and child lists agree.
    for (qsizetype i = 0; i < RightsTables().size(); ++i) {
        const QString& table = RightsTables()[i];
        const auto flags = FlagsOfTable(table);
        ASSERT_FALSE(flags.empty());
        EXPECT_EQ(flags.front(), ModuleFlag(table));
        // ModuleCaptions follows the order of RightsTables.
        EXPECT_EQ(ModuleCaption(table), ModuleCaptions()[i]);
        for (const RightFlag* flag : flags) {
            SCOPED_TRACE(flag->column.toStdString());
            if (flag->level == RightLevel::Module) {
                EXPECT_TRUE(flag->parent.isEmpty());
                continue;
            }
            const RightFlag* parent = FindRightFlag(table, flag->parent);
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(int(parent->level), int(flag->level) - 1);
            const auto siblings = ChildrenOf(table, flag->parent);
            EXPECT_NE(std::find(siblings.begin(), siblings.end(), flag), siblings.end());
        }
    }
    EXPECT_EQ(ModuleCaptions(),
              (QStringList{QStringLiteral("基本管理"), QStringLiteral("采购管理"),
                           QStringLiteral("销售管理"), QStringLiteral("仓库管理"),
                           QStringLiteral("帐务管理"), QStringLiteral("系统管理")}));

    // These are the functions under system management. Of them, only yhsz has operations beneath
    // it.
    const auto functions = ChildrenOf(QStringLiteral("yhsz6"), QStringLiteral("xtgl"));
    QStringList names;
    for (const RightFlag* flag : functions) {
        names.append(flag->column);
        if (flag->column != QLatin1String("yhsz")) {
            EXPECT_TRUE(ChildrenOf(QStringLiteral("yhsz6"), flag->column).empty())
                << flag->column.toStdString();
        }
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("yhsz"), QStringLiteral("xxsz"),
                                  QStringLiteral("qxsz"), QStringLiteral("sjbfhf"),
                                  QStringLiteral("sjqk"), QStringLiteral("xsjj")}));

    // A flag carries the form and control it guards. FindRightFlag searches one table, so cgrkk is
    // found in yhsz2 but not in yhsz.
    const RightFlag* payNow = FindRightFlag(QStringLiteral("yhsz2"), QStringLiteral("cgrkk"));
    ASSERT_NE(payNow, nullptr);
    EXPECT_EQ(payNow->caption, QStringLiteral("付款"));
    EXPECT_EQ(payNow->parent, QLatin1String("cgrk"));
    EXPECT_EQ(payNow->form, QLatin1String("TFcgzw"));
    EXPECT_EQ(payNow->control, QLatin1String("BitBtn7"));
    EXPECT_EQ(FindRightFlag(QStringLiteral("yhsz5"), QStringLiteral("ghszw"))->caption,
              QStringLiteral("供应商帐（应付/应退/应返利）"));
    EXPECT_EQ(FindRightFlag(QStringLiteral("yhsz"), QStringLiteral("cgrkk")), nullptr);
}

// The coupled pairs are the six of the staff, product and user forms; only the writing partner
// guards a button.
TEST(RightsCatalogueTest, CoupledPairs)
{
    // Each pair holds the partner whose isRead is false and the one whose isRead is true. The true
    // one guards a button.
    struct Pair {
        const char* table;
        const char* unread;
        const char* guarding;
    };
    const Pair pairs[] = {{"yhsz", "ygz", "ygt"},      {"yhsz", "ygg", "ygb"},
                          {"yhsz", "spz", "spt"},      {"yhsz", "spg", "spb"},
                          {"yhsz6", "yhszz", "yhszt"}, {"yhsz6", "yhszg", "yhszb"}};
    // Exactly the six listed pairs exist.
    ASSERT_EQ(CoupledPairs().size(), std::size(pairs));
    for (const Pair& pair : pairs) {
        const QString table = QLatin1String(pair.table);
        SCOPED_TRACE(pair.unread);
        // CoupledPartner works both ways: each column of a pair gives the other.
        EXPECT_EQ(CoupledPartner(table, QLatin1String(pair.unread)), QLatin1String(pair.guarding));
        EXPECT_EQ(CoupledPartner(table, QLatin1String(pair.guarding)), QLatin1String(pair.unread));
        const RightFlag* unread = FindRightFlag(table, QLatin1String(pair.unread));
        const RightFlag* guarding = FindRightFlag(table, QLatin1String(pair.guarding));
        ASSERT_TRUE(unread && guarding);
        EXPECT_EQ(unread->parent, guarding->parent);
        EXPECT_FALSE(unread->isRead());
        EXPECT_TRUE(guarding->isRead());
    }
    // A flag outside any pair gives an empty partner. The table matters too: ygz is paired in yhsz
    // but not in yhsz6.
    EXPECT_TRUE(CoupledPartner(QStringLiteral("yhsz"), QStringLiteral("ygs")).isEmpty());
    EXPECT_TRUE(CoupledPartner(QStringLiteral("yhsz6"), QStringLiteral("ygz")).isEmpty());

    // The staff form applies 提交, 保存 and 删除, in column order.
    QStringList buttons;
    // Only ygt and ygb of the staff pairs appear here, not their partners ygz and ygg, each listed
    // with its control name.
    for (const RightFlag* flag : OperationFlagsOfForm(QStringLiteral("TFygsz1"))) {
        buttons.append(flag->column + QLatin1Char('=') + flag->control);
    }
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("ygt=BitBtn1"), QStringLiteral("ygb=BitBtn7"),
                                    QStringLiteral("ygs=BitBtn4")}));
}
