#pragma once

#include "forms/Form.h"

class BitBtn;
class RadioGroup;

// The price-list dialog of the product form: one of three styles, printed through its
// report's preview; the dialog stays open for the next.
class TFkcdy1 final : public Form
{
    Q_OBJECT
public:
    explicit TFkcdy1(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 确定
    BitBtn* BitBtn2 = nullptr; // 取消

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TFkcdy1* Fkcdy1;
