#pragma once

#include "ReceiptListTestKit.h"

#include "core/DocumentKinds.h"

#include <QtCore/QString>

// Rows for the partner account tests beyond the receipt list's: partners with any
// totals, purchase returns, sales documents and journal rows, written straight into the
// file.
class PartnerAccountsTest : public ReceiptListTest
{
protected:
    // A partner (ghs or kh) with the given totals (column, yuan) and its stored balance.
    qlonglong partner(const QString& table, int code, const QString& shortName,
                      const std::vector<std::pair<QString, double>>& totals = {},
                      const QString& contact = {})
    {
        Values values{{QStringLiteral("bm"), code},
                      {QStringLiteral("jc"), shortName},
                      {QStringLiteral("lxr"), contact}};
        for (const auto& [column, amount] : totals) {
            values.emplace_back(column, units(amount));
        }
        return insert(table, values);
    }
    // A sales document of a customer (qk = due − received).
    qlonglong sale(const QString& number, const QString& customer, double due, double received,
                   const QString& date = today(), const QString& word = QStringLiteral("欠款"))
    {
        return insert(QStringLiteral("xszwz"), {{QStringLiteral("dh"), number},
                                                {QStringLiteral("kdrq"), date},
                                                {QStringLiteral("kh"), customer},
                                                {QStringLiteral("ygsk"), units(due)},
                                                {QStringLiteral("yjsk"), units(received)},
                                                {QStringLiteral("qk"), units(due - received)},
                                                {QStringLiteral("sh"), QStringLiteral("张三")},
                                                {QStringLiteral("skfs"), word}});
    }
    // An owing header of any money kind (a price adjustment, a sales return, ...) dated
    // today: due and owing the given amount, nothing settled.
    qlonglong owingDocument(DocKind kind, const QString& number, const QString& party, double due)
    {
        const DocumentKind& k = Kind(kind);
        return insert(k.headerTable.toString(),
                      {{QStringLiteral("dh"), number},
                       {k.dateColumn.toString(), today()},
                       {k.partnerColumn.toString(), party},
                       {k.dueColumn.toString(), units(due)},
                       {k.owedColumn.toString(), units(due)},
                       {k.settlementColumn.toString(), QStringLiteral("欠款")}});
    }
    // One payment journal row.
    qlonglong payment(const QString& number, const QString& supplier, double amount,
                      const QString& date = today(),
                      const QString& handler = QStringLiteral("张三"))
    {
        return insert(QStringLiteral("fkmxz"), {{QStringLiteral("ghs"), supplier},
                                                {QStringLiteral("dh"), number},
                                                {QStringLiteral("fkrq"), date},
                                                {QStringLiteral("fkje"), units(amount)},
                                                {QStringLiteral("jsr"), handler}});
    }
    double yuanOf(const QString& table, const QString& column, qlonglong id)
    {
        return value(table, column, id).toLongLong() / 10000.0;
    }
    void expectNoProblems()
    {
        EXPECT_TRUE(dialogs().problems().isEmpty())
            << dialogs().problems().join(u'\n').toStdString();
    }
};
