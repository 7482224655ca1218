#include "LineFormKit.h"
#include "WindowSettle.h"

#include "purchase/Unitcgmx1.h"
#include "stock/Unitsprk1.h"

#include "core/DocumentKinds.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "forms/OperatorActions.h"

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{

// Fifteen-digit serials, as a box of handsets carries them.
QStringList serials(int first, int count)
{
    QStringList codes;
    for (int i = 0; i < count; ++i) {
        codes << QStringLiteral("8610000000%1").arg(first + i, 5, 10, QLatin1Char('0'));
    }
    return codes;
}

// A list of codes or messages as a failure shows it.
std::string shown(const QStringList& texts)
{
    return texts.join(u' ').toStdString();
}

// The key that tells the test the scanner is through: once the program has seen it, it
// has seen every key before it, in order.
constexpr int DoneKey = Qt::Key_Pause;

// A barcode scanner at the counter, through the window system: each code's keys a few
// milliseconds apart and Enter, `gap` milliseconds before the next code, into whatever
// window has the keyboard; then the done key. It types beside the test, which lets the
// program run meanwhile and waits for what the keys bring about.
class Scanner final : public QObject
{
public:
    Scanner()
    {
        // What xdotool says of a failure is the test's to show.
        m_xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
        qApp->installEventFilter(this);
    }
    ~Scanner() override
    {
        qApp->removeEventFilter(this);
        if (m_xdotool.state() != QProcess::NotRunning) {
            m_xdotool.kill();
            m_xdotool.waitForFinished();
        }
    }

    void scan(const QStringList& codes, int gap)
    {
        // xdotool's type takes the rest of its line as text: one call for each code.
        QString script;
        for (const QString& code : codes) {
            script += QStringLiteral("xdotool type --delay %1 %2 && xdotool key Return && "
                                     "sleep %3 && ")
                          .arg(KeyDelay)
                          .arg(code)
                          .arg(gap / 1000.0);
        }
        run(script);
    }
    // A scanner at a busy counter's pace: the code's keys and Enter 20 ms apart, one burst.
    void scanAtPace(const QString& code)
    {
        // Each key by its name (a digit's is the digit), Return the last, in one call.
        QStringList keys;
        for (const QChar c : code) {
            keys << QString(c);
        }
        run(QStringLiteral("xdotool key --delay %1 %2 Return && ")
                .arg(PacedKeyDelay)
                .arg(keys.join(u' ')));
    }
    // The operator's own keys, a hand's 250 ms apart: keys named as xdotool names them
    // ("BackSpace"), the text typed, then the keys after it (Enter unless told).
    void typeByHand(const QStringList& before, const QString& text,
                    const QStringList& after = {QStringLiteral("Return")})
    {
        const auto keys = [](const QStringList& names) {
            return names.isEmpty() ? QString()
                                   : QStringLiteral("xdotool key --delay %1 %2 && sleep %3 && ")
                                         .arg(HandKeyDelay)
                                         .arg(names.join(u' '))
                                         .arg(HandKeyDelay / 1000.0);
        };
        run(keys(before) +
            QStringLiteral("xdotool type --delay %1 '%2' && sleep %3 && ")
                .arg(HandKeyDelay)
                .arg(text)
                .arg(HandKeyDelay / 1000.0) +
            keys(after));
    }
    // The operator's click at a point of the screen.
    void click(QPoint at)
    {
        run(QStringLiteral("xdotool mousemove --sync %1 %2 click 1 && ").arg(at.x()).arg(at.y()));
    }
    // The operator's own key, through the window system, once the program has seen it.
    bool press(const char* key)
    {
        run(QStringLiteral("xdotool key %1 && ").arg(QLatin1String(key)));
        return through();
    }
    // Lets the program run until it has seen every key typed; a box that still stands
    // then is closed as the operator's Esc would, and counted.
    bool through()
    {
        const bool seen =
            WaitUntil([this] { return m_done && m_xdotool.state() == QProcess::NotRunning; });
        m_closesBoxes = true;
        return seen && m_xdotool.exitStatus() == QProcess::NormalExit && m_xdotool.exitCode() == 0;
    }
    int boxesLeftStanding() const { return m_leftStanding; }
    // The next scan is to meet a box the test answers: it leaves it standing.
    void leaveBoxesStanding() { m_closesBoxes = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == DoneKey && !m_done) {
            m_done = true;
            // A box the scan left standing would hold the test for ever.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && m_closesBoxes) {
                ++m_leftStanding;
                QTimer::singleShot(0, box, &QDialog::reject);
            }
        }
        return false;
    }

