#include "TestForms.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace
{

// A line form showing (not modally) on the offscreen platform, as a test drives it.
struct ControlsTest : ::testing::Test {
    ScriptedDialogHost host;
    TFline form;

    void SetUp() override
    {
        form.show();
        Operator::activate(&form);
    }
    void TearDown() override
    {
        form.hide();
        EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
    }
};

// A check box runs its click handler on every change of state, by code or by the
// operator, and never when set to the state it has.
TEST_F(ControlsTest, CheckBoxRunsClickOnlyOnChange)
{
    int clicks = 0;
    QObject::connect(form.CheckBox1, &CheckBox::changed, &form, [&] { ++clicks; });
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(clicks, 1);
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(clicks, 1);
    form.CheckBox1->setChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Operator::tick(form.CheckBox1, true));
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_TRUE(Operator::tick(form.CheckBox1, true));
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(Operator::tick(form.CheckBox1, false));
    EXPECT_EQ(clicks, 4);
}

// Handlers that set other boxes run in turn, as the rights tree relies on.
TEST_F(ControlsTest, CheckBoxHandlersCascade)
{
    CheckBox module(QStringLiteral("模块"), &form);
    CheckBox function(QStringLiteral("功能"), &form);
    QStringList order;
    QObject::connect(&module, &CheckBox::changed, &form, [&] {
        order << QStringLiteral("module");
        function.setChecked(module.isChecked());
    });
    QObject::connect(&function, &CheckBox::changed, &form, [&] {
        order << QStringLiteral("function");
        if (function.isChecked()) {
            module.setChecked(true);
        }
    });
    function.setChecked(true);
    EXPECT_TRUE(module.isChecked());
    EXPECT_EQ(order, (QStringList{QStringLiteral("function"), QStringLiteral("module")}));
}

// A combo box runs its change handler only on the operator's choice.
TEST_F(ControlsTest, ComboBoxChangesOnlyOnOperatorChoice)
{
    int changes = 0;
    QObject scope; // goes before `changes` does, and the connection with it
    QObject::connect(form.ComboBox1, &ComboBox::changed, &scope, [&] { ++changes; });
    form.ComboBox1->setItemIndex(1);
    form.ComboBox1->setText(QStringLiteral("手机"));
    EXPECT_EQ(form.ComboBox1->text(), QStringLiteral("手机"));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Operator::choose(form.ComboBox1, QStringLiteral("配件")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form.ComboBox1->itemIndex(), 1);
    EXPECT_FALSE(Operator::choose(form.ComboBox1, QStringLiteral("没有")));
    EXPECT_EQ(changes, 1);

    // An editable combo also changes when the operator types, not when code sets its text.
    form.ComboBox1->setEditable(true);
    form.ComboBox1->setText(QStringLiteral("SIM卡"));
    EXPECT_EQ(form.ComboBox1->text(), QStringLiteral("SIM卡"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Operator::type(form.ComboBox1->lineEdit(), QStringLiteral("配")));
    EXPECT_EQ(changes, 2);

    // Leaving it on a text that names an item chooses that item, but the typing has
    // already run the handler: neither moving on nor the form hiding runs it again.
    EXPECT_TRUE(Operator::focus(form.Edit1));
    EXPECT_EQ(form.ComboBox1->text(), QStringLiteral("配件"));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(Operator::type(form.ComboBox1->lineEdit(), QStringLiteral("手")));
    EXPECT_EQ(changes, 3);
    form.hide();
    EXPECT_EQ(form.ComboBox1->text(), QStringLiteral("手机"));
    EXPECT_EQ(changes, 3);
}

// An edit's change handler runs on every change of its text, typed or set from code.
TEST_F(ControlsTest, EditChangesAlsoFromCode)
{
    QStringList seen;
    QObject::connect(form.Edit1, &Edit::changed, &form, [&] { seen << form.Edit1->text(); });
    form.Edit1->setText(QStringLiteral("CGRK20110305-"));
    form.Edit1->setText(QStringLiteral("CGRK20110305-"));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(Operator::typeMore(form.Edit1, QStringLiteral("01")));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("CGRK20110305-"), QStringLiteral("CGRK20110305-0"),
                                 QStringLiteral("CGRK20110305-01")}));
}

