/*
 * The about box shows a picture drawn in code, the product name with version lines, a notice and a
 * single confirm button inside a frame. Key preview sends Enter, Return and Esc to FormKeyDown,
 * which clicks that button. The button sets the modal result to OK.
 */
#include "core/Unitgy.h"

#include "core/Unitqoru.h"

#include "forms/Controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFgy* Fgy = nullptr;

namespace
{

QPixmap aboutPicture()
{
    // The picture is drawn into a transparent 96 by 96 pixmap rather than loaded from a file. It
    // is a dark rounded body with a light outline and a lighter rectangle inside it.
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 80, 150));
    p.setPen(QPen(QColor(120, 180, 255), 4));
    p.drawRoundedRect(QRectF(26, 6, 44, 84), 10, 10);
    p.setBrush(QColor(170, 215, 255));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(33, 16, 30, 44));
    return picture;
}

} // namespace

TFgy::TFgy(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fgy"));
    setWindowTitle(QStringLiteral("关于本系统"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(439, 316);
    // Key preview passes key presses to FormKeyDown before the focused control gets them, which
    // the handler below depends on.
    setKeyPreview(true);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* picture = new QLabel(frame);
    picture->setPixmap(aboutPicture());
    auto* lines = new QLabel(ProductName() + QStringLiteral("\n版本 1.0\n门店进销存管理"), frame);
    auto* separator = new QFrame(frame);
    separator->setFrameShape(QFrame::HLine);
    auto* notice = new QLabel(QStringLiteral("本软件用于手机门店的采购、销售、库存与帐务管理。\n"
                                             "请定期备份数据库，以免数据丢失。"),
                              frame);
    notice->setWordWrap(true);

    SpeedButton1 = new SpeedButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(lines, 1);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(top);
    inner->addWidget(separator);
    inner->addWidget(notice);
    inner->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFgy::SpeedButton1Click);
}

bool TFgy::FormKeyDown(QKeyEvent* event)
{
    // Enter and Esc press "确定" before any control sees them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        SpeedButton1->click();
        // Returning true marks the key as handled so it goes no further. Every other key is passed
        // on to the base form.
        return true;
    }
    return Form::FormKeyDown(event);
}

void TFgy::SpeedButton1Click()
{
    // mrOk is the only result this box ever sets.
    setModalResult(mrOk);
}