private:
    // Runs the script, then the done key, beside the test.
    void run(const QString& script)
    {
        m_done = false;
        m_xdotool.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"), script + QStringLiteral("xdotool key Pause")});
    }

    static constexpr int KeyDelay = 4;       // a scanner's milliseconds between keys
    static constexpr int PacedKeyDelay = 20; // the same on a loaded machine
    static constexpr int HandKeyDelay = 250; // a person's typing
    QProcess m_xdotool;
    bool m_done = false;
    int m_leftStanding = 0;
    bool m_closesBoxes = true;
};

// Runs `whileUp` once inside the first message box that stands (its own modal loop runs
// beneath the test), with the box active.
class FirstBox final : public QObject
{
public:
    explicit FirstBox(std::function<void(QMessageBox&)> whileUp) : m_whileUp(std::move(whileUp))
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_seen || QApplication::activeWindow() != box) {
                return;
            }
            m_seen = true;
            m_poll.stop();
            m_text = box->text();
            m_whileUp(*box);
        });
        m_poll.start();
    }
    bool seen() const { return m_seen; }
    const QString& text() const { return m_text; }

private:
    std::function<void(QMessageBox&)> m_whileUp;
    QTimer m_poll;
    bool m_seen = false;
    QString m_text;
};

// Counts the keys that come to a window.
class KeysTo final : public QObject
{
public:
    explicit KeysTo(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~KeysTo() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window) {
            ++m_count;
        }
        return false;
    }

private:
    QWidget* m_window;
    int m_count = 0;
};

class CounterScan : public LineFormTest
{
protected:
    void SetUp() override
    {
        LineFormTest::SetUp();
        // Messages and notices as the operator meets them; forms shown modally still
        // follow the test's scripts.
        dialogs().showOnScreen(true);
        partnersOfEveryLineForm();
        insert(QStringLiteral("yssz"), {{QStringLiteral("mc"), QStringLiteral("黑色")}});
        insert(QStringLiteral("yssz"), {{QStringLiteral("mc"), QStringLiteral("白色")}});
        insert(QStringLiteral("pzsz"), {{QStringLiteral("mc"), QStringLiteral("标配")}});
        // The receipt's line form opens on this handset model.
        product(QStringLiteral("手机"), QStringLiteral("诺基亚"), QStringLiteral("N95"), yuan(900));
        for (const QString& code : inStock) {
            receive(handset(code, QStringLiteral("CGRK20240501-1")),
                    header(QStringLiteral("甲"), QStringLiteral("一号库")));
        }
        reopenAll();
    }

