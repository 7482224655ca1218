#include "Fixture.h"

#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Dialogs.h"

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

// A host that sees, while the net's message is up, whether the shared customers still
// hold an open edit; a real message box runs a modal loop, whose handlers could post it.
class EditStateAtMessage final : public DialogHost
{
public:
    explicit EditStateAtMessage(DialogHost& inner) : m_inner(inner) { setDialogHost(this); }
    ~EditStateAtMessage() override { setDialogHost(&m_inner); }
    EditStateAtMessage(const EditStateAtMessage&) = delete;
    EditStateAtMessage& operator=(const EditStateAtMessage&) = delete;
    MsgResult message(const MessageRequest& request) override
    {
        states.push_back(DM1->AQkh1->state());
        return m_inner.message(request);
    }
    int showModal(Form& form) override { return m_inner.showModal(form); }
    QString openFileName(const FileRequest& request) override
    {
        return m_inner.openFileName(request);
    }
    QString saveFileName(const FileRequest& request) override
    {
        return m_inner.saveFileName(request);
    }
    std::vector<DatasetState> states;

private:
    DialogHost& m_inner;
};

// The edit a failed handler left open is cancelled before the net's message shows.
TEST_F(EscapedErrorTest, EditIsCancelledBeforeTheMessage)
{
    insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("甲")}});
    EditStateAtMessage host(dialogs());
    HalfWayEdit handler;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&handler, &event);
    ASSERT_EQ(host.states.size(), 1u);
    EXPECT_EQ(host.states.front(), DatasetState::Browse);
}

} // namespace