// The exit handler runs before the click of the button that took the focus; when it
// refuses (message, focus back) the click handler does not run and the focus stays.
TEST_F(ControlsTest, ExitRefusalSuppressesTheClick)
{
    QObject::connect(form.Edit1, &Edit::exited, &form, [&] {
        form.events << QStringLiteral("exit");
        if (form.Edit1->text() == QStringLiteral("dup")) {
            MessageBox(QStringLiteral("该单据已存在,请重新输入！"), QStringLiteral("警告"),
                       MsgIcon::Warning);
            form.Edit1->setFocus();
        }
    });
    ASSERT_TRUE(Operator::type(form.Edit1, QStringLiteral("dup")));
    EXPECT_FALSE(Operator::click(form.BitBtn1));
    EXPECT_EQ(form.adds, 0);
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_EQ(host.lastMessage().caption, QStringLiteral("警告"));

    // Refused on the way to another edit: that edit never had the focus, so its own
    // exit handler does not run either.
    int otherExits = 0;
    QObject::connect(form.Edit3, &Edit::exited, &form, [&] { ++otherExits; });
    EXPECT_FALSE(Operator::focus(form.Edit3));
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_EQ(otherExits, 0);
    form.events.clear();

    ASSERT_TRUE(Operator::type(form.Edit1, QStringLiteral("new")));
    EXPECT_TRUE(Operator::click(form.BitBtn1));
    EXPECT_EQ(form.adds, 1);
    EXPECT_TRUE(form.BitBtn1->hasFocus());
    EXPECT_EQ(form.events, (QStringList{QStringLiteral("exit"), QStringLiteral("add")}));
    EXPECT_EQ(host.messages().size(), 2u);
}

// A real mouse click follows the same rule: Qt moves the focus on the press, the exit
// handler refuses, and the press and release then click nothing.
TEST_F(ControlsTest, RefusedFocusDropsTheRealMouseClick)
{
    QObject::connect(form.Edit1, &Edit::exited, &form, [&] { form.Edit1->setFocus(); });
    form.Edit1->setFocus();
    form.BitBtn1->setFocus(Qt::MouseFocusReason); // what the press does first
    EXPECT_TRUE(form.Edit1->hasFocus());
    const QPointF at(form.BitBtn1->rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, form.BitBtn1->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.BitBtn1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, form.BitBtn1->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.BitBtn1, &release);
    EXPECT_EQ(form.adds, 0);

    // With the focus on the button already, the same click goes through.
    QObject::disconnect(form.Edit1, &Edit::exited, nullptr, nullptr);
    form.BitBtn1->setFocus(Qt::MouseFocusReason);
    QApplication::sendEvent(form.BitBtn1, &press);
    QApplication::sendEvent(form.BitBtn1, &release);
    EXPECT_EQ(form.adds, 1);
}

// The exit handler runs only when the focus goes to another control of the form: not
// for a button that never takes the focus, not when the window loses the focus.
TEST_F(ControlsTest, ExitOnlyWithinTheForm)
{
    int exits = 0;
    QObject::connect(form.Edit1, &Edit::exited, &form, [&] { ++exits; });
    ASSERT_TRUE(Operator::focus(form.Edit1));
    EXPECT_TRUE(Operator::click(form.SpeedButton1));
    EXPECT_EQ(form.events, QStringList{QStringLiteral("speed")});
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_EQ(exits, 0);

    TFcount other;
    other.show();
    Operator::activate(&other);
    other.hide();
    Operator::activate(&form);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(form.Edit1->hasFocus());

    EXPECT_TRUE(Operator::focus(form.Edit3));
    EXPECT_EQ(exits, 1);
}

