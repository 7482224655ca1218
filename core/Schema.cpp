/*
 * Defines the database schema as table definitions built from compact column strings. The rights
 * tables take their flag columns from the rights catalogue rather than from a string. From these
 * definitions the code produces CREATE TABLE and CREATE INDEX statements. EnsureIndexes adds any
 * missing indexes to an open connection, and MissingSchemaParts compares a live database with the
 * definitions and lists the tables and columns it lacks. The table and index lists are each built
 * once, on first use, and lookups scan them in build order.
 */
#include "core/Schema.h"

#include "core/DocumentKinds.h"
#include "core/RightsCatalogue.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include "data/Engine.h"

#include <QtCore/QSet>

namespace
{

// Columns after id as "name" (text), "name:m" (money), "name:r" (real) or "name:i" (integer).
FieldDefs parseColumns(const char* columns)
{
    // Every table starts with the auto-numbered id, so callers list only the columns after it.
    // Example: "mc sm" gives id, mc (text) and sm (text); "jj:m" gives a money column named jj.
    FieldDefs fields{FieldDef{QStringLiteral("id"), FieldType::AutoNumber}};
    const QStringList words =
        QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        // A word without a colon is a text column. Otherwise only the one character after the
        // colon decides the type, and the name is everything before the colon.
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            fields.push_back(FieldDef{word, FieldType::Text});
            continue;
        }
        FieldType type = FieldType::Text;
        switch (word.at(colon + 1).toLatin1()) {
        case 'm':
            type = FieldType::Money;
            break;
        case 'r':
            type = FieldType::Real;
            break;
        case 'i':
            type = FieldType::Integer;
            break;
        default:
            // An unknown suffix trips the assertion in debug builds; otherwise the type keeps its
            // Text default.
            Q_ASSERT(false);
        }
        fields.push_back(FieldDef{word.left(colon), type});
    }
    return fields;
}

// Packs the dataset name, the kind, the data source name, the table name and the parsed fields
// into one TableDef, so every definition built here gets id as its first field.
TableDef table(const char* dataset, DatasetKind kind, const char* dataSource, const char* name,
               const char* columns)
{
    return TableDef{QLatin1String(dataset), kind, QLatin1String(dataSource), QLatin1String(name),
                    parseColumns(columns)};
}

// A rights table: id, yhm, mm (yhsz only), then its flags as the rights catalogue lists them.
TableDef rightsTable(const char* dataset, const char* dataSource, const char* name,
                     bool withPassword)
{
    // Only yhsz has mm after yhm. The flags follow in catalogue order, so yhsz's columns run id,
    // yhm, mm, jbgl, ghsxx, ghsz and so on.
    TableDef def =
        table(dataset, DatasetKind::Table, dataSource, name, withPassword ? "yhm mm" : "yhm");
    for (const QString& column : FlagColumns(QLatin1String(name))) {
        def.fields.push_back(FieldDef{column, FieldType::Text});
    }
    return def;
}

