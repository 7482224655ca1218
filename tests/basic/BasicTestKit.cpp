/*
 * Row builders and readers for the basic-data tests. Each builder hands one table name and a
 * column-to-value map to insert and returns what insert returns. The readers run plain SQL through
 * scalar and db().rows. operatorWithout sets up the rights for one operator, and inForm runs a
 * form's single modal showing through the fixture's dialog host.
 */
#include "BasicTestKit.h"

#include <QtCore/QStringList>

qlonglong BasicTest::supplier(int code, const QString& shortName)
{
    // Supplier and customer rows have the same two columns, bm and jc. Only the table differs, ghs
    // here and kh below.
    return insert(QStringLiteral("ghs"),
                  {{QStringLiteral("bm"), code}, {QStringLiteral("jc"), shortName}});
}

qlonglong BasicTest::customer(int code, const QString& shortName)
{
    return insert(QStringLiteral("kh"),
                  {{QStringLiteral("bm"), code}, {QStringLiteral("jc"), shortName}});
}

qlonglong BasicTest::product(const QString& category, const QString& brand, const QString& model)
{
    // The unit column is always "台". The product tests expect that value in the form when no
    // category has changed it.
    return insert(QStringLiteral("spsz"), {{QStringLiteral("lb"), category},
                                           {QStringLiteral("pp"), brand},
                                           {QStringLiteral("xh"), model},
                                           {QStringLiteral("dw"), QStringLiteral("台")}});
}

qlonglong BasicTest::employee(const QString& name, const QString& department)
{
    // Sex and hire date are fixed, so the staff tests can read "2024-03-01" back from the date
    // picker. The department defaults to empty.
    return insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), name},
                                           {QStringLiteral("xb"), QStringLiteral("男")},
                                           {QStringLiteral("bm"), department},
                                           {QStringLiteral("rzrq"), QStringLiteral("2024-03-01")}});
}

void BasicTest::shopInfo(const QString& name, const QString& address, const QString& contact,
                         const QString& details)
{
    insert(QStringLiteral("dwsz"), {{QStringLiteral("dwsz"), name},
                                    {QStringLiteral("xi1"), address},
                                    {QStringLiteral("xi2"), contact},
                                    {QStringLiteral("xi3"), details}});
}

QString BasicTest::text(const QString& table, const QString& column, qlonglong id)
{
    // arg(column, table) puts the column into %1 and the table into %2 as plain SQL text. Only id
    // is bound, so both names must be identifiers the test itself chose.
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id})
        .toString();
}

QStringList BasicTest::column(const QString& table, const QString& column)
{
    QStringList values;
    for (const QVariantList& row :
         db().rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(column, table))) {
        // QList::value gives an invalid QVariant for a row with no columns, and that QVariant
        // turns into an empty string.
        values << row.value(0).toString();
    }
    return values;
}

void BasicTest::operatorWithout(const QString& flag)
{
    // Every rights row for 营业员 starts at "1". After that, the one flag named by the caller is set
    // to "2" in yhsz, and only then is 营业员 made the current operator.
    addRightsRows(QStringLiteral("营业员"), QStringLiteral("1"));
    setFlag(QStringLiteral("yhsz"), QStringLiteral("营业员"), flag, QStringLiteral("2"));
    setOperator(QStringLiteral("营业员"));
}

void BasicTest::inForm(Form& form, const std::function<void()>& steps)
{
    // The callback is queued before ShowModal, so the host runs steps while the form is showing.
    // It then returns mrCancel to end that showing. Capturing by reference holds because ShowModal
    // returns before inForm's frame ends.
    dialogs().queueModal([&](Form&) {
        steps();
        return int(mrCancel);
    });
    ShowModal(form);
}
