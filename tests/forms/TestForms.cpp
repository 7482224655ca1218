/*
 * Test forms that record what the form machinery calls on them. TFcount counts each FormShow and
 * FormClose and, when given a log list, appends "show" or "close" with its object name, so tests
 * can check hook order across nested forms. TFline adds edits and buttons in a vertical layout,
 * and TFkeys takes Return and Escape in its key preview.
 */
#include "TestForms.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QVBoxLayout>

TFcount::TFcount(QWidget* parent) : Form(parent) {}

void TFcount::FormShow()
{
    ++shows;
    if (log) {
        *log << QStringLiteral("show ") + objectName();
    }
}

void TFcount::FormClose()
{
    ++closes;
    if (log) {
        *log << QStringLiteral("close ") + objectName();
    }
}

TFline::TFline(QWidget* parent) : TFcount(parent)
{
    Edit1 = new Edit(this);
    Edit3 = new Edit(this);
    Edit4 = new Edit(this);
    BitBtn1 = new BitBtn(QStringLiteral("提交"), this);
    BitBtn2 = new BitBtn(QStringLiteral("取消"), this);
    SpeedButton1 = new SpeedButton(QStringLiteral("..."), this);
    CheckBox1 = new CheckBox(QStringLiteral("复制本条信息"), this);
    ComboBox1 = new ComboBox(this);
    ComboBox1->addItems({QStringLiteral("手机"), QStringLiteral("配件")});

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit3, Edit4, CheckBox1, ComboBox1,
                                                      SpeedButton1, BitBtn1, BitBtn2}) {
        layout->addWidget(w);
    }
    Edit3->setNumeric(QStringLiteral("0"));
    // The cancel button's click calls close(), so FormCloseQuery can refuse this way of closing
    // like any other.
    setCancelButton(BitBtn2);

    connect(BitBtn1, &QAbstractButton::clicked, this, [this] {
        ++adds;
        events << QStringLiteral("add");
    });
    connect(BitBtn2, &QAbstractButton::clicked, this, [this] { close(); });
    connect(SpeedButton1, &QAbstractButton::clicked, this,
            [this] { events << QStringLiteral("speed"); });
}

bool TFkeys::FormKeyDown(QKeyEvent* event)
{
    // Returning true uses the key up, so the focused control never sees Return or Escape; other
    // keys return false and go on as usual.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Escape) {
        keys << (event->key() == Qt::Key_Return ? QStringLiteral("enter") : QStringLiteral("esc"));
        return true;
    }
    return false;
}