// Enter moves to the next control; a control with an Enter action runs it instead.
TEST_F(ControlsTest, EnterMovesOnOrRunsTheAction)
{
    int exits = 0;
    QObject::connect(form.Edit3, &Edit::exited, &form, [&] { ++exits; });
    ASSERT_TRUE(Operator::pressEnter(form.Edit3));
    EXPECT_TRUE(form.Edit4->hasFocus());
    EXPECT_EQ(exits, 1);

    // A disabled control is passed over (the tab order is the order of creation).
    form.Edit3->setFocus();
    form.Edit4->setEnabled(false);
    ASSERT_TRUE(Operator::pressEnter(form.Edit3));
    EXPECT_TRUE(form.BitBtn1->hasFocus());
    form.Edit4->setEnabled(true);

    form.Edit1->setEnterAction([&] { form.BitBtn1->click(); });
    ASSERT_TRUE(Operator::pressEnter(form.Edit1));
    EXPECT_EQ(form.adds, 1);
    EXPECT_TRUE(form.Edit1->hasFocus());

    // Enter on a button clicks it, unless the button is told to move on.
    ASSERT_TRUE(Operator::pressEnter(form.BitBtn1));
    EXPECT_EQ(form.adds, 2);
    form.BitBtn1->setEnterMovesNext();
    ASSERT_TRUE(Operator::pressEnter(form.BitBtn1));
    EXPECT_EQ(form.adds, 2);
    EXPECT_TRUE(form.BitBtn2->hasFocus());

    // Enter in a check box, a combo box and a date picker moves on as well.
    DateTimePicker picker(&form);
    form.layout()->addWidget(&picker);
    picker.show();
    ASSERT_TRUE(Operator::pressEnter(form.CheckBox1));
    EXPECT_TRUE(form.ComboBox1->hasFocus());
    QWidget::setTabOrder(form.ComboBox1, &picker);
    QWidget::setTabOrder(&picker, form.Edit1);
    ASSERT_TRUE(Operator::pressEnter(form.ComboBox1));
    EXPECT_TRUE(picker.hasFocus());
    ASSERT_TRUE(Operator::pressEnter(&picker));
    EXPECT_TRUE(form.Edit1->hasFocus());
}

// Numeric edits: the keys they take, and the refill texts of emptied edits.
TEST_F(ControlsTest, NumericEditRules)
{
    struct Case {
        QString refill;
        MinusSign minus;
        QString typed;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"0.00", MinusSign::Refused, "12a.3.4", "12.34"},
        {"0.00", MinusSign::Refused, "1/2 3", "123"},
        {"0.00", MinusSign::Refused, "-5", "5"},
        {"0.00", MinusSign::Refused, ".5", ".5"},
        {"0.00", MinusSign::Leading, "-5", "-5"},
        {"0.00", MinusSign::Leading, "5-", "5"},
        {"0.00", MinusSign::Leading, "--5", "-5"},
        {"0.00", MinusSign::Leading, "-1.2.3", "-1.23"},
        {"0.00", MinusSign::Leading, "-", "-0.00"},
        {"0.00", MinusSign::Refused, "", "0.00"},
        {"100", MinusSign::Refused, "", "100"},
        {"5", MinusSign::Refused, "", "5"},
        {"0", MinusSign::Refused, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.typed + QStringLiteral(" -> ") + c.shown).toStdString());
        Edit edit(&form);
        form.layout()->addWidget(&edit);
        edit.show();
        edit.setNumeric(c.refill, c.minus);
        edit.setText(QStringLiteral("7"));
        ASSERT_TRUE(Operator::type(&edit, c.typed));
        EXPECT_EQ(edit.text(), c.shown);
    }
}

// An emptied edit shows its refill at once: the handler sees only the refill, and the
// next key replaces it (after a kept minus sign).
TEST_F(ControlsTest, RefillIsWhatTheHandlerSees)
{
    Edit paid(&form);
    form.layout()->addWidget(&paid);
    paid.show();
    paid.setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    paid.setText(QStringLiteral("300"));
    QStringList seen;
    QObject::connect(&paid, &Edit::changed, &form, [&] { seen << paid.text(); });

    ASSERT_TRUE(Operator::clear(&paid));
    EXPECT_EQ(seen, QStringList{QStringLiteral("0.00")});
    ASSERT_TRUE(Operator::typeMore(&paid, QString()));
    paid.selectAll();
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    QApplication::sendEvent(&paid, &minus);
    EXPECT_EQ(paid.text(), QStringLiteral("-0.00"));
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&paid, &five);
    EXPECT_EQ(paid.text(), QStringLiteral("-5"));

    // Emptied from code, too.
    paid.setText(QString());
    EXPECT_EQ(paid.text(), QStringLiteral("0.00"));

    // A refill without a key rule: the line form's discount takes any key.
    Edit discount(&form);
    form.layout()->addWidget(&discount);
    discount.show();
    discount.setRefill(QStringLiteral("100"));
    ASSERT_TRUE(Operator::type(&discount, QStringLiteral("9x")));
    EXPECT_EQ(discount.text(), QStringLiteral("9x"));
    ASSERT_TRUE(Operator::clear(&discount));
    EXPECT_EQ(discount.text(), QStringLiteral("100"));
}

// Text edits take at most 50 characters; an edit may refuse chosen keys (the space).
TEST_F(ControlsTest, TextEditLimits)
{
    ASSERT_TRUE(Operator::type(form.Edit4, QString(60, QChar(u'号'))));
    EXPECT_EQ(form.Edit4->text().size(), 50);
    form.Edit1->setRefusedChars(QStringLiteral(" "));
    ASSERT_TRUE(Operator::type(form.Edit1, QStringLiteral("CGRK 2011 -1")));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("CGRK2011-1"));
}

