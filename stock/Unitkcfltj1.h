#pragma once

#include "purchase/AnalysisForms.h"

class BitBtn;
class QLabel;

// The stock category statistics, opened by the summary's 分类统计: every stock row
// or the summary's current groups, counted per goods category.
class TFkcfltj1 final : public TCategoryStatisticsForm
{
    Q_OBJECT
public:
    explicit TFkcfltj1(QWidget* parent = nullptr);

    QLabel* ST5 = nullptr;     // heading
    BitBtn* BitBtn1 = nullptr; // 关闭
    BitBtn* BitBtn2 = nullptr; // 统计所有库存记录
    BitBtn* BitBtn3 = nullptr; // 统计当前库存记录
    QLabel* tj1 = nullptr;     // quantities 手机 .. 配件
    QLabel* tj2 = nullptr;
    QLabel* tj3 = nullptr;
    QLabel* tj4 = nullptr;
    QLabel* tj5 = nullptr;
    QLabel* tj6 = nullptr;
    QLabel* tj11 = nullptr; // amounts 手机 .. 配件
    QLabel* tj12 = nullptr;
    QLabel* tj13 = nullptr;
    QLabel* tj14 = nullptr;
    QLabel* tj15 = nullptr;
    QLabel* tj16 = nullptr;

    void BitBtn1Click() { close(); }
    void BitBtn2Click() { AllClick(); }
    void BitBtn3Click() { CurrentClick(); }
};

extern TFkcfltj1* Fkcfltj1;
