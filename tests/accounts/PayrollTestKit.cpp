/*
 * Test helpers for the payroll editor: staff and sales rows are inserted directly through
 * insert(), and the editor form Ftjygz is opened either for a new document or on a stored one.
 * Steps meant to run inside a modal are queued with dialogs() before the call that shows that
 * modal. commitPayroll chains these helpers: it types a number, picks the handler, enters all
 * staff, runs the optional steps, commits and checks the message. lines reads the stored ygzwc
 * rows back as slash-joined text.
 */
#include "PayrollTestKit.h"

#include "accounts/Unitygmx1.h"
#include "accounts/Unittjygz.h"

#include "documents/DocumentProtocol.h"

#include "core/Unitdm1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

namespace
{

// Money columns hold integer units, so yuan amounts are converted through Money before insertion.
qlonglong units(double yuan)
{
    return qlonglong(Money::fromDouble(yuan).units());
}

} // namespace

void PayrollTest::SetUp()
{
    QuendraTest::SetUp();
    Ftjygz->Edit3->setText(administrator());
}

QString PayrollTest::number(const QString& suffix)
{
    // The date-based prefix plus a caller-chosen suffix keeps document numbers distinct within one
    // day's run.
    return DocumentNumber::Prefill(QStringLiteral("ZYGZ"), QDate::currentDate()) + suffix;
}

qlonglong PayrollTest::staff(const QString& name, double jbgz, double fjgz, double gdbt)
{
    return insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), name},
                                           {QStringLiteral("xb"), QStringLiteral("男")},
                                           {QStringLiteral("jbgz"), units(jbgz)},
                                           {QStringLiteral("fjgz"), units(fjgz)},
                                           {QStringLiteral("gdbt"), units(gdbt)}});
}

qlonglong PayrollTest::sale(const QString& handler, const QString& date, double sl, double je,
                            double lr, const QString& flag, const QString& dh)
{
    return insert(QStringLiteral("xsfx"), {{QStringLiteral("dh"), dh},
                                           {QStringLiteral("jsr"), handler},
                                           {QStringLiteral("kdrq"), date},
                                           {QStringLiteral("sl"), sl},
                                           {QStringLiteral("je"), units(je)},
                                           {QStringLiteral("lr"), units(lr)},
                                           {QStringLiteral("tcbj"), flag}});
}

void PayrollTest::next(const std::function<void()>& steps)
{
    // The handler fires when the next modal form is shown and hands back mrNone as its result.
    dialogs().queueModal([steps](Form&) {
        steps();
        return int(mrNone);
    });
}

void PayrollTest::inNewPayroll(const std::function<void()>& steps)
{
    // The steps must be queued before OpenForNew, because opening shows the modal that consumes
    // them.
    next(steps);
    Ftjygz->OpenForNew();
}

void PayrollTest::inStoredPayroll(const QString& dh, const std::function<void()>& steps)
{
    // The dataset is reopened on the stored number first so that OpenForModify loads that
    // document.
    DM1->AQygzz->reopenWith(QStringLiteral("SELECT * FROM ygzwz WHERE dh = ?"), {dh});
    next(steps);
    Ftjygz->OpenForModify();
}

void PayrollTest::enterAllStaff()
{
    // Clicking BitBtn5 shows Fygmx1 modally, and the queued click on its BitBtn2 runs inside it.
    next([&] { ASSERT_TRUE(Operator::click(Fygmx1->BitBtn2)); });
    ASSERT_TRUE(Operator::click(Ftjygz->BitBtn5));
}

void PayrollTest::commitPayroll(const QString& suffix, const std::function<void()>& before)
{
    // Capturing by reference is sound because the steps run during OpenForNew, before this call
    // returns.
    inNewPayroll([&] {
        ASSERT_TRUE(Operator::type(Ftjygz->Edit1, number(suffix)));
        ASSERT_TRUE(Operator::choose(Ftjygz->DBLookupComboBox1, QStringLiteral("张三")));
        enterAllStaff();
        if (before) {
            before();
        }
        ASSERT_TRUE(Operator::click(Ftjygz->BitBtn2));
        ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
}

QStringList PayrollTest::lines(const QString& name)
{
    QStringList result;
    for (const QVariantList& row :
         db().rows(QStringLiteral("SELECT yjje, sjje, gsqk, ywtc, kjje, bj FROM ygzwc "
                                  "WHERE ygxm = ? ORDER BY id"),
                   {name})) {
        QStringList cells;
        // The first five columns are money units rendered as text, while bj is appended as stored.
        for (int i = 0; i < 5; ++i) {
            cells << Money::fromUnits(row[i].toLongLong()).toText();
        }
        cells << row[5].toString();
        result << cells.join(u'/');
    }
    return result;
}
