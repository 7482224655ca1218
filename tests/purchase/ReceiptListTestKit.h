#pragma once

#include "Fixture.h"

#include "forms/Form.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <utility>
#include <vector>

// Rows for the list, query, browse and account operation tests, written straight
// into the file (the shared datasets read again after each).
class ReceiptListTest : public QuendraTest
{
protected:
    // Money as the file keeps it (ten-thousandths).
    static qlonglong units(double amount)
    {
        return qlonglong(amount * 10000 + (amount < 0 ? -0.5 : 0.5));
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    static QString daysAgo(int days)
    {
        return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
    }

    struct Receipt {
        QString number;
        QString date = today();
        QString supplier = QStringLiteral("华强通讯");
        double total = 0; // hjje
        double discount = 100;
        double due = 0;     // ygfk
        double advance = 0; // ybfk
        double paid = 0;    // yjfk
        QString word = QStringLiteral("欠款");
    };
    // A receipt header (qk = due - paid).
    qlonglong receipt(const Receipt& r);
    // One line of a receipt with its marker.
    qlonglong line(const QString& number, const QString& code, const QString& marker,
                   double quantity = 1, double amount = 100);
    // A supplier with its payable totals and balance.
    qlonglong supplier(int code, const QString& shortName, double due = 0, double paid = 0);
    qlonglong employee(const QString& name);

    // One showing of a form in which `steps` act as the operator; the form is closed after.
    void inForm(Form& form, const std::function<void()>& steps);
    // The next modal show runs `steps` inside it.
    void next(const std::function<void()>& steps);

    QString lastText() { return dialogs().lastMessage().text; }
    QString lastCaption() { return dialogs().lastMessage().caption; }
    QVariant value(const QString& table, const QString& column, qlonglong id);
};
