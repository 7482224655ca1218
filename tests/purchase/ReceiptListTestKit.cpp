/*
 * Helpers that write fixture rows straight into the purchase tables and drive modal forms for
 * tests. Each row helper passes a column map to insert and returns what insert gives back. Money
 * columns go through units, which stores ten-thousandths rounded half away from zero. inForm
 * queues one handler and then shows the form itself, while next only queues one, so next must be
 * called before whatever shows the modal.
 */
#include "ReceiptListTestKit.h"

#include <QtCore/QStringList>

qlonglong ReceiptListTest::receipt(const Receipt& r)
{
    // The balance qk is derived here, not passed in: due 300 and paid 100 store units(200), that
    // is 2000000.
    return insert(QStringLiteral("cgzwz"), {{QStringLiteral("dh"), r.number},
                                            {QStringLiteral("kdrq"), r.date},
                                            {QStringLiteral("ghs"), r.supplier},
                                            {QStringLiteral("ck"), QStringLiteral("总仓")},
                                            {QStringLiteral("hjje"), units(r.total)},
                                            {QStringLiteral("zk"), r.discount},
                                            {QStringLiteral("ygfk"), units(r.due)},
                                            {QStringLiteral("fkrq"), r.date},
                                            {QStringLiteral("ybfk"), units(r.advance)},
                                            {QStringLiteral("yjfk"), units(r.paid)},
                                            {QStringLiteral("qk"), units(r.due - r.paid)},
                                            {QStringLiteral("zd"), administrator()},
                                            {QStringLiteral("sh"), QStringLiteral("张三")},
                                            {QStringLiteral("fkfs"), r.word}});
}

qlonglong ReceiptListTest::line(const QString& number, const QString& code, const QString& marker,
                                double quantity, double amount)
{
    // The unit price dj is derived from the total: amount 100 over quantity 4 stores units(25),
    // that is 250000.
    return insert(QStringLiteral("cgzwc"), {{QStringLiteral("dh"), number},
                                            {QStringLiteral("ch"), code},
                                            {QStringLiteral("gg"), QStringLiteral("N97")},
                                            {QStringLiteral("sl"), quantity},
                                            {QStringLiteral("dj"), units(amount / quantity)},
                                            {QStringLiteral("je"), units(amount)},
                                            {QStringLiteral("zk"), 100.0},
                                            {QStringLiteral("lb"), QStringLiteral("手机")},
                                            {QStringLiteral("bj"), marker}});
}

qlonglong ReceiptListTest::supplier(int code, const QString& shortName, double due, double paid)
{
    // The balance hje1 is due minus paid, kept consistent with yfk and jfk as the receipt header
    // does with qk.
    return insert(QStringLiteral("ghs"), {{QStringLiteral("bm"), code},
                                          {QStringLiteral("jc"), shortName},
                                          {QStringLiteral("yfk"), units(due)},
                                          {QStringLiteral("jfk"), units(paid)},
                                          {QStringLiteral("hje1"), units(due - paid)}});
}

qlonglong ReceiptListTest::employee(const QString& name)
{
    return insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), name}});
}

void ReceiptListTest::inForm(Form& form, const std::function<void()>& steps)
{
    // Capturing by reference works because ShowModal runs the handler before inForm returns;
    // returning mrCancel ends the showing.
    dialogs().queueModal([&](Form&) {
        steps();
        return int(mrCancel);
    });
    ShowModal(form);
}

void ReceiptListTest::next(const std::function<void()>& steps)
{
    // steps is copied in because the handler runs after next returns. Unlike inForm it returns
    // mrNone, so the handler itself does not end the form.
    dialogs().queueModal([steps](Form&) {
        steps();
        return int(mrNone);
    });
}

QVariant ReceiptListTest::value(const QString& table, const QString& column, qlonglong id)
{
    // Table and column are spliced into the SQL text and only the id is bound.
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
}
