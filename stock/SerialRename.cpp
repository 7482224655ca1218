#include "stock/SerialRename.h"

#include "documents/SerialStory.h"

#include "data/Connection.h"
#include "data/Dataset.h"

const std::array<CodeColumn, 18>& SerialCodeColumns()
{
    static const std::array<CodeColumn, 18> columns = {{
        {u"cgfx", u"ch"},
        {u"cgzwc", u"ch"},
        {u"ctfx", u"ch"},
        {u"ctfx", u"ch2"},
        {u"cgtkc", u"ch"},
        {u"cgtkc", u"ch2"},
        {u"xsfx", u"ch"},
        {u"xszwc", u"ch"},
        {u"xstkc", u"ch"},
        {u"xstkc", u"ch2"},
        {u"xtfx", u"ch"},
        {u"xtfx", u"ch2"},
        {u"chgz", u"ch"},
        {u"jtzwc", u"ch"},
        {u"dbfx", u"ch"},
        {u"wxzwc", u"ch"},
        {u"djfx", u"ch"},
        {u"chsj", u"ch"}, // the record of handset events
    }};
    return columns;
}

QStringList RenameSerialCode(Connection& db, const QString& oldCode, const QString& newCode,
                             qlonglong stockRowId)
{
    const QString code = newCode.trimmed();
    QStringList changed;
    Transaction transaction(db);
    for (const CodeColumn& c : SerialCodeColumns()) {
        // The names come from the table above, never from the operator.
        const QString table = c.table.toString();
        const QString column = c.column.toString();
        // The record is renamed by the story's own rule, which every change of a code asks.
        const int rows =
            c.table == HandsetRecordTable
                ? RenameHandsetEvents(db, oldCode, code)
                : db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                 QStringLiteral(" = ? WHERE ") + column + QStringLiteral(" = ?"),
                             {code, oldCode});
        if (rows > 0 && !changed.contains(table)) {
            changed << table;
        }
    }
    if (db.execute(QStringLiteral("UPDATE kcfx SET ch = ? WHERE id = ?"), {code, stockRowId}) > 0) {
        changed << QStringLiteral("kcfx");
    }
    transaction.commit();
    return changed;
}

void ShowRenameInDatasets(const std::vector<Dataset*>& datasets, const QStringList& changed,
                          const QString& newCode, qlonglong stockRowId)
{
    const QString code = newCode.trimmed();
    for (Dataset* d : datasets) {
        if (!d->active() || d->state() != DatasetState::Browse ||
            !changed.contains(d->tableName())) {
            continue;
        }
        // Other stock rows of the code kept it.
        if (d->tableName() == QLatin1String("kcfx")) {
            d->refreshRow(stockRowId);
            continue;
        }
        // The rows that hold the new code now, found through the column's index; one
        // that held it before is read again unchanged.
        for (const CodeColumn& c : SerialCodeColumns()) {
            if (c.table != d->tableName()) {
                continue;
            }
            const QString column = c.column.toString();
            for (const QVariantList& row : d->connection().rows(
                     QStringLiteral("SELECT id FROM ") + d->tableName() +
                         QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?"),
                     {code})) {
                d->refreshRow(row.value(0).toLongLong());
            }
        }
    }
}
