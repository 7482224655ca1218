#pragma once

#include "Fixture.h"

#include "data/Money.h"
#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <functional>

// Builders of the sales tests: master rows and stock written straight into the file,
// the editor and the line form driven as the operator drives them, and a picture of
// every table a sale touches.
class SalesEditorTest : public QuendraTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Customers 甲 (with telephone and address) and 乙, warehouses 一号库 and 二号库,
    // staff 张三 and 李四, products N95 (手机) and 耳机 (配件) with their prices.
    void masters();
    // A stock row of the supplier 华强 (handset: quantity 1, model N95; accessory: 耳机)
    // worth `value`, its price the one that values it at `discount`.
    qlonglong stockRow(const QString& code, const QString& category, const QString& warehouse,
                       double quantity, double value, double discount = 100,
                       const QString& supplier = QStringLiteral("华强"));
    // The serial row a receipt left for a handset.
    void serialRow(const QString& code, const QString& warehouse);

    // A committed line of a sales return that took `quantity` of `code` back from the sale.
    void returnHolds(const QString& sale, const QString& code, double quantity);

    void next(const std::function<void()>& steps);
    void inNewSale(const std::function<void()>& steps);
    void inStoredSale(const QString& number, const std::function<void()>& steps);
    void fillHeader(const QString& number, const QString& warehouse = QStringLiteral("一号库"));
    // Inside the editor: 增加明细, the code typed into the line form, quantity (for
    // counted goods), unit price, 提交, and the line form closed.
    void addLine(const QString& code, const QString& quantity = QString(),
                 const QString& price = QString());
    // A whole sale committed through the editor.
    void commitSale(const QString& number, const std::function<void()>& lines,
                    const QString& flag = QStringLiteral("收讫"), const QString& paidNow = {});

    QString number(const QString& suffix) const;
    // An editor's print page with today's date as the browse form prints it: the editor
    // shows dates in the locale's short form, the browse form as they are stored.
    static QString withStoredDates(const QStringList& page);
    QString lastText() { return dialogs().lastMessage().text; }
    static QVariant units(double amount) { return qlonglong(Money::fromDouble(amount).units()); }
    QVariantList row(const QString& sql, const QVariantList& params = {});
    QStringList snapshot();
    void failInsertsInto(const QString& table);
};
