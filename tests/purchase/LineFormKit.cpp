/*
 * Drives each document editor's line form through its widgets the way an operator would.
 * everyLineForm builds one case per document kind, naming how to open the editor and fill its
 * header, the add-line button, the line form with the control that should have focus and the code
 * field, and the codes to scan. readyForEveryLineForm seeds the partners, products and received
 * handsets those headers and codes look up. inLineForm queues modal handlers before the editor
 * opens: the editor's handler fills the header and clicks add-line once per showing, with the line
 * form's handler queued just before each click, then runs the editor-side checks. scanEveryShowing
 * uses it to scan one code per showing and count lines by document number and code.
 */
#include "LineFormKit.h"

#include "accounts/Unitygmx1.h"
#include "accounts/Unittjygz.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Ucgtmx.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unittjcgtk1.h"
#include "purchase/Unittjcgz1.h"
#include "sales/Unittjxst1.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"
#include "sales/Unitxtmx1.h"
#include "stock/Unitjtmx1.h"
#include "stock/Unittjjtz1.h"
#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

QString LineFormTest::numberOf(DocKind kind)
{
    // The header types this number and linesWith queries by it, so both must give the same text:
    // the kind's prefix, prefilled with today's date, followed by "1".
    return DocumentNumber::Prefill(Kind(kind).prefixText(), QDate::currentDate()) +
           QStringLiteral("1");
}

void LineFormTest::scan(const QString& code)
{
    // Each character goes to whichever widget has focus as a press and a release, so the scan
    // lands where the form put the keyboard, not in a named control.
    const auto press = [](int key, const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    };
    for (const QChar c : code) {
        // Digits map to Key_0 plus their value. Anything else is treated as a letter and
        // upper-cased, so 'r' becomes Key_R; the codes used here hold only letters and digits.
        const int key =
            c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A');
        press(key, QString(c));
    }
    // Return ends the scan, as a barcode reader's trailing carriage return would.
    press(Qt::Key_Return, QStringLiteral("\r"));
}

void LineFormTest::partnersOfEveryLineForm()
{
    // Every header chooses from these: supplier and customer 甲, staff 张三, and two warehouses
    // because a transfer needs both a source and a destination.
    supplier(QStringLiteral("甲"));
    customer(QStringLiteral("甲"));
    warehouse(QStringLiteral("一号库"));
    warehouse(QStringLiteral("二号库"));
    staff(QStringLiteral("张三"));
}

void LineFormTest::readyForEveryLineForm()
{
    partnersOfEveryLineForm();
    insert(QStringLiteral("ygsz"), {{QStringLiteral("xm"), QStringLiteral("李四")}});
    // The receipt's line form opens on the first product: a SIM card, neither colour nor
    // configuration wanted, so that its code alone makes a line.
    product(QStringLiteral("SIM卡"), QStringLiteral("移动"), QStringLiteral("M1"), yuan(20));
    product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), yuan(900));
    // Sale, transfer and price adjustment scan S, T and A codes, so those handsets must be in
    // stock at 一号库 from 甲. The receipt's R codes are left unreceived because a receipt brings new
    // goods.
    for (const char* code : {"S1", "S2", "S3", "T1", "T2", "T3", "A1", "A2", "A3"}) {
        receive(handset(QLatin1String(code), QStringLiteral("CGRK20240501-1")),
                header(QStringLiteral("甲"), QStringLiteral("一号库")));
    }
    reopenAll();
}