    LineFormCase lineForm(const char* name)
    {
        for (LineFormCase& c : everyLineForm()) {
            if (QLatin1String(c.name) == QLatin1String(name)) {
                return c;
            }
        }
        ADD_FAILURE() << "no line form " << name;
        return {};
    }
    // The window system shows the form and hands it the keyboard.
    static void settle(Form& form)
    {
        ASSERT_TRUE(SettleOnScreen(form));
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &form; }));
    }
    // The codes of the lines a table holds under a number, in the order they came.
    QStringList codesIn(const QString& table, const QString& number)
    {
        return scalar(QStringLiteral("SELECT group_concat(ch, ' ') FROM (SELECT ch FROM %1 "
                                     "WHERE dh = ? ORDER BY id)")
                          .arg(table),
                      {number})
            .toString()
            .split(u' ', Qt::SkipEmptyParts);
    }
    QStringList linesOf(const LineFormCase& c)
    {
        return codesIn(Kind(c.kind).lineTable.toString(), numberOf(c.kind));
    }
    // Every message the scan brought: the line form's notices only.
    void onlyNotices(const QString& notice, int count)
    {
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            expected << notice;
        }
        EXPECT_EQ(shown(dialogs().messageTexts()), shown(expected));
        EXPECT_EQ(shown(dialogs().noticeTexts()), shown(expected));
        EXPECT_EQ(scanner.boxesLeftStanding(), 0);
    }
    // A box of handsets scanned into the case's line form, `gap` milliseconds apart.
    void scanInto(const LineFormCase& c, const QStringList& codes, int gap,
                  const std::function<void()>& ready = {})
    {
        inLineForm(
            c, 1,
            [&](int) {
                if (ready) {
                    ready();
                }
                ASSERT_TRUE(Operator::focus(c.code));
                dialogs().clearMessages();
                scanner.scan(codes, gap);
                ASSERT_TRUE(scanner.through());
                // The last line's notice stands, in the form, the code field keeping the keyboard.
                EXPECT_NE(NoticeShownIn(c.form), nullptr);
                EXPECT_EQ(QApplication::focusWidget(), c.code);
            },
            [&] { EXPECT_EQ(shown(linesOf(c)), shown(codes)); }, settle);
    }

    // The operator's click in the edit, through the window system: `x` pixels from its left
    // edge, or from its right one when negative (right of its text). It lands where the
    // notice does not stand, and puts the cursor there without a selection.
    void clickIn(QLineEdit* edit, int x)
    {
        const QPoint inside(x >= 0 ? x : edit->width() + x, edit->height() / 2);
        if (const QWidget* notice = NoticeShownIn(edit->window())) {
            const QRect covered(notice->mapToGlobal(QPoint(0, 0)), notice->size());
            ASSERT_FALSE(covered.contains(edit->mapToGlobal(inside)));
        }
        scanner.click(edit->mapToGlobal(inside));
        ASSERT_TRUE(scanner.through());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_FALSE(edit->hasSelectedText());
        EXPECT_EQ(edit->cursorPosition(), x >= 0 ? 0 : int(edit->text().size()));
    }

    // The operator's choice in a lookup with the mouse: a click on it, then on the item in
    // the list it drops down.
    void chooseWithMouse(QComboBox* lookup, const QString& text)
    {
        scanner.click(lookup->mapToGlobal(lookup->rect().center()));
        ASSERT_TRUE(scanner.through());
        QAbstractItemView* list = lookup->view();
        // The drop-down is a popup, never framed: shown is settled.
        ASSERT_TRUE(WaitUntil([&] {
            const QWindow* popup = list->window()->windowHandle();
            return list->isVisible() && popup && popup->isExposed();
        }));
        const int row = lookup->findText(text);
        ASSERT_GE(row, 0);
        const QRect item = list->visualRect(lookup->model()->index(row, lookup->modelColumn()));
        scanner.click(list->viewport()->mapToGlobal(item.center()));
        ASSERT_TRUE(scanner.through());
        ASSERT_TRUE(WaitUntil([&] { return !list->isVisible() && lookup->hasFocus(); }));
        EXPECT_EQ(lookup->currentText(), text);
    }

    // Each lookup's choice with the mouse, then Enter: the focus moves on to another control
    // of the same form.
    void chooseEachThenEnter(const QWidget& form,
                             std::initializer_list<std::pair<DBLookupComboBox*, QString>> choices)
    {
        for (const auto& [lookup, choice] : choices) {
            SCOPED_TRACE(lookup->objectName().toStdString());
            ASSERT_TRUE(Operator::choose(lookup, choice));
            ASSERT_TRUE(scanner.press("Return"));
            const QWidget* now = QApplication::focusWidget();
            EXPECT_TRUE(now && now != lookup && now->window() == &form);
        }
    }

    const QStringList inStock = serials(100, 5);
    Scanner scanner;
};

} // namespace

// A box of one model booked at the counter: with 复制本条信息 ticked, eight serials scanned
// 700 ms apart into the receipt's line form, each notice "本次明细增加成功！" standing while
// the next code comes, make eight lines, each with its own code, in order.
TEST_F(CounterScan, AReceiptTakesEveryScanWhileItsNoticesStand)
{
    const QStringList codes = serials(12, 8);
    scanInto(lineForm("receipt"), codes, 700, [] {
        ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox1, QStringLiteral("黑色")));
        ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox3, QStringLiteral("标配")));
        ASSERT_TRUE(Operator::tick(Fcgmx1->CheckBox1));
    });
    onlyNotices(QStringLiteral("本次明细增加成功！"), 8);
}

