/*
 * Exercises the partner rules against the `BasicTest` fixture's database and `DM1` datasets:
 * renaming a supplier or customer, deleting partners, finding duplicates by trimmed text, and
 * proposing the next partner code. The rename and delete tests are parameterised; each parameter
 * carries a partner kind together with the table columns that should or should not be affected.
 * Each test seeds rows through the fixture's `insert`, `supplier` and `customer` helpers and then
 * calls one rule. It reads the result back with `text`, `scalar`, `count` or `column`, and checks
 * the state of the datasets the rule worked on.
 */
#include "BasicTestKit.h"

#include "basic/BasicRules.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include <QtCore/QSet>

#include <ostream>

namespace
{

// One rename parameter: `columns` uses the `table.column` form that
// `RewritesExactlyThePartnersColumns` builds, so the set comparison there works by plain string
// equality.
struct CascadeCase {
    PartnerKind kind;
    // Every table.column that holds this kind of partner's short name.
    QStringList columns;
};

// The customer list holds `xsfx.ghs` and the supplier list holds `xsfx.yghs`, so a column named
// `ghs` does not always store a supplier. These lists, not column names, define what each cascade
// must reach.
const CascadeCase& supplierCase()
{
    static const CascadeCase c{PartnerKind::Supplier,
                               {"cgzwz.ghs", "cgtkz.ghs", "wxzwz.ghs", "cgfx.ghs", "chgz.ghs",
                                "ctfx.ghs", "dbfx.ghs", "djfx.ghs", "fkmxz.ghs", "flmxz.ghs",
                                "jtzwc.ghs", "kcfx.ghs", "tkmxz.ghs", "xszwc.ghs", "xstkc.ykcghs",
                                "xstkc.tcghs", "xsfx.yghs"}};
    return c;
}

const CascadeCase& customerCase()
{
    static const CascadeCase c{
        PartnerKind::Customer,
        {"xszwz.kh", "xsfx.ghs", "xtfx.kh", "xstkz.kh", "skmxz.kh", "txmxz.kh"}};
    return c;
}

// Any kind other than `Supplier` goes to the customer cascade.
void rename(Connection& db, PartnerKind kind, const QString& from, const QString& to)
{
    if (kind == PartnerKind::Supplier) {
        SupplierRenameCascade(db, from, to);
    } else {
        CustomerRenameCascade(db, from, to);
    }
}

// gtest finds this overload by argument-dependent lookup and prints it for the parameter in
// failure messages, instead of a byte dump of the struct.
void PrintTo(const CascadeCase& c, std::ostream* out)
{
    *out << (c.kind == PartnerKind::Supplier ? "suppliers" : "customers");
}

class CascadeTest : public BasicTest, public ::testing::WithParamInterface<CascadeCase>
{
};

} // namespace

// A rename reaches every column that stores the partner's short name, and no other text
// column of any table (the other kind of partner, summaries, the partner tables).
TEST_P(CascadeTest, RewritesExactlyThePartnersColumns)
{
    const CascadeCase& c = GetParam();
    const QString old = QStringLiteral("华南通讯");
    const QString renamed = QStringLiteral("华南通讯有限公司");
    // Seeds one row in every schema table, with every text column holding `old`. A table without
    // text columns still gets a row, inserted with an empty value list.
    for (const TableDef& table : SchemaTables()) {
        Values values;
        for (const FieldDef& f : table.fields) {
            if (f.type == FieldType::Text) {
                values.push_back({f.name, old});
            }
        }
        insert(table.table, values);
    }

    rename(db(), c.kind, old, renamed);

    // A column counts as wrong in either direction: a listed column that was not renamed, or an
    // unlisted column that now holds `renamed`.
    const QSet<QString> expected(c.columns.begin(), c.columns.end());
    QStringList wrong;
    for (const TableDef& table : SchemaTables()) {
        for (const FieldDef& f : table.fields) {
            if (f.type != FieldType::Text) {
                continue;
            }
            const QString name = table.table + u'.' + f.name;
            // The query has no WHERE clause. It relies on each table holding only the single row
            // seeded above.
            const QString value =
                scalar(QStringLiteral("SELECT %1 FROM %2").arg(f.name, table.table)).toString();
            if ((value == renamed) != expected.contains(name)) {
                wrong << name + QStringLiteral("=") + value;
            }
        }
    }
    // Every mismatch is collected first, so one failure message reports all of them, for example
    // `cgzwz.ghs=华南通讯`.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u' ').toStdString();
}