std::vector<LineFormTest::LineFormCase> LineFormTest::everyLineForm()
{
    const auto choose = [](DBLookupComboBox* lookup, const char* text) {
        // A failed ASSERT here only returns from this lambda, so the header step goes on to the
        // next control.
        ASSERT_TRUE(Operator::choose(lookup, QString::fromUtf8(text)));
    };
    const auto number = [](Edit* edit, DocKind kind) {
        ASSERT_TRUE(Operator::type(edit, numberOf(kind)));
    };
    // Purchase return, sales return and payroll open on a combo box or grid and set no code or
    // codes, so scanEveryShowing only checks their focus and cancels.
    return {
        {.name = "receipt",
         .kind = DocKind::PurchaseReceipt,
         .openEditor = [] { Ftjcgz->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjcgz->DBLookupComboBox1, "甲");
                 choose(Ftjcgz->DBLookupComboBox2, "一号库");
                 choose(Ftjcgz->DBLookupComboBox3, "张三");
                 number(Ftjcgz->Edit1, DocKind::PurchaseReceipt);
             },
         .addLine = Ftjcgz->BitBtn5,
         .form = Fcgmx1,
         .opening = Fcgmx1->Edit1,
         .code = Fcgmx1->Edit1,
         .cancel = Fcgmx1->BitBtn2,
         .codes = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}},
        {.name = "purchase return",
         .kind = DocKind::PurchaseReturn,
         .openEditor = [] { Ftjcgtk1->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjcgtk1->DBLookupComboBox1, "甲");
                 choose(Ftjcgtk1->DBLookupComboBox2, "一号库");
                 choose(Ftjcgtk1->DBLookupComboBox3, "张三");
                 number(Ftjcgtk1->Edit1, DocKind::PurchaseReturn);
             },
         .addLine = Ftjcgtk1->BitBtn5,
         .form = Fcgtmx,
         .opening = Fcgtmx->ComboBox1,
         .cancel = Fcgtmx->BitBtn2},
        {.name = "sale",
         .kind = DocKind::Sales,
         .openEditor = [] { Ftjxsz->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjxsz->DBLookupComboBox1, "甲");
                 choose(Ftjxsz->DBLookupComboBox2, "一号库");
                 choose(Ftjxsz->DBLookupComboBox3, "张三");
                 number(Ftjxsz->Edit1, DocKind::Sales);
             },
         .addLine = Ftjxsz->BitBtn5,
         .form = Fxsmx1,
         .opening = Fxsmx1->Edit1,
         .code = Fxsmx1->Edit1,
         .cancel = Fxsmx1->BitBtn2,
         .codes = {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}},
        {.name = "sales return",
         .kind = DocKind::SalesReturn,
         .openEditor = [] { Ftjxst->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjxst->DBLookupComboBox1, "甲");
                 choose(Ftjxst->DBLookupComboBox2, "一号库");
                 choose(Ftjxst->DBLookupComboBox3, "张三");
                 number(Ftjxst->Edit1, DocKind::SalesReturn);
             },
         .addLine = Ftjxst->BitBtn5,
         .form = Fxtmx1,
         .opening = Fxtmx1->ComboBox1,
         .cancel = Fxtmx1->BitBtn2},
        {.name = "transfer",
         .kind = DocKind::Transfer,
         .openEditor = [] { Ftjjtz->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjjtz->DBLookupComboBox1, "一号库");
                 choose(Ftjjtz->DBLookupComboBox2, "二号库");
                 choose(Ftjjtz->DBLookupComboBox3, "张三");
                 number(Ftjjtz->Edit1, DocKind::Transfer);
             },
         .addLine = Ftjjtz->BitBtn5,
         .form = Fjtmx1,
         .opening = Fjtmx1->Edit1,
         .code = Fjtmx1->Edit1,
         .cancel = Fjtmx1->BitBtn2,
         .codes = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}},
        {.name = "price adjustment",
         .kind = DocKind::PriceAdjustment,
         .openEditor = [] { Ftjwxz->OpenForNew(); },
         .header =
             [=] {
                 choose(Ftjwxz->DBLookupComboBox1, "甲");
                 choose(Ftjwxz->DBLookupComboBox2, "张三");
                 number(Ftjwxz->Edit1, DocKind::PriceAdjustment);
             },
         .addLine = Ftjwxz->BitBtn5,
         .form = Fwxmx1,
         .opening = Fwxmx1->Edit1,
         .code = Fwxmx1->Edit1,
         .cancel = Fwxmx1->BitBtn2,
         // Enter in the code moves on: the new price, then 提交.
         .finish =
             [] {
                 ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, QStringLiteral("800")));
                 ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
             },
         .codes = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}},
        {.name = "payroll",
         .kind = DocKind::Payroll,
         .openEditor = [] { Ftjygz->OpenForNew(); },
         .header =
             [=] {
                 number(Ftjygz->Edit1, DocKind::Payroll);
                 choose(Ftjygz->DBLookupComboBox1, "张三");
             },
         .addLine = Ftjygz->BitBtn5,
         .form = Fygmx1,
         .opening = Fygmx1->DBGrid1,
         .cancel = Fygmx1->BitBtn3},
    };
}