// Five handsets scanned into a sale's line form, one after another: five lines, in order,
// none lost in the notice "明细单个录入成功！" of the line before.
TEST_F(CounterScan, ASaleTakesEveryScanWhileItsNoticesStand)
{
    scanInto(lineForm("sale"), inStock, 250);
    onlyNotices(QStringLiteral("明细单个录入成功！"), 5);
}

// The same for a transfer: a handset's scanned code and Enter enter its line.
TEST_F(CounterScan, ATransferTakesEveryScanWhileItsNoticesStand)
{
    scanInto(lineForm("transfer"), inStock, 250);
    onlyNotices(QStringLiteral("明细单个录入成功！"), 5);
}

// Handsets found in the shop, entered straight into stock with 复制本条信息 ticked: each
// scanned serial becomes a stock row of its own while "存货直接入库成功！" stands.
TEST_F(CounterScan, ADirectStockInTakesEveryScanWhileItsNoticesStand)
{
    const QStringList codes = serials(40, 6);
    dialogs().queueModal([&](Form& form) {
        settle(form);
        TFsprk1& f = *Fsprk1;
        EXPECT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
        EXPECT_TRUE(Operator::choose(f.DBLookupComboBox6, QStringLiteral("标配")));
        EXPECT_TRUE(Operator::choose(f.DBLookupComboBox5, QStringLiteral("甲")));
        EXPECT_TRUE(Operator::choose(f.DBLookupComboBox3, QStringLiteral("二号库")));
        EXPECT_TRUE(Operator::choose(f.DBLookupComboBox4, QStringLiteral("张三")));
        EXPECT_TRUE(Operator::tick(f.CheckBox1));
        EXPECT_TRUE(Operator::focus(f.Edit1));
        dialogs().clearMessages();
        scanner.scan(codes, 150);
        EXPECT_TRUE(scanner.through());
        EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
        return int(mrNone);
    });
    Fsprk1->OpenForNew({});
    EXPECT_EQ(shown(codesIn(QStringLiteral("kcfx"), QStringLiteral("直接入库"))), shown(codes));
    onlyNotices(QStringLiteral("存货直接入库成功！"), int(codes.size()));
}

// The first scan into a receipt line form whose colour is wanted but unchosen is refused
// ("颜色不可为空，请补充！"). A second scan while the box stands does not answer it; the
// operator's Enter does, and the focus is on the colour, the first code still in its field
// and the price and discount as they were. The colour chosen, Enter enters the first code;
// the scans after it are lines of their own, and nothing came into the money fields.
TEST_F(CounterScan, ARefusedScanWaitsForTheFieldItNames)
{
    const LineFormCase c = lineForm("receipt");
    const QStringList codes = serials(60, 4);
    bool stoodTheScan = false;
    inLineForm(
        c, 1,
        [&](int) {
            TFcgmx1& f = *Fcgmx1;
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox3, QStringLiteral("标配")));
            ASSERT_TRUE(Operator::tick(f.CheckBox1));
            ASSERT_TRUE(Operator::focus(f.Edit1));
            const QString price = f.Edit4->text();
            const QString discount = f.Edit6->text();
            FirstBox refusal([&](QMessageBox& box) {
                const KeysTo keys(&box);
                Scanner second;
                second.leaveBoxesStanding();
                second.scan({codes[1]}, 0);
                // The code's keys and Enter reach the box, and the done key after them.
                EXPECT_TRUE(second.through());
                EXPECT_GE(keys.count(), int(codes[1].size()) + 1);
                stoodTheScan = box.isVisible();
                if (stoodTheScan) {
                    QProcess::execute(QStringLiteral("xdotool"),
                                      {QStringLiteral("key"), QStringLiteral("Return")});
                }
            });
            scanner.leaveBoxesStanding();
            scanner.scan({codes[0]}, 0);
            ASSERT_TRUE(scanner.through());
            ASSERT_TRUE(WaitUntil([&] {
                return refusal.seen() && !QApplication::activeModalWidget() &&
                       QApplication::activeWindow() == &f;
            }));
            EXPECT_EQ(refusal.text(), QStringLiteral("颜色不可为空，请补充！"));
            EXPECT_TRUE(stoodTheScan);
            EXPECT_EQ(QApplication::focusWidget(), f.DBLookupComboBox1);
            EXPECT_EQ(f.Edit1->text().toStdString(), codes[0].toStdString());
            EXPECT_EQ(shown(linesOf(c)), std::string());

            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
            ASSERT_TRUE(scanner.press("Return"));
            EXPECT_EQ(shown(linesOf(c)), codes[0].toStdString());
            EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
            scanner.scan(codes.mid(2), 250);
            ASSERT_TRUE(scanner.through());
            EXPECT_EQ(f.Edit4->text(), price);
            EXPECT_EQ(f.Edit6->text(), discount);
        },
        [&] {
            EXPECT_EQ(shown(linesOf(c)), shown({codes[0], codes[2], codes[3]}));
        },
        settle);
    EXPECT_EQ(scanner.boxesLeftStanding(), 0);
}