// Only the exact short name is rewritten: a trailing space or a longer name is another partner.
TEST_P(CascadeTest, MatchesTheShortNameExactly)
{
    const CascadeCase& c = GetParam();
    // Only the first listed column is probed. That is `cgzwz.ghs` for suppliers and `xszwz.kh` for
    // customers.
    const QString first = c.columns.front();
    const QString table = first.section(u'.', 0, 0);
    const QString col = first.section(u'.', 1, 1);
    const qlonglong exact = insert(table, {{col, QStringLiteral("甲")}});
    // `甲 ` differs from `甲` by a trailing space only, and `甲乙` starts with `甲`. Both must survive
    // the rename unchanged.
    const qlonglong spaced = insert(table, {{col, QStringLiteral("甲 ")}});
    const qlonglong longer = insert(table, {{col, QStringLiteral("甲乙")}});

    rename(db(), c.kind, QStringLiteral("甲"), QStringLiteral("丙"));

    EXPECT_EQ(text(table, col, exact), QStringLiteral("丙"));
    EXPECT_EQ(text(table, col, spaced), QStringLiteral("甲 "));
    EXPECT_EQ(text(table, col, longer), QStringLiteral("甲乙"));
}

// A rewrite that fails half-way leaves every column as it was.
TEST_P(CascadeTest, FailureWritesNothing)
{
    const CascadeCase& c = GetParam();
    QList<std::pair<QString, qlonglong>> rows;
    for (const QString& name : c.columns) {
        rows << std::pair{name, insert(name.section(u'.', 0, 0),
                                       {{name.section(u'.', 1, 1), QStringLiteral("甲")}})};
    }
    // The last table refuses its rewrite, after every other table was rewritten.
    const QString last = c.columns.back().section(u'.', 0, 0);
    // The trigger aborts any UPDATE on the last listed table; for customers that table is `txmxz`.
    // The checks below pass only if the cascade undoes the updates it already made to the earlier
    // tables when this one fails.
    db().execute(
        QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(last));
    EXPECT_THROW(rename(db(), c.kind, QStringLiteral("甲"), QStringLiteral("乙")), DataError);
    for (const auto& [name, id] : rows) {
        EXPECT_EQ(text(name.section(u'.', 0, 0), name.section(u'.', 1, 1), id),
                  QStringLiteral("甲"))
            << name.toStdString();
    }
}

// The name generator turns the two parameters into readable suffixes, `Supplier` and `Customer`,
// instead of numeric indices.
INSTANTIATE_TEST_SUITE_P(Partners, CascadeTest, ::testing::Values(supplierCase(), customerCase()),
                         [](const auto& param) {
                             return param.param.kind == PartnerKind::Supplier
                                        ? std::string("Supplier")
                                        : std::string("Customer");
                         });

// The editor's save renames everywhere but leaves the shared document datasets on the
// SQL and row their forms chose, now showing the new name; totals are not overwritten.
TEST_F(BasicTest, SavePartnerKeepsSharedDatasetsOnTheirRows)
{
    const qlonglong partner = supplier(1, QStringLiteral("旧名"));
    insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), QStringLiteral("CGRK20240101-1")},
                                     {QStringLiteral("ghs"), QStringLiteral("旧名")}});
    const qlonglong stored =
        insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), QStringLiteral("CGRK20240101-2")},
                                         {QStringLiteral("ghs"), QStringLiteral("旧名")}});
    const QString listSql = QStringLiteral("SELECT * FROM cgzwz WHERE dh LIKE ? ORDER BY dh");
    // This SQL and the located row stand in for what a document form chose. `SavePartner` must
    // leave both in place on the dataset.
    DM1->AQcgzz->reopenWith(listSql, {QStringLiteral("CGRK%")});
    ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("id"), stored));
    DM1->AQghs1->reopenWith(QStringLiteral("SELECT * FROM ghs ORDER BY bm"));
    // Totals booked after the list was read.
    db().execute(QStringLiteral("UPDATE ghs SET yfk = 50000 WHERE id = ?"), {partner});

    // One entry per partner text column, each empty unless set. Index 0 carries the new short name
    // and index 4 the contact.
    QStringList texts(PartnerTextColumns().size());
    texts[0] = QStringLiteral("新名");
    texts[4] = QStringLiteral("张三"); // lxr
    SavePartner(*DM1, PartnerKind::Supplier, texts);

    EXPECT_EQ(DM1->AQcgzz->sql(), listSql);
    EXPECT_EQ(DM1->AQcgzz->recordCount(), 2);
    EXPECT_EQ(DM1->AQcgzz->rowId(DM1->AQcgzz->recNo()), stored);
    EXPECT_EQ(DM1->AQcgzz->field(QStringLiteral("ghs")).asString(), QStringLiteral("新名"));
    EXPECT_EQ(text(QStringLiteral("ghs"), QStringLiteral("jc"), partner), QStringLiteral("新名"));
    EXPECT_EQ(text(QStringLiteral("ghs"), QStringLiteral("lxr"), partner), QStringLiteral("张三"));
    // The total was written after the datasets were read, so a save that wrote back a stale record
    // would put 0 here instead of 50000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT yfk FROM ghs")).toLongLong(), 50000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT bm FROM ghs")).toInt(), 1);
    EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("jc")).asString(), QStringLiteral("新名"));
}

