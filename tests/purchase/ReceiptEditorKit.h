#pragma once

#include "Fixture.h"

#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// Builders of the receipt editor tests: master rows and lines written straight into the
// file, the editor opened as the list opens it, and a picture of every table a receipt
// touches, to compare before and after.
class ReceiptEditorTest : public QuendraTest
{
protected:
    void SetUp() override;

    // A supplier, a warehouse and a handler the lookups list; "甲", "一号库", "张三".
    void masters();
    // A line of the receipt table with the marker.
    qlonglong line(const QString& number, const QString& code, const QString& category,
                   double quantity, double price, const QString& status = QStringLiteral("dz"));
    // A stock row holding a code.
    void stockRow(const QString& code, const QString& category, const QString& supplier,
                  const QString& warehouse, double quantity = 1, double value = 100,
                  const QString& number = QStringLiteral("CGRK20200101-1"));

    // The editor opened for new (or, on the list's current header, for modify); `steps`
    // act inside it as the operator; the editor is closed after unless they closed it.
    void inNewReceipt(const std::function<void()>& steps);
    void inStoredReceipt(const QString& number, const std::function<void()>& steps);
    // The next modal show (a line form) runs `steps`.
    void next(const std::function<void()>& steps);

    // Fills supplier, warehouse and handler and types the number's suffix.
    void fillHeader(const QString& number);
    // Commits a receipt of the given lines (entered as "dz" first) through the editor.
    void commitReceipt(const QString& number, const std::function<void()>& lines,
                       const QString& flag = QStringLiteral("付讫"),
                       const QString& paidNow = QString(), const QString& discount = QString());

    // Every row of the tables a receipt touches, without ids.
    QStringList snapshot();
    QString lastText() { return dialogs().lastMessage().text; }
    QString number(const QString& suffix) const;
};