// A day at the counter with 复制本条信息 ticked: after each line its code stays in the field.
// Another colour chosen and a click in the field to the right of the kept code, the next scan
// replaces the kept code (it is not joined to it); so does a scan after a click at its start.
// A correction typed by hand (the last four digits rubbed out and typed again) edits the
// code: the line takes the corrected code, not the four digits alone.
TEST_F(CounterScan, AScanReplacesTheKeptCodeWhereverTheCursorStandsAndAHandStillEdits)
{
    const LineFormCase c = lineForm("receipt");
    const QStringList codes = serials(70, 3);
    const QString corrected = codes[2].left(codes[2].size() - 4) + QStringLiteral("9876");
    inLineForm(
        c, 1,
        [&](int) {
            TFcgmx1& f = *Fcgmx1;
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox3, QStringLiteral("标配")));
            ASSERT_TRUE(Operator::tick(f.CheckBox1));
            ASSERT_TRUE(Operator::focus(f.Edit1));
            dialogs().clearMessages();
            scanner.scanAtPace(codes[0]);
            ASSERT_TRUE(scanner.through());
            ASSERT_EQ(shown(linesOf(c)), codes[0].toStdString());

            chooseWithMouse(f.DBLookupComboBox1, QStringLiteral("白色"));
            clickIn(f.Edit1, -4);
            scanner.scanAtPace(codes[1]);
            ASSERT_TRUE(scanner.through());
            EXPECT_EQ(shown(linesOf(c)), shown({codes[0], codes[1]}));

            clickIn(f.Edit1, 4);
            scanner.scanAtPace(codes[2]);
            ASSERT_TRUE(scanner.through());
            EXPECT_EQ(shown(linesOf(c)), shown({codes[0], codes[1], codes[2]}));

            clickIn(f.Edit1, -4);
            const QString backspace = QStringLiteral("BackSpace");
            scanner.typeByHand({backspace, backspace, backspace, backspace}, corrected.right(4));
            ASSERT_TRUE(scanner.through());
            EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
        },
        [&] {
            EXPECT_EQ(shown(linesOf(c)), shown({codes[0], codes[1], codes[2], corrected}));
        },
        settle);
    onlyNotices(QStringLiteral("本次明细增加成功！"), 4);
}