// The order here is the order of CreateSchemaSql's statements and of MissingSchemaParts' report.
// FindTable and FindDataset return the first match, so a repeated name would hide the later entry.
std::vector<TableDef> buildTables()
{
    constexpr DatasetKind T = DatasetKind::Table;
    constexpr DatasetKind Q = DatasetKind::Query;
    std::vector<TableDef> tables;
    tables.reserve(46);

    // The six rights tables come first. Their flag columns change whenever buildFlags in the
    // rights catalogue changes.
    tables.push_back(rightsTable("ATtjyh1", "DStjyh1", "yhsz", true));
    tables.push_back(rightsTable("ATtjyh2", "DStjyh2", "yhsz2", false));
    tables.push_back(rightsTable("ATtjyh3", "DStjyh3", "yhsz3", false));
    tables.push_back(rightsTable("ATtjyh4", "DStjyh4", "yhsz4", false));
    tables.push_back(rightsTable("ATtjyh5", "DStjyh5", "yhsz5", false));
    tables.push_back(rightsTable("ATtjyh6", "DStjyh6", "yhsz6", false));
    tables.push_back(table("ATpzsz1", T, "DSpzsz1", "pzsz", "mc"));
    tables.push_back(table("ATdwsz1", T, "DSdwsz1", "dwsz", "dwsz xi1 xi2 xi3 xi4 xi5"));
    tables.push_back(table("ATcksz1", T, "DScksz1", "cksz", "mc sm"));
    tables.push_back(table("ATyssz1", T, "DSyssz1", "yssz", "mc"));
    tables.push_back(table("ATppsz1", T, "DSppsz1", "ppsz", "lb pp"));
    tables.push_back(
        table("AQspsz1", Q, "DSspsz1", "spsz", "lb pp xh dw jj:m xj1:m xj2:m sx:i xx:i qc:i"));
    tables.push_back(
        table("ATygsz1", T, "DSygsz1", "ygsz", "xm xb bm zw dh sj zd rzrq jbgz:m fjgz:m gdbt:m"));
    tables.push_back(table("AQghs1", Q, "DSghs1", "ghs",
                           "jc dq yb qc lxr dh cz sj dz khh yhzh sh wz mail bz "
                           "yfk:m jfk:m ytk:m jtk:m yfl:m jfl:m bm:i hje1:m"));
    tables.push_back(table("AQkh1", Q, "DSkh1", "kh",
                           "jc dq yb qc lxr dh cz sj dz khh yhzh sh wz mail bz "
                           "ysk:m jsk:m ytk:m jtk:m bm:i hje1:m"));
    tables.push_back(table("AQcgzz", Q, "DScgzz", "cgzwz",
                           "dh kdrq fkfs ghs ybfk:m fkrq ck ygfk:m yjfk:m qk:m hjje:m zd sh zk:r"));
    tables.push_back(
        table("AQcgzc", Q, "DScgzc", "cgzwc", "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch bj pz"));
    tables.push_back(table("AQcgfx1", Q, "DScgfx1", "cgfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch ck kdrq jsr pz"));
    tables.push_back(table("AQcghz1", Q, "DScghz1", "cghz",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ck kdrq jsr pz"));
    tables.push_back(table("AQcgtz", Q, "DScgtz", "cgtkz",
                           "dh kdrq ck ghs ybtk:m tkrq tkfs ygtk:m yjtk:m qk:m hjje:m zd sh zk:r"));
    tables.push_back(table("AQcgtc", Q, "DScgtc", "cgtkc",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch "
                           "thyy thbz ch2 gg2 sl2:i dj2:m je2:m zk2:r bz2 dw2 lb2 pp2 ys2 thcj:m "
                           "bj dhy shy kdrqy ydj:m yzk:m pz2 pz"));
    tables.push_back(table("AQctfx1", Q, "DSctfx1", "ctfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch "
                           "thyy thbz ch2 gg2 sl2:i dj2:m je2:m zk2:r bz2 dw2 lb2 pp2 ys2 thcj:m "
                           "kdrq ck jsr ghs pz pz2"));
    tables.push_back(table("AQxszz", Q, "DSxszz", "xszwz",
                           "dh kdrq ck kh ybsk:m skrq skfs ygsk:m yjsk:m qk:m hjje:m zd sh "
                           "shje:m shuil:r sfkp zk:r tcbj"));
    tables.push_back(table("AQxszc", Q, "DSxszc", "xszwc",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch bj "
                           "ydh ykdrq ysh ydj:m yzk:r ybz lr:m pz ghs"));
    tables.push_back(table("AQxstz", Q, "DSxstz", "xstkz",
                           "dh kdrq tkfs kh ybsk:m tkrq ck ygtk:m yjtk:m qk:m hjje:m zd sh "
                           "shje:m shuil:r sfkp zk:r"));
    tables.push_back(
        table("AQxstc", Q, "DSxstc", "xstkc",
              "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch "
              "thyy thbz ch2 gg2 sl2:i dj2:m je2:m zk2:r bz2 dw2 lb2 pp2 ys2 thcj:m bj "
              "ykcdh ykcrq ykcsh ykcdj:m ykczk:r ykcbz ykcghs yxsdh yxsrq yxssh "
              "tcghs tcdj:m tczk:r tcdh tcrq tcbz tcsh pz pz2 yxsdj:m yxszk:r yxsbz"));
    tables.push_back(table("AQxsfx1", Q, "DSxsfx1", "xsfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch ck kdrq jsr "
                           "lr:m yghs ydj:m yzk:r ydh ykdrq ybz ysh tcbj pz"));
    tables.push_back(table("AQxshz1", Q, "DSxshz1", "xshz",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ck kdrq jsr lr:m pz"));
    tables.push_back(table("AQxtfx1", Q, "DSxtfx1", "xtfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch "
                           "thyy thbz ch2 gg2 sl2:i dj2:m je2:m zk2:r bz2 dw2 lb2 pp2 ys2 thcj:m "
                           "kdrq ck jsr kh pz pz2"));
    tables.push_back(table("AQkcfx1", Q, "DSkcfx1", "kcfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch ck kdrq jsr pz"));
    tables.push_back(table("AQkchz1", Q, "DSkchz1", "kchz",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ck kdrq jsr pz"));
    tables.push_back(table("AQwxzz", Q, "DSwxzz", "wxzwz",
                           "dh kdrq ghs ybfl:m flrq flfs ygfl:m yjfl:m qk:m hjje:m zd sh"));
    tables.push_back(table("AQwxzc", Q, "DSwxzc", "wxzwc",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys zk:r ch "
                           "dj2:m je2:m cje:m ck bj zk2:r bz2 pz"));
    tables.push_back(table("AQjtzz", Q, "DSjtzz", "jtzwz", "dh kdrq dcck drck hjje:m zd sh bz"));
    tables.push_back(
        table("AQjtzc", Q, "DSjtzc", "jtzwc",
              "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch bj ydh ykdrq ysh ybz pz"));
    tables.push_back(
        table("AQdbfx1", Q, "DSdbfx1", "dbfx",
              "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch drck dcck jsr kdrq dbyy pz"));
    tables.push_back(table("AQdjfx1", Q, "DSdjfx1", "djfx",
                           "dh gg sl:r dj:m je:m bz dw lb pp ys ghs zk:r ch "
                           "dj2:m je2:m cje:m ck kdrq jsr zk2:r bz2 pz"));
    tables.push_back(table("AQkcbj1", Q, "DSkcbj1", "kcbj",
                           "lb pp xh dw jj:m kcfx ck sx:i xx:i xc:i zk:r je:m"));
    tables.push_back(
        table("AQchgz1", Q, "DSchgz1", "chgz", "gg lb pp ys ghs ch kdrq jsr xzzt dh pz"));
    tables.push_back(table("AQfkmx1", Q, "DSfkmx1", "fkmxz", "ghs dh fkrq fkje:m jsr"));
    tables.push_back(table("AQtkmx1", Q, "DStkmx1", "tkmxz", "ghs dh tkrq tkje:m jsr"));
    tables.push_back(table("AQflmx1", Q, "DSflmx1", "flmxz", "ghs dh flrq flje:m jsr"));
    tables.push_back(table("AQskmx1", Q, "DSskmx1", "skmxz", "kh dh skrq skje:m jsr"));
    tables.push_back(table("AQtxmx1", Q, "DStxmx1", "txmxz", "kh dh tkrq tkje:m jsr"));
    tables.push_back(table("AQygzz", Q, "DSygzz", "ygzwz", "dh kdrq zcrq bz hjje:m zd sh"));
    tables.push_back(table("AQygzc", Q, "DSygzc", "ygzwc",
                           "dh ygxm ygxb jbgz:m fjgz:m gdbt:m ywtc:m kjje:m kjbz "
                           "yjje:m sjje:m gsqk:m ygqz bj"));
    return tables;
}

QString schemaQuoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Every column except id is NOT NULL with a default, so an insert that leaves a column out still
// stores empty text or zero. Money and Integer share the INTEGER storage type, and the two differ
// only in FieldType.
QString columnSql(const FieldDef& field)
{
    const QString name = schemaQuoted(field.name);
    switch (field.type) {
    case FieldType::AutoNumber:
        return name + QLatin1String(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Text:
        // Example: mc becomes "mc" TEXT NOT NULL DEFAULT '' CHECK(length("mc") <= N), with N taken
        // from MaxTextLength. SQLite's length() counts characters, not bytes, for text.
        return name + QLatin1String(" TEXT NOT NULL DEFAULT '' CHECK(length(") + name +
               QLatin1String(") <= ") + QString::number(MaxTextLength) + QLatin1Char(')');
    case FieldType::Money:
    case FieldType::Integer:
        return name + QLatin1String(" INTEGER NOT NULL DEFAULT 0");
    case FieldType::Real:
        return name + QLatin1String(" REAL NOT NULL DEFAULT 0");
    }
    // Reached only for a value outside the enumerators; the column is then declared with no type.
    return name;
}

QString sqliteMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Column names of a table in stored order; empty when the table is missing. The name
// comes from the catalogue, never from the operator (this engine's table_info takes no
// bound table name).
QSet<QString> tableColumns(sqlite3* db, const QString& table)
{
    QSet<QString> columns;
    // table_info returns one row per column, with the name in result column 1. A missing table
    // returns no rows, and the caller reads the resulting empty set as the table being absent.
    const QByteArray sql =
        (QLatin1String("PRAGMA table_info(") + schemaQuoted(table) + QLatin1Char(')')).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        throw DataError(QStringLiteral("无法读取数据库结构：") + sqliteMessage(db));
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        columns.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    }
    // Finalised before the status check, so the statement is released whether stepping ended
    // normally or with an error.
    sqlite3_finalize(statement);
    // Any code other than SQLITE_DONE means stepping stopped on an error rather than at the end of
    // the rows.
    if (rc != SQLITE_DONE) {
        throw DataError(QStringLiteral("无法读取数据库结构：") + sqliteMessage(db));
    }
    return columns;
}

} // namespace

// A linear search by exact, case-sensitive name that returns -1 when the column is absent. id is
// at index 0 in every definition built here.
int TableDef::fieldIndex(const QString& column) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == column) {
            return int(i);
        }
    }
    return -1;
}

// Points into fields, so it stays valid only while the TableDef lives and its fields are
// unchanged; for the definitions from SchemaTables, that is the whole run.
const FieldDef* TableDef::field(const QString& column) const
{
    const int index = fieldIndex(column);
    return index < 0 ? nullptr : &fields[std::size_t(index)];
}

const std::vector<TableDef>& SchemaTables()
{
    // Built on the first call and never changed afterwards, so the pointers from FindTable and
    // FindDataset stay valid.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* FindTable(const QString& table)
{
    for (const TableDef& def : SchemaTables()) {
        if (def.table == table) {
            return &def;
        }
    }
    return nullptr;
}

// Matches the dataset name (such as ATtjyh1), not the table name; FindTable above matches the
// table name.
const TableDef* FindDataset(const QString& dataset)
{
    for (const TableDef& def : SchemaTables()) {
        if (def.dataset == dataset) {
            return &def;
        }
    }
    return nullptr;
}

// Example for pzsz: CREATE TABLE "pzsz" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "mc" TEXT NOT
// NULL DEFAULT '' CHECK(...)). The statement has no IF NOT EXISTS, so it is meant for a database
// that lacks the table.
QString CreateTableSql(const TableDef& table)
{
    QStringList columns;
    for (const FieldDef& field : table.fields) {
        columns.append(columnSql(field));
    }
    return QLatin1String("CREATE TABLE ") + schemaQuoted(table.table) + QLatin1String(" (") +
           columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

// One statement per table, in SchemaTables order. Indexes are not part of it and come from
// CreateIndexSql.
QStringList CreateSchemaSql()
{
    QStringList statements;
    for (const TableDef& table : SchemaTables()) {
        statements.append(CreateTableSql(table));
    }
    return statements;
}

const std::vector<IndexDef>& DocumentIndexes()
{
    // Built once by an immediately invoked lambda. add ignores a table and column pair it already
    // holds, so a table named by several document kinds, or listed twice below, still yields one
    // index. Each index is named ix_, then the table, an underscore and the column, for example
    // ix_kcfx_ch.
    static const std::vector<IndexDef> indexes = [] {
        std::vector<IndexDef> list;
        const auto add = [&list](const QString& table, const QString& column) {
            for (const IndexDef& index : list) {
                if (index.table == table && index.column == column) {
                    return;
                }
            }
            list.push_back(
                {QStringLiteral("ix_") + table + QLatin1Char('_') + column, table, column});
        };
        const QString ch = QStringLiteral("ch");
        const QString dh = QStringLiteral("dh");
        add(QStringLiteral("kcfx"), ch);
        add(QStringLiteral("chgz"), ch);
        // History tables are indexed on ch; kinds whose historyTable is empty are skipped.
        for (const DocumentKind& kind : AllDocumentKinds()) {
            if (!kind.historyTable.isEmpty()) {
                add(kind.historyTable.toString(), ch);
            }
        }
        // A handset's story reads the lines that hold its code, exchange goods included.
        for (const char* table : {"cgzwc", "cgtkc", "xszwc", "xstkc", "jtzwc"}) {
            add(QLatin1String(table), ch);
        }
        // The return line tables also hold a second code, ch2, which gets its own index.
        add(QStringLiteral("cgtkc"), QStringLiteral("ch2"));
        add(QStringLiteral("xstkc"), QStringLiteral("ch2"));
        for (const DocumentKind& kind : AllDocumentKinds()) {
            // Every number test of an editor looks its header up by number.
            add(kind.headerTable.toString(), dh);
            add(kind.lineTable.toString(), dh);
            if (!kind.historyTable.isEmpty()) {
                add(kind.historyTable.toString(), dh);
            }
            if (kind.hasJournal()) {
                add(kind.journalTable.toString(), dh);
            }
        }
        // A document's undo and delete ask, line by line, whether a later line holds it.
        for (const DocumentKind& kind : AllDocumentKinds()) {
            // Only kinds whose heldBy reports any() name a table and a number column to index.
            if (kind.heldBy.any()) {
                add(kind.heldBy.table.toString(), kind.heldBy.numberColumn.toString());
            }
        }
        add(QStringLiteral("ghs"), QStringLiteral("jc"));
        add(QStringLiteral("kh"), QStringLiteral("jc"));
        return list;
    }();
    return indexes;
}

// Statement i belongs to DocumentIndexes()[i], and EnsureIndexes relies on that matching position.
// IF NOT EXISTS lets a statement run without error when the index is already there.
QStringList CreateIndexSql()
{
    QStringList statements;
    for (const IndexDef& index : DocumentIndexes()) {
        statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + schemaQuoted(index.name) +
                          QStringLiteral(" ON ") + schemaQuoted(index.table) + QLatin1Char('(') +
                          schemaQuoted(index.column) + QLatin1Char(')'));
    }
    return statements;
}

// Reads the existing index names from sqlite_master and creates only the missing ones. The
// comparison is by name alone, so an index with the same name on another column counts as present.
void EnsureIndexes(Connection& connection)
{
    QSet<QString> present;
    for (const QVariantList& row :
         connection.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) {
        present.insert(row.value(0).toString());
    }
    const QStringList statements = CreateIndexSql();
    std::vector<qsizetype> missing;
    // Positions are kept instead of names because the statements and DocumentIndexes share one
    // order.
    for (std::size_t i = 0; i < DocumentIndexes().size(); ++i) {
        if (!present.contains(DocumentIndexes()[i].name)) {
            missing.push_back(qsizetype(i));
        }
    }
    // A database that already has every index opens no transaction and writes nothing.
    if (missing.empty()) {
        return;
    }
    // All the missing indexes are created in one transaction, and commit is reached only after
    // every statement has run without throwing.
    Transaction transaction(connection);
    for (const qsizetype i : missing) {
        connection.execute(statements.at(i));
    }
    transaction.commit();
}

// Checks that each defined table exists and holds each defined column; columns the database has
// beyond the definitions are not reported. Example: a database whose yhsz6 lacks the xsjj flag
// yields 字段 yhsz6.xsjj. An empty result means nothing is missing.
QStringList MissingSchemaParts(sqlite3* db)
{
    // A null handle throws before any query is made.
    if (!db) {
        throw DataError(QStringLiteral("数据库未打开"));
    }
    QStringList missing;
    for (const TableDef& table : SchemaTables()) {
        const QSet<QString> present = tableColumns(db, table.table);
        // An absent table is reported once, as 表 followed by its name, and its columns are not
        // listed one by one.
        if (present.isEmpty()) {
            missing.append(QStringLiteral("表 ") + table.table);
            continue;
        }
        for (const FieldDef& field : table.fields) {
            if (!present.contains(field.name)) {
                missing.append(QStringLiteral("字段 ") + table.table + QLatin1Char('.') +
                               field.name);
            }
        }
    }
    return missing;
}

QStringList MissingSchemaParts(Connection& connection)
{
    // The same check, run on the connection's underlying sqlite3 handle.
    return MissingSchemaParts(connection.handle());
}