void LineFormTest::inLineForm(const LineFormCase& c, int showings,
                              const std::function<void(int showing)>& inForm,
                              const std::function<void()>& inEditor, const Settle& settle)
{
    // Handlers run in queue order as each modal form is shown, so the editor's handler must be
    // queued before openEditor shows it.
    dialogs().queueModal([&](Form& editor) {
        if (settle) {
            settle(editor);
        }
        c.header();
        for (int showing = 0; showing < showings; ++showing) {
            // Queued before the add-line click that shows the line form. showing is captured by
            // value so each handler keeps its own showing number.
            dialogs().queueModal([&, showing](Form& form) {
                EXPECT_EQ(&form, c.form);
                if (settle) {
                    settle(form);
                }
                inForm(showing);
                return int(mrNone);
            });
            // Before the first showing the editor was already settled above; after each later one
            // the line form has just closed.
            if (settle && showing > 0) {
                settle(editor); // the editor has the keyboard again after the line form
            }
            EXPECT_TRUE(Operator::click(c.addLine));
        }
        inEditor();
        return int(mrNone);
    });
    c.openEditor();
}

void LineFormTest::scanEveryShowing(const LineFormCase& c, const Settle& settle)
{
    const auto nameOf = [](const QWidget* control) {
        return control ? control->objectName().toStdString() : std::string("(none)");
    };
    // With three showings, the form is reopened twice after a cancel, which is when a stale focus
    // or a leftover code would show up.
    inLineForm(
        c, 3,
        [&](int showing) {
            SCOPED_TRACE(showing);
            // If focus is elsewhere, the failure names the focused widget by object name, or
            // prints (none).
            EXPECT_EQ(QApplication::focusWidget(), c.opening)
                << nameOf(QApplication::focusWidget());
            if (c.code) {
                // The code field must start empty on every showing, including after the previous
                // scan and cancel.
                EXPECT_EQ(c.code->text(), QString());
                const QString code = c.codes.at(showing);
                scan(code);
                if (c.finish) {
                    c.finish();
                }
                // A missing line usually comes with an error dialog, so its text is printed with
                // the failure.
                EXPECT_EQ(linesWith(c, code), 1) << dialogs().lastMessage().text.toStdString();
            }
            // Cancel closes the form without adding anything, so the line counted above came from
            // the scan alone.
            ASSERT_TRUE(Operator::click(c.cancel));
        },
        [&] {
            // Back in the editor, each code must still appear exactly once: cancelling later
            // showings neither removed nor repeated earlier lines.
            for (const QString& code : c.codes) {
                EXPECT_EQ(linesWith(c, code), 1) << code.toStdString();
            }
        },
        settle);
}

int LineFormTest::linesWith(const LineFormCase& c, const QString& code)
{
    // Counts rows in the kind's own line table matching numberOf(kind) and the code, so lines from
    // other documents don't count.
    return count(Kind(c.kind).lineTable.toString(), QStringLiteral("dh = ? AND ch = ?"),
                 {numberOf(c.kind), code});
}
