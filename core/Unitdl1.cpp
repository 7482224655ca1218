/*
 * A frameless, fixed-size login dialog: a painted picture supplies the title, the field captions
 * and the button faces, and transparent buttons sit exactly over those faces. The user combo lists
 * names from the data module's user data source. Enter and Escape go to the same two handlers as
 * the buttons. The OK handler finds the chosen user's row, checks the typed password, rehashes an
 * old plain password in place and leaves with OK. After more than three presses it ends the
 * program instead. m_leaving, set only by leave(), is what lets the dialog close.
 */
#include "core/Unitdl1.h"

#include "core/Passwords.h"
#include "core/ProgramEnd.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

TFdl1* Fdl1 = nullptr;

namespace
{

// Both the painted picture and the widgets use these coordinates, so the drawn captions and faces
// line up with the real fields and buttons.
constexpr int FieldLeft = 250;
constexpr int UserTop = 170;
constexpr int PasswordTop = 215;
constexpr int ButtonTop = 270;

// The login picture, with the labels of the two fields and the two buttons.
QPixmap loginPicture()
{
    QPixmap picture(601, 401);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 401);
    sky.setColorAt(0, QColor(24, 70, 140));
    sky.setColorAt(1, QColor(10, 30, 70));
    p.fillRect(picture.rect(), sky);
    QFont title = p.font();
    title.setPixelSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 60, 601, 50), Qt::AlignCenter, QStringLiteral("手机进销存 · 登录系统"));
    QFont label = p.font();
    label.setPixelSize(16);
    label.setBold(false);
    p.setFont(label);
    // Each caption is right-aligned in a 90-pixel box from 150 to 240, ten pixels left of the
    // field at 250.
    p.drawText(QRect(FieldLeft - 100, UserTop, 90, 26), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("用户名称"));
    p.drawText(QRect(FieldLeft - 100, PasswordTop, 90, 26), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("用户密码"));
    // These translucent faces are only paint; the clickable buttons are the transparent
    // SpeedButtons placed over them.
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(255, 255, 255, 120)));
    p.drawRoundedRect(QRect(FieldLeft, ButtonTop, 80, 30), 6, 6);
    p.drawRoundedRect(QRect(FieldLeft + 120, ButtonTop, 80, 30), 6, 6);
    p.setPen(Qt::white);
    p.drawText(QRect(FieldLeft, ButtonTop, 80, 30), Qt::AlignCenter, QStringLiteral("确定"));
    p.drawText(QRect(FieldLeft + 120, ButtonTop, 80, 30), Qt::AlignCenter, QStringLiteral("取消"));
    return picture;
}

} // namespace

TFdl1::TFdl1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fdl1"));
    setWindowTitle(QStringLiteral("登录系统"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The size matches the 601×401 picture, so the scaled label shows it unstretched.
    setFixedSize(601, 401);
    // Key preview lets FormKeyDown catch Enter and Escape before the focused field does.
    setKeyPreview(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 601, 401);
    Image1->setPixmap(loginPicture());
    Image1->setScaledContents(true);

    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(FieldLeft, UserTop, 200, 26);
    // Without the data module, the combo is created with no list and shows no names.
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DStjyh1, QStringLiteral("yhm"),
                                         QStringLiteral("yhm"));
    }

    Edit1 = new Edit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(FieldLeft, PasswordTop, 200, 26);
    Edit1->setEchoMode(QLineEdit::Password);

    SpeedButton1 = new SpeedButton(QString(), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(FieldLeft, ButtonTop, 80, 30);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setToolTip(QStringLiteral("确定"));
    SpeedButton2 = new SpeedButton(QString(), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(FieldLeft + 120, ButtonTop, 80, 30);
    SpeedButton2->setCursor(Qt::PointingHandCursor);
    SpeedButton2->setToolTip(QStringLiteral("取消"));
    // The buttons carry no text and no background, so the painted faces show through; their
    // tooltips repeat the captions.
    for (SpeedButton* button : {SpeedButton1, SpeedButton2}) {
        button->setAutoRaise(true);
        button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    }

    setTabOrder(DBLookupComboBox1, Edit1);
    setPlacement(Placement::CentredOnScreen);

    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFdl1::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TFdl1::SpeedButton2Click);
}

void TFdl1::FormShow()
{
    // The flag is reset so that a second showing again refuses every close except through the
    // buttons, and no earlier password stays in the field.
    m_leaving = false;
    Edit1->clear();
    DBLookupComboBox1->setFocus();
}

// Closing is allowed only after leave() or once the program is ending.
bool TFdl1::FormCloseQuery()
{
    // No way out but the two buttons: Alt+F4 and the like leave the form open.
    return m_leaving || ProgramEnding();
}

bool TFdl1::FormKeyDown(QKeyEvent* event)
{
    // Returning true swallows Alt+F4 as handled.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        return true;
    }
    // Other Ctrl or Alt combinations pass through, so Ctrl+Enter does not log in.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SpeedButton1Click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        SpeedButton2Click();
        return true;
    }
    return false;
}

void TFdl1::leave(int result)
{
    // This must come before setting the modal result, since FormCloseQuery refuses every close
    // while the flag is false.
    m_leaving = true;
    setModalResult(result);
}

void TFdl1::SpeedButton1Click()
{
    // Counted before the empty-name check, so empty presses count too: one empty press followed by
    // three wrong passwords makes 4 and ends the program.
    ++LoginAttemptCount;
    if (DBLookupComboBox1->text().isEmpty()) {
        MessageBox(QStringLiteral("请选择用户名称!"), QStringLiteral("登录提示"),
                   MsgIcon::Information);
        DBLookupComboBox1->setFocus();
        return;
    }
    Dataset& users = *DM1->ATtjyh1;
    // The first row of the chosen name is the one tested and left current.
    users.locate(QStringLiteral("yhm"), DBLookupComboBox1->keyValue());
    const QString typed = Edit1->text();
    const QString stored = users.field(QStringLiteral("mm")).asString();
    if (PasswordCheck(typed, stored, PlainPasswordRule::Trimmed)) {
        if (!PasswordIsHashed(stored)) {
            // An older plain value is replaced by its hash now.
            try {
                // If the rehash fails, the edit is cancelled and the login still succeeds, keeping
                // the plain value.
                users.edit();
                users.field(QStringLiteral("mm")).setAsString(PasswordHash(typed));
                users.post();
            } catch (const std::exception&) {
                users.cancel();
            }
        }
        leave(mrOk);
        return;
    }
    // Reached only after a wrong password; on presses 1 to 3 the user may try again.
    if (LoginAttemptCount > 3) {
        MessageBox(QStringLiteral("口令错误达三次，您是非法用户，无权登录本系统！"),
                   QStringLiteral("登录错误"), MsgIcon::Error);
        // Leaves through the cancel path, which ends the program.
        SpeedButton2Click();
        return;
    }
    MessageBox(QStringLiteral("登录口令有误，请输入正确的口令!"), QStringLiteral("口令验证"),
               MsgIcon::Warning);
    Edit1->setFocus();
}

void TFdl1::SpeedButton2Click()
{
    // The program end is requested first, and the dialog then leaves with Cancel.
    EndProgram();
    leave(mrCancel);
}
