#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

// The splash window of start-up: a picture, the waiting text and a progress bar.
// Not one of the application's forms: start-up frees it before the message loop.
class TFqt final : public QWidget
{
    Q_OBJECT
public:
    explicit TFqt(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Sets the bar and paints at once: the message loop is not running yet.
    void setProgress(int position);
};
