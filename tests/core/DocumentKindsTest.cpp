/*
 * Checks the catalogue of document kinds against the schema and the data module, and checks that
 * the lists derived from it keep fixed contents. columnFault returns a message naming the first
 * fault it finds. EXPECT_COLUMN turns a non-empty message into a failure tagged with the kind's
 * noun, and skips any column the kind leaves empty. A fixture test drops the lookup indexes and
 * reruns start-up. It then checks that each kind's header lookup by dh uses its index, and that a
 * second EnsureIndexes leaves the schema version unchanged.
 */
#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "core/OperatorFields.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"

#include <QtCore/QSet>

namespace
{

// Why a named column fails, or "" when it exists with the expected type.
std::string columnFault(QStringView table, QStringView column, FieldType type)
{
    // The checks run in the order table, column, type, so a missing table returns before any
    // column lookup and only the first fault is reported.
    const TableDef* def = FindTable(table.toString());
    if (!def) {
        return "no table " + table.toString().toStdString();
    }
    const FieldDef* field = def->field(column.toString());
    if (!field) {
        return "no column " + table.toString().toStdString() + "." +
               column.toString().toStdString();
    }
    if (field->type != type) {
        return "wrong type of " + table.toString().toStdString() + "." +
               column.toString().toStdString();
    }
    // The empty string is the success value that EXPECT_COLUMN compares against.
    return {};
}

// An empty column name means the kind has no such column, so it is skipped rather than looked up.
// The failure message reads a local named kind, so the macro only compiles inside the catalogue
// loop. The do/while(false) wrapper lets each use stand as a single statement.
#define EXPECT_COLUMN(table, column, type)                                                         \
    do {                                                                                           \
        if (!(column).isEmpty()) {                                                                 \
            EXPECT_EQ(columnFault((table), (column), (type)), "")                                  \
                << kind.noun.toString().toStdString();                                             \
        }                                                                                          \
    } while (false)

// Every table, dataset and column a catalogue row names exists with the type it is used as.
TEST(DocumentKinds, CatalogueMatchesSchema)
{
    // A data module instance must exist before datasetOver can look datasets up in it through
    // DatasetOf.
    TDM1 dm;
    // The count of seven is matched again at the end by seven distinct prefixes.
    ASSERT_EQ(AllDocumentKinds().size(), 7u);
    QSet<QString> prefixes;
    for (std::size_t i = 0; i < AllDocumentKinds().size(); ++i) {
        const DocumentKind& kind = AllDocumentKinds()[i];
        // Each entry sits at the index equal to its own kind value, and Kind returns that very
        // entry, as the address comparison shows.
        EXPECT_EQ(std::size_t(kind.kind), i);
        EXPECT_EQ(&Kind(kind.kind), &kind);
        // Prefixes are four characters long and go into a set, so any duplicate shows up as a
        // smaller set size at the end.
        EXPECT_EQ(kind.prefix.size(), 4);
        prefixes.insert(kind.prefix.toString());
        EXPECT_TRUE(kind.titleNew.startsWith(u"新增"));
        // Both titles are a two-character lead followed by the noun. The new title leads with 新增,
        // and the modify title may differ from it only in those first two characters.
        EXPECT_EQ(kind.titleModify.mid(2), kind.titleNew.mid(2));
        EXPECT_EQ(kind.titleNew.mid(2), kind.noun);

        // An ASSERT inside a lambda returns only from the lambda, so a missing dataset stops that
        // one check but not the loop over kinds.
        const auto datasetOver = [&](DatasetMember member, QStringView table) {
            Dataset* dataset = DatasetOf(dm, member);
            ASSERT_NE(dataset, nullptr) << table.toString().toStdString();
            EXPECT_EQ(dataset->tableName(), table.toString());
        };
        datasetOver(kind.headerDataset, kind.headerTable);
        datasetOver(kind.lineDataset, kind.lineTable);
        // A kind without a history table has no history dataset to check.
        if (!kind.historyTable.isEmpty()) {
            datasetOver(kind.historyDataset, kind.historyTable);
        }

        const QStringView h = kind.headerTable;
        // dh is checked as text on every header table; the other names come from the kind and may
        // be empty.
        for (QStringView c :
             {QStringView(u"dh"), kind.dateColumn, kind.handlerColumn, kind.operatorColumn,
              kind.warehouseColumn, kind.toWarehouseColumn, kind.partnerColumn,
              kind.paymentDateColumn, kind.settlementColumn, kind.invoiceColumn}) {
            EXPECT_COLUMN(h, c, FieldType::Text);
        }
        for (QStringView c : {kind.totalColumn, kind.taxColumn, kind.dueColumn, kind.settledColumn,
                              kind.paidNowColumn, kind.owedColumn}) {
            EXPECT_COLUMN(h, c, FieldType::Money);
        }
        EXPECT_COLUMN(h, kind.discountColumn, FieldType::Real);
        EXPECT_COLUMN(h, kind.taxRateColumn, FieldType::Real);
        // A kind with tax has its invoice and rate, or none of them.
        EXPECT_EQ(kind.taxColumn.isEmpty(), kind.invoiceColumn.isEmpty());
        EXPECT_EQ(kind.taxColumn.isEmpty(), kind.taxRateColumn.isEmpty());
        // Every line table must also carry dh and bj as text.
        EXPECT_COLUMN(kind.lineTable, QStringView(u"dh"), FieldType::Text);
        EXPECT_COLUMN(kind.lineTable, QStringView(u"bj"), FieldType::Text);

        // A money kind has a partner, its totals and its journal, or none of them.
        EXPECT_EQ(kind.hasMoney(), kind.partner != PartnerSide::None);
        // hasMoney, a partner side, a journal and a settled word must all be present or all be
        // absent, so a kind with only some of them fails here.
        EXPECT_EQ(kind.hasMoney(), kind.hasJournal());
        EXPECT_EQ(kind.hasMoney(), !kind.settledWord.isEmpty());
        if (kind.partner != PartnerSide::None) {
            // The partner side picks the table that holds the partner's due and settled money: ghs
            // for suppliers, kh for the other side.
            const QStringView partners = kind.partner == PartnerSide::Supplier ? u"ghs" : u"kh";
            EXPECT_COLUMN(partners, kind.partnerDueColumn, FieldType::Money);
            EXPECT_COLUMN(partners, kind.partnerSettledColumn, FieldType::Money);
        }
        if (kind.hasJournal()) {
            datasetOver(kind.journalDataset, kind.journalTable);
            const QStringView j = kind.journalTable;
            EXPECT_COLUMN(j, kind.journalPartyColumn, FieldType::Text);
            EXPECT_COLUMN(j, kind.journalDateColumn, FieldType::Text);
            EXPECT_COLUMN(j, kind.journalAmountColumn, FieldType::Money);
            EXPECT_COLUMN(j, QStringView(u"jsr"), FieldType::Text);
            EXPECT_FALSE(kind.journalMatch.empty());
            // Each journal match pairs a header column with a journal column. The journal column
            // must have whatever type the schema gives the header column, rather than a fixed
            // type.
            for (const JournalMatch& m : kind.journalMatch) {
                const TableDef* header = FindTable(h.toString());
                ASSERT_NE(header, nullptr);
                const FieldDef* field = header->field(m.header.toString());
                ASSERT_NE(field, nullptr) << m.header.toString().toStdString();
                EXPECT_COLUMN(j, m.journal, field->type);
            }
        }
        // Name columns may sit in any table, so each entry carries its own table.
        for (const auto* list : {&kind.supplierNameColumns, &kind.customerNameColumns}) {
            for (const TableColumn& c : *list) {
                EXPECT_COLUMN(c.table, c.column, FieldType::Text);
            }
        }

        // The hidden operator edit belongs to the kind's editor instance.
        const QString editor = kind.editorForm.toString();
        // The operator edit is named as the editor form without its first character, followed by a
        // dot. For example, an editor form TFtjcgz would need an edit starting with Ftjcgz., as in
        // the login list below.
        EXPECT_TRUE(kind.operatorEdit.startsWith(QString(editor.mid(1) + QLatin1Char('.'))))
            << kind.operatorEdit.toString().toStdString();
        for (QStringView form : {kind.listForm, kind.editorForm, kind.lineForm, kind.queryForm,
                                 kind.deleteForm, kind.browseForm, kind.printForm}) {
            EXPECT_TRUE(form.startsWith(u"TF")) << form.toString().toStdString();
        }
        EXPECT_FALSE(kind.storedNumberEdit.isEmpty());
        EXPECT_TRUE(kind.deleteLineQuestion.startsWith(u"确实要删除该"));
    }
    // Seven distinct prefixes over seven kinds means no two kinds share a prefix.
    EXPECT_EQ(prefixes.size(), 7);
}

// The lists derived from the catalogue give what the start-up and login always used.
TEST(DocumentKinds, DerivedListsKeepTheirContents)
{
    // The line tables are compared as sets, so their order does not matter here, unlike the
    // operator names below.
    const QStringList lines = LineTables();
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()),
              (QSet<QString>{"cgzwc", "cgtkc", "xszwc", "xstkc", "wxzwc", "jtzwc", "ygzwc"}));
    // The login fills the hidden operator edits in this fixed order.
    EXPECT_EQ(OperatorFieldNames(),
              (QStringList{"Ftjcgz.Edit13", "Ftjcgtk1.Edit13", "Ftjxsz.Edit16", "Ftjxst.Edit16",
                           "Ftjygz.Edit3", "Ftjwxz.Edit4", "Ftjjtz.Edit5"}));
}