// The same in a sale's line form, whose code field a line empties: a code refused as one the
// sale holds already stays in the field; after a click at its end, the next scan is a line of
// its own.
TEST_F(CounterScan, ASaleTakesTheScanAfterAClickInARefusedCode)
{
    const LineFormCase c = lineForm("sale");
    inLineForm(
        c, 1,
        [&](int) {
            ASSERT_TRUE(Operator::focus(c.code));
            scanner.scanAtPace(inStock[0]);
            ASSERT_TRUE(scanner.through());
            ASSERT_EQ(shown(linesOf(c)), inStock[0].toStdString());
            FirstBox twice([](QMessageBox&) {
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("key"), QStringLiteral("Return")});
            });
            scanner.leaveBoxesStanding();
            scanner.scanAtPace(inStock[0]);
            ASSERT_TRUE(scanner.through());
            ASSERT_TRUE(WaitUntil([&] {
                return twice.seen() && !QApplication::activeModalWidget() &&
                       QApplication::activeWindow() == c.form;
            }));
            EXPECT_EQ(twice.text(),
                      QStringLiteral("本单明细已存在该串号/条码/编码，请重新选择或输入！"));
            EXPECT_EQ(c.code->text(), inStock[0]);
            clickIn(c.code, -4);
            scanner.scanAtPace(inStock[1]);
            ASSERT_TRUE(scanner.through());
        },
        [&] { EXPECT_EQ(shown(linesOf(c)), shown(inStock.mid(0, 2))); }, settle);
    EXPECT_EQ(scanner.boxesLeftStanding(), 0);
}

// Enter in the receipt's colour and configuration lookups moves on to the next control: an
// operator who chooses a colour and presses Enter to go on gets no line entered.
TEST_F(CounterScan, EnterInTheColourOrConfigurationMovesOn)
{
    const LineFormCase c = lineForm("receipt");
    inLineForm(
        c, 1,
        [&](int) {
            TFcgmx1& f = *Fcgmx1;
            ASSERT_TRUE(Operator::type(f.Edit1, serials(80, 1)[0]));
            dialogs().clearMessages();
            chooseEachThenEnter(f, {{f.DBLookupComboBox1, QStringLiteral("黑色")},
                                    {f.DBLookupComboBox3, QStringLiteral("标配")}});
            EXPECT_EQ(shown(dialogs().messageTexts()), std::string());
            EXPECT_EQ(shown(linesOf(c)), std::string());
            EXPECT_EQ(scanner.boxesLeftStanding(), 0);
        },
        [&] { EXPECT_EQ(shown(linesOf(c)), std::string()); }, settle);
}

// The same in the direct stock-in's five lookups (colour, configuration, supplier, warehouse
// and handler): Enter moves on and enters nothing.
TEST_F(CounterScan, EnterInTheDirectStockInsLookupsMovesOn)
{
    dialogs().queueModal([&](Form& form) {
        settle(form);
        TFsprk1& f = *Fsprk1;
        EXPECT_TRUE(Operator::type(f.Edit1, serials(85, 1)[0]));
        dialogs().clearMessages();
        chooseEachThenEnter(f, {{f.DBLookupComboBox1, QStringLiteral("黑色")},
                                {f.DBLookupComboBox6, QStringLiteral("标配")},
                                {f.DBLookupComboBox5, QStringLiteral("甲")},
                                {f.DBLookupComboBox3, QStringLiteral("二号库")},
                                {f.DBLookupComboBox4, QStringLiteral("张三")}});
        EXPECT_EQ(shown(dialogs().messageTexts()), std::string());
        return int(mrNone);
    });
    Fsprk1->OpenForNew({});
    EXPECT_EQ(shown(codesIn(QStringLiteral("kcfx"), QStringLiteral("直接入库"))), std::string());
    EXPECT_EQ(scanner.boxesLeftStanding(), 0);
}

// The notice "本次明细增加成功！" stands after a scanned line. Enter, Space or Esc pressed
// while it stands closes it and does nothing more: no second entry of the kept code, nothing
// typed into it, the form not closed. The next scan lands as ever.
TEST_F(CounterScan, AKeyThatAnswersTheNoticeActsOnTheNoticeAlone)
{
    const LineFormCase c = lineForm("receipt");
    const QStringList codes = serials(90, 4);
    inLineForm(
        c, 1,
        [&](int) {
            TFcgmx1& f = *Fcgmx1;
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox1, QStringLiteral("黑色")));
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox3, QStringLiteral("标配")));
            ASSERT_TRUE(Operator::tick(f.CheckBox1));
            ASSERT_TRUE(Operator::focus(f.Edit1));
            const char* keys[] = {"Return", "space", "Escape"};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(keys[i]);
                dialogs().clearMessages();
                scanner.scanAtPace(codes[i]);
                ASSERT_TRUE(scanner.through());
                ASSERT_NE(NoticeShownIn(&f), nullptr);
                ASSERT_TRUE(scanner.press(keys[i]));
                EXPECT_EQ(NoticeShownIn(&f), nullptr);
                ASSERT_TRUE(f.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
                EXPECT_EQ(f.Edit1->text(), codes[i]);
                onlyNotices(QStringLiteral("本次明细增加成功！"), 1);
            }
            scanner.scanAtPace(codes[3]);
            ASSERT_TRUE(scanner.through());
        },
        [&] { EXPECT_EQ(shown(linesOf(c)), shown(codes)); }, settle);
}

