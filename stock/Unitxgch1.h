#pragma once

#include "forms/Form.h"

#include <functional>

class BitBtn;
class DBEdit;
class DBNavigator;
class Edit;

// The code replacement: the stock row shown (DM1.AQkcfx1) gets a new code, and so does
// every line, history and serial row that holds its old one. Several rows can be
// renamed in one visit by moving over the stock rows.
class TFxgch1 final : public Form
{
    Q_OBJECT
public:
    explicit TFxgch1(QWidget* parent = nullptr);

    DBEdit* DBEdit1 = nullptr; // 型号
    DBEdit* DBEdit2 = nullptr; // 品牌
    DBEdit* DBEdit3 = nullptr; // 串号/条码/编码（修改前）
    Edit* Edit1 = nullptr;     // 串号/条码/编码（修改后）
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 确定
    BitBtn* BitBtn2 = nullptr; // 取消

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TFxgch1* Fxgch1;
