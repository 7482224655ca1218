#pragma once

#include "forms/Form.h"

class BitBtn;
class DBGrid;
class DBNavigator;

// The brand chooser of the product form: writes the chosen row's category and brand
// into the product form's fields.
class TFxzpp1 final : public Form
{
    Q_OBJECT
public:
    explicit TFxzpp1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 确定
    BitBtn* BitBtn2 = nullptr; // 取消

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TFxzpp1* Fxzpp1;
