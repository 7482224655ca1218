/*
 * Holds the basic-data rules the forms share: the trimmed duplicate scan, reopening a dataset on
 * the same row, and the partner rules for suppliers and customers. PartnerKind picks the table,
 * the data module's datasets and the column lists in every partner function. The rename cascade
 * rewrites each column from PartnerNameColumns() with its own statements inside a transaction.
 * SavePartner() and DeletePartners() open that transaction on the data module's connection and
 * commit only once every write has run. QuietDataset keeps a dataset's notifications off while a
 * rule moves its cursor row by row.
 */
#include "basic/BasicRules.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"

#include <QtCore/QSet>

namespace
{

// Holds a dataset's notifications back while a rule walks it.
class QuietDataset final
{
public:
    // Notifications are switched back on in the destructor, so they return even when the walk
    // throws.
    explicit QuietDataset(Dataset& dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~QuietDataset() { m_dataset.enableControls(); }
    QuietDataset(const QuietDataset&) = delete;
    QuietDataset& operator=(const QuietDataset&) = delete;

private:
    Dataset& m_dataset;
};

} // namespace

bool LocateTrimmed(Dataset& list, const std::vector<TrimmedMatch>& match)
{
    // An inactive or empty list returns at once with the cursor not moved.
    if (!list.active() || list.isEmpty()) {
        return false;
    }
    // Column indexes are resolved once. A column the dataset lacks gives -1, so no row can match.
    // For example, the entry " Acme " matches a cell "Acme  " because both sides are trimmed.
    std::vector<int> columns;
    QStringList entries;
    for (const TrimmedMatch& m : match) {
        columns.push_back(list.fieldIndex(m.column));
        entries << m.entry.trimmed();
    }
    QuietDataset quiet(list);
    for (int row = 0; row < list.recordCount(); ++row) {
        bool all = true;
        for (std::size_t k = 0; k < columns.size() && all; ++k) {
            all = columns[k] >= 0 && list.text(row, columns[k]).trimmed() == entries[qsizetype(k)];
        }
        if (all) {
            list.setRecNo(row);
            return true;
        }
    }
    // Without a match the cursor is left on the last row.
    list.last();
    return false;
}

void ReopenKeepingRow(Dataset& dataset)
{
    // A dataset being edited or inserted is not reopened, so its pending row is not lost.
    if (!dataset.active() || dataset.state() != DatasetState::Browse) {
        return;
    }
    const bool hadRow = !dataset.isEmpty();
    // The id is read before reopen(), because the row's position may change after it.
    const std::int64_t id = hadRow ? dataset.rowId(dataset.recNo()) : 0;
    QuietDataset quiet(dataset);
    dataset.reopen();
    // The row is looked up again only when the dataset has an id field.
    if (hadRow && dataset.fieldIndex(QStringLiteral("id")) >= 0) {
        dataset.locate(QStringLiteral("id"), QVariant(qlonglong(id)));
    }
}

QString PartnerTable(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
}

Dataset& PartnerDataset(TDM1& dm, PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? *dm.AQghs1 : *dm.AQkh1;
}

DataSource& PartnerDataSource(TDM1& dm, PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? *dm.DSghs1 : *dm.DSkh1;
}

QString PartnerListSql(PartnerKind kind)
{
    return QStringLiteral("SELECT * FROM ") + PartnerTable(kind) + QStringLiteral(" order by bm");
}

QString PartnerTableSql(PartnerKind kind)
{
    return QStringLiteral("SELECT * FROM ") + PartnerTable(kind);
}

QString ContainsPattern(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled first, so the escapes added for % and _ are not doubled again. For
    // example, 50%_a\b becomes %50\%\_a\\b%.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void QueryPartners(TDM1& dm, PartnerKind kind, const QStringList& texts)
{
    // The code bm is cast to text so it can be matched as digits. That gives sixteen conditions in
    // texts order, joined with AND. A missing text gives the pattern %%, which matches any value
    // that is not NULL.
    QStringList conditions{QStringLiteral("CAST(bm AS TEXT) LIKE ? ESCAPE '\\'")};
    for (const QString& column : PartnerTextColumns()) {
        conditions << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    }
    QVariantList params;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        params << ContainsPattern(texts.value(i));
    }
    PartnerDataset(dm, kind).reopenWith(
        QStringLiteral("SELECT * FROM ") + PartnerTable(kind) + QStringLiteral(" WHERE ") +
            conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" order by bm"),
        params);
}

