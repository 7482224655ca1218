#include "stock/SerialRename.h"

#include "data/Connection.h"
#include "data/Dataset.h"

const std::array<CodeColumn, 17>& SerialCodeColumns()
{
    static const std::array<CodeColumn, 17> columns = {{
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
        const int rows =
            db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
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

void ReadAgainAfterRename(const std::vector<Dataset*>& datasets, const QStringList& changed,
                          const QString& oldCode)
{
    for (Dataset* d : datasets) {
        if (!d->active() || !changed.contains(d->tableName())) {
            continue;
        }
        for (const QString& column : {QStringLiteral("ch"), QStringLiteral("ch2")}) {
            // locate moves the cursor only when it finds the code, and the dataset is then
            // read again anyway.
            if (d->fieldIndex(column) >= 0 && d->locate(column, oldCode)) {
                d->reopen();
                break;
            }
        }
    }
}
