#include "Fixture.h"

#include "core/FormRegistry.h"
#include "core/Startup.h"
#include "core/Unitqoru.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"

#include <QtCore/QLibrary>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <xcb/xcb.h>

namespace
{

// The title the X server holds for a window: what the window manager draws in its
// title bar. libxcb is already loaded by Qt's platform plugin; it is looked up at run
// time so the test needs no link of its own.
class XTitles
{
public:
    XTitles() : m_xcb(QStringLiteral("xcb"), 1)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        internAtom = resolve<decltype(&xcb_intern_atom)>("xcb_intern_atom");
        internAtomReply = resolve<decltype(&xcb_intern_atom_reply)>("xcb_intern_atom_reply");
        getProperty = resolve<decltype(&xcb_get_property)>("xcb_get_property");
        getPropertyReply = resolve<decltype(&xcb_get_property_reply)>("xcb_get_property_reply");
        propertyValue = resolve<decltype(&xcb_get_property_value)>("xcb_get_property_value");
        propertyLength =
            resolve<decltype(&xcb_get_property_value_length)>("xcb_get_property_value_length");
        if (ready()) {
            m_name = atom("_NET_WM_NAME");
            m_utf8 = atom("UTF8_STRING");
        }
    }

    bool ready() const
    {
        return m_connection && internAtom && internAtomReply && getProperty && getPropertyReply &&
               propertyValue && propertyLength;
    }

    QString of(const QWidget& window) const
    {
        const xcb_get_property_cookie_t cookie =
            getProperty(m_connection, 0, xcb_window_t(window.winId()), m_name, m_utf8, 0, 1024);
        xcb_get_property_reply_t* reply = getPropertyReply(m_connection, cookie, nullptr);
        if (!reply) {
            return QStringLiteral("<no title>");
        }
        const QString title = QString::fromUtf8(static_cast<const char*>(propertyValue(reply)),
                                                propertyLength(reply));
        free(reply);
        return title;
    }

private:
    template <typename F> F resolve(const char* name)
    {
        return reinterpret_cast<F>(m_xcb.resolve(name));
    }

    xcb_atom_t atom(const char* name) const
    {
        const xcb_intern_atom_cookie_t cookie =
            internAtom(m_connection, 0, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = internAtomReply(m_connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    }

    QLibrary m_xcb;
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyLength = nullptr;
};

// The program named as its start-up names it, for the whole test; the names go back
// afterwards for the other tests of this program.
class MessageTitles : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        m_name = QApplication::applicationName();
        m_title = applicationTitle();
        NameQuendra();
        ASSERT_TRUE(m_titles.ready()) << "the test reads window titles from the X server";
    }
    void TearDown() override
    {
        QApplication::setApplicationName(m_name);
        setApplicationTitle(m_title);
        QuendraTest::TearDown();
    }

    XTitles m_titles;

private:
    QString m_name;
    QString m_title;
};

// What a title needs in a title bar: its text in the title font (window managers draw
// it bold) and room for the bar's icon and close button.
int titleBarNeeds(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 96;
}

} // namespace

// Every message box shows its whole title: the title the window system holds is its
// caption, and the box is at least as wide as that title needs. The captions: the
// ones the forms' messages use most, those of the messages reported cut, and the
// longest (the program's own name, the caption of the plain message box).
TEST_F(MessageTitles, MessageBoxesShowTheirWholeTitle)
{
    const QString captions[] = {
        QStringLiteral("增加提示"),
        QStringLiteral("返利提示"),
        QStringLiteral("打印警告"),
        QStringLiteral("提示"),
        QStringLiteral("数据库连接错误"),
        QStringLiteral("Talvex友情提醒"),
        ProductName(),
    };
    QStringList faults;
    const auto show = [&](const QString& caption, bool captionAlone) {
        MessageBoxShown shown(MessageRequest{QStringLiteral("无此商品！"), caption,
                                             MsgIcon::Information, MsgButtons::Ok},
                              nullptr);
        shown.box->show();
        QApplication::processEvents();
        const QString title = m_titles.of(*shown.box);
        if (captionAlone && title != caption) {
            faults << QStringLiteral("\"%1\" shows as \"%2\"").arg(caption, title);
        }
        const int needed = titleBarNeeds(title);
        if (shown.box->width() < needed) {
            faults << QStringLiteral("\"%1\": %2 px wide, its title needs %3")
                          .arg(title)
                          .arg(shown.box->width())
                          .arg(needed);
        }
        shown.box->hide();
    };
    for (const QString& caption : captions) {
        show(caption, true);
    }
    // A display name of the program, which the window system appends to the caption,
    // widens the box with it.
    QGuiApplication::setApplicationDisplayName(ProductName());
    show(QStringLiteral("返利提示"), false);
    QGuiApplication::setApplicationDisplayName(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Every form of the creation table, shown as the program shows it, has its own caption
// as the title the window system shows: no program name after it.
TEST_F(MessageTitles, EveryFormIsTitledByItsCaption)
{
    QStringList faults;
    const auto check = [&](const QString& formClass, QWidget& form) {
        QApplication::processEvents();
        const QString title = m_titles.of(form);
        if (title != form.windowTitle()) {
            faults << QStringLiteral("%1: \"%2\" shows as \"%3\"")
                          .arg(formClass, form.windowTitle(), title);
        }
    };
    for (const CreationRow& row : CreationTable()) {
        for (const QString& formClass : row.classes) {
            auto* form = qobject_cast<Form*>(FindForm(formClass));
            if (!form || formClass == u"TFlxxz1" || formClass == u"TFsjdc1") {
                continue; // the data module, the prints and the two forms never shown
            }
            if (form == Fmain) {
                scriptAdministratorLogin();
                Fmain->show();
                check(formClass, *Fmain);
                Fmain->hide();
                dialogs().clearScripts();
                continue;
            }
            dialogs().queueModal([&](Form& shown) {
                check(formClass, shown);
                return int(mrCancel);
            });
            ShowModal(*form);
        }
    }
    dialogs().clearMessages();
    dialogs().clearProblems();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join(u'\n').toStdString();
}