const QStringList& PartnerTextColumns()
{
    // The list is built once. The split keeps the editor's order, which SavePartner() and
    // AppendPartner() rely on when they pair texts by index.
    static const QStringList columns =
        QStringLiteral("jc dq yb qc lxr dh cz sj dz khh yhzh sh wz mail bz")
            .split(QLatin1Char(' '));
    return columns;
}

const QStringList& PartnerTotalColumns(PartnerKind kind)
{
    static const QStringList supplier =
        QStringLiteral("yfk jfk ytk jtk yfl jfl").split(QLatin1Char(' '));
    static const QStringList customer = QStringLiteral("ysk jsk ytk jtk").split(QLatin1Char(' '));
    return kind == PartnerKind::Supplier ? supplier : customer;
}

namespace
{

PartnerSide sideOf(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? PartnerSide::Supplier : PartnerSide::Customer;
}

// Each column's dataset name comes from the catalogue's table definition. An unknown table gives
// an empty dataset name when the assertion is compiled out.
std::vector<PartnerColumn> withDatasets(const std::vector<TableColumn>& columns)
{
    std::vector<PartnerColumn> list;
    for (const TableColumn& c : columns) {
        const QString table = c.table.toString();
        const TableDef* def = FindTable(table);
        Q_ASSERT(def);
        list.push_back({table, c.column.toString(), def ? def->dataset : QString()});
    }
    return list;
}

} // namespace

const std::vector<PartnerColumn>& PartnerNameColumns(PartnerKind kind)
{
    // The documents' columns from the catalogue; then the stock and serial rows, which
    // keep the supplier of the goods they hold.
    static const std::vector<PartnerColumn> supplier = [] {
        std::vector<TableColumn> columns = DocumentPartnerNameColumns(PartnerSide::Supplier);
        columns.push_back({u"kcfx", u"ghs"});
        columns.push_back({u"chgz", u"ghs"});
        return withDatasets(columns);
    }();
    static const std::vector<PartnerColumn> customer =
        withDatasets(DocumentPartnerNameColumns(PartnerSide::Customer));
    return kind == PartnerKind::Supplier ? supplier : customer;
}

const std::vector<PartnerColumn>& PartnerDocumentHeaders(PartnerKind kind)
{
    static const std::vector<PartnerColumn> supplier =
        withDatasets(PartnerHeaderColumns(sideOf(PartnerKind::Supplier)));
    static const std::vector<PartnerColumn> customer =
        withDatasets(PartnerHeaderColumns(sideOf(PartnerKind::Customer)));
    return kind == PartnerKind::Supplier ? supplier : customer;
}

void PartnerRenameCascade(Connection& connection, PartnerKind kind, const QString& oldName,
                          const QString& newName)
{
    // Statements of its own: the shared document datasets stay on what their forms
    // selected, so an editor that opened the partner list keeps its stored header.
    Transaction transaction(connection);
    // One UPDATE per column, with the old and new names bound as numbered parameters. The commit
    // comes only after every statement, so an exception skips it.
    for (const PartnerColumn& p : PartnerNameColumns(kind)) {
        connection.execute(
            QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(p.table, p.column),
            {newName, oldName});
    }
    transaction.commit();
}

void SupplierRenameCascade(Connection& connection, const QString& oldName, const QString& newName)
{
    PartnerRenameCascade(connection, PartnerKind::Supplier, oldName, newName);
}

void CustomerRenameCascade(Connection& connection, const QString& oldName, const QString& newName)
{
    PartnerRenameCascade(connection, PartnerKind::Customer, oldName, newName);
}

void RefreshAfterRename(TDM1& dm, PartnerKind kind)
{
    // Several columns can share one dataset, so each dataset is reopened once. Names the data
    // module does not know are skipped.
    QSet<QString> done;
    for (const PartnerColumn& p : PartnerNameColumns(kind)) {
        if (done.contains(p.dataset)) {
            continue;
        }
        done.insert(p.dataset);
        if (Dataset* dataset = dm.datasetByName(p.dataset)) {
            ReopenKeepingRow(*dataset);
        }
    }
}

