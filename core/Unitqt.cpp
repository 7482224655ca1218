/*
 * Builds the start-up splash window: a painted picture, a line of waiting text over the picture's
 * bottom edge and a thin progress bar below it, centred on the primary screen. The constructor
 * records the window in a file-level pointer that shown() returns and the destructor clears, so
 * other code can reach the splash while start-up runs. setProgress and setConversionProgress both
 * set the bar, repaint and then process pending non-input events, so each change is seen without a
 * running message loop. endConversion puts back the starting text and the last position that
 * setProgress stored.
 */
#include "core/Unitqt.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

namespace
{

// The shop's own artwork: a handset outline on a deep blue field.
QPixmap splashPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(1, QColor(6, 20, 48));
    p.fillRect(picture.rect(), sky);
    p.setPen(QPen(QColor(120, 180, 255), 6));
    p.setBrush(QColor(30, 80, 150));
    p.drawRoundedRect(QRectF(width * 0.36, height * 0.14, width * 0.28, height * 0.5), 18, 18);
    p.setBrush(QColor(170, 215, 255));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(width * 0.40, height * 0.20, width * 0.20, height * 0.28));
    QFont title = p.font();
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, height * 0.68, width, 40), Qt::AlignCenter, QStringLiteral("手机进销存"));
    return picture;
}

// The splash most recently constructed and not yet destroyed; null before the first one and after
// it is freed.
TFqt* shownSplash = nullptr;

} // namespace

TFqt::TFqt(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fqt"));
    // The 401 pixels of picture plus the 7-pixel bar below it give the fixed height of 408.
    setFixedSize(399, 408);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 399, 401);
    Image1->setPixmap(splashPicture(399, 401));
    Image1->setScaledContents(true);

    Label1 = new QLabel(QString::fromUtf16(StartingText), this);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = Label1->palette();
    // The text takes the palette's window colour instead of its usual text colour, so it stands
    // out against the dark picture it is drawn over.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Window));
    Label1->setPalette(palette);
    // The label sits inside the picture, 24 pixels above its lower edge, just above the bar.
    Label1->setGeometry(8, 401 - 24, 300, 20);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(0, 401, 399, 7);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    shownSplash = this;
}

TFqt::~TFqt()
{
    // The pointer is cleared only when it still names this window, so freeing an older splash
    // after a newer one was built leaves the newer one reachable.
    if (shownSplash == this) {
        shownSplash = nullptr;
    }
}

TFqt* TFqt::shown()
{
    return shownSplash;
}

void TFqt::setProgress(int position)
{
    // Kept so endConversion can return the bar here after it showed a conversion percentage.
    m_position = position;
    ProgressBar1->setValue(position);
    repaint();
    // Paints and other queued events are handled now; clicks and keys stay queued until the loop
    // runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFqt::setConversionProgress(int percent)
{
    // The conversion of a large file takes minutes: an operator who saw a bar stand still
    // would take the program for hung.
    Label1->setText(QString::fromUtf16(ConvertingText));
    ProgressBar1->setValue(percent);
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFqt::endConversion()
{
    Label1->setText(QString::fromUtf16(StartingText));
    // Going through setProgress both restores the stored start-up position and paints it at once.
    setProgress(m_position);
}
