/*
 * Declares the about box, whose one button and key handler give the result OK.
 */
#pragma once

#include "forms/Form.h"

class SpeedButton;

// The about box.
class TFgy final : public Form
{
    Q_OBJECT
public:
    explicit TFgy(QWidget* parent = nullptr);

    SpeedButton* SpeedButton1 = nullptr;

protected:
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void SpeedButton1Click();
};

extern TFgy* Fgy;