void SavePartner(TDM1& dm, PartnerKind kind, const QStringList& texts)
{
    Dataset& partners = PartnerDataset(dm, kind);
    // Exactly fifteen texts are required, one per PartnerTextColumns() entry.
    if (!partners.active() || partners.isEmpty() || texts.size() != PartnerTextColumns().size()) {
        throw DataError(QStringLiteral("没有可修改的记录"));
    }
    // The stored short name and the row id are read before any write changes the row.
    const QString oldName = partners.field(QStringLiteral("jc")).asString();
    const qlonglong id = partners.rowId(partners.recNo());

    QStringList sets;
    for (const QString& column : PartnerTextColumns()) {
        sets << column + QStringLiteral(" = ?");
    }
    QVariantList values;
    for (const QString& text : texts) {
        values << text;
    }
    // The id is the last parameter, for the WHERE clause after the fifteen SETs.
    values << id;

    {
        Transaction transaction(dm.ADOC1);
        // texts[0] is the new jc. The cascade rewrites the documents from the stored name to it.
        PartnerRenameCascade(dm.ADOC1, kind, oldName, texts.front());
        // Only the texts: the totals belong to the documents and the accounts.
        dm.ADOC1.execute(QStringLiteral("UPDATE ") + PartnerTable(kind) + QStringLiteral(" SET ") +
                             sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
                         values);
        transaction.commit();
    }
    // The reads run after the commit, and the partner list comes last so its cursor returns to the
    // saved row.
    RefreshAfterRename(dm, kind);
    ReopenKeepingRow(partners);
}

void AppendPartner(TDM1& dm, PartnerKind kind, int code, const QStringList& texts)
{
    Dataset& partners = PartnerDataset(dm, kind);
    // On DataError the appended row is cancelled before the exception is rethrown.
    partners.append();
    try {
        partners.field(QStringLiteral("bm")).setAsInteger(code);
        for (qsizetype i = 0; i < PartnerTextColumns().size(); ++i) {
            partners.field(PartnerTextColumns()[i]).setAsString(texts.value(i));
        }
        for (const QString& total : PartnerTotalColumns(kind)) {
            partners.field(total).setAsMoney(Money());
        }
        partners.post();
    } catch (const DataError&) {
        partners.cancel();
        throw;
    }
}

int NextPartnerCode(Dataset& partners)
{
    // The code comes from the current row, not from the highest code. For example, a current row
    // with bm 7 gives 8 whichever row holds the highest code.
    if (!partners.active() || partners.isEmpty()) {
        return 1;
    }
    return int(partners.field(QStringLiteral("bm")).asInteger()) + 1;
}

bool PartnerNamedByDocuments(Connection& connection, PartnerKind kind, const QString& shortName)
{
    for (const PartnerColumn& header : PartnerDocumentHeaders(kind)) {
        // The first header table with a matching row returns true. An invalid scalar means that
        // table has no such row.
        const QVariant found =
            connection.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1")
                                  .arg(header.table, header.column),
                              {shortName});
        if (found.isValid()) {
            return true;
        }
    }
    return false;
}

DeleteOutcome DeletePartners(TDM1& dm, PartnerKind kind, DeleteScope scope, bool force)
{
    Dataset& partners = PartnerDataset(dm, kind);
    DeleteOutcome outcome;
    if (!partners.active() || partners.isEmpty()) {
        return outcome;
    }
    const int column = partners.fieldIndex(QStringLiteral("jc"));
    // With force every row is deleted and no document is checked.
    const auto keep = [&](int row) {
        return !force && PartnerNamedByDocuments(dm.ADOC1, kind, partners.text(row, column));
    };

    Transaction transaction(dm.ADOC1);
    if (scope == DeleteScope::Current) {
        if (keep(partners.recNo())) {
            ++outcome.kept;
        } else {
            partners.deleteRecord();
            ++outcome.deleted;
        }
    } else {
        QuietDataset quiet(partners);
        // Each listed row is looked at once; a deleted row's followers move up to it.
        int row = 0;
        while (row < partners.recordCount()) {
            if (keep(row)) {
                ++outcome.kept;
                ++row;
                continue;
            }
            partners.setRecNo(row);
            partners.deleteRecord();
            ++outcome.deleted;
        }
        // After a bulk delete the cursor goes to the first remaining row.
        if (!partners.isEmpty()) {
            partners.first();
        }
    }
    // The commit happens only after every kept and deleted row has been counted.
    transaction.commit();
    return outcome;
}