// A refusal box stands while a scan is typed into it: the scan's Enter does not answer it.
// Every other key does what it does in a box: after a stray key, Space answers it; a key
// typed by hand and the operator's Enter answer it too. Right after each refusal the focus
// is on the colour: chosen, Enter enters the refused code.
TEST_F(CounterScan, AMessageBoxIgnoresOnlyTheKeysThatEndAScan)
{
    const LineFormCase c = lineForm("receipt");
    const QStringList codes = serials(110, 2);
    inLineForm(
        c, 1,
        [&](int) {
            TFcgmx1& f = *Fcgmx1;
            ASSERT_TRUE(Operator::choose(f.DBLookupComboBox3, QStringLiteral("标配")));
            ASSERT_TRUE(Operator::focus(f.Edit1));
            // Each box: what the keys typed into it leave of it.
            bool stoodTheScan = false;
            bool answeredBySpace = false;
            bool answeredByEnter = false;
            const auto closed = [](QMessageBox& box) {
                const bool gone = !box.isVisible();
                if (!gone) {
                    box.reject();
                }
                return gone;
            };
            FirstBox first([&](QMessageBox& box) {
                Scanner second;
                second.leaveBoxesStanding();
                second.scanAtPace(codes[1]);
                EXPECT_TRUE(second.through());
                stoodTheScan = box.isVisible();
                second.leaveBoxesStanding();
                second.typeByHand({}, QStringLiteral("x"), {QStringLiteral("space")});
                EXPECT_TRUE(second.through());
                answeredBySpace = closed(box);
            });
            scanner.leaveBoxesStanding();
            scanner.scanAtPace(codes[0]);
            ASSERT_TRUE(scanner.through());
            ASSERT_TRUE(WaitUntil([&] {
                return first.seen() && !QApplication::activeModalWidget() &&
                       QApplication::activeWindow() == &f;
            }));
            EXPECT_EQ(first.text(), QStringLiteral("颜色不可为空，请补充！"));
            EXPECT_TRUE(stoodTheScan);
            EXPECT_TRUE(answeredBySpace);
            EXPECT_EQ(QApplication::focusWidget(), f.DBLookupComboBox1);

            // Enter with the colour still unchosen is refused again.
            FirstBox again([&](QMessageBox& box) {
                Scanner second;
                second.leaveBoxesStanding();
                second.typeByHand({}, QStringLiteral("7"));
                EXPECT_TRUE(second.through());
                answeredByEnter = closed(box);
            });
            scanner.leaveBoxesStanding();
            ASSERT_TRUE(scanner.press("Return"));
            ASSERT_TRUE(WaitUntil([&] {
                return again.seen() && !QApplication::activeModalWidget() &&
                       QApplication::activeWindow() == &f;
            }));
            EXPECT_EQ(again.text(), QStringLiteral("颜色不可为空，请补充！"));
            EXPECT_TRUE(answeredByEnter);
            EXPECT_EQ(QApplication::focusWidget(), f.DBLookupComboBox1);
            EXPECT_EQ(f.Edit1->text(), codes[0]);
            EXPECT_EQ(shown(linesOf(c)), std::string());

            // The colour chosen from its list with the mouse, Enter enters the refused code.
            chooseWithMouse(f.DBLookupComboBox1, QStringLiteral("黑色"));
            ASSERT_TRUE(scanner.press("Return"));
            EXPECT_EQ(shown(linesOf(c)), codes[0].toStdString());
        },
        [&] { EXPECT_EQ(shown(linesOf(c)), codes[0].toStdString()); }, settle);
    EXPECT_EQ(scanner.boxesLeftStanding(), 0);
}
