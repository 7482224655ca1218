#include "Fixture.h"

#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace
{

using EscapedErrorTest = QuendraTest;

// A handler that began to change a row of a shared dataset and then failed, the net
// catching what it threw.
class HalfWayEdit final : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) {
            return QObject::event(e);
        }
        Dataset& customers = *DM1->AQkh1;
        customers.first();
        customers.edit();
        customers.field(QStringLiteral("jc")).setAsString(QStringLiteral("半途"));
        throw NumberRangeError(QStringLiteral("金额超出可保存的范围"));
    }
};

// What such a handler left open is cancelled once the net has told of it: the dataset
// browses, and the next save writes its own row only, never the abandoned buffer.
TEST_F(EscapedErrorTest, EditLeftOpenIsCancelled)
{
    const qlonglong first =
        insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("甲")}});
    const qlonglong second =
        insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("乙")}});
    HalfWayEdit handler;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&handler, &event);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("操作未能完成：金额超出可保存的范围"));

    Dataset& customers = *DM1->AQkh1;
    EXPECT_EQ(customers.state(), DatasetState::Browse);
    EXPECT_EQ(customers.field(QStringLiteral("jc")).asString(), QStringLiteral("甲"));
    customers.setRecNo(1);
    customers.edit();
    customers.field(QStringLiteral("dh")).setAsString(QStringLiteral("0755-1234"));
    customers.post();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT jc || '/' || dh FROM kh WHERE id = ?"), {first}).toString(),
        QStringLiteral("甲/"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT jc || '/' || dh FROM kh WHERE id = ?"), {second}).toString(),
        QStringLiteral("乙/0755-1234"));
}

} // namespace