// Read-only grey and editable white, as the money edits switch; a click on an edit.
TEST_F(ControlsTest, EditColourAndClick)
{
    form.Edit3->setGreyReadOnly(true);
    EXPECT_TRUE(form.Edit3->isReadOnly());
    EXPECT_EQ(form.Edit3->color(), EditColor::Light3D);
    EXPECT_FALSE(Operator::type(form.Edit3, QStringLiteral("5")));
    form.Edit3->setGreyReadOnly(false);
    EXPECT_EQ(form.Edit3->color(), EditColor::Window);

    int clicks = 0;
    QObject::connect(form.Edit4, &Edit::clicked, &form, [&] { ++clicks; });
    EXPECT_TRUE(Operator::click(form.Edit4));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.Edit4->hasFocus());
}

// A read-only edit keeps its cursor at the start of its text whatever the program does
// (the text set again as it stood, the edit made read-only after its text, the cursor
// moved by code), so a narrow one shows the text's first letters; the operator's keys
// still move it to read on, and leaving the edit brings it back to the start.
TEST_F(ControlsTest, ReadOnlyEditKeepsItsCursorAtTheStart)
{
    Edit& edit = *form.Edit4;
    const QString text = QStringLiteral("Wifi6 Office 路由器");
    edit.setText(text);
    ASSERT_EQ(edit.cursorPosition(), text.size()); // editable: the caret at the end
    edit.setGreyReadOnly(true);
    EXPECT_EQ(edit.cursorPosition(), 0) << "made read-only";
    edit.setText(text);
    EXPECT_EQ(edit.cursorPosition(), 0) << "the same text again";
    edit.setCursorPosition(5);
    EXPECT_EQ(edit.cursorPosition(), 0) << "moved by code";

    ASSERT_TRUE(Operator::focus(&edit));
    ASSERT_TRUE(Operator::pressKey(&edit, Qt::Key_End));
    EXPECT_EQ(edit.cursorPosition(), text.size()) << "the operator's End";
    ASSERT_TRUE(Operator::focus(form.Edit1));
    EXPECT_EQ(edit.cursorPosition(), 0) << "left";
}

// Disabled and hidden controls take no operator action.
TEST_F(ControlsTest, DisabledControlsDoNothing)
{
    form.BitBtn1->setEnabled(false);
    EXPECT_FALSE(Operator::click(form.BitBtn1));
    form.CheckBox1->hide();
    EXPECT_FALSE(Operator::tick(form.CheckBox1));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.adds, 0);
}

// A date picker changes only on the operator's choice; picking in the drop-down also
// closes it up, typing does not.
TEST_F(ControlsTest, DatePickerEvents)
{
    DateTimePicker picker(&form);
    form.layout()->addWidget(&picker);
    picker.show();
    QStringList events;
    QObject::connect(&picker, &DateTimePicker::changed, &form,
                     [&] { events << QStringLiteral("change ") + picker.dateText(); });
    QObject::connect(&picker, &DateTimePicker::closedUp, &form,
                     [&] { events << QStringLiteral("closeup ") + picker.dateText(); });

    picker.setDate(QDate(2011, 3, 5));
    picker.setDateText(QStringLiteral("2011-03-06"));
    EXPECT_EQ(picker.dateText(), QStringLiteral("2011-03-06"));
    EXPECT_TRUE(events.isEmpty());

    ASSERT_TRUE(Operator::typeDate(&picker, QDate(2011, 3, 7)));
    ASSERT_TRUE(Operator::pickDate(&picker, QDate(2011, 3, 8)));
    ASSERT_TRUE(Operator::pickDate(&picker, QDate(2011, 3, 8)));
    EXPECT_EQ(
        events,
        (QStringList{QStringLiteral("change 2011-03-07"), QStringLiteral("change 2011-03-08"),
                     QStringLiteral("closeup 2011-03-08"), QStringLiteral("closeup 2011-03-08")}));

    // The real drop-down: its closing is the close-up.
    events.clear();
    picker.calendarWidget()->window()->show();
    picker.calendarWidget()->window()->hide();
    EXPECT_EQ(events, QStringList{QStringLiteral("closeup 2011-03-08")});
}

