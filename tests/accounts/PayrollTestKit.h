#pragma once

#include "Fixture.h"

#include "forms/Form.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// Builders of the payroll tests: staff and sales rows written straight into the file,
// the editor opened as its list opens it, and the lines read back as short texts.
class PayrollTest : public QuendraTest
{
protected:
    void SetUp() override;

    static QString number(const QString& suffix);
    static QString day(int offset)
    {
        return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
    }

    // A staff row with its wage parts (yuan).
    qlonglong staff(const QString& name, double jbgz, double fjgz = 0, double gdbt = 0);
    // A sales history row of a handler.
    qlonglong sale(const QString& handler, const QString& date, double sl, double je, double lr,
                   const QString& flag = QStringLiteral("是"),
                   const QString& dh = QStringLiteral("XSCK20240101-1"));

    // The editor opened for new (or on a stored document, for modify); `steps` act
    // inside it, and it is closed after unless they closed it.
    void inNewPayroll(const std::function<void()>& steps);
    void inStoredPayroll(const QString& number, const std::function<void()>& steps);
    // The next modal show runs `steps`.
    void next(const std::function<void()>& steps);

    // Inside the editor: types the number, opens the line form and enters every staff
    // member by 批量录入.
    void enterAllStaff();
    // Commits a new document of every staff member, with the steps run before 提交单据;
    // the handler is 张三, whom the test adds.
    void commitPayroll(const QString& suffix, const std::function<void()>& before = {});

    // The rows of one staff member's lines, oldest first: "yjje/sjje/gsqk/ywtc/kjje/bj".
    QStringList lines(const QString& name);
    QString lastText() { return dialogs().lastMessage().text; }
    QString lastCaption() { return dialogs().lastMessage().caption; }
};
