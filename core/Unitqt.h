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
    ~TFqt() override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Sets the bar and paints at once: the message loop is not running yet.
    void setProgress(int position);

    // While the data module brings a file of an earlier build up to date: the words say
    // so and the bar tells the share done (0 to 100), painted at once. endConversion puts
    // the start-up's words and bar back.
    void setConversionProgress(int percent);
    void endConversion();

    // The splash on screen while start-up runs, nullptr otherwise.
    static TFqt* shown();

private:
    int m_position = 0; // the bar's start-up position, kept while a conversion shows
};

inline constexpr const char16_t* StartingText = u"正在启动程序，请稍候......";
inline constexpr const char16_t* ConvertingText = u"正在升级数据库文件，请稍候......";