// Dates as text.
TEST(DateTextTest, RoundTrip)
{
    EXPECT_EQ(DateText(QDate(2011, 3, 5)), QStringLiteral("2011-03-05"));
    EXPECT_EQ(DateFromText(QStringLiteral("2011-03-05")), QDate(2011, 3, 5));
    EXPECT_FALSE(DateFromText(QStringLiteral("20110305")).isValid());
}

// The date pair: a drop-down choice past the other end moves the other end along;
// a typed date is left alone.
TEST_F(ControlsTest, DatePairRule)
{
    DateTimePicker from(&form);
    DateTimePicker to(&form);
    form.layout()->addWidget(&from);
    form.layout()->addWidget(&to);
    from.show();
    to.show();
    LinkDatePair(&from, &to);
    int changes = 0;
    QObject::connect(&from, &DateTimePicker::changed, &form, [&] { ++changes; });
    QObject::connect(&to, &DateTimePicker::changed, &form, [&] { ++changes; });

    struct Case {
        const char* what;
        bool pickFrom;
        bool typed;
        QDate date;
        QDate from;
        QDate to;
    };
    const QDate d1(2023, 1, 5), d2(2023, 1, 10), d3(2023, 1, 20), d0(2023, 1, 1);
    const std::vector<Case> cases = {
        {"from picked after to", true, false, d3, d3, d3},
        {"from picked before to", true, false, d0, d0, d2},
        {"to picked before from", false, false, d0, d0, d0},
        {"to picked after from", false, false, d3, d1, d3},
        {"from typed after to", true, true, d3, d3, d2},
        {"to typed before from", false, true, d0, d1, d0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        from.setDate(d1);
        to.setDate(d2);
        changes = 0;
        DateTimePicker* picked = c.pickFrom ? &from : &to;
        ASSERT_TRUE(c.typed ? Operator::typeDate(picked, c.date)
                            : Operator::pickDate(picked, c.date));
        EXPECT_EQ(from.date(), c.from);
        EXPECT_EQ(to.date(), c.to);
        EXPECT_EQ(changes, 1); // the moved picker runs no change handler
    }
}

// A radio group keeps an item index; the operator's pick runs its change handler.
TEST_F(ControlsTest, RadioGroupItemIndex)
{
    RadioGroup group(QStringLiteral("选择打印样式"), &form);
    form.layout()->addWidget(&group);
    group.show();
    group.setItems({QStringLiteral("商品进价表"), QStringLiteral("商品销价表")});
    int changes = 0;
    QObject::connect(&group, &RadioGroup::changed, &form, [&] { ++changes; });
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_TRUE(Operator::click(group.button(1)));
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_EQ(changes, 1);
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
}

} // namespace

// Where a scan is told from the operator's typing, by the keys' times as the window system
// gave them (milliseconds) and the Enter's: a scanner's 20 ms keys are a scan, stalls of a
// busy machine within them included; a person's keys, even a quick pair among them, are not.
TEST(ScanPaceTest, AScannersPaceIsAScanAndAHandsIsNot)
{
    const auto paced = [](std::initializer_list<unsigned long> gaps) {
        std::vector<unsigned long> times{1000};
        for (const unsigned long gap : gaps) {
            times.push_back(times.back() + gap);
        }
        return times;
    };
    struct Case {
        const char* what;
        std::vector<unsigned long> times; // the last is the Enter's
        int least;
        bool scan;
    };
    const Case cases[] = {
        {"a scanner's fifteen keys and Enter",
         paced({20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}), 4, true},
        {"the same bunched and stalled by a busy machine",
         paced({0, 0, 45, 20, 250, 0, 20, 20, 300, 0, 0, 20, 60, 20, 20}), 4, true},
        {"an Enter of its own after the scan's keys", paced({20, 20, 20, 20, 20, 400}), 4, true},
        {"a person's keys 150 ms apart", paced({150, 160, 150, 170, 150}), 4, false},
        {"a quick typist's with a rolled pair", paced({110, 40, 120, 100, 130}), 4, false},
        {"three quick keys and Enter, less than a scan", paced({10, 10, 10}), 4, false},
        {"one key and Enter at once, in a box", paced({15}), 1, true},
        {"one key and the operator's Enter, in a box", paced({200}), 1, false},
        {"the keys long before Enter", paced({20, 20, 20, 20, 1500}), 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned long> keys = c.times;
        const unsigned long enter = keys.back();
        keys.pop_back();
        EXPECT_EQ(ScanRun::ScanPace(keys, enter, c.least), c.scan);
    }
}
