#pragma once

#include "Fixture.h"

#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>
#include <utility>
#include <vector>

// Builders for the basic-data tests: rows written straight into the file, then the
// shared datasets read again, so that a test shows only what matters to it.
class BasicTest : public QuendraTest
{
protected:
    qlonglong supplier(int code, const QString& shortName);
    qlonglong customer(int code, const QString& shortName);
    qlonglong product(const QString& category, const QString& brand, const QString& model);
    qlonglong employee(const QString& name, const QString& department = {});
    void shopInfo(const QString& name, const QString& address, const QString& contact,
                  const QString& details);

    QString text(const QString& table, const QString& column, qlonglong id);
    // Values of one column of a table, in id order.
    QStringList column(const QString& table, const QString& column);

    // An operator with every flag granted but one of yhsz.
    void operatorWithout(const QString& flag);

    // One showing of a form in which `steps` act as the operator; the form is closed after.
    void inForm(Form& form, const std::function<void()>& steps);
    // The texts of the messages shown so far.
    QStringList messages() { return dialogs().messageTexts(); }
    QString lastText() { return dialogs().lastMessage().text; }
};