// Index names are read straight from sqlite_master, so the fixture sees indexes whatever created
// them.
class DocumentIndexTest : public QuendraTest
{
protected:
    QSet<QString> indexes()
    {
        QSet<QString> names;
        for (const QVariantList& row :
             db().rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) {
            names.insert(row.value(0).toString());
        }
        return names;
    }
};

// A fresh database has the lookup indexes; an older file gets them at start-up.
TEST_F(DocumentIndexTest, MadeFreshAndAtStartUp)
{
    // The names are read before anything is dropped, to show that a fresh database already has
    // them.
    const QSet<QString> fresh = indexes();
    QSet<QString> wanted;
    for (const IndexDef& index : DocumentIndexes()) {
        wanted.insert(index.name);
    }
    // These named indexes must be in the list besides the per-kind header indexes checked next.
    for (const char* name :
         {"ix_kcfx_ch", "ix_chgz_ch", "ix_cgfx_ch", "ix_cgzwc_dh", "ix_ygzwc_dh", "ix_cgfx_dh",
          "ix_fkmxz_dh", "ix_txmxz_dh", "ix_ghs_jc", "ix_kh_jc", "ix_xstkc_yxsdh"}) {
        EXPECT_TRUE(wanted.contains(QString::fromLatin1(name))) << name;
    }
    // Every number test looks a header up by its number.
    for (const DocumentKind& kind : AllDocumentKinds()) {
        EXPECT_TRUE(wanted.contains(QStringLiteral("ix_%1_dh").arg(kind.headerTable)))
            << kind.headerTable.toString().toStdString();
    }
    // QSet::contains with a set holds when every wanted name is present; extra indexes in the file
    // are allowed.
    EXPECT_TRUE(fresh.contains(wanted));

    // Dropping every listed index makes the file look like an older database without them.
    for (const IndexDef& index : DocumentIndexes()) {
        db().execute(QStringLiteral("DROP INDEX ") + index.name);
    }
    ASSERT_TRUE(indexes().intersect(wanted).isEmpty());
    // Rerunning the data module's creation is the start-up path that must add the indexes back.
    ASSERT_TRUE(DM1->DataModuleCreate());
    EXPECT_TRUE(indexes().contains(wanted));
    for (const DocumentKind& kind : AllDocumentKinds()) {
        // Column 3 of the first EXPLAIN QUERY PLAN row is the detail text, which names the index
        // when SQLite uses one for the dh lookup.
        const QString plan =
            db().rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM %1 WHERE dh = ?")
                          .arg(kind.headerTable),
                      {QStringLiteral("X")})
                .at(0)
                .value(3)
                .toString();
        EXPECT_TRUE(plan.contains(QStringLiteral("ix_%1_dh").arg(kind.headerTable)))
            << plan.toStdString();
    }
    // A second start finds them all and leaves the schema as it is.
    const qlonglong version = db().scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    // schema_version rises with any schema change, so an unchanged value shows that EnsureIndexes
    // created and dropped nothing when all indexes were present.
    EnsureIndexes(db());
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(), version);
}

} // namespace