namespace
{

struct NamedBy {
    PartnerKind kind;
    const char* table;
    const char* column;
    bool keeps;
};

void PrintTo(const NamedBy& c, std::ostream* out)
{
    *out << c.table << '.' << c.column;
}

class DeleteRefusalTest : public BasicTest, public ::testing::WithParamInterface<NamedBy>
{
};

} // namespace

// Without the force box a partner is kept while a document header names it; rows of
// stock, history or journals do not keep it.
TEST_P(DeleteRefusalTest, SingleDeleteKeepsOnlyWhatHeadersName)
{
    const NamedBy& c = GetParam();
    const bool supplierKind = c.kind == PartnerKind::Supplier;
    const qlonglong id =
        supplierKind ? supplier(1, QStringLiteral("甲方")) : customer(1, QStringLiteral("甲方"));
    insert(QLatin1String(c.table), {{QLatin1String(c.column), QStringLiteral("甲方")}});
    // `DeleteScope::Current` acts on the dataset's current row. The partner dataset is reopened so
    // that it sees the partner just inserted.
    ReopenKeepingRow(PartnerDataset(*DM1, c.kind));

    const DeleteOutcome outcome = DeletePartners(*DM1, c.kind, DeleteScope::Current, false);

    // Exactly one partner is listed, so `kept` plus `deleted` is always 1.
    EXPECT_EQ(outcome.kept, c.keeps ? 1 : 0);
    EXPECT_EQ(outcome.deleted, c.keeps ? 0 : 1);
    EXPECT_EQ(count(PartnerTable(c.kind), QStringLiteral("id = ?"), {id}), c.keeps ? 1 : 0);
}

// The last case names a customer from `cgzwz.ghs`, which is a supplier header column, so it must
// not keep the customer.
INSTANTIATE_TEST_SUITE_P(Headers, DeleteRefusalTest,
                         ::testing::Values(NamedBy{PartnerKind::Supplier, "cgzwz", "ghs", true},
                                           NamedBy{PartnerKind::Supplier, "cgtkz", "ghs", true},
                                           NamedBy{PartnerKind::Supplier, "wxzwz", "ghs", true},
                                           NamedBy{PartnerKind::Supplier, "kcfx", "ghs", false},
                                           NamedBy{PartnerKind::Supplier, "fkmxz", "ghs", false},
                                           NamedBy{PartnerKind::Supplier, "xsfx", "ghs", false},
                                           NamedBy{PartnerKind::Customer, "xszwz", "kh", true},
                                           NamedBy{PartnerKind::Customer, "xstkz", "kh", true},
                                           NamedBy{PartnerKind::Customer, "skmxz", "kh", false},
                                           NamedBy{PartnerKind::Customer, "cgzwz", "ghs", false}),
                         [](const auto& param) {
                             const NamedBy& c = param.param;
                             // This builds names such as `Supplier_cgzwz_ghs`.
                             return std::string(c.kind == PartnerKind::Supplier ? "Supplier_"
                                                                                : "Customer_") +
                                    c.table + "_" + c.column;
                         });

