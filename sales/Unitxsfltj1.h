#pragma once

#include "documents/CategoryStatisticsForm.h"

// The sales category statistics, opened by the summary's 分类统计: every xsfx row
// or the summary's current groups, counted per goods category.
class TFxsfltj1 final : public TCategoryStatisticsForm
{
    Q_OBJECT
public:
    explicit TFxsfltj1(QWidget* parent = nullptr);
};

extern TFxsfltj1* Fxsfltj1;
