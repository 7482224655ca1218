#pragma once

#include "Fixture.h"

#include "core/DocumentKinds.h"
#include "documents/StockRows.h"

#include "data/Money.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <utility>
#include <vector>

// Builders for the document tests: master rows through the basic-data rules, stock and
// serial rows through the layer's own stock rules, so that a test shows only what
// matters to it. Every builder reads the shared datasets again afterwards.
class PurchaseTest : public QuendraTest
{
protected:
    static Money yuan(double value) { return Money::fromDouble(value); }

    // Master rows. A partner gets the next code and every total at 0; its id is returned.
    qlonglong supplier(const QString& shortName);
    qlonglong customer(const QString& shortName);
    qlonglong product(const QString& category, const QString& brand, const QString& model,
                      Money purchasePrice = {});
    qlonglong staff(const QString& name);
    qlonglong warehouse(const QString& name);

    // Lines as a receipt brings them in: a handset (quantity 1) and goods counted by
    // quantity (amount = quantity × price × discount / 100).
    static StockLine handset(const QString& code, const QString& number,
                             Money price = Money::fromInt(1000),
                             const QString& model = QStringLiteral("N95"));
    static StockLine accessory(const QString& code, const QString& number, double quantity,
                               Money price, double discount = 100);
    static StockHeader header(const QString& supplier, const QString& warehouse,
                              const QString& date = QStringLiteral("2024-05-01"),
                              const QString& handler = QStringLiteral("李明"));

    // What a receipt commit does to stock for one line: history row, serial arrival for a
    // tracked code, stock arrival. Returns the stock row's id.
    qlonglong receive(const StockLine& line, const StockHeader& header);

    // A purchase receipt header as a commit leaves it; its id is returned.
    struct ReceiptMoney {
        QString number;
        QString supplier;
        QString handler = QStringLiteral("李明");
        QString paymentDate = QStringLiteral("2024-05-01");
        Money total{};
        Money due{};
        Money settled{};
        Money paidNow{};
        double discount = 100;
        QString word = QStringLiteral("付讫");
    };
    qlonglong receiptHeader(const ReceiptMoney& money);

    Money money(const QString& table, const QString& column, qlonglong id);
    QString text(const QString& table, const QString& column, qlonglong id);
    // A trigger that makes every insert into the table fail, as a failure half-way.
    void failInsertsInto(const QString& table);
};