// A batch delete looks at every listed partner once: unnamed ones go, named ones stay;
// with force every listed one goes and partners outside the list stay.
TEST_F(BasicTest, BatchDeleteWalksTheListOnce)
{
    supplier(1, QStringLiteral("甲"));
    supplier(2, QStringLiteral("乙"));
    supplier(3, QStringLiteral("丙"));
    supplier(4, QStringLiteral("丁"));
    // `乙` is named by a return header and `丁` by an outsourcing header, so both are kept, while
    // `甲` and `丙` go: 2 deleted, 2 kept.
    insert(QStringLiteral("cgtkz"), {{QStringLiteral("ghs"), QStringLiteral("乙")}});
    insert(QStringLiteral("wxzwz"), {{QStringLiteral("ghs"), QStringLiteral("丁")}});
    DM1->AQghs1->reopenWith(QStringLiteral("SELECT * FROM ghs ORDER BY bm"));

    const DeleteOutcome kept =
        DeletePartners(*DM1, PartnerKind::Supplier, DeleteScope::Listed, false);
    EXPECT_EQ(kept.deleted, 2);
    EXPECT_EQ(kept.kept, 2);
    EXPECT_EQ(column(QStringLiteral("ghs"), QStringLiteral("jc")), (QStringList{"乙", "丁"}));
    EXPECT_EQ(DM1->AQghs1->recordCount(), 2);

    supplier(5, QStringLiteral("戊"));
    // The list holds only partners with `bm` below 5, which are `乙` and `丁`. A forced delete
    // removes both despite their headers, and leaves `戊` because it is outside the list.
    DM1->AQghs1->reopenWith(QStringLiteral("SELECT * FROM ghs WHERE bm < 5 ORDER BY bm"));
    const DeleteOutcome forced =
        DeletePartners(*DM1, PartnerKind::Supplier, DeleteScope::Listed, true);
    EXPECT_EQ(forced.deleted, 2);
    EXPECT_EQ(column(QStringLiteral("ghs"), QStringLiteral("jc")), QStringList{"戊"});
    EXPECT_TRUE(DM1->AQghs1->isEmpty());
}

// The duplicate scan compares trimmed texts on every listed column and stays on the match.
TEST_F(BasicTest, LocateTrimmedComparesTrimmedTexts)
{
    // `recNo` is zero-based here: `星辰` is row 0 and ` 海燕 ` is row 1.
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("手机")},
                                    {QStringLiteral("pp"), QStringLiteral("星辰")}});
    insert(QStringLiteral("ppsz"), {{QStringLiteral("lb"), QStringLiteral("CDMA机")},
                                    {QStringLiteral("pp"), QStringLiteral(" 海燕 ")}});
    Dataset& brands = *DM1->ATppsz1;

    EXPECT_TRUE(LocateTrimmed(brands, {{QStringLiteral("pp"), QStringLiteral("海燕  ")},
                                       {QStringLiteral("lb"), QStringLiteral("CDMA机")}}));
    EXPECT_EQ(brands.recNo(), 1);
    // Both texts occur in the table, but on different rows. Every listed column must match on the
    // same row.
    EXPECT_FALSE(LocateTrimmed(brands, {{QStringLiteral("pp"), QStringLiteral("海燕")},
                                        {QStringLiteral("lb"), QStringLiteral("手机")}}));
    EXPECT_TRUE(LocateTrimmed(brands, {{QStringLiteral("pp"), QStringLiteral("  星辰")}}));
    EXPECT_EQ(brands.recNo(), 0);
}

// The proposed code is one more than the highest, or 1 for an empty list.
TEST_F(BasicTest, NextPartnerCodeFollowsTheHighest)
{
    // The dataset is empty at this point, so the code starts at 1.
    DM1->AQghs1->reopenWith(QStringLiteral("SELECT * FROM ghs ORDER BY bm"));
    EXPECT_EQ(NextPartnerCode(*DM1->AQghs1), 1);
    // `7` is inserted first and is not the last value inserted. The expected 8 shows the result
    // follows the highest `bm`, not the most recent row.
    supplier(7, QStringLiteral("甲"));
    supplier(1, QStringLiteral("乙"));
    supplier(2, QStringLiteral("丙"));
    DM1->AQghs1->last();
    EXPECT_EQ(NextPartnerCode(*DM1->AQghs1), 8);
}
